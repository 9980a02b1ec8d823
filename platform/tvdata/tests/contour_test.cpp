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
// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area.
// For kSquare the terms are 0, -1, -1 and 0, so the area is |-2| / 2 = 1. The absolute value makes
// the direction of travel irrelevant. z is ignored, so the result holds for polygons parallel to
// the xy plane, and an empty polygon gives 0.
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

// The corner order fixes the order of the value arrays below: the first two values belong to the
// side x = 0, the last two to x = 1.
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
        // The level is the lower edge of the band and the interval its width: 0.25 covers x from
        // 0.25 to 0.5. The areas are summed because a band may come in several polygons. Overlaps
        // would push the total above 1, gaps below it.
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
    // With false as last argument the call yields line pieces of two points each instead of filled
    // bands. The value 0.5 lies along x = 0.5, so the pieces together must be as long as the side
    // of the square, however the line is divided.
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
    // NaN needs a case of its own: it fails each comparison, so a check such as interval <= 0
    // would let it through.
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
    // Five steps, numbered 0 to 4. Red sits in the low byte of a colour and blue in the third, so
    // 0xff0000 is blue.
    const CSpectrum spectrum(5, 3);
    EXPECT_EQ(spectrum.ColourOfStep(0), 0xff0000u) << "blue";
    EXPECT_EQ(spectrum.ColourOfStep(4), 0x0000ffu) << "red";
    EXPECT_EQ(spectrum.ColourOfStep(2), 0x00ff00u) << "green";
    // Values outside the range take the nearest end step. NaN and a range of no width take step 0;
    // scaling by that width would divide by zero.
    EXPECT_EQ(spectrum.Colour(-5.0, 0.0, 1.0), spectrum.ColourOfStep(0));
    EXPECT_EQ(spectrum.Colour(5.0, 0.0, 1.0), spectrum.ColourOfStep(4));
    EXPECT_EQ(spectrum.Colour(std::nan(""), 0.0, 1.0), spectrum.ColourOfStep(0));
    EXPECT_EQ(spectrum.Colour(0.5, 1.0, 1.0), spectrum.ColourOfStep(0)) << "empty range";
}

TEST(Polygon, PointExistUsesTheTolerance)
{
    CPolygon polygon({{0, 0}, {10, 0}, {10, 10}}, 0.001);
    // The result is the index of the matching point or -1. 10.0005 is 0.0005 away from the second
    // point, within the tolerance of 0.001; 10.002 is 0.002 away.
    EXPECT_EQ(polygon.PointExist({10.0005, 0.0}), 1);
    EXPECT_EQ(polygon.PointExist({10.002, 0.0}), -1);
}

TEST(SinkelGroundelData, ExtremesOfAResultTypeOverTheStages)
{
    SinkelGroundelData model;
    CDisplacementPoint point;
    GeoDispResult r(0, 0, 0);
    // Result type 5 is the z displacement: these two stages give -0.02 and 0.01, whatever x and y
    // hold.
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
    // The optional last argument narrows the query to one stage; stage 1 holds just 0.01.
    ASSERT_TRUE(model.GetMinMaxResultsValues(5, false, min, max, 0, 5, 1));
    EXPECT_DOUBLE_EQ(min, 0.01);
    EXPECT_FALSE(model.GetMinMaxResultsValues(5, false, min, max, 0, 3)) << "no grid holds results";
    EXPECT_FALSE(model.GetMinMaxResultsValues(7, false, min, max, 0, 5)) << "no consolidation results";
}

