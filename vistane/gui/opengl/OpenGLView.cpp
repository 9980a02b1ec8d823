/*
 * Draws a 3D model with fixed-function OpenGL on a wxGLCanvas and turns mouse, key, menu and print
 * events into camera changes, repaints and images. Handlers change m_nav or the settings and call
 * Invalidate. The paint that follows runs DrawFrame, which loads the camera, applies a waiting
 * zoom, caches the matrices, records the scene if m_sceneList is kNotBuilt, and draws it. The
 * cached matrices tie input to the picture last drawn: panning, wheel zoom and point conversion
 * work from them. OpenGL calls need a successful MakeCurrent first. RenderToImage repeats the
 * frame's steps at another size in an off-screen buffer.
 */
#include <GL/glew.h>
#include "tvwin/PreviewTitle.h"

#include "vistane/gui/opengl/OpenGLView.h"

#include "vistane/core/view/DisplacementRules.h"
#include "vistane/gui/opengl/OpenGLPrintout.h"
#include "vistane/gui/opengl/ShapeFileExport.h"
#include "pellar/gui/dialogs/DisplacementDialogs.h"

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/Hint.h"
#include "tvwin/core/PromptService.h"

#include <GL/glu.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Tarvex::Data;
using Vistane::SMatrix4;

namespace
{

// Pan vectors from the matrices of the view's last frame.
class CCachedProjection : public Vistane::IPanProjection
{
public:
    explicit CCachedProjection(COpenGLView& view) : m_view(view) {}
    Vec3<float> PanVector(int fromX, int fromY, int toX, int toY) override
    {
        return m_view.TranslateScreenPanTo3DVector(fromX, fromY, toX, toY);
    }

private:
    // A plain reference, so the object must not outlive the view; OnMouse makes one on the stack
    // for a single motion event.
    COpenGLView& m_view;
};

// gluErrorString returns null for a code it does not know, and a null text must not reach the
// formatter in TellGLError.
const char* GluErrorText(unsigned code)
{
    const GLubyte* text = gluErrorString(code);
    return text ? reinterpret_cast<const char*>(text) : "unknown error";
}

} // namespace

// The zoom point starts as not-a-number, meaning no point has been picked yet. ZoomingAtAPoint
// tests for this and leaves the camera alone until WheelAt has stored a real point.
COpenGLView::COpenGLView()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_zoomPoint = {nan, nan, nan};
    m_quadric = gluNewQuadric();
}

COpenGLView::~COpenGLView()
{
    // Display lists belong to the context, so the font can be freed here only while that context
    // is current. It therefore comes before the context is deleted.
    if (m_context && m_canvas && MakeCurrent())
    {
        KillFont();
    }
    delete m_context;
    m_context = nullptr;
    if (m_quadric)
    {
        gluDeleteQuadric(m_quadric);
    }
}

namespace
{
// LoadDriver and CreateCanvas both take their attributes from here, so the format that is tested
// is also the format the canvas is made with.
wxGLAttributes CanvasAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().MinRGBA(8, 8, 8, 0).Depth(16).EndList();
    return attributes;
}
} // namespace

namespace
{
// Counts the requests to redraw as they pass through Refresh, so that a paint nobody asked for can
// be told from one that follows a change.
class CCountedCanvas : public wxGLCanvas
{
public:
    using wxGLCanvas::wxGLCanvas;
    void Refresh(bool erase = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        wxGLCanvas::Refresh(erase, rect);
    }
    std::uint64_t refreshes = 0;
};
} // namespace

std::uint64_t COpenGLView::RefreshesAsked() const
{
    // The cast gives null both for a missing canvas and for one of another class; either way the
    // count reads 0.
    const auto* canvas = dynamic_cast<const CCountedCanvas*>(m_canvas);
    return canvas ? canvas->refreshes : 0;
}

void COpenGLView::LoadDriver()
{
    // The answer is ignored: the query is made for its side effect of bringing in the driver.
    wxGLCanvas::IsDisplaySupported(CanvasAttributes());
}

