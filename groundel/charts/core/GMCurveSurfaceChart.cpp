/*
 * Works out the numbers and texts of a curve's surface chart with free functions that keep no
 * state. The contour levels come first, from the surface's range, and the key texts are built from
 * that result, so bands and key rest on the same interval. Legend wrapping and the point radius
 * are independent of both.
 */
#include "groundel/charts/core/GMCurveSurfaceChart.h"

#include "pellar/core/geoglobal/GeoGlobal.h"

#include <fmt/printf.h>

#include <cmath>
#include <sstream>

namespace Groundel::Charts
{

namespace
{

// Far more levels than a key can show; beyond it the interval is not usable.
constexpr int kMaxLevels = 1000;

// First + k * interval and last are reached by different sums, so they are compared at four
// decimals rather than exactly.
double Round4(double v)
{
    return std::round(v * 1e4) / 1e4;
}

} // namespace

std::optional<SCurveContourLevels> CurveContourLevels(double min, double max)
{
    const double range = max - min;
    if (!std::isfinite(min) || !std::isfinite(max) || !(range > 0))
    {
        return std::nullopt;
    }
    const double s = Tarvex::GeoGlobal::GetInterval(static_cast<float>(min), static_cast<float>(max));
    if (!std::isfinite(s) || !(s > 0) || range / s > kMaxLevels)
    {
        return std::nullopt;
    }
    SCurveContourLevels levels;
    levels.interval = s;
    // With min 3, max 27 and an interval of 10 the range is 24: c is 2, count 3, first 0 and last
    // 30.
    const int c = static_cast<int>((range - std::fmod(range, s)) / s);
    levels.count = c + 1;
    levels.first = std::floor(min / s) * s;
    levels.last = levels.first + (c + 1) * s;
    return levels;
}

std::vector<std::string> CurveKeyTexts(const SCurveContourLevels& levels,
                                       const std::function<std::string(double)>& format)
{
    auto text = [&format](double v) {
        if (v == 0)
        {
            return std::string("0");
        }
        std::string t = format ? format(v) : std::string();
        return t.empty() ? fmt::sprintf("%.0f", v) : t;
    };
    std::vector<std::string> rows;
    if (!(levels.interval > 0))
    {
        return rows;
    }
    // Counted rather than stepped, so that rounding cannot add or drop a row.
    const int steps = static_cast<int>(std::llround((levels.last - levels.first) / levels.interval));
    // With first 0, last 30 and interval 10 there are 3 steps and four rows: "< 10", "10 : 20",
    // "20 : 30" and "> 30".
    for (int k = 0; k <= steps && k <= kMaxLevels; ++k)
    {
        const double f = levels.first + k * levels.interval;
        if (k == 0)
        {
            rows.push_back("< " + text(f + levels.interval));
        }
        else if (Round4(f) != Round4(levels.last))
        {
            rows.push_back(text(f) + " : " + text(f + levels.interval));
        }
        else
        {
            rows.push_back("> " + text(f));
        }
    }
    return rows;
}

std::vector<std::string> WrapLegendText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    std::string word;
    while (words >> word)
    {
        // The 1 is the blank before the word: after 10 characters a word of 11 still fits, as 10 +
        // 1 + 11 is 22.
        if (line.size() + 1 + word.size() < 23)
        {
            if (!line.empty())
            {
                line += ' ';
            }
        }
        else if (!line.empty())
        {
            lines.push_back(line);
            line.clear();
        }
        line += word;
    }
    if (line.size() > 1)
    {
        lines.push_back(line);
    }
    return lines;
}

double DataPointRadius(double rangeX, double rangeY)
{
    // A plan of 20 by 50 gives 0.05 / 50 = 0.001.
    const double range = std::max(rangeX, rangeY);
    return std::isfinite(range) && range > 0 ? 0.05 / range : 0.05;
}

} // namespace Groundel::Charts
