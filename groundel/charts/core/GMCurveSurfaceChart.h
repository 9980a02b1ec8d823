#pragma once

// What the surface chart of a ground-movement curve works out before it draws: its contour
// levels and key texts, the wrapped legend descriptions and the data points' radius.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Charts
{

struct SCurveContourLevels
{
    double interval = 0;
    int count = 0; // intervals
    double first = 0;
    double last = 0;
};

// The levels over the surface's range; nothing (no bands and no key) when the range or its
// interval is not a positive finite number, or would need more levels than can be drawn.
std::optional<SCurveContourLevels> CurveContourLevels(double min, double max);

// The key's rows from the first level to the last: "< a", "a : b" ..., "> z". A value of 0 is
// "0"; others go through `format`, or "%.0f" where that gives nothing.
std::vector<std::string> CurveKeyTexts(const SCurveContourLevels& levels,
                                       const std::function<std::string(double)>& format);

// A legend description in lines of fewer than 23 characters, broken at blanks; a word too
// long for a line stands alone on its own.
std::vector<std::string> WrapLegendText(const std::string& text);

// The initial radius of the data-point spheres: 0.05 of the larger plan range, whose scaled
// size is 1; points that all coincide in plan take 0.05.
double DataPointRadius(double rangeX, double rangeY);

} // namespace Groundel::Charts
