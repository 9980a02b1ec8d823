// The rail-track charts and the generic-utility charts: values, criterion lines with their
// style numbers, labels, and the export rules, on small hand-made results.

#include "ChartFixture.h"

#include "groundel/core/charts/GenericUtilityCharts.h"
#include "groundel/core/charts/RailCharts.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

using namespace Groundel::Charts;
using ChartTest::CChartDocument;
using ChartTest::Points;

namespace
{
// Cant is derived from the two rail movements, right minus left, so that the three values agree:
// -0.004 and -0.003 give 0.001. Only the short-base twist is set.
CRailTrack::SRailResult RailPoint(double chainage, double twistShort, double left, double right)
{
    CRailTrack::SRailResult r;
    r.m_dChainage = chainage;
    r.m_dTwist[0] = twistShort;
    r.m_dCant = right - left;
    r.m_CantPoints[0].SetZdisplacement(left);
    r.m_CantPoints[1].SetZdisplacement(right);
    return r;
}

// Track 1 with criteria 1 (short base 3.5 m, limit 0.015, threshold 0.01), results at 0, 10, 20 m.
class RailCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CRailAcceptanceCriteria criteria("Plain line");
        criteria.DefaultValues();
        // The track refers to its criteria by number, so the number stored here and the one given
        // to SetCriteria must stay the same.
        doc.model.SetRailAcceptanceCriteria(1, criteria);
        CRailTrack track("Up line");
        track.SetSubRailTrackName("North");
        track.SetCriteria(1);
        // Given out of chainage order on purpose (20, 0, 10): the curves expected below run from 0
        // to 20, which shows that the results get sorted.
        track.SetResults(0, {RailPoint(20, 0.0, -0.004, -0.003), RailPoint(0, 0.0, -0.005, -0.001),
                             RailPoint(10, 0.002, -0.002, 0.0)});
        doc.model.SetRailTrack(1, track);
        doc.Use(Tarvex::dimDisplacement, "mm");
    }
    CChartDocument doc;
};
} // namespace

TEST_F(RailCharts, ShortBaseTwistIsTheTwistOverItsBaseBetweenLimitAndThresholdLines)
{
    // The number picks the criterion: 1 is the short-base twist, 0 is the cant.
    CRailTrackCriterionChart chart(1);
    chart.SetDoc(&doc);
    chart.SetUpChart({0, 0});
    EXPECT_EQ(chart.Code(), 148);
    EXPECT_EQ(chart.Style().Ordinate().GetLabel(), "Twist (short base) [mm per 3.500m]");
    EXPECT_EQ(chart.Style().Abscissa().GetLabel(), "Chainage (from start of rail track) [m]");
    EXPECT_EQ(chart.Style().GetLegendWidth(), 80);
    EXPECT_EQ(chart.Graph().GetSubTitle(), "Stage: Base Model, Rail Track 1: Up line/North");
    const auto twist = Points(chart.Graph(), 0);
    ASSERT_EQ(twist.size(), 3u);
    EXPECT_EQ(twist[0].first, 0.0);
    // The result is a twist per metre and is multiplied by the base: 0.002 x 3.5 m = 0.007 m, or 7
    // mm. The limit of 0.015 is already a movement over the base and plots as 15 mm without that
    // factor.
    EXPECT_NEAR(twist[1].second, 7.0, 1e-9);
    // Limits are drawn with stipple 1 and thresholds with stipple 3. Each is a pair of horizontal
    // lines, one per sign, from the first to the last chainage of the results.
    const struct
    {
        int slot;
        const char* name;
        double y;
        int n;
        int stipple;
    } lines[] = {{1, "Twist (short base) Limit (+ve)", 15, 2, 1},
                 {2, "Twist (short base) Limit (-ve)", -15, 3, 1},
                 {3, "Twist (short base) Threshold (+ve)", 10, 4, 3},
                 {4, "Twist (short base) Threshold (-ve)", -10, 5, 3}};
    for (const auto& l : lines)
    {
        const auto* curve = chart.Graph().Curve(l.slot);
        ASSERT_NE(curve, nullptr) << l.slot;
        EXPECT_EQ(curve->GetName(), l.name);
        EXPECT_EQ(curve->LineStyle().Number(), l.n);
        EXPECT_EQ(curve->LineStyle().Stipple(), l.stipple);
        EXPECT_THAT(Points(chart.Graph(), l.slot), ::testing::ElementsAre(std::pair{0.0, l.y}, std::pair{20.0, l.y}));
    }
    // 7 mm stays below the 10 mm threshold; 10.5 mm reaches it.
    ChartExportFilter filter;
    filter.bIgnoreUtilityRailBelow = true;
    EXPECT_FALSE(chart.MeetsExportFilter(filter));
    // A copy of the track is changed, put back into the model and charted again, because the
    // filter looks at the curves as drawn. 0.003 x 3.5 m = 10.5 mm.
    CRailTrack track = doc.model.GetRailTrack(1);
    track.GetResult(0, 3).m_dTwist[0] = 0.003;
    doc.model.SetRailTrack(1, track);
    chart.SetUpChart({0, 0});
    EXPECT_TRUE(chart.MeetsExportFilter(filter));
    // Criterion 0 is the threshold and 1 the limit: 10.5 mm reaches 10 mm but not 15 mm, so the
    // same chart is now left out.
    filter.iCriterion = 1;
    EXPECT_FALSE(chart.MeetsExportFilter(filter));
}

