#include "groundel/app/core/OpenFileLock.h"

#include "groundel/app/core/BackupPaths.h"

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

// The data file itself, locked: a link (symbolic or hard) reaches the same file under another
// name, which the folder of the name alone would not see. -1 when another holder has it; -2
// when there is no regular file there to lock (not made yet, or not ours to open).
int TakeFileLock(const std::filesystem::path& file)
{
    // Non-blocking, so a pipe put in the file's place cannot hold the program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        return -2;
    }
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
    {
        ::close(fd);
        return -2;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool FileLockTaken(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        return false;
    }
    struct stat opened{};
    const bool locked = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return locked;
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
    const int fileFd = TakeFileLock(file);
    if (fileFd == -1)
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
    m_fileFd = fileFd >= 0 ? fileFd : -1;
    m_lockPath = lockPath;
    m_file = file;
    return true;
}

bool COpenFileLock::HoldFile()
{
    // A save replaces the file: the lock must follow to the file now under the name.
    struct stat named{};
    struct stat held{};
    if (m_fileFd >= 0 && ::stat(m_file.c_str(), &named) == 0 && ::fstat(m_fileFd, &held) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
    {
        return true;
    }
    const int fileFd = TakeFileLock(m_file);
    if (fileFd == -1)
    {
        return false;
    }
    if (m_fileFd >= 0)
    {
        ::close(m_fileFd);
    }
    m_fileFd = fileFd >= 0 ? fileFd : -1;
    return true;
}

void COpenFileLock::Release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
    }
    if (m_fileFd >= 0)
    {
        ::close(m_fileFd);
    }
    m_fd = -1;
    m_fileFd = -1;
    m_lockPath.clear();
    m_file.clear();
}

bool COpenFileLock::IsLocked(const std::filesystem::path& lockRoot, const std::filesystem::path& file)
{
    if (FileLockTaken(file))
    {
        return true;
    }
    const std::filesystem::path lockPath = LockPathOf(lockRoot, file);
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        return false;
    }
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

std::string AlreadyOpenText(const std::filesystem::path& file)
{
    return file.string() + "\n\nThis file is already open in another Groundel window. Switch to that window to "
                           "work on it, or close it there first.";
}

} // namespace Groundel