// Returns false, with m_canvas still null, only when the pixel format is not supported. When just
// the context fails, the user is told but the canvas is kept and the result is true; MakeCurrent
// then fails each time and no frame is drawn.
bool COpenGLView::CreateCanvas(wxWindow* parent)
{
    const wxGLAttributes attributes = CanvasAttributes();
    if (!wxGLCanvas::IsDisplaySupported(attributes))
    {
        Tarvex::TvWin::MessageBox("ChoosePixelFormat failed", Tarvex::TvWin::kOk);
        return false;
    }
    // A full repaint on resize is needed because the projection and the legend depend on the whole
    // window size. wxWANTS_CHARS lets the canvas receive keys that wx would otherwise use for
    // dialog navigation.
    m_canvas = new CCountedCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
    wxGLContextAttrs contextAttributes;
    // glBegin, the matrix stacks and display lists do not exist in a core profile, so the drawing
    // code depends on the compatibility profile.
    contextAttributes.PlatformDefaults().CompatibilityProfile().EndList();
    m_context = new wxGLContext(m_canvas, nullptr, &contextAttributes);
    if (!m_context->IsOK())
    {
        delete m_context;
        m_context = nullptr;
        Tarvex::TvWin::MessageBox("SetPixelFormat failed (no OpenGL compatible video mode)", Tarvex::TvWin::kOk);
    }
    // Tells wx not to erase the background before a paint; glClear covers the whole canvas, and an
    // erase in between would flicker.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &COpenGLView::OnPaint, this);
    m_canvas->Bind(wxEVT_SIZE, &COpenGLView::OnSize, this);
    m_canvas->Bind(wxEVT_IDLE, &COpenGLView::OnIdle, this);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN,
                                                       wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_RIGHT_DOWN})
    {
        m_canvas->Bind(type, &COpenGLView::OnMouse, this);
    }
    m_canvas->Bind(wxEVT_KEY_DOWN, &COpenGLView::OnKey, this);
    m_canvas->Bind(wxEVT_SET_FOCUS, &COpenGLView::OnFocus, this);
    m_canvas->Bind(wxEVT_KILL_FOCUS, &COpenGLView::OnFocus, this);
    m_canvas->Bind(wxEVT_CONTEXT_MENU, &COpenGLView::OnContextMenu, this);
    // Menus popped up from the canvas send their commands to it; the frame's menus reach the
    // view through the document manager.
    for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(m_canvas), static_cast<wxEvtHandler*>(this)})
    {
        handler->Bind(wxEVT_MENU, &COpenGLView::OnCommand, this);
        handler->Bind(wxEVT_UPDATE_UI, &COpenGLView::OnUpdateCommand, this);
    }
    // Takes the size at once, so the view has usable dimensions even if a frame is wanted before
    // the first size event.
    const wxSize size = m_canvas->GetClientSize();
    m_clientWidth = size.x;
    m_clientHeight = size.y;
    return true;
}

// Must succeed before any OpenGL call. The use is counted even when the attempt fails, so
// ContextUses may report more uses than really took place. The tests run left to right: the
// pointers are checked before use, and the canvas must be on screen before SetCurrent is tried.
bool COpenGLView::MakeCurrent()
{
    ++m_contextUses;
    return m_context && m_canvas && m_canvas->IsShownOnScreen() && m_context->SetCurrent(*m_canvas);
}

void COpenGLView::Invalidate()
{
    if (m_canvas)
    {
        // Only asks for a paint, without erasing; the drawing happens later in OnPaint, so several
        // calls in one handler can end in a single frame.
        m_canvas->Refresh(false);
    }
}

void COpenGLView::OnDraw(wxDC* /*dc*/)
{
    DrawFrame(true);
}

void COpenGLView::OnPaint(wxPaintEvent& /*event*/)
{
    // The device context is not drawn on, but it must be made: on Windows it is what marks the
    // area as painted, and without it paint events would keep coming.
    wxPaintDC dc(m_canvas);
    DrawFrame(true);
}

// The order matters. The projection and model-view are loaded first, ZoomingAtAPoint then corrects
// the model-view, and only then are the matrices cached, so that later mouse positions are read
// against what was really drawn. False means that nothing was drawn and the buffers were not
// swapped.
bool COpenGLView::DrawFrame(bool swap)
{
    // A paint arriving while this view's frame is under way draws nothing.
    if (m_drawing || !MakeCurrent() || m_clientWidth <= 0 || m_clientHeight <= 0)
    {
        return false;
    }
    // Besides blocking nested frames, this tells ZoomAndPositionForLegend that a projection is
    // loaded and must be reloaded when the legend fit changes.
    m_drawing = true;
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    SetFrustum();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetUpModelView();
    ZoomingAtAPoint();
    CacheOriginalMatrices();
    AfterCameraSetUp();
    // Font lists can be made only with a current context, so they wait for the first frame instead
    // of being built with the canvas.
    if (m_fontListBase == kNotBuilt)
    {
        BuildFont();
    }
    if (DrawsGhost())
    {
        // A drag shows the model's box alone, so it follows the pointer on a large model.
        DrawGhost();
    }
    else
    {
        // Setting m_sceneList to kNotBuilt is how other methods ask for the scene to be recorded
        // again; otherwise the frame replays what was recorded before.
        if (m_sceneList == kNotBuilt)
        {
            // The grids wanted are those this recording draws.
            m_gridKeeper.Unwant();
            BuildDisplayLists(true);
        }
        RenderScene();
    }
    // While a derived view spreads a frame over several turns, the back buffer is unfinished and
    // must not be shown yet.
    EndFrame(swap && !FramePending());
    m_drawing = false;
    return true;
}

// The first error is kept for the report and the others are drained, as OpenGL may hold several
// flags; one left over would be blamed on the next frame.
void COpenGLView::EndFrame(bool swap)
{
    m_lastGLError = glGetError();
    if (m_lastGLError != GL_NO_ERROR)
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        OnFrameGLError(m_lastGLError);
        // Raised after the handler has run, because the default handler tells the user only while
        // the count is still 0.
        ++m_glErrorReports;
    }
    // A print is drawn to an off-screen buffer, so there is nothing to bring to the window.
    if (swap && !m_printing)
    {
        m_canvas->SwapBuffers();
    }
}

void COpenGLView::OnFrameGLError(unsigned code)
{
    if (m_glErrorReports == 0)
    {
        TellGLError(code);
    }
}

