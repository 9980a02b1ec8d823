// The specific-utility charts: curves, criterion lines, styles, axes and export rules.

#include "ChartFixture.h"

#include "groundel/core/charts/SpecificUtilityCharts.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Groundel::Charts;
using ChartTest::CChartDocument;
using ChartTest::Points;

namespace
{
// Takes the strains in microstrain and stores them as plain ratios, so -60 becomes -60e-6; the
// charts scale them back for display. Location and radius go in unchanged, in metres, and an
// infinite radius stands for a straight pipe.
CUtilityStrain Strain(double location, double axial, double flexural, double radius)
{
    CUtilityStrain s;
    s.SetLocation(location);
    s.SetAxialStrain(axial * 1e-6);
    s.SetFlexuralStrain(flexural * 1e-6);
    s.SetRadiusofCurvature(radius);
    return s;
}

// One utility with criteria 1 whose levels each test sets; strains at 0, 10 and 20 m.
class UtilityCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSpecificUtility utility("Water main");
        utility.SetSubUtilityName("West");
        utility.SetCriteria(1);
        // The three points are chosen to cover both signs of combined strain: compression governs
        // at 0 m, tension at 10 m and 20 m. The point at 10 m is also straight, which gives the
        // radius chart its capped value and the curvature chart its zero.
        utility.SetUtilityStrain(0, 1, Strain(0, -60, 20, 400));
        utility.SetUtilityStrain(0, 2, Strain(10, 35, 20, std::numeric_limits<double>::infinity()));
        utility.SetUtilityStrain(0, 3, Strain(20, 10, 5, 1000));
        doc.model.SetSpecificUtility(1, utility);
        // An empty change stores the plain default criteria, so a test that never calls
        // SetCriteria still has a valid set under number 1.
        SetCriteria([](CAcceptanceCriteria&) {});
    }
    // Starts from the default values on every call and overwrites criteria set 1. Changes
    // therefore don't add up between calls: a test that calls this twice must repeat any earlier
    // setting it still wants.
    template <class F>
    void SetCriteria(F&& change)
    {
        CAcceptanceCriteria criteria;
        criteria.DefaultValues();
        change(criteria);
        doc.model.SetAcceptanceCriteria(1, criteria);
    }
    // Links the chart to the document and then sets it up for stage 0 and the first utility. The
    // second index counts from 0 while the model numbers utilities from 1, so {0, 0} shows utility
    // 1. Criteria and units must be set before this call, and a chart can be opened again to pick
    // up new ones. The chart comes back by reference so that a check can be chained on it.
    template <class Chart>
    Chart& Open(Chart& chart)
    {
        chart.SetDoc(&doc);
        chart.SetUpChart({0, 0});
        return chart;
    }
    // Belongs to the fixture, which is built anew for each test, so units, stages and criteria set
    // in one test don't reach the next. It also outlives the charts declared in the test bodies,
    // which are given its address.
    CChartDocument doc;
};
} // namespace

