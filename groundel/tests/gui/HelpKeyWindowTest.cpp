// F1 as a user presses it, through the display: the table, the plan view, the report and the
// Titles pane each ask for their own help topic. The opener is replaced so no browser starts.

#include "GuiTestSupport.h"
#include "groundel/base/CommandIds.h"
#include "groundel/app/GroundelApp.h"
#include "groundel/base/GroundelDoc.h"
#include "groundel/app/MainFrame.h"
#include "groundel/app/core/HelpTopics.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/plan/AreaPlot.h"
#include "groundel/report/ResultsView.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/TableGridView.h"
#include "tvwin/Help.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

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

    session.Command(Groundel::Cmd::WxId(31777));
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
    session.Command(Groundel::Cmd::WxId(31719));
    PumpEvents({}, 500);
    wxWindow* titles = session.Frame()->Pane(0);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(help.PressF1In(Focusable(titles)), std::vector<int>{Groundel::Help::kTitles});
}
