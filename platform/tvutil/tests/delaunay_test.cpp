#include "tvutil/geometry/Delaunay.h"

#include <gtest/gtest.h>

#include <cmath>

using Tarvex::Util::CDelaunay;
using P = CDelaunay::SPoint;

namespace
{

double Area(const CDelaunay::STriangle& t)
{
    const auto& v = t.vertex;
    return 0.5 * ((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x));
}

bool InCircle(const CDelaunay::STriangle& t, const P& p)
{
    // Strictly inside the circumcircle of an anticlockwise triangle.
    const auto& a = t.vertex[0];
    const auto& b = t.vertex[1];
    const auto& c = t.vertex[2];
    const double ax = a.x - p.x, ay = a.y - p.y, bx = b.x - p.x, by = b.y - p.y, cx = c.x - p.x, cy = c.y - p.y;
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    return det > 1e-9;
}

} // namespace

TEST(Delaunay, DegenerateInputGivesNoTriangles)
{
    const std::vector<std::vector<P>> cases = {
        {},
        {{0, 0}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {0, 0}, {0, 0}, {1, 1}},         // three copies and one more: two distinct points
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-5, -5}}, // collinear
        {{0, 0}, {1, 0}, {NAN, 1}},               // a non-finite point leaves two
    };
    for (const auto& pts : cases)
    {
        EXPECT_TRUE(CDelaunay::Triangulate(pts).empty()) << pts.size();
    }
}

TEST(Delaunay, TrianglesCoverTheHullAndAreDelaunay)
{
    const std::vector<P> pts = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1, 1}, {3, 2}, {2, 0.5}, {1, 2.5}};
    const auto tris = CDelaunay::Triangulate(pts);
    // Euler: 2n - 2 - h triangles for n points with h on the hull.
    EXPECT_EQ(tris.size(), 2u * pts.size() - 2 - 4);
    double area = 0;
    for (const auto& t : tris)
    {
        EXPECT_GT(Area(t), 0.0); // anticlockwise, never a sliver
        area += Area(t);
        for (const P& p : pts)
        {
            EXPECT_FALSE(InCircle(t, p));
        }
        for (std::size_t k = 0; k < 3; ++k)
        {
            EXPECT_EQ(t.vertex[k].x, pts[static_cast<std::size_t>(t.index[k])].x);
        }
    }
    EXPECT_NEAR(area, 12.0, 1e-12);
}

TEST(Delaunay, CoCircularAndRepeatedPointsStillTile)
{
    // A square's corners are co-circular; the repeated corner counts once.
    const std::vector<P> pts = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 1}};
    const auto tris = CDelaunay::Triangulate(pts);
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_NEAR(Area(tris[0]) + Area(tris[1]), 1.0, 1e-12);
    for (const auto& t : tris)
    {
        for (int i : t.index)
        {
            EXPECT_NE(i, 4); // the first of the repeated points stands for both
        }
    }
}

TEST(Delaunay, RegularLatticeOfCoCircularQuadruples)
{
    // Every cell of a lattice has four co-circular corners: still a full tiling, no slivers.
    std::vector<P> pts;
    for (int i = 0; i < 5; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            pts.push_back({i * 2.0, j * 1.5});
        }
    }
    const auto tris = CDelaunay::Triangulate(pts);
    EXPECT_EQ(tris.size(), 2u * 4 * 3);
    double area = 0;
    for (const auto& t : tris)
    {
        EXPECT_GT(Area(t), 0.0);
        area += Area(t);
    }
    EXPECT_NEAR(area, 8.0 * 4.5, 1e-9);
}

TEST(Delaunay, AnyPointTypeWithXY)
{
    struct V
    {
        double x, y, z;
    };
    const std::vector<V> pts = {{0, 0, 1}, {2, 0, 2}, {0, 2, 3}};
    const auto tris = CDelaunay::TriangulatePoints(pts);
    ASSERT_EQ(tris.size(), 1u);
    double zsum = 0;
    for (const V& v : tris[0])
    {
        zsum += v.z;
    }
    EXPECT_EQ(zsum, 6.0); // the caller's own points come back, z included
}
