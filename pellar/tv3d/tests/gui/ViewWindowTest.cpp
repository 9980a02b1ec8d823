// A frame hosting the 3D view under a virtual X display: shaders, scene, picking, navigation
// and the plan mode, with pictures of both.

#include "pellar/tv3d/Camera.h"
#include "TestPaths.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Debug.h"
#include "pellar/tv3d/Font.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"
#include "pellar/tv3d/View.h"

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>

using namespace Tv3D;

namespace
{
// Starts wxWidgets before the first test of the process and shuts it down after the last. gtest
// runs this inside RUN_ALL_TESTS, so the test filter is already parsed when SetUp looks at it.
class WxEnvironment : public ::testing::Environment
{
public:
    // Both variables must be set before wxEntryStart, because GTK reads them while it opens the
    // display. The last argument of setenv decides who wins: 0 keeps a GDK_BACKEND the caller has
    // chosen, 1 replaces a GDK_SCALE already there.
    void SetUp() override
    {
        ::setenv("GDK_BACKEND", "x11", 0); // Debian's GLEW speaks GLX only
        // The high-density suite runs on its own (one suite a process): a display of two device
        // pixels to each window pixel.
        if (::testing::GTEST_FLAG(filter).rfind("ViewWindowHiDpi", 0) == 0)
            ::setenv("GDK_SCALE", "2", 1);
        // Static storage keeps the arguments alive after SetUp returns, since wxWidgets takes argc
        // by reference and may hold on to argv.
        static int argc = 1;
        static char name[] = "tv3d_gui_tests";
        static char* argv[] = {name, nullptr};
        // Installed before wxEntryStart so that it uses this plain application object.
        // wxEntryCleanup deletes it, so nothing here does.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // Save needs the PNG handler, which wxImage does not register by itself.
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// The variable exists to make the call run during static initialisation, before main. gtest takes
// ownership of the environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// No main loop runs in these tests, so window, paint and timer events are handled while this
// function spins. It waits the full time whatever happens meanwhile.
void Pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        // The first call delivers events queued inside wxWidgets, the second the native ones.
        // Passing true makes a nested Yield return quietly instead of asserting.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// The handler has finished when this returns, so expectations can follow without a Pump. The
// events carry no button state, so a drag has to be spelled out as down, motions and up.
void Send(wxWindow* canvas, wxEventType type, int x, int y, int wheel = 0)
{
    wxMouseEvent event(type);
    event.SetPosition({x, y});
    event.SetEventObject(canvas);
    if (wheel != 0)
    {
        // Rotation divided by delta gives the notches: 120 is one notch forward, -120 one notch
        // back towards the user.
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    }
    canvas->GetEventHandler()->ProcessEvent(event);
}

void Save(const wxImage& image, const char* name)
{
    const std::filesystem::path shots = TV3D_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(image.SaveFile((shots / name).string(), wxBITMAP_TYPE_PNG));
}

// The window pixel a world point is drawn at.
wxPoint ToScreen(Camera& cam, const glm::vec3& point)
{
    const glm::mat4 view = cam.GetViewMatrix(); // brings an orthographic projection up to date
    const glm::vec4 clip = cam.projection * view * glm::vec4(point, 1.0f);
    // The perspective divide; under an orthographic projection w is 1 and this changes nothing.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 to pixels and turns y over, because window rows count downwards. In a 640 x 480
    // view (0, 0) gives (320, 240), and y = 1 gives row 0.
    return {static_cast<int>((ndc.x + 1.0f) / 2.0f * cam.width), static_cast<int>((1.0f - ndc.y) / 2.0f * cam.height)};
}

// The comparison is exact, so an edge pixel blended by antialiasing does not count as background.
// The point must lie inside the image.
bool IsBackground(const wxImage& image, wxPoint p)
{
    return image.GetRed(p.x, p.y) == 204 && image.GetGreen(p.x, p.y) == 204 && image.GetBlue(p.x, p.y) == 204;
}

// Gives each test its own frame and trace. The view is left to Open, because a test has to choose
// between scene and plan before the window is created.
struct ViewWindow : ::testing::Test
{
    void SetUp() override
    {
        // Installed before there is a view, so the trace also holds what is reported while the GL
        // context and the shaders are set up.
        SetDebugSink([this](const std::string& text) { trace += text; });
        frame = new wxFrame(nullptr, wxID_ANY, "Tv3D", wxDefaultPosition, wxSize(700, 560));
        frame->Show();
        Pump(200);
    }
    void TearDown() override
    {
        // The view goes while its parent still exists, which is the usual order;
        // TheParentMayGoFirst covers the other one.
        view.reset();
        if (frame)
            frame->Destroy();
        // Destroy on a top-level window only queues the deletion, which the event loop then
        // carries out. The sink captures this fixture, so it is removed last, after anything the
        // closing windows may trace.
        Pump(100);
        SetDebugSink(nullptr);
    }
    void Open(bool plan)
    {
        view = std::make_unique<View>();
        view->twoD = plan;
        ASSERT_TRUE(view->Create(640, 480, frame));
        Pump(100);
    }

    std::string trace;
    wxFrame* frame = nullptr;
    std::unique_ptr<View> view;
};
} // namespace

// The steps build on one another: the framed camera decides which pixels are read and picked, and
// the drags and the wheel start from where the step before left the camera.
TEST_F(ViewWindow, SceneDrawsPicksFramesAndNavigates)
{
    Open(false);
    auto ctx = view->context;
    EXPECT_NE(trace.find("GL_SHADING_LANGUAGE_VERSION: 4."), std::string::npos) << trace;
    for (const char* name : {"lit", "flat", "flattex", "flat3dtex", "billboard", "pick", "contour2d"})
    {
        auto shader = ctx->GetShader(name);
        EXPECT_NO_THROW(shader->Use()) << name;
        GLint linked = 0;
        glGetProgramiv(shader->program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
    }
    // Stands after the loop so that it covers whatever the seven shaders reported while they were
    // fetched and used.
    EXPECT_EQ(trace.find("Failed to compile"), std::string::npos) << trace;
    GLint samples = 0, alphaBits = 0, major = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits); // a compatibility context still answers this
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(alphaBits, 8);
    EXPECT_GE(major, 4);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, 0);

