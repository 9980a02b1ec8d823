/*
 * Formats printf-style into new strings, with vsnprintf for a va_list and fmt for the fixed number
 * forms.
 */
#include "support/numbers/Format.h"

#include <cstdio>

namespace Helmid::Util
{

std::string formatStringV(const char* format, va_list args)
{
    va_list copy;
    // Measuring uses up the copy, leaving args fresh for the second pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    // The extra byte takes the terminator.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::string formatUnsigned(unsigned long value)
{
    return fmt::sprintf("%lu", value);
}

std::string formatInteger(int value)
{
    return fmt::sprintf("%i", value);
}

} // namespace Helmid::Util
