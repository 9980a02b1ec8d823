/*
 * Builds the outlines shared by the section tests, plus a closed-form value to compare results
 * with. The edge from the last vertex back to the first is implied, and outlines run
 * counter-clockwise by default. The functions keep no state, so their results can be combined
 * freely into a section.
 */
#pragma once

#include "tarvex/section_profiles/polygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fixtures
{

using tarvex::section_profiles::Point;
using tarvex::section_profiles::Polygon;

// Counter-clockwise unless told otherwise.
inline Polygon Rectangle(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    if (clockwise)
        return {Point(x0, y0), Point(x0, y1), Point(x1, y1), Point(x1, y0)};
    return {Point(x0, y0), Point(x1, y0), Point(x1, y1), Point(x0, y1)};
}

inline Polygon RegularPolygon(int n, double circumradius, Point centre = Point::Zero(),
                              bool clockwise = false)
{
    Polygon polygon;
    for (int i = 0; i < n; ++i)
    {
        // Vertex 0 lies at angle zero in either direction; n = 4 with radius 1 gives (1, 0), (0,
        // 1), (-1, 0), (0, -1).
        const double angle = (clockwise ? -2.0 : 2.0) * std::numbers::pi * i / n;
        polygon.push_back(centre + circumradius * Point(std::cos(angle), std::sin(angle)));
    }
    return polygon;
}

// Rectangle whose corners are quarter circles of the given radius, each cut into `segments`
// straight pieces; counter-clockwise unless told otherwise.
inline Polygon RoundedRectangle(double x0, double y0, double x1, double y1, double radius, int segments,
                                bool clockwise = false)
{
    const double cx[4] = {x1 - radius, x1 - radius, x0 + radius, x0 + radius};
    const double cy[4] = {y0 + radius, y1 - radius, y1 - radius, y0 + radius};
    Polygon polygon;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segments; ++i)
        {
            // Corner 0, at the bottom right, sweeps from -90 to 0 degrees. Both ends are included,
            // so the straight sides arise between arcs; segments must be at least 1.
            const double angle = std::numbers::pi / 2.0 * (corner - 1 + static_cast<double>(i) / segments);
            polygon.push_back(
                Point(cx[corner] + radius * std::cos(angle), cy[corner] + radius * std::sin(angle)));
        }
    if (clockwise)
        std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// Polar second moment of area of a regular n-gon about its centre.
inline double RegularPolygonPolarMoment(int n, double circumradius)
{
    // Sums n triangles with angle t at the centre. For n = 4 and radius 1 that is 4 / 12 * 1 * 2 =
    // 2/3.
    const double t = 2.0 * std::numbers::pi / n;
    return n * std::pow(circumradius, 4) / 12.0 * std::sin(t) * (2.0 + std::cos(t));
}

} // namespace fixtures
