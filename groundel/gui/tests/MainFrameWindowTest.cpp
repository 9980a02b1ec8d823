// The main window on a model: the ribbon and its context pages, the command rules as the
// ribbon shows them, the property panes (read-only while an analysis runs), the look kept in
// the settings, the timed backup, reverting to the manual backup, and the stage tool bar of the
// 3D and plan views stepping, wrapping and animating.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/gui/app/MainRibbonBar.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "pellar/gui/frames/TvtViewGeo.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "support/registry/Settings.h"
#include "tvwin/Hint.h"
#include "tvwin/HistoryDialog.h"
#include <wx/listctrl.h>
#include "tvwin/core/PromptService.h"
#include "vistane/core/StageView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/slider.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
struct SRule
{
    bool enabled, checked;
};

SRule RuleOf(CMainFrame& frame, int command)
{
    wxUpdateUIEvent event(WxId(command));
    event.SetEventObject(&frame);
    frame.ApplyCommandRule(command, event);
    return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
}

// A view that shows a stage and counts the stage hints it hears.
class CStageTestView : public wxView, public CStageView
{
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override
    {
        if (const auto* h = dynamic_cast<Tarvex::TvWin::CHint*>(hint); h && h->Code() == 156)
        {
            ++stageHints;
        }
    }
    bool OnClose(bool) override
    {
        if (wxDocument* doc = GetDocument())
        {
            doc->RemoveView(this);
        }
        SetDocument(nullptr);
        return true;
    }
    int stageHints = 0;
};
} // namespace

