/*
 * Cuts triangles along iso-levels by linear interpolation on their sides. A filled band comes from
 * clipping the triangle twice, to the part at or above the lower level and then to the part at or
 * below the upper one; a line comes from collecting the crossings of the three sides. The
 * rectangle routine sends four triangles about its centre through the triangle routine, and
 * results are appended to the caller's list, which is not cleared.
 */
#include "tvdata/geometry/Contour.h"

#include <cmath>

namespace Tarvex::Data
{

namespace
{

struct SVertex
{
    Vec3<double> p;
    double v;
};

Vec3<double> Lerp(const SVertex& a, const SVertex& b, double level)
{
    // Callers come here only when a and b lie on different sides of the level, so the divisor is
    // not zero. Values 2 and 6 with level 3 give t = 0.25.
    const double t = (level - a.v) / (b.v - a.v);
    return a.p + (b.p - a.p) * t;
}

// Keeps the part of a convex polygon where value >= level (keepAbove) or value <= level.
std::vector<SVertex> Clip(const std::vector<SVertex>& poly, double level, bool keepAbove)
{
    std::vector<SVertex> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const SVertex& a = poly[i];
        const SVertex& b = poly[(i + 1) % n];
        const bool ina = keepAbove ? a.v >= level : a.v <= level;
        const bool inb = keepAbove ? b.v >= level : b.v <= level;
        if (ina)
        {
            out.push_back(a);
        }
        if (ina != inb && a.v != b.v)
        {
            // The new corner carries the level itself as its value, so a second clip does not see
            // interpolation rounding.
            out.push_back({Lerp(a, b, level), level});
        }
    }
    return out;
}

} // namespace

void GeoContourTriangle(std::vector<ContourPolygon>& out, const Vec3<double> corners[3], const double values[3],
                        double level, double interval, bool fill)
{
    if (!std::isfinite(level) || !(interval > 0.0) || !std::isfinite(interval))
    {
        return;
    }
    std::vector<SVertex> tri = {{corners[0], values[0]}, {corners[1], values[1]}, {corners[2], values[2]}};
    for (const SVertex& v : tri)
    {
        if (!std::isfinite(v.v))
        {
            return;
        }
    }
    if (fill)
    {
        std::vector<SVertex> band = Clip(Clip(tri, level, true), level + interval, false);
        if (band.size() >= 3)
        {
            ContourPolygon polygon;
            for (const SVertex& v : band)
            {
                polygon.push_back(v.p);
            }
            out.push_back(std::move(polygon));
        }
        return;
    }
    ContourPolygon piece;
    for (int i = 0; i < 3; ++i)
    {
        const SVertex& a = tri[static_cast<std::size_t>(i)];
        const SVertex& b = tri[static_cast<std::size_t>((i + 1) % 3)];
        // Half-open test, so an iso-line through a corner is not reported twice.
        if ((a.v < level && b.v >= level) || (b.v < level && a.v >= level))
        {
            piece.push_back(Lerp(a, b, level));
        }
    }
    // Going round three corners, the side of the level changes twice or not at all. Values 0, 1, 2
    // at level 1 cross on the first side, at its end, and on the third.
    if (piece.size() == 2)
    {
        out.push_back(std::move(piece));
    }
}

int GeoContour3DPlanarRectangle(std::vector<ContourPolygon>& out, const Vec3<double> corners[4],
                                const double values[4], double level, double interval, bool fill)
{
    const std::size_t before = out.size();
    const Vec3<double> centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    // A corner value that is not finite makes the mean so too, and all four triangles are then
    // refused.
    const double mid = (values[0] + values[1] + values[2] + values[3]) * 0.25;
    for (int i = 0; i < 4; ++i)
    {
        const int j = (i + 1) % 4;
        const Vec3<double> tri[3] = {corners[i], corners[j], centre};
        const double v[3] = {values[i], values[j], mid};
        GeoContourTriangle(out, tri, v, level, interval, fill);
    }
    return static_cast<int>(out.size() - before);
}

} // namespace Tarvex::Data