// A line that is not in use leaves its slot empty and the later lines do not move up, so slot 3 is
// the positive threshold in every case. Style numbers do close up: the thresholds take 2 and 3
// here, where they had 4 and 5 with the limits drawn.
TEST_F(RailCharts, ThresholdOnlyLinesKeepTheirSlotsAndTakeTheNextStyleNumbers)
{
    CRailAcceptanceCriteria criteria = doc.model.GetRailAcceptanceCriteria(1);
    criteria.SetLimitUsed(0, false);
    doc.model.SetRailAcceptanceCriteria(1, criteria);
    CRailTrackCriterionChart cant(0);
    cant.SetDoc(&doc);
    cant.SetUpChart({0, 0});
    EXPECT_EQ(cant.Graph().Curve(1), nullptr);
    EXPECT_EQ(cant.Graph().Curve(3)->GetName(), "Cant Threshold (+ve)");
    EXPECT_EQ(cant.Graph().Curve(3)->LineStyle().Number(), 2);
    EXPECT_EQ(cant.Graph().Curve(4)->LineStyle().Number(), 3);
    EXPECT_EQ(cant.Style().Ordinate().GetLabel(), "Cant [mm]");
    ChartExportFilter filter;
    filter.bIgnoreUtilityRailBelow = true;
    filter.iCriterion = 1; // the limit is not in use: never written
    EXPECT_FALSE(cant.MeetsExportFilter(filter));

    // Without results of the stage: only the empty result curve.
    doc.AddStages(1);
    // Stage 1 exists but has no rail results. The selection stays on it, and no criterion lines
    // are drawn since there is no chainage range to draw them over.
    cant.SetUpChart({1, 0});
    EXPECT_EQ(cant.Selection().iStage, 1);
    EXPECT_TRUE(Points(cant.Graph(), 0).empty());
    EXPECT_EQ(cant.Graph().NumCurve(), 1);
}

TEST_F(RailCharts, VerticalDisplacementPlotsSettlementOfEachRailUpwards)
{
    CRailTrackVerticalDisplacementChart chart;
    chart.SetDoc(&doc);
    chart.SetUpChart({0, 0});
    // The sign is reversed as for the displacement lines, so the left rail's -0.005 m at chainage
    // 0 plots as 5 mm.
    EXPECT_THAT(Points(chart.Graph(), 0), ::testing::ElementsAre(std::pair{0.0, 5.0}, std::pair{10.0, 2.0}, std::pair{20.0, 4.0}));
    EXPECT_EQ(chart.Graph().Curve(0)->GetName(), "Left Rail");
    EXPECT_EQ(chart.Graph().Curve(1)->GetName(), "Right Rail");
    EXPECT_EQ(chart.Graph().Curve(0)->LineStyle().Stipple(), 6);
    // Both indexes are out of range and each returns to 0, as in the displacement charts.
    std::vector<int> selections{9, 9};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_EQ(selections, (std::vector<int>{0, 0}));
    EXPECT_THAT(contents[1], ::testing::ElementsAre("1: Up line/North"));
}

