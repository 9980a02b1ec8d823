// The classic tool bars under the mouse while a view whose rules turn commands off is active
// (the 3D view of a model without results): every bar stays usable and its buttons answer.

#include "groundel/testsupport/JourneySupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/report/ResultsView.h"
#include "pellar/gui/plot/FontComboBoxButton.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
class ClassicToolBarsWindow : public GroundelJourney::CScriptedJourneyTest
{
};
class ClassicToolBarFontList : public GroundelJourney::CScriptedJourneyTest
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
    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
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
    const wxRect button = groundel->GetToolRect(WxId(Groundel::Cmd::kViewExplorers));
    ASSERT_FALSE(button.IsEmpty());
    ASSERT_TRUE(frame->ExplorerShown(205));
    GroundelJourney::CUser user;
    user.Click(groundel, wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    PumpEvents({}, 300);
    EXPECT_FALSE(frame->ExplorerShown(205)) << "a click on the Explorers button did nothing";
}

// The Groundel bar's quick-font button is a list of the ribbon's font sizes: it starts at its
// first entry, a choice scales the report, and the list follows the report's own scale.
TEST_F(ClassicToolBarFontList, ChoosesTheReportsFontScaleAndFollowsIt)
{
    GroundelGuiTest::CProgramSession session("classic-font-list");
    ASSERT_NE(Begin(session), nullptr);
    CMainFrame* frame = session.Frame();
    session.Command(WxId(Groundel::Cmd::kToolBarGroundel));
    PumpEvents({}, 300);
    wxAuiToolBar* bar = frame->ClassicToolBar(31789);
    ASSERT_NE(bar, nullptr);
    auto* list = dynamic_cast<Tarvex::CFontComboBoxButton*>(bar->FindControl(WxId(Groundel::Cmd::kQuickFont)));
    ASSERT_NE(list, nullptr) << "button 33000 is no font list";
    const auto& sizes = Tarvex::CFontComboBoxButton::Items();
    ASSERT_EQ(list->GetCount(), sizes.size());
    for (unsigned i = 0; i < sizes.size(); ++i)
    {
        EXPECT_EQ(list->GetString(i).utf8_string(), sizes[i].first);
    }
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_FALSE(list->GetRect().IsEmpty());

    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_iOutputCode = 38;
    auto* view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 500);

    list->SetSelection(6);
    wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(6);
    list->ProcessWindowEvent(chosen);
    PumpEvents({}, 200);
    EXPECT_EQ(view->GetFontScale(), 150);
    EXPECT_EQ(frame->QuickFontPercent(), 150);
    GroundelGuiTest::SaveScreenshot(frame, "classic-font-list.png");
    // By the mouse and keys: the list drops down at 150 %, one down is 175 %.
    GroundelJourney::CUser user;
    user.ClickCentre(list);
    PumpEvents({}, 400);
    user.Press(WXK_DOWN);
    user.Press(WXK_RETURN);
    PumpEvents([view] { return view->GetFontScale() != 150; }, 1000);
    EXPECT_EQ(view->GetFontScale(), 175);

    view->OnQuickFontScale(CResultsView::kFirstScale + 3); // 80 % from the ribbon's list
    EXPECT_EQ(list->GetStringSelection(), "80%");
    view->CloseView();
    PumpEvents({}, 200);
}
