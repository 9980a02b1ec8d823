/*
 * Turns an output code into a new chart object that the caller owns. A code without a chart gives
 * a null pointer, so the result has to be tested before use.
 */
#include "groundel/charts/core/DisplacementCharts.h"
#include "groundel/charts/core/ResultsChart.h"
#include "groundel/charts/core/SpecificUtilityCharts.h"

namespace Groundel::Charts
{

std::unique_ptr<CResultsChart> CreateChart(int code)
{
    switch (code)
    {
    case 103:
        return std::make_unique<CDisplacementLineChart>(false);
    case 104:
        return std::make_unique<CDisplacementLineChart>(true);
    case 105:
        return std::make_unique<CAnyLocationChart>();
    case 116:
        return std::make_unique<CSpecificUtilityDisplacementChart>();
    case 117:
        return std::make_unique<CSpecificUtilityRotationChart>();
    case 118:
        return std::make_unique<CSpecificUtilityPulloutChart>();
    case 119:
    case 120:
    case 121:
    case 122:
        // These four codes share one class and are told apart by the number passed: 119 gives 3,
        // 120 gives 4, up to 6 for 122.
        return std::make_unique<CSpecificUtilityStrainChart>(code - 116);
    case 123:
        return std::make_unique<CSpecificUtilityRadiusOfCurvatureChart>();
    case 124:
        return std::make_unique<CSpecificUtilityCurvatureChart>();
    default:
        return nullptr;
    }
}

} // namespace Groundel::Charts
