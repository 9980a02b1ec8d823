// The plan view in the program under the virtual display, on the solved station box: entities,
// line and filled contours with their key, vectors, annotation, commands, templates and
// click-to-chart, each picture saved under <build>/screenshots.

#include "GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/base/CommandIds.h"
#include "groundel/base/GroundelDoc.h"
#include "groundel/app/MainFrame.h"
#include "groundel/base/StageFrame.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/plan/AreaPlot.h"
#include "groundel/view3d/input/ProgramCursors.h"
#include "groundel/plan/core/PlanPicking.h"
#include "groundel/plan/core/PlanTemplate.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <fstream>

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
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    GroundelData& d = doc->Data();
    ASSERT_GT(d.NumDisplacementGrids(), 0) << "the example needs a displacement grid";
    const int stage = d.NumStages(false, false);

    program.Command(Groundel::Cmd::WxId(31777));
    PumpEvents({}, 800);
    auto* plan = dynamic_cast<AreaPlot*>(doc->Views().FindSlot(Groundel::SlotOfView("AreaPlot")));
    ASSERT_NE(plan, nullptr);
    auto* frame = dynamic_cast<CFrameStages*>(plan->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(plan->ViewTitle().ends_with(" : Plan"));

    // A new view: displacement data, tunnels and excavations, line contours of settlement.
    auto& s = plan->Display();
    EXPECT_EQ(s.lineContours, 1);
    EXPECT_EQ(s.fillContours + s.showVectors + s.showSpecificBuildings + s.showRailTracks, 0);
    EXPECT_EQ(s.Result(), EResult::Vertical);

    // Without contours the caption names the grid only.
    plan->OnCommand(31665);
    EXPECT_EQ(s.lineContours, 0);
    Shot(plan, "plan-entities.png");
    EXPECT_EQ(plan->Caption().rfind("Grid 1 (level ", 0), 0u) << plan->Caption();
    plan->OnCommand(1112);
    plan->OnCommand(31682);
    plan->OnCommand(33327);
    plan->OnCommand(31802);
    EXPECT_EQ(doc->m_bPlanSpecificBuildings + doc->m_bPlanGenericBuildings, 2);
    const wxImage entities = Shot(plan, "plan-entities.png");
    EXPECT_GT(ColouredShare(entities), 0.002);

    plan->OnCommand(31665);
    frame->StageBar()->Combo()->SetSelection(stage);
    frame->OnSelectStage();
    PumpEvents({}, 200);
    ASSERT_EQ(plan->ResultStage(), stage);
    const wxImage lines = Shot(plan, "plan-line-contours.png");
    EXPECT_EQ(plan->Caption().rfind("Vertical Settlement Contours: Grid 1 (level ", 0), 0u) << plan->Caption();
    EXPECT_TRUE(plan->CommandState(31665).checked);
    EXPECT_TRUE(plan->CommandState(31725).enabled);

    plan->OnCommand(31741);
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
    plan->OnCommand(31725);
    EXPECT_EQ(label, "Interval [" + doc->ChartUnits().UnitString(6) + "]");
    EXPECT_FLOAT_EQ(offered, static_cast<float>(before));
    EXPECT_DOUBLE_EQ(s.storedInterval, static_cast<float>(before * 2));

    // Vectors: exclusive with the contours; vertical switches to horizontal.
    plan->OnCommand(31671);
    EXPECT_EQ(s.fillContours, 0);
    EXPECT_EQ(s.Result(), EResult::Horizontal);
    Shot(plan, "plan-vectors.png");
    EXPECT_EQ(plan->Caption().rfind("Horizontal Displacement Vectors: Grid 1", 0), 0u) << plan->Caption();
    EXPECT_GT(plan->VectorScale(), 0.0);

    // Annotation: line contours of settlement, a click in the middle of the grid.
    plan->OnCommand(31726);
    plan->OnCommand(31665);
    plan->OnCommand(31714);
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
    plan->OnCommand(31714);
    plan->OnCommand(31689);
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
    plan->OnCommand(31664); // tunnels off
    prompts.QueuePath(file);
    plan->OnCommand(31708);
    EXPECT_EQ(s.Result(), EResult::Vertical);
    EXPECT_EQ(s.showTunnels, 1);
    const std::string bad = (program.Home() / "bad.vmt").string();
    std::ofstream(bad, std::ios::binary) << "short";
    plan->OnCommand(31664);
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
