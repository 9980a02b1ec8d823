// The progress stream of a run: codes, stage texts, ticks, cancellation.
#include "solver_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

using namespace SolverFixture;
using Tarvex::GroundelSolver;
using Tarvex::Data::CSinkelGroundelPrefData;
using Family = std::vector<std::pair<std::string, int>>;

namespace
{

// The family codes 40 to 48 and the imported-displacement code 5 with their ticks; the
// damage codes are another matter.
Family MovementTicks(const RecordingHandler& handler)
{
    Family out;
    for (const auto& f : handler.FamilyTicks())
    {
        // Keys have the form code@stage. The conversion stops at the first character that is not a
        // digit, so "40@0" gives 40.
        const int code = std::stoi(f.first);
        if (code == 5 || (code >= 40 && code <= 48))
            out.push_back(f);
    }
    return out;
}

// Runs the solver with default preferences. The handler may be null, and an empty cancel check
// lets the run go to its end.
bool Solve(GroundelData& model, RecordingHandler* handler, GroundelSolver::CancelCheck cancel = {})
{
    CSinkelGroundelPrefData preferences;
    GroundelSolver solver(&model, &preferences, handler, std::move(cancel));
    return solver.Solve();
}

} // namespace

TEST(SolverProgress, TicksFollowTheIntervalRuleForSmallAndLargeFamilies)
{
    // items -> ticks per stage: every item below 20; about n / K above.
    const std::pair<int, int> cases[] = {{1, 1},   {5, 5},      {19, 19},    {20, 10},
                                         {50, 10}, {2000, 100}, {10000, 100}};
    for (const auto& [items, ticks] : cases)
    {
        // From 20 items on, the ticks are the items divided by the interval: 2000 items at an
        // interval of 20 give 100 ticks, and so do 10000 at an interval of 100.
        GroundelData model = PointsModel(items);
        RecordingHandler handler;
        ASSERT_TRUE(Solve(model, &handler));
        EXPECT_EQ(handler.messages.front().code, 33) << items;
        EXPECT_EQ(MovementTicks(handler), (Family{{"40@0", ticks}})) << items;
    }
    EXPECT_EQ(Tarvex::Progress::TickInterval(2000), 20);
    EXPECT_EQ(Tarvex::Progress::TickInterval(10000), 100);
}

TEST(SolverProgress, EveryFamilyInStepOrderWithTransectTicks)
{
    GroundelData model = MixedModel();
    RecordingHandler handler;
    ASSERT_TRUE(Solve(model, &handler));
    // Generic buildings and utilities tick once per transect (three each).
    const Family expected = {{"40@0", 1}, {"41@0", 2}, {"42@0", 1}, {"43@0", 1}, {"44@0", 1},
                             {"46@0", 3}, {"45@0", 1}, {"47@0", 3}, {"48@0", 1}};
    // The sequence is compared as well as the counts: the family with code 46 runs before 45, so
    // the steps do not follow the numeric order of their codes.
    EXPECT_EQ(MovementTicks(handler), expected);
    EXPECT_EQ(handler.messages.front().code, 33);
}

