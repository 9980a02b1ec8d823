// The plan view in the program under the virtual display, on the solved station box: entities,
// line and filled contours with their key, vectors, annotation, commands, templates and
// click-to-chart, each picture saved under <build>/screenshots.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/PlanTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/view3d/input/ProgramCursors.h"
#include "groundel/core/plan/PlanEntities.h"
#include "groundel/core/plan/PlanPicking.h"
#include "groundel/core/plan/PlanTemplate.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include "pellar/core/tests/PlotRecordingPainter.h"

#include <wx/choice.h>
#include <wx/slider.h>

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>

using namespace GroundelGuiTest;
using Groundel::Plan::EResult;

namespace
{
// The share of pixels that are neither white nor grey: a plan that drew nothing has none.
double ColouredShare(const wxImage& image)
{
    long coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 40)
                ++coloured;
        }
    return double(coloured) / (image.GetWidth() * image.GetHeight());
}

wxImage Shot(AreaPlot* plan, const std::string& name)
{
    plan->Canvas()->Refresh();
    PumpEvents({}, 400);
    return SaveScreenshot(plan->GetFrame(), name);
}

} // namespace

TEST(PlanViewWindow, DrawsCommandsAnnotatesAndKeepsTemplates)
{
    const auto oldInterval = AreaPlot::IntervalDialogRunner();
    const auto oldOpener = AreaPlot::ChartOpenerHook();
    CProgramSession program("planview");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    CGroundelDoc* doc = program.Doc();
    GroundelData& d = doc->Data();
    ASSERT_GT(d.NumDisplacementGrids(), 0) << "the example needs a displacement grid";
    const int stage = d.NumStages(false, false);
    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(plan->ViewTitle().ends_with(" : Plan"));

    // A new view: displacement data, tunnels and excavations, line contours of settlement.
    auto& s = plan->Display();
    EXPECT_EQ(s.lineContours, 1);
    EXPECT_EQ(s.fillContours + s.showVectors + s.showSpecificBuildings + s.showRailTracks, 0);
    EXPECT_EQ(s.Result(), EResult::Vertical);

    // Without contours the caption names the grid only.
    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    EXPECT_EQ(s.lineContours, 0);
    Shot(plan, "plan-entities.png");
    EXPECT_EQ(plan->Caption().rfind("Grid 1 (level ", 0), 0u) << plan->Caption();
    plan->OnCommand(Groundel::Cmd::kPlanBuildings);
    plan->OnCommand(Groundel::Cmd::kPlanUtilities);
    plan->OnCommand(Groundel::Cmd::kPlanRailTracks);
    plan->OnCommand(Groundel::Cmd::kPlanLabels);
    EXPECT_EQ(doc->m_bPlanSpecificBuildings + doc->m_bPlanGenericBuildings, 2);
    const wxImage entities = Shot(plan, "plan-entities.png");
    EXPECT_GT(ColouredShare(entities), 0.002);

    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
    PumpEvents({}, 200);
    ASSERT_EQ(plan->ResultStage(), stage);
    const wxImage lines = Shot(plan, "plan-line-contours.png");
    EXPECT_EQ(plan->Caption().rfind("Vertical Settlement Contours: Grid 1 (level ", 0), 0u) << plan->Caption();
    EXPECT_TRUE(plan->CommandState(31665).checked);
    EXPECT_TRUE(plan->CommandState(31725).enabled);

    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    EXPECT_EQ(s.lineContours, 0);
    const wxImage filled = Shot(plan, "plan-filled-key.png");
    EXPECT_GT(ColouredShare(filled), ColouredShare(lines));

    // Interval: the dialog offers the interval in use; a fixed one is kept.
    std::string label;
    float offered = 0;
    AreaPlot::IntervalDialogRunner() = [&](const std::string& l, const std::string&, float& v) {
        label = l;
        offered = v;
        v = static_cast<float>(plan->Interval() * 2);
        return true;
    };
    const double before = plan->Interval();
    plan->OnCommand(Groundel::Cmd::kPlanSetContourInterval);
    EXPECT_EQ(label, "Interval [" + doc->ChartUnits().UnitString(6) + "]");
    EXPECT_FLOAT_EQ(offered, static_cast<float>(before));
    EXPECT_DOUBLE_EQ(s.storedInterval, static_cast<float>(before * 2));

    // Vectors: exclusive with the contours; vertical switches to horizontal.
    plan->OnCommand(Groundel::Cmd::kPlanVectors);
    EXPECT_EQ(s.fillContours, 0);
    EXPECT_EQ(s.Result(), EResult::Horizontal);
    Shot(plan, "plan-vectors.png");
    EXPECT_EQ(plan->Caption().rfind("Horizontal Displacement Vectors: Grid 1", 0), 0u) << plan->Caption();
    EXPECT_GT(plan->VectorScale(), 0.0);
    // A grid that gives no vectors says why, whatever the result type: settlement (which a
    // template can bring back with vectors on) names the principal strains, as the strains do.
    {
        auto& grid = d.GetDisplacementGrid(1);
        grid.SetCalculate(false);
        s.SetResult(EResult::Vertical);
        Shot(plan, "plan-vectors-grid-not-calculated.png");
        EXPECT_EQ(plan->Caption(), "Principal Strains: Grid 1 Not calculated.");
        s.SetResult(EResult::Horizontal);
        Shot(plan, "plan-vectors-grid-not-calculated.png");
        EXPECT_EQ(plan->Caption(), "Horizontal Displacement Vectors: Grid 1 not calculated.");
        grid.SetCalculate(true);
    }

    // Annotation: line contours of settlement, a click in the middle of the grid.
    plan->OnCommand(31726);
    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    plan->OnCommand(Groundel::Cmd::kPlanAnnotation);
    EXPECT_EQ(s.lineContours, 1);
    Shot(plan, "plan-line-contours.png");
    const auto& g = d.GetDisplacementGrid(1);
    const auto frameOf = Groundel::Plan::FrameOf(g);
    plan->ClickAt(plan->ToLogical((frameOf.xmin + frameOf.xmax) / 2 + 0.3, (frameOf.ymin + frameOf.ymax) / 2 + 0.3));
    ASSERT_EQ(s.annotations.size(), 1u);
    EXPECT_TRUE(std::isfinite(s.annotations[0].value));
    Shot(plan, "plan-annotated.png");
    // A click outside the grid adds nothing.
    plan->ClickAt(plan->ToLogical(frameOf.xmax + 1000, frameOf.ymax + 1000));
    EXPECT_EQ(s.annotations.size(), 1u);
    // Over the grid the program's annotate cursor (217) shows; off it the pointer is released.
    plan->OnActivateView(true, plan, nullptr);
    plan->MouseMoveAt(plan->ToLogical((frameOf.xmin + frameOf.xmax) / 2, (frameOf.ymin + frameOf.ymax) / 2));
    ASSERT_TRUE(plan->Canvas()->GetCursor().IsOk());
    EXPECT_TRUE(plan->Canvas()->GetCursor().IsSameAs(Groundel::View3D::CursorOf(217)));
    plan->MouseMoveAt(plan->ToLogical(frameOf.xmax + 1000, frameOf.ymax + 1000));
    EXPECT_FALSE(plan->Canvas()->HasCapture());

    // Chart mode with annotate off: a click beside every entity still writes the value, while
    // displacement polylines are shown.
    plan->OnCommand(Groundel::Cmd::kPlanAnnotation);
    plan->OnCommand(Groundel::Cmd::kPlanChart);
    ASSERT_EQ(s.annotate, 0);
    ASSERT_EQ(s.showDisplacementPolylines, 1);
    plan->ClickAt(plan->ToLogical((frameOf.xmin + frameOf.xmax) / 2, (frameOf.ymin + frameOf.ymax) / 2));
    EXPECT_EQ(s.annotations.size(), 2u);

    // A displacement line under the cursor opens its chart (103) at the view's stage.
    std::vector<std::array<int, 3>> opened;
    AreaPlot::ChartOpenerHook() = [&](int code, int st, int entity) { opened.push_back({code, st, entity}); };
    if (d.NumDisplacementLines() > 0 && d.GetDisplacementLine(1).GetCalculate())
    {
        const auto& line = d.GetDisplacementLine(1);
        plan->OnActivateView(true, plan, nullptr);
        const auto mid = plan->ToLogical((line.GetStart().x + line.GetEnd().x) / 2,
                                         (line.GetStart().y + line.GetEnd().y) / 2);
        plan->MouseMoveAt(mid);
        EXPECT_NE(plan->StatusPrompt().find("Click to plot"), std::string::npos) << plan->StatusPrompt();
        // Should the click find more than one entity, the one proposed is taken.
        Tarvex::TvWin::CScriptedPrompts choice;
        Tarvex::TvWin::CPromptScope choiceScope(choice);
        choice.QueueChoice(Tarvex::TvWin::CScriptedPrompts::kAcceptSelection);
        plan->ClickAt(mid);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened[0][1], stage);

        // A second line over the first: the user is asked which, and Cancel opens nothing.
        const int copyOf = d.NumDisplacementLines() + 1;
        const Tarvex::Data::CDisplacementLine copy = line;
        d.InsertDisplacementLine(copyOf, copy);
        Shot(plan, "plan-two-lines.png");
        plan->MouseMoveAt(mid);
        Tarvex::TvWin::CScriptedPrompts which;
        Tarvex::TvWin::CPromptScope whichScope(which);
        opened.clear();
        which.QueueChoice(1);
        plan->ClickAt(mid);
        ASSERT_EQ(which.Records().size(), 1u);
        const auto& asked = which.Records().front();
        EXPECT_EQ(asked.kind, Tarvex::TvWin::SPromptRecord::Choice);
        EXPECT_EQ(asked.text, Groundel::Plan::kAmbiguousMessage);
        EXPECT_EQ(asked.caption, "Entity");
        ASSERT_EQ(asked.choices.size(), 2u);
        EXPECT_EQ(asked.choices[0], asked.initial);
        EXPECT_EQ(asked.choices[1].rfind("Displacement Line " + std::to_string(copyOf) + ": ", 0), 0u)
            << asked.choices[1];
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0][2], copyOf - 1); // charts number their entities from 0
        opened.clear();
        which.QueueChoice(std::nullopt);
        plan->ClickAt(mid);
        EXPECT_EQ(which.Records().size(), 2u);
        EXPECT_TRUE(opened.empty());
        d.DeleteDisplacementLine(copyOf);
        Shot(plan, "plan-one-line-again.png");
        plan->MouseMoveAt(mid);
    }

    // Templates: saved, changed, loaded back whole; a bad file changes nothing.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const std::string file = (program.Home() / "look.vmt").string();
    prompts.QueuePath(file);
    plan->OnCommand(31707);
    ASSERT_EQ(std::filesystem::file_size(file), Groundel::Plan::kTemplateBytes);
    plan->OnCommand(31728); // major strain
    plan->OnCommand(Groundel::Cmd::kPlanTunnels); // tunnels off
    prompts.QueuePath(file);
    plan->OnCommand(31708);
    EXPECT_EQ(s.Result(), EResult::Vertical);
    EXPECT_EQ(s.showTunnels, 1);
    const std::string bad = (program.Home() / "bad.vmt").string();
    std::ofstream(bad, std::ios::binary) << "short";
    plan->OnCommand(Groundel::Cmd::kPlanTunnels);
    prompts.QueuePath(bad);
    plan->OnCommand(31708);
    EXPECT_EQ(s.showTunnels, 0);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back(), "Error reading template file");

    // Quick font 175%, and a stage edit that leaves the view beyond the model's stages.
    plan->OnQuickFontPercent(33037);
    EXPECT_EQ(plan->CondensedFontPcent(), 175);
    plan->SetStage(99);
    doc->SendHint(31);
    PumpEvents({}, 200);
    EXPECT_EQ(plan->ResultStage(), 0);

    // Reset Defaults shows every kind and the settlement contours again.
    plan->OnCommand(31709);
    EXPECT_EQ(s.showTunnels + s.showRailTracks + s.showSpecificBuildings, 3);
    EXPECT_EQ(s.Result(), EResult::Vertical);
    AreaPlot::IntervalDialogRunner() = oldInterval;
    AreaPlot::ChartOpenerHook() = oldOpener;
    plan->OnActivateView(false, nullptr, plan);
}

