#pragma once

// Registering the automation server is writing the user's D-Bus activation file, which
// starts the program with --automation when a client calls the bus name.

#include <filesystem>
#include <string>

namespace Groundel
{

inline constexpr const char* kBusName = "com.tarvex.Groundel";

// $XDG_DATA_HOME/dbus-1/services/com.tarvex.Groundel.service
std::filesystem::path ServiceFilePath();
// The file's text for the program at `executable`.
std::string ServiceFileText(const std::filesystem::path& executable);
// False when the file cannot be written or removed (a missing file is removed already).
bool RegisterServer(const std::filesystem::path& executable);
bool UnregisterServer();

inline constexpr const char* kRegisterFailedText = "Ensure you're launching Groundel with Administrator priviledges";
inline constexpr const char* kRegisterFailedCaption = "Failed to register COM Library";

} // namespace Groundel
