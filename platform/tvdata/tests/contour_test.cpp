// Contour tracing of planar cells, the colour scale, and the extreme-value query of the model.

#include "tvdata/geometry/Contour.h"
#include "tvdata/geometry/Polygon.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvdata/model/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tarvex::Data;

namespace
{
double Area(const ContourPolygon& p)
{
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) / 2.0;
}

const Vec3<double> kSquare[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
} // namespace

TEST(Contour, BandsOfALinearFieldTileTheCell)
{
    // Value = x over the unit square: bands of 0.25 each cover a quarter.
    const double values[4] = {0.0, 0.0, 1.0, 1.0};
    double total = 0.0;
    for (double level : {0.0, 0.25, 0.5, 0.75})
    {
        std::vector<ContourPolygon> out;
        GeoContour3DPlanarRectangle(out, kSquare, values, level, 0.25, true);
        double area = 0.0;
        for (const auto& p : out)
            area += Area(p);
        EXPECT_NEAR(area, 0.25, 1e-12) << level;
        total += area;
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(Contour, IsoLinePiecesCrossTheCell)
{
    const double values[4] = {0.0, 0.0, 1.0, 1.0};
    std::vector<ContourPolygon> out;
    GeoContour3DPlanarRectangle(out, kSquare, values, 0.5, 0.25, false);
    double length = 0.0;
    for (const auto& piece : out)
    {
        ASSERT_EQ(piece.size(), 2u);
        EXPECT_NEAR(piece[0].x, 0.5, 1e-12);
        length += (piece[1] - piece[0]).Length();
    }
    EXPECT_NEAR(length, 1.0, 1e-12);
}

TEST(Contour, BadLevelsAndIntervalsTraceNothing)
{
    const double values[4] = {0.0, 0.0, 1.0, 1.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double interval : {0.0, -1.0, nan})
    {
        std::vector<ContourPolygon> out;
        EXPECT_EQ(GeoContour3DPlanarRectangle(out, kSquare, values, 0.0, interval, true), 0) << interval;
    }
    std::vector<ContourPolygon> out;
    EXPECT_EQ(GeoContour3DPlanarRectangle(out, kSquare, values, nan, 0.25, true), 0);
    const double nanValues[4] = {0.0, nan, 1.0, 1.0};
    EXPECT_EQ(GeoContour3DPlanarRectangle(out, kSquare, nanValues, 0.0, 0.25, true), 0)
        << "a cell with a corner that is not a number";
}

TEST(Spectrum, KindThreeRunsFromBlueToRed)
{
    const CSpectrum spectrum(5, 3);
    EXPECT_EQ(spectrum.ColourOfStep(0), 0xff0000u) << "blue";
    EXPECT_EQ(spectrum.ColourOfStep(4), 0x0000ffu) << "red";
    EXPECT_EQ(spectrum.ColourOfStep(2), 0x00ff00u) << "green";
    EXPECT_EQ(spectrum.Colour(-5.0, 0.0, 1.0), spectrum.ColourOfStep(0));
    EXPECT_EQ(spectrum.Colour(5.0, 0.0, 1.0), spectrum.ColourOfStep(4));
    EXPECT_EQ(spectrum.Colour(std::nan(""), 0.0, 1.0), spectrum.ColourOfStep(0));
    EXPECT_EQ(spectrum.Colour(0.5, 1.0, 1.0), spectrum.ColourOfStep(0)) << "empty range";
}

TEST(Polygon, PointExistUsesTheTolerance)
{
    CPolygon polygon({{0, 0}, {10, 0}, {10, 10}}, 0.001);
    EXPECT_EQ(polygon.PointExist({10.0005, 0.0}), 1);
    EXPECT_EQ(polygon.PointExist({10.002, 0.0}), -1);
}

TEST(SinkelGroundelData, ExtremesOfAResultTypeOverTheStages)
{
    SinkelGroundelData model;
    CDisplacementPoint point;
    GeoDispResult r(0, 0, 0);
    r.SetDisplacement({0.003, 0.004, -0.02});
    point.SetResult(0, 0, 0, r);
    r.SetDisplacement({0.0, 0.0, 0.01});
    point.SetResult(1, 0, 0, r);
    model.SetDisplacementPoint(1, point);
    double min = 0;
    double max = 0;
    ASSERT_TRUE(model.GetMinMaxResultsValues(5, false, min, max, 0, 5));
    EXPECT_DOUBLE_EQ(min, -0.02);
    EXPECT_DOUBLE_EQ(max, 0.01);
    ASSERT_TRUE(model.GetMinMaxResultsValues(5, false, min, max, 0, 5, 1));
    EXPECT_DOUBLE_EQ(min, 0.01);
    EXPECT_FALSE(model.GetMinMaxResultsValues(5, false, min, max, 0, 3)) << "no grid holds results";
    EXPECT_FALSE(model.GetMinMaxResultsValues(7, false, min, max, 0, 5)) << "no consolidation results";
}
