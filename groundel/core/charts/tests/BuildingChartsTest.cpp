// The building charts: segment markers, lists, subtitles, the damage-interaction diagram
// against hand-computed values, the by-building charts, the "..." commands and the update rules.

#include "ChartFixture.h"

#include "groundel/core/charts/BuildingCharts.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/charts/ChartUpdates.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "tvwin/core/graph/GraphLayout.h"

#include <gmock/gmock.h>

using namespace Groundel::Charts;
using ChartTest::CChartDocument;
using ChartTest::Points;
using Tarvex::GeoGlobal::ECurvature;

namespace
{
// Segments start a combination unless told otherwise; passing false marks one that continues the
// combination before it. Strains, deflection ratio and damage category keep their defaults, so a
// test that depends on them sets them itself.
CBuildingDamageResult Segment(double start, double end, ECurvature curvature, bool starts = true)
{
    CBuildingDamageResult r;
    r.SetStart(start);
    r.SetEnd(end);
    r.SetCurvature(curvature);
    r.SetStartOfCombinedSegment(starts);
    return r;
}

// Specific building 1 "Terrace"/"East", 10 m high, offsets 0 and 1.5 m; at stage 0, offset 1:
// three uncombined segments (0-12 hogging, 12-20 sagging, 20-30 none), the third continuing a
// combination, and two combined ones (0-12, 12-30).
class BuildingCharts : public ::testing::Test
{
protected:
    // Offset index 0 gets no results at all, which lets tests check both an empty offset and a
    // filled one on the same building. The building is filled in locally and handed to the model
    // last, because the charts read it through the document.
    void SetUp() override
    {
        CSpecificBuilding building;
        building.SetName("Terrace");
        building.SetSubBuildingName("East");
        building.SetHeight(10.0);
        CBuildingDamageProperties properties;
        properties.SetVerticalOffsets({0.0, 1.5});
        building.SetBuildingDamageProperties(properties);
        building.SetBuildingDamageResults(0, false, 1,
                                          {Segment(0, 12, ECurvature::Hogging), Segment(12, 20, ECurvature::Sagging),
                                           Segment(20, 30, ECurvature::NoCurvature, false)});
        building.SetBuildingDamageResults(0, true, 1,
                                          {Segment(0, 12, ECurvature::Hogging), Segment(12, 30, ECurvature::Sagging)});
        doc.model.SetSpecificBuilding(1, building);
    }
    // Collects the marker names in background-curve order, so a comparison with ElementsAre checks
    // the order as well as the text.
    std::vector<std::string> Labels(const CResultsChart& chart)
    {
        std::vector<std::string> labels;
        for (int c = 0; c < chart.Graph().NumBkCurve(); ++c)
        {
            labels.push_back(chart.Graph().BkCurve(c)->GetName());
        }
        return labels;
    }
    CChartDocument doc;
};
} // namespace

