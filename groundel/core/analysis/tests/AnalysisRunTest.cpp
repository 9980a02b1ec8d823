// An analysis run without a window: the events the worker sends, in order; abort; the bar's
// range; the log lines and durations the window writes.
#include "groundel/core/analysis/AnalysisRun.h"

#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Groundel;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

namespace
{

// A model the checks pass: one tunnel.
GroundelData CleanModel()
{
    GroundelData model;
    GeoTunnel tunnel;
    tunnel.SetName("T1");
    tunnel.SetXCentreLine2(10.0);
    tunnel.SetYCentreLine2(10.0);
    // The tunnel gets number 1 and is the only one in the model, so a stage that names another
    // number refers to a tunnel that does not exist.
    model.InsertTunnel(1, tunnel);
    return model;
}

// Owns everything an SRunContext refers to. A worker holds references into this object while it
// runs, so the tests declare it before the CAnalysisWorker that uses it.
struct CRun
{
    GroundelData data = CleanModel();
    std::mutex mutex;
    std::atomic<bool> abort{false};
    CRunChannel channel;
    SRunTimes times;
    CheckLists lists;
    // Binds references to the members, so contexts made from one CRun share the same model, flag
    // and channel, and copying a context copies none of them. The length unit keeps its default.
    SRunContext Context() { return {data, mutex, abort, channel, times, lists}; }

    // The events, ticks counted rather than listed.
    std::vector<std::string> Events()
    {
        std::vector<std::string> shown;
        int ticks = 0;
        for (const SRunEvent& e : channel.TakeAll())
        {
            // Ticks are folded into a count because their number matters here and not their single
            // entries; 1000 of them would bury the other events.
            if (e.kind == SRunEvent::Progress && e.code == 0)
            {
                ++ticks;
                continue;
            }
            // The count is written just before the event that ends the row of ticks, which keeps
            // it in its place in the order, and then starts again from zero.
            if (ticks > 0)
            {
                shown.push_back(std::to_string(ticks) + " ticks");
                ticks = 0;
            }
            // Progress events get no prefix, so completion shows as "31" and a finished run as
            // "state 32848". Text follows after a space, and of a list just the first entry
            // appears, in brackets, as in "18 [message]".
            const char* kind = e.kind == SRunEvent::State ? "state " : (e.kind == SRunEvent::Errors ? "errors " : "");
            shown.push_back(kind + std::to_string(e.code) + (e.text.empty() ? "" : " " + e.text) +
                            (e.list.empty() ? "" : " [" + e.list.front() + "]"));
        }
        return shown;
    }
};

// A solver that sends a few events from several threads, as the real one does.
SolveFunction FakeSolver(int ticksPerThread, bool* called = nullptr)
{
    // Captures by value because the solver outlives this call. The pointer is copied too, so the
    // flag it points to must live until the run has ended.
    return [=](MessageHandler& handler, const std::function<bool()>& aborted)
    {
        if (called)
        {
            *called = true;
        }
        handler.Notify({Tarvex::Progress::Analysing, {}});
        // The four threads share one handler, and this lock lets one Notify through at a time.
        std::mutex one;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            // The threads use the locals by reference, which holds because they are joined before
            // the solver returns.
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < ticksPerThread; ++i)
                    {
                        std::lock_guard lock(one);
                        handler.Notify({Tarvex::Progress::Tick, {}});
                    }
                });
        }
        // Joining before the next event puts all the ticks ahead of it. Without that, some could
        // arrive after DisplacementLines and split the single count the order test expects.
        for (auto& t : threads)
        {
            t.join();
        }
        handler.Notify({Tarvex::Progress::DisplacementLines, "1"});
        // An abort request makes the solver report that it did not reach its end, and the run then
        // counts as failed.
        return !aborted();
    };
}

TEST(AnalysisRun, EveryEventArrivesInOrder)
{
    CRun run;
    SRunContext context = run.Context();
    // Called directly, so the run takes place on the test's own thread and has posted everything
    // when it returns.
    ASSERT_TRUE(RunAnalysis(context, FakeSolver(250)));
    // The solver's part runs from 33 (Analysing) to "41 1" (DisplacementLines with its text): 4
    // threads with 250 ticks each give the 1000. Completion (31) comes before the finished state,
    // and a 34 closes the run.
    EXPECT_EQ(run.Events(), (std::vector<std::string>{"34", "26 ticks", "33", "1000 ticks", "41 1", "31", "34",
                                                      "state 32848", "34"}));
    EXPECT_LE(run.times.checksStart, run.times.checksEnd);
    EXPECT_LE(run.times.solveStart, run.times.solveEnd);
}

