/*
 * Checks the texts typed in the Preferences dialog and turns them into values. The single parsers
 * trim the text, demand that all of it is a number within range, and write their result only on
 * success. Exchange runs them in edit order on a copy of the values and stops at the first fault,
 * so the caller's values change all together or not at all.
 */
#include "pellar/core/prefs/PreferencesChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Pellar
{

// Repeats the member initializers of the structure, so a changed default must be changed in both
// places.
void SPreferencesValues::RestoreDefaults()
{
    decDecPla = 5;
    engSigFig = 5;
    sciSigFig = 5;
    zero = 1e-6f;
    wizard = true;
    save = true;
    saveFileAfterAnalysis = false;
    welcome = true;
    saveValue = 10;
    undo = true;
    undoSteps = 1000;
}

namespace PreferencesChecks
{

namespace
{
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// from_chars takes a minus but no plus, so a leading plus is skipped. Text left over, as in "12x"
// or "5.0", is refused, yet out may already hold the 12; callers therefore pass a local.
bool ParseLong(const std::string& raw, long long& out)
{
    const std::string text = Trim(raw);
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+')
    {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && begin != end;
}
} // namespace

std::optional<std::string> ParseInt(const std::string& text, int minimum, int maximum, int& value)
{
    // Parsed wider than int, so 3000000000 gets the range message rather than being called no
    // integer.
    long long parsed = 0;
    const std::string range = fmt::format("Please enter an integer between {} and {}.", minimum, maximum);
    if (!ParseLong(text, parsed))
    {
        return "Please enter an integer.";
    }
    if (parsed < minimum || parsed > maximum)
    {
        return range;
    }
    value = static_cast<int>(parsed);
    return std::nullopt;
}

std::optional<std::string> ParseUnsigned(const std::string& text, unsigned& value)
{
    long long parsed = 0;
    // Zero passes, and a negative number is refused before the cast could wrap it.
    if (!ParseLong(text, parsed) || parsed < 0 || parsed > 0xFFFFFFFFLL)
    {
        return "Please enter a positive integer.";
    }
    value = static_cast<unsigned>(parsed);
    return std::nullopt;
}

std::optional<std::string> ParseFloat(const std::string& raw, double minimum, double maximum, float& value)
{
    const std::string text = Trim(raw);
    double parsed = 0.0;
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+')
    {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), parsed);
    // from_chars also reads "inf" and "nan"; NaN must be caught here because both range
    // comparisons below are false for it.
    if (ec != std::errc() || end != text.data() + text.size() || begin == end || !std::isfinite(parsed))
    {
        return "Please enter a number.";
    }
    if (parsed < minimum || parsed > maximum)
    {
        return fmt::format("Please enter a number between {:g} and {:g}.", minimum, maximum);
    }
    value = static_cast<float>(parsed);
    return std::nullopt;
}

std::optional<SFault> Exchange(const SEditTexts& texts, SPreferencesValues& values)
{
    SPreferencesValues v = values;
    std::optional<std::string> fault;
    int edit = 0;
    // With timed backup off, the interval's text is not looked at and the old value stays.
    if (v.save)
    {
        fault = ParseInt(texts.saveValue, kMinBackupMinutes, std::numeric_limits<int>::max(), v.saveValue);
    }
    // Each comma expression sets the index before its check, so when the chain stops, edit names
    // the failing one. Places of 9 stop it at edit 2, and the figures already stored in v are
    // dropped.
    if (!fault && (edit = 1, fault = ParseInt(texts.engSigFig, 1, 12, v.engSigFig), !fault) &&
        (edit = 2, fault = ParseInt(texts.decDecPla, 0, 6, v.decDecPla), !fault) &&
        (edit = 3, fault = ParseInt(texts.sciSigFig, 1, 6, v.sciSigFig), !fault) &&
        (edit = 4, fault = ParseFloat(texts.zero, 1e-12, 1000.0, v.zero), !fault))
    {
        edit = 5;
        fault = ParseUnsigned(texts.undoSteps, v.undoSteps);
    }
    if (fault)
    {
        return SFault{edit, *fault};
    }
    values = v;
    return std::nullopt;
}

} // namespace PreferencesChecks
} // namespace Pellar