// The scale and interval dialogs as the commands run them: what they offer (the value the last
// paint used, with the unit of the result shown), what OK keeps and what Cancel leaves.
TEST(PlanValueDialogsWindow, OfferTheValueInUseInTheResultsUnitAndKeepWhatOkGives)
{
    const auto oldScale = AreaPlot::ScaleDialogRunner();
    const auto oldInterval = AreaPlot::IntervalDialogRunner();
    CProgramSession program("planvaluedialogs");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    auto& s = plan->Display();
    plan->SetStage(program.Doc()->Data().NumStages(false, false));
    const std::string displacementUnit = program.Doc()->ChartUnits().Label(6, false, false);
    std::string caption, unit;
    float offered = 0;
    bool accept = true;
    const auto runner = [&](const std::string& c, const std::string& u, float& v) {
        caption = c;
        unit = u;
        offered = v;
        v = 0.25f;
        return accept;
    };
    AreaPlot::ScaleDialogRunner() = runner;
    AreaPlot::IntervalDialogRunner() = runner;
    plan->OnCommand(Groundel::Cmd::kPlanVectors); // vectors
    ASSERT_EQ(s.showVectors, 1);
    // Arrows of horizontal movement: the displacement unit, and the caption states the scale.
    plan->OnCommand(31734);
    Shot(plan, "plan-scale-dialog.png");
    ASSERT_GT(plan->VectorScale(), 0.0);
    const double inUse = plan->VectorScale();
    accept = false;
    plan->OnCommand(31733);
    EXPECT_EQ(caption, "Scale  1:");
    EXPECT_EQ(unit, displacementUnit);
    EXPECT_FLOAT_EQ(offered, static_cast<float>(inUse));
    EXPECT_GT(s.storedVectorScale, 1e12) << "Cancel keeps the automatic scale";
    accept = true;
    plan->OnCommand(31733);
    EXPECT_DOUBLE_EQ(s.storedVectorScale, 0.25);
    Shot(plan, "plan-scale-dialog.png");
    EXPECT_EQ(plan->Caption().rfind("Horizontal Displacement Vectors: ", 0), 0u) << plan->Caption();
    EXPECT_NE(plan->Caption().find(" to 0.25"), std::string::npos) << plan->Caption();
    // Strain crosses: the scale is in per cent, and choosing them makes it automatic again.
    plan->OnCommand(31735);
    EXPECT_GT(s.storedVectorScale, 1e12);
    plan->OnCommand(31733);
    EXPECT_EQ(unit, "%");
    EXPECT_DOUBLE_EQ(s.storedVectorScale, 0.25);
    // Contours of a strain: the interval is asked for in per cent.
    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    plan->OnCommand(31728);
    Shot(plan, "plan-interval-dialog.png");
    plan->OnCommand(Groundel::Cmd::kPlanSetContourInterval);
    EXPECT_EQ(caption, "Interval [%]");
    EXPECT_FLOAT_EQ(offered, static_cast<float>(plan->Interval()));
    EXPECT_DOUBLE_EQ(s.storedInterval, 0.25);
    AreaPlot::ScaleDialogRunner() = oldScale;
    AreaPlot::IntervalDialogRunner() = oldInterval;
}

