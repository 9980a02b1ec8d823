// Journeys through the program as a user takes them, with real mouse and keyboard events: a
// model typed and built from nothing, analysed, saved in both forms, closed and reopened with
// its results; titles and graphics settings edited and kept through the close question;
// context menus of every kind of window; the regression batch on a saved model. Each step
// leaves a picture in <build>/screenshots/journey-*.png.

#include "groundel/testsupport/JourneySupport.h"
#include "TestPaths.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/dialogs/BuildingDialogs.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/core/plan/PlanContours.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/gui/dialogs/DisplacementDialogs.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/glcanvas.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>


#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace
{
namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;
using Groundel::Cmd::WxId;

using Journey = GroundelJourney::CScriptedJourneyTest;

// One suite per journey: each suite runs in a process of its own, and the toolkit starts once
// per process.
class JourneyNewModel : public Journey {};
class JourneySample : public Journey {};
class JourneyTitles : public Journey {};
class JourneyPaneTabs : public Journey {};
class JourneyContextMenus : public Journey {};
class JourneyBatch : public Journey {};
class JourneyStrainUnit : public Journey {};

void JourneySnap(wxWindow* window, const std::string& step)
{
    GroundelJourney::Snap(window, "journey-" + step);
}

CDlgDataCheckAnalProg* AnalysisWindowOf(CGroundelDoc* doc)
{
    return GroundelJourney::ViewOf<CDlgDataCheckAnalProg>(doc, "CDlgDataCheckAnalProg");
}

// Analyse from the ribbon, wait for the run, then OK with the mouse.
void AnalyseAndAcknowledge(GroundelGuiTest::CProgramSession& session, CUser& user, const std::string& step)
{
    CGroundelDoc* doc = session.Doc();
    GroundelJourney::AnalyseAndClickOk(session, user, [&] {
        const std::string log = AnalysisWindowOf(doc)->LogText();
        EXPECT_NE(log.find("Analysis complete"), std::string::npos) << log;
        JourneySnap(session.Frame(), step);
    });
    EXPECT_EQ(AnalysisWindowOf(doc), nullptr) << "OK closes the analysis window";
}

// The contours the plan draws for what it shows now: the level plan of the contour logic over
// the values of the plan's grid at the plan's stage.
struct SContours
{
    std::string caption;
    double first = 0, interval = 0, colourMin = 0, colourMax = 0;
    int levels = 0;
    std::size_t values = 0;
};

std::ostream& operator<<(std::ostream& out, const SContours& c)
{
    return out << "{" << c.caption << "; first " << c.first << ", interval " << c.interval << ", levels " << c.levels
               << ", colours " << c.colourMin << ".." << c.colourMax << ", " << c.values << " values}";
}

SContours ContoursOf(AreaPlot& plan, CGroundelDoc& doc)
{
    SContours out;
    out.caption = plan.Caption();
    const GroundelData& d = doc.Data();
    auto& state = plan.Display();
    if (state.grid >= d.NumDisplacementGrids())
    {
        return out;
    }
    const auto& grid = d.GetDisplacementGrid(state.grid + 1);
    const int stage = plan.ResultStage();
    const double factor = doc.ChartUnits().Conversion(6);
    std::vector<double> values;
    for (int k = 0; k < grid.NumResults(stage); ++k)
    {
        if (grid.HasResultAtIndex(stage, k) && !d.IsPointInAnyExcavation(grid.GetResultFromIndex(stage, k).GetPoint(), stage))
        {
            values.push_back(Groundel::Plan::ResultValue(grid.GetResultFromIndex(stage, k), state.Result(), factor));
        }
    }
    out.values = values.size();
    Groundel::Plan::SContourRange range;
    if (Groundel::Plan::ComputeContourRange(values, state.storedInterval, range))
    {
        const Groundel::Plan::SContourPlan levels = Groundel::Plan::PlanLevels(range);
        out.first = levels.first;
        out.interval = levels.interval;
        out.levels = levels.levels;
        out.colourMin = levels.colourMin;
        out.colourMax = levels.colourMax;
    }
    return out;
}

// The same contours: the same caption, levels and values counted; the colour range (from the
// extreme values) to the last few bits of a double.
bool SameContours(const SContours& a, const SContours& b)
{
    const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x)); };
    return a.caption == b.caption && a.first == b.first && a.interval == b.interval && a.levels == b.levels &&
           near(a.colourMin, b.colourMin) && near(a.colourMax, b.colourMax) && a.values == b.values;
}

