// The status line of graphical input in the program's 3D view: the prompt of the entity being
// entered goes as soon as another mode is chosen.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/commands/Commands.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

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

void MoveTo(C3DGraphics& view, wxPoint at)
{
    wxMouseEvent event(wxEVT_MOTION);
    event.SetPosition(at);
    event.SetEventObject(view.Canvas());
    view.Canvas()->GetEventHandler()->ProcessEvent(event);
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
    program.Command(Groundel::Cmd::WxId(31809));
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
}
