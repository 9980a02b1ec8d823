#pragma once

// The bitmap font of the OpenGL views: glyphs of character codes 0 to 254 rasterised from a
// TrueType face into 1-bit bitmaps in the form glBitmap takes (rows from the bottom, each row
// padded to whole bytes, most significant bit first). Label boxes measure text with the same
// metrics, so a box fits the text drawn in it.

#include <cstdint>
#include <string>
#include <vector>

namespace Vistane
{

struct SGlyphBitmap
{
    int width = 0;
    int height = 0;
    float xorig = 0.0f; // pixels from the pen to the bitmap's left edge, negated as glBitmap wants
    float yorig = 0.0f; // pixels from the baseline down to the bitmap's bottom row
    float xadvance = 0.0f;
    std::vector<std::uint8_t> bits;
};

class CBitmapFont
{
public:
    static constexpr int kGlyphs = 255; // codes 0 to 254; 255 and above have no glyph

    // The font file a face name stands for: Windows faces map to DejaVu Sans.
    static std::string FontFileForFace(const std::string& face);

    // Rasterises the glyphs at an em height of `pixelHeight`. False when the file cannot be
    // read as a font (every glyph is then empty).
    bool Load(const std::string& path, float pixelHeight);
    bool Loaded() const { return m_loaded; }

    const SGlyphBitmap& Glyph(int code) const { return m_glyphs[static_cast<std::size_t>(code)]; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; } // negative, below the baseline

    // UTF-8 text as the character codes that are drawn: codes above 254 are dropped.
    static std::vector<int> DrawnCodes(const std::string& utf8);
    // Width and height in pixels of the text as drawn.
    int TextWidth(const std::string& utf8) const;
    int TextHeight() const { return m_ascent - m_descent; }

private:
    std::vector<SGlyphBitmap> m_glyphs = std::vector<SGlyphBitmap>(kGlyphs);
    int m_ascent = 0;
    int m_descent = 0;
    bool m_loaded = false;
};

} // namespace Vistane
