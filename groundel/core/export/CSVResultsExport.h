#pragma once

// The CSV results file: the first choice offered, the sections written in their fixed order
// and units, and the file saved only when every write succeeded.

#include "groundel/core/export/ExportColumns.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <filesystem>
#include <functional>
#include <string>

class CCSVTextFile;
class GroundelData;

namespace Tarvex::Data
{
class CSinkelGroundelPrefData;
}

namespace Groundel::Export
{

using SCSVExportData = Tarvex::Data::SinkelGroundelData::SCSVExportData;

inline constexpr const char* kContourIntervalsReset =
    "One or more specified contour intervals were greater than the range of results for that direction. Such "
    "intervals have been reset to the default. Check the exported CSV file.";
inline constexpr const char* kWriteError = "Error writing file\n%s";

// What the dialog starts from: every result kind that exists is ticked, all stages counted.
SCSVExportData InitialCSVSelection(const GroundelData& data);

// The number formats of the utility sections, from the preferences.
struct SCSVFormats
{
    Tarvex::Util::CFormat fixed;
    Tarvex::Util::CFormat engineering;
    Tarvex::Util::CFormat scientific;
};
SCSVFormats CSVFormats(const Tarvex::Data::CSinkelGroundelPrefData& preferences);

// Writes the chosen sections in order: contours, displacements, specific buildings (then
// their critical values), specific utilities, generic buildings, generic utilities. The
// contour, displacement and specific-building sections are in the document's units with the
// displacement and length units chosen for the file; the others in the file's units. The
// document's units are never touched. False when a contour interval had to be reset.
bool WriteCSVResults(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& documentUnits,
                     const Tarvex::Data::CUnit& fileUnits, const SCSVExportData& selection,
                     const SExportColumnChoices& columns, const SCSVFormats& formats);

// Stores the text at the path; false when any step failed (the target then keeps what it held).
using SaveText = std::function<bool(const std::string& text, const std::filesystem::path& target)>;

// The export after the dialogs: writes, tells of reset contour intervals, then saves through
// `save` (beside the target, renamed over it; the default) and reports a failure with
// "Error writing file\n<path>". True when the file was saved.
bool ExportCSVResults(const GroundelData& data, const Tarvex::Data::CUnit& documentUnits,
                      const Tarvex::Data::CUnit& fileUnits, const SCSVExportData& selection,
                      const SExportColumnChoices& columns, const SCSVFormats& formats,
                      const std::filesystem::path& target, const SaveText& save = {});

} // namespace Groundel::Export
