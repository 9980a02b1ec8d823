#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace Tv3D
{

class Context;
class Shader;
class Texture;
struct GlTarget;

// One vertex array with a buffer per attribute, drawn with one primitive type, and the state
// the shaders and the sort read. Made only by MeshBuilder.
class Mesh
{
public:
    enum CullMode
    {
        NeverCull = 0,
        AlwaysCull = 1,
        CullWhenTransparent = 2,
    };

    Mesh() = default;
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    virtual void Draw(std::shared_ptr<Context> ctx, bool pick);
    virtual void Update(std::shared_ptr<Context> ctx);
    virtual void SetTransform(const glm::mat4& transform);
    virtual const glm::mat4& GetTransform() const { return m_transform; }
    virtual glm::vec3 GetCentre() const;
    virtual void SetEyeDistance(float d) { m_eyeDistance = d; }
    virtual float GetEyeDistance() const { return m_eyeDistance; }
    virtual void SetSortKey(float key) { m_sortKey = key; }
    virtual float GetSortKey() const { return m_sortKey; }
    virtual float GetRadius();
    virtual void SetColour(const glm::vec4& c) { m_colour = c; }
    virtual const glm::vec4& GetColour() const { return m_colour; }
    virtual void SetHighlightColour(const glm::vec4& c) { m_highlight = c; }
    virtual bool HasHighlightColour() const;
    virtual void ClearHighlightColour();
    virtual const glm::vec4& GetHighlightColour() const { return m_highlight; }
    virtual void SetTransparent(bool t) { m_transparent = t; }
    virtual bool IsTransparent() const { return m_transparent; }
    virtual void SetCulling(bool cull) { m_cullMode = cull ? AlwaysCull : NeverCull; }
    virtual void SetCullMode(int mode) { m_cullMode = mode; }
    virtual int GetCullMode() const { return m_cullMode; }
    virtual void SetShader(int pass, std::shared_ptr<Shader> shader);
    virtual bool HasShader(int pass) const;
    virtual std::shared_ptr<Shader> GetShader(int pass) const;
    virtual bool IsSelected() const { return selected; }
    virtual void SetPickable(bool p) { m_pickable = p; }
    virtual bool IsPickable() const { return m_pickable; }
    virtual void SetTexture(std::shared_ptr<Texture> texture);
    virtual std::shared_ptr<Texture> GetTexture() const { return m_texture; }
    virtual float GetLineWidth() const { return 1.0f; }
    virtual void Reserved() {}

    // A drag of (dx, dy) pixels as a world displacement at this mesh's depth, times mask.
    glm::vec3 ScreenDeltaToWorld(const std::shared_ptr<Context>& ctx, float dx, float dy, const glm::vec3& mask) const;

    // Per-vertex normals of a non-indexed triangle list; smoothed across coincident vertices
    // whose faces lie within 45 degrees.
    static std::vector<glm::vec3> BuildNormals(const glm::vec3* vertices, int count, bool smooth);

    std::uint32_t GetPickId() const { return m_pickId; }
    void SetPickId(std::uint32_t id) { m_pickId = id; }
    int GetDrawMode() const { return m_drawMode; }
    int GetVertexCount() const { return m_vertexCount; }
    glm::vec3 GetLocalCentre() const { return m_localCentre; }
    float GetLocalRadius() const { return m_localRadius; }

    bool selected = false; // written by the scene's owner; the view clears it on removal

private:
    friend class MeshBuilder;

    int m_drawMode = 9999;
    std::map<int, std::shared_ptr<Shader>> m_shaders;
    std::uint32_t m_pickId = 0;
    unsigned m_positionBuffer = 0;
    unsigned m_colourBuffer = 0;
    unsigned m_normalBuffer = 0;
    unsigned m_uvBuffer = 0;
    unsigned m_vertexArray = 0;
    int m_vertexCount = 0;
    bool m_transparent = false;
    int m_cullMode = CullWhenTransparent;
    bool m_pickable = true;
    float m_sortKey = std::numeric_limits<float>::max();
    float m_eyeDistance = std::numeric_limits<float>::max();
    glm::mat4 m_transform{1.0f};
    glm::vec4 m_colour{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 m_highlight{std::numeric_limits<float>::quiet_NaN()};
    glm::vec3 m_localCentre{0.0f};
    float m_localRadius = 0.0f;
    float m_worldRadius = -1.0f;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<GlTarget> m_target; // where the GL objects live
};

// Builds one mesh in a chained expression. Every call needs the context's GL context current;
// the builder makes it current when it starts.
class MeshBuilder
{
public:
    explicit MeshBuilder(std::shared_ptr<Context> ctx);
    virtual ~MeshBuilder() = default;

    MeshBuilder& SetDrawMode(int mode);
    MeshBuilder& SetVertices(const glm::vec3* data, int count);
    MeshBuilder& SetVertices(const std::vector<glm::vec3>& vertices);
    MeshBuilder& SetNormals(const std::vector<glm::vec3>& normals);
    MeshBuilder& GenerateNormals(bool smooth);
    MeshBuilder& SetColours(const std::vector<glm::vec4>& colours);
    MeshBuilder& SetColour(const glm::vec4& c);
    MeshBuilder& SetUVs(const std::vector<glm::vec2>& uvs);
    MeshBuilder& SetShader(const char* name, int pass);
    MeshBuilder& SetTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Mesh> Build();

private:
    unsigned Upload(const void* data, int count, int components, int location, const char* bindLabel,
                    const char* bufferLabel);

    std::shared_ptr<Shader> m_shader;
    const glm::vec3* m_vertices = nullptr;
    std::shared_ptr<Context> m_context;
    std::shared_ptr<Mesh> m_mesh;
    int m_vertexCount = -1;
};

// Line grid in the XY plane, size wide, a major line every majorSpacing; not pickable.
std::shared_ptr<Mesh> CreateGridMesh(std::shared_ptr<Context> ctx, unsigned size, float majorSpacing, float spacing);
// Cylinder of diameter 1 and height 1 around Z, centred at the origin.
std::shared_ptr<Mesh> CreateCylinderMesh(std::shared_ptr<Context> ctx, unsigned segments, glm::vec4 colour);

// int() that saturates instead of being undefined: NaN gives 0, out-of-range values the limit.
int SaturatingInt(float value);

} // namespace Tv3D
