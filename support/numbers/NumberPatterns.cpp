/*
 * Tests whether a text is written as an integer or a real number, using regular expressions built
 * for the user's decimal point. makePatterns fills a set that is not changed afterwards, and
 * g_patterns publishes it under g_lock. Readers take a shared_ptr copy, so a set that
 * setupNumberPatterns replaces stays alive for a match in progress.
 */
#include "support/numbers/NumberPatterns.h"

#include "support/file/FileUtil.h"

#include <memory>
#include <mutex>

namespace Helmid::Util
{
namespace
{
const wchar_t* const kIntegerPattern = L"^-?\\b\\d+\\b$";

struct SPatterns
{
    wchar_t decimalPoint = L'.';
    std::wstring realText;
    std::wregex integer;
    std::wregex real;
};

std::shared_ptr<const SPatterns> makePatterns(wchar_t decimalPoint)
{
    auto patterns = std::make_shared<SPatterns>();
    patterns->decimalPoint = decimalPoint;
    // The backslash makes the point literal, as a bare full stop would match any character. With a
    // comma, "-1,5e3" matches and "1.5" does not.
    patterns->realText = std::wstring(L"^-?[0-9]*\\") + decimalPoint + L"?[0-9]*([eE][-+]?[0-9]+)?$";
    patterns->integer = std::wregex(kIntegerPattern, std::regex::ECMAScript);
    try
    {
        patterns->real = std::wregex(patterns->realText, std::regex::ECMAScript);
    }
    catch (const std::regex_error&)
    {
        // A decimal point the grammar cannot take escaped: fall back to the full stop.
        patterns->decimalPoint = L'.';
        patterns->realText = L"^-?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]+)?$";
        patterns->real = std::wregex(patterns->realText, std::regex::ECMAScript);
    }
    return patterns;
}

wchar_t userDecimalPoint()
{
    try
    {
        return std::use_facet<std::numpunct<wchar_t>>(std::locale("")).decimal_point();
    }
    catch (const std::exception&)
    {
        // An unknown locale name in the environment must not stop the program.
        return L'.';
    }
}

// Both have constexpr constructors, so they are ready before any static initialiser can call
// current().
std::mutex g_lock;
std::shared_ptr<const SPatterns> g_patterns;

std::shared_ptr<const SPatterns> current()
{
    std::lock_guard guard(g_lock);
    if (!g_patterns)
        g_patterns = makePatterns(userDecimalPoint());
    return g_patterns;
}

bool matches(std::string_view text, bool real)
{
    const auto patterns = current();
    const std::u16string units = HelmidFile::toUtf16(text);
    // Each UTF-16 unit becomes one wchar_t, the type the patterns work on.
    const std::wstring wide(units.begin(), units.end());
    return std::regex_match(wide, real ? patterns->real : patterns->integer);
}

// Built with the library, before the program's own code asks for them.
[[maybe_unused]] const bool g_bPatternsReady = (current(), true);
} // namespace

bool setupNumberPatterns()
{
    // Compiled before the lock is taken, so readers wait only for the swap.
    auto patterns = makePatterns(userDecimalPoint());
    std::lock_guard guard(g_lock);
    g_patterns = std::move(patterns);
    return true;
}

bool setupNumberPatterns(const std::locale& locale)
{
    wchar_t point = L'.';
    if (std::has_facet<std::numpunct<wchar_t>>(locale))
        point = std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point();
    auto patterns = makePatterns(point);
    std::lock_guard guard(g_lock);
    g_patterns = std::move(patterns);
    return true;
}

wchar_t getDecimalPoint()
{
    // After a fallback in makePatterns this is the full stop, matching the pattern in use rather
    // than the locale.
    return current()->decimalPoint;
}

std::wstring getRealPatternText()
{
    return current()->realText;
}

std::wstring getIntegerPatternText()
{
    return kIntegerPattern;
}

bool isValidInteger(std::string_view text)
{
    return matches(text, false);
}

bool isValidReal(std::string_view text)
{
    return matches(text, true);
}

} // namespace Helmid::Util
