/*
 * Draws a ground-movement curve with OpenGL, either as a relief with its data points or as flat
 * contour bands with a colour key. OnCreate builds the surface once and the rest of the code draws
 * from that copy. BuildDisplayLists records the scene into a display list, with the scale factors
 * and view flags of that moment fixed in it, and RenderScene replays the list and adds axes,
 * titles and legend afresh. Command changes a flag or a scale and calls MarkStale, which drops the
 * list, since a change would not show in the recorded scene.
 */
#include "groundel/gui/charts/curves/ViewGMCurveSurfaceChart.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/charts/GMCurveLineChart.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/geometry/Contour.h"
#include "tvdata/model/Spectrum.h"
#include "tvutil/format/NumFormat.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(CViewGMCurveSurfaceChart, wxView);

namespace
{

using CTitleFrame = Tarvex::TvWin::CDocTabFrame;
using Groundel::Charts::SCurveSurface;
// Highest grid index, and also the number of cells along a side: loops over points or grid lines
// run to kN inclusive, loops over cells or segments stop before it.
constexpr int kN = SCurveSurface::kGrid - 1;

constexpr Vistane::Colour kRed = Vistane::Rgb(255, 0, 0);
constexpr Vistane::Colour kBlue = Vistane::Rgb(0, 0, 255);
constexpr Vistane::Colour kPlanGrey = Vistane::Rgb(124, 124, 124);
constexpr Vistane::Colour kBlack = Vistane::Rgb(0, 0, 0);

// The legend draws in window pixels, origin bottom left.
class CPixelSpace
{
public:
    // Saves both matrices and makes one drawing unit one window pixel. The destructor restores the
    // matrices only, so the depth test and lighting stay off after the object has gone.
    CPixelSpace(int width, int height)
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }
    // Ends in GL_MODELVIEW, which RenderScene depends on: its closing glPopMatrix must act on the
    // modelview stack it pushed.
    ~CPixelSpace()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    CPixelSpace(const CPixelSpace&) = delete;
    CPixelSpace& operator=(const CPixelSpace&) = delete;
};

void FilledBox(double x0, double y0, double x1, double y1)
{
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
}

} // namespace

CViewGMCurveSurfaceChart::CViewGMCurveSurfaceChart() = default;

CViewGMCurveSurfaceChart::~CViewGMCurveSurfaceChart() = default;