    auto cylinder = CreateCylinderMesh(ctx, 30, {0.3f, 0.5f, 0.9f, 1.0f});
    // The scale is applied to the mesh first and the shift second: a point at (0, 0, 0.5) goes to
    // (0, 0, 1) and then to (0, 0, 2).
    cylinder->SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 1}), {2, 2, 2}));
    view->AddMesh(cylinder);
    view->AddMesh(CreateGridMesh(ctx, 10, 5, 1));
    // Two triangles that form a 2 x 2 square on the ground, centred on (3, 0, 0) and drawn half
    // transparent.
    const std::vector<glm::vec3> quad{{2, -1, 0}, {4, -1, 0}, {4, 1, 0}, {2, -1, 0}, {4, 1, 0}, {2, 1, 0}};
    auto glass = MeshBuilder(ctx).SetDrawMode(GL_TRIANGLES).SetVertices(quad).GenerateNormals(false).SetColour(
        {0.9f, 0.2f, 0.1f, 0.5f}).Build();
    view->AddMesh(glass);
    const Font font(ctx, GetNavigatorFontPath(), 32.0f, 512, 128, 32, 95);
    auto title = font.CreateTextMesh(ctx, "Tv3D scene", {0.1f, 0.1f, 0.1f, 1.0f}, BottomCentre, Upright, 0.02f);
    title->SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, 2.3f}));
    view->AddMesh(title);
    auto flat = font.CreateTextMesh(ctx, "grid 10 m", {0, 0, 0, 1}, TopLeft, Flat, 0.02f);
    flat->SetTransform(glm::translate(glm::mat4(1.0f), {0.5f, 3.5f, 0.01f}));
    view->AddMesh(flat);
    view->showNavigator = true;

    // A named variable, because FitView takes the direction by reference and may rewrite it, as
    // the plan test shows.
    glm::vec3 direction(-1, -2, 1);
    view->FitView(direction);
    Camera& cam = *ctx->camera;
    // The expected target is the midpoint of cylinder and glass alone: the grid and the two texts
    // are in the scene but must not shift the framing.
    const glm::vec3 centre = (cylinder->GetCentre() + glass->GetCentre()) / 2.0f;
    EXPECT_NEAR(glm::distance(cam.target, centre), 0.0f, 1e-5);
    // The framing radius is the larger of both meshes' reach, each being its distance from the
    // common centre plus its own radius. The eye stands three such radii away, so a radius of 2
    // means a distance of 6.
    const float radius = glm::distance(cylinder->GetCentre(), centre) + cylinder->GetRadius();
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), 3.0f * std::max(radius, glm::distance(glass->GetCentre(), centre) +
                                                                              glass->GetRadius()), 1e-3);

    const wxImage scene = view->CaptureImage();
    ASSERT_TRUE(scene.IsOk());
    Save(scene, "tv3d-scene.png");
    // Computed after FitView, since the pixel depends on the camera. The same pixel serves the
    // captured image and the pick.
    const wxPoint middle = ToScreen(cam, cylinder->GetCentre());
    EXPECT_FALSE(IsBackground(scene, middle));
    EXPECT_TRUE(IsBackground(scene, {cam.width > 0 ? static_cast<int>(cam.width) - 5 : 0, 5}));
    EXPECT_FALSE(IsBackground(scene, {50, static_cast<int>(cam.height) - 50})); // the navigator

    EXPECT_EQ(view->Pick(middle.x, middle.y), cylinder);
    EXPECT_EQ(view->PickEntryAt(middle.x, middle.y).sub, 0);
    // Off the grid lines, which are drawn in the pick pass too, as "nothing".
    const wxPoint onGlass = ToScreen(cam, {3.5f, 0.5f, 0.0f});
    EXPECT_EQ(view->Pick(onGlass.x, onGlass.y), glass);
    EXPECT_EQ(view->PickEntryAt(static_cast<int>(cam.width) - 5, 0).mesh, nullptr);
    EXPECT_EQ(view->PickEntryAt(middle.x, 0).mesh, nullptr);
    // The first pixel beyond each edge. Columns run from 0 to width - 1, so in a view 640 wide x =
    // 640 is already outside.
    for (const wxPoint outside : {wxPoint(-1, 10), wxPoint(10, -1), wxPoint(static_cast<int>(cam.width), 10),
                                  wxPoint(10, static_cast<int>(cam.height))})
        EXPECT_EQ(view->PickEntryAt(outside.x, outside.y).mesh, nullptr);

    // Dragging with the left button orbits at the same distance; the middle button pans.
    wxWindow* canvas = view->GetWindow();
    const float distance = glm::distance(cam.eye, cam.target);
    const glm::vec3 eye = cam.eye;
    Send(canvas, wxEVT_LEFT_DOWN, 300, 200);
    Send(canvas, wxEVT_MOTION, 300, 200); // the first step only records
    // Exact equality is right here: the camera must not have been touched at all.
    EXPECT_EQ(cam.eye, eye);
    Send(canvas, wxEVT_MOTION, 340, 210);
    Send(canvas, wxEVT_LEFT_UP, 340, 210);
    EXPECT_GT(glm::distance(cam.eye, eye), 0.1f);
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), distance, 1e-3);
    const glm::vec3 target = cam.target;
    Send(canvas, wxEVT_MIDDLE_DOWN, 300, 200);
    Send(canvas, wxEVT_MOTION, 300, 200);
    Send(canvas, wxEVT_MOTION, 330, 200);
    Send(canvas, wxEVT_MIDDLE_UP, 330, 200);
    EXPECT_GT(glm::distance(cam.target, target), 0.01f);
    // Panning shifts eye and target together, so the target moves while the distance between them
    // stays.
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), distance, 1e-3);

    // The wheel zooms: one notch towards the user scales the distance by 1.25 squared.
    Send(canvas, wxEVT_MOUSEWHEEL, 300, 200, -120);
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), distance * 1.5625f, 1e-2);

    // A press the owner consumes starts no drag.
    view->SetCallbacks([](View*, void*, MouseButton b, double, double) { return b != MouseButton::None; }, nullptr,
                       nullptr, nullptr);
    const glm::vec3 before = cam.eye;
    Send(canvas, wxEVT_LEFT_DOWN, 300, 200);
    Send(canvas, wxEVT_MOTION, 300, 200);
    Send(canvas, wxEVT_MOTION, 360, 260);
    EXPECT_EQ(cam.eye, before);
    Send(canvas, wxEVT_LEFT_UP, 360, 260);

    // A mesh added is sorted (its eye distance set) on the next frame.
    auto late = CreateCylinderMesh(ctx, 8, {0, 1, 0, 1});
    late->SetTransform(glm::translate(glm::mat4(1.0f), {-3, 2, 0.5f}));
    view->AddMesh(late);
    // The largest float stands for a distance not yet computed; Render replaces it.
    EXPECT_EQ(late->GetEyeDistance(), std::numeric_limits<float>::max());
    view->Render();
    EXPECT_NEAR(late->GetEyeDistance(), glm::distance(cam.eye, late->GetCentre()), 1e-3);

    // While the owner animates, frames follow one another on the canvas's timer.
    int frames = 0;
    // This also takes away the callback that consumed presses. A call with phase 0 adds nothing to
    // the sum.
    view->SetCallbacks(nullptr, nullptr, [&](View*, void*, int phase, std::intptr_t) { frames += phase; }, nullptr);
    view->SetAnimating(true);
    Pump(300);
    view->SetAnimating(false);
    // A loose bound for 300 ms, so that a slow machine with software rendering still passes.
    EXPECT_GE(frames, 3);

    // Removing a mesh lets the pick registry go of it.
    const unsigned id = glass->GetPickId();
    view->RemoveMesh(glass);
    EXPECT_EQ(ctx->FindPickable(id).mesh, nullptr);
    // The local pointer must be the last owner, so that the reset below really frees the mesh
    // while the view and its context are alive.
    EXPECT_EQ(glass.use_count(), 1);
    glass.reset(); // freed in the view's GL context
}

