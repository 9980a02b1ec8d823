// The import-geometry dialog run by CImportedGeometry::GetCutPlane on a fixture: the first cut,
// typing a cut end, dragging the green post in the 3D view, OK, and the profiles that follow.

#include "pellar/core/geometry/ImportedGeometry.h"
#include "pellar/gui/geometry/DlgImportGeometry.h"
#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Mesh.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WindowTestSupport.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>

using namespace Pellar;

namespace
{

DlgImportGeometry* OpenDialog()
{
    for (wxWindow* w : wxTopLevelWindows)
    {
        if (auto* dlg = dynamic_cast<DlgImportGeometry*>(w); dlg && dlg->IsShown())
        {
            return dlg;
        }
    }
    return nullptr;
}

// True once the view's frames cover its whole window. The toolkit gives the view's window its
// size on the display only after the scene is built; until then a frame, and a pick, covers
// one pixel and the rest of a read-back stays as it was (black).
bool ViewDrawnAtSize(Tv3D::View& view)
{
    const wxImage frame = view.CaptureImage();
    return frame.IsOk() && frame.GetWidth() > 1 && frame.GetHeight() > 1 &&
           frame.GetRed(frame.GetWidth() - 1, frame.GetHeight() - 1) != 0;
}

// Runs `step` on the dialog once its scene is built and drawn at size, from inside its modal
// loop; a step that stops early (a failed ASSERT) cancels the dialog.
void WhenSceneReady(std::function<void(DlgImportGeometry&)> step)
{
    wxTheApp->CallAfter([step] {
        DlgImportGeometry* dlg = OpenDialog();
        if (!dlg || !dlg->SceneReady() || !ViewDrawnAtSize(dlg->View()))
        {
            // Let the toolkit lay out and draw: a chain of queued calls alone would starve it.
            Tarvex::TvWin::PumpEvents(20);
            WhenSceneReady(step);
            return;
        }
        step(*dlg);
        if (dlg->IsModal())
        {
            dlg->EndModal(wxID_CANCEL);
        }
    });
}

wxString Field(DlgImportGeometry& dlg, int id)
{
    return static_cast<wxTextCtrl*>(dlg.Control(id))->GetValue();
}

// The dialog's client area with the GL view's own frame laid over its place.
void SaveDialogPicture(DlgImportGeometry& dlg, const std::string& name)
{
    dlg.Raise();
    dlg.Refresh();
    dlg.Update();
    Tarvex::TvWin::PumpEvents(300);
    const wxSize size = dlg.GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC own(&dlg);
        memory.Blit(0, 0, size.x, size.y, &own, 0, 0);
    }
    wxImage picture = bitmap.ConvertToImage();
    const wxImage view = dlg.View().CaptureImage();
    ASSERT_TRUE(view.IsOk());
    const wxPoint at = dlg.View().GetWindow()->GetPosition();
    picture.Paste(view, at.x, at.y);
    const std::filesystem::path dir = PELLAR_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(picture.SaveFile((dir / name).string(), wxBITMAP_TYPE_PNG));
}

// The view pixel (from the top-left corner) a world point is drawn at.
wxPoint Projected(Tv3D::View& view, const glm::vec4& world)
{
    Tv3D::Camera& cam = *view.context->camera;
    const glm::vec4 clip = cam.projection * cam.GetViewMatrix() * world;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {static_cast<int>((ndc.x + 1.0f) / 2.0f * cam.width), static_cast<int>((1.0f - ndc.y) / 2.0f * cam.height)};
}

// Presses the left button at `from` in the window, moves to `to` in steps and releases there,
// through the display's own pointer.
void DragWithPointer(wxWindow& window, wxPoint from, wxPoint to)
{
    wxUIActionSimulator pointer;
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    pointer.MouseMove(origin + from);
    Tarvex::TvWin::PumpEvents(100);
    pointer.MouseDown();
    Tarvex::TvWin::PumpEvents(100);
    for (int step = 1; step <= 4; ++step)
    {
        pointer.MouseMove(origin + from + (to - from) * step / 4);
        Tarvex::TvWin::PumpEvents(60);
    }
    pointer.MouseUp();
    Tarvex::TvWin::PumpEvents(100);
}

} // namespace

