// The main window in a small size and the status bar as the user moves between its parts: the
// model summary's two columns whole at 700 x 500, and a property's description taken off the
// status bar once the user has left the property grid.

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "tvwin/PaneModifyProperties.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
CGroundelView* SummaryOf(CGroundelDoc& doc)
{
    for (wxView* view : doc.GetViewsVector())
    {
        if (auto* summary = dynamic_cast<CGroundelView*>(view))
        {
            return summary;
        }
    }
    return nullptr;
}

void Click(wxWindow& window, wxPoint at)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(at));
    PumpEvents({}, 150);
    mouse.MouseClick();
    PumpEvents({}, 300);
}
} // namespace

// The tab clipped the summary's list, so that the Records column was cut off with no scroll
// bar to reach it: both columns now fit the tab, and the list stays inside it.
TEST(SummaryPageWindow, RecordsShowWholeAt700By500)
{
    GroundelGuiTest::CProgramSession program("summary-small");
    ASSERT_TRUE(program.Started());
    CGroundelView* summary = SummaryOf(*program.Doc());
    ASSERT_NE(summary, nullptr);
    auto* child = wxDynamicCast(summary->GetFrame(), wxAuiMDIChildFrame);
    ASSERT_NE(child, nullptr);
    child->Activate();
    program.Frame()->SetSize(700, 500);
    PumpEvents({}, 600);
    GroundelGuiTest::SaveScreenshot(program.Frame(), "summary-700x500.png");
    wxListCtrl* list = summary->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_LE(list->GetColumnWidth(0) + list->GetColumnWidth(1), list->GetClientSize().x);
    EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("Records").x);
    const wxRect shown = child->GetScreenRect();
    const wxRect rect = list->GetScreenRect();
    EXPECT_LE(rect.GetRight(), shown.GetRight()) << "the tab clips the list";
    EXPECT_LE(rect.GetBottom(), shown.GetBottom()) << "the tab clips the list";
}

// A property's description stayed on the status bar wherever the user went next: it goes once
// another window has the focus, whether the user clicked there or opened another view, and
// comes back with the next property chosen.
TEST(PropertyPaneHelpWindow, TheDescriptionGoesOnceTheGridIsLeft)
{
    GroundelGuiTest::CProgramSession program("pane-help");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelView* summary = SummaryOf(*program.Doc());
    ASSERT_NE(summary, nullptr);
    program.Command(WxId(Groundel::Cmd::kDataUnits));
    PumpEvents({}, 400);
    auto* units = dynamic_cast<CGroundelPaneModifyProperties*>(frame.Pane(1));
    ASSERT_NE(units, nullptr);
    wxPropertyGrid* grid = units->GetGrid();
    ASSERT_NE(grid, nullptr);
    wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_PROPERTIES);
    ASSERT_FALSE(it.AtEnd());
    wxPGProperty* property = *it;
    ASSERT_FALSE(property->GetHelpString().empty());
    const auto status = [&] { return frame.GetStatusBar()->GetStatusText(0); };
    const auto chooseProperty = [&]
    {
        const wxRect row = grid->GetPropertyRect(property, property);
        Click(*grid, wxPoint(grid->GetSplitterPosition() / 2, row.y + row.height / 2));
    };

    chooseProperty();
    ASSERT_EQ(status(), property->GetHelpString());
    Click(*summary->List(), wxPoint(40, 40));
    EXPECT_EQ(status(), Tarvex::kIdleStatusText) << "a click in the summary leaves the grid";

    chooseProperty();
    ASSERT_EQ(status(), property->GetHelpString());
    program.Command(WxId(Groundel::Cmd::kDataStages));
    PumpEvents({}, 600);
    EXPECT_EQ(status(), Tarvex::kIdleStatusText) << "another view is in hand";
}

// The CAP, NUM and SCRL fields follow the lock keys without asking the X server on every idle
// event (a busy window idles hundreds of times a second): a key pressed shows at once, a lock
// changed elsewhere within the slow timer's period.
TEST(LockIndicatorsWindow, FollowKeysAndASlowTimerNotIdleTime)
{
    GroundelGuiTest::CProgramSession program("lock-keys");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelView* summary = SummaryOf(*program.Doc());
    ASSERT_NE(summary, nullptr);
    int reads = 0;
    std::array<bool, 3> locks{false, false, false};
    frame.SetLockKeyReader(
        [&]
        {
            ++reads;
            return locks;
        });
    const auto fields = [&]
    {
        wxStatusBar* bar = frame.GetStatusBar();
        return bar->GetStatusText(1) + "|" + bar->GetStatusText(2) + "|" + bar->GetStatusText(3);
    };

    // Half a second of idle time: at most the timer's one reading.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int idles = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        wxIdleEvent idle;
        frame.ProcessWindowEvent(idle);
        ++idles;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    EXPECT_GT(idles, 50);
    EXPECT_LE(reads, 1);

    // A key pressed in the frame's windows.
    summary->List()->SetFocus();
    PumpEvents({}, 100);
    locks = {true, false, true};
    reads = 0;
    wxUIActionSimulator keys;
    keys.Char('q');
    PumpEvents([&] { return fields() == "CAP||SCRL"; }, 500);
    EXPECT_EQ(fields(), "CAP||SCRL");
    EXPECT_GE(reads, 1);

    // A lock let go as its key is released, which reaches no window: read again soon after,
    // not only at the slow timer's next tick (just had).
    const int before = reads;
    PumpEvents([&] { return reads > before; }, CMainFrame::kLockKeysInterval + 200);
    keys.Char(WXK_CAPITAL);
    PumpEvents({}, 150);
    locks = {false, false, true};
    // Soon after (ten readings a second); a loaded machine can stretch that past the slow timer's
    // next tick, so the test asks only that it comes.
    PumpEvents([&] { return fields() == "||SCRL"; }, 2 * CMainFrame::kLockKeysInterval + 600);
    EXPECT_EQ(fields(), "||SCRL");
    keys.Char(WXK_CAPITAL);
    PumpEvents({}, 50);

    // Changed with no key through the frame: the timer shows it.
    locks = {false, true, false};
    PumpEvents([&] { return fields() == "|NUM|"; }, CMainFrame::kLockKeysInterval + 600);
    EXPECT_EQ(fields(), "|NUM|");
}
