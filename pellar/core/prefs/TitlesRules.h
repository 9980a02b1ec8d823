#pragma once

// Rules of the job-titles editors that need no window.

#include <ctime>
#include <string>

namespace Pellar::TitlesRules
{

// "%d-%b-%Y" in the C locale ("07-Mar-2026"); empty when the time cannot be converted, so
// stamping the check date never fails the edit.
std::string FormatCheckDate(std::time_t when);
std::string TodayCheckDate();

// The document title with the checker's mark: any mark already there is replaced, so
// repeated edits never stack marks; an empty checker leaves the title without one.
std::string TitleWithChecker(const std::string& title, const std::string& checker);

// Initials of a login or full name: the first letter of each word, upper case ("jane q doe"
// gives "JQD"); a single word gives its first two letters.
std::string InitialsOf(const std::string& name);

} // namespace Pellar::TitlesRules
