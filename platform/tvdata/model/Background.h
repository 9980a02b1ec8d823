#pragma once

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// Background drawing entities taken over from drawing files, kept for display only.
class CDXFEntity : public BaseEntity
{
public:
    const std::string& GetLayer() const { return m_layer; }
    void SetLayer(const std::string& l) { m_layer = l; }
    int GetColour() const { return m_colour; }
    void SetColour(int c) { m_colour = c; }

protected:
    void WriteCommon(FileIO::CDataFile& file) const;
    void ReadCommon(const FileIO::CDataFile& file);

private:
    std::string m_layer;
    int m_colour = 0;
};

class CDXFLine : public CDXFEntity
{
public:
    static int GetVersion() { return 1; }
    [[nodiscard]] CDXFLine* Clone() const override { return new CDXFLine(*this); }
    Vec3<double> m_start;
    Vec3<double> m_end;
    void Write(FileIO::CDataFile& file) const;
    CDXFLine& Read(const FileIO::CDataFile& file);
};

class CDXFPolyline : public CDXFEntity
{
public:
    static int GetVersion() { return 1; }
    [[nodiscard]] CDXFPolyline* Clone() const override { return new CDXFPolyline(*this); }
    std::vector<Vec3<double>> m_points;
    bool m_bClosed = false;
    void Write(FileIO::CDataFile& file) const;
    CDXFPolyline& Read(const FileIO::CDataFile& file);
};

class CDXFLWPolyline : public CDXFEntity
{
public:
    static int GetVersion() { return 1; }
    [[nodiscard]] CDXFLWPolyline* Clone() const override { return new CDXFLWPolyline(*this); }
    std::vector<Vec2<double>> m_points;
    double m_elevation = 0.0;
    bool m_bClosed = false;
    void Write(FileIO::CDataFile& file) const;
    CDXFLWPolyline& Read(const FileIO::CDataFile& file);
};

class CDXFCircle : public CDXFEntity
{
public:
    static int GetVersion() { return 1; }
    [[nodiscard]] CDXFCircle* Clone() const override { return new CDXFCircle(*this); }
    Vec3<double> m_centre;
    double m_radius = 0.0;
    void Write(FileIO::CDataFile& file) const;
    CDXFCircle& Read(const FileIO::CDataFile& file);
};

// The background drawing of a model.
struct CDXFData
{
    std::vector<CDXFLine> m_lines;
    std::vector<CDXFPolyline> m_polylines;
    std::vector<CDXFLWPolyline> m_lwPolylines;
    std::vector<CDXFCircle> m_circles;

    bool IsEmpty() const { return m_lines.empty() && m_polylines.empty() && m_lwPolylines.empty() && m_circles.empty(); }
    void Empty() { *this = CDXFData(); }
};

} // namespace Tarvex::Data
