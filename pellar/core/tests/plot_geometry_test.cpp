/*
 * Checks how the plot geometry turns a data range and a window into a laid-out plot: label size,
 * rounded range, tick intervals, scale, zoom and rulers. A small subclass feeds in the range and
 * can switch off the automatic intervals. Prepare takes the device and settles the plot box and
 * the final range; a changed scale or zoom shows in the layout after the next Prepare. Drawing
 * goes to a recording painter, so that texts, lines and pens can be read back. The last test
 * covers number formatting and rounding on their own.
 */
#include "pellar/core/plot/PlotGeometry.h"
#include "pellar/core/plot/PlotText.h"
#include "PlotRecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Tarvex::Plot;
using Tarvex::Draw::SPoint;
using Tarvex::Draw::SRect;

namespace
{
// A geometry whose data range is given by x0 to y1. With setRange false the range is left
// untouched, as for a plot without data; with intervals false the base class chooses no ticks, so
// intervals set by hand survive Prepare.
class CTestGeometry : public CPlotGeometry
{
public:
    double x0 = 0, x1 = 100, y0 = 0, y1 = 60;
    bool setRange = true;
    bool intervals = true;
    void SetRange() override
    {
        if (!setRange)
            return;
        m_look.xMin = x0;
        m_look.xMax = x1;
        m_look.yMin = y0;
        m_look.yMax = y1;
    }
    void SetInterval() override
    {
        if (intervals)
            CPlotGeometry::SetInterval();
    }
};

SDeviceInfo Screen(int w, int h)
{
    SDeviceInfo d;
    d.client = {0, 0, w, h};
    return d;
}
} // namespace

TEST(PlotGeometry, LabelSizeFollowsTheWindowUnlessChosen)
{
    struct
    {
        // Both sides of the window count: at 1000 wide the size falls from 90 to 54 as the height
        // shrinks from 600 to 100, and at 200 high it falls from 63 to 49 as the width halves.
        int w, h, size;
    } cases[] = {{1000, 600, 90}, {1000, 400, 72}, {400, 200, 63}, {1000, 100, 54}, {200, 200, 49}, {200, 100, 36}};
    for (const auto& c : cases)
    {
        CTestGeometry g;
        g.Prepare(Screen(c.w, c.h));
        EXPECT_EQ(g.m_nFontSize, c.size) << c.w << " x " << c.h;
    }
    CTestGeometry g;
    g.Prepare(Screen(1000, 600));
    g.m_nFontSize = 250;
    g.FontBigger();
    EXPECT_EQ(g.m_nFontSize, 255);
    EXPECT_FALSE(g.CanFontBigger());
    g.Prepare(Screen(200, 100)); // a chosen size stays
    EXPECT_EQ(g.m_nFontSize, 255);

    CTestGeometry p;
    p.Prepare(Screen(1000, 600));
    p.SetCondensedFontPcent(300);
    // The percentage is no plain factor on the size of 90: 300 gives 252, not 270, and 10 gives
    // 22, not 9.
    EXPECT_EQ(p.m_nFontSize, 252);
    p.SetCondensedFontPcent(10);
    EXPECT_EQ(p.m_nFontSize, 22);
    EXPECT_EQ(p.CondensedFontPcent(), 10);
}

TEST(PlotGeometry, RangesAndIntervals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct
    {
        double x0, x1, y0, y1;
        bool set, intervals;
        // With intervals on, each end moves out to the next multiple of the interval strictly
        // beyond the data: 37 becomes 38 with an interval of 2, while 100, already a multiple of
        // 10, still moves on to 110.
        double ex0, ex1, ey0, ey1, interval;
    } cases[] = {
        {0, 100, 0, 60, true, true, -10, 110, -10, 70, 10},
        {0, 37, 0, 23, true, true, -2, 38, -2, 24, 2},
        {0, 0, 0, 0, false, false, 0, 100, 0, 100, 0},  // nothing to show
        {3, 3, 7, 7, true, false, 3, 23, 7, 27, 0},     // a single point
        {nan, 5, 0, 5, true, false, 0, 100, 0, 100, 0}, // not a number: as nothing to show
        {0, std::numeric_limits<double>::infinity(), 0, 5, true, false, 0, 100, 0, 100, 0},
    };
    for (const auto& c : cases)
    {
        CTestGeometry g;
        g.x0 = c.x0, g.x1 = c.x1, g.y0 = c.y0, g.y1 = c.y1;
        g.setRange = c.set;
        g.intervals = c.intervals;
        g.Calculate();
        EXPECT_DOUBLE_EQ(g.m_look.xMin, c.ex0);
        EXPECT_DOUBLE_EQ(g.m_look.xMax, c.ex1);
        EXPECT_DOUBLE_EQ(g.m_look.yMin, c.ey0);
        EXPECT_DOUBLE_EQ(g.m_look.yMax, c.ey1);
        EXPECT_DOUBLE_EQ(g.m_dXInterval, c.interval);
    }
}

