// The displacement line, polyline and any-location charts against hand-computed values.

#include "ChartFixture.h"

#include "groundel/core/charts/DisplacementCharts.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Groundel::Charts;
using ChartTest::CChartDocument;
using ChartTest::Movement;
using ChartTest::Points;
using Tarvex::Data::CDisplacementLine;

namespace
{
// One line from (0, 0, 0) to (30, 40, 0) with 10 intervals; at the base model result 4 moves
// 12 mm down and 3 mm along x, every other result 1 mm up.
class DisplacementLineChart : public ::testing::Test
{
protected:
    // The line is 50 m long in plan (a 30-40-50 triangle), so its 10 intervals give 11 locations 5
    // m apart, with location 4 at 20 m. The spacings and abscissas expected below rest on these
    // numbers.
    void SetUp() override
    {
        CDisplacementLine line("Section");
        line.SetStart({0, 0, 0});
        line.SetEnd({30, 40, 0});
        line.SetIntervalsAlongLine(10);
        for (int i = 0; i <= 10; ++i)
        {
            // Location 4 gets a different size and sign in each component, so a curve that took
            // the wrong component or the wrong sign would miss its expected value.
            line.SetResult(0, i, 0, i == 4 ? Movement(0.003, -0.002, -0.012) : Movement(0, 0, 0.001));
        }
        doc.model.SetDisplacementLine(1, line);
        // Results are held in metres and shown in the user's unit, so 0.012 has to come out as 12.
        // The length unit keeps its default, which the labels below show as metres.
        doc.Use(Tarvex::dimDisplacement, "mm");
        chart.SetDoc(&doc);
    }
    // Declared before the chart because the chart is given its address: members are destroyed in
    // reverse order, so the document outlives the chart.
    CChartDocument doc;
    // False makes the chart plot displacement lines; the same class plots displacement polylines
    // when given true.
    CDisplacementLineChart chart{false};
};
} // namespace

// Follows one location through all three curves. The vertical component changes sign, so -0.012 m
// plots as +12 mm, while x and y keep the sign they were stored with: 0.003 m as 3 mm and -0.002 m
// as -2 mm.
TEST_F(DisplacementLineChart, PlotsSettlementUpwardsAtPlanSpacingInTheUsersUnits)
{
    chart.SetUpChart({0, 0});
    EXPECT_DOUBLE_EQ(chart.PointSpacing(), 5.0);
    const auto& graph = chart.Graph();
    EXPECT_EQ(graph.GetTitle(), "Displacement Line - Displacement Chart");
    EXPECT_EQ(graph.GetSubTitle(), "Stage: Base Model, Displacement Line 1: Section");
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Distance (from start of displacement line) [m]");
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Displacement [mm]");
    EXPECT_EQ(chart.Style().GetLegendWidth(), 65);
    ASSERT_EQ(graph.NumCurve(), 3);
    // The style number is always the slot plus one here, so the loop derives it from the slot and
    // the table holds only the name, the ordinate at location 4 and the colour.
    const struct
    {
        int slot;
        const char* name;
        double y4;
        Tarvex::Data::Colour colour;
    } cases[] = {{0, "Vertical Displacement", 12.0, Colours::Red},
                 {1, "Horizontal Displacement x", 3.0, Colours::Blue},
                 {2, "Horizontal Displacement y", -2.0, Colours::DarkGreen}};
    for (const auto& c : cases)
    {
        const auto* curve = graph.Curve(c.slot);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetName(), c.name);
        ASSERT_EQ(curve->NumPoint(), 11);
        EXPECT_NEAR(curve->GetX(4), 20.0, 1e-12);
        EXPECT_NEAR(curve->GetY(4), c.y4, 1e-12) << c.name;
        EXPECT_EQ(curve->LineStyle(), Tarvex::Data::CStyleData(1, c.slot + 1, c.colour, 1, 3));
        EXPECT_EQ(curve->SymbolStyle(), Tarvex::Data::CStyleData(3, c.slot + 1, c.colour, 1, 3, 0, 20));
    }
    EXPECT_NEAR(graph.Curve(0)->GetY(0), -1.0, 1e-12); // an upward movement plots below

    // A changed unit reaches the curves through the next SetUpChart. The graph reference taken
    // above still shows the new values, since the chart refills its own graph object. 20 m /
    // 0.3048 gives 65.6168 ft.
    doc.Use(Tarvex::dimLength, "ft");
    chart.SetUpChart({0, 0});
    EXPECT_NEAR(graph.Curve(0)->GetX(4), 65.6168, 1e-4);
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Distance (from start of displacement line) [ft]");
}

