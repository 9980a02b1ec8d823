#pragma once

#include "tvdata/geometry/Vec.h"

#include <vector>

namespace Tarvex::Data
{

// One side of a polygon, from Start() to End().
class CEdge
{
public:
    CEdge() = default;
    CEdge(const Vec2<double>& start, const Vec2<double>& end) : m_start(start), m_end(end) {}

    const Vec2<double>& Start() const { return m_start; }
    const Vec2<double>& End() const { return m_end; }
    void SetStart(const Vec2<double>& p) { m_start = p; }
    void SetEnd(const Vec2<double>& p) { m_end = p; }
    Vec2<double> Middle() const { return (m_start + m_end) * 0.5; }
    Vec2<double> Vector() const { return m_end - m_start; }
    double Length() const { return (m_end - m_start).Length(); }
    // (0, 0) for an edge of zero length.
    Vec2<double> UnitVector() const;

private:
    Vec2<double> m_start;
    Vec2<double> m_end;
};

// A closed plan polygon; vertex indices are 0-based and the last vertex joins the first.
// The tolerance decides when points coincide or lie on an edge.
class CPolygon
{
public:
    explicit CPolygon(double tolerance = 0.001);
    CPolygon(const std::vector<Vec2<double>>& points, double tolerance);
    // `count` vertices at (0, 0), to be placed with SetPoint.
    CPolygon(int count, double tolerance);

    double Tolerance() const { return m_tolerance; }
    void SetTolerance(double t) { m_tolerance = t; }

    int NumPoint() const { return static_cast<int>(m_points.size()); }
    const Vec2<double>& Point(int i) const { return m_points[static_cast<std::size_t>(i)]; }
    Vec2<double>& Point(int i) { return m_points[static_cast<std::size_t>(i)]; }
    const std::vector<Vec2<double>>& Points() const { return m_points; }
    // Replaces vertex i; i equal to the count appends. Returns false for any other index.
    bool SetPoint(int i, const Vec2<double>& p);
    void AddPoint(const Vec2<double>& p) { m_points.push_back(p); }
    // Inserts `count` vertices at (0, 0) before vertex `pos` (pos == count appends).
    void InsertPoint(int pos, int count);
    // Removes `count` vertices from `pos`; count -1 removes to the end. Out-of-range parts
    // are ignored.
    void DeletePoint(int pos, int count);
    void Empty() { m_points.clear(); }

    // Side i from vertex i to vertex i + 1 (the last side closes the polygon).
    CEdge Edge(int i) const;

    double Area() const;        // signed: positive anticlockwise
    double Perimeter() const;
    bool IsClockwise() const { return Area() < 0.0; }
    Vec2<double> Centroid() const; // of the area; the vertex mean for a polygon without area
    void MinMax(Vec2<double>& min, Vec2<double>& max) const;

    // Whether p lies within the tolerance of some side.
    bool PointOnEdge(const Vec2<double>& p) const;
    template <class V>
    bool PointOnEdge(const V& p) const
    {
        return PointOnEdge(Vec2<double>(p.x, p.y));
    }
    // Whether p lies inside; a point on a side counts as inside only with bIncludeBoundary.
    bool PointInside(const Vec2<double>& p, bool bIncludeBoundary) const;
    template <class V>
    bool PointInside(const V& p, bool bIncludeBoundary) const
    {
        return PointInside(Vec2<double>(p.x, p.y), bIncludeBoundary);
    }

    // No turn goes against the polygon's own sense (straight vertices are allowed).
    bool IsConvex() const;
    // Index of the first vertex within the tolerance of p in both x and y; -1 when none.
    int PointExist(const Vec2<double>& p) const;
    // The 0-based vertices at which the outline turns against its own sense, ascending.
    std::vector<int> ReEntrantCorners() const;
    // Drops every vertex that coincides (within the tolerance) with the one before it,
    // the first vertex counting as following the last. Returns the number removed.
    int RemoveCoincident();
    void Reverse();
    // Readies the outline for containment and crossing tests: drops coincident vertices and,
    // with bAnticlockwise, turns it anticlockwise. Throws std::invalid_argument when no area
    // is left (fewer than three vertices, a coordinate that is not finite, or all in a line).
    void MakeConforming(bool bAnticlockwise);

private:
    double Turn(int i) const; // cross product of the sides meeting at vertex i

    std::vector<Vec2<double>> m_points;
    double m_tolerance;
};

// Union of two polygons, counted: NumPoly is 2 when they are apart and 1 when they touch,
// cross or one holds the other.
class CIntersect
{
public:
    explicit CIntersect(double tolerance = 0.001) : m_tolerance(tolerance) {}
    CIntersect(const CPolygon& a, const CPolygon& b, double tolerance);

    int NumPoly(const CPolygon& a, const CPolygon& b) const;
    int NumPoly() const { return m_numPoly; }

private:
    double m_tolerance;
    int m_numPoly = 0;
};

} // namespace Tarvex::Data
