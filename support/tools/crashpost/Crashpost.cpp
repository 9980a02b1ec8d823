// Crashpost: files a crash dump as a report in the user's local report queue
// ($XDG_STATE_HOME/Tarvex/Crashpost/queue/). Nothing is sent anywhere.
//
//   Crashpost <dump path> [<executable path>]
//
// The queue gets <id>.dmp (the dump) and <id>.report (what crashed, when, and where the dump
// came from). A dump in the diagnostics folder is removed once filed, so that the name is
// free for the next crash; any other dump is left where it is.

#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// 64 MiB. Larger files are refused, not cut, since the dump is held in memory as a whole.
constexpr off_t kMaxDump = 64 * 1024 * 1024;

bool readDump(const std::string& path, std::string& bytes)
{
    // O_NOFOLLOW refuses a path whose last part is a symbolic link, and O_NONBLOCK keeps the open
    // from waiting when the path is a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // The checks use the open descriptor, not the path, so the file examined is the one that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > kMaxDump)
    {
        ::close(fd);
        return false;
    }
    // The limit is passed again because the file can grow after its size was taken.
    const bool read = HelmidFile::readAllBytes(fd, bytes, static_cast<std::size_t>(kMaxDump));
    ::close(fd);
    return read;
}

bool writeNew(const std::string& path, const std::string& bytes)
{
    // O_EXCL makes an existing file an error, so a report already in the queue is not overwritten.
    // Mode 0600 keeps the file to its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!HelmidFile::writeAllBytes(fd, bytes))
    {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // The data must have reached the disk before success is reported, because main may delete the
    // original dump afterwards.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Returns the whole first line that starts with the key, without its line break, or an empty
// string. The search includes the preceding line break, so a key in mid-line does not match, and
// neither does one on the very first line.
std::string lineOf(const std::string& dump, const std::string& key)
{
    const auto pos = dump.find("\n" + key);
    if (pos == std::string::npos)
        return {};
    const auto end = dump.find('\n', pos + 1);
    return dump.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: Crashpost <dump path> [<executable path>]\n");
        return 2;
    }
    const std::string dumpPath = argv[1];
    const std::string executable = argc > 2 ? argv[2] : "";

    std::string dump;
    if (!readDump(dumpPath, dump))
    {
        std::fprintf(stderr, "Crashpost: cannot read the dump \"%s\"\n", dumpPath.c_str());
        return 1;
    }
    const std::string queue = Helmid::Locator::getUserStateFolder() + "Crashpost/queue/";
    if (!HelmidFile::ensurePrivateDirectory(queue))
    {
        std::fprintf(stderr, "Crashpost: cannot prepare the report queue \"%s\"\n", queue.c_str());
        return 1;
    }

    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &parts);
    // Time, process id and the name of the dump make the id, so two processes filing in the same
    // second get different names.
    const std::string id =
        std::string(stamp) + "_" + std::to_string(::getpid()) + "_" + HelmidFile::getFileStem(dumpPath);

    // If the dump has no Signal line, the last line of the report is empty and filing goes on.
    const std::string report = "Crash report\n"
                               "Executable: " +
                               executable +
                               "\n"
                               "Dump: " +
                               id +
                               ".dmp\n"
                               "Original dump: " +
                               dumpPath +
                               "\n"
                               "Filed (UTC): " +
                               stamp + "\n" + lineOf(dump, "Signal: ") + "\n";
    // The report is written only after the dump succeeded, so a .report in the queue has its .dmp
    // beside it when it is made.
    if (!writeNew(queue + id + ".dmp", dump) || !writeNew(queue + id + ".report", report))
    {
        std::fprintf(stderr, "Crashpost: cannot file the report in \"%s\"\n", queue.c_str());
        return 1;
    }
    // Reached only once both files are in place. A failed filing returns earlier and leaves the
    // original dump where it was.
    if (HelmidFile::getDirectory(dumpPath) == Helmid::Prerelease::getDiagnosticsFolder())
        ::unlink(dumpPath.c_str());
    return 0;
}