// A click names and charts only what is still in the model: a line removed after the pointer
// found it (an undo from the keyboard while the pointer stays still) is neither offered nor opened.
TEST(PlanStalePickWindow, AClickAfterAHitWasRemovedOpensOnlyWhatIsLeft)
{
    const auto oldOpener = AreaPlot::ChartOpenerHook();
    CProgramSession program("planstalepick");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    GroundelData& d = program.Doc()->Data();
    ASSERT_GT(d.NumDisplacementLines(), 0);
    plan->SetStage(d.NumStages(false, false));
    const auto line = d.GetDisplacementLine(1);
    ASSERT_TRUE(line.GetCalculate());
    const int copyOf = d.NumDisplacementLines() + 1;
    d.InsertDisplacementLine(copyOf, line);
    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    plan->OnCommand(Groundel::Cmd::kPlanChart);
    Shot(plan, "plan-stale-pick.png");
    plan->OnActivateView(true, plan, nullptr);
    const auto mid =
        plan->ToLogical((line.GetStart().x + line.GetEnd().x) / 2, (line.GetStart().y + line.GetEnd().y) / 2);
    plan->MouseMoveAt(mid);
    ASSERT_NE(plan->StatusPrompt().find(" or "), std::string::npos) << "both lines found: " << plan->StatusPrompt();

    d.DeleteDisplacementLine(copyOf);
    program.Doc()->SendHint(6);
    Shot(plan, "plan-stale-pick.png");
    std::vector<std::array<int, 3>> opened;
    AreaPlot::ChartOpenerHook() = [&](int code, int st, int entity) { opened.push_back({code, st, entity}); };
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    plan->ClickAt(mid);
    EXPECT_TRUE(prompts.Records().empty()) << "one line is left: nothing to choose between";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][0], 103);
    EXPECT_EQ(opened[0][2], 0);
    AreaPlot::ChartOpenerHook() = oldOpener;
    plan->OnActivateView(false, nullptr, plan);
}