namespace
{
// Location in metres along the transect and rotation in radians. The pull-outs are not set, which
// is why every pull-out curve expected in the last test is zero.
CPulloutAndRotation Joint(double location, double rotation)
{
    CPulloutAndRotation joint;
    joint.SetLocation(location);
    joint.SetRotation(rotation);
    return joint;
}

// The axial strain is the same everywhere, 50e-6, and plots as 50 microstrain. The flexural
// strains are not set, so the combined tensile strain is 50 as well.
CUtilityStrain Strain(double location, double radius)
{
    CUtilityStrain s;
    s.SetLocation(location);
    s.SetRadiusofCurvature(radius);
    s.SetAxialStrain(50e-6);
    return s;
}

// Generic utility 1 (jointed, criteria 1), three transects 4 m apart: the first with joints and
// strains, the second with strains only, the third with no results at all.
class GenericUtilityCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAcceptanceCriteria criteria;
        criteria.DefaultValues();
        doc.model.SetAcceptanceCriteria(1, criteria);
        CGenericUtility utility("Water main");
        utility.SetCriteria(1);
        // Transects lie at multiples of the interval, which puts the three added below at
        // chainages 0, 4 and 8 m.
        utility.SetInterval(4.0);
        utility.SetUtilityType(CUtility::JOINTED);
        CUtilityTransect first;
        // The joint at 6 m comes before the one at 2 m, so a chart that did not sort by location
        // would draw its line backwards.
        first.SetPulloutAndRotationIteration(0, 1, {Joint(6, -0.002), Joint(2, 0.001)});
        first.SetUtilityStrain(0, 1, Strain(0, 800));
        first.SetUtilityStrain(0, 2, Strain(5, 600));
        CUtilityTransect second;
        second.SetUtilityStrain(0, 1, Strain(0, 900));
        second.SetUtilityStrain(0, 2, Strain(5, 700));
        utility.AddTransect(first);
        utility.AddTransect(second);
        // An empty transect still counts: it has a chainage and an entry in the list, but it must
        // not add a made-up joint or radius to the charts.
        utility.AddTransect(CUtilityTransect());
        doc.model.SetGenericUtility(1, utility);
        // Radians are chosen to show that the rotation charts stay in degrees whatever angle unit
        // the user has.
        doc.Use(Tarvex::dimAngle, "rad");
    }
    CChartDocument doc;
};
} // namespace

TEST_F(GenericUtilityCharts, RotationsAreInDegreesAndTransectsWithoutJointsHaveNoMaximum)
{
    // Codes 127 to 135 plot along one transect and need a third index for it. Codes 136 to 144
    // plot the same nine kinds along the utility, each nine higher than its partner: 128 is
    // rotation by transect and 137 its maximum by utility.
    CGenericUtilityChart byTransect(128);
    byTransect.SetDoc(&doc);
    byTransect.SetUpChart({0, 0, 0});
    const double degrees = 180.0 / std::numbers::pi;
    const auto rotation = Points(byTransect.Graph(), 0);
    ASSERT_EQ(rotation.size(), 2u);
    EXPECT_EQ(rotation[0].first, 2.0); // sorted
    // Stored in radians: -0.002 x 180 / pi = -0.114592 degrees, with the sign kept.
    EXPECT_NEAR(rotation[1].second, -0.002 * degrees, 1e-12);
    EXPECT_EQ(byTransect.Style().Ordinate().GetLabel(), "Rotation [Deg]");
    EXPECT_EQ(byTransect.Graph().Curve(3)->GetName(), "Rotation Threshold (+ve)");
    EXPECT_EQ(byTransect.Graph().Curve(3)->LineStyle().Number(), 4);

    CGenericUtilityChart byUtility(137);
    byUtility.SetDoc(&doc);
    byUtility.SetUpChart({0, 0});
    // Only the first transect has joints: one point, at chainage 0.
    const auto maxima = Points(byUtility.Graph(), 0);
    ASSERT_EQ(maxima.size(), 1u);
    EXPECT_EQ(maxima[0].first, 0.0);
    // The maximum is the largest signed value. Of 0.001 and -0.002 rad it is 0.001, or 0.0573
    // degrees, although the other is larger in size.
    EXPECT_NEAR(maxima[0].second, 0.001 * degrees, 1e-12);
    EXPECT_EQ(byUtility.Graph().Curve(1)->NumPoint(), 3); // the limit over every transect
    EXPECT_EQ(byUtility.Graph().Curve(2)->LineStyle().Stipple(), 3);
    ChartExportFilter filter;
    filter.bIgnoreUtilityRailBelow = true;
    filter.iCriterion = 0; // threshold 0.025 degrees: 0.057 reaches it
    EXPECT_TRUE(byUtility.MeetsExportFilter(filter));

    CGenericUtilityChart pullout(138);
    pullout.SetDoc(&doc);
    pullout.SetUpChart({0, 0});
    // As for rotation, the two transects without joints give no point instead of a pull-out of
    // zero.
    EXPECT_EQ(Points(pullout.Graph(), 0).size(), 1u);
    EXPECT_EQ(pullout.Style().Abscissa().GetLabel(),
              "Chainage (along generic generic utility) [m]\nNote: Total pullout ignores the axial component where this "
              "is negative (i.e. compression).");
}