// Checks names, positions and label placement for the uncombined segments, then for the combined
// ones, then after a change of unit, and finally at an offset without segments. The same chart
// object is set up again each time, so markers left from an earlier setup would show.
TEST_F(BuildingCharts, MarkersStandOneMillimetreInsideEachSegmentWithTheirLabels)
{
    CBuildingDisplacementChart chart(false);
    chart.SetDoc(&doc);
    ChartSelection selection{0, 0, -1, 1};
    chart.SetUpChart(selection);
    EXPECT_THAT(Labels(chart), ::testing::ElementsAre("Seg. 1 Start", "Seg. 1/2", "Seg. 2/3", "Seg. 3 End", "Hogging",
                                                      "Sagging", "None"));
    // The first four are boundaries: the start moved in by 0.001 m, then each end moved back by
    // the same amount, as in 12 - 0.001 = 11.999. The last three are segment middles, where the
    // curvature labels stand: (0 + 12) / 2 = 6, (12 + 20) / 2 = 16 and (20 + 30) / 2 = 25.
    const double xs[7] = {0.001, 11.999, 19.999, 29.999, 6.0, 16.0, 25.0};
    for (int c = 0; c < 7; ++c)
    {
        const auto* marker = chart.Graph().BkCurve(c);
        EXPECT_EQ(marker->GetLabelPosition(), Tarvex::Data::CBkCurve::LAB_END);
        ASSERT_EQ(marker->NumPoint(), 2);
        EXPECT_NEAR(marker->Point(0).x, xs[c], 1e-12) << c;
    }
    selection.bCombined = true;
    chart.SetUpChart(selection);
    // Two combined segments need three boundaries and two curvature labels, five markers instead
    // of the seven above.
    EXPECT_THAT(Labels(chart), ::testing::ElementsAre("Comb. Seg. 1 Start", "Comb. Seg. 1/2", "Comb. Seg. 2 End",
                                                      "Hogging", "Sagging"));
    // Lengths in feet: the millimetre is added before the conversion.
    doc.Use(Tarvex::dimLength, "ft");
    chart.SetUpChart(selection);
    EXPECT_NEAR(chart.Graph().BkCurve(0)->Point(0).x, 0.001 / 0.3048, 1e-9);
    // Another offset without segments: no markers left over.
    selection.iOffset = 0;
    chart.SetUpChart(selection);
    EXPECT_EQ(chart.Graph().NumBkCurve(), 0);
}

// Covers the two ways markers get their vertical extent: given directly through FitSegmentMarkers,
// and worked out by BeforeDrawing from the plotted or zoomed range.
TEST_F(BuildingCharts, MarkersSpanThePlottedRangeWithoutWideningIt)
{
    CBuildingDisplacementChart chart(false);
    chart.SetDoc(&doc);
    chart.SetUpChart({0, 0, -1, 1});
    Tarvex::Data::CCurveData data;
    // The values -3.2 and 7.4 give the autoscaled axis something known to enclose, so the later
    // bounds on the range can be checked.
    data.AddPoint(0, -3.2);
    data.AddPoint(30, 7.4);
    chart.Graph().SetCurve(0, data);

    // The first argument goes to the end of a boundary line that carries the label, Point(1), and
    // the second to Point(0). A curvature marker, such as index 5, takes the first argument
    // already at its Point(0). The data curve must still have its own two points afterwards.
    chart.FitSegmentMarkers(9.0, -4.0);
    EXPECT_EQ(chart.Style().GetTextStyle().angle, 90.0);
    EXPECT_EQ(Points(chart.Graph(), 0).size(), 2u);
    EXPECT_EQ(chart.Graph().BkCurve(1)->Point(0).y, -4.0);
    EXPECT_EQ(chart.Graph().BkCurve(1)->Point(1).y, 9.0);
    EXPECT_EQ(chart.Graph().BkCurve(5)->Point(0).y, 9.0);

    // Before every drawing: the lines run over the whole plotted range, the labels stand at its
    // bottom (they read upwards), and fitting again changes nothing.
    const Tarvex::Graph::SRange range = PlottedVerticalRange(chart.Graph(), chart.Style(), std::nullopt);
    for (int pass = 0; pass < 2; ++pass)
    {
        chart.BeforeDrawing(std::nullopt);
        EXPECT_EQ(PlottedVerticalRange(chart.Graph(), chart.Style(), std::nullopt), range);
    }
    EXPECT_LE(range.min, -3.2);
    EXPECT_GE(range.max, 7.4);
    // Here Point(0) is at the top and Point(1) at the bottom, the reverse of the direct call
    // above, because the label belongs to Point(1) and must stand at the bottom.
    EXPECT_EQ(chart.Graph().BkCurve(0)->Point(0).y, range.max);
    EXPECT_EQ(chart.Graph().BkCurve(0)->Point(1).y, range.min);
    EXPECT_EQ(chart.Graph().BkCurve(4)->Point(1).y, range.min);
    // A zoomed view fits them to the zoom.
    chart.BeforeDrawing(Tarvex::Graph::SRange{-1.0, 2.0});
    EXPECT_EQ(chart.Graph().BkCurve(2)->Point(0).y, 2.0);
    EXPECT_EQ(chart.Graph().BkCurve(2)->Point(1).y, -1.0);
}

