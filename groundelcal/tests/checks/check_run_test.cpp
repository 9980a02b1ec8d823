// The checks of an analysis run in their order with their stopping rules, the two summary
// queries, and the preparation that applies what the checks only report.
#include "../support/model_fixtures.h"
#include "check_fixtures.h"
#include "groundelcal/checks/DataCheckRun.h"

using namespace checks_test;

namespace
{

// Tunnel 1 starts and ends at one plan point, and the stage names tunnel 2 in a model that holds
// tunnel 1 alone. The two faults belong to different error checks, which lets a test see whether
// the run goes on after the first failure.
GroundelData WithErrorsInTunnelsAndStages()
{
    GroundelData model;
    model.InsertTunnel(1, Tunnel("Vertical", {0, 0}, {0, 0}));
    CStage stage;
    stage.SetName("Dig");
    stage.SetTunnels(Tarvex::Data::CBasicList("2"));
    model.InsertStage(1, stage);
    return model;
}

TEST(CheckRun, CleanModelGetsOneTickPerCheckAndNoCode)
{
    const GroundelData model = CleanModel();
    CheckLists lists;
    RecordingWindow window;
    EXPECT_EQ(RunDataChecks(model, lists, nullptr, &window, kAnalysisMessage, nullptr),
              ECheckRunResult::PASSED);
    // The 26 are 13 error checks, the imported sets and 12 further warning checks. A check added
    // to the run changes this number, the size of the map below and the tick positions used in the
    // other tests.
    EXPECT_EQ(window.Ticks(), 26);
    EXPECT_TRUE(window.Codes().empty());
    // A check without findings still leaves an entry, so a receiver can look up a code without
    // testing for it first.
    EXPECT_EQ(lists.size(), 26u);
    for (const auto& [code, texts] : lists)
    {
        EXPECT_TRUE(texts.empty()) << code;
    }
}

TEST(CheckRun, EveryErrorCheckRunsThenTheRunStops)
{
    const GroundelData model = WithErrorsInTunnelsAndStages();
    CheckLists lists;
    RecordingWindow window;
    // The receiver reads the check's list while the check waits for it.
    std::vector<std::string> shown;
    // The list has to be in the map, filled, before its code is sent: at() throws on a missing
    // key, and a list stored after the call would leave `shown` empty.
    window.onCode = [&](std::int64_t code)
    {
        // A tick is no key of the map and has to be passed over.
        if (code != CHECK_TICK)
        {
            const auto& texts = lists.at(static_cast<ECheckCode>(code));
            shown.insert(shown.end(), texts.begin(), texts.end());
        }
    };
    EXPECT_EQ(RunDataChecks(model, lists, nullptr, &window, kAnalysisMessage, nullptr),
              ECheckRunResult::FAILED);
    // All 13 error checks ran although the tunnel errors came early, and no warning check followed
    // them.
    EXPECT_EQ(window.Ticks(), 13);
    EXPECT_EQ(window.Codes(), (std::vector<std::int64_t>{CHECK_TUNNEL_ERRORS, CHECK_STAGE_ERRORS}));
    EXPECT_EQ(shown, (Messages{"Tunnel 1 is vertical.  Vertical tunnels cannot be analysed.",
                               "Stage: Dig refers to Tunnel  2 which does not exist."}));
    EXPECT_EQ(AnalysisErrorsHeading(), "Analysis cannot proceed with these errors.\n\n");
}

TEST(CheckRun, FaultsOfDifferentKindsAreListedInOneRun)
{
    // A generic building with a zero interval and a single displacement point, and a stage that
    // digs polygonal excavation 5 of 4: both records' faults come out of the first run, the
    // building's first failure only.
    GroundelData model = CleanModel();
    model.SetPolyline(1, model_fixtures::Polyline({{0, 0, 0}, {10, 0, 0}}));
    model.GetGenericBuildings().push_back(model_fixtures::GenericBuildingOn(1, 0.0, 10.0, 1));
    for (int i = 1; i <= 4; ++i)
    {
        // The boxes start at x = 20, 40, 60 and 80 with sides of 10, so gaps of 10 keep them
        // apart. Their shared name raises no error, as the expected codes show.
        model.InsertPolygonalExcavation(i, Square("Box", {20.0 * i, 0}, 10));
    }
    CStage stage;
    stage.SetName("Dig");
    stage.SetPolygonalExcavations(Tarvex::Data::CBasicList("5"));
    model.InsertStage(1, stage);

    CheckLists lists;
    RecordingWindow window;
    EXPECT_EQ(RunDataChecks(model, lists, nullptr, &window, kAnalysisMessage, nullptr),
              ECheckRunResult::FAILED);
    // Codes arrive in the order of the checks, so the building's comes before the stage's.
    EXPECT_EQ(window.Codes(), (std::vector<std::int64_t>{CHECK_GENERIC_BUILDING_ERRORS, CHECK_STAGE_ERRORS}));
    EXPECT_EQ(lists.at(CHECK_GENERIC_BUILDING_ERRORS),
              (Messages{"Transect Interval input for Generic Building 1 is zero."}));
    EXPECT_EQ(lists.at(CHECK_STAGE_ERRORS),
              (Messages{"Stage: Dig refers to Polygonal Excavation 5 which does not exist."}));
}

TEST(CheckRun, AbortDuringTheExcavationWarningsEndsTheRun)
{
    GroundelData model = CleanModel();
    // The squares cover 100 to 110 and 105 to 115: they overlap each other and lie well away from
    // the tunnel between (0, 0) and (10, 10).
    model.InsertPolygonalExcavation(1, Square("P", {100, 100}, 10));
    model.InsertPolygonalExcavation(2, Square("Q", {105, 105}, 10));
    CheckCancelFlag abort{false};
    CheckLists lists;
    RecordingWindow window;
    // The 15th tick is the tunnel warnings' (13 error checks and the imported sets before).
    window.onCode = [&](std::int64_t) { abort = window.Ticks() == 15; };
    EXPECT_EQ(RunDataChecks(model, lists, nullptr, &window, kAnalysisMessage, &abort),
              ECheckRunResult::CANCELLED);
    // The cancelled check sends no tick and no later check starts, so the count stays at 15.
    EXPECT_EQ(window.Ticks(), 15);
    EXPECT_TRUE(window.Codes().empty());
    EXPECT_EQ(lists.at(CHECK_EXCAVATION_WARNINGS).size(), 1u); // the several-excavations text only
}

TEST(CheckRun, ListsOfAnEarlierRunAreEmptied)
{
    GroundelData model = CleanModel();
    Tarvex::Data::CDisplacementPoint point;
    // Gives a warning, which does not fail the run: both runs below return PASSED.
    point.SetCalculate(false);
    model.InsertDisplacementPoint(1, point);
    CheckLists lists;
    lists[CHECK_TUNNEL_ERRORS] = {"stale"};
    ASSERT_EQ(RunDataChecks(model, lists, nullptr, nullptr, 0, nullptr), ECheckRunResult::PASSED);
    // The second run shows that the run empties the lists itself. The displacement point check
    // appends to what it is given, so without that its text would be there twice.
    ASSERT_EQ(RunDataChecks(model, lists, nullptr, nullptr, 0, nullptr), ECheckRunResult::PASSED);
    EXPECT_EQ(lists.at(CHECK_DISPLACEMENT_POINT_WARNINGS),
              Messages{"Displacements will not be calculated for Displacement Point 1."});
    EXPECT_TRUE(lists.at(CHECK_TUNNEL_ERRORS).empty());
}

TEST(SummaryQueries, ErrorsExistLeavesTheGeneralCheckOut)
{
    const GroundelData empty; // no source at all: only the general check would object
    Messages general;
    // The general check objects to the empty model, yet the summary below says no errors exist. A
    // caller that needs both answers has to ask for both.
    EXPECT_TRUE(empty.GeneralErrors(general));
    EXPECT_FALSE(empty.ErrorsExist());
    EXPECT_TRUE(WithErrorsInTunnelsAndStages().ErrorsExist());

    GroundelData badLine = CleanModel();
    Tarvex::Data::CDisplacementLine line;
    // A line with zero intervals is an error of the line check, which the summary does include.
    line.SetIntervalsAlongLine(0);
    badLine.InsertDisplacementLine(1, line);
    EXPECT_TRUE(badLine.ErrorsExist());
}

TEST(SummaryQueries, WarningsExistLeavesTheImportedSetsOut)
{
    GroundelData model = CleanModel();
    model.InsertImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet());
    // The empty imported set yields a text in its own check but does not count here.
    EXPECT_FALSE(model.WarningsExist());
    // Repeats the name of the clean model's tunnel, which is a tunnel warning.
    model.InsertTunnel(2, Tunnel("T1"));
    EXPECT_TRUE(model.WarningsExist());
}

