// The input report ("All Input Data") on each sample model, striped, in its own frame: every
// input section the model has, headed, with its tables laid out in the window.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/report/ResultsView.h"
#include "tvutil/format/TvtFormat.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest.h>

using GroundelGuiTest::PumpEvents;

namespace
{
// Shows the report from the heading `shown` on, for the picture.
void ShowInputReport(const std::string& stem, const std::vector<std::string>& headings, const wxString& shown)
{
    GroundelGuiTest::CProgramSession program("input-report-" + stem,
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/" + stem + ".gnd");
    // A failed ASSERT returns from this helper alone, so the steps below can rely on what was
    // asserted, and the tests do nothing after calling it.
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    frame->SetSize(1280, 900);
    PumpEvents({}, 400);
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The code is held by the document, not the view, so it is set before the view is opened.
    doc->m_iOutputCode = 38;
    auto* view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 300);
    view->OnStripeyOutput();
    PumpEvents({}, 300);
    // Taken after the striping command, because the <backcolor> check below needs the striped
    // markup.
    const std::string markup = view->GetOutput().utf8_string();
    for (const std::string& heading : headings)
    {
        // Matching the whole <h1> element keeps a table cell or a longer heading that contains the
        // same words from passing.
        EXPECT_NE(markup.find("<h1>" + heading + "</h1>"), std::string::npos) << heading;
    }
    EXPECT_NE(markup.find("<backcolor>"), std::string::npos);
    ASSERT_NE(view->GetOutputWindow(), nullptr);
    // Looked for whatever `shown` is, so each model passed in must have polylines.
    EXPECT_NE(view->GetOutputWindow()->GetValue().Find("Polylines"), wxNOT_FOUND);
    const long at = view->GetOutputWindow()->GetValue().Find(shown);
    ASSERT_NE(at, wxNOT_FOUND);
    // ShowPosition scrolls no further than it must. Coming back up from the end leaves the heading
    // near the top of the window, with its tables below it in the picture.
    view->GetOutputWindow()->ShowPosition(view->GetOutputWindow()->GetLastPosition());
    view->GetOutputWindow()->ShowPosition(at);
    PumpEvents({}, 300);
    GroundelGuiTest::SaveScreenshot(frame, "input-report-" + stem + ".png");
    view->CloseView();
    PumpEvents({}, 200);
}
} // namespace

TEST(InputReportStationBox, AllInputDataStriped)
{
    ShowInputReport("station-box", {"Polylines", "Displacement Lines", "Polygonal Excavations", "Circular Excavations",
                                    "Specific Buildings - Geometry", "Utilities", "Rail Tracks", "Stages"},
                     "Polylines");
}

TEST(InputReportTwinTunnels, AllInputDataStriped)
{
    // The picture starts at the tunnels here, past the polylines that the station box shows.
    ShowInputReport("twin-tunnels",
                    {"Polylines", "Tunnels - Geometry", "Tunnels - Analysis Parameters", "Specific Buildings - Geometry",
                     "Stages"},
                     "Tunnels - Geometry");
}
