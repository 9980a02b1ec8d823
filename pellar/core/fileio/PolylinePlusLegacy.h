#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/geometry/Vec.h"

#include <string>
#include <vector>

namespace Tarvex::Data
{

// The polyline record of older data files, which carried its own displacement-point settings.
// It is only read; the legacy conversion turns it into today's records through the getters.
class CPolylinePlusLegacy
{
public:
    CPolylinePlusLegacy();
    explicit CPolylinePlusLegacy(const std::string& name);
    CPolylinePlusLegacy(const CPolylinePlusLegacy&) = default;
    CPolylinePlusLegacy(CPolylinePlusLegacy&&) noexcept = default;
    CPolylinePlusLegacy& operator=(const CPolylinePlusLegacy&) = default;
    CPolylinePlusLegacy& operator=(CPolylinePlusLegacy&&) noexcept = default;
    virtual ~CPolylinePlusLegacy();

    [[nodiscard]] virtual CPolylinePlusLegacy* Clone() const;

    static int Version() { return 3; }

    // Reads one stored record; a record version above 3 throws std::runtime_error
    // "file version error". Data-file failures propagate.
    CPolylinePlusLegacy& Read(const FileIO::CDataFile& file);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Flags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    int NumPoints() const { return static_cast<int>(m_points.size()); }
    const Vec3<double>& GetPoint(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
    const std::vector<Vec3<double>>& Points() const { return m_points; }
    void SetPoints(std::vector<Vec3<double>> points) { m_points = std::move(points); }
    // Total length along the points.
    double Length() const;

    double GetLength() const { return m_length; }
    double GetInterval() const { return m_interval; }
    int GetDispPoints() const { return m_dispPoints; }
    bool GetShow() const { return m_show; }
    bool GetLabel() const { return m_label; }

    // Extreme coordinates over all points; the record must hold at least one point
    // (std::out_of_range otherwise).
    double GetXmin() const;
    double GetYmin() const;
    double GetZmin() const;
    double GetXmax() const;
    double GetYmax() const;
    double GetZmax() const;

    // The point at a distance along the polyline and the index of its segment; -1 when the
    // distance lies beyond the polyline (or before its start) or there is no segment.
    int PointAt(double distance, Vec3<double>& point) const;

private:
    std::string m_name;
    int m_flags = 0;
    std::vector<Vec3<double>> m_points;
    bool m_show = true;
    bool m_label = false;
    double m_length = 10.0;
    double m_interval = 3.0;
    int m_dispPoints = 11;
};

} // namespace Tarvex::Data
