/*
 * Bakes a range of TrueType characters into one alpha texture and builds text meshes from it.
 * Font's constructor reads the file, has stb_truetype draw the glyphs into a bitmap and uploads
 * that; CreateTextMesh then runs each character through TextLayout, calls Finish once and gives
 * the quads to MeshBuilder with the shared texture. The navigator functions at the end build three
 * axis lines and use a Font for their labels. The Context's shaders must be registered first.
 */
#include "pellar/tv3d/Font.h"

#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Gl.h"
#include "pellar/tv3d/Mesh.h"

#include <GL/glew.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace Tv3D
{
// The constructor copies stb's glyphs field by field, so a size that differs hints at a field
// added on one side only.
static_assert(sizeof(BakedChar) == sizeof(stbtt_bakedchar));

Texture::Texture(unsigned id, unsigned target, std::shared_ptr<GlTarget> owner)
    : m_target(target), m_id(id), m_owner(std::move(owner))
{
}

Texture::~Texture()
{
    // With no owner the name is freed in whatever context is current. A failed Activate skips the
    // call, as the same number may name another context's texture.
    if (!m_owner || m_owner->Activate())
        Gl().DeleteTextures(1, &m_id);
}

void Texture::Bind()
{
    Gl().Enable(m_target);
    Gl().BindTexture(m_target, m_id);
}

Font::Font(const std::shared_ptr<Context>& ctx, const std::string& path, float pixelHeight, int bitmapWidth,
           int bitmapHeight, int firstChar, int charCount)
    : m_data(std::make_shared<FontData>())
{
    m_data->firstChar = firstChar;
    // One past the last character: 'x' with a count of 3 gives 120 to 123, so 'z' (122) is in and
    // 123 is out.
    m_data->endChar = firstChar + charCount;
    m_data->pixelHeight = pixelHeight;
    m_data->bitmapWidth = bitmapWidth;
    m_data->bitmapHeight = bitmapHeight;
    m_data->glyphs.resize(static_cast<std::size_t>(std::max(charCount, 0)));
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(bitmapWidth) * static_cast<std::size_t>(bitmapHeight));

    // Opened before any GL call, so a missing file throws without leaving a texture behind.
    std::ifstream file(path, std::ios::binary);
    if (!file.good())
        throw Error("Unable to open font file!");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that is not a font leaves the glyphs empty.
    if (bytes.size() >= 12 && stbtt_GetFontOffsetForIndex(bytes.data(), 0) >= 0)
    {
        // stb is given no length for the data, hence the size test ahead of the offset lookup.
        std::vector<stbtt_bakedchar> baked(m_data->glyphs.size());
        stbtt_BakeFontBitmap(bytes.data(), 0, pixelHeight, bitmap.data(), bitmapWidth, bitmapHeight, firstChar,
                             charCount, baked.data());
        for (std::size_t i = 0; i < baked.size(); ++i)
            m_data->glyphs[i] = {baked[i].x0,   baked[i].y0,   baked[i].x1,      baked[i].y1,
                                 baked[i].xoff, baked[i].yoff, baked[i].xadvance};
    }

    ctx->MakeCurrent();
    GlApi& gl = Gl();
    unsigned id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    m_data->texture = std::make_shared<Texture>(id, GL_TEXTURE_2D, ctx->target);
    CheckGLError("FontBindTex");
    // One byte of coverage a pixel. GL's default row alignment of 4 fits when bitmapWidth is a
    // multiple of 4, as the navigator's 64 is.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, bitmapWidth, bitmapHeight, GL_ALPHA, GL_UNSIGNED_BYTE, bitmap.data());
    CheckGLError("FontTexImage");
    gl.Hint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    gl.GenerateMipmap(GL_TEXTURE_2D);
    CheckGLError("FontTexMips");
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
    CheckGLError("FontTexParams");
}

TextLayout::TextLayout(std::shared_ptr<const FontData> font) : m_font(std::move(font))
{
}

void TextLayout::AddChar(char c)
{
    // Bytes from 0x80 up turn negative here and so fall outside a range that starts at 0 or above;
    // such characters add no quad and no advance.
    const int code = static_cast<signed char>(c);
    if (code >= m_font->firstChar && code < m_font->endChar)
    {
        const BakedChar& g = m_font->glyphs[static_cast<std::size_t>(code - m_font->firstChar)];
        // Corners are rounded to whole pixels but the pen is not, so rounding does not add up
        // along the line. Pen 10 with xoff 1.3 gives floor(11.8) = 11; a box from 5 to 12 then
        // ends at 18, and in a 64-wide bitmap s0 is 5/64.
        const float rx = std::floor(pen.x + g.xoff + 0.5f);
        const float ry = std::floor(g.yoff + pen.y + 0.5f);
        const float x0 = rx, x1 = rx + static_cast<float>(g.x1 - g.x0);
        const float y0 = ry, y1 = ry + static_cast<float>(g.y1 - g.y0);
        const float w = static_cast<float>(m_font->bitmapWidth);
        const float h = static_cast<float>(m_font->bitmapHeight);
        const float s0 = g.x0 / w, s1 = g.x1 / w, t0 = g.y0 / h, t1 = g.y1 / h;
        pen.x += g.xadvance;
        // Screen Y grows downwards; the text's up is +Z.
        points.insert(points.end(), {{x0, 0.0f, -y0}, {x0, 0.0f, -y1}, {x1, 0.0f, -y0},
                                     {x0, 0.0f, -y1}, {x1, 0.0f, -y1}, {x1, 0.0f, -y0}});
        uvs.insert(uvs.end(), {{s0, t0}, {s0, t1}, {s1, t0}, {s0, t1}, {s1, t1}, {s1, t0}});
    }
    else if (c == '\n')
    {
        pen.x = 0.0f;
        pen.y += m_font->pixelHeight;
    }
}

