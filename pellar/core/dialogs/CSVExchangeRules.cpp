/*
 * Holds the choices behind a CSV import and a CSV export, converting stored settings to display
 * units on the way in and back on the way out. The export constructor fills the pick lists and
 * runs Update, which must run again after a choice changes, since it derives the enabled states,
 * default contour values and forced resets. CheckOK runs it before judging edited contour values,
 * while GetSelection takes the fields as they stand. Choices are list positions, and ItemData
 * turns them into the numbers compared elsewhere, with 0 meaning none.
 */
#include "pellar/core/dialogs/CSVExchangeRules.h"

#include "tvdata/model/Settings.h"

#include <cmath>
#include <map>
#include <fmt/format.h>

namespace Pellar
{

using Tarvex::Data::CGraphicSettings;

CCSVImportRules::CCSVImportRules(const Tarvex::Data::CUnit& units,
                                 const Tarvex::Data::SinkelGroundelData::SCSVImportData& data)
    : skip(data.m_bSkipDuplicates),
      tolerance(data.m_dTolerance * units.Conversion(Tarvex::dimLength)),
      unitLabel(units.Label(Tarvex::dimLength, false, false)),
      m_factor(units.Conversion(Tarvex::dimLength))
{
}

Tarvex::Data::SinkelGroundelData::SCSVImportData CCSVImportRules::GetImportSettings() const
{
    // Undoes the constructor's multiplication: with a factor of 1000, a stored 0.01 is shown as 10
    // and returned as 0.01.
    return {skip, tolerance / m_factor};
}

CCSVExportRules::CCSVExportRules(const Tarvex::Data::SinkelGroundelData* model, int program,
                                 const std::set<int>& types, const std::set<int>& kinds,
                                 const Tarvex::Data::CUnit& units, const SCSVExportData& initial,
                                 const std::vector<std::string>& stageNames)
    : stages(stageNames), m_model(model), m_program(program), m_units(units),
      m_contouringOption(initial.m_iContouringOption)
{
    gridsLinesPoints = initial.m_bDisplacements;
    loadCentres = initial.m_bLoadCentres;
    intermediate = initial.m_bIntermediatePoints;
    skipDuplicates = initial.m_bSkipDuplicates;
    specificUncombined = initial.m_bSpecificBuildingsUncombined;
    specificCombined = initial.m_bSpecificBuildingsCombined;
    specificUtilities = initial.m_bSpecificUtilities;
    genericUncombined = initial.m_bGenericBuildingsUncombined;
    genericCombined = initial.m_bGenericBuildingsCombined;
    genericUtilities = initial.m_bGenericUtilities;
    omitStage = initial.m_bOmitStageReference;
    // Update takes the enabled states from this copy. With the current values instead, a box would
    // be disabled as soon as it was cleared and could not be ticked again. The order must match
    // the indexes used there.
    m_initialFlags = {specificUncombined, specificCombined, specificUtilities,
                      genericUncombined,  genericCombined,  genericUtilities};
    tolerance = initial.m_dTolerance * units.Conversion(Tarvex::dimLength);
    // Position and data differ once a grid is not calculated. With three grids and the second left
    // out, the data are 0, 1, 3 and 4, where 4, one above the grid count, means all.
    const int numGrids = model ? model->NumDisplacementGrids() : 0;
    grids.push_back({"None", 0});
    for (int g = 1; g <= numGrids; ++g)
    {
        if (model->GetDisplacementGrid(g).GetCalculate())
        {
            grids.push_back({fmt::format("Grid {}", g), g});
        }
    }
    if (numGrids > 0)
    {
        grids.push_back({"All", numGrids + 1});
    }
    // The last entry is preselected: All when the model has grids, otherwise None.
    grid = static_cast<int>(grids.size()) - 1;
    for (int t : types)
    {
        resultTypes.push_back({CGraphicSettings::GetResultTypeTitle(t), t});
    }
    const char* kindNames[] = {"Immediate", "Consolidation", "Total"};
    for (int k : kinds)
    {
        // The number indexes the three names above, so others are dropped.
        if (k >= 0 && k <= 2)
        {
            dispKinds.push_back({kindNames[k], k});
        }
    }
    Update();
}

// A position outside the list gives 0, the same as a None entry, so empty lists and unset choices
// need no separate handling.
int CCSVExportRules::ItemData(const std::vector<SItem>& list, int pos) const
{
    return pos >= 0 && pos < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(pos)].data : 0;
}

double CCSVExportRules::ResultFactor() const
{
    return CGraphicSettings::ResultFactor(m_units, ItemData(resultTypes, resultType));
}

// Contour values have a meaning only with a grid, a result type and existing grid results; Update
// sets them to zero otherwise.
bool CCSVExportRules::ContoursLive() const
{
    return ItemData(grids, grid) != 0 && ItemData(resultTypes, resultType) != 0 && m_model &&
           m_model->DisplacementGridResultsExist(-1);
}

std::string CCSVExportRules::ResultUnitLabel() const
{
    const int type = ItemData(resultTypes, resultType);
    return type == 0 ? std::string() : m_units.Label(CGraphicSettings::GetDimension(type), false, false);
}

std::string CCSVExportRules::LengthUnitLabel() const
{
    return m_units.Label(Tarvex::dimLength, false, false);
}

