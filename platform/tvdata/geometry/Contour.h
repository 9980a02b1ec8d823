#pragma once

// Contour tracing over planar cells: the band between two levels as polygons (filled
// contours) and the iso-line at one level as pieces (line contours). Corner values are
// interpolated linearly, each cell being split into triangles.

#include "tvdata/geometry/Vec.h"

#include <vector>

namespace Tarvex::Data
{

using ContourPolygon = std::vector<Vec3<double>>;

// One triangle. Fill: appends the part of the triangle whose value lies from `level` to
// `level + interval` (both bounds included: neighbouring bands share only their boundary) as
// one polygon of 3 to 5 points.
// Line: appends the piece of the iso-line at `level` (two points) when the triangle crosses it.
// Nothing is appended for a band the triangle does not reach, for a non-finite level or for
// an interval that is not positive.
void GeoContourTriangle(std::vector<ContourPolygon>& out, const Vec3<double> corners[3], const double values[3],
                        double level, double interval, bool fill);

// A planar quadrilateral cell given corner by corner round its edge, traced as four triangles
// about its centre (whose value is the mean of the corners), so the picture does not depend on
// which diagonal would have been chosen. Returns the number of polygons appended.
int GeoContour3DPlanarRectangle(std::vector<ContourPolygon>& out, const Vec3<double> corners[4],
                                const double values[4], double level, double interval, bool fill);

} // namespace Tarvex::Data
