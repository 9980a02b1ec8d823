// A job on a worker thread as the windows use it, with a queue standing in for the window's
// thread: the result comes there once, a superseded or cancelled run's result never does, and
// progress comes there while the run is on.
#include "groundel/core/analysis/BackgroundJob.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Groundel::CBackgroundJob;

namespace
{

// The window's thread: closures the worker posts wait here until the test runs them.
class CUiQueue
{
public:
    Groundel::PostToUi Poster()
    {
        return [this](std::function<void()> closure)
        {
            std::lock_guard guard(m_lock);
            m_closures.push_back(std::move(closure));
            m_posted.notify_all();
        };
    }

    // Waits until at least `count` closures have been posted in all.
    bool WaitForPosts(int count)
    {
        std::unique_lock lock(m_lock);
        return m_posted.wait_for(lock, std::chrono::seconds(30), [&] { return m_total() >= count; });
    }

    // Runs what has been posted, in order, as the window's event loop would.
    int Run()
    {
        std::deque<std::function<void()>> closures;
        {
            std::lock_guard guard(m_lock);
            closures.swap(m_closures);
            m_ran += static_cast<int>(closures.size());
        }
        for (auto& closure : closures)
            closure();
        return static_cast<int>(closures.size());
    }

private:
    int m_total() const { return m_ran + static_cast<int>(m_closures.size()); }

    std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_closures;
    int m_ran = 0;
};

// A work that waits for the test's word before it ends, so the test decides what happens meanwhile.
struct SGate
{
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;

    void Open()
    {
        std::lock_guard guard(lock);
        open = true;
        opened.notify_all();
    }
    // Waits for the word, or for `cancel`; false when cancelled.
    bool Wait(const std::atomic<bool>& cancel)
    {
        std::unique_lock guard(lock);
        while (!open && !cancel.load())
            opened.wait_for(guard, std::chrono::milliseconds(5));
        return !cancel.load();
    }
};

} // namespace

TEST(BackgroundJobTest, TheResultReachesTheWindowsThreadOnceAndNotBefore)
{
    CUiQueue ui;
    CBackgroundJob<std::string> job(ui.Poster());
    std::vector<std::optional<std::string>> delivered;
    job.OnDone([&](std::optional<std::string> result) { delivered.push_back(std::move(result)); });

    // The snapshot is the job's own: changing the original meanwhile changes nothing.
    std::string input = "grid 1";
    job.Start(input, [](const std::string& snapshot, const std::atomic<bool>&, const std::function<void(int)>&)
              { return std::optional<std::string>(snapshot + " traced"); });
    input = "changed";
    job.Join();
    EXPECT_TRUE(job.Ended());
    EXPECT_FALSE(job.Busy());
    EXPECT_TRUE(delivered.empty()) << "nothing may reach the owner on the worker's thread";

    ASSERT_TRUE(ui.WaitForPosts(1));
    ui.Run();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], "grid 1 traced");
    EXPECT_FALSE(job.TakeResult()) << "a delivered result is not handed out again";
}

TEST(BackgroundJobTest, ASupersededOrCancelledRunDeliversNothing)
{
    CUiQueue ui;
    CBackgroundJob<int> job(ui.Poster());
    std::vector<std::optional<int>> delivered;
    job.OnDone([&](std::optional<int> result) { delivered.push_back(result); });
    const auto value = [](int v)
    {
        return [v](const std::atomic<bool>&, const std::function<void(int)>&) { return std::optional<int>(v); };
    };

    // The first run has ended and posted its result, but the window starts another before it
    // gets there: only the second run's result is handed out.
    job.Start(value(1));
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(1));
    job.Start(value(2));
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(2));
    ui.Run();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], 2);

    // A run cancelled after its result was posted delivers nothing either.
    job.Start(value(3));
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(3));
    job.Cancel();
    EXPECT_FALSE(job.Busy());
    EXPECT_FALSE(job.Ended());
    ui.Run();
    EXPECT_EQ(delivered.size(), 1u);

    // Nor does a run whose job is gone before the window's thread gets to it.
    {
        CBackgroundJob<int> gone(ui.Poster());
        gone.OnDone([&](std::optional<int> result) { delivered.push_back(result); });
        gone.Start(value(4));
        gone.Join();
    }
    ASSERT_TRUE(ui.WaitForPosts(4));
    ui.Run();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST(BackgroundJobTest, ProgressComesWhileTheRunIsOnAndCancelStopsTheWork)
{
    CUiQueue ui;
    CBackgroundJob<int> job(ui.Poster());
    std::vector<int> progress;
    std::vector<std::optional<int>> delivered;
    job.OnProgress([&](int percent) { progress.push_back(percent); });
    job.OnDone([&](std::optional<int> result) { delivered.push_back(result); });

    SGate halfway;
    std::atomic<bool> sawCancel{false};
    job.Start(
        [&](const std::atomic<bool>& cancel, const std::function<void(int)>& report) -> std::optional<int>
        {
            report(10);
            report(50); // the window had no time for 10: one news with the latest
            if (!halfway.Wait(cancel))
            {
                sawCancel = true;
                return std::nullopt;
            }
            return 100;
        });
    ASSERT_TRUE(ui.WaitForPosts(1));
    while (job.Progress() != 50)
        std::this_thread::yield();
    EXPECT_TRUE(job.Busy());
    ui.Run();
    EXPECT_EQ(progress, std::vector<int>{50});
    EXPECT_EQ(job.Progress(), 50);

    // Cancel stops the waiting work and waits for it; its end is never handed out.
    job.Cancel();
    EXPECT_TRUE(sawCancel);
    ui.Run();
    EXPECT_TRUE(delivered.empty());

    // A work that gives nothing ends with nothing, which is still handed out.
    job.Start([](const std::atomic<bool>&, const std::function<void(int)>&) -> std::optional<int>
              { return std::nullopt; });
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(3));
    ui.Run();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(delivered[0].has_value());
}

