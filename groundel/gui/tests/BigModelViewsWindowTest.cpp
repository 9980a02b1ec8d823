// The plan and 3D views of a model big enough that its contours are traced off the window's
// thread: the window keeps answering (a timer keeps firing) while they are traced, both views
// draw, and the contours are traced once, not again on every paint. GROUNDEL_VIEWS_SIDE sets
// the grid's side (the test's own is just past the size traced elsewhere); the longest wait of
// the window is printed, for measuring by hand.
#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "examples/ExampleModels.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/plan/PlanContourBuild.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/view3d/View3DGraphics.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>

namespace
{
using GroundelGuiTest::CGapTimer;
using GroundelGuiTest::OpenedView;
using GroundelGuiTest::PumpEvents;
using Clock = std::chrono::steady_clock;

int GridSide()
{
    const char* side = std::getenv("GROUNDEL_VIEWS_SIDE");
    return side ? std::max(2, std::atoi(side)) : 230;
}

// The large site with a grid of side x side points, saved, opened in the program and
// analysed; nothing when any of that fails.
std::unique_ptr<GroundelGuiTest::CProgramSession> OpenAnalysedSite(int side, const std::string& name)
{
    const std::filesystem::path model = std::filesystem::temp_directory_path() /
                                        ("groundel-" + name + "-" + std::to_string(::getpid()) + ".gnd");
    {
        Groundel::Examples::SExample site = Groundel::Examples::LargeSite(side, 150);
        std::vector<std::string> messages;
        if (!Groundel::ModelFile::Save(model, site.Model(), messages))
            return nullptr;
    }
    auto program = std::make_unique<GroundelGuiTest::CProgramSession>(name, model.string());
    std::filesystem::remove(model);
    CGroundelDoc* doc = program->Started() ? program->Doc() : nullptr;
    if (!doc)
        return nullptr;
    doc->SolveSynchronously();
    return doc->Data().ResultsExist(-1) ? std::move(program) : nullptr;
}

wxImage Saved(const wxImage& image, const std::string& name)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    EXPECT_TRUE(
        image.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / name).string(), wxBITMAP_TYPE_PNG));
    return image;
}

bool SamePicture(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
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

// The plan view of the session's document, opened through its command; null when it did not
// open in a frame with a stage bar.
AreaPlot* OpenPlan(GroundelGuiTest::CProgramSession& program)
{
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 300);
    auto* plan = OpenedView<AreaPlot>(*program.Doc());
    return plan && dynamic_cast<CFrameStages*>(plan->GetFrame()) ? plan : nullptr;
}

// Shows `stage` in the plan as a choice in its stage bar does.
void ShowStage(AreaPlot& plan, int stage)
{
    auto* frame = static_cast<CFrameStages*>(plan.GetFrame());
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
}

} // namespace

TEST(BigModelViewsWindow, ContoursAndGridArraysAreMadeWhileTheWindowAnswers)
{
    const int side = GridSide();
    ASSERT_GE(static_cast<std::size_t>(side) * side, AreaPlot::kContourPointsInBackground);
    const auto session = OpenAnalysedSite(side, "bigviews");
    ASSERT_NE(session, nullptr);
    GroundelGuiTest::CProgramSession& program = *session;
    CGroundelDoc* doc = program.Doc();
    const int stage = doc->Data().NumStages(false, false);
    CGapTimer timer;

    // The plan at the last stage: contours of settlement, traced elsewhere.
    AreaPlot* plan = OpenPlan(program);
    ASSERT_NE(plan, nullptr);
    const int buildsBefore = plan->ContourBuilds();
    timer.Reset();
    ShowStage(*plan, stage);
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
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    PumpEvents([&] { return plan->ContourBuilds() > builds && !plan->ContoursPending(); }, 120000);
    EXPECT_EQ(plan->ContourBuilds(), builds + 1) << "filled contours are traced once";
    plan->Canvas()->Refresh();
    PumpEvents({}, 500);
    EXPECT_GT(ColouredShare(GroundelGuiTest::SaveScreenshot(plan->GetFrame(), "big-model-plan-filled.png")), 0.05)
        << "the bands are drawn";

    // The 3D view: the grid's arrays are made once and kept across the lists' recordings.
    timer.Reset();
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 1500);
    auto* view = OpenedView<C3DGraphics>(*doc);
    ASSERT_NE(view, nullptr);
    PumpEvents([&] { return !view->GridsPending(); }, 60000);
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

