#pragma once

// The windowing library's image-file writers: a bitmap as JPEG (24 bits, a quality from 0 to
// 100) and as an uncompressed 24-bit BMP. Each file is written beside its target and renamed
// over it, so an existing file is replaced whole or left as it was.

#include <wx/bitmap.h>

#include <filesystem>

namespace MfcUtil
{
// False when the file could not be written. Only 24 bits per pixel are written.
bool SaveBitmapToJPegFile(const std::filesystem::path& path, const wxBitmap& bitmap, int bitsPerPixel, int quality);
} // namespace MfcUtil

namespace Tarvex::TvWin
{
// A 24-bit BMP: pixel data at offset 54, rows bottom-up padded to whole words, resolution
// fields 0. False when the file could not be written.
bool WriteBitmapFile(const wxBitmap& bitmap, const std::filesystem::path& path);
} // namespace Tarvex::TvWin
