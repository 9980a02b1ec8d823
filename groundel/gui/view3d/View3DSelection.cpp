// The selected entities of the 3D view drawn over the scene.
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/view3d/SceneRules.h"

#include <cmath>
#include <utility>

using namespace Groundel::View3D;

// Draws lines and marks over the scene for entities that are both shown and selected, kind by
// kind. The three helpers share OpenGL's line width and the material colour. Each sets what it
// needs before its loops, except that the tunnels rely on the width of 2 that
// HighlightSelectedPoints leaves, so the order of the calls matters. The model must exist, since
// it is dereferenced unchecked. At the end the width goes back to 1 for whatever is drawn next.
void C3DGraphics::HighlightSelected()
{
    const GroundelData& m = *Model();
    HighlightSelectedPoints(m);
    HighlightSelectedExcavations(m, ResultStage());
    HighlightSelectedAssets(m);
    glLineWidth(1.0f);
}

// Takes model coordinates and scales them itself, so callers must not pass points that are already
// scaled.
void C3DGraphics::HighlightSegment(const Vec3<double>& a, const Vec3<double>& b) const
{
    const Vec3<double> sa = Scaled(a), sb = Scaled(b);
    glBegin(GL_LINES);
    glVertex3d(sa.x, sa.y, sa.z);
    glVertex3d(sb.x, sb.y, sb.z);
    glEnd();
}

void C3DGraphics::HighlightSelectedPoints(const GroundelData& m)
{
    glLineWidth(2.0f);
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementLines(false); ++i)
    {
        if (IsDisplacementLineToBeDrawn(i) && m_selection.IsSelected(i, kDisplacementLine))
        {
            HighlightSegment(m.GetDisplacementLine(i).GetStart(), m.GetDisplacementLine(i).GetEnd());
        }
    }
    glLineWidth(1.7f);
    for (int i = 1; i <= m.NumDisplacementPoints(false); ++i)
    {
        if (IsDisplacementPointToBeDrawn(i) && m_selection.IsSelected(i, kDisplacementPoint))
        {
            MarkSelectedItem(m.GetDisplacementPoint(i).GetPoint());
        }
    }
    glLineWidth(2.0f);
    // Set again after the points, so the grids do not depend on the colour MarkSelectedItem
    // leaves.
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementGrids(false); ++i)
    {
        const auto& g = m.GetDisplacementGrid(i);
        const int rows = g.NumI(), columns = g.NumJ();
        // An empty grid has no corners to ask for: with no rows, rows - 1 would be row -1.
        if (!IsDisplacementGridToBeDrawn(i) || rows < 1 || columns < 1 || !m_selection.IsSelected(i, kDisplacementGrid))
        {
            continue;
        }
        // Goes round the rim so that the loop does not cross itself: 3 rows and 5 columns give (0,
        // 0), (2, 0), (2, 4) and (0, 4). A grid of one row folds into a line.
        const std::pair<int, int> corners[] = {{0, 0}, {rows - 1, 0}, {rows - 1, columns - 1}, {0, columns - 1}};
        glBegin(GL_LINE_LOOP);
        for (const auto& [r, c] : corners)
        {
            const Vec3<double> p = Scaled(g.GetLocation(r, c));
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
}

void C3DGraphics::HighlightSelectedExcavations(const GroundelData& m, int stage)
{
    SetMaterialColour(kTunnelColour);
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        // GetTunnel counts from 1, while both calls here are given the number from 0; the
        // excavations below are selected by their number from 1.
        if (IsTunnelShown(i - 1) && m_selection.IsSelected(i - 1, kTunnel))
        {
            const GeoTunnel& t = m.GetTunnel(i);
            HighlightSegment({t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1()},
                    {t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2()});
        }
    }
    glLineWidth(1.7f);
    SetMaterialColour(Vistane::Rgb(0, 255, 0));
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        if (!m.GetPolygonalExcavationVisibility(i - 1) || !m.IsPolygonalExcavationInStage(i, stage) ||
            !m_selection.IsSelected(i, kPolygonalExcavation))
        {
            continue;
        }
        const double top = m.GetPolygonalExcavation(i).GetSurfaceLevel();
        const std::vector<SCorner> corners = PolygonalExcavationCorners(m, stage, i);
        const auto vertex = [this, top](const SCorner& c, bool surface)
        {
            // The surface is one level for the whole excavation, while each corner brings its own
            // base level.
            const Vec3<double> p = Scaled({c.plan.x, c.plan.y, surface ? top : c.base});
            glVertex3d(p.x, p.y, p.z);
        };
        for (const bool surface : {true, false})
        {
            glBegin(GL_LINE_LOOP);
            for (const SCorner& c : corners)
            {
                vertex(c, surface);
            }
            glEnd();
        }
        // Each side as its own loop, so the walls read as panels.
        for (std::size_t k = 0; k < corners.size(); ++k)
        {
            const SCorner& a = corners[k];
            // The modulo joins the last corner to the first: with 4 corners, k = 3 is paired with
            // corner 0.
            const SCorner& b = corners[(k + 1) % corners.size()];
            glBegin(GL_LINE_LOOP);
            vertex(a, true);
            vertex(b, true);
            vertex(b, false);
            vertex(a, false);
            glEnd();
        }
    }
    SetMaterialColour(kExcavationColour);
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        if (!m.GetCircularExcavationVisibility(i - 1) || !m.IsCircularExcavationInStage(i, stage) ||
            !m_selection.IsSelected(i, kCircularExcavation))
        {
            continue;
        }
        const CCircularExcavation& e = m.GetCircularExcavation(i);
        // The radius takes the x scale in both plan directions, so the outline stays a circle; a
        // diameter of 20 at scale 1 gives 10.
        const double r = e.GetDiameter() * 0.5 * m_axisScale[0];
        const Vec3<double> c = Scaled({e.GetCentre().x, e.GetCentre().y, 0.0});
        // One circle at the stage's base level and one at the surface. A level that is not finite
        // drops its own circle only.
        for (const double level : {m.GetStageDependentProperty(stage, 2, i, 0, -1), e.GetSurfaceLevel()})
        {
            if (!std::isfinite(level) || !std::isfinite(r) || !Finite(c))
            {
                continue;
            }
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < 1000; ++k)
            {
                // 1000 steps of 0.36 degrees; the loop closes itself from k = 999 back to 0.
                const double angle = k * 2.0 * M_PI / 1000.0;
                glVertex3d(c.x + r * std::cos(angle), c.y + r * std::sin(angle), level * m_axisScale[2]);
            }
            glEnd();
        }
    }
}

