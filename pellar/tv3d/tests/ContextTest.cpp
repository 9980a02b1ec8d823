// The rendering context with no display: registry, caches, stacks, cameras and picking.

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include "FakeGl.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tv3D;
using Tv3D::Testing::FakeGl;

namespace
{
// Fixture for a context that talks to the fake. Members are destroyed in reverse order, so ctx
// goes while gl is still the installed GlApi.
struct ContextTest : ::testing::Test
{
    void SetUp() override
    {
        // The sink goes in before CreateShaders so that the compile messages of the default shader
        // land in trace, where a test looks for them.
        SetDebugSink([this](const std::string& text) { trace += text; });
        ctx = std::make_shared<Context>();
        ctx->CreateShaders();
    }
    // The sink captures this. Clearing it here keeps later output from being appended to the trace
    // of a destroyed fixture.
    void TearDown() override { SetDebugSink(nullptr); }

    // A null shader leaves the builder's own default in place. Three vertices make a draw show up
    // in the fake as "DrawArrays 3".
    std::shared_ptr<Mesh> Triangle(const char* shader = nullptr)
    {
        static const std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        MeshBuilder builder(ctx);
        if (shader)
            builder.SetShader(shader, 0);
        return builder.SetDrawMode(GL_TRIANGLES).SetVertices(points).Build();
    }

    FakeGl gl;
    std::string trace;
    std::shared_ptr<Context> ctx;
};
} // namespace

TEST_F(ContextTest, RegistersSevenShadersAndBuildsOnlyTheDefaultAtOnce)
{
    std::vector<std::string> names;
    for (const auto& [name, shader] : ctx->shaders)
        names.push_back(name);
    // The comparison depends on order, so iterating the registry has to yield the names
    // alphabetically.
    EXPECT_EQ(names, (std::vector<std::string>{"billboard", "contour2d", "flat", "flat3dtex", "flattex", "lit", "pick"}));
    EXPECT_EQ(ctx->GetShader("lit"), ctx->defaultShader);
    // Nothing was forgotten since the fixture was made, so this counts the programs created by
    // SetUp as well as by the lookups above.
    EXPECT_EQ(gl.Count("CreateProgram"), 1);
    EXPECT_NE(ctx->GetShader("lit")->program, 0u);
    EXPECT_EQ(ctx->GetShader("pick")->program, 0u);
    EXPECT_EQ(ctx->GetShader("flattex")->rank, 0); // not built yet
    EXPECT_NE(trace.find("Compiled shader lit shader vertex\n"), std::string::npos);
    try
    {
        ctx->GetShader("grid");
        FAIL() << "no error";
    }
    catch (const Error& error)
    {
        EXPECT_STREQ(error.what(), "Unknown shader");
    }
}

TEST_F(ContextTest, ShaderRanksAndLocationsAfterBuilding)
{
    const std::pair<const char*, int> ranks[] = {{"lit", 0},       {"flat", 0},      {"pick", 0},     {"flattex", 1},
                                                 {"flat3dtex", 0}, {"billboard", 1}, {"contour2d", 5}};
    for (const auto& [name, rank] : ranks)
    {
        auto shader = ctx->GetShader(name);
        // Use() triggers the build, and rank and locations are valid only after it. "flattex", for
        // instance, reports rank 0 before and 1 here.
        shader->Use();
        EXPECT_EQ(shader->rank, rank) << name;
        // Zero is the fake's location for "v_position", found when the shader's text declares it.
        // An undeclared name would give -1.
        EXPECT_EQ(shader->positionLocation, 0) << name;
    }
    EXPECT_EQ(ctx->GetShader("flattex")->colourLocation, -1);
    EXPECT_EQ(ctx->GetShader("lit")->texLocation, -1);
    EXPECT_NE(ctx->GetShader("billboard")->texLocation, -1);
}