void COpenGLView::TellGLError(unsigned code)
{
    const std::string text =
        fmt::format("{}:\n\tAn OpenGL error occurred: {}\n", GLErrorSource(), GluErrorText(code));
    // The text is captured by value because the box opens from a later event, when this function's
    // own string is gone.
    m_canvas->CallAfter([text] { Tarvex::TvWin::MessageBox(text, Tarvex::TvWin::kIconWarning); });
}

// Refreshes the legend fit before using it, then loads the whole projection afresh, so calling
// this twice does no harm. The fit stands to the left in the product and so acts on the picture
// already projected. The matrix mode is left at GL_MODELVIEW, which callers that go on to
// SetUpModelView rely on.
void COpenGLView::SetFrustum()
{
    const bool perspective = m_settings && m_settings->GetPerspective();
    UpdateLegendFit();
    const SMatrix4 projection = m_nav.legendFit.Matrix(m_clientWidth) *
                                Vistane::ProjectionFor(perspective, m_nav.zoom, m_clientWidth, m_clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.m.data());
    glMatrixMode(GL_MODELVIEW);
}

void COpenGLView::OnSize(wxSizeEvent& event)
{
    // Skipping first lets wx do its own size handling on every path, the early return included.
    event.Skip();
    const wxSize size = m_canvas->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
    {
        return; // minimised: the projection stays as it was
    }
    m_clientWidth = size.x;
    m_clientHeight = size.y;
    m_aspect = static_cast<double>(size.x) / size.y;
    if (MakeCurrent())
    {
        OnSizeGL(size.x, size.y);
    }
    Invalidate();
}

void COpenGLView::OnSizeGL(int cx, int cy)
{
    glViewport(0, 0, cx, cy);
    // SetFrustum switches the matrix mode but ends on the model-view, so with that mode current on
    // entry the push and the pop act on the same stack.
    glPushMatrix();
    SetFrustum();
    glPopMatrix();
}

void COpenGLView::SetScaling(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax, double sx,
                             double sy, double sz)
{
    // The arguments come in pairs per axis but are stored as three minima followed by three
    // maxima, so axis i spans m_extents[i] to m_extents[i + 3]. The extents stay unscaled; the
    // axis scale is kept apart and applied when drawing.
    m_extents = {xmin, ymin, zmin, xmax, ymax, zmax};
    m_axisScale = {sx, sy, sz};
}

// Takes the middle of each axis in unscaled coordinates: an x range of 2 to 10 gives 6. SetScaling
// must have set the extents before.
void COpenGLView::CalculateDrawingCentre()
{
    for (int i = 0; i < 3; ++i)
    {
        m_drawingCentre[static_cast<std::size_t>(i)] =
            (m_extents[static_cast<std::size_t>(i)] + m_extents[static_cast<std::size_t>(i + 3)]) / 2.0f;
    }
}

wxString COpenGLView::GetViewTitle() const
{
    return (GetDocument() ? GetDocument()->GetUserReadableName() : wxString()) + " : 3D Graphics";
}

void COpenGLView::OnUpdate(wxView* /*sender*/, wxObject* hint)
{
    // Done for every hint, known or not, so that grid arrays and result ranges kept from the old
    // data are not used again. Hints other than the two below ask for no repaint here.
    MarkDataChanged();
    const long code = Tarvex::TvWin::CHint::CodeOf(hint);
    if (code == kHintSettingsReset)
    {
        SetViewInformation();
        if (MakeCurrent())
        {
            SetFrustum();
        }
        Invalidate();
    }
    else if (code == kHintRefresh)
    {
        if (MakeCurrent())
        {
            SetFrustum();
            SetUpModelView();
        }
        Invalidate();
    }
}

bool COpenGLView::OnClose(bool deleteWindow)
{
    return wxView::OnClose(deleteWindow);
}

// The counterpart of SaveViewInformation: copies the camera from the settings into m_nav. The zoom
// goes through SetZoom instead of being assigned, and an unusable deflection scale falls back to
// 0.1, the member's starting value.
void COpenGLView::SetViewInformation()
{
    if (!m_settings)
    {
        return;
    }
    // Values from a file may be anything: angles and pans that are not numbers start from 0.
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    m_nav.rotation = {finite(m_settings->GetxRotation()), finite(m_settings->GetyRotation()),
                      finite(m_settings->GetzRotation())};
    m_nav.pan = {finite(m_settings->GetxPan()), finite(m_settings->GetyPan()), finite(m_settings->GetzPan())};
    m_nav.SetZoom(m_settings->GetZoomFactor());
    const double deflection = m_settings->GetDeflectionScaleFactor();
    m_deflectionScale = std::isfinite(deflection) ? deflection : 0.1;
}

void COpenGLView::SaveViewInformation()
{
    if (!m_settings)
    {
        return;
    }
    m_settings->SetxRotation(m_nav.rotation.x);
    m_settings->SetyRotation(m_nav.rotation.y);
    m_settings->SetzRotation(m_nav.rotation.z);
    m_settings->SetxPan(m_nav.pan.x);
    m_settings->SetyPan(m_nav.pan.y);
    m_settings->SetzPan(m_nav.pan.z);
    m_settings->SetZoomFactor(m_nav.zoom);
    m_settings->SetDeflectionScaleFactor(m_deflectionScale);
}

