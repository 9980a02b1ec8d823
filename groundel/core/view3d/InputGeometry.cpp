/*
 * Turns the pointer's ray into a rounded point on the construction plane, tests which lines and
 * vertices lie near the cursor, and computes the shapes drawn while an entity is dragged out. The
 * hit tests compare the cursor with already projected coordinates, so their tolerances are in
 * pixels. The functions keep no state between calls and need no particular call order.
 */
#include "groundel/core/view3d/InputGeometry.h"

#include "tvdata/geometry/PolygonOps.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Groundel::View3D
{

double RoundToInputStep(double v)
{
    // The step is the float nearest 0.1: entered coordinates keep that float's value.
    const double step = static_cast<double>(0.1f);
    return v >= 0.0 ? std::floor(v / step + 0.5) * step : std::ceil(v / step - 0.5) * step;
}

std::optional<Vec3<double>> ClientToConstructionPlane(const Vec3<double>& nearPoint, const Vec3<double>& farPoint,
                                                      const Tarvex::Data::CAxis& axis)
{
    const auto finite = [](const Vec3<double>& p)
    { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (!finite(nearPoint) || !finite(farPoint))
    {
        return std::nullopt;
    }
    Vec3<double> out;
    // The grid's axis sits at the plane's elevation: the plane is its z = 0.
    if (!Tarvex::Data::IntersectPlane(axis, nearPoint, farPoint, 0.0, out) || !finite(out))
    {
        return std::nullopt;
    }
    return Vec3<double>(RoundToInputStep(out.x), RoundToInputStep(out.y), RoundToInputStep(out.z));
}

int HitDisplacementLine(const SClientPoint& cursor, const ScreenGeometryCache& cache,
                        const IDisplacementDisplay& display)
{
    const double x = cursor.x;
    const double y = cursor.y;
    for (int n = 1; n < static_cast<int>(cache.displacementLines.size()); ++n)
    {
        if (!display.IsDrawn(1, n))
        {
            continue;
        }
        const auto& ends = cache.displacementLines[static_cast<std::size_t>(n)];
        const double x1 = ends[0].x, y1 = ends[0].y, x2 = ends[1].x, y2 = ends[1].y;
        const auto within = [](double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); };
        double distance = 0.0;
        // Upright, level and slanted lines are told apart because an extent of zero width would
        // admit only an exact cursor match. A level line is therefore bounded in x only and an
        // upright one in y only.
        if (x1 != x2)
        {
            if (!within(x, x1, x2))
            {
                continue;
            }
            if (y1 == y2)
            {
                distance = std::abs(y - y1);
            }
            else
            {
                if (!within(y, y1, y2))
                {
                    continue;
                }
                const double dx = x2 - x1, dy = y2 - y1;
                // The cross product over the length is the perpendicular distance. For (0,0) to
                // (30,40) and cursor (15,10) it is |40*15 - 30*10| / 50 = 6, which still counts as
                // a hit. The length can't be 0 here because x1 and x2 differ.
                distance = std::abs(dy * (x - x1) - dx * (y - y1)) / std::hypot(dx, dy);
            }
        }
        else
        {
            if (!within(y, y1, y2))
            {
                continue;
            }
            distance = std::abs(x - x1);
        }
        if (distance <= 6.0)
        {
            return n;
        }
    }
    return 0;
}

bool PolylineSegmentNear(const SClientPoint& cursor, const SScreenPoint& c, const SScreenPoint& d)
{
    const double x = cursor.x;
    const double y = cursor.y;
    // Only the middle half of the segment can be hit: ends at x = 0 and x = 100 leave 25 to 75.
    const double xa = (3 * c.x + d.x) / 4, xb = (3 * d.x + c.x) / 4;
    const double ya = (3 * c.y + d.y) / 4, yb = (3 * d.y + c.y) / 4;
    if (x < std::min(xa, xb) || x > std::max(xa, xb) || y < std::min(ya, yb) || y > std::max(ya, yb))
    {
        return false;
    }
    // The gradient form has no distance for an upright segment: such a segment is not hit.
    if (d.x == c.x)
    {
        return false;
    }
    const double s = (d.y - c.y) / (d.x - c.x);
    // With c = (0,0), d = (40,30) and the cursor at (20,10), s is 0.75 and the distance is |15 -
    // 10| / 1.25 = 4, a hit.
    return std::abs(c.y - s * c.x + s * x - y) / std::sqrt(s * s + 1) <= 6.0;
}

// The result is a 0-based index, so "none" has to be -1, unlike the line tests, which number from
// 1 and return 0.
int FindInputVertex(const std::vector<SClientPoint>& vertices, const SClientPoint& cursor)
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (std::abs(vertices[i].x - cursor.x) <= 3 && std::abs(vertices[i].y - cursor.y) <= 3)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SClientPoint LineRubberBandOffset(double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    if (d < 1e-10)
    {
        return {0, 0};
    }
    // The cast truncates the unit normal, so a slanted direction usually gives 0 in both parts:
    // (3,4) has the normal (-0.8, 0.6). The fallback then shifts by one whole unit across the
    // longer extent, here {1, 0}.
    SClientPoint o{static_cast<int>(-dy / d), static_cast<int>(dx / d)};
    if (o.x == 0 && o.y == 0)
    {
        o = std::abs(dx) > std::abs(dy) ? SClientPoint{0, 1} : SClientPoint{1, 0};
    }
    return o;
}

std::optional<std::array<Vec3<double>, 4>> CircleBandSquare(const Vec3<double>& a, const Vec3<double>& b)
{
    const double r = std::hypot(b.x - a.x, b.y - a.y);
    // The negated comparison also rejects a NaN radius, and r is a divisor just below.
    if (!(r > 0.0) || !std::isfinite(r))
    {
        return std::nullopt;
    }
    // n is the unit normal to the radius in plan. For a = (0,0,5) and b = (2,0,9), r is 2 and n is
    // (0,-1), so the corners run (2,-2), (2,2), (-2,2), (-2,-2), all at z = 5. That order goes
    // round the square without crossing.
    const Vec3<double> n((b.y - a.y) / r, -(b.x - a.x) / r, 0.0);
    const Vec3<double> rim(b.x, b.y, a.z);
    const Vec3<double> opposite(2 * a.x - b.x, 2 * a.y - b.y, a.z);
    return std::array<Vec3<double>, 4>{rim + n * r, rim - n * r, opposite - n * r, opposite + n * r};
}

std::string CircleRadiusTip(const Vec3<double>& a, const Vec3<double>& b, double conversion, const std::string& label)
{
    return fmt::sprintf("%lf %s", std::hypot(b.x - a.x, b.y - a.y) * conversion, label);
}

} // namespace Groundel::View3D
