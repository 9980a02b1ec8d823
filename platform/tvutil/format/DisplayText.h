#pragma once

// Texts of numbers for the user to read (legends, captions, tips, table cells): never a
// "-0.000" for a value that only rounds to zero. What files store is written elsewhere and
// keeps the exact text.

#include <fmt/printf.h>

#include <string>

namespace Tarvex
{

// The text with the minus dropped from every number in it whose digits are all zeros
// ("-0.000" and "-0.00000E+00" become "0.000" and "0.00000E+00"); a minus inside a word or after
// a digit ("1-0", "E-05") is no sign and stays.
std::string WithoutNegativeZeros(std::string text);

// fmt::sprintf for a display text, with WithoutNegativeZeros applied.
template <class... Args>
std::string DisplaySprintf(const char* format, const Args&... args)
{
    return WithoutNegativeZeros(fmt::sprintf(format, args...));
}

} // namespace Tarvex