// Sets only the colour the next glClear will use, so it has to be called before the clear. Prints
// get white whatever the window's background is.
void COpenGLView::SetBkColour()
{
    if (m_printing)
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    }
}

// Puts the light on the line from the rotation centre through the middle of the window, on the
// viewer's side. It reads the matrices from OpenGL, so the camera must already be loaded. If the
// point cannot be unprojected, the former position stays.
void COpenGLView::PositionLight()
{
    Vistane::SViewport vp{0, 0, m_clientWidth, m_clientHeight};
    SMatrix4 mv;
    SMatrix4 proj;
    glGetDoublev(GL_MODELVIEW_MATRIX, mv.m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, proj.m.data());
    Vec3<double> p;
    const Vec3<double> c(-m_centreTranslation[0], -m_centreTranslation[1], -m_centreTranslation[2]);
    if (Vistane::UnProject({double(m_clientWidth / 2), double(m_clientHeight / 2), 0.0}, mv, proj, vp, p))
    {
        const Vec3<double> d = p - c;
        const double length = d.Length();
        // The distance from the centre is 10 times the zoom: with the centre at the origin, p at
        // (0, 0, 5) and a zoom of 2, d is multiplied by 20 / 5 and the light lands at (0, 0, 20).
        // A zero length would divide by zero, so the light then sits on the centre.
        const Vec3<double> light = length > 0 ? c + d * (10.0 * m_nav.zoom / length) : c;
        m_lightPosition = {float(light.x), float(light.y), float(light.z), 1.0f};
    }
}

void COpenGLView::SetUpLighting()
{
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat diffuse[] = {0.6f, 0.6f, 0.6f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    // OpenGL transforms the position by the model-view current at this call, so the camera must be
    // loaded and PositionLight must have run before.
    glLightfv(GL_LIGHT0, GL_POSITION, m_lightPosition.data());
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
}

// Takes the matrices back from OpenGL instead of computing them, so they include whatever
// SetUpModelView and the zoom correction did. It needs a current context, while the conversions
// that use the copies do not.
void COpenGLView::CacheOriginalMatrices()
{
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    m_viewport = {vp[0], vp[1], vp[2], vp[3]};
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView.m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection.m.data());
}

SMatrix4 COpenGLView::CurrentModelView() const
{
    return m_modelView;
}

wxPoint COpenGLView::ModelToClient(const Vec3<double>& model) const
{
    Vec3<double> w;
    Vistane::Project(Scaled(model), m_modelView, m_projection, m_viewport, w);
    // OpenGL counts y from the bottom and the client area from the top: in a viewport 600 high, a
    // window y of 150 becomes client y 450.
    return {static_cast<int>(w.x), static_cast<int>(m_viewport.height - w.y)};
}

void COpenGLView::ModelToClient(const Vec3<double>& model, Vec3<double>& out) const
{
    Vec3<double> w;
    Vistane::Project(Scaled(model), m_modelView, m_projection, m_viewport, w);
    // The depth is kept in z, so the result can be handed back to ClientToModel.
    out = {w.x, m_viewport.height - w.y, w.z};
}

bool COpenGLView::ClientToModel(const Vec3<double>& c, Vec3<double>& out) const
{
    // The point comes back in the scaled space the matrices work in; divide by m_axisScale, as
    // WheelAt does, to get plain model coordinates.
    return Vistane::UnProject({c.x, m_viewport.height - c.y, c.z}, m_modelView, m_projection, m_viewport, out);
}

// Draws a cross that stays 10 pixels wide at any zoom: the point is projected, moved by 5 pixels
// in the window, and the corners are unprojected at the same depth. Those corners are already in
// scaled space, so they are drawn without scaling again.
void COpenGLView::MarkSelectedItem(const Vec3<double>& p)
{
    Vec3<double> w;
    if (!Vistane::Project(Scaled(p), m_modelView, m_projection, m_viewport, w))
    {
        return;
    }
    Vec3<double> corners[4];
    // GL_LINES takes vertices in pairs, so the order matters: (-5, -5) to (5, 5) is one diagonal
    // and (-5, 5) to (5, -5) the other.
    const int dx[4] = {-5, 5, -5, 5};
    const int dy[4] = {-5, 5, 5, -5};
    for (int i = 0; i < 4; ++i)
    {
        Vistane::UnProject({w.x + dx[i], w.y + dy[i], w.z}, m_modelView, m_projection, m_viewport, corners[i]);
    }
    SetMaterialColour(Vistane::Rgb(105, 105, 105));
    glBegin(GL_LINES);
    for (const Vec3<double>& c : corners)
    {
        glVertex3d(c.x, c.y, c.z);
    }
    glEnd();
}

bool COpenGLView::DrawsGhost() const
{
    return m_nav.ghost && m_settings && m_settings->GetGhostStatus() != 0;
}

