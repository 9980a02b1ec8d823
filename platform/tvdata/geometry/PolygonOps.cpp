#include "tvdata/geometry/PolygonOps.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Data
{

namespace
{

// Orientation of c against the line a-b: positive to the left, 0 within the tolerance.
int Side(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, double tolerance)
{
    const double cross = (b - a).Cross(c - a);
    const double scale = std::max((b - a).Length(), 1.0);
    return cross > tolerance * scale ? 1 : cross < -tolerance * scale ? -1 : 0;
}

bool WithinBox(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, double tolerance)
{
    return std::min(a.x, b.x) - tolerance <= c.x && c.x <= std::max(a.x, b.x) + tolerance &&
           std::min(a.y, b.y) - tolerance <= c.y && c.y <= std::max(a.y, b.y) + tolerance;
}

// Segments a-b and c-d cross properly; with `touch` an end on the other segment counts too.
bool SegmentsMeet(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, const Vec2<double>& d,
                  double tolerance, bool touch)
{
    const int d1 = Side(c, d, a, tolerance), d2 = Side(c, d, b, tolerance);
    const int d3 = Side(a, b, c, tolerance), d4 = Side(a, b, d, tolerance);
    if (d1 * d2 < 0 && d3 * d4 < 0)
    {
        return true;
    }
    return touch && ((d1 == 0 && WithinBox(c, d, a, tolerance)) || (d2 == 0 && WithinBox(c, d, b, tolerance)) ||
                     (d3 == 0 && WithinBox(a, b, c, tolerance)) || (d4 == 0 && WithinBox(a, b, d, tolerance)));
}

} // namespace

bool PolygonInside(const CPolygon& outer, const CPolygon& inner)
{
    if (outer.NumPoint() < 3 || inner.NumPoint() == 0)
    {
        return false;
    }
    for (const Vec2<double>& p : inner.Points())
    {
        if (!outer.PointInside(p, true))
        {
            return false;
        }
    }
    for (int i = 0; i < inner.NumPoint(); ++i)
    {
        const CEdge e = inner.Edge(i);
        for (int j = 0; j < outer.NumPoint(); ++j)
        {
            const CEdge side = outer.Edge(j);
            if (SegmentsMeet(e.Start(), e.End(), side.Start(), side.End(), outer.Tolerance(), false))
            {
                return false;
            }
        }
    }
    return true;
}

bool LineIntersect(const CPolygon& polygon, const Vec2<double>& a, const Vec2<double>& b)
{
    for (int j = 0; j < polygon.NumPoint(); ++j)
    {
        const CEdge side = polygon.Edge(j);
        if (SegmentsMeet(a, b, side.Start(), side.End(), polygon.Tolerance(), true))
        {
            return true;
        }
    }
    return false;
}

bool IntersectPlane(const CAxis& axis, const Vec3<double>& p0, const Vec3<double>& p1, double elevation,
                    Vec3<double>& out)
{
    const Vec3<double> z = axis.ZAxis();
    const Vec3<double> d = p1 - p0;
    const double along = d.Dot(z);
    const double length = d.Length();
    if (!(length > 0.0) || std::abs(along) <= 1e-12 * length)
    {
        return false;
    }
    const double t = (elevation - (p0 - axis.Origin()).Dot(z)) / along;
    out = p0 + d * t;
    return true;
}

} // namespace Tarvex::Data