// The 3D view alone (a suite of its own: one program per process), on filled settlement
// contours: the grid's arrays are made on a worker when the view opens and again when it shows
// another stage; meanwhile the window answers (a timer keeps firing), the status line tells the
// progress and the view draws the rest of the model; the grid appears once its arrays are in.
// The longest waits of the window are printed for measuring by hand (GROUNDEL_VIEWS_SIDE=1000
// for a million points).
TEST(BigGrid3DWindow, DrawsItsGridOnceAWorkerHasMadeIt)
{
    // Big enough that the build is seen under way.
    const int side = std::max(GridSide(), 400);
    ASSERT_GE(static_cast<std::size_t>(side) * side, C3DGraphics::kGridNodesElsewhere);
    const auto session = OpenAnalysedSite(side, "big3d");
    ASSERT_NE(session, nullptr);
    GroundelGuiTest::CProgramSession& program = *session;
    CGroundelDoc* doc = program.Doc();
    auto& settings = doc->Data().GetGraphicSettings();
    settings.SetResultType(5);
    settings.SetContourStyle(1);
    // The outlines of so many cells would cover the bands.
    settings.SetUndeflected(0);
    const int stage = doc->Data().NumStages(false, false);
    wxStatusBar* status = program.Frame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    CGapTimer timer;

    // Pumps until the grid is drawn; the ticks of the timer and the status lines meanwhile.
    struct SBuild
    {
        int ticks = 0;
        bool progressShown = false;
        double longest = 0.0;
    };
    const auto waitForGrid = [&](C3DGraphics& view)
    {
        SBuild build;
        const int ticks = timer.Ticks();
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (view.GridsPending() && Clock::now() < end)
        {
            if (status->GetStatusText(0).StartsWith("Building 3D grid 1: "))
                build.progressShown = true;
            PumpEvents({}, 20);
        }
        PumpEvents({}, 500);
        build.ticks = timer.Ticks() - ticks;
        build.longest = timer.Longest();
        return build;
    };

    timer.Reset();
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    auto* view = OpenedView<C3DGraphics>(*doc);
    ASSERT_NE(view, nullptr);
    PumpEvents([&] { return view->GridsPending(); }, 3000);
    ASSERT_TRUE(view->GridsPending()) << "a grid this big is made on a worker";
    // The first frame is on the screen: the model without the grid, the progress below it.
    const wxImage without = view->LastFramePicture();
    const bool progressAtOnce = status->GetStatusText(0).StartsWith("Building 3D grid 1: ");
    const int builds = view->GridArrayBuilds();
    const SBuild opening = waitForGrid(*view);
    ASSERT_FALSE(view->GridsPending());
    EXPECT_GT(opening.ticks, 0) << "the window answered while the arrays were made";
    EXPECT_TRUE(progressAtOnce || opening.progressShown);
    EXPECT_FALSE(status->GetStatusText(0).StartsWith("Building 3D grid")) << "the line is given back";
    const wxImage with = Saved(view->LastFramePicture(), "big-model-3d-opened.png");
    EXPECT_GT(ColouredShare(with), ColouredShare(without) + 0.01) << "the contours appear once made";

    // Redraws without a change take the arrays kept; another stage makes them again.
    view->MarkListsStale();
    view->Canvas()->Refresh();
    // With no time to spare, each turn draws one run of the scene: the last picture is kept
    // meanwhile, and the frame comes out whole.
    C3DGraphics::TurnSeconds() = 0.0;
    PumpEvents([&] { return view->FramePending(); }, 3000);
    EXPECT_TRUE(view->FramePending());
    EXPECT_TRUE(SamePicture(view->LastFramePicture(), with));
    PumpEvents([&] { return !view->GridsPending(); }, 20000);
    EXPECT_GT(view->FrameTurns(), 4);
    C3DGraphics::TurnSeconds() = C3DGraphics::kFrameTurnSeconds;
    PumpEvents([&] { return !view->GridsPending(); }, 20000);
    PumpEvents({}, 300);
    EXPECT_FALSE(view->GridsPending());
    EXPECT_TRUE(SamePicture(view->LastFramePicture(), with)) << "the frame drawn over turns is the same picture";
    EXPECT_EQ(view->GridArrayBuilds(), builds);
    auto* frame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    timer.Reset();
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
    PumpEvents([&] { return view->GridsPending(); }, 3000);
    EXPECT_EQ(view->GridArrayBuilds(), builds + 1);
    const SBuild staged = waitForGrid(*view);
    ASSERT_FALSE(view->GridsPending());
    EXPECT_GT(staged.ticks, 0);
    EXPECT_EQ(view->GridArrayBuilds(), builds + 1) << "made once per change";
    const wxImage last = Saved(view->LastFramePicture(), "big-model-3d-last-stage.png");
    EXPECT_GT(ColouredShare(last), 0.05);

    std::cout << "3D view, grid " << side << " x " << side << ": longest wait of the window on opening "
              << opening.longest << " s, on showing the last stage " << staged.longest << " s\n";
}