bool CViewGMCurveSurfaceChart::OnCreate(wxDocument* doc, long flags)
{
    m_pDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    // Everything that can refuse the view is checked before a frame is made, so a false return
    // leaves no window behind.
    if (!m_pDoc || !parent || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // The chart keeps the curve as it was when it opened; a number past the list (a curve not
    // applied yet) shows an empty chart.
    const CGMCurve* curve = Groundel::Charts::ChartCurve(m_pDoc->Data(), m_pDoc->m_iGMCurveDirection,
                                                         m_pDoc->m_iCurrentSubObject);
    // A default curve stands in when none is found, so the surface, radius and scales below still
    // get values. m_hasCurve then keeps the scene, titles and legend from being drawn for it.
    m_hasCurve = curve != nullptr;
    m_surface = Groundel::Charts::BuildCurveSurface(curve ? *curve : CGMCurve());
    m_radius = Groundel::Charts::DataPointRadius(m_surface.maxX, m_surface.maxY, m_surface.zExtent);

    SetData(&m_pDoc->Data());
    SetGrSettings(&m_pDoc->Data().GetGraphicSettings());
    SetUnits(&m_pDoc->Files().Units());
    SetViewInformation();
    // The chart has its own camera: the model's pan and zoom mean nothing for a curve.
    m_nav.pan = {0, 0, 0};
    m_nav.SetZoom(1.0);
    m_nav.rotation = {-45, 0, -45};
    if (!m_surface.curve.GetSurfaceOnly())
    {
        m_nav.rotation = {0, 0, 0};
    }
    const double dz = m_surface.zExtent;
    // The starting height factor follows the curve's z extent: an extent of 0.02 gives 0.1. A flat
    // or non-finite extent falls back to 1, as a factor of 0 could never be changed by the
    // doubling and halving in Command.
    m_zScale = dz != 0 && std::isfinite(dz) ? 5 * dz : 1.0;

    auto* frame = new CTitleFrame(doc, this, parent, wxID_ANY, ViewTitle());
    SetFrame(frame);
    if (CreateCanvas(frame))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_canvas, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The surface answers help as the 3D view does.
        Tarvex::Help::BindHelpKey(*m_canvas, [] { Tarvex::Help::ShowContextHelp(10); });
        // Unbind finds a handler only when the method and the sink object match those given to
        // Bind, hence the cast to the base class. The chart's own menu takes the place of the
        // inherited one.
        m_canvas->Unbind(wxEVT_CONTEXT_MENU, &CViewGMCurveSurfaceChart::OnContextMenu, static_cast<COpenGLView*>(this));
        m_canvas->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
            wxPoint at = event.GetPosition();
            // A menu opened from the keyboard carries wxDefaultPosition instead of a mouse
            // position, so it opens at the canvas's top left corner. Other positions are screen
            // coordinates and must be converted for PopupMenu.
            at = at == wxDefaultPosition || at.x < 0 || at.y < 0 ? wxPoint(0, 0) : m_canvas->ScreenToClient(at);
            // PopupMenu does not take ownership and returns only when the menu is dismissed, so
            // the local pointer keeps the menu alive long enough and then frees it.
            std::unique_ptr<wxMenu> menu = CreateChartMenu();
            m_canvas->PopupMenu(menu.get(), at);
        });
        // Commands from the popup menu arrive at the canvas, those handed on by the document
        // manager at the view, so both get the same handler. The base's update handler is removed
        // without a replacement: CreateChartMenu sets the checks and enabled states itself.
        for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(m_canvas), static_cast<wxEvtHandler*>(this)})
        {
            handler->Unbind(wxEVT_MENU, &CViewGMCurveSurfaceChart::OnCommand, static_cast<COpenGLView*>(this));
            handler->Unbind(wxEVT_UPDATE_UI, &CViewGMCurveSurfaceChart::OnUpdateCommand, static_cast<COpenGLView*>(this));
            handler->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
                // Ids at or above 0x8000 travel without their top bit.
                int id = event.GetId();
                // Command switches on the full kCmd values, so the two Z commands get their top
                // bit back first: an id of 0x8123 would arrive as 0x0123 and match no case without
                // this.
                if (id == WxId(kCmdIncreaseZ) || id == WxId(kCmdDecreaseZ))
                {
                    id += 0x8000;
                }
                // The view commands every OpenGL view has (Fit, the standard views, perspective,
                // printing) stay the base's.
                if (!Command(id))
                {
                    COpenGLView::OnCommand(event);
                }
            });
        }
    }
    m_pDoc->Views().Add(this);
    frame->Show();
    frame->Layout();
    // The tab opens in front, so the commands of the ribbon (Fit, the standard views) are
    // this view's: the document manager hands them to its current view.
    Activate(true);
    return true;
}

// Converts curve values to drawing coordinates. Scene vertices go through it while the list is
// being recorded, so new axis factors reach the picture only when the list is recorded again.
Vec3<double> CViewGMCurveSurfaceChart::S(double x, double y, double z) const
{
    return {x * m_axisScale[0], y * m_axisScale[1], z * m_axisScale[2]};
}