// The camera looks down on a 10 x 6 quad, so zoom and pan can be checked in plain world units.
TEST_F(ViewWindow, PlanModeShowsAContourQuadAndZoomsAboutTheCursor)
{
    Open(true);
    auto ctx = view->context;
    Camera& cam = *ctx->camera;
    EXPECT_EQ(cam.projectionMode, Camera::Ortho2D);
    EXPECT_TRUE(view->overlay.meshes.empty());

    // Hue across the quad in 8 bands, shading 2: the data travels in the vertex colours.
    const std::vector<glm::vec3> quad{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    // The first component rises from 0 at x = 0 to 0.8 at x = 10, which gives the two ends
    // different colours for the pixel test below.
    std::vector<glm::vec4> data;
    for (const auto& p : quad)
        data.push_back({p.x / 10.0f * 0.8f, 2.0f, 0.0f, 8.0f});
    auto contour = MeshBuilder(ctx).SetShader("contour2d", 0).SetDrawMode(GL_TRIANGLES).SetVertices(quad).SetColours(
        data).SetColour({1, 1, 1, 1}).Build();
    view->AddMesh(contour);
    glm::vec3 direction(1, 1, 1);
    view->FitView(direction);
    // The oblique direction asked for is replaced in the caller's variable by one that looks
    // almost straight down.
    EXPECT_EQ(direction, glm::vec3(0, -0.0001f, 1));
    EXPECT_NEAR(cam.target.x, 5.0f, 1e-5);
    EXPECT_NEAR(cam.target.y, 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(cam.zoom, contour->GetRadius() / 1.5f);

    // Framing leaves the zoom at two thirds of the radius; two notches out show the whole quad.
    wxWindow* canvas = view->GetWindow();
    // (320, 240) is the middle of the 640 x 480 view, so zooming about the cursor must leave the
    // target on the quad's centre.
    Send(canvas, wxEVT_MOUSEWHEEL, 320, 240, -120);
    Send(canvas, wxEVT_MOUSEWHEEL, 320, 240, -120);
    EXPECT_NEAR(cam.target.x, 5.0f, 1e-3);
    EXPECT_NEAR(cam.target.y, 3.0f, 1e-3);
    const wxImage plan = view->CaptureImage();
    Save(plan, "tv3d-plan.png");
    const wxPoint left = ToScreen(cam, {0.5f, 3, 0}), right = ToScreen(cam, {9.5f, 3, 0});
    ASSERT_TRUE(plan.IsOk());
    // Asserted before pixels are read, because wxImage must not be asked for a pixel outside its
    // bounds.
    ASSERT_TRUE(wxRect(plan.GetSize()).Contains(left) && wxRect(plan.GetSize()).Contains(right))
        << left.x << "," << left.y << " " << right.x << "," << right.y << " in " << plan.GetWidth() << "x" << plan.GetHeight();
    EXPECT_FALSE(IsBackground(plan, left));
    EXPECT_NE(plan.GetRed(left.x, left.y), plan.GetRed(right.x, right.y)); // different hue bands
    EXPECT_EQ(view->Pick(left.x, left.y), contour);

    const glm::vec2 under = cam.ScreenToWorld2D(100, 120);
    const float zoom = cam.zoom;
    // Cleared so that the text found below can only come from the wheel event that follows.
    trace.clear();
    Send(canvas, wxEVT_MOUSEWHEEL, 100, 120, 120);
    EXPECT_LT(cam.zoom, zoom);
    // Zooming about the cursor means that the world point under it stays put, while the zoom value
    // shrinks.
    const glm::vec2 after = cam.ScreenToWorld2D(100, 120);
    EXPECT_NEAR(after.x, under.x, 1e-4);
    EXPECT_NEAR(after.y, under.y, 1e-4);
    EXPECT_NE(trace.find(", "), std::string::npos); // the correction is traced

    // Every drag pans in plan mode.
    const glm::vec3 eye = cam.eye;
    Send(canvas, wxEVT_LEFT_DOWN, 200, 200);
    Send(canvas, wxEVT_MOTION, 200, 200);
    Send(canvas, wxEVT_MOTION, 240, 200);
    Send(canvas, wxEVT_LEFT_UP, 240, 200);
    // The view is 2 * zoom world units wide. Forty of 640 pixels are a sixteenth of that, so a
    // drag to the right moves the eye left by zoom / 8.
    EXPECT_NEAR(cam.eye.x - eye.x, -40.0f * 2.0f * cam.zoom / cam.width, 1e-4); // the picture follows the mouse
    EXPECT_EQ(cam.eye.z, eye.z);
}

// Views must outlive the frame that holds their canvases: they let go of window and context by
// themselves, and meshes can still be freed afterwards.
TEST_F(ViewWindow, TheParentMayGoFirst)
{
    Open(false);
    auto cylinder = CreateCylinderMesh(view->context, 12, {1, 0, 0, 1});
    view->AddMesh(cylinder);
    // A view made without a size is 100 x 100; keys go to the owner first.
    View small;
    ASSERT_TRUE(small.Create(0, 0, frame));
    EXPECT_EQ(small.GetWindow()->GetSize(), wxSize(100, 100));
    std::vector<int> keys;
    // The return value tells the view whether the owner used the key. It is true for R alone, yet
    // both keys must be recorded.
    small.SetKeyCallback([&](View*, void*, int code, bool down) {
        if (down)
            keys.push_back(code);
        return code == 'R';
    });
    for (const int code : {'R', 'Q'})
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(small.GetWindow());
        small.GetWindow()->GetEventHandler()->ProcessEvent(key);
    }
    EXPECT_EQ(keys, (std::vector<int>{'R', 'Q'}));

    frame->Destroy(); // takes both canvases with it
    // Keeps TearDown from destroying the frame a second time.
    frame = nullptr;
    Pump(100);
    EXPECT_EQ(view->GetWindow(), nullptr);
    EXPECT_EQ(view->context, nullptr);
    EXPECT_EQ(small.GetWindow(), nullptr);
    cylinder.reset(); // its GL context has gone: no GL call
    view.reset();
}

// The suite's name must keep the prefix that WxEnvironment looks for in the filter, or the display
// is not scaled and the test skips itself.
struct ViewWindowHiDpi : ViewWindow
{
};

TEST_F(ViewWindowHiDpi, SceneFillsTheWindowAndPicksWhereItIsSeen)
{
    Open(false);
    // Skips when the suite runs along with the others, where GDK_SCALE was not set at start.
    if (view->GetWindow()->GetContentScaleFactor() != 2.0)
        GTEST_SKIP() << "runs on a display scaled by 2 (its own suite sets GDK_SCALE)";
    auto cylinder = CreateCylinderMesh(view->context, 30, {0.3f, 0.5f, 0.9f, 1.0f});
    view->AddMesh(cylinder);
    glm::vec3 direction(-1, -2, 1);
    view->FitView(direction);
    Pump(300);
    Camera& cam = *view->context->camera;
    EXPECT_EQ(cam.width, 640.0f) << "window pixels, as the mouse gives them";
    // From here on this name means the captured picture and hides the fixture's window.
    const wxImage frame = view->CaptureImage();
    ASSERT_TRUE(frame.IsOk());
    EXPECT_EQ(frame.GetSize(), wxSize(1280, 960));
    Save(frame, "tv3d-scene-hidpi.png");
    // The cylinder is drawn where it stands in the window, not in a quarter of it.
    const wxPoint middle = ToScreen(cam, cylinder->GetCentre());
    // ToScreen answers in window pixels while the picture has two device pixels to each, so (320,
    // 240) is looked up at (640, 480). Pick below takes window pixels unchanged.
    EXPECT_FALSE(IsBackground(frame, middle * 2));
    EXPECT_TRUE(IsBackground(frame, middle)) << "the lower-left quarter holds no second picture";
    EXPECT_EQ(view->Pick(middle.x, middle.y), cylinder);
    EXPECT_EQ(view->Pick(5, 5), nullptr);
}
