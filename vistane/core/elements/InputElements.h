#pragma once

// What the 3D view keeps while the user draws a new record with the mouse: the corners of a
// grid, the points of a polyline and the vertices of a polygonal excavation. Plain values;
// the refusals reach the user through the prompt service.

#include "tvdata/geometry/Polygon.h"
#include "tvdata/geometry/Vec.h"

#include <vector>

namespace Tarvex
{

// A screen point in client pixels.
struct CPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

// The two flags every element starts with.
class CInputElementFlags
{
public:
    void SetDrawMode(bool b) { m_bDrawMode = b; }
    bool IsDrawMode() const { return m_bDrawMode; }
    void SetToBeErased(bool b) { m_bToBeErased = b; }
    bool ToBeErased() const { return m_bToBeErased; }

protected:
    void ClearFlags() { m_bDrawMode = m_bToBeErased = false; }

private:
    bool m_bDrawMode = false;
    bool m_bToBeErased = false;
};

class CGridElement : public CInputElementFlags
{
public:
    CGridElement();
    void Default() { ClearFlags(); }

    void SetModelFirstPoint(const Vec3<double>& p) { m_first = p; }
    Vec3<double> GetModelFirstPoint() const { return m_first; }
    void SetModelSecondPoint(const Vec3<double>& p) { m_second = p; }
    Vec3<double> GetModelSecondPoint() const { return m_second; }
    void SetModelThirdPoint(const Vec3<double>& p) { m_third = p; }
    Vec3<double> GetModelThirdPoint() const { return m_third; }
    void SetModelFourthPoint(const Vec3<double>& p) { m_fourth = p; }
    Vec3<double> GetModelFourthPoint() const { return m_fourth; }
    void SetScreenFirstPoint(const CPoint& p) { m_screenFirst = p; }
    CPoint GetScreenFirstPoint() const { return m_screenFirst; }
    void SetScreenThirdPoint(const CPoint& p) { m_screenThird = p; }
    CPoint GetScreenThirdPoint() const { return m_screenThird; }

private:
    Vec3<double> m_first;
    CPoint m_screenFirst;
    Vec3<double> m_second;
    Vec3<double> m_third;
    CPoint m_screenThird;
    Vec3<double> m_fourth;
};

// Points in plan with a level each; a second pick on a point removes it again when toggling.
class CPickedPoints
{
public:
    // False when the point is refused as a duplicate (the user is told).
    bool AddPoint(const Vec3<double>& p, bool toggle);
    int NumPoint() const { return m_points.NumPoint(); }
    bool Point(int i, Vec3<double>& out) const;
    Vec3<double> Point3D(int i) const;
    double GetSurfaceLevel() const { return m_levels.front(); }
    const Data::CPolygon& GetPolygon() const { return m_points; }

protected:
    void Clear();
    void RemoveAt(int i);
    void InsertAt(int i, const Vec2<double>& p, double level);

    Data::CPolygon m_points{0.001};
    std::vector<double> m_levels;
};

class CMultipleLinesElement : public CInputElementFlags, public CPickedPoints
{
public:
    CMultipleLinesElement();
    // Empties the points; the rubber-band end points stay as they were.
    void Default();
    void DeletePoint(int i);
    using CPickedPoints::Point;
    CPoint Point(int i) const;

    void SetStartVPoint(const Vec3<double>& p) { m_startV = p; }
    Vec3<double> GetStartVPoint() const { return m_startV; }
    void SetEndVPoint(const Vec3<double>& p) { m_endV = p; }
    Vec3<double> GetEndVPoint() const { return m_endV; }
    void SetEraseStart(const CPoint& p) { m_eraseStart = p; }
    CPoint GetEraseStart() const { return m_eraseStart; }
    void SetEraseEnd(const CPoint& p) { m_eraseEnd = p; }
    CPoint GetEraseEnd() const { return m_eraseEnd; }

private:
    Vec3<double> m_startV;
    Vec3<double> m_endV;
    CPoint m_eraseStart{-1, -1};
    CPoint m_eraseEnd{-1, -1};
};

class CPolygonalElement : public CInputElementFlags, public CPickedPoints
{
public:
    void Default();
    // Refused (and put back, the user told) when the outline left would not be convex.
    void DeletePoint(int i);
    void RemovePoint(int i);
    bool IsReentrant() const { return !m_points.IsConvex(); }
    using CPickedPoints::Point;
    const Vec2<double> Point(int i) const { return m_points.Point(i); }
    const std::vector<double>& GetBaseLevels() const { return m_levels; }
    // The excavation's default base levels: 10 below each vertex.
    std::vector<double> GetBaseLevelVector() const;

private:
    std::vector<double> m_values;
};

} // namespace Tarvex
