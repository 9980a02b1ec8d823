/*
 * Writes a text crash dump when the process dies from one of a fixed set of signals, then starts a
 * sender program or leaves a marker for the next start. The constructor fills one global state
 * with paths and version and only then installs the handler, which reads that state with plain
 * system calls. The handler collects frames, writes the raw facts, lets a forked copy add the
 * readable stack, and finally passes the signal on to the action that was there before. Markers
 * from earlier runs become notices, which a caller collects once. One dumper may exist at a time,
 * since all instances share the global state.
 */
#include "support/crash/MiniDumper.h"

#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/diagnostics/StackText.h"
#include "support/file/FileUtil.h"
#include "support/file/Process.h"
#include "support/locate/Locator.h"
#include "support/version/LibraryState.h"
#include "support/version/VersionBlock.h"

#include <fmt/printf.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>
#include <utility>

extern char** environ;

namespace Helmid
{
namespace
{
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS};
constexpr std::size_t kMaxFrames = 128;
constexpr std::size_t kAltStackSize = 1024 * 1024;
constexpr unsigned kSymboliserSeconds = 60; // a loaded machine resolves slowly; only a hang should hit it

// Everything the handler reads is fixed here before it is installed: plain arrays, no
// allocation at crash time.
struct SCrashState
{
    // An empty first character means no dumper exists: the constructor asserts it and the
    // destructor restores it.
    char executable[PATH_MAX] = {};
    char executableName[NAME_MAX + 1] = {};
    char version[64] = {};
    char dumpPath[PATH_MAX] = {};
    char dumpStem[PATH_MAX] = {}; // dumpPath without ".dmp"
    char crashpost[PATH_MAX] = {};
    // Indexed by signal number, so the handler finds the former action directly, such as
    // previous[11] for SIGSEGV on Linux. Only the entries for kSignals are filled.
    struct sigaction previous[NSIG] = {};
    bool installed = false;
    // Set by the first crash and not put back, so one process writes at most one dump through the
    // handler.
    std::atomic<int> crashing{0};
    void* frames[kMaxFrames] = {};
    std::size_t frameCount = 0;
    // The name openDump settled on, kept for startSender. The 32 bytes beyond PATH_MAX leave room
    // for the dot, the process id and ".dmp" of the second name.
    char chosenDump[PATH_MAX + 32] = {};
};

SCrashState g_crash;

// A separate signal stack for one thread. After a stack overflow the thread's own stack has no
// room for a handler, so without this the crash would end the process with no dump. The kernel
// keeps this setting per thread, hence the thread_local instance below, whose destructor undoes it
// when the thread ends.
struct SAltStack
{
    void* memory = nullptr;
    std::size_t size = 0;
    stack_t previous{};
    bool active = false;

