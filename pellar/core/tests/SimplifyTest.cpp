#include "pellar/core/geometry/LandXMLData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace Pellar;

namespace
{

// A surface z = x + 2y over the plan rectangle 0..w by 0..h, as two triangles, with the
// object's bounds set to `bounds` (the whole data, which may be larger than this surface).
struct Fixture
{
    LandXMLData data;
    LandXMLData::ImportedMesh mesh;
    Fixture(double w, double h, double boundsW, double boundsH)
    {
        mesh.name = "Input";
        mesh.points = {{1, {0, 0, 0}}, {2, {w, 0, w}}, {3, {w, h, w + 2 * h}}, {4, {0, h, 2 * h}}};
        mesh.faces = {{1, 2, 3}, {1, 3, 4}};
        data.m_dMaxX = boundsW;
        data.m_dMaxY = boundsH;
        data.m_dSizeX = boundsW;
        data.m_dSizeY = boundsH;
        data.m_bBoundsValid = true;
    }
};

} // namespace

TEST(Simplify, GridOfAboutTheTargetPointsWithInterpolatedLevels)
{
    Fixture f(100, 100, 100, 100);
    const auto out = f.data.Simplify(f.mesh, 200);
    EXPECT_EQ(out.name, "");
    ASSERT_EQ(out.points.size(), 100u) << "a 10 by 10 grid";
    EXPECT_EQ(out.faces.size(), 2u * 9 * 9);
    const auto& p = out.points.at(11); // row 1, column 1
    EXPECT_NEAR(p.x, 100.0 / 9, 1e-9);
    EXPECT_NEAR(p.y, 100.0 / 9, 1e-9);
    EXPECT_NEAR(p.z, 3 * 100.0 / 9, 1e-9);
    EXPECT_NEAR(out.points.at(99).x, 100, 1e-9) << "the last column on the bound";
    EXPECT_EQ(out.faces[0], (std::array<int, 3>{0, 1, 10}));
    EXPECT_EQ(out.faces[1], (std::array<int, 3>{1, 11, 10}));
}

TEST(Simplify, SmallTargetsAndCoverage)
{
    const struct
    {
        const char* what;
        double w, h, boundsW, boundsH;
        int target;
        std::size_t points, faces;
    } cases[] = {
        {"target 7: the smallest grid", 100, 100, 100, 100, 7, 4, 2},
        {"target 3: under two columns", 100, 100, 100, 100, 3, 0, 0},
        {"target 0", 100, 100, 100, 100, 0, 0, 0},
        {"surface over half the bounds", 50, 100, 100, 100, 200, 50, 2 * 4 * 9},
        {"no plan area", 100, 100, 0, 100, 200, 0, 0},
    };
    for (const auto& c : cases)
    {
        Fixture f(c.w, c.h, c.boundsW, c.boundsH);
        const auto out = f.data.Simplify(f.mesh, c.target);
        EXPECT_EQ(out.points.size(), c.points) << c.what;
        EXPECT_EQ(out.faces.size(), c.faces) << c.what;
    }
}

// Oblong bounds: the grid's columns and rows come from the two spacing candidates worked by
// hand, the larger one winning (s1 from the columns, s2 from the rows).
TEST(Simplify, OblongBoundsTakeTheLargerSpacing)
{
    const struct
    {
        double w, h;
        int target;
        std::uint64_t nx, ny;
    } cases[] = {
        {300, 100, 200, 18, 6},  // both 100 / 6
        {250, 100, 100, 13, 5},  // s1 = H / ceil(a) = 20; 12.5 columns round up
        {170, 100, 60, 8, 5},    // s1 = 21.25 beats s2 = 20
        {100, 170, 60, 5, 8},    // s2 = 21.25 beats s1 = 20
        {60, 100, 31, 3, 5},     // odd target: o = 15
    };
    for (const auto& c : cases)
    {
        Fixture f(c.w, c.h, c.w, c.h);
        const auto out = f.data.Simplify(f.mesh, c.target);
        ASSERT_EQ(out.points.size(), c.nx * c.ny) << c.w << " x " << c.h;
        EXPECT_EQ(out.faces.size(), 2 * (c.nx - 1) * (c.ny - 1)) << c.w << " x " << c.h;
        EXPECT_NEAR(out.points.at(1).x, c.w / static_cast<double>(c.nx - 1), 1e-9) << "column spacing";
        EXPECT_NEAR(out.points.at(static_cast<int>(c.nx)).y, c.h / static_cast<double>(c.ny - 1), 1e-9)
            << "row spacing";
    }
}

TEST(Simplify, UnusableFacesAndCornersOutsideTheBoundsAreHarmless)
{
    Fixture f(100, 100, 100, 100);
    f.mesh.faces.push_back({1, 2, 99});               // dangling
    f.mesh.points[5] = {std::nan(""), 0, 0};           // not a number
    f.mesh.faces.push_back({5, 2, 3});
    f.mesh.points[6] = {-1e9, 5e9, 0};                 // far outside the bounds
    f.mesh.faces.push_back({6, 2, 3});
    // An upright face along the diagonal, tried first: its trace has no one level.
    f.mesh.points[7] = {0, 0, 0};
    f.mesh.points[8] = {100, 100, 50};
    f.mesh.points[9] = {50, 50, 100};
    f.mesh.faces.insert(f.mesh.faces.begin(), {7, 8, 9});
    const auto out = f.data.Simplify(f.mesh, 200);
    EXPECT_EQ(out.points.size(), 100u);
    EXPECT_EQ(f.mesh.points.size(), 9u) << "lookups never insert";
    for (const auto& [id, p] : out.points)
    {
        EXPECT_NEAR(p.z, p.x + 2 * p.y, 1e-9) << id;
    }
}

// Faces that each span the whole plan are listed in every bucket: many of them (one block of
// faces inserted many times over itself) are refused rather than listed, while a few still
// resample.
TEST(Simplify, ManyFacesOverTheWholePlanAreRefusedNotListed)
{
    Fixture few(100, 100, 100, 100);
    Fixture many(100, 100, 100, 100);
    many.mesh.faces.resize(40, {1, 2, 3});
    EXPECT_EQ(few.data.Simplify(few.mesh, 200).points.size(), 100u);
    const auto out = many.data.Simplify(many.mesh, 200);
    EXPECT_TRUE(out.points.empty());
    EXPECT_TRUE(out.faces.empty());
}