void CViewGMCurveSurfaceChart::SetAxisScaleFactors()
{
    ZoomAndPositionForLegend();
    const auto [sx, sy] = Groundel::Charts::CurveAxisScales(m_surface.maxX, m_surface.maxY, m_surface.zExtent);
    // The factors keep the plane's proportions; normalised curves are a few hundredths wide
    // in them, so the whole picture is brought to the size the camera frames at zoom 1 (as
    // the model view frames its model), and Fit returns to it.
    const double plan = std::max(m_surface.maxX * sx, m_surface.maxY * sy);
    // The longer plan side ends up kFramedSize long. With maxX 2, maxY 1 and both factors 0.01,
    // plan is 0.02, m_fit is 50 times kFramedSize, and the x axis ends at 2 * 0.01 * 50 = 1 times
    // kFramedSize. Height takes no part in this, so changing the Z scale leaves the plan's size
    // alone.
    m_fit = plan > 0 && std::isfinite(plan) ? kFramedSize / plan : 1.0;
    m_axisScale[0] = m_fit * sx;
    m_axisScale[1] = m_fit * sy;
    m_axisScale[2] = m_fit * m_zScale;
}

void CViewGMCurveSurfaceChart::SetUpModelView()
{
    glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    glClearDepth(1.0);
    const float specular[4] = {0.5f, 0.5f, 0.5f, 0.9f};
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m_material.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Must come before the centring below, which multiplies by the axis factors set here.
    SetAxisScaleFactors();
    m_extents = {0, 0, 0, static_cast<float>(m_surface.maxX), static_cast<float>(m_surface.maxY),
                 static_cast<float>(m_surface.maxZ)};
    CalculateDrawingCentre();
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The vertices are scaled by S, so the centre has to be scaled by the same factors: a
        // centre of 5 with a factor of 2 needs a shift of -10.
        m_centreTranslation[i] = static_cast<float>(-m_drawingCentre[i] * m_axisScale[i]);
    }
    glEnable(GL_COLOR_MATERIAL);
    // OpenGL applies the last transformation first: the drawing is moved to the origin, then
    // rotated, then panned. This order makes it turn about its own centre wherever it has been
    // panned to.
    glTranslated(m_nav.pan.x, m_nav.pan.y, m_nav.pan.z);
    glRotated(m_nav.rotation.x, 1, 0, 0);
    glRotated(m_nav.rotation.y, 0, 1, 0);
    glRotated(m_nav.rotation.z, 0, 0, 1);
    glTranslated(m_centreTranslation[0], m_centreTranslation[1], m_centreTranslation[2]);
    const float light[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    // A light position is transformed by the modelview matrix current at this call, so the light
    // turns with the curve. The fourth component of 0 makes it a direction, not a point.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    // Without a depth test, whatever is drawn later covers what came before, so the order of the
    // Draw calls in BuildDisplayLists decides what stays visible.
    glDisable(GL_DEPTH_TEST);
}

// Records anew on each call, whatever the flag says, and deletes the previous list first so its
// number is not lost. Without a curve the list is empty but still valid for glCallList.
// DrawContourBands is called in relief too, since it clears the key texts before returning.
void CViewGMCurveSurfaceChart::BuildDisplayLists(bool /*rebuild*/)
{
    if (m_sceneList != kNotBuilt)
    {
        glDeleteLists(m_sceneList, 1);
    }
    m_sceneList = glGenLists(1);
    glNewList(m_sceneList, GL_COMPILE);
    glDisable(GL_LIGHTING);
    if (m_hasCurve)
    {
        DrawContourBands();
        DrawPlanMesh();
        DrawReliefMesh();
        DrawDataPoints();
    }
    glEndList();
}

