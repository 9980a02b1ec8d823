/*
 * Keeps the two curves of a pair in step when either one is chosen. Both functions store the new
 * index first, then set the other to its standard partner, reset it to 0 or leave it alone. They
 * mirror each other, so a change to one belongs in the other too.
 */
#include "groundel/core/automation/PartnerRule.h"

#include "groundelcal/sources/curves/GMCurve.h"

namespace Groundel::Automation
{
namespace
{
// Guards the casts below: a site curve is stored in the same int, past the standard ones, and has
// no enum value.
bool StandardVertical(int index)
{
    return index >= 0 && index < CGMCurve::NUM_STD_VERT_CURVES;
}
bool StandardHorizontal(int index)
{
    return index >= 0 && index < CGMCurve::NUM_STD_HORZ_CURVES;
}
} // namespace

void ChooseVerticalCurve(SCurvePair& curves, int vertical)
{
    curves.vertical = vertical;
    const int horizontal = curves.horizontal;
    if (StandardVertical(vertical) &&
        CGMCurve::HasHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(vertical)))
    {
        curves.horizontal = CGMCurve::GetHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(vertical));
    }
    else if (StandardHorizontal(horizontal) &&
             CGMCurve::HasVertStdPartnerCurve(static_cast<CGMCurve::EStdHorzCurve>(horizontal)))
    {
        // Reached only for a horizontal curve that has a vertical partner; any other one stays as
        // it was.
        curves.horizontal = 0;
    }
}

void ChooseHorizontalCurve(SCurvePair& curves, int horizontal)
{
    curves.horizontal = horizontal;
    const int vertical = curves.vertical;
    if (StandardHorizontal(horizontal) &&
        CGMCurve::HasVertStdPartnerCurve(static_cast<CGMCurve::EStdHorzCurve>(horizontal)))
    {
        curves.vertical = CGMCurve::GetVertStdPartnerCurve(static_cast<CGMCurve::EStdHorzCurve>(horizontal));
    }
    else if (StandardVertical(vertical) &&
             CGMCurve::HasHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(vertical)))
    {
        curves.vertical = 0;
    }
}

} // namespace Groundel::Automation
