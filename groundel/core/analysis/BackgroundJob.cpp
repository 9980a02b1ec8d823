#include "groundel/core/analysis/BackgroundJob.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace Groundel
{

void LowerWorkerPriority()
{
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if ((now == -1 && errno != 0) || now >= kWorkerNice)
        return;
    // A refusal leaves the worker where it was: it only shares the processor less kindly.
    (void)::setpriority(PRIO_PROCESS, self, kWorkerNice);
}

} // namespace Groundel
