/*
 * Collects the clicks of entry mode into shapes: points gather in the element of the current mode
 * until the shape is complete, and a creator method then receives them. Release starts or extends
 * a shape, DoubleClick finishes those with a free number of points, and Escape steps back. For
 * lines and grids the element's draw mode tells whether the first click has been made; the circle
 * uses m_bCircleCentreSet. m_vecLastPoint is shared between modes, so a half-entered shape has to
 * be finished or reset before clicks of another mode arrive.
 */
#include "groundel/core/view3d/InputPointer.h"

#include "groundel/core/view3d/InputGeometry.h"
#include "groundel/core/view3d/InputModes.h"

#include <cmath>

namespace Groundel::View3D
{

namespace
{

// Straight-line distance in pixels, so a limit of 2.0 is a circle around the first click: an
// offset of (1, 1) gives 1.41 and counts as the same spot, (2, 1) gives 2.24 and does not.
double ClientDistance(const SClientPoint& a, const SClientPoint& b)
{
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

} // namespace

// The stored circle centre and last point keep their old values; m_bCircleCentreSet, not the
// centre itself, decides whether the next click is a first one.
void CPointerInput::ResetInputElements()
{
    m_lineElement.Default();
    m_gridElement.Default();
    m_polygonElement.Default();
    m_tunnelElement.Default();
    m_polylineElement.Default();
    m_bCircleCentreSet = false;
    m_bCircleRubberBand = false;
}

// Null for modes without a multiple-lines element, such as the polygon, grid and circle, so a
// caller with an arbitrary mode must test the result. Escape can dereference it because it asks
// for the tunnel and polyline modes alone.
Tarvex::CMultipleLinesElement* CPointerInput::LinesElement(int mode)
{
    switch (mode)
    {
    case kModeTunnel: return &m_tunnelElement;
    case kModePolyline: return &m_polylineElement;
    case kModeDisplacementLine: return &m_lineElement;
    default: return nullptr;
    }
}

int CPointerInput::FindInputVertex(int elementKind, const SClientPoint& cursor, const ClientProjector& toClient) const
{
    // The casts give the branches one common pointer type, which two different element classes
    // would not have by themselves. A kind other than 0, 6 or 9 ends as -1, the same answer as no
    // vertex nearby.
    const Tarvex::CPickedPoints* element = elementKind == 0   ? static_cast<const Tarvex::CPickedPoints*>(&m_tunnelElement)
                                           : elementKind == 6 ? static_cast<const Tarvex::CPickedPoints*>(&m_polygonElement)
                                           : elementKind == 9 ? static_cast<const Tarvex::CPickedPoints*>(&m_polylineElement)
                                                              : nullptr;
    if (!element)
    {
        return -1;
    }
    // Projected in element order, so the index found here is also the element's own and can go
    // straight to DeletePoint.
    std::vector<SClientPoint> vertices;
    for (int i = 0; i < element->NumPoint(); ++i)
    {
        vertices.push_back(toClient(element->Point3D(i)));
    }
    // The qualifier reaches the free function; the bare name would find this member instead.
    return View3D::FindInputVertex(vertices, cursor);
}

// The kind must belong to the element passed: FindInputVertex looks its element up by kind, and
// the index it returns is then deleted from this one.
EReleaseEffect CPointerInput::ReleaseMultipleLines(Tarvex::CMultipleLinesElement& element, int kind,
                                                   const SRelease& r, const ClientProjector& toClient)
{
    const Vec3<double>& p = *r.point;
    // The first click ignores Shift, as there is no vertex to remove yet.
    if (!element.IsDrawMode())
    {
        m_vecLastPoint = p;
        element.SetStartVPoint(p);
        element.AddPoint(p, false);
        element.SetDrawMode(true);
        return EReleaseEffect::BaseOnly;
    }
    m_vecCurrentPoint = p;
    // Shift away from any vertex also gives -1, and the click then adds a point like a plain one.
    const int vertex = r.shift ? FindInputVertex(kind, r.client, toClient) : -1;
    if (vertex >= 0)
    {
        element.DeletePoint(vertex);
        if (element.NumPoint() > 0)
        {
            // Reread after each removal: with A, B and C entered, removing C makes B the last
            // point, while removing A leaves C.
            m_vecLastPoint = element.Point3D(element.NumPoint() - 1);
        }
        else
        {
            element.SetToBeErased(false);
        }
    }
    else if (element.AddPoint(p, false))
    {
        // Moves on only when the element takes the point; after a refused one the next segment
        // still starts from the old vertex.
        m_vecLastPoint = p;
    }
    // Removing the only vertex turns draw mode off, so the next release is treated as a first
    // click again.
    element.SetDrawMode(element.NumPoint() > 0);
    if (element.NumPoint() > 0)
    {
        element.SetStartVPoint(m_vecLastPoint);
    }
    return EReleaseEffect::Redraw;
}

EReleaseEffect CPointerInput::Release(const SRelease& r, const ClientProjector& toClient, CEntityCreator& creator)
{
    // Modes that place an entity on a line or polyline need no plane point; a click beside
    // every line or polyline does nothing.
    const auto place = [](int record, auto create)
    {
        if (record <= 0)
        {
            return EReleaseEffect::BaseOnly;
        }
        create(record);
        return EReleaseEffect::Redraw;
    };
    // This switch has to come before the test of r.point: these modes work from the record hit,
    // even when the pointer's ray missed the plane.
    switch (r.mode)
    {
    case kModeDisplacementPolyline:
        return place(r.hitPolyline, [&](int k) { creator.CreateDisplacementPolyline(k); });
    case kModeSpecificBuilding: return place(r.hitLine, [&](int k) { creator.CreateSpecificBuilding(k); });
    case kModeSpecificUtility: return place(r.hitLine, [&](int k) { creator.CreateSpecificUtility(k); });
    case kModeGenericUtility: return place(r.hitPolyline, [&](int k) { creator.CreateGenericUtility(k); });
    case kModeGenericBuilding: return place(r.hitPolyline, [&](int k) { creator.CreateGenericBuilding(k); });
    case kModeRailTrack: return place(r.hitPolyline, [&](int k) { creator.CreateRailTrack(k); });
    default: break;
    }
    // A click whose ray misses the construction plane enters nothing.
    if (!r.point)
    {
        return EReleaseEffect::BaseOnly;
    }
    const Vec3<double>& p = *r.point;
    switch (r.mode)
    {
    case kModeTunnel: return ReleaseMultipleLines(m_tunnelElement, 0, r, toClient);
    case kModePolyline: return ReleaseMultipleLines(m_polylineElement, 9, r, toClient);
    case kModeDisplacementLine:
        if (!m_lineElement.IsDrawMode())
        {
            m_vecLastPoint = p;
            m_lineElement.SetStartVPoint(p);
            m_lineElement.SetDrawMode(true);
            return EReleaseEffect::BaseOnly;
        }
        m_vecCurrentPoint = p;
        // The ends come from m_vecLastPoint and this click, not from the element, which is emptied
        // afterwards so that the next release starts a new line.
        creator.CreateDisplacementLine(m_vecLastPoint, p);
        m_lineElement.Default();
        return EReleaseEffect::Redraw;
    case kModeDisplacementPoint: creator.CreateDisplacementPoint(p); return EReleaseEffect::Redraw;
    case kModeDisplacementGrid:
        if (!m_gridElement.IsDrawMode())
        {
            m_vecLastPoint = p;
            m_gridElement.SetModelFirstPoint(p);
            m_gridElement.SetDrawMode(true);
            return EReleaseEffect::BaseOnly;
        }
        // The first corner is projected anew for the comparison. Within 2 pixels of it draw mode
        // stays on, so the corner stands and the grid waits for another click.
        if (ClientDistance(r.client, toClient(m_gridElement.GetModelFirstPoint())) <= 2.0)
        {
            return EReleaseEffect::BaseOnly;
        }
        m_vecCurrentPoint = p;
        // The creator is given only the element, so the opposite corner must be stored in it
        // before the call.
        m_gridElement.SetModelThirdPoint(p);
        m_gridElement.SetDrawMode(false);
        creator.CreateDisplacementGrid(m_gridElement);
        return EReleaseEffect::Redraw;
    case kModePolygonalExcavation:
    {
        // The polygon has no special first click: a release adds or removes a corner, and nothing
        // is created before DoubleClick.
        m_vecCurrentPoint = p;
        const int vertex = r.shift ? FindInputVertex(6, r.client, toClient) : -1;
        if (vertex >= 0)
        {
            m_polygonElement.DeletePoint(vertex);
        }
        else
        {
            m_polygonElement.AddPoint(p, false);
        }
        return EReleaseEffect::Redraw;
    }
    case kModeCircularExcavation:
        if (!m_bCircleCentreSet)
        {
            m_vecLastPoint = p;
            m_vecCircleCentre = p;
            m_bCircleCentreSet = true;
            return EReleaseEffect::BaseOnly;
        }
        // Cleared before the distance test, so a second click within 2 pixels drops the centre,
        // unlike the grid's first corner, and the click after that sets a new one.
        m_bCircleCentreSet = false;
        if (ClientDistance(r.client, toClient(m_vecCircleCentre)) <= 2.0)
        {
            m_bCircleRubberBand = false;
            return EReleaseEffect::BaseOnly;
        }
        m_vecCurrentPoint = p;
        m_vecCircleRim = p;
        creator.CreateCircularExcavation(m_vecCircleCentre, m_vecCircleRim);
        m_bCircleRubberBand = false;
        return EReleaseEffect::Redraw;
    default: return EReleaseEffect::BaseOnly;
    }
}

// With too few points the element is left alone and the entry can go on: a polygon of 2 corners
// gives false, one of 3 is created.
bool CPointerInput::DoubleClick(int mode, CEntityCreator& creator)
{
    if (mode == kModePolygonalExcavation && m_polygonElement.NumPoint() > 2)
    {
        creator.CreatePolygonalExcavation(m_polygonElement);
        return true;
    }
    if (mode == kModeTunnel && m_tunnelElement.NumPoint() > 1)
    {
        creator.CreateTunnels(m_tunnelElement);
        return true;
    }
    if (mode == kModePolyline && m_polylineElement.NumPoint() > 1)
    {
        creator.CreatePolyline(m_polylineElement);
        return true;
    }
    return false;
}

// The point counts in these texts repeat the limits tested in DoubleClick (more than 1, more than
// 2), so the two have to change together.
std::string EntryHint(int mode)
{
    const auto path = [](const std::string& what)
    {
        return "Click to add points; double-click to finish the " + what +
               " (2 points or more). Shift+click removes a point, Esc the last one.";
    };
    switch (mode)
    {
    case kModeTunnel: return path("tunnel");
    case kModePolyline: return path("polyline");
    case kModePolygonalExcavation:
        return "Click to add corners; double-click to finish the excavation (3 corners or more), or right-click > "
               "Add Excavation. Shift+click removes a corner, Esc clears them.";
    case kModeDisplacementLine: return "Click the start of the line, then its end.";
    case kModeDisplacementPoint: return "Click to place a displacement point.";
    case kModeDisplacementGrid: return "Click one corner of the grid, then the opposite corner.";
    case kModeCircularExcavation: return "Click the centre of the excavation, then a point on its rim.";
    case kModeDisplacementPolyline: return "Click a polyline to place displacement locations along it.";
    case kModeSpecificBuilding: return "Click a displacement line to place a building on it.";
    case kModeSpecificUtility: return "Click a displacement line to place a utility on it.";
    case kModeGenericUtility: return "Click a polyline to place a generic utility on it.";
    case kModeGenericBuilding: return "Click a polyline to place a generic building on it.";
    case kModeRailTrack: return "Click a polyline to place a rail track on it.";
    default: return {};
    }
}

// A tunnel or polyline loses its last point only; the line, grid, circle and polygon are dropped
// whole.
bool CPointerInput::Escape(int mode)
{
    switch (mode)
    {
    case kModeTunnel:
    case kModePolyline:
    {
        Tarvex::CMultipleLinesElement& e = *LinesElement(mode);
        if (e.NumPoint() > 0)
        {
            // Off until it is known whether a point remains. From A and B it comes back on with A
            // as the start; from A alone it stays off, so the next release begins a new shape.
            e.SetDrawMode(false);
            e.DeletePoint(e.NumPoint() - 1);
            if (e.NumPoint() > 0)
            {
                m_vecLastPoint = e.Point3D(e.NumPoint() - 1);
                e.SetStartVPoint(m_vecLastPoint);
                e.SetDrawMode(true);
            }
            else
            {
                e.SetToBeErased(false);
            }
        }
        return true;
    }
    case kModeDisplacementLine: m_lineElement.Default(); return true;
    case kModeDisplacementGrid: m_gridElement.Default(); return true;
    case kModeCircularExcavation:
        m_bCircleCentreSet = false;
        m_bCircleRubberBand = false;
        return true;
    case kModePolygonalExcavation: m_polygonElement.Default(); return true;
    default: return false;
    }
}

} // namespace Groundel::View3D
