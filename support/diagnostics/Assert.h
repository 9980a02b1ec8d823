#pragma once

#include <functional>
#include <string>
#include <vector>

// The assertion check: evaluated only while assertion reports are on, so that a release run
// pays nothing for it; a failure is reported and execution goes on.
#define HELMID_ASSERT(condition) HELMID_ASSERT_TEXT(condition, #condition)
#define HELMID_ASSERT_TEXT(condition, text)                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        if (::Helmid::Prerelease::assertionsEnabled() && !(condition))                                       \
            ::Helmid::reportAssertion(__FILE__, __LINE__, text);                                             \
    } while (false)

namespace Helmid
{
namespace Prerelease
{
bool assertionsEnabled();
}

// Reports a failed check: two diagnostics-log entries (the one-line text and the call stack)
// and the assertion box. The box goes to the installed hook; without one, its text goes to
// standard error. Never ends the program.
void reportAssertion(const char* file, int line, const char* condition);

// Shows the box: text and caption ("Assertion Failure: <module>"). It may be called on any
// thread, so a GUI's hook must hand the box to its UI thread (or log it) rather than open a
// window where it stands.
using AssertionBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
void setAssertionBoxHook(AssertionBoxHook hook);

// The texts of one report, for the hook's and the tests' sake.
struct SAssertionReport
{
    std::string line;    // "%s(%d): Assertion in \"%s\" (%s).\n"
    std::string box;     // "Module : <%s>\nAssertion : <%s>\nFile : <%s>\nLine : %d\n\n%s"
    std::string caption; // "Assertion Failure: " + module
};
SAssertionReport buildAssertionReport(const char* file, int line, const char* condition,
                                      const std::string& stack);

// The calling thread's stack, one text per line.
class CStackWalker
{
public:
    CStackWalker();
    virtual ~CStackWalker();
    std::vector<std::string> getCallstack(std::size_t maximum) const;

protected:
    virtual void OnOutput(const std::string& text);

private:
    std::vector<std::string> m_frameLines;
};

bool isDebuggerAttached();

} // namespace Helmid
