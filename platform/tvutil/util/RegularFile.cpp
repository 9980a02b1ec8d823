/*
 * Opens and reads files after checking that they are regular, and turns a failure into a kind, an
 * error number and a text for the user. A path is looked at first, then opened, then checked again
 * through its descriptor; COpenedRegularFile keeps that descriptor together with the size.
 * ReadInto builds on it for both whole-file overloads, and the size found at opening bounds what
 * it reads.
 */
#include "tvutil/util/RegularFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvex::Util
{

namespace
{

bool Fail(SFileReadFailure* failure, SFileReadFailure why)
{
    if (failure != nullptr)
    {
        *failure = std::move(why);
    }
    return false;
}

SFileReadFailure SystemFailure(const char* doing, const std::filesystem::path& path, int error)
{
    // Kind Missing is kept for a path that leads nowhere. Other errors, such as EACCES, carry
    // Regular, so the kind alone doesn't tell failure from success.
    const EFileKind kind = error == ENOENT || error == ENOTDIR ? EFileKind::Missing : EFileKind::Regular;
    return {kind, error, fmt::format("Cannot {} {}: {}", doing, path.string(), std::strerror(error))};
}

SFileReadFailure RefusedKind(const std::filesystem::path& path, EFileKind kind)
{
    return {kind, 0, NotRegularFileText(path, kind)};
}

// Reads up to `size` bytes into `data`; the count read (less at an early end), or -1 (errno set).
long long ReadUpTo(int fd, char* data, std::uint64_t size)
{
    std::uint64_t done = 0;
    while (done < size)
    {
        // One call asks for at most 1 GiB, since the system may cap a single read; 2.5 GiB takes
        // at least three rounds. A short count just leads to another round, and only 0 means the
        // end.
        const std::uint64_t chunk = std::min<std::uint64_t>(size - done, 1u << 30);
        const ssize_t n = ::read(fd, data + done, static_cast<std::size_t>(chunk));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            return -1;
        }
        if (n == 0)
        {
            break;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<long long>(done);
}

template <typename Bytes>
bool ReadInto(const std::filesystem::path& path, Bytes& bytes, SFileReadFailure* failure, std::uint64_t limit)
{
    bytes.clear();
    COpenedRegularFile file(path, failure);
    if (!file.IsOpen())
    {
        return false;
    }
    const std::uint64_t size = file.Size();
    // A size equal to the limit is still accepted. The check comes before the resize, so an
    // oversized file costs no memory.
    if (size > limit)
    {
        return Fail(failure, SystemFailure("read", path, EFBIG));
    }
    // The resize throws bad_alloc when memory runs out and length_error when the size exceeds what
    // the container can ever hold. Both are reported as EFBIG, with the bytes still empty from the
    // clear above.
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        return Fail(failure, SystemFailure("read", path, EFBIG));
    }
    catch (const std::length_error&)
    {
        return Fail(failure, SystemFailure("read", path, EFBIG));
    }
    const long long got = file.Read(bytes.data(), size);
    if (got < 0)
    {
        // Taken at once, before later calls can change errno.
        const int error = errno;
        bytes.clear();
        return Fail(failure, SystemFailure("read", path, error));
    }
    // A file cut short meanwhile gives what it still has; one that grew, what it had.
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

} // namespace

SFileReadFailure ReadFailure(const std::filesystem::path& path, int error)
{
    return SystemFailure("read", path, error);
}

COpenedRegularFile::COpenedRegularFile(const std::filesystem::path& path, SFileReadFailure* failure)
{
    const int fd = OpenRegularFile(path, failure);
    if (fd < 0)
    {
        return;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
    {
        Fail(failure, SystemFailure("read", path, errno));
        ::close(fd);
        return;
    }
    // Set only after the size is known, so an open object always has a valid size, and on the
    // failure paths the destructor finds -1 and closes nothing.
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
}

COpenedRegularFile::~COpenedRegularFile()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
    }
}

// Successive calls continue where the last one stopped, because the descriptor holds the position.
long long COpenedRegularFile::Read(void* data, std::uint64_t size)
{
    return ReadUpTo(m_fd, static_cast<char*>(data), size);
}

SFileReadFailure CheckRegularFile(const std::filesystem::path& path)
{
    int error = 0;
    const EFileKind kind = FileKindOf(path, &error);
    if (kind == EFileKind::Missing)
    {
        // FileKindOf says Missing for any failed look, including a folder that may not be
        // searched; the error number decides which kind and text the caller gets.
        return SystemFailure("open", path, error);
    }
    if (kind != EFileKind::Regular)
    {
        return RefusedKind(path, kind);
    }
    return {};
}

int OpenRegularFile(const std::filesystem::path& path, SFileReadFailure* failure)
{
    // Looked at first: opening a device can do things of its own (a tape rewinds, a terminal
    // becomes ours), and a socket cannot be opened at all.
    SFileReadFailure check = CheckRegularFile(path);
    // The text is tested rather than the kind, because a permission error also has kind Regular.
    if (!check.text.empty())
    {
        Fail(failure, std::move(check));
        return -1;
    }
    // Without blocking, so that a pipe swapped in since the look cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        Fail(failure, SystemFailure("open", path, errno));
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
    {
        // Saved before the close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        Fail(failure, SystemFailure("open", path, error));
        return -1;
    }
    // The descriptor is asked, not the path, which may name something else by now; the refusal
    // then tells the kind that was really opened.
    if (!S_ISREG(st.st_mode))
    {
        ::close(fd);
        Fail(failure, RefusedKind(path, FileKindOfMode(st.st_mode)));
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag goes so that nothing is surprised.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, SFileReadFailure* failure,
                     std::uint64_t limit)
{
    return ReadInto(path, bytes, failure, limit);
}

bool ReadRegularFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, SFileReadFailure* failure,
                     std::uint64_t limit)
{
    return ReadInto(path, bytes, failure, limit);
}

} // namespace Tarvex::Util
