#include "tarvex/section_profiles/torsion.h"
#include "torsion_solver.h"

#include "section_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarvex::section_profiles;
using fixtures::Rectangle;
using fixtures::RegularPolygon;
using fixtures::RegularPolygonPolarMoment;
using fixtures::RoundedRectangle;

namespace
{

double Relative(double value, double reference)
{
    return std::abs(value / reference - 1.0);
}

} // namespace

TEST(TorsionConstant, SquareGivesPoint14058aToTheFourthAnywhereInEitherOrientation)
{
    for (const auto& [side, x0, y0, clockwise] :
         {std::tuple{1.0, 0.0, 0.0, false}, std::tuple{2.5, 100.0, -40.0, true},
          std::tuple{0.01, -3.0, 7.0, false}, std::tuple{40.0, 0.5, 0.5, true}})
    {
        const double J = TorsionConstant({Rectangle(x0, y0, x0 + side, y0 + side, clockwise)});
        EXPECT_NEAR(J / std::pow(side, 4), 0.14058, 0.000005) << "side " << side;
    }
}

TEST(TorsionConstant, RegularPolygonIsCloseToItsPolarMoment)
{
    const double J = TorsionConstant({RegularPolygon(64, 1.0, Point(-5, 12))});
    EXPECT_NEAR(J, 1.5657, 0.00005);
    EXPECT_LT(Relative(J, RegularPolygonPolarMoment(64, 1.0)), 1e-4);
}

TEST(TorsionConstant, InvalidInputGivesZeroAndDegenerateGeometryNaN)
{
    const Polygon square = Rectangle(0, 0, 1, 1);
    EXPECT_EQ(TorsionConstant({}), 0.0);
    EXPECT_EQ(TorsionConstant({{Point(0, 0), Point(1, 0)}}), 0.0);
    EXPECT_EQ(TorsionConstant({square, {}}), 0.0);
    EXPECT_EQ(TorsionConstant({square, {Point(0.2, 0.2), Point(0.4, 0.2)}}), 0.0);

    // Collinear outer boundary (no area), an outer boundary within 0.001, a hole that
    // simplifies away: no answer rather than a wrong number.
    EXPECT_TRUE(std::isnan(TorsionConstant({{Point(0, 0), Point(1, 0), Point(2, 0)}})));
    EXPECT_TRUE(std::isnan(TorsionConstant({{Point(0, 0), Point(0.0002, 0), Point(0, 0.0002)}})));
    EXPECT_TRUE(
        std::isnan(TorsionConstant({square, {Point(0.5, 0.5), Point(0.5002, 0.5), Point(0.5, 0.5002)}})));
    EXPECT_TRUE(std::isnan(TorsionConstant({{Point(0, 0), Point(NAN, 0), Point(0, NAN)}})));
}

TEST(TorsionConstant, CircularTubeMatchesTheClosedForm)
{
    const double Ro = 2.0, Ri = 1.0;
    const double closedForm = std::numbers::pi * (std::pow(Ro, 4) - std::pow(Ri, 4)) / 2.0;
    const double polygonMoment = RegularPolygonPolarMoment(256, Ro) - RegularPolygonPolarMoment(256, Ri);
    for (const bool clockwiseHole : {false, true})
    {
        const double J = TorsionConstant(
            {RegularPolygon(256, Ro, Point(3, 4)), RegularPolygon(256, Ri, Point(3, 4), clockwiseHole)});
        EXPECT_LT(Relative(J, closedForm), 1e-3);
        EXPECT_LT(Relative(J, polygonMoment), 1e-4);
    }
    // Thin wall: here the hole's constant carries almost all of J.
    const double thin = TorsionConstant({RegularPolygon(256, 1.0), RegularPolygon(256, 0.9)});
    EXPECT_LT(Relative(thin, RegularPolygonPolarMoment(256, 1.0) - RegularPolygonPolarMoment(256, 0.9)),
              1e-3);
}

