#pragma once

#include <string>

namespace Groundel
{

// The system's name for the "os::" usage event: ID and VERSION_ID of os-release joined by
// "_" ("debian_12"); "Not_determined" when ID is missing. Only letters, digits, ".", "-" and
// "_" are kept, so a hostile file cannot shape the log line.
std::string OsEventName(const std::string& osReleaseText);
// Of /etc/os-release, else /usr/lib/os-release.
std::string OsEventName();

} // namespace Groundel
