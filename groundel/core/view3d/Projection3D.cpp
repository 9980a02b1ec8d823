/*
 * Projects the outline points of the model's entities to client pixels and stores them in the
 * screen-geometry cache for picking. Each function handles one kind of entity and writes one
 * container of the cache, so none depends on another having run. Containers are resized, not
 * rebuilt, so an entry that a function passes over keeps its earlier content. Tunnels sit at their
 * model number less one, while the other kinds sit at their model number and leave entry 0 unused.
 */
#include "groundel/core/view3d/Projection3D.h"

#include "groundel/core/view3d/SceneRules.h"
#include "groundelcal/model/GroundelData.h"

#include <limits>

namespace Groundel::View3D
{

void ProjectTunnels(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.tunnels.resize(static_cast<std::size_t>(m.NumTunnels()));
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        const GeoTunnel& t = m.GetTunnel(i);
        // Tunnel numbers start at 1 but this container starts at 0, so tunnel 3 goes to entry 2.
        // Code that turns an entry back into a tunnel number must add the one.
        cache.tunnels[static_cast<std::size_t>(i - 1)] = {
            project({t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1()}),
            project({t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2()})};
    }
}

void ProjectDisplacementLines(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    const int n = m.NumDisplacementLines(false);
    // One entry more than there are lines makes a line's number its index: three lines need four
    // entries.
    cache.displacementLines.resize(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i)
    {
        const auto& line = m.GetDisplacementLine(i);
        cache.displacementLines[static_cast<std::size_t>(i)] = {project(line.GetStart()), project(line.GetEnd())};
    }
}

void ProjectDisplacementPoints(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    const int n = m.NumDisplacementPoints(false);
    cache.displacementPoints.resize(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i)
    {
        cache.displacementPoints[static_cast<std::size_t>(i)] = project(m.GetDisplacementPoint(i).GetPoint());
    }
}

void ProjectPolylines(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.polylines.resize(static_cast<std::size_t>(m.NumPolylines() + 1));
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        const Tarvex::Data::CPolylinePlus& p = m.GetPolyline(i);
        std::vector<SScreenPoint>& out = cache.polylines[static_cast<std::size_t>(i)];
        // The entry may still hold the previous frame's points, and push_back would add the new
        // ones behind them.
        out.clear();
        for (int j = 0; j < p.NumPoint(); ++j)
        {
            out.push_back(project(p.Point(j)));
        }
    }
}

void ProjectCircularExcavations(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.circularExcavations.resize(static_cast<std::size_t>(m.NumCircularExcavations() + 1));
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        const CCircularExcavation& e = m.GetCircularExcavation(i);
        const Vec2<double> c = e.GetCentre();
        const double r = e.GetDiameter() / 2.0;
        const double z = e.GetSurfaceLevel();
        SCircleOutline& entry = cache.circularExcavations[static_cast<std::size_t>(i)];
        entry.centre = project({c.x, c.y, z});
        // The corners of the square round the circle are offset in the model and only then
        // projected, so the ellipse follows the view's tilt and scale. With centre (10, 20) and
        // diameter 6, the first corner is (13, 17) at the surface level. Depth is dropped here;
        // the projected centre keeps it.
        const auto corner = [&](double dx, double dy)
        {
            const SScreenPoint p = project({c.x + dx, c.y + dy, z});
            return Vec2<double>(p.x, p.y);
        };
        EllipseBezierPoints(entry.outline, corner(r, -r), corner(r, r), corner(-r, r), corner(-r, -r));
    }
}

