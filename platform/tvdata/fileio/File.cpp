#include "tvdata/fileio/File.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataFileState.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvutil/util/AtomicFile.h"
#include "tvutil/util/RegularFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <malloc.h>

namespace Tarvex::FileIO
{

CFile::CFile() = default;

CFile::CFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

CFile::CFile(std::string_view bytes) : m_bytes(bytes.begin(), bytes.end()) {}

CFile::~CFile()
{
    // A reading of these bytes that parses ahead on a thread stops before they go.
    StopOutline();
    if (const auto state = m_state.lock())
        state->JStopPlaceParser();
    // Freed with the bytes of a large file, what its reading let go of goes back to the system
    // with them: the pieces of a JSON document, which the allocator keeps once they are free.
    constexpr std::size_t kTrimAfterBytes = std::size_t{32} << 20;
    if (m_bytes.capacity() >= kTrimAfterBytes)
    {
        std::vector<std::uint8_t>().swap(m_bytes);
        malloc_trim(0);
    }
}

namespace
{

[[noreturn]] void ThrowReadFailure(const Util::SFileReadFailure& failure)
{
    // The reason in the system's words where it has some (a folder "Is a directory").
    std::string reason = std::strerror(failure.error != 0 ? failure.error : EISDIR);
    if (failure.NotRegular() && failure.kind != Util::EFileKind::Directory)
    {
        reason = std::string("Not a regular file: it is ") + Util::FileKindName(failure.kind);
    }
    throw CDataFileException(failure.text, reason);
}

// Big enough that a large model is read in few calls, small enough that a file which goes
// wrong early costs little.
constexpr std::size_t kPiece = std::size_t{8} << 20;

} // namespace

std::unique_ptr<CFile> CFile::Load(const std::filesystem::path& path)
{
    // Only a regular file, and no more of it than its size: a pipe or a device could be read
    // for ever.
    std::vector<std::uint8_t> bytes;
    Util::SFileReadFailure failure;
    if (!Util::ReadRegularFile(path, bytes, &failure))
    {
        ThrowReadFailure(failure);
    }
    return std::make_unique<CFile>(std::move(bytes));
}

std::unique_ptr<CFile> CFile::Load(const std::filesystem::path& path, EDataForm form, std::uint64_t maxBytes)
{
    Util::SFileReadFailure failure;
    Util::COpenedRegularFile file(path, &failure);
    if (!file.IsOpen())
    {
        ThrowReadFailure(failure);
    }
    const std::uint64_t size = file.Size();
    if (size > maxBytes)
    {
        throw CDataFileException(TooLargeText(path, size, maxBytes), std::strerror(EFBIG));
    }
    std::vector<std::uint8_t> bytes;
    try
    {
        // Room set aside for the size the limit let through; memory is taken only by the
        // pieces as they are read into it.
        bytes.reserve(static_cast<std::size_t>(size));
    }
    catch (const std::exception&)
    {
        throw CDataFileException(CannotHoldText(path, size), std::strerror(ENOMEM));
    }
    CReadableExtent extent(form, size);
    // A text of many pieces is outlined as they come (none is, where no thread can be started).
    std::unique_ptr<detail::COutlineAhead> outline;
    if (form == EDataForm::Json && size > 2 * kPiece)
        outline = detail::COutlineAhead::Start(bytes.data());
    while (bytes.size() < size)
    {
        const std::size_t at = bytes.size();
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - at));
        bytes.resize(at + piece);
        const long long read = file.Read(bytes.data() + at, piece);
        if (read < 0)
        {
            ThrowReadFailure(Util::ReadFailure(path, errno));
        }
        const auto got = static_cast<std::size_t>(read);
        bytes.resize(at + got);
        // A file cut short meanwhile gives what it still has; one that grew, what it had.
        if (got < piece)
            break;
        if (!extent.Take(bytes.data() + at, got))
            break;
        if (outline)
            outline->Arrived(bytes.size());
    }
    if (bytes.capacity() - bytes.size() > kPiece)
    {
        // The bytes move: an outline of them is of no use (and must not read them any more).
        outline.reset();
        bytes.shrink_to_fit();
    }
    if (outline)
        outline->Complete(bytes.size());
    auto loaded = std::make_unique<CFile>(std::move(bytes));
    loaded->m_outline = std::move(outline);
    return loaded;
}

