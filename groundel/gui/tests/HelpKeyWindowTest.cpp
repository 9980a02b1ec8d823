// F1 as a user presses it, through the display: the table, the plan view, the report and the
// Titles pane each ask for their own help topic. The opener is replaced so no browser starts.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/commands/HelpTopics.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/PolylineDialogs.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "pellar/gui/dialogs/DisplacementDialogs.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/Help.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using GroundelGuiTest::PumpEvents;

namespace
{
// The deepest first window inside `window` that takes the keyboard.
wxWindow* Focusable(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (wxWindow* inner = child->IsShown() ? Focusable(child) : nullptr)
        {
            return inner;
        }
    }
    return window->AcceptsFocus() ? window : nullptr;
}

class CHelpRequests
{
public:
    CHelpRequests()
        : m_previous(Tarvex::Help::SetContextHelpOpener([this](int id) { m_asked.push_back(id); }))
    {
    }
    ~CHelpRequests() { Tarvex::Help::SetContextHelpOpener(m_previous); }
    // The topics asked for while F1 is pressed with the focus in `window`.
    std::vector<int> PressF1In(wxWindow* window)
    {
        m_asked.clear();
        if (!window)
        {
            return {-1};
        }
        window->SetFocus();
        PumpEvents({}, 300);
        m_keys.Char(WXK_F1);
        PumpEvents({}, 300);
        return m_asked;
    }

    const std::vector<int>& Asked() const { return m_asked; }
    void Clear() { m_asked.clear(); }

private:
    Tarvex::Help::ContextHelpOpener m_previous;
    std::vector<int> m_asked;
    wxUIActionSimulator m_keys;
};
} // namespace

TEST(HelpKeyWindow, F1AsksForTheTopicOfTheWindowInHand)
{
    GroundelGuiTest::CProgramSession session("help-keys");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    CHelpRequests help;

    auto* tunnels = GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels");
    ASSERT_TRUE(tunnels && tunnels->Grid());
    EXPECT_EQ(help.PressF1In(tunnels->Grid()->GetGridWindow()), std::vector<int>{22});

    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    auto* plan = dynamic_cast<AreaPlot*>(doc->Views().FindSlot(Groundel::SlotOfView("AreaPlot")));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(help.PressF1In(plan->Canvas()), std::vector<int>{173});

    doc->m_iOutputCode = 38;
    auto* report = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(report, nullptr);
    PumpEvents({}, 500);
    EXPECT_EQ(help.PressF1In(Focusable(report->GetFrame())), std::vector<int>{176});

    // A pane has no view of its own: the main frame's F1 answers with the pane's topic.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kDataTitles));
    PumpEvents({}, 500);
    wxWindow* titles = session.Frame()->Pane(0);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(help.PressF1In(Focusable(titles)), std::vector<int>{Groundel::Help::kTitles});
    // Any other pane at the frame's level asks for nothing.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kDataUnits));
    PumpEvents({}, 500);
    wxWindow* units = session.Frame()->Pane(1);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(help.PressF1In(Focusable(units)), std::vector<int>{});
}

// The topics asked for while F1 is pressed in the dialog of class `Dialog` that the wizard of
// `tables` opens on its first record; {-1} when no such dialog showed.
template <class Dialog> std::vector<int> F1InWizardDialog(CHelpRequests& help, Groundel::Tables::CTableGridView* tables)
{
    if (!tables || !tables->Table() || !tables->Table()->GotoRecord(1))
        return {-2};
    help.Clear();
    wxUIActionSimulator keys;
    int step = 0;
    std::vector<int> asked{-1};
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        Dialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
        {
            if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsShown())
                dialog = d;
        }
        if (!dialog)
        {
            timer.StartOnce(200);
            return;
        }
        if (step++ == 0)
        {
            if (wxWindow* box = Focusable(dialog))
                box->SetFocus();
            keys.Char(WXK_F1);
            timer.StartOnce(600);
            return;
        }
        asked = help.Asked();
        dialog->EndModal(wxID_CANCEL);
    });
    timer.StartOnce(600);
    tables->Table()->OnWizard();
    return asked;
}

// A record dialog is modal: F1 pressed in one of its boxes asks for the dialog's topic, which for
// the dialogs shared with the sibling programs is their table's. The polyline dialog has no
// topic: F1 there asks for none, neither its table's nor the main window's.
TEST(HelpKeyDialogWindow, F1InARecordDialogAsksForItsTopic)
{
    GroundelGuiTest::CProgramSession session("help-dialog", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CHelpRequests help;
    EXPECT_EQ(F1InWizardDialog<Groundel::Dialogs::CDlgTunnelData>(
                  help, GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels")),
              std::vector<int>{22});
    EXPECT_EQ(F1InWizardDialog<Pellar::CDlgDisplacementLine>(
                  help, GroundelGuiTest::OpenTableByCommand(session, 3888, "CTableDisplacementLines")),
              std::vector<int>{182});
    EXPECT_EQ(F1InWizardDialog<Groundel::Dialogs::CDlgPolyline>(
                  help, GroundelGuiTest::OpenTableByCommand(session, 31690, "CTable3DPolylines")),
              std::vector<int>{});
}

// With no browser to start, the help menu and F1 say so and name the page.
TEST(HelpBrowserWindow, NoBrowserIsReportedWithThePage)
{
    GroundelGuiTest::CProgramSession session("help-browser");
    ASSERT_TRUE(session.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    std::vector<std::string> opened;
    const auto previous = Tarvex::Help::SetBrowserOpener([&](const std::string& address) {
        opened.push_back(address);
        return false;
    });
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kManual));
    PumpEvents({}, 300);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], Tarvex::Help::BrowserFailureText(opened[0]));
    EXPECT_NE(prompts.MessageTexts()[0].find("index.html"), std::string::npos) << prompts.MessageTexts()[0];

    Tarvex::Help::ShowContextHelp(22);
    PumpEvents({}, 300);
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(prompts.MessageTexts().size(), 2u);
    EXPECT_EQ(prompts.MessageTexts()[1], Tarvex::Help::BrowserFailureText(opened[1]));
    EXPECT_EQ(opened[1].rfind("file://", 0), 0u) << opened[1];
    Tarvex::Help::SetBrowserOpener(previous);

    // The desktop's own opener starts but finds no browser: its exit code is reported.
    const std::filesystem::path bin = std::filesystem::temp_directory_path() / ("help-bin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    prompts.Clear();
    EXPECT_TRUE(Tarvex::Help::OpenInBrowser("file:///opt/groundel/help/tunnels.html#diameter"));
    for (int i = 0; i < 20 && prompts.MessageTexts().empty(); ++i)
        PumpEvents({}, 200);
    ::setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(bin);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "Unable to start a web browser to show\n/opt/groundel/help/tunnels.html#diameter"
                                         "\n\nOpen it in a browser of your choice.");
}