// Zoomed in on the middle of a displacement line, the line's ends lie beyond the plotted window
// and are clipped away: hovering there names no line, while its middle still does.
TEST(PlanZoomedHoverWindow, DisplacementLinesAreFoundOnlyInsideThePlottedWindow)
{
    CProgramSession program("planzoomhover");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    const GroundelData& d = program.Doc()->Data();
    ASSERT_GT(d.NumDisplacementLines(), 0);
    const auto& line = d.GetDisplacementLine(1);
    ASSERT_TRUE(line.GetCalculate());
    const double f = program.Doc()->ChartUnits().Conversion(2);
    const Vec3<double> a = line.GetStart(), b = line.GetEnd();
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double half = 0.1 * std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    ASSERT_GT(half, 0.0);
    plan->OnCommand(Groundel::Cmd::kPlanLineContours); // no contours: only the line's own pick is at stake
    plan->OnCommand(Groundel::Cmd::kPlanChart);
    ASSERT_EQ(plan->Display().chartMode, 1);
    // Not zoomed, the whole line is drawn and found along its length, wherever the plot's
    // range ends.
    plan->OnActivateView(true, plan, nullptr);
    for (const double t : {0.02, 0.5, 0.98})
    {
        plan->MouseMoveAt(plan->ToLogical(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
        EXPECT_EQ(plan->StatusPrompt().rfind("Click to plot displacement line(s) : ", 0), 0u)
            << t << ": " << plan->StatusPrompt();
    }
    plan->OnActivateView(false, nullptr, plan);
    plan->m_look.zoomed = true;
    plan->m_look.xMin = (mx - half) * f;
    plan->m_look.xMax = (mx + half) * f;
    plan->m_look.yMin = (my - half) * f;
    plan->m_look.yMax = (my + half) * f;
    Shot(plan, "plan-zoomed-on-a-line.png");
    plan->OnActivateView(true, plan, nullptr);

    plan->MouseMoveAt(plan->ToLogical(mx, my));
    EXPECT_EQ(plan->StatusPrompt().rfind("Click to plot displacement line(s) : ", 0), 0u) << plan->StatusPrompt();
    // An end, and a point of the line just beyond the window's edge.
    for (const double t : {0.0, 0.5 - 1.2 * half / std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))})
    {
        plan->MouseMoveAt(plan->ToLogical(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
        EXPECT_EQ(plan->StatusPrompt().find("Click to plot displacement line"), std::string::npos)
            << t << ": " << plan->StatusPrompt();
    }
    plan->OnActivateView(false, nullptr, plan);
}

// Zoomed far out, the filled bands of a grid are drawn as one picture of sub-pixel cells; the
// values clicked in annotate mode are still written over them, as over bands drawn cell by cell.
// A big model took the window for a second at each paint, a stroke (and a pen) for every
// contour piece and every arm of every cross. Line contours go out as one stroke per level; a
// displacement line whose crosses stand a few pixels apart is stroked piece by piece as ever,
// a crowded one as one stroke with its crosses, leaving out those closer than that.
TEST(PlanStrokesWindow, LineContoursAreAStrokePerLevelAndCrowdedCrossesAreThinned)
{
    CProgramSession program("planstrokes");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    GroundelData& d = program.Doc()->Data();
    ASSERT_GT(d.NumDisplacementLines(), 0);
    auto& s = plan->Display();
    ASSERT_EQ(s.lineContours, 1);
    s.showGrids = s.showDisplacementPolylines = s.showPoints = s.showImported = 0;
    plan->SetStage(d.NumStages(false, false));
    PumpEvents([&] { return plan->ContourBuilds() > 0 && !plan->ContoursPending(); }, 5000);
    Shot(plan, "plan-strokes.png");

    // Cross arms are the diagonals of a cross's reach; the rest of the plan has none.
    constexpr int reach = 20 + 3; // 254 / 96, rounded up, past the arms' 20 units
    const auto isArm = [](Tarvex::Draw::SPoint a, Tarvex::Draw::SPoint b)
    { return b.x - a.x == reach && std::abs(b.y - a.y) == reach; };
    struct SDrawn
    {
        std::vector<Tarvex::Draw::SPoint> arms; // cross centres, one per arm, arm by arm
        std::vector<std::vector<Tarvex::Draw::SPoint>> crowded; // cross centres per crowded line's stroke
        std::pair<Tarvex::Draw::SPoint, Tarvex::Draw::SPoint> line; // the last crowded line's own segment
        std::map<Tarvex::Draw::Colour, int> contourStrokes;
        std::size_t contourPieces = 0;
    };
    const auto draw = [&]
    {
        plot_test::CRecordingPainter painter;
        plan->DrawTarvexPlot(painter);
        SDrawn drawn;
        for (const auto& call : painter.calls)
        {
            if (call.what == "line" && isArm(call.points[0], call.points[1]))
                drawn.arms.push_back({call.points[0].x + 10, call.points[0].y + (call.points[1].y > call.points[0].y ? 10 : -10)});
            if (call.what != "lines" || call.points.empty())
                continue;
            if (call.points.size() >= 4 && isArm(call.points[2], call.points[3]))
            {
                // The line, then the arms of its crosses, two to a cross.
                drawn.line = {call.points[0], call.points[1]};
                std::vector<Tarvex::Draw::SPoint> centres;
                for (std::size_t k = 2; k + 1 < call.points.size(); k += 2)
                {
                    EXPECT_TRUE(isArm(call.points[k], call.points[k + 1])) << "a crowded line's stroke holds arms";
                    const Tarvex::Draw::SPoint centre{call.points[k].x + 10,
                                                      call.points[k].y + (call.points[k + 1].y > call.points[k].y ? 10 : -10)};
                    if (k % 4 == 2)
                        centres.push_back(centre);
                    else
                        EXPECT_EQ(centre, centres.back()) << "both arms of a cross";
                }
                drawn.crowded.push_back(centres);
                continue;
            }
            ++drawn.contourStrokes[call.pen.colour];
            drawn.contourPieces += call.points.size() / 2;
        }
        return drawn;
    };

    const SDrawn contours = draw();
    ASSERT_FALSE(contours.contourStrokes.empty()) << "the line contours were drawn";
    for (const auto& [colour, strokes] : contours.contourStrokes)
        EXPECT_EQ(strokes, 1) << std::hex << colour << ": one stroke per level";
    EXPECT_GT(contours.contourPieces, 2 * contours.contourStrokes.size()) << "a level's pieces share its stroke";

    // One line left, across the middle of the grid, of stations well apart, then crowded.
    for (int n = 2; n <= d.NumDisplacementLines(); ++n)
    {
        auto other = d.GetDisplacementLine(n);
        other.SetCalculate(false);
        d.SetDisplacementLine(n, other);
    }
    auto line = d.GetDisplacementLine(1);
    line.SetCalculate(true);
    const Tarvex::Draw::SPoint a = plan->ToLogical(line.GetStart().x, line.GetStart().y);
    const Tarvex::Draw::SPoint b = plan->ToLogical(line.GetEnd().x, line.GetEnd().y);
    const double pixels = std::hypot(b.x - a.x, b.y - a.y) * 96 / 254;
    ASSERT_GT(pixels, 60) << "the example's first line is long enough to show its crosses";
    const auto stations = [&](int n)
    {
        line.SetIntervalsAlongLine(n);
        d.SetDisplacementLine(1, line);
        program.Doc()->SendHint(Groundel::kHintDisplacementLines);
        return Groundel::Plan::LineCrosses(a.x, a.y, b.x, b.y, n);
    };

    const auto apart = stations(static_cast<int>(pixels / 20));
    SDrawn drawn = draw();
    EXPECT_TRUE(drawn.crowded.empty()) << "crosses 20 px apart are stroked arm by arm";
    ASSERT_EQ(drawn.arms.size(), 2 * apart.size()) << "every cross, both arms";
    for (std::size_t k = 0; k < apart.size(); ++k)
        EXPECT_EQ(drawn.arms[2 * k], (Tarvex::Draw::SPoint{apart[k].first, apart[k].second})) << k;

    const auto crowded = stations(static_cast<int>(pixels * 4));
    drawn = draw();
    EXPECT_TRUE(drawn.arms.empty());
    ASSERT_EQ(drawn.crowded.size(), 1u) << "one stroke, the line and its crosses";
    EXPECT_EQ(drawn.line, (std::pair{a, b}));
    const auto& kept = drawn.crowded[0];
    EXPECT_LE(kept.size(), static_cast<std::size_t>(pixels / AreaPlot::kCrossGapPixels) + 2);
    EXPECT_GE(kept.size(), static_cast<std::size_t>(pixels / AreaPlot::kCrossGapPixels / 2));
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), (Tarvex::Draw::SPoint{crowded.front().first, crowded.front().second}));
    EXPECT_EQ(kept.back(), (Tarvex::Draw::SPoint{crowded.back().first, crowded.back().second}));
    for (std::size_t k = 1; k < kept.size(); ++k)
        EXPECT_GE(std::hypot(kept[k].x - kept[k - 1].x, kept[k].y - kept[k - 1].y) * 96 / 254,
                  AreaPlot::kCrossGapPixels - 1e-9)
            << k;
    Shot(plan, "plan-strokes-crowded.png");
}

