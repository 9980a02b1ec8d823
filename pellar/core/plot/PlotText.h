#pragma once

// The number text of the plot's labels.

#include <string>

namespace Tarvex::Plot
{

// Engineering text: `figures` significant figures, an exponent that is a multiple of three
// outside 0.001 .. 1e6, the decimal point always written; magnitudes below `zero` are ".0".
std::string FormatEng(double value, int figures, double zero);
std::string FormatEng(float value, int figures, double zero);
std::string StripBlanks(const std::string& text);
// Nearest int, halves away from zero.
int Nint(double x);

} // namespace Tarvex::Plot
