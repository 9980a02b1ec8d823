/*
 * Holds the GLSL sources, compiles and links them, and draws one mesh at a time with the result.
 * Each concrete shader passes a vertex and fragment source and a draw rank to BuildFrom, which Use
 * triggers on first need. Linking looks up the locations that MeshBuilder and the drawing code
 * read later. To draw, call Use, then SetCamera, then Render for each mesh; Render sets blend and
 * cull state, and PreDraw and PostDraw bracket the draw call. Blend and cull state is mirrored in
 * the context to skip redundant GL calls.
 */
#include "pellar/tv3d/Shader.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Gl.h"
#include "pellar/tv3d/Mesh.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace Tv3D
{
namespace
{
// GLSL wants #version ahead of everything but comments and white space, so each source below
// begins with this macro, directly or through the vertex one.
#define TV3D_GLSL_HEAD "#version 400\n#line 2\n"
// The inputs and matrices every vertex stage declares, and its usual placement.
#define TV3D_GLSL_VERTEX TV3D_GLSL_HEAD "in highp vec3 v_position;\nuniform highp mat4 model;\n" \
    "uniform highp mat4 view;\nuniform highp mat4 projection;\n"
#define TV3D_GLSL_PLACE "gl_Position = projection * view * model * vec4(v_position, 1.0);\n"

const char* const kLitVertex = TV3D_GLSL_VERTEX R"(
in highp vec4 v_color;
in highp vec3 v_normal;
uniform highp vec4 color;
out highp vec4 f_color;
out highp vec3 f_norm;
out highp vec3 f_position;
void main()
{
    f_color = v_color * color;
    f_norm = v_normal;
    f_position = (view * model * vec4(v_position, 1.0)).xyz;
)" TV3D_GLSL_PLACE R"(}
)";

// The inverse transpose keeps normals perpendicular to the surface under uneven scaling, and back
// faces flip theirs so both sides are lit. Brightness stays within 0.2 to 0.9: a dot product of
// 0.5 gives 0.7, and 1 gives 1.2, cut to 0.9. The constant added last lifts only rgb, so alpha
// passes through.
const char* const kLitFragment = TV3D_GLSL_HEAD R"(
in highp vec4 f_color;
in highp vec3 f_norm;
in highp vec3 f_position;
uniform highp mat4 model;
uniform highp mat4 view;
layout(location = 0) out highp vec4 FragColor;
void main()
{
    highp vec3 L = normalize((inverse(view * model) * vec4(3.0, 5.0, 2.0, 0.0)).xyz);
    highp vec3 N = normalize(transpose(inverse(mat3(model))) * f_norm);
    if (!gl_FrontFacing)
        N = -N;
    highp float b = clamp(0.2 + dot(N, L) / (length(L) * length(N)), 0.2, 0.9);
    FragColor = vec4(0.1, 0.1, 0.1, 0.0) + vec4(b, b, b, 1.0) * f_color;
}
)";

const char* const kFlatVertex = TV3D_GLSL_VERTEX R"(
in highp vec4 v_color;
uniform highp vec4 color;
out highp vec4 f_color;
void main()
{
    f_color = v_color * color;
    gl_PointSize = 3.0;
)" TV3D_GLSL_PLACE R"(}
)";

const char* const kColourFragment = TV3D_GLSL_HEAD R"(
in highp vec4 f_color;
layout(location = 0) out highp vec4 FragColor;
void main()
{
    FragColor = f_color;
}
)";

// Leaves out vertex colours on purpose: the uniform holds the encoded pick id and must reach the
// framebuffer unscaled.
const char* const kPickVertex = TV3D_GLSL_VERTEX R"(
uniform highp vec4 color;
out highp vec4 f_color;
void main()
{
    f_color = color;
    gl_PointSize = 3.0;
)" TV3D_GLSL_PLACE R"(}
)";

