// The labels and the legend of the 3D view, in window pixels.
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/Labels3D.h"
#include "groundel/core/view3d/Legend3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "vistane/core/view/DisplacementRules.h"

#include <algorithm>
#include <utility>

using namespace Groundel::View3D;
using Tarvex::Data::CGraphicSettings;
using Vistane::Colour;
using namespace Groundel::View3D::Drawing;

// ---- labels

void C3DGraphics::DrawLabels()
{
    const GroundelData& m = *Model();
    const CGraphicSettings& s = *Settings();
    const int stage = ResultStage();
    const int mode = s.GetLabelStyle();
    // Saves the whole attribute state, so the lighting, depth test and colour changed here come
    // back at glPopAttrib. The pair must stay balanced: the early return below leaves only the
    // lambda, not the method.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0.0f, 0.0f, 0.0f);
    const auto group = [&](ELabelGroup g)
    {
        if (!LabelGroupShown(m, g))
        {
            return;
        }
        for (const SLabel3D& label : LabelsOf(m, g, stage, mode))
        {
            // The overload that takes an anchor gets it in model coordinates, while the plain one
            // prints at the raster position and needs the scaled point set first.
            if (s.GetLabelBackground())
            {
                glPrint(label.anchor, label.text);
            }
            else
            {
                const Vec3<double> p = Scaled(label.anchor);
                // The raster position takes over the current colour when it is set, so a colour
                // change has to come before this call, not between it and the text.
                glRasterPos3d(p.x, p.y, p.z);
                glPrint(label.text);
            }
        }
    };
    group(ELabelGroup::PolygonalExcavations);
    group(ELabelGroup::CircularExcavations);
    group(ELabelGroup::SpecificBuildings);
    group(ELabelGroup::Tunnels);
    group(ELabelGroup::Mines);
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        DrawDispGridAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Polylines))
    {
        DrawDispPolylineAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Lines))
    {
        DrawDispLineAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Points))
    {
        DrawDispPointAnnotations();
    }
    if (m.GetImportedDisplacementsVisible(false))
    {
        DrawImportedDispAnnotations();
    }
    // Black is set again because the annotations above may leave another colour, and the remaining
    // labels would take it.
    glColor3f(0.0f, 0.0f, 0.0f);
    group(ELabelGroup::SpecificUtilities);
    group(ELabelGroup::RailTracks);
    group(ELabelGroup::Polylines);
    glPopAttrib();
}

// ---- legend

int C3DGraphics::LegendPanelWidth() const
{
    // The larger of the two widths counts, so the panel holds the rows last measured even where
    // GetLegendWidth is smaller.
    return std::max(GetLegendWidth(), m_legendWidth);
}

// Stores the width that LegendPanelWidth, and through it DrawLegend, uses to place the legend. It
// has to run again when the rows, the stage or the contour key change, before the legend is drawn.
int C3DGraphics::MeasureLegend()
{
    const GroundelData* model = Model();
    if (!model)
    {
        return m_legendWidth = 0;
    }
    const SLegendSize size{m_iLegendSize[0], m_iLegendSize[1], m_iLegendSize[2]};
    // The contour key's entries as the base view prints them.
    std::vector<std::string> contours;
    const CGraphicSettings& s = *Settings();
    const int style = s.GetContourStyle();
    // Units are added for contour styles 1 and 2 only, and only with results at this stage.
    // m_units is tested here because it is dereferenced in the loop below.
    const bool unit = (style == 1 || style == 2) && model->ResultsExist(ResultStage()) && m_units;
    for (const Vistane::SLegend& entry : ContourLegend())
    {
        contours.push_back(entry.text + " " +
                           (unit ? m_units->UnitString(Vistane::ResultDimension(s.GetResultType()), true) : ""));
    }
    // Measures the rows that DrawLegend goes through, from the same stage and sizes; a change to
    // one call needs the same change in the other.
    m_legendWidth = LegendRowsWidth(LegendRows(*model, ResultStage(), size),
                                    [this](const std::string& text) { return TextWidth(text); }, contours, size);
    return m_legendWidth;
}