TEST(SinkelGroundelData, ExtremesOfABigGridAreThoseOfOnePassInRowOrder)
{
    // Big enough to be read on several threads: the extremes, ties of 0 and -0 included, must
    // be the ones a single pass in row order finds.
    CDisplacementGrid grid;
    const int side = 600;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            GeoDispResult r(i, j, 0);
            // The formula gives 0 to 0.1 in steps of 0.001. A positive zero in row 0 and a
            // negative one in row 300 tie for the minimum, and the NaN further down must be passed
            // over.
            const double z = (i == 0 && j == 5)     ? 0.0
                             : (i == 300 && j == 0) ? -0.0
                                                    : 1e-3 * ((i * 7 + j * 13) % 101);
            r.SetDisplacement({0.0, 0.0, (i == 450 && j == 3) ? std::nan("") : z});
            grid.SetResult(0, i, j, r);
        }
    // Stage 1 holds a single result in the last corner, the lowest value of the grid, so a reader
    // that misses the end of the rows is caught.
    GeoDispResult low(side - 1, side - 1, 0);
    low.SetDisplacement({0.0, 0.0, -0.25});
    grid.SetResult(1, side - 1, side - 1, low);
    // Two more stages as big, the first starting with -0 and the second with 0: read over
    // several stages, a tie keeps the value of the earlier stage.
    for (const int stage : {2, 3})
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
            {
                GeoDispResult r(i, j, 0);
                const double first = stage == 2 ? -0.0 : 0.0;
                // The other values are at least 0.001, so the first cell alone decides the minimum
                // and its sign.
                r.SetDisplacement({0.0, 0.0, (i == 0 && j == 0) ? first : 1e-3 * (1 + (i * 3 + j * 5) % 97)});
                grid.SetResult(stage, i, j, r);
            }
    // Single stages, spans, and a span that runs past the last stage; the reference loop stops at
    // stage 3.
    for (const auto& [first, last] :
         {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {2, 3}, {0, 3}, {1, 3}, {0, 9}})
        for (const bool absolute : {false, true})
        {
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (int stage = first; stage <= std::min(last, 3); ++stage)
                grid.ForEachResult(stage,
                                   [&](const GeoDispResult& r)
                                   {
                                       double v = SinkelGroundelData::DisplayedResultValue(r, 5);
                                       if (!std::isfinite(v))
                                           return;
                                       v = absolute ? std::abs(v) : v;
                                       // std::min returns its first argument on a tie, so lo keeps
                                       // the sign of the zero met first. That makes this loop the
                                       // reference for the order.
                                       lo = std::min(lo, v);
                                       hi = std::max(hi, v);
                                   });
            double rangeLo = std::numeric_limits<double>::infinity(), rangeHi = -rangeLo;
            // One stage and a span of stages go through different overloads, and both must agree
            // with the plain loop.
            if (first == last)
                grid.ResultRange(first, &SinkelGroundelData::DisplayedResultValue, 5, absolute, rangeLo,
                                 rangeHi);
            else
                grid.ResultRange(first, last, &SinkelGroundelData::DisplayedResultValue, 5, absolute, rangeLo,
                                 rangeHi);
            EXPECT_EQ(rangeLo, lo) << first << "-" << last << absolute;
            // 0 == -0 holds, so the check above cannot see a wrong sign.
            EXPECT_EQ(std::signbit(rangeLo), std::signbit(lo)) << first << "-" << last << absolute;
            EXPECT_EQ(rangeHi, hi) << first << "-" << last << absolute;
        }
    SinkelGroundelData model;
    model.SetDisplacementGrid(1, grid);
    double min = 0, max = 0;
    ASSERT_TRUE(model.GetMinMaxResultsValues(5, false, min, max, 0, 3));
    EXPECT_EQ(min, -0.25);
    EXPECT_DOUBLE_EQ(max, 0.1);
    double lateLo = std::numeric_limits<double>::infinity(), lateHi = -lateLo;
    grid.ResultRange(2, 3, &SinkelGroundelData::DisplayedResultValue, 5, false, lateLo, lateHi);
    EXPECT_TRUE(lateLo == 0.0 && std::signbit(lateLo)) << "the -0 of the earlier stage";
    ASSERT_TRUE(model.GetMinMaxResultsValues(5, false, min, max, 0, 3, 0));
    EXPECT_EQ(min, 0.0);
    EXPECT_FALSE(std::signbit(min)) << "the 0 of the first row, met before the -0 of row 300";
}
