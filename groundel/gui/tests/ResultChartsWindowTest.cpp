// The result charts in the program: opened as the output explorer opens them on an analysed
// sample model, stepped through their drop lists, retitled by units, helped by F1, and drawn
// off screen the way the chart export draws them.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "tvwin/Hint.h"

#include <gtest/gtest.h>

#include <wx/image.h>

namespace
{
using GroundelGuiTest::PumpEvents;

CViewGroundelResultsChart* OpenedChart(CGroundelDoc& doc, const std::string& title)
{
    return dynamic_cast<CViewGroundelResultsChart*>(doc.Views().FindTitle(title, true));
}

CFrameMultiDroplist* ChartFrame(CViewGroundelResultsChart* chart)
{
    return dynamic_cast<CFrameMultiDroplist*>(chart->GetFrame());
}

// How many pixels of the picture are not white.
int InkedPixels(const wxImage& image)
{
    int inked = 0;
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        inked += (data[3 * i] < 250 || data[3 * i + 1] < 250 || data[3 * i + 2] < 250) ? 1 : 0;
    }
    return inked;
}
} // namespace

TEST(ResultChartsWindow, DisplacementLineAndUtilityStrainChartsOfAnAnalysedModel)
{
    GroundelGuiTest::CProgramSession program("charts", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(program, wxSize(1200, 800));
    ASSERT_NE(doc, nullptr);
    CMainFrame* frame = program.Frame();
    ASSERT_GT(doc->Data().NumSpecificUtilityStrains(-1, -1), 0);

    // 103 as the output explorer opens it: stage 0, first line.
    doc->m_PendingChartSelection.iStage = 3; // left by an earlier chart
    ASSERT_TRUE(frame->OpenChartView(103, 0));
    PumpEvents({}, 400);
    CViewGroundelResultsChart* line = OpenedChart(*doc, "Displacement Line - Displacement Chart");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Chart().Selection().iStage, 0);
    EXPECT_EQ(line->Chart().Selection().iEntity, 0);
    CFrameMultiDroplist* lineFrame = ChartFrame(line);
    ASSERT_NE(lineFrame, nullptr);
    EXPECT_EQ(lineFrame->GetTitle().ToStdString().find(" : Displacement Line - Displacement Chart") != std::string::npos, true);
    ASSERT_EQ(lineFrame->GetToolBarMultiDroplist()->NumSets(), 2);
    EXPECT_EQ(lineFrame->GetToolBarMultiDroplist()->Entries(1).size(), 2u);
    lineFrame->OnPlus(1); // the second line
    lineFrame->OnPlus(0); // stage 1
    PumpEvents({}, 300);
    EXPECT_EQ(line->Chart().Selection().iEntity, 1);
    EXPECT_EQ(line->Chart().Selection().iStage, 1);
    EXPECT_EQ(lineFrame->AcceptedSelections(), (std::vector<int>{1, 1}));
    ASSERT_NE(line->Chart().Graph().Curve(0), nullptr);
    EXPECT_EQ(line->Chart().Graph().Curve(0)->NumPoint(), 61);
    GroundelGuiTest::SaveScreenshot(lineFrame, "chart-103-displacement-line.png");

    // A units change keeps what the lists show and retitles the axes.
    doc->Files().Units().SetCurSel(Tarvex::dimDisplacement, doc->Files().Units().FindUnit(Tarvex::dimDisplacement, "m"));
    Tarvex::TvWin::CHint units(2);
    static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &units);
    EXPECT_EQ(line->Chart().Selection().iEntity, 1);
    EXPECT_EQ(line->Chart().Style().Ordinate().GetLabel(), "Displacement [m]");

    // A new document title retitles the frame and leaves the chart as it is.
    static_cast<wxDocument*>(doc)->SetTitle("Renamed");
    Tarvex::TvWin::CHint renamed(155);
    static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &renamed);
    EXPECT_EQ(lineFrame->GetTitle(), "Renamed : Displacement Line - Displacement Chart");
    EXPECT_EQ(line->Chart().Selection().iEntity, 1);

    // F1 asks for help topic 188.
    int topic = 0;
    auto saved = CViewGroundelResultsChart::HelpOpener();
    CViewGroundelResultsChart::HelpOpener() = [&topic](int t) { topic = t; };
    wxHelpEvent help(wxEVT_HELP, line->GetCanvas()->GetId());
    help.SetEventObject(line->GetCanvas());
    line->GetCanvas()->GetEventHandler()->ProcessEvent(help);
    EXPECT_EQ(topic, 188);
    CViewGroundelResultsChart::HelpOpener() = saved;

    // 121, the combined strains, stepped to the last stage.
    ASSERT_TRUE(frame->OpenChartView(121, 0));
    PumpEvents({}, 400);
    CViewGroundelResultsChart* strain = OpenedChart(*doc, "Specific Utility - Combined Strain Chart");
    ASSERT_NE(strain, nullptr);
    CFrameMultiDroplist* strainFrame = ChartFrame(strain);
    ASSERT_NE(strainFrame, nullptr);
    const int stages = static_cast<int>(strainFrame->GetToolBarMultiDroplist()->Entries(0).size());
    ASSERT_GT(stages, 1);
    strainFrame->OnMinus(0); // stays on the first
    EXPECT_EQ(strain->Chart().Selection().iStage, 0);
    for (int s = 1; s < stages; ++s)
    {
        strainFrame->OnPlus(0);
    }
    PumpEvents({}, 300);
    EXPECT_EQ(strain->Chart().Selection().iStage, stages - 1);
    ASSERT_NE(strain->Chart().Graph().Curve(0), nullptr);
    EXPECT_GT(strain->Chart().Graph().Curve(0)->NumPoint(), 0);
    GroundelGuiTest::SaveScreenshot(strainFrame, "chart-121-combined-strain.png");
    strainFrame->OnPlus(0); // past the last: the first again
    EXPECT_EQ(strain->Chart().Selection().iStage, 0);

    // The export's picture: the same painter into a 1000 by 500 bitmap.
    const wxBitmap bitmap = strain->DrawOffScreen(wxSize(1000, 500));
    ASSERT_TRUE(bitmap.IsOk());
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetWidth(), 1000);
    EXPECT_EQ(image.GetHeight(), 500);
    EXPECT_GT(InkedPixels(image), 5000);
    ASSERT_TRUE(image.SaveFile(std::string(GROUNDEL_SCREENSHOT_DIR) + "/chart-121-offscreen-1000x500.png",
                               wxBITMAP_TYPE_PNG));

    // Deleting results closes every chart.
    doc->DeleteResultsAndCloseViews();
    PumpEvents({}, 400);
    EXPECT_EQ(OpenedChart(*doc, "Displacement Line - Displacement Chart"), nullptr);
    EXPECT_EQ(OpenedChart(*doc, "Specific Utility - Combined Strain Chart"), nullptr);
}
