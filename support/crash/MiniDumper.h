#pragma once

#include <string>
#include <vector>

namespace Helmid
{

// The process's crash handler. While installed, a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT, SIGSYS) on any thread writes a dump into the user's diagnostics folder
// and starts the crash-report sender, Crashpost, with the dump's path. Then the signal takes
// its course (a previous handler first, when there was one), and the process ends.
//
// The handler runs on its own signal stack and calls only async-signal-safe functions: the
// dump's header, the raw return addresses and the loaded modules are written with write(2);
// the symbolic stack text (file, line, function) is made by a forked copy of the crashed
// process, which may allocate freely and is ended after a few seconds should it hang on a
// lock the crash left held. Without a sender the handler asks nothing: the dump is marked,
// and the next start hands the question on (takeCrashNotices).
//
// The dump is plain text:
//   Crash dump / Executable / Version / Process / Thread / Signal / Code / Address /
//   Instruction / Time lines, then "Frames:", "Modules:" (the memory map) and "Stack:".
class CMiniDumper
{
public:
    CMiniDumper();
    virtual ~CMiniDumper();
    CMiniDumper(const CMiniDumper&) = delete;
    CMiniDumper& operator=(const CMiniDumper&) = delete;

    // Creates the handler and makes it this library copy's crash handler.
    static void createCrashHandler();

    // <diagnostics folder><file version or "UnknownVersion">_<executable stem>.dmp. When that
    // name is taken, a crash writes <...>.<pid>.dmp instead: a dump is never overwritten.
    static std::string getDumpPath(const std::string& executable);
    static std::string getCrashpostPath();

    // Gives the calling thread its own signal stack, so that a stack overflow on it is dumped
    // too. The installing thread has one already; other long-lived threads may call this.
    static void prepareThread();

    struct SCrashNotice
    {
        std::string caption; // the executable's name
        std::string text;    // the question to ask, Yes or No
        std::string dumpPath;
        std::string folder; // what to open on Yes (showExplorer)
    };
    // Dumps written at an earlier crash while no sender was installed; each is handed out once.
    static std::vector<SCrashNotice> takeCrashNotices();
};

// Opens the folder in the desktop's file manager (xdg-open, started without a shell).
bool showExplorer(const std::string& folder);

} // namespace Helmid