TEST_F(UtilityCharts, StrainKindsChooseTheirCurvesWithARunningStyleNumber)
{
    // With the tension limit off, its slot stays in the graph but holds no curve. That shows slots
    // are fixed by kind while style numbers run on over the curves present: for kind 5 the
    // compressive limit sits in slot 3 but has number 3, not 4.
    SetCriteria([](CAcceptanceCriteria& c) { c.SetAllowableStrain_Tension_Used(false); });
    const struct
    {
        int kind;
        std::vector<std::string> names; // by slot, "" for an empty slot
        // The 0 against an empty slot is a filler that keeps the two lists aligned; the loop skips
        // it before comparing.
        std::vector<int> numbers;
    } cases[] = {
        {3, {"Axial Strain (factored)"}, {1}},
        {4, {"Flexural Strain in Tension (factored)", "Flexural Strain in Compression (factored)"}, {1, 2}},
        {5, {"Combined Tensile Strain (factored)", "Combined Compressive Strain (factored)", "", "Allowable Compressive Strain"}, {1, 2, 0, 3}},
        {6,
         {"Axial Strain (factored)", "Flexural Strain in Tension (factored)", "Flexural Strain in Compression (factored)",
          "Combined Tensile Strain (factored)", "Combined Compressive Strain (factored)", "", "Allowable Compressive Strain"},
         {1, 2, 3, 4, 5, 0, 6}},
    };
    for (const auto& c : cases)
    {
        CSpecificUtilityStrainChart chart(c.kind);
        Open(chart);
        // The four strain kinds 3 to 6 map to chart codes 119 to 122.
        EXPECT_EQ(chart.Code(), 116 + c.kind);
        EXPECT_EQ(chart.Style().GetLegendWidth(), 90);
        EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Strain (microstrain)");
        EXPECT_EQ(chart.Graph().GetSubTitle(), "Stage: Base Model, Specific Utility 1: Water main/West");
        // The count includes empty slots, so kind 5 gives four with only three curves. It is an
        // assertion because the slots are indexed next.
        ASSERT_EQ(chart.Graph().NumCurve(), static_cast<int>(c.names.size())) << c.kind;
        for (std::size_t slot = 0; slot < c.names.size(); ++slot)
        {
            const auto* curve = chart.Graph().Curve(static_cast<int>(slot));
            if (c.names[slot].empty())
            {
                EXPECT_EQ(curve, nullptr);
                continue;
            }
            // Stops the test here if the curve is absent, since the next lines dereference it.
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->GetName(), c.names[slot]);
            EXPECT_EQ(curve->LineStyle().Number(), c.numbers[slot]);
        }
    }
}

TEST_F(UtilityCharts, CombinedStrainsAreClippedAtZeroAndCompressionPlotsBelow)
{
    CSpecificUtilityStrainChart chart(CSpecificUtilityStrainChart::kCombined);
    Open(chart);
    // Tensile -60 + 20 = -40 -> 0; compressive 35 - 20 = +15 -> 0.
    EXPECT_THAT(Points(chart.Graph(), 0), ::testing::ElementsAre(std::pair{0.0, 0.0}, std::pair{10.0, 55.0},
                                                                 std::pair{20.0, 15.0}));
    // Compression is axial minus flexural: -60 - 20 = -80 at 0 m, and 10 - 5 = +5 at 20 m, which
    // is clipped to 0.
    EXPECT_THAT(Points(chart.Graph(), 1), ::testing::ElementsAre(std::pair{0.0, -80.0}, std::pair{10.0, 0.0},
                                                                 std::pair{20.0, 0.0}));
    // The allowable compressive strain is held as a positive number and drawn negated, so the
    // default of 1200 lies below the axis on the same side as the compressive curve.
    EXPECT_EQ(Points(chart.Graph(), 3).front().second, -1200.0);
    EXPECT_EQ(chart.Graph().Curve(3)->LineStyle().Stipple(), 3);
}

TEST_F(UtilityCharts, StrainExportComparesCombinedStrainsWithAllowableLimitsOnly)
{
    CSpecificUtilityStrainChart combined(CSpecificUtilityStrainChart::kCombined);
    CSpecificUtilityStrainChart axial(CSpecificUtilityStrainChart::kAxial);
    ChartExportFilter filter;
    filter.bIgnoreUtilityRailBelow = true;
    filter.iCriterion = 0; // threshold: strains have none
    EXPECT_FALSE(Open(combined).MeetsExportFilter(filter));
    filter.iCriterion = 1;
    // The largest combined tensile strain is 35 + 20 = 55 at 10 m. A limit of 55 passes and 56
    // does not, which fixes the comparison as "at or over". The compressive peak of 80 stays well
    // under its default limit of 1200 and so can't decide the result.
    SetCriteria([](CAcceptanceCriteria& c) { c.SetAllowableStrain_Tension(55); });
    EXPECT_TRUE(Open(combined).MeetsExportFilter(filter));
    SetCriteria([](CAcceptanceCriteria& c) { c.SetAllowableStrain_Tension(56); });
    EXPECT_FALSE(Open(combined).MeetsExportFilter(filter));
    // The axial chart ignores the criteria and follows "All values zero".
    EXPECT_TRUE(Open(axial).MeetsExportFilter(filter));
    filter.bIgnoreAllZero = true;
    // Still written, because the axial strains of -60, 35 and 10 are not zero.
    EXPECT_TRUE(Open(axial).MeetsExportFilter(filter));
}

