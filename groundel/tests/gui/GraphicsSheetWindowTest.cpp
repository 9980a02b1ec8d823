// The Graphics Settings sheet on the sample model: its pages, Apply without the displacement
// page ever opened, and pictures of the Elements and Displacement Locations pages; the
// elements tree under the mouse.

#include "groundel/app/core/ViewHints.h"
#include "groundel/dialogs/GraphicsSettingsSheet.h"
#include "TestPaths.h"
#include "groundel/tests/gui/GuiTestSupport.h"
#include "groundel/tests/gui/JourneySupport.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/gui/controls/DispTreeCtrl.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/uiaction.h>

namespace
{
// A bare wx application with a sample model opened into it: all a sheet needs.
class CSheetHost
{
public:
    // Starts wxWidgets without its main loop and then opens the sample. Either step can fail
    // without an exception, so a test asks Ready() before it uses the members.
    explicit CSheetHost(const char* sample)
    {
        ::setenv("GDK_BACKEND", "x11", 0);
        // The application object must be in place before wxEntryStart, which would otherwise look
        // for one to create. wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        // A writable array, because argv takes char* and not string literals; the list ends with a
        // null pointer as in main.
        char program[] = "groundel";
        char* argv[] = {program, nullptr};
        m_started = wxEntryStart(argc, argv);
        if (m_started)
        {
            // wxEntry would make this call, but it would also enter the main loop. Here events run
            // only while a test pumps them.
            wxTheApp->CallOnInit();
            std::vector<std::string> messages;
            m_opened = Groundel::ModelFile::Open(std::string(GROUNDEL_EXAMPLES_DIR) + "/" + sample,
                                                 {model, history, units}, messages);
        }
    }
    ~CSheetHost()
    {
        // Cleanup pairs with a successful start; after a failed one there is nothing to take down.
        if (m_started)
        {
            wxEntryCleanup();
        }
    }
    CSheetHost(const CSheetHost&) = delete;
    CSheetHost& operator=(const CSheetHost&) = delete;
    bool Ready() const { return m_started && m_opened; }

    GroundelData model;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;

private:
    bool m_started = false;
    bool m_opened = false;
};
} // namespace

TEST(GraphicsSettingsSheet, AppliesOnlyWhatWasShownAndDrawsItsPages)
{
    // The host stands outside the inner block, so the prompts and the other locals are gone before
    // its destructor shuts wxWidgets down.
    CSheetHost host("station-box.gnd");
    ASSERT_TRUE(host.Ready());
    {
        GroundelData& model = host.model;
        const Tarvex::Data::CUnit& units = host.units;
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        // Plain auto makes a copy, so these values stay as they were while Apply and Defaults
        // change the model.
        const auto before = model.GetGraphicSettings();
        std::vector<long> hints;
        // The sheet reports its changes through this callback. The hints are collected in order,
        // which lets the test check what was sent as well as how often.
        auto* sheet = new CPropertySheet3DGraphics(nullptr, model, units, ~0u, [&](long h) { hints.push_back(h); });
        sheet->SetPosition(wxPoint(30, 30));
        sheet->Show();
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 3u);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-elements.png");

        // Apply while only the elements page was seen: the displacement settings stay.
        ASSERT_TRUE(sheet->Apply());
        EXPECT_EQ(hints, std::vector<long>{Groundel::kHintGraphicSettingsApplied});
        EXPECT_EQ(model.GetGraphicSettings().GetContourStyle(), before.GetContourStyle());
        EXPECT_EQ(model.GetGraphicSettings().GetResultType(), before.GetResultType());
        // The displacement page counts as shown once it has been selected, and until then Apply
        // leaves its settings alone. Selecting page 1 below turns this mark on.
        EXPECT_FALSE(sheet->Displacements()->Rules().shown);

        sheet->GetBookCtrl()->SetSelection(1);
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_TRUE(sheet->Displacements()->Rules().shown);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-displacements.png");
        sheet->GetBookCtrl()->SetSelection(2);
        GroundelGuiTest::PumpEvents({}, 200);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-general.png");

        sheet->Defaults();
        EXPECT_EQ(hints.back(), Groundel::kHintGraphicSettingsReset);
        // The reset is measured against freshly constructed settings, not against the sample's
        // own.
        EXPECT_EQ(model.GetGraphicSettings().GetLabelStyle(), Tarvex::Data::CGraphicSettings().GetLabelStyle());
        // Destroy puts off the deletion, so events are pumped once more to let the sheet go while
        // the model and the hints it refers to still exist.
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
}

