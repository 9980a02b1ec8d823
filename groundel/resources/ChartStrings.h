/*
 * Keeps the wording of the result charts in one compile-time array of number and text pairs; there
 * is no lookup here, so a reader of the table has to match the number itself and fill in the
 * entries that carry a %i or %s.
 */
#pragma once

// The string table of the result charts: drop-list titles, curve names and texts that the
// charts load by number. The charts' view titles are the application core's (ChartViewTitle).

#include "tvutil/strings/ServeString.h"

namespace Groundel::Resources
{

inline constexpr Tarvex::Strings::SStringResource kChartStrings[] = {
    {26, "Displacement Polyline %i"},
    {29, "Total pullout ignores the axial component where this is negative (i.e. compression)."},
    {54, "Flexural Displacement\n(resultant of Horizontal\n perp. and Vertical)"},
    {111, "Location"},
    {139, "Transect"},
    {298, "Stage"},
    {366, "Displacement Line"},
    {367, "Displacement Data"},
    {376, "Displacement Line %i"},
    {398, "Offset"},
    {399, "Segments"},
    {400, "Combined"},
    {401, "Uncombined"},
    {427, "Displacement Polyline"},
    {438, "L/H"},
    {439, "Specific Building"},
    {440, "Generic Building"},
    {441, "Specific Utility"},
    {442, "Generic Utility"},
    {458, "Rail Track"},
    {3331, "Ref : Name"},
    {3820, "0 (Negligible)"},
    {3821, "1 (Very Slight)"},
    {3822, "2 (Slight)"},
    {3823, "3 (Moderate)"},
    {3824, "4 (Severe)"},
    {3832, "Segment"},
    {3835, "Vertical Displacement"},
    {3836, "Horizontal Displacement x"},
    {3837, "Horizontal Displacement y"},
    {3839, "Horizontal Displacement"},
    {3844, "Seg. %s"},
    {3845, "Comb. Seg. %s"},
    {3850, "All vertical displacements are less than the limit sensitivity."},
    {3871, "Max Strains"},
    {4061, "Twist (long base) vs Distance"},
    {4062, "Twist (short base) vs Distance"},
    {4063, "Cant vs Distance"},
    {4065, "Left Rail"},
    {4067, "Right Rail"},
};

} // namespace Groundel::Resources
