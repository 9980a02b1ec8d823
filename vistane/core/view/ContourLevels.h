#pragma once

// Contour levels of a displacement grid and the legend rows that name them.

#include "vistane/core/view/ViewMath.h"

#include <functional>
#include <string>
#include <vector>

namespace Vistane
{

// One legend row: its text and its colour.
struct SLegend
{
    std::string text;
    Colour colour = 0;
    bool operator==(const SLegend&) const = default;
};

class CContourLevels
{
public:
    // More levels than this are never drawn: a file's tiny interval would otherwise keep the
    // view drawing for ever.
    static constexpr int kMaxLevels = 1000;

    // Whether an interval can contour the range lo..hi within the level cap.
    static bool IsUsableInterval(double lo, double hi, double interval);

    // The levels from the user's range and interval; where that interval cannot be used, the
    // model's default range and interval instead. Invalid() when neither serves.
    CContourLevels(double lo, double hi, double interval, double defaultLo, double defaultHi, double defaultInterval);
    CContourLevels(double lo, double hi, double interval) : CContourLevels(lo, hi, interval, 0, 0, 0) {}

    bool Valid() const { return m_valid; }
    // lo rounded down to a whole number of intervals; hi one interval beyond the last whole
    // interval of the range.
    double Lo() const { return m_lo; }
    double Hi() const { return m_hi; }
    double Interval() const { return m_interval; }
    double Remainder() const { return m_r; }
    int K() const { return m_k; }
    const std::vector<double>& Levels() const { return m_levels; }
    // The spectrum of k + 3 colours, kind 3.
    Colour ColourOf(double level) const;

    // The interval between legend rows: doubled until at most 20 steps remain.
    double LegendInterval() const;
    // Legend rows: fill gives "a : b" for every level, lines "a" for every level but the first.
    // `format` writes a level (SI; the caller converts to the user's unit) as text; levels within
    // 1e-6 of zero are written "0".
    std::vector<SLegend> LegendRows(bool fill, const std::function<std::string(double)>& format) const;

private:
    bool Plan(double lo, double hi, double interval);

    bool m_valid = false;
    double m_lo = 0.0;
    double m_hi = 0.0;
    double m_interval = 0.0;
    double m_r = 0.0;
    int m_k = 0;
    std::vector<double> m_levels;
};

} // namespace Vistane