// The checks report what the analysis will assume; the model changes only when the caller
// prepares it for the analysis.
TEST(PrepareForAnalysis, AppliesWhatTheChecksOnlyReport)
{
    GroundelData model = CleanModel();
    model.InsertGenericBuilding(1, CGenericBuilding());
    // The properties are taken out, stripped of their offsets and put back, so that the
    // default-offset warning has a cause.
    CBuildingDamageProperties none = model.GetGenericBuilding(1).GetBuildingDamageProperties();
    none.SetVerticalOffsets({});
    model.GetGenericBuilding(1).SetBuildingDamageProperties(none);
    model.InsertPolygonalExcavation(1, Square("A", {0, 0}, 10));
    // A covers 0 to 10 and B covers 5 to 15, so they meet. S stands clear of both at (50, 50). T,
    // with radius 1 around (0, 5), straddles A's edge at x = 0 and stays short of B, which begins
    // at x = 5.
    model.InsertPolygonalExcavation(2, Square("B", {5, 5}, 10));
    model.InsertCircularExcavation(1, Shaft("S", {50, 50}, 2));
    model.InsertCircularExcavation(2, Shaft("T", {0, 5}, 2));

    // Two passes, because a check that filled in the offset or otherwise altered the model would
    // lose its own text on the second.
    for (int run = 0; run < 2; ++run)
    {
        Messages texts;
        EXPECT_TRUE(model.GenericBuildingWarnings(texts));
        EXPECT_EQ(texts.front(),
                  "No vertical offset is input for Generic Building 1, hence default value of 0 is used.");
        EXPECT_TRUE(model.ExcavationWarnings(texts));
        EXPECT_TRUE(model.WarningsExist());
    }
    EXPECT_EQ(model.GetGenericBuilding(1).GetBuildingDamageProperties().NumberOfVerticalOffsets(), 0);
    EXPECT_EQ(model.GetPolygonalExcavation(1).NumIntersectingExcavations(CExcavation::POLYGONAL), 0);

    // B and S do not touch, so this link is false. Preparation has to drop old links before it
    // finds the current ones, or the check on polygon 2 below fails.
    model.GetPolygonalExcavation(2).SetIntersectsExcavation(CExcavation::CIRCULAR, 1); // from an older layout
    model.PrepareForAnalysis();
    const CBuildingDamageProperties& applied = model.GetGenericBuilding(1).GetBuildingDamageProperties();
    ASSERT_EQ(applied.NumberOfVerticalOffsets(), 1);
    EXPECT_EQ(applied.GetVerticalOffset(1), 0.0);
    // Collects the partners of one excavation. Positions count from 1, and a returned 0 marks the
    // end of the list, which is what stops the loop.
    const auto met = [&](CExcavation::EShape shape, int number, CExcavation::EShape of)
    {
        const CExcavation* e = model.GetExcavation(shape, number);
        std::vector<int> numbers;
        for (int n = 1; e->GetIntersectingExcavation(of, n) != 0; ++n)
        {
            numbers.push_back(e->GetIntersectingExcavation(of, n));
        }
        return numbers;
    };
    // Links are kept on both sides: A lists B and T, and each of these lists A.
    EXPECT_EQ(met(CExcavation::POLYGONAL, 1, CExcavation::POLYGONAL), std::vector<int>{2});
    EXPECT_EQ(met(CExcavation::POLYGONAL, 1, CExcavation::CIRCULAR), std::vector<int>{2});
    EXPECT_EQ(met(CExcavation::POLYGONAL, 2, CExcavation::POLYGONAL), std::vector<int>{1});
    EXPECT_TRUE(met(CExcavation::POLYGONAL, 2, CExcavation::CIRCULAR).empty());
    EXPECT_TRUE(met(CExcavation::CIRCULAR, 1, CExcavation::POLYGONAL).empty());
    EXPECT_EQ(met(CExcavation::CIRCULAR, 2, CExcavation::POLYGONAL), std::vector<int>{1});

    Messages texts;
    // With the offset now stored, the check has nothing left to assume and its text is gone.
    model.GenericBuildingWarnings(texts);
    EXPECT_TRUE(texts.empty());
}

} // namespace
