/*
 * Starts programs with fork and execve and tells the caller whether the exec itself succeeded. The
 * parent resolves the program and builds argv and envp, forks, then blocks on a close-on-exec
 * pipe: an errno value arriving means failure, end of file means the new program has taken over. A
 * detached start forks twice, so the parent reaps only the short-lived middle process, while a
 * waiting start reaps the program itself.
 */
#include "support/file/Process.h"

#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Helmid::Util
{
namespace
{
// The program's path: as given when it holds a separator, else the first executable match on PATH.
std::string resolveProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The test is <= because start may equal the size after a closing colon: "/a:" gives "/a",
    // then an empty entry at 3, and start = 4 ends the loop.
    while (start <= list.size())
    {
        auto end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        // Empty and relative entries are skipped, so the result never depends on the current
        // folder.
        if (!folder.empty() && folder[0] == '/')
        {
            const std::string candidate = folder + "/" + program;
            // access with X_OK also succeeds for a folder that can be searched, hence the second
            // test.
            if (::access(candidate.c_str(), X_OK) == 0 && HelmidFile::isFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return program;
}

void reportFailure(const std::vector<std::string>& arguments, const std::string& startFolder, int error)
{
    const std::string command = joinLines(arguments, ' ');
    const std::string text = "sExecString = \"" + command + "\", sStartDir = \"" + startFolder +
                             "\", Error = \"" + std::strerror(error) + "\"";
    Prerelease::trace("last error = \"%s\"\n", text.c_str());
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp, const char* folder,
                            int errorPipe)
{
    int error = 0;
    if (folder != nullptr && ::chdir(folder) != 0)
        error = errno;
    else
    {
        ::execve(program, argv, envp);
        error = errno;
    }
    // An int is far below PIPE_BUF, so the write is atomic and the parent reads either a whole
    // errno value or nothing.
    [[maybe_unused]] const ssize_t n = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}
} // namespace

bool executeApplication(const std::vector<std::string>& arguments, const std::string& startFolder, bool wait,
                        bool /*hide*/, const std::vector<std::string>* environment, int* exitStatus)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    const std::string program = resolveProgram(arguments[0]);

    // Everything the child needs is prepared before the fork.
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which must stay unchanged until the fork; execve
    // wants char* but does not write through them.
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment != nullptr)
    {
        for (const auto& entry : *environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }
    char* const* env = environment != nullptr ? envp.data() : environ;
    const char* folder = startFolder.empty() ? nullptr : startFolder.c_str();

    int pipeFds[2];
    // O_CLOEXEC makes a successful execve close the write end, and that is how the parent learns
    // of success.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        reportFailure(arguments, startFolder, errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0)
    {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        reportFailure(arguments, startFolder, error);
        return false;
    }
    if (child == 0)
    {
        ::close(pipeFds[0]);
        if (!wait)
        {
            // Detach: the grandchild runs the program and is adopted by init when we leave.
            ::setsid();
            // Forking after setsid leaves the grandchild in the new session without leading it, so
            // it cannot acquire a controlling terminal.
            const pid_t grandchild = ::fork();
            if (grandchild < 0)
            {
                const int error = errno;
                [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &error, sizeof error);
                ::_exit(127);
            }
            if (grandchild > 0)
                ::_exit(0);
        }
        execChild(program.c_str(), argv.data(), env, folder, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // The parent's own write end had to be closed first, or this read would never see end of file.
    int error = 0;
    ssize_t got;
    do
        got = ::read(pipeFds[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);

    // Reaps the child in every case, including one that exits with 127 after a failed start.
    int status = 0;
    pid_t waited;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);

    if (got == static_cast<ssize_t>(sizeof error))
    {
        reportFailure(arguments, startFolder, error);
        return false;
    }
    // An exit code of 3 is stored as 3, an end by SIGKILL (9) as 137. Without wait, exitStatus is
    // left untouched.
    if (wait && exitStatus != nullptr && waited == child)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

} // namespace Helmid::Util

namespace Helmid
{

CGUIConsole::CGUIConsole() = default;
CGUIConsole::~CGUIConsole() = default;

} // namespace Helmid
