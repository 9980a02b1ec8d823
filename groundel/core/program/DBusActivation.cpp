/*
 * Registers and unregisters the automation server by writing or deleting one file in the user's
 * data folder. Both ways take the path from ServiceFilePath, so removal finds what registration
 * wrote only while the data home stays the same.
 */
#include "groundel/core/program/DBusActivation.h"

#include "groundel/core/document/FileCopy.h"
#include "tvwin/core/UserFolders.h"

#include <system_error>

namespace Groundel
{

std::filesystem::path ServiceFilePath()
{
    std::string name(kBusName);
    name.append(".service");
    return Tarvex::TvWin::UserDataHome() / "dbus-1" / "services" / name;
}

std::string ServiceFileText(const std::filesystem::path& executable)
{
    // The desktop-entry quoting of Exec: a path with blanks or quotes stays one argument.
    std::string quoted = "\"";
    for (char c : executable.string())
    {
        // These characters keep a meaning inside double quotes, so each gets a backslash: a$b is
        // written as a\$b.
        if (c == '"' || c == '\\' || c == '`' || c == '$')
        {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return "[D-BUS Service]\nName=" + std::string(kBusName) + "\nExec=" + quoted + " --automation\n";
}

bool RegisterServer(const std::filesystem::path& executable)
{
    std::error_code error;
    const std::filesystem::path path = ServiceFilePath();
    // The services folder may not exist yet; one that already exists sets no error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
    {
        return false;
    }
    return WriteFileReplacing(path, ServiceFileText(executable));
}

bool UnregisterServer()
{
    std::error_code error;
    std::filesystem::remove(ServiceFilePath(), error);
    return !error;
}

} // namespace Groundel
