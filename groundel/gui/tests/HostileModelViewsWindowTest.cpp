// Models whose counts are the largest int (a displacement line or polyline of 2^31-1 intervals,
// a generic building or utility of 2^31-1 points) open, and their Analyse is refused by the
// data checks; every view of them must still open and draw without a crash, a hang or an
// allocation sized from those counts. Each view is opened as the user opens it (its command),
// shown for a moment, drawn and closed again; the 3D view and the plan are kept as pictures.
#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest.h>

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <filesystem>
#include <string>

namespace HostileViewsTest
{
using GroundelGuiTest::OpenedView;
using GroundelGuiTest::PumpEvents;

void CloseViews(CGroundelDoc& doc)
{
    while (!doc.Views().Views().empty())
    {
        const std::size_t before = doc.Views().Views().size();
        doc.Views().Views().back()->CloseView();
        PumpEvents({}, 100);
        if (doc.Views().Views().size() >= before)
            break;
    }
}

void ShowEveryView(const std::string& file)
{
    const std::string stem = std::filesystem::path(file).stem().string();
    GroundelGuiTest::CProgramSession program("hostile-views-" + stem,
                                             (std::filesystem::path(GROUNDEL_FUZZ_DATA_DIR) / file).string());
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr) << file << " opens";

    // Each view stays open while the next opens: the commands act on the active document,
    // which a frame of it must show. The plan and the 3D view come last, drawn.
    using namespace Groundel::Cmd;
    for (const auto& [command, viewClass] : Groundel::ViewCommands())
    {
        if (command == kViewPlan || command == kView3DGraphics)
            continue;
        program.Command(Groundel::Cmd::WxId(command));
        PumpEvents({}, 250);
        EXPECT_NE(doc->Views().FindSlot(Groundel::SlotOfView(viewClass)), nullptr) << viewClass << " opens";
    }

    // The input report lists every record of the model.
    doc->m_iOutputCode = 38;
    auto* report = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(report, nullptr);
    PumpEvents({}, 300);
    EXPECT_NE(report->GetOutputWindow()->GetValue().Find("Displacement"), wxNOT_FOUND);

    // The plan and the 3D view draw what the limits allow, at every stage.
    program.Command(Groundel::Cmd::WxId(kViewPlan));
    PumpEvents({}, 400);
    auto* plan = OpenedView<AreaPlot>(*doc);
    ASSERT_NE(plan, nullptr);
    PumpEvents([&] { return !plan->ContoursPending(); }, 20000);
    const wxImage planPicture = GroundelGuiTest::SaveScreenshot(plan->GetFrame(), "hostile-plan-" + stem + ".png");
    EXPECT_TRUE(planPicture.IsOk());

    // Nodes and values on: the loops a node-by-node drawing walks.
    auto& settings = doc->Data().GetGraphicSettings();
    settings.SetUndeflected(1);
    settings.SetDisplayNodes(1);
    settings.SetDisplayValues(1);
    program.Command(Groundel::Cmd::WxId(kView3DGraphics));
    PumpEvents({}, 600);
    auto* view = OpenedView<C3DGraphics>(*doc);
    ASSERT_NE(view, nullptr);
    PumpEvents([&] { return !view->GridsPending(); }, 20000);
    const wxImage picture = view->Snapshot(900, 600);
    ASSERT_TRUE(picture.IsOk());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    picture.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / ("hostile-3d-" + stem + ".png")).string(),
                     wxBITMAP_TYPE_PNG);
    CloseViews(*doc);
}

} // namespace HostileViewsTest

using HostileViewsTest::ShowEveryView;

TEST(HostileGnd1Views, EveryViewOfAPolylineOfTheLargestIntOfIntervals)
{
    ShowEveryView("hostile-gnd-1.gnd");
}

TEST(HostileGnd2Views, EveryViewOfALineOfTheLargestIntOfIntervals)
{
    ShowEveryView("hostile-gnd-2.gnd");
}

TEST(HostileJson1Views, EveryViewOfAGenericBuildingOfTheLargestIntOfPoints)
{
    ShowEveryView("hostile-json-1.json");
}

TEST(HostileJson2Views, EveryViewOfAGenericUtilityOfTheLargestIntOfPoints)
{
    ShowEveryView("hostile-json-2.json");
}
