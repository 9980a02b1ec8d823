/*
 * Turns a failed check into texts and hands them on: the calling thread's stack is captured as
 * trimmed lines, joined, and set into a report together with the check's place. The box goes out
 * before anything is logged, so a hook sees the failure even when logging fails. Two things are
 * shared between calls: the installed hook, behind a lock, and a per-thread flag that stops a
 * report from starting another on the same thread.
 */
#include "support/diagnostics/Assert.h"

#include "support/diagnostics/Diagnostics.h"
#include "support/diagnostics/StackText.h"
#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"

#include <fmt/printf.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Helmid
{
namespace
{
struct HookHolder
{
    std::mutex lock;
    AssertionBoxHook hook;
};

HookHolder& hookHolder()
{
    // Never deleted, so a check that fails while static objects are being destroyed still finds a
    // live lock and hook.
    static HookHolder* holder = new HookHolder;
    return *holder;
}

thread_local bool t_bReporting = false;
} // namespace

CStackWalker::CStackWalker()
{
    const auto frames = detail::collectFrames(64);
    // The first frame is this constructor: the report starts at its caller's caller.
    const std::size_t skip = std::min<std::size_t>(frames.size(), 2);
    // Virtual dispatch stops at this class during its own construction, so a derived OnOutput
    // receives none of these lines. With a single frame, skip is 1 and nothing is described.
    for (const auto& line : detail::describeFrames(frames.data() + skip, frames.size() - skip))
        OnOutput(line);
}

CStackWalker::~CStackWalker() = default;

void CStackWalker::OnOutput(const std::string& text)
{
    std::string line = text;
    while (!line.empty() &&
           (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    m_frameLines.push_back(std::move(line));
}

std::vector<std::string> CStackWalker::getCallstack(std::size_t maximum) const
{
    const std::size_t count = std::min(maximum, m_frameLines.size());
    return {m_frameLines.begin(), m_frameLines.begin() + static_cast<std::ptrdiff_t>(count)};
}

SAssertionReport buildAssertionReport(const char* file, int line, const char* condition,
                                      const std::string& stack)
{
    const std::string module = HelmidFile::getFileStem(Locator::getLocation(Locator::LOCATION_FILE_MODULE));
    SAssertionReport report;
    report.line = fmt::sprintf("%s(%d): Assertion in \"%s\" (%s).\n", file, line, module, condition);
    report.box = fmt::sprintf("Module : <%s>\nAssertion : <%s>\nFile : <%s>\nLine : %d\n\n%s", module,
                              condition, file, line, stack);
    report.caption = "Assertion Failure: " + module;
    return report;
}

void reportAssertion(const char* file, int line, const char* condition)
{
    // A check that fails while a report is written (in the log itself, say) is not reported
    // again: that would never end.
    if (t_bReporting)
        return;
    t_bReporting = true;
    try
    {
        const CStackWalker walker;
        const std::string stack = Util::joinLines(walker.getCallstack(50), '\n');
        const SAssertionReport report = buildAssertionReport(file, line, condition, stack);

        AssertionBoxHook hook;
        {
            // The hook is copied under the lock and called after its release, so a hook may itself
            // call setAssertionBoxHook without blocking on itself.
            std::lock_guard lock(hookHolder().lock);
            hook = hookHolder().hook;
        }
        if (hook)
            hook(report.box, report.caption);
        else
            std::fprintf(stderr, "%s\n%s\n", report.caption.c_str(), report.box.c_str());

        Prerelease::traceText(report.line);
        Prerelease::traceText(stack);
        // Without a tracer, SIGTRAP's default action would end the process, hence the test first.
        if (isDebuggerAttached())
            std::raise(SIGTRAP);
    }
    catch (...)
    {
        // A report must never be the cause of a failure.
    }
    t_bReporting = false;
}

void setAssertionBoxHook(AssertionBoxHook hook)
{
    std::lock_guard lock(hookHolder().lock);
    hookHolder().hook = std::move(hook);
}

bool isDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The prefix is 10 characters long and strtol skips the tab after it: a value of 0 gives
        // false, 4321 gives true.
        if (line.rfind("TracerPid:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

} // namespace Helmid