TEST(MainFrameWindow, RibbonRulesPanesLookBackupAndRevert)
{
    GroundelGuiTest::CProgramSession program("mainframe");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    // The ribbon: File and Home shown, the two context pages hidden until their views ask.
    wxRibbonBar* ribbon = frame.Ribbon();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->GetPageCount(), 4u);
    EXPECT_FALSE(frame.ContextCategoryShown(33397));
    EXPECT_FALSE(frame.ContextCategoryShown(33480));
    frame.ShowContextCategory(33397, true);
    EXPECT_TRUE(frame.ContextCategoryShown(33397));
    frame.ShowContextCategory(33397, false);
    EXPECT_FALSE(frame.ContextCategoryShown(33397));

    // Rules as the station box gives them (tunnels and excavations, no results yet).
    GroundelData& data = doc->Data();
    ASSERT_EQ(static_cast<int>(data.GetGeneral().GetProblemType()), 1);
    EXPECT_FALSE(RuleOf(frame, 31659).enabled); // mines
    EXPECT_TRUE(RuleOf(frame, 31655).enabled);  // tunnels
    EXPECT_EQ(RuleOf(frame, 31655).checked, data.NumTunnels() > 0);
    EXPECT_FALSE(RuleOf(frame, 31792).enabled); // delete results
    EXPECT_TRUE(RuleOf(frame, 31705).enabled);  // analyse
    doc->Files().SetAnalysisRunning(true);
    EXPECT_FALSE(RuleOf(frame, 31705).enabled);
    EXPECT_FALSE(RuleOf(frame, 31840).enabled);
    doc->Files().SetAnalysisRunning(false);

    // The Units pane opens by its command; during a run its grid takes no edits.
    program.Command(WxId(Groundel::Cmd::kDataUnits));
    PumpEvents({}, 300);
    auto* units = dynamic_cast<CGroundelPaneModifyProperties*>(frame.Pane(1));
    ASSERT_NE(units, nullptr);
    ASSERT_NE(units->GetGrid(), nullptr);
    EXPECT_EQ(units->PaneKey(), 3909u);
    wxPropertyGridIterator it = units->GetGrid()->GetIterator(wxPG_ITERATE_PROPERTIES);
    ASSERT_FALSE(it.AtEnd());
    EXPECT_TRUE((*it)->IsEnabled());
    doc->Files().SetAnalysisRunning(true);
    frame.RenewPropertyPanes();
    it = units->GetGrid()->GetIterator(wxPG_ITERATE_PROPERTIES);
    ASSERT_FALSE(it.AtEnd());
    EXPECT_FALSE((*it)->IsEnabled());
    doc->Files().SetAnalysisRunning(false);
    frame.RenewPropertyPanes();

    // The Preferences pane adds the tolerance of imported displacements, in metres here.
    program.Command(WxId(Groundel::Cmd::kDataPreferences));
    PumpEvents({}, 300);
    auto* prefs = dynamic_cast<CGroundelPaneModifyProperties*>(frame.Pane(2));
    ASSERT_NE(prefs, nullptr);
    wxPGProperty* tolerance = prefs->GetGrid()->GetPropertyByName("17");
    ASSERT_NE(tolerance, nullptr);
    EXPECT_NEAR(tolerance->GetValue().GetDouble(), wxGetApp().Preferences().GetImportedDispTolerance(), 1e-12);
    // The explorers follow the active document.
    ASSERT_NE(frame.InputExplorer(), nullptr);
    PumpEvents([&] { return frame.InputExplorer()->Document() == doc; }, 2000);
    EXPECT_EQ(frame.InputExplorer()->Document(), doc);
    EXPECT_TRUE(frame.ExplorerShown(205));
    EXPECT_TRUE(RuleOf(frame, 31766).checked);
    program.Command(WxId(Groundel::Cmd::kViewExplorers)); // both shown: both go
    EXPECT_FALSE(frame.ExplorerShown(205));
    EXPECT_FALSE(frame.ExplorerShown(340));
    program.Command(WxId(Groundel::Cmd::kViewExplorers));
    EXPECT_TRUE(frame.ExplorerShown(340));
    frame.InputExplorer()->Tree()->ExpandAll();
    frame.SetSize(1280, 900);
    PumpEvents({}, 500);
    GroundelGuiTest::SaveScreenshot(&frame, "mainframe.png");

    // A look id nobody knows becomes the default, which the settings then hold.
    frame.SetApplicationLook(40000);
    EXPECT_EQ(frame.ApplicationLook(), 32959);
    EXPECT_EQ(Helmid::Settings::getProfileInt("Settings", "ApplicationLook", 0), 32959);
    frame.SetApplicationLook(32961);
    EXPECT_TRUE(RuleOf(frame, 32961).checked);
    EXPECT_FALSE(RuleOf(frame, 32959).checked);

    // A classic tool bar shows and hides by its toggle.
    EXPECT_FALSE(frame.ClassicToolBarShown(31779));
    program.Command(WxId(Groundel::Cmd::kToolBarPlan));
    EXPECT_TRUE(frame.ClassicToolBarShown(31779));
    EXPECT_TRUE(RuleOf(frame, 31779).checked);
    program.Command(WxId(Groundel::Cmd::kToolBarPlan));
    EXPECT_FALSE(frame.ClassicToolBarShown(31779));

    // The grid form of the text output opens beside the report views.
    CTvtViewGridGeo* grid = frame.OpenGridOutputView();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetFrame(), nullptr);
    EXPECT_EQ(grid->GetFrame()->GetLabel(), "Grid Output");
    grid->GetFrame()->Close(true);
    PumpEvents({}, 300);

    // The file history lists the model's sessions.
    {
        Tarvex::CHistoryDialog history(&frame);
        history.SetHistory(doc->Files().History());
        EXPECT_EQ(history.List()->GetItemCount(), doc->Files().History().NumRecords());
        history.Show();
        PumpEvents({}, 200);
        GroundelGuiTest::SaveScreenshot(&history, "history-dialog.png");
    }

    // The timed backup writes the automatic backup of a model without results.
    const std::filesystem::path autoBackup = doc->Files().AutoBackupPath();
    std::filesystem::remove(autoBackup);
    frame.OnBackupTick();
    EXPECT_TRUE(std::filesystem::exists(autoBackup));

    // Reverting: offered while a manual backup exists; Yes reopens the model from it.
    std::filesystem::remove(doc->Files().ManualBackupPath());
    EXPECT_FALSE(RuleOf(frame, 33353).enabled);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kSaveManualBackup));
    ASSERT_TRUE(std::filesystem::exists(doc->Files().ManualBackupPath()));
    EXPECT_TRUE(RuleOf(frame, 33353).enabled);
    const std::filesystem::path file = doc->Files().CurrentFilePath();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    program.Command(WxId(Groundel::Cmd::kRevertToBackup));
    EXPECT_EQ(program.Doc(), doc); // No keeps the model open
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back().rfind("The current file will be closed without saving changes.", 0), 0u);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    program.Command(WxId(Groundel::Cmd::kRevertToBackup));
    PumpEvents({}, 500);
    ASSERT_NE(program.Doc(), nullptr);
    EXPECT_EQ(program.Doc()->Files().CurrentFilePath(), file);
}

