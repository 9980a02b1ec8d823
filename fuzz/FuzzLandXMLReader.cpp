// The LandXML surface reader on arbitrary bytes, then every use of what it read: bounds, the
// drawing's vertices, grid resampling and a cut across the middle. A refused file is an
// answer; anything that escapes (an exception, a crash, a sanitizer report, a large
// allocation, a hang) is a finding.

#include "pellar/core/geometry/ImportedGeometry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Pellar::CImportedGeometry geometry;
    if (!geometry.ReadXmlBuffer(data, size, true))
    {
        return 0;
    }
    for (const auto& mesh : geometry.m_meshes)
    {
        (void)Pellar::LandXMLData::GraphicsVertices(mesh.points, mesh.faces, geometry.GetWorldCentre(),
                                                    glm::vec3(geometry.SuggestScale()), {0, 1, 2}, true, false);
        (void)geometry.Simplify(mesh, 200);
    }
    geometry.SetCutPlane(geometry.m_dMinX, (geometry.m_dMinY + geometry.m_dMaxY) / 2, geometry.m_dMaxX,
                         (geometry.m_dMinY + geometry.m_dMaxY) / 2);
    (void)geometry.CheckCutPlane();
    (void)geometry.GeneratePolylines();
    return 0;
}