void COpenGLView::DrawGhost()
{
    const double sx = m_axisScale[0], sy = m_axisScale[1], sz = m_axisScale[2];
    const double x0 = m_extents[0] * sx, y0 = m_extents[1] * sy, z0 = m_extents[2] * sz;
    const double x1 = m_extents[3] * sx, y1 = m_extents[4] * sy, z1 = m_extents[5] * sz;
    glColor4f(1.0f, 0.25f, 0.58f, 1.0f);
    glLineWidth(2.0f);
    // Four side faces are enough: each outline includes its edges at z0 and z1, so together they
    // draw all twelve edges of the box.
    const double faces[4][4][3] = {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
                                   {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
                                   {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}},
                                   {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}};
    for (const auto& face : faces)
    {
        glBegin(GL_LINE_LOOP);
        for (const auto& v : face)
        {
            glVertex3d(v[0], v[1], v[2]);
        }
        glEnd();
    }
    // Line width is OpenGL state that outlasts the call, so it is put back before the axes are
    // drawn.
    glLineWidth(1.0f);
    RenderingAxis(true, true, true);
}

void COpenGLView::CalculateSurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3,
                                         Vec3<double>& n)
{
    n = Vistane::SurfaceNormal(p1, p2, p3);
}

void COpenGLView::NormaliseVector(Vec3<double>& v)
{
    const double length = v.Length();
    // A zero vector has no direction and is left as it is, which avoids a division by zero.
    if (length > 0.0)
    {
        v /= length;
    }
}

// Folds the ratio of two random numbers into 0 to 1, so the values are not evenly spread. With 3
// and 1 the ratio is 3 / 1.01, about 2.97, and its inverse 0.34 is returned. The added 0.01 keeps
// a second number of 0 from dividing by zero.
double COpenGLView::GetRandomValue()
{
    const double r1 = std::rand();
    const double r2 = std::rand();
    double v = r1 / (r2 + 0.01);
    if (v > 1.0)
    {
        v = 1.0 / v;
    }
    return v;
}

bool COpenGLView::ExtentOfData(Vec3<float>& min, Vec3<float>& max)
{
    return m_model && m_settings && Vistane::ExtentOfData(*m_model, *m_settings, min, max);
}

void COpenGLView::OnRButtonDown(wxMouseEvent& event)
{
    event.Skip();
}

// ---- navigation

Vec3<float> COpenGLView::TranslateScreenPanTo3DVector(int fromX, int fromY, int toX, int toY)
{
    // Works from the matrices of the last frame, so the vector fits the picture the user is
    // dragging.
    return Vistane::PanVector(fromX, fromY, toX, toY, m_modelView, m_projection, m_viewport, m_nav.rotation);
}

// Finishes a wheel zoom inside the frame: once the new camera is loaded, it works out the pan that
// brings m_zoomPoint back under the cursor and corrects the model-view in place. The pending flag
// is cleared before the early returns, so a request that cannot be met is not tried again.
void COpenGLView::ZoomingAtAPoint()
{
    if (!m_nav.zoomPending)
    {
        return;
    }
    m_nav.zoomPending = false;
    if (!std::isfinite(m_zoomPoint.x))
    {
        return;
    }
    // The matrices as this frame set them up.
    CacheOriginalMatrices();
    const auto pan = Vistane::PanToKeepUnderCursor(Scaled(m_zoomPoint), m_wheelX, m_wheelY, m_modelView, m_projection,
                                                   m_viewport, m_nav.rotation);
    if (!pan)
    {
        return;
    }
    const Vec3<double> d = *pan;
    const Vec3<double>& r = m_nav.rotation;
    // Undoes the centre shift, the three rotations and the old pan in reverse order, then applies
    // them again with the new pan. This holds only if SetUpModelView ends with the same sequence:
    // pan, rotate about x, y and z, then shift by the centre. A change of order there must be
    // repeated here.
    glTranslated(-m_centreTranslation[0], -m_centreTranslation[1], -m_centreTranslation[2]);
    glRotated(-r.z, 0, 0, 1);
    glRotated(-r.y, 0, 1, 0);
    glRotated(-r.x, 1, 0, 0);
    glTranslated(-m_nav.pan.x, -m_nav.pan.y, -m_nav.pan.z);
    // Stored in m_nav, so later frames start from the corrected pan.
    m_nav.pan += Vec3<double>(d);
    glTranslated(m_nav.pan.x, m_nav.pan.y, m_nav.pan.z);
    glRotated(r.x, 1, 0, 0);
    glRotated(r.y, 0, 1, 0);
    glRotated(r.z, 0, 0, 1);
    glTranslated(m_centreTranslation[0], m_centreTranslation[1], m_centreTranslation[2]);
}

bool COpenGLView::UpdateLegendFit()
{
    // The panel reaches 10 pixels left of the legend's column (DrawLegendBackground).
    const bool panel = m_settings && m_settings->GetLegendBackGround();
    // With the standard widths this asks for 200 + 10 = 210 pixels in the window and 310 when
    // printing.
    return m_nav.ZoomAndPositionForLegend(panel, m_clientWidth, LegendPanelWidth() + 10, HomeModelRadius());
}

void COpenGLView::ZoomAndPositionForLegend()
{
    // Inside a frame the projection is already loaded: it takes the new fit at once, so a
    // window just resized or a print of another size is never drawn under the panel.
    if (UpdateLegendFit() && (m_drawing || m_printing))
    {
        SetFrustum();
    }
}

