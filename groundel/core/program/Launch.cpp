/*
 * Starts a program through two forks and reports whether it really began to run. The path lookup
 * and the argument vector are finished before the first fork, because the child may not allocate
 * memory. The child starts its own session, forks again and exits, which leaves the grandchild to
 * exec without a parent that must wait for it. A pipe that closes on exec carries an error number
 * back to the caller.
 */
#include "groundel/core/program/Launch.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Groundel
{

namespace
{
// Runs in the forked child: async-signal-safe calls only.
[[noreturn]] void ExecDetached(char* const* argv, int errorPipe)
{
    ::setsid();
    // The process in the middle exits at once with 0, or with 127 when this fork fails, so the
    // caller's waitpid returns quickly.
    const pid_t grandchild = ::fork();
    if (grandchild != 0)
    {
        int error = errno;
        if (grandchild < 0)
        {
            [[maybe_unused]] const ssize_t n = ::write(errorPipe, &error, sizeof error);
        }
        ::_exit(grandchild < 0 ? 127 : 0);
    }
    // Whatever the GUI toolkit and libraries left open without close-on-exec stays here.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    ::execv(argv[0], argv);
    int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}
} // namespace

std::string ResolveProgram(const std::string& program)
{
    // A name with a slash is returned untested; whether it can run shows only at exec.
    if (program.empty() || program.find('/') != std::string::npos)
    {
        return program;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The last folder has no colon after it: for "/bin:/usr" start goes 0, 5, then 10, which is
    // past the size of 9 and ends the loop.
    while (start <= folders.size())
    {
        std::size_t colon = folders.find(':', start);
        if (colon == std::string::npos)
        {
            colon = folders.size();
        }
        const std::string folder = folders.substr(start, colon - start);
        // Only absolute folders: a relative PATH entry would run whatever the current folder holds.
        if (!folder.empty() && folder.front() == '/')
        {
            const std::string candidate = folder + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0)
            {
                return candidate;
            }
        }
        start = colon + 1;
    }
    return {};
}

bool LaunchDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        return false;
    }
    const std::string program = ResolveProgram(arguments.front());
    if (program.empty())
    {
        return false;
    }
    std::vector<char*> argv;
    // The pointers borrow from `program` and `arguments`, which both outlive the forks.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        argv.push_back(const_cast<char*>(arguments[i].c_str()));
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    // Close-on-exec is what makes a successful exec visible: it drops the last write end.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0)
    {
        ::close(pipeFds[0]);
        ExecDetached(argv.data(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // The pipe closes unread when exec succeeded; an error number arrives otherwise.
    int error = 0;
    ssize_t got;
    // Waits until the grandchild has exec'd or failed, even though the child is already reaped.
    // End of file comes only because this process closed its own write end first.
    do
    {
        got = ::read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Groundel