// The plan, opened by the ribbon's command.
AreaPlot* OpenPlan(GroundelGuiTest::CProgramSession& session)
{
    session.Command(WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    return GroundelJourney::ViewOf<AreaPlot>(session.Doc(), "AreaPlot");
}

// The results report as the output explorer opens it ("All Results").
CResultsView* OpenResultsReport(GroundelGuiTest::CProgramSession& session, CUser& user)
{
    GroundelJourney::DoubleClickExplorerItem(user, session.Frame()->OutputExplorer(), 53);
    return dynamic_cast<CResultsView*>(
        session.Doc()->Views().FindSlot(Groundel::SlotOfView("CResultsView") + 1));
}

// The report's text as its window shows it: the numbers a user reads. The results report has
// no title block, so nothing in it names the file or the date it was saved.
std::string ResultsText(CResultsView* report)
{
    if (report == nullptr || report->GetOutputWindow() == nullptr)
    {
        return {};
    }
    return report->GetOutputWindow()->GetValue().utf8_string();
}

// Where two report texts part: the first line that differs, or nothing when they agree.
std::string FirstDifference(const std::string& before, const std::string& after)
{
    std::istringstream a(before), b(after);
    std::string x, y;
    for (int line = 1;; ++line)
    {
        const bool more = static_cast<bool>(std::getline(a, x));
        const bool moreAfter = static_cast<bool>(std::getline(b, y));
        if (!more && !moreAfter)
        {
            return {};
        }
        if (!more || !moreAfter || x != y)
        {
            return "line " + std::to_string(line) + ":\n  before: " + (more ? x : "(end)") + "\n  after:  " +
                   (moreAfter ? y : "(end)");
        }
    }
}

// Chooses a stage in the stage tool bar's list, as a user picks it.
void ChooseStage(wxView* view, int stage)
{
    auto* frame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    wxChoice* combo = frame->StageBar()->Combo();
    ASSERT_LT(stage, static_cast<int>(combo->GetCount()));
    combo->SetSelection(stage);
    wxCommandEvent chosen(wxEVT_CHOICE, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(stage);
    combo->GetEventHandler()->ProcessEvent(chosen);
    PumpEvents({}, 300);
}

bool RunsRecorded(CGroundelDoc* doc)
{
    const Groundel::SRunTimes& times = doc->RunTimes();
    return times.checksStart != decltype(times.checksStart)() || times.solveStart != decltype(times.solveStart)();
}

// What a saved model must bring back: the plan's contours and the report's numbers, as they
// were before the save.
struct SShown
{
    SContours contours;
    std::string report;
};

SShown Look(GroundelGuiTest::CProgramSession& session, CUser& user, const std::string& step)
{
    SShown shown;
    CGroundelDoc* doc = session.Doc();
    AreaPlot* plan = OpenPlan(session);
    EXPECT_NE(plan, nullptr) << step;
    if (plan != nullptr)
    {
        // The last stage: the one with the most movement.
        const int stages = doc->Data().NumStages(true, false);
        ChooseStage(plan, stages - 1);
        EXPECT_EQ(plan->ResultStage(), stages - 1);
        JourneySnap(plan->GetFrame(), step + "-plan");
        shown.contours = ContoursOf(*plan, *doc);
    }
    CResultsView* report = OpenResultsReport(session, user);
    EXPECT_NE(report, nullptr) << step;
    if (report != nullptr)
    {
        JourneySnap(session.Frame(), step + "-report");
        shown.report = ResultsText(report);
    }
    return shown;
}

// Save As both forms, Close, and each file reopened: the same contours and report, with no
// analysis run in between.
void SaveBothFormsAndReopen(GroundelGuiTest::CProgramSession& session, CUser& user,
                            Tarvex::TvWin::CScriptedPrompts& prompts, const std::string& name)
{
    const SShown before = Look(session, user, name + "-analysed");
    EXPECT_NE(before.contours.caption.find("Contours"), std::string::npos) << before.contours;
    EXPECT_GT(before.contours.levels, 0) << before.contours;

    const fs::path folder = session.Home() / "saved";
    fs::create_directories(folder);
    const fs::path gnd = folder / (name + ".gnd");
    const fs::path json = folder / (name + ".json");
    for (const fs::path& path : {gnd, json})
    {
        prompts.Clear();
        prompts.QueuePath(path.string());
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSaveAs));
        PumpEvents({}, 400);
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
    }
    JourneySnap(session.Frame(), name + "-saved");
    prompts.Clear();
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 500);
    EXPECT_EQ(session.Doc(), nullptr);
    EXPECT_TRUE(prompts.MessageTexts().empty()) << "a saved model closes without a question: "
                                                << prompts.MessageTexts().front();

    for (const fs::path& path : {gnd, json})
    {
        SCOPED_TRACE(path.filename().string());
        prompts.Clear();
        prompts.QueuePath(path.string());
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileOpen));
        session.WaitForOpens();
        PumpEvents({}, 800);
        CGroundelDoc* doc = session.Doc();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
        EXPECT_TRUE(doc->Data().ResultsExist(-1)) << "the results come back with the model";
        const SShown after = Look(session, user, name + "-reopened-" + path.extension().string().substr(1));
        EXPECT_TRUE(SameContours(after.contours, before.contours))
            << "the plan's contours as before the save:\n  before " << before.contours << "\n  after  " << after.contours;
        const std::string difference = FirstDifference(before.report, after.report);
        EXPECT_TRUE(difference.empty()) << "the report reads as before; it parts at " << difference;
        EXPECT_EQ(AnalysisWindowOf(doc), nullptr) << "nothing was analysed";
        EXPECT_FALSE(RunsRecorded(doc)) << "nothing was analysed";
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
        PumpEvents({}, 500);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. A model from nothing: a tunnel typed into its table, a grid, a line and a building through
