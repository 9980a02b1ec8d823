// Meshes, the builder, the ready-made shapes and the per-mesh drawing rules of the shaders.

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include "FakeGl.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <limits>

using namespace Tv3D;
using Tv3D::Testing::FakeGl;

namespace
{
// Six points in the plane z = 0, enough for two triangles, three lines or six points, so the same
// data fits the draw modes used below.
const std::vector<glm::vec3> kSix{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};

// Fixture with a fake GL and a context whose shaders are registered. gl is declared first so that
// it is installed before SetUp builds the default shader, and removed after ctx has gone.
struct MeshTest : ::testing::Test
{
    void SetUp() override
    {
        ctx = std::make_shared<Context>();
        ctx->CreateShaders();
    }
    std::shared_ptr<Mesh> Build(int mode, const glm::vec4& colour = glm::vec4(1.0f))
    {
        return MeshBuilder(ctx).SetDrawMode(mode).SetVertices(kSix).SetColour(colour).Build();
    }
    // Gives the last value sent by whichever shader drew last, or an empty vector if none was
    // sent.
    std::vector<float> Colour() { return gl.uniforms[7]; } // "color" is location 7 in the fake

    FakeGl gl;
    std::shared_ptr<Context> ctx;
};

// Runs the action and returns the message of the Error it throws, or an empty string if it throws
// nothing. Other exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Error& error)
    {
        return error.what();
    }
    return "";
}
} // namespace

TEST_F(MeshTest, BuilderMisuseIsReportedByValue)
{
    // One colour fewer than the six vertices, to provoke the count mismatch.
    const std::vector<glm::vec4> five(5, glm::vec4(1.0f));
    // Each case starts from a new builder, so no state carries over. Cases without Build() expect
    // the setter itself to throw. An unset mode has to be told apart from GL_POINTS, whose value
    // is 0 and which is accepted in a later test.
    const struct
    {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { MeshBuilder(ctx).SetVertices(kSix).Build(); }, "Must set valid drawmode!"},
        {[&] { MeshBuilder(ctx).SetDrawMode(-1).SetVertices(kSix).Build(); }, "Must set valid drawmode!"},
        {[&] { MeshBuilder(ctx).SetDrawMode(GL_LINES).Build(); }, "Must add some vertex data!"},
        {[&] { MeshBuilder(ctx).SetDrawMode(GL_LINES).SetVertices(kSix).SetColours(five); },
         "Inconsistent vert count!"},
        {[&] { MeshBuilder(ctx).SetDrawMode(GL_LINES).SetVertices(kSix).GenerateNormals(false); },
         "Must use GL_TRIANGLES, and define vertices first!"},
        {[&] { MeshBuilder(ctx).SetDrawMode(GL_TRIANGLES).GenerateNormals(true); },
         "Must use GL_TRIANGLES, and define vertices first!"},
        {[&] { MeshBuilder(ctx).SetShader("grid", 0); }, "Unknown shader"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.action), c.message);
}

TEST_F(MeshTest, BuildAddsAWhiteColourBufferAndTracksTransparency)
{
    auto mesh = MeshBuilder(ctx).SetDrawMode(GL_TRIANGLES).SetVertices(kSix).Build();
    EXPECT_EQ(mesh->GetVertexCount(), 6);
    // One buffer for the positions and one for the colours that were never supplied.
    EXPECT_EQ(gl.bufferBytes.size(), 2u);
    // Buffer names rise, so the last map entry is the buffer generated last, the colours: six
    // vertices of four 4-byte floats, 96 bytes.
    EXPECT_EQ(gl.bufferBytes.rbegin()->second, 6 * 16); // one RGBA per vertex
    EXPECT_FALSE(mesh->IsTransparent());

    EXPECT_TRUE(Build(GL_TRIANGLES, {1, 0, 0, 0.5f})->IsTransparent());
    const std::vector<glm::vec4> opaque(6, glm::vec4(1.0f));
    EXPECT_FALSE(MeshBuilder(ctx).SetDrawMode(GL_POINTS).SetVertices(kSix).SetColours(opaque).Build()->IsTransparent());
    // The uniform colour has alpha 0.2. Opaque vertex colours set afterwards must not clear the
    // transparency it brought.
    EXPECT_TRUE(MeshBuilder(ctx)
                    .SetDrawMode(GL_POINTS)
                    .SetColour({1, 1, 1, 0.2f})
                    .SetVertices(kSix)
                    .SetColours(opaque)
                    .Build()
                    ->IsTransparent());

    // Texture coordinates alone (no colour attribute in "flattex") get no colour buffer.
    gl.bufferBytes.clear();
    MeshBuilder(ctx).SetShader("flattex", 0).SetDrawMode(GL_TRIANGLES).SetVertices(kSix).SetUVs(
        std::vector<glm::vec2>(6)).Build();
    // Positions and texture coordinates; the map was cleared above, so buffers of earlier meshes
    // are not counted.
    EXPECT_EQ(gl.bufferBytes.size(), 2u);
}

