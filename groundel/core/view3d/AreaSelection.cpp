/*
 * Selects records of the 3D view with a dragged screen rectangle. SelectArea builds a CArea from
 * the anchor and current points, walks the cached screen geometry kind by kind, and appends the
 * index and kind of each displayed record that passes the test for its shape. In window mode a
 * shape has to lie within the rectangle; in crossing mode, drag mode 2, an overlap is enough,
 * though single points must be inside in both modes.
 */
#include "groundel/core/view3d/Picking.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/geometry/PolygonOps.h"

#include <algorithm>

namespace Groundel::View3D
{

namespace
{

using Tarvex::Data::CPolygon;

// The records that both the model and the cache hold.
int CommonSelectable(int count, std::size_t cached, bool oneBased)
{
    // A one-based cache leaves slot 0 out of use, so 5 slots serve records 1 to 4. An empty one
    // gives -1, which the clamp below turns into 0.
    const int usable = static_cast<int>(cached) - (oneBased ? 1 : 0);
    return std::max(0, std::min(count, usable));
}

class CArea
{
public:
    // Sorted bounds make the tests independent of the drag direction; m_rect takes the corners in
    // order around the rectangle, so that its edges do not cross.
    CArea(const SClientPoint& a, const SClientPoint& b, bool crossing)
        : m_x1(std::min(a.x, b.x)), m_x2(std::max(a.x, b.x)), m_y1(std::min(a.y, b.y)), m_y2(std::max(a.y, b.y)),
          m_crossing(crossing)
    {
        m_rect.AddPoint({static_cast<double>(a.x), static_cast<double>(a.y)});
        m_rect.AddPoint({static_cast<double>(a.x), static_cast<double>(b.y)});
        m_rect.AddPoint({static_cast<double>(b.x), static_cast<double>(b.y)});
        m_rect.AddPoint({static_cast<double>(b.x), static_cast<double>(a.y)});
    }

    // Strict on all sides: a point on the border is outside, and a rectangle without width or
    // height contains nothing.
    bool Inside(double x, double y) const { return m_x1 < x && x < m_x2 && m_y1 < y && y < m_y2; }

    bool Segment(const SScreenPoint& a, const SScreenPoint& b) const
    {
        // The rectangle is convex, so two inside ends put the whole segment inside. Otherwise
        // crossing mode still accepts a segment that meets the border, even with both ends
        // outside.
        if (Inside(a.x, a.y) && Inside(b.x, b.y))
        {
            return true;
        }
        return m_crossing && Tarvex::Data::LineIntersect(m_rect, {a.x, a.y}, {b.x, b.y});
    }

    // Crossing mode needs one passing segment, window mode needs all of them. Fewer than two
    // points give no segment and fail in both modes.
    bool Polyline(const std::vector<SScreenPoint>& points) const
    {
        for (std::size_t k = 1; k < points.size(); ++k)
        {
            const bool passes = Segment(points[k - 1], points[k]);
            if (m_crossing && passes)
            {
                return true;
            }
            if (!m_crossing && !passes)
            {
                return false;
            }
        }
        return !m_crossing && points.size() >= 2;
    }

    bool Polygon(const CPolygon& entity) const
    {
        if (entity.NumPoint() < 3)
        {
            return false;
        }
        if (Degenerate())
        {
            // A rectangle with no area, such as a click, selects a polygon that contains its
            // corner of smallest coordinates, and only in crossing mode.
            return m_crossing && entity.PointInside(Vec2<double>(m_x1, m_y1), true);
        }
        if (Tarvex::Data::PolygonInside(m_rect, entity))
        {
            return true;
        }
        if (!m_crossing)
        {
            return false;
        }
        // The same test with its arguments swapped covers a rectangle drawn wholly within a large
        // polygon, where no edges meet.
        if (Tarvex::Data::PolygonInside(entity, m_rect))
        {
            return true;
        }
        for (int i = 0; i < entity.NumPoint(); ++i)
        {
            const Vec2<double>& a = entity.Point(i);
            // The modulo closes the outline: with 4 points, point 3 pairs with point 0.
            const Vec2<double>& b = entity.Point((i + 1) % entity.NumPoint());
            if (Tarvex::Data::LineIntersect(m_rect, a, b))
            {
                return true;
            }
        }
        return false;
    }

    // The corners must come in order around the outline, since they become polygon edges in the
    // order given.
    bool Quad(const SScreenPoint& p0, const SScreenPoint& p1, const SScreenPoint& p2, const SScreenPoint& p3) const
    {
        CPolygon e(0.001);
        for (const SScreenPoint* p : {&p0, &p1, &p2, &p3})
        {
            e.AddPoint({p->x, p->y});
        }
        return Polygon(e);
    }

