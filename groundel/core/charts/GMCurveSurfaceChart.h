#pragma once

// What the surface chart of a ground-movement curve works out before it draws: its contour
// levels and key texts, the wrapped legend descriptions and the data points' radius.

#include "groundelcal/sources/curves/GMCurve.h"

#include <array>
#include <cstdint>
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
// The same, but no larger than a hundredth of the picture's plan size (the ranges scaled by
// CurveAxisScales): a normalised curve is a few hundredths wide in those units, where 0.05 over
// its range would give spheres larger than the whole surface they mark.
double DataPointRadius(double rangeX, double rangeY, double rangeZ);

// What the chart draws of one curve: its own copy (triangulated for a linear sub-surface
// curve), the 26 x 26 grid of a fitted surface or the triangles, the ranges and the fitted
// value at every data point.
struct SCurveSurface
{
    static constexpr int kGrid = 26;

    CGMCurve curve;
    bool triangles = false;
    std::array<Vec3<double>, kGrid * kGrid> grid{}; // by x index, then y index
    double maxX = 0;
    double maxY = 0;
    double maxZ = 0;
    // The size of the data's z extent from 0, whatever its sign: a settlement curve's values
    // all lie below 0, where maxZ - 0 is negative and would turn the axis scales negative and
    // shrink the picture to a dot under its own markers.
    double zExtent = 0;
    std::vector<double> fitted;

    const Vec3<double>& At(int i, int j) const { return grid[static_cast<std::size_t>(i * kGrid + j)]; }
    // The smallest and largest surface value, 0 always within.
    std::pair<double, double> ValueRange() const;
};

SCurveSurface BuildCurveSurface(const CGMCurve& curve);

// x and y scale factors of the chart's axes for ranges dx, dy, dz (1, 1 for a flat curve).
std::pair<double, double> CurveAxisScales(double dx, double dy, double dz);

// The three title lines: the curve's name, its z title and how it is fitted.
std::array<std::string, 3> CurveSurfaceTitles(const CGMCurve& curve);

// The x, y and z descriptions of the legend for a horizontal or a vertical curve.
std::array<std::string, 3> CurveAxisDescriptions(const CGMCurve& curve);

// The colour of each key row (and band): kind-3 spectrum of count + 2 colours over the levels.
std::vector<std::uint32_t> CurveKeyColours(const SCurveContourLevels& levels);

} // namespace Groundel::Charts
