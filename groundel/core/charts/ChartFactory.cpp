#include "groundel/core/charts/BuildingCharts.h"
#include "groundel/core/charts/DisplacementCharts.h"
#include "groundel/core/charts/GenericUtilityCharts.h"
#include "groundel/core/charts/RailCharts.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/charts/SpecificUtilityCharts.h"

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
    case 107:
        return std::make_unique<CBuildingDisplacementChart>(false);
    case 108:
        return std::make_unique<CBuildingDamageInteractionChart>(false);
    case 111:
        return std::make_unique<CBuildingDisplacementChart>(true);
    case 112:
        return std::make_unique<CBuildingDamageInteractionChart>(true);
    case 113:
        return std::make_unique<CGenericBuildingByBuildingDisplacementChart>();
    case 114:
        return std::make_unique<CGenericBuildingByBuildingMaxTensileStrainChart>();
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
        return std::make_unique<CSpecificUtilityStrainChart>(code - 116);
    case 123:
        return std::make_unique<CSpecificUtilityRadiusOfCurvatureChart>();
    case 124:
        return std::make_unique<CSpecificUtilityCurvatureChart>();
    case 127:
    case 128:
    case 129:
    case 130:
    case 131:
    case 132:
    case 133:
    case 134:
    case 135:
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
    case 141:
    case 142:
    case 143:
    case 144:
        return std::make_unique<CGenericUtilityChart>(code);
    case 146:
        return std::make_unique<CRailTrackVerticalDisplacementChart>();
    case 147:
    case 148:
    case 149:
        return std::make_unique<CRailTrackCriterionChart>(code - 147);
    default:
        return nullptr;
    }
}

} // namespace Groundel::Charts