TEST_F(MeshTest, RadiusFollowsTheTransformScale)
{
    // Both ends lie 1 from the origin, so the local radius is 1 and a uniform scale of 2 doubles
    // it.
    const std::vector<glm::vec3> ends{{-1, 0, 0}, {1, 0, 0}};
    auto mesh = MeshBuilder(ctx).SetDrawMode(GL_LINES).SetVertices(ends).Build();
    mesh->SetTransform(glm::scale(glm::mat4(1.0f), {2, 2, 2}));
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 2.0f);
    mesh->SetTransform(glm::mat4(1.0f));
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 1.0f);
    mesh->SetTransform(glm::mat4(0.0f)); // singular: the local radius stays
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 1.0f);
    EXPECT_FALSE(mesh->HasShader(1));
    // Asking for a shader at an unused index returns null and must not create an entry, which is
    // why HasShader is checked on both sides of it.
    EXPECT_EQ(mesh->GetShader(1), nullptr);
    EXPECT_FALSE(mesh->HasShader(1));
    EXPECT_FALSE(mesh->HasHighlightColour());
}

TEST_F(MeshTest, GridAndCylinderShapes)
{
    auto grid = CreateGridMesh(ctx, 200, 100, 10);
    // 200 / 10 gives 20 gaps and so 21 lines in each of two directions, with two vertices a line:
    // 21 * 2 * 2 = 84.
    EXPECT_EQ(grid->GetVertexCount(), 84);
    EXPECT_FALSE(grid->IsPickable());
    EXPECT_TRUE(grid->IsTransparent());
    // Distance from the centre to a corner at (100, 100).
    EXPECT_FLOAT_EQ(grid->GetLocalRadius(), std::sqrt(2.0f) * 100.0f);

    // Size 10 with spacing 1 has 11 lines each way, 11 * 2 * 2 = 44 vertices.
    EXPECT_EQ(CreateGridMesh(ctx, 10, 0.5f, 1)->GetVertexCount(), 44); // every < 1 counts as 1
    // A zero or negative spacing yields an empty mesh instead of an error or an endless loop.
    EXPECT_EQ(CreateGridMesh(ctx, 10, 5, 0)->GetVertexCount(), 0);
    EXPECT_EQ(CreateGridMesh(ctx, 10, 5, -1)->GetVertexCount(), 0);

    auto cylinder = CreateCylinderMesh(ctx, 30, {0.2f, 0.4f, 0.8f, 1});
    // 30 sides at 12 vertices, that is four triangles, a side.
    EXPECT_EQ(cylinder->GetVertexCount(), 360);
    EXPECT_EQ(cylinder->GetDrawMode(), GL_TRIANGLES);
    // The square root of 0.25 + 0.25, the distance to the rim for a radius of 0.5 and a half
    // height of 0.5.
    EXPECT_NEAR(cylinder->GetLocalRadius(), std::sqrt(0.5f), 1e-5);
    EXPECT_FALSE(cylinder->IsTransparent());
}

TEST_F(MeshTest, GridMajorLines)
{
    // Colours of the four vertices of line i: major every 10 lines of spacing 10 in 200.
    struct Recorder : FakeGl
    {
        // One entry for each upload, in call order, which is how positions and colours are told
        // apart below.
        std::vector<std::vector<float>> data;
        void BufferData(unsigned t, std::ptrdiff_t size, const void* d, unsigned u) override
        {
            FakeGl::BufferData(t, size, d, u);
            const float* f = static_cast<const float*>(d);
            // size is in bytes and a float takes four, so f + size / 4 is the end of the data.
            data.emplace_back(f, f + size / 4);
        }
    };
    // Built after the fixture's fake, so it receives the uploads from here to the end of the test,
    // although ctx was made under the other one.
    Recorder recorder;
    CreateGridMesh(ctx, 200, 100, 10);
    ASSERT_EQ(recorder.data.size(), 2u);
    const auto& positions = recorder.data[0];
    const auto& colours = recorder.data[1];
    std::vector<float> majors;
    // A step covers four vertices, one line along each axis: 16 colour floats and 12 position
    // floats. Offset 3 is the first vertex's alpha and offset 1 its y. Alpha 0.5 marks a major
    // line, found at steps 0, 10 and 20, hence -100, 0 and 100.
    for (int line = 0; line < 21; ++line)
        if (colours[line * 16 + 3] == 0.5f)
            majors.push_back(positions[line * 12 + 1]); // y of the line along x
    EXPECT_EQ(majors, (std::vector<float>{-100, 0, 100}));
    // Step 1 is a minor line, drawn fainter.
    EXPECT_FLOAT_EQ(colours[16 + 3], 0.1f);
}