void ProjectDisplacementGrids(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    const int n = m.NumDisplacementGrids(false);
    cache.displacementGrids.resize(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i)
    {
        const auto& grid = m.GetDisplacementGrid(i);
        const Vec3<double> p1 = grid.GetStart();
        const Vec3<double> p2 = grid.GetEnd();
        const double e = grid.GetExtrusionDistance();
        auto& corners = cache.displacementGrids[static_cast<std::size_t>(i)];
        corners[0] = project(p1);
        // The line from p1 to p2 is drawn out by e along x, y or z for 0, 1 or 2, and the corners
        // run round the quadrilateral. The coordinate along the extrusion comes from p1 alone:
        // with direction 0, p1 (0, 0, 0), p2 (5, 10, 0) and e 4, the corners are (0, 0, 0), (0,
        // 10, 0), (4, 10, 0) and (4, 0, 0).
        switch (grid.GetExtrusionDirection())
        {
        case 0:
            corners[1] = project({p1.x, p2.y, p2.z});
            corners[2] = project({p1.x + e, p2.y, p2.z});
            corners[3] = project({p1.x + e, p1.y, p1.z});
            break;
        case 1:
            corners[1] = project({p2.x, p1.y, p2.z});
            corners[2] = project({p2.x, p1.y + e, p2.z});
            corners[3] = project({p1.x, p1.y + e, p1.z});
            break;
        case 2:
            corners[1] = project({p2.x, p2.y, p1.z});
            corners[2] = project({p2.x, p2.y, p1.z + e});
            corners[3] = project({p1.x, p1.y, p1.z + e});
            break;
        default: break;
        }
    }
}

void ProjectPolygonalExcavations(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.polygonalExcavations.resize(static_cast<std::size_t>(m.NumPolygonalExcavations() + 1));
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        const CPolygonalExcavation& e = m.GetPolygonalExcavation(i);
        SPolygonOutline& entry = cache.polygonalExcavations[static_cast<std::size_t>(i)];
        // AddPoint appends, so a new polygon has to replace the one left from an earlier call.
        entry.polygon = Tarvex::Data::CPolygon(0.001);
        // This value stays only when the polygon has no vertices; otherwise the last vertex
        // projected sets the depth.
        entry.depth = std::numeric_limits<double>::max();
        for (int k = 0; k < e.GetPolygon().NumPoint(); ++k)
        {
            const Vec2<double>& v = e.GetPolygon().Point(k);
            const SScreenPoint p = project({v.x, v.y, e.GetSurfaceLevel()});
            entry.polygon.AddPoint({p.x, p.y});
            entry.depth = p.depth;
        }
    }
}

void ProjectSpecificBuildings(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.specificBuildings.resize(static_cast<std::size_t>(m.NumSpecificBuildings() + 1));
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        if (!m.GetSpecificBuildingExtent(i, a, e, ar, er))
        {
            continue; // the entry keeps what it had
        }
        // The raised end er is not passed on, as BuildingOutline applies the rise of the start to
        // both ends.
        const auto outline = BuildingOutline(Vec3<float>(a), Vec3<float>(e), Vec3<float>(ar));
        if (!outline)
        {
            // A building with hardly any length or height has no symbol, so there is no outline to
            // store.
            continue;
        }
        auto& entry = cache.specificBuildings[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < outline->size(); ++k)
        {
            entry[k] = project(Vec3<double>((*outline)[k]));
        }
    }
}

void ProjectSpecificUtilities(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    cache.specificUtilities.resize(static_cast<std::size_t>(m.NumSpecificUtilities() + 1));
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        Vec3<double> s, e;
        if (m.GetSpecificUtilityExtent(m.GetSpecificUtility(i), s, e))
        {
            cache.specificUtilities[static_cast<std::size_t>(i)] = {project(s), project(e)};
        }
    }
}

void ProjectAll(const GroundelData& m, const Projector& project, ScreenGeometryCache& cache)
{
    ProjectTunnels(m, project, cache);
    ProjectDisplacementLines(m, project, cache);
    ProjectDisplacementPoints(m, project, cache);
    ProjectCircularExcavations(m, project, cache);
    ProjectDisplacementGrids(m, project, cache);
    ProjectPolygonalExcavations(m, project, cache);
    ProjectSpecificBuildings(m, project, cache);
    ProjectSpecificUtilities(m, project, cache);
    ProjectPolylines(m, project, cache);
}

} // namespace Groundel::View3D
