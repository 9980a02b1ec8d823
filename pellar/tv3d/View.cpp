/*
 * Hosts an OpenGL scene in a wx window and turns wx events into camera steps, redraws and picks.
 * ViewCanvas forwards its events to View, which offers buttons, moves and keys to the owner's
 * callbacks before acting itself. Showing and picking share Draw: Render swaps the buffers
 * afterwards, while PickEntryAt reads one pixel back as an id. The two classes point at each
 * other, so whichever dies first clears the link, and the GL objects go while the canvas still
 * exists. Create must succeed before anything is drawn.
 */
#include "pellar/tv3d/View.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Gl.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include <GL/glew.h>

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace Tv3D
{
namespace
{
// The steady clock never steps back, so the two-second limit in SortIfNeeded is unaffected by
// changes to the system time.
std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Without synchronous debug output the driver may call this from another thread, so it must not
// touch View state.
void GLAPIENTRY OnGlDebugMessage(GLenum, GLenum type, GLuint id, GLenum, GLsizei, const GLchar* message, const void*)
{
    if (type == GL_DEBUG_TYPE_ERROR)
        DebugPrint("%d : %s\n", static_cast<int>(id), message);
}

// 4x multisampling and 8 alpha bits where the display offers them; plain RGBA otherwise.
wxGLAttributes CanvasAttributes(bool multisample)
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 8).DoubleBuffer().Depth(24).Stencil(8);
    if (multisample)
        attributes.SampleBuffers(1).Samplers(4);
    // The list must be closed after the optional sample entries, since wx reads the attributes up
    // to this end mark.
    attributes.EndList();
    return attributes;
}
} // namespace

// The view pointer turns null when the View goes first or its GL setup fails. Destroy may delete a
// window later, so the handlers test the pointer before each use.
class ViewCanvas final : public wxGLCanvas
{
public:
    ViewCanvas(wxWindow* parent, const wxGLAttributes& attributes, const wxSize& size, View* view)
        : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS), m_view(view),
          m_timer(this)
    {
        // Tells wx that the paint handler covers the whole window, so no background is erased
        // first, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ViewCanvas::OnPaint, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            if (m_view)
                m_view->OnWindowSize(event.GetSize().GetWidth(), event.GetSize().GetHeight());
            event.Skip();
        });
        for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_UP,
                                wxEVT_RIGHT_UP})
            Bind(type, &ViewCanvas::OnButton, this);
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (m_view)
                m_view->OnCursorPos(event.GetX(), event.GetY());
        });
        // A full notch, rotation 120 with delta 120, gives 1.0; a fine wheel reporting 30 gives
        // 0.25. Horizontal wheels are ignored.
        Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            if (m_view && event.GetWheelDelta() != 0 && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
                m_view->OnScroll(0.0, static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta(),
                                 event.GetX(), event.GetY());
        });
        // No button-up event follows a lost capture, so the drag is ended here as a release at the
        // last known cursor position.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            if (m_view)
                m_view->OnMouseButton(MouseButton::None, m_view->m_cursor.x, m_view->m_cursor.y);
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { OnKeyEvent(event, true); });
        Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) { OnKeyEvent(event, false); });
        // Refresh only queues a paint event, so timer ticks that come faster than frames merge
        // instead of piling up.
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); });
    }

    ~ViewCanvas() override
    {
        m_timer.Stop();
        // wx requires that a window no longer holds the mouse capture when it is destroyed.
        if (HasCapture())
            ReleaseMouse();
        if (m_view)
            m_view->CanvasGone(); // the parent went first: free the GL objects while we exist
    }

    View* m_view;
    wxTimer m_timer;

private:
    void OnPaint(wxPaintEvent&)
    {
        // The paint DC must be made even when nothing is drawn: on Windows it validates the dirty
        // region, without which paint events would repeat endlessly.
        wxPaintDC dc(this);
        if (m_view && m_view->context)
            m_view->Render();
    }

    void OnButton(wxMouseEvent& event)
    {
        if (!m_view)
            return;
        // Any release leaves this at None, so letting go of one button ends the drag even if
        // another is still held.
        MouseButton button = MouseButton::None;
        if (event.ButtonDown())
        {
            // Key events go to the focused window only, so a click is what makes OnKeyEvent start
            // receiving them.
            SetFocus();
            button = event.LeftDown() ? MouseButton::Left : event.MiddleDown() ? MouseButton::Middle : MouseButton::Right;
            // With the capture, moves and the release still arrive when the drag leaves the
            // window. A second button pressed during a drag must not capture again.
            if (!HasCapture())
                CaptureMouse();
        }
        else if (HasCapture())
        {
            ReleaseMouse();
        }
        m_view->OnMouseButton(button, event.GetX(), event.GetY());
    }

    void OnKeyEvent(wxKeyEvent& event, bool down)
    {
        // Skipping an unconsumed key lets wx carry on with its normal handling.
        if (!m_view || !m_view->OnKey(event.GetKeyCode(), down))
            event.Skip();
    }
};

