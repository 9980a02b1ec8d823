#pragma once

// Replacing a file as a whole, so that a failure (a full disk, a lost permission, a crash half
// way) never leaves half a file or loses the old one. Every writer of whole files in the tree
// goes through here: the data file's save, the support library's text files and the exports.
//
// Header-only on purpose: the support library is built into every deliverable as a private
// archive with hidden symbols, and must not take a link dependency on the platform libraries
// to use it.

#include "tvutil/util/FileKind.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvex::Util
{

// What failed, for the message that tells the user why: the step ("refuse", "create",
// "chmod", "write", "flush", "close", "rename") and the system's error number; a target
// refused for what it is ("refuse", error 0) has the refusal's text, which names it.
struct SAtomicWriteFailure
{
    const char* step = "";
    int error = 0;
    std::string text;
};

// Told the bytes written so far, after each piece of a long write; false gives the write up,
// which then leaves its target as it was (a user's Cancel).
using WriteProgress = std::function<bool(std::uint64_t)>;

enum class ELinkHandling
{
    // A link the user made to the file: the file it points to is replaced, the link stays.
    ReplaceLinkTarget,
    // The link itself is replaced by the new file (for the program's own files, which must
    // never be redirected).
    ReplaceLink
};

namespace detail
{

inline std::string AtomicTemporarySuffix()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string suffix;
    for (int i = 0; i < 12; ++i)
        suffix += kChars[pick(engine)];
    return suffix;
}

} // namespace detail

// Writes the bytes that `produce` hands over to a fresh, unpredictably named file beside the
// target (created exclusively, never through a link), gives it the permissions and, where
// allowed, the owner of the file it replaces, flushes it to disk, renames it over the target
// and flushes the folder so that the rename itself survives a power cut. `produce` is called
// once with a function that writes one piece of the bytes and says whether all written so far
// went (and whose `Patch(at, bytes)` overwrites bytes already written); a writer of a large file
// hands it over in pieces and never holds it whole. A `produce`
// that returns a bool can give up by returning false (a copy whose source failed: step "read");
// one that throws leaves the target as it was too, and the exception goes on. On failure
// the target is as it was, the temporary file is gone, `failure` (when given) says why and the
// result is false.
template <class Produce>
inline bool ReplaceFileAtomicallyInPieces(const std::filesystem::path& target, Produce&& produce,
                                          SAtomicWriteFailure* failure = nullptr,
                                          ELinkHandling links = ELinkHandling::ReplaceLinkTarget)
{
    auto failed = [failure](const char* step, int error)
    {
        if (failure != nullptr)
            *failure = {step, error, {}};
        return false;
    };
    // Only a regular file is ever replaced: the rename would put a file where a pipe, a device
    // or a socket was (a device the system depends on, for a writer running as root).
    if (std::string refusal = WriteTargetRefusal(target); !refusal.empty())
    {
        if (failure != nullptr)
            *failure = {"refuse", 0, std::move(refusal)};
        return false;
    }

    std::filesystem::path path = target;
    std::error_code ec;
    if (links == ELinkHandling::ReplaceLinkTarget && std::filesystem::is_symlink(path, ec))
    {
        // A dangling link is replaced itself: nothing is created where it points.
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (!ec)
            path = real;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";

    // Same folder, so the rename is atomic; exclusive creation, so nothing else's file is
    // ever written.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder / ("." + path.filename().string() + ".tmp-" + detail::AtomicTemporarySuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed("create", errno);
    }
    if (fd < 0)
        return failed("create", EEXIST);

    auto abandon = [&](const char* step, int error)
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return failed(step, error);
    };

    struct stat old
    {
    };
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon("chmod", errno);
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }

    // Writes the next piece at the end of what was written, and (`Patch`) overwrites bytes
    // already written, as a format that fills in a length once what it counts is written
    // needs. Each says whether all written so far went.
    struct SPieceWriter
    {
        int fd;
        int error = 0; // the first failed write's error; nothing is written after it

        bool operator()(std::string_view bytes) { return Put(bytes, -1); }
        bool Patch(std::uint64_t at, std::string_view bytes) { return Put(bytes, static_cast<off_t>(at)); }

    private:
        bool Put(std::string_view bytes, off_t at)
        {
            const char* data = bytes.data();
            std::size_t left = bytes.size();
            while (error == 0 && left > 0)
            {
                const ssize_t written = at < 0 ? ::write(fd, data, left) : ::pwrite(fd, data, left, at);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                {
                    error = written == 0 ? EIO : errno;
                    break;
                }
                data += written;
                left -= static_cast<std::size_t>(written);
                if (at >= 0)
                    at += written;
            }
            return error == 0;
        }
    };
    SPieceWriter write{fd};
    int& writeError = write.error;
    // A producer that gives up (returns false: its source failed) or throws leaves the target
    // as it was.
    try
    {
        if constexpr (std::is_same_v<decltype(produce(write)), bool>)
        {
            if (!produce(write))
                return abandon("read", writeError != 0 ? writeError : EIO);
        }
        else
            produce(write);
    }
    catch (...)
    {
        abandon("produce", ECANCELED);
        throw;
    }
    if (writeError != 0)
        return abandon("write", writeError);
    if (::fsync(fd) != 0)
        return abandon("flush", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("rename", errno);

    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The same with the bytes at hand.
inline bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                  SAtomicWriteFailure* failure = nullptr,
                                  ELinkHandling links = ELinkHandling::ReplaceLinkTarget)
{
    return ReplaceFileAtomicallyInPieces(
        target, [bytes](auto& write) { write(bytes); }, failure, links);
}

} // namespace Tarvex::Util
