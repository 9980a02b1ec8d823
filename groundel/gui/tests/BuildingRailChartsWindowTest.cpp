// The building, generic-utility and rail-track charts in the program on an analysed sample
// model: their lists, the segment markers across the plot on screen and off it, the "..." of
// the Segments list reaching the main frame as its segment-combination command, and the lists
// following edited segment combinations.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/core/charts/BuildingCharts.h"
#include "groundel/core/charts/SegmentMarkers.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "tvwin/Hint.h"

#include <gtest/gtest.h>

#include <wx/image.h>

namespace
{
using GroundelGuiTest::PumpEvents;

// A chart the frame opened for an output code, with its drop-list frame; nulls when it did not.
struct SOpenedChart
{
    CViewGroundelResultsChart* view = nullptr;
    CFrameMultiDroplist* frame = nullptr;
};

SOpenedChart OpenChart(CMainFrame& main, CGroundelDoc& doc, int code, int stage)
{
    SOpenedChart opened;
    if (!main.OpenChartView(code, stage))
    {
        return opened;
    }
    PumpEvents({}, 500);
    const std::string title = Groundel::ChartViewTitle(Groundel::ChartViewTitleId(code));
    opened.view = dynamic_cast<CViewGroundelResultsChart*>(doc.Views().FindTitle(title, true));
    opened.frame = opened.view ? dynamic_cast<CFrameMultiDroplist*>(opened.view->GetFrame()) : nullptr;
    return opened;
}

// How far apart the highest and the lowest pixel of the marker grey (128, 128, 128) lie.
int GreyHeight(const wxImage& image)
{
    int top = image.GetHeight();
    int bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.GetRed(x, y) == 128 && image.GetGreen(x, y) == 128 && image.GetBlue(x, y) == 128)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                break;
            }
        }
    }
    return bottom - top;
}
} // namespace

