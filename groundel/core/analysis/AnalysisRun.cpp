/*
 * Runs an analysis on a worker thread and turns what happens there into events, log lines and
 * figures for the window. Start launches RunAnalysis, which holds the run's mutex while it checks
 * the data and solves, and reports through the run's channel; the receiver empties that with
 * TakeAll. An abort reaches the run through an atomic flag, and the run's number keeps a late
 * answer from stopping a later run. The log functions at the end turn the taken events into lines
 * and keep no state of their own.
 */
#include "groundel/core/analysis/AnalysisRun.h"

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <sstream>

namespace Groundel
{

// ---- channel

void CRunChannel::SetNotifier(std::function<void()> notifier)
{
    // Holds for later posts. A Post that has already copied the old notifier may still call it
    // after this returns.
    std::lock_guard lock(m_lock);
    m_notifier = std::move(notifier);
}

// Queues the event first and notifies afterwards, so a woken reader finds it. The notifier is
// copied under the lock but called outside it, because a notifier that calls TakeAll would
// otherwise wait for a lock its own thread holds. It runs on the posting thread.
void CRunChannel::Post(SRunEvent event)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(m_lock);
        m_events.push_back(std::move(event));
        notify = m_notifier;
    }
    if (notify)
    {
        notify();
    }
}

// Hands out the waiting events in the order they were posted and leaves the queue empty. One call
// may take the events of several posts, so a reader must accept an empty result at a later
// notification.
std::vector<SRunEvent> CRunChannel::TakeAll()
{
    std::lock_guard lock(m_lock);
    std::vector<SRunEvent> events(std::make_move_iterator(m_events.begin()), std::make_move_iterator(m_events.end()));
    m_events.clear();
    return events;
}

// ---- figures

std::string FormatDuration(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end)
{
    // An end before the start, as after the system clock was set back, counts as 0 seconds.
    const long long s = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(end - start).count());
    // Pads to two digits but does not cut longer numbers: 3725 s becomes 01:02:05, and 100 hours
    // become 100:00:00.
    const auto two = [](long long v) { return fmt::sprintf(v < 10 ? "0%lld" : "%lld", v); };
    // Every hour counts, also past a day.
    return fmt::sprintf("%s:%s:%s", two(s / 3600), two(s / 60 - (s / 3600) * 60), two(s % 60));
}

namespace
{
// The ticks sent for n items: n divided by the tick interval, rounded up. With 25 items and an
// interval of 10 that is (25 + 9) / 10 = 3. The sum is a long long so that a large n cannot
// overflow it.
long long Ticks(int n)
{
    if (n <= 0)
    {
        return 0;
    }
    const int step = Tarvex::Progress::TickInterval(n);
    return (static_cast<long long>(n) + step - 1) / step;
}

// The duration's fields, as FormatDuration splits them.
bool AnyFieldAboveOne(const SRunTimes& times)
{
    const long long s = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::seconds>(times.solveEnd - times.solveStart).count());
    // The fields are tested one by one, not as a total: 61 s splits into 0, 1 and 1 and gives
    // false, while 2 s gives true.
    return s / 3600 > 1 || s / 60 - (s / 3600) * 60 > 1 || s % 60 > 1;
}
} // namespace