// Follows the four lists of the specific chart: stage, building, offset and segment combination.
// GetDroplistContents does more than fill the texts: it also applies the selections, which is why
// the chart's selection and subtitle can be checked straight after it.
TEST_F(BuildingCharts, SpecificDisplacementChartListsAndSubtitle)
{
    CBuildingDisplacementChart chart(false);
    chart.SetDoc(&doc);
    std::vector<SDroplistTitle> titles;
    chart.GetDroplistTitles(titles);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[3].title, "Segments");
    EXPECT_EQ(titles[3].width, 3);
    EXPECT_TRUE(titles[3].dots);
    EXPECT_FALSE(titles[2].plusMinus);

    // The last entry asks for combined segments, index 1, at offset index 0, where the fixture has
    // none.
    std::vector<int> selections{0, 0, 0, 1};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[1], ::testing::ElementsAre("1: Terrace/East"));
    EXPECT_THAT(contents[2], ::testing::ElementsAre("0.000 m", "1.500 m"));
    // No combined segments at offset 0: "Combined" is not offered and the choice falls back.
    EXPECT_THAT(contents[3], ::testing::ElementsAre("Uncombined"));
    EXPECT_FALSE(chart.Selection().bCombined);

    // At offset index 1 both sets exist, so the same request is now kept, and reading the
    // selections back returns the four numbers that went in.
    selections = {0, 0, 1, 1};
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[3], ::testing::ElementsAre("Uncombined", "Combined"));
    EXPECT_TRUE(chart.Selection().bCombined);
    std::vector<int> back;
    chart.GetDroplistSelections(back);
    EXPECT_EQ(back, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(chart.Graph().GetSubTitle(), "Stage: Base Model, Specific Building 1: Terrace/East, Offset: 1.500m, Combined Segments");
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Distance (from start of sub-building) [m]");
}

// The argument counts lists from 1, so 4 means the list at titles[3], the one with dots. A list
// without a command returns 0.
TEST_F(BuildingCharts, DotsFillThePendingSelectionAndNameTheSegmentCombinationCommand)
{
    CBuildingDisplacementChart specific(false);
    specific.SetDoc(&doc);
    specific.SetUpChart({0, 0, -1, 1, -1, true});
    EXPECT_EQ(specific.OnToolbarButtonDots(3), 0);
    // The chart itself stands at offset 1, so a pending offset still at 0 shows that a list
    // without a command leaves the pending selection alone. The next call, which does return a
    // command, copies the 1.
    EXPECT_EQ(doc.pending.iOffset, 0);
    EXPECT_EQ(specific.OnToolbarButtonDots(4), Groundel::Cmd::kDataSpecificBuildingSegmentCombinations);
    EXPECT_EQ(doc.pending.iOffset, 1);
    // The chart was set up with combined segments, yet the displacement chart does not pass that
    // flag on. The interaction chart below does.
    EXPECT_FALSE(doc.pending.bCombined);

    CBuildingDamageInteractionChart interaction(false);
    interaction.SetDoc(&doc);
    interaction.SetUpChart({0, 0, -1, 1, -1, true, 0});
    EXPECT_EQ(interaction.OnToolbarButtonDots(5), 0);
    EXPECT_EQ(interaction.OnToolbarButtonDots(4), 33109);
    EXPECT_TRUE(doc.pending.bCombined);

    // The generic charts name 33110 from lists 5 (111) and 6 (112), with the transect.
    CGenericBuilding generic("Frontage");
    // Two transects are needed so that transect index 1, selected further down, exists.
    generic.AddTransect(CBuildingTransect());
    generic.AddTransect(CBuildingTransect());
    doc.model.SetGenericBuilding(1, generic);
    // The pending selection keeps what the specific charts wrote, so it is cleared before the
    // generic charts fill it.
    doc.pending = {};
    CBuildingDisplacementChart byTransect(true);
    byTransect.SetDoc(&doc);
    byTransect.SetUpChart({0, 0, 1, 0});
    EXPECT_EQ(byTransect.OnToolbarButtonDots(4), 0);
    EXPECT_EQ(byTransect.OnToolbarButtonDots(5), Groundel::Cmd::kDataGenericBuildingSegmentCombinations);
    EXPECT_EQ(doc.pending.iTransect, 1);
    CBuildingDamageInteractionChart genericInteraction(true);
    genericInteraction.SetDoc(&doc);
    // This chart has only been given its document, with no SetUpChart call, and list 6 must still
    // name its command.
    EXPECT_EQ(genericInteraction.OnToolbarButtonDots(5), 0);
    EXPECT_EQ(genericInteraction.OnToolbarButtonDots(6), 33110);
}

