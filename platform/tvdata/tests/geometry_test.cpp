/*
 * Checks the plan and space geometry classes, the interpolation table with its derivative, and the
 * number list, mostly through tables of cases worked out by hand. Polygon and polyline cases sit
 * just inside and just outside the tolerance, since that is where answers change. Failure is
 * reported differently by each class: -1 with the output untouched, NaN, a refused edit or a
 * thrown range error, and the tests pin down which. Index bases differ too, so the expected
 * numbers show whether a method counts from 0 or 1.
 */
#include "tvdata/geometry/Axis.h"
#include "tvdata/geometry/Polygon.h"
#include "tvdata/geometry/Polyline.h"
#include "tvdata/geometry/Table.h"
#include "tvdata/model/BasicList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tarvex::Data;

namespace
{

// Anticlockwise from the origin, with a tolerance of 0.001 that the cases at 4.0005 rely on.
CPolygon Square(double side)
{
    return CPolygon({{0, 0}, {side, 0}, {side, side}, {0, side}}, 0.001);
}

// An L: re-entrant at vertex 3 when anticlockwise.
CPolygon LShape()
{
    return CPolygon({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 0.001);
}

} // namespace

TEST(Polygon, InsideOnEdgeAndOutside)
{
    // The side at x = 4 reaches out by the tolerance: 4.0005 is 0.0005 away and counts as on the
    // edge, while 4.01 is outside. The flag of PointInside decides only the points on the edge.
    const CPolygon sq = Square(4);
    struct Case
    {
        Vec2<double> p;
        bool onEdge, inWithBoundary, inWithout;
    };
    const Case cases[] = {
        {{2, 2}, false, true, true},        {{0, 2}, true, true, false},   {{4, 4}, true, true, false},
        {{4.0005, 2}, true, true, false},   {{4.01, 2}, false, false, false}, {{-1, -1}, false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(sq.PointOnEdge(c.p), c.onEdge) << c.p.x << "," << c.p.y;
        EXPECT_EQ(sq.PointInside(c.p, true), c.inWithBoundary) << c.p.x << "," << c.p.y;
        EXPECT_EQ(sq.PointInside(c.p, false), c.inWithout) << c.p.x << "," << c.p.y;
    }
    // The L's notch is outside.
    EXPECT_FALSE(LShape().PointInside(Vec2<double>(3, 3), true));
    // The point lies in the upright arm of the L; its height of 99 has no effect on the plan test.
    EXPECT_TRUE(LShape().PointInside(Vec3<double>(1, 3, 99), false));
}

TEST(Polygon, OnEdgeAgreesWithTheDistanceToEverySide)
{
    // The distance to a side as the polygon measures it, side by side over every side: a
    // point is on the edge where one of them is within the tolerance.
    const auto scan = [](const CPolygon& polygon, const Vec2<double>& p)
    {
        for (int i = 0; i < polygon.NumPoint(); ++i)
        {
            const Vec2<double> a = polygon.Point(i);
            const Vec2<double> ab = polygon.Point((i + 1) % polygon.NumPoint()) - a;
            const double len2 = ab.Length2();
            // Clamping keeps the nearest point between the two ends. A side of no length would
            // divide by zero, so its start vertex is used instead.
            const double t = len2 == 0.0 ? 0.0 : std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0);
            // The comparison includes equality, so tolerance 0 still accepts exact hits, while a
            // negative tolerance accepts nothing because a length is never below zero.
            if ((p - (a + ab * t)).Length() <= polygon.Tolerance())
                return true;
        }
        return false;
    };
    // Slanting, level and upright sides and a side of no length, near the origin and at national-grid
    // distances; tolerances of a millimetre, none and less than none.
    for (const Vec2<double> offset : {Vec2<double>(0.0, 0.0), Vec2<double>(512345.678, 187654.321)})
    {
        for (const double tolerance : {0.001, 0.0, -0.5})
        {
            // The repeated vertex (7.3, 1.1) makes the side of no length.
            std::vector<Vec2<double>> outline = {{0.0, 0.0}, {7.3, 1.1},  {7.3, 1.1}, {9.0, 6.2},
                                                 {2.5, 8.9}, {-1.7, 8.9}, {-1.7, 3.3}};
            for (Vec2<double>& v : outline)
                v = v + offset;
            const CPolygon polygon(outline, tolerance);
            int onEdge = 0;
            for (std::size_t i = 0; i < outline.size(); ++i)
            {
                const Vec2<double> a = outline[i];
                const Vec2<double> b = outline[(i + 1) % outline.size()];
                const Vec2<double> ab = b - a;
                const double length = ab.Length();
                // A side of no length has no direction, so the x axis stands in and points are
                // still tried around that vertex.
                const Vec2<double> u = length > 0.0 ? ab / length : Vec2<double>(1.0, 0.0);
                const Vec2<double> normal(-u.y, u.x);
                // Along the side, at its ends and beyond, out from it by the tolerance and
                // a hair either side of it.
                for (const double along : {0.0, 0.5, 1.0, -1e-4, 1.0 + 1e-4})
                    for (const double out : {0.0, 1.0, 1.0 - 1e-9, 1.0 + 1e-9, -1.0, 2.0, 1e-300})
                    {
                        // The absolute value still moves points out by 0.5 when the tolerance is
                        // -0.5, although none of them may count as on the edge.
                        const Vec2<double> p = a + ab * along + normal * (out * std::fabs(tolerance));
                        const bool expected = scan(polygon, p);
                        EXPECT_EQ(polygon.PointOnEdge(p), expected)
                            << p.x << "," << p.y << " tolerance " << tolerance;
                        onEdge += expected;
                    }
            }
            // Guards against both methods agreeing only because they answer false throughout. Each
            // polygon is tried with 7 sides x 5 positions x 7 distances = 245 points. A negative
            // tolerance has no hits, so it is left out.
            if (tolerance >= 0.0)
            {
                EXPECT_GT(onEdge, 60) << tolerance;
            }
        }
    }
}

TEST(Polygon, OrientationConvexityAndReEntrantCorners)
{
    CPolygon l = LShape();
    EXPECT_FALSE(l.IsClockwise());
    EXPECT_FALSE(l.IsConvex());
    // Vertex 3 is (2, 2), the inner corner. Reversing six points sends index i to 5 - i, hence 2
    // afterwards.
    EXPECT_EQ(l.ReEntrantCorners(), std::vector<int>{3});
    l.Reverse(); // clockwise: the same corner, now at index 2
    EXPECT_TRUE(l.IsClockwise());
    EXPECT_EQ(l.ReEntrantCorners(), std::vector<int>{2});
    EXPECT_TRUE(Square(3).IsConvex());
    // A straight vertex is not re-entrant.
    EXPECT_TRUE(CPolygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 0.001).IsConvex());
}

