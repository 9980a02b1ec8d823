// Polygon containment and crossing, and where a line meets an axis system's plane.

#include "tvdata/geometry/PolygonOps.h"

#include <gtest/gtest.h>

using Tarvex::Data::CAxis;
using Tarvex::Data::CPolygon;
using namespace Tarvex::Data;

namespace
{

CPolygon Square(double x0, double y0, double side)
{
    return CPolygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, 0.001);
}

} // namespace

TEST(PolygonOps, InsideAndCrossing)
{
    const CPolygon outer = Square(0, 0, 10);
    EXPECT_TRUE(PolygonInside(outer, Square(2, 2, 3)));
    EXPECT_TRUE(PolygonInside(outer, Square(0, 0, 10))); // its own outline
    EXPECT_FALSE(PolygonInside(outer, Square(8, 8, 5))); // sticks out
    EXPECT_FALSE(PolygonInside(outer, Square(20, 20, 1)));
    // A re-entrant outer polygon whose notch a side of the inner one crosses.
    const CPolygon notched({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}}, 0.001);
    EXPECT_FALSE(PolygonInside(notched, CPolygon({{1, 8}, {9, 8}, {9, 9}, {1, 9}}, 0.001)));
    EXPECT_FALSE(PolygonInside(outer, CPolygon(0.001)));

    EXPECT_TRUE(LineIntersect(outer, {-5, 5}, {5, 5}));
    EXPECT_TRUE(LineIntersect(outer, {10, 5}, {15, 5})); // touching a side counts
    EXPECT_FALSE(LineIntersect(outer, {2, 2}, {8, 8}));  // wholly inside
    EXPECT_FALSE(LineIntersect(outer, {-5, -5}, {-1, 20}));
}

TEST(AxisTrans, IntersectPlane)
{
    const CAxis global;
    Vec3<double> out;
    ASSERT_TRUE(IntersectPlane(global, {1, 2, 10}, {1, 2, 0}, 3.0, out));
    EXPECT_DOUBLE_EQ(out.z, 3.0);
    EXPECT_DOUBLE_EQ(out.x, 1.0);
    ASSERT_TRUE(IntersectPlane(global, {0, 0, 1}, {4, 0, 3}, 2.0, out));
    EXPECT_DOUBLE_EQ(out.x, 2.0);
    // Parallel to the plane, or no line at all.
    const Vec3<double> before = out;
    EXPECT_FALSE(IntersectPlane(global, {0, 0, 1}, {5, 5, 1}, 0.0, out));
    EXPECT_FALSE(IntersectPlane(global, {1, 1, 1}, {1, 1, 1}, 0.0, out));
    EXPECT_DOUBLE_EQ(out.x, before.x);
    // A raised axis system: its plane lies at its origin's height plus the elevation.
    const CAxis raised("raised", 1, {0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(IntersectPlane(raised, {0, 0, 100}, {0, 0, -100}, 1.0, out));
    EXPECT_DOUBLE_EQ(out.z, 6.0);
}
