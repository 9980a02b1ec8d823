// Scene sort order and normal generation.

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/MeshContainer.h"

#include "FakeGl.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

using namespace Tv3D;

namespace
{
// The camera sits at the origin looking along +X, so a mesh made by At(x) lies x units in front of
// it and distances can be read off the test. The fake GL is declared before the context, so it
// outlives the meshes' GL objects that the context may still hold.
struct ContainerTest : ::testing::Test
{
    void SetUp() override
    {
        ctx = std::make_shared<Context>();
        ctx->CreateShaders();
        ctx->camera->eye = {0, 0, 0};
        ctx->camera->target = {1, 0, 0};
        ctx->camera->Update();
    }
    // A mesh centred at (x, 0, 0).
    std::shared_ptr<Mesh> At(float x, bool transparent, const char* shader = nullptr)
    {
        // The points lie evenly about the origin, so the transform alone decides where the mesh's
        // centre is.
        static const std::vector<glm::vec3> points{{-0.5f, 0, 0}, {0.5f, 0, 0}};
        MeshBuilder builder(ctx);
        if (shader)
            builder.SetShader(shader, 0);
        auto mesh = builder.SetDrawMode(GL_LINES).SetVertices(points).Build();
        mesh->SetTransform(glm::translate(glm::mat4(1.0f), {x, 0, 0}));
        mesh->SetTransparent(transparent);
        return mesh;
    }

    Testing::FakeGl gl;
    std::shared_ptr<Context> ctx;
};
} // namespace

TEST_F(ContainerTest, OpaqueNearFirstThenTransparentFarFirst)
{
    // Near opaque meshes come first so that the depth test can reject what they hide. Transparent
    // ones come last and far to near, because blending needs what lies behind to be drawn already.
    auto near = At(5, false), far = At(10, false), glassNear = At(5, true), glassFar = At(10, true);
    MeshContainer container;
    container.meshes = {glassNear, far, glassFar, near};
    container.Sort(ctx);
    EXPECT_EQ(container.meshes, (std::vector<std::shared_ptr<Mesh>>{near, far, glassFar, glassNear}));
    EXPECT_FLOAT_EQ(near->GetEyeDistance(), 5.0f);
    EXPECT_FLOAT_EQ(glassFar->GetEyeDistance(), 10.0f);
}

TEST_F(ContainerTest, OpaqueMeshesGroupByShaderRank)
{
    // The distances work against the expected order: by distance alone it would be contour,
    // flattex, lit at 1, 2 and 9. The shader's rank therefore outweighs the distance among opaque
    // meshes.
    auto contour = At(1, false, "contour2d"), lit = At(9, false), flattex = At(2, false, "flattex");
    MeshContainer container;
    container.meshes = {flattex, contour, lit};
    container.Sort(ctx);
    EXPECT_EQ(container.meshes, (std::vector<std::shared_ptr<Mesh>>{lit, contour, flattex}));
}

TEST_F(ContainerTest, AMeshWithoutACentreSortsLast)
{
    // No vertices (an empty text) or NaN positions give no centre; the order stays well defined.
    auto empty = MeshBuilder(ctx).SetDrawMode(GL_TRIANGLES).SetVertices(std::vector<glm::vec3>{}).Build();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto broken = MeshBuilder(ctx).SetDrawMode(GL_POINTS).SetVertices(std::vector<glm::vec3>{{nan, 0, 0}}).Build();
    std::vector<std::shared_ptr<Mesh>> meshes{empty, broken};
    // The remainder gives distances from 0 to 16 with many ties, mixed with transparency. A NaN
    // sort key would break the strict ordering that std::sort relies on, and a long list makes
    // that more likely to show.
    for (int i = 0; i < 200; ++i)
        meshes.push_back(At(static_cast<float>(i % 17), i % 3 == 0));
    MeshContainer container;
    container.meshes = meshes;
    container.Sort(ctx);
    ASSERT_EQ(container.meshes.size(), meshes.size());
    // Keys must never rise along the list, which would also fail for a NaN key since every
    // comparison with NaN is false.
    for (std::size_t i = 1; i < container.meshes.size(); ++i)
        EXPECT_GE(container.meshes[i - 1]->GetSortKey(), container.meshes[i]->GetSortKey());
    EXPECT_EQ(container.meshes.back()->GetSortKey(), -std::numeric_limits<float>::infinity());
}

namespace
{
// Two triangles sharing the edge (0,0,0)-(1,0,0), the second folded up by the given angle.
std::vector<glm::vec3> Fold(float degrees)
{
    const float a = glm::radians(degrees);
    // The second face's normal works out as (0, sin a, cos a) against (0, 0, 1) for the first, so
    // the fold angle is also the angle between the normals.
    const glm::vec3 p(0.5f, -std::cos(a), std::sin(a));
    // The second triangle runs along the shared edge backwards, which keeps both windings
    // consistent. Vertices 0 and 4 coincide, as do 1 and 3, while 2 and 5 stand alone.
    return {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}, {0, 0, 0}, p};
}
} // namespace