TEST_F(ContextTest, AFailedCompileTracesTheLogAndThrows)
{
    // SetUp has already built "lit" by now, so the flag affects just the shaders built from here
    // on, and "flat" gets its first Use() below.
    gl.compileFails = true;
    try
    {
        ctx->GetShader("flat")->Use();
        FAIL() << "no error";
    }
    catch (const Error& error)
    {
        EXPECT_STREQ(error.what(), "Unable to compile shader!");
    }
    // The trace carries the fake's log text, then a dashed line, then the GLSL source, which
    // starts with its #version directive.
    EXPECT_NE(trace.find("Failed to compile flat shader vertex\n0:3: bad\n-----#version 400"), std::string::npos);
}

TEST_F(ContextTest, BindsAVertexArrayOnlyWhenItChanges)
{
    // Drops what SetUp recorded, leaving the binds below: 5 binds, the second 5 is skipped, 6
    // binds, which makes two.
    gl.Forget();
    ctx->BindVertexArray(5);
    ctx->BindVertexArray(5);
    ctx->BindVertexArray(6);
    EXPECT_EQ(gl.Count("BindVertexArray"), 2);
}

TEST_F(ContextTest, TransformAndSelectionStacks)
{
    const glm::mat4 a = glm::translate(glm::mat4(1.0f), {1, 2, 3});
    const glm::mat4 b = glm::scale(glm::mat4(1.0f), {2, 2, 2});
    ctx->PushTransform(a);
    ctx->PushTransform(b);
    // A pushed matrix is multiplied on the right, so the innermost one acts first: the point
    // (1,1,1) is scaled to (2,2,2) and then moved to (3,4,5).
    EXPECT_EQ(ctx->currentTransform, a * b);
    ctx->PopTransform();
    EXPECT_EQ(ctx->currentTransform, a);
    ctx->PopTransform();
    EXPECT_EQ(ctx->currentTransform, glm::mat4(1.0f));
    ctx->PopTransform(); // empty: nothing
    EXPECT_EQ(ctx->currentTransform, glm::mat4(1.0f));

    ctx->PushSelected(true);
    ctx->PushSelected(false);
    ctx->PopSelected();
    // The pop removed the inner false and left the outer true, so the flag has to be worked out
    // again from what remains on the stack.
    EXPECT_TRUE(ctx->anySelected);
    ctx->PopSelected();
    EXPECT_FALSE(ctx->anySelected);
    // Popping an empty stack is allowed and leaves the flag false.
    ctx->PopSelected();
    EXPECT_FALSE(ctx->anySelected);
}

TEST_F(ContextTest, CameraStack)
{
    auto defaultCamera = ctx->camera;
    gl.Forget();
    // With nothing pushed, a pop keeps the default camera and must not reach GL, not even to set
    // the viewport again.
    ctx->PopCamera();
    EXPECT_EQ(ctx->camera, defaultCamera);
    EXPECT_TRUE(gl.calls.empty());

    auto other = std::make_shared<Camera>("navigator");
    ctx->PushCamera(other);
    EXPECT_EQ(ctx->camera, other);
    ctx->PopCamera();
    EXPECT_EQ(ctx->camera, defaultCamera);
    // The default camera in use is not itself a stack entry, so a matched push and pop ends with
    // an empty stack.
    EXPECT_TRUE(ctx->cameraStack.empty());
}

