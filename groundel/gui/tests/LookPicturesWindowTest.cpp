// The program's look on each sample model once analysed, as pictures in
// <build>/screenshots/look/<model>/: the input and output explorers, the chart-export tree,
// the plan and every result chart the model has, each drawn off screen at one size. A change
// that should not alter what the user sees leaves every file the same bytes; the test itself
// asks that every chart the factory makes opens and draws.

#include "groundel/testsupport/DialogDriving.h"
#include "groundel/testsupport/ExplorerFrame.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/gui/base/TreeExpansion.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/dialogs/ChartExportDialogs.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>

#include <filesystem>
#include <string>

namespace LookPicturesTest
{
namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;

// A picture with more than one colour: something was drawn on the background.
bool Drawn(const wxImage& image)
{
    if (!image.IsOk())
    {
        return false;
    }
    const unsigned char* data = image.GetData();
    const long bytes = static_cast<long>(image.GetWidth()) * image.GetHeight() * 3;
    for (long i = 3; i < bytes; i += 3)
    {
        if (data[i] != data[0] || data[i + 1] != data[1] || data[i + 2] != data[2])
        {
            return true;
        }
    }
    return false;
}

void Shoot(const std::string& model)
{
    GroundelGuiTest::CProgramSession session("look-" + model, GroundelGuiTest::ExampleModel(model + ".gnd"));
    CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(session);
    ASSERT_NE(doc, nullptr);
    const std::string folder = "look/" + model + "/";
    fs::create_directories(GroundelGuiTest::ScreenshotDir() / folder);

    // The explorers, fully open, in a frame of their own so that nothing else moves them.
    {
        const GroundelGuiTest::SExplorerFrame explorers = GroundelGuiTest::MakeExplorerFrame();
        CInputExplorer* input = explorers.input;
        COutputExplorer* output = explorers.output;
        explorers.frame->Show();
        input->SetDocument(doc);
        output->SetDocument(doc);
        Groundel::TreeExpandAll(*input->Tree());
        Groundel::TreeExpandAll(*output->Tree());
        input->Tree()->ScrollTo(input->Tree()->GetRootItem());
        output->Tree()->ScrollTo(output->Tree()->GetRootItem());
        PumpEvents({}, 400);
        EXPECT_TRUE(Drawn(GroundelGuiTest::SaveScreenshot(input, folder + "input-explorer.png")));
        EXPECT_TRUE(Drawn(GroundelGuiTest::SaveScreenshot(output, folder + "output-explorer.png")));
        explorers.frame->Destroy();
        PumpEvents({}, 200);
    }

    // The chart-export tree, fully open, then the export given up.
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        bool shown = false;
        GroundelGuiTest::WhenDialogShown<CDlgChartExportSelections>(
            [&shown, folder](CDlgChartExportSelections& dialog)
            {
                shown = true;
                dialog.Tree().ExpandAll();
                dialog.Tree().ScrollTo(dialog.Tree().GetRootItem());
                PumpEvents({}, 300);
                GroundelGuiTest::SaveScreenshot(&dialog.Tree(), folder + "chart-export-tree.png");
                GroundelGuiTest::PressButton(dialog, wxID_CANCEL);
            });
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kExportCharts));
        PumpEvents({}, 400);
        EXPECT_TRUE(shown);
    }

    // The plan at its opening look.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    if (AreaPlot* plan = GroundelJourney::ViewOf<AreaPlot>(doc, "AreaPlot"))
    {
        plan->Canvas()->Refresh();
        plan->Canvas()->Update();
        PumpEvents({}, 400);
        EXPECT_TRUE(Drawn(GroundelGuiTest::SaveScreenshot(plan->Canvas(), folder + "plan.png")));
        plan->CloseView();
        PumpEvents({}, 200);
    }
    else
    {
        ADD_FAILURE() << "the plan did not open";
    }

    // Every result chart the model has, on its first object and stage.
    int charts = 0;
    for (const int code : Groundel::Charts::ChartFactoryCodes())
    {
        if (!session.Frame()->OpenChartView(code, 0))
        {
            continue;
        }
        PumpEvents({}, 300);
        auto* view = dynamic_cast<CViewGroundelResultsChart*>(
            doc->Views().FindTitle(Groundel::ChartViewTitle(Groundel::ChartViewTitleId(code)), true));
        ASSERT_NE(view, nullptr) << code;
        const wxImage picture = DrawChartOffScreen(view->Chart(), wxSize(800, 520)).ConvertToImage();
        EXPECT_TRUE(Drawn(picture)) << code;
        picture.SaveFile((GroundelGuiTest::ScreenshotDir() / (folder + "chart-" + std::to_string(code) + ".png")).string(),
                         wxBITMAP_TYPE_PNG);
        ++charts;
        view->CloseView();
        PumpEvents({}, 100);
    }
    EXPECT_GT(charts, 0);
    doc->Modify(false);
}

TEST(LookPictures, StationBox)
{
    Shoot("station-box");
}

TEST(LookPictures, TwinTunnels)
{
    Shoot("twin-tunnels");
}

} // namespace LookPicturesTest
