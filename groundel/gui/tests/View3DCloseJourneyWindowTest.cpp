// Closing the 3D tab with the mouse, its close button clicked on the tab itself: with the
// model's main tab still open, the document stays open and modified, and nothing is asked.
// The pictures are <build>/screenshots/journey3d-close-*.png.

#include "groundel/testsupport/JourneySupport.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <algorithm>

namespace
{
using GroundelGuiTest::PumpEvents;

class Journey3DClose : public GroundelJourney::CJourneyTest {};

// The centre of the close button on the tab of a notebook page, in the coordinates of the tab
// strip that draws it; the strip is null when the tab shows no close button.
std::pair<wxAuiTabCtrl*, wxPoint> CloseButtonOf(wxAuiNotebook& tabs, wxWindow* page)
{
    wxAuiTabCtrl* strip = nullptr;
    int index = -1;
    if (!tabs.FindTab(page, &strip, &index) || !strip)
    {
        return {nullptr, {}};
    }
    const wxRect tab = strip->GetPage(index).rect;
    wxPoint first, last;
    bool found = false;
    for (int x = tab.GetLeft(); x <= tab.GetRight(); ++x)
    {
        for (int y = tab.GetTop(); y <= tab.GetBottom(); ++y)
        {
            wxAuiTabContainerButton* button = nullptr;
            if (strip->ButtonHitTest(x, y, &button) && button && button->id == wxAUI_BUTTON_CLOSE)
            {
                if (!found)
                {
                    first = {x, y};
                }
                last = {x, y};
                found = true;
            }
        }
    }
    return found ? std::make_pair(strip, wxPoint((first.x + last.x) / 2, (first.y + last.y) / 2))
                 : std::make_pair(static_cast<wxAuiTabCtrl*>(nullptr), wxPoint());
}

} // namespace

TEST_F(Journey3DClose, ClosingThe3DTabOfAModifiedModelAsksNothingAndKeepsTheModel)
{
    GroundelGuiTest::CProgramSession session("journey3d-close");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Watch();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // Had the close asked, No would have dropped the model with its unsaved edit.
    prompts.QueueAnswer(wxNO);

    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = nullptr;
    for (Tarvex::TvWin::ITarvexView* open : doc->Views().Views())
    {
        view = view ? view : dynamic_cast<C3DGraphics*>(open);
    }
    ASSERT_NE(view, nullptr);
    const std::size_t viewsBefore = doc->GetViewsVector().size();
    ASSERT_GE(viewsBefore, 2U) << "the main tab and the 3D tab";
    doc->Modify(true);

    wxAuiNotebook* tabs = session.Frame()->GetNotebook();
    ASSERT_NE(tabs, nullptr);
    wxWindow* page = view->GetFrame();
    tabs->SetSelection(tabs->GetPageIndex(page));
    PumpEvents({}, 300);
    const auto [strip, centre] = CloseButtonOf(*tabs, page);
    ASSERT_NE(strip, nullptr) << "the 3D tab shows its close button";
    GroundelJourney::SaveScreen("journey3d-close-before.png");

    GroundelJourney::CUser user;
    user.Click(strip, centre);
    PumpEvents({}, 800);
    GroundelJourney::SaveScreen("journey3d-close-after.png");

    EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
    EXPECT_EQ(prompts.PendingAnswers(), 1U);
    ASSERT_TRUE(wxDocManager::GetDocumentManager()->GetDocuments().Member(doc)) << "the document is still open";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetViewsVector().size(), viewsBefore - 1);
    const auto open = doc->Views().Views();
    EXPECT_TRUE(std::none_of(open.begin(), open.end(),
                             [](Tarvex::TvWin::ITarvexView* v) { return dynamic_cast<C3DGraphics*>(v) != nullptr; }))
        << "the 3D view left the document's views";
    EXPECT_EQ(tabs->GetPageIndex(page), wxNOT_FOUND);
    doc->Modify(false);
}