void CViewGMCurveSurfaceChart::DrawContourBands()
{
    m_keyTexts.clear();
    if (m_relief)
    {
        return;
    }
    const auto [lo, hi] = m_surface.ValueRange();
    // A flat surface has no interval: no bands, and no key.
    const auto levels = Groundel::Charts::CurveContourLevels(lo, hi);
    if (!levels)
    {
        return;
    }
    const std::vector<std::uint32_t> colours = Groundel::Charts::CurveKeyColours(*levels);
    std::vector<Tarvex::Data::ContourPolygon> polygons;
    for (std::size_t k = 0; k < colours.size(); ++k)
    {
        // Each colour has its own level, one interval above the last: with a first level of 10 and
        // an interval of 5, k = 2 gives 20.
        const double level = levels->first + static_cast<double>(k) * levels->interval;
        // The contour functions add to this list across all triangles or cells. It is emptied for
        // each band, or the earlier bands would be painted again in the new colour.
        polygons.clear();
        if (m_surface.triangles)
        {
            for (const auto& t : m_surface.curve.GetDelaunayTriangles())
            {
                if (t.m_polygon.NumPoint() < 3)
                {
                    continue;
                }
                // The bands lie flat on the plan, so the corners get z = 0 and the heights travel
                // separately in values, in the same corner order.
                const Vec3<double> corners[3] = {
                    {t.m_polygon.Point(0).x, t.m_polygon.Point(0).y, 0},
                    {t.m_polygon.Point(1).x, t.m_polygon.Point(1).y, 0},
                    {t.m_polygon.Point(2).x, t.m_polygon.Point(2).y, 0}};
                const double values[3] = {t.m_z1, t.m_z2, t.m_z3};
                Tarvex::Data::GeoContourTriangle(polygons, corners, values, level, levels->interval, true);
            }
        }
        else
        {
            for (int i = 0; i < kN; ++i)
            {
                for (int j = 0; j < kN; ++j)
                {
                    // The corners go round the cell, not row by row, so the outline does not cross
                    // itself. The values below must keep this order.
                    const Vec3<double>* c[4] = {&m_surface.At(i, j), &m_surface.At(i, j + 1),
                                                &m_surface.At(i + 1, j + 1), &m_surface.At(i + 1, j)};
                    const Vec3<double> corners[4] = {{c[0]->x, c[0]->y, 0}, {c[1]->x, c[1]->y, 0},
                                                     {c[2]->x, c[2]->y, 0}, {c[3]->x, c[3]->y, 0}};
                    const double values[4] = {c[0]->z, c[1]->z, c[2]->z, c[3]->z};
                    Tarvex::Data::GeoContour3DPlanarRectangle(polygons, corners, values, level, levels->interval, true);
                }
            }
        }
        SetMaterialColour(colours[k]);
        for (const auto& polygon : polygons)
        {
            glBegin(GL_POLYGON);
            for (const auto& p : polygon)
            {
                const Vec3<double> s = S(p.x, p.y, 0);
                glVertex3d(s.x, s.y, s.z);
            }
            glEnd();
        }
    }
}

void CViewGMCurveSurfaceChart::DrawPlanMesh()
{
    SetColour(kPlanGrey);
    if (m_surface.triangles)
    {
        for (const auto& t : m_surface.curve.GetDelaunayTriangles())
        {
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < t.m_polygon.NumPoint(); ++k)
            {
                const Vec3<double> s = S(t.m_polygon.Point(k).x, t.m_polygon.Point(k).y, 0);
                glVertex3d(s.x, s.y, s.z);
            }
            glEnd();
        }
    }
    else
    {
        // In plan the grid lines are straight, so one segment from edge to edge is enough for
        // each. This relies on the grid starting at 0 and on y being the same along a row and x
        // along a column.
        for (int j = 0; j <= kN; ++j)
        {
            const Vec3<double> a = S(0, m_surface.At(0, j).y, 0);
            const Vec3<double> b = S(m_surface.At(kN, j).x, m_surface.At(0, j).y, 0);
            glBegin(GL_LINES);
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
            glEnd();
        }
        for (int i = 0; i <= kN; ++i)
        {
            const Vec3<double> a = S(m_surface.At(i, 0).x, 0, 0);
            const Vec3<double> b = S(m_surface.At(i, 0).x, m_surface.At(0, kN).y, 0);
            glBegin(GL_LINES);
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
            glEnd();
        }
    }
    glLineWidth(2.0f);
    const Vec3<double> ends[3] = {S(m_surface.maxX, 0, 0), S(0, m_surface.maxY, 0), S(0, 0, m_surface.maxZ)};
    // The z axis is drawn only in relief. The axes follow the mesh so that they cover its edge
    // lines, and the line width is put back afterwards because it would carry over to the drawing
    // that follows.
    for (int axis = 0; axis < (m_relief ? 3 : 2); ++axis)
    {
        axis == 0 ? XAxisColour() : axis == 1 ? YAxisColour() : ZAxisColour();
        glBegin(GL_LINES);
        glVertex3d(0, 0, 0);
        glVertex3d(ends[axis].x, ends[axis].y, ends[axis].z);
        glEnd();
    }
    glLineWidth(1.0f);
}

