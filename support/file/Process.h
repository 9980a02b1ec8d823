#pragma once

#include <string>
#include <vector>

namespace Helmid::Util
{

// Starts a program from an argument vector; arguments[0] is the program (a path, or a name
// looked up on PATH). No shell ever sees the arguments, so blanks, quotes and shell
// characters reach the program unchanged. Without wait, the program is detached and left to
// run on its own (no zombie remains). With wait, the call returns when it has ended and
// exitStatus, when given, receives its exit code (or 128 + signal). environment replaces the
// inherited environment when given ("NAME=value" entries). hide is accepted for callers'
// sake: a started program never opens a window of ours. True when the program started.
bool executeApplication(const std::vector<std::string>& arguments, const std::string& startFolder = {},
                        bool wait = false, bool hide = false,
                        const std::vector<std::string>* environment = nullptr, int* exitStatus = nullptr);

} // namespace Helmid::Util

namespace Helmid
{

// A program started from a desktop has no terminal of its own and needs none: its standard
// streams stay where the session put them. The object is kept so that starting and stopping
// diagnostics keep their shape; it never owns a console.
class CGUIConsole
{
public:
    CGUIConsole();
    virtual ~CGUIConsole();
    bool ownsConsole() const { return m_bConsole; }

private:
    bool m_bConsole = false;
};

} // namespace Helmid