// A suite of its own: each suite runs in a process of its own, and the toolkit starts once per process.
TEST(StageFrameWindow, StepsWrapsAndAnimates)
{
    GroundelGuiTest::CProgramSession program("stageframe");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    const int n = doc->Data().NumStages(true, false);
    ASSERT_GE(n, 2) << "the example needs construction stages";

    auto* view = new CStageTestView;
    view->SetDocument(doc);
    auto* frame = new CFrameStages(doc, view, program.Frame(), "Stages test");
    view->SetFrame(frame);
    auto* canvas = new wxPanel(frame);
    canvas->SetBackgroundColour(*wxWHITE);
    frame->SetViewWindow(canvas);
    frame->Show();
    ASSERT_TRUE(frame->StageBar()->CreateControls());
    PumpEvents({}, 300);
    CToolBarStages& bar = *frame->StageBar();
    EXPECT_EQ(bar.Entries(), n);
    EXPECT_EQ(bar.Selection(), 0);
    EXPECT_TRUE(bar.Combo()->IsEnabled());
    EXPECT_FALSE(bar.GetToolEnabled(CToolBarStages::kPrevious)); // at the first entry
    EXPECT_TRUE(bar.GetToolEnabled(CToolBarStages::kNext));

    frame->OnNext();
    EXPECT_EQ(bar.Selection(), 1);
    EXPECT_EQ(view->ResultStage(), 1);
    EXPECT_EQ(view->stageHints, 1);
    frame->OnPrevious();
    frame->OnPrevious(); // before the base model comes the last stage
    EXPECT_EQ(bar.Selection(), n - 1);
    EXPECT_EQ(view->ResultStage(), n - 1);
    EXPECT_FALSE(bar.GetToolEnabled(CToolBarStages::kNext));
    // Choosing the stage already shown tells nobody.
    const int hints = view->stageHints;
    frame->ChangeStage(n - 1);
    EXPECT_EQ(view->stageHints, hints);

    // The animation: 654 ms at the start position; the list and the steps rest meanwhile.
    EXPECT_EQ(frame->AnimationInterval(), 654);
    frame->OnAnimate();
    EXPECT_TRUE(bar.Animating());
    EXPECT_TRUE(frame->TimerRunning());
    EXPECT_FALSE(bar.Combo()->IsEnabled());
    EXPECT_FALSE(bar.GetToolEnabled(CToolBarStages::kPrevious));
    bar.Slider()->SetValue(100);
    frame->RestartAnimationTimer();
    EXPECT_EQ(frame->AnimationInterval(), 200);
    PumpEvents([&] { return bar.Selection() == 0; }, 3000); // from the last stage to the base model
    EXPECT_EQ(bar.Selection(), 0);
    GroundelGuiTest::SaveScreenshot(frame, "stageframe-toolbar.png");
    frame->OnAnimate();
    EXPECT_FALSE(bar.Animating());
    EXPECT_TRUE(bar.Combo()->IsEnabled());

    // With graphical input the list rests.
    frame->EnableStageSelection(false);
    EXPECT_FALSE(bar.Combo()->IsEnabled());
    EXPECT_FALSE(bar.GetToolEnabled(CToolBarStages::kAnimate));
    frame->EnableStageSelection(true);
    frame->Close(true);
    PumpEvents({}, 200);
}

namespace
{
// The ribbon bar that carries a command's button, or null.
wxRibbonButtonBar* RibbonBarOf(wxRibbonBar& ribbon, int command)
{
    for (size_t p = 0; p < ribbon.GetPageCount(); ++p)
    {
        for (wxWindow* panel : ribbon.GetPage(p)->GetChildren())
        {
            for (wxWindow* child : panel->GetChildren())
            {
                if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(WxId(command)))
                {
                    return bar;
                }
            }
        }
    }
    return nullptr;
}

// The state a ribbon button is given in an update pass: the bar asks with itself as the source.
SRule RibbonStateOf(wxRibbonBar& ribbon, int command)
{
    wxRibbonButtonBar* bar = RibbonBarOf(ribbon, command);
    if (!bar)
    {
        ADD_FAILURE() << "no ribbon button " << command;
        return {false, false};
    }
    wxUpdateUIEvent event(WxId(command));
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
    return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
}
} // namespace