void CViewGMCurveSurfaceChart::DrawReliefMesh()
{
    if (!m_relief || !m_curveFit)
    {
        return;
    }
    SetColour(kBlue);
    if (m_surface.triangles)
    {
        for (const auto& t : m_surface.curve.GetDelaunayTriangles())
        {
            const double z[3] = {t.m_z1, t.m_z2, t.m_z3};
            glBegin(GL_LINE_LOOP);
            // Only three heights exist for a triangle, so the loop stops at 3 even if the polygon
            // has more points.
            for (int k = 0; k < std::min(3, t.m_polygon.NumPoint()); ++k)
            {
                const Vec3<double> s = S(t.m_polygon.Point(k).x, t.m_polygon.Point(k).y, z[k]);
                glVertex3d(s.x, s.y, s.z);
            }
            glEnd();
        }
        return;
    }
    auto vertex = [this](int i, int j) {
        const Vec3<double>& p = m_surface.At(i, j);
        const Vec3<double> s = S(p.x, p.y, p.z);
        glVertex3d(s.x, s.y, s.z);
    };
    // Height varies along a grid line, so each line is drawn cell by cell. With 3 points a side,
    // kN is 2 and each direction has 3 lines of 2 segments, 12 segments in all.
    glBegin(GL_LINES);
    for (int j = 0; j <= kN; ++j)
    {
        for (int i = 0; i < kN; ++i)
        {
            vertex(i, j);
            vertex(i + 1, j);
        }
    }
    for (int i = 0; i <= kN; ++i)
    {
        for (int j = 0; j < kN; ++j)
        {
            vertex(i, j);
            vertex(i, j + 1);
        }
    }
    glEnd();
}

void CViewGMCurveSurfaceChart::DrawDataPoints()
{
    if (!m_relief)
    {
        return;
    }
    glEnable(GL_LIGHTING);
    SetMaterialColour(kRed);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    const auto& points = m_surface.curve.GetDataCoords();
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const auto& p = points[k];
        // fitted runs parallel to the data points, and a point beyond its end gets no bar. The bar
        // joins the fitted height to the data height, from 3 to 5 for a fit of 3 and a value of 5,
        // and is drawn unlit, with lighting restored for the spheres.
        if (m_differenceBars && k < m_surface.fitted.size())
        {
            glDisable(GL_LIGHTING);
            glLineWidth(2.0f);
            const Vec3<double> a = S(p.x, p.y, m_surface.fitted[k]);
            const Vec3<double> b = S(p.x, p.y, p.z);
            glBegin(GL_LINES);
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
            glEnd();
            glLineWidth(1.0f);
            glEnable(GL_LIGHTING);
        }
        if (m_dataPoints)
        {
            const Vec3<double> c = S(p.x, p.y, p.z);
            glPushMatrix();
            glTranslated(c.x, c.y, c.z);
            // Only the centre goes through S. The radius takes the common factor m_fit alone, so
            // the points stay round although the three axis factors differ.
            gluSphere(quadric, m_radius * m_fit, 10, 10);
            glPopMatrix();
        }
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_LIGHTING);
}

