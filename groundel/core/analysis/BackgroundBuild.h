#pragma once

// Heavy work of a view (contours, vertex arrays of a big model) on a thread of its own, so the
// window stays live. The view copies what the work reads before it starts, so the worker never
// touches the model. As with the analysis run, the worker posts what it has (its progress,
// then its result) and calls the notifier, on its own thread; the window's side wakes its own
// thread from there and takes the result with TakeResult. Starting another build cancels the
// one before and its result is never handed out.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Groundel
{

template <class T>
class CBackgroundBuild
{
public:
    // The work: nothing when it saw `cancel` set; `progress` takes 0 to 100.
    using Work = std::function<std::optional<T>(const std::atomic<bool>& cancel,
                                                const std::function<void(int)>& progress)>;

    CBackgroundBuild() = default;
    ~CBackgroundBuild() { Cancel(); }
    CBackgroundBuild(const CBackgroundBuild&) = delete;
    CBackgroundBuild& operator=(const CBackgroundBuild&) = delete;

    // Called on the worker's thread after each progress step and at the end.
    void SetNotifier(std::function<void()> notifier)
    {
        std::lock_guard guard(m_lock);
        m_notifier = std::move(notifier);
    }

    // Cancels and waits for the build before, then starts `work`.
    void Start(Work work)
    {
        Cancel();
        std::lock_guard guard(m_lock);
        m_cancel.store(false);
        m_busy.store(true);
        m_progress.store(0);
        m_result.reset();
        m_thread = std::thread(
            [this, work = std::move(work)]
            {
                std::optional<T> result;
                try
                {
                    result = work(m_cancel, [this](int percent) { Report(percent); });
                }
                catch (...)
                {
                    // Nothing to show: the view keeps drawing without the result.
                }
                std::function<void()> notify;
                {
                    std::lock_guard guard(m_lock);
                    if (!m_cancel.load())
                        m_result = std::move(result);
                    m_busy.store(false);
                    notify = m_notifier;
                }
                if (notify)
                    notify();
            });
    }

    // Stops the running build, if any, and waits for its thread: no result and no further
    // notification come from it.
    void Cancel()
    {
        m_cancel.store(true);
        if (m_thread.joinable())
            m_thread.join();
        m_busy.store(false);
    }

    bool Busy() const { return m_busy.load(); }
    int Progress() const { return m_progress.load(); }

    // The finished build's result, once.
    std::optional<T> TakeResult()
    {
        std::lock_guard guard(m_lock);
        return std::exchange(m_result, std::nullopt);
    }

private:
    void Report(int percent)
    {
        m_progress.store(percent);
        std::function<void()> notify;
        {
            std::lock_guard guard(m_lock);
            notify = m_notifier;
        }
        if (notify && !m_cancel.load())
            notify();
    }

    std::mutex m_lock;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_progress{0};
    std::optional<T> m_result;
    std::function<void()> m_notifier;
};

} // namespace Groundel
