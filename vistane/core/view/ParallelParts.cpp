#include "vistane/core/view/ParallelParts.h"

#include "tvutil/util/CallerParts.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace Vistane
{

void ForEachPart(int parts, unsigned threads, const std::function<void(int)>& body)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Threads of its own, joined before it returns: a trace's threads run at its worker's
    // priority, which the kept helpers of the window's reads do not.
    std::vector<std::thread> helpers;
    Tarvex::TvUtil::RunParts(parts, threads - 1, body,
                             [&helpers](std::function<void()> task) { helpers.emplace_back(std::move(task)); });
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