// their dialogs; analysed, planned, saved as .gnd and as .json, closed and reopened: the same
// contours and report numbers, with no analysis in between.

TEST_F(JourneyNewModel, TypedAnalysedSavedClosedAndReopenedKeepsItsResults)
{
    GroundelGuiTest::CProgramSession session("journey-new");
    ASSERT_TRUE(session.Started());
    Begin(session);
    Tarvex::TvWin::CScriptedPrompts& prompts = m_prompts;
    CUser user;
    CMainFrame* frame = session.Frame();

    // Close the sample, start a new model.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 400);
    ASSERT_EQ(session.Doc(), nullptr);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileNew));
    PumpEvents({}, 800);
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    GroundelData& model = doc->Data();
    ASSERT_EQ(model.NumTunnels(), 0);
    JourneySnap(frame, "new-model");

    // The tunnel, typed: a click on the append row's name, then the values with Tab, and Enter.
    auto* tunnels = GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels");
    ASSERT_NE(tunnels, nullptr);
    wxGrid* grid = tunnels->Grid();
    const int appendRow = tunnels->Table()->HeaderRows();
    user.ClickCell(grid, appendRow, 1);
    user.Type("Journey tunnel");
    for (const char* value : {"6", "-20", "0", "75", "120", "0", "75", "1.5"})
    {
        user.Press(WXK_TAB);
        user.Type(value);
    }
    JourneySnap(frame, "tunnel-typed");
    user.Press(WXK_RETURN);
    PumpEvents({}, 300);
    JourneySnap(frame, "tunnel-entered");
    ASSERT_EQ(model.NumTunnels(), 1) << "Enter stores the typed row";
    const GeoTunnel& tunnel = model.GetTunnel(1);
    EXPECT_EQ(tunnel.GetName(), "Journey tunnel");
    EXPECT_DOUBLE_EQ(tunnel.GetDiameter(), 6.0);
    EXPECT_DOUBLE_EQ(tunnel.GetXCentreLine1(), -20.0);
    EXPECT_DOUBLE_EQ(tunnel.GetZCentreLine1(), 75.0);
    EXPECT_DOUBLE_EQ(tunnel.GetXCentreLine2(), 120.0);
    EXPECT_DOUBLE_EQ(tunnel.GetZCentreLine2(), 75.0);
    EXPECT_DOUBLE_EQ(tunnel.GetPercentLoss(), 1.5);

    // A grid, a line and a building through their dialogs, opened by the Wizard key on each
    // table's append row.
    const auto throughDialog = [&](int command, const char* viewClass, const std::string& step,
                                   const std::function<void(wxDialog&)>& fill)
    {
        auto* view = GroundelGuiTest::OpenTableByCommand(session, command, viewClass);
        ASSERT_NE(view, nullptr) << viewClass;
        const int row = view->Table()->HeaderRows() + view->Table()->GetTotalRecs();
        bool shown = false;
        GroundelGuiTest::WhenDialogShown<wxDialog>(
            [&](wxDialog& dialog)
            {
                shown = true;
                fill(dialog);
                JourneySnap(&dialog, step);
                user.ClickCentre(dialog.FindWindow(wxID_OK));
            });
        // A click on the append row (not on the current cell: a click there starts editing it),
        // then the table's Wizard key.
        user.ClickCell(view->Grid(), row, 2);
        user.Press('W', wxMOD_CONTROL);
        PumpEvents({}, 300);
        EXPECT_TRUE(shown) << "Ctrl+W on the append row opens the record's dialog in " << viewClass;
        JourneySnap(frame, step + "-table");
    };
    const auto retype = [&](wxDialog& dialog, int id, const std::string& text)
    {
        wxWindow* box = dialog.FindWindow(id);
        ASSERT_NE(box, nullptr) << id;
        user.Retype(box, text);
    };
    const auto choose = [&](wxDialog& dialog, int id, const std::string& text)
    {
        auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
        ASSERT_NE(choice, nullptr) << id;
        const int n = choice->FindString(text);
        ASSERT_NE(n, wxNOT_FOUND) << text;
        choice->SetSelection(n);
        wxCommandEvent chosen(wxEVT_CHOICE, id);
        chosen.SetEventObject(choice);
        chosen.SetInt(n);
        choice->GetEventHandler()->ProcessEvent(chosen);
    };
    throughDialog(3889, "CTableDisplacementGrids", "grid-dialog",
                  [&](wxDialog& d)
                  {
                      retype(d, Pellar::kIdDispName, "Journey grid");
                      retype(d, Pellar::kIdDispX1, "-40");
                      retype(d, Pellar::kIdDispY1, "-50");
                      retype(d, Pellar::kIdDispZ1, "100");
                      retype(d, Pellar::kIdDispX2, "140");
                      retype(d, Pellar::kIdDispY2, "-50");
                      retype(d, Pellar::kIdDispZ2, "100");
                      retype(d, Pellar::kIdDispIntervals, "36");
                      choose(d, Pellar::kIdDispDirection, "Global Y");
                      retype(d, Pellar::kIdDispExtrusion, "100");
                      retype(d, Pellar::kIdDispExtrusionIntervals, "20");
                  });
    ASSERT_EQ(model.NumDisplacementGrids(false), 1);
    EXPECT_EQ(model.GetDisplacementGrid(1).GetName(), "Journey grid");
    EXPECT_EQ(model.GetDisplacementGrid(1).GetIntervalsAlongLine(), 36);
    throughDialog(3888, "CTableDisplacementLines", "line-dialog",
                  [&](wxDialog& d)
                  {
                      retype(d, Pellar::kIdDispName, "Journey section");
                      retype(d, Pellar::kIdDispX1, "50");
                      retype(d, Pellar::kIdDispY1, "-40");
                      retype(d, Pellar::kIdDispZ1, "100");
                      retype(d, Pellar::kIdDispX2, "50");
                      retype(d, Pellar::kIdDispY2, "40");
                      retype(d, Pellar::kIdDispZ2, "100");
                      retype(d, Pellar::kIdDispIntervals, "40");
                  });
    ASSERT_EQ(model.NumDisplacementLines(false), 1);
    EXPECT_EQ(model.GetDisplacementLine(1).GetName(), "Journey section");
    throughDialog(31798, "CTableSpecificBuildings", "building-dialog",
                  [&](wxDialog& d)
                  {
                      namespace D = Groundel::Dialogs;
                      retype(d, D::kIdSbName, "Journey terrace");
                      retype(d, D::kIdSbStart, "30");
                      retype(d, D::kIdSbEnd, "60");
                      retype(d, D::kIdSbHeight, "10");
                  });
    ASSERT_EQ(model.NumSpecificBuildings(), 1);
    EXPECT_EQ(model.GetSpecificBuilding(1).GetName(), "Journey terrace");
    EXPECT_EQ(model.GetSpecificBuilding(1).GetLine(), 1);

    AnalyseAndAcknowledge(session, user, "new-model-analysed");
    ASSERT_TRUE(model.ResultsExist(-1));
    SaveBothFormsAndReopen(session, user, prompts, "new-model");
}

