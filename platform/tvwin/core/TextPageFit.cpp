#include "tvwin/core/TextPageFit.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::TvWin
{

STextPageFit FitTextToPage(double lineWidthPerPoint, double pointSize, double paperWidth, double paperHeight,
                           double margin, double smallestReadable)
{
    if (!(lineWidthPerPoint > 0.0) || !std::isfinite(lineWidthPerPoint) || !(pointSize > 0.0))
    {
        return {pointSize, false};
    }
    // A little room to spare: bold headings and the layout's rounding are a shade wider.
    constexpr double kSlack = 0.97;
    const double across = std::min(paperWidth, paperHeight) - 2.0 * margin;
    const double along = std::max(paperWidth, paperHeight) - 2.0 * margin;
    const double portrait = across * kSlack / lineWidthPerPoint;
    if (portrait >= pointSize)
    {
        return {pointSize, false};
    }
    if (portrait >= smallestReadable)
    {
        return {portrait, false};
    }
    return {std::min(pointSize, along * kSlack / lineWidthPerPoint), true};
}

} // namespace Tarvex::TvWin
