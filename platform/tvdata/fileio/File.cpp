#include "tvdata/fileio/File.h"

#include "tvdata/fileio/DataFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvex::FileIO
{

CFile::CFile() = default;

CFile::CFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

CFile::CFile(std::string_view bytes) : m_bytes(bytes.begin(), bytes.end()) {}

CFile::~CFile() = default;

std::unique_ptr<CFile> CFile::Load(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CDataFileException(fmt::format("cannot open {}: {}", path.string(), std::strerror(errno)));
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in)
    {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad())
        throw CDataFileException(fmt::format("cannot read {}", path.string()));
    return std::make_unique<CFile>(std::move(bytes));
}

namespace
{

[[noreturn]] void SaveFailed(const std::filesystem::path& path, const char* step, int error)
{
    throw CDataFileException(fmt::format("cannot save {}: {} failed: {}", path.string(), step, std::strerror(error)));
}

std::string RandomSuffix()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string suffix;
    for (int i = 0; i < 10; ++i)
        suffix += kChars[pick(device)];
    return suffix;
}

} // namespace

void CFile::SaveAs(const std::filesystem::path& target) const
{
    std::error_code ec;
    std::filesystem::path path = target;
    if (std::filesystem::is_symlink(path, ec))
    {
        // Saving through a link the user made replaces the file it points to.
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (!ec)
            path = real;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";

    // A fresh name beside the target (same file system, so the rename is atomic), created
    // exclusively so that nothing else's file is ever written.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder / ("." + path.filename().string() + ".tmp-" + RandomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            SaveFailed(path, "create", errno);
    }
    if (fd < 0)
        SaveFailed(path, "create", EEXIST);

    auto fail = [&](const char* step, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        SaveFailed(path, step, error);
    };

    struct stat old{};
    if (::stat(path.c_str(), &old) == 0)
    {
        // The new file keeps the permissions (and where allowed the owner) of the old one.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            fail("chmod", errno);
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }

    const std::uint8_t* data = m_bytes.data();
    std::size_t left = m_bytes.size();
    while (left > 0)
    {
        ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            fail("write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        fail("flush", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("rename", errno);

    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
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
    if (m_position + size > m_bytes.size())
        m_bytes.resize(static_cast<std::size_t>(m_position + size));
    std::memcpy(m_bytes.data() + m_position, buffer, size);
    m_position += size;
}

} // namespace Tarvex::FileIO
