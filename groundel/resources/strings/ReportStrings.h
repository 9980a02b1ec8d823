#pragma once

#include "tvutil/strings/ServeString.h"

#include <vector>

namespace Groundel::Resources
{

// The report's texts by number, as the program's string table holds them.
const std::vector<Tarvex::Strings::SStringResource>& ReportStrings();

// Makes them known to ServeString (language-neutral); once per process, any thread.
void RegisterReportStrings();

} // namespace Groundel::Resources