TEST_F(UtilityCharts, RadiusAxisTopsAtThreeTimesTheCriterionAndStraightPipesSitAtTheCap)
{
    CSpecificUtilityRadiusOfCurvatureChart chart;
    SetCriteria([](CAcceptanceCriteria& c)
                {
                    c.SetRAD_Limit(200);
                    c.SetRAD_Threshold(500);
                });
    Open(chart);
    EXPECT_FALSE(chart.Style().Ordinate().GetAutoscale());
    // Three times the limit of 200, not the threshold of 500, which would give 1500. The axis is
    // fixed because the straight pipe's 1e13 would flatten the other points under autoscale.
    EXPECT_DOUBLE_EQ(chart.Style().Ordinate().GetAxisMax(), 600.0);
    EXPECT_THAT(Points(chart.Graph(), 0), ::testing::ElementsAre(std::pair{0.0, 400.0}, std::pair{10.0, 1e13},
                                                                 std::pair{20.0, 1000.0}));
    EXPECT_EQ(Points(chart.Graph(), 1).front().second, 200.0);
    EXPECT_EQ(Points(chart.Graph(), 2).front().second, 500.0);

    SetCriteria([](CAcceptanceCriteria& c)
                {
                    // Both flags must be cleared here, since SetCriteria has gone back to the
                    // defaults.
                    c.SetRAD_Limit_Used(false);
                    c.SetRAD_Threshold_Used(false);
                });
    Open(chart);
    // With no limit in use there is nothing to multiply, and the axis falls back to a fixed top of
    // 10000.
    EXPECT_DOUBLE_EQ(chart.Style().Ordinate().GetAxisMax(), 10000.0);
    EXPECT_EQ(chart.Graph().NumCurve(), 1); // the limit lines of the earlier set-up are gone
}

TEST_F(UtilityCharts, StraightPipeIsNotExportedUnderAllValuesZeroInAnyLengthUnit)
{
    CSpecificUtility straight("Straight");
    straight.SetCriteria(1);
    straight.SetUtilityStrain(0, 1, Strain(0, 0, 0, std::numeric_limits<double>::infinity()));
    straight.SetUtilityStrain(0, 2, Strain(5, 0, 0, std::numeric_limits<double>::infinity()));
    doc.model.SetSpecificUtility(2, straight);
    ChartExportFilter filter;
    filter.bIgnoreAllZero = true;
    // The straight-pipe cap has to be recognised as "zero" whatever the display unit; a cap scaled
    // with the unit but compared with an unscaled one would let the chart through.
    for (const char* unit : {"m", "mm", "ft"})
    {
        doc.Use(Tarvex::dimLength, unit);
        CSpecificUtilityRadiusOfCurvatureChart chart;
        chart.SetDoc(&doc);
        // The second index is 1 for utility number 2, the straight one.
        chart.SetUpChart({0, 1});
        EXPECT_FALSE(chart.MeetsExportFilter(filter)) << unit;
        // The same chart object is set up again for the first utility, whose radii of 400 and 1000
        // are real values. This shows that the refusal above comes from the data and not from the
        // filter as such.
        chart.SetUpChart({0, 0});
        EXPECT_TRUE(chart.MeetsExportFilter(filter)) << unit;
    }
}

TEST_F(UtilityCharts, CurvatureFollowsItsOwnUnit)
{
    doc.Use(Tarvex::dimLength, "mm");
    CSpecificUtilityCurvatureChart chart;
    Open(chart);
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Curvature [1/mm]");
    // Curvature is the reciprocal of the radius, scaled by 1e-3 from per metre to per millimetre:
    // 1/400 gives 2.5e-6 and 1/1000 gives 1e-6. An infinite radius gives exactly 0. Distances
    // scale the other way, so 10 m becomes 10000.
    EXPECT_THAT(Points(chart.Graph(), 0), ::testing::ElementsAre(std::pair{0.0, 1.0 / 400 * 1e-3}, std::pair{10000.0, 0.0},
                                                                 std::pair{20000.0, 1e-6}));
    // The criterion is held as a radius and inverted like the results: 25000 m gives 4e-8 per
    // millimetre. The tolerance is far below that value, so the check still has force.
    EXPECT_NEAR(Points(chart.Graph(), 1).front().second, 1.0 / 25000 * 1e-3, 1e-15);
}

