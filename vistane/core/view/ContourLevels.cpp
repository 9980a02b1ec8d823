/*
 * Plans evenly spaced contour levels for a value range and derives their colours and legend rows
 * from that plan. The constructor tries the given range first and plans again with the defaults
 * only if it is refused. Each attempt clears the previous levels, and the colours and legend read
 * the limits, remainder and interval count that a successful plan leaves behind.
 */
#include "vistane/core/view/ContourLevels.h"

#include "tvdata/model/Spectrum.h"

#include <cmath>

namespace Vistane
{

bool CContourLevels::IsUsableInterval(double lo, double hi, double interval)
{
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(interval) || !(interval > 0.0) || hi < lo)
    {
        return false;
    }
    // Planning yields up to two levels more than there are whole intervals, so a quotient below
    // 998 stays within the cap of 1000. If hi - lo overflows to infinity, the comparison fails and
    // the range is refused.
    return (hi - lo) / interval < kMaxLevels - 2;
}

CContourLevels::CContourLevels(double lo, double hi, double interval, double defaultLo, double defaultHi,
                               double defaultInterval)
{
    if (!Plan(lo, hi, interval))
    {
        Plan(defaultLo, defaultHi, defaultInterval);
    }
}

bool CContourLevels::Plan(double lo, double hi, double interval)
{
    m_valid = false;
    m_levels.clear();
    if (!IsUsableInterval(lo, hi, interval))
    {
        return false;
    }
    double r = std::fmod(hi - lo, interval);
    // A range that is a whole number of intervals up to rounding has no remainder.
    if (interval - r < interval * 1e-9)
    {
        r = 0.0;
    }
    m_r = r;
    // For 2 to 23 by 5, r = 1, k = 4, m_lo = 0 and m_hi = 25. The 1e-9 keeps 0.3 / 0.1 =
    // 2.9999999999999996 from being cut to 2.
    m_k = static_cast<int>((hi - lo - r) / interval + 1e-9);
    m_interval = interval;
    m_lo = std::floor(lo / interval + 1e-9) * interval;
    m_hi = m_lo + (m_k + 1) * interval;
    for (int i = 0; i < kMaxLevels; ++i)
    {
        const double level = m_lo + i * interval;
        if (level > m_hi + interval * 1e-9)
        {
            break;
        }
        m_levels.push_back(level);
    }
    m_valid = !m_levels.empty();
    return m_valid;
}

Colour CContourLevels::ColourOf(double level) const
{
    return Tarvex::Data::CSpectrum(m_k + 3, 3).Colour(level, m_lo, m_hi);
}

double CContourLevels::LegendInterval() const
{
    double interval = m_interval;
    if (m_k + 1 > 20)
    {
        // For 0 to 50 by 1, the 51 steps become 25 and then 12, so the legend interval is 4.
        while (static_cast<long long>((m_hi - m_lo - m_r) / interval + 1e-9) > 20)
        {
            interval *= 2.0;
        }
    }
    return interval;
}

std::vector<SLegend> CContourLevels::LegendRows(bool fill, const std::function<std::string(double)>& format) const
{
    std::vector<SLegend> rows;
    if (!m_valid)
    {
        return rows;
    }
    const double interval = LegendInterval();
    const auto text = [&](double level) { return std::abs(level) < 1e-6 ? std::string("0") : format(level); };
    for (int i = 0; i < kMaxLevels; ++i)
    {
        const double level = m_lo + i * interval;
        if (level > m_hi + m_interval * 1e-9)
        {
            break;
        }
        if (fill)
        {
            rows.push_back({text(level) + " : " + text(level + interval), ColourOf(level)});
        }
        else if (i > 0)
        {
            rows.push_back({text(level), ColourOf(level)});
        }
    }
    return rows;
}

} // namespace Vistane
