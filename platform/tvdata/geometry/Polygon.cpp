/*
 * Keeps a closed plan outline as a list of vertices with one tolerance, and answers questions of
 * size, position and shape about it. The polygon caches nothing, so each query reads the current
 * vertices and edits need no follow-up call. The sign of the area gives the outline's sense, on
 * which orientation and the search for re-entrant corners depend. The pair test at the end
 * compares sides first and falls back on containment when none meet.
 */
#include "tvdata/geometry/Polygon.h"

#include "tvdata/geometry/PointList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tarvex::Data
{

namespace
{

// Projects p onto the line a-b and clamps the foot to the segment, so beyond an end the distance
// is to that end. For (0, 0) to (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance
// is 5.
double DistanceToSegment(const Vec2<double>& p, const Vec2<double>& a, const Vec2<double>& b)
{
    const Vec2<double> ab = b - a;
    const double len2 = ab.Length2();
    // A segment without length is measured as a point, as the projection would divide by zero.
    if (len2 == 0.0)
    {
        return (p - a).Length();
    }
    const double t = std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0);
    return (p - (a + ab * t)).Length();
}

// Whether two closed segments come within `tol` of each other.
bool PolygonSegmentsMeet(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, const Vec2<double>& d,
                  double tol)
{
    // d1 and d2 tell on which side of line a-b the points c and d lie, d3 and d4 the same for a
    // and b about line c-d. Both pairs must differ strictly in sign for a proper crossing.
    const double d1 = (b - a).Cross(c - a);
    const double d2 = (b - a).Cross(d - a);
    const double d3 = (d - c).Cross(a - c);
    const double d4 = (d - c).Cross(b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    {
        return true; // a proper crossing
    }
    // Segments that do not cross are closest at an end of one of them, so four end distances cover
    // touching, parallel and collinear cases.
    return DistanceToSegment(c, a, b) <= tol || DistanceToSegment(d, a, b) <= tol ||
           DistanceToSegment(a, c, d) <= tol || DistanceToSegment(b, c, d) <= tol;
}

} // namespace

Vec2<double> CEdge::UnitVector() const
{
    const double len = Length();
    if (len == 0.0)
    {
        return {0.0, 0.0};
    }
    return Vector() / len;
}

CPolygon::CPolygon(double tolerance) : m_tolerance(tolerance) {}

CPolygon::CPolygon(const std::vector<Vec2<double>>& points, double tolerance)
    : m_points(points), m_tolerance(tolerance)
{
}

// A negative count gives an empty polygon; cast directly to an unsigned size it would become
// enormous.
CPolygon::CPolygon(int count, double tolerance)
    : m_points(static_cast<std::size_t>(std::max(count, 0))), m_tolerance(tolerance)
{
}

// The finite check must come before RemoveCoincident, where a NaN distance fails the comparison
// and the vertex would be dropped silently. Area is tested after the removal, so when that test
// throws, coincident vertices are already gone.
void CPolygon::MakeConforming(bool bAnticlockwise)
{
    for (const Vec2<double>& p : m_points)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            throw std::invalid_argument("The polygon has a corner that is not a number.");
        }
    }
    RemoveCoincident();
    // Written as a negated comparison so that a NaN area is refused as well.
    if (NumPoint() < 3 || !(std::abs(Area()) > 0.0))
    {
        throw std::invalid_argument("The polygon has no area.");
    }
    if (bAnticlockwise && IsClockwise())
    {
        Reverse();
    }
}

bool CPolygon::SetPoint(int i, const Vec2<double>& p)
{
    return detail::SetPointAt(m_points, i, p);
}

void CPolygon::InsertPoint(int pos, int count)
{
    detail::InsertPoints(m_points, pos, count, Vec2<double>());
}

void CPolygon::DeletePoint(int pos, int count)
{
    detail::DeletePoints(m_points, pos, count);
}

// Any index is wrapped into range, negative ones included: with four vertices, Edge(-1) is side 3.
// ReEntrantCorners relies on this for the side before vertex 0. An empty polygon gives a default
// edge.
CEdge CPolygon::Edge(int i) const
{
    const int n = NumPoint();
    if (n == 0)
    {
        return CEdge();
    }
    i = ((i % n) + n) % n;
    return CEdge(Point(i), Point((i + 1) % n));
}

