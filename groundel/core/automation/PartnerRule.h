#pragma once

// A standard vertical ground-movement curve has a horizontal partner that describes the same
// case, and the other way round: choosing one brings its partner along, and leaving a
// partnered curve drops the partner that came with it.

namespace Groundel::Automation
{

// 0-based stored curve indices of one corner or circular excavation.
struct SCurvePair
{
    int vertical = 0;
    int horizontal = 0;
};

void ChooseVerticalCurve(SCurvePair& curves, int vertical);
void ChooseHorizontalCurve(SCurvePair& curves, int horizontal);

} // namespace Groundel::Automation
