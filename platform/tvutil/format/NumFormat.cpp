/*
 * Turns doubles into decimal, scientific, engineering or general text, and reads digit counts back
 * out of number texts. The public formatters send NaN and infinities to NonFinite first, because
 * the helpers behind them take logarithms or expect digits. When a CNumFormat drives the
 * conversion, values under its zero threshold become zero before the kind selects a helper.
 * Fixed-point texts switch to an exponent from 1e15 upwards. The dialog's decimal places come from
 * a replaceable callback held in one function-local static.
 */
#include "tvutil/format/NumFormat.h"
#include "tvutil/format/DisplayText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

namespace Tarvex
{
namespace Util
{

CNumFormat::CNumFormat()
    : m_kind(Engineering), m_engSigFig(5), m_sciSigFig(5), m_decDecPla(3), m_zero(1e-10), m_bForceDec(false)
{
}

// Delegating first gives all three digit counts their defaults, so digits replaces just the one
// that belongs to kind: Decimal with 2 leaves the other two at 5. An unknown kind changes no count
// and is later written as Engineering.
CNumFormat::CNumFormat(int kind, int digits, double zero, bool bForceDec) : CNumFormat()
{
    m_kind = kind;
    m_zero = zero;
    m_bForceDec = bForceDec;
    switch (kind)
    {
    case Engineering:
        m_engSigFig = digits;
        break;
    case Decimal:
        m_decDecPla = digits;
        break;
    case Scientific:
        m_sciSigFig = digits;
        break;
    default:
        break;
    }
}

CNumFormat::~CNumFormat() = default;

} // namespace Util

namespace
{

std::string NonFinite(double value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

void TrimTrailingZeros(std::string& s)
{
    const std::size_t point = s.find('.');
    if (point == std::string::npos)
    {
        return;
    }
    std::size_t end = s.size();
    while (end > point + 1 && s[end - 1] == '0')
    {
        --end;
    }
    if (end == point + 1)
    {
        --end; // drop the bare point
    }
    s.erase(end);
}

// Past this magnitude a fixed-point text is all digits a double does not hold (1e308 has 309
// of them, more than any cell or column shows): such a value is written with an exponent,
// its mantissa carrying the decimal places asked for.
constexpr double kLargestFixed = 1e15;

std::string LargeDecimalText(double value, int places, bool bKeepZeros)
{
    // Sixteen places plus the leading digit make 17 significant digits, enough to tell any two
    // doubles apart.
    std::string s = fmt::format("{:.{}E}", value, std::min(places, 16));
    if (!bKeepZeros)
    {
        const std::size_t e = s.find('E');
        std::string mantissa = s.substr(0, e);
        // The exponent is split off before trimming, or 1.000E+20 would lose the zero of its
        // exponent instead of becoming 1E+20.
        TrimTrailingZeros(mantissa);
        s = mantissa + s.substr(e);
    }
    return s;
}

std::string DecimalText(double value, int places, bool bForce)
{
    places = std::clamp(places, 0, 30);
    if (std::fabs(value) >= kLargestFixed)
    {
        return LargeDecimalText(value, places, bForce);
    }
    std::string s = fmt::format("{:.{}f}", value, places);
    // The sign is judged on the finished text, because whether a value shows as zero depends on
    // the places: -0.0004 is zero at three places but not at four.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
    {
        s.erase(0, 1); // no "-0.000"
    }
    if (bForce)
    {
        if (places == 0)
        {
            s += '.';
        }
    }
    else
    {
        TrimTrailingZeros(s);
    }
    return s;
}

double RoundHalfAway(double x)
{
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

// Significant figures with an exponent that is a multiple of three outside 0.001 .. 1e6.
std::string EngineeringText(double value, int n, bool bForce)
{
    n = std::clamp(n, 1, 17);
    const double m = std::fabs(value);
    const int lead = static_cast<int>(std::floor(std::log10(m)));
    int p = n - lead - 1;
    // Rounding comes before the exponent is chosen, so a carry can still move the value into the
    // next range: 999999.9 to 5 figures rounds to 1e6 and is written 1.0000E+6.
    double v = RoundHalfAway(m * std::pow(10.0, p)) / std::pow(10.0, p);
    int k = 0;
    if (v >= 1e6)
    {
        k = 3 * static_cast<int>(std::floor(std::log10(v) / 3.0));
    }
    else if (v < 0.001)
    {
        // The extra -1 steps down far enough to leave digits before the point. For 0.00012345 the
        // reciprocal is about 8100, the floor gives 1 and k is -6, so w is 123.45 and five figures
        // leave two decimals: 123.45E-6.
        k = 3 * (-1 - static_cast<int>(std::floor(std::log10(1.0 / v) / 3.0)));
    }
    const double w = v / std::pow(10.0, k);
    const int d = std::max(0, n - static_cast<int>(std::floor(std::log10(w))) - 1);
    std::string s = fmt::format("{:.{}f}", w, d);
    if (!bForce)
    {
        if (d == 0)
        {
            // keep the digits, no bare point
        }
        else if (s.back() == '.')
        {
            s.pop_back();
        }
    }
    else if (d == 0)
    {
        s += '.';
    }
    if (k > 0)
    {
        s += fmt::format("E+{}", k);
    }
    else if (k < 0)
    {
        s += fmt::format("E{}", k);
    }
    return value < 0 ? "-" + s : s;
}

std::string ScientificText(double value, int n)
{
    n = std::clamp(n, 1, 17);
    // One figure stands before the point, so n figures need n - 1 decimals.
    return fmt::format("{:.{}E}", value, n - 1);
}

} // namespace

std::string StringFrom(double value)
{
    if (!std::isfinite(value))
    {
        return NonFinite(value);
    }
    // Fifteen significant digits hide binary noise, so 0.1 is written as 0.1 and not with a tail
    // of stray digits.
    return fmt::format("{:.15g}", value);
}

std::string FixedText(double value, int places)
{
    if (!std::isfinite(value))
    {
        return NonFinite(value);
    }
    places = std::clamp(places, 0, 30);
    if (std::fabs(value) >= kLargestFixed)
    {
        return LargeDecimalText(value, places, true);
    }
    // Unlike DecimalText, this keeps trailing zeros, so 2.5 at three places stays 2.500.
    return WithoutNegativeZeros(fmt::format("{:.{}f}", value, places));
}

std::string WithoutNegativeZeros(std::string text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isWordChar = [&](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '-' || (i > 0 && isWordChar(text[i - 1])))
        {
            continue;
        }
        std::size_t j = i + 1;
        bool digits = false, nonZero = false, point = false;
        // The scan ends at the first character that cannot continue the mantissa, so exponent
        // digits do not count: -0.00E+05 loses its minus, while -0.01 keeps it.
        for (; j < text.size(); ++j)
        {
            if (isDigit(text[j]))
            {
                digits = true;
                nonZero = nonZero || text[j] != '0';
            }
            else if (text[j] == '.' && !point)
            {
                point = true;
            }
            else
            {
                break;
            }
        }
        // "-0.0.5" is no number (a version, a date): left as it is.
        if (digits && !nonZero && (j == text.size() || text[j] != '.'))
        {
            text.erase(i, 1);
        }
    }
    return text;
}

std::string DialogNumberText(double value, int places)
{
    // No zero threshold: a tiny value rounds by its decimal places like any other.
    return std::isfinite(value) ? DecimalText(value, places, false) : NonFinite(value);
}

namespace
{

std::function<int()>& DialogPlacesSource()
{
    // Being local to the function, the callback is constructed on first use, so it exists even if
    // another file's static initialiser sets it.
    static std::function<int()> source;
    return source;
}

} // namespace

void SetDialogPlacesSource(std::function<int()> source)
{
    DialogPlacesSource() = std::move(source);
}

int DialogPlaces()
{
    const auto& source = DialogPlacesSource();
    // The callback is asked on each call, so a changed setting takes effect at once; an empty one
    // gives the default.
    return source ? source() : kDefaultDialogPlaces;
}

char DecimalPoint()
{
    return '.';
}

std::string ListSeparator()
{
    return ",";
}

namespace
{

// Splits a number text into its mantissa digits (with the position of the point) and the
// exponent. Returns false for a text that holds no digit.
bool Decompose(const std::string& text, std::string& intDigits, std::string& fracDigits, long& exponent)
{
    intDigits.clear();
    fracDigits.clear();
    exponent = 0;
    std::size_t i = 0;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '+'))
    {
        ++i;
    }
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    {
        intDigits += text[i++];
    }
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        {
            fracDigits += text[i++];
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        // Parsing starts after the E and accepts a sign; with no digits there, strtol gives 0.
        exponent = std::strtol(text.c_str() + i + 1, nullptr, 10);
    }
    return !intDigits.empty() || !fracDigits.empty();
}

} // namespace

