// The status line and the pointer's overlays of graphical input in the program's 3D view: the
// prompt of the entity being entered goes as soon as another mode is chosen or another tab comes
// to the front; the bands and outlines go with the picture they were drawn over.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/input/AmbiguousSelection.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/glcanvas.h>
#include <wx/statusbr.h>

namespace input_status
{
void Command(C3DGraphics& view, int id)
{
    wxCommandEvent command(wxEVT_MENU, id >= 0x8000 ? id - 0x8000 : id);
    view.Canvas()->GetEventHandler()->ProcessEvent(command);
    view.DrawLockedFrame();
}

void Mouse(C3DGraphics& view, wxEventType type, wxPoint at, bool left = false)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = left;
    event.SetEventObject(view.Canvas());
    view.Canvas()->GetEventHandler()->ProcessEvent(event);
}

void MoveTo(C3DGraphics& view, wxPoint at)
{
    Mouse(view, wxEVT_MOTION, at);
}

void Click(C3DGraphics& view, wxPoint at)
{
    Mouse(view, wxEVT_MOTION, at);
    Mouse(view, wxEVT_LEFT_DOWN, at, true);
    Mouse(view, wxEVT_LEFT_UP, at);
}

C3DGraphics* OpenInput(GroundelGuiTest::CProgramSession& program)
{
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    GroundelGuiTest::PumpEvents({}, 800);
    C3DGraphics* view = nullptr;
    for (Tarvex::TvWin::ITarvexView* v : program.Doc()->Views().Views())
        if (auto* g = dynamic_cast<C3DGraphics*>(v))
            view = g;
    if (view)
    {
        Command(*view, Groundel::View3D::InputCommand::kToggle);
        Command(*view, 31612); // from above
    }
    return view;
}
} // namespace input_status

TEST(View3DInputStatusWindow, TheEntryPromptGoesWithItsMode)
{
    using namespace input_status;
    GroundelGuiTest::CProgramSession program("view3d-input-status");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    GroundelGuiTest::PumpEvents({}, 800);
    C3DGraphics* view = nullptr;
    for (Tarvex::TvWin::ITarvexView* v : doc->Views().Views())
        if (auto* g = dynamic_cast<C3DGraphics*>(v))
            view = g;
    ASSERT_NE(view, nullptr);
    wxStatusBar* bar = program.Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);

    Command(*view, Groundel::View3D::InputCommand::kToggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    Command(*view, 31612); // from above
    Command(*view, Groundel::View3D::InputCommand::kPolygonal);
    const wxSize size = view->Canvas()->GetClientSize();
    MoveTo(*view, {size.x / 3, size.y / 2});
    ASSERT_NE(bar->GetStatusText(0).Find("Click to add corners"), wxNOT_FOUND) << bar->GetStatusText(0);

    Command(*view, Groundel::View3D::InputCommand::kSelectMode);
    EXPECT_EQ(bar->GetStatusText(0).Find("Click to add corners"), wxNOT_FOUND) << bar->GetStatusText(0);
    // The next move shows the place again, with no prompt of the mode left.
    MoveTo(*view, {size.x / 3 + 5, size.y / 2});
    EXPECT_EQ(bar->GetStatusText(0).Find("Click to add corners"), wxNOT_FOUND) << bar->GetStatusText(0);

    // Nor does it stay once another tab comes to the front (the Polylines table here).
    Command(*view, Groundel::View3D::InputCommand::kPolygonal);
    MoveTo(*view, {size.x / 3, size.y / 2});
    ASSERT_NE(bar->GetStatusText(0).Find("Click to add corners"), wxNOT_FOUND) << bar->GetStatusText(0);
    ASSERT_NE(GroundelGuiTest::OpenTableByCommand(program, 31690, "CTable3DPolylines"), nullptr);
    GroundelGuiTest::PumpEvents({}, 500);
    GroundelGuiTest::SaveScreenshot(program.Frame(), "view3d-input-status-tab.png");
    EXPECT_EQ(bar->GetStatusText(0).utf8_string(), "Ready");
}

