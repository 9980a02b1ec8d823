#include "groundel/core/plan/PlanTemplate.h"

#include "tvutil/util/AtomicFile.h"
#include "tvutil/util/RegularFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <system_error>

#include <unistd.h>

namespace Groundel::Plan
{

namespace
{
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(in[at + k]) << (8 * k);
    return v;
}
bool IsFlag(std::int32_t v)
{
    return v == 0 || v == 1;
}
} // namespace

std::vector<std::uint8_t> EncodeTemplate(const SDisplayTemplate& t)
{
    std::vector<std::uint8_t> out;
    out.reserve(kTemplateBytes);
    for (std::int32_t v : t.ints)
        Put32(out, static_cast<std::uint32_t>(v));
    for (float f : t.floats)
        Put32(out, std::bit_cast<std::uint32_t>(f));
    return out;
}

std::optional<SDisplayTemplate> DecodeTemplate(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() != kTemplateBytes)
    {
        return std::nullopt;
    }
    SDisplayTemplate t;
    for (std::size_t i = 0; i < 16; ++i)
        t.ints[i] = static_cast<std::int32_t>(Get32(bytes, 4 * i));
    for (std::size_t i = 0; i < 5; ++i)
        t.floats[i] = std::bit_cast<float>(Get32(bytes, 64 + 4 * i));
    // Fields 6, 7 and 15 (indices 5, 6, 14) are the spares: any value.
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 15u})
    {
        if (!IsFlag(t.ints[i]))
            return std::nullopt;
    }
    if (t.ints[9] + t.ints[10] + t.ints[11] + t.ints[12] != 1)
    {
        return std::nullopt;
    }
    for (float f : t.floats)
    {
        if (!std::isfinite(f))
            return std::nullopt;
    }
    if (!(t.floats[0] > 0.0f) || !(t.floats[1] < t.floats[2]) || !(t.floats[3] < t.floats[4]))
    {
        return std::nullopt;
    }
    return t;
}

std::optional<SDisplayTemplate> ReadTemplateFile(const std::filesystem::path& path)
{
    // A regular file of a template's size at most: a pipe would hold the program, and a longer
    // file is no template.
    std::vector<std::uint8_t> bytes;
    if (!Tarvex::Util::ReadRegularFile(path, bytes, nullptr, kTemplateBytes))
    {
        return std::nullopt;
    }
    return DecodeTemplate(bytes);
}

bool WriteTemplateFile(const std::filesystem::path& path, const SDisplayTemplate& t)
{
    // As every file the user names: replaced whole, and never where a pipe, a device or a
    // socket of that name is.
    const std::vector<std::uint8_t> bytes = EncodeTemplate(t);
    return Tarvex::Util::ReplaceFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace Groundel::Plan
