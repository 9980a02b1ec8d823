#pragma once

// One editable copy of a data file: while a document has a file open it holds that file's
// lock, an advisory lock on the file's own folder in the user's backup folder (named after the
// data file's path, it keeps the document's backups), and a lock named after the data file's
// device and inode, which a link to the file (symbolic or hard) reaches under its other name. Another program (or another document) that tries to open or save over the same
// file finds the lock taken and refuses, so two windows never save over each other. The lock
// goes when its holder closes the file, and with the process if that dies.

#include <filesystem>
#include <string>

namespace Groundel
{

class COpenFileLock
{
public:
    COpenFileLock() = default;
    ~COpenFileLock() { Release(); }
    COpenFileLock(const COpenFileLock&) = delete;
    COpenFileLock& operator=(const COpenFileLock&) = delete;

    // Takes the lock of `file` (the one held so far goes, unless it is the same file); false
    // when another holder has it, and then the lock held so far is kept. A lock that cannot
    // be made (no folder, no space) does not stop the user: it counts as taken.
    bool Acquire(const std::filesystem::path& lockRoot, const std::filesystem::path& file);
    void Release();
    // Takes the lock of the file now under the held name (a save replaces the file); false
    // when another holder has that one.
    bool HoldFile();
    const std::filesystem::path& LockedFile() const { return m_file; }

    // Whether some holder has the lock of `file` now.
    static bool IsLocked(const std::filesystem::path& lockRoot, const std::filesystem::path& file);

private:
    int m_fd = -1;
    std::filesystem::path m_lockRoot;
    int m_identityFd = -1; // the lock of the data file itself (its device and inode), while it exists
    std::filesystem::path m_identityPath;
    std::filesystem::path m_lockPath;
    std::filesystem::path m_file;
};

// The message when the file is open in another window of the program.
std::string AlreadyOpenText(const std::filesystem::path& file);

} // namespace Groundel
