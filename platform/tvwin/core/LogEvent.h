#pragma once

// Usage events: "area::action" keys ("file::open", "analyse"...) appended to a per-user log
// (<state>/usage.log). The log stays on this machine; nothing is ever sent.

#include <string>
#include <vector>

namespace Tarvex::TvWin
{

void LogEvent(const std::string& key);

// The keys logged by this process, oldest first (for the program's own checks and tests).
std::vector<std::string> LoggedEvents();
void ClearLoggedEvents();

} // namespace Tarvex::TvWin