// 1b. The sample model, analysed and saved in both forms: its results come back on reopening
// (the part of the first journey that needs no typing).
TEST_F(JourneySample, AnalysedSavedAsGndAndJsonReopensWithItsResults)
{
    GroundelGuiTest::CProgramSession session("journey-sample");
    ASSERT_TRUE(session.Started());
    Begin(session);
    Tarvex::TvWin::CScriptedPrompts& prompts = m_prompts;
    CUser user;
    ASSERT_NE(session.Doc(), nullptr);
    AnalyseAndAcknowledge(session, user, "sample-analysed");
    ASSERT_TRUE(session.Doc()->Data().ResultsExist(-1));
    SaveBothFormsAndReopen(session, user, prompts, "sample");
}

// ---------------------------------------------------------------------------------------------
// 2. Titles typed into the Titles pane and a graphics setting changed in its sheet: each edit
// marks the model modified, Close asks to save, and the reopened model has both.

namespace
{
// Types a value into a property of a property grid: a click on its value, the text over what
// it held, Enter.
void TypeProperty(CUser& user, wxPropertyGrid* grid, const char* name, const std::string& text)
{
    wxPGProperty* property = grid->GetPropertyByName(name);
    ASSERT_NE(property, nullptr) << name;
    grid->EnsureVisible(property);
    PumpEvents({}, 200);
    const wxRect rect = grid->GetPropertyRect(property, property);
    const wxPoint value = grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, rect.y + rect.height / 2));
    user.Click(grid, value);
    user.Click(grid, value); // the first click selects, the second reaches the editor
    user.Press('A', wxMOD_CONTROL);
    user.Type(text);
    user.Press(WXK_RETURN);
    PumpEvents({}, 300);
}
} // namespace