TEST(BackgroundJobTest, AThrowingWorkEndsOnceWithItsFailureOnTheWindowsThread)
{
    CUiQueue ui;
    CBackgroundJob<int> job(ui.Poster());
    std::vector<std::optional<int>> delivered;
    std::vector<std::string> failures;
    job.OnDone([&](std::optional<int> result) { delivered.push_back(result); });
    job.OnFailed([&](std::exception_ptr failure) { failures.push_back(Groundel::FailureText(failure)); });

    job.Start([](const std::atomic<bool>&, const std::function<void(int)>&) -> std::optional<int>
              { throw std::runtime_error("no memory for the arrays"); });
    job.Join();
    EXPECT_TRUE(failures.empty()) << "nothing may reach the owner on the worker's thread";
    ASSERT_TRUE(ui.WaitForPosts(1));
    ui.Run();
    ui.Run();
    EXPECT_EQ(failures, std::vector<std::string>{"no memory for the arrays"});
    EXPECT_TRUE(delivered.empty()) << "a failed run does not end a second time as \"nothing\"";

    // The next run that succeeds ends as usual: the failure was the run's, not the job's.
    job.Start([](const std::atomic<bool>&, const std::function<void(int)>&) { return std::optional<int>(5); });
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(2));
    ui.Run();
    EXPECT_EQ(failures.size(), 1u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], 5);

    // A failed run that was superseded before the window got to it says nothing.
    job.Start([](const std::atomic<bool>&, const std::function<void(int)>&) -> std::optional<int>
              { throw std::bad_alloc(); });
    job.Join();
    ASSERT_TRUE(ui.WaitForPosts(3));
    job.Cancel();
    ui.Run();
    EXPECT_EQ(failures.size(), 1u);

    // A polling owner takes the failure itself; a job with no failure callback ends with nothing.
    CBackgroundJob<int> polled;
    polled.Start([](const std::atomic<bool>&, const std::function<void(int)>&) -> std::optional<int>
                 { throw std::bad_alloc(); });
    polled.Join();
    EXPECT_FALSE(polled.TakeResult());
    EXPECT_EQ(Groundel::FailureText(polled.TakeFailure()), "not enough memory");
    EXPECT_FALSE(polled.TakeFailure()) << "the failure is handed out once";
}

TEST(BackgroundJobTest, AJobWithoutAPosterIsPolled)
{
    CBackgroundJob<int> job;
    job.Start([](const std::atomic<bool>&, const std::function<void(int)>& report)
              {
                  report(40);
                  return std::optional<int>(7);
              });
    job.Join();
    EXPECT_TRUE(job.Ended());
    EXPECT_EQ(job.Progress(), 40);
    EXPECT_EQ(job.TakeResult(), 7);
    EXPECT_FALSE(job.TakeResult()) << "the result is handed out once";
}

TEST(BackgroundJobTest, TheWorkAndTheThreadsItMakesRunBelowTheStartingThread)
{
    // The window's thread keeps its place; the worker, and helpers it makes (as the contour
    // trace does), give way to it.
    const auto niceOf = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
    const int starter = niceOf();
    CBackgroundJob<std::pair<int, int>> job;
    job.Start([&](const std::atomic<bool>&, const std::function<void(int)>&)
              {
                  int helper = 0;
                  std::thread([&] { helper = niceOf(); }).join();
                  return std::optional<std::pair<int, int>>({niceOf(), helper});
              });
    job.Join();
    const auto [worker, helper] = job.TakeResult().value();
    EXPECT_EQ(niceOf(), starter);
    EXPECT_EQ(worker, std::max(starter, Groundel::kWorkerNice));
    EXPECT_EQ(helper, worker);
}