// The end of a solved run is told with the results free: a view redrawing on it reads them.
TEST(AnalysisRun, TheEndIsToldWithTheResultsUnlocked)
{
    CRun run;
    std::vector<bool> seen; // per event: the results were free when it was posted
    run.channel.SetNotifier(
        [&]
        {
            // The run holds the lock on this thread: another thread asks whether it is free.
            const bool free = std::async(std::launch::async,
                                         [&]
                                         {
                                             // Asking from the thread that already holds a
                                             // std::mutex is undefined, hence the second thread;
                                             // std::launch::async guarantees one, where a deferred
                                             // task would run on the caller inside get().
                                             const bool locked = run.mutex.try_lock();
                                             if (locked)
                                             {
                                                 // The lock is given back at once, since the run may
                                                 // still need to take it after this notification.
                                                 run.mutex.unlock();
                                             }
                                             return locked;
                                         })
                                  .get();
            // The run waits in get() for the answer, so the entry describes the lock as it stood
            // right after the post.
            seen.push_back(free);
        });
    SRunContext context = run.Context();
    ASSERT_TRUE(RunAnalysis(context, FakeSolver(1)));
    std::vector<SRunEvent> events = run.channel.TakeAll();
    // The channel notifies once per post, so equal sizes let seen[k] be matched with events[k].
    ASSERT_EQ(events.size(), seen.size());
    for (std::size_t k = 0; k < events.size(); ++k)
    {
        const SRunEvent& e = events[k];
        // Just the completion and the finished state are tested; events posted during the checks
        // or the solve come while the run holds the mutex.
        if ((e.kind == SRunEvent::Progress && e.code == Tarvex::Progress::AnalysisComplete) ||
            (e.kind == SRunEvent::State && e.code == RunFinished))
        {
            EXPECT_TRUE(seen[k]) << "event " << e.code;
        }
    }
}

TEST(AnalysisRun, ErrorsStopTheRunBeforeTheSolverAndTheBoxWaitsForTheWindow)
{
    CRun run;
    CStage stage;
    stage.SetName("Dig");
    // The model has tunnel 1 alone, so a stage listing tunnel 3 makes the stage check report an
    // error.
    stage.SetTunnels(Tarvex::Data::CBasicList("3"));
    run.data.InsertStage(1, stage);
    bool solved = false;
    SRunContext context = run.Context();
    EXPECT_FALSE(RunAnalysis(context, FakeSolver(1, &solved)));
    // The fake sets this flag as its first act, so false proves that the solver was never entered.
    EXPECT_FALSE(solved);
    const std::vector<std::string> events = run.Events();
    // Guards the indexing from the end below.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.back(), "34");
    EXPECT_EQ(events[events.size() - 2], "state 32849");
    // The text for the box is posted after the checks and just before the failed state, so the
    // window has it when it learns that the run is over. The 0 is the event's default code.
    EXPECT_EQ(events[events.size() - 3], "errors 0 Analysis cannot proceed with these errors.\n\n");
    // rfind with position 0 tests for a prefix: the event's code is 18 and its list is not empty.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("18 [", 0) == 0; }))
        << "the stage errors come with their list";
}

TEST(AnalysisRun, AbortEndsTheRunFailedAndAStaleRequestStopsNoLaterRun)
{
    CRun run;
    CAnalysisWorker worker;
    // Yes to "abort?" while the solver runs.
    const SolveFunction aborting = [&](MessageHandler& handler, const std::function<bool()>& aborted)
    {
        // Setting the flag from inside the solver makes the timing certain: the run is alive, and
        // Start has already cleared the flag.
        run.abort.store(true);
        handler.Notify({Tarvex::Progress::Analysing, {}});
        return !aborted();
    };
    ASSERT_TRUE(worker.Start(run.Context(), aborting));
    worker.Join();
    std::vector<std::string> events = run.Events();
    // The state is the last event but one, because a 34 follows it.
    EXPECT_EQ(events[events.size() - 2], "state 32849");
    EXPECT_TRUE(run.abort.load()) << "the request stays set until the next start";

    // The flag is still set here. If Start did not clear it, the fake solver would see the request
    // and the run would end with 32849.
    ASSERT_TRUE(worker.Start(run.Context(), FakeSolver(1)));
    worker.Join();
    events = run.Events();
    EXPECT_EQ(events[events.size() - 2], "state 32848");
}

