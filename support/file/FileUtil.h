#pragma once

#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Small file and path services. Paths are UTF-8 texts; folders that the library hands out
// end in the platform's separator, so that a file name can be appended directly.
namespace HelmidFile
{

// The file opens for reading (a folder is not a file); the handle is closed at once.
bool fileExists(const std::string& path);
// The file opens for writing, without being created or truncated.
bool fileWritable(const std::string& path);
bool directoryExists(const std::string& path);
// The folder exists and this user may create files in it.
bool directoryWritable(const std::string& path);
bool isDirectory(const std::string& path);
bool isFile(const std::string& path);

// Creates the folder and its missing parents with the given mode (the umask applies).
bool RecursiveCreateDirectory(const std::string& path, mode_t mode = 0777);

// Creates the folder and its parents as needed and makes sure that the folder itself is a
// real folder (not a link), owned by this user and closed to everyone else (0700).
bool ensurePrivateDirectory(const std::string& path);

// File name and extension; the extension is dropped when it equals dropExtension exactly.
std::string getFileName(const std::string& path, const std::string& dropExtension = "");
// Folder part, ending in the separator when there is one.
std::string getDirectory(const std::string& path);
std::string getFileStem(const std::string& path);
// Drops one trailing separator, then the folder part.
std::string getParentDirectory(const std::string& folder);
// Appends the platform's separator when the text does not end in one.
std::string addTrailingBackslash(const std::string& text);
// The absolute form; the path unchanged when that fails.
std::string getFullPath(const std::string& path);

// Text files: UTF-16 little-endian with a byte-order mark, every line ending in CR LF.
// Both raise Helmid::CFileException on failure. writeTextLines replaces the file as a whole
// (written beside it, then renamed over it), so a failure never leaves half a file.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);
void appendTextLines(const std::string& path, const std::vector<std::string>& lines);
// Reads such a file (or a UTF-8 one) back as lines without their ends.
std::vector<std::string> readTextLines(const std::string& path);

// Writes all bytes, going on after interruptions; false (errno set) on failure.
bool writeAllBytes(int fd, std::string_view bytes);

// Reads to the end, appending to bytes; false (errno set, EFBIG past the limit) on failure.
bool readAllBytes(int fd, std::string& bytes, std::size_t limit = static_cast<std::size_t>(-1));

// UTF-8 to UTF-16LE (invalid bytes become U+FFFD) and back.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
// The bytes of the given lines in the text-file encoding, each line ended by CR LF.
std::string encodeLines(const std::vector<std::string>& lines, bool withBom);

} // namespace HelmidFile

namespace Helmid::Util
{

// The canonical form of an existing path, or empty (traced) when it cannot be resolved.
std::string getLongPathName(const std::string& path);

// The user's and the machine's well-known folders.
enum class ESpecialFolder
{
    UserAppData,      // XDG_CONFIG_HOME
    UserLocalAppData, // XDG_DATA_HOME
    UserState,        // XDG_STATE_HOME
    UserCache,        // XDG_CACHE_HOME
    Documents,
    Windows,
    System,
    ProgramFiles,
    ProgramFilesCommon,
    CommonAppData,
};
std::string getSpecialFolder(ESpecialFolder folder, bool trailingSeparator);

// Adds the full path of every match of the wildcard's file part in its folder.
void listFiles(const std::string& wildcard, std::set<std::string>& files);
std::string getComputerName();
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Each text followed by the separator, then trailing separators removed.
std::string joinLines(const std::vector<std::string>& lines, char separator);
// The running program's file.
std::string getExecutablePath();

} // namespace Helmid::Util
