#include "tvutil/util/CallerParts.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Tarvex::TvUtil
{

void StartDetached(std::function<void()> task)
{
    std::thread(std::move(task)).detach();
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
