#pragma once

#include "tvdata/geometry/Vec.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Tarvex::Data
{

// A 3DFACE entity of a DXF drawing: three or four corners in the drawing's own coordinates,
// in the order the drawing gives them.
class CDXF3DFace
{
public:
    CDXF3DFace() = default;
    explicit CDXF3DFace(std::vector<Vec3<double>> points) : m_points(std::move(points)) {}

    const std::vector<Vec3<double>>& GetPoints() const { return m_points; }
    void SetPoints(std::vector<Vec3<double>> points) { m_points = std::move(points); }

    // Drawings past these limits are refused whole rather than read in part.
    static constexpr long long kMaxCorners = 10'000'000;
    static constexpr double kMaxCoordinate = 1e12;

    // The 3D faces of a DXF file (blocks inserted face by face), appended to `faces` only when
    // the whole file reads. False with the reason in `error` otherwise; the reason names the
    // file.
    static bool ReadFile(const std::filesystem::path& path, std::vector<CDXF3DFace>& faces, std::string* error);
    // The same for a drawing held in memory.
    static bool ReadBuffer(const void* data, std::size_t size, std::vector<CDXF3DFace>& faces, std::string* error);

private:
    std::vector<Vec3<double>> m_points;
};

} // namespace Tarvex::Data
