// The welcome dialog's version and icon, the CSV export's column settings and the plan and
// input tool bars' tips, as a user meets them.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/dialogs/StartDialogs.h"
#include "groundel/core/tables/TableViewBase.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "pellar/gui/dialogs/CSVDialogs.h"
#include "pellar/core/dialogs/DisplacementDialogRules.h"
#include "pellar/gui/prefs/DlgPreferences.h"
#include "support/version/GeneratedVersion.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

using GroundelGuiTest::PumpEvents;
using GroundelGuiTest::WhenDialogShown;

// Each test starts a program session of its own and checks what the user interface then shows.
// Most input is not real: the tests build wx events, hand them to the windows and read back
// labels, tips and titles, pumping the event loop where windows need time to appear. Modal dialogs
// are answered by handlers registered before the command that opens them. The context menu test
// instead makes a right click and reads the menu through an application-wide event filter.
TEST(WelcomeDialog, ShowsTheBuildsVersionAndPaintsTheProgramIcon)
{
    GroundelGuiTest::CProgramSession program("welcome-dialog");
    ASSERT_TRUE(program.Started());
    auto* dialog = new GeoTipDlg(program.Frame(), {{0, "/tmp/station-box.gnd", "station-box.gnd"}}, true);
    dialog->Show();
    PumpEvents({}, 400);
    EXPECT_EQ(dialog->GetTitle(), "Welcome to Groundel");
    auto* version = dynamic_cast<wxStaticText*>(dialog->FindWindow(Groundel::Cmd::WxId(GeoTipDlg::kVersionLabel)));
    ASSERT_NE(version, nullptr);
    // The check below adds a dot to this text, so that 1.2.3 matches a block starting 1.2.3. but
    // not one starting 1.2.30; rfind from position 0 can match only at the very start.
    const std::string running = Tarvex::CProgTitles().ProgramVersion().Version(3);
    EXPECT_EQ(version->GetLabel(), "Version " + running);
    // The build's own version block names the same version.
    EXPECT_EQ(std::string(HELMID_VERSION_TEXT).rfind(running + ".", 0), 0u) << HELMID_VERSION_TEXT;

    // The icon: its dark square at 16,16, where the dialog's background would otherwise show.
    const wxImage picture = GroundelGuiTest::SaveScreenshot(dialog, "welcome-dialog.png");
    ASSERT_TRUE(picture.IsOk());
    // Low on the left of the icon nothing but its dark square is drawn.
    const int x = dialog->FromDIP(GeoTipDlg::kIconAt + 4), y = dialog->FromDIP(GeoTipDlg::kIconAt + 28);
    const int blue = picture.GetBlue(x, y), red = picture.GetRed(x, y);
    EXPECT_LT(red, 100) << "no icon at the top left";
    // A white or grey background has equal channels and fails here, while the bluish dark square
    // passes.
    EXPECT_GT(blue, red);
    dialog->Destroy();

    // Two recent files of one name: the list shows the names, the chosen entry's tip its path.
    dialog = new GeoTipDlg(program.Frame(),
                           {{0, "/tmp/a/station-box.gnd", "station-box.gnd"}, {1, "/tmp/b/station-box.gnd", "station-box.gnd"}},
                           true);
    dialog->Show();
    PumpEvents({}, 200);
    wxListBox* list = nullptr;
    for (wxWindow* child : dialog->GetChildren())
    {
        // Keeps the first list box among the direct children; later ones do not replace it.
        list = list ? list : dynamic_cast<wxListBox*>(child);
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetString(1), "station-box.gnd");
    // Going to the second entry and back to the first shows that the tip follows the choice; a tip
    // fixed on either path would fail one round.
    for (int entry : {1, 0})
    {
        // SetSelection sends no event in wxWidgets, so the selection event a user's click would
        // cause is built and sent by hand.
        list->SetSelection(entry);
        wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
        selected.SetEventObject(list);
        selected.SetInt(entry);
        list->GetEventHandler()->ProcessEvent(selected);
        EXPECT_EQ(list->GetToolTipText(), entry == 1 ? "/tmp/b/station-box.gnd" : "/tmp/a/station-box.gnd");
    }
    dialog->Destroy();
}

TEST(CSVExportCommand, TheSettingsButtonsOpenTheColumnChoices)
{
    GroundelGuiTest::CProgramSession program("csv-settings");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));

    std::vector<std::string> opened;
    bool settingsEnabled = false;
    // Registered before the export command is sent, because the modal dialog would otherwise hold
    // up the test with nothing to close it. The lambda writes to the two locals above by
    // reference.
    WhenDialogShown<CDlgCSVExport>(
        [&](CDlgCSVExport& dialog)
        {
            for (int id : {33011, 33012})
            {
                auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(Pellar::WxControlId(id)));
                ASSERT_NE(button, nullptr) << id;
                // Remembers whether either button was usable: one enabled button is enough, and a
                // disabled one is passed over.
                settingsEnabled = settingsEnabled || button->IsEnabled();
                if (!button->IsEnabled())
                {
                    continue;
                }
                // The same order one level down: the handler for the column dialog must be waiting
                // before the click opens it.
                WhenDialogShown<CDlgPageSetup>(
                    [&](CDlgPageSetup& columns)
                    {
                        opened.push_back(columns.GetTitle().utf8_string());
                        columns.EndModal(wxID_CANCEL);
                    });
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->ProcessWindowEvent(click);
            }
            dialog.EndModal(wxID_CANCEL);
        });
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileExportCsv));
    PumpEvents({}, 300);
    ASSERT_TRUE(settingsEnabled) << "the station box has generic results";
    // Without this the loop below would pass unseen when an enabled button opened no dialog.
    ASSERT_FALSE(opened.empty());
    for (const std::string& title : opened)
    {
        EXPECT_EQ(title, "Export Columns");
    }
}

