/*
 * Rounds in decimal: the double becomes its shortest round-trip digits, the digit string is cut
 * and carried, and the result is parsed back.
 */
#include "support/numbers/CutDownDecimalPlaces.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Tarvex::GeoGlobal
{

double CutDownDecimalPlaces(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // Shortest round-trip text in scientific form: d.ddddde±x.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::string s(text, written.ptr);
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const auto e = s.find('e');
    int exponent = std::stoi(s.substr(e + 1));
    std::string digits = s.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point after the first digit

    // digits d0 d1 ... stand for d0.d1d2... x 10^exponent; keep those down to 10^-decimals.
    const long keep = static_cast<long>(exponent) + 1 + decimals;
    // keep counts the digits that stay: 1.0005 to 3 places has digits 10005 and keep 4, so 1000 is
    // raised to 1001 and rebuilt as 1001e-3.
    if (keep >= static_cast<long>(digits.size()))
        return value;
    if (keep < 0)
        return negative ? -0.0 : 0.0;
    // keep may be 0: 0.6 to 0 places keeps no digit, yet its 6 rounds up to 1.
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp)
    {
        long i = keep - 1;
        // Carries through nines: 9.99 to 1 place turns 99 into 00, then 100 with exponent 1,
        // giving 100e-1.
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else
        {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    if (digits.empty())
        return negative ? -0.0 : 0.0;
    const std::string rebuilt = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    double result = 0.0;
    std::from_chars(rebuilt.data(), rebuilt.data() + rebuilt.size(), result);
    return negative ? -result : result;
}

} // namespace Tarvex::GeoGlobal