TEST_F(JourneyTitles, TitlesAndGraphicsSettingsAreKeptThroughTheCloseQuestion)
{
    GroundelGuiTest::CProgramSession session("journey-titles");
    ASSERT_TRUE(session.Started());
    Begin(session);
    Tarvex::TvWin::CScriptedPrompts& prompts = m_prompts;
    CUser user;
    CMainFrame* frame = session.Frame();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    const std::string file = doc->Files().CurrentFilePath().string();
    const std::string title = doc->Files().GetTitle();

    // A graphics setting: Perspective view on the General page of the sheet, clicked, then OK.
    ASSERT_EQ(doc->Data().GetGraphicSettings().GetPerspective(), 0);
    bool sheetShown = false;
    GroundelGuiTest::WhenDialogShown<CPropertySheet3DGraphics>(
        [&](CPropertySheet3DGraphics& sheet)
        {
            sheetShown = true;
            sheet.GetBookCtrl()->SetSelection(2);
            PumpEvents({}, 300);
            auto* perspective = dynamic_cast<wxCheckBox*>(sheet.FindWindow(1144));
            ASSERT_NE(perspective, nullptr);
            ASSERT_TRUE(perspective->IsEnabled());
            user.ClickCentre(perspective);
            EXPECT_TRUE(perspective->GetValue());
            JourneySnap(&sheet, "graphics-settings");
            user.ClickCentre(sheet.FindWindow(wxID_OK));
        });
    session.Command(WxId(Groundel::Cmd::kGraphicsSettings));
    PumpEvents({}, 300);
    ASSERT_TRUE(sheetShown);
    EXPECT_EQ(doc->Data().GetGraphicSettings().GetPerspective(), 1) << "the click turned the perspective view on";
    EXPECT_TRUE(doc->IsModified()) << "a graphics setting is part of the saved model";
    // Saved here, so that the titles alone must mark the model again.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSave));
    PumpEvents({}, 400);
    EXPECT_FALSE(doc->IsModified());

    // The titles, typed into the Titles pane's grid.
    session.Command(WxId(Groundel::Cmd::kDataTitles));
    PumpEvents({}, 400);
    auto* pane = dynamic_cast<CGroundelPaneModifyProperties*>(frame->Pane(0));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetGrid(), nullptr);
    TypeProperty(user, pane->GetGrid(), "1", "J-62");
    TypeProperty(user, pane->GetGrid(), "3", "Journey job title");
    JourneySnap(frame, "titles-typed");
    EXPECT_EQ(doc->Data().GetTitles().m_jobNumber, "J-62");
    EXPECT_EQ(doc->Data().GetTitles().m_jobTitle, "Journey job title");
    EXPECT_TRUE(doc->IsModified()) << "typed titles are part of the saved model";

    // Close asks; Yes saves.
    prompts.Clear();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 600);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Save changes to " + title + "?"});
    EXPECT_EQ(session.Doc(), nullptr);

    prompts.Clear();
    prompts.QueuePath(file);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileOpen));
    session.WaitForOpens();
    PumpEvents({}, 800);
    CGroundelDoc* reopened = session.Doc();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Data().GetTitles().m_jobNumber, "J-62");
    EXPECT_EQ(reopened->Data().GetTitles().m_jobTitle, "Journey job title");
    EXPECT_EQ(reopened->Data().GetGraphicSettings().GetPerspective(), 1) << "the perspective view is kept";
    session.Command(WxId(Groundel::Cmd::kDataTitles));
    PumpEvents({}, 400);
    JourneySnap(frame, "titles-reopened");
}

// ---------------------------------------------------------------------------------------------
// 2b. The property panes share one tabbed group beside the document tabs: a click on a pane's
// tab changes the pane shown and its caption, and leaves the document tabs alone.

