/*
 * Checks the parts from which the surface chart of a ground movement curve is put together:
 * contour levels, key texts and colours, wrapped legend text, marker size and the surface itself.
 * BuildCurveSurface gives a regular grid for a polynomial curve and Delaunay triangles for a
 * linear one. The levels feed both the key texts and the key colours, which must agree in number.
 * Axis scales and marker radius both depend on the extents of the data, so they are also tested
 * together.
 */
#include "groundel/core/charts/GMCurveSurfaceChart.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Groundel::Charts;

// Levels need a finite range whose lower end is below its upper end. Equal, reversed, NaN and
// infinite ends all give an empty result, which callers must test before reading it. A good range
// is covered completely, so the first and last level may lie outside it.
TEST(GMCurveSurfaceChart, NoLevelsWithoutAUsableRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(CurveContourLevels(0, 0)); // an all-zero surface
    EXPECT_FALSE(CurveContourLevels(1, 1));
    EXPECT_FALSE(CurveContourLevels(2, 1));
    EXPECT_FALSE(CurveContourLevels(nan, 1));
    EXPECT_FALSE(CurveContourLevels(0, std::numeric_limits<double>::infinity()));
    const auto levels = CurveContourLevels(-0.3, 0.05);
    ASSERT_TRUE(levels);
    EXPECT_GT(levels->interval, 0);
    EXPECT_LE(levels->first, -0.3);
    EXPECT_GE(levels->last, 0.05);
}

TEST(GMCurveSurfaceChart, KeyRowsFromBelowToAbove)
{
    // The boundaries in the key start one interval above the first level: -0.2 + 0.1 = -0.10, then
    // 0 and 0.10. Three boundaries give four rows, the outer two being open-ended.
    const SCurveContourLevels levels{0.1, 3, -0.2, 0.1};
    const auto rows = CurveKeyTexts(levels, [](double v) { return fmt::sprintf("%.2f", v); });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), "< -0.10");
    EXPECT_EQ(rows[1], "-0.10 : 0");
    EXPECT_EQ(rows[2], "0 : 0.10");
    EXPECT_EQ(rows.back(), "> 0.10");
    // 3 x 0.3 falls short of 0.9: the level at zero still reads "0".
    const auto thirds = CurveKeyTexts({0.3, 4, -0.9, 0.3}, [](double v) { return fmt::sprintf("%.2f", v); });
    EXPECT_EQ(thirds, (std::vector<std::string>{"< -0.60", "-0.60 : -0.30", "-0.30 : 0", "0 : 0.30", "> 0.30"}));
    // When the formatter returns nothing the number itself is written, so a row never loses its
    // value.
    const auto unformatted = CurveKeyTexts({1, 1, 0, 1}, [](double) { return std::string(); });
    EXPECT_EQ(unformatted, (std::vector<std::string>{"< 1", "> 1"}));
}

TEST(GMCurveSurfaceChart, LegendWrapsUnderTwentyThreeCharacters)
{
    // The first line is 22 characters long, the most that is allowed.
    EXPECT_EQ(WrapLegendText("Distance behind wall / excavation depth"),
              (std::vector<std::string>{"Distance behind wall /", "excavation depth"}));
    EXPECT_EQ(WrapLegendText("short"), std::vector<std::string>{"short"});
    // A single word longer than the limit stays whole on its own line; only spaces are places to
    // break.
    EXPECT_EQ(WrapLegendText("Averyveryverylongwordindeed here"),
              (std::vector<std::string>{"Averyveryverylongwordindeed", "here"}));
    EXPECT_TRUE(WrapLegendText("").empty());
    for (const auto& line : WrapLegendText("Vertical settlement / maximum excavation depth in per cent"))
    {
        EXPECT_LT(line.size(), 23u) << line;
    }
}

TEST(GMCurveSurfaceChart, DataPointRadiusFallsBackForCoincidentPoints)
{
    // The radius follows the extents of the data. Zero or NaN extents give nothing to scale by and
    // fall back to 0.05.
    EXPECT_DOUBLE_EQ(DataPointRadius(2, 4), 0.0125);
    EXPECT_DOUBLE_EQ(DataPointRadius(0, 0), 0.05);
    EXPECT_DOUBLE_EQ(DataPointRadius(std::nan(""), 0), 0.05);
}

} // namespace

