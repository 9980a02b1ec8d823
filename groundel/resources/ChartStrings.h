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
    {298, "Stage"},
    {366, "Displacement Line"},
    {367, "Displacement Data"},
    {376, "Displacement Line %i"},
    {427, "Displacement Polyline"},
    {441, "Specific Utility"},
    {3331, "Ref : Name"},
    {3835, "Vertical Displacement"},
    {3836, "Horizontal Displacement x"},
    {3837, "Horizontal Displacement y"},
};

} // namespace Groundel::Resources
