// Surface meshes for the 3D scene: the renderer's half of LandXMLData.

#include "pellar/core/geometry/LandXMLData.h"
#include "pellar/tv3d/Mesh.h"

namespace Pellar
{

// GraphicsVertices turns the indexed faces into a plain vertex list, for lines or for filled
// faces, and the builder makes the mesh from that. A null result means there was nothing to draw,
// so callers have to test for it.
std::shared_ptr<Tv3D::Mesh> LandXMLData::GenerateGraphicsMesh(std::shared_ptr<Tv3D::Context> context,
                                                               const std::map<int, Vec3<double>>& points,
                                                               const std::vector<std::array<int, 3>>& faces,
                                                               const glm::vec4& colour, const glm::vec3& offset,
                                                               const glm::vec3& scale, const std::array<int, 3>& order,
                                                               bool lines, bool open)
{
    const std::vector<glm::vec3> vertices = GraphicsVertices(points, faces, offset, scale, order, lines, open);
    if (vertices.empty())
    {
        return nullptr; // nothing to draw; the renderer refuses a mesh without vertices
    }
    Tv3D::MeshBuilder builder(std::move(context));
    builder.SetDrawMode(lines ? 1 : 4).SetVertices(vertices).SetColour(colour);
    // Normals are generated only for filled faces; a line mesh is built without them.
    if (!lines)
    {
        builder.GenerateNormals(false);
    }
    return builder.Build();
}

// Shorthand for a whole imported surface: it keeps the coordinates in the order 0, 1, 2, passes
// false for open and leaves the rest, including the null result, to the overload above.
std::shared_ptr<Tv3D::Mesh> LandXMLData::GenerateGraphicsMesh(std::shared_ptr<Tv3D::Context> context,
                                                               const ImportedMesh& mesh, const glm::vec4& colour,
                                                               const glm::vec3& offset, const glm::vec3& scale,
                                                               bool lines)
{
    return GenerateGraphicsMesh(std::move(context), mesh.points, mesh.faces, colour, offset, scale, {0, 1, 2}, lines,
                                false);
}

} // namespace Pellar