namespace
{
// Clicks the tab of a page of a tabbed group with the mouse.
void ClickTab(CUser& user, wxAuiNotebook* book, wxWindow* page)
{
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(book->FindTab(page, &tabs, &index));
    ASSERT_NE(tabs, nullptr);
    const wxRect rect = tabs->GetPage(static_cast<size_t>(index)).rect;
    ASSERT_FALSE(rect.IsEmpty());
    // Left of the middle: the active tab carries its close button at the right.
    user.Click(tabs, wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    PumpEvents({}, 300);
}

// The widest label of a grid's items, as the grid draws it, with its indent.
int WidestLabel(wxPropertyGrid* grid)
{
    int widest = 0;
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
    {
        if ((*it)->IsCategory())
        {
            continue;
        }
        const int indent = grid->GetMarginWidth() + static_cast<int>((*it)->GetDepth() - 1) * grid->GetFontHeight();
        widest = std::max(widest, indent + grid->GetTextExtent((*it)->GetLabel()).x);
    }
    return widest;
}
} // namespace

TEST_F(JourneyPaneTabs, ClickingAPaneTabShowsThatPaneAndLeavesTheDocumentTabs)
{
    GroundelGuiTest::CProgramSession session("journey-panetabs");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    CMainFrame* frame = session.Frame();
    // Two document tabs, so that a page change that strays into them would show.
    session.Command(WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 600);
    wxAuiNotebook* documents = frame->GetNotebook();
    ASSERT_NE(documents, nullptr);
    const size_t documentTabs = documents->GetPageCount();
    const int documentTab = documents->GetSelection();
    ASSERT_GE(documentTabs, 1u);

    session.Command(WxId(Groundel::Cmd::kDataTitles));               // Titles
    session.Command(WxId(Groundel::Cmd::kDataPreferences));
    PumpEvents({}, 400);
    wxAuiNotebook* group = frame->PaneGroup();
    ASSERT_EQ(group->GetPageCount(), 2u);
    auto* titles = dynamic_cast<CGroundelPaneModifyProperties*>(frame->Pane(0));
    auto* preferences = dynamic_cast<CGroundelPaneModifyProperties*>(frame->Pane(2));
    ASSERT_TRUE(titles && preferences);
    EXPECT_EQ(group->GetCurrentPage(), preferences);
    EXPECT_EQ(frame->DockManager().GetPane(group).caption, "Preferences") << "the caption names the pane in front";

    ClickTab(user, group, titles);
    EXPECT_EQ(group->GetCurrentPage(), titles);
    EXPECT_EQ(frame->DockManager().GetPane(group).caption, "Titles");
    ClickTab(user, group, preferences);
    EXPECT_EQ(group->GetCurrentPage(), preferences);
    EXPECT_EQ(frame->DockManager().GetPane(group).caption, "Preferences");
    JourneySnap(frame, "pane-tabs-preferences");

    // A third pane, and its tab.
    session.Command(WxId(Groundel::Cmd::kDataUnits));
    PumpEvents({}, 400);
    auto* units = dynamic_cast<CGroundelPaneModifyProperties*>(frame->Pane(1));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(frame->DockManager().GetPane(group).caption, "Units");
    ClickTab(user, group, titles);
    ClickTab(user, group, units);
    EXPECT_EQ(group->GetCurrentPage(), units);
    EXPECT_EQ(frame->DockManager().GetPane(group).caption, "Units");

    // The document tabs saw none of it, and the model is still open.
    EXPECT_EQ(session.Doc(), doc);
    EXPECT_EQ(documents->GetPageCount(), documentTabs);
    EXPECT_EQ(documents->GetSelection(), documentTab);

    // Every pane's labels are shown whole ("Show welcome screen", not "Show welcome scree").
    for (CGroundelPaneModifyProperties* pane : {titles, units, preferences})
    {
        ClickTab(user, group, pane);
        wxPropertyGrid* grid = pane->GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(grid->GetSplitterPosition(), WidestLabel(grid)) << pane->GetCaption();
        EXPECT_GT(grid->GetClientSize().x - grid->GetSplitterPosition(), grid->FromDIP(40))
            << pane->GetCaption() << ": the values keep room";
    }

    // With the model closed the panes show nothing of it; the next model opened fills them.
    const std::string file = doc->Files().CurrentFilePath().string();
    const std::string jobTitle = doc->Data().GetTitles().m_jobTitle;
    doc->Modify(false);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents([&] { return session.Doc() == nullptr; }, 3000);
    PumpEvents({}, 300);
    ASSERT_EQ(session.Doc(), nullptr);
    EXPECT_EQ(titles->GetGrid()->GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(units->GetGrid()->GetRoot()->GetChildCount(), 0u);
    m_prompts.Clear();
    m_prompts.QueuePath(file);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileOpen));
    session.WaitForOpens();
    PumpEvents([&] { return session.Doc() != nullptr; }, 3000);
    PumpEvents({}, 400);
    ASSERT_NE(session.Doc(), nullptr);
    wxPGProperty* title = titles->GetGrid()->GetPropertyByName("3");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetValueAsString().utf8_string(), jobTitle);
}