TEST_F(GenericUtilityCharts, TransectsWithoutStrainsHaveNoRadiusAndNoAllowableLines)
{
    CGenericUtilityChart radius(143);
    radius.SetDoc(&doc);
    radius.SetUpChart({0, 0});
    EXPECT_EQ(radius.Graph().Curve(0)->GetName(), "Min. Radius of Curvature)");
    // The smallest radius of each transect counts: 600 out of 800 and 600, then 700 out of 900 and
    // 700. The third transect has no strains and is left out.
    EXPECT_THAT(Points(radius.Graph(), 0), ::testing::ElementsAre(std::pair{0.0, 600.0}, std::pair{4.0, 700.0}));
    ChartExportFilter filter;
    filter.bIgnoreAllZero = true;
    // A radius is not compared with 0 here. Zero curvature means an endless radius, so 600 and 700
    // m are real bending and the chart is written.
    EXPECT_TRUE(radius.MeetsExportFilter(filter));

    CGenericUtilityChart combined(132);
    combined.SetDoc(&doc);
    combined.SetUpChart({0, 0, 0});
    EXPECT_EQ(combined.Graph().Curve(2)->GetName(), "Allowable Tensile Strain");
    // The allowable strain is in microstrain like the curves and gets a point at each strain
    // location, here 0 and 5 m.
    EXPECT_THAT(Points(combined.Graph(), 2), ::testing::ElementsAre(std::pair{0.0, 98.0}, std::pair{5.0, 98.0}));
    // The third transect has no strain locations, so the allowable lines have nothing to run along
    // and only the two result curves are left. Its chainage in the subtitle is 2 x 4 m.
    combined.SetUpChart({0, 0, 2});
    EXPECT_EQ(combined.Graph().NumCurve(), 2);
    EXPECT_EQ(combined.Graph().GetSubTitle(),
              "Stage: Base Model, Generic Utility 1: Water main, Transect 3: 8.00 m");
    EXPECT_EQ(combined.Style().GetLegendWidth(), 90);
}

TEST_F(GenericUtilityCharts, ListsAndTheUnjointedMessage)
{
    CGenericUtilityChart chart(129);
    chart.SetDoc(&doc);
    std::vector<SDroplistTitle> titles;
    chart.GetDroplistTitles(titles);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[2].title, "Transect");
    EXPECT_EQ(titles[2].width, 3);
    // Only transects 0 to 2 exist, so index 5 returns to the first one. The list names transects
    // by chainage, not by number.
    std::vector<int> selections{0, 0, 5};
    DroplistTexts contents;
    ASSERT_TRUE(chart.GetDroplistContents(selections, contents));
    EXPECT_THAT(contents[2], ::testing::ElementsAre("0.00 m", "4.00 m", "8.00 m"));
    EXPECT_EQ(selections[2], 0);

    // An unjointed utility keeps the joint results it was given, so the chart has to go by the
    // utility type. The message takes the place of the usual subtitle, and the total pull-out
    // curve in slot 2 stays empty.
    CGenericUtility utility = doc.model.GetGenericUtility(1);
    utility.SetUtilityType(CUtility::CONTINUOUS);
    doc.model.SetGenericUtility(1, utility);
    chart.SetUpChart({0, 0, 0});
    EXPECT_EQ(chart.Graph().GetSubTitle(),
              "Generic Utility 1: Water main is unjointed. There are no pullout or rotation results.");
    EXPECT_TRUE(Points(chart.Graph(), 2).empty());
}