// Run once after the last AddChar, as it changes the points in place: a second run would scale
// them again. With no points the bounds keep their extreme start values, but the loops that would
// use them do nothing.
void TextLayout::Finish(int anchor, int orientation, float scale)
{
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const glm::vec3& p : points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    const float centreX = (minX + maxX) / 2.0f, centreZ = (minZ + maxZ) / 2.0f;
    if (anchor >= 0 && anchor <= 8)
    {
        // The column is anchor % 3 and the row anchor / 3, with maxZ first because the top has the
        // largest Z. MiddleRight (5) gives maxX and centreZ. An anchor outside 0 to 8 leaves the
        // origin at the pen's start.
        const float xs[3] = {minX, centreX, maxX};
        const float zs[3] = {maxZ, centreZ, minZ};
        const float ax = xs[anchor % 3], az = zs[anchor / 3];
        for (glm::vec3& p : points)
        {
            p.x -= ax;
            p.z -= az;
        }
    }
    for (glm::vec3& p : points)
    {
        // AddChar leaves Y at 0, so the swap moves the height from Z to Y and lays the text in
        // X-Y.
        if (orientation == Flat)
            std::swap(p.y, p.z);
        p *= scale;
    }
}

std::shared_ptr<Mesh> Font::CreateTextMesh(std::shared_ptr<Context> ctx, const std::string& text,
                                           const glm::vec4& colour, int anchor, int orientation, float scale) const
{
    TextLayout layout(m_data);
    for (const char c : text)
        layout.AddChar(c);
    layout.Finish(anchor, orientation, scale);
    auto mesh = MeshBuilder(std::move(ctx))
                    .SetDrawMode(GL_TRIANGLES)
                    .SetColour(colour)
                    .SetShader(orientation == Billboard ? "billboard" : "flattex", 0)
                    .SetVertices(layout.points)
                    .SetUVs(layout.uvs)
                    .SetTexture(m_data->texture)
                    .Build();
    mesh->SetPickable(false);
    mesh->SetTransparent(true);
    mesh->SetCullMode(Mesh::NeverCull);
    return mesh;
}

namespace
{
std::string& NavigatorFontPath()
{
    static std::string path = TV3D_DEFAULT_FONT;
    return path;
}
} // namespace

void SetNavigatorFontPath(std::string path)
{
    NavigatorFontPath() = std::move(path);
}

const std::string& GetNavigatorFontPath()
{
    return NavigatorFontPath();
}

std::shared_ptr<Mesh> CreateAxesMesh(std::shared_ptr<Context> ctx)
{
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
    // ctx is moved into the builder, so this copy is kept for GetShader below.
    auto context = ctx;
    auto mesh = MeshBuilder(std::move(ctx))
                    .SetDrawMode(GL_LINES)
                    .SetVertices(points)
                    .SetColours({red, red, green, green, blue, blue})
                    .Build();
    mesh->SetPickable(false);
    mesh->SetShader(0, context->GetShader("flat"));
    return mesh;
}

std::vector<std::shared_ptr<Mesh>> BuildNavigatorMeshes(std::shared_ptr<Context> ctx)
{
    std::vector<std::shared_ptr<Mesh>> meshes{CreateAxesMesh(ctx)};
    // Only x, y and z are baked. At the label scale of 0.01, the 48-pixel height comes to about
    // 0.48 units beside axes of length 1.
    const Font font(ctx, GetNavigatorFontPath(), 48.0f, 64, 64, 'x', 3);
    const struct
    {
        const char* text;
        glm::vec4 colour;
        glm::vec3 at;
    } labels[] = {{"x", {1, 0, 0, 1}, {1.1f, 0, 0}}, {"y", {0, 1, 0, 1}, {0, 1.1f, 0}}, {"z", {0, 0, 1, 1}, {0, 0, 1.1f}}};
    for (const auto& label : labels)
    {
        auto mesh = font.CreateTextMesh(ctx, label.text, label.colour, Centre, Billboard, 0.01f);
        mesh->SetTransform(glm::translate(glm::mat4(1.0f), label.at));
        meshes.push_back(mesh);
    }
    return meshes;
}

} // namespace Tv3D