// ---------------------------------------------------------------------------------------------
// 3. A right click in each kind of window of an analysed model: its context menu opens (and
// closes with Escape), one menu at a time, and no assertion.

TEST_F(JourneyContextMenus, RightClicksOpenOneContextMenuEachWithoutAssertions)
{
    GroundelGuiTest::CProgramSession session("journey-menus");
    ASSERT_TRUE(session.Started());
    Begin(session);
    CUser user;
    CMainFrame* frame = session.Frame();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    AnalyseAndAcknowledge(session, user, "menus-analysed");

    // A right click at `at`, the middle of the window when not given.
    const auto rightClick = [&](wxWindow* window, const std::string& what, wxPoint at = wxDefaultPosition)
    {
        ASSERT_NE(window, nullptr) << what;
        const wxSize size = window->GetClientSize();
        const std::size_t raised = GroundelJourney::CAssertionWatch::Raised().size();
        const CUser::SContextMenus menus = user.RightClickAndDismiss(
            window, at == wxDefaultPosition ? wxPoint(size.x / 2, size.y / 2) : at, "journey-menu-" + what + ".png");
        EXPECT_EQ(menus.opened, 1) << what << ": the window's context menu opens";
        EXPECT_EQ(menus.onScreen, 1) << what << ": one menu on the screen, not two on top of each other";
        EXPECT_EQ(menus.left, 0) << what << ": Escape closes it";
        EXPECT_EQ(GroundelJourney::CAssertionWatch::Raised().size(), raised) << what << ": no assertion";
    };

    CResultsView* report = OpenResultsReport(session, user);
    ASSERT_NE(report, nullptr);
    rightClick(report->GetOutputWindow(), "report");

    AreaPlot* plan = OpenPlan(session);
    ASSERT_NE(plan, nullptr);
    rightClick(plan->Canvas(), "plan");

    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 1000);
    C3DGraphics* view3d = nullptr;
    for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
    {
        view3d = view3d ? view3d : dynamic_cast<C3DGraphics*>(view);
    }
    ASSERT_NE(view3d, nullptr);
    rightClick(view3d->Canvas(), "3d");

    ASSERT_TRUE(frame->OpenChartView(103, 0));
    PumpEvents({}, 600);
    auto* chart =
        dynamic_cast<CViewGroundelResultsChart*>(doc->Views().FindTitle("Displacement Line - Displacement Chart", true));
    ASSERT_NE(chart, nullptr);
    rightClick(chart->GetCanvas(), "chart");

    // A table: a right click on the second line's name.
    auto* lines = GroundelGuiTest::OpenTableByCommand(session, 3888, "CTableDisplacementLines");
    ASSERT_NE(lines, nullptr);
    ASSERT_GE(lines->Table()->GetTotalRecs(), 2);
    const auto [cellWindow, cell] = CUser::CellCentre(lines->Grid(), lines->Table()->HeaderRows() + 1, 1);
    rightClick(cellWindow, "table", cell);
    doc->Modify(false);
}

// ---------------------------------------------------------------------------------------------
// 4. The regression batch from the command line: a model saved with its results passes; the
// same model saved without them fails, with exit status 1.