int NumSigFig(const std::string& text)
{
    std::string intDigits, fracDigits;
    long exponent = 0;
    if (!Decompose(text, intDigits, fracDigits, exponent))
    {
        return 0;
    }
    const std::string all = intDigits + fracDigits;
    const std::size_t first = all.find_first_not_of('0');
    // Leading zeros do not count but trailing ones do: 0.0120 gives the digits 00120 and so 3
    // figures, and 100 also gives 3.
    return first == std::string::npos ? 0 : static_cast<int>(all.size() - first);
}

int NumDecPla(const std::string& text)
{
    std::string intDigits, fracDigits;
    long exponent = 0;
    if (!Decompose(text, intDigits, fracDigits, exponent))
    {
        return 0;
    }
    // The exponent shifts the point: 1.25E-3 has 2 + 3 = 5 places, while 1.2E3 gives 1 - 3 = -2,
    // so callers can receive a negative count.
    return static_cast<int>(static_cast<long>(fracDigits.size()) - exponent);
}

} // namespace Tarvex

namespace Helmid
{

std::string StringFrom(double value, const Tarvex::Util::CNumFormat& format)
{
    using namespace Tarvex::Util;
    if (!std::isfinite(value))
    {
        return Tarvex::NonFinite(value);
    }
    // The second test also catches -0.0 when the threshold is 0, so scientific text shows no minus
    // on a zero.
    if (std::fabs(value) < format.Zero() || value == 0.0)
    {
        value = 0.0;
    }
    switch (format.Format())
    {
    case Decimal:
        return Tarvex::DecimalText(value, format.DecDecPla(), format.ForceDec());
    case Scientific:
        return Tarvex::ScientificText(value, format.SciSigFig());
    case Engineering:
    default:
        // Zero must be answered here, because EngineeringText takes the logarithm of the value.
        if (value == 0.0)
        {
            return format.ForceDec() ? "0." : "0";
        }
        return Tarvex::EngineeringText(value, format.EngSigFig(), format.ForceDec());
    }
}

std::string StringFrom(double value, const Tarvex::Util::CFormat& format)
{
    return StringFrom(value, format.NumFormat());
}

} // namespace Helmid