TEST(PlanAnnotatedBandsWindow, ClickedValuesShowOverBandsDrawnAsOnePicture)
{
    CProgramSession program("planannotatedbands");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    auto& s = plan->Display();
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    ASSERT_EQ(s.fillContours, 1);
    plan->SetStage(program.Doc()->Data().NumStages(false, false));
    const auto frameOf = Groundel::Plan::FrameOf(program.Doc()->Data().GetDisplacementGrid(1));
    const double f = program.Doc()->ChartUnits().Conversion(2);
    const double mx = (frameOf.xmin + frameOf.xmax) / 2 * f, my = (frameOf.ymin + frameOf.ymax) / 2 * f;
    s.annotations.push_back({mx, my, 2.5});
    const std::string written = fmt::sprintf("%6.4g", 2.5);
    const double extent = std::max(frameOf.xmax - frameOf.xmin, frameOf.ymax - frameOf.ymin) * f;
    ASSERT_GT(extent, 0.0);
    for (const double across : {0.5 * extent, 100 * extent}) // cell by cell, then one picture
    {
        plan->m_look.zoomed = true;
        plan->m_look.xMin = mx - across;
        plan->m_look.xMax = mx + across;
        plan->m_look.yMin = my - across;
        plan->m_look.yMax = my + across;
        Shot(plan, "plan-annotated-bands.png");
        plot_test::CRecordingPainter painter;
        plan->DrawTarvexPlot(painter);
        ASSERT_FALSE(plan->KeyRows().empty()) << across << ": the bands were filled";
        // A picture reaches a painter as one image or, on one without images, as runs of fills.
        EXPECT_EQ(painter.Of("image").empty() && painter.Of("fill").empty(), across < extent) << across;
        const auto texts = painter.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), written), texts.end()) << across;
    }
}