// A table of chart code, hint and expected action. The same hint can mean different things to
// different charts: 21 gives Base for 103 and 111 but Droplists for 107 and 108, so a change to
// one code's handling should be checked against its neighbours here.
TEST(ChartUpdates, EachKindAnswersItsHints)
{
    using E = EChartUpdate;
    const struct
    {
        int code;
        long hint;
        E action;
    } cases[] = {
        {103, 2, E::Base},        {103, 21, E::Base},       {107, 21, E::Droplists}, {107, 23, E::Base},
        {107, 2, E::Base},        {108, 2, E::Rebuild},     {108, 153, E::Rebuild},  {108, 21, E::Droplists},
        {108, 155, E::Retitle},   {108, 5, E::Ignore},      {111, 23, E::Droplists}, {111, 21, E::Base},
        {112, 23, E::Droplists},  {112, 155, E::Base},      {113, 2, E::Rebuild},    {113, 23, E::Ignore},
        {113, 155, E::Retitle},   {114, 23, E::Droplists},  {114, 2, E::Rebuild},    {114, 31, E::Ignore},
        {127, 2, E::Rebuild},     {135, 155, E::Retitle},   {131, 31, E::Ignore},    {136, 31, E::Base},
        {146, 2, E::Base},
    };
    for (const auto& c : cases)
    {
        // The code and hint are streamed into the message because a failure in a loop would
        // otherwise not say which row it came from.
        EXPECT_EQ(ChartUpdateAction(c.code, c.hint), c.action) << c.code << " hint " << c.hint;
    }
}

namespace
{
// One 20 m hogging segment of building 1 with default properties, E/G 2.6, Poisson's ratio 0.3
// and a horizontal strain of 0.0001.
class InteractionChart : public BuildingCharts
{
protected:
    // The base SetUp has to run first, since this one reads building 1 back from the model and
    // GoogleTest calls only the overriding version. Only offset index 0 is given the new 20 m
    // segment; offset index 1 keeps its three segments, which the segment-list test relies on.
    void SetUp() override
    {
        BuildingCharts::SetUp();
        CSpecificBuilding building = doc.model.GetSpecificBuilding(1);
        CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
        properties.SetPoissonsRatio(0.3);
        properties.SetEOverG(2.6);
        building.SetBuildingDamageProperties(properties);
        CBuildingDamageResult result = Segment(0, 20, ECurvature::Hogging);
        // The horizontal strain and deflection ratio are the coordinates of the result point, and
        // the category and the two extreme strains appear in the legend. All five differ, so a
        // mix-up between them would show.
        result.SetHStrain(0.0001);
        result.SetDeflectionRatio(0.0002);
        result.SetDamageCategory(2);
        result.SetMaxTensileStrain(0.0009);
        result.SetMaxCompressiveStrain(-0.0004);
        building.SetBuildingDamageResults(0, false, 0, {result});
        doc.model.SetSpecificBuilding(1, building);
    }
};
} // namespace