TEST(ImportGeometryDialog, TypeDragAndOkGiveTheProfiles)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CImportedGeometry geometry;
    ASSERT_TRUE(geometry.Import(std::string(PELLAR_GEOMETRY_DATA) + "/surfaces.xml", false));

    bool driven = false;
    double draggedEndX = 0.0, draggedEndY = 0.0;
    WhenSceneReady([&](DlgImportGeometry& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Imported Geometry Data");
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_EXTENT_MAX_Z), "30");
        EXPECT_FALSE(dlg.Control(DlgImportGeometry::IDC_EXTENT_MIN_X)->IsEnabled());
        EXPECT_EQ(dlg.Control(DlgImportGeometry::IDC_CUT_START_UNIT)->GetLabel(), "[m]");
        EXPECT_EQ(dlg.Control(DlgImportGeometry::IDC_TOLERANCE_UNIT)->GetLabel(), "[deg]");
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_TOLERANCE), "4");
        // Equal spans: the first cut runs along Y at the middle of X.
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_CUT_START_X), "50");
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_CUT_START_Y), "0") << "the stored -0 shows as 0";
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_EXTENT_MIN_Y), "0");
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_CUT_END_Y), "100");
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_CUT_START_Z), "");

        // Typing: a half-typed number moves nothing and asks nothing; a number moves the post.
        auto* startX = static_cast<wxTextCtrl*>(dlg.Control(DlgImportGeometry::IDC_CUT_START_X));
        startX->SetValue("-");
        EXPECT_TRUE(prompts.Records().empty());
        EXPECT_FLOAT_EQ(dlg.StartHandle()->GetTransform()[3].x, 0.0f);
        startX->SetValue("10");
        EXPECT_EQ(dlg.m_startX, 10.0);
        EXPECT_FLOAT_EQ(dlg.StartHandle()->GetTransform()[3].x, -4.0f);

        // Dragging the green post by its top (above the cut plane and the surfaces) with the
        // pointer: press, move, release, as the user does.
        Tv3D::View& view = dlg.View();
        SaveDialogPicture(dlg, "import-geometry-dialog-before-drag.png");
        const glm::mat4 startPost = dlg.StartHandle()->GetTransform();
        const glm::mat4 endPost = dlg.EndHandle()->GetTransform();
        const wxPoint grip = Projected(view, endPost * glm::vec4(0.0f, 0.0f, 0.4f, 1.0f));
        ASSERT_EQ(view.Pick(grip.x, grip.y), dlg.EndHandle()) << "the green post is drawn at " << grip.x << ","
                                                              << grip.y;
        DragWithPointer(*view.GetWindow(), grip, grip + wxPoint(40, 10));
        EXPECT_EQ(dlg.StartHandle()->GetTransform(), startPost) << "the red post stays";
        EXPECT_NE(dlg.EndHandle()->GetTransform(), endPost) << "the green post moved";
        EXPECT_EQ(dlg.m_startX, 10.0);
        EXPECT_EQ(dlg.m_startY, 0.0);
        EXPECT_NE(dlg.m_endX, 50.0);
        EXPECT_EQ(Field(dlg, DlgImportGeometry::IDC_CUT_START_X), "10");
        EXPECT_NE(Field(dlg, DlgImportGeometry::IDC_CUT_END_X), "50");
        draggedEndX = dlg.m_endX;
        draggedEndY = dlg.m_endY;
        double shown = 0.0;
        EXPECT_TRUE(Field(dlg, DlgImportGeometry::IDC_CUT_END_X).ToCDouble(&shown));
        // The fields show the post to the millimetre, and OK takes what they show.
        EXPECT_NEAR(shown, draggedEndX, 0.0005);
        EXPECT_LE(Field(dlg, DlgImportGeometry::IDC_CUT_END_X).Length(), 10u);
        EXPECT_TRUE(Field(dlg, DlgImportGeometry::IDC_CUT_END_Y).ToCDouble(&shown));
        EXPECT_NEAR(shown, draggedEndY, 0.0005);
        // The post went the pointer's way on the screen: right, and down a little.
        const wxPoint moved = Projected(view, dlg.EndHandle()->GetTransform() * glm::vec4(0.0f, 0.0f, 0.4f, 1.0f));
        const glm::vec2 went(moved.x - grip.x, moved.y - grip.y), pushed(40.0f, 10.0f);
        EXPECT_GT(glm::dot(glm::normalize(went), glm::normalize(pushed)), 0.99f) << went.x << "," << went.y;
        EXPECT_GT(glm::length(went), 0.5f * glm::length(pushed));
        EXPECT_LT(glm::length(went), 2.0f * glm::length(pushed));
        SaveDialogPicture(dlg, "import-geometry-dialog.png");

        // A press on empty space turns the camera and leaves the cut alone.
        const glm::vec3 eye = view.context->camera->eye;
        const wxPoint empty(20, 20);
        ASSERT_EQ(view.Pick(empty.x, empty.y), nullptr);
        DragWithPointer(*view.GetWindow(), empty, empty + wxPoint(30, 0));
        EXPECT_GT(glm::distance(view.context->camera->eye, eye), 0.1f);
        EXPECT_EQ(dlg.m_endX, draggedEndX);
        EXPECT_EQ(dlg.m_endY, draggedEndY);
        EXPECT_EQ(dlg.m_startX, 10.0);

        driven = true;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dlg.FindWindow(wxID_OK));
        dlg.GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(geometry.GetCutPlane(false)) << (prompts.MessageTexts().empty() ? "" : prompts.MessageTexts()[0]);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_EQ(geometry.m_cutLine.Start(), Vec2<double>(10, 0));
    EXPECT_NEAR(geometry.m_cutLine.End().x, draggedEndX, 0.0005);
    EXPECT_NEAR(geometry.m_cutLine.End().y, draggedEndY, 0.0005);
    EXPECT_EQ(geometry.m_dTolerance, 4.0);

    ASSERT_TRUE(geometry.GeneratePolylines());
    ASSERT_EQ(geometry.NumPolylines(), 2u);
    EXPECT_EQ(geometry.m_profiles[0].Name(), "Ground");
    EXPECT_EQ(geometry.m_profiles[1].Name(), "Rock");
    const auto& ground = geometry.m_profiles[0];
    ASSERT_GE(ground.NumPoint(), 2);
    EXPECT_EQ(ground.Point(0).x, 0.0) << "the profile starts at the cut start";
    EXPECT_NEAR(ground.Point(0).y, 11.0, 0.05) << "z = 10 + 0.1 x + 0.1 y at (10, 0)";
    for (const auto& p : geometry.m_profiles[1].Points())
    {
        EXPECT_NEAR(p.y, -5.0, 1e-9);
    }
}

