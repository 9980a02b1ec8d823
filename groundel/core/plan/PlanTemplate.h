#pragma once

// The display template (.vmt): 16 little-endian 32-bit integers and 5 IEEE single floats, 84
// bytes, nothing else. A file is taken whole or not at all.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Plan
{

struct SDisplayTemplate
{
    // Fields 1-16: rounded scale, zoomed, exact scale, axes, displacement data, spare 1 (twice),
    // line contours, tunnels, vertical, horizontal, major, minor, vectors, spare 2, labels of
    // displacement data.
    std::array<std::int32_t, 16> ints{};
    // Fields 17-21: x scale, x min, x max, y min, y max.
    std::array<float, 5> floats{};
};

inline constexpr std::size_t kTemplateBytes = 84;
inline constexpr const char* kTemplateReadError = "Error reading template file";
inline constexpr const char* kTemplateWriteError = "Error writing template file";
inline constexpr const char* kTemplateFilter = "Graphics Template Files (*.vmt)|*.vmt|";

std::vector<std::uint8_t> EncodeTemplate(const SDisplayTemplate& t);
// Empty unless the bytes are exactly one template that a view can take: flags 0 or 1 (the
// spares any value), exactly one result flag, finite numbers, min < max on both axes and a
// positive scale.
std::optional<SDisplayTemplate> DecodeTemplate(const std::vector<std::uint8_t>& bytes);

// Reads a whole file (at most a little more than a template, so a huge file is not loaded).
std::optional<SDisplayTemplate> ReadTemplateFile(const std::filesystem::path& path);
// Writes beside the target and renames over it: the old file stays whole on failure.
bool WriteTemplateFile(const std::filesystem::path& path, const SDisplayTemplate& t);

} // namespace Groundel::Plan