void CViewGMCurveSurfaceChart::RenderScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glCallList(m_sceneList);
    glLineWidth(1.0f);
    RenderingAxis(true, true, m_relief);
    if (m_hasCurve)
    {
        const std::array<std::string, 3> titles = Groundel::Charts::CurveSurfaceTitles(m_surface.curve);
        glDisable(GL_BLEND);
        double length = 50;
        CalculateAxisCoOrdinates(length);
        DrawTitles(titles.data(), 3);
        // Drawn after the scene and outside the list, as the legend depends on the window size,
        // which can change while the recorded scene stays valid.
        DrawLegend();
        glEnable(GL_BLEND);
    }
    glPopMatrix();
    glFinish();
}

// Leaves y at the next free line for the caller: three lines starting at 400 are printed at 400,
// 384 and 368, and y comes back as 352.
void CViewGMCurveSurfaceChart::PrintWrappedText(const std::string& text, float x, float& y)
{
    for (const std::string& line : Groundel::Charts::WrapLegendText(text))
    {
        glRasterPos2f(x, y);
        glPrint(line);
        y -= 16;
    }
}

void CViewGMCurveSurfaceChart::DrawLegend()
{
    if (m_settings && m_settings->GetLegendBackGround())
    {
        DrawLegendBackground();
    }
    // Pixel coordinates last until the function ends, including its early returns. The legend is
    // then written downwards from 80% of the window height, so y starts at 400 in a window 500
    // high, and each entry lowers it for the next.
    const CPixelSpace pixels(m_clientWidth, m_clientHeight);
    const float x0 = static_cast<float>(std::max(m_clientWidth - GetLegendWidth(), 0));
    float y = 0.8f * static_cast<float>(m_clientHeight);
    const float text = x0 + 30;
    if (m_relief && m_dataPoints)
    {
        SetColour(kRed);
        glBegin(GL_POLYGON);
        for (int k = 0; k < 16; ++k)
        {
            const double a = k * 2 * M_PI / 16;
            glVertex2d(x0 + 5 + 5 * std::cos(a), y + 4 + 5 * std::sin(a));
        }
        glEnd();
        SetColour(kBlack);
        glRasterPos2f(text, y);
        glPrint("x,y,z data");
        y -= 16;
    }
    if (m_relief && m_curveFit)
    {
        SetColour(kBlue);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x0, y);
        glVertex2f(x0 + 10, y);
        glVertex2f(x0 + 10, y + 10);
        glVertex2f(x0, y + 10);
        glEnd();
        SetColour(kBlack);
        glRasterPos2f(text, y);
        glPrint(Groundel::Charts::kCurveFitName);
        y -= 16;
    }
    const std::array<std::string, 3> descriptions = Groundel::Charts::CurveAxisDescriptions(m_surface.curve);
    const char* letters[3] = {"x", "y", "z"};
    for (int axis = 0; axis < (m_relief ? 3 : 2); ++axis)
    {
        SetColour(kBlack);
        glRasterPos2f(x0, y);
        glPrint(letters[axis]);
        PrintWrappedText(descriptions[static_cast<std::size_t>(axis)], text, y);
    }
    if (m_relief)
    {
        return;
    }
    const auto [lo, hi] = m_surface.ValueRange();
    // Worked out from the same range as in DrawContourBands, so the key's colours and levels agree
    // with the bands. A flat surface has no levels and ends the legend here.
    const auto levels = Groundel::Charts::CurveContourLevels(lo, hi);
    if (!levels)
    {
        m_keyTexts.clear();
        return;
    }
    Tarvex::Util::CNumFormat format;
    if (Groundel::IApplication* app = Groundel::Application())
    {
        format = app->Preferences().NumFormat(2);
    }
    m_keyTexts = Groundel::Charts::CurveKeyTexts(*levels, [&format](double v) { return Helmid::StringFrom(v, format); });
    const std::vector<std::uint32_t> colours = Groundel::Charts::CurveKeyColours(*levels);
    y -= 16;
    for (std::size_t k = 0; k < m_keyTexts.size() && k < colours.size(); ++k)
    {
        SetColour(colours[k]);
        FilledBox(x0, y, x0 + 20, y + 15);
        // glRasterPos2f captures the current colour for bitmap text, so black must be set before
        // the position, or the label would take the box's colour.
        SetColour(kBlack);
        glRasterPos2f(x0 + 25, y + 4);
        glPrint(m_keyTexts[k] + " ");
        // Boxes are 15 pixels high, so a step of 17 leaves a gap of 2 between them.
        y -= 17;
    }
}