const char* const kTexturedVertex = TV3D_GLSL_VERTEX R"(
in highp vec2 v_uv;
out highp vec2 f_uv;
void main()
{
    f_uv = v_uv;
)" TV3D_GLSL_PLACE R"(}
)";

// The texture supplies only coverage; rgb comes from the uniform. Discarded fragments write no
// depth either, so empty parts of a glyph or sprite do not hide what lies behind. Uniform alpha
// 0.5 over texture alpha 0.1 gives 0.05 and is dropped.
const char* const kTexturedFragment = TV3D_GLSL_HEAD R"(
in highp vec2 f_uv;
uniform highp vec4 color;
uniform highp sampler2D tex;
layout(location = 0) out highp vec4 FragColor;
void main()
{
    highp float a = color.a * texture(tex, f_uv).a;
    if (a < 0.1)
        discard;
    FragColor = vec4(color.rgb, a);
}
)";

const char* const kTextured3dVertex = TV3D_GLSL_VERTEX R"(
in highp vec3 v_uv;
out highp vec3 f_uv;
void main()
{
    f_uv = v_uv;
)" TV3D_GLSL_PLACE R"(}
)";

// Ignores the colour uniform. If the GLSL compiler drops it, its location is -1 and GL silently
// ignores writes to it.
const char* const kTextured3dFragment = TV3D_GLSL_HEAD R"(
in highp vec3 f_uv;
uniform highp vec4 color;
uniform highp sampler3D tex;
layout(location = 0) out highp vec4 FragColor;
void main()
{
    FragColor = vec4(texture(tex, f_uv).rgb, 1.0);
}
)";

// The rows of the model-view rotation are the camera's right and up axes in model space. Building
// the position from them cancels the rotation, so local x runs across the screen and local z up
// it; local y is ignored.
const char* const kBillboardVertex = TV3D_GLSL_VERTEX R"(
in highp vec2 v_uv;
out highp vec2 f_uv;
void main()
{
    highp mat4 MV = view * model;
    highp vec3 right = vec3(MV[0].x, MV[1].x, MV[2].x);
    highp vec3 up = vec3(MV[0].y, MV[1].y, MV[2].y);
    highp vec3 p = right * v_position.x + up * v_position.z;
    f_uv = v_uv;
    gl_Position = projection * MV * vec4(p, 1.0);
}
)";

// Reads its input as data: red is the value, alpha the number of bands, green the shading
// strength. Value 0.37 with 10 bands and strength 1 snaps to hue 0.3 and brightness 0.9 + 0.07 =
// 0.97, so each band brightens towards its upper edge and then drops back. The band count must not
// be zero, and a mesh colour other than white scales all three.
const char* const kContourFragment = TV3D_GLSL_HEAD R"(
in highp vec4 f_color;
layout(location = 0) out highp vec4 FragColor;
highp vec3 hsv2rgb(highp vec3 c)
{
    highp vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    highp vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}
void main()
{
    highp float h = f_color.r;
    highp float s = f_color.a;
    highp float g = f_color.g;
    highp float hb = floor(h * s) / s;
    highp float v = (1.0 - g / 10.0) + abs(hb - h) * g * (s / 10.0);
    FragColor = vec4(hsv2rgb(vec3(hb, 0.8, v)), 0.9);
}
)";

#undef TV3D_GLSL_PLACE
#undef TV3D_GLSL_VERTEX
#undef TV3D_GLSL_HEAD

std::string Label(const Shader& shader, const char* stage)
{
    return std::string(shader.GetName()) + " shader " + stage;
}
} // namespace

// Use calls this when there is no program, so each concrete shader has to override it.
bool Shader::Build()
{
    throw Error("Cannot Create base Shader class");
}

bool Shader::BuildFrom(const char* vertexSource, const char* fragmentSource, int drawRank)
{
    vertexStage = CompileStage(vertexSource, Label(*this, "vertex").c_str(), GL_VERTEX_SHADER);
    fragmentStage = CompileStage(fragmentSource, Label(*this, "fragment").c_str(), GL_FRAGMENT_SHADER);
    Link();
    // MeshContainer::Sort weighs rank above distance, drawing higher ranks first among opaque
    // meshes and again among transparent ones.
    rank = drawRank;
    return fragmentStage != 0 && vertexStage != 0 && program != 0;
}