TEST_F(UtilityCharts, RotationsAreInDegreesWhateverTheAngleUnit)
{
    // This is a local copy, so the results added below reach the chart only once the utility is
    // stored again.
    CSpecificUtility utility = doc.model.GetSpecificUtility(1);
    CPulloutAndRotation second;
    second.SetLocation(12);
    second.SetRotation(0.002);
    CPulloutAndRotation first;
    first.SetLocation(3);
    first.SetRotation(-0.001);
    // The point at 12 m goes in ahead of the one at 3 m on purpose, so that the chart must sort by
    // distance to pass.
    utility.SetPulloutAndRotation(0, 1, 1, second);
    utility.SetPulloutAndRotation(0, 2, 1, first);
    doc.model.SetSpecificUtility(1, utility);
    SetCriteria([](CAcceptanceCriteria& c) { c.SetRotation_Limit_Used(false); });

    // The rotations are stored in radians, and both passes expect the same label and numbers, so
    // the document's angle unit must have no effect.
    for (const char* unit : {"rad", "\u00B0"})
    {
        doc.Use(Tarvex::dimAngle, unit);
        CSpecificUtilityRotationChart chart;
        Open(chart);
        EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Rotation [\u00B0]");
        const auto rotation = Points(chart.Graph(), 0); // both iterations, in order of distance
        ASSERT_EQ(rotation.size(), 2u);
        EXPECT_EQ(rotation[0].first, 3.0);
        EXPECT_NEAR(rotation[0].second, -0.001 * 180 / std::numbers::pi, 1e-12);
        EXPECT_NEAR(rotation[1].second, 0.002 * 180 / std::numbers::pi, 1e-12);
        EXPECT_EQ(chart.Graph().Curve(1), nullptr);
        const auto* threshold = chart.Graph().Curve(2);
        ASSERT_NE(threshold, nullptr);
        EXPECT_EQ(threshold->GetName(), "Rotation Threshold");
        // The unused limit leaves slot 1 empty and takes no number, so the threshold in slot 2 is
        // number 2. The pull-out chart behaves differently and keeps its numbers fixed.
        EXPECT_EQ(threshold->LineStyle().Number(), 2);
        // The rotation criterion is already in degrees and is drawn without conversion, unlike the
        // results.
        EXPECT_EQ(threshold->GetY(1), 0.025);

        // The criterion index is left at its default, which selects the threshold; 1 selects the
        // limit.
        ChartExportFilter filter;
        filter.bIgnoreUtilityRailBelow = true;
        EXPECT_TRUE(chart.MeetsExportFilter(filter)); // 0.115 degrees passes 0.025
        filter.iCriterion = 1;
        EXPECT_FALSE(chart.MeetsExportFilter(filter)); // the limit is not used
    }
}

TEST_F(UtilityCharts, StageWithoutResultsGivesEmptyCurvesAndNoCrash)
{
    doc.AddStages(2);
    // Runs through all nine specific-utility kinds, since each gathers its points in its own way
    // and must cope with a stage that has none.
    for (int code = 116; code <= 124; ++code)
    {
        auto chart = CreateChart(code);
        ASSERT_NE(chart, nullptr);
        chart->SetDoc(&doc);
        // Results were stored for stage 0 only, so stage 2 has nothing to plot. The criterion
        // lines must be empty too, as the loop over every slot shows.
        chart->SetUpChart({2, 0});
        for (int slot = 0; slot < chart->Graph().NumCurve(); ++slot)
        {
            EXPECT_TRUE(Points(chart->Graph(), slot).empty()) << code << " " << slot;
        }
        ChartExportFilter filter;
        filter.bIgnoreAllZero = true;
        EXPECT_FALSE(chart->MeetsExportFilter(filter)) << code;
    }
}