    void install()
    {
        // A second call must not map again: it would lose the first mapping and store our own
        // stack as the previous one.
        if (active)
            return;
        const long page = ::sysconf(_SC_PAGESIZE);
        size = kAltStackSize + static_cast<std::size_t>(page);
        memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
        {
            memory = nullptr;
            return;
        }
        ::mprotect(memory, static_cast<std::size_t>(page), PROT_NONE); // guard below the stack
        // The usable part starts one page up, past the guard. Stacks grow downwards here, so a
        // handler that runs too deep faults on the guard page instead of writing into whatever is
        // mapped below.
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = kAltStackSize;
        active = ::sigaltstack(&stack, &previous) == 0;
        if (!active)
            release();
    }
    void uninstall()
    {
        if (!active)
            return;
        ::sigaltstack(&previous, nullptr);
        // The former stack is back in place by now; unmapping earlier would leave the kernel
        // pointing at memory that is gone.
        active = false;
        release();
    }
    void release()
    {
        if (memory != nullptr)
            ::munmap(memory, size);
        memory = nullptr;
    }
    ~SAltStack() { uninstall(); }
};

thread_local SAltStack t_altStack;

// Guards g_notices, which the constructor fills and takeCrashNotices empties, possibly on
// different threads.
std::mutex g_noticeLock;
std::vector<std::pair<CMiniDumper::SCrashNotice, std::string>> g_notices; // with its marker

// Cuts text that is too long and always ends it with a zero, so a 64-byte target keeps 63
// characters. The size must be at least 1, or size - 1 wraps round.
void copyText(char* target, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// --- async-signal-safe helpers -------------------------------------------------------------

void putText(int fd, const char* text)
{
    // A write may take only part of the text, so the loop goes on from where it stopped. Any error
    // but an interruption drops the rest, as the handler has nobody to report to.
    std::size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t n = ::write(fd, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Builds the digits from the lowest up, pads with zeros and then reverses them: 47 in base 16 with
// width 4 gives "f2", then "f200", and prints "002f". The do loop makes zero print as "0". The
// base must lie between 2 and 16, the length of the digit table.
void putNumber(int fd, unsigned long long value, unsigned base, int width = 0)
{
    char digits[32];
    int n = 0;
    do
    {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && n < 30);
    while (n < width && n < 30)
        digits[n++] = '0';
    char out[32];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
    putText(fd, out);
}

void putSigned(int fd, long long value)
{
    if (value < 0)
    {
        putText(fd, "-");
        // Negating the lowest long long would overflow, so the value is moved up by one before the
        // sign changes and the one is added back unsigned: -5 becomes 4, then 5.
        putNumber(fd, static_cast<unsigned long long>(-(value + 1)) + 1, 10);
    }
    else
        putNumber(fd, static_cast<unsigned long long>(value), 10);
}

void putAddress(int fd, const void* address)
{
    putText(fd, "0x");
    putNumber(fd, reinterpret_cast<std::uintptr_t>(address), 16, 16);
}

// Appends to text that must already end in a zero, and silently cuts what does not fit. Callers
// set the first character to zero to start a new string.
void appendText(char* target, std::size_t size, const char* text)
{
    std::size_t used = std::strlen(target);
    while (*text != '\0' && used + 1 < size)
        target[used++] = *text++;
    target[used] = '\0';
}

const char* signalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGSYS:
        return "SIGSYS";
    default:
        return "signal";
    }
}

// The address the signal interrupted, read from the saved registers. It is null without a context
// or on another processor type; writeSymbolicStack then usually finds no match and prints every
// frame.
void* instructionPointer(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (uc == nullptr)
        return nullptr;
#if defined(__x86_64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

// Called by the unwinder once per frame, innermost first, so the handler's own frames come before
// those of the crash. Frames past kMaxFrames are left out.
_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void*)
{
    if (g_crash.frameCount >= kMaxFrames)
        return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    auto ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (ip == 0)
        return _URC_END_OF_STACK;
    // A return address can already belong to the next source line or even the next function, so
    // one byte back lands inside the call. The interrupted frame holds the exact instruction and
    // stays as it is, which lets writeSymbolicStack find it by comparing addresses.
    if (beforeInstruction == 0)
        --ip; // a return address: point into the call
    g_crash.frames[g_crash.frameCount++] = reinterpret_cast<void*>(ip);
    return _URC_NO_REASON;
}

// Copies through a small stack buffer until the end or the first error, without touching the heap.
// A file that cannot be opened simply adds nothing to the dump.
void copyFile(int fd, const char* path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ssize_t done = 0;
        while (done < n)
        {
            const ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
            {
                ::close(in);
                return;
            }
            done += w;
        }
    }
    ::close(in);
}

pid_t rawFork()
{
    // Not fork(3): its handlers take locks (malloc's among them) that the crash may hold.
    return static_cast<pid_t>(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
}

// In the forked copy: resolve and print the frames. May allocate; ended by the alarm if stuck.
[[noreturn]] void writeSymbolicStack(int fd, void* faultAddress)
{
    ::alarm(kSymboliserSeconds);
    // Skips the handler's own frames by starting at the interrupted instruction. With frames
    // {handler, trampoline, fault, main} it starts at index 2; without a match it stays 0 and all
    // are printed.
    std::size_t first = 0;
    for (std::size_t i = 0; i < g_crash.frameCount; ++i)
    {
        if (g_crash.frames[i] == faultAddress)
        {
            first = i;
            break;
        }
    }
    try
    {
        for (const auto& line : detail::describeFrames(g_crash.frames + first, g_crash.frameCount - first))
        {
            putText(fd, line.c_str());
            putText(fd, "\n");
        }
    }
    catch (...)
    {
    }
    ::_exit(0);
}

// Runs after the dump is closed, so the sender finds it complete. The marker is the dump's name
// plus ".pending", which collectPendingNotices looks for.
void startSender(const char* dumpPath)
{
    if (g_crash.crashpost[0] == '\0' || ::access(g_crash.crashpost, X_OK) != 0)
    {
        // No sender: leave the question for the next start.
        char marker[PATH_MAX + 48] = {};
        appendText(marker, sizeof marker, dumpPath);
        appendText(marker, sizeof marker, ".pending");
        const int fd = ::open(marker, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // The child gets its own session, so it can outlive the crashing process and its terminal. The
    // parent does not wait for it.
    const pid_t child = rawFork();
    if (child == 0)
    {
        ::setsid();
        char* const argv[] = {g_crash.crashpost, const_cast<char*>(dumpPath), g_crash.executable, nullptr};
        ::execve(g_crash.crashpost, argv, environ);
        ::_exit(127);
    }
}

// Creates the dump and never opens an existing file. If "1.0_app.dmp" is taken, process 4711 tries
// "1.0_app.4711.dmp"; if that fails too, the result is negative and the handler goes on without a
// dump.
int openDump()
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    g_crash.chosenDump[0] = '\0';
    appendText(g_crash.chosenDump, sizeof g_crash.chosenDump, g_crash.dumpPath);
    int fd = ::open(g_crash.chosenDump, flags, 0600);
    if (fd < 0 && errno == EEXIST)
    {
        // An earlier dump still waits for its sender: keep it, write beside it.
        g_crash.chosenDump[0] = '\0';
        appendText(g_crash.chosenDump, sizeof g_crash.chosenDump, g_crash.dumpStem);
        appendText(g_crash.chosenDump, sizeof g_crash.chosenDump, ".");
        char pid[24] = {};
        int n = 0;
        char digits[24];
        // The digits come out lowest first, so the next loop turns them round.
        for (long value = ::getpid(); value > 0 && n < 20; value /= 10)
            digits[n++] = static_cast<char>('0' + value % 10);
        for (int i = 0; i < n; ++i)
            pid[i] = digits[n - 1 - i];
        appendText(g_crash.chosenDump, sizeof g_crash.chosenDump, pid);
        appendText(g_crash.chosenDump, sizeof g_crash.chosenDump, ".dmp");
        fd = ::open(g_crash.chosenDump, flags, 0600);
    }
    return fd;
}

// Writes everything that needs no symbol lookup first, so these facts are in the file even if the
// forked copy fails. It ends with the "Stack:" heading, under which that copy writes.
void writeDump(int fd, int signal, const siginfo_t* info, void* context)
{
    putText(fd, "Crash dump\nExecutable: ");
    putText(fd, g_crash.executable);
    putText(fd, "\nVersion: ");
    putText(fd, g_crash.version);
    putText(fd, "\nProcess: ");
    putSigned(fd, ::getpid());
    putText(fd, "\nThread: ");
    putSigned(fd, ::syscall(SYS_gettid));
    putText(fd, "\nSignal: ");
    putSigned(fd, signal);
    putText(fd, " (");
    putText(fd, signalName(signal));
    putText(fd, ")\nCode: ");
    putSigned(fd, info != nullptr ? info->si_code : 0);
    putText(fd, "\nAddress: ");
    putAddress(fd, info != nullptr ? info->si_addr : nullptr);
    putText(fd, "\nInstruction: ");
    putAddress(fd, instructionPointer(context));
    putText(fd, "\nTime: ");
    putSigned(fd, static_cast<long long>(::time(nullptr)));
    putText(fd, "\n\nFrames:\n");
    for (std::size_t i = 0; i < g_crash.frameCount; ++i)
    {
        putText(fd, "#");
        putNumber(fd, i, 10);
        putText(fd, " ");
        putAddress(fd, g_crash.frames[i]);
        putText(fd, "\n");
    }
    putText(fd, "\nModules:\n");
    // The module map lets the raw frame addresses be matched to their files later, as load
    // addresses can differ from run to run.
    copyFile(fd, "/proc/self/maps");
    putText(fd, "\nStack:\n");
}

// The former action is put back before its handler is called, so a handler that raises the signal
// again reaches its own action and not ours.
void chainAndEnd(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = g_crash.previous[signal];
    ::sigaction(signal, &previous, nullptr);
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        previous.sa_sigaction(signal, info, context);
    else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
             previous.sa_handler != nullptr)
        previous.sa_handler(signal);
    // Whatever the previous handler did, the process ends with this signal. It is blocked
    // while we run, so it arrives as soon as the handler returns.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void crashHandler(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (g_crash.crashing.exchange(1) != 0)
    {
        // Another thread is writing the dump; it ends the process.
        for (;;)
            ::pause();
    }
    g_crash.frameCount = 0;
    _Unwind_Backtrace(&collectFrame, nullptr);

    const int fd = openDump();
    if (fd >= 0)
    {
        writeDump(fd, signal, info, context);
        // The forked copy shares the file offset, so its lines follow the heading directly. Symbol
        // lookup may need the heap or locks the crash left broken; in a copy, a failure there
        // costs only the readable stack.
        const pid_t child = rawFork();
        if (child == 0)
            writeSymbolicStack(fd, instructionPointer(context));
        if (child > 0)
        {
            // Waits so that the stack is complete before the file is synced, closed and handed to
            // the sender.
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        }
        ::fsync(fd);
        ::close(fd);
        startSender(g_crash.chosenDump);
    }
    errno = savedErrno;
    chainAndEnd(signal, info, context);
}

void collectPendingNotices()
{
    std::set<std::string> markers;
    Util::listFiles(Prerelease::getDiagnosticsFolder() + "*.dmp.pending", markers);
    const std::string name = g_crash.executableName;
    for (const auto& marker : markers)
    {
        const std::string dump = marker.substr(0, marker.size() - std::strlen(".pending"));
        // The dot after the name accepts both "1.0_app.dmp" and "1.0_app.4711.dmp", but not
        // "1.0_app2.dmp".
        if (HelmidFile::getFileName(dump).find("_" + name + ".") == std::string::npos)
            continue; // another program's
        // The dump has gone, so there is nothing left to ask about and the marker goes as well.
        if (!HelmidFile::fileExists(dump))
        {
            ::unlink(marker.c_str());
            continue;
        }
        CMiniDumper::SCrashNotice notice;
        notice.caption = name;
        notice.text =
            fmt::sprintf("An error occurred in \"%s\"\nand a diagnostic file has been saved to\n\"%s\"\n\n"
                         "Would you like to open the Tarvex diagnostic folder?",
                         name, dump);
        notice.dumpPath = dump;
        notice.folder = Prerelease::getDiagnosticsFolder();
        std::lock_guard lock(g_noticeLock);
        g_notices.emplace_back(std::move(notice), marker);
    }
}
} // namespace

CMiniDumper::CMiniDumper()
{
    HELMID_ASSERT_TEXT(g_crash.executable[0] == '\0', "m_sExecutable.IsEmpty()");
    HELMID_ASSERT_TEXT(g_crash.dumpPath[0] == '\0', "m_sDumpPath.IsEmpty()");
    HELMID_ASSERT_TEXT(g_crash.crashpost[0] == '\0', "m_sCrashpost.IsEmpty()");

    const std::string module = Locator::getLocation(Locator::LOCATION_FILE_MODULE);
    const std::string longForm = Util::getLongPathName(module);
    const std::string executable = longForm.empty() ? module : longForm;
    copyText(g_crash.executable, sizeof g_crash.executable, executable);
    copyText(g_crash.executableName, sizeof g_crash.executableName, HelmidFile::getFileStem(executable));

    const std::string dumpPath = getDumpPath(executable);
    copyText(g_crash.dumpPath, sizeof g_crash.dumpPath, dumpPath);
    // Drops the four characters of ".dmp", which getDumpPath always appends.
    copyText(g_crash.dumpStem, sizeof g_crash.dumpStem, dumpPath.substr(0, dumpPath.size() - 4));
    const CVersionBlockDynamic block(executable);
    const std::string version = block.isValid() ? CVersionBase::formatVersion(block.getFileVersion()) : "";
    copyText(g_crash.version, sizeof g_crash.version, version.empty() ? "UnknownVersion" : version);
    copyText(g_crash.crashpost, sizeof g_crash.crashpost, getCrashpostPath());

    collectPendingNotices();

    // Must come before the handlers, which ask for this stack through SA_ONSTACK. It covers the
    // constructing thread only; others call prepareThread.
    t_altStack.install();
    // Warm the unwinder up now: its first use may load what a crash must not.
    g_crash.frameCount = 0;
    _Unwind_Backtrace(&collectFrame, nullptr);
    g_crash.frameCount = 0;

    for (const int signal : kSignals)
    {
        struct sigaction action = {};
        action.sa_sigaction = &crashHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &g_crash.previous[signal]);
    }
    g_crash.installed = true;
}

