// A job that starts late in a long handler waits unseen only for what is left of its quiet once
// the window's thread has been told when it was last idle: the handler and the wait together
// hold the thread about as long as the quiet alone did. A job shorter than the least quiet
// still ends unseen.

#include "tvwin/WriteProgress.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Tarvex::TvWin::CWriteProgress;

// The toolkit is started by the program's one test environment (GraphPrintTest.cpp).

// Holds the window's thread as a long command does, handling no event.
void Busy(milliseconds length)
{
    std::this_thread::sleep_for(length);
}

// When the progress loop first handled an event, from `start`; none when the job ended unseen.
class CLoopSeen
{
public:
    CLoopSeen() : m_seen(std::make_shared<std::optional<Clock::time_point>>())
    {
        wxTheApp->CallAfter([seen = m_seen] { *seen = Clock::now(); });
    }
    // Read as the job returns; what is still queued then is handled here.
    std::optional<double> After(Clock::time_point start)
    {
        const std::optional<Clock::time_point> seen = *m_seen;
        wxTheApp->ProcessPendingEvents();
        if (!seen)
            return std::nullopt;
        return std::chrono::duration<double>(*seen - start).count();
    }

private:
    std::shared_ptr<std::optional<Clock::time_point>> m_seen;
};

TEST(WriteProgress, ALateJobWaitsUnseenOnlyForWhatIsLeftOfItsQuiet)
{
    constexpr milliseconds quiet(1000);
    CWriteProgress::NoteIdle();
    Busy(milliseconds(700));
    {
        CWriteProgress progress("Saving", "Saving a file.", nullptr);
        CLoopSeen loop;
        const auto start = Clock::now();
        progress.Run([](const CWriteProgress::Progress&) { std::this_thread::sleep_for(milliseconds(1200)); },
                     quiet);
        const std::optional<double> shown = loop.After(start);
        ASSERT_TRUE(shown.has_value()) << "a long job shows its window";
        EXPECT_LT(*shown, 0.7) << "counted from the start it waited the whole quiet (1 s)";
    }
    CWriteProgress::NoteIdle();
    Busy(milliseconds(700));
    {
        CWriteProgress progress("Preparing", "Preparing the pages.", nullptr);
        CLoopSeen loop;
        const auto start = Clock::now();
        const auto end = start + milliseconds(1200);
        EXPECT_TRUE(progress.RunInSteps(
            [end]
            {
                std::this_thread::sleep_for(milliseconds(10));
                return Clock::now() >= end;
            },
            quiet));
        const std::optional<double> shown = loop.After(start);
        ASSERT_TRUE(shown.has_value());
        EXPECT_LT(*shown, 0.7);
    }
}

TEST(WriteProgress, AShortJobEndsUnseenHoweverLongItsHandlerRan)
{
    CWriteProgress::NoteIdle();
    Busy(milliseconds(700));
    CWriteProgress progress("Saving", "Saving a file.", nullptr);
    CLoopSeen loop;
    const auto start = Clock::now();
    progress.Run([](const CWriteProgress::Progress&) {}, milliseconds(1000));
    EXPECT_FALSE(loop.After(start).has_value()) << "no window came for a job over at once";
}

} // namespace
