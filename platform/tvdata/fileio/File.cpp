#include "tvdata/fileio/File.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvutil/util/AtomicFile.h"
#include "tvutil/util/RegularFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Tarvex::FileIO
{

CFile::CFile() = default;

CFile::CFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

CFile::CFile(std::string_view bytes) : m_bytes(bytes.begin(), bytes.end()) {}

CFile::~CFile() = default;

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
    }
    if (bytes.capacity() - bytes.size() > kPiece)
    {
        bytes.shrink_to_fit();
    }
    return std::make_unique<CFile>(std::move(bytes));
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

bool CFile::SaveInPieces(const std::filesystem::path& target, const std::function<bool(const PieceWriter&)>& produce)
{
    Util::SAtomicWriteFailure failure;
    bool gaveUp = false;
    const auto pieces = [&](auto& write)
    {
        const PieceWriter writer = [&write](std::string_view piece) { return write(piece); };
        // A piece the disk refused is told by the failed write, not by the producer.
        gaveUp = !produce(writer);
        return !gaveUp;
    };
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

std::vector<std::uint8_t> CFile::Detach()
{
    std::vector<std::uint8_t> bytes;
    bytes.swap(m_bytes);
    m_position = 0;
    return bytes;
}

void CFile::Moved()
{
    if (m_watch->stop.load(std::memory_order_relaxed))
        m_position = m_bytes.size();
    m_watch->position.store(m_position, std::memory_order_relaxed);
}

void CFile::Seek(std::uint64_t position)
{
    m_position = position < m_bytes.size() ? position : m_bytes.size();
    if (m_watch)
        Moved();
}

std::size_t CFile::Read(void* buffer, std::size_t size)
{
    if (m_watch && m_watch->stop.load(std::memory_order_relaxed))
    {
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
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_position == m_bytes.size())
    {
        // Appending, as writing a file does: the bytes go in once, not zeroed first.
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        m_position += size;
        return;
    }
    if (m_position + size > m_bytes.size())
        m_bytes.resize(static_cast<std::size_t>(m_position + size));
    std::memcpy(m_bytes.data() + m_position, bytes, size);
    m_position += size;
}

} // namespace Tarvex::FileIO
