#include "support/file/FileUtil.h"

#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/diagnostics/Exceptions.h"
#include "tvutil/util/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HelmidFile
{
namespace
{
bool statIs(const std::string& path, mode_t type)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Opens without blocking on a FIFO and without creating anything; a folder never counts.
bool opensAsFile(const std::string& path, int access)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

std::string withoutTrailingSeparator(std::string path)
{
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void writeAll(int fd, const std::string& bytes, const std::string& path)
{
    if (!writeAllBytes(fd, bytes))
    {
        const int error = errno;
        ::close(fd);
        throw Helmid::CFileException(error, path);
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000)
    {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    else
        out.push_back(static_cast<char16_t>(c));
}
} // namespace

bool writeAllBytes(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAllBytes(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (static_cast<std::size_t>(n) > limit - bytes.size())
        {
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool fileExists(const std::string& path)
{
    return opensAsFile(path, O_RDONLY);
}

bool fileWritable(const std::string& path)
{
    return opensAsFile(path, O_WRONLY);
}

bool directoryExists(const std::string& path)
{
    return statIs(path, S_IFDIR);
}

bool directoryWritable(const std::string& path)
{
    return directoryExists(path) && ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool isDirectory(const std::string& path)
{
    return statIs(path, S_IFDIR);
}

bool isFile(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RecursiveCreateDirectory(const std::string& pathIn, mode_t mode)
{
    if (pathIn.empty())
        return false;
    const std::string path = withoutTrailingSeparator(pathIn);
    if (directoryExists(path))
        return true;
    const std::string parent = getDirectory(path);
    if (parent == path || parent == path + "/")
        return false;
    if (!parent.empty() && !RecursiveCreateDirectory(parent, mode))
        return false;
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    return errno == EEXIST && directoryExists(path);
}

bool ensurePrivateDirectory(const std::string& pathIn)
{
    const std::string path = withoutTrailingSeparator(pathIn);
    if (path.empty())
        return false;
    const std::string parent = getDirectory(path);
    if (!parent.empty() && parent != path && !RecursiveCreateDirectory(parent, 0700))
        return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // Check the folder through a handle that did not follow a link, and tighten it there.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 0077) != 0)
        ok = ::fchmod(fd, st.st_mode & 0700) == 0;
    ::close(fd);
    return ok;
}

std::string getFileName(const std::string& path, const std::string& dropExtension)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!dropExtension.empty())
    {
        const auto dot = name.find_last_of('.');
        if (dot != std::string::npos && name.substr(dot) == dropExtension)
            name.erase(dot);
    }
    return name;
}

std::string getDirectory(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string getFileStem(const std::string& path)
{
    std::string name = getFileName(path);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string getParentDirectory(const std::string& folder)
{
    std::string path = folder;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return getDirectory(path);
}

std::string addTrailingBackslash(const std::string& text)
{
    if (text.empty() || text.back() != '/')
        return text + '/';
    return text;
}

std::string getFullPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const auto full = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::string text = full.lexically_normal().string();
    // Keep a trailing separator the caller gave: it marks a folder.
    if (path.back() == '/' && (text.empty() || text.back() != '/'))
        text += '/';
    return text;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, c = b & 0x07;
        else
        {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k)
        {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string encodeLines(const std::vector<std::string>& lines, bool withBom)
{
    std::u16string units;
    if (withBom)
        units.push_back(u'\uFEFF');
    for (const auto& line : lines)
    {
        units += toUtf16(line);
        units += u"\r\n";
    }
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t u : units)
    {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    // The library's own files are never redirected through a link.
    Tarvex::Util::SAtomicWriteFailure failure;
    if (!Tarvex::Util::ReplaceFileAtomically(path, encodeLines(lines, true), &failure,
                                             Tarvex::Util::ELinkHandling::ReplaceLink))
        throw Helmid::CFileException(failure.error, path);
}

void appendTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        bool fresh = false;
        if (fd < 0 && errno == ENOENT)
        {
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue; // created by someone else meanwhile: append to theirs
            fresh = true;
        }
        if (fd < 0)
            throw Helmid::CFileException(errno, path);
        struct stat st
        {
        };
        if (!fresh && ::fstat(fd, &st) == 0 && st.st_size == 0)
            fresh = true;
        writeAll(fd, encodeLines(lines, fresh), path);
        if (::close(fd) != 0)
            throw Helmid::CFileException(errno, path);
        return;
    }
    throw Helmid::CFileException(EEXIST, path);
}

std::vector<std::string> readTextLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Helmid::CFileException(errno, path);
    std::string bytes;
    if (!readAllBytes(fd, bytes))
    {
        const int error = errno;
        ::close(fd);
        throw Helmid::CFileException(error, path);
    }
    ::close(fd);
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
    {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        text = fromUtf16(units);
    }
    else
        text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace HelmidFile

namespace Helmid::Util
{

std::string getLongPathName(const std::string& path)
{
    std::error_code error;
    const auto canonical = std::filesystem::canonical(path, error);
    if (error)
    {
        Prerelease::trace("*** Failed to obtain long path length (%s).\n", error.message().c_str());
        return {};
    }
    return canonical.string();
}

namespace
{
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    struct passwd pw
    {
    };
    struct passwd* result = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &pw, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return {};
}

// An XDG base folder: the variable when it holds an absolute path, else the default below home.
std::string xdgFolder(const char* variable, const char* fallback)
{
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/" + fallback;
}
} // namespace

std::string getSpecialFolder(ESpecialFolder folder, bool trailingSeparator)
{
    std::string path;
    switch (folder)
    {
    case ESpecialFolder::UserAppData:
        path = xdgFolder("XDG_CONFIG_HOME", ".config");
        break;
    case ESpecialFolder::UserLocalAppData:
        path = xdgFolder("XDG_DATA_HOME", ".local/share");
        break;
    case ESpecialFolder::UserState:
        path = xdgFolder("XDG_STATE_HOME", ".local/state");
        break;
    case ESpecialFolder::UserCache:
        path = xdgFolder("XDG_CACHE_HOME", ".cache");
        break;
    case ESpecialFolder::Documents:
    {
        path = homeFolder();
        if (!path.empty() && HelmidFile::directoryExists(path + "/Documents"))
            path += "/Documents";
        break;
    }
    case ESpecialFolder::Windows:
        path = "/";
        break;
    case ESpecialFolder::System:
        path = "/usr/lib";
        break;
    case ESpecialFolder::ProgramFiles:
        path = HELMID_INSTALL_PREFIX;
        break;
    case ESpecialFolder::ProgramFilesCommon:
        path = std::string(HELMID_INSTALL_PREFIX) + "/lib";
        break;
    case ESpecialFolder::CommonAppData:
        path = "/var/lib";
        break;
    }
    if (path.empty())
    {
        HELMID_ASSERT_TEXT(false, "bValid && _T(\"Unable to obtain shell special folder\")");
        return path;
    }
    return trailingSeparator ? HelmidFile::addTrailingBackslash(path) : path;
}

void listFiles(const std::string& wildcard, std::set<std::string>& files)
{
    std::string folder = HelmidFile::getDirectory(wildcard);
    const std::string pattern = HelmidFile::getFileName(wildcard);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
            files.insert(folder + name);
    }
    ::closedir(dir);
}

std::string getComputerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "Unknown";
    return name;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

std::string joinLines(const std::vector<std::string>& lines, char separator)
{
    std::string text;
    for (const auto& line : lines)
    {
        text += line;
        text += separator;
    }
    while (!text.empty() && text.back() == separator)
        text.pop_back();
    return text;
}

std::string getExecutablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace Helmid::Util
