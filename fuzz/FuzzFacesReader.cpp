// The DXF 3D-face reader on arbitrary bytes, then the surface made of the faces, its resampling
// and a cut across it. A refused drawing is an answer; anything that escapes is a finding.

#include "pellar/core/geometry/ImportedGeometry.h"
#include "tvdata/model/DXF3DFace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<Tarvex::Data::CDXF3DFace> faces;
    std::string error;
    if (!Tarvex::Data::CDXF3DFace::ReadBuffer(data, size, faces, &error))
    {
        return 0;
    }
    Pellar::CImportedGeometry geometry;
    if (!geometry.ReadDxfData("faces", faces))
    {
        return 0;
    }
    (void)geometry.Simplify(geometry.m_meshes.front(), 200);
    geometry.SetCutPlane(geometry.m_dMinX, geometry.m_dMinY, geometry.m_dMaxX, geometry.m_dMaxY);
    (void)geometry.GeneratePolylines();
    return 0;
}
