#pragma once

#include "tarvex/section_profiles/polygon.h"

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
        const double angle = (clockwise ? -2.0 : 2.0) * std::numbers::pi * i / n;
        polygon.push_back(centre + circumradius * Point(std::cos(angle), std::sin(angle)));
    }
    return polygon;
}

// Polar second moment of area of a regular n-gon about its centre.
inline double RegularPolygonPolarMoment(int n, double circumradius)
{
    const double t = 2.0 * std::numbers::pi / n;
    return n * std::pow(circumradius, 4) / 12.0 * std::sin(t) * (2.0 + std::cos(t));
}

} // namespace fixtures