// The end lies 500 m higher than the start. Measured in space the line would be about 502.5 m long
// and the spacing about 50 m; measured in plan it stays 50 m / 10 = 5 m.
TEST_F(DisplacementLineChart, LevelDifferenceDoesNotLengthenTheSpacingAndShortStagesPlotWhatTheyHave)
{
    CDisplacementLine sloping("Sloping");
    sloping.SetStart({0, 0, 0});
    sloping.SetEnd({30, 40, 500});
    sloping.SetIntervalsAlongLine(10);
    // Only 4 of the 11 locations get a result, and the curve must then hold 4 points instead of
    // being padded with zeros.
    for (int i = 0; i < 4; ++i)
    {
        sloping.SetResult(0, i, 0, Movement(0, 0, -0.01));
    }
    doc.model.SetDisplacementLine(2, sloping);
    chart.SetUpChart({0, 1});
    EXPECT_DOUBLE_EQ(chart.PointSpacing(), 5.0);
    EXPECT_EQ(Points(chart.Graph(), 0).size(), 4u);
}

TEST_F(DisplacementLineChart, DropListsCorrectEveryIndexOutsideItsList)
{
    std::vector<SDroplistTitle> titles;
    chart.GetDroplistTitles(titles);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].title, "Stage");
    EXPECT_EQ(titles[1].title, "Displacement Line");
    EXPECT_TRUE(titles[1].plusMinus);
    EXPECT_FALSE(titles[1].dots);

    // Two stages on top of the base model make the valid stage indexes 0 to 2. An index outside
    // goes to the first entry, not to the nearest one: stage 3 becomes 0, not 2. Each list is
    // corrected on its own, so {1, -4} keeps its stage and loses only its line.
    doc.AddStages(2);
    const struct
    {
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {{{2, 0}, {2, 0}}, {{3, 0}, {0, 0}}, {{-1, 1}, {0, 0}}, {{1, -4}, {1, 0}}};
    for (const auto& c : cases)
    {
        // The call writes the corrected indexes back into its argument, hence a fresh copy for
        // each case.
        std::vector<int> selections = c.in;
        DroplistTexts contents;
        ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
        EXPECT_EQ(selections, c.out);
        ASSERT_EQ(contents.size(), 2u);
        EXPECT_EQ(contents[0].size(), 3u);
        EXPECT_EQ(contents[0][0], "Base Model");
        EXPECT_THAT(contents[1], ::testing::ElementsAre("1: Section"));
        // The correction must also reach the chart's own selection, otherwise the lists would show
        // one entry and the graph another.
        std::vector<int> shown;
        chart.GetDroplistSelections(shown);
        EXPECT_EQ(shown, c.out);
    }
}

TEST_F(DisplacementLineChart, SelectionLeftByAnotherChartIsBroughtInsideTheModel)
{
    // Stage and entity of a building chart on a bigger model, as the plan view leaves them.
    ChartSelection stale{9, 4, 3, 2, 5, true, 7, true};
    // The model holds the base stage and one line, so neither stage 9 nor entity 4 exists and both
    // fall back to 0. The 11 points show that the chart plots the corrected selection and does not
    // stay blank.
    chart.SetUpChart(stale);
    EXPECT_EQ(chart.Selection().iStage, 0);
    EXPECT_EQ(chart.Selection().iEntity, 0);
    EXPECT_EQ(Points(chart.Graph(), 0).size(), 11u);

    CDisplacementLineChart windowless(false);
    windowless.SetUpChart(stale); // no document at all: titles only, no curve
    EXPECT_EQ(windowless.Graph().NumCurve(), 0);
}

TEST_F(DisplacementLineChart, UnitsChangeRebuildsTheAxesFromTheChartsOwnSelection)
{
    doc.AddStages(1);
    chart.SetUpChart({1, 0});
    // The pending selection belongs to the document and is shared by its charts. Rebuilding the
    // axes after a change of units must not read it, or an open chart would jump to whatever
    // another chart selected last.
    doc.pending.iStage = 0;
    doc.pending.iEntity = 5; // written by another chart
    doc.Use(Tarvex::dimDisplacement, "m");
    chart.RebuildAxes();
    EXPECT_EQ(chart.Selection().iStage, 1);
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Displacement [m]");

    // Here the pending selection is wanted. Its entity 5 does not exist in a model with one line,
    // so it is corrected to 0 on the way in.
    chart.UpdateFromDocument(true); // opening: the pending selection, corrected
    EXPECT_EQ(chart.Selection().iStage, 0);
    EXPECT_EQ(chart.Selection().iEntity, 0);
}