TEST(PlotGeometry, ConversionsRoundTripOverThePlotBox)
{
    CTestGeometry g;
    ASSERT_EQ(g.Prepare(Screen(1000, 600)), EPrepareResult::Ok);
    const SRect box = g.m_rectPlotDevice;
    EXPECT_LT(box.left, box.right);
    EXPECT_LT(box.top, box.bottom);
    SPoint p;
    g.XYtoPoint(g.m_look.xMin, g.m_look.yMax, p);
    EXPECT_EQ(p, (SPoint{box.left, box.top}));
    double x = 0, y = 0;
    g.PointtoXY({box.right, box.bottom}, x, y);
    EXPECT_DOUBLE_EQ(x, g.m_look.xMax);
    EXPECT_DOUBLE_EQ(y, g.m_look.yMin);
    // The mapping keeps 0.1 mm per logical unit: 96 pixels are 254 units.
    EXPECT_EQ(g.Map().SizeDPtoLPX(96), 254);
}

TEST(PlotGeometry, RoundedScaleAndScaleDialog)
{
    // The argument is logical units of 0.1 mm per metre of ground, with 10000 of them to a metre
    // of paper: 7 means 10000 / 7 = 1428.6, and the next round denominator, 2000, gives back 10000
    // / 2000 = 5.
    EXPECT_DOUBLE_EQ(CPlotGeometry::RoundedScale(7.0), 5.0); // 1:1428.6 becomes 1:2000
    EXPECT_DOUBLE_EQ(CPlotGeometry::RoundedScale(100.0), 80.0); // 1:100 rounds up to 1:125
    EXPECT_DOUBLE_EQ(CPlotGeometry::RoundedScale(9.0), 8.0); // 1:1111 becomes 1:1250

    CTestGeometry g;
    g.x1 = 100, g.y1 = 100;
    g.intervals = false;
    g.m_dXInterval = g.m_dYInterval = 10;
    ASSERT_EQ(g.Prepare(Screen(1000, 370)), EPrepareResult::Ok);
    const SScaleDialogValues in = g.ScaleDialogInput();
    EXPECT_EQ(in.mode, 1);
    EXPECT_FALSE(in.different);
    EXPECT_NEAR(in.nx, 1428, 2);
    // A hundredth to a hundred times the current denominator.
    EXPECT_FALSE(g.ApplyScaleDialog({0, false, 10, 10}));
    // Around 1428 the allowed denominators run from about 14 to 142800, so 10 is too small and
    // 1000000 too large; a refused entry leaves the scale unfixed.
    EXPECT_FALSE(g.ApplyScaleDialog({0, false, in.nx, 1000000}));
    EXPECT_FALSE(g.m_look.fixedScale);
    ASSERT_TRUE(g.ApplyScaleDialog({2, false, in.nx, in.ny}));
    ASSERT_EQ(g.Prepare(Screen(1000, 370)), EPrepareResult::Ok);
    plot_test::CRecordingPainter dc;
    g.DrawAxes(dc);
    const auto texts = dc.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Scale x 1:2000  y 1:2000"), texts.end());

    ASSERT_TRUE(g.ApplyScaleDialog({0, true, 500, 250}));
    EXPECT_TRUE(g.m_look.fixedScale);
    EXPECT_FALSE(g.m_look.niceScale);
    // Typed denominators become logical units per plot unit: 10000 / 500 = 20 for x and 10000 /
    // 250 = 40 for y.
    EXPECT_DOUBLE_EQ(g.m_look.fixedXScale, 20.0);
    EXPECT_DOUBLE_EQ(g.m_dFixedYScale, 40.0);
}

