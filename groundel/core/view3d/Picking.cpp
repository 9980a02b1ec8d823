/*
 * Finds the shown records under the cursor from the screen geometry cached at the last frame, and
 * maintains the list of selected entities. HitTest goes through the kinds in turn, limits each
 * loop to records that model and cache share, asks the model or the display whether the record is
 * shown, and applies a segment, box or shrunk-region test. Its hits are sorted into m_vecHits;
 * m_vecSelected is left alone. After records are deleted, RemoveEntities has to run before
 * RenumberAfterDelete, so that the numbers left in the selection still name the same records.
 */
#include "groundel/core/view3d/Picking.h"

#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Groundel::View3D
{

namespace
{

constexpr double kNearLine = 6.0;
constexpr double kBezierK = 0.2761423749154;

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Records that both the model and the cache hold: a record added or deleted since the last
// frame is left out until the next one.
int Common(int records, std::size_t entries, bool entryZero)
{
    // The unused entry 0 is no record. With 5 records and 5 entries the result is 4; an empty
    // cache gives -1 here, which the lower bound of 0 below turns into a loop that does not run.
    const int cached = static_cast<int>(entries) - (entryZero ? 1 : 0);
    return std::max(0, std::min(records, cached));
}

} // namespace

bool SegmentNearPoint(const SClientPoint& cursor, const SScreenPoint& a, const SScreenPoint& b)
{
    const double cx = cursor.x;
    const double cy = cursor.y;
    const double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    {
        return false;
    }
    const double qx0 = (3.0 * x0 + x1) * 0.25, qx1 = (3.0 * x1 + x0) * 0.25;
    const double qy0 = (3.0 * y0 + y1) * 0.25, qy1 = (3.0 * y1 + y0) * 0.25;
    // An upright segment has no gradient and a level one no height: the middle half is then
    // taken along the segment only, and the distance is measured straight across it.
    if (x0 == x1)
    {
        // A segment whose two ends coincide has no direction and gives no hit.
        return y0 != y1 && Between(cy, qy0, qy1) && std::abs(cx - x0) <= kNearLine;
    }
    if (y0 == y1)
    {
        return Between(cx, qx0, qx1) && std::abs(cy - y0) <= kNearLine;
    }
    if (!Between(cx, qx0, qx1) || !Between(cy, qy0, qy1))
    {
        return false;
    }
    const double m = (y1 - y0) / (x1 - x0);
    // Distance from the cursor to the line through both ends. From (0, 0) to (100, 100) the cursor
    // (50, 56) is 6 / sqrt(2) = 4.2 away and hits, while (50, 60) is 7.1 away and misses.
    const double d = std::abs(y0 - m * x0 + (m * cx - cy)) / std::sqrt(m * m + 1.0);
    return d <= kNearLine;
}

Tarvex::Data::CPolygon ShrinkPolygon(const Tarvex::Data::CPolygon& src, double f)
{
    // The factor f is a ratio of areas, so lengths scale by its root: 0.5 turns a 100 by 100
    // square into one of about 70.7 by 70.7. The weighted sum below keeps the centroid in place.
    const double a = std::sqrt(f);
    const Vec2<double> c = src.Centroid();
    Tarvex::Data::CPolygon out(0.001);
    for (int i = 0; i < src.NumPoint(); ++i)
    {
        out.AddPoint(src.Point(i) * a + c * (1.0 - a));
    }
    return out;
}

bool PointInShrunkQuad(const SClientPoint& cursor, const SScreenPoint& p0, const SScreenPoint& p1,
                       const SScreenPoint& p2, const SScreenPoint& p3)
{
    Tarvex::Data::CPolygon quad(0.001);
    for (const SScreenPoint* p : {&p0, &p1, &p2, &p3})
    {
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
        {
            return false;
        }
        quad.AddPoint({p->x, p->y});
    }
    return ShrinkPolygon(quad, 0.5).PointInside(Vec2<double>(cursor.x, cursor.y), true);
}

void ShrinkBezierCircle(const SScreenPoint& centre, const std::array<SClientPoint, 13>& in, double f,
                        std::array<SClientPoint, 13>& out)
{
    // Scaling the control points about the centre scales the whole curve, so the arcs need not be
    // evaluated first. As above, f is an area ratio.
    const double a = std::sqrt(f);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        out[i] = {static_cast<int>(std::trunc(in[i].x * a + (1.0 - a) * centre.x)),
                  static_cast<int>(std::trunc(in[i].y * a + (1.0 - a) * centre.y))};
    }
}