// The zero rule works on displayed values: a hundredth of a micrometre is 0.00001 mm, and the
// -0.000000009 m set below is 0.000009 mm, just inside it. A default filter leaves nothing out, so
// the same chart passes until the option is switched on.
TEST_F(DisplacementLineChart, AllValuesZeroLeavesOutOnlyChartsWithinAHundredthOfAMicrometre)
{
    CDisplacementLine still("Still");
    still.SetIntervalsAlongLine(2);
    for (int i = 0; i <= 2; ++i)
    {
        still.SetResult(0, i, 0, Movement(0, 0, i == 1 ? -0.000000009 : 0)); // 0.000009 mm
    }
    doc.model.SetDisplacementLine(2, still);
    ChartExportFilter filter;
    chart.SetUpChart({0, 1});
    EXPECT_TRUE(chart.MeetsExportFilter(filter));
    filter.bIgnoreAllZero = true;
    EXPECT_FALSE(chart.MeetsExportFilter(filter));
    chart.SetUpChart({0, 0});
    EXPECT_TRUE(chart.MeetsExportFilter(filter));

    // A comparison with NaN is false, so a test for "all within the tolerance" fails on it and the
    // chart is kept. The line goes back into the model and the chart is set up again so that the
    // curve is rebuilt with the new value.
    still.SetResult(0, 1, 0, Movement(std::nan(""), 0, 0));
    doc.model.SetDisplacementLine(2, still);
    chart.SetUpChart({0, 1});
    EXPECT_TRUE(chart.MeetsExportFilter(filter)); // not a number: not known to be zero
}

// ---- any location, all stages

namespace
{
// A 10 m line with locations at x = 0, 5 and 10 m and results at the base model and three added
// stages, plotted against the stage for one location at a time.
class AnyLocationChart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.AddStages(3);
        CDisplacementLine line("Section");
        line.SetStart({0, 0, 0});
        line.SetEnd({10, 0, -2});
        line.SetIntervalsAlongLine(2);
        for (int stage = 0; stage <= 3; ++stage)
        {
            for (int i = 0; i <= 2; ++i)
            {
                // Settlement is 10 mm x (stage + 1) x (i + 1), so the stages of a location all
                // differ: at index 1 they give 20, 40, 60 and 80 mm. A point taken from the wrong
                // stage shows at once. The x movement is simply the stage number in millimetres.
                line.SetResult(stage, i, 0, Movement(0.001 * stage, 0, -0.01 * (stage + 1) * (i + 1)));
            }
        }
        doc.model.SetDisplacementLine(1, line);
        doc.Use(Tarvex::dimDisplacement, "mm");
        chart.SetDoc(&doc);
        // Comes after the line is in the model and the document is set, because the kinds offered
        // depend on what the model holds.
        chart.ChooseFirstDataKind();
    }
    CChartDocument doc;
    CAnyLocationChart chart;
};
} // namespace

TEST_F(AnyLocationChart, PlotsEveryStageWithTheBaseModelLast)
{
    // The three indexes are data kind, entity and location. GetDroplistContents also builds the
    // graph for the corrected selection, which is why no SetUpChart follows.
    std::vector<int> selections{0, 0, 1};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[0], ::testing::ElementsAre("Line"));
    EXPECT_THAT(contents[1], ::testing::ElementsAre("1: Section"));
    EXPECT_THAT(contents[2], ::testing::ElementsAre("(0.000, 0.000, 0.000) m", "(5.000, 0.000, -1.000) m",
                                                    "(10.000, 0.000, -2.000) m"));
    const auto& graph = chart.Graph();
    EXPECT_EQ(graph.GetTitle(), "Displacement for (5.000,0.000,-1.000) m");
    EXPECT_EQ(graph.GetSubTitle(), "");
    // Stages 1 to 3 keep their numbers and the base model takes the next one, 3 + 1 = 4, so it
    // lands at the right-hand end of the axis.
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Stage (Base Model shown as Stage 4)");
    EXPECT_TRUE(chart.Style().Abscissa().GetWholeSteps()) << "stages are ticked whole";
    EXPECT_FALSE(chart.Style().Ordinate().GetWholeSteps());
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Displacement [mm]");
    EXPECT_FALSE(chart.Style().Ordinate().GetZero());
    // Location 2 settles 20 mm x (stage + 1); the base model (stage 0) plots at 4.
    EXPECT_THAT(Points(graph, 0), ::testing::ElementsAre(std::pair{1.0, 40.0}, std::pair{2.0, 60.0},
                                                         std::pair{3.0, 80.0}, std::pair{4.0, 20.0}));
    EXPECT_THAT(Points(graph, 1), ::testing::ElementsAre(std::pair{1.0, 1.0}, std::pair{2.0, 2.0},
                                                         std::pair{3.0, 3.0}, std::pair{4.0, 0.0}));
    EXPECT_EQ(graph.Curve(0)->LineStyle().Symbol(), 3);
}

