#include "tvwin/core/TextPageFit.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::TvWin
{

namespace
{
// A little room to spare: bold headings and the layout's rounding are a shade wider.
constexpr double kSlack = 0.97;
} // namespace

double FitLineToWidth(double lineWidthPerPoint, double pointSize, double width)
{
    if (!(lineWidthPerPoint > 0.0) || !std::isfinite(lineWidthPerPoint) || !(pointSize > 0.0))
        return pointSize;
    const double fitted = width * kSlack / lineWidthPerPoint;
    // The printed text is set in whole points: 8.6 would print at 9 and push the last column of
    // every row onto a line of its own, so a fitted size is rounded down.
    return fitted >= pointSize ? pointSize : std::max(1.0, std::floor(fitted));
}

STextPageFit FitTextToPage(double lineWidthPerPoint, double pointSize, double paperWidth, double paperHeight,
                           double margin, double smallestReadable)
{
    if (!(lineWidthPerPoint > 0.0) || !std::isfinite(lineWidthPerPoint) || !(pointSize > 0.0))
    {
        return {pointSize, false};
    }
    const double across = std::min(paperWidth, paperHeight) - 2.0 * margin;
    const double along = std::max(paperWidth, paperHeight) - 2.0 * margin;
    const double portrait = FitLineToWidth(lineWidthPerPoint, pointSize, across);
    if (portrait >= pointSize)
    {
        return {pointSize, false};
    }
    if (portrait >= smallestReadable)
    {
        return {portrait, false};
    }
    return {FitLineToWidth(lineWidthPerPoint, pointSize, along), true};
}

} // namespace Tarvex::TvWin