TEST(Polygon, AreaCentroidExtentEdges)
{
    const CPolygon l = LShape();
    // The L splits into a 4 x 2 rectangle centred at (2, 1) and a 2 x 2 square centred at (1, 3):
    // 8 + 4 = 12. The centroid below is the area-weighted mean, 20 / 12 in both directions.
    EXPECT_DOUBLE_EQ(l.Area(), 12.0);
    const Vec2<double> c = l.Centroid();
    EXPECT_NEAR(c.x, (8 * 2.0 + 4 * 1.0) / 12, 1e-12);
    EXPECT_NEAR(c.y, (8 * 1.0 + 4 * 3.0) / 12, 1e-12);
    Vec2<double> lo, hi;
    l.MinMax(lo, hi);
    EXPECT_EQ(lo, Vec2<double>(0, 0));
    EXPECT_EQ(hi, Vec2<double>(4, 4));
    // Edges count from 0, and the last one closes the outline from vertex 5 back to vertex 0.
    const CEdge last = l.Edge(5);
    EXPECT_EQ(last.Start(), Vec2<double>(0, 4));
    EXPECT_EQ(last.End(), Vec2<double>(0, 0));
    EXPECT_EQ(last.UnitVector(), Vec2<double>(0, -1));
    EXPECT_DOUBLE_EQ(last.Length(), 4.0);
}

