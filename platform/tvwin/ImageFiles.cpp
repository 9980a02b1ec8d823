/*
 * Encodes bitmaps as JPEG or BMP and writes them to disk. Both formats are first built completely
 * in memory, JPEG by the toolkit's encoder and BMP byte by byte here, and then go through
 * WriteReplacing, so a failed encoding never touches the target file. Errors come back as false or
 * as an empty string, without a message to the user.
 */
#include "tvwin/ImageFiles.h"

#include "tvutil/util/AtomicFile.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/log.h>

#include <wx/gdicmn.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace
{
// Images replace their file as every other writer does: never half written, never over a pipe,
// a device or a socket of the target's name, and never through a predictable file beside it.
bool WriteReplacing(const std::filesystem::path& path, std::string_view bytes)
{
    // Empty bytes count as a failure, so an existing image is not replaced by an empty file.
    return !path.empty() && path.has_filename() && !bytes.empty() && Tarvex::Util::ReplaceFileAtomically(path, bytes);
}

bool SaveReplacing(wxImage& image, const std::filesystem::path& path, wxBitmapType type)
{
    if (!image.IsOk())
    {
        return false;
    }
    wxMemoryOutputStream encoded;
    {
        // The file's own error goes back to the caller, not into a log window.
        wxLogNull quiet;
        if (!image.SaveFile(encoded, type))
        {
            return false;
        }
    }
    std::string bytes(encoded.GetLength(), '\0');
    encoded.CopyTo(bytes.data(), bytes.size());
    return WriteReplacing(path, bytes);
}
} // namespace

namespace MfcUtil
{

bool SaveBitmapToJPegFile(const std::filesystem::path& path, const wxBitmap& bitmap, int bitsPerPixel, int quality)
{
    if (!bitmap.IsOk() || bitsPerPixel != 24)
    {
        return false;
    }
    // Registered only when missing, so repeated saves do not pile up handlers; wxImage owns the
    // new one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
    {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    wxImage image = bitmap.ConvertToImage();
    // JPEG stores no transparency, so only the colour values go to the encoder.
    if (image.HasAlpha())
    {
        image.ClearAlpha();
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, std::clamp(quality, 0, 100));
    return SaveReplacing(image, path, wxBITMAP_TYPE_JPEG);
}

} // namespace MfcUtil

namespace Tarvex::TvWin
{

int BitsPerPixelOfDepth(int depth)
{
    // Depth 24 gives 32, while 16 and 15 give 16.
    return depth > 16 ? 32 : 16;
}

int DisplayBitsPerPixel()
{
    return BitsPerPixelOfDepth(wxDisplayDepth());
}

std::string BitmapFileBytes(const wxImage& image, int bitCount)
{
    if (!image.IsOk() || (bitCount != 32 && bitCount != 24 && bitCount != 16))
    {
        return {};
    }
    const std::uint32_t width = static_cast<std::uint32_t>(image.GetWidth());
    const std::uint32_t height = static_cast<std::uint32_t>(image.GetHeight());
    // Rounds the row up to whole 32-bit words. Three pixels at 24 bits are 72 bits; 72 + 31 = 103,
    // masked to 96, gives 12 bytes: 9 of pixels and 3 of padding.
    const std::uint32_t row = ((width * static_cast<std::uint32_t>(bitCount) + 31) & ~31u) / 8;
    const std::uint32_t imageSize = row * height;
    constexpr std::uint32_t kHeaders = 14 + 40;

    std::string bytes;
    bytes.reserve(kHeaders + imageSize);
    // Shifting out the low byte first gives the little-endian order BMP needs on any host.
    const auto u16 = [&](std::uint32_t v)
    {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    const auto u32 = [&](std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes += "BM";
    u32(kHeaders + imageSize);
    u32(0); // two reserved words
    u32(kHeaders);
    u32(40);
    u32(width);
    u32(height); // positive: rows bottom-up
    u16(1);
    u16(static_cast<std::uint32_t>(bitCount));
    u32(0); // uncompressed RGB
    u32(imageSize);
    u32(0); // no physical resolution for screen pixels
    u32(0);
    u32(0); // colours used and important
    u32(0);

    const unsigned char* rgb = image.GetData();
    // The test comes before the decrement, so the unsigned counter runs from height - 1 down to 0
    // and a height of 0 skips the loop.
    for (std::uint32_t y = height; y-- > 0;)
    {
        const std::size_t start = bytes.size();
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            if (bitCount == 16)
            {
                // Each channel keeps its top 5 bits: (255, 128, 0) becomes 31, 16, 0, packed as
                // 31744 + 512 = 32256.
                u16(static_cast<std::uint32_t>(p[0] >> 3) << 10 | static_cast<std::uint32_t>(p[1] >> 3) << 5 |
                    static_cast<std::uint32_t>(p[2] >> 3));
                continue;
            }
            // BMP stores blue, green, red, while wxImage holds red first.
            bytes += static_cast<char>(p[2]);
            bytes += static_cast<char>(p[1]);
            bytes += static_cast<char>(p[0]);
            if (bitCount == 32)
            {
                bytes += '\0';
            }
        }
        // Fills up to `row`, which the header's sizes were computed from: three 16-bit pixels take
        // 6 of 8 bytes, so 2 zeros follow.
        bytes.append(row - (bytes.size() - start), '\0');
    }
    return bytes;
}

bool WriteBitmapFile(const wxBitmap& bitmap, const std::filesystem::path& path, int bitCount)
{
    if (!bitmap.IsOk())
    {
        return false;
    }
    const std::string bytes = BitmapFileBytes(bitmap.ConvertToImage(), bitCount);
    // An unsupported bit count also arrives here as an empty string.
    if (bytes.empty())
    {
        return false;
    }
    return WriteReplacing(path, bytes);
}

} // namespace Tarvex::TvWin
