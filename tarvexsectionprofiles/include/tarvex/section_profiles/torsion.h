#pragma once

#include "tarvex/section_profiles/polygon.h"

namespace tarvex::section_profiles
{

// Saint-Venant torsion constant J of a section (outer boundary first, then holes; either
// orientation), in the input's length unit to the fourth power. Returns 0 for no polygons or
// a polygon of fewer than 3 vertices, and NaN for degenerate geometry (an outer boundary that
// simplifies to nothing, a hole that simplifies away, a section of zero area). Throws nothing.
double TorsionConstant(const Section& section);

} // namespace tarvex::section_profiles