// The same 100 m of ground in the same window reads the same scale whatever length unit the
// plot's coordinates are in: the readout is paper against ground, never feet against metres.
TEST(PlotGeometry, ScaleReadoutIsTheSameInEveryLengthUnit)
{
    struct
    {
        const char* unit;
        double perMetre;
    } cases[] = {{"m", 1.0}, {"mm", 1000.0}, {"ft", 1.0 / 0.3048}, {"in", 1.0 / 0.0254}};
    for (const auto& c : cases)
    {
        CTestGeometry g;
        g.m_dUnitsPerMetre = c.perMetre;
        g.x1 = g.y1 = 100.0 * c.perMetre;
        g.intervals = false;
        g.m_dXInterval = g.m_dYInterval = 10.0 * c.perMetre;
        ASSERT_EQ(g.Prepare(Screen(1000, 370)), EPrepareResult::Ok) << c.unit;
        // 1000 x 370 pixels at 96 per inch fit 100 m at 1:1428 (as in the metric case above).
        const SScaleDialogValues in = g.ScaleDialogInput();
        EXPECT_NEAR(in.nx, 1428, 2) << c.unit;
        plot_test::CRecordingPainter dc;
        g.DrawAxes(dc);
        const auto texts = dc.Texts();
        const auto readout = std::find_if(texts.begin(), texts.end(), [](const std::string& t)
                                          { return t.rfind("Scale x 1:", 0) == 0; });
        ASSERT_NE(readout, texts.end()) << c.unit;
        EXPECT_NEAR(std::stod(readout->substr(10)), 1428, 2) << c.unit << ": " << *readout;

        // Rounded scales round the ground scale: 1:1428 becomes 1:2000.
        ASSERT_TRUE(g.ApplyScaleDialog({2, false, in.nx, in.ny})) << c.unit;
        ASSERT_EQ(g.Prepare(Screen(1000, 370)), EPrepareResult::Ok);
        plot_test::CRecordingPainter rounded;
        g.DrawAxes(rounded);
        const auto r = rounded.Texts();
        EXPECT_NE(std::find(r.begin(), r.end(), "Scale x 1:2000  y 1:2000"), r.end()) << c.unit;

        // A typed 1:500 is 500 m of ground per metre of paper: 20 logical units per metre.
        ASSERT_TRUE(g.ApplyScaleDialog({0, false, 500, 500})) << c.unit;
        // The stored scale is per plot unit, not per metre: in feet it is 20 x 0.3048 = 6.096, so
        // multiplying by the units per metre brings 20 back.
        EXPECT_NEAR(g.m_look.fixedXScale * c.perMetre, 20.0, 1e-9) << c.unit;
        ASSERT_EQ(g.Prepare(Screen(1000, 370)), EPrepareResult::Ok);
        EXPECT_EQ(g.ScaleDialogInput().nx, 500) << c.unit;
        // The allowed denominators stay a hundredth to a hundred times the current one.
        EXPECT_FALSE(g.ApplyScaleDialog({0, false, 4, 4})) << c.unit;
        // Around the current 1:500 the limits are 5 and 50000, so 4 and 50001 fall just outside.
        EXPECT_FALSE(g.ApplyScaleDialog({0, false, 50001, 50001})) << c.unit;
    }
}

TEST(PlotGeometry, XAxisValuesThinOutWhereTheyWouldRunTogether)
{
    // Every other tick while two intervals hold a label and its gap; then every fourth, sixth...
    EXPECT_EQ(CPlotGeometry::LabelStride(1000, 500), 2);
    EXPECT_EQ(CPlotGeometry::LabelStride(300, 500), 2);
    // Two intervals make 400, too little for a label of 500, and four make 800. At a spacing of
    // 100 four still give 400, so six are needed.
    EXPECT_EQ(CPlotGeometry::LabelStride(200, 500), 4);
    EXPECT_EQ(CPlotGeometry::LabelStride(100, 500), 6);
    // Without spacing no stride could make room, so a fixed 1000 is returned and the search ends.
    EXPECT_EQ(CPlotGeometry::LabelStride(0, 500), 1000) << "no spacing: the first value alone";
}

