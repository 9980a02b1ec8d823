// Text layout, fonts and the navigator meshes.

#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include "FakeGl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Tv3D;

namespace
{
// 'A' and 'B' baked as 10 x 20 boxes advancing 12 pixels, in a 100 x 50 bitmap.
std::shared_ptr<FontData> TwoGlyphs()
{
    auto data = std::make_shared<FontData>();
    data->firstChar = 'A';
    // The end is exclusive: 'A' and 'B' are covered, 'C' is not.
    data->endChar = 'C';
    data->bitmapWidth = 100;
    data->bitmapHeight = 50;
    data->pixelHeight = 24;
    // Box corners in bitmap pixels, then the x and y offset from the pen, then the advance. 'B'
    // sits directly to the right of 'A'.
    data->glyphs = {{0, 0, 10, 20, 1.0f, -18.0f, 12.0f}, {10, 0, 20, 20, 1.0f, -18.0f, 12.0f}};
    return data;
}

struct Box
{
    float minX, maxX, minY, maxY, minZ, maxZ;
};

Box Bounds(const std::vector<glm::vec3>& points)
{
    // Starts inverted so that the first point sets every bound. With no points it stays inverted.
    Box box{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& p : points)
    {
        box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
        box.minZ = std::min(box.minZ, p.z), box.maxZ = std::max(box.maxZ, p.z);
    }
    return box;
}

// Lays out the text without calling Finish, so the points are still unanchored and unscaled.
TextLayout Lay(const std::string& text)
{
    TextLayout layout(TwoGlyphs());
    for (const char c : text)
        layout.AddChar(c);
    return layout;
}
} // namespace

TEST(TextLayout, GlyphQuadsAndLineBreaks)
{
    TextLayout layout = Lay("AB\nA?");
    // Three glyphs of two triangles, six vertices each.
    ASSERT_EQ(layout.points.size(), 18u); // '?' is outside the baked range
    // 'A' at pen 0: x 1..11, screen y -18..2 -> z 18..-2.
    EXPECT_EQ(layout.points[0], glm::vec3(1, 0, 18));
    EXPECT_EQ(layout.points[1], glm::vec3(1, 0, -2));
    EXPECT_EQ(layout.points[2], glm::vec3(11, 0, 18));
    // Bitmap pixels over bitmap size: 10 / 100 = 0.1 across and, for the lower edge, 20 / 50 = 0.4
    // down.
    EXPECT_EQ(layout.uvs[2], glm::vec2(0.1f, 0.0f));
    EXPECT_EQ(layout.uvs[4], glm::vec2(0.1f, 0.4f));
    // Advance 12 plus the glyph's own offset of 1.
    EXPECT_EQ(layout.points[6].x, 13.0f); // 'B' after one advance
    EXPECT_EQ(layout.points[12], glm::vec3(1, 0, 18 - 24)); // next line, one pixel height lower
    // The line break put x back to 0 and the 'A' moved it to 12; the skipped '?' adds no advance.
    EXPECT_EQ(layout.pen, glm::vec2(12, 24));
}

TEST(TextLayout, AnchorsOrientationsAndScale)
{
    // "AB" spans x 1 to 23 and z -2 to 18, a block of 22 by 20. Anchors shift by none, half or all
    // of that, so Centre ends at -11 and 10. Values that are no anchor, 9 and -1, leave the block
    // where it was laid out.
    const struct
    {
        int anchor;
        float x, z; // where the block's top-left corner ends
    } cases[] = {
        {TopLeft, 0, 0},        {TopCentre, -11, 0},     {TopRight, -22, 0},   {MiddleLeft, 0, 10},
        {Centre, -11, 10},      {MiddleRight, -22, 10},  {BottomLeft, 0, 20},  {BottomCentre, -11, 20},
        {BottomRight, -22, 20}, {9, 1, 18},              {-1, 1, 18},
    };
    for (const auto& c : cases)
    {
        TextLayout layout = Lay("AB");
        layout.Finish(c.anchor, Upright, 1.0f);
        const Box box = Bounds(layout.points);
        EXPECT_EQ(box.minX, c.x) << c.anchor;
        EXPECT_EQ(box.maxZ, c.z) << c.anchor;
        // Upright text stays in the plane y = 0.
        EXPECT_EQ(box.maxY, 0.0f);
    }
    TextLayout flat = Lay("AB");
    flat.Finish(Centre, Flat, 0.5f);
    const Box box = Bounds(flat.points);
    EXPECT_EQ(box.minZ, 0.0f);
    EXPECT_EQ(box.maxZ, 0.0f);
    // Half the height of 20 times the scale of 0.5. The left edge below is likewise -11 * 0.5.
    EXPECT_EQ(box.maxY, 5.0f); // top towards +Y, half size
    EXPECT_EQ(box.minX, -5.5f);

    TextLayout none = Lay("??");
    // No glyph was laid out, so there are no bounds to anchor by. Finish has to cope with that.
    none.Finish(Centre, Flat, 1.0f);
    EXPECT_TRUE(none.points.empty());
}

