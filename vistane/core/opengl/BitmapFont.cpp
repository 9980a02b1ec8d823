/*
 * Rasterises a TrueType file with stb_truetype into a table of glyphs and turns UTF-8 text into
 * codes that index it. Load replaces the whole table and the line metrics. Text is measured by way
 * of DrawnCodes, which drops codes outside the table, because Glyph itself checks no bounds.
 */
#include "vistane/core/opengl/BitmapFont.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <fstream>
#include <iterator>

namespace Vistane
{

std::string CBitmapFont::FontFileForFace(const std::string& /*face*/)
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool CBitmapFont::Load(const std::string& path, float pixelHeight)
{
    // Emptied before the file is opened, so a failed load leaves blank glyphs, not those of the
    // previous font.
    m_glyphs.assign(kGlyphs, SGlyphBitmap());
    m_loaded = false;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The size test must come first: stb_truetype is given no length and would read past a short
    // or empty buffer. A missing file gives an empty one.
    if (bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    {
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Rounded outwards, so the text height covers the whole line: 10.2 and -2.3 become 11 and -3,
    // a height of 14.
    m_ascent = static_cast<int>(std::ceil(ascent * scale));
    m_descent = static_cast<int>(std::floor(descent * scale));
    for (int code = 0; code < kGlyphs; ++code)
    {
        SGlyphBitmap& g = m_glyphs[static_cast<std::size_t>(code)];
        if (code < 32 || (code >= 127 && code < 160))
        {
            continue; // control codes draw nothing and do not move the pen
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
        g.xadvance = std::round(advance * scale);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, code, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w <= 0 || h <= 0)
        {
            // A space ends here: it has no bitmap, but its advance is already set.
            continue;
        }
        std::vector<unsigned char> grey(static_cast<std::size_t>(w * h));
        stbtt_MakeCodepointBitmap(&info, grey.data(), w, h, w, scale, scale, code);
        const int rowBytes = (w + 7) / 8;
        g.width = w;
        g.height = h;
        g.xorig = static_cast<float>(-x0);
        g.yorig = static_cast<float>(y1); // y1 is the bottom row below the baseline, y down
        g.bits.assign(static_cast<std::size_t>(rowBytes * h), 0);
        for (int row = 0; row < h; ++row)
        {
            const int from = h - 1 - row; // glBitmap rows run upwards
            for (int x = 0; x < w; ++x)
            {
                if (grey[static_cast<std::size_t>(from * w + x)] >= 96)
                {
                    // The leftmost pixel is the top bit: x = 10 sets 0x20 in the row's second
                    // byte.
                    g.bits[static_cast<std::size_t>(row * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
        }
    }
    m_loaded = true;
    return true;
}

std::vector<int> CBitmapFont::DrawnCodes(const std::string& utf8)
{
    std::vector<int> codes;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int code = c;
        int extra = 0;
        if (c >= 0xF0)
            code = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            code = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            code = c & 0x1F, extra = 1;
        else if (c >= 0x80)
            code = 0x110000; // a stray continuation byte: no character
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
        {
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9. Text cut off inside a character ends the loop early.
            code = code << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        if (code < kGlyphs)
        {
            codes.push_back(code);
        }
    }
    return codes;
}

int CBitmapFont::TextWidth(const std::string& utf8) const
{
    float width = 0.0f;
    for (int code : DrawnCodes(utf8))
    {
        width += Glyph(code).xadvance;
    }
    return static_cast<int>(std::lround(width));
}

} // namespace Vistane