TEST_F(AnyLocationChart, KindsPresentAndSwitchingKindCorrectsEntityAndLocation)
{
    Tarvex::Data::CDisplacementPoint point("Well");
    point.SetPoint({1, 2, 3});
    point.SetResult(0, 0, 0, Movement(0, 0, -0.005));
    doc.model.SetDisplacementPoint(1, point);
    Tarvex::Data::CDisplacementGrid grid("Grid");
    doc.model.SetDisplacementGrid(1, grid);
    doc.model.SetDisplacementGrid(2, grid);

    // The first index counts the kinds present in the model, not a fixed list. With a point added
    // "Line" moves from 0 to 1, so the same kind needs a different index than in the test above.
    std::vector<int> selections{1, 0, 2}; // line, location 3
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[0], ::testing::ElementsAre("Point", "Line", "Grid"));

    // No intervals were set on the grid; its default layout has 121 locations, which makes index
    // 40 valid here and stale once the kind changes.
    selections = {2, 1, 40}; // grid 2, location 41 of 121
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_EQ(chart.DataKind(), CAnyLocationChart::kGrid);
    EXPECT_EQ(selections, (std::vector<int>{2, 1, 40}));
    EXPECT_EQ(contents[2].size(), 121u);

    // Going back to a kind with one entity and one location must correct both remaining indexes.
    // The point has a result at the base model, which plots last, so back() gives (4, 5 mm).
    selections = {0, 1, 40}; // the point: entity 2 and location 41 do not exist
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_EQ(selections, (std::vector<int>{0, 0, 0}));
    EXPECT_THAT(contents[2], ::testing::ElementsAre("(1.000, 2.000, 3.000) m"));
    EXPECT_EQ(Points(chart.Graph(), 0).back(), (std::pair{4.0, 5.0}));
}

TEST_F(AnyLocationChart, LocationsWithoutPositionAreLeftOutAndTheRestKeepTheirResults)
{
    // A displacement polyline on a plan polyline that does not exist has no positions.
    Tarvex::Data::CDisplacementPolyline orphan("Orphan");
    // The kind is still offered because the entity exists, but without positions the location list
    // is empty, no curve is drawn, and an entry number maps to -1 instead of to some other
    // location's results.
    orphan.SetPolyline(7);
    doc.model.SetDisplacementPolyline(1, orphan);
    std::vector<int> selections{1, 0, 0};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[0], ::testing::ElementsAre("Line", "Polyline"));
    EXPECT_TRUE(contents[2].empty());
    EXPECT_EQ(chart.Graph().Curve(0), nullptr);
    EXPECT_EQ(chart.LocationOfEntry(0), -1);
}

TEST(DisplacementPolylineChart, ChainagesFollowThePlanLengthWhateverTheSegments)
{
    CChartDocument doc;
    Tarvex::Data::CPolylinePlus plan("Kerb");
    plan.SetPoints({{0, 0, 0}, {30, 40, 9}, {30, 90, -3}}); // 50 m then 50 m in plan
    doc.model.SetPolyline(1, plan);
    Tarvex::Data::CDisplacementPolyline along("Kerb line");
    along.SetPolyline(1);
    along.SetIntervalsAlongLine(8);
    for (int i = 0; i <= 8; ++i)
    {
        along.SetResult(0, i, 0, Movement(0, 0.001 * i, 0));
    }
    doc.model.SetDisplacementPolyline(1, along);
    CDisplacementLineChart chart(true);
    chart.SetDoc(&doc);
    chart.SetUpChart({0, 0});
    EXPECT_EQ(chart.Code(), 104);
    EXPECT_EQ(chart.Graph().GetTitle(), "Displacement Polyline - Displacement Chart");
    EXPECT_EQ(chart.Graph().GetSubTitle(), "Stage: Base Model, Displacement Polyline 1: Kerb line");
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Chainage (from start of displacement polyline) [m]");
    // Slot 2 is the y movement. The displacement unit is left at its default here, so the last
    // value is 0.008 and not 8.
    const auto y = Points(chart.Graph(), 2);
    ASSERT_EQ(y.size(), 9u);
    EXPECT_DOUBLE_EQ(y[1].first, 12.5);
    EXPECT_DOUBLE_EQ(y[8].first, 100.0);
    EXPECT_DOUBLE_EQ(y[8].second, 0.008);
    std::vector<SDroplistTitle> titles;
    chart.GetDroplistTitles(titles);
    EXPECT_EQ(titles[1].title, "Displacement Polyline");
}