TEST(AnalysisRun, ProgressRangeCountsEveryTick)
{
    const auto withPoints = [](int n)
    {
        GroundelData data;
        for (int i = 1; i <= n; ++i)
        {
            data.SetDisplacementPoint(i, Tarvex::Data::CDisplacementPoint("p"));
        }
        return data;
    };
    // An empty model: the checks, the completion and one step more.
    EXPECT_EQ(ProgressRange(GroundelData()), 26);
    GroundelData imported;
    imported.SetImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet());
    // One imported set adds one step to the 26 of an empty model.
    EXPECT_EQ(ProgressRange(imported), 27);
    // 250 points tick every 10th, 5 every one, 5000 every 50th.
    EXPECT_EQ(ProgressRange(withPoints(250)), 26 + 25);
    // The interval between ticks grows with the number of points, which keeps the bar's range
    // small: 5 / 1 = 5, 250 / 10 = 25 and 5000 / 50 = 100 steps.
    EXPECT_EQ(ProgressRange(withPoints(5)), 26 + 5);
    EXPECT_EQ(ProgressRange(withPoints(5000)), 26 + 100);
}

TEST(AnalysisRun, DurationsAndTheLinesAroundTheSave)
{
    const Clock::time_point t0{};
    EXPECT_EQ(FormatDuration(t0, t0 + 61s), "00:01:01");
    EXPECT_EQ(FormatDuration(t0, t0 + 2s), "00:00:02");
    // A day and an hour, a minute and a second: the day counts as hours.
    EXPECT_EQ(FormatDuration(t0, t0 + 24h + 1h + 1min + 1s), "25:01:01");
    // An end before the start gives zero, not a negative time.
    EXPECT_EQ(FormatDuration(t0 + 5s, t0), "00:00:00");

    SRunTimes times;
    times.solveStart = t0;
    times.solveEnd = t0 + 61s;
    EXPECT_EQ(SaveLines("/jobs/a.gnd", times, true).front().colour, kBlack);
    times.solveEnd = t0 + 2s;
    EXPECT_EQ(SaveLines("/jobs/a.gnd", times, true),
              (std::vector<SLogLine>{{"Please wait while file is saved to:\r\n\r\n", kSaveRed},
                                     {"/jobs/a.gnd\r\n\r\n", kBlack},
                                     {"...\r\n\r\n", kSaveRed}}));

    CheckLists lists{{CHECK_TUNNEL_WARNINGS, {}}, {CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS, {"far"}}};
    EXPECT_EQ(CompletionLines(lists, times).front().text, "\r\nAnalysis complete\r\n\r\n");
    lists[CHECK_DISPLACEMENT_GRID_WARNINGS] = {"near"};
    EXPECT_EQ(CompletionLines(lists, times).front().text,
              "\r\nAnalysis complete (with warnings - see Text Output or listing above for details)\r\n\r\n");
    // The solve times still stand 2 seconds apart from above, and the analysis duration is the
    // last line.
    EXPECT_EQ(CompletionLines(lists, times).back().text, "Duration - analysis: 00:00:02\r\n\r\n");
}

