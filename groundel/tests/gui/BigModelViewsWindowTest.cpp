// The plan and 3D views of a model big enough that its contours are traced off the window's
// thread: the window keeps answering (a timer keeps firing) while they are traced, both views
// draw, and the contours are traced once, not again on every paint. GROUNDEL_VIEWS_SIDE sets
// the grid's side (the test's own is just past the size traced elsewhere); the longest wait of
// the window is printed, for measuring by hand.
#include "GuiTestSupport.h"
#include "TestPaths.h"

#include "examples/ExampleModels.h"
#include "groundel/app/CommandIds.h"
#include "groundel/app/StageFrame.h"
#include "groundel/plan/AreaPlot.h"
#include "groundel/view3d/View3DGraphics.h"

#include <gtest/gtest.h>

#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace
{
using GroundelGuiTest::CGapTimer;
using GroundelGuiTest::PumpEvents;
using Clock = std::chrono::steady_clock;

template <class View>
View* OpenedView(CGroundelDoc& doc)
{
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

int GridSide()
{
    const char* side = std::getenv("GROUNDEL_VIEWS_SIDE");
    return side ? std::max(2, std::atoi(side)) : 230;
}

double ColouredShare(const wxImage& image)
{
    long coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 40 ? 1 : 0;
        }
    return double(coloured) / (image.GetWidth() * image.GetHeight());
}

} // namespace

TEST(BigModelViewsWindow, ContoursAndGridArraysAreMadeWhileTheWindowAnswers)
{
    const int side = GridSide();
    ASSERT_GE(static_cast<std::size_t>(side) * side, AreaPlot::kContourPointsInBackground);
    const std::filesystem::path model =
        std::filesystem::temp_directory_path() / ("groundel-big-" + std::to_string(::getpid()) + ".gnd");
    {
        Groundel::Examples::SExample site = Groundel::Examples::LargeSite(side, 150);
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Save(model, site.Model(), messages));
    }
    GroundelGuiTest::CProgramSession program("bigviews", model.string());
    std::filesystem::remove(model);
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Frame()->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    const int stage = doc->Data().NumStages(false, false);
    CGapTimer timer;

    // The plan at the last stage: contours of settlement, traced elsewhere.
    program.Command(Groundel::Cmd::WxId(31777));
    PumpEvents({}, 300);
    auto* plan = OpenedView<AreaPlot>(*doc);
    ASSERT_NE(plan, nullptr);
    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    const int buildsBefore = plan->ContourBuilds();
    timer.Reset();
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
    PumpEvents([&] { return plan->ContoursPending(); }, 2000);
    ASSERT_TRUE(plan->ContoursPending()) << "a grid this big is traced off the window's thread";
    const int ticksAtStart = timer.Ticks();
    const auto start = Clock::now();
    PumpEvents([&] { return !plan->ContoursPending(); }, 120000);
    ASSERT_FALSE(plan->ContoursPending());
    const double tracing = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GT(timer.Ticks(), ticksAtStart) << "the window answered while the contours were traced";
    plan->Canvas()->Refresh();
    PumpEvents({}, 500);
    EXPECT_EQ(plan->Caption().rfind("Vertical Settlement Contours: Grid 1 (level ", 0), 0u) << plan->Caption();
    const wxImage contours = GroundelGuiTest::SaveScreenshot(plan->GetFrame(), "big-model-plan.png");
    EXPECT_GT(ColouredShare(contours), 0.001);
    const double planLongest = timer.Longest();

    // Paints without a change draw the kept pieces; a change of result traces again.
    const int builds = plan->ContourBuilds();
    EXPECT_EQ(builds, buildsBefore + 1);
    for (int i = 0; i < 3; ++i)
    {
        plan->Canvas()->Refresh();
        PumpEvents({}, 100);
    }
    EXPECT_EQ(plan->ContourBuilds(), builds);
    plan->OnCommand(31741);
    PumpEvents([&] { return plan->ContourBuilds() > builds && !plan->ContoursPending(); }, 120000);
    EXPECT_EQ(plan->ContourBuilds(), builds + 1) << "filled contours are traced once";

    // The 3D view: the grid's arrays are made once and kept across the lists' recordings.
    timer.Reset();
    program.Command(Groundel::Cmd::WxId(31809));
    PumpEvents({}, 1500);
    auto* view = OpenedView<C3DGraphics>(*doc);
    ASSERT_NE(view, nullptr);
    const int arrays = view->GridArrayBuilds();
    EXPECT_GE(arrays, 1);
    const double viewLongest = timer.Longest();
    const wxImage picture = view->Snapshot(900, 600);
    ASSERT_TRUE(picture.IsOk());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    picture.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / "big-model-3d.png").string(),
                     wxBITMAP_TYPE_PNG);
    view->MarkListsStale();
    view->Canvas()->Refresh();
    PumpEvents({}, 500);
    EXPECT_EQ(view->GridArrayBuilds(), arrays) << "recording the lists again reuses the arrays";

    std::cout << "grid " << side << " x " << side << ": contours traced in " << tracing
              << " s; longest wait of the window: plan " << planLongest << " s, 3D " << viewLongest << " s\n";
}
