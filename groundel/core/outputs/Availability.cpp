/*
 * Answers, from the current data, whether an explorer item can be used, how much data stands
 * behind it and what title its chart view carries. Input codes, those below Output::kText, are
 * decided by a switch here; codes from there on are decided by the callback in their output item
 * row. Titles take two steps: a chart code gives a title id, and the id gives the text. Nothing is
 * cached, so each call sees the data as it is then.
 */
#include "groundel/core/outputs/Availability.h"

#include "groundel/core/outputs/OutputItems.h"
#include "groundelcal/model/GroundelData.h"

namespace Groundel
{

namespace
{
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Sums the four DXF containers, so 3 lines and 2 circles give 5. Item 11 uses this sum both for
// its availability and for its count, which keeps the two in step.
int BackgroundEntities(const GroundelData& data)
{
    const auto& dxf = data.GetDXFData();
    return static_cast<int>(dxf.m_lines.size() + dxf.m_polylines.size() + dxf.m_lwPolylines.size() +
                            dxf.m_circles.size());
}

// Marks a missing title on the way from ChartViewTitleId to ChartViewTitle. No row may use this
// number as its own title id, since the error text would replace its title.
constexpr unsigned kNoChartTitleId = 471;

bool SpecificCombinedSegmentsExist(const GroundelData& data)
{
    return data.SpecificBuildingDamageResultsExist(-1, -1, true);
}

bool GenericCombinedSegmentsExist(const GroundelData& data)
{
    return data.GenericBuildingDamageResultsExist(-1, -1, true);
}

// Either kind of result is enough. ItemHasData asks only for the combined kind for item 21, so
// that item can be available and still count 0.
bool SpecificBuildingResultsExist(const GroundelData& data)
{
    return data.SpecificBuildingDamageResultsExist(-1, -1, false) ||
           data.SpecificBuildingDamageResultsExist(-1, -1, true);
}

bool GenericBuildingResultsExist(const GroundelData& data)
{
    return data.GenericBuildingDamageResultsExist(-1, -1, false) ||
           data.GenericBuildingDamageResultsExist(-1, -1, true);
}

// The input explorer's modules; the output items answer from their rows.
bool InputItemAvailable(const GroundelData& data, int code)
{
    const int problem = data.GetGeneral().GetProblemType();
    const bool tunnels = problem == GeoGroundelGeneral::TUNNEL;
    switch (code)
    {
    // These stay available when empty: item 4 can be opened with no polylines, although
    // ItemHasData gives 0 for it.
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 20: case 22:
    case 24: case 25: case 26: case 27: case 28: case 29: case 30:
        return true;
    case 10:
        return data.NumImportedDisplacementsSets() > 0;
    case 11:
        return BackgroundEntities(data) > 0;
    case 12: case 14: case 15: case 17: case 18: case 19: case 31: case 32: case 33:
        return tunnels;
    case 13:
        return problem == GeoGroundelGeneral::MINE;
    case 21:
        return tunnels && SpecificBuildingResultsExist(data);
    case 23:
        return tunnels && GenericBuildingResultsExist(data);
    default:
        return false;
    }
}
} // namespace

bool AnyResultsExist(const GroundelData& data)
{
    return data.ResultsExist(-1) || data.GenericUtilityResultsExist(-1, -1) ||
           data.GenericBuildingDamageResultsExist(-1, -1, false) ||
           data.GenericBuildingDamageResultsExist(-1, -1, true);
}

// Counts without looking at the problem type, so tunnels are counted even where the item is
// unavailable. Items without a list of their own give 1, and unknown codes give 0.
int ItemHasData(const GroundelData& data, int moduleId)
{
    switch (moduleId)
    {
    case 1:
    case 2:
    case 3:
    case 26:
        return 1;
    case 4:
        return data.NumPolylines();
    case 6:
        return data.NumDisplacementPoints(false);
    case 7:
        return data.NumDisplacementLines(false);
    case 8:
        return data.NumDisplacementPolylines(false);
    case 9:
        return data.NumDisplacementGrids(false);
    case 10:
        return data.NumImportedDisplacementsSets();
    case 11:
        return BackgroundEntities(data);
    case 12:
        return data.NumTunnels();
    case 13:
        return data.NumMines();
    case 14:
        return data.NumPolygonalExcavations();
    case 15:
        return data.NumCircularExcavations();
    case 17:
        return data.NumGMCurves(HORIZONTAL);
    case 18:
        return data.NumGMCurves(VERTICAL);
    case 19:
        return data.NumDamageCategoryStrains();
    case 20:
        return data.NumSpecificBuildings();
    case 21:
        return SpecificCombinedSegmentsExist(data) ? 1 : 0;
    case 22:
        return data.NumGenericBuildings();
    case 23:
        return GenericCombinedSegmentsExist(data) ? 1 : 0;
    case 24:
        return data.NumUtilityDimensions();
    case 25:
        return data.NumAcceptanceCriteria();
    case 27:
        return data.NumSpecificUtilities();
    case 28:
        return data.NumGenericUtilities();
    case 29:
        return data.NumRailAcceptanceCriteria();
    case 30:
        return data.NumRailTracks();
    case 31:
        return data.NumStages(false, false);
    case 32:
        return data.NumStageProperties();
    default:
        return 0;
    }
}

bool IsItemAvailable(const GroundelData& data, int code)
{
    if (code < Output::kText)
    {
        return InputItemAvailable(data, code);
    }
    const SOutputItem* row = FindOutputItem(code);
    // The order matters: the row is checked before its callback is read, and the callback before
    // it is called. A row without a callback is unavailable.
    return row != nullptr && row->available != nullptr && row->available(data);
}

unsigned ChartViewTitleId(int chartCode)
{
    const SOutputItem* row = FindOutputItem(chartCode);
    // An unknown code and a row whose title id is 0 both end in the marker.
    return row && row->chartTitleId != 0 ? row->chartTitleId : kNoChartTitleId;
}

std::string ChartViewTitle(unsigned stringId)
{
    if (stringId == kNoChartTitleId)
    {
        return "Error sourcing chart title";
    }
    if (stringId == kTextOutputResultsTitleId)
    {
        return kTextOutputResultsTitle;
    }
    // The first row with the id wins, so rows sharing an id need the same title.
    for (const SOutputItem& row : OutputItems())
    {
        // Id 0 means a row has no chart title; without the second test, asking for 0 would return
        // such a row's text instead of an empty string.
        if (row.chartTitleId == stringId && row.chartTitleId != 0)
        {
            return row.chartTitle;
        }
    }
    return {};
}

} // namespace Groundel