// The NaN start value is not read: a press stores -1 in m_lastDrag before OnCursorPos can reach
// the drag code.
View::View() : m_lastDrag(std::numeric_limits<double>::quiet_NaN())
{
    DebugPrint("View constructed\n");
}

View::~View()
{
    if (!m_canvas)
        return;
    // Has to run while m_canvas is still set, because MakeCurrent needs both the canvas and the GL
    // context. The link is cut next, so that the canvas destructor does not call CanvasGone on a
    // dead View.
    ReleaseGl();
    ViewCanvas* canvas = m_canvas;
    m_canvas = nullptr;
    canvas->m_view = nullptr;
    canvas->Destroy();
}

void View::CanvasGone()
{
    ReleaseGl();
    m_canvas = nullptr;
}

void View::ReleaseGl()
{
    // Meshes, textures and the context free their GL objects in this view's GL context; once
    // it is gone, whatever the owner still holds skips GL.
    MakeCurrent();
    selection.clear();
    scene.meshes.clear();
    overlay.meshes.clear();
    navigatorCamera.reset();
    // This extra reference keeps the target reachable after the context is reset. Its alive flag
    // must drop only then, so that everything freed above still makes its GL calls.
    std::shared_ptr<GlTarget> target = context ? context->target : nullptr;
    context.reset();
    if (target)
        target->alive = false;
    delete m_glContext;
    m_glContext = nullptr;
}

bool View::MakeCurrent() const
{
    // Yields false when the canvas or the GL context is missing, so callers can use it as their
    // readiness test.
    return m_canvas && m_glContext && m_canvas->SetCurrent(*m_glContext);
}

// Window pixels (the mouse's, the camera's width and height) to the display's device pixels,
// which the GL viewport, the pick read-back and the captured frame count in.
void View::SyncPixelRatio()
{
    if (!m_canvas || !context)
        return;
    // A zero, negative or non-finite scale falls back to 1, which keeps the device sizes usable.
    const double factor = m_canvas->GetContentScaleFactor();
    const float ratio = factor > 0.0 && std::isfinite(factor) ? static_cast<float>(factor) : 1.0f;
    if (navigatorCamera)
        navigatorCamera->pixelRatio = ratio;
    // Moving the window to a display of another density can change the ratio without a resize, so
    // the viewport is reapplied here, and only on a change.
    if (context->camera->pixelRatio != ratio)
    {
        context->camera->pixelRatio = ratio;
        context->camera->ApplyViewport();
    }
}

wxWindow* View::GetWindow() const
{
    return m_canvas;
}

bool View::Create(int width, int height, wxWindow* parent)
{
    DebugPrint("View::Create\n");
    InitWindow(width, height, parent);
    if (!m_canvas)
        return false;
    if (!twoD)
    {
        overlay.meshes = BuildNavigatorMeshes(context);
        navigatorCamera = std::make_shared<Camera>("navigator");
        navigatorCamera->SetOrtho(-1.0f, -1.0f);
        navigatorCamera->SetViewport(100.0f, 100.0f);
        // SetViewport on the navigator camera has just set the GL viewport to its 100 by 100 area;
        // this puts the scene's viewport back.
        context->camera->ApplyViewport();
    }
    return true;
}

