// The import-geometry dialog run by CImportedGeometry::GetCutPlane on a fixture: the first cut,
// typing a cut end, dragging the green post in the 3D view, OK, and the profiles that follow.

#include "pellar/core/geometry/ImportedGeometry.h"
#include "pellar/gui/geometry/DlgImportGeometry.h"
#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Mesh.h"
#include "tvwin/PromptService.h"
#include "tvwin/WindowTestSupport.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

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

// Runs `step` on the dialog once its scene is built, from inside its modal loop.
void WhenSceneReady(std::function<void(DlgImportGeometry&)> step)
{
    wxTheApp->CallAfter([step] {
        DlgImportGeometry* dlg = OpenDialog();
        if (!dlg || !dlg->SceneReady())
        {
            wxMilliSleep(20);
            WhenSceneReady(step);
            return;
        }
        step(*dlg);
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
        double startY = 1.0;
        EXPECT_TRUE(Field(dlg, DlgImportGeometry::IDC_CUT_START_Y).ToCDouble(&startY));
        EXPECT_EQ(startY, 0.0);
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

        // Dragging the green post by its top (above the cut plane and the surfaces).
        Tv3D::View& view = dlg.View();
        SaveDialogPicture(dlg, "import-geometry-dialog.png");
        const wxPoint grip(200, 150);
        dlg.Grab(dlg.EndHandle(), grip.x, grip.y);
        view.OnCursorPos(grip.x + 40, grip.y + 10);
        view.OnMouseButton(Tv3D::MouseButton::None, grip.x + 40, grip.y + 10);
        EXPECT_EQ(dlg.m_startX, 10.0) << "the red post stays";
        EXPECT_EQ(dlg.m_startY, 0.0);
        EXPECT_NE(dlg.m_endX, 50.0) << "the green post moved";
        draggedEndX = dlg.m_endX;
        draggedEndY = dlg.m_endY;
        double shown = 0.0;
        EXPECT_TRUE(Field(dlg, DlgImportGeometry::IDC_CUT_END_X).ToCDouble(&shown));
        EXPECT_NEAR(shown, draggedEndX, 1e-9);

        driven = true;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dlg.FindWindow(wxID_OK));
        dlg.GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(geometry.GetCutPlane(false)) << (prompts.MessageTexts().empty() ? "" : prompts.MessageTexts()[0]);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_EQ(geometry.m_cutLine.Start(), Vec2<double>(10, 0));
    EXPECT_NEAR(geometry.m_cutLine.End().x, draggedEndX, 1e-12);
    EXPECT_NEAR(geometry.m_cutLine.End().y, draggedEndY, 1e-12);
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