// For a box of 0 to 8 by 0 to 6 with no depth, the half sizes 4 and 3 give a ball of radius 5.
// With a centre translation of (-4, -3, 0) the offset is 0 and the total 5; with no translation
// the middle lies 5 away and the total is 10.
double COpenGLView::HomeModelRadius() const
{
    // The ball round the scaled model box, grown by how far the box's middle lies from the
    // rotation centre (the settings may hold a centre of their own).
    double radius2 = 0.0;
    double offset2 = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const double half = 0.5 * (m_extents[i + 3] - m_extents[i]) * m_axisScale[i];
        const double middle = 0.5 * (m_extents[i + 3] + m_extents[i]) * m_axisScale[i] + m_centreTranslation[i];
        // Extents that are not finite, or whose maximum is below the minimum, give a radius of 0
        // instead of spoiling the legend fit.
        if (!std::isfinite(half) || !std::isfinite(middle) || half < 0.0)
        {
            return 0.0;
        }
        radius2 += half * half;
        offset2 += middle * middle;
    }
    const bool perspective = m_settings && m_settings->GetPerspective();
    return Vistane::HomeRadiusPixels(perspective, m_clientWidth, m_clientHeight,
                                     std::sqrt(radius2) + std::sqrt(offset2));
}

// Changes the zoom at once but leaves the matching pan to ZoomingAtAPoint in the next frame. The
// target is looked up with the cached matrices, which still describe the picture before this zoom,
// so it is the point the user sees under the cursor. If none is found, the former zoom point
// stays.
void COpenGLView::WheelAt(double notches, int clientX, int clientY)
{
    m_nav.WheelTurn(notches);
    ZoomAndPositionForLegend();
    m_wheelX = clientX;
    m_wheelY = clientY;
    // The point under the cursor at the rotation centre's depth: the model's own origin may lie
    // far off the picture, or behind the eye in perspective.
    const Vec3<double> centre(-m_centreTranslation[0], -m_centreTranslation[1], -m_centreTranslation[2]);
    if (const auto p = Vistane::WheelTarget(clientX, clientY, centre, m_modelView, m_projection, m_viewport))
    {
        // Divided by the axis scale because the target is in scaled space, while ZoomingAtAPoint
        // scales the stored point again.
        m_zoomPoint = {p->x / m_axisScale[0], p->y / m_axisScale[1], p->z / m_axisScale[2]};
    }
    if (MakeCurrent())
    {
        SetFrustum();
    }
    Invalidate();
}

// Sends each button, wheel and motion event to m_nav and repaints when the camera may have
// changed. Wheel events end here without being skipped, and a right press leaves that choice to
// OnRButtonDown; the other events go on to wx.
void COpenGLView::OnMouse(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
    {
        m_nav.LButtonDown(p.x, p.y);
        if (m_canvas)
        {
            // Key events go to the window with the focus, so a click makes sure that F5 and Z
            // reach OnKey.
            m_canvas->SetFocus();
        }
    }
    else if (type == wxEVT_LEFT_UP)
    {
        if (m_nav.LButtonUp())
        {
            Invalidate();
        }
    }
    else if (type == wxEVT_MIDDLE_DOWN)
    {
        m_nav.MButtonDown(p.x, p.y);
    }
    else if (type == wxEVT_MIDDLE_UP)
    {
        m_nav.MButtonUp();
        Invalidate();
    }
    else if (type == wxEVT_RIGHT_DOWN)
    {
        OnRButtonDown(event);
        return;
    }
    else if (type == wxEVT_MOUSEWHEEL)
    {
        // A sideways turn (a tilted wheel, a touchpad) is no zoom. Fine-grained wheels and
        // touchpads send parts of a notch, each zooming by its part of the step.
        if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
        {
            // A rotation of 60 with a delta of 120 is half a notch, and -120 is one notch back.
            // The fallback of 120 avoids a division by zero if no delta is reported.
            const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
            WheelAt(static_cast<double>(event.GetWheelRotation()) / delta, p.x, p.y);
        }
        return;
    }
    else if (type == wxEVT_MOTION)
    {
        Vistane::SMouseState mouse{event.LeftIsDown(), event.MiddleIsDown(), event.ShiftDown(), event.ControlDown()};
        if (mouse.left && mouse.ctrl && !mouse.shift)
        {
            // A Ctrl drag zooms one whole notch per motion event: in while the pointer is above
            // m_nav.downY, out when level with it or below.
            WheelAt(p.y < m_nav.downY ? 1.0 : -1.0, p.x, p.y);
        }
        else
        {
            CCachedProjection projection(*this);
            const auto action = m_nav.MouseMove(p.x, p.y, mouse, projection);
            if (action == Vistane::CNavigation::kPanned || action == Vistane::CNavigation::kRotated)
            {
                Invalidate();
            }
        }
    }
    event.Skip();
}

void COpenGLView::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_F5)
    {
        // F5 is handled completely here and not skipped, whereas the other keys are passed on
        // after use.
        OnRefresh();
        return;
    }
    // Z, and F11 whose Windows key code is the same number as a lower-case z.
    if (key == 'Z' || key == WXK_F11)
    {
        m_nav.KeyDown(90);
        Invalidate();
    }
    event.Skip();
}

