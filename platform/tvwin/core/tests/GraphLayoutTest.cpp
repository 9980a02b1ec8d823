// What the graph view works out before it draws: scales, tick texts, layout, hits, zoom.

#include "tvwin/core/graph/GraphLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tarvex::Graph;
using Tarvex::Data::CCurveData;
using Tarvex::Data::CGraphData;
using Tarvex::Data::CGraphStyle;

namespace
{
// Every character 7 pixels wide.
double Measure(const std::string& text)
{
    return 7.0 * static_cast<double>(text.size());
}

CGraphData Graph(std::initializer_list<std::pair<double, double>> points, const std::string& name = "Curve")
{
    CGraphData graph;
    CCurveData curve;
    curve.SetName(name);
    for (const auto& [x, y] : points)
    {
        curve.AddPoint(x, y);
    }
    graph.SetCurve(0, curve);
    return graph;
}
} // namespace

TEST(GraphScale, NiceRangesTakeInTheDataOnRoundSteps)
{
    const struct
    {
        double lo, hi;
        double min, max, major;
    } cases[] = {
        {0, 9.3, 0, 10, 2},
        {-12, 3, -15, 5, 5},
        {0.001, 0.0042, 0.001, 0.005, 0.001},
        {5, 5, 4.4, 5.6, 0.2},
        {0, 0, -1, 1, 0.5},
        {std::nan(""), 4, 0, 1, 0.2},
    };
    for (const auto& c : cases)
    {
        const SAxisScale s = NiceScale(c.lo, c.hi);
        EXPECT_NEAR(s.min, c.min, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(s.max, c.max, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(s.major, c.major, 1e-12) << c.lo << " " << c.hi;
        EXPECT_LE(s.min, std::isfinite(c.lo) ? c.lo : s.min);
    }
    EXPECT_THAT(NiceScale(0, 9.3).MajorTicks(), ::testing::ElementsAre(0, 2, 4, 6, 8, 10));
    EXPECT_NEAR(NiceScale(0, 10).minor, 0.5, 1e-12);
}

TEST(GraphScale, FixedTopHoldsTheMaximumAndFollowsTheDataDown)
{
    const SAxisScale s = FixedTopScale(120, 600);
    EXPECT_EQ(s.max, 600);
    EXPECT_LE(s.min, 120);
    // A radius plotted at 1e13 above the top does not move it.
    CGraphData graph = Graph({{0, 400}, {10, 1e13}});
    Tarvex::Data::CAxisData axis;
    axis.SetAutoscale(false);
    axis.SetAxisMax(10000);
    const SAxisScale fixed = AxisScale(graph, axis, false);
    EXPECT_EQ(fixed.max, 10000);
    EXPECT_EQ(fixed.min, 0);
}

TEST(GraphScale, AnAxisOfWholeStepsTicksOnlyOnWholeNumbers)
{
    Tarvex::Data::CAxisData axis;
    axis.SetWholeSteps(true);
    // Two stages and the base model: 1 to 3, which alone would step by a half.
    const CGraphData few = Graph({{1, 0}, {2, 5}, {3, 2}});
    EXPECT_EQ(AxisScale(few, Tarvex::Data::CAxisData(), true).major, 0.5);
    const SAxisScale s = AxisScale(few, axis, true);
    EXPECT_EQ(s.major, 1);
    EXPECT_EQ(s.minor, 1);
    EXPECT_THAT(s.MajorTicks(), ::testing::ElementsAre(0, 1, 2, 3, 4));
    // Many stages keep their own whole step; a zoom keeps its ends.
    EXPECT_EQ(AxisScale(Graph({{1, 0}, {40, 1}}), axis, true).major, 10);
    const SAxisScale zoomed = AxisScale(few, axis, true, SRange{1.2, 2.6});
    EXPECT_EQ(zoomed.min, 1.2);
    EXPECT_EQ(zoomed.max, 2.6);
    EXPECT_THAT(zoomed.MajorTicks(), ::testing::ElementsAre(2));
}

TEST(GraphScale, CurvesOnARoundEndKeepAStepOfRoomButZeroStaysTheEnd)
{
    const CGraphData graph = Graph({{0, 0}, {5, -1000}, {10, 150}});
    const SAxisScale y = AxisScale(graph, Tarvex::Data::CAxisData(), false);
    EXPECT_NEAR(y.min, -1500, 1e-9);
    EXPECT_NEAR(y.max, 500, 1e-9);
    const SAxisScale x = AxisScale(graph, Tarvex::Data::CAxisData(), true);
    EXPECT_EQ(x.min, 0);
    EXPECT_NEAR(x.max, 12, 1e-9);
}

TEST(GraphScale, TickTextsCarryTheDecimalsTheStepNeeds)
{
    const struct
    {
        double value, step;
        const char* text;
    } cases[] = {{0.25, 0.25, "0.25"}, {-1e-17, 1, "0"}, {-0.01, 0.5, "0.0"}, {1500, 500, "1500"}, {0.3, 0.1, "0.3"},
                 {-2, 1, "-2"},       {1e13, 2e12, "1e+13"}, {0.00002, 0.00001, "2e-05"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatTick(c.value, c.step), c.text) << c.value;
    }
}

TEST(GraphScale, PointsThatCannotBeDrawnDoNotStretchTheRange)
{
    const CGraphData graph = Graph({{0, 1}, {1, std::nan("")}, {std::numeric_limits<double>::infinity(), 50}, {2, -3}});
    const auto y = DataRange(graph, false);
    ASSERT_TRUE(y);
    EXPECT_EQ(y->min, -3);
    EXPECT_EQ(y->max, 1);
    EXPECT_FALSE(DataRange(CGraphData(), true));
}

TEST(GraphLayout, WrapsLegendNamesAndSkipsEmptySlots)
{
    EXPECT_THAT(WrapText("Horizontal Displacement\n(along sub-utility)", 100, Measure),
                ::testing::ElementsAre("Horizontal", "Displacement", "(along", "sub-utility)"));
    EXPECT_THAT(WrapText("Rotation Limit", 200, Measure), ::testing::ElementsAre("Rotation Limit"));

    CGraphData graph = Graph({{0, 0}, {10, 5}}, "Vertical Displacement");
    CCurveData second;
    second.SetName("Threshold");
    graph.SetCurve(2, second);
    CGraphStyle style;
    Tarvex::Data::CAxisData x;
    x.SetLabel("Distance [m]\nNote: two lines");
    style.SetAbscissa(x);
    const CGraphLayout layout(graph, style, 1000, 500, 14, Measure);
    ASSERT_EQ(layout.LegendEntries().size(), 2u);
    EXPECT_EQ(layout.LegendEntries()[0].curve, 0);
    EXPECT_EQ(layout.LegendEntries()[1].curve, 2);
    EXPECT_GT(layout.LegendEntries()[1].y, layout.LegendEntries()[0].y);
    EXPECT_EQ(layout.XTitleLines().size(), 2u);
    // The plot, the legend and the titles share the canvas without overlapping.
    EXPECT_LT(layout.Plot().Right(), layout.Legend().x);
    EXPECT_LT(layout.Plot().Bottom(), layout.XTitleY());
    EXPECT_LE(layout.XTitleY() + 2 * 14, 500);
}

TEST(GraphLayout, PixelsAndValuesRoundTripAndTheNearestPointIsHit)
{
    const CGraphData graph = Graph({{0, 0}, {5, 2}, {10, 4}}, "Settlement");
    CGraphStyle style;
    style.SetLegend(false);
    const CGraphLayout layout(graph, style, 800, 400, 14, Measure);
    EXPECT_NEAR(layout.ToWorldX(layout.ToPixelX(7.5)), 7.5, 1e-9);
    EXPECT_NEAR(layout.ToWorldY(layout.ToPixelY(-1.25)), -1.25, 1e-9);
    EXPECT_GT(layout.ToPixelY(0), layout.ToPixelY(4)); // values grow upwards
    const auto hit = layout.HitTest(graph, layout.ToPixelX(5) + 3, layout.ToPixelY(2) - 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, (std::pair{0, 1}));
    EXPECT_FALSE(layout.HitTest(graph, layout.ToPixelX(2.5), layout.ToPixelY(3)));
    EXPECT_EQ(PointTip(graph, 0, 1), "Settlement\n5, 2");
    EXPECT_EQ(PointTip(graph, 3, 0), "");
}

TEST(GraphLayout, ZoomHistoryStepsBackAndRefusesEmptyRectangles)
{
    CZoomHistory zoom;
    zoom.Push({0, 10}, {0, 5});
    zoom.Push({2, 4}, {1, 2});
    zoom.Push({3, 3}, {1, 2}); // no width: ignored
    EXPECT_EQ(zoom.X(), (SRange{2, 4}));
    zoom.Back();
    EXPECT_EQ(zoom.Y(), (SRange{0, 5}));
    zoom.Reset();
    EXPECT_FALSE(zoom.Zoomed());
    EXPECT_FALSE(zoom.X());
}

TEST(GraphLayout, StippleTable)
{
    EXPECT_FALSE(DrawsLine(0));
    EXPECT_TRUE(StippleDashes(1).empty());
    EXPECT_EQ(StippleDashes(2).size(), 2u);
    EXPECT_EQ(StippleDashes(4).size(), 4u);
    EXPECT_GT(StippleDashes(6)[0], StippleDashes(2)[0]);
}

// A chart drawn at the printer's scale keeps the screen's proportions: every line widens by
// the same factor, and a dashed curve's pattern grows with its width, so a threshold stays as
// wide as the limit beside it and keeps as many dashes over the same stretch.
TEST(GraphStrokes, EveryLineScalesAlikeAndDashesFollowTheWidth)
{
    struct Case
    {
        double scale;
        int thin, curve;
    };
    const Case cases[] = {{0.6, 1, 1}, {1.0, 1, 2}, {2.0, 2, 4}, {5.5, 6, 10}};
    for (const Case& c : cases)
    {
        const SStroke limit = CurveStroke(3, 1, c.scale);
        const SStroke threshold = CurveStroke(3, 4, c.scale);
        EXPECT_EQ(LineWidth(1.0, c.scale), c.thin) << c.scale;
        EXPECT_EQ(limit.width, c.curve) << c.scale;
        EXPECT_EQ(threshold.width, limit.width) << c.scale;
        EXPECT_TRUE(limit.dashes.empty()) << c.scale;
        ASSERT_EQ(threshold.dashes.size(), 4u) << c.scale;
        // In line widths before the width is rounded to whole pixels (1.8 of them at 1).
        const double unit = std::max(1.0, 1.8 * c.scale);
        EXPECT_DOUBLE_EQ(threshold.dashes[0], 5.0 * unit) << c.scale;
        EXPECT_DOUBLE_EQ(threshold.dashes[3], 2.0 * unit) << c.scale;
    }
    EXPECT_EQ(LineWidth(1.0, std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(CurveStroke(0, 2, 1.0).width, 1) << "a style without a width still draws";
}

// The dash pattern runs on across a polyline's corners and cuts its pieces where it says.
TEST(GraphStrokes, DashRunsCutThePolylineByThePattern)
{
    // 0..10 along x, then 0..6 down: dashes of 4 with gaps of 2.
    const std::vector<SPixel> line{{0, 0}, {10, 0}, {10, 6}};
    const auto runs = DashRuns(line, {4.0, 2.0});
    const std::vector<std::vector<SPixel>> expected{
        {{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{10, 2}, {10, 6}}};
    EXPECT_EQ(runs, expected);
    // A dash that turns the corner stays one piece.
    const auto corner = DashRuns(line, {12.0, 1.0});
    ASSERT_GE(corner.size(), 1u);
    EXPECT_EQ(corner[0], (std::vector<SPixel>{{0, 0}, {10, 0}, {10, 2}}));
    EXPECT_EQ(corner[1], (std::vector<SPixel>{{10, 3}, {10, 6}}));
    // Solid, degenerate and repeated points.
    EXPECT_EQ(DashRuns(line, {}), (std::vector<std::vector<SPixel>>{line}));
    EXPECT_TRUE(DashRuns({{1, 1}}, {4.0, 2.0}).empty());
    EXPECT_EQ(DashRuns({{0, 0}, {0, 0}, {3, 0}}, {4.0, 2.0}), (std::vector<std::vector<SPixel>>{{{0, 0}, {3, 0}}}));
    EXPECT_EQ(DashRuns(line, {0.0, 0.0}), (std::vector<std::vector<SPixel>>{line}));
}

// Tick labels that would print over one another are thinned to every second, third... one.
TEST(GraphLayout, TickLabelsThinnedWhereTheyWouldCollide)
{
    struct SCase
    {
        std::vector<double> centres, extents;
        std::vector<bool> shown;
    };
    const std::vector<SCase> cases{
        {{0, 50, 100, 150}, {30, 30, 30, 30}, {true, true, true, true}},      // room enough
        {{0, 30, 60, 90, 120}, {40, 40, 40, 40, 40}, {true, false, true, false, true}}, // every second
        {{0, 20, 40, 60, 80}, {45, 45, 45, 45, 45}, {true, false, false, true, false}}, // every third
        {{0, 10}, {100, 100}, {true, false}},                                 // only the first fits
        {{0}, {500}, {true}},
        {{}, {}, {}},
        {{100, 70, 40}, {20, 20, 20}, {true, true, true}},                    // a downward axis
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(Tarvex::Graph::LabelledTicks(cases[i].centres, cases[i].extents, 4.0), cases[i].shown) << i;
    }
}
