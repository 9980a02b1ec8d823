/*
 * Derives the paths of a document's backup copies. A caller hashes the source into a sub-folder of
 * the backup root, then passes that folder and the source on to get the manual or automatic name,
 * which differ only in their tag. Apart from BackupFolder, which creates its folder, nothing here
 * creates or checks a file.
 */
#include "groundel/core/document/BackupPaths.h"

#include "tvwin/core/UserFolders.h"
#include "support/file/FileUtil.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace Groundel
{

namespace
{
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    // Bytes are taken unsigned: a negative char would be sign-extended and change the upper bits
    // of the hash too.
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The tag ends in the dot, so the extension gives up its own: "m.gnd" with "_M." becomes
// "m_M.gnd", and "a" becomes "a_M.gnd".
std::filesystem::path Backup(const std::filesystem::path& folder, const std::filesystem::path& source,
                             const char* tag)
{
    const std::filesystem::path name = source.filename();
    std::string stem = name.stem().string();
    std::string extension = name.extension().string();
    if (extension.size() <= 1)
    {
        // "a" and "a." both have no extension to keep.
        extension = ".gnd";
        stem = name.string();
        if (!stem.empty() && stem.back() == '.')
        {
            stem.pop_back();
        }
    }
    return folder / (stem + tag + extension.substr(1));
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

std::filesystem::path BackupFolder()
{
    const std::filesystem::path folder = Tarvex::TvWin::UserStateFolder() / "backups";
    if (!HelmidFile::ensurePrivateDirectory(folder.string()))
    {
        throw std::runtime_error("Cannot create the folder " + folder.string());
    }
    return folder;
}

std::filesystem::path BackupSubfolder(const std::filesystem::path& root, const std::filesystem::path& source,
                                      bool untitled)
{
    std::string key;
    if (untitled)
    {
        key = "untitled:" + std::to_string(::getpid()) + ":" + source.string();
    }
    else
    {
        std::error_code error;
        // Normalised as text, so "x/../a.gnd" and "a.gnd" share a folder; links are not resolved.
        std::filesystem::path absolute = std::filesystem::absolute(source, error);
        key = (error ? source : absolute).lexically_normal().string();
    }
    return root / fmt::format("{:016x}", Fnv1a(key));
}

std::filesystem::path ManualBackupPath(const std::filesystem::path& folder, const std::filesystem::path& source)
{
    return Backup(folder, source, "_M.");
}

std::filesystem::path AutoBackupPath(const std::filesystem::path& folder, const std::filesystem::path& source)
{
    return Backup(folder, source, "_bak.");
}

// Compares text without asking the disk: a relative and an absolute path to one file differ.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return Lower(a.lexically_normal().string()) == Lower(b.lexically_normal().string());
}

} // namespace Groundel
