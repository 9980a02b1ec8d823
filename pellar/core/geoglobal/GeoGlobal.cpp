/*
 * Offers independent helpers for scales, colours, curve points, number texts and labels; they
 * share no changing state. The label path is layered: ConvertToRTF splits at symbol tags,
 * ParseSubscript splits each part at subscript tags and the plain remainder at superscript tags,
 * and Groups turns the pieces into RTF. ParseFormatTags does the splitting at all three levels. A
 * tag error at any level replaces the whole label with an error document.
 */
#include "pellar/core/geoglobal/GeoGlobal.h"

#include <fmt/printf.h>

#include <cmath>
#include <ctime>
#include <random>

namespace Tarvex::GeoGlobal
{
namespace
{
const char* const kDocStart = "{\\rtf1\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 MS Sans "
                              "Serif;}{\\f1\\fbidi\\froman\\fcharset2\\fprq2 Symbol;}}";
const char* const kDocEnd = "}";
const char* const kSymbolGroups[] = {"{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs%i \\dn4 \\'%X}",
                                     "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs%i \\sub \\dn10 \\'%X}",
                                     "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs%i \\super \\up4 \\'%X}"};
const char* const kTextGroups[] = {"{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 %c}",
                                   "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\sub \\dn12 %c}",
                                   "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\super \\dn12 %c}"};

std::string Filler() { return fmt::sprintf("{\\af0\\afs16 \\ltrch\\fcs0 \\f0\\fs16 \\dn6 %c}", ' '); }

// Writes one RTF group per character, using position as the index into the format tables, so their
// order must match ETextPosition. Only the symbol groups use fontSize; the text groups carry a
// fixed size.
std::string Groups(const std::string& text, ETextPosition position, bool symbolFont, int fontSize)
{
    if (text.empty())
        return Filler();
    std::string out;
    // The cast keeps a character above 127 from being sign-extended, which would print more than
    // the two hex digits RTF expects after \'.
    for (char c : text)
        out += symbolFont ? fmt::sprintf(kSymbolGroups[position], fontSize, static_cast<unsigned char>(c))
                          : fmt::sprintf(kTextGroups[position], c);
    return out;
}

std::string ErrorDocument()
{
    return kDocStart + Groups("Error!Check syntax.", Normal, false, 0) + kDocEnd;
}
} // namespace

// Starts from the power of ten at or below the range and shrinks it until six steps fit. The
// factors multiply up, giving 1, 0.5 and 0.2, then 0.1 after the loop. A range of 7 gives 1, 3
// gives 0.5 (six steps), 2 gives 0.2, and 1 gives 0.1, as 0.2 would make only five steps. Needs hi
// above lo, since the logarithm is taken of their difference.
float GetInterval(const float& lo, const float& hi)
{
    const float d = hi - lo;
    const float r = std::pow(10.0f, std::floor(std::log10(d)));
    float step = r;
    for (float factor : {1.0f, 0.5f, 0.4f})
    {
        step *= factor;
        if (std::ceil(d / step) >= 6)
            return step;
    }
    return step * 0.5f;
}

std::uint32_t GetDefaultSequenceColour(int index)
{
    static const std::uint32_t table[] = {0xE0FFFF, 0xE0E0E0, 0xFFBED2, 0xC8C8FF,
                                          0xFFFFD9, 0xFFBEFF, 0xD8D5B1, 0xC8C896};
    if (index >= 0 && index < 8)
        return table[index];
    // A generator of its own, so that no other user of random numbers is reseeded.
    std::minstd_rand engine(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    const std::uint32_t r = engine() % 256, g = engine() % 256, b = engine() % 256;
    // Red goes in the low byte: r 1, g 2, b 3 give 0x030201.
    return r | (g << 8) | (b << 16);
}

// Selection sort: each pass brings the lowest remaining x to place i, so 3, 1, 2 becomes 1, 3, 2
// and then 1, 2, 3.
void SortPoints(std::vector<CurvePoint>& points, std::size_t first)
{
    for (std::size_t i = first; i + 1 < points.size(); ++i)
    {
        double lowest = static_cast<double>(1e34f);
        // The list size stands for "none found"; it remains when no x lies below the starting
        // bound, and then nothing is swapped.
        std::size_t at = points.size();
        for (std::size_t j = i; j < points.size(); ++j)
            if (points[j][0] < lowest)
            {
                lowest = points[j][0];
                at = j;
            }
        if (at < points.size() && at != i)
        {
            std::swap(points[i][0], points[at][0]);
            std::swap(points[i][1], points[at][1]);
        }
    }
}

// Cuts the text into plain and tagged parts; order tells which list supplies the next part, true
// meaning tagged. With sub tags, "a<sub>2<\sub>" gives plain "a" and "", tagged "2", and order
// false, true, false. Only an empty part before the first tag is dropped. On false the lists may
// be partly filled.
bool ParseFormatTags(const std::string& text, const std::string& openTag, const std::string& closeTag,
                     std::vector<std::string>& plain, std::vector<std::string>& tagged, std::vector<bool>& order)
{
    plain.clear();
    tagged.clear();
    order.clear();
    std::size_t pos = 0;
    bool anyTag = false;
    for (;;)
    {
        const std::size_t open = text.find(openTag, pos);
        if (open == std::string::npos)
        {
            if (text.find(closeTag, pos) != std::string::npos)
                return false;
            plain.push_back(text.substr(pos));
            order.push_back(false);
            return true;
        }
        const std::string before = text.substr(pos, open - pos);
        if (!before.empty() || anyTag)
        {
            plain.push_back(before);
            order.push_back(false);
        }
        // Searched from pos rather than from the opening tag, so a closing tag that comes first is
        // found and refused by the test below.
        const std::size_t close = text.find(closeTag, pos);
        const std::size_t inner = open + openTag.size();
        if (close == std::string::npos || close < inner)
            return false;
        const std::string segment = text.substr(inner, close - inner);
        if (segment.find(openTag) != std::string::npos)
            return false;
        tagged.push_back(segment);
        order.push_back(true);
        pos = close + closeTag.size();
        anyTag = true;
    }
}

// Superscript is looked for only outside subscripts, so sup tags inside a sub pair come out as
// ordinary characters, while a sup pair around a sub pair is cut in two and fails.
bool ParseSubscript(const std::string& text, std::string& rtf, bool symbolFont, int fontSize)
{
    rtf.clear();
    std::vector<std::string> plain, tagged;
    std::vector<bool> order;
    if (!ParseFormatTags(text, "<sub>", "<\\sub>", plain, tagged, order))
    {
        rtf = ErrorDocument();
        return false;
    }
    std::size_t p = 0, t = 0;
    for (bool isTagged : order)
    {
        if (isTagged)
        {
            rtf += Groups(tagged[t++], Subscript, symbolFont, fontSize);
            continue;
        }
        std::vector<std::string> plain2, tagged2;
        std::vector<bool> order2;
        if (!ParseFormatTags(plain[p++], "<sup>", "<\\sup>", plain2, tagged2, order2))
        {
            rtf = ErrorDocument();
            return false;
        }
        std::size_t p2 = 0, t2 = 0;
        for (bool sup : order2)
            rtf += sup ? Groups(tagged2[t2++], Superscript, symbolFont, fontSize)
                       : Groups(plain2[p2++], Normal, symbolFont, fontSize);
    }
    return true;
}

std::string ConvertToRTF(const std::string& text, int fontSize)
{
    std::vector<std::string> plain, tagged;
    std::vector<bool> order;
    if (!ParseFormatTags(text, "<sym>", "<\\sym>", plain, tagged, order))
        return ErrorDocument();
    std::string out = kDocStart + Filler();
    std::size_t p = 0, t = 0;
    for (bool isSymbol : order)
    {
        std::string part;
        // On failure part is already a complete error document, so it is returned without the
        // start and end added here.
        if (!ParseSubscript(isSymbol ? tagged[t++] : plain[p++], part, isSymbol, fontSize))
            return part;
        out += part;
    }
    return out + Filler() + kDocEnd;
}

// Leaving out the start or the end lets a caller join several pieces into one document.
std::string GetRTFString(const std::string& text, ETextPosition position, bool symbolFont, bool withStart,
                         bool withEnd, int fontSize)
{
    std::string out = withStart ? kDocStart : "";
    out += Groups(text, position, symbolFont, fontSize);
    if (withEnd)
        out += kDocEnd;
    return out;
}

// With 4 figures and 2 decimals the limits are 0.01 and 10000: 123.4 takes the figures format,
// 0.005 the decimals format, and 20000 the decimals format with no decimals. Both formats are
// copies, so the changes made here do not reach the caller.
std::string StringFrom(double value, Util::CNumFormat figures, Util::CNumFormat decimals)
{
    const int sig = figures.Format() == Util::Scientific ? figures.SciSigFig() : figures.EngSigFig();
    const double hi = std::pow(10.0, sig);
    const double lo = std::pow(10.0, -decimals.DecDecPla());
    decimals.SetZero(lo);
    std::string text;
    // Both limits are excluded, and zero or a negative value also goes to the decimals format.
    if (value > lo && value < hi)
        text = Helmid::StringFrom(value, figures);
    else
    {
        if (value > hi)
            decimals.SetDecDecPla(0, decimals.ForceDec());
        text = Helmid::StringFrom(value, decimals);
    }
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace Tarvex::GeoGlobal