// Each cut field drives its own end: the start row the red post, the end row the green one,
// and the cut plane follows either.
TEST(ImportGeometryDialog, EachCutFieldMovesItsOwnPost)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CImportedGeometry geometry;
    ASSERT_TRUE(geometry.Import(std::string(PELLAR_GEOMETRY_DATA) + "/surfaces.xml", true));
    bool driven = false;
    WhenSceneReady([&](DlgImportGeometry& dlg) {
        // Data centre (50, 50), scale 0.1: a post at data x stands at view x (x - 50) / 10.
        const struct
        {
            int id;
            const char* text;
            bool start;
            int axis;
            float at;
        } cases[] = {
            {DlgImportGeometry::IDC_CUT_START_X, "20", true, 0, -3.0f},
            {DlgImportGeometry::IDC_CUT_START_Y, "30", true, 1, -2.0f},
            {DlgImportGeometry::IDC_CUT_END_X, "80", false, 0, 3.0f},
            {DlgImportGeometry::IDC_CUT_END_Y, "90", false, 1, 4.0f},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text);
            const auto& moved = c.start ? dlg.StartHandle() : dlg.EndHandle();
            const auto& other = c.start ? dlg.EndHandle() : dlg.StartHandle();
            const glm::mat4 otherBefore = other->GetTransform();
            const auto planeBefore = dlg.CutPlaneMesh();
            static_cast<wxTextCtrl*>(dlg.Control(c.id))->SetValue(c.text);
            EXPECT_FLOAT_EQ(moved->GetTransform()[3][c.axis], c.at);
            EXPECT_EQ(other->GetTransform(), otherBefore);
            EXPECT_NE(dlg.CutPlaneMesh(), planeBefore) << "the plane is rebuilt";
        }
        EXPECT_EQ(dlg.m_startX, 20.0);
        EXPECT_EQ(dlg.m_startY, 30.0);
        EXPECT_EQ(dlg.m_endX, 80.0);
        EXPECT_EQ(dlg.m_endY, 90.0);
        driven = true;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dlg.FindWindow(wxID_OK));
        dlg.GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(geometry.GetCutPlane(false));
    ASSERT_TRUE(driven);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_EQ(geometry.m_cutLine.Start(), Vec2<double>(20, 30));
    EXPECT_EQ(geometry.m_cutLine.End(), Vec2<double>(80, 90));
}

TEST(ImportGeometryDialog, OkRefusesBadFieldsThroughThePrompts)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CImportedGeometry geometry;
    ASSERT_TRUE(geometry.Import(std::string(PELLAR_GEOMETRY_DATA) + "/surfaces.xml", true));
    WhenSceneReady([&](DlgImportGeometry& dlg) {
        const auto press = [&](int id) {
            wxCommandEvent event(wxEVT_BUTTON, id);
            event.SetEventObject(dlg.FindWindow(id));
            dlg.GetEventHandler()->ProcessEvent(event);
        };
        static_cast<wxTextCtrl*>(dlg.Control(DlgImportGeometry::IDC_TOLERANCE))->SetValue("12");
        press(wxID_OK);
        static_cast<wxTextCtrl*>(dlg.Control(DlgImportGeometry::IDC_TOLERANCE))->SetValue("0.5");
        static_cast<wxTextCtrl*>(dlg.Control(DlgImportGeometry::IDC_CUT_END_Y))->SetValue("-");
        press(wxID_OK);
        EXPECT_TRUE(dlg.IsShown()) << "still open";
        press(wxID_CANCEL);
    });
    EXPECT_FALSE(geometry.GetCutPlane(false));
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{"Please enter a number between 0.1 and 10.", "Please enter a number.",
                                        kCutPlaneNeeded}));
}