TEST_F(UtilityCharts, PulloutKindsKeepTheirStyleNumbersAndCriteriaConvertToTheDisplacementUnit)
{
    CSpecificUtility utility = doc.model.GetSpecificUtility(1);
    // Only the location is set, so the joint gives the curves a point to draw at 6 m while its
    // pull-outs stay zero.
    CPulloutAndRotation joint;
    joint.SetLocation(6);
    utility.SetPulloutAndRotation(0, 1, 1, joint);
    doc.model.SetSpecificUtility(1, utility);
    doc.Use(Tarvex::dimDisplacement, "mm");
    SetCriteria([](CAcceptanceCriteria& c) { c.SetPullout_Limit_Used(false); });
    CSpecificUtilityPulloutChart chart;
    Open(chart);
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(),
              "Distance (from start of sub-utility) [m]\nNote: Total pullout ignores the axial component where this "
              "is negative (i.e. compression).");
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Pullout [mm]");
    // Here the style number is the slot plus one, whether or not the slots before it are filled:
    // the threshold in slot 4 keeps number 5 although the limit in slot 3 is missing.
    const struct
    {
        int slot;
        const char* name;
        int n;
        int stipple;
    } cases[] = {{0, "Axial Pullout (factored)", 1, 4},
                 {1, "Flexural Pullout (factored)", 2, 4},
                 {2, "Total Pullout (factored)", 3, 1},
                 {4, "Total Pullout Threshold", 5, 4}};
    for (const auto& c : cases)
    {
        const auto* curve = chart.Graph().Curve(c.slot);
        ASSERT_NE(curve, nullptr) << c.name;
        EXPECT_EQ(curve->GetName(), c.name);
        EXPECT_EQ(curve->LineStyle().Number(), c.n);
        EXPECT_EQ(curve->LineStyle().Stipple(), c.stipple);
    }
    EXPECT_EQ(chart.Graph().Curve(3), nullptr);
    // A criterion line has a point at each result location, so a single joint gives a single
    // point. Only the ordinate is in millimetres; the distance stays in metres.
    EXPECT_THAT(Points(chart.Graph(), 4), ::testing::ElementsAre(std::pair{6.0, 100.0})); // 0.1 m

    ChartExportFilter filter;
    filter.bIgnoreAllZero = true;
    EXPECT_FALSE(chart.MeetsExportFilter(filter)); // no pull-out at all
    filter.bIgnoreUtilityRailBelow = true;
    filter.iCriterion = 1;
    EXPECT_FALSE(chart.MeetsExportFilter(filter)); // the limit is not in use
}

