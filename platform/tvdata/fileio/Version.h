#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvex
{

// A four-part version number (major.minor.revision.build), compared part by part from the
// left. A default version is 1.0.0.0.
class CVersion
{
public:
    constexpr CVersion() = default;
    constexpr CVersion(int major, int minor, int revision = 0, int build = 0)
        : m_parts{major, minor, revision, build}
    {
    }

    constexpr int Major() const { return m_parts[0]; }
    constexpr int Minor() const { return m_parts[1]; }
    constexpr int Revision() const { return m_parts[2]; }
    constexpr int Build() const { return m_parts[3]; }
    // Part 0 to 3; any other index gives 0.
    constexpr int Part(int index) const { return index >= 0 && index < 4 ? m_parts[index] : 0; }
    // Part 0 to 3; any other index is ignored.
    constexpr void SetPart(int index, int value)
    {
        if (index >= 0 && index < 4)
            m_parts[index] = value;
    }
    constexpr void SetMajor(int value) { m_parts[0] = value; }
    constexpr void SetMinor(int value) { m_parts[1] = value; }

    // "20.2.1" for components 3; components are clamped to 1..4.
    std::string Version(int components = 4) const;
    // Reads "a.b.c.d" (one to four parts, missing parts 0); nullopt when the text is not such a number.
    static std::optional<CVersion> Parse(std::string_view text);

    constexpr auto operator<=>(const CVersion&) const = default;

private:
    std::array<int, 4> m_parts{1, 0, 0, 0};
};

} // namespace Tarvex
