#pragma once

// Paths that name no regular file, for the tests of every reader of the user's files: a named
// pipe nobody writes to (a blocking open of it never returns), an endless device, a folder, a
// socket and a link to a pipe. `WithinSeconds` runs a call on a thread of its own, so that a
// reader that does block fails its test instead of hanging the suite.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace TvUtilTest
{

struct SSpecialFile
{
    std::string name; // what it is, for the failure messages
    std::filesystem::path path;
    std::string kind; // the kind the refusal names
};

class CSpecialFiles
{
public:
    // Made in `folder`, which must exist; each path ends in `extension` (".gnd", ".csv"...)
    // so that readers that go by the extension take it for one of theirs. The tests of writers
    // leave out the endless device: nothing a test writes may ever be aimed at the system's.
    CSpecialFiles(const std::filesystem::path& folder, const std::string& extension, bool withDevice = true)
    {
        const std::filesystem::path fifo = folder / ("pipe" + extension);
        if (::mkfifo(fifo.c_str(), 0600) != 0)
        {
            ADD_FAILURE() << "mkfifo " << fifo << ": " << std::strerror(errno);
        }
        m_files.push_back({"named pipe", fifo, "a named pipe (FIFO)"});

        const std::filesystem::path link = folder / ("link-to-pipe" + extension);
        std::filesystem::create_symlink(fifo, link);
        m_files.push_back({"link to a named pipe", link, "a named pipe (FIFO)"});

        const std::filesystem::path directory = folder / ("folder" + extension);
        std::filesystem::create_directories(directory);
        m_files.push_back({"folder", directory, "a folder"});

        const std::filesystem::path socketPath = folder / ("socket" + extension);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.string().size() >= sizeof address.sun_path)
        {
            ADD_FAILURE() << "socket path too long: " << socketPath;
        }
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        {
            ADD_FAILURE() << "socket " << socketPath << ": " << std::strerror(errno);
        }
        m_files.push_back({"socket", socketPath, "a socket"});

        // Endless: reading it to its end would fill the memory.
        if (withDevice)
        {
            m_files.push_back({"/dev/zero", "/dev/zero", "a character device"});
        }
    }
    ~CSpecialFiles()
    {
        if (m_socket >= 0)
        {
            ::close(m_socket);
        }
    }
    CSpecialFiles(const CSpecialFiles&) = delete;
    CSpecialFiles& operator=(const CSpecialFiles&) = delete;

    const std::vector<SSpecialFile>& Files() const { return m_files; }

private:
    std::vector<SSpecialFile> m_files;
    int m_socket = -1;
};

// The refusal text of a special file.
inline std::string NotRegularText(const SSpecialFile& file)
{
    return file.path.string() + " is not a regular file: it is " + file.kind + ".";
}

// Runs `call` and returns its result; a call still running after `seconds` (a reader stuck on a
// pipe or reading an endless device) ends the test program with a failure, since the stuck
// thread cannot be taken back.
template <typename Call> auto WithinSeconds(int seconds, const std::string& what, Call call)
{
    using Result = decltype(call());
    std::packaged_task<Result()> task(std::move(call));
    std::future<Result> done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
    {
        std::fprintf(stderr, "FAILED: %s did not return within %d seconds\n", what.c_str(), seconds);
        std::fflush(stderr);
        std::_Exit(3);
    }
    worker.join();
    return done.get();
}

} // namespace TvUtilTest
