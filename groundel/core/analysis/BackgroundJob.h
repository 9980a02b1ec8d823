#pragma once

// Work a window hands to a thread of its own so that it stays live: the plan's contours, the
// arrays of a big 3D grid, the read of a big file. The window copies what the work reads (its
// snapshot) before the work starts, so the worker never touches the model. The worker tells
// of its progress and its end through the poster, which hands a closure to the window's thread
// (a window's CallAfter; a queue in the tests); there, and only there, the job calls the
// owner's progress and end callbacks. Starting another run cancels the one before: what it
// would have delivered is dropped, even when it had already been posted. A work that throws
// ends with its failure, handed to the window's thread like a result, so that the window can
// tell "could not be made" from "nothing to show".
//
// A job whose poster does not run the closures it is given (or that has none) is polled
// instead: Ended, Progress and TakeResult.

#include <atomic>
#include <exception>
#include <functional>
#include <new>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace Groundel
{

// Hands a closure to the thread that owns the windows; called on the worker's thread.
using PostToUi = std::function<void(std::function<void()>)>;

// What a failed work said, in words a window can show.
inline std::string FailureText(const std::exception_ptr& failure)
{
    if (!failure)
        return {};
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::bad_alloc&)
    {
        return "not enough memory";
    }
    catch (const std::exception& e)
    {
        return *e.what() ? e.what() : "an error without a description";
    }
    catch (...)
    {
        return "an error without a description";
    }
}

// How far below the window's thread a worker runs (a nice value).
inline constexpr int kWorkerNice = 10;

// Puts the calling thread, and the threads it makes after (they inherit it), below the window's
// thread for the processor. A plan tracing a big grid keeps every core busy; at the window's
// priority its threads took turns with the window's own, and a view opening meanwhile got a
// third of a core and held the window for a quarter of a second.
void LowerWorkerPriority();

template <class T>
class CBackgroundJob
{
public:
    // The work: nothing when it saw `cancel` set (or found nothing); `progress` takes 0 to 100.
    using Work = std::function<std::optional<T>(const std::atomic<bool>& cancel,
                                                const std::function<void(int)>& progress)>;

    explicit CBackgroundJob(PostToUi post = {}) : m_hub(std::make_shared<SHub>())
    {
        m_hub->post = std::move(post);
    }
    ~CBackgroundJob() { Cancel(); }
    CBackgroundJob(const CBackgroundJob&) = delete;
    CBackgroundJob& operator=(const CBackgroundJob&) = delete;

    // Called on the window's thread with the latest progress of the current run; several
    // steps the window had no time for come as one.
    void OnProgress(std::function<void(int)> progress) { m_hub->progress = std::move(progress); }
    // Called on the window's thread once a run has ended, once per run that was neither
    // cancelled nor superseded, with what the work gave.
    void OnDone(std::function<void(std::optional<T>)> done) { m_hub->done = std::move(done); }
    // Called instead of the end's callback, on the window's thread and once, when the work of
    // such a run threw. Without it a failed run ends with nothing.
    void OnFailed(std::function<void(std::exception_ptr)> failed) { m_hub->failed = std::move(failed); }

    // Cancels the run before (its result is never handed out), then starts `work`.
    void Start(Work work)
    {
        Cancel();
        auto run = std::make_shared<SRun>();
        m_hub->current = run;
        m_thread = std::thread(
            [run, hub = std::weak_ptr<SHub>(m_hub), post = m_hub->post, work = std::move(work)]
            {
                LowerWorkerPriority();
                std::optional<T> result;
                std::exception_ptr failure;
                try
                {
                    result = work(run->cancel, [&](int percent) { Report(run, hub, post, percent); });
                }
                catch (...)
                {
                    // Nothing may leave the worker: the failure goes to the window's thread.
                    failure = std::current_exception();
                }
                {
                    std::lock_guard guard(run->lock);
                    if (!run->cancel.load())
                    {
                        run->result = std::move(result);
                        run->failure = std::move(failure);
                    }
                }
                run->ended.store(true);
                if (post)
                    post([run, hub] { Deliver(run, hub); });
            });
    }

