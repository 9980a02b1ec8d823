/*
 * Works out per-user folder paths from the environment: an absolute XDG variable wins, otherwise a
 * default under the home folder is used. The state folder is also created before its path is
 * returned.
 */
#include "tvwin/core/UserFolders.h"

#include "support/file/FileUtil.h"

#include <cstdlib>
#include <stdexcept>

namespace Tarvex::TvWin
{

namespace
{
std::filesystem::path Home()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(name);
    if (value && *value == '/')
    {
        return value;
    }
    return fallback;
}
} // namespace

std::filesystem::path UserStateFolder()
{
    // Home() runs even when the variable is set, since the fallback is built first.
    const std::filesystem::path folder =
        FromEnvironment("XDG_STATE_HOME", Home() / ".local" / "state") / "groundel";
    // Failure throws, so a returned path has passed this step.
    if (!HelmidFile::ensurePrivateDirectory(folder.string()))
    {
        throw std::runtime_error("Cannot create the folder " + folder.string());
    }
    return folder;
}

std::filesystem::path UserDataHome()
{
    return FromEnvironment("XDG_DATA_HOME", Home() / ".local" / "share");
}

} // namespace Tarvex::TvWin