// Checks the four category boundaries, the segment's own strain curve and the result point, then
// how the left end of the diagram follows a large compressive strain.
TEST_F(InteractionChart, CategoryBoundariesMatchTheHandComputedDeflectionRatios)
{
    CBuildingDamageInteractionChart chart(false);
    chart.SetDoc(&doc);
    chart.SetUpChart({0, 0, -1, 0, -1, false, 0});
    ASSERT_TRUE(chart.SegmentShown());
    // Each value is 0.816667 times the tensile strain of its boundary: 0.0005 gives 0.000408333
    // and 0.003 gives 0.00245. With a length of 20, a height of 10 and E/G 2.6, the factor equals
    // 20 / 120 + 0.65.
    const double atZero[4] = {0.000408333, 0.0006125, 0.001225, 0.00245};
    for (int c = 0; c < 4; ++c)
    {
        const auto points = Points(chart.Graph(), c);
        // The 100 points form two halves of 50, which is why indices 49 and 50 both lie at zero
        // strain: one closes the compressive half and the other opens the tensile half.
        ASSERT_EQ(points.size(), 100u);
        // Starts at the compressive end, -0.003 (= -eps4 below the segment's +0.0001) ...
        EXPECT_NEAR(points[0].first, -0.003, 1e-15);
        // ... meets the axis at 0 from both sides, and ends at the category's strain.
        EXPECT_NEAR(points[49].first, 0.0, 1e-15);
        EXPECT_NEAR(points[49].second, atZero[c], 5e-10) << c;
        EXPECT_NEAR(points[50].second, atZero[c], 5e-10) << c;
        EXPECT_NEAR(points[99].second, 0.0, 1e-12) << c;
    }
    EXPECT_NEAR(Points(chart.Graph(), 2)[0].second, 0.00206449, 5e-9);
    EXPECT_NEAR(Points(chart.Graph(), 3)[0].second, 0.00445981, 5e-9);
    EXPECT_NEAR(Points(chart.Graph(), 3)[99].first, 0.003, 1e-15);
    EXPECT_EQ(chart.Graph().Curve(0)->GetName(), "Cat. 0 (Negligible) to 1 (Very Slight)");
    EXPECT_EQ(chart.Graph().Curve(3)->GetName(), "Cat. 3 (Moderate) to 4 (Severe)");
    EXPECT_EQ(chart.Graph().Curve(0)->LineStyle().Stipple(), 6);
    EXPECT_EQ(chart.Graph().Curve(4)->GetName(), "Max Strains (-0.000400) (0.000900)");
    // This curve runs the other way from the boundaries: it starts at the segment's largest
    // tensile strain, 0.0009, and finishes at the shared left end, -0.003.
    const auto own = Points(chart.Graph(), 4);
    EXPECT_NEAR(own.front().first, 0.0009, 1e-15);
    EXPECT_NEAR(own.back().first, -0.003, 1e-15);
    EXPECT_EQ(chart.Graph().Curve(5)->GetName(), "Result (0.000100, 0.000200 - Cat. 2)");
    EXPECT_THAT(Points(chart.Graph(), 5), ::testing::ElementsAre(std::pair{0.0001, 0.0002}));
    EXPECT_EQ(chart.Graph().Curve(5)->SymbolStyle().Symbol(), 5);
    EXPECT_EQ(chart.Graph().GetSubTitle(),
              "Stage: Base Model, Specific Building 1: Terrace/East, O/S: 0.000m, Uncomb. Segs., Seg. 1 (length 20.000m)");
    EXPECT_EQ(chart.Style().GetLegendWidth(), 80);

    // A horizontal strain beyond -eps4 moves the left end there.
    CSpecificBuilding building = doc.model.GetSpecificBuilding(1);
    // The building was copied out of the model, so the change takes effect only once it is put
    // back, and the chart must then be set up again. Segments are numbered from 1 in this getter
    // but from 0 in the chart selection.
    CBuildingDamageResult result = building.GetBuildingDamageResult(0, false, 0, 1);
    result.SetHStrain(-0.005);
    building.SetBuildingDamageResults(0, false, 0, {result});
    doc.model.SetSpecificBuilding(1, building);
    chart.SetUpChart({0, 0, -1, 0, -1, false, 0});
    EXPECT_NEAR(Points(chart.Graph(), 1)[0].first, -0.005, 1e-15);
}

