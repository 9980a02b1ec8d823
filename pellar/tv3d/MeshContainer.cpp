/*
 * Orders a scene's meshes for drawing and computes vertex normals, both spread over TBB worker
 * threads. Sort gives each mesh a key built from transparency, shader rank and distance, and Draw
 * then walks the sorted list. Normals start as one flat normal per triangle; smoothing collects
 * vertices at the same position, splits them into groups by angle and averages each group. The
 * smoothing steps pass a position map and then a group list along, so they must run in that order.
 */
#include "pellar/tv3d/MeshContainer.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_for_each.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <mutex>

namespace Tv3D
{

void MeshContainer::Draw(const std::shared_ptr<Context>& ctx, bool pick) const
{
    for (const auto& mesh : meshes)
        Context::DrawMesh(ctx, mesh, pick);
}

void MeshContainer::Sort(const std::shared_ptr<Context>& ctx)
{
    Camera& cam = *ctx->camera;
    const glm::vec3 eye = cam.eye;
    cam.GetViewMatrix();
    const glm::vec3 target = cam.target;
    // A point far behind the eye on the line of sight. Distance to it grows almost purely with
    // depth, so meshes off to the side are not ranked as farther away.
    const glm::vec3 far = eye + 100.0f * (eye - target);
    // Bodies run concurrently, one per list element, so an Update override must not touch
    // unguarded shared state or expect a current GL context on its thread.
    tbb::parallel_for_each(meshes.begin(), meshes.end(), [&](const std::shared_ptr<Mesh>& mesh) {
        const glm::vec3 c = mesh->GetCentre();
        mesh->SetEyeDistance(glm::distance(c, eye));
        const float side = mesh->IsTransparent() ? 1.0f : -1.0f;
        const float d = side * glm::distance(c, far);
        // Keys sort in descending order, so a higher rank draws earlier. An opaque mesh of rank 1
        // at distance 500 gets 10000 + 1000000 - 500 = 1009500; a transparent one of rank 0 there
        // gets 500. Ranks stay apart while distances differ by less than 10000.
        int base = mesh->HasShader(0) ? mesh->GetShader(0)->rank * 10000 : 100000;
        if (!mesh->IsTransparent())
            base += 1000000;
        float key = static_cast<float>(base) + d;
        // A mesh without a usable centre (no vertices, NaN positions) must not break the
        // ordering the sort relies on: it goes last.
        if (std::isnan(key))
            key = -std::numeric_limits<float>::infinity();
        mesh->SetSortKey(key);
        mesh->Update(ctx);
    });
    tbb::parallel_sort(meshes.begin(), meshes.end(),
                       [](const std::shared_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
                           return a->GetSortKey() > b->GetSortKey();
                       });
}

// Only picks the bucket; the map still compares positions exactly. 1.23 and 1.24 both quantise to
// 12 yet remain separate entries, while 0.0 and -0.0 are equal and hash alike.
std::size_t KeyFuncs::operator()(const glm::vec3& p) const
{
    const std::hash<int> h;
    const float k = static_cast<float>(scale);
    return h(SaturatingInt(k * p.y)) ^ h(SaturatingInt(k * p.x)) ^ h(SaturatingInt(k * p.z));
}

std::vector<glm::vec3> Mesh::BuildNormals(const glm::vec3* vertices, int count, bool smooth)
{
    std::vector<glm::vec3> normals(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
    // Vertices left over after the last whole triangle keep a zero normal: of 7 vertices, index 6
    // does.
    const int triangles = count / 3;
    tbb::parallel_for(tbb::blocked_range<int>(0, std::max(triangles, 0)), [&](const tbb::blocked_range<int>& range) {
        for (int t = range.begin(); t != range.end(); ++t)
        {
            const glm::vec3& a = vertices[3 * t];
            // Counter-clockwise triangles face the viewer: (0,0,0), (1,0,0), (0,1,0) gives
            // (0,0,1). A triangle without area normalises a zero vector and yields NaN.
            const glm::vec3 n = glm::normalize(glm::cross(a - vertices[3 * t + 1], a - vertices[3 * t + 2]));
            normals[3 * t] = normals[3 * t + 1] = normals[3 * t + 2] = n;
        }
    });
    if (smooth)
        SmoothNormals(vertices, count, normals);
    return normals;
}

void SmoothNormals(const glm::vec3* vertices, int count, std::vector<glm::vec3>& normals)
{
    PositionMap map;
    FindColocatedVerts(vertices, count, map);
    GroupList groups;
    FindCoplanarGroups(normals, map, groups);
    AverageGroups(normals, groups);
}

void FindColocatedVerts(const glm::vec3* vertices, int count, PositionMap& map)
{
    std::mutex mutex;
    tbb::parallel_for(0, std::max(count, 0), [&](int i) {
        // The map may rehash on insertion, so every insertion is serialised.
        const std::lock_guard<std::mutex> lock(mutex);
        map[vertices[i]].push_back(i);
    });
}

void FindCoplanarGroups(const std::vector<glm::vec3>& normals, const PositionMap& map, GroupList& groups)
{
    struct LocalGroup
    {
        glm::vec3 representative;
        std::vector<int> indices;
    };
    std::mutex mutex;
    tbb::parallel_for_each(map.begin(), map.end(), [&](const PositionMap::value_type& entry) {
        // Index order within an entry depends on scheduling; sorting it makes the grouping
        // (and which group a vertex keeps) the same on every run.
        std::vector<int> order = entry.second;
        std::sort(order.begin(), order.end());
        std::vector<LocalGroup> local;
        for (const int a : order)
        {
            bool joined = false;
            // There is no break, so a vertex joins every group whose first normal lies within 45
            // degrees (0.7853982 radians). Normals at 0, 60 and 30 degrees, in index order, form
            // two groups, and the third vertex is in both. The clamp keeps rounding from pushing
            // the dot product outside the domain of acos.
            for (LocalGroup& g : local)
                if (std::acos(std::clamp(glm::dot(normals[a], g.representative), -1.0f, 1.0f)) < 0.7853982f)
                {
                    g.indices.push_back(a);
                    joined = true;
                }
            if (!joined)
                local.push_back({normals[a], {a}});
        }
        const std::lock_guard<std::mutex> lock(mutex);
        // An entry's groups are appended under one lock, so their relative order holds however
        // entries interleave; AverageGroups relies on that to choose the first.
        for (const LocalGroup& g : local)
            groups.push_back(g.indices);
    });
}

void AverageGroups(std::vector<glm::vec3>& normals, const GroupList& groups)
{
    // A vertex may belong to several groups: it takes the mean of the first one only, and all
    // means are taken from the normals as they were before any is written.
    const std::vector<glm::vec3> before = normals;
    const std::vector<const std::vector<int>*> list = [&] {
        std::vector<const std::vector<int>*> pointers;
        for (const auto& g : groups)
            pointers.push_back(&g);
        return pointers;
    }();
    std::vector<std::atomic<int>> owner(normals.size());
    for (auto& o : owner)
        o.store(INT_MAX, std::memory_order_relaxed);
    const int groupCount = static_cast<int>(list.size());
    tbb::parallel_for(0, groupCount, [&](int g) {
        for (const int i : *list[g])
        {
            int current = owner[i].load();
            // Lowers the owner to the smallest group index using the vertex. A failed exchange
            // reloads current, and the loop ends once a smaller index is stored.
            while (g < current && !owner[i].compare_exchange_weak(current, g))
            {
            }
        }
    });
    // Starts only after all owners are final, so each normal has a single writer. Members owned
    // elsewhere still count towards the mean, which is not renormalised.
    tbb::parallel_for(0, groupCount, [&](int g) {
        const std::vector<int>& members = *list[g];
        glm::vec3 sum(0.0f);
        for (const int i : members)
            sum += before[i];
        const glm::vec3 mean = sum / static_cast<float>(members.size());
        for (const int i : members)
            if (owner[i].load() == g)
                normals[i] = mean;
    });
}

} // namespace Tv3D
