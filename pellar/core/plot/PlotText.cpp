/*
 * Turns numbers into label text. FormatEng rounds the magnitude to the asked figures first, then
 * picks the exponent from the rounded value and writes whole part and fraction as two integers.
 * Only the sign is taken from the raw value after that.
 */
#include "pellar/core/plot/PlotText.h"

#include "tvutil/format/NumFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace Tarvex::Plot
{
namespace
{
double RoundHalfAway(double x) { return x >= 0 ? std::floor(x + 0.5) : -std::floor(-x + 0.5); }
} // namespace

std::string FormatEng(double value, int n, double zero)
{
    const std::string point(1, DecimalPoint());
    // Infinity and NaN must leave here, as the logarithms and integer casts below cannot take
    // them.
    if (!std::isfinite(value))
        return Tarvex::StringFrom(value);
    if (std::abs(value) < zero || value == 0.0)
        return point + "0";
    const double m = std::abs(value);
    // Scales m to n whole digits: 1234567 at 5 figures gives p = -2 and v = 1234600.
    const double p = m >= 1 ? n - std::floor(std::log10(m)) - 1 : n + std::floor(std::log10(1 / m));
    const double e = std::pow(10.0, p);
    const double v = static_cast<double>(static_cast<long long>(RoundHalfAway(e * m))) / e;
    // Tested on v, not m: 999999.6 at 5 figures has become 1000000 and reads 1.0000E+6. At the
    // small end 0.00012 gives k = -6 and 120.00E-6.
    int k = 0;
    if (v >= 1000000.0)
        k = 3 * static_cast<int>(std::floor(std::log10(v) / 3));
    else if (v < 0.001)
        k = 3 * (-1 - static_cast<int>(std::floor(std::log10(1 / v) / 3)));
    const double w = v / std::pow(10.0, k);
    const int d = n - static_cast<int>(std::floor(std::log10(w))) - 1;
    long long i = static_cast<long long>(w);
    long long f = static_cast<long long>(RoundHalfAway(std::pow(10.0, d) * (w - static_cast<double>(i))));
    // A whole part a hair below the next integer (499.99999... for 500) carries over.
    const long long full = d > 0 ? static_cast<long long>(std::llround(std::pow(10.0, d))) : 1;
    if (f >= full)
    {
        ++i;
        f -= full;
    }
    std::string text = value < 0 ? "-" : "";
    text += fmt::format("{}", i) + point;
    if (d > 0)
        text += fmt::format("{:0>{}}", f, d);
    if (k > 0)
        text += fmt::format("E+{}", k);
    else if (k < 0)
        text += fmt::format("E{}", k);
    return StripBlanks(text);
}

std::string FormatEng(float value, int figures, double zero)
{
    return FormatEng(static_cast<double>(value), figures, zero);
}

std::string StripBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The cast cuts towards zero, hence the signed half: -2.5 gives -3. x must lie within the range of
// int.
int Nint(double x) { return x >= 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

} // namespace Tarvex::Plot