// The legend shows the values at six places; one that rounds to zero reads "0.000000", never
// "-0.000000", while a value that shows a digit keeps its sign.
TEST_F(InteractionChart, LegendValuesThatRoundToZeroHaveNoSign)
{
    struct Case
    {
        double hStrain, ratio, compressive;
        const char* result;
        const char* own;
    };
    // The first row has tiny negatives and a negative zero, the second plain zeros, and both must
    // read the same. In the third, -0.0000004 rounds to zero and loses its sign, 0.0000006 rounds
    // up to 0.000001, and -0.0000016 becomes -0.000002 with its sign kept.
    const Case cases[] = {
        {-4e-9, -0.0, -1e-12, "Result (0.000000, 0.000000 - Cat. 2)", "Max Strains (0.000000) (0.000900)"},
        {4e-9, 0.0, 0.0, "Result (0.000000, 0.000000 - Cat. 2)", "Max Strains (0.000000) (0.000900)"},
        {-0.0000004, 0.0000006, -0.0000016, "Result (0.000000, 0.000001 - Cat. 2)",
         "Max Strains (-0.000002) (0.000900)"},
    };
    for (const Case& c : cases)
    {
        CSpecificBuilding building = doc.model.GetSpecificBuilding(1);
        // Only three values change per row; the category 2 and the tensile strain 0.0009 stay from
        // the fixture, which is why they are the same in every expected text.
        CBuildingDamageResult result = building.GetBuildingDamageResult(0, false, 0, 1);
        result.SetHStrain(c.hStrain);
        result.SetDeflectionRatio(c.ratio);
        result.SetMaxCompressiveStrain(c.compressive);
        building.SetBuildingDamageResults(0, false, 0, {result});
        doc.model.SetSpecificBuilding(1, building);
        CBuildingDamageInteractionChart chart(false);
        chart.SetDoc(&doc);
        chart.SetUpChart({0, 0, -1, 0, -1, false, 0});
        EXPECT_EQ(chart.Graph().Curve(5)->GetName(), c.result) << c.hStrain;
        EXPECT_EQ(chart.Graph().Curve(4)->GetName(), c.own) << c.hStrain;
    }
}

// A segment index past the end is reported in the subtitle, and the chart then fails the export
// filter for damage category.
TEST_F(InteractionChart, WithoutTheSegmentTheSubtitleSaysSoAndNothingIsDrawn)
{
    CBuildingDamageInteractionChart chart(false);
    chart.SetDoc(&doc);
    // The chart is first set up with an existing segment so that it holds curves. The count of
    // zero after the second call then proves that they were removed, not merely that none were
    // added.
    chart.SetUpChart({0, 0, -1, 0, -1, false, 0});
    chart.SetUpChart({0, 0, -1, 0, -1, false, 3});
    EXPECT_FALSE(chart.SegmentShown());
    EXPECT_EQ(chart.Graph().NumCurve(), 0);
    EXPECT_THAT(chart.Graph().GetSubTitle(),
                ::testing::EndsWith(", Uncomb. Segs., All vertical displacements are less than the limit sensitivity."));
    ChartExportFilter filter;
    filter.bIgnoreBuildingBelow = true;
    EXPECT_FALSE(chart.MeetsExportFilter(filter));
}

// Checks that the segment list follows the offset, and that the export filter treats its category
// as a minimum.
TEST_F(InteractionChart, SegmentListAndExportFilterFollowTheCategory)
{
    CBuildingDamageInteractionChart chart(false);
    chart.SetDoc(&doc);
    // The entries are stage, building, offset, combination and segment. Offset index 1 has three
    // segments, so segment index 7 is out of range and is written back as 0 in the caller's
    // vector.
    std::vector<int> selections{0, 0, 1, 0, 7};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[4], ::testing::ElementsAre("1", "2", "3"));
    EXPECT_EQ(selections[4], 0);
    selections = {0, 0, 0, 0, 0};
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[4], ::testing::ElementsAre("1"));
    ChartExportFilter filter;
    EXPECT_TRUE(chart.MeetsExportFilter(filter));
    filter.bIgnoreBuildingBelow = true;
    filter.bIgnoreAllZero = true;
    // The segment has category 2, so minimum categories 1 and 2 let the chart through and 3
    // rejects it. The all-zero filter is switched on as well, and these curves must not trip it.
    for (int category : {1, 2, 3})
    {
        filter.iDamageCategory = category;
        EXPECT_EQ(chart.MeetsExportFilter(filter), category <= 2) << category;
    }
}

