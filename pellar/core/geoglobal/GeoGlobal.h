#pragma once

// Helpers that Pellar offers the program and its libraries: a round step for a range, default
// colours for sequences, a sort of curve points, labels with simple format tags turned into
// Rich Text Format, and a number text that switches between figures and decimals.

#include "tvutil/format/NumFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarvex::GeoGlobal
{

enum ETextPosition
{
    Normal = 0,
    Subscript = 1,
    Superscript = 2
};

// A round step (1, 0.5, 0.2 or 0.1 times a power of ten) giving at least six steps over the
// range; worked in single precision.
float GetInterval(const float& lo, const float& hi);

// 0x00BBGGRR: eight fixed pale colours, then a colour drawn from the time (the same within a
// second).
std::uint32_t GetDefaultSequenceColour(int index);

// Points of a curve: x, y and two further values.
using CurvePoint = std::array<double, 4>;
// Sorts the points from `first` on by x; a swap exchanges only x and y, the further values stay
// with their place in the list.
void SortPoints(std::vector<CurvePoint>& points, std::size_t first);

bool ParseFormatTags(const std::string& text, const std::string& openTag, const std::string& closeTag,
                     std::vector<std::string>& plainParts, std::vector<std::string>& taggedParts,
                     std::vector<bool>& order);
bool ParseSubscript(const std::string& text, std::string& rtf, bool symbolFont, int fontSize);
std::string ConvertToRTF(const std::string& text, int fontSize);
std::string GetRTFString(const std::string& text, ETextPosition position, bool symbolFont, bool withStart,
                         bool withEnd, int fontSize);

// The figures format between 10^-decimals and 10^figures, else the decimals format (with no
// decimals above 10^figures); trailing full stops removed.
std::string StringFrom(double value, Util::CNumFormat figuresFormat, Util::CNumFormat decimalsFormat);

} // namespace Tarvex::GeoGlobal
