#include "tvdata/fileio/File.h"

#include "tvdata/fileio/DataFile.h"
#include "tvutil/util/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

namespace Tarvex::FileIO
{

CFile::CFile() = default;

CFile::CFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

CFile::CFile(std::string_view bytes) : m_bytes(bytes.begin(), bytes.end()) {}

CFile::~CFile() = default;

std::unique_ptr<CFile> CFile::Load(const std::filesystem::path& path)
{
    // Only a regular file has an end: a device or a pipe could be read for ever.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec)
        throw CDataFileException(fmt::format("cannot open {}: {}", path.string(), ec.message()), ec.message());
    if (!std::filesystem::is_regular_file(status))
    {
        const std::string reason = std::filesystem::is_directory(status) ? std::strerror(EISDIR) : "Not a regular file";
        throw CDataFileException(fmt::format("cannot open {}: {}", path.string(), reason), reason);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        const std::string reason = std::strerror(errno);
        throw CDataFileException(fmt::format("cannot open {}: {}", path.string(), reason), reason);
    }
    // Read in one piece as large as the file says it is (a model with results runs to hundreds
    // of megabytes), then whatever it has grown by since.
    std::vector<std::uint8_t> bytes;
    const std::uintmax_t expected = std::filesystem::file_size(path, ec);
    if (!ec && expected > 0 && expected <= std::numeric_limits<std::size_t>::max() / 2)
    {
        bytes.resize(static_cast<std::size_t>(expected));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    char buffer[65536];
    while (in)
    {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad())
    {
        const std::string reason = std::strerror(errno != 0 ? errno : EIO);
        throw CDataFileException(fmt::format("cannot read {}: {}", path.string(), reason), reason);
    }
    return std::make_unique<CFile>(std::move(bytes));
}

void CFile::SaveAs(const std::filesystem::path& target) const
{
    Util::SAtomicWriteFailure failure;
    const std::string_view bytes(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    if (!Util::ReplaceFileAtomically(target, bytes, &failure))
    {
        const std::string reason = std::strerror(failure.error);
        throw CDataFileException(fmt::format("cannot save {}: {} failed: {}", target.string(), failure.step, reason),
                                 reason);
    }
}

std::vector<std::uint8_t> CFile::Detach()
{
    std::vector<std::uint8_t> bytes;
    bytes.swap(m_bytes);
    m_position = 0;
    return bytes;
}

void CFile::Seek(std::uint64_t position)
{
    m_position = position < m_bytes.size() ? position : m_bytes.size();
}

std::size_t CFile::Read(void* buffer, std::size_t size)
{
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, Remaining()));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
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
