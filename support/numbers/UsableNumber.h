#pragma once

#include <charconv>
#include <cmath>
#include <string_view>

// The one rule for a number that a record may hold: finite and no larger in size than the
// calculations can take through their squares, products and powers without running out of
// range (an overflow there ends as a NaN or a zero in the results, never as an error). Typed
// values are held to it in the user's units, the data checks hold the stored values to it in
// SI units; the limit is wide enough for every unit a value is shown in (a second moment of
// area in mm^4/mm of a tall building included) and far beyond any site.
namespace Helmid::Util
{

inline constexpr double kLargestUsableNumber = 1e15;
inline constexpr const char* kLargestUsableNumberText = "1E+15";

inline bool IsUsableNumber(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestUsableNumber;
}

// What a typed value is refused with when it reads as a number outside the rule ("1e308",
// "nan", "inf", "1e400").
inline constexpr const char* kUnusableNumberMessage = "Please enter a number between -1E+15 and 1E+15.";

enum class ENumberText
{
    NotANumber, // not wholly one number
    Unusable,   // wholly a number (or NaN, an infinity, one beyond double's range) outside the rule
    Usable
};

// A typed text in the C locale, blanks around it and a leading "+" allowed; `value` gets the
// number when it is usable.
inline ENumberText ClassifyNumberText(std::string_view text, double& value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back()))
    {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return ENumberText::NotANumber;
    }
    double read = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    {
        return ENumberText::NotANumber;
    }
    // An out-of-range error also comes for a value too small to hold (a negative exponent):
    // that one is 0 for every purpose here. from_chars leaves `read` as it was on either.
    if (ec == std::errc::result_out_of_range)
    {
        const auto e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-')
        {
            value = 0.0;
            return ENumberText::Usable;
        }
        return ENumberText::Unusable;
    }
    if (!IsUsableNumber(read))
    {
        return ENumberText::Unusable;
    }
    value = read;
    return ENumberText::Usable;
}

} // namespace Helmid::Util
