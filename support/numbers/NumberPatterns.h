#pragma once

#include <locale>
#include <regex>
#include <string>
#include <string_view>

// The patterns that entered numbers are checked against: an integer "^-?\b\d+\b$" and a real
// "^-?[0-9]*\%c?[0-9]*([eE][-+]?[0-9]+)?$" with the user locale's decimal point for %c.
namespace Helmid::Util
{

// Rebuilds the real pattern with the decimal point of the user's locale (the environment's
// LC_ALL / LC_NUMERIC / LANG); a locale that cannot be made gives ".". Returns true.
bool setupNumberPatterns();
// The same with the decimal point of the given locale.
bool setupNumberPatterns(const std::locale& locale);

wchar_t getDecimalPoint();
std::wstring getRealPatternText();
std::wstring getIntegerPatternText();

// Whole-text matches of UTF-8 input.
bool isValidInteger(std::string_view text);
bool isValidReal(std::string_view text);

} // namespace Helmid::Util
