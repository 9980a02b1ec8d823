#include "tvnumeric/numeric/Numeric.h"

#include <cmath>

namespace Tarvex
{

std::vector<double> IntervalsLogScale(double from, double to, int intervalsPerPower, double base)
{
    std::vector<double> out;
    IntervalsLogScale(from, to, intervalsPerPower, base, out);
    return out;
}

void IntervalsLogScale(double from, double to, int intervalsPerPower, double base, std::vector<double>& out)
{
    out.clear();
    if (!(from > 0.0) || !(to > from) || intervalsPerPower < 1 || !(base > 1.0) || !std::isfinite(to))
    {
        return;
    }
    const double powers = std::log(to / from) / std::log(base);
    // A span that is a whole number of powers (the usual case) must not gain a spurious last
    // interval from rounding in the logarithms.
    const double steps = powers * intervalsPerPower;
    const long n = std::max(1L, std::lround(std::ceil(steps - 1e-9)));
    const double logFrom = std::log(from);
    const double logTo = std::log(to);
    out.reserve(static_cast<std::size_t>(n) + 1);
    out.push_back(from);
    for (long i = 1; i < n; ++i)
    {
        out.push_back(std::exp(logFrom + (logTo - logFrom) * static_cast<double>(i) / static_cast<double>(n)));
    }
    out.push_back(to);
}

double Round(double x, int sigFigs)
{
    if (!std::isfinite(x) || x == 0.0)
    {
        return x;
    }
    const int lead = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    const int decimals = sigFigs - lead - 1;
    if (decimals > 300 || decimals < -300)
    {
        return decimals > 0 ? x : 0.0;
    }
    // Dividing an integral value by an exact power of ten gives the double nearest to the
    // decimal result, which is what callers compare against.
    if (decimals >= 0)
    {
        const double p = std::pow(10.0, decimals);
        const double scaled = x * p;
        if (std::fabs(scaled) >= 9007199254740992.0) // 2^53: already exact at this precision
        {
            return x;
        }
        return std::round(scaled) / p;
    }
    const double p = std::pow(10.0, -decimals);
    return std::round(x / p) * p;
}

int Nint(double x)
{
    return static_cast<int>(x >= 0.0 ? x + 0.5 : x - 0.5);
}

} // namespace Tarvex