TEST(TorsionConstant, HoleConstantIsTheStressFunctionOnTheHole)
{
    // Concentric circles: phi = (Ro^2 - r^2) / 2, so phi on the hole is (Ro^2 - Ri^2) / 2; in
    // the solver's unit box Ro = 0.5 and Ri = 0.25.
    TorsionSolver solver({RegularPolygon(256, 1.0), RegularPolygon(256, 0.5)});
    const LoadCases cases = SolveLoadCases(solver);
    const HoleConstants holes = SolveHoleConstants(solver, cases);
    ASSERT_EQ(holes.constants.size(), 1);
    EXPECT_LT(Relative(holes.constants[0], (0.25 - 0.0625) / 2.0), 2e-4);
    EXPECT_LT(Relative(holes.hole_term, 2.0 * holes.constants[0] * solver.HoleArea(1)), 1e-15);
    // The combined boundary values are the constant on the hole and 0 outside.
    const std::int64_t hole = solver.ElementOffsets()[1];
    EXPECT_TRUE((holes.U.head(hole).array() == 0.0).all());
    EXPECT_TRUE((holes.U.tail(solver.NumElements() - hole).array() == holes.constants[0]).all());

    // Two equal holes placed symmetrically get equal constants; a solid section has none.
    TorsionSolver twin(
        {Rectangle(0, 0, 2, 1), Rectangle(0.2, 0.2, 0.8, 0.8), Rectangle(1.2, 0.2, 1.8, 0.8, true)});
    const HoleConstants twinHoles = SolveHoleConstants(twin, SolveLoadCases(twin));
    ASSERT_EQ(twinHoles.constants.size(), 2);
    EXPECT_NEAR(twinHoles.constants[0], twinHoles.constants[1], 1e-9);
    TorsionSolver solid({Rectangle(0, 0, 1, 1)});
    const HoleConstants none = SolveHoleConstants(solid, SolveLoadCases(solid));
    EXPECT_EQ(none.constants.size(), 0);
    EXPECT_EQ(none.hole_term, 0.0);
}

TEST(TorsionConstant, UnequalHolesGiveOneAnswerInAnyOrderAndEachHoleLowersJ)
{
    // Each hole has its own load case, constant and area; mixing up which belongs to which
    // shows only when the holes differ, and then J depends on the order of the holes.
    const Polygon outer = Rectangle(0, 0, 2, 1);
    const Polygon square = Rectangle(0.2, 0.2, 0.7, 0.7, true);
    const Polygon circle = RegularPolygon(48, 0.15, Point(1.5, 0.4));
    const Polygon slot = Rectangle(1.0, 0.75, 1.9, 0.85);
    const auto mirrored = [](Section section)
    {
        for (Polygon& polygon : section)
            for (Point& p : polygon)
                p.x() = -p.x();
        return section;
    };
    const double solid = TorsionConstant({outer});
    const double one = TorsionConstant({outer, square});
    const double two = TorsionConstant({outer, square, circle});
    const double three = TorsionConstant({outer, square, circle, slot});
    EXPECT_LT(one, solid);
    EXPECT_LT(two, one);
    EXPECT_LT(three, two);
    struct Case
    {
        const char* name;
        Section section;
        double expected;
    };
    const Case cases[] = {
        {"two holes swapped", {outer, circle, square}, two},
        {"three holes rotated", {outer, circle, slot, square}, three},
        {"three holes reversed", {outer, slot, circle, square}, three},
        {"mirrored", mirrored({outer, square, circle, slot}), three},
    };
    for (const Case& c : cases)
        EXPECT_LT(Relative(TorsionConstant(c.section), c.expected), 1e-9) << c.name;
}

TEST(TorsionConstant, TwoCellThinWallAgreesWithShearFlowTheory)
{
    // A 2 x 1 box of wall t split into two cells by a web of the same thickness at x = web.
    // Thin-wall theory: with shear flows q1, q2 per unit twist, each cell's circulation
    // (sum of q s / t over its walls, the web carrying q1 - q2) equals twice its midline area,
    // and J = 2 (q1 A1 + q2 A2). The web couples the two holes strongly, so any slip in how
    // one hole's load case enters the other's condition moves J by far more than the
    // thin-wall approximation (about 1 % at this thickness).
    const double t = 0.02;
    for (const double web : {1.0, 0.6})
    {
        const double h = 1.0 - t;      // midline height of both cells
        const double w1 = web - t / 2; // midline widths
        const double w2 = 2.0 - t / 2 - web;
        const double a11 = (2 * w1 + h + h) / t, a22 = (2 * w2 + h + h) / t, a12 = -h / t;
        const double A1 = w1 * h, A2 = w2 * h;
        const double det = a11 * a22 - a12 * a12;
        const double q1 = (2 * A1 * a22 - 2 * A2 * a12) / det;
        const double q2 = (2 * A2 * a11 - 2 * A1 * a12) / det;
        const double theory = 2 * (q1 * A1 + q2 * A2);

        const double J = TorsionConstant({Rectangle(0, 0, 2, 1), Rectangle(t, t, web - t / 2, 1 - t),
                                          Rectangle(web + t / 2, t, 2 - t, 1 - t)});
        EXPECT_NEAR(J / theory, 1.0, 0.02) << "web at " << web;
    }
}

