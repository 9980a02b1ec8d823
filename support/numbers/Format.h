#pragma once

#include <cstdarg>
#include <fmt/printf.h>
#include <string>

// printf-style formatting into a new text, kept exact for the given message texts.
namespace Helmid::Util
{

template <typename... Args> std::string formatString(const char* format, const Args&... args)
{
    return fmt::sprintf(format, args...);
}

std::string formatStringV(const char* format, va_list args);
std::string formatUnsigned(unsigned long value); // "%lu"
std::string formatInteger(int value);            // "%i"

} // namespace Helmid::Util
