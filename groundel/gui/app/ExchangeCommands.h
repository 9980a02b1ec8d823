#pragma once

// The exchange commands: imported displacements from CSV (31843), the CSV results file
// (31823) and the sibling-product import (33027), with the dialogs they show behind hooks
// that the window tests replace.

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <functional>
#include <string>
#include <vector>

class CGroundelDoc;
class GroundelData;
class wxWindow;

namespace Groundel
{

struct SExchangeDialogs
{
    using Data = Tarvex::Data::SinkelGroundelData;
    // Each returns false on Cancel. Unset: the program's dialog is shown.
    std::function<bool(const Tarvex::Data::CUnit& units, Data::SCSVImportData& settings)> csvImport;
    std::function<bool(bool displacement, bool length, Tarvex::Data::CUnit& units)> units;
    std::function<bool(const GroundelData& model, Data::SCSVExportData& selection)> csvExport;
    std::function<bool(const GroundelData& model, Data::SSinkelGroundelImportSelections& selections)> siblingChoice;
    std::function<bool(const std::vector<std::string>& steps, int& kind, int& step)> siblingResults;
};
SExchangeDialogs& ExchangeDialogs();

} // namespace Groundel

// Import displacement results (31843) into the document's model.
void OnImportDisplacementsCSV(CGroundelDoc* doc, wxWindow* parent);
