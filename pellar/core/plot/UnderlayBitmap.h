#pragma once

// A scanned plan laid under the plot: an uncompressed Windows bitmap file, read with every
// size it states checked against the file, so that a short or lying file is refused.

#include "pellar/core/draw/Painter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Tarvex::Plot
{

struct SUnderlayBitmap
{
    std::array<std::uint8_t, 14> fileHeader{};
    std::vector<std::uint8_t> info; // information header and colour table
    std::vector<std::uint8_t> bits; // pixel rows, as stored
    int width = 0;
    int height = 0; // positive: rows stored bottom-up
    int bitCount = 0;

    // The picture as top-down RGB rows.
    Draw::SImage ToImage() const;
};

// Nothing when the file cannot be opened or is not an uncompressed bitmap of 1, 4, 8, 24 or
// 32 bits per pixel whose header, colour table and pixel rows all lie inside the file.
std::optional<SUnderlayBitmap> ReadUnderlayBitmap(const std::filesystem::path& path);
std::optional<SUnderlayBitmap> ParseUnderlayBitmap(const std::vector<std::uint8_t>& bytes);

} // namespace Tarvex::Plot
