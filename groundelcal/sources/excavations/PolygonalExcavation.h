#pragma once

#include "groundelcal/sources/excavations/Excavation.h"
#include "groundelcal/sources/excavations/ExcavationCorner.h"

#include "tvdata/geometry/Polygon.h"

#include <utility>
#include <vector>

// An excavation retained by embedded walls along a closed plan polygon. Side i runs from
// vertex i to vertex i + 1 (the last side back to the first vertex); vertex i carries a base
// level and corner i, whose curves are those of side i. Vertices, base levels and corners are
// numbered from 1 in the accessors and are kept at the same length by their editors; a record
// read from a file is brought to that shape (see Read).
class CPolygonalExcavation : public CExcavation
{
public:
    static constexpr int m_iVer = 7;
    static int GetVersion() { return m_iVer; }

    CPolygonalExcavation();
    CPolygonalExcavation(const CPolygonalExcavation&) = default;
    CPolygonalExcavation& operator=(const CPolygonalExcavation&) = default;
    CPolygonalExcavation(CPolygonalExcavation&&) = default;
    CPolygonalExcavation& operator=(CPolygonalExcavation&&) = default;
    ~CPolygonalExcavation() override;

    [[nodiscard]] CPolygonalExcavation* Clone() const override { return new CPolygonalExcavation(*this); }
    CPolygonalExcavation& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;
    // Clears the outline and the base levels; the corners and the shared part stay.
    void Empty() override;

    EShape GetShape() const override { return POLYGONAL; }
    std::string GetPrefix() const override { return "PE"; }
    Vec2<double> GetCentroid() const override { return m_polygon.Centroid(); }
    double GetXMin() const override;
    double GetXMax() const override;
    double GetYMin() const override;
    double GetYMax() const override;
    double GetZMin() const override { return GetMinBaseLevel(); }
    double GetZMax() const override { return GetSurfaceLevel(); }
    // The smallest and largest base levels; 0 for an excavation without levels.
    double GetMinBaseLevel() const override;
    double GetMaxBaseLevel() const override;
    // Strictly inside the outline in plan (not on a side) and strictly above the lowest base
    // level; never for a disabled excavation.
    bool IsPointInExcavation(const Vec3<double>& point) const override;
    void PointMovementsAndStrains(const GroundelData& model, int stage, int number, const Vec3<double>& point,
                                  double* movement, double* strain) const override;

    // ---- vertices
    bool CoordExists(int i) const { return i >= 1 && i <= NumCoords(); }
    int NumCoords() const { return m_polygon.NumPoint(); }
    int GetNumEdges() const { return NumCoords(); }
    // Throws std::out_of_range for a vertex that does not exist.
    Vec2<double> GetCoord(int i) const;
    // Vertex i; i = count + 1 appends, other numbers are ignored.
    void SetCoord(int i, const Vec2<double>& point);
    // Inserts n vertices at (0, 0) before vertex i.
    void InsertCoord(int i, int n);
    // end -1 deletes vertex `first` alone; otherwise the vertices from `first` up to, but not
    // including, `end`.
    void DeleteCoord(int first, int end);
    const Tarvex::Data::CPolygon& GetPolygon() const { return m_polygon; }
    void SetPolygon(const Tarvex::Data::CPolygon& polygon) { m_polygon = polygon; }
    // Side i, from vertex i to the next one.
    Tarvex::Data::CEdge GetEdge(int i) const { return m_polygon.Edge(i - 1); }

    // ---- base levels
    bool BaseLevelExists(int i) const { return i >= 1 && i <= NumBaseLevels(); }
    int NumBaseLevels() const { return static_cast<int>(m_baseLevels.size()); }
    // Throws std::out_of_range for a level that does not exist.
    double GetBaseLevel(int i) const;
    const std::vector<double>& GetBaseLevels() const { return m_baseLevels; }
    // Grows the list with zeros up to i when it is shorter.
    void SetBaseLevel(int i, double level);
    void SetBaseLevels(const std::vector<double>& levels) { m_baseLevels = levels; }
    // n zeros before level i.
    void InsertBaseLevel(int i, int n);
    void InsertBaseLevel(int i, double level);
    // last -1 deletes `first` alone; otherwise `first` to `last` inclusive, cut at the end.
    void DeleteBaseLevel(int first, int last);

    // ---- corners
    bool ExcavationCornerExists(int i) const { return i >= 1 && i <= NumExcavationCorners(); }
    int NumExcavationCorners() const { return static_cast<int>(m_corners.size()); }
    // Throw std::out_of_range for a corner that does not exist.
    CExcavationCorner GetExcavationCorner(int i) const;
    const CExcavationCorner& GetExcavationCornerRef(int i) const;
    const std::vector<CExcavationCorner>& GetExcavationCorners() const { return m_corners; }
    // Grows the list with default corners up to i when it is shorter.
    void SetExcavationCorner(int i, const CExcavationCorner& corner);
    void SetExcavationCorners(const std::vector<CExcavationCorner>& corners) { m_corners = corners; }
    // n default corners before corner i.
    void InsertExcavationCorner(int i, int n);
    void InsertExcavationCorner(int i, const CExcavationCorner& corner);
    // As DeleteBaseLevel: `last` inclusive.
    void DeleteExcavationCorner(int first, int last);

    // Reverses the vertices and the base levels of an anticlockwise outline (the corners stay).
    void NumberClockwise();
    // The 0-based vertices at which the outline turns against its own sense.
    bool GetReEntrantCorners(std::vector<int>& corners) const;
    // The 1-based numbers of the re-entrant vertices whose corners are stiffened.
    bool GetStiffenedReEntrantCorners(std::vector<int>& corners) const;
    // The angle in degrees outside the excavation at the vertex where side a is followed by
    // side b; below 180 at a re-entrant vertex.
    static double calcExteriorAngle(const Vec2<double>& a, const Vec2<double>& b, bool clockwise);

private:
    CPolygonalExcavation& ReadOldStyleExcavation(const Tarvex::FileIO::CDataFile& file, int version);
    void ReadJsonLists(const Tarvex::FileIO::CDataFile& file, int version);
    void ReadBinaryLists(const Tarvex::FileIO::CDataFile& file, int version);
    void MatchListsToOutline();
    // The smallest and the largest corner of the outline's extent.
    std::pair<Vec2<double>, Vec2<double>> Extent() const;

    Tarvex::Data::CPolygon m_polygon{0.001};
    std::vector<double> m_baseLevels;
    std::vector<CExcavationCorner> m_corners;
};
