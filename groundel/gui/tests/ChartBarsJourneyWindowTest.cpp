// A journey through the station box's result charts at a 1200 pixel wide main window: each
// chart's tool bar shows every drop-list whole, and the charts draw. Pictures in
// <build>/screenshots/chart-bars-*.png.

#include "groundel/testsupport/JourneySupport.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "pellar/gui/droplist/ToolBarMultiDroplist.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>

namespace ChartBarsJourneyTest
{
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;

// The single test drives one program session: it runs the analysis, then opens chart views by code
// in two passes. The first pass measures each tool bar list against its longest entry and, where a
// bar is wider than the scrolled window around it, scrolls to the end to see that the last list
// can be reached. The second pass follows a resize of the frame and demands that its bars fit
// unscrolled. Both find a view by its title in the document, so a chart has to be open before it
// is measured.
class ChartBarsJourney : public GroundelJourney::CScriptedJourneyTest {};


TEST_F(ChartBarsJourney, ChartToolBarsShowEveryListWhole)
{
    GroundelGuiTest::CProgramSession session("chart-bars");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    CMainFrame* frame = session.Frame();
    GroundelJourney::AnalyseAndClickOk(session, user);
    // Counts the bars that overflow their window; the check after the loop fails if none did,
    // since the scrolling branch would then have tested nothing.
    int wide = 0;
    for (const int code : {103, 104, 105, 107, 108, 111, 113, 116, 117, 121, 122, 127, 136})
    {
        // A code whose chart does not open is passed over here, while the 1600 pixel pass insists
        // on each of its codes.
        if (!frame->OpenChartView(code, 0))
        {
            continue;
        }
        PumpEvents({}, 500);
        auto* view = dynamic_cast<CViewGroundelResultsChart*>(
            doc->Views().FindTitle(Groundel::ChartViewTitle(Groundel::ChartViewTitleId(code)), true));
        ASSERT_NE(view, nullptr) << code;
        auto* chartFrame = dynamic_cast<CFrameMultiDroplist*>(view->GetFrame());
        ASSERT_NE(chartFrame, nullptr) << code;
        CToolBarMultiDroplist* bar = chartFrame->GetToolBarMultiDroplist();
        // Every list shows its longest entry whole (text plus its arrow).
        for (int set = 0; set < bar->NumSets(); ++set)
        {
            wxChoice* list = bar->GetList(set);
            int longest = 0;
            for (unsigned i = 0; i < list->GetCount(); ++i)
            {
                longest = std::max(longest, list->GetTextExtent(list->GetString(i)).x);
            }
            // The 24 is in device independent pixels: at a scale of 150 percent it becomes 36, so
            // a longest text of 100 pixels needs a list of at least 136.
            EXPECT_GE(list->GetSize().x, longest + list->FromDIP(24)) << code << " set " << set;
        }
        // A bar wider than its window scrolls to its last button.
        auto* scroller = dynamic_cast<wxScrolledWindow*>(bar->GetParent());
        ASSERT_NE(scroller, nullptr) << code;
        EXPECT_GE(scroller->GetVirtualSize().x, bar->GetSize().x) << code;
        EXPECT_GE(scroller->GetSize().y, bar->GetSize().y) << code;
        if (bar->GetSize().x > scroller->GetClientSize().x)
        {
            ++wide;
            // Scroll takes scroll units, not pixels, so the bar's pixel width aims at or past the
            // end and wx stops at the last position.
            scroller->Scroll(bar->GetSize().x, 0);
            PumpEvents({}, 200);
            GroundelJourney::SaveScreen("chart-bars-" + std::to_string(code) + "-scrolled.png");
            // Screen coordinates take the scroll offset in, so this has to be read after the
            // scrolling and the event pump.
            const wxRect last = bar->GetList(bar->NumSets() - 1)->GetScreenRect();
            EXPECT_LE(last.GetRight(), scroller->GetScreenRect().GetRight()) << code;
            scroller->Scroll(0, 0);
        }
        GroundelJourney::SaveScreen("chart-bars-" + std::to_string(code) + ".png");
        for (const wxSize size : {wxSize(420, 300), wxSize(300, 220)})
        {
            const std::string file = "chart-small-" + std::to_string(code) + "-" + std::to_string(size.x) + ".png";
            DrawChartOffScreen(view->Chart(), size).SaveFile((GroundelGuiTest::ScreenshotDir() / file).string(), wxBITMAP_TYPE_PNG);
        }
    }
    EXPECT_GT(wide, 0) << "some bar is wider than a 1200 pixel main window";

    // At 1600 pixels every bar fits its window: a list that needs more than its share takes it
    // from the others, and the last list (a building's Segments) stays on the screen.
    frame->SetSize(1600, 1000);
    PumpEvents({}, 500);
    for (const int code : {105, 107, 108, 111, 127})
    {
        ASSERT_TRUE(frame->OpenChartView(code, 0)) << code;
        PumpEvents({}, 500);
        auto* view = dynamic_cast<CViewGroundelResultsChart*>(
            doc->Views().FindTitle(Groundel::ChartViewTitle(Groundel::ChartViewTitleId(code)), true));
        ASSERT_NE(view, nullptr) << code;
        CToolBarMultiDroplist* bar = dynamic_cast<CFrameMultiDroplist*>(view->GetFrame())->GetToolBarMultiDroplist();
        auto* scroller = dynamic_cast<wxScrolledWindow*>(bar->GetParent());
        ASSERT_NE(scroller, nullptr) << code;
        // The view may still be open from the first pass, and an offset left there would shift the
        // last list's screen position.
        scroller->Scroll(0, 0);
        PumpEvents({}, 200);
        EXPECT_LE(bar->GetSize().x, scroller->GetClientSize().x) << code;
        const wxRect last = bar->GetList(bar->NumSets() - 1)->GetScreenRect();
        EXPECT_LE(last.GetRight(), scroller->GetScreenRect().GetRight()) << code;
        GroundelJourney::SaveScreen("chart-bars-1600-" + std::to_string(code) + ".png");
    }
    doc->Modify(false);
}

} // namespace ChartBarsJourneyTest
