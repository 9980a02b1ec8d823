#pragma once

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

class CUnit;

// Background drawing entities taken over from drawing files, kept for display only.
class CDXFEntity : public BaseEntity
{
public:
    const std::string& GetLayer() const { return m_layer; }
    void SetLayer(const std::string& l) { m_layer = l; }
    int GetColour() const { return m_colour; }
    void SetColour(int c) { m_colour = c; }
    // Bytes that are not UTF-8 become U+FFFD, so the name always saves.
    void SetLayerFromBytes(const std::string& bytes);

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
    const Vec3<double>& GetStartPoint() const { return m_start; }
    const Vec3<double>& GetEndPoint() const { return m_end; }
    void Translate(const Vec3<double>& d);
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
    const std::vector<Vec3<double>>& GetPoints() const { return m_points; }
    void Translate(const Vec3<double>& d);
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
    const std::vector<Vec2<double>>& GetPoints() const { return m_points; }
    double GetElevation() const { return m_elevation; }
    // The plan move goes to every point, the z move to the elevation.
    void Translate(const Vec3<double>& d);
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
    const Vec3<double>& GetCentre() const { return m_centre; }
    double GetDiameter() const { return 2.0 * m_radius; }
    void Translate(const Vec3<double>& d) { m_centre += d; }
    void Write(FileIO::CDataFile& file) const;
    CDXFCircle& Read(const FileIO::CDataFile& file);
};

// The background drawing of a model. Entities are numbered from 1 across the kinds: all
// lines, then all polylines, then all LW polylines, then all circles.
struct CDXFData
{
    std::vector<CDXFLine> m_lines;
    std::vector<CDXFPolyline> m_polylines;
    std::vector<CDXFLWPolyline> m_lwPolylines;
    std::vector<CDXFCircle> m_circles;

    bool IsEmpty() const { return m_lines.empty() && m_polylines.empty() && m_lwPolylines.empty() && m_circles.empty(); }
    void Empty() { *this = CDXFData(); }

    int NumLines() const { return static_cast<int>(m_lines.size()); }
    int NumPolylines() const { return static_cast<int>(m_polylines.size()); }
    int NumLWPolylines() const { return static_cast<int>(m_lwPolylines.size()); }
    int NumCircles() const { return static_cast<int>(m_circles.size()); }
    int NumTotalData() const { return NumLines() + NumPolylines() + NumLWPolylines() + NumCircles(); }
    int NumDXFData() const { return NumTotalData(); }

    // 1-based, per kind; an index out of range throws std::out_of_range.
    const CDXFLine& GetLine(int i) const { return m_lines.at(Index(i)); }
    CDXFLine& GetLine(int i) { return m_lines.at(Index(i)); }
    const CDXFPolyline& GetPolyline(int i) const { return m_polylines.at(Index(i)); }
    CDXFPolyline& GetPolyline(int i) { return m_polylines.at(Index(i)); }
    const CDXFLWPolyline& GetLWPolyline(int i) const { return m_lwPolylines.at(Index(i)); }
    CDXFLWPolyline& GetLWPolyline(int i) { return m_lwPolylines.at(Index(i)); }
    const CDXFCircle& GetCircle(int i) const { return m_circles.at(Index(i)); }
    CDXFCircle& GetCircle(int i) { return m_circles.at(Index(i)); }

    // last -1: entity `first` alone; last >= first: first to min(last, count); else nothing.
    void DeleteLine(int first, int last = -1);
    void DeletePolyline(int first, int last = -1);
    void DeleteLWPolyline(int first, int last = -1);
    void DeleteCircle(int first, int last = -1);

    // Kind of entity n of the joint numbering; all false outside 1..NumTotalData.
    bool IsLine(int n) const { return n >= 1 && n <= NumLines(); }
    bool IsPolyline(int n) const { return n > NumLines() && n <= NumLines() + NumPolylines(); }
    bool IsLWPolyline(int n) const
    {
        return n > NumLines() + NumPolylines() && n <= NumLines() + NumPolylines() + NumLWPolylines();
    }
    bool IsCircle(int n) const { return n > NumLines() + NumPolylines() + NumLWPolylines() && n <= NumTotalData(); }
    // Position of entity n within its own kind (1-based); 0 outside the numbering.
    int IndexInKind(int n) const;
    // "LINE", "POLYLINE", "LWPOLYLINE", "CIRCLE"; empty outside the numbering.
    std::string GetDXFEntityKeyword(int n) const;
    // The kind's main coordinates in the unit set's length unit with `places` decimals:
    // "(x, y, z) to (x, y, z)", "n points from (x, y, z) to (x, y, z)", "n points at z = e from
    // (x, y) to (x, y)", "centre (x, y, z), diameter d".
    std::string ShortDescription(int n, const CUnit& units, int places) const;
    // Removes entity n of the joint numbering; nothing outside it.
    void DeleteRecord(int n);

    void Translate(const Vec3<double>& d);
    // Widens min and max by every point (a circle by centre +- radius in plan); leaves them as
    // given for an empty drawing.
    void GetMinMaxXYZ(Vec3<double>& min, Vec3<double>& max) const;
    // Keeps an entity only when all its points (a circle: centre +- radius in plan) lie in the
    // closed box; returns the number removed.
    int Crop(const Vec3<double>& min, const Vec3<double>& max);

    // Appends the LINE, POLYLINE, LWPOLYLINE and CIRCLE entities of a DXF file, coordinates read
    // in the unit set's length unit, stored in metres and shifted by `offset`. The whole file is
    // read first: on any failure nothing is appended, false is returned and `error` (when given)
    // holds the reason.
    bool Import(const std::filesystem::path& path, const CUnit& units, const Vec3<double>& offset,
                std::string* error = nullptr);
    // The same for a drawing's bytes held in memory.
    bool ImportBytes(std::string_view bytes, const CUnit& units, const Vec3<double>& offset,
                     std::string* error = nullptr);
    // Appends the entities of another drawing, each kind at the end of its own list, and
    // leaves that one empty (a drawing read once, checked, then taken over).
    void Take(CDXFData& read);

    // Bounds of what a drawing may hold.
    static constexpr double kMaxCoordinate = 1e12;        // metres
    static constexpr long long kMaxVertices = 10'000'000; // in one file

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i - 1); }
};

} // namespace Tarvex::Data