bool LitShader::Build() { return BuildFrom(kLitVertex, kLitFragment, 0); }
bool FlatShader::Build() { return BuildFrom(kFlatVertex, kColourFragment, 0); }
bool PickShader::Build() { return BuildFrom(kPickVertex, kColourFragment, 0); }
bool FlatTexturedShader::Build() { return BuildFrom(kTexturedVertex, kTexturedFragment, 1); }
bool Flat3dTexturedShader::Build() { return BuildFrom(kTextured3dVertex, kTextured3dFragment, 0); }
bool BillboardShader::Build() { return BuildFrom(kBillboardVertex, kTexturedFragment, 1); }
bool Contour2dShader::Build() { return BuildFrom(kFlatVertex, kContourFragment, 5); }

unsigned Shader::CompileStage(const char* source, const char* label, unsigned type)
{
    GlApi& gl = Gl();
    const unsigned stage = gl.CreateShader(type);
    gl.ShaderSource(stage, source);
    CheckGLError("glShaderSource");
    gl.CompileShader(stage);
    CheckGLError("glCompileShader");
    if (gl.GetShaderi(stage, GL_COMPILE_STATUS) == 1)
    {
        DebugPrint("Compiled shader %s\n", label);
        return stage;
    }
    DebugPrint("Failed to compile %s\n", label);
    PrintInfoLog(stage);
    DebugPrint("-----");
    DebugPrint("%s", source);
    // A failed stage ends here with an exception, after the log and full source are printed, so
    // callers never receive an unusable stage name.
    throw Error("Unable to compile shader!");
}

void Shader::PrintInfoLog(unsigned stage)
{
    GlApi& gl = Gl();
    if (!gl.IsShader(stage))
    {
        DebugPrint("Name %d is not a shader\n", static_cast<int>(stage));
        return;
    }
    const int length = gl.GetShaderi(stage, GL_INFO_LOG_LENGTH);
    // At least one zeroed byte, so data() is valid and the text is terminated even when GL reports
    // no log.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    const int written = gl.GetShaderInfoLog(stage, static_cast<int>(log.size()), log.data());
    if (written > 0)
        DebugPrint("%s\n", log.data());
}

bool Shader::Link()
{
    GlApi& gl = Gl();
    program = gl.CreateProgram();
    gl.AttachShader(program, fragmentStage);
    CheckGLError("glAttachShader fs");
    gl.AttachShader(program, vertexStage);
    CheckGLError("glAttachShader vs");
    gl.LinkProgram(program);
    CheckGLError("glLinkProgram");
    struct Slot
    {
        const char* name;
        int Shader::*location;
    };
    static const Slot slots[] = {
        {"v_position", &Shader::positionLocation}, {"v_color", &Shader::colourLocation},
        {"v_normal", &Shader::normalLocation},     {"v_uv", &Shader::uvLocation},
        {"model", &Shader::modelLocation},         {"view", &Shader::viewLocation},
        {"projection", &Shader::projectionLocation}, {"color", &Shader::colourUniform},
        {"tex", &Shader::texLocation},
    };
    // The "v_" prefix tells attributes from uniforms: "v_uv" is looked up as an attribute, "view"
    // as a uniform. A name the linked program does not use gets -1, which MeshBuilder::Build and
    // PreDraw test for. New shader inputs must follow the prefix.
    for (const Slot& slot : slots)
        this->*slot.location = std::strncmp(slot.name, "v_", 2) == 0 ? gl.GetAttribLocation(program, slot.name)
                                                                     : gl.GetUniformLocation(program, slot.name);
    return program != 0;
}

void Shader::Use()
{
    // Building is put off until first use, so a GL context must be current by then.
    if (program == 0 && !Build())
        throw Error("Unable to create shader");
    Gl().UseProgram(program);
}