TEST(TorsionConstant, FinerFacetingOfRoundedCornersLeavesJUnchanged)
{
    // Describing the same rounded corners with more, shorter edges must not move J. Elements
    // on a straight side then meet nearly collinear short facets at the start of each arc:
    // judging "on the element's line" by an absolute measure that shrinks with the element
    // drops the share those facets subtend, and the hole load cases no longer balance.
    struct Case
    {
        const char* name;
        double outer_radius, hole_radius; // corner radii; 0 for sharp corners
        double wall;                      // wall thickness of the 200 x 100 hollow rectangle
        int coarse, fine;                 // straight pieces per quarter circle
    };
    const Case cases[] = {
        {"both boundaries rounded", 10, 5, 25, 45, 180},
        {"only the hole rounded", 0, 5, 25, 45, 180},
        {"thin wall", 15, 10, 5, 45, 180},
    };
    const auto section = [](const Case& c, int segments)
    {
        const auto boundary = [&](double inset, double radius, bool clockwise)
        {
            return radius > 0
                       ? RoundedRectangle(inset, inset, 200 - inset, 100 - inset, radius, segments, clockwise)
                       : Rectangle(inset, inset, 200 - inset, 100 - inset, clockwise);
        };
        return Section{boundary(0, c.outer_radius, false), boundary(c.wall, c.hole_radius, true)};
    };
    for (const Case& c : cases)
        EXPECT_LT(Relative(TorsionConstant(section(c, c.fine)), TorsionConstant(section(c, c.coarse))), 1e-4)
            << c.name;
}

TEST(TorsionConstant, SquareTubeConvergesUnderRefinement)
{
    // No closed form; the default model must agree with one of twice the element density.
    const Section tube{Rectangle(0, 0, 1, 1), Rectangle(0.25, 0.25, 0.75, 0.75)};
    const double J = TorsionConstant(tube);
    TorsionSolver fine(tube, TorsionSolver::default_max_elements,
                       2 * TorsionSolver::elements_per_unit_length);
    EXPECT_LT(Relative(J, ComputeTorsionConstant(fine)), 2e-4);
    // Between the solid square and the difference of the two squares' solid values.
    EXPECT_LT(J, 0.14058);
    EXPECT_GT(J, 0.14058 * (1.0 - std::pow(0.5, 4)) * 0.8);
    // Moving the section or mirroring the hole's place does not change J.
    const double moved = TorsionConstant({Rectangle(10, 10, 11, 11), Rectangle(10.25, 10.25, 10.75, 10.75)});
    EXPECT_LT(Relative(moved, J), 1e-9);
    const double left = TorsionConstant({Rectangle(0, 0, 2, 1), Rectangle(0.2, 0.3, 0.6, 0.7)});
    const double right = TorsionConstant({Rectangle(0, 0, 2, 1), Rectangle(1.4, 0.3, 1.8, 0.7)});
    EXPECT_LT(Relative(left, right), 1e-9);
}

TEST(TorsionConstant, BoundedModelStillConverges)
{
    // A 64-gon cut into only 200 elements (against 448 by density) stays close.
    TorsionSolver coarse({RegularPolygon(64, 1.0)}, 200);
    EXPECT_LE(coarse.NumElements(), 200);
    EXPECT_LT(Relative(ComputeTorsionConstant(coarse), RegularPolygonPolarMoment(64, 1.0)), 1e-3);
}