TEST(Polygon, EditingVertices)
{
    CPolygon p(0.001);
    EXPECT_TRUE(p.SetPoint(0, {1, 1}));  // appends at the count
    EXPECT_FALSE(p.SetPoint(5, {9, 9})); // beyond it: refused
    // Puts two points in front of index 0, which moves (1, 1) to index 2.
    p.InsertPoint(0, 2);
    ASSERT_EQ(p.NumPoint(), 3);
    EXPECT_EQ(p.Point(2), Vec2<double>(1, 1));
    // A count of -1 deletes everything from the given index to the end.
    p.DeletePoint(0, -1);
    EXPECT_EQ(p.NumPoint(), 0);

    CPolygon q({{0, 0}, {0.0004, 0}, {1, 0}, {1, 1}, {0.0002, 0.0003}}, 0.001);
    // The second point is 0.0004 from the first. The last is about 0.00036 from it, so it goes
    // only because the check also runs round the closing side.
    EXPECT_EQ(q.RemoveCoincident(), 2);
    EXPECT_EQ(q.NumPoint(), 3);
}

TEST(Polygon, IntersectCountsTwoOnlyForPolygonsApart)
{
    // The result is 1 as soon as the polygons touch, overlap or contain one another, and 2 only
    // when the gap exceeds the tolerance. Both orders are tried because the answer must not depend
    // on which polygon comes first.
    const CIntersect inter(0.001);
    struct Case
    {
        std::vector<Vec2<double>> other;
        int expected;
    };
    const Case cases[] = {
        {{{5, 0}, {6, 0}, {6, 1}, {5, 1}}, 2},         // apart
        {{{3, 3}, {6, 3}, {6, 6}, {3, 6}}, 1},         // overlapping
        {{{4, 0}, {6, 0}, {6, 1}, {4, 1}}, 1},         // sharing a side
        {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 1},         // inside
        {{{4.0005, 0}, {6, 0}, {6, 1}, {4.0005, 1}}, 1}, // within the tolerance
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(inter.NumPoly(Square(4), CPolygon(c.other, 0.001)), c.expected);
        EXPECT_EQ(inter.NumPoly(CPolygon(c.other, 0.001), Square(4)), c.expected);
    }
    EXPECT_EQ(CIntersect(Square(1), Square(1), 0.001).NumPoly(), 1);
}

TEST(Polyline, PointAtGivesTheStartingVertexAndMinusOneBeyond)
{
    // Plan length 10 + 5 + 10 = 25.
    const CPolyline pl({{0, 0, 1}, {10, 0, 1}, {10, 5, 3}, {0, 5, 3}});
    EXPECT_DOUBLE_EQ(pl.Len(false), 25.0);
    // Only the middle segment slopes: 5 in plan and 2 in height give the root of 25 + 4.
    EXPECT_NEAR(pl.Len(true), 10 + std::sqrt(29.0) + 10, 1e-12);
    struct Case
    {
        double chainage;
        int vertex;
        Vec3<double> point;
    };
    // Vertices count from 0. Chainage 12.5 is 2.5 into the middle segment of length 5, so z is
    // halfway between 1 and 3. The far end at 25 gives 2, the start of the last segment, and not
    // 3.
    const Case cases[] = {
        {0, 0, {0, 0, 1}},       {4, 0, {4, 0, 1}},    {10, 1, {10, 0, 1}}, // an inner vertex starts its segment
        {12.5, 1, {10, 2.5, 2}}, {25, 2, {0, 5, 3}},   {20, 2, {5, 5, 3}},
    };
    for (const Case& c : cases)
    {
        // Starting from NaN makes the checks below fail if PointAt leaves the point unwritten.
        Vec3<double> p(NAN, NAN, NAN);
        EXPECT_EQ(pl.PointAt(c.chainage, p), c.vertex) << c.chainage;
        EXPECT_NEAR(p.x, c.point.x, 1e-12);
        EXPECT_NEAR(p.y, c.point.y, 1e-12);
        EXPECT_NEAR(p.z, c.point.z, 1e-12);
    }
    Vec3<double> untouched(7, 7, 7);
    EXPECT_EQ(pl.PointAt(30, untouched), -1);
    EXPECT_EQ(pl.PointAt(-0.5, untouched), -1);
    EXPECT_EQ(untouched, Vec3<double>(7, 7, 7));

    // A polyline of one point answers only its own chainage; an empty one nothing.
    Vec3<double> p;
    EXPECT_EQ(CPolyline({{2, 3, 4}}).PointAt(0, p), 0);
    EXPECT_EQ(p, Vec3<double>(2, 3, 4));
    EXPECT_EQ(CPolyline().PointAt(0, p), -1);
}