    // The circle as its flattened outline: in window mode every outline point lies inside,
    // in crossing mode the outline and the rectangle overlap.
    bool Circle(const SCircleOutline& circle) const
    {
        const CPolygon outline = FlattenBezierOutline(circle.outline);
        if (outline.NumPoint() < 3)
        {
            return false;
        }
        if (!m_crossing)
        {
            for (int i = 0; i < outline.NumPoint(); ++i)
            {
                // The bounds themselves count as inside here, unlike in Inside, so a circle that
                // just touches the border still passes; the final test rejects a rectangle without
                // area.
                if (!(m_x1 <= outline.Point(i).x && outline.Point(i).x <= m_x2 && m_y1 <= outline.Point(i).y &&
                      outline.Point(i).y <= m_y2))
                {
                    return false;
                }
            }
            return m_x1 < m_x2 && m_y1 < m_y2;
        }
        return Polygon(outline);
    }

private:
    bool Degenerate() const { return m_x1 == m_x2 || m_y1 == m_y2; }

    double m_x1, m_x2, m_y1, m_y2;
    bool m_crossing;
    CPolygon m_rect{0.001};
};

} // namespace

void C3DSelection::SelectArea(const ScreenGeometryCache& cache, const GroundelData* data,
                              const IDisplacementDisplay& display)
{
    // Cleared before the early return, so a call without data or drag leaves an empty selection.
    m_vecSelected.clear();
    if (!data || m_iDragMode == 0)
    {
        return;
    }
    const GroundelData& m = *data;
    const CArea area(m_ptAnchor, m_ptCurrent, m_iDragMode == 2);
    // step has to run before each loop, because add stamps the entry with whatever kind is
    // current.
    const auto step = [this](int kind) { m_iKindUnderTest = kind; };
    const auto add = [this](int index) { m_vecSelected.push_back({index, m_iKindUnderTest}); };

    step(kDisplacementPoint);
    for (int i = 1, n = CommonSelectable(m.NumDisplacementPoints(false), cache.displacementPoints.size(), true); i <= n; ++i)
    {
        const SScreenPoint& p = cache.displacementPoints[static_cast<std::size_t>(i)];
        if (display.IsDrawn(kDisplacementPoint, i) && area.Inside(p.x, p.y))
        {
            add(i);
        }
    }
    step(kDisplacementLine);
    for (int i = 1, n = CommonSelectable(m.NumDisplacementLines(false), cache.displacementLines.size(), true); i <= n; ++i)
    {
        const auto& ends = cache.displacementLines[static_cast<std::size_t>(i)];
        if (display.IsDrawn(kDisplacementLine, i) && area.Segment(ends[0], ends[1]))
        {
            add(i);
        }
    }
    step(kDisplacementGrid);
    for (int i = 1, n = CommonSelectable(m.NumDisplacementGrids(false), cache.displacementGrids.size(), true); i <= n; ++i)
    {
        const auto& c = cache.displacementGrids[static_cast<std::size_t>(i)];
        if (display.IsDrawn(kDisplacementGrid, i) && area.Quad(c[0], c[1], c[2], c[3]))
        {
            add(i);
        }
    }
    step(kCircularExcavation);
    for (int i = 1, n = CommonSelectable(m.NumCircularExcavations(), cache.circularExcavations.size(), true); i <= n; ++i)
    {
        // The visibility getter counts from 0 while the cache and the stored index count from 1,
        // hence i - 1.
        if (m.GetCircularExcavationVisibility(i - 1) && area.Circle(cache.circularExcavations[static_cast<std::size_t>(i)]))
        {
            add(i);
        }
    }
    step(kPolygonalExcavation);
    for (int i = 1, n = CommonSelectable(m.NumPolygonalExcavations(), cache.polygonalExcavations.size(), true); i <= n; ++i)
    {
        if (m.GetPolygonalExcavationVisibility(i - 1) &&
            area.Polygon(cache.polygonalExcavations[static_cast<std::size_t>(i)].polygon))
        {
            add(i);
        }
    }
    step(kTunnel);
    // Tunnels count from 0 throughout: cache slot, visibility and stored index.
    for (int i = 0, n = CommonSelectable(m.NumTunnels(), cache.tunnels.size(), false); i < n; ++i)
    {
        const auto& ends = cache.tunnels[static_cast<std::size_t>(i)];
        if (m.GetTunnelVisibility(i) && area.Segment(ends[0], ends[1]))
        {
            add(i);
        }
    }
    step(kSpecificBuilding);
    for (int i = 1, n = CommonSelectable(m.NumSpecificBuildings(), cache.specificBuildings.size(), true); i <= n; ++i)
    {
        const auto& p = cache.specificBuildings[static_cast<std::size_t>(i)];
        if (m.GetSpecificBuildingVisibility(i - 1) && area.Quad(p[0], p[5], p[7], p[12]))
        {
            add(i);
        }
    }
    step(kSpecificUtility);
    for (int i = 1, n = CommonSelectable(m.NumSpecificUtilities(), cache.specificUtilities.size(), true); i <= n; ++i)
    {
        const auto& ends = cache.specificUtilities[static_cast<std::size_t>(i)];
        if (m.GetSpecificUtilityVisibility(i - 1) && area.Segment(ends[0], ends[1]))
        {
            add(i);
        }
    }
    step(kPolyline);
    for (int i = 1, n = CommonSelectable(m.NumPolylines(), cache.polylines.size(), true); i <= n; ++i)
    {
        const auto& points = cache.polylines[static_cast<std::size_t>(i)];
        if (m.GetPolyline(i).GetShow() && points.size() >= 2 && area.Polyline(points))
        {
            add(i);
        }
    }
}

} // namespace Groundel::View3D