// The bulk export's rules for the eighteen generic-utility kinds, tested on curves set directly
// (display units: displacements in millimetres, lengths in metres). Criteria 1 use the pull-out
// limit 10 mm, the rotation limit 1 degree, the radius limit 200 m and the allowable tensile
// strain 100 microstrain, and no threshold nor allowable compressive strain.
TEST_F(GenericUtilityCharts, ExportFilterTestsEachKindsOwnCurvesAgainstItsOwnCriterion)
{
    // Starts from the fixture's criteria and replaces every value that a case depends on, so the
    // outcomes do not hang on the defaults. Pull-out is stored in metres (0.01 is 10 mm in the
    // curves), while rotation is in degrees and strain in microstrain, as displayed.
    CAcceptanceCriteria criteria = doc.model.GetAcceptanceCriteria(1);
    criteria.SetPullout_Limit(0.01);
    criteria.SetPullout_Limit_Used(true);
    criteria.SetPullout_Threshold_Used(false);
    criteria.SetRotation_Limit(1.0);
    criteria.SetRotation_Limit_Used(true);
    criteria.SetRotation_Threshold_Used(false);
    criteria.SetRAD_Limit(200.0);
    criteria.SetRAD_Limit_Used(true);
    criteria.SetRAD_Threshold_Used(false);
    criteria.SetAllowableStrain_Tension(100.0);
    criteria.SetAllowableStrain_Tension_Used(true);
    criteria.SetAllowableStrain_Compression_Used(false);
    doc.model.SetAcceptanceCriteria(1, criteria);
    doc.Use(Tarvex::dimDisplacement, "mm");

    enum EOption
    {
        kZero,      // "All values zero"
        kLimit,     // "Utility/rail damage less than", limit
        kThreshold, // the same, threshold
        kOther,     // the same, a choice that is neither
    };
    struct Case
    {
        int code;
        EOption option;
        std::vector<std::pair<int, double>> points; // slot, ordinate
        bool written;
    };
    // The radius that stands for a straight pipe; the zero rule for radius charts looks for this
    // value and not for 0.
    const double cap = 1e13;
    // Cases come in pairs that differ by one thing, so a failure points to the rule that broke.
    // For pull-out, 50 in slot 0 is ignored by transect, where slot 2 holds the total, but by
    // utility slot 0 decides and 50 in slot 2 is ignored. For curvature the limit is 1/200 = 0.005
    // per metre: 0.006 is written and 0.004 is not. A case with a criterion that is not in use
    // expects false however large the value.
    const Case cases[] = {
        // Displacements: four curves by transect, three by utility; the damage option is ignored.
        {127, kZero, {{3, 0.5}}, true},
        {136, kZero, {{3, 0.5}}, false},
        {136, kLimit, {{0, 0.0}}, true},
        // Rotation: the absolute value against the stored degrees.
        {128, kLimit, {{0, -1.5}}, true},
        {128, kLimit, {{0, 0.9}}, false},
        {128, kThreshold, {{0, 50.0}}, false},
        {137, kLimit, {{0, 1.0}}, true},
        {128, kOther, {{0, 50.0}}, false},
        // Pull-out: the total curve (slot 2 by transect, slot 0 by utility), signed.
        {129, kLimit, {{0, 50.0}, {2, 9.0}}, false},
        {129, kLimit, {{2, 11.0}}, true},
        {129, kLimit, {{2, -20.0}}, false},
        {138, kLimit, {{0, 11.0}, {2, 1.0}}, true},
        {138, kLimit, {{0, 9.0}, {2, 50.0}}, false},
        {138, kZero, {{2, 5.0}}, false},
        // Strains without a criterion: the zero rule over their own curves, damage option or not.
        {130, kZero, {{1, 5.0}}, false},
        {139, kZero, {{1, 5.0}}, true},
        {130, kLimit, {{0, 0.0}}, true},
        {133, kZero, {{5, 5.0}}, false},
        {142, kZero, {{5, 5.0}}, true},
        {142, kZero, {{6, 5.0}}, false},
        // Combined strains: tension on slot 0 against the allowable tensile strain; the
        // compressive one is not in use, and strains have no threshold.
        {132, kLimit, {{0, 120.0}}, true},
        {132, kLimit, {{0, 90.0}, {1, -500.0}}, false},
        {141, kLimit, {{0, -100.0}}, true},
        {132, kThreshold, {{0, 500.0}}, false},
        {132, kZero, {{1, -0.5}}, true},
        // Radius: at or under the limit; zero only at the straight-pipe cap.
        {134, kLimit, {{0, 150.0}}, true},
        {134, kLimit, {{0, 250.0}}, false},
        {143, kZero, {{0, cap}}, false},
        {134, kZero, {{0, 0.0}}, true},
        // Curvature: at or over the limit (1/200 per metre); zero when within 1e-5 of 1e-11.
        {135, kLimit, {{0, 0.006}}, true},
        {135, kLimit, {{0, 0.004}}, false},
        {144, kZero, {{0, 1e-11}}, false},
        {135, kZero, {{0, 0.000002}}, false},
        {135, kZero, {{0, 0.001}}, true},
    };
    for (const Case& c : cases)
    {
        CGenericUtilityChart chart(c.code);
        chart.SetDoc(&doc);
        chart.SetUpChart({0, 0, 0});
        // The curves drawn from the fixture have to go before the case's own are set. Code 142,
        // for one, draws a combined tensile strain of 50, which could satisfy the zero rule by
        // itself and hide what the case is about.
        chart.Graph().DeleteCurve(0);
        for (const auto& [slot, y] : c.points)
        {
            // The other point holds what each kind counts as zero: the straight-pipe cap for a
            // radius, 1e-11 for a curvature.
            const bool radius = c.code == 134 || c.code == 143;
            const bool curvature = c.code == 135 || c.code == 144;
            Tarvex::Data::CCurveData curve;
            // A plain 0 would not be neutral for a radius: it lies under the 200 m limit, so the
            // case with 250 m would be written because of this point and not because of its own.
            curve.AddPoint(0.0, radius ? cap : (curvature ? 1e-11 : 0.0));
            curve.AddPoint(1.0, y);
            chart.Graph().SetCurve(slot, curve);
        }
        ChartExportFilter filter;
        // Exactly one of the two rules is on in each case. The criterion number is 0 for the
        // threshold, 1 for the limit and 2 for a choice that is neither.
        filter.bIgnoreAllZero = c.option == kZero;
        filter.bIgnoreUtilityRailBelow = c.option != kZero;
        filter.iCriterion = c.option == kThreshold ? 0 : (c.option == kOther ? 2 : 1);
        // The loop takes the cases by reference, so the address difference is the position in the
        // table and names the failing case.
        EXPECT_EQ(chart.MeetsExportFilter(filter), c.written) << "code " << c.code << ", case " << (&c - cases);
    }
}