TEST_F(MeshTest, BlendCullAndLineWidthRules)
{
    struct Wide : Mesh
    {
        // Any width other than the default 1 will do; it is divided by the camera zoom further
        // down.
        float GetLineWidth() const override { return 2.0f; }
    };
    // The first two rows let transparency decide the culling. The last two show that an explicit
    // cull mode overrides it, while blending still follows transparency alone.
    const struct
    {
        bool transparent;
        int cullMode;
        bool blend, cull;
    } cases[] = {
        {false, Mesh::CullWhenTransparent, false, false}, {true, Mesh::CullWhenTransparent, true, true},
        {false, Mesh::AlwaysCull, false, true},           {true, Mesh::NeverCull, true, false},
    };
    auto lit = ctx->GetShader("lit");
    for (const auto& c : cases)
    {
        auto mesh = Build(GL_TRIANGLES);
        mesh->SetTransparent(c.transparent);
        mesh->SetCullMode(c.cullMode);
        lit->Render(ctx, mesh, false);
        // The context's cached flag and the state GL was given are both checked, since a cache
        // that drifted from GL would suppress a switch that is needed.
        EXPECT_EQ(ctx->blendCache, c.blend);
        EXPECT_EQ(ctx->cullCache, c.cull);
        EXPECT_EQ(gl.enabled[GL_BLEND], c.blend);
        EXPECT_EQ(gl.enabled[GL_CULL_FACE], c.cull);
    }
    gl.Forget();
    auto again = Build(GL_TRIANGLES);
    again->SetTransparent(true);
    again->SetCullMode(Mesh::NeverCull);
    lit->Render(ctx, again, false); // the same state as the last case: no GL switch
    // Enabling blend and disabling cull are the two switches this state would need, so a sum of 0
    // shows that the cache suppressed both.
    EXPECT_EQ(gl.Count("Enable " + std::to_string(GL_BLEND)) + gl.Count("Disable " + std::to_string(GL_CULL_FACE)), 0);
    EXPECT_EQ(gl.Count("LineWidth"), 0);

    auto wide = std::make_shared<Wide>();
    ctx->camera->zoom = 4.0f;
    {
        std::vector<float> widths;
        struct Widths : FakeGl
        {
            std::vector<float>* widths;
            void LineWidth(float w) override { widths->push_back(w); }
        } widthGl;
        // widthGl is a nested fake that notes the order of widths. It goes out of scope at the
        // closing brace, which reinstates gl for the checks that follow.
        widthGl.widths = &widths;
        lit->Render(ctx, wide, false);
        // Width 2 at zoom 4 is drawn as 2 / 4 = 0.5, then the width is put back to 1 so that the
        // next mesh does not inherit it.
        EXPECT_EQ(widths, (std::vector<float>{0.5f, 1.0f}));
    }

    // The pick pass never blends (an id is not a colour) but culls as the normal pass does.
    auto glass = Build(GL_TRIANGLES, {1, 1, 1, 0.5f});
    // Pick pass first: blending has to be off after it even though the mesh is transparent, and on
    // again after the normal pass.
    lit->Render(ctx, glass, true);
    EXPECT_FALSE(ctx->blendCache);
    EXPECT_TRUE(ctx->cullCache);
    lit->Render(ctx, glass, false);
    EXPECT_TRUE(ctx->blendCache);
    EXPECT_TRUE(gl.enabled[GL_BLEND]);
}

