/*
 * Chooses a chart's reaction to a document update hint from the chart code and the hint alone,
 * keeping no state. Codes with rules of their own are settled in the switch, 113 and the range 127
 * to 135 share one rule after it, and the remaining codes get Base.
 */
#include "groundel/core/charts/ChartUpdates.h"

#include "groundel/core/document/ViewHints.h"

namespace Groundel::Charts
{

EChartUpdate ChartUpdateAction(int code, long hint)
{
    const bool genericUtilityByTransect = code >= 127 && code <= 135;
    switch (code)
    {
    case 107:
        return hint == kHintSpecificSegmentCombinations ? EChartUpdate::Droplists : EChartUpdate::Base;
    case 111:
    case 112:
        return hint == kHintGenericSegmentCombinations ? EChartUpdate::Droplists : EChartUpdate::Base;
    case 108:
        switch (hint)
        {
        case kHintUnits:
        case kHintResultsShown:
            return EChartUpdate::Rebuild;
        case kHintSpecificSegmentCombinations:
            return EChartUpdate::Droplists;
        case kHintFileRenamed:
            return EChartUpdate::Retitle;
        default:
            return EChartUpdate::Ignore;
        }
    // Differs from 108 in that kHintResultsShown is ignored here, and in answering to the generic
    // segment hint.
    case 114:
        switch (hint)
        {
        case kHintUnits:
            return EChartUpdate::Rebuild;
        case kHintGenericSegmentCombinations:
            return EChartUpdate::Droplists;
        case kHintFileRenamed:
            return EChartUpdate::Retitle;
        default:
            return EChartUpdate::Ignore;
        }
    default:
        break;
    }
    if (code == 113 || genericUtilityByTransect)
    {
        // Segment-combination hints end in Ignore for these codes.
        return hint == kHintUnits ? EChartUpdate::Rebuild
                                  : (hint == kHintFileRenamed ? EChartUpdate::Retitle : EChartUpdate::Ignore);
    }
    return EChartUpdate::Base;
}

} // namespace Groundel::Charts