TEST(PlotGeometry, ZoomStepsAndTheFortyUnitRule)
{
    CTestGeometry g;
    ASSERT_EQ(g.Prepare(Screen(1000, 600)), EPrepareResult::Ok);
    const SRect box = g.m_rectPlotDevice;
    // One narrow side is enough for a refusal: this box is 200 high but exactly 40 wide.
    EXPECT_FALSE(g.ZoomTo({box.left, box.top, box.left + 40, box.top + 200}));
    EXPECT_FALSE(g.m_look.zoomed);
    ASSERT_TRUE(g.ZoomTo({box.left + 41, box.top + 41, box.left, box.top})); // drawn backwards
    EXPECT_TRUE(g.m_look.zoomed);
    ASSERT_EQ(g.Prepare(Screen(1000, 600)), EPrepareResult::Ok);
    const double first[] = {g.m_look.xMin, g.m_look.xMax, g.m_look.yMin, g.m_look.yMax};
    EXPECT_LT(g.m_look.xMax - g.m_look.xMin, 120);
    const SRect box2 = g.m_rectPlotDevice;
    ASSERT_TRUE(g.ZoomTo({box2.left, box2.top, box2.left + 100, box2.top + 100}));
    g.Unzoom();
    EXPECT_TRUE(g.m_look.zoomed);
    EXPECT_EQ((std::vector<double>{g.m_look.xMin, g.m_look.xMax, g.m_look.yMin, g.m_look.yMax}),
              (std::vector<double>(first, first + 4)));
    // The second step back empties the history and ends the zoom; the next Prepare then works out
    // the range from the data again, -10 to 110.
    g.Unzoom();
    EXPECT_FALSE(g.m_look.zoomed);
    EXPECT_TRUE(g.m_look.zoomHistory.empty());
    ASSERT_EQ(g.Prepare(Screen(1000, 600)), EPrepareResult::Ok);
    EXPECT_DOUBLE_EQ(g.m_look.xMin, -10);
    EXPECT_DOUBLE_EQ(g.m_look.xMax, 110);
}

TEST(PlotGeometry, ExtentsOutOfRangeAreReportedOrUndoTheZoom)
{
    CTestGeometry g;
    g.x1 = 1e9;
    g.y1 = 1e9;
    g.m_look.fixedScale = true;
    // A fixed scale can't be shrunk to fit the window, so an extent of 1e9 overruns the range and
    // Prepare reports it.
    EXPECT_EQ(g.Prepare(Screen(800, 600)), EPrepareResult::DataOutOfRange);

    CTestGeometry z;
    ASSERT_EQ(z.Prepare(Screen(800, 600)), EPrepareResult::Ok);
    const SRect box = z.m_rectPlotDevice;
    ASSERT_TRUE(z.ZoomTo({box.left, box.top, box.left + 100, box.top + 100}));
    z.m_look.fixedScale = true;
    z.m_look.fixedXScale = z.m_dFixedYScale = 1e9;
    // With a zoom active the same trouble is met by dropping the zoom, and the result tells the
    // caller so.
    EXPECT_EQ(z.Prepare(Screen(800, 600)), EPrepareResult::ZoomUndone);
    EXPECT_FALSE(z.m_look.zoomed);
}

TEST(PlotGeometry, RulerModePutsTheTopLeftOfTheRangeAtTheInnerCorner)
{
    CTestGeometry g;
    g.m_bRuler = true;
    g.m_sizeRulerMargin = {60, 45};
    ASSERT_EQ(g.Prepare(Screen(800, 600)), EPrepareResult::Ok);
    SPoint corner;
    g.XYtoPoint(g.m_look.xMin, g.m_look.yMax, corner);
    EXPECT_NEAR(corner.x, 60, 1);
    EXPECT_NEAR(corner.y, 45, 1);
    // The quotient is a whole number when the limit falls on a tick, so a ruler interval starts
    // right at the corner.
    EXPECT_NEAR(g.m_look.xMin / g.m_dXInterval, std::round(g.m_look.xMin / g.m_dXInterval), 1e-9);
    EXPECT_NEAR(g.m_look.yMax / g.m_dYInterval, std::round(g.m_look.yMax / g.m_dYInterval), 1e-9);

    // A window no larger than its rulers: nothing is laid out and the rulers stay bare.
    CTestGeometry tiny;
    tiny.m_bRuler = true;
    tiny.m_sizeRulerMargin = {60, 45};
    EXPECT_EQ(tiny.Prepare(Screen(60, 45)), EPrepareResult::NoArea);
    plot_test::CRecordingPainter dc;
    tiny.DrawRuler(dc);
    EXPECT_TRUE(dc.Texts().empty());
}

