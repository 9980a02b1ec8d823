// Commands reached the way a user reaches them: every command a window answers has a way in,
// the ribbon's buttons do what their twins on the keyboard and in the menus do, in the tab in
// front, and a command shows enabled only where something can do it.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/outputs/Explorers.h"
#include "pellar/core/plot/PlotCommands.h"
#include "vistane/gui/opengl/OpenGLView.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/PlanTestSupport.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
// Counts the record dialogs asked for and cancels each.
class CCountingDialogs : public Groundel::Tables::IRecordDialogFactory
{
public:
    CCountingDialogs() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CCountingDialogs() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        ++asked["polyline"];
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<Groundel::Dialogs::SStageDialogData> EditStage(const Groundel::Dialogs::SStageDialogData&) override
    {
        ++asked["stage"];
        return std::nullopt;
    }
    bool EditDamageCategoryStrains(Groundel::Dialogs::CDamageCategoryStrainsDialogLogic&) override
    {
        ++asked["strains"];
        return false;
    }
    std::map<std::string, int> asked;

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};

// Whether the command shows enabled when `source` (a ribbon bar, a menu) asks for its state.
bool EnabledFor(CMainFrame& frame, wxObject& source, int id)
{
    wxUpdateUIEvent ui(id);
    ui.SetEventObject(&source);
    frame.ProcessWindowEvent(ui);
    return !ui.GetSetEnabled() || ui.GetEnabled();
}

// A click on a ribbon button as the ribbon bar sends it, with the state it would be drawn in.
bool RibbonPress(CMainFrame& frame, wxRibbonButtonBar& bar, int id)
{
    if (!EnabledFor(frame, bar, id))
        return false;
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, id, &bar);
    click.SetEventObject(&bar);
    bar.ProcessWindowEvent(click);
    PumpEvents({}, 200);
    return true;
}

wxRibbonButtonBar* BarHolding(wxWindow* root, int id)
{
    for (wxWindow* child : root->GetChildren())
    {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(id))
            return bar;
        if (wxRibbonButtonBar* inner = BarHolding(child, id))
            return inner;
    }
    return nullptr;
}
void ForEachChild(wxWindow* root, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : root->GetChildren())
    {
        visit(child);
        ForEachChild(child, visit);
    }
}

std::vector<wxRibbonButtonBar*> RibbonBars(CMainFrame& frame)
{
    std::vector<wxRibbonButtonBar*> bars;
    ForEachChild(&frame, [&bars](wxWindow* w) {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(w))
            bars.push_back(bar);
    });
    return bars;
}

void AddItems(const std::vector<Groundel::SRibbonItem>& items, std::set<int>& ids)
{
    for (const Groundel::SRibbonItem& item : items)
    {
        if (item.id != 0)
            ids.insert(WxId(item.id));
        AddItems(item.items, ids);
    }
}

// The wx ids a user can send: the ribbon's buttons and the classic tool bars' tools as the
// frame built them, the menus those drop down, the Help and Style menus, the keys and the
// explorers' items.
std::set<int> WaysIn(CMainFrame& frame)
{
    std::set<int> ids;
    for (wxRibbonButtonBar* bar : RibbonBars(frame))
        for (size_t i = 0; i < bar->GetButtonCount(); ++i)
            ids.insert(bar->GetItemId(bar->GetItem(i)));
    for (const Groundel::SClassicToolBar& spec : Groundel::ClassicToolBars())
        if (wxAuiToolBar* bar = frame.ClassicToolBar(spec.toggle))
            for (int i = 0; i < bar->GetToolCount(); ++i)
            {
                const int tool = bar->FindToolByIndex(i)->GetId();
                ids.insert(tool);
                for (int button : spec.buttons)
                    if (WxId(button) == tool)
                        if (const auto menu = Groundel::ToolBarButtonMenu(spec.resource, button))
                            AddItems(*menu, ids);
            }
    // A drop-down's menu is made from the layout when it opens: its items count where the
    // frame built the button.
    const Groundel::SRibbonLayout& layout = Groundel::MainRibbon();
    std::function<void(const std::vector<Groundel::SRibbonItem>&)> dropdowns =
        [&](const std::vector<Groundel::SRibbonItem>& items) {
            for (const Groundel::SRibbonItem& item : items)
            {
                if (ids.count(WxId(item.id)))
                    AddItems(item.items, ids);
                dropdowns(item.items);
            }
        };
    dropdowns(layout.applicationMenu);
    for (const Groundel::SRibbonPage& page : layout.pages)
        for (const Groundel::SRibbonPanel& panel : page.panels)
            dropdowns(panel.items);
    AddItems(layout.helpMenu, ids);
    AddItems(Groundel::StyleMenu(), ids);
    for (const Groundel::SAccelerator& key : Groundel::FrameAccelerators())
        ids.insert(WxId(key.command));
    for (int code = 1; code <= 40; ++code)
        ids.insert(WxId(Groundel::InputItemCommand(code)));
    ids.insert(WxId(Groundel::Cmd::kTextOutputResults));
    ids.insert(WxId(Groundel::Cmd::kTextOutputInput));
    return ids;
}