// Every generic-utility kind on the fixture, curve by curve: slot order, name, style number,
// stipple, colour and the points, so that a curve moved to another slot, restyled or signed
// the other way shows. Transect 1 has joints and strains; by utility each transect is a point.
TEST_F(GenericUtilityCharts, EveryKindDrawsItsCurvesInTheirSlotsAndStyles)
{
    CAcceptanceCriteria criteria = doc.model.GetAcceptanceCriteria(1);
    // Switches on the two criteria whose lines the expected texts below include, the allowable
    // compressive strain and the radius threshold. The strain is entered as a positive 150 and
    // drawn at -150.
    criteria.SetAllowableStrain_Compression(150.0);
    criteria.SetAllowableStrain_Compression_Used(true);
    criteria.SetRAD_Threshold_Used(true);
    doc.model.SetAcceptanceCriteria(1, criteria);
    // Turns a whole graph into text, one entry per slot in use, so that a single comparison covers
    // everything and a failure prints both versions in full.
    const auto summary = [](const Tarvex::Data::CGraphData& graph)
    {
        std::string out;
        for (int slot = 0; slot < graph.NumCurve(); ++slot)
        {
            const auto* curve = graph.Curve(slot);
            // Empty slots are passed over without ending the loop. The slot number is printed with
            // each curve, so a gap still shows in the text.
            if (!curve)
            {
                continue;
            }
            const auto& style = curve->LineStyle();
            out += std::to_string(slot) + " " + curve->GetName() + " #" + std::to_string(style.Number()) + " s" +
                   std::to_string(style.Stipple()) + " c" + std::to_string(style.GetColour()) + ":";
            // The %g format gives six significant digits and keeps the sign of a negative zero.
            // That is why some strains are expected as "-0": a curve that is zero but signed the
            // other way fails the comparison too.
            for (const auto& p : curve->Points())
            {
                // Two numbers in %g need at most 13 characters each, so a point fits with room to
                // spare.
                char point[64];
                // A missing value reads the same whatever sign it was given.
                std::snprintf(point, sizeof point, " %g,%g", p.x, std::isnan(p.y) ? NAN : p.y);
                out += point;
            }
            out += "\n";
        }
        return out;
    };
    // The fixture has no displacement results: the profiles by utility are missing values.
    const std::pair<int, const char*> expected[] = {
        {127, R"(0 Vertical Displacement #1 s1 c238:
1 Horizontal Displacement x
(along transect) #2 s1 c14483456:
2 Horizontal Displacement y
(perp. to transect) #3 s1 c25600:
3 Flexural Displacement
(resultant of Horizontal
 perp. and Vertical) #4 s1 c8388736:
)"},
        {128, R"(0 Rotation (factored) #1 s1 c14483456: 2,0.0572958 6,-0.114592
1 Rotation Limit (+ve) #2 s1 c238: 0,0.15 0,0.15
2 Rotation Limit (-ve) #3 s1 c238: 0,-0.15 0,-0.15
3 Rotation Threshold (+ve) #4 s1 c238: 0,0.025 0,0.025
4 Rotation Threshold (-ve) #5 s1 c238: 0,-0.025 0,-0.025
)"},
        {129, R"(0 Axial Pullout (factored) #1 s4 c16776960: 2,0 6,0
1 Flexural Pullout (factored) #2 s4 c16711935: 2,0 6,0
2 Total Pullout (factored) #3 s1 c14483456: 2,0 6,0
3 Total Pullout Limit #4 s1 c238: 2,0.4 6,0.4
4 Total Pullout Threshold #5 s4 c238: 2,0.1 6,0.1
)"},
        {130, R"(0 Axial Strain (factored) #1 s1 c42495: 0,50 5,50
)"},
        {131, R"(0 Flexural Strain in Tension (factored) #1 s1 c14483456: 0,0 5,0
1 Flexural Strain in Compression (factored) #2 s3 c14483456: 0,-0 5,-0
)"},
        {132, R"(0 Combined Tensile Strain (factored) #1 s1 c25600: 0,50 5,50
1 Combined Compressive Strain (factored) #2 s3 c25600: 0,0 5,0
2 Allowable Tensile Strain #3 s1 c238: 0,98 5,98
3 Allowable Compressive Strain #4 s3 c238: 0,-150 5,-150
)"},
        {133, R"(0 Axial Strain (factored) #1 s1 c42495: 0,50 5,50
1 Flexural Strain in Tension (factored) #2 s1 c14483456: 0,0 5,0
2 Flexural Strain in Compression (factored) #3 s3 c14483456: 0,-0 5,-0
3 Combined Tensile Strain (factored) #4 s1 c25600: 0,50 5,50
4 Combined Compressive Strain (factored) #5 s3 c25600: 0,0 5,0
5 Allowable Tensile Strain #6 s1 c238: 0,98 5,98
6 Allowable Compressive Strain #7 s3 c238: 0,-150 5,-150
)"},
        {134, R"(0 Radius of Curvature #1 s1 c14483456: 0,800 5,600
1 Radius of Curvature Limit #2 s1 c238: 0,25000 5,25000
2 Radius of Curvature Threshold #3 s3 c238: 0,25000 5,25000
)"},
        {135, R"(0 Curvature #1 s1 c14483456: 0,0.00125 5,0.00166667
1 Curvature Limit #2 s1 c238: 0,4e-05 5,4e-05
2 Curvature Threshold #3 s3 c238: 0,4e-05 5,4e-05
)"},
        {136, R"(0 Vertical Displacement #1 s1 c238: 0,nan 4,nan 8,nan
1 Horizontal Displacement x
(along transect) #2 s1 c14483456: 0,0 4,0 8,0
2 Horizontal Displacement y
(perp. to transect) #3 s1 c25600: 0,0 4,0 8,0
)"},
        {137, R"(0 Max. Rotation #1 s1 c14483456: 0,0.0572958
1 Rotation Limit #2 s1 c238: 0,0.15 4,0.15 8,0.15
2 Rotation Threshold #3 s3 c238: 0,0.025 4,0.025 8,0.025
)"},
        {138, R"(0 Max Total Pullout (factored) #1 s1 c14483456: 0,0
1 Total Pullout Limit #2 s1 c238: 0,0.4 4,0.4 8,0.4
2 Total Pullout Threshold #3 s4 c238: 0,0.1 4,0.1 8,0.1
)"},
        {139, R"(0 Max. Axial Strain in Tension (factored) #1 s1 c42495: 0,50 4,50 8,0
1 Max. Axial Strain in Compression (factored) #2 s3 c42495: 0,0 4,0 8,0
)"},
        {140, R"(0 Max. Flexural Strain in Tension (factored) #1 s1 c25600: 0,0 4,0 8,0
1 Max. Flexural Strain in Compression (factored) #2 s3 c25600: 0,-0 4,-0 8,-0
)"},
        {141, R"(0 Max. Combined Tensile Strain (factored) #1 s1 c14483456: 0,50 4,50 8,0
1 Max. Combined Compressive Strain (factored) #2 s3 c14483456: 0,-0 4,-0 8,-0
2 Allowable Tensile Strain #3 s1 c238: 0,98 4,98 8,98
3 Allowable Compressive Strain #4 s3 c238: 0,-150 4,-150 8,-150
)"},
        {142, R"(0 Max. Axial Strain in Tension (factored) #1 s1 c42495: 0,50 4,50 8,0
1 Max. Axial Strain in Compression (factored) #2 s3 c42495: 0,0 4,0 8,0
2 Max. Flexural Strain in Tension (factored) #3 s1 c25600: 0,0 4,0 8,0
3 Max. Flexural Strain in Compression (factored) #4 s3 c25600: 0,-0 4,-0 8,-0
4 Max. Combined Tensile Strain (factored) #5 s1 c14483456: 0,50 4,50 8,0
5 Max. Combined Compressive Strain (factored) #6 s3 c14483456: 0,-0 4,-0 8,-0
6 Allowable Tensile Strain #7 s1 c238: 0,98 4,98 8,98
7 Allowable Compressive Strain #8 s3 c238: 0,-150 4,-150 8,-150
)"},
        {143, R"(0 Min. Radius of Curvature) #1 s1 c14483456: 0,600 4,700
1 Radius of Curvature Limit #2 s1 c238: 0,25000 4,25000 8,25000
2 Radius of Curvature Threshold #3 s3 c238: 0,25000 4,25000 8,25000
)"},
        {144, R"(0 Max. Curvature #1 s1 c14483456: 0,0.00166667 4,0.00142857 8,5.56268e-309
1 Curvature Limit #2 s1 c238: 0,4e-05 4,4e-05 8,4e-05
2 Curvature Threshold #3 s3 c238: 0,4e-05 4,4e-05 8,4e-05
)"},
    };
    // Some expected values can be checked by hand: a curvature is the reciprocal of the radius, so
    // 1/600 gives 0.00166667 and the 25000 m limit gives 4e-05. For the transect without strains,
    // 5.56268e-309 is the reciprocal of the largest double, a curvature that is practically zero
    // yet still has its point.
    for (const auto& [code, curves] : expected)
    {
        CGenericUtilityChart chart(code);
        chart.SetDoc(&doc);
        // The third index selects the transect and matters to codes 127 to 135. The charts by
        // utility show all the transects' chainages even though it is 0.
        chart.SetUpChart({0, 0, 0});
        EXPECT_EQ(summary(chart.Graph()), curves) << "code " << code;
    }
}