// Built for each opening, so the checks, the greyed size commands and the choice of relief or
// contour items reflect the flags of that moment.
std::unique_ptr<wxMenu> CViewGMCurveSurfaceChart::CreateChartMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    if (m_relief)
    {
        menu->AppendCheckItem(WxId(kCmdCurveFit), "View curve &fit")->Check(m_curveFit);
        menu->AppendCheckItem(WxId(kCmdDataPoints), "View data &points")->Check(m_dataPoints);
        menu->AppendCheckItem(WxId(kCmdDifferenceBars), "View difference &bars")->Check(m_differenceBars);
        menu->AppendSeparator();
        menu->Append(WxId(kCmdIncreaseZ), "&Increase Z scale");
        menu->Append(WxId(kCmdDecreaseZ), "&Decrease Z scale");
        menu->Append(WxId(kCmdShrink), "&Shrink data points")->Enable(m_dataPoints);
        menu->Append(WxId(kCmdEnlarge), "&Enlarge data points")->Enable(m_dataPoints);
        menu->AppendSeparator();
        menu->Append(WxId(kCmdContour), "Switch to &contour view");
    }
    else
    {
        menu->Append(WxId(kCmdRelief), "Switch to &relief view");
    }
    return menu;
}

// Returns false for an id that is not the chart's, before anything is marked stale, so the caller
// can pass the event to the base. Doubling and halving undo each other: a Z factor of 0.1 goes to
// 0.2 and back to 0.1.
bool CViewGMCurveSurfaceChart::Command(int id)
{
    switch (id)
    {
    case kCmdCurveFit: m_curveFit = !m_curveFit; break;
    case kCmdDataPoints: m_dataPoints = !m_dataPoints; break;
    case kCmdDifferenceBars: m_differenceBars = !m_differenceBars; break;
    case kCmdIncreaseZ: m_zScale *= 2; break;
    case kCmdDecreaseZ: m_zScale *= 0.5; break;
    case kCmdShrink: m_radius *= 0.5; break;
    case kCmdEnlarge: m_radius *= 2; break;
    case kCmdRelief: m_relief = true; break;
    case kCmdContour: m_relief = false; break;
    default: return false;
    }
    MarkStale();
    return true;
}

void CViewGMCurveSurfaceChart::MarkStale()
{
    // glDeleteLists works on the current context, so the canvas's context must be made current
    // first. The number is reset in either case, which keeps BuildDisplayLists from deleting it
    // again.
    if (m_sceneList != kNotBuilt && MakeCurrent())
    {
        glDeleteLists(m_sceneList, 1);
    }
    m_sceneList = kNotBuilt;
    if (m_canvas)
    {
        m_canvas->Refresh(true);
    }
}

void CViewGMCurveSurfaceChart::OnUpdate(wxView* /*sender*/, wxObject* hint)
{
    // Only the editor's curve hint reaches the chart, which keeps the curve it opened with.
    if (Tarvex::TvWin::CHint::CodeOf(hint) == Groundel::kHintCurveChart)
    {
        MarkStale();
    }
}

bool CViewGMCurveSurfaceChart::OnClose(bool deleteWindow)
{
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

int CViewGMCurveSurfaceChart::TemplateSlot() const
{
    // The lookup goes by the class name as text, so renaming the class means changing this string
    // and the table's entry together.
    return Groundel::SlotOfView("CViewGMCurveSurfaceChart");
}

std::string CViewGMCurveSurfaceChart::ViewTitle() const
{
    return (m_pDoc ? m_pDoc->GetUserReadableName().utf8_string() : std::string()) + " : " +
           Groundel::Charts::kCurveChartTitle;
}

void CViewGMCurveSurfaceChart::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}