// Half the sum of the cross products of successive vertices. The anticlockwise unit square from
// (0, 0) sums to 2 and gives 1; one or two vertices give 0.
double CPolygon::Area() const
{
    const std::size_t n = m_points.size();
    double a = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        a += m_points[i].Cross(m_points[(i + 1) % n]);
    }
    return 0.5 * a;
}

// Two vertices give twice their distance, since the closing side runs back over the first.
double CPolygon::Perimeter() const
{
    double p = 0.0;
    for (int i = 0; i < NumPoint(); ++i)
    {
        p += Edge(i).Length();
    }
    return p;
}

Vec2<double> CPolygon::Centroid() const
{
    const std::size_t n = m_points.size();
    if (n == 0)
    {
        return {0.0, 0.0};
    }
    // Relative to the first vertex, to keep precision for far-away coordinates.
    const Vec2<double> o = m_points[0];
    // Each side forms a triangle with the first vertex; w is twice its signed area and (p + q) / 3
    // its centroid relative to that vertex. Parts outside the outline cancel through their sign.
    double a = 0.0;
    Vec2<double> c;
    for (std::size_t i = 0; i < n; ++i)
    {
        const Vec2<double> p = m_points[i] - o;
        const Vec2<double> q = m_points[(i + 1) % n] - o;
        const double w = p.Cross(q);
        a += w;
        c += (p + q) * w;
    }
    // Without area the weights cancel out and the division below would be meaningless.
    if (std::fabs(a) < 1e-300)
    {
        Vec2<double> mean;
        for (const Vec2<double>& p : m_points)
        {
            mean += p;
        }
        return mean / static_cast<double>(n);
    }
    // The 3 comes from the triangle centroids, and a is already twice the area. For (0, 0), (3,
    // 0), (0, 3), c is (27, 27) and a is 9, giving (1, 1). Reversing the outline changes both
    // signs and not the result.
    return o + c / (3.0 * a);
}

void CPolygon::MinMax(Vec2<double>& min, Vec2<double>& max) const
{
    if (m_points.empty())
    {
        min = max = Vec2<double>();
        return;
    }
    min = max = m_points[0];
    for (const Vec2<double>& p : m_points)
    {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
}

bool CPolygon::PointOnEdge(const Vec2<double>& p) const
{
    // Only a side whose box, widened by the tolerance (and by far more than the rounding of a
    // distance), holds the point can come within the tolerance of it: the distance, with its
    // square root, is found for those sides alone.
    const double reach = std::max(m_tolerance, 0.0) * (1.0 + 1e-9);
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const Vec2<double>& a = m_points[i];
        const Vec2<double>& b = m_points[i + 1 == n ? 0 : i + 1];
        // The margin grows with the coordinates because rounding does: with all three near 1e6 it
        // adds about 3e-6.
        const double mx = reach + 1e-12 * (1.0 + std::fabs(a.x) + std::fabs(b.x) + std::fabs(p.x));
        const double my = reach + 1e-12 * (1.0 + std::fabs(a.y) + std::fabs(b.y) + std::fabs(p.y));
        if (p.x < std::min(a.x, b.x) - mx || p.x > std::max(a.x, b.x) + mx || p.y < std::min(a.y, b.y) - my ||
            p.y > std::max(a.y, b.y) + my)
        {
            continue;
        }
        if (DistanceToSegment(p, a, b) <= m_tolerance)
        {
            return true;
        }
    }
    return false;
}

bool CPolygon::PointInside(const Vec2<double>& p, bool bIncludeBoundary) const
{
    // Fewer than three vertices enclose nothing, so only the boundary can hold the point.
    if (NumPoint() < 3)
    {
        return bIncludeBoundary && PointOnEdge(p);
    }
    // Crossing number of a ray towards +x. A point on an edge is inside with the boundary and
    // outside without it, whatever the count: the edge test (a distance to every side) is only
    // needed where the count does not already give the answer.
    bool inside = false;
    const std::size_t n = m_points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const Vec2<double>& a = m_points[i];
        const Vec2<double>& b = m_points[j];
        // A vertex level with p counts as not above it, so a ray through a vertex is counted
        // consistently by both its sides. Horizontal sides fail the test, which keeps the divisor
        // below from being zero.
        if ((a.y > p.y) != (b.y > p.y))
        {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
            {
                inside = !inside;
            }
        }
    }
    if (inside == bIncludeBoundary)
    {
        return inside;
    }
    // Count and flag disagree here. Outside by the count with the boundary included, the point
    // must be on an edge to be inside; inside by the count with the boundary excluded, it must not
    // be.
    return PointOnEdge(p) == bIncludeBoundary;
}

