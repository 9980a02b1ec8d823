/*
 * Reads an uncompressed Windows bitmap into memory and spreads it to RGB. Parsing checks every
 * size taken from the file before using it, then copies the header with colour table and the pixel
 * rows into separate buffers. ToImage repeats none of these checks beyond the empty case, so it
 * depends on a structure filled by the parser.
 */
#include "pellar/core/plot/UnderlayBitmap.h"

#include "tvutil/util/RegularFile.h"

#include <cstdlib>
#include <iterator>

namespace Tarvex::Plot
{
namespace
{
// Builds the little-endian value byte by byte, whatever the alignment or the machine's byte order.
// The top byte is cast first because shifting 128 or more by 24 overflows a signed int.
std::uint32_t U32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A scanned A1 plan at 300 dots per inch fits; a small file of one bit per pixel cannot ask for
// more than a few hundred megabytes once the picture is spread to RGB.
constexpr std::uint64_t kMaxPixels = 1ull << 26;
constexpr std::uint64_t kMaxFile = 1ull << 31;
} // namespace

std::optional<SUnderlayBitmap> ParseUnderlayBitmap(const std::vector<std::uint8_t>& bytes)
{
    const std::uint64_t length = bytes.size();
    // 14 bytes of file header and 40 of the smallest accepted information header; passing this
    // makes the fixed-offset reads below stay inside the buffer.
    if (length < 14 + 40 || length > kMaxFile || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint8_t* h = bytes.data() + 14;
    const std::uint32_t offset = U32(bytes.data() + 10);
    const std::uint32_t headerSize = U32(h);
    const std::int32_t width = static_cast<std::int32_t>(U32(h + 4));
    const std::int32_t height = static_cast<std::int32_t>(U32(h + 8));
    const int planes = U16(h + 12);
    const int bitCount = U16(h + 14);
    const std::uint32_t compression = U32(h + 16);
    const std::uint32_t coloursUsed = U32(h + 32);
    // The 14ull makes the sum 64-bit, so a header size near 4 GiB cannot wrap to a small number.
    if (headerSize < 40 || 14ull + headerSize > length || planes != 1 || compression != 0)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    // A negative height means rows stored top-down. INT32_MIN has no positive counterpart, so
    // std::abs could not take it.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return std::nullopt;
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(height));
    if (static_cast<std::uint64_t>(width) * rows > kMaxPixels)
        return std::nullopt;
    std::uint64_t palette = 0;
    if (bitCount <= 8)
    {
        const std::uint64_t maxColours = 1ull << bitCount;
        if (coloursUsed > maxColours)
            return std::nullopt;
        // Four bytes an entry; a count of zero means the full table, 1024 bytes at 8 bits per
        // pixel.
        palette = 4 * (coloursUsed ? coloursUsed : maxColours);
    }
    // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits take 30 bytes and are
    // stored in 32.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t imageSize = stride * rows;
    // offset is compared with length before the subtraction, which is unsigned and would wrap.
    if (offset < 14ull + headerSize + palette || offset > length || imageSize > length - offset)
        return std::nullopt;

    SUnderlayBitmap bmp;
    std::copy(bytes.begin(), bytes.begin() + 14, bmp.fileHeader.begin());
    // Runs up to the pixel offset, so bytes between the colour table and the rows are kept here
    // too.
    bmp.info.assign(bytes.begin() + 14, bytes.begin() + offset);
    bmp.bits.assign(bytes.begin() + offset, bytes.begin() + offset + imageSize);
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = bitCount;
    return bmp;
}

std::optional<SUnderlayBitmap> ReadUnderlayBitmap(const std::filesystem::path& path)
{
    // A regular file only: a pipe chosen in the dialog would hold the program.
    std::vector<std::uint8_t> bytes;
    if (!Tarvex::Util::ReadRegularFile(path, bytes, nullptr, kMaxFile))
        return std::nullopt;
    return ParseUnderlayBitmap(bytes);
}

Draw::SImage SUnderlayBitmap::ToImage() const
{
    Draw::SImage image;
    // A default structure has an empty info buffer, which the header size below could not be read
    // from.
    if (width <= 0 || height == 0)
        return image;
    const int rows = std::abs(height);
    image.width = width;
    image.height = rows;
    image.rgb.resize(static_cast<std::size_t>(width) * rows * 3);
    const std::size_t headerSize = U32(info.data());
    const std::uint8_t* palette = info.data() + headerSize;
    const std::size_t paletteEntries = (info.size() - headerSize) / 4;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    for (int r = 0; r < rows; ++r)
    {
        // Bottom-up files hold the top row last: of 3 rows, output row 0 comes from stored row 2.
        const int stored = height > 0 ? rows - 1 - r : r;
        const std::uint8_t* row = bits.data() + stored * stride;
        std::uint8_t* out = image.rgb.data() + static_cast<std::size_t>(r) * width * 3;
        for (int x = 0; x < width; ++x, out += 3)
        {
            std::uint8_t b = 0, g = 0, rd = 0;
            if (bitCount >= 24)
            {
                const std::uint8_t* p = row + x * (bitCount / 8);
                b = p[0];
                g = p[1];
                rd = p[2];
            }
            else
            {
                const int perByte = 8 / bitCount;
                // The leftmost pixel is in the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0.
                const int shift = 8 - bitCount * (x % perByte + 1);
                const unsigned index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
                // An index past the colour table leaves the pixel black instead of reading beyond
                // info.
                if (index < paletteEntries)
                {
                    b = palette[4 * index];
                    g = palette[4 * index + 1];
                    rd = palette[4 * index + 2];
                }
            }
            // The file stores blue first; the image wants red first.
            out[0] = rd;
            out[1] = g;
            out[2] = b;
        }
    }
    return image;
}

} // namespace Tarvex::Plot
