#include "vistane/core/view/ParallelParts.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Vistane
{

void ForEachPart(int parts, unsigned threads, const std::function<void(int)>& body)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max(parts, 1)));
    std::atomic<int> next{0};
    const auto work = [&]
    {
        for (int p = next++; p < parts; p = next++)
            body(p);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (auto& t : helpers)
        t.join();
}

void CPartProgress::PartDone()
{
    const int done = ++m_done;
    if (!m_progress || m_parts <= 0)
        return;
    const int percent = static_cast<int>(100LL * done / m_parts);
    std::lock_guard guard(m_telling);
    if (percent > m_told)
    {
        m_told = percent;
        m_progress(percent);
    }
}

} // namespace Vistane
