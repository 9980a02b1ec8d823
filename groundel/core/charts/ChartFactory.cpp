/*
 * Turns a numeric chart code into a new chart object of the class that draws it. A table of codes
 * and maker functions is built and sorted on first use, then looked up by binary search. A chart
 * comes out only when the output items also list the code as a chart, so the two tables have to
 * agree. The same table yields the list of codes that have a maker.
 */
#include "groundel/core/charts/BuildingCharts.h"
#include "groundel/core/charts/DisplacementCharts.h"
#include "groundel/core/charts/GenericUtilityCharts.h"
#include "groundel/core/charts/RailCharts.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/charts/SpecificUtilityCharts.h"
#include "groundel/core/outputs/OutputItems.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Groundel::Charts
{
namespace
{
using namespace Groundel::Output;

using FMakeChart = std::unique_ptr<CResultsChart> (*)(int code);

// A chart class whose constructor takes nothing.
template <class T> std::unique_ptr<CResultsChart> Make(int)
{
    return std::make_unique<T>();
}

// The chart object of each chart row of the output items, by its code; a test holds the two
// tables together.
const std::vector<std::pair<int, FMakeChart>>& ChartMakers()
{
    // The lambda runs once, on the first call, and later calls return the same vector. Nothing
    // changes it afterwards, so the pointers that FindMaker hands out stay valid.
    static const std::vector<std::pair<int, FMakeChart>> makers = []
    {
        std::vector<std::pair<int, FMakeChart>> m{
            {kDisplacementLineChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CDisplacementLineChart>(false); }},
            {kDisplacementPolylineChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CDisplacementLineChart>(true); }},
            {kAnyLocationChart, Make<CAnyLocationChart>},
            {kSpecificBuildingDisplacementChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CBuildingDisplacementChart>(false); }},
            {kSpecificBuildingDamageInteractionChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CBuildingDamageInteractionChart>(false); }},
            {kGenericBuildingTransectDisplacementChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CBuildingDisplacementChart>(true); }},
            {kGenericBuildingTransectDamageInteractionChart,
             [](int) -> std::unique_ptr<CResultsChart>
             { return std::make_unique<CBuildingDamageInteractionChart>(true); }},
            {kGenericBuildingDisplacementChart, Make<CGenericBuildingByBuildingDisplacementChart>},
            {kGenericBuildingMaxTensileStrainChart, Make<CGenericBuildingByBuildingMaxTensileStrainChart>},
            {kSpecificUtilityDisplacementChart, Make<CSpecificUtilityDisplacementChart>},
            {kSpecificUtilityRotationChart, Make<CSpecificUtilityRotationChart>},
            {kSpecificUtilityPulloutChart, Make<CSpecificUtilityPulloutChart>},
            {kSpecificUtilityRadiusOfCurvatureChart, Make<CSpecificUtilityRadiusOfCurvatureChart>},
            {kSpecificUtilityCurvatureChart, Make<CSpecificUtilityCurvatureChart>},
            {kRailVerticalDisplacementChart, Make<CRailTrackVerticalDisplacementChart>},
        };
        // One class draws the four strains of a specific utility, by the strain's place
        // after the displacement chart.
        for (int code : {kSpecificUtilityAxialStrainChart, kSpecificUtilityFlexuralStrainChart,
                         kSpecificUtilityCombinedStrainChart, kSpecificUtilityAllStrainsChart})
        {
            // The maker captures nothing, which lets it convert to the plain function pointer
            // FMakeChart. The code therefore has to arrive as the argument c and can't be taken
            // from the loop variable.
            m.emplace_back(code,
                           [](int c) -> std::unique_ptr<CResultsChart> {
                               // The class receives a distance, not a code: the code one after the
                               // displacement chart passes 1. Renumbering these constants changes
                               // which strain is drawn.
                               return std::make_unique<CSpecificUtilityStrainChart>(
                                   c - kSpecificUtilityDisplacementChart);
                           });
        }
        // One class draws every generic-utility chart, by transect and by utility.
        for (int code = kGenericUtilityTransectDisplacementChart; code <= kGenericUtilityCurvatureChart;
             ++code)
        {
            // The loop gives every integer between the two bounds a maker, so a code placed inside
            // this range for another kind of chart would collide with it.
            m.emplace_back(code,
                           [](int c) -> std::unique_ptr<CResultsChart>
                           { return std::make_unique<CGenericUtilityChart>(c); });
        }
        // And one the three rail criteria, by the criterion's place after the cant.
        for (int code : {kRailCantChart, kRailShortTwistChart, kRailLongTwistChart})
        {
            // Cant passes 0 here, and the two twists pass their distance from it.
            m.emplace_back(code,
                           [](int c) -> std::unique_ptr<CResultsChart>
                           { return std::make_unique<CRailTrackCriterionChart>(c - kRailCantChart); });
        }
        // FindMaker's binary search needs ascending codes, and the loops above append theirs after
        // the fixed entries. Codes must be unique, as the sort doesn't keep equal ones in a set
        // order.
        std::sort(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return m;
    }();
    return makers;
}

const FMakeChart* FindMaker(int code)
{
    const auto& makers = ChartMakers();
    // The search stops at the first entry not below the code. With entries 3 and 5, asking for 4
    // stops at 5, so the code is compared again before the maker is returned.
    const auto found = std::lower_bound(makers.begin(), makers.end(), code,
                                        [](const auto& maker, int c) { return maker.first < c; });
    return found == makers.end() || found->first != code ? nullptr : &found->second;
}
} // namespace

// Returns null when the code has no output item, when its item is not viewed as a chart, or when
// no maker exists. Otherwise the caller owns the new chart.
std::unique_ptr<CResultsChart> CreateChart(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    const FMakeChart* make = FindMaker(code);
    if (!row || row->view != EOutputView::kChart || !make)
    {
        return nullptr;
    }
    return (*make)(code);
}

// The codes come out in ascending order, as the table is sorted.
std::vector<int> ChartFactoryCodes()
{
    std::vector<int> codes;
    for (const auto& maker : ChartMakers())
    {
        codes.push_back(maker.first);
    }
    return codes;
}

} // namespace Groundel::Charts
