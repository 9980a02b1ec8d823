/*
 * Turns a number into a packed colour in two stages: Colour rounds the value's place in its range
 * to the nearest step, and ColourOfStep works out red, green and blue for that step.
 */
#include "tvdata/model/Spectrum.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Data
{

CSpectrum::CSpectrum(int steps, int kind) : m_steps(std::max(steps, 1)), m_kind(kind) {}

std::uint32_t CSpectrum::ColourOfStep(int i) const
{
    i = std::clamp(i, 0, m_steps - 1);
    const double t = m_steps > 1 ? static_cast<double>(i) / (m_steps - 1) : 0.0;
    double r = t;
    double g = t;
    double b = t;
    if (m_kind == 3)
    {
        // Hue from 240 degrees (blue) down to 0 (red) at full saturation.
        const double h = (1.0 - t) * 4.0; // 0 red .. 4 blue in sixths of the circle
        // The one channel that ramps between two pure hues: with five steps, step 1 has t = 0.25,
        // h = 3 and x = 1, which gives cyan.
        const double x = 1.0 - std::abs(std::fmod(h, 2.0) - 1.0);
        if (h < 1.0)
        {
            r = 1.0, g = x, b = 0.0;
        }
        else if (h < 2.0)
        {
            r = x, g = 1.0, b = 0.0;
        }
        else if (h < 3.0)
        {
            r = 0.0, g = 1.0, b = x;
        }
        else
        {
            r = 0.0, g = x, b = 1.0;
        }
    }
    const auto byte = [](double c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

std::uint32_t CSpectrum::Colour(double value, double lo, double hi) const
{
    // Written as !(hi > lo) so that a NaN bound also ends here, before the division.
    if (!std::isfinite(value) || !(hi > lo))
    {
        return ColourOfStep(0);
    }
    const double t = (value - lo) / (hi - lo);
    const int step = static_cast<int>(std::floor(std::clamp(t, 0.0, 1.0) * (m_steps - 1) + 0.5));
    return ColourOfStep(step);
}

} // namespace Tarvex::Data
