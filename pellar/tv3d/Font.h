#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tv3D
{

class Context;
class Mesh;
struct GlTarget;

// One GL texture name; freed in its own GL context when the last holder lets it go.
class Texture
{
public:
    Texture(unsigned id, unsigned target, std::shared_ptr<GlTarget> owner = nullptr);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind();
    unsigned GetId() const { return m_id; }
    unsigned GetTarget() const { return m_target; }

private:
    unsigned m_target;
    unsigned m_id;
    std::shared_ptr<GlTarget> m_owner;
};

// stb_truetype's baked character: bitmap box, then offsets and advance.
struct BakedChar
{
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0.0f, yoff = 0.0f, xadvance = 0.0f;
};

struct FontData
{
    std::vector<BakedChar> glyphs;
    int firstChar = 0;
    int endChar = 0;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    float pixelHeight = 0.0f;
    std::shared_ptr<Texture> texture;
};

// Where on the page the text's origin sits (0 top-left ... 8 bottom-right).
enum TextAnchor
{
    TopLeft = 0,
    TopCentre,
    TopRight,
    MiddleLeft,
    Centre,
    MiddleRight,
    BottomLeft,
    BottomCentre,
    BottomRight,
};

// Text lying flat in X-Y, standing in X-Z, or always facing the viewer.
enum TextOrientation
{
    Flat = 0,
    Upright = 1,
    Billboard = 2,
};

// Lays a string out into glyph quads (two triangles each) in the X-Z plane.
class TextLayout
{
public:
    explicit TextLayout(std::shared_ptr<const FontData> font);
    void AddChar(char c);
    // Anchors, orients and scales the points laid out so far.
    void Finish(int anchor, int orientation, float scale);

    glm::vec2 pen{0.0f};
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> uvs;

private:
    std::shared_ptr<const FontData> m_font;
};

class Font
{
public:
    // Reads and bakes the TrueType file; throws Tv3D::Error "Unable to open font file!" when
    // it cannot be opened. The texture is made in ctx's GL context.
    Font(const std::shared_ptr<Context>& ctx, const std::string& path, float pixelHeight, int bitmapWidth,
         int bitmapHeight, int firstChar, int charCount);

    std::shared_ptr<Mesh> CreateTextMesh(std::shared_ptr<Context> ctx, const std::string& text,
                                         const glm::vec4& colour, int anchor, int orientation, float scale) const;
    std::shared_ptr<const FontData> GetData() const { return m_data; }

private:
    std::shared_ptr<FontData> m_data;
};

// The font the navigator labels use; a path chosen by the program, never by model or user text.
void SetNavigatorFontPath(std::string path);
const std::string& GetNavigatorFontPath();

std::shared_ptr<Mesh> CreateAxesMesh(std::shared_ptr<Context> ctx);
std::vector<std::shared_ptr<Mesh>> BuildNavigatorMeshes(std::shared_ptr<Context> ctx);

} // namespace Tv3D