TEST(BuildingRailChartsWindow, ChartsOfAnAnalysedTunnelModel)
{
    GroundelGuiTest::CProgramSession program("building-charts", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(program, wxSize(1200, 800));
    ASSERT_NE(doc, nullptr);
    CMainFrame* frame = program.Frame();

    // The last stage whose first building has segments at offset 0.
    const CSpecificBuilding& building = doc->Data().GetSpecificBuilding(1);
    int stage = -1;
    for (int s = 0; s <= doc->Data().NumStages(false, false); ++s)
    {
        if (building.NumBuildingDamageResults(s, false, 0) > 0)
        {
            stage = s;
        }
    }
    ASSERT_GE(stage, 1);
    const int segments = building.NumBuildingDamageResults(stage, false, 0);

    // 107 on that stage.
    const SOpenedChart opened107 = OpenChart(*frame, *doc, 107, stage);
    CViewGroundelResultsChart* displacement = opened107.view;
    CFrameMultiDroplist* displacementFrame = opened107.frame;
    ASSERT_NE(displacementFrame, nullptr);
    ASSERT_EQ(displacementFrame->GetToolBarMultiDroplist()->NumSets(), 4);
    EXPECT_EQ(displacement->Chart().Selection().iStage, stage);
    ASSERT_EQ(displacement->Chart().Graph().NumBkCurve(), 2 * segments + 1);
    ASSERT_NE(displacement->Chart().Graph().Curve(0), nullptr);
    EXPECT_GT(displacement->Chart().Graph().Curve(0)->NumPoint(), 2);
    GroundelGuiTest::SaveScreenshot(displacementFrame, "chart-107-specific-building.png");
    // Painting fitted the markers to the plotted range.
    const Tarvex::Graph::SRange range = Groundel::Charts::PlottedVerticalRange(
        displacement->Chart().Graph(), displacement->Chart().Style(), displacement->Zoom().Y());
    const auto* first = displacement->Chart().Graph().BkCurve(0);
    EXPECT_EQ(first->Point(0).y, range.max);
    EXPECT_EQ(first->Point(1).y, range.min);
    EXPECT_EQ(first->GetName(), "Seg. 1 Start");

    // Off screen, as the exporters draw it: the marker lines cross the whole plot.
    const wxImage offScreen = DrawChartOffScreen(displacement->Chart(), wxSize(1000, 500)).ConvertToImage();
    ASSERT_TRUE(offScreen.SaveFile(std::string(GROUNDEL_SCREENSHOT_DIR) + "/chart-107-offscreen-1000x500.png",
                                   wxBITMAP_TYPE_PNG));
    EXPECT_GT(GreyHeight(offScreen), 250);

    // "..." of the Segments list: the pending selection, then 33109 to the main frame.
    int sent = 0;
    auto capture = [&sent](wxCommandEvent&) { ++sent; };
    frame->Bind(wxEVT_MENU, capture, Groundel::Cmd::WxId(Groundel::Cmd::kDataSpecificBuildingSegmentCombinations));
    doc->m_PendingChartSelection = {};
    displacementFrame->OnDots(2); // the Offset list has none
    EXPECT_EQ(sent, 0);
    displacementFrame->OnDots(3);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(doc->m_PendingChartSelection.iStage, stage);
    frame->Unbind(wxEVT_MENU, capture, Groundel::Cmd::WxId(Groundel::Cmd::kDataSpecificBuildingSegmentCombinations));

    // Edited segment combinations (hint 21): the Segments list offers "Combined".
    if (!building.CombinedSegmentsExist(stage, 0) && segments > 1)
    {
        CSpecificBuilding& edited = doc->Data().GetSpecificBuilding(1);
        CBuildingDamageResult second = edited.GetBuildingDamageResult(stage, false, 0, 2);
        second.SetStartOfCombinedSegment(false);
        edited.SetBuildingDamageResult(stage, false, 0, 2, second);
        EXPECT_EQ(displacementFrame->GetToolBarMultiDroplist()->Entries(3).size(), 1u);
        Tarvex::TvWin::CHint combinations(21);
        static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &combinations);
        EXPECT_EQ(displacementFrame->GetToolBarMultiDroplist()->Entries(3).size(), 2u);
    }

    // 108: the diagram of the first segment.
    const SOpenedChart interaction = OpenChart(*frame, *doc, 108, stage);
    ASSERT_NE(interaction.frame, nullptr);
    ASSERT_EQ(interaction.frame->GetToolBarMultiDroplist()->NumSets(), 5);
    auto* diagram = dynamic_cast<Groundel::Charts::CBuildingDamageInteractionChart*>(&interaction.view->Chart());
    ASSERT_NE(diagram, nullptr);
    EXPECT_TRUE(diagram->SegmentShown());
    EXPECT_EQ(diagram->Graph().NumCurve(), 6);
    GroundelGuiTest::SaveScreenshot(interaction.frame, "chart-108-damage-interaction.png");
    // Mouse moves reach the graph view (which clears a tip away from the curves) only while a
    // segment's diagram is drawn.
    wxWindow* canvas = interaction.view->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    auto moveOverCorner = [canvas]
    {
        canvas->SetToolTip("stale tip");
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(1, 1));
        move.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(move);
        return canvas->GetToolTipText().ToStdString();
    };
    EXPECT_EQ(moveOverCorner(), "");
    Groundel::Charts::ChartSelection none = diagram->Selection();
    none.iSegment = 999;
    interaction.view->SetUpChart(none);
    EXPECT_FALSE(diagram->SegmentShown());
    EXPECT_EQ(diagram->Graph().NumCurve(), 0);
    EXPECT_EQ(moveOverCorner(), "stale tip");
    canvas->UnsetToolTip();

    // 134: the gas main's radius of curvature along a transect.
    const SOpenedChart radius = OpenChart(*frame, *doc, 134, stage);
    ASSERT_NE(radius.frame, nullptr);
    EXPECT_EQ(radius.frame->GetToolBarMultiDroplist()->NumSets(), 3);
    GroundelGuiTest::SaveScreenshot(radius.frame, "chart-134-generic-utility-radius.png");

    // 148: the short-base twist of the railway.
    const SOpenedChart twist = OpenChart(*frame, *doc, 148, stage);
    ASSERT_NE(twist.frame, nullptr);
    ASSERT_NE(twist.view->Chart().Graph().Curve(0), nullptr);
    EXPECT_GT(twist.view->Chart().Graph().Curve(0)->NumPoint(), 2);
    GroundelGuiTest::SaveScreenshot(twist.frame, "chart-148-rail-twist.png");

    doc->DeleteResultsAndCloseViews();
    PumpEvents({}, 400);
    EXPECT_EQ(doc->Views().FindTitle("Specific Building - Displacement Chart", true), nullptr);
}