wxView* FrontView(CMainFrame& frame)
{
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame.GetActiveChild());
    return child ? child->GetView() : nullptr;
}

// The wx ids the view in front answers: it says whether it can do them.
std::set<int> AnsweredBy(wxView& view)
{
    std::set<int> ids;
    for (int id = 1; id < 0x8000; ++id)
    {
        wxUpdateUIEvent ui(id);
        if (view.ProcessEventLocally(ui))
            ids.insert(id);
    }
    return ids;
}

bool MenuEnabled(CMainFrame& frame, int id)
{
    wxMenu menu;
    const Groundel::SCommand* row = Groundel::FindCommandByWxId(id);
    menu.Append(id, "item", wxEmptyString,
                row && Groundel::ShowsCheckMark(row->id) ? wxITEM_CHECK : wxITEM_NORMAL);
    return EnabledFor(frame, menu, id);
}

// Sends a command as a menu item or a key sends it.
void MenuPress(CMainFrame& frame, int id)
{
    wxMenu menu;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&menu);
    frame.ProcessWindowEvent(command);
    PumpEvents({}, 200);
}

std::string ClipboardText()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    return data.GetText().ToStdString(wxConvUTF8);
}
} // namespace

// The commands the views answer that no ribbon element, key or tool bar sends: the views'
// context menus, which no layout holds, send some; the rest are named with the reason.
const std::map<int, const char*> kViewsOwnWaysIn = {
    {COpenGLView::kCmdDeleteBackground, "the 3D view's context menu"},
    {COpenGLView::kCmdExportShp, "the 3D view's context menu"},
    {COpenGLView::kCmdSettingsWizard, "the 3D view's context menu"},
    {Groundel::Cmd::kView3DLabelsImported, "the 3D view answers it; no menu, tool bar or ribbon offers it"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_AUTOSCALE, "a plot command the ribbon does not offer"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_SAVEWMF, "a plot command the ribbon does not offer"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_COPY, "a plot command the ribbon does not offer (Copy does it)"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_FONTBIGGER, "a plot command the ribbon does not offer (Quick Font)"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_FONTSMALLER, "a plot command the ribbon does not offer (Quick Font)"},
    {Tarvex::PlotCmd::ID_TARVEXPLOT_RULER, "a plot command the ribbon does not offer"},
    {Groundel::Cmd::kEditUndo, "the layout's quick access bar, which the toolkit's ribbon has not; "
                               "the Edit panel's Undo is the document's"},
    {Groundel::Cmd::kPlanContoursVertical, "the plan's context menu over the plot"},
    {Groundel::Cmd::kPlanContoursHorizontal, "the plan's context menu over the plot"},
    {Groundel::Cmd::kPlanContoursMajorStrain, "the plan's context menu over the plot"},
    {Groundel::Cmd::kPlanContoursMinorStrain, "the plan's context menu over the plot"},
    {Groundel::Cmd::kPlanVectorsHorizontal, "the plan's context menu over the plot"},
    {Groundel::Cmd::kPlanStrainCrosses, "the plan's context menu over the plot"},
};