TEST(PlotGeometry, CheckOverlapWidensToMoreThanFortyEightUnitsAndEnds)
{
    CTestGeometry g;
    g.m_look.xMin = g.m_look.yMin = 0;
    g.m_look.xMax = g.m_look.yMax = 100;
    g.m_dXInterval = g.m_dYInterval = 1;
    g.m_rectPlotDevice = {0, 0, 1200, 800}; // 12 and 8 units per interval
    // CheckOverlap is called on fields set by hand, without Prepare; an x interval of 5 over a
    // range of 100 leaves 20 ticks.
    ASSERT_TRUE(g.CheckOverlap());
    EXPECT_DOUBLE_EQ(g.m_dXInterval, 5); // 48 is not enough for x: 60; y needs 7 (56)
    EXPECT_DOUBLE_EQ(g.m_dYInterval, 5);
    EXPECT_EQ(g.m_nXTicks, 20);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct
    {
        SRect box;
        double interval, xMax;
    } degenerate[] = {{{0, 0, 0, 800}, 1, 100}, {{0, 0, 1200, 800}, nan, 100}, {{0, 0, 1200, 800}, 1, nan},
                      {{0, 0, 1200, 800}, 0, 100}};
    for (const auto& c : degenerate)
    {
        CTestGeometry d;
        d.m_look.xMin = d.m_look.yMin = 0;
        d.m_look.xMax = c.xMax;
        d.m_look.yMax = 100;
        d.m_dXInterval = d.m_dYInterval = c.interval;
        d.m_rectPlotDevice = c.box;
        // An empty box, a zero or undefined interval and an undefined range give no spacing that
        // widening could mend, so the call gives up instead of searching on.
        EXPECT_FALSE(d.CheckOverlap());
    }
}

TEST(PlotGeometry, AxesLabelEverySecondTickAndTheYAxisAllButItsBottom)
{
    CTestGeometry g;
    g.x0 = 0, g.x1 = 70, g.y0 = 0, g.y1 = 40;
    g.intervals = false;
    g.m_dXInterval = g.m_dYInterval = 10;
    g.m_format.SetEngSigFig(3);
    g.m_format.SetZero(1e-9);
    ASSERT_EQ(g.Prepare(Screen(1000, 600)), EPrepareResult::Ok);
    plot_test::CRecordingPainter dc;
    g.DrawAxes(dc);
    // Texts are compared in drawing order: x values, an empty caption, the scale, then y values
    // and their caption. Comparison is by prefix, so the number after the scale's colon is left
    // open and an empty entry accepts any text.
    const std::vector<std::string> want{".0", "20.0", "40.0", "60.0", "", "Scale x 1:" , "10.0", "20.0", "30.0", "40.0", ""};
    std::vector<std::string> got = dc.Texts();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << i;
    EXPECT_EQ(dc.Of("rect").size(), 1u);
    // Gridlines: 7 vertical and 4 horizontal dotted lines, no tick marks.
    EXPECT_EQ(dc.Of("line").size(), 11u);
    EXPECT_EQ(dc.calls.back().pen.style, Tarvex::Draw::EPenStyle::Dot);
    // The y caption runs downwards.
    EXPECT_EQ(dc.calls[dc.calls.size() - 12].font.escapement, -900);
}

TEST(PlotText, FormatEng)
{
    struct
    {
        double value;
        int figures;
        double zero;
        // Exponents go in threes, so 0.0005 becomes 500.00E-6. A whole number that uses up its
        // figures ends in a bare point, and a value smaller than the zero limit, such as 0.0004
        // against 0.001, is written as .0.
        const char* text;
    } cases[] = {{12.3456, 5, 0, "12.346"},   {1234567, 5, 0, "1.2346E+6"}, {0.0005, 5, 0, "500.00E-6"},
                 {12345, 5, 0, "12345."},     {0.0004, 5, 0.001, ".0"},     {-2.5, 3, 0, "-2.50"},
                 {0.1, 4, 0.001, "0.1000"}, {100, 4, 0.001, "100.0"},     {0, 4, 0, ".0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatEng(c.value, c.figures, c.zero), c.text) << c.value;
    EXPECT_EQ(StripBlanks(" a b "), "ab");
    // Halves are rounded away from zero on both sides.
    EXPECT_EQ(Nint(2.5), 3);
    EXPECT_EQ(Nint(-2.5), -3);
    EXPECT_EQ(Nint(-2.4), -2);
}
