// The bitmap font of the OpenGL views: glyphs for codes 0 to 254, nothing above, and label
// boxes measured with the glyphs drawn.

#include "vistane/core/opengl/BitmapFont.h"

#include <gtest/gtest.h>

using Vistane::CBitmapFont;

// Needs the DejaVu Sans file installed at the path FontFileForFace returns; otherwise the first
// assertion stops the test.
TEST(BitmapFont, GlyphsOfTheViewFont)
{
    CBitmapFont font;
    ASSERT_TRUE(font.Load(CBitmapFont::FontFileForFace("Arial"), 12.0f));
    const auto& percent = font.Glyph('%');
    EXPECT_GT(percent.width, 0);
    EXPECT_GT(percent.xadvance, 0.0f);
    EXPECT_EQ(percent.bits.size(), static_cast<std::size_t>((percent.width + 7) / 8 * percent.height));
    EXPECT_GT(font.Glyph(0xE9).width, 0) << "e acute has a glyph";
    EXPECT_EQ(font.Glyph(' ').width, 0);
    EXPECT_GT(font.Glyph(' ').xadvance, 0.0f);
    EXPECT_GT(font.TextHeight(), 8);
    // Load rounds advances to whole pixels, so the casts to int lose nothing and the sum must
    // match exactly.
    EXPECT_EQ(font.TextWidth("%d%s"), 2 * static_cast<int>(font.Glyph('%').xadvance) +
                                          static_cast<int>(font.Glyph('d').xadvance + font.Glyph('s').xadvance));
    EXPECT_FALSE(CBitmapFont().Load("/nonexistent/font.ttf", 12.0f));
}

// Covers both sides of the limit: C3 A9 decodes to 233 and is kept, C3 BF to 255 and is dropped.
// The three bytes E2 82 AC make one code, 0x20AC, so they vanish together without leaving stray
// characters.
TEST(BitmapFont, CodesAbove254DrawNothing)
{
    EXPECT_EQ(CBitmapFont::DrawnCodes("a%s"), (std::vector<int>{'a', '%', 's'}));
    EXPECT_EQ(CBitmapFont::DrawnCodes("\xC3\xA9"), (std::vector<int>{0xE9}));
    EXPECT_EQ(CBitmapFont::DrawnCodes("\xC3\xBF"), std::vector<int>{}) << "code 255";
    EXPECT_EQ(CBitmapFont::DrawnCodes("x\xE2\x82\xAC" "y"), (std::vector<int>{'x', 'y'})) << "the euro sign";
    EXPECT_EQ(CBitmapFont::DrawnCodes("\x80"), std::vector<int>{});
}
