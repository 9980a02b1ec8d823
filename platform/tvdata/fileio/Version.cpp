/*
 * Converts version numbers to dotted text and back.
 */
#include "tvdata/fileio/Version.h"

#include <charconv>

namespace Tarvex
{

std::string CVersion::Version(int components) const
{
    components = components < 1 ? 1 : (components > 4 ? 4 : components);
    std::string text;
    for (int i = 0; i < components; ++i)
    {
        if (i > 0)
            text += '.';
        text += std::to_string(m_parts[static_cast<std::size_t>(i)]);
    }
    return text;
}

std::optional<CVersion> CVersion::Parse(std::string_view text)
{
    CVersion version(0, 0, 0, 0);
    int index = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true)
    {
        // Reached with index 4 after a fourth dot, so "1.2.3.4.5" is rejected.
        if (index >= 4)
            return std::nullopt;
        int value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // Also catches an empty part, as in "20." or "20..2".
        if (ec != std::errc{} || next == p)
            return std::nullopt;
        version.SetPart(index++, value);
        p = next;
        if (p == end)
            return version;
        if (*p != '.')
            return std::nullopt;
        ++p;
    }
}

} // namespace Tarvex
