#pragma once

// Reading a file that the user named. Only a regular file has an end: a named pipe blocks the
// program as soon as it is opened (and for ever when nobody writes to it), a device such as
// /dev/zero never ends, a folder or a socket is no file at all. Every reader of the user's files
// comes through here, so such a path is refused at once with a text that names it, before
// anything opens it for reading, and a read never takes more than the file's size.

#include "tvutil/util/FileKind.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Tarvex::Util
{

// Why a file could not be opened or read.
struct SFileReadFailure
{
    EFileKind kind = EFileKind::Regular; // what the path named
    int error = 0;                       // the system's error number, 0 when refused for its kind
    std::string text;                    // for the user, naming the file

    // There is something at the path, but it is not a regular file.
    bool NotRegular() const { return kind != EFileKind::Regular && kind != EFileKind::Missing; }
};

// The refusal of a path that does not name a regular file, or an empty failure (kind Regular,
// no text) when it does. Nothing is opened.
SFileReadFailure CheckRegularFile(const std::filesystem::path& path);

// Opens a regular file for reading: anything else is refused before it is opened, the open
// itself cannot block (a pipe put in the file's place meanwhile is refused after it), and the
// opened descriptor is checked again. The descriptor (close it), or -1 with `failure` filled.
int OpenRegularFile(const std::filesystem::path& path, SFileReadFailure* failure = nullptr);

// "Cannot read <path>: <the system's reason>", for a regular file that failed while read.
SFileReadFailure ReadFailure(const std::filesystem::path& path, int error);

// A regular file opened for reading (OpenRegularFile) with the size it had then, closed with
// this object: for readers that take it in pieces.
class COpenedRegularFile
{
public:
    // IsOpen() is false when it could not be opened; `failure` (when given) then says why.
    explicit COpenedRegularFile(const std::filesystem::path& path, SFileReadFailure* failure = nullptr);
    ~COpenedRegularFile();
    COpenedRegularFile(const COpenedRegularFile&) = delete;
    COpenedRegularFile& operator=(const COpenedRegularFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    std::uint64_t Size() const { return m_size; }
    // Reads up to `size` bytes at the position: the count (less only at the file's end), or -1
    // with errno set.
    long long Read(void* data, std::uint64_t size);

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// The whole of a regular file, never more than the size it had when it was opened; a file
// larger than `limit` (or than memory) is refused (EFBIG) with nothing read. False with
// `failure` filled, and `bytes` emptied, on any failure.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, SFileReadFailure* failure = nullptr,
                     std::uint64_t limit = kNoSizeLimit);
bool ReadRegularFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                     SFileReadFailure* failure = nullptr, std::uint64_t limit = kNoSizeLimit);

} // namespace Tarvex::Util
