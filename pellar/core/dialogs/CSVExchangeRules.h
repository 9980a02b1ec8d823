#pragma once

// The logic of the CSV import options and CSV results export dialogs, without a window: what
// the lists hold, which controls are live after each change, the contour check of OK and the
// selection handed back. Values are shown in the user's units; the records hold SI.

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Pellar
{

// ---- CSV import options (template 31586)
inline constexpr int kIdDlgCSVImport = 31586;
inline constexpr int kIdImportSkip = 32000;
inline constexpr int kIdImportTolerance = 32001;
inline constexpr int kIdImportUnit = 32002;

// The tolerance as the dialog shows it (user length unit) and back (metres).
class CCSVImportRules
{
public:
    CCSVImportRules(const Tarvex::Data::CUnit& units, const Tarvex::Data::SinkelGroundelData::SCSVImportData& data);
    bool skip;
    double tolerance; // user length unit
    std::string unitLabel;
    bool ToleranceEnabled() const { return skip; }
    Tarvex::Data::SinkelGroundelData::SCSVImportData GetImportSettings() const;

private:
    double m_factor;
};

// ---- CSV results export (template 31700)
inline constexpr int kIdDlgCSVExport = 31700;
inline constexpr const char* kContourCheck =
    "The maximum value to contour must be greater than the minimum value to contour, and the contour interval "
    "positive and less than the difference between them.";

class CCSVExportRules
{
public:
    using SCSVExportData = Tarvex::Data::SinkelGroundelData::SCSVExportData;

    struct SItem
    {
        std::string text;
        int data;
    };

    CCSVExportRules(const Tarvex::Data::SinkelGroundelData* model, int program, const std::set<int>& resultTypes,
                    const std::set<int>& dispKinds, const Tarvex::Data::CUnit& units, const SCSVExportData& initial,
                    const std::vector<std::string>& stageNames);

    // Lists, in the order shown.
    std::vector<SItem> grids, resultTypes, dispKinds;
    std::vector<std::string> stages;
    // Chosen positions in the lists.
    int grid = 0, resultType = 0, dispKind = 0, stage = 0;
    // Check boxes.
    bool gridsLinesPoints = false, loadCentres = false, intermediate = false, skipDuplicates = false;
    bool specificUncombined = false, specificCombined = false, specificUtilities = false;
    bool genericUncombined = false, genericCombined = false, genericUtilities = false;
    bool omitStage = false, editContouring = false;
    // Edits, in the user's units.
    double interval = 0.0, minimum = 0.0, maximum = 0.0, tolerance = 0.0;

    // What is live once Update has run.
    struct SEnabled
    {
        bool damageGroup, specificUncombined, specificCombined, specificUtilities, genericUncombined,
            genericCombined, genericUtilities, buildingSettings, utilitySettings;
        bool stageGroup, dispKindList;
        bool gridList, resultList, contourLabels, contourEdits;
        bool loadCentres, intermediate, skipDuplicates, tolerance, stageList, omitStage, ok;
    };
    // Runs the update rules (also replaces the contour values by the defaults where they apply).
    SEnabled Update();
    const SEnabled& Enabled() const { return m_enabled; }
    // The label of the chosen result type's unit (empty without a type) and of lengths.
    std::string ResultUnitLabel() const;
    std::string LengthUnitLabel() const;
    // OK: false with the contour message when the edited values do not make contours.
    bool CheckOK(std::string& message);
    SCSVExportData GetSelection() const;

private:
    int ItemData(const std::vector<SItem>& list, int pos) const;
    double ResultFactor() const;
    bool ContoursLive() const;

    const Tarvex::Data::SinkelGroundelData* m_model;
    int m_program;
    Tarvex::Data::CUnit m_units;
    int m_contouringOption;
    std::vector<bool> m_initialFlags;
    SEnabled m_enabled{};
};

} // namespace Pellar
