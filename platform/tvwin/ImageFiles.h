#pragma once

// The windowing library's image-file writers: a bitmap as JPEG (24 bits, a quality from 0 to
// 100) and as an uncompressed BMP of the display's bits per pixel. Each file is written beside
// its target and renamed over it, so an existing file is replaced whole or left as it was.

#include <wx/bitmap.h>

#include <filesystem>
#include <string>

namespace MfcUtil
{
// False when the file could not be written. Only 24 bits per pixel are written.
bool SaveBitmapToJPegFile(const std::filesystem::path& path, const wxBitmap& bitmap, int bitsPerPixel, int quality);
} // namespace MfcUtil

namespace Tarvex::TvWin
{
// Bits per pixel of a bitmap made compatible with the display: 32 on an ordinary true-colour
// display (24-bit colour kept in 32-bit pixels, as X and Windows store it), 16 on a 15- or 16-bit
// one. GTK draws in true colour only, so there is no palette depth.
int DisplayBitsPerPixel();
int BitsPerPixelOfDepth(int depth);

// An uncompressed BMP of 32, 24 or 16 bits per pixel (5-5-5): no colour table, pixel data at
// offset 54, rows bottom-up padded to whole words, resolution fields 0. Empty for another bit
// count or an image that is not OK.
std::string BitmapFileBytes(const wxImage& image, int bitCount);
// The bitmap as such a BMP file; false when it could not be written.
bool WriteBitmapFile(const wxBitmap& bitmap, const std::filesystem::path& path, int bitCount);
} // namespace Tarvex::TvWin