TEST_F(MeshTest, DrawColours)
{
    auto lit = ctx->GetShader("lit");
    auto mesh = Build(GL_TRIANGLES, {0.5f, 0.25f, 0.0f, 0.5f});
    // Four different bytes reveal their order: the lowest byte goes to red and the highest to
    // alpha, each divided by 255.
    mesh->SetPickId(0x04030201u);
    lit->Render(ctx, mesh, true);
    EXPECT_EQ(Colour(), (std::vector<float>{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f}));
    // An unpickable mesh is drawn with id 0, the value FindPickable maps to no mesh.
    mesh->SetPickable(false);
    lit->Render(ctx, mesh, true);
    EXPECT_EQ(Colour(), (std::vector<float>{0, 0, 0, 0}));

    mesh->selected = true;
    lit->Render(ctx, mesh, false);
    // Selection adds 0.2 to red, green and blue and 1 to alpha without clamping: 0.5 becomes 0.7,
    // and alpha 0.5 becomes 1.5.
    EXPECT_EQ(Colour(), (std::vector<float>{0.7f, 0.45f, 0.2f, 1.5f}));
    // A highlight colour replaces the brightened one instead of being added to it, and has no
    // effect once the mesh is deselected below.
    mesh->SetHighlightColour({1, 1, 0, 1});
    lit->Render(ctx, mesh, false);
    EXPECT_EQ(Colour(), (std::vector<float>{1, 1, 0, 1}));
    mesh->selected = false;
    lit->Render(ctx, mesh, false);
    EXPECT_EQ(Colour(), (std::vector<float>{0.5f, 0.25f, 0.0f, 0.5f}));
    // Each render has to pop what it pushed, or the next mesh would inherit its transform or
    // selection.
    EXPECT_TRUE(ctx->transformStack.empty());
    EXPECT_TRUE(ctx->selectionStack.empty());
}

TEST_F(MeshTest, TexturesBindOnlyWhereTheShaderSamplesThem)
{
    auto mesh = Build(GL_TRIANGLES);
    mesh->SetTexture(std::make_shared<Texture>(9, GL_TEXTURE_2D));
    gl.Forget();
    // "lit" has no texture location, so the mesh's texture is left unbound.
    ctx->GetShader("lit")->Render(ctx, mesh, false);
    EXPECT_EQ(gl.Count("BindTexture"), 0);
    auto flattex = ctx->GetShader("flattex");
    // Builds the program first; until then the shader has not looked up its texture location.
    flattex->Use();
    flattex->Render(ctx, mesh, false);
    EXPECT_EQ(gl.Count("BindTexture"), 1);

    auto volume = ctx->GetShader("flat3dtex");
    volume->Use();
    volume->Render(ctx, mesh, false);
    EXPECT_TRUE(gl.enabled[GL_TEXTURE_3D]);
}

TEST_F(MeshTest, ScreenDeltaToWorld)
{
    auto mesh = Build(GL_TRIANGLES);
    Camera& cam = *ctx->camera;
    cam.eye = {0, -10, 0};
    cam.target = {0, 0, 0};
    cam.Update();
    // The conversion depends on how far the mesh is from the eye, so this is set before asking. It
    // matches the camera distance of 10.
    mesh->SetEyeDistance(10.0f);
    // Height of the view at distance 10 for a 45 degree field of view, about 8.28 units. Dragging
    // across the full viewport height must move the mesh by this much.
    const float height = 10.0f * 2.0f * std::tan(glm::radians(22.5f));
    // Looking along +Y: screen right is world +X, screen up world +Z.
    const glm::vec3 right = mesh->ScreenDeltaToWorld(ctx, cam.height, 0, {1, 1, 1});
    EXPECT_NEAR(right.x, height, 1e-4);
    EXPECT_NEAR(right.z, 0, 1e-4);
    // Screen y grows downwards, so a negative delta moves up, along world +Z. The mask's zero
    // removes that component.
    const glm::vec3 masked = mesh->ScreenDeltaToWorld(ctx, 0, -cam.height, {1, 1, 0});
    EXPECT_NEAR(masked.z, 0, 1e-6);

    cam.SetOrtho2D(-1, -1);
    const glm::vec3 plan = mesh->ScreenDeltaToWorld(ctx, 10, 20, {1, 1, 1});
    // In the 2D view the result is exactly the camera's own conversion, hence the comparison
    // without a tolerance.
    EXPECT_EQ(plan, cam.ScreenDeltaToOrtho(10, 20));
}

TEST(SaturatingInt, NaNAndHugeValues)
{
    // Fractions are cut towards zero. Converting NaN or an out-of-range float to int is undefined
    // in C++, so those values have to be caught before the cast: NaN gives 0 and the others the
    // nearest limit.
    const std::pair<float, int> cases[] = {
        {1.9f, 1},
        {-1.9f, -1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SaturatingInt(value), expected) << value;
}
