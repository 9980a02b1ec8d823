/*
 * Text rules for job titles: the check date, the checker's mark at the end of a title, and
 * initials from a name. Each function builds a new string from its arguments, apart from today's
 * date, which reads the clock and uses the same formatting as a given time.
 */
#include "pellar/core/prefs/TitlesRules.h"

#include <array>
#include <cctype>
#include <vector>

namespace Pellar::TitlesRules
{

namespace
{
constexpr const char* kCheckedMark = " [ Checked ";
}

std::string FormatCheckDate(std::time_t when)
{
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
    {
        return {};
    }
    // Month names of the C locale whatever the user's locale is.
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Checked before the month indexes the table.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_mday > 31)
    {
        return {};
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%02d-%s-%d", local.tm_mday,
                                months[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900);
    // snprintf returns the length it needed, so a value of 32 or more means cut text and gives an
    // empty string.
    return n > 0 && n < static_cast<int>(sizeof text) ? std::string(text) : std::string();
}

std::string TodayCheckDate()
{
    return FormatCheckDate(std::time(nullptr));
}

std::string TitleWithChecker(const std::string& title, const std::string& checker)
{
    std::string base = title;
    const auto mark = base.rfind(kCheckedMark);
    // A mark counts only when the title also ends in " ]". "Bridge [ Checked AB ]" with checker CD
    // becomes "Bridge [ Checked CD ]", while a mark followed by more text stays as part of the
    // title.
    if (mark != std::string::npos && base.size() >= 2 && base.compare(base.size() - 2, 2, " ]") == 0)
    {
        base.erase(mark);
    }
    if (!checker.empty())
    {
        base += kCheckedMark + checker + " ]";
    }
    return base;
}

std::string InitialsOf(const std::string& name)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : name)
    {
        // Anything but a letter ends a word, so "site-admin2" gives "SA". The cast is needed
        // because isalpha is undefined for negative values.
        if (std::isalpha(static_cast<unsigned char>(c)))
        {
            word += c;
        }
        else if (!word.empty())
        {
            words.push_back(word);
            word.clear();
        }
    }
    // A name ending in a letter has its last word still pending.
    if (!word.empty())
    {
        words.push_back(word);
    }
    std::string initials;
    // A one-letter name gives that letter, and a name without letters gives an empty string.
    if (words.size() == 1)
    {
        initials = words[0].substr(0, 2);
    }
    else
    {
        for (const std::string& w : words)
        {
            initials += w[0];
        }
    }
    for (char& c : initials)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return initials;
}

} // namespace Pellar::TitlesRules