// Turns a window pixel into the model point that projects onto it, at the depth of the first axis
// window point, so flat symbols can be drawn under the 3D matrices. The stored matrices and
// viewport must be the ones in force. Call it between glBegin and glEnd; a point that cannot be
// unprojected adds no vertex.
void C3DGraphics::LegendVertex(double x, double y) const
{
    Vec3<double> p;
    if (Vistane::UnProject({x, y, m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, p))
    {
        glVertex3d(p.x, p.y, p.z);
    }
}

void C3DGraphics::LegendText(float x, float y, const std::string& text)
{
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawAtWindow(x, y, text);
}

void C3DGraphics::DrawLegend()
{
    const GroundelData* model = Model();
    if (!model)
    {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The panel sits against the right edge: a client width of 1000 and a panel of 220 give 780. A
    // panel wider than the window starts at 0.
    const float x0 = static_cast<float>(std::max(m_clientWidth - LegendPanelWidth(), 0));
    // Window y counts upwards here, so the rows start 25 pixels below the top and each one lowers
    // y by its advance.
    float y = static_cast<float>(m_clientHeight - 25);
    if (Settings()->GetLegendBackGround())
    {
        DrawLegendBackground();
        glDisable(GL_DEPTH_TEST);
    }
    for (const SLegendRowData& row : LegendRows(*model, ResultStage(), {m_iLegendSize[0], m_iLegendSize[1], m_iLegendSize[2]}))
    {
        DrawLegendRow(row, x0, y);
        y -= row.advance;
    }
    glEnable(GL_DEPTH_TEST);
}

// Takes the points as pixel offsets from (ox, oy). OpenGL fills a GL_POLYGON properly only when it
// is convex, so a concave symbol has to be split into several calls, as the excavation symbol is.
void C3DGraphics::LegendShape(unsigned mode, std::initializer_list<std::pair<double, double>> points, double ox,
                              double oy) const
{
    glBegin(mode);
    for (const auto& [px, py] : points)
    {
        LegendVertex(ox + px, oy + py);
    }
    glEnd();
}

void C3DGraphics::LegendSegments(const std::vector<Vec2<double>>& points) const
{
    glBegin(GL_LINES);
    for (const Vec2<double>& p : points)
    {
        LegendVertex(p.x, p.y);
    }
    glEnd();
}

void C3DGraphics::LegendBox(const SLegendBoxColours& colours, double ox, double oy)
{
    // The side view in its fill, or lit from above in its edge colours.
    const std::array<Colour, 4> corners = LegendBoxCorners(colours, Settings()->GetLighting() != 0);
    // Counter-clockwise from the lower left, one corner for each colour from LegendBoxCorners;
    // smooth shading blends the four across the box.
    const std::pair<double, double> at[4] = {{0, 0}, {9, 0}, {9, 11}, {0, 11}};
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < 4; ++k)
    {
        SetColour(corners[k]);
        LegendVertex(ox + at[k].first, oy + at[k].second);
    }
    glEnd();
}

void C3DGraphics::LegendSideView(const SLegendBoxColours& colours, double ox, double oy)
{
    if (Settings()->GetWireFrame() == 0)
    {
        LegendBox(colours, ox, oy);
        return;
    }
    SetColour(kBlack);
    LegendShape(GL_LINE_LOOP, {{0, 0}, {9, 0}, {9, 11}, {0, 11}}, ox, oy);
    glBegin(GL_LINES);
    for (int i = 0; i <= 10; i += 2)
    {
        LegendVertex(ox, oy + i);
        LegendVertex(ox + 9, oy + i);
    }
    for (int j = 0; j <= 9; j += 3)
    {
        LegendVertex(ox + j, oy);
        LegendVertex(ox + j, oy + 11);
    }
    glEnd();
}

void C3DGraphics::LegendExcavationSymbol(const SLegendRowData& row, float x, float y)
{
    const bool wire = Settings()->GetWireFrame() != 0;
    // In wireframe an excavation is drawn as outlines only, but a mine keeps its filled faces.
    if (!wire || row.kind == ELegendRow::Mine)
    {
        SetColour(row.colour);
        // With the depth test off, later faces cover earlier ones, so the two far faces go first
        // and the front, right and top faces after them. Depth is shown by a shift of 5 pixels
        // each way: the front corner (16, 8) goes to (21, 13).
        if (row.kind == ELegendRow::Excavation)
        {
            LegendShape(GL_POLYGON, {{5, 5}, {21, 5}, {21, 13}, {5, 13}}, x, y);
            LegendShape(GL_POLYGON, {{0, 0}, {5, 5}, {5, 13}, {0, 8}}, x, y);
        }
        LegendShape(GL_POLYGON, {{0, 0}, {16, 0}, {16, 8}, {0, 8}}, x, y);
        LegendShape(GL_POLYGON, {{16, 8}, {21, 13}, {21, 5}, {16, 0}}, x, y);
        LegendShape(GL_POLYGON, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
    }
    SetColour(kBlack);
    LegendShape(GL_LINE_LOOP, {{0, 0}, {16, 0}, {16, 8}, {0, 8}}, x, y);
    LegendShape(GL_LINE_LOOP, {{16, 8}, {21, 13}, {21, 5}, {16, 0}}, x, y);
    LegendShape(GL_LINE_LOOP, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
    LegendShape(GL_LINES, {{5, 13}, {5, 8}}, x, y);
}

void C3DGraphics::LegendDrawOfMineSymbol(const SLegendRowData& row, float x, float y)
{
    SetColour(row.colour);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(StipplePattern());
    // The front's lower edge runs from 3 to 13 and its upper edge from 0 to 16, so the sides slope
    // outwards towards the top.
    LegendShape(GL_POLYGON, {{3, 0}, {8, 5}, {5, 13}, {0, 8}}, x, y);
    LegendShape(GL_POLYGON, {{3, 0}, {13, 0}, {16, 8}, {0, 8}}, x, y);
    LegendShape(GL_POLYGON, {{13, 0}, {18, 5}, {21, 13}, {16, 8}}, x, y);
    LegendShape(GL_POLYGON, {{8, 5}, {18, 5}, {21, 13}, {5, 13}}, x, y);
    glDisable(GL_POLYGON_STIPPLE);
    LegendShape(GL_LINE_LOOP, {{3, 0}, {13, 0}, {16, 8}, {0, 8}}, x, y);
    LegendShape(GL_LINE_LOOP, {{13, 0}, {18, 5}, {21, 13}, {16, 8}}, x, y);
    LegendShape(GL_LINE_LOOP, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
    LegendShape(GL_LINES, {{5, 13}, {5, 8}}, x, y);
}

// Draws one row at y and leaves the step down to DrawLegend. Only the contour key moves y itself,
// and the row's advance is then taken off the moved value.
void C3DGraphics::DrawLegendRow(const SLegendRowData& row, float x, float& y)
{
    const float gap = static_cast<float>(m_iLegendSize[0]);
    const float symbolWidth = static_cast<float>(m_iLegendSize[2]);
    const auto circle = [&](Colour colour, double ox, double oy)
    {
        SetColour(colour);
        LegendSegments(LegendCircleSegments(ox, oy));
    };
    switch (row.kind)
    {
    case ELegendRow::Status:
    case ELegendRow::Heading: LegendText(x, y, row.text); break;
    case ELegendRow::Tunnel:
    case ELegendRow::Utility:
        circle(row.colour, x, y);
        // With a gap of 5 the side view stands at x + 16 and the text at x + 30, one gap after the
        // 9 pixels of the box.
        LegendSideView(LegendBoxColours(row.kind, row.category), x + gap + 11, y);
        LegendText(x + gap + 11 + gap + 9, y, row.text);
        break;
    case ELegendRow::UtilityResult:
        circle(row.colour, x, y);
        LegendBox(LegendBoxColours(row.kind, row.category), x + gap + 11, y);
        LegendText(x + gap + 11 + gap + 9, y, row.text);
        break;
    case ELegendRow::SoilInterface:
        SetColour(row.colour);
        LegendShape(GL_LINE_LOOP, {{0, 0}, {symbolWidth, 0}, {symbolWidth, 11}, {0, 11}}, x, y);
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(StipplePattern());
        LegendShape(GL_POLYGON, {{0, 0}, {symbolWidth, 0}, {symbolWidth, 11}, {0, 11}}, x, y);
        glDisable(GL_POLYGON_STIPPLE);
        LegendText(x + symbolWidth + gap, y, row.text);
        break;
    case ELegendRow::Excavation:
    case ELegendRow::Mine:
        LegendExcavationSymbol(row, x, y);
        LegendText(x + symbolWidth + gap, y, row.text);
        break;
    case ELegendRow::DrawOfMine:
        LegendDrawOfMineSymbol(row, x, y);
        LegendText(x + symbolWidth + gap, y, row.text);
        break;
    case ELegendRow::Polyline:
    case ELegendRow::Symbol:
    {
        // The pen is a copy: wherever DrawLegendSymbol leaves it, the step to the next row comes
        // from row.advance.
        float penY = y;
        DrawLegendSymbol(row.colour, row.text, "", x, penY, static_cast<ELegendSymbol>(row.symbol));
        break;
    }
    case ELegendRow::Building:
    {
        Vec3<double> b, bf, bu;
        const auto unproject = [this](double px, double py, Vec3<double>& out)
        { return Vistane::UnProject({px, py, m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, out); };
        if (unproject(x, y, b) && unproject(x + symbolWidth, y, bf) && unproject(x, y + 10, bu))
        {
            DrawBuildingSymbol(row.colour, Vec3<float>(b), Vec3<float>(bf), Vec3<float>(bu), true);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        LegendText(x + symbolWidth + gap, y, row.text);
        break;
    }
    case ELegendRow::RailTrack:
        SetColour(row.colour);
        // Line width cannot change between glBegin and glEnd, so it is set before the segments and
        // put back to 1 after them.
        glLineWidth(row.lineWidth);
        LegendSegments(LegendRailTrackSegments(x, y, m_iLegendSize[1]));
        glLineWidth(1.0f);
        LegendText(x + symbolWidth + gap, y, row.text);
        break;
    case ELegendRow::Contours:
    {
        float penY = y;
        DrawLegendContours(ContourLegend(), row.text, "", x, penY, true);
        y = penY;
        break;
    }
    case ELegendRow::Gap: break;
    }
}
