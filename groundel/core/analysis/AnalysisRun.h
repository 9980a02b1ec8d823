#pragma once

// An analysis run of a document, without any window: the worker's steps (data checks, then
// the solver), the events it sends to the window in order, the log lines the window writes
// for them, the bar's range and the durations. The window only shows what arrives here.
//
// The worker never waits for the window: it posts copies of everything (texts, check lists)
// to a channel the document owns, and the window takes them on its own thread. Abort is one
// flag, cleared when a run starts and read (never consumed) by every check and solver loop.

#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/checks/MessageUnits.h"
#include "groundelcal/calc/solver/MessageHandler.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GroundelData;

namespace Tarvex::Data
{
class CSinkelGroundelPrefData;
}

namespace Groundel
{

// The states the run reports to the main frame.
enum ERunState : std::int64_t
{
    RunStarted = 32847,
    RunFinished = 32848,
    RunFailed = 32849, // aborted, stopped by errors or failed
    RunWindowClosed = 32850
};

struct SRunEvent
{
    enum EKind
    {
        Progress, // a progress code with its text and, for a check's code, a copy of its list
        State,    // an ERunState for the main frame
        Errors    // the checks found errors: the box to show once the run is over
    };
    EKind kind = Progress;
    std::int64_t code = 0;
    std::string text;
    std::vector<std::string> list;
    bool operator==(const SRunEvent&) const = default;
};

// Events from the worker to the window, in order, none lost. The document owns it, so a
// window closed during a run loses nothing the worker still sends.
class CRunChannel
{
public:
    // Called (on the worker's thread) after each post; the window's side wakes its own thread.
    void SetNotifier(std::function<void()> notifier);
    void Post(SRunEvent event);
    std::vector<SRunEvent> TakeAll();

private:
    std::mutex m_lock;
    std::deque<SRunEvent> m_events;
    std::function<void()> m_notifier;
};

struct SRunTimes
{
    std::chrono::system_clock::time_point checksStart, checksEnd, solveStart, solveEnd;
};

// "hh:mm:ss" of whole seconds; the hours count on past a day.
std::string FormatDuration(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end);

// The bar's steps for an analysis of the model: the solver's ticks per family and stage, the
// checks' ticks and the completion.
int ProgressRange(const GroundelData& data);

// The solver as the run calls it: the handler for its events and the abort test.
using SolveFunction = std::function<bool(MessageHandler& handler, const std::function<bool()>& aborted)>;
SolveFunction RealSolver(GroundelData& data, Tarvex::Data::CSinkelGroundelPrefData& preferences);

struct SRunContext
{
    GroundelData& data;
    std::mutex& runMutex;
    std::atomic<bool>& abort;
    CRunChannel& channel;
    SRunTimes& times;
    CheckLists& checkLists;
    // The user's length unit, in which the checks' messages give lengths.
    SMessageLengthUnit lengthUnit{};
};

// The worker's body, on the calling thread. The caller has deleted the results, sized them
// and reported RunStarted before. Holds the run mutex from the first check to the end of the
// solve. True when the solver ran to its end.
bool RunAnalysis(SRunContext& run, const SolveFunction& solve);

// The worker thread of a document's runs. Start clears the abort flag first, so a request
// left over from an earlier run stops nothing.
class CAnalysisWorker
{
public:
    CAnalysisWorker() = default;
    ~CAnalysisWorker();
    CAnalysisWorker(const CAnalysisWorker&) = delete;
    CAnalysisWorker& operator=(const CAnalysisWorker&) = delete;

    // False while a run is going on.
    bool Start(SRunContext run, SolveFunction solve);
    bool Running() const { return m_running.load(); }
    // Waits for the thread of the last run (it has posted its last event then).
    void Join();

    // Every run has its own number, so that a request made about one run cannot reach a
    // later one. 0 while no run is alive.
    std::uint64_t AliveRun() const;
    // Asks run `run` to stop, only while that very run is alive: false (and nothing done)
    // once it has ended or another has started.
    bool Abort(std::uint64_t run);

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_stateLock;
    std::uint64_t m_run = 0;
    std::atomic<bool>* m_abort = nullptr;
};

// What closing the analysis window made of a run.
enum class EAbortOutcome
{
    NoRun,      // nothing was running: nothing asked, the window may close
    KeptOn,     // the user answered No: the run goes on and the window stays
    Aborted,    // Yes while the run was still alive: it was asked to stop
    EndedMeanwhile // Yes, but the run had ended while the question was open: nothing is stopped
                   // and the window stays, showing how the run ended
};

// The question before the analysis window closes: asked only while a run is alive, and a Yes
// stops that run only if it is still the one alive when the answer comes.
EAbortOutcome AskToAbortRun(CAnalysisWorker& worker);

// The log of the analysis window.
struct SLogLine
{
    std::string text; // ends with "\r\n"
    std::uint32_t colour = 0; // 0xRRGGBB
    bool operator==(const SLogLine&) const = default;
};

inline constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0x808080,
                               kSaveRed = 0xEE0000;

// The lines one progress event adds; empty for ticks, 31 (completion, see below) and 34.
std::vector<SLogLine> LogLinesFor(const SRunEvent& event, const GroundelData& data);

// The completion lines: "Analysis complete" (noting warnings when any check listed some) and
// the durations.
std::vector<SLogLine> CompletionLines(const CheckLists& lists, const SRunTimes& times);
// The lines around a save after the analysis; red when the analysis took a while, so that
// the wait is noticed.
std::vector<SLogLine> SaveLines(const std::string& path, const SRunTimes& times, bool beforeSave);

// The usage events of the Analyse command: "analyse", then one per feature the model uses.
std::vector<std::string> AnalyseUsageEvents(const GroundelData& data);

// "Analysis is running, do you wish to abort?"
inline constexpr const char* kAbortQuestion = "Analysis is running, do you wish to abort?";

} // namespace Groundel