TEST(Polyline, SegmentsOffsetsAndExtent)
{
    const CPolyline pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 2}});
    // Segments count from 1 here, unlike the vertices PointAt returns. Chainage is in plan, so the
    // total is 20 despite the rise of 2, and the tolerance applies at the far end as well.
    EXPECT_EQ(pl.Segment(5, 0.002), 1);
    EXPECT_EQ(pl.Segment(10.001, 0.002), 1); // just past the vertex, within the tolerance
    EXPECT_EQ(pl.Segment(10.01, 0.002), 2);
    EXPECT_EQ(pl.Segment(20, 0.002), 2);
    EXPECT_EQ(pl.Segment(20.1, 0.002), -1);
    EXPECT_DOUBLE_EQ(pl.SegmentLength(2), 10.0);
    EXPECT_NEAR(pl.SegmentLength3D(2), std::sqrt(104.0), 1e-12);

    // Positive offsets to the left of travel.
    const Vec3<double> left = pl.GetPointOffsetFromPolyline(5, 1.5, 0.002);
    EXPECT_NEAR(left.x, 5, 1e-12);
    EXPECT_NEAR(left.y, 1.5, 1e-12);
    // Chainage 15 is halfway up the second segment, which runs along +y, so right is +x: 10 + 1 =
    // 11. The height is halfway from 0 to 2.
    const Vec3<double> right = pl.GetPointOffsetFromPolyline(15, -1, 0.002);
    EXPECT_NEAR(right.x, 11, 1e-12);
    EXPECT_NEAR(right.y, 5, 1e-12);
    EXPECT_NEAR(right.z, 1, 1e-12);
    EXPECT_TRUE(std::isnan(pl.GetPointOffsetFromPolyline(25, 1, 0.002).x));

    // The extent over a chainage range takes the interpolated points at both ends, (5, 0, 0) and
    // (10, 5, 1), and the vertices between them. A range running past the end gives NaN.
    EXPECT_DOUBLE_EQ(pl.GetXmin(5, 15, 1e-6), 5);
    EXPECT_DOUBLE_EQ(pl.GetXmax(5, 15, 1e-6), 10); // the inner vertex counts
    EXPECT_DOUBLE_EQ(pl.GetYmax(5, 15, 1e-6), 5);
    EXPECT_DOUBLE_EQ(pl.GetZmin(5, 15, 1e-6), 0);
    EXPECT_DOUBLE_EQ(pl.GetZmax(5, 15, 1e-6), 1);
    EXPECT_TRUE(std::isnan(pl.GetXmin(5, 40, 1e-6)));
}

TEST(Axis, GlobalAndUserCoordinates)
{
    // The direction vectors have lengths 2 and 3 on purpose: the results hold only if they are
    // scaled to unit length. User x is global +y, user y is global -x, and z is their cross
    // product.
    const CAxis axis("A", CAxis::Cartesian, {10, 0, 5}, {0, 2, 0}, {-3, 0, 0});
    EXPECT_EQ(axis.ZAxis(), Vec3<double>(0, 0, 1));
    const CAxisTrans t(axis);
    const Vec3<double> u = t.Global2User({10, 3, 6});
    EXPECT_NEAR(u.x, 3, 1e-12);
    EXPECT_NEAR(u.y, 0, 1e-12);
    EXPECT_NEAR(u.z, 1, 1e-12);
    // From the origin (10, 0, 5), one step along +y, two along -x and three along +z lead to (8,
    // 1, 8).
    const Vec3<double> g = t.User2Global({1, 2, 3});
    EXPECT_NEAR(g.x, 8, 1e-12);
    EXPECT_NEAR(g.y, 1, 1e-12);
    EXPECT_NEAR(g.z, 8, 1e-12);
}

