#include "groundel/core/program/Globals.h"

#include <fmt/format.h>

#include <clocale>
#include <cstdlib>

#include <locale.h>

namespace Groundel
{

std::string FormatDoubleForDisplay(double value)
{
    // fmt's "g" keeps the C locale and printf's exponent form (1e+20).
    return fmt::format("{:.14g}", value);
}

bool ParseWholeDouble(const std::string& text, double* value)
{
    // The C library's conversion in the C locale: leading blanks, one sign, decimal and
    // hexadecimal forms, infinity and NaN, and out-of-range values (which convert to infinity or
    // to zero) are taken as it takes them, whatever the user's locale.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const char* begin = text.c_str();
    char* end = const_cast<char*>(begin);
    const double read = cLocale ? ::strtod_l(begin, &end, cLocale) : std::strtod(begin, &end);
    if (value)
    {
        *value = read;
    }
    // A NUL inside the text stops the conversion short of its end: not a whole number.
    return end != begin && end == begin + text.size();
}

} // namespace Groundel
