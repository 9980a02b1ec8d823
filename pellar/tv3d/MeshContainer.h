#pragma once

#include <glm/glm.hpp>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tv3D
{

class Context;
class Mesh;

// The meshes of one scene in drawing order.
class MeshContainer
{
public:
    void Draw(const std::shared_ptr<Context>& ctx, bool pick) const;
    // Opaque meshes first (by shader rank, nearest first), transparent ones last (farthest first).
    void Sort(const std::shared_ptr<Context>& ctx);

    std::vector<std::shared_ptr<Mesh>> meshes;
};

// Hash of a position quantised to 0.1 units; equal positions always share a bucket.
struct KeyFuncs
{
    float tolerance = 0.1f;
    int scale = 10;
    std::size_t operator()(const glm::vec3& p) const;
};

using PositionMap = std::unordered_map<glm::vec3, std::vector<int>, KeyFuncs>;
using GroupList = std::list<std::vector<int>>;

void SmoothNormals(const glm::vec3* vertices, int count, std::vector<glm::vec3>& normals);
void FindColocatedVerts(const glm::vec3* vertices, int count, PositionMap& map);
void FindCoplanarGroups(const std::vector<glm::vec3>& normals, const PositionMap& map, GroupList& groups);
void AverageGroups(std::vector<glm::vec3>& normals, const GroupList& groups);

} // namespace Tv3D