    // Starts `work` on `snapshot`, which the job keeps until the run has ended.
    template <class Input, class F>
    void Start(Input snapshot, F work)
    {
        Start(Work([snapshot = std::move(snapshot), work = std::move(work)](
                       const std::atomic<bool>& cancel, const std::function<void(int)>& progress)
                   { return work(snapshot, cancel, progress); }));
    }

    // Stops the running work, if any, and waits for its thread: nothing more comes of it.
    void Cancel()
    {
        if (m_hub->current)
            m_hub->current->cancel.store(true);
        if (m_thread.joinable())
            m_thread.join();
        m_hub->current.reset();
    }

    // Whether a run's worker is still at work.
    bool Busy() const { return m_hub->current && !m_hub->current->ended.load(); }
    // Whether a run has been started and its end not yet handed to the window's thread (a job
    // with a poster).
    bool Pending() const { return m_hub->current && !m_hub->current->delivered; }
    // Whether the last run has ended (and not been cancelled).
    bool Ended() const { return m_hub->current && m_hub->current->ended.load(); }
    int Progress() const { return m_hub->current ? m_hub->current->percent.load() : 0; }
    // Waits for the worker (at once when it has ended).
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // The ended run's result, once, for an owner that polls.
    std::optional<T> TakeResult()
    {
        if (!m_hub->current)
            return std::nullopt;
        std::lock_guard guard(m_hub->current->lock);
        return std::exchange(m_hub->current->result, std::nullopt);
    }
    // The ended run's failure, once, for an owner that polls: empty when the work did not throw.
    std::exception_ptr TakeFailure()
    {
        if (!m_hub->current)
            return {};
        std::lock_guard guard(m_hub->current->lock);
        return std::exchange(m_hub->current->failure, nullptr);
    }

private:
    struct SRun
    {
        std::atomic<bool> cancel{false};
        std::atomic<bool> ended{false};
        std::atomic<int> percent{0};
        std::atomic<bool> progressPosted{false};
        std::mutex lock;
        std::optional<T> result;
        std::exception_ptr failure;
        bool delivered = false; // touched on the window's thread only
    };
    // What the closures posted to the window's thread find there, while the job lives.
    struct SHub
    {
        PostToUi post;
        std::function<void(int)> progress;
        std::function<void(std::optional<T>)> done;
        std::function<void(std::exception_ptr)> failed;
        std::shared_ptr<SRun> current;
    };

    static void Report(const std::shared_ptr<SRun>& run, const std::weak_ptr<SHub>& hub, const PostToUi& post,
                       int percent)
    {
        run->percent.store(percent);
        if (!post || run->cancel.load() || run->progressPosted.exchange(true))
            return;
        post(
            [run, hub]
            {
                run->progressPosted.store(false);
                auto h = hub.lock();
                if (h && h->current == run && !run->ended.load())
                    if (auto progress = h->progress)
                        progress(run->percent.load());
            });
    }

    static void Deliver(const std::shared_ptr<SRun>& run, const std::weak_ptr<SHub>& hub)
    {
        auto h = hub.lock();
        if (!h || h->current != run || run->delivered)
            return; // cancelled or superseded meanwhile, the job is gone, or already handed out
        run->delivered = true;
        std::optional<T> result;
        std::exception_ptr failure;
        {
            std::lock_guard guard(run->lock);
            result = std::exchange(run->result, std::nullopt);
            failure = std::exchange(run->failure, nullptr);
        }
        // Copies: the owner may end the job from its callback.
        if (failure)
        {
            if (auto failed = h->failed)
            {
                failed(std::move(failure));
                return;
            }
        }
        if (auto done = h->done)
            done(std::move(result));
    }

    std::shared_ptr<SHub> m_hub;
    std::thread m_thread;
};

} // namespace Groundel