void C3DGraphics::HighlightSelectedAssets(const GroundelData& m)
{
    glLineWidth(2.0f);
    SetMaterialColour(kBuildingColour);
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        // The extent is asked for last, so it is worked out only for shown and selected buildings,
        // and its points are used only when the call succeeds.
        if (!m.GetSpecificBuildingVisibility(i - 1) || !m_selection.IsSelected(i, kSpecificBuilding) ||
            !m.GetSpecificBuildingExtent(i, a, e, ar, er))
        {
            continue;
        }
        if (const auto outline = BuildingOutline(Vec3<float>(a), Vec3<float>(e), Vec3<float>(ar)))
        {
            glBegin(GL_LINE_LOOP);
            for (const Vec3<float>& p : *outline)
            {
                // BuildingOutline is given unscaled points, so its result still has to be scaled
                // here.
                const Vec3<double> sp = Scaled(Vec3<double>(p));
                glVertex3d(sp.x, sp.y, sp.z);
            }
            glEnd();
        }
    }
    glLineWidth(1.7f);
    SetMaterialColour(kPipeColour);
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        Vec3<double> s, e;
        if (m.GetSpecificUtilityVisibility(i - 1) && m_selection.IsSelected(i, kSpecificUtility) &&
            m.GetSpecificUtilityExtent(m.GetSpecificUtility(i), s, e))
        {
            HighlightSegment(s, e);
        }
    }
    glLineWidth(2.0f);
    SetMaterialColour(kPolylineColour);
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        const auto& p = m.GetPolyline(i);
        if (p.GetShow() && m_selection.IsSelected(i, kPolyline))
        {
            // Four points give three segments; a polyline with one point or none draws nothing.
            for (int j = 0; j + 1 < p.NumPoint(); ++j)
            {
                HighlightSegment(p.Point(j), p.Point(j + 1));
            }
        }
    }
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementPolylines(false); ++i)
    {
        const int followed = m.GetDisplacementPolyline(i).GetPolyline();
        // The followed polyline's number is checked before GetPolyline uses it, so a displacement
        // polyline that follows none is skipped. Whether the followed polyline is itself shown
        // plays no part.
        if (!IsDisplacementPolylineToBeDrawn(i) || followed < 1 || followed > m.NumPolylines() ||
            !m_selection.IsSelected(i, kDisplacementPolyline))
        {
            continue;
        }
        const auto& p = m.GetPolyline(followed);
        for (int j = 0; j + 1 < p.NumPoint(); ++j)
        {
            HighlightSegment(p.Point(j), p.Point(j + 1));
        }
    }
}