// Filled contours and their key on the picture a user sees: at the centre of every cell whose
// value lies well inside one band, the plot shows the colour of the key's swatch for that band.
// The station box at stage 3 drew an amber band round the shaft that the key named lime.
TEST(PlanKeyWindow, FilledBandsWearTheColoursOfTheirKeyRows)
{
    CProgramSession program("plankey");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    CGroundelDoc* doc = program.Doc();
    GroundelData& d = doc->Data();
    ASSERT_GT(d.NumDisplacementGrids(), 0);
    const int stage = std::min(3, d.NumStages(false, false));
    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
    plan->OnCommand(Groundel::Cmd::kPlanFillContours); // filled contours
    PumpEvents({}, 400);

    const wxSize size(1400, 900);
    wxImage picture;
    for (int attempt = 0; attempt < 50 && plan->KeyRows().empty(); ++attempt)
    {
        picture = plan->RenderBitmap(size).ConvertToImage();
        PumpEvents({}, 100);
    }
    picture = plan->RenderBitmap(size).ConvertToImage();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(ScreenshotDir());
    picture.SaveFile(wxString((ScreenshotDir() / "plan-key-bands.png").string()), wxBITMAP_TYPE_PNG);
    const auto rows = plan->KeyRows();
    ASSERT_GE(rows.size(), 4u) << plan->Caption();
    const double interval = plan->Interval();
    ASSERT_GT(interval, 0.0);

    const auto pixel = [&](Tarvex::Draw::SPoint logical, std::uint32_t& colour)
    {
        const Tarvex::Draw::SPoint p = plan->Map().LPtoDP(logical);
        if (p.x < 1 || p.y < 1 || p.x + 1 >= picture.GetWidth() || p.y + 1 >= picture.GetHeight())
            return false;
        const auto at = [&](int x, int y)
        {
            return std::uint32_t(picture.GetRed(x, y)) | std::uint32_t(picture.GetGreen(x, y)) << 8 |
                   std::uint32_t(picture.GetBlue(x, y)) << 16;
        };
        colour = at(p.x, p.y);
        // Only where no line or edge crosses: the pixel and its four neighbours agree.
        return at(p.x - 1, p.y) == colour && at(p.x + 1, p.y) == colour && at(p.x, p.y - 1) == colour &&
               at(p.x, p.y + 1) == colour;
    };

    // The swatches as the key lays them out (logical units, 0.1 mm, y up), one row per band.
    const int keyX = static_cast<int>(plan->m_look.xMax * plan->m_look.xScale) + 30;
    const int keyY = static_cast<int>(plan->m_look.yMax * plan->m_dYScale) - 30;
    std::vector<std::uint32_t> swatch(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        ASSERT_TRUE(pixel({keyX + 30, keyY + 10 - 40 * static_cast<int>(r)}, swatch[r])) << "swatch " << r;
        EXPECT_EQ(swatch[r], rows[r].colour) << "swatch " << r << " " << rows[r].text;
    }

    const auto& g = d.GetDisplacementGrid(plan->Display().grid + 1);
    const Groundel::Plan::SGridFrame f = Groundel::Plan::FrameOf(g);
    const double factor = doc->ChartUnits().Conversion(6);
    const double lengthFactor = doc->ChartUnits().Conversion(2);
    const auto value = [&](int k)
    { return Groundel::Plan::ResultValue(g.GetResultFromIndex(stage, k), plan->Display().Result(), factor); };
    const auto point = [&](int k) { return g.GetResultFromIndex(stage, k).GetPoint(); };
    std::map<std::size_t, int> sampled; // key row -> cells checked
    int mismatches = 0;
    for (int m = 0; m + f.e + 1 < g.NumResults(stage); ++m)
    {
        if (Groundel::Plan::IsEdgeBase(f, point(m)))
            continue;
        bool hole = false;
        for (int k : {m, m + 1, m + f.e, m + f.e + 1})
            hole = hole || d.IsPointInAnyExcavation(point(k), stage);
        if (hole)
            continue;
        const Groundel::Plan::SCell cell = Groundel::Plan::BuildCell(f, m, lengthFactor, point, value);
        const double centre = (cell.q[0] + cell.q[1] + cell.q[2] + cell.q[3]) / 4;
        // The row whose band holds the centre's value, well inside it.
        std::size_t row = rows.size();
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            const double inside = (centre - rows[r].band) / interval;
            if (inside > 0.1 && inside < 0.9)
                row = r;
        }
        if (row == rows.size())
            continue;
        std::uint32_t colour = 0;
        const double cx = (cell.p[0].x + cell.p[2].x) / 2, cy = (cell.p[0].y + cell.p[2].y) / 2;
        if (!pixel({static_cast<int>(cx * plan->m_look.xScale), static_cast<int>(cy * plan->m_dYScale)}, colour))
            continue;
        ++sampled[row];
        if (colour != swatch[row] && ++mismatches <= 5)
            ADD_FAILURE() << "cell " << m << " value " << centre << " drawn " << std::hex << colour << " but its key row \""
                          << rows[row].text << "\" shows " << swatch[row];
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GE(sampled.size(), 3u) << "bands sampled";

    // The scale read out is ground against paper on the picture, in metres and in feet: the
    // grid's width on the ground over its width on the bitmap (0.1 mm a logical unit).
    Tarvex::Data::CUnit& units = doc->Files().Units();
    for (const char* unit : {"m", "ft"})
    {
        ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, unit)));
        plan->RenderBitmap(size);
        const Tarvex::Draw::SPoint left = plan->Map().LPtoDP(plan->ToLogical(f.xmin, f.ymin));
        const Tarvex::Draw::SPoint right = plan->Map().LPtoDP(plan->ToLogical(f.xmax, f.ymin));
        const double paper = (right.x - left.x) / plan->Map().Kx() * 1e-4;
        const double ground = f.xmax - f.xmin;
        EXPECT_NEAR(plan->ScaleDialogInput().nx, ground / paper, ground / paper * 0.01) << unit;
    }
}