namespace
{
// Generic building 1 with three transects 5 m apart, L/H 1 and 2, one vertical offset.
class GenericBuildingCharts : public ::testing::Test
{
protected:
    // Each transect gets different segment counts at its two L/H levels, one at the first and
    // three at the second, so a count in a test tells which level a chart has read.
    void SetUp() override
    {
        CGenericBuilding building("Frontage");
        building.SetInterval(5.0);
        building.SetLOverH({1.0, 2.0});
        CBuildingDamageProperties properties;
        properties.SetVerticalOffsets({0.5});
        properties.SetPoissonsRatio(0.3);
        building.SetBuildingDamageProperties(properties);
        const double settlement[3] = {0.004, 0.012, -0.001}; // positive downwards
        const double tensile[3] = {0.0002, 0.0007, 0.0};
        for (int t = 0; t < 3; ++t)
        {
            CBuildingTransect transect;
            transect.ResizeVerticalMovementResults(1, 1, 2);
            transect.SetVerticalMovementResult(0, 0, 1, ChartTest::Movement(0, 0, settlement[t]));
            // The second point moves half as far as the first, so each transect has a distinct
            // largest and smallest value. For the negative settlement the order turns round:
            // -0.0005 is larger than -0.001.
            transect.SetVerticalMovementResult(0, 0, 2, ChartTest::Movement(0, 0, settlement[t] / 2));
            CBuildingDamageResult one = Segment(0, 10, ECurvature::Hogging);
            one.SetMaxTensileStrain(tensile[t]);
            transect.SetBuildingDamageResults(0, false, 0, 0, {one});
            CBuildingDamageResult a = Segment(0, 10, ECurvature::Hogging);
            a.SetHStrain(0.0001);
            transect.SetBuildingDamageResults(0, false, 0, 1, {a, Segment(10, 14, ECurvature::Sagging), Segment(14, 20, ECurvature::Hogging)});
            building.AddTransect(transect);
        }
        doc.model.SetGenericBuilding(1, building);
    }
    CChartDocument doc;
};
} // namespace

// The generic interaction chart has seven lists, adding transect and L/H to those of the specific
// one.
TEST_F(GenericBuildingCharts, DamageInteractionReadsTheChosenLevelWithHeightFromLOverH)
{
    CBuildingDamageInteractionChart chart(true);
    chart.SetDoc(&doc);
    // The entries are stage, building, transect, offset, L/H level, combination and segment.
    // Transect index 2 lies at 2 x 5 m, hence 10.000m, and L/H index 1 is the ratio 2.
    std::vector<int> selections{0, 0, 2, 0, 1, 0, 0};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    ASSERT_EQ(contents.size(), 7u);
    EXPECT_THAT(contents[2], ::testing::ElementsAre("0.000m", "5.000m", "10.000m"));
    EXPECT_THAT(contents[3], ::testing::ElementsAre("0.500m"));
    EXPECT_THAT(contents[4], ::testing::ElementsAre("1.000", "2.000"));
    // The Segment list counts the L/H level the diagram reads.
    EXPECT_THAT(contents[6], ::testing::ElementsAre("1", "2", "3"));
    EXPECT_EQ(chart.Graph().GetSubTitle(), "Stage: Base Model, Generic Building 1: Frontage, Transect 3: 10.000m, O/S: "
                                           "0.500m, L/H 2.000, Uncomb. Segs., Seg. 1 (length 10.000m)");
    // L/H 2 of a 10 m segment: H = 5 m.
    const CBuildingDamageProperties& p = doc.model.GetGenericBuilding(1).GetBuildingDamageProperties();
    const auto h = ECurvature::Hogging;
    // The expected value comes from the solver itself, so this checks the arguments the chart
    // passes, above all the height of 5, and not the formula. The strain 0.0005 is the one for
    // curve 0, and the 0.0 matches point 50, where the tensile half begins at zero horizontal
    // strain.
    const double expected = Tarvex::GroundelSolver::TensionZoneDeflectionRatio(10.0, 5.0, p.GetEOverG(), 0.3, p.GetNAFromTensionEdge(h, 5.0),
                                                                       p.GetStrainFromNA(h, 5.0), p.GetI(h, 5.0), 0.0005, 0.0, h);
    EXPECT_NEAR(Points(chart.Graph(), 0)[50].second, expected, 1e-15);
    selections[4] = 0;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[6], ::testing::ElementsAre("1"));
}