TEST(Normals, SmoothingFollowsTheCreaseAngle)
{
    const auto flat = Mesh::BuildNormals(Fold(0).data(), 6, true);
    for (const glm::vec3& n : flat)
        EXPECT_NEAR(glm::distance(n, glm::vec3(0, 0, 1)), 0.0f, 1e-6);

    // At 90 degrees the crease is too sharp to smooth, so the result equals the plain face
    // normals. The last check makes sure that the two faces do differ.
    const auto sharp = Fold(90);
    const auto faces = Mesh::BuildNormals(sharp.data(), 6, false);
    const auto kept = Mesh::BuildNormals(sharp.data(), 6, true);
    EXPECT_EQ(kept, faces);
    EXPECT_NE(faces[0], faces[4]);

    const auto soft = Fold(30);
    const auto plain = Mesh::BuildNormals(soft.data(), 6, false);
    const auto smooth = Mesh::BuildNormals(soft.data(), 6, true);
    // At 30 degrees the normals (0, 0, 1) and (0, 0.5, 0.866) average to (0, 0.25, 0.933), of
    // length 0.966. The mean is not normalised again, which the length check below pins down.
    const glm::vec3 mean = (plain[0] + plain[3]) / 2.0f;
    for (const int shared : {0, 1, 3, 4})
        EXPECT_NEAR(glm::distance(smooth[shared], mean), 0.0f, 1e-6) << shared;
    EXPECT_LT(glm::length(mean), 1.0f);
    // Unshared corners have nothing to average with and keep their face normal.
    EXPECT_EQ(smooth[2], plain[2]);
    EXPECT_EQ(smooth[5], plain[5]);
}

TEST(Normals, LeftoversPositionsAndNaN)
{
    std::vector<glm::vec3> points = Fold(0);
    points.push_back({3, 3, 3});
    points.push_back({4, 3, 3});
    // Eight vertices make two triangles and leave two over, which get zero normals instead of
    // reading past the end.
    const auto normals = Mesh::BuildNormals(points.data(), 8, true);
    EXPECT_EQ(normals[6], glm::vec3(0.0f));
    EXPECT_EQ(normals[7], glm::vec3(0.0f));

    // 1e-6 apart is not the same position.
    std::vector<glm::vec3> apart = Fold(30);
    // Moving vertices 3 and 4 separates both shared corners, from 1 and 0, so smoothing finds no
    // partner and changes nothing.
    apart[3].x += 1e-6f;
    apart[4].y += 1e-6f;
    EXPECT_EQ(Mesh::BuildNormals(apart.data(), 6, true), Mesh::BuildNormals(apart.data(), 6, false));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> broken = Fold(30);
    // Only the second face is broken. Its vertices 3 and 4 still coincide with 1 and 0, yet the
    // NaN must not spread into the first face's normals.
    broken[5] = {nan, 1e30f, -1e30f};
    const auto result = Mesh::BuildNormals(broken.data(), 6, true);
    EXPECT_TRUE(std::isnan(result[3].x)); // degenerate faces give NaN and join no group
    EXPECT_NEAR(glm::distance(result[0], glm::vec3(0, 0, 1)), 0.0f, 1e-6);
}

TEST(Normals, AVertexInTwoGroupsTakesTheFirstGroupsMean)
{
    // Three coincident vertices: b joins a's group (40 degrees) and c's (40 degrees), a and c
    // are 80 degrees apart. b must end with the mean of its first group, from the old normals.
    const float r = glm::radians(40.0f);
    std::vector<glm::vec3> normals{{0, 0, 1}, {0, std::sin(r), std::cos(r)}, {0, std::sin(2 * r), std::cos(2 * r)}};
    const std::vector<glm::vec3> before = normals;
    // Written by hand because these groups overlap, unlike those that FindCoplanarGroups finds for
    // the same normals below.
    const GroupList groups{{0, 1}, {1, 2}, {2}};
    AverageGroups(normals, groups);
    EXPECT_EQ(normals[0], (before[0] + before[1]) / 2.0f);
    EXPECT_EQ(normals[1], (before[0] + before[1]) / 2.0f);
    // Vertex 1 already holds its new mean when the second group is handled, so this value shows
    // that the average is taken from the old normals.
    EXPECT_EQ(normals[2], (before[1] + before[2]) / 2.0f);

    PositionMap map;
    const std::vector<glm::vec3> same(3, glm::vec3(1, 2, 3));
    FindColocatedVerts(same.data(), 3, map);
    // Three equal positions share one map entry, which makes them candidates for a single group.
    ASSERT_EQ(map.size(), 1u);
    GroupList found;
    FindCoplanarGroups(before, map, found);
    // Vertices 1 and 2 are only 40 degrees apart but are not grouped, since vertex 1 already
    // belongs to the first group and starts none of its own.
    EXPECT_EQ(found, (GroupList{{0, 1}, {2}})); // 1 joins 0's group; 2 is 80 degrees from 0
}

TEST(Normals, PositionHashSaturates)
{
    const KeyFuncs hash;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting a float beyond the integer range is undefined in C++, so huge coordinates must
    // saturate to one value and NaN must hash as zero.
    EXPECT_EQ(hash({1e30f, 0, 0}), hash({3e30f, 0, 0}));
    EXPECT_EQ(hash({nan, 0, 0}), hash({0, 0, 0}));
    // Nearby positions may share a hash; telling them apart is left to the equality test, which
    // separates even points 1e-6 apart.
    EXPECT_EQ(hash({0.12f, 0, 0}), hash({0.19f, 0, 0}));
}