// The stage bar's slider keeps its place as the main window is made narrower and wider again:
// the combo and the slider share the room the buttons leave, and neither takes the other's.
TEST(PlanViewResizeWindow, StageSliderStaysAsTheWindowIsResized)
{
    CProgramSession program("planview-resize");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    CToolBarStages& bar = *frame->StageBar();
    ASSERT_NE(bar.Slider(), nullptr);
    for (const wxSize size : {wxSize(1380, 860), wxSize(1250, 800), wxSize(1000, 700), wxSize(800, 600),
                              wxSize(1250, 800), wxSize(1380, 860)})
    {
        program.Frame()->SetSize(size);
        PumpEvents({}, 500);
        const wxRect slider = bar.Slider()->GetRect();
        const wxRect combo = bar.Combo()->GetRect();
        SCOPED_TRACE(testing::Message() << "window " << size.x << "x" << size.y << ", bar " << bar.GetClientSize().x
                                        << ", combo " << combo.x << "+" << combo.width << ", slider " << slider.x
                                        << "+" << slider.width);
        EXPECT_TRUE(bar.Slider()->IsShown());
        EXPECT_GT(slider.width, 0);
        EXPECT_GE(slider.x, combo.GetRight()) << "the slider comes after the combo";
        EXPECT_LE(slider.GetRight(), bar.GetClientSize().x) << "the whole slider is on the bar";
        EXPECT_EQ(slider.width, combo.width);
    }
    SaveScreenshot(frame, "plan-stage-bar-resized.png");
}