// The bulk export's rules for the specific-utility kinds, tested on curves set directly
// (displacements in millimetres, lengths in metres): the curve each kind tests, signed or
// absolute comparisons against its own criterion in display units, and its zero test.
TEST_F(UtilityCharts, ExportFilterTestsEachKindsOwnCurveAgainstItsOwnCriterion)
{
    // Each limit is on and each threshold off, so a threshold case must be refused however large
    // its value. The units differ: pull-out is in metres (0.01 is compared as 10 mm), rotation in
    // degrees, radius in metres and strain in microstrain. The radius limit of 200 also serves the
    // curvature chart, as 1/200 = 0.005.
    SetCriteria(
        [](CAcceptanceCriteria& c)
        {
            c.SetPullout_Limit(0.01);
            c.SetPullout_Limit_Used(true);
            c.SetPullout_Threshold_Used(false);
            c.SetRotation_Limit(1.0);
            c.SetRotation_Limit_Used(true);
            c.SetRotation_Threshold_Used(false);
            c.SetRAD_Limit(200.0);
            c.SetRAD_Limit_Used(true);
            c.SetRAD_Threshold_Used(false);
            c.SetAllowableStrain_Tension(100.0);
            c.SetAllowableStrain_Tension_Used(true);
            c.SetAllowableStrain_Compression(300.0);
            c.SetAllowableStrain_Compression_Used(true);
        });
    doc.Use(Tarvex::dimDisplacement, "mm");
    // The export option that a case switches on: the zero test, or the criterion test with the
    // limit or the threshold.
    enum EOption
    {
        kZero,
        kLimit,
        kThreshold,
    };
    struct Case
    {
        int code;
        EOption option;
        // Slots not listed get no curve from the case. Several cases fill a slot the kind should
        // ignore, such as a criterion line or a single component, to show that it doesn't affect
        // the outcome.
        std::vector<std::pair<int, double>> points; // slot, ordinate
        bool written;
    };
    // The ordinate that the radius chart gives a straight pipe.
    const double cap = 1e13;
    const Case cases[] = {
        // Displacements: four curves, the damage option ignored.
        {116, kZero, {{3, 0.5}}, true},
        {116, kZero, {{4, 0.5}}, false},
        {116, kLimit, {{0, 0.0}}, true},
        // Rotation: absolute value against the stored degrees; a threshold not in use.
        {117, kLimit, {{0, -1.2}}, true},
        {117, kLimit, {{0, 0.8}, {1, 5.0}}, false},
        {117, kThreshold, {{0, 50.0}}, false},
        {117, kZero, {{1, 5.0}}, false},
        // Pull-out: the total curve, signed, against the limit in millimetres.
        {118, kLimit, {{2, 10.0}}, true},
        {118, kLimit, {{2, -15.0}}, false},
        {118, kLimit, {{0, 50.0}, {1, 50.0}, {2, 9.0}}, false},
        {118, kZero, {{0, 5.0}}, false},
        // Radius: at or under the limit; zero when below 1e-5 or at the straight-pipe cap.
        {123, kLimit, {{0, 200.0}}, true},
        {123, kLimit, {{0, 201.0}}, false},
        {123, kZero, {{0, 0.000001}}, false},
        {123, kZero, {{0, 50.0}}, true},
        // Curvature: at or over the limit (1/200 per metre).
        {124, kLimit, {{0, 0.005}}, true},
        {124, kLimit, {{0, -0.05}}, false},
        {124, kZero, {{0, 0.00002}}, true},
        // Strains: combined kinds test their combined curves against the allowable strains,
        // tension first, then compression by its absolute value.
        {121, kLimit, {{1, -300.0}}, true},
        {121, kLimit, {{0, 99.0}, {1, -299.0}, {2, 1000.0}}, false},
        {122, kLimit, {{3, 100.0}}, true},
        {122, kLimit, {{0, 5000.0}, {4, -10.0}}, false},
        {119, kLimit, {{0, 0.0}}, true},
        {120, kZero, {{1, 0.5}}, true},
        {122, kZero, {{5, 100.0}, {6, -300.0}}, false},
    };
    for (const Case& c : cases)
    {
        auto chart = CreateChart(c.code);
        ASSERT_NE(chart, nullptr);
        chart->SetDoc(&doc);
        // Set-up comes first because it ties the chart to the utility whose criteria the filter
        // uses. The plotted results then make way for the case's own points.
        chart->SetUpChart({0, 0});
        chart->Graph().DeleteCurve(0);
        for (const auto& [slot, y] : c.points)
        {
            // The other point holds what the kind counts as zero.
            Tarvex::Data::CCurveData curve;
            // The radius needs the cap here because 0 would lie under any limit and pass the "at
            // or under" test by itself. For the other kinds a value at or near zero can't reach a
            // limit.
            curve.AddPoint(0.0, c.code == 123 ? cap : (c.code == 124 ? 1e-11 : 0.0));
            curve.AddPoint(1.0, y);
            chart->Graph().SetCurve(slot, curve);
        }
        ChartExportFilter filter;
        // Exactly one of the two options is on in each case, so a result can be put down to a
        // single rule.
        filter.bIgnoreAllZero = c.option == kZero;
        filter.bIgnoreUtilityRailBelow = c.option != kZero;
        filter.iCriterion = c.option == kThreshold ? 0 : 1;
        // The loop variable is a reference into the array, so the subtraction gives the index of
        // the failing case.
        EXPECT_EQ(chart->MeetsExportFilter(filter), c.written) << "code " << c.code << ", case " << (&c - cases);
    }
}
