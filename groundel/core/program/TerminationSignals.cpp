#include "groundel/core/program/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace Groundel
{

namespace
{
std::atomic<int> g_pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

extern "C" void NoteTermination(int signal)
{
    g_pending.store(signal, std::memory_order_relaxed);
}
} // namespace

void CTerminationSignals::Install()
{
    struct sigaction action
    {
    };
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    // Once only (see the header); interrupted calls go on, the program looks for the note itself.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT})
    {
        ::sigaction(signal, &action, nullptr);
    }
}

int CTerminationSignals::Pending()
{
    return g_pending.load(std::memory_order_relaxed);
}

void CTerminationSignals::Clear()
{
    g_pending.store(0, std::memory_order_relaxed);
}

} // namespace Groundel
