#pragma once

// Work cut into parts that threads take in turn, for the tracing of big grids.

#include <functional>

namespace Vistane
{

// Runs body(part) for parts 0 .. parts - 1 on up to `threads` threads (0: one per core), the
// calling thread among them; returns when all are done. `body` must not throw.
void ForEachPart(int parts, unsigned threads, const std::function<void(int)>& body);

} // namespace Vistane
