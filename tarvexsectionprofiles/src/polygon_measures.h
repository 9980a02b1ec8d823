#pragma once

#include "tarvex/section_profiles/polygon.h"

#include <array>

namespace tarvex::section_profiles
{

// Positive for counter-clockwise vertex order (y up); 0 for an empty polygon.
double SignedArea(const Polygon& polygon);

// min x, min y, max x, max y; all 0 for an empty polygon.
std::array<double, 4> PolygonBoundingBox(const Polygon& polygon);

// Area centroid; the mean of the vertices when the area is (nearly) zero; (0, 0) when empty.
Point PolygonCentroid(const Polygon& polygon);

// Centroid of the material of an oriented section (outer counter-clockwise, holes
// clockwise); not finite when the signed areas sum to zero.
Point SectionCentroid(const Section& boundaries);

} // namespace tarvex::section_profiles
