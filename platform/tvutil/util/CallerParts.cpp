#include "tvutil/util/CallerParts.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Tarvex::TvUtil
{

namespace
{
class CHelperThreads
{
public:
    void Post(std::function<void()> task)
    {
        bool make = false;
        {
            std::lock_guard guard(m_lock);
            m_tasks.push_back(std::move(task));
            make = WantsThread();
        }
        if (make)
            Make();
        m_wake.notify_one();
    }

private:
    // Under the lock: one more helper is wanted and none is being made.
    bool WantsThread()
    {
        if (m_making || m_threads >= m_most || m_tasks.size() <= m_idle)
            return false;
        m_making = true;
        ++m_threads;
        return true;
    }
    void Make()
    {
        try
        {
            std::thread([this] { Run(); }).detach();
        }
        catch (const std::exception&)
        {
            std::lock_guard guard(m_lock);
            m_making = false;
            --m_threads;
        }
    }
    void Run()
    {
        std::unique_lock guard(m_lock);
        m_making = false;
        for (;;)
        {
            if (WantsThread())
            {
                guard.unlock();
                Make();
                guard.lock();
            }
            ++m_idle;
            m_wake.wait(guard, [this] { return !m_tasks.empty(); });
            --m_idle;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            guard.unlock();
            task();
            guard.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    const std::size_t m_most = std::max(2u, std::thread::hardware_concurrency()) - 1;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
    bool m_making = false;
};
} // namespace

void StartOnHelper(std::function<void()> task)
{
    // Never destroyed: its threads wait for work until the process ends.
    static CHelperThreads* const helpers = new CHelperThreads;
    helpers->Post(std::move(task));
}

void RunParts(int parts, unsigned helpers, const std::function<void(int)>& body,
              const std::function<void(std::function<void()>)>& start)
{
    if (parts <= 0)
        return;
    // Shared with the helpers, which may outlive the call: one that wakes late finds every part
    // taken and leaves, having read only this.
    struct SShared
    {
        explicit SShared(int count, const std::function<void(int)>& work) : parts(count), body(&work) {}
        const int parts;
        const std::function<void(int)>* body; // read only by a helper holding a part
        std::atomic<int> next{0};
        std::mutex lock;
        std::condition_variable ended;
        int done = 0;
    };
    const auto shared = std::make_shared<SShared>(parts, body);
    const auto work = [](SShared& s)
    {
        for (int p = s.next++; p < s.parts; p = s.next++)
        {
            (*s.body)(p);
            std::lock_guard guard(s.lock);
            if (++s.done == s.parts)
                s.ended.notify_all();
        }
    };
    for (unsigned h = 0; h < helpers && static_cast<int>(h) + 1 < parts; ++h)
    {
        try
        {
            start([shared, work] { work(*shared); });
        }
        catch (const std::exception&)
        {
            break; // no more threads to be had: the caller and the helpers started do it all
        }
    }
    work(*shared);
    std::unique_lock guard(shared->lock);
    shared->ended.wait(guard, [&] { return shared->done == shared->parts; });
}

} // namespace Tarvex::TvUtil