TEST(Table, InterpolationAndRangeErrors)
{
    using Range = Tarvex::Util::CRange<double>;
    CTableD t;
    t.AddPoint(0, 0);
    t.AddPoint(10, 5);
    t.AddPoint(20, 5);
    EXPECT_DOUBLE_EQ(t.Interpolate(5), 2.5);
    EXPECT_DOUBLE_EQ(t.Interpolate(10), 5);
    EXPECT_DOUBLE_EQ(t.Interpolate(20), 5);
    // With the second argument true, a value outside the table gives 0 instead of throwing.
    EXPECT_DOUBLE_EQ(t.Interpolate(25, true), 0);
    // Returns the kind carried by the thrown range error, or -1 if nothing was thrown: 1 is below
    // the table, 0 above it and 3 a pair too close to divide by.
    auto kind = [&](double x) {
        try
        {
            t.Interpolate(x);
        }
        catch (const Range& r)
        {
            return r.Kind();
        }
        return -1;
    };
    EXPECT_EQ(kind(-1), 1);
    EXPECT_EQ(kind(21), 0);
    t.SetPoint(1, 1e-11, 5); // a pair closer than 1e-10 brackets 0
    EXPECT_EQ(kind(0), 3);
    EXPECT_THROW(CTableD().Interpolate(0), Range);

    // Three points grow to six, so indices 3 and 4 are the gap.
    t.SetPoint(5, 1, 1); // grows with NaN points in between
    EXPECT_EQ(t.NumPoint(), 6);
    EXPECT_TRUE(std::isnan(t.GetX(4)));
}

TEST(Table, SplineDerivative)
{
    CTableD line;
    for (int i = 0; i < 5; ++i)
    {
        line.AddPoint(i, 3.0 * i * i); // y' = 6x, exact for the three-point rule on a parabola
    }
    line.SetName("profile");
    CSplineT<double> s;
    s.SetTable(line);
    EXPECT_EQ(s.GetName(), "profile");
    EXPECT_FALSE(s.IsComputed());
    CTableD d;
    // Works from the table alone, with the spline still not computed. The result takes its own
    // name and not that of the source table.
    CSplineT<double>::Derivative(s, d);
    EXPECT_EQ(d.GetName(), "Derivative");
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(d.GetY(i), 6.0 * i, 1e-12) << i;
    }
    // Two points are too few for a three-point rule, so both ends get the plain slope (5 - 1) / 2
    // = 2. Reusing s and d also shows that the earlier contents are replaced.
    CTableD two;
    two.AddPoint(0, 1);
    two.AddPoint(2, 5);
    s.SetTable(two);
    CSplineT<double>::Derivative(s, d);
    EXPECT_DOUBLE_EQ(d.GetY(0), 2);
    EXPECT_DOUBLE_EQ(d.GetY(1), 2);
}

TEST(BasicList, TextNumbersAndMembership)
{
    struct Case
    {
        const char* text;
        const char* normal;
        std::vector<int> numbers; // with max 6
    };
    // Entries that are not a positive number or a full range are dropped without spoiling the
    // rest, so only 2 survives in the fourth case. A backward range is turned round, and the limit
    // of 6 then cuts 5-7 to 5 and 6.
    const Case cases[] = {
        {"1, 3,5-6", "1,3,5-6", {1, 3, 5, 6}},
        {"ALL", "all", {1, 2, 3, 4, 5, 6}},
        {"", "", {}},
        {"2, x, -1, 0, 4-", "2", {2}},
        {"7-5", "5-7", {5, 6}}, // capped at the count
    };
    for (const Case& c : cases)
    {
        const CBasicList l(c.text);
        EXPECT_EQ(l.GetText(), c.normal) << c.text;
        EXPECT_EQ(l.Numbers(6), c.numbers) << c.text;
    }
    const CBasicList all("all");
    // A limit of 0 means no upper bound, so the word all accepts 1000; with a limit of 6 it
    // refuses 7.
    EXPECT_TRUE(all.IsIncluded(1000, 0));
    EXPECT_FALSE(all.IsIncluded(7, 6));
    EXPECT_EQ(all.Entries(), std::vector<int>{CBasicList::AllMarker});
    const CBasicList range("2-4");
    // A range is stored as its two ends with a marker between them, not as the numbers it covers,
    // which keeps a very wide range small.
    EXPECT_EQ(range.Entries(), (std::vector<int>{2, CBasicList::RangeMarker, 4}));
    EXPECT_TRUE(range.IsIncluded(3));
    EXPECT_FALSE(range.IsIncluded(5));
    // A huge range from a file never expands past what is asked for.
    EXPECT_EQ(CBasicList("1-2000000000").Numbers(3).size(), 3u);
}
