#pragma once

// Work cut into parts that threads take in turn, for the tracing of big grids.

#include <atomic>
#include <functional>
#include <mutex>

namespace Vistane
{

// Runs body(part) for parts 0 .. parts - 1 on up to `threads` threads (0: one per core), the
// calling thread among them; returns when all are done. `body` must not throw.
void ForEachPart(int parts, unsigned threads, const std::function<void(int)>& body);

// Tells `progress` the share of `parts` done, 0 to 100, each share once and in order, as the
// parts end on whichever thread.
class CPartProgress
{
public:
    CPartProgress(int parts, const std::function<void(int)>& progress) : m_parts(parts), m_progress(progress)
    {
    }
    void PartDone();

private:
    int m_parts;
    const std::function<void(int)>& m_progress;
    std::atomic<int> m_done{0};
    std::mutex m_telling;
    int m_told = -1;
};

} // namespace Vistane