TEST(AnalysisRun, LogLinesByCode)
{
    GroundelData data;
    CStage stage;
    stage.SetName("Dig");
    data.InsertStage(1, stage);
    // Read back from the model, so the expected lines use the name in the form the model returns.
    const std::string dig = data.GetStageName(1);
    struct SCase
    {
        SRunEvent event;
        std::vector<SLogLine> lines;
    } cases[] = {
        {{SRunEvent::Progress, 0, {}, {}}, {}},
        {{SRunEvent::Progress, 7, {}, {"Tunnel 1 has no diameter", "Tunnel 2 too"}},
         {{"Errors : Tunnels\r\n\r\n", kGrey},
          {"Tunnel 1 has no diameter\nTunnel 2 too\n\r\n", kRed},
          {"\r\n", kBlack}}},
        {{SRunEvent::Progress, 39, {}, {"far"}},
         {{"Warnings : Imported Displacements\r\n\r\n", kGrey}, {"far\n\r\n", kBlue}, {"\r\n", kBlack}}},
        {{SRunEvent::Progress, 41, "1", {}},
         {{"Calculating ground movements for displacement lines - Stage 1: " + dig + "\r\n\r\n", kGrey}}},
        {{SRunEvent::Progress, 52, "1", {}},
         {{"Calculating damage for specific buildings - Stage 1: " + dig + "\r\n\r\n", kGrey}}},
        {{SRunEvent::Progress, 1, "1\t7\t3", {}},
         {{"Calculating ground movements for Stage: " + dig + ", Displacement Line 3\r\n", kBlack}}},
        {{SRunEvent::Progress, 2, "1\t4\t9", {}},
         {{"Calculating ground movements for Stage: " + dig + ", Generic Building 9, Transect 4\r\n", kBlack}}},
        {{SRunEvent::Progress, 36, {}, {}}, {{"Preprocessing complete\r\n\r\n", kBlack}}},
        {{SRunEvent::State, 32848, {}, {}}, {}},
    };
    for (const SCase& c : cases)
    {
        // Compares text and colour: headings are grey, errors red and warnings blue.
        EXPECT_EQ(LogLinesFor(c.event, data), c.lines) << c.event.code;
    }
}

} // namespace

namespace
{
// A solver that runs until the test lets it go, so that a run is alive for as long as a test
// needs it.
struct CHeldSolver
{
    // Must be declared before the future below, which is initialised from it.
    std::promise<void> release;
    // Shared because std::function needs a closure it can copy, and a plain future cannot be
    // copied.
    std::shared_future<void> released = release.get_future().share();
    SolveFunction Solver()
    {
        // The closure keeps its own copy of the future and so does not depend on this object's
        // address.
        return [future = released](MessageHandler&, const std::function<bool()>& aborted)
        {
            // Waits in steps of 1 ms, so an abort is noticed soon even when the test never
            // releases the solver.
            while (future.wait_for(1ms) != std::future_status::ready)
            {
                if (aborted())
                {
                    return false;
                }
            }
            // Tested once more, since a request may have come in just as the solver was released.
            return !aborted();
        };
    }
};

// Answers the abort question after `meanwhile` has run, as if it happened while the box was up.
class CSlowAnswer : public Tarvex::TvWin::CScriptedPrompts
{
public:
    std::function<void()> meanwhile;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        // Runs on the asking thread before the answer is given, so whatever it does has happened
        // by the time the caller sees Yes or No.
        if (meanwhile)
        {
            meanwhile();
        }
        return CScriptedPrompts::MessageBox(text, caption, style);
    }
};

// Gives the last state among the events waiting in the channel, or an empty string when there is
// none.
std::string LastState(CRun& run)
{
    std::string state;
    for (const std::string& e : run.Events())
    {
        if (e.rfind("state ", 0) == 0)
        {
            state = e;
        }
    }
    return state;
}
} // namespace