void COpenGLView::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS)
    {
        // Reads the size again when the focus returns; a zero size, as for a minimised window, is
        // ignored so that the last usable one stays.
        const wxSize size = m_canvas->GetClientSize();
        if (size.x > 0 && size.y > 0)
        {
            m_clientWidth = size.x;
            m_clientHeight = size.y;
        }
        m_focusLost = false;
    }
    else
    {
        m_focusLost = true;
    }
    event.Skip();
}

void COpenGLView::OnViewCommand(int command)
{
    if (m_nav.StandardView(command))
    {
        Invalidate();
    }
}

void COpenGLView::OnPerspective()
{
    if (!m_settings)
    {
        return;
    }
    // The setting is a number used as a flag, so it is switched between 0 and 1.
    m_settings->SetPerspective(m_settings->GetPerspective() ? 0 : 1);
    if (MakeCurrent())
    {
        SetFrustum();
        SetUpModelView();
    }
    m_nav.viewChanged = true;
    // The recorded scene is dropped as well, so it is recorded again under the new projection.
    m_sceneList = kNotBuilt;
    Invalidate();
}

void COpenGLView::OnScaleToFit()
{
    m_nav.ScaleToFit();
    if (MakeCurrent())
    {
        SetFrustum();
    }
    Invalidate();
}

// ---- context menu and commands

std::unique_ptr<wxMenu> COpenGLView::CreateContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdSaveSettings, "&Save Current Settings");
    menu->Append(kCmdSettingsWizard, "Settings &Wizard\tCtrl+W");
    // WxId brings ids from 0x8000 up into the lower range: 32792 becomes 24, while 31567 stays as
    // it is. OnCommand and OnUpdateCommand must use the same conversion or the item would not be
    // recognised.
    menu->Append(WxId(kCmdExportShp), "&Export to SHP File");
    menu->Append(WxId(kCmdDeleteBackground), "Delete &Background Data");
    menu->Append(WxId(kCmdRefresh), "&Refresh\tF5");
    BackgroundDataMenuItemStatus(*menu);
    GreyOutExportShp(*menu);
    return menu;
}

bool COpenGLView::CanDeleteBackgroundData() const
{
    return m_model && !m_model->GetDXFData().IsEmpty();
}

bool COpenGLView::CanExportShp() const
{
    if (!m_model)
    {
        return false;
    }
    // Grids are numbered from 1, and the first one that is shown and has results settles the
    // answer.
    for (int i = 1; i <= m_model->NumDisplacementGrids(false); ++i)
    {
        const CDisplacementGrid& grid = m_model->GetDisplacementGrid(i);
        if (grid.GetShow() && grid.ResultsExist(-1))
        {
            return true;
        }
    }
    return false;
}

void COpenGLView::BackgroundDataMenuItemStatus(wxMenu& menu) const
{
    const bool shown = m_model && m_model->GetGraphicSettings().GetBackgroundData();
    // Stricter than OnUpdateCommand: here the background data must also be switched on in the
    // model's graphic settings.
    menu.Enable(WxId(kCmdDeleteBackground), CanDeleteBackgroundData() && shown);
}

void COpenGLView::GreyOutExportShp(wxMenu& menu) const
{
    menu.Enable(WxId(kCmdExportShp), CanExportShp());
}

void COpenGLView::OnContextMenu(wxContextMenuEvent& event)
{
    if (!m_canvas)
    {
        return;
    }
    wxPoint at = event.GetPosition();
    // The menu key gives no position: the menu opens at the view's top left corner.
    at = at == wxDefaultPosition || at.x < 0 || at.y < 0 ? wxPoint(0, 0) : m_canvas->ScreenToClient(at);
    // PopupMenu does not take ownership, so the menu is held here until the call returns.
    std::unique_ptr<wxMenu> menu = CreateContextMenu();
    m_canvas->PopupMenu(menu.get(), at);
}

void COpenGLView::OnGrfloatingSave()
{
    SaveViewInformation();
}

// The derived view does the deleting in OnBackgroundDataDeleted. The recorded scene is dropped so
// that the next frame does not replay the old background, and OnRefresh marks the data as changed
// and asks for that frame.
void COpenGLView::OnGrfloatingDeleteBackgroundData()
{
    m_sceneList = kNotBuilt;
    OnBackgroundDataDeleted();
    OnRefresh();
}

void COpenGLView::OnRefresh()
{
    Tarvex::TvWin::CHint hint(kHintRefresh);
    // Calls this view's own OnUpdate directly, so other views of the document are not told. The
    // hint lives on the stack and is valid only during the call.
    OnUpdate(nullptr, &hint);
}

