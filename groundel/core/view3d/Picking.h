#pragma once

// Picking in the 3D model view, in client pixels: what one picked entity is, the view's
// selection state, the selectable geometry of the last frame projected to the window, and the
// hit test that reads only that cache (no OpenGL, no projection on a mouse move).

#include "tvdata/geometry/Polygon.h"
#include "tvdata/geometry/Vec.h"

#include <array>
#include <vector>

class GroundelData;

namespace Groundel::View3D
{

// The kinds of a picked entity.
enum EEntityKind : int
{
    kTunnel = 0,
    kDisplacementLine = 1,
    kDisplacementPoint = 2,
    kDisplacementGrid = 3,
    kDisplacementPolyline = 4,
    kCircularExcavation = 5,
    kPolygonalExcavation = 6,
    kSpecificBuilding = 7,
    kSpecificUtility = 8,
    kPolyline = 9,
};

// One picked entity: a tunnel by its zero-based position, every other kind by its 1-based
// record number.
struct SelectedEntity
{
    int index = 0;
    int kind = 0;
    friend bool operator==(const SelectedEntity&, const SelectedEntity&) = default;
};

struct SClientPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const SClientPoint&, const SClientPoint&) = default;
};

// A projected point: client pixels (y down from the top of the client area) and window depth.
struct SScreenPoint
{
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

struct SCircleOutline
{
    SScreenPoint centre;
    std::array<SClientPoint, 13> outline{};
};

struct SPolygonOutline
{
    Tarvex::Data::CPolygon polygon{0.001};
    double depth = 0.0;
};

// The selectable geometry of the last frame drawn in the select mode. Every array but the
// tunnels' has an unused entry 0, so that a record number indexes it directly.
struct ScreenGeometryCache
{
    std::vector<std::array<SScreenPoint, 2>> tunnels;
    std::vector<std::array<SScreenPoint, 2>> displacementLines;
    std::vector<std::vector<SScreenPoint>> polylines;
    std::vector<SScreenPoint> displacementPoints;
    std::vector<SCircleOutline> circularExcavations;
    std::vector<std::array<SScreenPoint, 4>> displacementGrids;
    std::vector<SPolygonOutline> polygonalExcavations;
    std::vector<std::array<SScreenPoint, 13>> specificBuildings;
    std::vector<std::array<SScreenPoint, 2>> specificUtilities;
};

// What the hit test asks of the displacement records: whether the view draws record n of a
// displacement kind (1 lines, 2 points, 3 grids). The view answers with its own display rules.
class IDisplacementDisplay
{
public:
    virtual ~IDisplacementDisplay() = default;
    virtual bool IsDrawn(int kind, int number) const = 0;
};

// The cursor within 6 pixels of the line through a and b, beside the middle half of the
// segment. A segment that is upright (or level) on screen measures the distance across it.
bool SegmentNearPoint(const SClientPoint& cursor, const SScreenPoint& a, const SScreenPoint& b);
// The cursor inside the quadrilateral shrunk to half its area about its centroid.
bool PointInShrunkQuad(const SClientPoint& cursor, const SScreenPoint& p0, const SScreenPoint& p1,
                       const SScreenPoint& p2, const SScreenPoint& p3);
Tarvex::Data::CPolygon ShrinkPolygon(const Tarvex::Data::CPolygon& src, double f);
void ShrinkBezierCircle(const SScreenPoint& centre, const std::array<SClientPoint, 13>& in, double f,
                        std::array<SClientPoint, 13>& out);
// The closed outline of four cubic arcs through the midpoints of the sides of the quadrilateral
// a b c d and tangent to them: the inscribed circle of a square.
void EllipseBezierPoints(std::array<SClientPoint, 13>& out, const Vec2<double>& a, const Vec2<double>& b,
                         const Vec2<double>& c, const Vec2<double>& d);
// The region inside a closed Bezier outline, flattened to a polygon (16 steps per arc).
Tarvex::Data::CPolygon FlattenBezierOutline(const std::array<SClientPoint, 13>& outline);

class C3DSelection
{
public:
    std::vector<SelectedEntity> m_vecSelected;
    std::vector<SelectedEntity> m_vecHits;
    std::vector<SelectedEntity> m_vecHover;
    bool m_bHit = false;
    int m_iDragMode = 0;
    SClientPoint m_ptAnchor;
    SClientPoint m_ptCurrent;
    int m_iKindUnderTest = 0;

    // Every shown entity under the cursor, ordered by index and then kind; false without any.
    bool HitTest(const ScreenGeometryCache& cache, const SClientPoint& cursor, const GroundelData* data,
                 const IDisplacementDisplay& display);
    // A finished drag: every shown entity inside the rectangle from m_ptAnchor to m_ptCurrent
    // (window, drag mode 1) or inside, around or across it (crossing, drag mode 2) becomes the
    // selection, in the order of the kinds' steps.
    void SelectArea(const ScreenGeometryCache& cache, const GroundelData* data, const IDisplacementDisplay& display);
    void KeepHit(const SelectedEntity& e) { m_vecHits = {e}; }
    void SelectOnly(const SelectedEntity& e) { m_vecSelected = {e}; }
    void RemoveEntities(std::vector<int> indices, int kind);
    void RenumberAfterDelete(std::vector<int> indices, int kind);
    void OrderByKind();
    bool IsSelected(int index, int kind) const;
    // Emptied as the view starts: selection, hits and hover lists, hit flag and drag.
    void Reset();
};

} // namespace Groundel::View3D
