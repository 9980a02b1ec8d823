#include "groundel/app/core/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Groundel
{

bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes)
{
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    std::string pattern = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // A replaced file keeps the permissions it had; a new one gets the usual 0666 less umask.
    struct stat existing{};
    if (ok && ::stat(destination.c_str(), &existing) == 0)
    {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    else if (ok)
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::fchmod(fd, 0666 & ~mask) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), destination.c_str()) == 0;
    if (!ok)
    {
        ::unlink(name.data());
    }
    return ok;
}

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
    {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        return false;
    }
    return WriteFileReplacing(destination, bytes);
}

} // namespace Groundel