// Puts the former signal actions back before the stack and strings go, so that our handler cannot
// start on an unmapped stack or with empty paths.
CMiniDumper::~CMiniDumper()
{
    if (g_crash.installed)
    {
        for (const int signal : kSignals)
            ::sigaction(signal, &g_crash.previous[signal], nullptr);
        g_crash.installed = false;
    }
    t_altStack.uninstall();
    g_crash.executable[0] = g_crash.executableName[0] = g_crash.version[0] = '\0';
    g_crash.dumpPath[0] = g_crash.dumpStem[0] = g_crash.crashpost[0] = '\0';
}

void CMiniDumper::createCrashHandler()
{
    auto& s = detail::state();
    // Assigning alone would build the new dumper first: its asserts would meet filled strings, it
    // would save our own handler as the previous action, and the old destructor would then remove
    // the new handlers.
    s.crashHandler.reset(); // the former one puts the signal actions back first
    s.crashHandler = std::make_shared<CMiniDumper>();
}

std::string CMiniDumper::getDumpPath(const std::string& executable)
{
    Prerelease::ensureDiagnosticsFolder();
    const CVersionBlockDynamic block(executable);
    std::string version = block.isValid() ? CVersionBase::formatVersion(block.getFileVersion()) : "";
    const bool bValid = !version.empty();
    if (!bValid)
    {
        // A program without a readable version still gets a usable dump name, such as
        // "UnknownVersion_app.dmp", after the assert has reported it.
        version = "UnknownVersion";
        HELMID_ASSERT_TEXT(bValid, "bValid && _T(\"Invalid version number\")");
    }
    return Prerelease::getDiagnosticsFolder() + version + "_" + HelmidFile::getFileStem(executable) + ".dmp";
}