void CFile::SaveAs(const std::filesystem::path& target) const
{
    const std::string_view bytes(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    SaveInPieces(target,
                 [bytes](const PieceWriter& write)
                 {
                     write(bytes);
                     return true;
                 });
}

namespace
{

// The atomic replacement of `target` with what `pieces` writes, its failures told as the data
// file tells them: false when the producer gave up, CDataFileException when the disk failed.
template <class Pieces> bool ReplaceFile(const std::filesystem::path& target, bool& gaveUp, Pieces&& pieces)
{
    Util::SAtomicWriteFailure failure;
    if (Util::ReplaceFileAtomicallyInPieces(target, pieces, &failure))
    {
        return true;
    }
    if (gaveUp)
    {
        return false;
    }
    if (!failure.text.empty())
    {
        throw CDataFileException(failure.text, failure.text);
    }
    const std::string reason = std::strerror(failure.error);
    throw CDataFileException(fmt::format("cannot save {}: {} failed: {}", target.string(), failure.step, reason),
                             reason);
}

// How much a streamed file holds before it sends it to the disk.
constexpr std::size_t kSendPiece = std::size_t{4} << 20;

// Thrown from a piece's write when the save's progress says to give up: it leaves the
// producer at once (a model of gigabytes is not encoded to the end for nothing), and the
// atomic replacement removes what it wrote.
struct SGivenUp
{
};

// The writer of the pieces, telling `progress` of each one.
template <class Write> auto Told(Write& write, const Util::WriteProgress& progress, std::uint64_t& sent)
{
    return [&write, &progress, &sent](std::string_view piece)
    {
        const bool went = write(piece);
        sent += piece.size();
        if (progress && !progress(sent))
            throw SGivenUp{};
        return went;
    };
}

} // namespace

struct CFile::SStream
{
    std::function<bool(std::string_view)> append;
    std::function<bool(std::uint64_t, std::string_view)> patch;
    // After the first failed write nothing more is sent: the save fails as a whole.
    bool failed = false;
};

bool CFile::SaveInPieces(const std::filesystem::path& target, const std::function<bool(const PieceWriter&)>& produce,
                         const Util::WriteProgress& progress)
{
    bool gaveUp = false;
    std::uint64_t sent = 0;
    try
    {
        return ReplaceFile(target, gaveUp,
                           [&](auto& write)
                           {
                               const PieceWriter writer = Told(write, progress, sent);
                               // A piece the disk refused is told by the failed write, not by the producer.
                               gaveUp = !produce(writer);
                               return !gaveUp;
                           });
    }
    catch (const SGivenUp&)
    {
        return false;
    }
}

bool CFile::SaveStreamed(const std::filesystem::path& target, const std::function<bool(CFile&)>& produce,
                         const Util::WriteProgress& progress)
{
    bool gaveUp = false;
    std::uint64_t sent = 0;
    try
    {
        return ReplaceFile(target, gaveUp,
                       [&](auto& write)
                       {
                           SStream stream{Told(write, progress, sent),
                                          [&write](std::uint64_t at, std::string_view piece)
                                          { return write.Patch(at, piece); }};
                           CFile file;
                           file.m_stream = &stream;
                           gaveUp = !produce(file);
                           if (!gaveUp)
                           {
                               file.Send();
                           }
                           return !gaveUp;
                       });
    }
    catch (const SGivenUp&)
    {
        return false;
    }
}

void CFile::Send()
{
    if (!m_stream->failed && !m_bytes.empty())
    {
        m_stream->failed =
            !m_stream->append(std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()));
    }
    m_sent += m_bytes.size();
    m_bytes.clear();
}

void CFile::StopOutline()
{
    m_outline.reset();
}

std::vector<std::uint8_t> CFile::Detach()
{
    StopOutline();
    if (const auto state = m_state.lock())
        state->JStopPlaceParser();
    std::vector<std::uint8_t> bytes;
    bytes.swap(m_bytes);
    m_position = 0;
    return bytes;
}

void CFile::Moved()
{
    if (m_watch->stop.load(std::memory_order_relaxed))
        m_position = GetLength();
    m_watch->position.store(m_position, std::memory_order_relaxed);
}

void CFile::Seek(std::uint64_t position)
{
    m_position = std::min(position, GetLength());
    if (m_watch)
        Moved();
}

std::size_t CFile::Read(void* buffer, std::size_t size)
{
    if (m_stream || (m_watch && m_watch->stop.load(std::memory_order_relaxed)))
    {
        if (m_watch)
            Moved();
        return 0;
    }
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, Remaining()));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    if (m_watch)
        Moved();
    return n;
}

void CFile::Write(const void* buffer, std::size_t size)
{
    if (size == 0)
        return;
    if (m_outline)
        StopOutline();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_position < m_sent)
    {
        // Behind what went to the disk already: written there in place.
        const auto behind = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_sent - m_position));
        if (!m_stream->failed)
            m_stream->failed =
                !m_stream->patch(m_position, std::string_view(reinterpret_cast<const char*>(bytes), behind));
        bytes += behind;
        size -= behind;
        m_position += behind;
        if (size == 0)
            return;
    }
    if (m_stream && m_position == GetLength() && m_bytes.size() + size >= kSendPiece)
    {
        // A large piece goes to the disk as it is, never copied into the buffer first.
        Send();
        if (size >= kSendPiece)
        {
            if (!m_stream->failed)
                m_stream->failed = !m_stream->append(std::string_view(reinterpret_cast<const char*>(bytes), size));
            m_sent += size;
            m_position += size;
            return;
        }
    }
    const auto at = static_cast<std::size_t>(m_position - m_sent);
    if (at == m_bytes.size())
    {
        // Appending, as writing a file does: the bytes go in once, not zeroed first.
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        m_position += size;
        return;
    }
    if (at + size > m_bytes.size())
        m_bytes.resize(at + size);
    std::memcpy(m_bytes.data() + at, bytes, size);
    m_position += size;
}

} // namespace Tarvex::FileIO