// Every command that the frame or the view in front answers has a way in (a ribbon button or
// its menu, a key, a tool bar, an explorer item, a context menu), or is named with the reason
// it has none. The views are asked for every id, so a handler that no element sends fails here.
TEST(CommandRoutes, EveryCommandTheWindowsAnswerHasAWayIn)
{
    GroundelGuiTest::CProgramSession session("command-ways-in",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/twin-tunnels.gnd");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    const std::set<int> waysIn = WaysIn(*frame);
    const auto& without = Groundel::CommandsWithoutWayIn();
    std::set<int> ownWaysIn; // as the views see them
    for (const auto& [id, why] : kViewsOwnWaysIn)
        ownWaysIn.insert(WxId(id));
    std::map<int, std::string> missing;
    const auto check = [&](int wxId, const std::string& where) {
        const Groundel::SCommand* row = Groundel::FindCommandByWxId(wxId);
        const int id = row ? row->id : wxId;
        if (!waysIn.count(wxId) && !without.count(id) && !ownWaysIn.count(wxId))
            missing[id] = where;
    };
    for (const Groundel::SCommand& row : Groundel::CommandTable())
        check(WxId(row.id), row.label);

    AreaPlot* plan = GroundelGuiTest::OpenSolvedPlan(session);
    ASSERT_NE(plan, nullptr);
    const struct
    {
        const char* view;
        std::function<void()> open;
    } views[] = {
        {"plan", [] {}},
        {"3D view", [&] { session.Command(WxId(Groundel::Cmd::kView3DGraphics)); }},
        {"table", [&] { session.Command(WxId(Groundel::Cmd::kDataTunnels)); }},
        {"text output", [&] { session.Command(WxId(Groundel::Cmd::kTextOutputResults)); }},
        {"chart", [&] { frame->OpenChartView(103, 0); }},
    };
    for (const auto& v : views)
    {
        SCOPED_TRACE(v.view);
        v.open();
        PumpEvents({}, 600);
        wxView* view = FrontView(*frame);
        ASSERT_NE(view, nullptr);
        for (int id : AnsweredBy(*view))
            check(id, v.view);
    }
    EXPECT_TRUE(missing.empty()) << "commands with no way in: " << [&missing] {
        std::string s;
        for (const auto& [id, where] : missing)
            s += std::to_string(id) + " (" + where + "); ";
        return s;
    }();
    for (const auto& [id, why] : kViewsOwnWaysIn)
        EXPECT_FALSE(waysIn.count(WxId(id))) << id << " has a way in now: take it off the list (" << why << ")";
}

// In every tab a user can have in front, and with no model, each ribbon button shows the state
// its menu or key twin shows; the plan's templates work from the ribbon as from a menu.
TEST(CommandRoutes, RibbonButtonsShowTheStateOfTheirMenuTwinsAndReachTheSameHandler)
{
    GroundelGuiTest::CProgramSession session("command-twins",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/twin-tunnels.gnd");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const auto compare = [&](const char* state) {
        SCOPED_TRACE(state);
        PumpEvents({}, 300);
        for (wxRibbonButtonBar* bar : RibbonBars(*frame))
            for (size_t i = 0; i < bar->GetButtonCount(); ++i)
            {
                const int id = bar->GetItemId(bar->GetItem(i));
                if (!Groundel::FindCommandByWxId(id))
                    continue; // the Recent Documents and Style lists, which are no commands
                EXPECT_EQ(EnabledFor(*frame, *bar, id), MenuEnabled(*frame, id)) << "command " << id;
            }
    };
    compare("the model's summary");
    AreaPlot* plan = GroundelGuiTest::OpenSolvedPlan(session);
    ASSERT_NE(plan, nullptr);
    compare("plan");

    // A template saved from the ribbon and loaded by a menu item puts the plan's look back.
    wxRibbonButtonBar* bar = BarHolding(frame, WxId(Groundel::Cmd::kPlanSaveTemplate));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar, BarHolding(frame, WxId(Groundel::Cmd::kPlanLoadTemplate)));
    wxRibbonButtonBar* shows = BarHolding(frame, WxId(Groundel::Cmd::kPlanTunnels));
    ASSERT_NE(shows, nullptr);
    const auto tunnelsShown = [&] {
        wxUpdateUIEvent ui(WxId(Groundel::Cmd::kPlanTunnels));
        ui.SetEventObject(shows);
        frame->ProcessWindowEvent(ui);
        return ui.GetChecked();
    };
    ASSERT_TRUE(tunnelsShown());
    const std::string path = (session.Home() / "look.vmt").string();
    prompts.QueuePath(path);
    EXPECT_TRUE(RibbonPress(*frame, *bar, WxId(Groundel::Cmd::kPlanSaveTemplate)));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 84u);
    EXPECT_TRUE(RibbonPress(*frame, *shows, WxId(Groundel::Cmd::kPlanTunnels)));
    ASSERT_FALSE(tunnelsShown());
    prompts.QueuePath(path);
    MenuPress(*frame, WxId(Groundel::Cmd::kPlanLoadTemplate));
    EXPECT_TRUE(tunnelsShown());
    // and the other way round: saved by a menu item, loaded from the ribbon
    std::filesystem::remove(path);
    prompts.QueuePath(path);
    MenuPress(*frame, WxId(Groundel::Cmd::kPlanSaveTemplate));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(RibbonPress(*frame, *shows, WxId(Groundel::Cmd::kPlanTunnels)));
    prompts.QueuePath(path);
    EXPECT_TRUE(RibbonPress(*frame, *bar, WxId(Groundel::Cmd::kPlanLoadTemplate)));
    EXPECT_TRUE(tunnelsShown());
    EXPECT_EQ(prompts.PendingAnswers(), 0u);

    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
    compare("3D view");
    session.Command(WxId(Groundel::Cmd::kDataTunnels));
    compare("table");
    frame->OpenChartView(103, 0);
    compare("chart");
    session.Command(WxId(Groundel::Cmd::kTextOutputResults));
    compare("text output");
    session.Doc()->Modify(false);
    session.Command(WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 600);
    ASSERT_EQ(session.Doc(), nullptr);
    compare("no model");
}

