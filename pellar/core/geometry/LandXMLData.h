#pragma once

// Triangulated ground surfaces (TIN) read from LandXML files or from the 3D faces of a DXF
// drawing, with their plan and level bounds. Points keep the file's own coordinates.

#include "tvdata/geometry/Vec.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CDXF3DFace;
}
namespace Tv3D
{
class Context;
class Mesh;
} // namespace Tv3D

namespace Pellar
{

inline constexpr const char* kUnableToParseXml = "Unable to parse xml file";
inline constexpr const char* kNoTinSurface = "No TIN Surface found in Xml file";

class LandXMLData
{
public:
    struct ImportedMesh
    {
        std::string name;
        std::map<int, Vec3<double>> points;
        std::vector<std::array<int, 3>> faces;
    };

    // Files past these limits are refused whole.
    static constexpr std::size_t kMaxCorners = 10'000'000;
    static constexpr double kMaxCoordinate = 1e12;

    LandXMLData() = default;
    virtual ~LandXMLData() = default;
    LandXMLData(const LandXMLData&) = default;
    LandXMLData& operator=(const LandXMLData&) = default;

    // Appends the TIN surfaces of a LandXML file that have at least one usable face. On
    // failure nothing is appended and, unless quiet, the reason is shown.
    bool ReadXmlFile(const std::filesystem::path& path, bool quiet);
    // The same for a document held in memory.
    bool ReadXmlBuffer(const void* data, std::size_t size, bool quiet);
    // Appends one surface made of the faces' first three corners (points 3f, 3f + 1, 3f + 2,
    // face (3f, 3f + 2, 3f + 1)). Faces with a corner that is not finite are left out; false,
    // with nothing appended, when no face is left.
    bool ReadDxfData(const std::string& name, const std::vector<Tarvex::Data::CDXF3DFace>& faces);

    void CalculateBounds();
    glm::vec3 GetWorldCentre();
    float GetWorldRadius();
    float SuggestScale();
    bool HasData() const { return !m_meshes.empty(); }
    const std::vector<ImportedMesh>& Meshes() const { return m_meshes; }

    // The vertex list of a surface drawing: triangles (lines false: corners 0, 1, 2 of each
    // face) or edges (corners 0-1, 1-2, 2-0, or with open only the first two edges), each
    // vertex ((float)x - offset.x) * scale.x and so on. Faces naming a missing point are left
    // out; points are never added.
    static std::vector<glm::vec3> GraphicsVertices(const std::map<int, Vec3<double>>& points,
                                                   const std::vector<std::array<int, 3>>& faces,
                                                   const glm::vec3& offset, const glm::vec3& scale,
                                                   const std::array<int, 3>& order, bool lines, bool open);
    // The mesh of those vertices in one colour, lit when it holds triangles (built by Pellar's
    // window library, which brings the renderer).
    static std::shared_ptr<Tv3D::Mesh> GenerateGraphicsMesh(std::shared_ptr<Tv3D::Context> context,
                                                            const std::map<int, Vec3<double>>& points,
                                                            const std::vector<std::array<int, 3>>& faces,
                                                            const glm::vec4& colour, const glm::vec3& offset,
                                                            const glm::vec3& scale, const std::array<int, 3>& order,
                                                            bool lines, bool open);
    static std::shared_ptr<Tv3D::Mesh> GenerateGraphicsMesh(std::shared_ptr<Tv3D::Context> context,
                                                            const ImportedMesh& mesh, const glm::vec4& colour,
                                                            const glm::vec3& offset, const glm::vec3& scale,
                                                            bool lines);

    // The surface resampled on a regular plan grid of about `target` points over the
    // object's bounds; empty when the grid would have fewer than two rows or columns.
    ImportedMesh Simplify(const ImportedMesh& mesh, int target) const;

    // Whether all three corners of a face exist and are finite: the faces every use skips
    // otherwise.
    static bool FaceUsable(const ImportedMesh& mesh, const std::array<int, 3>& face);

    // The points of one surface found by id in constant time, for the passes over every face: a
    // map lookup per corner costs a walk down the tree each, which for millions of faces is most
    // of the work. Ids that run densely (as a drawing's faces number them, or a LandXML file
    // from 1) index a table; scattered ones fall back to the map. Valid while the map is
    // unchanged.
    class PointIndex
    {
    public:
        explicit PointIndex(const std::map<int, Vec3<double>>& points);
        // The point of an id; nullptr when the map lacks it.
        const Vec3<double>* Find(int id) const;
        // The corners of a face when all three exist and are finite (FaceUsable); false otherwise.
        bool Corners(const std::array<int, 3>& face, std::array<const Vec3<double>*, 3>& corners) const;

    private:
        const std::map<int, Vec3<double>>* m_points;
        long long m_first = 0;
        std::vector<const Vec3<double>*> m_table; // empty when the ids are scattered
    };

    bool m_bBoundsValid = false;
    double m_dMinX = 0.0, m_dMaxX = 0.0;
    double m_dMinY = 0.0, m_dMaxY = 0.0;
    double m_dMinZ = 0.0, m_dMaxZ = 0.0;
    double m_dSizeX = 0.0, m_dSizeY = 0.0, m_dSizeZ = 0.0;
    std::vector<ImportedMesh> m_meshes;

protected:
    // Shows a message unless quiet (through the installed geometry prompts).
    static void Tell(const char* text, bool quiet);
};

} // namespace Pellar