namespace
{
// What the ribbon shows: its tabs, the page in front and where that page's panels are, folded
// or not, and its least size.
std::string RibbonShape(CMainRibbonBar& ribbon)
{
    std::string shape = "least " + std::to_string(ribbon.GetMinSize().x) + "x" + std::to_string(ribbon.GetMinSize().y);
    const std::vector<wxRect> tabs = ribbon.TabRects();
    for (size_t i = 0; i < ribbon.GetPageCount(); ++i)
    {
        shape += "\npage " + ribbon.GetPage(static_cast<int>(i))->GetLabel().ToStdString() +
                 (ribbon.IsPageShown(i) ? " tab " : " hidden ") + std::to_string(tabs[i].x) + "," +
                 std::to_string(tabs[i].y) + " " + std::to_string(tabs[i].width) + "x" + std::to_string(tabs[i].height);
    }
    wxRibbonPage* front = ribbon.GetPage(ribbon.GetActivePage());
    const wxRect page = front->GetRect();
    shape += "\nin front " + front->GetLabel().ToStdString() + " at " + std::to_string(page.x) + "," +
             std::to_string(page.y) + " " + std::to_string(page.width) + "x" + std::to_string(page.height);
    for (wxWindow* child : front->GetChildren())
    {
        if (auto* panel = wxDynamicCast(child, wxRibbonPanel))
        {
            const wxRect r = panel->GetRect();
            shape += "\n  " + panel->GetLabel().ToStdString() + (panel->IsMinimised() ? " folded " : " ") +
                     std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                     std::to_string(r.height) + (panel->IsShown() ? "" : " unseen");
        }
    }
    return shape;
}
} // namespace

// The context pages come and go with the views without the whole ribbon being laid out again,
// and show what the toolkit's whole layout shows, in a window narrower than the one the
// ribbon was built in; with the views gone the ribbon is as it was.
TEST(RibbonFollowsViews, ContextPagesComeWithoutLayingOutTheWholeRibbon)
{
    namespace C = Groundel::Cmd;
    GroundelGuiTest::CProgramSession program("ribbonlayouts");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CMainRibbonBar& ribbon = *frame.MainRibbon();
    frame.SetSize(820, 700);
    PumpEvents({}, 300);
    const std::string before = RibbonShape(ribbon);
    int layouts = ribbon.WholeLayouts();

    const struct
    {
        int command;
        int context;
        const char* viewClass;
    } views[] = {{C::kViewPlan, C::kView2DContext, "AreaPlot"}, {C::kView3DGraphics, C::kView3DContext, "C3DGraphics"}};
    std::vector<std::string> shown;
    for (const auto& view : views)
    {
        program.Command(WxId(view.command));
        PumpEvents([&] { return frame.ContextCategoryShown(view.context); }, 5000);
        PumpEvents({}, 300);
        ASSERT_TRUE(frame.ContextCategoryShown(view.context)) << view.viewClass;
        EXPECT_EQ(ribbon.WholeLayouts(), layouts) << view.viewClass;
        EXPECT_EQ(ribbon.PagesDue(), 0u) << "the pages behind are laid out in idle turns";
        shown.push_back(RibbonShape(ribbon));
        EXPECT_NE(shown.back(), before);
        ribbon.Realize(); // the toolkit's whole layout, to compare with
        PumpEvents({}, 200);
        EXPECT_EQ(RibbonShape(ribbon), shown.back()) << view.viewClass;
        layouts = ribbon.WholeLayouts();
    }
    GroundelGuiTest::SaveScreenshot(&frame, "ribbon-3d-page-narrow.png");

    // The 3D view closed: the plan in front again, and its page as it came the first time.
    doc->Views().FindSlot(Groundel::SlotOfView("C3DGraphics"))->CloseView();
    PumpEvents([&] { return frame.ContextCategoryShown(C::kView2DContext); }, 5000);
    PumpEvents({}, 300);
    EXPECT_EQ(RibbonShape(ribbon), shown.front());
    doc->Views().FindSlot(Groundel::SlotOfView("AreaPlot"))->CloseView();
    PumpEvents([&] { return !frame.ContextCategoryShown(C::kView2DContext); }, 5000);
    PumpEvents({}, 300);
    EXPECT_EQ(RibbonShape(ribbon), before);
    EXPECT_EQ(ribbon.WholeLayouts(), layouts);
}

