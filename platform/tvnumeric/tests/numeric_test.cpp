/*
 * Checks the direction cosines and the numeric helpers on small inputs whose answers can be worked
 * out by hand. The axis tests send vectors to local components and back and feed in zero-length
 * axes. The rest covers rounding, including carries and figure counts of zero or less, and
 * logarithmic scales, both valid and rejected.
 */
#include "tvnumeric/numeric/DirCos.h"
#include "tvnumeric/numeric/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

using Tarvex::Util::CDirCos;

namespace
{

struct V3
{
    double x, y, z;
};

} // namespace

TEST(DirCos, PerpendicularComponentIsPositiveToTheLeftOfTravel)
{
    // Plan direction (Dx, Dy): the second local axis is its left normal.
    struct Case
    {
        double dx, dy, gx, gy, along, across;
    };
    const Case cases[] = {
        {10, 0, 0, 1, 0, 1},   // due east, ground moves north: left
        {-10, 0, 0, 1, 0, -1}, // due west, ground moves north: right
        {3, 4, 3, 4, 5, 0},    // along the line
        {0, 2, 1, 0, 0, -1},   // due north, ground moves east: right
    };
    for (const Case& c : cases)
    {
        // The axes go in unnormalised, so their length must divide out: direction (3, 4) gives
        // axes (0.6, 0.8) and (-0.8, 0.6), and ground (3, 4) becomes 1.8 + 3.2 = 5 along and -2.4
        // + 2.4 = 0 across.
        const CDirCos dc(V3{c.dx, c.dy, 0}, V3{-c.dy, c.dx, 0}, V3{0, 0, 1}, true);
        const V3 l = dc.GtoL(V3{c.gx, c.gy, 0});
        EXPECT_NEAR(l.x, c.along, 1e-12);
        EXPECT_NEAR(l.y, c.across, 1e-12);
        // Back again.
        const V3 g = dc.LtoG(l);
        EXPECT_NEAR(g.x, c.gx, 1e-12);
        EXPECT_NEAR(g.y, c.gy, 1e-12);
    }
}

TEST(DirCos, DegenerateAxisGivesZeroNotNaN)
{
    const CDirCos dc(V3{0, 0, 0}, V3{0, 0, 0}, V3{0, 0, 1}, true);
    const V3 l = dc.GtoL(V3{5, 7, 2});
    EXPECT_EQ(l.x, 0.0);
    EXPECT_EQ(l.y, 0.0);
    EXPECT_EQ(l.z, 2.0);
}

TEST(Numeric, RoundToSignificantFigures)
{
    struct Case
    {
        double x;
        int figures;
        double expected;
    };
    // 1234.5 to 2 figures is scaled to 12.345, rounded to 12 and scaled back to 1200; 9.99 carries
    // into a new leading digit.
    const Case cases[] = {
        {3.14159, 3, 3.14},    {-3.14159, 3, -3.14}, {1234.5, 2, 1200},  {0.0012345, 2, 0.0012},
        {2.5, 1, 3},           {-2.5, 1, -3},        {0.0012, 0, 0},     {0.0062, 0, 0.01},
        {0.0, 4, 0.0},         {123.0, -1, 0.0},     {1.005, 10, 1.005}, {9.99, 2, 10},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(Tarvex::Round(c.x, c.figures), c.expected) << c.x << " to " << c.figures;
    }
    EXPECT_TRUE(std::isnan(Tarvex::Round(std::nan(""), 3)));
}

TEST(Numeric, NintRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(Tarvex::Nint(2.5), 3);
    EXPECT_EQ(Tarvex::Nint(-2.5), -3);
    EXPECT_EQ(Tarvex::Nint(2.49), 2);
    EXPECT_EQ(Tarvex::Nint(-0.2), 0);
}

TEST(Numeric, IntervalsLogScaleRunsLogarithmicallyBetweenTheEnds)
{
    const std::vector<double> v = Tarvex::IntervalsLogScale(0.1, 10.0, 10, 10.0);
    // From 0.1 to 10 is two powers of ten, so 20 intervals and 21 values.
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v.front(), 0.1);
    EXPECT_EQ(v.back(), 10.0);
    EXPECT_NEAR(v[10], 1.0, 1e-12);
    for (std::size_t i = 1; i < v.size(); ++i)
    {
        EXPECT_NEAR(v[i] / v[i - 1], std::pow(10.0, 0.1), 1e-12);
    }
    // A span that is not a whole number of powers still ends exactly at `to`.
    const std::vector<double> w = Tarvex::IntervalsLogScale(1.0, 5.0, 2, 10.0);
    // log10(5) * 2 is about 1.4, rounded up to two intervals.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w.back(), 5.0);
}

TEST(Numeric, IntervalsLogScaleRejectsWhatCannotBeAScale)
{
    EXPECT_TRUE(Tarvex::IntervalsLogScale(0.0, 10.0, 10, 10.0).empty());
    EXPECT_TRUE(Tarvex::IntervalsLogScale(10.0, 1.0, 10, 10.0).empty());
    EXPECT_TRUE(Tarvex::IntervalsLogScale(1.0, 10.0, 0, 10.0).empty());
    EXPECT_TRUE(Tarvex::IntervalsLogScale(1.0, 10.0, 10, 1.0).empty());
    // Starts filled, so an empty result proves that rejection also clears the caller's vector.
    std::vector<double> out{1, 2, 3};
    Tarvex::IntervalsLogScale(-1.0, 10.0, 10, 10.0, out);
    EXPECT_TRUE(out.empty());
}
