/*
 * Tests plan polygons and segments for containment and crossing, measures how much of an edge runs
 * inside a polygon, and finds where a line meets a raised plane. The yes-or-no tests share one
 * segment test based on orientation signs and take their tolerance from the polygon whose sides
 * are met. The length measurement instead cuts the edge at exact crossings and asks the polygon
 * about the middle of each piece.
 */
#include "tvdata/geometry/PolygonOps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Tarvex::Data
{

namespace
{

// Orientation of c against the line a-b: positive to the left, 0 within the tolerance.
int Side(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, double tolerance)
{
    const double cross = (b - a).Cross(c - a);
    // The cross product over the length of a-b is the distance of c from the line, so scaling the
    // tolerance compares distances. Below length 1 the scale stays 1, which widens the band: at
    // length 0.1 and tolerance 0.001 it is 0.01.
    const double scale = std::max((b - a).Length(), 1.0);
    return cross > tolerance * scale ? 1 : cross < -tolerance * scale ? -1 : 0;
}

// Used once Side gives 0, to tell a point on the segment from one on its extension.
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
    // A sign of 0 makes the product 0, so contact at an end or along a side is not a proper
    // crossing.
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
    // Vertices alone do not settle it: in a U-shaped outer polygon a side can span the gap with
    // both ends inside. Touching is allowed, as inner vertices may lie on the outline.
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

// A segment wholly inside that reaches no side gives false.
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

bool LineIntersect(const CPolygon& polygon, const CEdge& edge, double& first, double& second)
{
    const Vec2<double> a = edge.Start();
    const Vec2<double> d = edge.Vector();
    const double length = d.Length();
    if (!std::isfinite(length) || polygon.NumPoint() < 3)
    {
        throw std::invalid_argument("The line or the polygon cannot be intersected.");
    }
    if (!(length > 0.0))
    {
        return false;
    }
    // Where the edge meets each side, as fractions along it; between two neighbouring ones the
    // edge is wholly inside or wholly outside, which its middle tells.
    std::vector<double> cuts{0.0, 1.0};
    for (int j = 0; j < polygon.NumPoint(); ++j)
    {
        const CEdge side = polygon.Edge(j);
        const Vec2<double> s = side.Vector();
        const double denom = d.Cross(s);
        // A parallel side has no single crossing. If it lies along the edge, neighbouring sides
        // that are not parallel supply the cuts at its ends.
        if (denom == 0.0)
        {
            continue;
        }
        const Vec2<double> w = side.Start() - a;
        // Solves a + d * t = side.Start() + s * u; crossing both sides with s leaves t, with d
        // leaves u.
        const double t = w.Cross(s) / denom;
        const double u = w.Cross(d) / denom;
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
        {
            cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    double inside = 0.0;
    double enter = -1.0;
    double leave = -1.0;
    for (std::size_t i = 1; i < cuts.size(); ++i)
    {
        const double t0 = cuts[i - 1];
        const double t1 = cuts[i];
        // Skips the empty pieces left by equal cuts, as when the edge passes through a corner
        // shared by two sides. Excluding the boundary keeps a stretch along a side from counting.
        if (!(t1 > t0) || !polygon.PointInside(a + d * ((t0 + t1) * 0.5), false))
        {
            continue;
        }
        inside += (t1 - t0) * length;
        if (enter < 0.0)
        {
            enter = t0;
        }
        leave = t1;
    }
    if (!(inside > 0.0))
    {
        return false;
    }
    // With length 10 and inside stretches 0.2 to 0.4 and 0.6 to 0.8, first is 4 and second is 5,
    // which lies in the gap between them.
    first = inside;
    second = (enter + leave) * 0.5 * length;
    return true;
}

bool IntersectPlane(const CAxis& axis, const Vec3<double>& p0, const Vec3<double>& p1, double elevation,
                    Vec3<double>& out)
{
    const Vec3<double> z = axis.ZAxis();
    const Vec3<double> d = p1 - p0;
    const double along = d.Dot(z);
    const double length = d.Length();
    // The ratio of along to length is the sine of the angle to the plane, so the parallel test
    // does not depend on the line's length.
    if (!(length > 0.0) || std::abs(along) <= 1e-12 * length)
    {
        return false;
    }
    // The dot product is a height only if z is a unit vector. t is not limited to the segment:
    // heights 2 and 4 with elevation 7 give t = 2.5, beyond p1.
    const double t = (elevation - (p0 - axis.Origin()).Dot(z)) / along;
    out = p0 + d * t;
    return true;
}

} // namespace Tarvex::Data