// Bound to both the canvas and the view, so popup and frame menus end up here. The settings wizard
// and the shapefile export have no case and are skipped, which lets another handler take them.
void COpenGLView::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    case Vistane::kViewX:
    case Vistane::kViewY:
    case Vistane::kViewZ:
    case Vistane::kIsometric: OnViewCommand(id); return;
    case Vistane::kPerspective: OnPerspective(); return;
    case Vistane::kScaleToFit: OnScaleToFit(); return;
    case kCmdSaveSettings: OnGrfloatingSave(); return;
    case WxId(kCmdDeleteBackground): OnGrfloatingDeleteBackgroundData(); return;
    case WxId(kCmdRefresh): OnRefresh(); return;
    case WxId(kCmdPrint):
    case wxID_PRINT:
    {
        wxPrinter printer;
        COpenGLPrintout printout(*this);
        // The last argument shows the print dialog first. Print returns when the job is done, so
        // the printout can live on the stack.
        printer.Print(m_canvas, &printout, true);
        return;
    }
    case WxId(kCmdPrintPreview):
    case WxId(kCmdTabbedPrintPreview):
    case wxID_PREVIEW:
    {
        // The preview takes ownership of both printouts, one for the screen and one for printing
        // from the preview window. Deleting a failed preview therefore frees them too.
        auto* preview = new wxPrintPreview(new COpenGLPrintout(*this), new COpenGLPrintout(*this));
        if (!preview->IsOk())
        {
            delete preview;
            Tarvex::TvWin::MessageBox("Command failed.", Tarvex::TvWin::kOk);
            return;
        }
        // From here the frame owns the preview. Initialize builds its canvas and control bar and
        // must come before Show.
        auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(m_canvas), Tarvex::TvWin::PrintPreviewTitle(*this));
        frame->Initialize();
        frame->Show();
        return;
    }
    default: event.Skip();
    }
}

void COpenGLView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    switch (event.GetId())
    {
    case Vistane::kPerspective: event.Check(m_settings && m_settings->GetPerspective()); break;
    case WxId(kCmdDeleteBackground): event.Enable(CanDeleteBackgroundData()); break;
    case WxId(kCmdExportShp): event.Enable(CanExportShp()); break;
    default: event.Skip();
    }
}

// ---- printing

wxPrintout* COpenGLView::OnCreatePrintout()
{
    return new COpenGLPrintout(*this);
}

// Draws the scene into a framebuffer object of the size asked for and copies it to an image; the
// window's own buffers are not drawn on. An empty image means a size of zero or less, no current
// context, no framebuffer support or an incomplete framebuffer.
wxImage COpenGLView::RenderToImage(int width, int height)
{
    if (width <= 0 || height <= 0 || !MakeCurrent())
    {
        return {};
    }
    // Shared by all views, so GLEW is set up once; after a failure the next call tries again.
    static bool glewReady = false;
    if (!glewReady)
    {
        glewExperimental = GL_TRUE;
        glewReady = glewInit() == GLEW_OK;
        // glewInit may itself leave an OpenGL error behind; draining it keeps the next frame from
        // reporting it.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    // The function pointer is null when the driver does not offer framebuffer objects.
    if (!glewReady || !glGenFramebuffers)
    {
        return {};
    }
    GLuint fbo = 0;
    GLuint buffers[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, buffers);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    wxImage image;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        const int savedWidth = m_clientWidth;
        const int savedHeight = m_clientHeight;
        // While this is set the background is white, the standard legend is 300 wide instead of
        // 200, and EndFrame does not swap. It is cleared again below, before the window's
        // projection is restored.
        m_printing = true;
        // The projection of the printed frame is that of the image.
        m_clientWidth = width;
        m_clientHeight = height;
        glViewport(0, 0, width, height);
        SetFrustum();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetUpModelView();
        SetBkColour();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CacheOriginalMatrices();
        if (m_fontListBase == kNotBuilt)
        {
            BuildFont();
        }
        m_gridKeeper.Unwant();
        // Records without looking at m_sceneList, because lists made for the window do not fit the
        // size of the image.
        BuildDisplayLists(true);
        RenderScene();
        glFinish();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
        // Rows are packed without padding to match the size of the vector. The default alignment
        // of 4 would pad a row of 5 pixels from 15 bytes to 16 and write past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        image.Create(width, height, false);
        unsigned char* out = image.GetData();
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        for (int y = 0; y < height; ++y)
        {
            // OpenGL delivers the bottom row first and wxImage wants the top one first: at a
            // height of 100, image row 0 is read from row 99.
            std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                        out + static_cast<std::size_t>(y) * row);
        }
        m_printing = false;
        m_clientWidth = savedWidth;
        m_clientHeight = savedHeight;
    }
    // Binding 0 sends drawing back to the window before the off-screen objects are deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &fbo);
    // The lists were built for print-sized lines: the window's next frame rebuilds them.
    m_sceneList = kNotBuilt;
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    // Runs after the window size and m_printing are restored, so the legend fit is worked out for
    // the window again. The repaint asked for next also replaces the cached matrices, which still
    // describe the image.
    SetFrustum();
    Invalidate();
    return image;
}

void COpenGLView::ExportToSHPFile(Tarvex::Data::SinkelGroundelData* model, Tarvex::Data::CUnit* units,
                                  const Tarvex::Data::CPrefData* prefs, const wxString& documentPath)
{
    // Both are passed on as references below, so neither may be null; prefs goes on as a pointer
    // and is not checked here.
    if (!model || !units)
        return;
    // The callback asks the user which grid to export: no value means the dialog was cancelled, -1
    // stands for all grids, and another number is the grid picked.
    Tarvex::shape_file_util::ExportGrids(*model, *units, prefs, documentPath.utf8_string(), ResultStage(),
                                         [&]() -> std::optional<int>
                                         {
                                             Tarvex::DlgGridSelection dialog(model, GetFrame());
                                             if (dialog.ShowModal() != wxID_OK)
                                                 return std::nullopt;
                                             return dialog.IsAllSelected() ? -1 : dialog.GetGrid();
                                         });
}
