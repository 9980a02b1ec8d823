// The two explorers in a frame of their own over the station box: the mirrored trees with
// their counts, the double-clicks that reach the frame as menu commands, the chart leaves
// after an analysis, and an empty pair once no document is shown.

#include "groundel/testsupport/ExplorerFrame.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/base/TreeExpansion.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
// A double-click as the tree reports it.
void DoubleClick(CExplorerPane& pane, int code)
{
    const wxTreeItemId item = pane.ItemOfCode(code);
    ASSERT_TRUE(item.IsOk()) << code;
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, pane.Tree(), item);
    pane.Tree()->GetEventHandler()->ProcessEvent(event);
}

wxString Text(const CExplorerPane& pane, int code)
{
    const wxTreeItemId item = pane.ItemOfCode(code);
    return item.IsOk() ? pane.Tree()->GetItemText(item) : wxString("<none>");
}

// Whether every node down to the item is open, so that the item shows.
bool Shown(const CExplorerPane& pane, int code)
{
    for (wxTreeItemId up = pane.Tree()->GetItemParent(pane.ItemOfCode(code));
         up.IsOk() && up != pane.Tree()->GetRootItem(); up = pane.Tree()->GetItemParent(up))
    {
        if (!pane.Tree()->IsExpanded(up))
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST(Explorers, MirrorTheStationBoxAndSendTheItemsCommands)
{
    GroundelGuiTest::CProgramSession session("explorers");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    const GroundelData& data = doc->Data();

    const GroundelGuiTest::SExplorerFrame explorers = GroundelGuiTest::MakeExplorerFrame();
    wxFrame* frame = explorers.frame;
    CInputExplorer* input = explorers.input;
    COutputExplorer* output = explorers.output;
    std::vector<int> commands;
    frame->Bind(wxEVT_MENU, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    // The frame's rule for Units says no, as it does while an analysis runs.
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, WxId(Groundel::Cmd::kDataUnits));
    frame->Show();
    EXPECT_EQ(input->Tree()->GetCount(), 0u);

    input->SetDocument(doc);
    output->SetDocument(doc);
    PumpEvents({}, 200);
    // The first tree after start-up comes fully open.
    EXPECT_TRUE(Shown(*input, 17));
    EXPECT_EQ(input->Tree()->GetCount(), input->Model().Nodes().size());
    EXPECT_EQ(Text(*input, 14), wxString::Format("Polygonal Excavations (%d)", data.NumPolygonalExcavations()));
    EXPECT_EQ(Text(*input, 20), wxString::Format("Buildings (%d)", data.NumSpecificBuildings()));
    EXPECT_EQ(Text(*input, 1), "Titles");
    EXPECT_EQ(Text(*input, 13), "<none>"); // mines do not apply to the model
    EXPECT_EQ(Text(*output, 36), "All Input Data & Results");
    EXPECT_EQ(Text(*output, 53), "<none>"); // no results yet

    DoubleClick(*input, 12);
    DoubleClick(*input, 18);
    DoubleClick(*input, 2); // disabled by the frame's rule: not sent
    doc->m_iOutputCode = 0;
    DoubleClick(*output, 36);
    DoubleClick(*output, 98);
    EXPECT_EQ(commands, (std::vector<int>{WxId(Groundel::Cmd::kDataTunnels), WxId(Groundel::Cmd::kDataGMCurves), WxId(Groundel::Cmd::kTextOutputResults), WxId(Groundel::Cmd::kViewPlan)}));
    EXPECT_EQ(doc->m_iGMCurveDirection, 1);
    EXPECT_EQ(doc->m_iOutputCode, 36);

    // After the analysis the output explorer rebuilds with the results and charts.
    doc->SolveSynchronously();
    output->RefreshItem(34);
    input->RefreshItem(0);
    EXPECT_EQ(Text(*output, 53), "All Results");
    ASSERT_TRUE(output->ItemOfCode(107).IsOk());
    EXPECT_EQ(output->Tree()->GetItemText(output->Tree()->GetItemParent(output->ItemOfCode(107))),
              "Specific Buildings");

    // Collapse everything, then open everything through the shared tree commands.
    Groundel::TreeCollapseAll(*output->Tree());
    EXPECT_FALSE(Shown(*output, 107));
    EXPECT_EQ(output->Tree()->GetItemImage(output->Tree()->GetItemParent(output->ItemOfCode(107))),
              Groundel::kImageGroupClosed);
    Groundel::TreeExpandAll(*output->Tree());
    EXPECT_TRUE(Shown(*output, 107));
    EXPECT_EQ(output->Tree()->GetItemImage(output->Tree()->GetItemParent(output->ItemOfCode(107))),
              Groundel::kImageGroupOpen);
    const wxTreeItemId charts = output->Tree()->GetItemParent(output->Tree()->GetItemParent(output->ItemOfCode(107)));
    output->Tree()->EnsureVisible(output->ItemOfCode(36));
    PumpEvents({}, 300);
    wxRect rect;
    ASSERT_TRUE(output->Tree()->GetBoundingRect(output->ItemOfCode(36), rect, true));
    const Groundel::STreeExpansionMenu overLeaf =
        Groundel::TreeExpansionMenuAt(*output->Tree(), output->Tree()->ClientToScreen(rect.GetPosition() + wxPoint(2, 2)));
    EXPECT_FALSE(overLeaf.expandAll);
    EXPECT_TRUE(overLeaf.collapseAll);
    EXPECT_FALSE(overLeaf.expandItem);
    EXPECT_FALSE(overLeaf.collapseItem);
    EXPECT_TRUE(output->Tree()->IsExpanded(charts));

    const wxImage picture = GroundelGuiTest::SaveScreenshot(frame, "explorers.png");
    EXPECT_TRUE(picture.IsOk());
    // The text sections closed, so that the graphics views and the charts show.
    wxTreeItemId text = output->Tree()->GetItemParent(output->ItemOfCode(36));
    Groundel::TreeExpandBranch(*output->Tree(), text, false);
    output->Tree()->ScrollTo(text);
    PumpEvents({}, 300);
    EXPECT_EQ(output->Tree()->GetItemImage(text), Groundel::kImageGroupClosed);
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(frame, "explorers-charts.png").IsOk());
    // "Expand Item" at the closed node opens its whole branch.
    ASSERT_TRUE(output->Tree()->GetBoundingRect(text, rect, true));
    Groundel::TreeExpandItemAt(*output->Tree(), output->Tree()->ClientToScreen(rect.GetPosition() + wxPoint(2, 2)));
    EXPECT_TRUE(output->Tree()->IsExpanded(text));
    EXPECT_TRUE(Shown(*output, 61));

    // A new record shows in its leaf's count.
    doc->Data().InsertTunnel(1, 2);
    input->RefreshItem(12);
    EXPECT_EQ(Text(*input, 12), "Tunnels (2)");

    // A chart leaf opens its chart view through the view opener, on object 0.
    const auto opener = Tarvex::CModelDoc::GetViewOpener();
    std::vector<int> slots;
    Tarvex::CModelDoc::SetViewOpener([&slots](Tarvex::CModelDoc&, int slot) -> Tarvex::TvWin::ITarvexView* {
        slots.push_back(slot);
        return nullptr;
    });
    doc->m_iCurrentObject = 5;
    DoubleClick(*output, 103);
    Tarvex::CModelDoc::SetViewOpener(opener);
    EXPECT_EQ(slots, std::vector<int>{Groundel::SlotOfView("CViewDisplacementLineDisplacementChart")});
    EXPECT_EQ(doc->m_iCurrentObject, 0);

    input->SetDocument(nullptr);
    output->SetDocument(nullptr);
    EXPECT_EQ(input->Tree()->GetCount(), 0u);
    EXPECT_EQ(output->Tree()->GetCount(), 0u);
    output->RefreshItem(34);
    EXPECT_EQ(output->Tree()->GetCount(), 0u);
    frame->Destroy();
    PumpEvents({}, 100);
}