std::string CMiniDumper::getCrashpostPath()
{
    const std::string local = Locator::getLocation(Locator::LOCATION_DIR_PROGRAM) + "Crashpost";
    if (HelmidFile::fileExists(local))
        return local;
    // Returned without a check; startSender tests at crash time whether it can be run.
    return Locator::getLocation(Locator::LOCATION_DIR_COMMONTARVEXFILES) + "Crashpost";
}

// To be called on the thread itself, as the signal stack belongs to the calling thread. Repeated
// calls do nothing once it is in place.
void CMiniDumper::prepareThread()
{
    t_altStack.install();
}

// Hands over each notice once: the list is emptied under the lock, so a second call returns
// nothing.
std::vector<CMiniDumper::SCrashNotice> CMiniDumper::takeCrashNotices()
{
    // The marker goes only now: a start that crashes before asking leaves the question to the next.
    std::lock_guard lock(g_noticeLock);
    std::vector<SCrashNotice> notices;
    for (auto& [notice, marker] : std::exchange(g_notices, {}))
    {
        ::unlink(marker.c_str());
        notices.push_back(std::move(notice));
    }
    return notices;
}

bool showExplorer(const std::string& folder)
{
    return Util::executeApplication({"xdg-open", folder});
}

} // namespace Helmid