void View::InitWindow(int width, int height, wxWindow* parent)
{
    if (!parent)
        return;
    // A zero size gets a placeholder of 100, and the SetPosition call at the end is then skipped,
    // leaving the placement to the parent's layout.
    const wxSize size(width == 0 ? 100 : width, height == 0 ? 100 : height);
    const bool multisample = wxGLCanvas::IsDisplaySupported(CanvasAttributes(true));
    m_canvas = new ViewCanvas(parent, CanvasAttributes(multisample), size, this);
    wxGLContextAttrs contextAttributes;
    contextAttributes.PlatformDefaults().CompatibilityProfile().OGLVersion(4, 0).EndList();
    m_glContext = new wxGLContext(m_canvas, nullptr, &contextAttributes);
    if (!m_glContext->IsOK() || !MakeCurrent())
    {
        DebugPrint("Unable to create an OpenGL 4.0 context\n");
        delete m_glContext;
        m_glContext = nullptr;
        // Both links are cut before Destroy, so the canvas destructor leaves this View alone, and
        // the null m_canvas is what makes Create return false.
        ViewCanvas* canvas = m_canvas;
        m_canvas = nullptr;
        canvas->m_view = nullptr;
        canvas->Destroy();
        return;
    }
    // GLEW loads its function pointers from the current context, so this must follow the
    // successful MakeCurrent and come before other GL calls.
    const GLenum glew = glewInit();
    if (glew != GLEW_OK)
    {
        DebugPrint("%d : %s\n", static_cast<int>(glew), reinterpret_cast<const char*>(glewGetErrorString(glew)));
        DebugPrint("Unable to init glew\n");
        throw Error("Unable to init glew");
    }
    Gl().GetError(); // GLEW's probing may leave an error behind
    DebugPrint("GL_SHADING_LANGUAGE_VERSION: %s\n", Gl().GetString(GL_SHADING_LANGUAGE_VERSION));
    // The debug calls became core only in GL 4.3, and a 4.0 context is requested, so the extension
    // has to be tested for.
    if (GLEW_KHR_debug)
    {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(OnGlDebugMessage, nullptr);
    }

    context = std::make_shared<Context>();
    // The lambda captures this View, so it must not be called after the View has gone; ReleaseGl
    // clears the target's alive flag for that.
    context->target->makeCurrent = [this] { return MakeCurrent(); };
    // The ratio is set before the viewport, so that the viewport covers device pixels from the
    // start.
    SyncPixelRatio();
    const wxSize client = m_canvas->GetClientSize();
    context->camera->SetViewport(static_cast<float>(client.GetWidth()), static_cast<float>(client.GetHeight()));
    context->CreateShaders();
    if (twoD)
    {
        context->camera->SetOrtho2D(-1.0f, -1.0f);
        glm::vec3 direction(-1.0f, -1.0f, 1.0f);
        FitView(direction);
    }
    GlApi& gl = Gl();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.CullFace(GL_BACK);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.PointSize(3.0f);
    if (width != 0 && height != 0)
        SetPosition(0, 0, width, height, false);
}

void View::SetCallbacks(MouseButtonCallback mouseButton, CursorCallback cursor, RenderCallback render, void* userData)
{
    m_mouseButtonCallback = std::move(mouseButton);
    m_cursorCallback = std::move(cursor);
    m_renderCallback = std::move(render);
    m_userData = userData;
}

void View::SetAnimating(bool animating)
{
    if (!m_canvas)
        return;
    // Starting only an idle timer lets the owner repeat the call without restarting the interval.
    // 16 ms gives about 60 frames a second.
    if (animating && !m_canvas->m_timer.IsRunning())
        m_canvas->m_timer.Start(16);
    else if (!animating)
        m_canvas->m_timer.Stop();
}

void View::AddMesh(std::shared_ptr<Mesh> mesh)
{
    // The new mesh goes to the end whatever its depth or shader; the flag makes the next Draw sort
    // the scene.
    m_sceneDirty = true;
    scene.meshes.push_back(std::move(mesh));
}

void View::RemoveMesh(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh)
        return;
    mesh->selected = false;
    selection.erase(mesh);
    const auto found = std::find(scene.meshes.begin(), scene.meshes.end(), mesh);
    // Erasing keeps the order of the remaining meshes, so no new sort is requested.
    if (found != scene.meshes.end())
        scene.meshes.erase(found);
    // A mesh rebuilt on every mouse step would otherwise pile up in the pick registry.
    if (context)
        context->UnregisterMesh(mesh);
}

void View::SetPosition(int x, int y, int width, int height, bool redraw)
{
    if (!m_canvas || !context)
        return;
    m_canvas->SetSize(x, y, width, height);
    MakeCurrent();
    SyncPixelRatio();
    context->camera->SetViewport(static_cast<float>(width), static_cast<float>(height));
    m_canvas->Raise();
    if (redraw)
        Render();
}

void View::DrawFrame()
{
    // Stage 0 tells the owner that a frame is about to be drawn. MakeCurrent comes after it
    // because the callback may have switched to another GL context.
    if (m_renderCallback)
        m_renderCallback(this, m_userData, 0, 0);
    MakeCurrent();
    SyncPixelRatio();
    // PickEntryAt leaves the scissor test on and multisampling off; a visible frame must undo both
    // or only one pixel would change.
    Gl().Disable(GL_SCISSOR_TEST);
    Gl().Enable(GL_MULTISAMPLE);
    Draw(false);
    if (showNavigator && navigatorCamera)
    {
        // The navigator's eye takes the scene camera's viewing direction at a fixed distance of 2:
        // an offset of (0, 0, 10) becomes (0, 0, 2).
        const glm::vec3 d = context->camera->eye - context->camera->target;
        const glm::vec3 n = 2.0f * d / glm::length(d);
        context->PushCamera(navigatorCamera);
        navigatorCamera->eye = n;
        navigatorCamera->Update();
        // The overlay is drawn on top of the scene whatever depth the scene has left. The test
        // must be back on before the next Draw.
        Gl().Disable(GL_DEPTH_TEST);
        overlay.Draw(context, false);
        Gl().Enable(GL_DEPTH_TEST);
        context->PopCamera();
    }
}

