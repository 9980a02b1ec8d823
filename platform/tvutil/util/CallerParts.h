#pragma once

// Work cut into parts for the window's thread with helpers beside it. The caller never waits
// for a helper that has not begun: on a busy machine (a plan tracing its contours on every
// core) a new thread can start tens of milliseconds late, and a caller that joined each one
// waited for the last of them; here it takes the parts left itself and waits only for parts
// already under way.

#include <functional>

namespace Tarvex::TvUtil
{

// Queues a task for the process's helper threads, one a core less one, made as they are first
// wanted and kept: making a thread takes the process's memory lock, which a machine busy
// with allocating workers holds for tens of milliseconds. The caller makes at most the first;
// each new helper makes the next.
void StartOnHelper(std::function<void()> task);

// Runs body(part) once for every part 0 .. parts - 1, on the calling thread and on up to
// `helpers` tasks started through `start`, and returns when every part has run. A task that
// starts after the parts are all taken returns at once, without touching `body`. `body` must
// not throw; a helper that cannot be started leaves its parts to the others.
void RunParts(int parts, unsigned helpers, const std::function<void(int)>& body,
              const std::function<void(std::function<void()>)>& start = StartOnHelper);

} // namespace Tarvex::TvUtil