TEST(View3DInputOverlaysWindow, BandsAndOutlinesGoWithThePictureTheyWereDrawnOver)
{
    using namespace input_status;
    GroundelGuiTest::CProgramSession program("view3d-input-overlays");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    C3DGraphics* view = OpenInput(program);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_bGraphicInput);
    GroundelData& model = program.Doc()->Data();
    const auto line = [&model](int n) { return model.GetDisplacementLine(n); };
    ASSERT_GE(model.NumDisplacementLines(false), 1);
    const Vec3<double> middle = (line(1).GetStart() + line(1).GetEnd()) * 0.5;

    // The outline of what lies under the pointer, then another projection.
    Command(*view, Groundel::View3D::InputCommand::kSelectMode);
    MoveTo(*view, view->ModelToClient(middle));
    ASSERT_GT(view->OverlayCount(), 0) << "the line under the pointer is outlined";
    Command(*view, 31611);
    EXPECT_EQ(view->OverlayCount(), 0) << "an outline in the old projection";

    // The outline, then an edit elsewhere (an undo, a table) tells the view.
    Command(*view, 31612);
    MoveTo(*view, view->ModelToClient(middle));
    ASSERT_GT(view->OverlayCount(), 0);
    program.Doc()->SendHint(GroundelData::MOD_DISPLACEMENT_LINES);
    EXPECT_EQ(view->OverlayCount(), 0) << "an outline through the edit";

    // An area dragged round the line, then Delete: the line goes, and its rectangle with it.
    const int lines = model.NumDisplacementLines(false);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    const wxPoint a = view->ModelToClient(line(1).GetStart()), b = view->ModelToClient(line(1).GetEnd());
    const wxPoint from(std::min(a.x, b.x) - 15, std::min(a.y, b.y) - 15), to(std::max(a.x, b.x) + 15, std::max(a.y, b.y) + 15);
    Mouse(*view, wxEVT_LEFT_DOWN, from, true);
    Mouse(*view, wxEVT_MOTION, (from + to) / 2, true);
    Mouse(*view, wxEVT_MOTION, to, true);
    ASSERT_GT(view->OverlayCount(), 0) << "the area's rectangle";
    Mouse(*view, wxEVT_LEFT_UP, to);
    ASSERT_FALSE(view->m_selection.m_vecSelected.empty());
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    view->Canvas()->GetEventHandler()->ProcessEvent(del);
    EXPECT_LT(model.NumDisplacementLines(false), lines);
    EXPECT_EQ(view->OverlayCount(), 0) << "the area's rectangle after Delete";
    // A line picked, then Undo brings the deleted one back before it: no mark stays on the
    // numbers that now name other records, through Redo either.
    view->m_selection.m_vecSelected = {{1, Groundel::View3D::kDisplacementLine}};
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    GroundelGuiTest::PumpEvents({}, 200);
    EXPECT_EQ(model.NumDisplacementLines(false), lines);
    EXPECT_TRUE(view->m_selection.m_vecSelected.empty()) << "a mark through Undo";
    EXPECT_EQ(view->OverlayCount(), 0);
    view->m_selection.m_vecSelected = {{1, Groundel::View3D::kDisplacementLine}};
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    GroundelGuiTest::PumpEvents({}, 200);
    EXPECT_TRUE(view->m_selection.m_vecSelected.empty()) << "a mark through Redo";
    EXPECT_EQ(view->OverlayCount(), 0);

    // A circle: its band and rim mark go once its dialog is answered.
    Command(*view, Groundel::View3D::InputCommand::kCircular);
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgCircularExcavations>(
        [](Groundel::Dialogs::CDlgCircularExcavations& d)
        {
            if (d.TransferDataFromWindow())
                d.EndModal(wxID_OK);
        });
    const int circles = model.NumCircularExcavations();
    Click(*view, view->ModelToClient(Vec3<double>(10, 20, 0)));
    MoveTo(*view, view->ModelToClient(Vec3<double>(12, 21, 0)));
    ASSERT_GT(view->OverlayCount(), 0) << "the circle's band follows the pointer";
    Click(*view, view->ModelToClient(Vec3<double>(13, 20, 0)));
    GroundelGuiTest::PumpEvents({}, 300);
    ASSERT_EQ(model.NumCircularExcavations(), circles + 1);
    EXPECT_EQ(view->OverlayCount(), 0) << "the band and rim mark after OK";
}

TEST(View3DInputAmbiguityWindow, CancelInTheListTakesTheHoverMarksOff)
{
    using namespace input_status;
    GroundelGuiTest::CProgramSession program("view3d-input-ambiguity");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    C3DGraphics* view = OpenInput(program);
    ASSERT_NE(view, nullptr);
    Command(*view, Groundel::View3D::InputCommand::kSelectMode);
    // A place where two entities lie under the pointer: along a displacement line over the grid.
    const wxSize size = view->Canvas()->GetClientSize();
    wxPoint at(-1, -1);
    for (int y = 10; y < size.y - 10 && at.x < 0; y += 3)
        for (int x = 10; x < size.x - 10 && at.x < 0; x += 3)
        {
            MoveTo(*view, {x, y});
            if (view->m_selection.m_vecHover.size() > 1)
                at = {x, y};
        }
    ASSERT_GE(at.x, 0) << "no place with two entities under the pointer";
    ASSERT_GT(view->OverlayCount(), 0);
    GroundelGuiTest::WhenDialogShown<CAmbiguousSelection>([](CAmbiguousSelection& d) { d.EndModal(wxID_CANCEL); });
    Mouse(*view, wxEVT_LEFT_DOWN, at, true);
    Mouse(*view, wxEVT_LEFT_UP, at);
    GroundelGuiTest::PumpEvents({}, 300);
    EXPECT_TRUE(view->m_selection.m_vecSelected.empty());
    EXPECT_TRUE(view->m_selection.m_vecHover.empty()) << "the hover marks after Cancel";
    EXPECT_EQ(view->OverlayCount(), 0) << "the outline and cross after Cancel";
}