void EllipseBezierPoints(std::array<SClientPoint, 13>& out, const Vec2<double>& a, const Vec2<double>& b,
                         const Vec2<double>& c, const Vec2<double>& d)
{
    const auto side = [](const Vec2<double>& u, const Vec2<double>& v)
    {
        const Vec2<double> mid(std::trunc((u.x + v.x) / 2.0), std::trunc((u.y + v.y) / 2.0));
        const Vec2<double> vec(std::trunc(v.x - u.x) * kBezierK, std::trunc(v.y - u.y) * kBezierK);
        const auto point = [](const Vec2<double>& p)
        { return SClientPoint{static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))}; };
        return std::array<SClientPoint, 3>{point(mid - vec), point(mid), point(mid + vec)};
    };
    const auto ab = side(a, b), bc = side(b, c), cd = side(c, d), da = side(d, a);
    // The outline starts and ends at the midpoint of side a b, which closes it. Between two
    // midpoints lie the forward handle of one side and the backward handle of the next, so the
    // corners must be passed in order round the shape.
    out = {ab[1], ab[2], bc[0], bc[1], bc[2], cd[0], cd[1], cd[2], da[0], da[1], da[2], ab[0], ab[1]};
}

Tarvex::Data::CPolygon FlattenBezierOutline(const std::array<SClientPoint, 13>& o)
{
    Tarvex::Data::CPolygon polygon(0.001);
    constexpr int kSteps = 16;
    for (int arc = 0; arc < 4; ++arc)
    {
        const SClientPoint& p0 = o[static_cast<std::size_t>(3 * arc)];
        const SClientPoint& p1 = o[static_cast<std::size_t>(3 * arc + 1)];
        const SClientPoint& p2 = o[static_cast<std::size_t>(3 * arc + 2)];
        const SClientPoint& p3 = o[static_cast<std::size_t>(3 * arc + 3)];
        // The point at t = 1 is left out because it is the next arc's first point, and the last
        // arc ends where the first began. Four arcs give 64 points.
        for (int s = 0; s < kSteps; ++s)
        {
            const double t = static_cast<double>(s) / kSteps;
            const double u = 1.0 - t;
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            polygon.AddPoint({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                              w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
        }
    }
    return polygon;
}

bool C3DSelection::HitTest(const ScreenGeometryCache& cache, const SClientPoint& cursor, const GroundelData* data,
                           const IDisplacementDisplay& display)
{
    m_vecHits.clear();
    if (!data)
    {
        return false;
    }
    m_bHit = false;
    const GroundelData& m = *data;
    const auto add = [this](int index, int kind) { m_vecHits.push_back({index, kind}); };

    for (int i = 1, n = Common(m.NumDisplacementLines(false), cache.displacementLines.size(), true); i <= n; ++i)
    {
        const auto& ends = cache.displacementLines[static_cast<std::size_t>(i)];
        if (display.IsDrawn(kDisplacementLine, i) && SegmentNearPoint(cursor, ends[0], ends[1]))
        {
            add(i, kDisplacementLine);
        }
    }
    for (int i = 1, n = Common(m.NumDisplacementPoints(false), cache.displacementPoints.size(), true); i <= n; ++i)
    {
        const SScreenPoint& p = cache.displacementPoints[static_cast<std::size_t>(i)];
        // A projected coordinate that is not finite fails these comparisons, so the point needs no
        // check of its own.
        if (display.IsDrawn(kDisplacementPoint, i) && std::abs(cursor.x - p.x) <= 5.0 &&
            std::abs(cursor.y - p.y) <= 5.0)
        {
            add(i, kDisplacementPoint);
        }
    }
    for (int i = 1, n = Common(m.NumDisplacementGrids(false), cache.displacementGrids.size(), true); i <= n; ++i)
    {
        const auto& c = cache.displacementGrids[static_cast<std::size_t>(i)];
        if (display.IsDrawn(kDisplacementGrid, i) && PointInShrunkQuad(cursor, c[0], c[1], c[2], c[3]))
        {
            add(i, kDisplacementGrid);
        }
    }
    try
    {
        for (int i = 1, n = Common(m.NumPolygonalExcavations(), cache.polygonalExcavations.size(), true); i <= n;
             ++i)
        {
            const auto& outline = cache.polygonalExcavations[static_cast<std::size_t>(i)].polygon;
            if (m.GetPolygonalExcavationVisibility(i - 1) && outline.NumPoint() > 0 &&
                ShrinkPolygon(outline, 0.5).PointInside(Vec2<double>(cursor.x, cursor.y), true))
            {
                add(i, kPolygonalExcavation);
            }
        }
    }
    catch (const std::exception&)
    {
        // A broken outline ends this kind only; the others are still tested.
    }
    for (int i = 1, n = Common(m.NumCircularExcavations(), cache.circularExcavations.size(), true); i <= n; ++i)
    {
        const SCircleOutline& circle = cache.circularExcavations[static_cast<std::size_t>(i)];
        if (!m.GetCircularExcavationVisibility(i - 1))
        {
            continue;
        }
        std::array<SClientPoint, 13> inner{};
        ShrinkBezierCircle(circle.centre, circle.outline, 0.5, inner);
        if (FlattenBezierOutline(inner).PointInside(Vec2<double>(cursor.x, cursor.y), true))
        {
            add(i, kCircularExcavation);
        }
    }
    for (int i = 0, n = Common(m.NumTunnels(), cache.tunnels.size(), false); i < n; ++i)
    {
        const auto& ends = cache.tunnels[static_cast<std::size_t>(i)];
        if (m.GetTunnelVisibility(i) && SegmentNearPoint(cursor, ends[0], ends[1]))
        {
            add(i, kTunnel);
        }
    }
    for (int i = 1, n = Common(m.NumSpecificBuildings(), cache.specificBuildings.size(), true); i <= n; ++i)
    {
        const auto& p = cache.specificBuildings[static_cast<std::size_t>(i)];
        if (m.GetSpecificBuildingVisibility(i - 1) && PointInShrunkQuad(cursor, p[0], p[5], p[7], p[12]))
        {
            add(i, kSpecificBuilding);
        }
    }
    for (int i = 1, n = Common(m.NumSpecificUtilities(), cache.specificUtilities.size(), true); i <= n; ++i)
    {
        const auto& ends = cache.specificUtilities[static_cast<std::size_t>(i)];
        if (m.GetSpecificUtilityVisibility(i - 1) && SegmentNearPoint(cursor, ends[0], ends[1]))
        {
            add(i, kSpecificUtility);
        }
    }
    for (int i = 1, n = Common(m.NumPolylines(), cache.polylines.size(), true); i <= n; ++i)
    {
        const auto& points = cache.polylines[static_cast<std::size_t>(i)];
        if (!m.GetPolyline(i).GetShow() || points.size() < 2)
        {
            continue;
        }
        for (std::size_t j = 0; j + 1 < points.size(); ++j)
        {
            // One near segment is enough; going on could list the same polyline more than once.
            if (SegmentNearPoint(cursor, points[j], points[j + 1]))
            {
                add(i, kPolyline);
                break;
            }
        }
    }
    if (m_vecHits.empty())
    {
        return false;
    }
    // Sorting by index first makes the list independent of the order of the tests above. Tunnels
    // count from 0 and the other kinds from 1, so a hit on the first tunnel comes before all
    // others.
    std::stable_sort(m_vecHits.begin(), m_vecHits.end(), [](const SelectedEntity& a, const SelectedEntity& b)
                     { return a.index != b.index ? a.index < b.index : a.kind < b.kind; });
    m_bHit = true;
    return true;
}

void C3DSelection::RemoveEntities(std::vector<int> indices, int kind)
{
    // Number and kind must both match, as the same number occurs in several kinds. A record that
    // is not selected is skipped.
    for (const int index : indices)
    {
        const auto found = std::find(m_vecSelected.begin(), m_vecSelected.end(), SelectedEntity{index, kind});
        if (found != m_vecSelected.end())
        {
            m_vecSelected.erase(found);
        }
    }
}

// The numbers must be ascending, since the list is walked from its end, highest first. Deleting 2
// and 5 takes a selected 6 to 5 and then to 4; walked from the front it would become 5, no longer
// exceed 5 and stay there. An entry for a deleted record must already be gone, or it would end up
// naming another record.
void C3DSelection::RenumberAfterDelete(std::vector<int> indices, int kind)
{
    for (auto deleted = indices.rbegin(); deleted != indices.rend(); ++deleted)
    {
        for (SelectedEntity& e : m_vecSelected)
        {
            if (e.kind == kind && e.index > *deleted)
            {
                --e.index;
            }
        }
    }
}

// Kind comes before index here, the reverse of the order HitTest gives its hits.
void C3DSelection::OrderByKind()
{
    std::stable_sort(m_vecSelected.begin(), m_vecSelected.end(), [](const SelectedEntity& a, const SelectedEntity& b)
                     { return a.kind != b.kind ? a.kind < b.kind : a.index < b.index; });
}

bool C3DSelection::IsSelected(int index, int kind) const
{
    return std::find(m_vecSelected.begin(), m_vecSelected.end(), SelectedEntity{index, kind}) != m_vecSelected.end();
}

void C3DSelection::Reset()
{
    m_vecSelected.clear();
    m_vecHits.clear();
    m_vecHover.clear();
    m_bHit = false;
    m_iDragMode = 0;
}

} // namespace Groundel::View3D