// This chart has no L/H list, so it must settle on a level itself. Three markers mean one segment,
// its start, end and curvature label, and so the first level; the three segments of the second
// would give seven.
TEST_F(GenericBuildingCharts, ByTransectDisplacementChartMarksTheFirstLevelsSegments)
{
    CBuildingDisplacementChart chart(true);
    chart.SetDoc(&doc);
    std::vector<int> selections{0, 0, 1, 0, 0};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_EQ(contents.size(), 5u);
    EXPECT_EQ(chart.Graph().NumBkCurve(), 3); // one segment on L/H level 1
    EXPECT_EQ(chart.Graph().GetSubTitle(),
              "Stage: Base Model, Generic Building 1: Frontage, Transect 2: 5.000m, Offset: 0.500m, Uncombined Segments");
    EXPECT_EQ(chart.Graph().Curve(1)->GetName(), "Horizontal Displacement\n(along transect)");
}

// Checks that results are reduced to one value per transect, converted to the chosen unit and
// placed at 0, 5 and 10 m.
TEST_F(GenericBuildingCharts, ByBuildingChartsPlotOnePointPerTransectAtItsChainage)
{
    doc.Use(Tarvex::dimDisplacement, "mm");
    CGenericBuildingByBuildingDisplacementChart displacement;
    displacement.SetDoc(&doc);
    displacement.SetUpChart({0, 0, -1, 0});
    // Settlement positive downwards: the largest vertical displacement of each transect is the
    // Max curve, the smallest the Min curve, neither negated.
    EXPECT_THAT(Points(displacement.Graph(), 0),
                ::testing::ElementsAre(std::pair{0.0, 4.0}, std::pair{5.0, 12.0}, std::pair{10.0, -0.5}));
    EXPECT_THAT(Points(displacement.Graph(), 1),
                ::testing::ElementsAre(std::pair{0.0, 2.0}, std::pair{5.0, 6.0}, std::pair{10.0, -1.0}));
    EXPECT_EQ(displacement.Graph().Curve(1)->LineStyle().Stipple(), 3);
    EXPECT_EQ(displacement.Style().Abscissa().GetLabel(), "Chainage (along generic building) [m]");

    // The largest tensile strain is plotted as stored (tension positive), in per cent when asked.
    doc.Use(Tarvex::dimFactor, "%");
    CGenericBuildingByBuildingMaxTensileStrainChart strain;
    strain.SetDoc(&doc);
    strain.SetUpChart({0, 0, -1, 0});
    const auto points = Points(strain.Graph(), 0);
    ASSERT_EQ(points.size(), 3u);
    // The stored 0.0002 is a plain ratio, so in per cent it becomes 0.02, and 0.0007 becomes 0.07.
    EXPECT_NEAR(points[0].second, 0.02, 1e-12);
    EXPECT_NEAR(points[1].second, 0.07, 1e-12);
    EXPECT_EQ(points[2].second, 0.0);
    EXPECT_EQ(strain.Style().Ordinate().GetLabel(), "Max. Tensile Strain [%]");
    ChartExportFilter filter;
    filter.bIgnoreAllZero = true;
    // The third transect is zero but the first two are not, and one non-zero value is enough to
    // pass the all-zero filter.
    EXPECT_TRUE(strain.MeetsExportFilter(filter));
    strain.SetUpChart({1 /* no such stage: the base model */, 0, -1, 0});
    EXPECT_EQ(strain.Selection().iStage, 0);
}
