#pragma once

// What a path names, and the one text that refuses a path for being no regular file: reading
// one (a pipe blocks, a device never ends) and writing one (a rename would put a file where a
// pipe, a device or a socket was) are refused alike. Header-only, so that the atomic file
// replacement, which the support library uses without linking the platform, shares it.

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Tarvex::Util
{

// What a path names, links followed (a link to a regular file is that file).
enum class EFileKind
{
    Missing, // nothing there, or it cannot be looked at
    Regular,
    Directory,
    Fifo,
    CharacterDevice,
    BlockDevice,
    Socket,
    Other,
};

inline EFileKind FileKindOfMode(mode_t mode)
{
    switch (mode & S_IFMT)
    {
    case S_IFREG: return EFileKind::Regular;
    case S_IFDIR: return EFileKind::Directory;
    case S_IFIFO: return EFileKind::Fifo;
    case S_IFCHR: return EFileKind::CharacterDevice;
    case S_IFBLK: return EFileKind::BlockDevice;
    case S_IFSOCK: return EFileKind::Socket;
    default: return EFileKind::Other;
    }
}

inline EFileKind FileKindOf(const std::filesystem::path& path, int* error = nullptr)
{
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
    {
        if (error != nullptr)
        {
            *error = path.empty() ? ENOENT : errno;
        }
        return EFileKind::Missing;
    }
    return FileKindOfMode(st.st_mode);
}

// "a folder", "a named pipe (FIFO)", ...
inline const char* FileKindName(EFileKind kind)
{
    switch (kind)
    {
    case EFileKind::Missing: return "missing";
    case EFileKind::Regular: return "a regular file";
    case EFileKind::Directory: return "a folder";
    case EFileKind::Fifo: return "a named pipe (FIFO)";
    case EFileKind::CharacterDevice: return "a character device";
    case EFileKind::BlockDevice: return "a block device";
    case EFileKind::Socket: return "a socket";
    case EFileKind::Other: break;
    }
    return "a special file";
}

// "<path> is not a regular file: it is a named pipe (FIFO)."
inline std::string NotRegularFileText(const std::filesystem::path& path, EFileKind kind)
{
    return path.string() + " is not a regular file: it is " + FileKindName(kind) + ".";
}

// Why a file must not be written at `path`: something is there (links followed) that is not a
// regular file. Empty when the path is free or names a regular file.
inline std::string WriteTargetRefusal(const std::filesystem::path& path)
{
    const EFileKind kind = FileKindOf(path);
    return kind == EFileKind::Missing || kind == EFileKind::Regular ? std::string() : NotRegularFileText(path, kind);
}

// The same for the files an export names by a path without extension: nothing is written
// beside a pipe, a device or a socket of that name (a folder of that name is only a neighbour).
inline std::string WriteStemRefusal(const std::filesystem::path& stem)
{
    const EFileKind kind = FileKindOf(stem);
    return kind == EFileKind::Missing || kind == EFileKind::Regular || kind == EFileKind::Directory
               ? std::string()
               : NotRegularFileText(stem, kind);
}

} // namespace Tarvex::Util