TEST(AnalysisRun, TheAbortQuestionConcernsOnlyTheRunAliveWhenAskedAndAnswered)
{
    using Tarvex::TvWin::kAnswerNo;
    using Tarvex::TvWin::kAnswerYes;
    CRun run;
    CAnalysisWorker worker;
    CSlowAnswer prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    // Nothing running (a fast solve that has ended): nothing is asked.
    ASSERT_TRUE(worker.Start(run.Context(), FakeSolver(1)));
    worker.Join();
    EXPECT_EQ(AskToAbortRun(worker), EAbortOutcome::NoRun);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_EQ(LastState(run), "state 32848");

    // Alive when asked and when answered: No keeps it going, Yes stops it.
    {
        CHeldSolver held;
        ASSERT_TRUE(worker.Start(run.Context(), held.Solver()));
        // Answers are queued before the question, because AskToAbortRun returns only once it has
        // one.
        prompts.QueueAnswer(kAnswerNo);
        EXPECT_EQ(AskToAbortRun(worker), EAbortOutcome::KeptOn);
        EXPECT_FALSE(run.abort.load());
        prompts.QueueAnswer(kAnswerYes);
        EXPECT_EQ(AskToAbortRun(worker), EAbortOutcome::Aborted);
        // The solver was never released; the abort alone ends it, and so this Join returns.
        worker.Join();
        EXPECT_EQ(LastState(run), "state 32849");
        // Two questions in all: the call made with nothing running added none.
        ASSERT_EQ(prompts.MessageTexts().size(), 2u);
        EXPECT_EQ(prompts.MessageTexts()[0], "Analysis is running, do you wish to abort?");
    }

    // The run ends while the question is open and another starts: Yes stops neither.
    {
        // Each run needs its own held solver, as a promise can be fulfilled only once.
        CHeldSolver first, second;
        ASSERT_TRUE(worker.Start(run.Context(), first.Solver()));
        prompts.meanwhile = [&]
        {
            first.release.set_value();
            worker.Join();
            // The first run must be joined before this, since Start refuses while a run is going
            // on. The new run has a new number, so the Yes, which is meant for the first, does not
            // reach it.
            ASSERT_TRUE(worker.Start(run.Context(), second.Solver()));
        };
        prompts.QueueAnswer(kAnswerYes);
        EXPECT_EQ(AskToAbortRun(worker), EAbortOutcome::EndedMeanwhile);
        // The closure refers to solvers that end with this block, so it is removed before they go.
        prompts.meanwhile = {};
        EXPECT_FALSE(run.abort.load()) << "the later run is not asked to stop";
        // Without the release the Join below would wait for ever, as no abort reaches this run.
        second.release.set_value();
        worker.Join();
        EXPECT_EQ(LastState(run), "state 32848") << "both runs finished with their results";
    }

    // The run ends while the question is open: a Yes leaves no request behind.
    {
        CHeldSolver held;
        ASSERT_TRUE(worker.Start(run.Context(), held.Solver()));
        prompts.meanwhile = [&]
        {
            held.release.set_value();
            worker.Join();
        };
        prompts.QueueAnswer(kAnswerYes);
        EXPECT_EQ(AskToAbortRun(worker), EAbortOutcome::EndedMeanwhile);
        // Start cleared the flag, and a request for an ended run does nothing, so it is still
        // clear.
        EXPECT_FALSE(run.abort.load());
        EXPECT_EQ(LastState(run), "state 32848");
    }
}

TEST(AnalysisRun, InterpolationUsageEventsNeedImportedSetsAndACalculatedInterpolatingItem)
{
    const std::string line = "analyse::displacement::line::interpolation";
    const std::string polyline = "analyse::displacement::polyline::interpolation";
    const struct
    {
        const char* what;
        // Whether the model has an imported set, whether both items are calculated, and whether
        // each of them interpolates.
        bool sets, calculated, lineInterpolates, polylineInterpolates;
        std::vector<std::string> expected;
    } cases[] = {
        {"both interpolate", true, true, true, true, {line, polyline}},
        {"no imported sets", false, true, true, true, {}},
        {"only the polyline interpolates", true, true, false, true, {polyline}},
        {"items not calculated", true, false, true, true, {}},
    };
    for (const auto& c : cases)
    {
        GroundelData data = CleanModel();
        Tarvex::Data::CDisplacementLine l("L");
        l.SetStart({0, 0, 0});
        l.SetEnd({10, 0, 0}); // level: not inclined
        l.SetCalculate(c.calculated);
        l.SetInterpolate_Imported_Displacement(c.lineInterpolates);
        data.InsertDisplacementLine(1, l);
        Tarvex::Data::CDisplacementPolyline p("P");
        p.SetCalculate(c.calculated);
        p.SetInterpolate_Imported_Displacement(c.polylineInterpolates);
        data.InsertDisplacementPolyline(1, p);
        if (c.sets)
        {
            // A set with a single entry is enough for the interpolation to count as used.
            data.AddImportedDispacementSet({{{1, 1, 0}, {0, 0, -0.01}}}, "Survey");
        }
        std::vector<std::string> expected{"analyse"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // The whole list is compared, so "analyse" must come first, the line's event before the
        // polyline's, and an event for another feature would fail the case.
        EXPECT_EQ(AnalyseUsageEvents(data), expected) << c.what;
    }
}
