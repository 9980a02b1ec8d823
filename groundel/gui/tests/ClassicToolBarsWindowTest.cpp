// The classic tool bars under the mouse while a view whose rules turn commands off is active
// (the 3D view of a model without results): every bar stays usable and its buttons answer.

#include "groundel/testsupport/JourneySupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/commands/FrameLayout.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
class ClassicToolBarsWindow : public GroundelJourney::CScriptedJourneyTest
{
};
} // namespace

TEST_F(ClassicToolBarsWindow, StayEnabledAndAnswerClicksOverTheViewWithoutResults)
{
    GroundelGuiTest::CProgramSession session("classic-bars");
    ASSERT_NE(Begin(session), nullptr);
    CMainFrame* frame = session.Frame();
    for (const Groundel::SClassicToolBar& bar : Groundel::ClassicToolBars())
    {
        session.Command(WxId(bar.toggle));
    }
    session.Command(WxId(31809));
    PumpEvents({}, 1000);

    for (const Groundel::SClassicToolBar& spec : Groundel::ClassicToolBars())
    {
        const wxAuiToolBar* bar = frame->ClassicToolBar(spec.toggle);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(frame->ClassicToolBarShown(spec.toggle)) << spec.resource;
        EXPECT_TRUE(bar->IsThisEnabled()) << "tool bar " << spec.resource << " disabled";
    }

    // The Groundel bar's first button shows and hides the explorers.
    wxAuiToolBar* groundel = frame->ClassicToolBar(31789);
    const wxRect button = groundel->GetToolRect(WxId(33062));
    ASSERT_FALSE(button.IsEmpty());
    ASSERT_TRUE(frame->ExplorerShown(205));
    GroundelJourney::CUser user;
    user.Click(groundel, wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    PumpEvents({}, 300);
    EXPECT_FALSE(frame->ExplorerShown(205)) << "a click on the Explorers button did nothing";
}