namespace
{

TEST(GMCurveSurfaceChart, GridOrTrianglesRangesTitlesAndKeyColours)
{
    CGMCurve poly(true, Tarvex::GeoGlobal::VERTICAL, CGMCurve::POLYNOMIAL, "Fitted");
    poly.SetXOrder(1);
    poly.SetYOrder(1);
    // These values lie on z = 0.2 + 0.1x + 0.4y, so a fit of order 1 in both directions meets them
    // exactly. The far corner of the grid, index 25 in both directions, must then be (2, 1, 0.8).
    poly.SetDataCoords({{0, 0, 0.2}, {2, 0, 0.4}, {0, 1, 0.6}, {2, 1, 0.8}});
    ASSERT_EQ(poly.CalculateCoeffs(), CGMCurve::SUCCESS);
    const SCurveSurface grid = BuildCurveSurface(poly);
    EXPECT_FALSE(grid.triangles);
    EXPECT_DOUBLE_EQ(grid.At(25, 25).x, 2.0);
    EXPECT_DOUBLE_EQ(grid.At(25, 25).y, 1.0);
    EXPECT_NEAR(grid.At(25, 25).z, 0.8, 1e-9);
    ASSERT_EQ(grid.fitted.size(), 4u);
    // The smallest data value is 0.2, yet the range starts at 0.
    EXPECT_EQ(grid.ValueRange().first, 0.0) << "0 is always within the range";
    const auto titles = CurveSurfaceTitles(poly);
    EXPECT_EQ(titles[0], "Ground Movement Curve : \"Fitted\"");
    EXPECT_EQ(titles[2].rfind("Polynomial x order: 1; Polynomial y order: 1; ", 0), 0u);
    EXPECT_EQ(CurveAxisDescriptions(poly)[2], "Settlement / wall depth or max. excavation depth");

    CGMCurve linear = poly;
    linear.SetInterpolationMethod(CGMCurve::LINEAR);
    const SCurveSurface triangles = BuildCurveSurface(linear);
    EXPECT_TRUE(triangles.triangles);
    EXPECT_FALSE(triangles.curve.GetDelaunayTriangles().empty());
    // A triangulated surface has no grid nodes, so asking for one gives NaN and not a plausible
    // height.
    EXPECT_TRUE(std::isnan(triangles.At(0, 0).z));
    EXPECT_EQ(CurveSurfaceTitles(linear)[2], "Linear Interpolation");

    // A surface without height has nothing to scale the plan axes against, and both keep a scale
    // of 1.
    EXPECT_EQ(CurveAxisScales(2, 1, 0), std::make_pair(1.0, 1.0));
    const auto levels = CurveContourLevels(0, 0.8);
    ASSERT_TRUE(levels);
    EXPECT_EQ(CurveKeyColours(*levels).size(), CurveKeyTexts(*levels, {}).size());
    EXPECT_TRUE(CurveKeyColours(SCurveContourLevels{}).empty());
}

} // namespace

// The markers stay small beside the surface they mark: a normalised curve (a few hundredths
// wide once scaled) gets spheres a hundredth of the picture, not five times its size.
TEST(GMCurveSurfaceChart, DataPointsNeverHideTheFittedSurface)
{
    struct SCase
    {
        double x, y, z;
    };
    // Apart from the second, the cases are much flatter than they are wide, where a radius taken
    // from the unscaled extents could be too big for the scaled picture.
    for (const SCase c : {SCase{2, 1, 0.005}, SCase{3, 3, 1}, SCase{1, 0.5, 0.002}, SCase{40, 20, 0.05}})
    {
        const auto [sx, sy] = CurveAxisScales(c.x, c.y, c.z);
        // The size is taken after scaling because that is what is drawn. The factor with 1e-12
        // only absorbs rounding when the radius is exactly a hundredth of it.
        const double plan = std::max(c.x * sx, c.y * sy);
        const double radius = DataPointRadius(c.x, c.y, c.z);
        EXPECT_LE(radius, 0.01 * plan * (1 + 1e-12)) << c.x << " " << c.y << " " << c.z;
        EXPECT_GT(radius, 0) << c.x;
        EXPECT_LE(radius, DataPointRadius(c.x, c.y)) << "never larger than the first size";
    }
    EXPECT_DOUBLE_EQ(DataPointRadius(3, 3, 1), DataPointRadius(3, 3)) << "a picture large enough keeps it";
    EXPECT_DOUBLE_EQ(DataPointRadius(0, 0, 0), 0.05);
}