TEST(Font, BakesTheConfiguredFontIntoAnAlphaTexture)
{
    Testing::FakeGl gl;
    auto ctx = std::make_shared<Context>();
    ctx->CreateShaders();
    // Bakes three characters starting at 'x', which are the "xyz" used for the label.
    const Font font(ctx, GetNavigatorFontPath(), 48.0f, 64, 64, 'x', 3);
    const auto data = font.GetData();
    for (const BakedChar& g : data->glyphs)
    {
        EXPECT_GT(g.x1, g.x0);
        EXPECT_GT(g.xadvance, 0.0f);
    }
    EXPECT_EQ(gl.Count("TexImage2D " + std::to_string(GL_ALPHA)), 1);
    EXPECT_EQ(gl.Count("GenerateMipmap"), 1);
    EXPECT_EQ(gl.anisotropy, 8.0f);

    auto label = font.CreateTextMesh(ctx, "xyz", {1, 0, 0, 1}, Centre, Billboard, 0.01f);
    EXPECT_EQ(label->GetShader(0), ctx->GetShader("billboard"));
    // Six vertices for each of the three characters.
    EXPECT_EQ(label->GetVertexCount(), 18);
    EXPECT_FALSE(label->IsPickable());
    EXPECT_TRUE(label->IsTransparent());
    EXPECT_EQ(label->GetCullMode(), Mesh::NeverCull);
    EXPECT_EQ(label->GetTexture(), data->texture);
    // The orientation picks the shader: Billboard text gets "billboard" and Flat text "flattex".
    EXPECT_EQ(font.CreateTextMesh(ctx, "x", {1, 1, 1, 1}, Centre, Flat, 1)->GetShader(0), ctx->GetShader("flattex"));

    const auto navigator = BuildNavigatorMeshes(ctx);
    ASSERT_EQ(navigator.size(), 4u);
    EXPECT_EQ(navigator[0]->GetShader(0), ctx->GetShader("flat"));
    EXPECT_EQ(navigator[0]->GetVertexCount(), 6);
    EXPECT_EQ(navigator[3]->GetCentre().z, 1.1f);
}

TEST(Font, AMissingFileFailsBeforeAnyGlCallAndANonFontGivesEmptyGlyphs)
{
    Testing::FakeGl gl;
    auto ctx = std::make_shared<Context>();
    // Clears whatever creating the context logged, so that the check for an empty log covers the
    // Font constructor alone.
    gl.Forget();
    const auto missing = std::filesystem::temp_directory_path() / "tv3d-no-such-font.ttf";
    try
    {
        Font(ctx, missing.string(), 48, 64, 64, 'x', 3);
        FAIL() << "no error";
    }
    catch (const Error& error)
    {
        EXPECT_STREQ(error.what(), "Unable to open font file!");
    }
    EXPECT_TRUE(gl.calls.empty());

    const auto junk = std::filesystem::temp_directory_path() / "tv3d-junk-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Font
    // reads it.
    std::ofstream(junk) << "not a font at all, only words";
    const Font font(ctx, junk.string(), 48, 64, 64, 'x', 3);
    // Unusable data does not throw; the glyphs come out with zero width.
    for (const BakedChar& g : font.GetData()->glyphs)
        EXPECT_EQ(g.x1, g.x0);
    std::filesystem::remove(junk);
}