void View::Render()
{
    if (!context || !MakeCurrent())
        return;
    // The frame is finished in the back buffer before the swap shows it, and stage 1 is reported
    // only after that.
    DrawFrame();
    m_canvas->SwapBuffers();
    if (m_renderCallback)
        m_renderCallback(this, m_userData, 1, 0);
}

wxImage View::CaptureImage()
{
    if (!context || !MakeCurrent())
        return {};
    DrawFrame();
    // The frame as the display holds it: in device pixels.
    const int w = context->camera->DeviceWidth(), h = context->camera->DeviceHeight();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Packs the rows without padding. With the default alignment of 4, a width of 101 would take
    // 304 bytes a row instead of 303 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl().ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wxImage image(w, h);
    for (int row = 0; row < h; ++row) // GL rows count from the bottom
        std::copy_n(rgb.data() + static_cast<std::size_t>(h - 1 - row) * w * 3, w * 3,
                    image.GetData() + static_cast<std::size_t>(row) * w * 3);
    if (m_renderCallback)
        m_renderCallback(this, m_userData, 1, 0);
    return image;
}

void View::Draw(bool pick)
{
    MakeCurrent();
    SortIfNeeded(false);
    GlApi& gl = Gl();
    // Clearing to zero makes an empty pixel read back as id 0 in PickEntryAt.
    if (pick)
        gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    else
        gl.ClearColor(backgroundColour.r, backgroundColour.g, backgroundColour.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene.Draw(context, pick);
    context->currentShader.reset(); // the next frame switches program and uploads the camera again
}

void View::SortIfNeeded(bool force)
{
    const std::int64_t now = NowNanoseconds();
    // After a sort the counter is 1, so up to 20 draws reuse the order and the next one sorts. A
    // changed scene, a forced call or two seconds since the last sort brings it forward. Pick
    // draws count too.
    if (!force && !m_sceneDirty && m_framesSinceSort <= 20 && now - m_lastSortTime < 2000000000)
    {
        ++m_framesSinceSort;
        return;
    }
    scene.Sort(context);
    m_lastSortTime = now;
    m_sceneDirty = false;
    m_framesSinceSort = 1;
}

std::shared_ptr<Mesh> View::Pick(int x, int y)
{
    const PickEntry entry = PickEntryAt(x, y);
    return entry.mesh && entry.mesh->IsPickable() ? entry.mesh : nullptr;
}

PickEntry View::PickEntryAt(int x, int y)
{
    // Draws the scene in id colours into the back buffer, without a swap, and reads the pixel
    // under the cursor. x and y are window pixels from the top left.
    if (!context || !MakeCurrent())
        return {};
    const int w = static_cast<int>(context->camera->width), h = static_cast<int>(context->camera->height);
    // Outside the framebuffer the read-back would be undefined.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return {};
    SyncPixelRatio();
    const Camera& camera = *context->camera;
    // At ratio 1.5, x = 299 in a window 300 wide becomes column 448 of 450. The minimum guards
    // against rounding past the last column.
    const int column = std::min(camera.DeviceWidth() - 1, static_cast<int>(static_cast<float>(x) * camera.pixelRatio));
    // GL counts rows from the bottom: with a height of 200 and ratio 1.5, y = 10 scales to 15 and
    // gives row 300 - 1 - 15 = 284.
    const int row =
        camera.DeviceHeight() - 1 -
        std::min(camera.DeviceHeight() - 1, static_cast<int>(static_cast<float>(y) * camera.pixelRatio));
    GlApi& gl = Gl();
    // Limits both the clear and the drawing to the one pixel that is read.
    gl.Scissor(column, row, 1, 1);
    gl.Enable(GL_SCISSOR_TEST);
    // Blending samples at a mesh edge would mix two ids into a third that belongs to neither.
    gl.Disable(GL_MULTISAMPLE);
    Draw(true);
    unsigned char rgba[4] = {0, 0, 0, 0};
    gl.ReadPixels(column, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The id is stored with its lowest byte in red: bytes 44, 1, 0, 0 give 44 + 256 = 300.
    const unsigned id = rgba[0] + 256u * rgba[1] + 65536u * rgba[2] + 16777216u * rgba[3];
    return context->FindPickable(id);
}

void View::FitView(glm::vec3& direction)
{
    // Plan view ignores the caller's direction and writes its own back through the reference.
    // Otherwise the direction must not be zero, as normalising it would give NaN. The context must
    // already exist.
    if (twoD)
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
    direction = glm::normalize(direction);
    glm::vec3 centre(0.0f);
    int count = 0;
    for (const auto& mesh : scene.meshes)
        if (mesh->IsPickable())
        {
            centre += mesh->GetCentre();
            ++count;
        }
    if (count > 0)
        centre /= static_cast<float>(count);
    if (twoD)
        centre.z = 0.0f;
    // The radius must reach the far side of every pickable mesh: one 4 away from the centre with
    // radius 2 needs 6. An empty scene keeps the origin and radius 1.
    float radius = 1.0f;
    for (const auto& mesh : scene.meshes)
        if (mesh->IsPickable())
            radius = std::max(radius, glm::distance(mesh->GetCentre(), centre) + mesh->GetRadius());
    // Plan view's (0, 0, 1) lands here and is tilted slightly, since looking exactly along Z
    // leaves a camera with Z as its up axis no sideways direction.
    if (direction.x + direction.y == 0.0f)
        direction.y -= 0.0001f;
    Camera& camera = *context->camera;
    camera.eye = centre + direction;
    camera.Update();
    camera.FitSphere(centre, radius);
}

void View::OnMouseButton(MouseButton button, double x, double y)
{
    m_cursor = {x, y};
    // A consumed event also cancels any drag in progress, so the camera does not move while the
    // owner handles the mouse.
    if (m_mouseButtonCallback && m_mouseButtonCallback(this, m_userData, button, x, y))
    {
        m_dragButton = MouseButton::None;
        return;
    }
    m_dragButton = button;
    if (button != MouseButton::None)
    {
        // Marks that no position is known yet: the first move after a press only records where it
        // is, so the camera does not jump.
        m_lastDrag = {-1.0, -1.0};
    }
    else if (context)
    {
        MakeCurrent();
        // The drag may have changed the distances to the eye, which decide the draw order, so the
        // sort is forced before the final frame.
        SortIfNeeded(true);
        Render();
    }
}

void View::OnCursorPos(double x, double y)
{
    m_cursor = {x, y};
    if (m_cursorCallback && m_cursorCallback(this, m_userData, x, y))
        return;
    if (m_dragButton == MouseButton::None || !context)
        return;
    if (m_lastDrag.x != -1.0)
    {
        // Mode 1 pans and mode 0 orbits; plan view pans with whichever button is held.
        const int mode = m_dragButton == MouseButton::Middle || twoD ? 1 : 0;
        context->camera->Navigate(static_cast<float>(m_lastDrag.x - x), static_cast<float>(m_lastDrag.y - y), 0.0f,
                                  mode);
        Render();
    }
    m_lastDrag = {x, y};
}

void View::OnScroll(double, double yOffset, double x, double y)
{
    if (!context)
        return;
    m_cursor = {x, y};
    Camera& camera = *context->camera;
    const glm::vec2 p0 = camera.ScreenToWorld2D(static_cast<float>(x), static_cast<float>(y));
    // One notch forward gives a step of -0.25, which brings the camera nearer.
    camera.Navigate(0.0f, 0.0f, static_cast<float>(-yOffset * 0.25), 0);
    if (twoD)
    {
        // Keep the world point under the cursor where it is.
        const glm::vec2 p1 = camera.ScreenToWorld2D(static_cast<float>(x), static_cast<float>(y));
        DebugPrint("%f, %f\n", p0.x - p1.x, p0.y - p1.y);
        // If the cursor was over x = 10 and is over x = 8 after the zoom, moving the camera by 2
        // puts 10 back under it.
        camera.Translate(p0.x - p1.x, p0.y - p1.y);
    }
    Render();
}

void View::OnWindowSize(int width, int height)
{
    // A collapsed window reports zero sizes, which would leave the camera without a usable aspect
    // ratio.
    if (!context || width <= 0 || height <= 0)
        return;
    MakeCurrent();
    SyncPixelRatio();
    context->camera->SetViewport(static_cast<float>(width), static_cast<float>(height));
}

bool View::OnKey(int keyCode, bool down)
{
    return m_keyCallback && m_keyCallback(this, m_userData, keyCode, down);
}

} // namespace Tv3D