void Shader::SetCamera(const std::shared_ptr<Camera>& camera)
{
    // Uniform calls write to the program in use, so Use must have been called on this shader
    // first.
    Gl().UniformMatrix4fv(viewLocation, glm::value_ptr(camera->GetViewMatrix()));
    Gl().UniformMatrix4fv(projectionLocation, glm::value_ptr(camera->projection));
}

void Shader::Render(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick)
{
    GlApi& gl = Gl();
    const bool transparent = mesh->IsTransparent();
    // Pick colours are ids, not colours: blended, a transparent mesh would read back as the
    // background (its alpha byte is 0 for every id below 2^24).
    const bool blend = transparent && !pick;
    // The cache is trusted to match GL. Code that toggles GL_BLEND or GL_CULL_FACE directly must
    // update it, or the next switch may be skipped.
    if (blend != context->blendCache)
    {
        blend ? gl.Enable(GL_BLEND) : gl.Disable(GL_BLEND);
        context->blendCache = blend;
    }
    // 1 is AlwaysCull and 2 CullWhenTransparent, so by default transparent meshes drop their back
    // faces and opaque ones keep them.
    const bool cull = mesh->GetCullMode() == 1 || (mesh->GetCullMode() == 2 && transparent);
    if (cull != context->cullCache)
    {
        cull ? gl.Enable(GL_CULL_FACE) : gl.Disable(GL_CULL_FACE);
        context->cullCache = cull;
    }
    const float lineWidth = mesh->GetLineWidth();
    // Width 3 at zoom 2 is set as 1.5. It returns to 1 after the draw, because meshes of width 1
    // never set it.
    if (lineWidth != 1.0f)
        gl.LineWidth(lineWidth / context->camera->zoom);
    PreDraw(context, mesh, pick);
    mesh->Draw(context, pick);
    PostDraw(context, mesh);
    if (lineWidth != 1.0f)
        gl.LineWidth(1.0f);
}

void Shader::PreDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick)
{
    GlApi& gl = Gl();
    context->PushTransform(mesh->GetTransform());
    context->PushSelected(mesh->IsSelected());
    // Read after the push, so that this mesh's transform is taken into account.
    gl.UniformMatrix4fv(modelLocation, glm::value_ptr(context->currentTransform));
    glm::vec4 colour;
    if (pick)
    {
        // Id 0 stands for "nothing", so an unpickable mesh still covers what is behind it without
        // being reported itself.
        const std::uint32_t id = mesh->IsPickable() ? mesh->GetPickId() : 0;
        // Lowest byte goes into red: id 66051 (0x010203) gives 3, 2, 1, 0, each over 255, which an
        // 8-bit target stores exactly.
        colour = glm::vec4(id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, (id >> 24) & 0xFF) / 255.0f;
    }
    else if (context->anySelected)
        colour = mesh->HasHighlightColour() ? mesh->GetHighlightColour()
                                            : mesh->GetColour() + glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
    else
        colour = mesh->GetColour();
    gl.Uniform4fv(colourUniform, glm::value_ptr(colour));
    if (const auto texture = mesh->GetTexture(); texture && texLocation != -1)
    {
        gl.ActiveTexture(GL_TEXTURE0);
        texture->Bind();
        // The sampler value 0 matches GL_TEXTURE0 above; the two must change together.
        gl.Uniform1i(texLocation, 0);
    }
}

void Shader::PostDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh>)
{
    // Undoes the two pushes of PreDraw. An override of either method must keep them paired, or the
    // state leaks into the next mesh.
    context->PopTransform();
    context->PopSelected();
}

void Flat3dTexturedShader::PreDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick)
{
    Gl().Enable(GL_TEXTURE_3D);
    // The base version does the pushes and uniforms, so PostDraw needs no override here.
    Shader::PreDraw(std::move(context), std::move(mesh), pick);
}

} // namespace Tv3D
