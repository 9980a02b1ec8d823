/*
 * Judges a data file by its size and first bytes before a load, and during a load finds the point
 * past which reading on gains nothing. CheckDataFile asks in turn what the path names, how large
 * it is, whether memory can be had for it and how it starts, and the first refusal ends the check.
 * CReadableExtent keeps its place between calls, so it has to be given the pieces of one file in
 * order, from the first byte and without gaps.
 */
#include "tvdata/fileio/FileCheck.h"

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/model/ResultLimits.h"

#include <fmt/format.h>

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

namespace Tarvex::FileIO
{

namespace
{

// What a JSON text may start with: white space, a byte order mark, or the first byte of a value.
bool JsonStart(std::uint8_t byte)
{
    // The terminating NUL is no part of the view, so a zero byte is not found and a text that
    // starts with one is refused.
    return std::string_view(" \t\r\n\xef{[\"-0123456789tfn").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string TooLargeText(const std::filesystem::path& path, std::uint64_t size, std::uint64_t maxBytes)
{
    return fmt::format("{} is too large to open as a model: it is {}, and a model this computer can hold takes "
                       "at most {}.",
                       path.string(), Data::FormatFileSize(size), Data::FormatFileSize(maxBytes));
}

std::string CannotHoldText(const std::filesystem::path& path, std::uint64_t size)
{
    return fmt::format("{} is too large to open as a model: it is {}, and this computer cannot set aside that "
                       "much memory for it now.",
                       path.string(), Data::FormatFileSize(size));
}

bool CanSetAside(std::uint64_t bytes)
{
    // mmap refuses a length of zero, which would make an empty file look too large.
    if (bytes == 0)
        return true;
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return false;
    // A private writable mapping is what a vector of that size gets, and the system decides
    // there whether it will let that much be committed.
    void* room = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, static_cast<std::size_t>(bytes));
    return true;
}

bool StartsLike(EDataForm form, const std::uint8_t* bytes, std::size_t count, std::uint64_t size)
{
    switch (form)
    {
    case EDataForm::Binary:
    {
        // The last byte of the magic is left out, as old files differ there.
        const std::size_t compared = codec::kMagic.size() - 1;
        if (size < codec::kMagic.size() || count < compared)
            return true;
        return std::equal(bytes, bytes + compared, codec::kMagic.begin());
    }
    case EDataForm::Json:
        // An empty text has no bytes[0] to look at, so the counts are tested first.
        return size < 2 || count < 1 || JsonStart(bytes[0]);
    case EDataForm::Any:
        break;
    }
    return true;
}

SFileCheck CheckDataFile(const std::filesystem::path& path, EDataForm form, std::uint64_t maxBytes)
{
    SFileCheck check;
    Util::COpenedRegularFile file(path, &check.failure);
    if (!file.IsOpen())
    {
        // For Missing the text stays empty, and `failure` carries the system's reason.
        check.result = check.failure.NotRegular() ? EFileCheck::NotRegular : EFileCheck::Missing;
        if (check.failure.NotRegular())
            check.text = check.failure.text;
        return check;
    }
    check.size = file.Size();
    if (check.size > maxBytes)
    {
        check.result = EFileCheck::TooLarge;
        check.text = TooLargeText(path, check.size, maxBytes);
        return check;
    }
    if (!CanSetAside(check.size))
    {
        check.result = EFileCheck::TooLarge;
        check.text = CannotHoldText(path, check.size);
        return check;
    }
    std::uint8_t start[kStartBytes];
    const long long have = file.Read(start, sizeof start);
    if (have < 0)
    {
        // errno is taken straight after the failed read, before another call can change it.
        check.failure = Util::ReadFailure(path, errno);
        check.result = EFileCheck::Missing;
        return check;
    }
    if (!StartsLike(form, start, static_cast<std::size_t>(have), check.size))
        check.result = EFileCheck::NotRecognised;
    return check;
}

bool CReadableExtent::Take(const std::uint8_t* bytes, std::size_t count)
{
    if (m_stopped)
        return false;
    bool goesOn = true;
    if (m_form == EDataForm::Binary)
        goesOn = TakeBinary(bytes, count);
    else if (m_form == EDataForm::Json)
    {
        // The NUL ended an earlier piece, so whatever comes now is the byte after it.
        if (m_nulSeen && count > 0)
            goesOn = false;
        else if (const void* nul = std::memchr(bytes, 0, count))
        {
            m_nulSeen = true;
            // A NUL in the last place leaves the question open: in a piece of 4 bytes, one at
            // index 3 goes on, one at index 1 stops.
            goesOn = static_cast<const std::uint8_t*>(nul) + 1 == bytes + count;
        }
    }
    // Moved on only now, because TakeBinary needs it as the file offset of bytes[0].
    m_taken += count;
    m_stopped = !goesOn;
    return goesOn;
}

// Walks the frames as a small state machine whose offsets count from the start of the file;
// subtracting m_taken turns one into an index in this piece. It alternates between collecting a
// nine-byte head and waiting for the end of the frame that head announced.
bool CReadableExtent::TakeBinary(const std::uint8_t* bytes, std::size_t count)
{
    using namespace codec;
    const std::uint64_t end = m_taken + count;
    std::uint64_t at = m_taken; // the first byte of the piece not looked at yet
    while (at < end)
    {
        if (m_frameEnd != 0)
        {
            // Within a frame: only its last byte matters here.
            if (m_frameEnd > end)
                return true;
            // With m_taken 100 and m_frameEnd 130 this is bytes[29]. The index cannot be negative,
            // as a frame still open after a piece ends beyond it.
            if (bytes[m_frameEnd - 1 - m_taken] != TagFrameEnd)
                return false;
            at = m_next = m_frameEnd;
            m_frameEnd = 0;
            m_headHave = 0;
            continue;
        }
        // The magic (at 0) or a frame's tag and length: nine bytes, perhaps over two pieces.
        const std::size_t want = 9;
        // With 5 bytes left in the piece the head takes those, and the next piece supplies the
        // other 4.
        const std::size_t copied = static_cast<std::size_t>(std::min<std::uint64_t>(want - m_headHave, end - at));
        std::memcpy(m_head + m_headHave, bytes + (at - m_taken), copied);
        m_headHave += copied;
        at += copied;
        if (m_headHave < want)
            return true;
        if (m_next == 0)
        {
            // The ninth byte tells old files from ours; the frames after it are alike.
            if (!std::equal(m_head, m_head + kMagic.size() - 1, kMagic.begin()))
                return false;
            m_next = kMagic.size();
            m_headHave = 0;
            continue;
        }
        if (m_head[0] != TagFrame)
            return false;
        const auto length = DecodeLE<std::uint64_t>(m_head + 1);
        // Compared with what is left of the file rather than added first, since a huge length
        // would overflow the sum. In a file of 100 bytes a frame at 9 has its head end at 18, so
        // its length may be 82 at most.
        if (length == 0 || length > m_size - (m_next + 9))
            return false;
        // The length counts the closing tag: 9 + 9 + 82 gives 100, with the tag at offset 99.
        m_frameEnd = m_next + 9 + length;
    }
    return true;
}

} // namespace Tarvex::FileIO