TEST_F(ContextTest, PickIdsStartAtOneAndAreNeverReused)
{
    auto first = Triangle();
    auto second = Triangle();
    EXPECT_EQ(first->GetPickId(), 1u);
    EXPECT_EQ(second->GetPickId(), 2u);
    // Ids begin at 1, which leaves 0 free to mean that no mesh was hit.
    EXPECT_EQ(ctx->FindPickable(0).mesh, nullptr);
    EXPECT_EQ(ctx->FindPickable(1).mesh, first);
    const std::size_t entries = ctx->PickableCount();
    EXPECT_EQ(ctx->FindPickable(77).mesh, nullptr);
    EXPECT_EQ(ctx->PickableCount(), entries); // looking up inserts nothing

    ctx->UnregisterMesh(first);
    EXPECT_EQ(ctx->FindPickable(1).mesh, nullptr);
    // The one reference left is the local variable, so resetting it would destroy the mesh.
    EXPECT_EQ(first.use_count(), 1); // the registry let go
    // Id 1 is free again but the counter moves on to 3, so an id kept from earlier cannot come to
    // mean another mesh.
    EXPECT_EQ(Triangle()->GetPickId(), 3u);
}

TEST_F(ContextTest, DrawingSwitchesProgramsOnlyWhenTheShaderChanges)
{
    auto a = Triangle();
    auto b = Triangle();
    auto own = Triangle("flat");
    gl.Forget();
    Context::DrawMesh(ctx, a, false);
    Context::DrawMesh(ctx, b, false);
    // Both meshes use the default shader, so the second draw reuses the program. Next, "flat"
    // makes the second switch and going back to a the third.
    EXPECT_EQ(gl.Count("UseProgram"), 1);
    Context::DrawMesh(ctx, own, false);
    Context::DrawMesh(ctx, a, false);
    EXPECT_EQ(gl.Count("UseProgram"), 3);
    EXPECT_EQ(gl.Count("DrawArrays 3"), 4);

    // Forgets the current shader, so the check below shows that the draw itself selected "pick" in
    // place of the mesh's own shader.
    ctx->currentShader.reset();
    Context::DrawMesh(ctx, a, true);
    EXPECT_EQ(ctx->currentShader, ctx->GetShader("pick"));
}

TEST_F(ContextTest, MeshBuffersAreFreedInTheirOwnContextAndSkippedOnceItHasGone)
{
    int activations = 0;
    // Replaces the hook that makes the GL context current with one that counts its calls and
    // reports success.
    ctx->target->makeCurrent = [&] {
        ++activations;
        return true;
    };
    auto mesh = Triangle();
    // The registry holds a reference too. Without this call the reset below would not destroy the
    // mesh.
    ctx->UnregisterMesh(mesh);
    // Taken just before the reset, so activations made while building the mesh do not count.
    const int before = activations;
    mesh.reset();
    EXPECT_EQ(activations, before + 1);
    EXPECT_EQ(gl.deletedArrays.size(), 1u);
    EXPECT_EQ(gl.deletedBuffers.size(), 2u); // positions and the white colours

    auto orphan = Triangle();
    ctx->UnregisterMesh(orphan);
    ctx->target->alive = false; // the view and its GL context have gone
    orphan.reset();
    // Still the one array from the first mesh: destroying the orphan issued no delete.
    EXPECT_EQ(gl.deletedArrays.size(), 1u);
}

TEST(DebugPrint, GoesToTheSinkCutTo4095Characters)
{
    std::string out;
    // Assigns instead of appending, so out holds just the latest message and the size check
    // measures a single one.
    SetDebugSink([&](const std::string& text) { out = text; });
    DebugPrint("%s", std::string(5000, 'a').c_str());
    EXPECT_EQ(out.size(), 4095u);
    FakeGl gl;
    gl.pendingErrors = {GL_INVALID_ENUM, GL_INVALID_VALUE};
    CheckGLError("BindVPs");
    // rfind with position 0 tests for a prefix. 1280 and 1281 are the decimal values of
    // GL_INVALID_ENUM and GL_INVALID_VALUE, reported in queue order.
    EXPECT_EQ(out.rfind("gl error BindVPs - 1280 : ", 0), 0u) << out;
    out.clear();
    CheckGLError("again"); // one error per call; the second stays queued until now
    EXPECT_EQ(out.rfind("gl error again - 1281 : ", 0), 0u) << out;
    SetDebugSink(nullptr);
}