// A worker's tracing that fails is said where its picture would be: the plan's caption and the
// 3D view's status line tell why, the failed key is not traced again on every paint, and a
// change of what is shown traces again.
TEST(BackgroundFailureWindow, AFailedTracingSaysWhyAndIsNotTriedAgainOnEveryPaint)
{
    const int side = GridSide();
    ASSERT_GE(static_cast<std::size_t>(side) * side, AreaPlot::kContourPointsInBackground);
    const auto session = OpenAnalysedSite(side, "bgfailure");
    ASSERT_NE(session, nullptr);
    GroundelGuiTest::CProgramSession& program = *session;
    CGroundelDoc* doc = program.Doc();
    const int stage = doc->Data().NumStages(false, false);

    AreaPlot::ContourTracerHook() = [](const Groundel::Plan::SContourInput&, const std::atomic<bool>*,
                                       const std::function<void(int)>&) -> Groundel::Plan::SContourBuild
    { throw std::bad_alloc(); };
    AreaPlot* plan = OpenPlan(program);
    ASSERT_NE(plan, nullptr);
    ShowStage(*plan, stage);
    // The stage before may have been traced (and failed) first: wait for the last stage's turn.
    PumpEvents([&] { return plan->Caption().find("could not be drawn") != std::string::npos && !plan->ContoursPending(); },
               20000);
    PumpEvents({}, 500);
    EXPECT_EQ(plan->Caption(), "Contours of Grid 1 could not be drawn: not enough memory");
    EXPECT_FALSE(plan->ContoursPending()) << "nothing is being traced any more";
    const int builds = plan->ContourBuilds();
    EXPECT_GE(builds, 1);
    for (int i = 0; i < 3; ++i)
    {
        plan->Canvas()->Refresh();
        PumpEvents({}, 100);
    }
    EXPECT_EQ(plan->ContourBuilds(), builds) << "a failed tracing is not started again by each paint";
    EXPECT_EQ(plan->Caption(), "Contours of Grid 1 could not be drawn: not enough memory");
    GroundelGuiTest::SaveScreenshot(plan->GetFrame(), "plan-contours-failed.png");

    // Filled contours are another tracing: it runs, and succeeds now.
    AreaPlot::ContourTracerHook() = {};
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    PumpEvents([&] { return plan->ContourBuilds() > builds && !plan->ContoursPending(); }, 120000);
    plan->Canvas()->Refresh();
    PumpEvents({}, 300);
    EXPECT_EQ(plan->Caption().find("could not be drawn"), std::string::npos) << plan->Caption();

    // The 3D view's grid build fails the same way: its status line says so.
    C3DGraphics::GridSceneBuilderHook() = [](const Vistane::SGridSceneInput&, const std::atomic<bool>*,
                                             const std::function<void(int)>&) -> std::optional<Vistane::SGridScene>
    { throw std::runtime_error("the arrays are too large"); };
    auto& settings = doc->Data().GetGraphicSettings();
    settings.SetResultType(5);
    settings.SetContourStyle(1);
    wxStatusBar* status = program.Frame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 300);
    auto* view = OpenedView<C3DGraphics>(*doc);
    ASSERT_NE(view, nullptr);
    PumpEvents([&] { return status->GetStatusText(0).Contains("could not be drawn"); }, 20000);
    EXPECT_EQ(status->GetStatusText(0).ToStdString(), "3D grid 1 could not be drawn: the arrays are too large");
    EXPECT_FALSE(view->GridsPending()) << "a failed grid is not waited for";
    const int arrays = view->GridArrayBuilds();
    view->MarkListsStale();
    view->Canvas()->Refresh();
    PumpEvents({}, 300);
    EXPECT_EQ(view->GridArrayBuilds(), arrays) << "nor asked for again by the next recording";
    C3DGraphics::GridSceneBuilderHook() = {};
}
