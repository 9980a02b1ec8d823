/*
 * Holds the GL side of a mesh and the builder that fills it. MeshBuilder makes the vertex array,
 * uploads one buffer per attribute at the locations of its current shader, and hands the mesh over
 * in Build once draw mode and vertex count are known. Order matters in a chain: the shader comes
 * before the data uploaded for it, and draw mode and vertices come before generated normals.
 * Afterwards the mesh carries the transform, colours and shaders per pass that sorting and
 * rendering read. Two free functions build a grid and a cylinder through the same chain.
 */
#include "pellar/tv3d/Mesh.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Gl.h"
#include "pellar/tv3d/Shader.h"

#include <GL/glew.h>
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>

namespace Tv3D
{

int SaturatingInt(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float, 2147483647 rounds to 2147483648, so >= catches the first value that no longer
    // fits an int. The next float below, 2147483520, still converts.
    if (value >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

Mesh::~Mesh()
{
    const bool any = m_vertexArray || m_positionBuffer || m_colourBuffer || m_normalBuffer || m_uvBuffer;
    // GL names mean something only in the context that made them, so the stored target is
    // activated before deleting. Without a target, or when activation fails, no delete call is
    // made.
    if (any && m_target && m_target->Activate())
    {
        GlApi& gl = Gl();
        if (m_vertexArray)
            gl.DeleteVertexArrays(1, &m_vertexArray);
        for (const unsigned buffer : {m_positionBuffer, m_colourBuffer, m_normalBuffer, m_uvBuffer})
            if (buffer)
                gl.DeleteBuffers(1, &buffer);
    }
}

void Mesh::Draw(std::shared_ptr<Context> ctx, bool)
{
    ctx->BindVertexArray(m_vertexArray);
    Gl().DrawArrays(static_cast<unsigned>(m_drawMode), 0, m_vertexCount);
}

void Mesh::Update(std::shared_ptr<Context>)
{
}

void Mesh::SetTransform(const glm::mat4& transform)
{
    m_transform = transform;
    // -1 marks the cached world radius as stale; GetRadius recomputes it on the next call. Any
    // other code that writes m_transform must reset it too.
    m_worldRadius = -1.0f;
}

glm::vec3 Mesh::GetCentre() const
{
    return glm::vec3(m_transform * glm::vec4(m_localCentre, 1.0f));
}

// Scales the local radius by the mean of the three axis scales and caches the result. A local
// radius of 3 under scales 1, 2 and 3 gives (1 + 2 + 3) / 3 * 3 = 6.
float Mesh::GetRadius()
{
    if (m_worldRadius != -1.0f)
        return m_worldRadius;
    glm::vec3 scale, translation, skew;
    glm::quat rotation;
    glm::vec4 perspective;
    // A transform that cannot be decomposed (singular) keeps the local radius.
    if (glm::decompose(m_transform, scale, rotation, translation, skew, perspective))
        m_worldRadius = (scale.x + scale.y + scale.z) / 3.0f * m_localRadius;
    else
        m_worldRadius = m_localRadius;
    return m_worldRadius;
}

bool Mesh::HasHighlightColour() const
{
    // A NaN in x stands for "no highlight", so no separate flag is needed. It has to be tested
    // with isnan, since NaN compares unequal even to itself.
    return !std::isnan(m_highlight.x);
}

void Mesh::ClearHighlightColour()
{
    m_highlight = glm::vec4(std::numeric_limits<float>::quiet_NaN());
}

void Mesh::SetShader(int pass, std::shared_ptr<Shader> shader)
{
    m_shaders[pass] = std::move(shader);
}

bool Mesh::HasShader(int pass) const
{
    return m_shaders.count(pass) != 0;
}

std::shared_ptr<Shader> Mesh::GetShader(int pass) const
{
    const auto found = m_shaders.find(pass);
    return found == m_shaders.end() ? nullptr : found->second;
}

void Mesh::SetTexture(std::shared_ptr<Texture> texture)
{
    m_texture = std::move(texture);
}

glm::vec3 Mesh::ScreenDeltaToWorld(const std::shared_ptr<Context>& ctx, float dx, float dy, const glm::vec3& mask) const
{
    Camera& cam = *ctx->camera;
    glm::vec3 r;
    if (cam.projectionMode == Camera::Ortho2D)
    {
        r = cam.ScreenDeltaToOrtho(dx, dy);
    }
    else
    {
        // Pixels are divided by the viewport height for both axes, so a drag covers the same
        // distance in either direction. The y sign flips because screen y grows downwards.
        const float h = cam.height;
        const glm::vec3 v(dx / h, -dy / h, dy / h);
        const glm::mat3 rotation(cam.GetViewMatrix());
        // For a pure rotation the transpose is the inverse, so this turns the camera-space vector
        // into world space.
        r = glm::transpose(rotation) * v;
        // 2 * d * tan(22.5 degrees) is the height of a 45 degree view at distance d. With height
        // 600, dx 60 and distance 10, the move is 0.1 * 8.28 = 0.83 units. The eye distance is the
        // one stored by the last SetEyeDistance, so it must be up to date.
        r *= GetEyeDistance() * 2.0f * std::tan(glm::radians(22.5f));
    }
    return r * mask;
}

MeshBuilder::MeshBuilder(std::shared_ptr<Context> ctx) : m_context(std::move(ctx)), m_mesh(std::make_shared<Mesh>())
{
    m_context->MakeCurrent();
    // The mesh keeps the target so that its destructor can reach the context owning these GL
    // objects.
    m_mesh->m_target = m_context->target;
    Gl().GenVertexArrays(1, &m_mesh->m_vertexArray);
    CheckGLError("GenArrays");
    // Replaces the mesh's default black. The lit and flat shaders multiply vertex colour by this
    // uniform, so white leaves vertex colours unchanged and black would hide them.
    m_mesh->SetColour(glm::vec4(1.0f));
    m_shader = m_context->defaultShader;
}

unsigned MeshBuilder::Upload(const void* data, int count, int components, int location, const char* bindLabel,
                             const char* bufferLabel)
{
    // -1 means nothing has been uploaded yet. The first upload fixes the count and each later
    // attribute must match it, because a single DrawArrays call reads all of them.
    if (m_vertexCount != -1 && m_vertexCount != count)
        throw Error("Inconsistent vert count!");
    m_vertexCount = count;
    GlApi& gl = Gl();
    // The vertex array must be bound first: the enable and pointer calls below are recorded in
    // whichever one is current.
    m_context->BindVertexArray(m_mesh->m_vertexArray);
    unsigned buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    CheckGLError(bindLabel);
    gl.EnableVertexAttribArray(static_cast<unsigned>(location));
    // The count is widened before multiplying, so the byte size is not computed in int. 100
    // positions take 100 * 3 * 4 = 1200 bytes.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(count) * components * 4, data, GL_STATIC_DRAW);
    gl.VertexAttribPointer(static_cast<unsigned>(location), components, GL_FLOAT, false, 0, nullptr);
    CheckGLError(bufferLabel);
    return buffer;
}

MeshBuilder& MeshBuilder::SetDrawMode(int mode)
{
    m_mesh->m_drawMode = mode;
    return *this;
}

MeshBuilder& MeshBuilder::SetVertices(const glm::vec3* data, int count)
{
    const int location = m_shader ? m_shader->positionLocation : -1;
    m_mesh->m_positionBuffer = Upload(data, count, 3, location, "BindVPs", "BufferVPs");
    // Only the pointer is kept, for GenerateNormals, so the caller's array must stay alive and
    // unmoved until that call.
    m_vertices = data;
    glm::vec3 sum(0.0f);
    for (int i = 0; i < count; ++i)
        sum += data[i];
    // The centre is the mean of the vertices and the radius the distance to the farthest one: x
    // values 0, 0 and 3 give centre 1 and radius 2. With no vertices the centre is NaN, which
    // MeshContainer::Sort places last.
    const glm::vec3 centre = sum / static_cast<float>(count);
    float radius = 0.0f;
    for (int i = 0; i < count; ++i)
        radius = std::max(radius, glm::distance(data[i], centre));
    m_mesh->m_localCentre = centre;
    m_mesh->m_localRadius = radius;
    return *this;
}

MeshBuilder& MeshBuilder::SetVertices(const std::vector<glm::vec3>& vertices)
{
    return SetVertices(vertices.data(), static_cast<int>(vertices.size()));
}

MeshBuilder& MeshBuilder::SetNormals(const std::vector<glm::vec3>& normals)
{
    const int location = m_shader ? m_shader->normalLocation : -1;
    m_mesh->m_normalBuffer =
        Upload(normals.data(), static_cast<int>(normals.size()), 3, location, "BindNormals", "BufferNormals");
    return *this;
}

MeshBuilder& MeshBuilder::GenerateNormals(bool smooth)
{
    if (m_mesh->m_drawMode != GL_TRIANGLES || m_vertices == nullptr)
        throw Error("Must use GL_TRIANGLES, and define vertices first!");
    return SetNormals(Mesh::BuildNormals(m_vertices, m_vertexCount, smooth));
}

MeshBuilder& MeshBuilder::SetColours(const std::vector<glm::vec4>& colours)
{
    const int location = m_shader ? m_shader->colourLocation : -1;
    m_mesh->m_colourBuffer =
        Upload(colours.data(), static_cast<int>(colours.size()), 4, location, "BindVCs", "BufferVCs");
    // Any alpha below 1 makes the whole mesh transparent. The flag is only ever raised here, so
    // opaque colours do not undo an earlier transparent one.
    if (!m_mesh->m_transparent)
        for (const glm::vec4& c : colours)
            if (c.a < 1.0f)
            {
                m_mesh->m_transparent = true;
                break;
            }
    return *this;
}

MeshBuilder& MeshBuilder::SetColour(const glm::vec4& c)
{
    m_mesh->SetColour(c);
    if (c.a < 1.0f)
        m_mesh->m_transparent = true;
    return *this;
}

MeshBuilder& MeshBuilder::SetUVs(const std::vector<glm::vec2>& uvs)
{
    const int location = m_shader ? m_shader->uvLocation : -1;
    m_mesh->m_uvBuffer = Upload(uvs.data(), static_cast<int>(uvs.size()), 2, location, "BindUVS", "BufferUVs");
    return *this;
}

MeshBuilder& MeshBuilder::SetShader(const char* name, int pass)
{
    auto shader = m_context->GetShader(name);
    m_mesh->SetShader(pass, shader);
    // Later uploads take their attribute locations from this shader; buffers already uploaded keep
    // the old ones. Use also builds the program if it has none, and linking is what fills the
    // locations in.
    m_shader = shader;
    m_shader->Use();
    return *this;
}

MeshBuilder& MeshBuilder::SetTexture(std::shared_ptr<Texture> texture)
{
    m_mesh->SetTexture(std::move(texture));
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build()
{
    // The cast turns negative modes into huge values, so one test accepts just 0 to 4, GL_POINTS
    // to GL_TRIANGLES. The unset default of 9999 fails it.
    if (static_cast<unsigned>(m_mesh->m_drawMode) > 4u)
        throw Error("Must set valid drawmode!");
    if (m_vertexCount == -1)
        throw Error("Must add some vertex data!");
    // A shader that reads vertex colours gets white ones, so its product with the uniform is the
    // mesh colour alone.
    if (m_mesh->m_colourBuffer == 0 && m_shader && m_shader->colourLocation != -1)
        SetColours(std::vector<glm::vec4>(static_cast<std::size_t>(m_vertexCount), glm::vec4(1.0f)));
    m_mesh->m_vertexCount = m_vertexCount;
    m_context->RegisterMesh(m_mesh);
    CheckGLError("Created Mesh");
    return m_mesh;
}

std::shared_ptr<Mesh> CreateGridMesh(std::shared_ptr<Context> ctx, unsigned size, float majorSpacing, float spacing)
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    if (spacing > 0.0f)
    {
        // Whole cells only: size 10 with spacing 3 gives 3 cells and a grid 9 wide, centred by h =
        // 4.5.
        const int n = SaturatingInt(static_cast<float>(size) / spacing);
        const int every = std::max(1, SaturatingInt(majorSpacing / spacing));
        const float h = static_cast<float>(n) * 0.5f * spacing;
        for (int i = 0; i <= n; ++i)
        {
            const float e = static_cast<float>(i) * spacing - h;
            vertices.insert(vertices.end(), {{-h, e, 0.0f}, {h, e, 0.0f}, {e, -h, 0.0f}, {e, h, 0.0f}});
            const glm::vec4 colour(0.0f, 0.0f, 0.0f, i % every == 0 ? 0.5f : 0.1f);
            colours.insert(colours.end(), 4, colour);
        }
    }
    auto mesh = MeshBuilder(std::move(ctx)).SetDrawMode(GL_LINES).SetVertices(vertices).SetColours(colours).Build();
    mesh->SetPickable(false);
    return mesh;
}

std::shared_ptr<Mesh> CreateCylinderMesh(std::shared_ptr<Context> ctx, unsigned segments, glm::vec4 colour)
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    const float step = 6.2831855f / static_cast<float>(segments);
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    for (unsigned i = 0; i < segments; ++i)
    {
        const float a0 = static_cast<float>(i) * step;
        const float a1 = static_cast<float>(i + 1) * step;
        const glm::vec2 p0(0.5f * std::cos(a0), 0.5f * std::sin(a0));
        const glm::vec2 p1(0.5f * std::cos(a1), 0.5f * std::sin(a1));
        const glm::vec3 na(-std::cos(a0), -std::sin(a0), 0.0f);
        const glm::vec3 nb(-std::cos(a1), -std::sin(a1), 0.0f);
        const glm::vec3 top0(p0, 0.5f), top1(p1, 0.5f), bottom0(p0, -0.5f), bottom1(p1, -0.5f);
        // Twelve vertices per segment: a top triangle, two for the side, a bottom one. Side
        // winding and side normals both point at the axis, and the lit fragment stage negates
        // normals on back faces, so the outside is lit with outward normals. Change the two
        // together.
        vertices.insert(vertices.end(), {{0.0f, 0.0f, 0.5f}, top0, top1, top0, top1, bottom0, bottom1, bottom0, top1,
                                         bottom1, bottom0, {0.0f, 0.0f, -0.5f}});
        normals.insert(normals.end(), {up, up, up, na, nb, na, nb, na, nb, -up, -up, -up});
    }
    return MeshBuilder(std::move(ctx))
        .SetDrawMode(GL_TRIANGLES)
        .SetVertices(vertices)
        .SetNormals(normals)
        .SetColour(colour)
        .Build();
}

} // namespace Tv3D