TEST_F(JourneyBatch, PassesTheAnalysedModelAndFailsTheSameModelWithoutResults)
{
    GroundelGuiTest::CProgramSession session("journey-batch");
    ASSERT_TRUE(session.Started());
    Begin(session);
    Tarvex::TvWin::CScriptedPrompts& prompts = m_prompts;
    CUser user;
    ASSERT_NE(session.Doc(), nullptr);
    const fs::path folder = session.Home() / "batch";
    fs::create_directories(folder);

    // The same model twice: saved before the analysis and after it.
    prompts.QueuePath((folder / "without-results.gnd").string());
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSaveAs));
    PumpEvents({}, 400);
    AnalyseAndAcknowledge(session, user, "batch-analysed");
    prompts.QueuePath((folder / "with-results.gnd").string());
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSaveAs));
    PumpEvents({}, 400);
    ASSERT_TRUE(fs::is_regular_file(folder / "without-results.gnd"));
    ASSERT_TRUE(fs::is_regular_file(folder / "with-results.gnd"));
    std::ofstream(folder / "pass.gnt") << "with-results.gnd\n";
    std::ofstream(folder / "fail.gnt") << "without-results.gnd\n";

    EXPECT_EQ(GroundelGuiTest::RunBatchWithoutDisplay(folder / "pass.gnt", folder / "pass.out", true), 0) << GroundelGuiTest::FileText(folder / "pass.out");
    const std::string passed = GroundelGuiTest::FileText(folder / "Test_Results.html");
    EXPECT_NE(passed.find(">Pass</td>"), std::string::npos) << passed;
    EXPECT_EQ(passed.find(">Fail</td>"), std::string::npos) << passed;
    // It passed because it compared: the stored displacement results were there to compare.
    const std::string compared = GroundelGuiTest::FileText(folder / "with-results_Log.html");
    EXPECT_NE(compared.find("Stage 1, Displacement Grid 1, Result 1"), std::string::npos)
        << "the log compares the stored grid results";
    EXPECT_NE(compared.find("Stage 1, Displacement Line 1, Result 1"), std::string::npos)
        << "the log compares the stored line results";

    EXPECT_EQ(GroundelGuiTest::RunBatchWithoutDisplay(folder / "fail.gnt", folder / "fail.out", true), 1) << GroundelGuiTest::FileText(folder / "fail.out");
    const std::string failed = GroundelGuiTest::FileText(folder / "Test_Results.html");
    EXPECT_NE(failed.find("<td style=\"color:red\">Fail</td>"), std::string::npos) << failed;
    const std::string log = GroundelGuiTest::FileText(folder / "without-results_Log.html");
    EXPECT_NE(log.find("(old):</td><td>0</td>"), std::string::npos) << "the log shows the missing results";
    EXPECT_NE(log.find("<font color=\"red\">FAIL"), std::string::npos) << log.substr(0, 3000);
}

// ---------------------------------------------------------------------------------------------
// 6. The strain unit chosen in the Units pane, with the mouse and the keys: the results
// report's principal strains stay in per cent under "[%]" (the analysis keeps them so), so the
// report reads the same before and after, and no column says one unit while showing another.

TEST_F(JourneyStrainUnit, ChoosingAStrainUnitLeavesThePerCentStrainsTrue)
{
    // The twin tunnels: no excavation, so the report shows principal strains.
    GroundelGuiTest::CProgramSession session("journey-strain-unit", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    Begin(session);
    CUser user;
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    AnalyseAndAcknowledge(session, user, "strain-unit-analysed");
    ASSERT_TRUE(doc->Data().ValidStrains()) << "the example needs principal strains";

    CResultsView* report = OpenResultsReport(session, user);
    ASSERT_NE(report, nullptr);
    const std::string before = ResultsText(report);
    const auto heading = before.find("Displacement Results - Displacement Lines");
    ASSERT_NE(heading, std::string::npos);
    const std::string lineTable = before.substr(heading, 2000);
    EXPECT_NE(lineTable.find("[%]"), std::string::npos) << lineTable;
    EXPECT_EQ(lineTable.find("[-]"), std::string::npos) << lineTable;

    // Units pane, Strain row: a click on its value, the next unit with the arrow key, Enter.
    const Tarvex::Data::CUnit& units = doc->ChartUnits();
    const int strainBefore = units.GetCurSel(Tarvex::dimStrain);
    session.Command(WxId(Groundel::Cmd::kDataUnits));
    PumpEvents({}, 400);
    auto* pane = dynamic_cast<CGroundelPaneModifyProperties*>(session.Frame()->Pane(1));
    ASSERT_NE(pane, nullptr);
    wxPropertyGrid* grid = pane->GetGrid();
    ASSERT_NE(grid, nullptr);
    wxPGProperty* strain = grid->GetPropertyByName("7");
    ASSERT_NE(strain, nullptr);
    grid->EnsureVisible(strain);
    PumpEvents({}, 200);
    const wxRect rect = grid->GetPropertyRect(strain, strain);
    const wxPoint value =
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, rect.y + rect.height / 2));
    user.Click(grid, value);
    PumpEvents({}, 200);
    user.Press(WXK_DOWN);
    user.Press(WXK_RETURN);
    PumpEvents({}, 600);
    JourneySnap(session.Frame(), "strain-unit-chosen");
    ASSERT_NE(doc->ChartUnits().GetCurSel(Tarvex::dimStrain), strainBefore) << "the keys chose another strain unit";

    // The report, rebuilt for the new units, says the same.
    report = OpenResultsReport(session, user);
    ASSERT_NE(report, nullptr);
    const std::string after = ResultsText(report);
    EXPECT_EQ(FirstDifference(before, after), "");
}
