#include "groundel/core/document/OpenFileLock.h"

#include "groundel/core/document/BackupPaths.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace Groundel
{

namespace
{
// The lock of a file is its backup folder, which is named after the file's path: held while
// the document has the file open, it holds the document's backups too.
std::filesystem::path LockPathOf(const std::filesystem::path& lockRoot, const std::filesystem::path& file)
{
    return BackupSubfolder(lockRoot, file, false);
}

// An open descriptor of the folder with the lock held, or -1 when another holder has it; -2
// when the folder cannot be made or opened.
int TakeLock(const std::filesystem::path& lockPath)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        std::error_code error;
        std::filesystem::create_directories(lockPath, error);
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
        {
            return -2;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(fd);
            return -1;
        }
        // A holder that let go removed the folder after we opened it: lock the one now there.
        struct stat opened{};
        struct stat named{};
        if (::fstat(fd, &opened) == 0 && ::stat(lockPath.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
        {
            return fd;
        }
        ::close(fd);
    }
    return -2;
}

// The lock of the data file itself, by its device and inode: a link (symbolic or hard) reaches
// the same file under another name, which the folder of the name alone would not see. It lives
// under the same root as the name's lock, so the documents of an automation client, which keep
// their own root, stay apart from the window's as before. Empty when there is no regular file
// there (not made yet).
std::filesystem::path IdentityLockPath(const std::filesystem::path& lockRoot, const std::filesystem::path& file)
{
    struct stat named{};
    if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
    {
        return {};
    }
    return lockRoot / fmt::format("file-{:x}-{:x}", static_cast<unsigned long long>(named.st_dev),
                                  static_cast<unsigned long long>(named.st_ino));
}

bool LockTaken(const std::filesystem::path& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        return false;
    }
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// Lets go of a file's identity lock: its folder goes first, while still held, so that nobody
// takes a lock on a folder about to vanish.
void ReleaseIdentity(int& fd, std::filesystem::path& lockPath)
{
    if (fd >= 0)
    {
        std::error_code ignored;
        std::filesystem::remove(lockPath, ignored);
        ::close(fd);
    }
    fd = -1;
    lockPath.clear();
}
} // namespace

bool COpenFileLock::Acquire(const std::filesystem::path& lockRoot, const std::filesystem::path& file)
{
    const std::filesystem::path lockPath = LockPathOf(lockRoot, file);
    if (m_fd >= 0 && lockPath == m_lockPath)
    {
        m_file = file;
        return HoldFile();
    }
    const int fd = TakeLock(lockPath);
    if (fd == -1)
    {
        return false;
    }
    const std::filesystem::path identityPath = IdentityLockPath(lockRoot, file);
    const int identityFd = identityPath.empty() ? -2 : TakeLock(identityPath);
    if (identityFd == -1)
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
        return false;
    }
    // The file held so far is let go only now that the new one is ours.
    Release();
    m_fd = fd;
    m_lockRoot = lockRoot;
    m_identityFd = identityFd >= 0 ? identityFd : -1;
    m_identityPath = identityFd >= 0 ? identityPath : std::filesystem::path();
    m_lockPath = lockPath;
    m_file = file;
    return true;
}

bool COpenFileLock::HoldFile()
{
    // A save replaces the file: the lock must follow to the file now under the name.
    const std::filesystem::path identityPath = IdentityLockPath(m_lockRoot, m_file);
    if (m_lockPath.empty() || identityPath == m_identityPath)
    {
        return true;
    }
    const int identityFd = identityPath.empty() ? -2 : TakeLock(identityPath);
    if (identityFd == -1)
    {
        return false;
    }
    ReleaseIdentity(m_identityFd, m_identityPath);
    if (identityFd >= 0)
    {
        m_identityFd = identityFd;
        m_identityPath = identityPath;
    }
    return true;
}

void COpenFileLock::Release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
    }
    ReleaseIdentity(m_identityFd, m_identityPath);
    m_fd = -1;
    m_lockRoot.clear();
    m_lockPath.clear();
    m_file.clear();
}

bool COpenFileLock::IsLocked(const std::filesystem::path& lockRoot, const std::filesystem::path& file)
{
    const std::filesystem::path identityPath = IdentityLockPath(lockRoot, file);
    return LockTaken(LockPathOf(lockRoot, file)) || (!identityPath.empty() && LockTaken(identityPath));
}

std::string AlreadyOpenText(const std::filesystem::path& file)
{
    return file.string() + "\n\nThis file is already open in another Groundel window. Switch to that window to "
                           "work on it, or close it there first.";
}

} // namespace Groundel
