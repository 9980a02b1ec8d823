#pragma once

#include "tvdata/geometry/Vec.h"

#include <limits>
#include <string>
#include <vector>

namespace Tarvex::Data
{

class CUnit;

// A straight line in space.
class CLine3
{
public:
    CLine3() = default;
    CLine3(const Vec3<double>& start, const Vec3<double>& end) : m_start(start), m_end(end) {}

    const Vec3<double>& Start() const { return m_start; }
    const Vec3<double>& End() const { return m_end; }
    void SetStart(const Vec3<double>& p) { m_start = p; }
    void SetEnd(const Vec3<double>& p) { m_end = p; }
    Vec3<double> Vector() const { return m_end - m_start; }
    double Length() const { return Vector().Length(); }
    double PlanLength() const { return Vector().PlanLength(); }

private:
    Vec3<double> m_start;
    Vec3<double> m_end;
};

// An open polyline of points in space. Vertices are 0-based; segment k (1-based) runs from
// vertex k - 1 to vertex k. Chainages (distances along the polyline) are measured in plan,
// the way lengths along plan polylines are quoted, so Len(false) is the chainage of the end.
class CPolyline
{
public:
    CPolyline() = default;
    explicit CPolyline(const std::vector<Vec3<double>>& points) : m_points(points) {}
    // A named polyline; the flags are kept for the callers that pass them and mean nothing yet.
    CPolyline(const std::string& name, int flags) : m_name(name) { (void)flags; }

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    int NumPoint() const { return static_cast<int>(m_points.size()); }
    const Vec3<double>& Point(int i) const { return m_points[static_cast<std::size_t>(i)]; }
    Vec3<double>& Point(int i) { return m_points[static_cast<std::size_t>(i)]; }
    const std::vector<Vec3<double>>& Points() const { return m_points; }
    void SetPoints(const std::vector<Vec3<double>>& points) { m_points = points; }
    // Replaces vertex i; i equal to the count appends. False for any other index.
    bool SetPoint(int i, const Vec3<double>& p);
    void AddPoint(const Vec3<double>& p) { m_points.push_back(p); }
    // Inserts `count` copies of p before vertex `pos`.
    void InsertPoint(int pos, int count, const Vec3<double>& p = Vec3<double>());
    // Removes `count` vertices from `pos`; -1 removes to the end.
    void DeletePoint(int pos, int count);
    void Empty() { m_points.clear(); }

    // The neighbours of vertex i (i - 1 and i + 1; the caller keeps i inside) and its plan
    // position.
    const Vec3<double>& Previous(int i) const { return Point(i - 1); }
    const Vec3<double>& Next(int i) const { return Point(i + 1); }
    Vec2<double> Point2D(int i) const { return Point(i).Plan(); }
    // Drops each vertex that repeats the one before it (bRemoveRepeats), compared in space or,
    // without b3D, in plan. Returns the number dropped.
    int TidyPoly(bool bRemoveRepeats, bool b3D);

    // Length in plan (b3D false) or in space (b3D true).
    double Len(bool b3D) const;
    int NumSegments() const { return m_points.empty() ? 0 : NumPoint() - 1; }
    // Plan length of segment k (1-based): the chainage that segment k spans.
    double SegmentLength(int k) const { return SegmentLength2D(k); }
    double SegmentLength2D(int k) const;
    double SegmentLength3D(int k) const;

    // The point at a chainage, interpolated linearly in x, y and z. Returns the 0-based
    // vertex that starts the segment holding the chainage (the later segment at an inner
    // vertex, the last segment at the end), or -1 when the chainage lies before the start or
    // beyond the end; `point` is then left as it was. A one-point polyline answers chainage 0
    // with its vertex and 0.
    int PointAt(double chainage, Vec3<double>& point) const;

    // 1-based number of the segment holding a chainage. A chainage within `tolerance` past an
    // inner vertex still belongs to the segment that ends there. -1 when the chainage lies more
    // than the tolerance outside the polyline or the polyline has no segment.
    int Segment(double chainage, double tolerance) const;

    // The point at a chainage moved sideways in plan by `offset`: positive to the left of the
    // direction of increasing chainage, negative to the right. The direction is that of the
    // segment Segment(chainage, tolerance) names. NaN coordinates when the chainage is outside.
    Vec3<double> GetPointOffsetFromPolyline(double chainage, double offset, double tolerance) const;

    // Extent of the part between two chainages: the points at both chainages and every
    // vertex more than `tolerance` inside. NaN when the part is not on the polyline.
    double GetXmin(double start, double end, double tolerance) const;
    double GetYmin(double start, double end, double tolerance) const;
    double GetZmin(double start, double end, double tolerance) const;
    double GetXmax(double start, double end, double tolerance) const;
    double GetYmax(double start, double end, double tolerance) const;
    double GetZmax(double start, double end, double tolerance) const;

    // The points as text in the current length unit, one group per point: "(x, y, z) (x, y, z)"
    // with the list separator between the coordinates, each written with `sigFigs` significant
    // figures.
    std::string Description(const CUnit& units, int sigFigs) const;
    // Reads a text of Description's form (any amount of blank space; an empty text gives no
    // points). False, and the points unchanged, when the text is not of that form or holds a
    // number that is not finite.
    bool SetDescription(const std::string& text, const CUnit& units);

    // Chainage of every vertex (vertex 0 at 0).
    std::vector<double> Chainages() const;

    // The points only: the name is a label.
    bool operator==(const CPolyline& o) const { return m_points == o.m_points; }

protected:
    std::vector<Vec3<double>> PartPoints(double start, double end, double tolerance) const;

    std::vector<Vec3<double>> m_points;
    std::string m_name;
};

} // namespace Tarvex::Data