TEST(ClassicToolBars, PlanAndInputTipsFollowTheDocument)
{
    GroundelGuiTest::CProgramSession program("tool-tips");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kToolBarPlan)); // show the plan tool bar
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kToolBarGraphicalInput)); // and the graphical input one
    PumpEvents({}, 300);
    // The tip of a button as the bar has it once the pointer moved over the button; a bar is
    // named by the command that shows it.
    auto hover = [&](int toggle, int button) -> wxString
    {
        wxAuiToolBar* toolBar = program.Frame()->ClassicToolBar(toggle);
        if (toolBar == nullptr)
        {
            return "no bar";
        }
        const wxRect rect = toolBar->GetToolRect(button);
        // The real pointer stays where it is; the event carries the middle of the button's
        // rectangle, so a 24 by 24 button at (30, 2) is hovered at (42, 14).
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(toolBar);
        motion.SetPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        toolBar->ProcessWindowEvent(motion);
        // Read after the motion has been handled, so that a tip set in answer to it is the one
        // returned.
        wxAuiToolBarItem* item = toolBar->FindTool(button);
        return item ? item->GetShortHelp() : "no button";
    };
    doc->m_bPlanGenericBuildings = 1;
    EXPECT_EQ(hover(31779, 1112), "Generic Building");
    // The generic flag is still set here, so the check also shows that the specific building wins
    // when both are on.
    doc->m_bPlanSpecificBuildings = 1;
    EXPECT_EQ(hover(31779, 1112), "Specific Building");

    EXPECT_EQ(hover(31864, 31873), "Add building");
    doc->m_bInputModeForToolBar = true;
    doc->m_iLastBuildingKind = 1;
    EXPECT_EQ(hover(31864, 31873), "Add generic building");
    // The input mode set above still holds; only the kind for the other button changes.
    doc->m_iLastDisplacementKind = 5;
    EXPECT_EQ(hover(31864, 31874), "Add displacement entity");
}

namespace
{
// The Wizard item of each context menu that opens: its state and its status-bar line.
class CWizardItemWatch : public wxEventFilter
{
public:
    // wxWidgets keeps a bare pointer to the filter, so the destructor must take it out before the
    // object goes.
    CWizardItemWatch() { wxEvtHandler::AddFilter(this); }
    ~CWizardItemWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_OPEN)
        {
            if (wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu())
            {
                // FindItem gives null for a menu without the item, so such menus add no entry to
                // the list.
                if (wxMenuItem* item = menu->FindItem(Groundel::Cmd::WxId(Groundel::Cmd::kTableWizard)))
                {
                    seen.push_back({item->IsEnabled(), item->GetHelp().utf8_string()});
                }
            }
        }
        // Lets the event go on to its usual handlers; the filter only looks.
        return Event_Skip;
    }
    struct SItem
    {
        bool enabled;
        std::string help;
    };
    std::vector<SItem> seen;
};
} // namespace

TEST(TableContextMenu, TheWizardItemCarriesItsPromptAndGreysWhileAnAnalysisRuns)
{
    GroundelGuiTest::CProgramSession session("wizard-item");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    auto* table = GroundelGuiTest::OpenTableByCommand(session, 31800, "CTableGenericBuildings");
    ASSERT_NE(table, nullptr);
    GroundelJourney::CUser user;
    // Declared after the session and so destroyed first, which takes the filter out before the
    // session ends.
    CWizardItemWatch watch;
    for (bool running : {false, true})
    {
        // Only the flag is set, no analysis is started. The idle round comes first, so seen[0] is
        // the idle menu and seen[1] the running one.
        doc->Files().SetAnalysisRunning(running);
        // Rows count from 0, so the number of header rows is the index of the first row beneath
        // them: with 2 header rows, row 2.
        const auto [cellWindow, cell] = GroundelJourney::CUser::CellCentre(table->Grid(), table->Table()->HeaderRows(), 1);
        user.RightClickAndDismiss(cellWindow, cell, running ? "wizard-item-running.png" : "wizard-item.png");
    }
    // Reset before the assertions, since a failed ASSERT returns at once and would leave the flag
    // set while the session closes.
    doc->Files().SetAnalysisRunning(false);
    // Must stop the test on failure, because the checks below index both entries; a menu that did
    // not open, or opened twice, shows here.
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_TRUE(watch.seen[0].enabled);
    EXPECT_EQ(watch.seen[0].help, "Open the Wizard");
    EXPECT_FALSE(watch.seen[1].enabled) << "no wizard while an analysis holds the model";
}