// The edit and print commands show enabled only where the tab in front can do them: the tables
// copy, paste and select all as their keys do, the plan copies its picture, a chart and the
// model's summary have nothing to edit, and with no model nothing can be printed or edited.
TEST(CommandRoutes, EditAndPrintCommandsShowEnabledWhereTheyCanBeDone)
{
    GroundelGuiTest::CProgramSession session("command-edits",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/twin-tunnels.gnd");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    using namespace Groundel::Cmd;
    const int edits[] = {kEditCut, kEditCopy, kEditPaste, kEditSelectAll};
    const auto enabled = [&](int id) {
        PumpEvents({}, 200);
        wxRibbonButtonBar* bar = BarHolding(frame, WxId(id));
        return bar ? EnabledFor(*frame, *bar, WxId(id)) : MenuEnabled(*frame, WxId(id));
    };
    const auto expect = [&](const char* state, std::map<int, bool> expected) {
        SCOPED_TRACE(state);
        for (const auto& [id, on] : expected)
            EXPECT_EQ(enabled(id), on) << "command " << id;
    };

    session.Command(WxId(kDataTunnels));
    PumpEvents({}, 600);
    auto* table = dynamic_cast<Groundel::Tables::CTableGridView*>(FrontView(*frame));
    ASSERT_NE(table, nullptr);
    expect("table", {{kEditCut, false}, {kEditCopy, true}, {kEditPaste, true}, {kEditSelectAll, true}});
    // The ribbon's Copy puts on the clipboard what Ctrl+C does; Select All takes every row.
    wxRibbonButtonBar* bar = BarHolding(frame, WxId(kEditCopy));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(RibbonPress(*frame, *bar, WxId(kEditCopy)));
    EXPECT_EQ(ClipboardText(), table->Grid()->ShownSelectionText());
    EXPECT_FALSE(ClipboardText().empty());
    ASSERT_TRUE(RibbonPress(*frame, *bar, WxId(kEditSelectAll)));
    EXPECT_TRUE(table->Grid()->IsSelection());

    AreaPlot* plan = GroundelGuiTest::OpenSolvedPlan(session);
    ASSERT_NE(plan, nullptr);
    expect("plan", {{kEditCut, false}, {kEditCopy, true}, {kEditPaste, false}, {kEditSelectAll, false},
                    {kFilePrint, true}});
    ASSERT_TRUE(frame->OpenChartView(103, 0));
    PumpEvents({}, 600);
    std::map<int, bool> off;
    for (int id : edits)
        off[id] = false;
    expect("chart", off);
    session.Command(WxId(kDataSpecification));
    expect("the model's summary", off);

    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    doc->Modify(false);
    session.Command(WxId(kFileClose));
    PumpEvents({}, 600);
    ASSERT_EQ(session.Doc(), nullptr);
    off[kFilePrint] = false;
    off[kFilePrintPreviewTabbed] = false;
    expect("no model", off);

    // A disabled button says so by its label too, in every look: Select All's picture has no
    // colour to lose.
    for (const Groundel::SRibbonItem& look : Groundel::StyleMenu())
    {
        frame->SetApplicationLook(look.id);
        wxRibbonArtProvider* art = frame->Ribbon()->GetArtProvider();
        EXPECT_NE(art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR),
                  art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR))
            << look.text;
    }
}

TEST(CommandRoutes, TheRibbonWizardRunsTheWizardOfTheTableInFront)
{
    GroundelGuiTest::CProgramSession session("command-routes");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CCountingDialogs dialogs;
    wxRibbonButtonBar* bar = BarHolding(frame, WxId(Groundel::Cmd::kTableWizard));
    ASSERT_NE(bar, nullptr);

    const struct
    {
        int command;
        const char* dialog;
        int record; // the strain table's first set is the fixed default, which has no wizard
    } tables[] = {{Groundel::Cmd::kDataPolylines, "polyline", 1},
                  {Groundel::Cmd::kDataDamageCategoryStrains, "strains", 2},
                  {Groundel::Cmd::kDataStages, "stage", 1}};
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.dialog);
        session.Command(WxId(t.command));
        PumpEvents({}, 600);
        auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame->GetActiveChild());
        ASSERT_NE(child, nullptr);
        auto* view = dynamic_cast<Groundel::Tables::CTableGridView*>(child->GetView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->Table()->GotoRecord(t.record));
        const int before = dialogs.asked[t.dialog];
        EXPECT_TRUE(RibbonPress(*frame, *bar, WxId(Groundel::Cmd::kTableWizard)));
        EXPECT_EQ(dialogs.asked[t.dialog], before + 1);
    }
}