namespace
{
using GroundelJourney::TreeChildren;

// Looks at direct children only and compares the whole text; the first match wins. Without a match
// the returned id is invalid, so callers check IsOk().
wxTreeItemId ChildCalled(wxTreeCtrl& tree, const wxTreeItemId& node, const wxString& text)
{
    for (const wxTreeItemId& child : TreeChildren(&tree, node))
    {
        if (tree.GetItemText(child) == text)
        {
            return child;
        }
    }
    return {};
}
} // namespace

// The elements page under the user's mouse: an element's box turns its label on and off, and
// nothing reaches the model before Apply; Defaults rebuilds the tree with its two roots.
TEST(GraphicsSheetJourney, AnElementsBoxLeadsItsLabelAndDefaultsRebuildsTheTree)
{
    CSheetHost host("twin-tunnels.gnd");
    ASSERT_TRUE(host.Ready());
    {
        GroundelData& model = host.model;
        const Tarvex::Data::CUnit& units = host.units;
        ASSERT_GT(model.NumTunnels(), 0);
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        std::vector<long> hints;
        auto* sheet = new CPropertySheet3DGraphics(nullptr, model, units, ~0u, [&](long h) { hints.push_back(h); });
        sheet->SetPosition(wxPoint(30, 30));
        sheet->Show();
        GroundelGuiTest::PumpEvents({}, 400);
        CElementsTrCtrl& tree = *sheet->Elements()->Tree();
        // The first root holds the elements and the second their labels. Both have a group called
        // "Tunnels", and a label is found by the text of its element.
        std::vector<wxTreeItemId> roots = tree.TopItems();
        ASSERT_EQ(roots.size(), 2u);
        const wxTreeItemId group = ChildCalled(tree, roots[0], "Tunnels");
        ASSERT_TRUE(group.IsOk());
        // Items of a collapsed group are not on screen, and the mouse needs a visible box to
        // click.
        tree.Expand(group);
        const wxTreeItemId first = TreeChildren(&tree, group).front();
        const wxTreeItemId labelGroup = ChildCalled(tree, roots[1], "Tunnels");
        ASSERT_TRUE(labelGroup.IsOk());
        tree.Expand(labelGroup);
        const wxTreeItemId label = ChildCalled(tree, labelGroup, tree.GetItemText(first));
        ASSERT_TRUE(label.IsOk());
        // Tunnels are numbered from 0 here, and the first child of the group stands for tunnel 0.
        const bool shownBefore = model.GetTunnelVisibility(0);
        ASSERT_TRUE(shownBefore) << "the sample shows its first tunnel";
        ASSERT_TRUE(tree.GetCheck(first));
        ASSERT_TRUE(tree.IsItemEnabled(label));

        wxUIActionSimulator mouse;
        // Finds the item's check box in the tree's own coordinates and converts it to screen
        // coordinates, which the simulator expects. The events between move and click let the tree
        // notice the pointer first. A failed ASSERT leaves this lambda only, not the test.
        const auto click = [&](const wxTreeItemId& item) {
            const wxPoint box = GroundelJourney::TreeItemPart(&tree, item, wxTREE_HITTEST_ONITEMSTATEICON);
            ASSERT_NE(box, wxDefaultPosition) << tree.GetItemText(item);
            mouse.MouseMove(tree.ClientToScreen(box));
            GroundelGuiTest::PumpEvents({}, 100);
            mouse.MouseClick();
            GroundelGuiTest::PumpEvents({}, 300);
        };
        click(first);
        EXPECT_FALSE(tree.GetCheck(first));
        EXPECT_FALSE(tree.IsItemEnabled(label)) << "the label of a hidden tunnel can still be ticked";
        // The click is held by the page: it is marked as modified while the model keeps the
        // tunnel's visibility.
        EXPECT_TRUE(sheet->Elements()->modified);
        EXPECT_EQ(model.GetTunnelVisibility(0), shownBefore) << "a click reached the model before Apply";
        click(first);
        EXPECT_TRUE(tree.GetCheck(first));
        EXPECT_TRUE(tree.IsItemEnabled(label));

        // Defaults while the page is up: the tree comes back once, with the records' own marks.
        click(first);
        sheet->Defaults();
        GroundelGuiTest::PumpEvents({}, 200);
        // The rebuild makes the earlier item ids worthless, so the roots and the tunnel are looked
        // up again.
        roots = tree.TopItems();
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_EQ(TreeChildren(&tree, roots[0]).size(), TreeChildren(&tree, roots[1]).size());
        const wxTreeItemId again = TreeChildren(&tree, ChildCalled(tree, roots[0], "Tunnels")).front();
        EXPECT_TRUE(tree.GetCheck(again)) << "Defaults took the unapplied click as the tunnel's mark";
        // A lone reset hint also shows that none of the three clicks sent one.
        EXPECT_EQ(hints, std::vector<long>{Groundel::kHintGraphicSettingsReset});
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
}
