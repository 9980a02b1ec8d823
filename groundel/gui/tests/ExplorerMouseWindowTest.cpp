// The explorers of the program's own frame under a user's mouse and keys, sent through the
// display: a click selects, a click on a button folds a group, the arrows and Return move and
// open, a double-click opens a table or a text output, a right click brings up the tree's menu.
// The model has no results yet, so the frame's result commands are off while this runs.

#include "groundel/testsupport/JourneySupport.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/report/ResultsView.h"

#include <gtest/gtest.h>

using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;
using GroundelJourney::TreeItemCentre;

namespace
{
class ExplorerMouseWindow : public GroundelJourney::CScriptedJourneyTest
{
};

// The middle of a node's expand button, where the tree's own hit test places it.
wxPoint ButtonCentre(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    const wxPoint label = TreeItemCentre(tree, item);
    int first = -1;
    int last = -1;
    for (int x = 0; x < label.x; ++x)
    {
        int flags = 0;
        if (tree->HitTest(wxPoint(x, label.y), flags) == item && (flags & wxTREE_HITTEST_ONITEMBUTTON))
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? wxDefaultPosition : wxPoint((first + last) / 2, label.y);
}

bool TextOutputOpen(CGroundelDoc* doc, const char* caption)
{
    for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
    {
        auto* report = dynamic_cast<CResultsView*>(view);
        if (report && report->GetFrame() && report->GetFrame()->GetLabel().EndsWith(caption))
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST_F(ExplorerMouseWindow, ClicksKeysAndDoubleClicksReachTheTrees)
{
    GroundelGuiTest::CProgramSession session("explorer-mouse");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CExplorerPane* input = session.Frame()->InputExplorer();
    CExplorerPane* output = session.Frame()->OutputExplorer();
    ASSERT_TRUE(input && output);
    PumpEvents([&] { return input->Document() == doc && output->Document() == doc; }, 2000);
    ASSERT_EQ(input->Document(), doc);
    wxTreeCtrl* tree = input->Tree();
    const auto viewOpen = [doc](const char* viewClass) {
        return doc->Views().FindSlot(Groundel::SlotOfView(viewClass)) != nullptr;
    };
    CUser user;

    user.Click(tree, TreeItemCentre(tree, input->ItemOfCode(1)));
    EXPECT_EQ(tree->GetSelection(), input->ItemOfCode(1)) << "a click on \"Titles\" selects nothing";

    const wxTreeItemId displacements = tree->GetItemParent(input->ItemOfCode(6));
    ASSERT_TRUE(tree->IsExpanded(displacements));
    const wxPoint button = ButtonCentre(tree, displacements);
    ASSERT_NE(button, wxDefaultPosition);
    user.Click(tree, button);
    EXPECT_FALSE(tree->IsExpanded(displacements)) << "the button of \"Displacement Data\" did not fold it";

    // From "Titles" two down is "Specification", whose Return opens the problem type form.
    user.Press(WXK_DOWN);
    EXPECT_EQ(tree->GetSelection(), input->ItemOfCode(2));
    user.Press(WXK_DOWN);
    user.Press(WXK_RETURN);
    PumpEvents([&] { return viewOpen("ProblemType"); }, 2000);
    EXPECT_TRUE(viewOpen("ProblemType"));

    GroundelJourney::DoubleClickExplorerItem(user, input, 4);
    EXPECT_TRUE(viewOpen("CTable3DPolylines")) << "a double-click on \"Polylines\" opened no table";
    GroundelJourney::DoubleClickExplorerItem(user, output, 39);
    EXPECT_EQ(output->Tree()->GetSelection(), output->ItemOfCode(39));
    EXPECT_TRUE(TextOutputOpen(doc, "Text Output - Input")) << "\"Titles/Problem Type\" opened no text output";

    const CUser::SContextMenus menus =
        user.RightClickAndDismiss(tree, TreeItemCentre(tree, displacements), "explorer-mouse-menu.png");
    EXPECT_EQ(menus.opened, 1);
    EXPECT_EQ(tree->GetSelection(), displacements);
}