// Only the neighbours are wrapped; i itself must be from 0 to n - 1.
double CPolygon::Turn(int i) const
{
    const int n = NumPoint();
    const Vec2<double>& prev = Point((i + n - 1) % n);
    const Vec2<double>& cur = Point(i);
    const Vec2<double>& next = Point((i + 1) % n);
    return (cur - prev).Cross(next - cur);
}

std::vector<int> CPolygon::ReEntrantCorners() const
{
    std::vector<int> corners;
    const int n = NumPoint();
    if (n < 4)
    {
        return corners; // a triangle (or less) has none
    }
    // Multiplying by the sense makes a normal turn positive for clockwise outlines too.
    const double sense = Area() >= 0.0 ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i)
    {
        const CEdge in = Edge(i - 1);
        const CEdge out = Edge(i);
        // A turn smaller than the tolerance over the sides' lengths counts as straight.
        const double limit = m_tolerance * std::max(in.Length(), out.Length());
        // The cross product divided by the longer side is how far the shorter side's far end lies
        // off the longer one's line. With sides 10 and 4 and tolerance 0.001 the limit is 0.01, a
        // deviation of 0.001.
        if (Turn(i) * sense < -limit)
        {
            corners.push_back(i);
        }
    }
    return corners;
}

bool CPolygon::IsConvex() const
{
    return ReEntrantCorners().empty();
}

int CPolygon::PointExist(const Vec2<double>& p) const
{
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        // Compares in a square, unlike RemoveCoincident, which uses distance: with tolerance
        // 0.001, a point off by 0.0009 in both x and y still matches.
        if (std::abs(m_points[i].x - p.x) <= m_tolerance && std::abs(m_points[i].y - p.y) <= m_tolerance)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CPolygon::RemoveCoincident()
{
    const std::size_t before = m_points.size();
    std::vector<Vec2<double>> kept;
    kept.reserve(before);
    for (const Vec2<double>& p : m_points)
    {
        // Compared with the last vertex kept, not the one just before, so a chain of tiny steps
        // cannot vanish whole: at 0, 0.6 and 1.2 tolerances along a line, the first and third
        // stay.
        if (kept.empty() || (p - kept.back()).Length() > m_tolerance)
        {
            kept.push_back(p);
        }
    }
    // Closes the ring by dropping from the end, so vertex 0 stays in place. One vertex remains
    // even when all coincide.
    while (kept.size() > 1 && (kept.back() - kept.front()).Length() <= m_tolerance)
    {
        kept.pop_back();
    }
    m_points.swap(kept);
    return static_cast<int>(before - m_points.size());
}

// Changes the sign of Area() and renumbers the vertices: i becomes n - 1 - i.
void CPolygon::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
}

CIntersect::CIntersect(const CPolygon& a, const CPolygon& b, double tolerance) : m_tolerance(tolerance)
{
    // Only the count is stored. Later calls of the two-polygon NumPoly return their result without
    // changing it.
    m_numPoly = NumPoly(a, b);
}

int CIntersect::NumPoly(const CPolygon& a, const CPolygon& b) const
{
    if (a.NumPoint() == 0 || b.NumPoint() == 0)
    {
        // Two empty polygons count as 0, and one empty polygon beside another as 1.
        return a.NumPoint() + b.NumPoint() == 0 ? 0 : 1;
    }
    for (int i = 0; i < a.NumPoint(); ++i)
    {
        const CEdge ea = a.Edge(i);
        for (int j = 0; j < b.NumPoint(); ++j)
        {
            const CEdge eb = b.Edge(j);
            if (PolygonSegmentsMeet(ea.Start(), ea.End(), eb.Start(), eb.End(), m_tolerance))
            {
                return 1;
            }
        }
    }
    // No sides meet: one inside the other, or apart.
    if (b.PointInside(a.Point(0), true) || a.PointInside(b.Point(0), true))
    {
        // As no sides meet, one vertex speaks for its whole polygon; both directions are tried
        // because either may be the outer one.
        return 1;
    }
    return 2;
}

} // namespace Tarvex::Data