// A suite of its own: the ribbon as the views in front and the model make it.
TEST(RibbonFollowsViews, ContextPagesTogglesOneViewAndNoModel)
{
    namespace C = Groundel::Cmd;
    GroundelGuiTest::CProgramSession program("ribbonviews");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    wxRibbonBar& ribbon = *frame.Ribbon();

    // The plan's page comes with the plan, without a change of tabs.
    program.Command(WxId(C::kViewPlan));
    PumpEvents([&] { return frame.ContextCategoryShown(C::kView2DContext); }, 3000);
    EXPECT_TRUE(frame.ContextCategoryShown(C::kView2DContext));
    EXPECT_FALSE(frame.ContextCategoryShown(C::kView3DContext));
    const int planSlot = Groundel::SlotOfView("AreaPlot");
    Tarvex::TvWin::ITarvexView* plan = doc->Views().FindSlot(planSlot);
    ASSERT_NE(plan, nullptr);
    const size_t views = doc->Views().Views().size();

    // Its toggles show the plan's switches; a click turns the excavations off, and the button
    // follows. Contours want results, which the sample has none of yet.
    EXPECT_TRUE(RibbonStateOf(ribbon, C::kPlanExcavations).checked);
    program.Command(WxId(C::kPlanExcavations));
    EXPECT_FALSE(RibbonStateOf(ribbon, C::kPlanExcavations).checked);
    EXPECT_FALSE(RibbonStateOf(ribbon, C::kPlanLineContours).enabled);
    EXPECT_FALSE(RibbonStateOf(ribbon, C::kPlanLineContours).checked);
    GroundelGuiTest::SaveScreenshot(&frame, "ribbon-plan-page.png");

    // The Quick Font list shows the plan's font scale, and its choice scales the plan.
    auto* area = dynamic_cast<AreaPlot*>(plan);
    ASSERT_NE(area, nullptr);
    wxCommandEvent quickFont(wxEVT_MENU, WxId(C::kQuickFont));
    quickFont.SetInt(150);
    frame.ProcessWindowEvent(quickFont);
    EXPECT_EQ(area->CondensedFontPcent(), 150);
    PumpEvents([&] { return frame.QuickFontPercent() == 150; }, 2000);
    EXPECT_EQ(frame.QuickFontPercent(), 150);
    area->OnQuickFontPercent(33032); // 70 %
    PumpEvents([&] { return frame.QuickFontPercent() == 70; }, 2000);
    EXPECT_EQ(frame.QuickFontPercent(), 70);

    // A table in front: the page goes. Plan again brings the same plan back, and its page.
    GroundelGuiTest::OpenTableByCommand(program, C::kDataDisplacementPoints, "CTableDisplacementPoints");
    PumpEvents([&] { return !frame.ContextCategoryShown(C::kView2DContext); }, 3000);
    EXPECT_FALSE(frame.ContextCategoryShown(C::kView2DContext));
    const size_t withTable = doc->Views().Views().size();
    program.Command(WxId(C::kViewPlan));
    PumpEvents([&] { return frame.ContextCategoryShown(C::kView2DContext); }, 3000);
    EXPECT_EQ(doc->Views().Views().size(), withTable);
    EXPECT_EQ(doc->Views().FindSlot(planSlot), plan);
    EXPECT_TRUE(frame.ContextCategoryShown(C::kView2DContext));
    EXPECT_GT(withTable, views);

    // A window that shares a command's wx id is no source of that command: its own state stands.
    auto* panel = new wxPanel(&frame, WxId(C::kDeleteResults));
    EXPECT_FALSE(RuleOf(frame, C::kDeleteResults).enabled);
    panel->UpdateWindowUI();
    EXPECT_TRUE(panel->IsEnabled());
    panel->Destroy();

    // Every command the table gives to the frame or the application has its handler there.
    for (const Groundel::SCommand& row : Groundel::CommandTable())
    {
        if ((row.owner == Groundel::ECommandOwner::kFrameOwns || row.owner == Groundel::ECommandOwner::kApplicationOwns) &&
            row.kind != Groundel::ECommandKind::kGroup)
        {
            EXPECT_TRUE(frame.HandlesCommand(row.id)) << row.id;
        }
    }

    // With the model closed no context page stays, and the file commands that need a model rest.
    const std::string file = doc->Files().CurrentFilePath().string();
    doc->Modify(false);
    program.Command(WxId(C::kFileClose));
    PumpEvents([&] { return program.Doc() == nullptr && !frame.ContextCategoryShown(C::kView2DContext); }, 3000);
    ASSERT_EQ(program.Doc(), nullptr);
    EXPECT_FALSE(frame.ContextCategoryShown(C::kView2DContext));
    EXPECT_FALSE(frame.ContextCategoryShown(C::kView3DContext));
    for (int id : {C::kFileSaveAs, C::kFileSave, C::kFilePrint, C::kFileImport, C::kFileExport})
    {
        EXPECT_FALSE(RibbonStateOf(ribbon, id).enabled) << id;
    }
    EXPECT_TRUE(RibbonStateOf(ribbon, C::kFileNew).enabled);
    // The items of the Import and Export drop-downs, as their menu asks.
    for (int id : {C::kFileImportDxf, C::kFileExportCsv, C::kExportCharts})
    {
        wxMenu menu;
        wxUpdateUIEvent event(WxId(id));
        event.SetEventObject(&menu);
        frame.ProcessWindowEvent(event);
        EXPECT_TRUE(event.GetSetEnabled() && !event.GetEnabled()) << id;
    }

    // The next model opened in the same window has them all again, on the ribbon and in the
    // drop-downs, after an idle pass and at once.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // A failed open first: it leaves the window without a model, as the close did.
    const std::filesystem::path damaged = program.Home() / "damaged.gnd";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a model";
    }
    prompts.QueuePath(damaged.string());
    program.Command(WxId(C::kFileOpen));
    program.WaitForOpens();
    PumpEvents({}, 400);
    EXPECT_EQ(program.Doc(), nullptr);
    EXPECT_FALSE(prompts.MessageTexts().empty()) << "the failed open says why";
    prompts.QueuePath(file);
    program.Command(WxId(C::kFileOpen));
    program.WaitForOpens();
    PumpEvents([&] { return program.Doc() != nullptr; }, 3000);
    ASSERT_NE(program.Doc(), nullptr);
    PumpEvents({}, 400);
    // A button keeps the state it was last given: the update must turn these on, not leave them.
    for (int id : {C::kFileSaveAs, C::kFileImport, C::kFileExport, C::kFilePrintPreviewTabbed, C::kFileClose})
    {
        wxRibbonButtonBar* bar = RibbonBarOf(ribbon, id);
        ASSERT_NE(bar, nullptr) << id;
        wxUpdateUIEvent event(WxId(id));
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        EXPECT_TRUE(event.GetSetEnabled() && event.GetEnabled()) << id;
    }
    for (int id : {C::kFileImportSinkel, C::kImportDisplacements, C::kFileExportText})
    {
        wxMenu menu;
        wxUpdateUIEvent event(WxId(id));
        event.SetEventObject(&menu);
        frame.ProcessWindowEvent(event);
        EXPECT_TRUE(event.GetSetEnabled() && event.GetEnabled()) << id;
    }
    // The Edit group rests without a model too, and wakes with one where the tab in front has
    // something to edit.
    const auto editState = [&](int id) {
        wxUpdateUIEvent event(WxId(id));
        event.SetEventObject(RibbonBarOf(ribbon, id));
        RibbonBarOf(ribbon, id)->ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    };
    EXPECT_FALSE(editState(C::kEditSelectAll)) << "the model's summary has nothing to select";
    program.Command(WxId(C::kDataPolylines));
    PumpEvents({}, 400);
    EXPECT_TRUE(editState(C::kEditSelectAll));
    program.Doc()->Modify(false);
    program.Command(WxId(C::kFileClose));
    PumpEvents([&] { return program.Doc() == nullptr; }, 3000);
    for (int id : {C::kEditPaste, C::kEditCut, C::kEditCopy, C::kEditSelectAll, C::kEditDocUndo, C::kEditDocRedo})
    {
        EXPECT_FALSE(RibbonStateOf(ribbon, id).enabled) << id;
    }
}