// The displacement data under the results is drawn once and kept while nothing it shows
// changes: a paint that starts from what was kept gives the very pixels of one that drew it,
// another stage keeps it, and an edit of a line or a zoom draws it again with the change.
TEST(PlanViewWindow, KeptGroundPaintsTheSamePixelsAndFollowsEdits)
{
    CProgramSession program("planview-ground");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    CGroundelDoc* doc = program.Doc();
    GroundelData& d = doc->Data();
    ASSERT_GT(d.NumDisplacementLines(), 0);
    plan->Display().labelDisplacementData = 1;
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    PumpEvents({}, 300);
    // The window's own size, so that its paints meanwhile share the ground with these.
    const wxSize size = plan->Canvas()->GetClientSize();
    const auto render = [&] { return plan->RenderBitmap(size).ConvertToImage(); };
    const auto same = [](const wxImage& a, const wxImage& b)
    {
        return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    const wxImage drawn = render();
    const int draws = plan->GroundDraws();
    EXPECT_TRUE(same(render(), drawn)) << "a paint from the kept ground differs from one that drew it";
    EXPECT_EQ(plan->GroundDraws(), draws);

    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    frame->StageBar()->Combo()->SetSelection(1);
    frame->OnSelectStage();
    PumpEvents({}, 300);
    render();
    EXPECT_EQ(plan->GroundDraws(), draws) << "another stage drew the displacement data again";

    // A line moved: drawn again, and the picture from then on is the one with the move.
    Tarvex::Data::CDisplacementLine line = d.GetDisplacementLine(1);
    line.SetEnd(line.GetStart() + (line.GetEnd() - line.GetStart()) * 0.5);
    d.SetDisplacementLine(1, line);
    doc->SendHint(Groundel::kHintDisplacementLines);
    PumpEvents({}, 300);
    const wxImage moved = render();
    EXPECT_EQ(plan->GroundDraws(), draws + 1);
    EXPECT_FALSE(same(moved, drawn));
    EXPECT_TRUE(same(render(), moved));
    // Another size of window is another ground.
    plan->RenderBitmap(size + wxSize(-100, -50));
    EXPECT_EQ(plan->GroundDraws(), draws + 2);
}

// A window paint draws the ground of a big model a part at a time, each part over the pixels
// the last one kept: the ground it ends with is the one drawn in one go, pixel for pixel.
TEST(PlanViewWindow, AGroundDrawnInPartsEndsAsTheOneDrawnWhole)
{
    CProgramSession program("planview-ground-parts");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    CGroundelDoc* doc = program.Doc();
    ASSERT_GT(doc->Data().NumDisplacementLines(), 2);
    const wxSize size = plan->Canvas()->GetClientSize();
    const auto groundAfterEdit = [&](std::chrono::milliseconds part)
    {
        AreaPlot::GroundPart() = part;
        const int draws = plan->GroundDraws();
        const int frames = plan->FrameDraws();
        doc->SendHint(Groundel::kHintDisplacementLines);
        plan->Canvas()->Refresh();
        PumpEvents([&] { return plan->GroundDraws() > draws; }, 10000);
        EXPECT_EQ(plan->GroundDraws(), draws + 1);
        const int paints = plan->FrameDraws() - frames;
        // Taken from the ground kept, as a window paint would.
        const wxImage image = plan->RenderBitmap(size).ConvertToImage();
        EXPECT_EQ(plan->GroundDraws(), draws + 1) << "the ground was not whole when the window had it";
        return std::pair(image, paints);
    };
    const auto [inParts, partPaints] = groundAfterEdit(std::chrono::milliseconds(0));
    const auto [whole, wholePaints] = groundAfterEdit(std::chrono::milliseconds(3600000));
    AreaPlot::GroundPart() = std::chrono::milliseconds(50);
    EXPECT_GE(partPaints, doc->Data().NumDisplacementLines()) << "one line a paint";
    EXPECT_LT(wholePaints, partPaints);
    ASSERT_EQ(inParts.GetWidth(), whole.GetWidth());
    ASSERT_EQ(inParts.GetHeight(), whole.GetHeight());
    EXPECT_TRUE(std::equal(whole.GetData(), whole.GetData() + whole.GetWidth() * whole.GetHeight() * 3,
                           inParts.GetData()))
        << "the ground drawn in parts differs from the one drawn whole";

    // Annotate mode leaves the ground out: a ground left half drawn is not waited for (the
    // window stops painting) and is drawn afresh once it is wanted again.
    AreaPlot::GroundPart() = std::chrono::milliseconds(0);
    const int draws = plan->GroundDraws();
    int frames = plan->FrameDraws();
    doc->SendHint(Groundel::kHintDisplacementLines);
    plan->Canvas()->Refresh();
    PumpEvents([&] { return plan->FrameDraws() > frames; }, 5000);
    ASSERT_EQ(plan->GroundDraws(), draws) << "the first paint drew the whole ground";
    plan->Display().annotate = 1;
    plan->Canvas()->Refresh();
    PumpEvents({}, 300);
    frames = plan->FrameDraws();
    PumpEvents({}, 500);
    EXPECT_LE(plan->FrameDraws(), frames + 1) << "the window kept painting for a ground it leaves out";
    plan->Display().annotate = 0;
    plan->Canvas()->Refresh();
    PumpEvents([&] { return plan->GroundDraws() > draws; }, 10000);
    AreaPlot::GroundPart() = std::chrono::milliseconds(50);
    const wxImage again = plan->RenderBitmap(size).ConvertToImage();
    EXPECT_EQ(plan->GroundDraws(), draws + 1);
    EXPECT_TRUE(std::equal(whole.GetData(), whole.GetData() + whole.GetWidth() * whole.GetHeight() * 3,
                           again.GetData()))
        << "the ground drawn afresh after annotate mode differs";
}

// Zoomed in on filled bands, the print preview shows the page the printer prints: the zoomed
// plot inside its frame, not clipped where the window's plot box lies.
TEST(PlanZoomedPrintWindow, ThePreviewOfAZoomedPlanIsThePrintedPage)
{
    CProgramSession program("planzoomprint");
    auto* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    plan->SetStage(std::min(3, program.Doc()->Data().NumStages(false, false)));
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    Shot(plan, "plan-zoom-print-full.png");
    const Tarvex::Draw::SRect box = plan->m_rectPlotDevice.Normalised();
    ASSERT_TRUE(plan->ZoomBand({box.left + box.Width() / 5, box.top + box.Height() / 5,
                                box.right - box.Width() / 5, box.bottom - box.Height() / 5}));
    Shot(plan, "plan-zoom-print-window.png");
    const auto page = [&](bool preview, const std::string& name) {
        // A4 landscape at 100 pixels per inch.
        wxBitmap bitmap(1169, 827, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            plan->PrintPage(dc, 100, 100, 297, 210, preview);
        }
        bitmap.SaveFile(wxString((ScreenshotDir() / name).string()), wxBITMAP_TYPE_PNG);
        return bitmap.ConvertToImage();
    };
    // The preview straight after the window's paint, as the menu opens it.
    const wxImage previewed = page(true, "plan-zoom-print-preview.png");
    const Tarvex::Draw::SRect frame = plan->m_rectPlotDevice.Normalised();
    Shot(plan, "plan-zoom-print-window-again.png");
    const wxImage printed = page(false, "plan-zoom-print-page.png");
    long differing = 0;
    for (int y = 0; y < printed.GetHeight(); ++y)
        for (int x = 0; x < printed.GetWidth(); ++x)
            differing += previewed.GetRed(x, y) != printed.GetRed(x, y) ||
                         previewed.GetGreen(x, y) != printed.GetGreen(x, y) ||
                         previewed.GetBlue(x, y) != printed.GetBlue(x, y);
    EXPECT_EQ(differing, 0);
    // The bands fill the frame from its left side, and nothing coloured lies just below it.
    const wxImage inside = previewed.GetSubImage({frame.left + 2, frame.top + 2, frame.Width() / 10, frame.Height() - 4});
    EXPECT_GT(ColouredShare(inside), 0.5);
    const wxImage below = previewed.GetSubImage({frame.left, frame.bottom + 3, frame.Width(), 6});
    EXPECT_EQ(ColouredShare(below), 0.0);
}