CCSVExportRules::SEnabled CCSVExportRules::Update()
{
    // The program decides which half of the choices applies: damage, building, utility and stage
    // settings for this one, displacement kind, load centres and intermediate points for the
    // others.
    const bool kind1 = m_program == Tarvex::Data::SinkelGroundelData::Groundel;
    SEnabled e{};
    e.damageGroup = kind1;
    e.specificUncombined = kind1 && m_initialFlags[0];
    e.specificCombined = kind1 && m_initialFlags[1];
    e.specificUtilities = kind1 && m_initialFlags[2];
    e.genericUncombined = kind1 && m_initialFlags[3];
    e.genericCombined = kind1 && m_initialFlags[4];
    e.genericUtilities = kind1 && m_initialFlags[5];
    e.buildingSettings = kind1 && (m_initialFlags[3] || m_initialFlags[4]);
    e.utilitySettings = kind1 && m_initialFlags[5];
    e.stageGroup = kind1;
    e.dispKindList = !kind1;

    const bool live = ContoursLive();
    // While editing is off, each call replaces the three contour values with defaults; edited
    // values last only as long as editContouring stays on.
    if (live && !editContouring)
    {
        double lo = 0.0, hi = 0.0, step = 0.0;
        std::map<int, bool> shown;
        // Every grid is marked as shown, so the defaults asked for do not depend on the grid
        // chosen in the list.
        for (int g = 1; m_model && g <= m_model->NumDisplacementGrids(); ++g)
        {
            shown[g] = true;
        }
        m_model->DefaultGridContouringValues(ItemData(resultTypes, resultType), shown, lo, hi, step,
                                             m_contouringOption);
        const double f = ResultFactor();
        // The model's values are scaled for display: with a factor of 1000 a step of 0.005 becomes
        // an interval of 5, which GetSelection divides back.
        interval = step * f;
        minimum = lo * f;
        maximum = hi * f;
    }
    else if (!live)
    {
        interval = minimum = maximum = 0.0;
    }
    const bool hasGrids = m_model && m_model->NumDisplacementGrids() > 0;
    e.gridList = hasGrids;
    e.resultList = hasGrids && m_model->ResultsExist(-1);
    e.contourLabels = live;
    e.contourEdits = live && editContouring;
    e.loadCentres = !kind1;
    e.intermediate = !kind1;
    e.skipDuplicates = gridsLinesPoints || loadCentres;
    e.tolerance = e.skipDuplicates && skipDuplicates;
    // The last entry stands for all stages, so two entries mean a single stage and leave nothing
    // to choose.
    e.stageList = stages.size() > 2;
    const bool allStages = !stages.empty() && stage == static_cast<int>(stages.size()) - 1;
    e.omitStage = !allStages;
    if (allStages)
    {
        // The earlier choice is lost: going back to a single stage enables the box again but
        // leaves it cleared.
        omitStage = false;
    }
    const bool contourChosen = ItemData(grids, grid) != 0 && ItemData(resultTypes, resultType) != 0;
    // True once there is something to export. CheckOK does not test this, so the caller has to
    // look at it separately.
    e.ok = contourChosen || gridsLinesPoints || loadCentres || specificUncombined || specificCombined ||
           (kind1 && (genericUncombined || genericCombined || specificUtilities || genericUtilities));
    m_enabled = e;
    return e;
}

bool CCSVExportRules::CheckOK(std::string& message)
{
    Update();
    if (ItemData(resultTypes, resultType) != 0 && editContouring)
    {
        // The interval must be smaller than the whole range: from 0 to 10, an interval of 5 passes
        // and 10 fails. The 1e-6 limit, in display units, rejects a range that is practically
        // empty.
        const bool good = interval > 0.0 && minimum <= maximum && std::abs(maximum - minimum) > 1e-6 &&
                          interval < maximum - minimum;
        if (!good)
        {
            message = kContourCheck;
            return false;
        }
    }
    message.clear();
    return true;
}

CCSVExportRules::SCSVExportData CCSVExportRules::GetSelection() const
{
    SCSVExportData s;
    // The closing all-stages entry is not a stage, so its index is also the number of stages. With
    // three entries, position 2 is exported as -1 and position 1 as 1, with a stage count of 2.
    const int last = static_cast<int>(stages.size()) - 1;
    s.m_iStage = stage == last ? -1 : stage;
    s.m_iNumStages = last;
    const int g = ItemData(grids, grid);
    const int numGrids = m_model ? m_model->NumDisplacementGrids() : 0;
    // The data one above the grid count is spelled out as a list: with three grids, 4 becomes 1,
    // 2, 3. None leaves the list empty.
    if (g == numGrids + 1 && numGrids > 0)
    {
        for (int i = 1; i <= numGrids; ++i)
        {
            s.m_grids.push_back(i);
        }
    }
    else if (g != 0)
    {
        s.m_grids.push_back(g);
    }
    s.m_iContourResultType = ItemData(resultTypes, resultType);
    s.m_iDisplacementKind = ItemData(dispKinds, dispKind);
    // The factor belongs to the result type chosen now, so Update must have run since that choice,
    // or values scaled for another type would be divided by the wrong factor.
    const double f = ResultFactor();
    s.m_dContourInterval = interval / f;
    s.m_dContourMinimum = minimum / f;
    s.m_dContourMaximum = maximum / f;
    s.m_dTolerance = tolerance / m_units.Conversion(Tarvex::dimLength);
    s.m_bDisplacements = gridsLinesPoints;
    s.m_bLoadCentres = loadCentres;
    s.m_bIntermediatePoints = intermediate;
    s.m_bSkipDuplicates = skipDuplicates;
    s.m_bSpecificBuildingsUncombined = specificUncombined;
    s.m_bSpecificBuildingsCombined = specificCombined;
    s.m_bSpecificUtilities = specificUtilities;
    s.m_bGenericBuildingsUncombined = genericUncombined;
    s.m_bGenericBuildingsCombined = genericCombined;
    s.m_bGenericUtilities = genericUtilities;
    s.m_bOmitStageReference = omitStage;
    s.m_iContouringOption = m_contouringOption;
    return s;
}

} // namespace Pellar