// Adds up the steps of the progress bar for one run. Buildings, utilities, transects and rail
// tracks count twice per stage, once for their movements and once for their damage. With 2 stages,
// 2 ticks of points and 1 of specific buildings, movements are 3 and damage is 1, so the range is
// 2 * 3 + 25 + 2 * 1 + 1 = 34.
int ProgressRange(const GroundelData& data)
{
    const long long stages = data.NumStages(true, false);
    const long long buildingTransects = Ticks(data.NumGenericBuildingTransects(-1));
    const long long utilityTransects = Ticks(data.NumGenericUtilityTransects(-1));
    const long long buildings = Ticks(data.NumSpecificBuildings());
    const long long utilities = Ticks(data.NumSpecificUtilities());
    const long long rails = Ticks(data.NumRailTracks());
    const long long movements = Ticks(data.NumDisplacementPoints(true)) + Ticks(data.NumDisplacementLines(true)) +
                                Ticks(data.NumDisplacementPolylines(true)) + Ticks(data.NumDisplacementGrids(true)) +
                                buildings + buildingTransects + utilities + utilityTransects + rails;
    const long long damage = buildingTransects + rails + utilityTransects + buildings + utilities;
    long long total = stages * movements + 25 + stages * damage + 1;
    if (data.NumImportedDisplacementsSets() > 0)
    {
        ++total;
    }
    // The bar's range is an int: a larger run keeps its full count rather than wrapping.
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// ---- worker

SolveFunction RealSolver(GroundelData& data, Tarvex::Data::CSinkelGroundelPrefData& preferences)
{
    // The function keeps references, so the data and the preferences must outlive it. A new solver
    // is made for each call and lives on the calling thread's stack.
    return [&data, &preferences](MessageHandler& handler, const std::function<bool()>& aborted)
    {
        Tarvex::GroundelSolver solver(&data, &preferences, &handler, aborted);
        return solver.Solve();
    };
}

namespace
{
// The solver's events, posted as they come; ticks arrive from its threads one at a time.
class CChannelHandler : public MessageHandler
{
public:
    explicit CChannelHandler(CRunChannel& channel) : m_channel(channel) {}
    void Notify(const Tarvex::Progress::SEvent& event) override
    {
        // The stage travels in the event's text, where LogLinesFor reads it back as numbers.
        m_channel.Post({SRunEvent::Progress, event.code, event.stage, {}});
    }

private:
    CRunChannel& m_channel;
};

// The checks' codes, with a copy of the list the code's check has just filled.
class CChannelCheckWindow : public ICheckWindow
{
public:
    CChannelCheckWindow(CRunChannel& channel, const CheckLists& lists) : m_channel(channel), m_lists(lists) {}
    void SendCheckMessage(unsigned /*message*/, std::uint64_t /*wparam*/, std::int64_t code) override
    {
        SRunEvent event{SRunEvent::Progress, code, {}, {}};
        const auto found = m_lists.find(static_cast<ECheckCode>(code));
        // A tick is sent bare, and a code without an entry goes out with an empty list. The list
        // is copied because the reader takes the event later, on its own time, while the checks go
        // on.
        if (code != CHECK_TICK && found != m_lists.end())
        {
            event.list = found->second;
        }
        m_channel.Post(std::move(event));
    }

private:
    CRunChannel& m_channel;
    const CheckLists& m_lists;
};

// CChannelCheckWindow ignores the message number, so this value does not reach the channel.
constexpr unsigned kProgressMessage = 1125;
} // namespace

// Returns true when the checks passed and the solver succeeded. It runs on the calling thread and
// keeps runMutex from before the checks until after the solve. An exception leaves through here
// with the mutex released but none of the closing events posted; the caller has to post them, as
// the worker's thread does.
bool RunAnalysis(SRunContext& run, const SolveFunction& solve)
{
    using Clock = std::chrono::system_clock;
    bool solved = false;
    // Starts as true and is cleared by a successful solve alone, so failed checks, an abort and a
    // solver that gives up all end in RunFailed.
    bool failed = true;
    CChannelHandler handler(run.channel);
    // The end of a solved run is told only once the results are free: the views redraw at
    // once on it, and a view that finds the results still locked would draw none.
    {
        std::unique_lock lock(run.runMutex);
        // The channel's notifier runs on this thread while runMutex is held, so it must not wait
        // for that mutex.
        run.channel.Post({SRunEvent::Progress, Tarvex::Progress::RunStateChanged, {}, {}});
        CChannelCheckWindow window(run.channel, run.checkLists);
        const CMessageLengthScope lengths(run.lengthUnit);
        run.times.checksStart = Clock::now();
        // A result that is neither FAILED nor PASSED skips both branches below: the run then ends
        // as RunFailed without an errors heading.
        const ECheckRunResult checks =
            RunDataChecks(run.data, run.checkLists, nullptr, &window, kProgressMessage, &run.abort);
        run.times.checksEnd = Clock::now();
        if (checks == ECheckRunResult::FAILED)
        {
            // Shown by the window once the run is over, never from this thread.
            run.channel.Post({SRunEvent::Errors, 0, AnalysisErrorsHeading(), {}});
        }
        else if (checks == ECheckRunResult::PASSED)
        {
            run.data.PrepareForAnalysis();
            // Taken after the preparation, which therefore counts in neither of the two durations.
            run.times.solveStart = Clock::now();
            // The flag is read anew each time the solver asks, so an abort set from another thread
            // during the solve is seen.
            if (solve(handler, [&run] { return run.abort.load(); }))
            {
                // Set on success only; after a failed or aborted solve the earlier value stays.
                run.times.solveEnd = Clock::now();
                solved = true;
                failed = false;
            }
        }
    }
    if (solved)
    {
        run.channel.Post({SRunEvent::Progress, Tarvex::Progress::AnalysisComplete, {}, {}});
        run.channel.Post({SRunEvent::Progress, Tarvex::Progress::RunStateChanged, {}, {}});
        run.channel.Post({SRunEvent::State, RunFinished, {}, {}});
    }
    if (failed)
    {
        run.channel.Post({SRunEvent::State, RunFailed, {}, {}});
    }
    // Posted on both paths and after the State event, so a receiver that refreshes on it already
    // knows how the run ended. A solved run sends this code twice after the mutex is free.
    run.channel.Post({SRunEvent::Progress, Tarvex::Progress::RunStateChanged, {}, {}});
    return solved;
}

// Waits for a live run to end but does not ask it to; call Abort first where the wait would be
// long. Without the join, destroying a joinable std::thread would terminate the program.
CAnalysisWorker::~CAnalysisWorker()
{
    Join();
}

// Returns false while a run is alive. The context is copied into the thread, but its channel and
// abort flag are shared with the caller, who must keep them alive until the thread has been
// joined.
bool CAnalysisWorker::Start(SRunContext run, SolveFunction solve)
{
    if (m_running.load())
    {
        return false;
    }
    // The last thread may have done its work and still be joinable, and assigning to a joinable
    // std::thread terminates the program.
    Join();
    {
        std::lock_guard guard(m_stateLock);
        // The flag is cleared and the number raised under the lock that Abort takes, before the
        // thread exists, so a request meant for an earlier run cannot stop this one. m_running is
        // set here and not in the thread, so that a second Start right after this one is refused.
        run.abort.store(false);
        m_abort = &run.abort;
        ++m_run;
        m_running.store(true);
    }
    // The lambda is mutable because RunAnalysis takes the context by non-const reference, and
    // captured copies are const otherwise.
    m_thread = std::thread(
        [this, run, solve = std::move(solve)]() mutable
        {
            try
            {
                RunAnalysis(run, solve);
            }
            catch (const std::exception& e)
            {
                // The window must hear that the run is over, whatever went wrong.
                run.channel.Post({SRunEvent::Errors, 0, std::string("The analysis failed: ") + e.what(), {}});
                // Unwinding has already released the run mutex here, so views that redraw on these
                // events find the results unlocked, as after a normal end.
                run.channel.Post({SRunEvent::State, RunFailed, {}, {}});
                run.channel.Post({SRunEvent::Progress, Tarvex::Progress::RunStateChanged, {}, {}});
            }
            // The last step: all events of the run are posted before it counts as ended, so those
            // of the next run come after them.
            std::lock_guard guard(m_stateLock);
            m_running.store(false);
        });
    return true;
}

// Gives the number of the live run, or 0 for none, which Abort refuses. Number and flag are read
// under one lock so that they belong together.
std::uint64_t CAnalysisWorker::AliveRun() const
{
    std::lock_guard guard(m_stateLock);
    return m_running.load() ? m_run : 0;
}

// Sets the flag and returns at once; the run stops when it next looks at it. True therefore means
// that the run was alive and has been asked, not that it is over.
bool CAnalysisWorker::Abort(std::uint64_t run)
{
    std::lock_guard guard(m_stateLock);
    // If the question was about run 7 and run 8 is now alive, the numbers differ and run 8 goes on
    // undisturbed.
    if (run == 0 || !m_running.load() || m_run != run || !m_abort)
    {
        return false;
    }
    m_abort->store(true);
    return true;
}

EAbortOutcome AskToAbortRun(CAnalysisWorker& worker)
{
    // Taken before the question opens, so the answer applies to this run alone. If it ends
    // meanwhile, even with another one started, Abort refuses the old number and the outcome is
    // EndedMeanwhile.
    const std::uint64_t run = worker.AliveRun();
    if (run == 0)
    {
        return EAbortOutcome::NoRun;
    }
    // The run goes on while the question is open and may well end before the answer.
    using namespace Tarvex::TvWin;
    if (MessageBox(kAbortQuestion, kYesNo | kIconQuestion) != kAnswerYes)
    {
        return EAbortOutcome::KeptOn;
    }
    return worker.Abort(run) ? EAbortOutcome::Aborted : EAbortOutcome::EndedMeanwhile;
}

// Does nothing when no thread was started or it is already joined. It must not be called on the
// worker's own thread, since a thread cannot join itself.
void CAnalysisWorker::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

// Lists the features the model uses, in the fixed order of the table and after the leading
// "analyse". The model is only read, and a feature appears once however many objects use it.
std::vector<std::string> AnalyseUsageEvents(const GroundelData& data)
{
    int inclinedGrids = 0;
    // The model's objects are numbered from 1, so the loop includes the count.
    for (int i = 1; i <= data.NumDisplacementGrids(); ++i)
    {
        const auto& grid = data.GetDisplacementGrid(i);
        // The levels are compared exactly, so the smallest difference between corners 0 and 1
        // makes the grid inclined.
        inclinedGrids += grid.GetCornerLevel(0) != grid.GetCornerLevel(1) ? 1 : 0;
    }
    int inclinedLines = 0;
    for (int i = 1; i <= data.NumDisplacementLines(); ++i)
    {
        const auto& line = data.GetDisplacementLine(i);
        inclinedLines += line.GetStart().z != line.GetEnd().z ? 1 : 0;
    }
    const bool importedSets = data.NumImportedDisplacementsSets() > 0;
    // All conditions are worked out when the table is built. The two interpolation entries also
    // need an imported set.
    const std::pair<bool, const char*> features[] = {
        {data.GetGeneral().GetProblemType() == 2, "analyse::mining"},
        {data.NumSpecificBuildings() > 0, "analyse::building_damage_specific"},
        {data.NumGenericBuildings() > 0, "analyse::building_damage_generic"},
        {data.NumSpecificUtilities() > 0, "analyse::utility_damage_specific"},
        {data.NumGenericUtilities() > 0, "analyse::utility_damage_generic"},
        {data.NumRailTracks() > 0, "analyse::rail_damage"},
        {data.IsAnyPolygonalExcavationCornerStiffened(), "analyse::excavation_corner_stiffening"},
        {data.NumStages(true, false) > 1, "analyse::stages"},
        {inclinedGrids > 0, "analyse::displacement::grid::inclined"},
        {inclinedLines > 0, "analyse::displacement::line::inclined"},
        {importedSets && data.NumCalculatedDisplacementLinesWithInterpolation() > 0,
         "analyse::displacement::line::interpolation"},
        {importedSets && data.NumCalculatedDisplacementPolylinesWithInterpolation() > 0,
         "analyse::displacement::polyline::interpolation"},
    };
    std::vector<std::string> events{"analyse"};
    for (const auto& [used, event] : features)
    {
        if (used)
        {
            events.push_back(event);
        }
    }
    return events;
}

// ---- log

namespace
{
// Reads integers separated by tabs. A field that is no number becomes 0 and keeps its place, and
// the result is padded to at least three values so that callers may index 0 to 2: "4\t7" gives 4,
// 7, 0.
std::vector<int> TabInts(const std::string& text)
{
    std::vector<int> values;
    std::istringstream in(text);
    std::string field;
    while (std::getline(in, field, '\t'))
    {
        try
        {
            values.push_back(std::stoi(field));
        }
        catch (const std::exception&)
        {
            values.push_back(0);
        }
    }
    values.resize(std::max<std::size_t>(values.size(), 3), 0);
    return values;
}

// Text that is empty, not a number or too large for an int makes stoi throw and counts as 0.
int StageIndex(const std::string& text)
{
    try
    {
        return std::stoi(text);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// An unknown kind gives an empty text, so its log line keeps its form with the name left out.
const char* ItemKindName(int kind)
{
    switch (kind)
    {
    case 6:
        return "Displacement Point";
    case 7:
        return "Displacement Line";
    case 8:
        return "Displacement Polyline";
    case 9:
        return "Displacement Grid";
    case 20:
        return "Specific Building";
    case 27:
        return "Specific Utility";
    default:
        return "";
    }
}

// Null means that the code is no heading, and LogLinesFor then tries its next group. Errors end at
// 18 and warnings start at 19; the colour chosen there depends on this split.
const char* Heading(std::int64_t code)
{
    switch (code)
    {
    case 6: return "Errors : \r\n";
    case 7: return "Errors : Tunnels\r\n";
    case 8: return "Errors : Excavations\r\n";
    case 9: return "Errors : Displacement Points\r\n";
    case 10: return "Errors : Displacement Lines\r\n";
    case 11: return "Errors : Displacement Polylines\r\n";
    case 12: return "Errors : Displacement Grids\r\n";
    case 13: return "Errors : Buildings\r\n";
    case 14: return "Errors : Generic Buildings\r\n";
    case 15: return "Errors : Specific Utilities\r\n";
    case 16: return "Errors : Generic Utilities\r\n";
    case 17: return "Errors : Rail Tracks\r\n";
    case 18: return "Errors : Stages\r\n";
    case 19: return "Warnings : Tunnels\r\n";
    case 20: return "Warnings : Excavations\r\n";
    case 21: return "Warnings : Displacement Points\r\n";
    case 22: return "Warnings : Displacement Lines\r\n";
    case 23: return "Warnings : Displacement Polylines\r\n";
    case 24: return "Warnings : Displacement Grids\r\n";
    case 25: return "Warnings : Specific Buildings\r\n";
    case 26: return "Warnings : Generic Buildings\r\n";
    case 27: return "Warnings : Specific Utilities\r\n";
    case 28: return "Warnings : Generic Utilities\r\n";
    case 29: return "Warnings : Rail Tracks\r\n";
    case 30: return "Warnings : Stages\r\n";
    case 39: return "Warnings : Imported Displacements\r\n";
    default: return nullptr;
    }
}

// The code is an index into one of two tables that start at 40 and 49: 45 gives kinds[5] and 50
// gives damage[1], both "specific utilities". The tables differ in order, so an entry may move
// only together with its code.
const char* FamilyStep(std::int64_t code)
{
    static const char* const kinds[] = {"displacement points", "displacement lines", "displacement polylines",
                                        "displacement grids",  "specific buildings", "specific utilities",
                                        "generic buildings",   "generic utilities",  "rail tracks"};
    static const char* const damage[] = {"rail tracks", "specific utilities", "generic utilities",
                                         "specific buildings", "generic buildings"};
    if (code >= 40 && code <= 48)
    {
        return kinds[code - 40];
    }
    if (code >= 49 && code <= 53)
    {
        return damage[code - 49];
    }
    return nullptr;
}

// Adds one line end, so a text that already ends in one is followed by a blank line.
SLogLine Line(std::string text, std::uint32_t colour)
{
    return {std::move(text) + "\r\n", colour};
}
} // namespace

// Tries the groups of codes in turn: single items (1 to 4), headings with their messages, family
// steps, and last the fixed texts. Events of other kinds and codes outside these groups give no
// lines. Stage names are looked up in the data at the time of the call, not when the event was
// posted.
std::vector<SLogLine> LogLinesFor(const SRunEvent& event, const GroundelData& data)
{
    std::vector<SLogLine> lines;
    if (event.kind != SRunEvent::Progress)
    {
        return lines;
    }
    const std::int64_t code = event.code;
    if (code >= 1 && code <= 4)
    {
        const std::vector<int> v = TabInts(event.text);
        const std::string stage = data.GetStageName(v[0]);
        switch (code)
        {
        case 1:
            lines.push_back(Line(fmt::sprintf("Calculating ground movements for Stage: %s, %s %i", stage,
                                              ItemKindName(v[1]), v[2]),
                                 kBlack));
            break;
        // The transect stands before the building in the text: "0\t2\t5" is Generic Building 5,
        // Transect 2, in stage index 0. Code 3 reads its utility in the same order.
        case 2:
            lines.push_back(Line(
                fmt::sprintf("Calculating ground movements for Stage: %s, Generic Building %i, Transect %i", stage,
                             v[2], v[1]),
                kBlack));
            break;
        case 3:
            lines.push_back(Line(
                fmt::sprintf("Calculating ground movements for Stage: %s, Generic Utility %i, Transect %i", stage,
                             v[2], v[1]),
                kBlack));
            break;
        default:
            lines.push_back(
                Line(fmt::sprintf("Calculating ground movements for Stage: %s, Rail Track %i", stage, v[2]), kBlack));
            break;
        }
        return lines;
    }
    if (const char* heading = Heading(code))
    {
        lines.push_back(Line(heading, kGrey));
        std::string block;
        for (const std::string& message : event.list)
        {
            block += message + "\n";
        }
        // A heading brings three lines even when its list is empty; the block is then just a line
        // end. 18 is the last error code, so later headings are blue.
        lines.push_back(Line(block, code <= 18 ? kRed : kBlue));
        lines.push_back(Line("", kBlack));
        return lines;
    }
    if (const char* family = FamilyStep(code))
    {
        // The whole text is one stage number here, without the tab-separated fields of codes 1 to
        // 4.
        const int stage = StageIndex(event.text);
        // 48 is the last movement step; 49 to 53 are damage steps. Both formats take the same
        // three arguments in the same order.
        const char* what = code <= 48 ? "Calculating ground movements for %s - Stage %i: %s\r\n"
                                      : "Calculating damage for %s - Stage %i: %s\r\n";
        lines.push_back(Line(fmt::sprintf(what, family, stage, data.GetStageName(stage)), kGrey));
        return lines;
    }
    switch (code)
    {
    case 5:
        lines.push_back(Line("", kBlack));
        break;
    case 33:
        lines.push_back(Line("Analysing...\r\n", kGrey));
        break;
    case 35:
        lines.push_back(Line("Preprocessing...\r\n", kGrey));
        break;
    case 36:
        lines.push_back(Line("Preprocessing complete\r\n", kBlack));
        break;
    case 37:
        lines.push_back(Line("Performing triangulation of ground movement curves where necessary...\r\n", kBlack));
        break;
    case 38:
        lines.push_back(Line("Triangulation complete\r\n", kBlack));
        break;
    default:
        break;
    }
    return lines;
}

// Meant for a solved run, since RunAnalysis sets the end of the solve only then. One filled
// warning list is enough for the hint about warnings.
std::vector<SLogLine> CompletionLines(const CheckLists& lists, const SRunTimes& times)
{
    bool warnings = false;
    for (ECheckCode code : {CHECK_TUNNEL_WARNINGS, CHECK_EXCAVATION_WARNINGS, CHECK_DISPLACEMENT_POINT_WARNINGS,
                            CHECK_DISPLACEMENT_LINE_WARNINGS, CHECK_DISPLACEMENT_POLYLINE_WARNINGS,
                            CHECK_DISPLACEMENT_GRID_WARNINGS, CHECK_BUILDING_WARNINGS,
                            CHECK_GENERIC_BUILDING_WARNINGS, CHECK_UTILITY_WARNINGS,
                            CHECK_GENERIC_UTILITY_WARNINGS, CHECK_RAIL_TRACK_WARNINGS, CHECK_STAGE_WARNINGS})
    {
        // A code may have no entry, and an entry with an empty list is no warning.
        const auto found = lists.find(code);
        warnings = warnings || (found != lists.end() && !found->second.empty());
    }
    return {Line(std::string("\r\nAnalysis complete") +
                     (warnings ? " (with warnings - see Text Output or listing above for details)\r\n" : "\r\n"),
                 kBlack),
            Line("Duration - data checks: " + FormatDuration(times.checksStart, times.checksEnd), kBlack),
            Line("Duration - analysis: " + FormatDuration(times.solveStart, times.solveEnd) + "\r\n", kBlack)};
}

// Serves both sides of a save: the notice with the path before it, and the closing line after it,
// which uses neither the path nor the times.
std::vector<SLogLine> SaveLines(const std::string& path, const SRunTimes& times, bool beforeSave)
{
    if (!beforeSave)
    {
        return {Line("Save complete.\r\n", kBlack)};
    }
    // The colour follows the solve's duration: 61 s stays black, 2 s turns the notice to kSaveRed.
    // The path's line is black in both cases.
    const std::uint32_t notice = AnyFieldAboveOne(times) ? kSaveRed : kBlack;
    return {Line("Please wait while file is saved to:\r\n", notice), Line(path + "\r\n", kBlack),
            Line("...\r\n", notice)};
}

} // namespace Groundel