TEST(SolverProgress, SmoothedStagesRunOnAndImportedSetsTickTwicePerStage)
{
    GroundelData model = PointsModel(3, 2);
    CReEntrantCornerOptions options;
    options.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(options);
    RecordingHandler handler;
    ASSERT_TRUE(Solve(model, &handler));
    Family expected;
    // The model has two stages, yet with smoothing on the run continues to stage index 5, and each
    // of these stages ticks once per point.
    for (int s = 0; s <= 5; ++s)
        expected.push_back({"40@" + std::to_string(s), 3});
    EXPECT_EQ(MovementTicks(handler), expected);

    Tarvex::Data::CImportedDisplacementsSet set;
    set.AddDisplacement({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    model.SetImportedDisplacementsSet(1, set);
    // The same handler serves both runs, so the first run's messages have to go before the second
    // is counted.
    handler.messages.clear();
    ASSERT_TRUE(Solve(model, &handler));
    expected.clear();
    for (int s = 0; s <= 5; ++s)
    {
        const std::string at = "@" + std::to_string(s);
        // One set gives one tick in each of its two steps, and both steps come after the points of
        // the same stage.
        expected.insert(expected.end(), {{"40" + at, 3}, {"5" + at, 1}, {"5" + at, 1}});
    }
    EXPECT_EQ(MovementTicks(handler), expected);
}

TEST(SolverProgress, CurvesReadThroughTrianglesAreTriangulatedFirst)
{
    GroundelData model = PointsModel(1);
    CCircularExcavation shaft;
    shaft.SetCentre({2000.0, 2000.0});
    model.SetCircularExcavation(1, shaft);
    for (auto d : {Tarvex::GeoGlobal::HORIZONTAL, Tarvex::GeoGlobal::VERTICAL})
    {
        // An excavation holds its curve number counted from 0, while the model's curves are
        // fetched and stored from 1. The curve is edited as a copy and takes effect only once it
        // is set back.
        const int used = model.GetCircularExcavation(1).GetGMCurve(d) + 1;
        CGMCurve curve = model.GetGMCurve(d, used);
        curve.SetSurfaceOnly(false);
        curve.SetInterpolationMethod(CGMCurve::POLYNOMIAL);
        model.SetGMCurve(d, used, curve);
    }
    RecordingHandler handler;
    ASSERT_TRUE(Solve(model, &handler));
    // With both curves on the polynomial method nothing is triangulated, so the run opens directly
    // with code 33.
    EXPECT_EQ(handler.messages.front().code, 33);

    const int used = model.GetCircularExcavation(1).GetGMCurve(Tarvex::GeoGlobal::VERTICAL) + 1;
    CGMCurve curve = model.GetGMCurve(Tarvex::GeoGlobal::VERTICAL, used);
    // Changing the vertical curve alone is enough to bring the extra messages in front of code 33.
    curve.SetInterpolationMethod(CGMCurve::LINEAR);
    model.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, used, curve);
    handler.messages.clear();
    ASSERT_TRUE(Solve(model, &handler));
    const std::vector<std::int64_t> codes = handler.Codes();
    // Stops the test before the range of five codes below could run past the end of a shorter
    // list.
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(std::vector<std::int64_t>(codes.begin(), codes.begin() + 5),
              (std::vector<std::int64_t>{35, 37, 38, 36, 33}));
}

TEST(SolverProgress, ARunWithoutHandlerOrASecondRunGivesTheSameResults)
{
    GroundelData withHandler = MixedModel();
    GroundelData without = MixedModel();
    RecordingHandler handler;
    ASSERT_TRUE(Solve(withHandler, &handler));
    ASSERT_TRUE(Solve(without, nullptr));
    // Two empty lists would also be equal, so the results are first shown to exist.
    EXPECT_FALSE(AllResults(without).empty());
    EXPECT_EQ(AllResults(withHandler), AllResults(without));
    // A second run starts from deleted results and gives the same again.
    ASSERT_TRUE(Solve(without, nullptr));
    EXPECT_EQ(AllResults(withHandler), AllResults(without));
}

TEST(SolverProgress, ACancelledRunStopsAndReturnsFalse)
{
    // Twenty points tick ten times per stage, which makes a completed stage easy to tell from a
    // stopped one.
    GroundelData model = PointsModel(20, 5);
    // The user cancels while stage 2 is announced.
    std::atomic<bool> cancel{false};
    struct CancellingHandler : RecordingHandler
    {
        // A local class cannot use the enclosing function's automatic variables, so the flag is
        // reached through a pointer.
        std::atomic<bool>* cancel = nullptr;
        void Notify(const Tarvex::Progress::SEvent& event) override
        {
            // The message is recorded before the flag is raised, so stage 2 appears in the record
            // as announced with no ticks.
            RecordingHandler::Notify(event);
            if (event.code == 40 && event.stage == "2")
                *cancel = true;
        }
    } handler;
    handler.cancel = &cancel;
    EXPECT_FALSE(Solve(model, &handler, [&] { return cancel.load(); }));
    EXPECT_EQ(MovementTicks(handler), (Family{{"40@0", 10}, {"40@1", 10}, {"40@2", 0}}));
    // Stages finished before the cancellation keep their results; the cancelled stage and those
    // after it have none.
    EXPECT_GT(model.GetDisplacementPoint(1).NumResults(1), 0);
    for (int s = 2; s <= 5; ++s)
        EXPECT_EQ(model.GetDisplacementPoint(1).NumResults(s), 0) << s;

    // A new run starts afresh.
    cancel = false;
    handler.cancel = nullptr;
    RecordingHandler again;
    EXPECT_TRUE(Solve(model, &again));
    EXPECT_GT(model.GetDisplacementPoint(1).NumResults(5), 0);
}

TEST(SolverProgress, NoModelOrNoPreferencesChangesNothing)
{
    GroundelData model = PointsModel(2);
    CSinkelGroundelPrefData preferences;
    RecordingHandler handler;
    // Either missing input is refused before the first message is sent and leaves no results
    // behind.
    EXPECT_FALSE(GroundelSolver(nullptr, &preferences, &handler, {}).Solve());
    EXPECT_FALSE(GroundelSolver(&model, nullptr, &handler, {}).Solve());
    EXPECT_TRUE(handler.messages.empty());
    EXPECT_FALSE(model.ResultsExist(-1));
}
