// Commands reached the way a user reaches them: the ribbon's buttons do what their twins on
// the keyboard and in the context menus do, in the tab in front.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/ribbon/buttonbar.h>

#include <map>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
// Counts the record dialogs asked for and cancels each.
class CCountingDialogs : public Groundel::Tables::IRecordDialogFactory
{
public:
    // Puts itself in as the program's dialog factory and keeps the one that SetDialogFactory hands
    // back, so that the destructor can restore it. Because of this pairing, objects of this class
    // must end in the reverse of the order they began.
    CCountingDialogs() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CCountingDialogs() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        ++asked["polyline"];
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        // Cancelled without being counted, as none of the test's cases looks for this dialog.
        return std::nullopt;
    }
    std::optional<Groundel::Dialogs::SStageDialogData> EditStage(const Groundel::Dialogs::SStageDialogData&) override
    {
        ++asked["stage"];
        return std::nullopt;
    }
    bool EditDamageCategoryStrains(Groundel::Dialogs::CDamageCategoryStrainsDialogLogic&) override
    {
        ++asked["strains"];
        return false;
    }
    // Keyed by the same words as the dialog column of the test's table. A key that was never
    // counted reads as 0, so a word spelt differently in the two places would look like a dialog
    // that never opened.
    std::map<std::string, int> asked;

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};

// A click on a ribbon button as the ribbon bar sends it, with the state it would be drawn in.
bool RibbonPress(CMainFrame& frame, wxRibbonButtonBar& bar, int id)
{
    // The update event goes first, to the frame, since its handlers decide whether the command is
    // available. A command they leave disabled gets no click, and the false returned tells the
    // caller so.
    wxUpdateUIEvent ui(id);
    ui.SetEventObject(&bar);
    frame.ProcessWindowEvent(ui);
    if (!ui.GetEnabled())
        return false;
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, id, &bar);
    click.SetEventObject(&bar);
    // Sent to the bar rather than the frame, because a real click starts there and travels up
    // through the parent windows to whichever handler takes it.
    bar.ProcessWindowEvent(click);
    PumpEvents({}, 200);
    return true;
}

// Searches the window tree depth first and returns the first button bar that has a button with
// this id. A bar without the button is passed over and its own children are searched next; nullptr
// means that nothing below root holds it.
wxRibbonButtonBar* BarHolding(wxWindow* root, int id)
{
    for (wxWindow* child : root->GetChildren())
    {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(id))
            return bar;
        if (wxRibbonButtonBar* inner = BarHolding(child, id))
            return inner;
    }
    return nullptr;
}
} // namespace

TEST(CommandRoutes, TheRibbonWizardRunsTheWizardOfTheTableInFront)
{
    GroundelGuiTest::CProgramSession session("command-routes");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // Declared after the session, so it is destroyed first and the previous factory is back in
    // place before the program closes.
    CCountingDialogs dialogs;
    wxRibbonButtonBar* bar = BarHolding(frame, WxId(Groundel::Cmd::kTableWizard));
    ASSERT_NE(bar, nullptr);

    const struct
    {
        int command;
        const char* dialog;
        int record; // the strain table's first set is the fixed default, which has no wizard
    } tables[] = {{Groundel::Cmd::kDataPolylines, "polyline", 1},
                  {Groundel::Cmd::kDataDamageCategoryStrains, "strains", 2},
                  {Groundel::Cmd::kDataStages, "stage", 1}};
    // Each pass brings another table to the front and presses the same button on the same bar, so
    // a wizard tied to one particular table would fail in at least two of the three passes.
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.dialog);
        session.Command(WxId(t.command));
        PumpEvents({}, 600);
        // The active child is the tab in front, which the command just sent should have made the
        // table's own.
        auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame->GetActiveChild());
        ASSERT_NE(child, nullptr);
        auto* view = dynamic_cast<Groundel::Tables::CTableGridView*>(child->GetView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->Table()->GotoRecord(t.record));
        // Read before the press, so the check below catches both no dialog and a dialog opened
        // twice. For the first table this is 0 and the count expected afterwards is 1.
        const int before = dialogs.asked[t.dialog];
        EXPECT_TRUE(RibbonPress(*frame, *bar, WxId(Groundel::Cmd::kTableWizard)));
        EXPECT_EQ(dialogs.asked[t.dialog], before + 1);
    }
}
