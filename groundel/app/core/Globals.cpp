#include "groundel/app/core/Globals.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace Groundel
{

std::string FormatDoubleForDisplay(double value)
{
    // fmt's "g" keeps the C locale and printf's exponent form (1e+20).
    return fmt::format("{:.14g}", value);
}

bool ParseWholeDouble(const std::string& text, double* value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
    {
        ++p;
    }
    if (p < end && *p == '+')
    {
        ++p;
        // One sign only: "+-5" is no number.
        if (p < end && (*p == '-' || *p == '+'))
        {
            if (value)
            {
                *value = 0.0;
            }
            return false;
        }
    }
    double read = 0.0;
    const auto [next, error] = std::from_chars(p, end, read);
    if (value)
    {
        *value = read;
    }
    return error == std::errc() && next == end && next != p;
}

} // namespace Groundel
