// A journey through the result windows of the station box: analysed, with its plan, charts and
// report open; an edit in a table that invalidates the results asks once, closes every window
// that showed them (and asks nothing about saving); a new analysis shows contours in the plan
// that stayed open. Pictures in <build>/screenshots/results-journey-*.png.

#include "groundel/testsupport/JourneySupport.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/core/tables/TableDispLines.h"
#include "groundel/core/tables/TableGenericUtilities.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <wx/settings.h>

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/print.h>
#include <wx/toplevel.h>

namespace ResultWindowsJourneyTest
{
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;
using Groundel::Cmd::WxId;

constexpr const char* kInvalidate =
    "This change will invalidate your results so they will be deleted.\n\nWindows which rely on results will be closed.";

class ResultWindowsJourney : public GroundelJourney::CScriptedJourneyTest {};

// Their own suites, so that each runs in a process of its own.
class ResultWindowsJourneyFirstRun : public ResultWindowsJourney {};
class ResultWindowsJourneyPrint : public ResultWindowsJourney {};
class BuildingWizardJourney : public ResultWindowsJourney {};
class AllResultsReportJourney : public ResultWindowsJourney {};

void ResultsSnap(wxWindow* window, const std::string& step)
{
    GroundelJourney::Snap(window, "results-journey-" + step);
}

// Analyse from the ribbon, wait for the run, then OK with the mouse.
void Analyse(GroundelGuiTest::CProgramSession& session, CUser& user, const std::string& step)
{
    GroundelJourney::AnalyseAndClickOk(session, user, [&] { ResultsSnap(session.Frame(), step); });
}

// The results report, double-clicked in the output explorer ("All Results").
void OpenResultsReport(GroundelGuiTest::CProgramSession& session, CUser& user)
{
    GroundelJourney::DoubleClickExplorerItem(user, session.Frame()->OutputExplorer(), 53);
}

// The result windows open on the document: charts and the results report.
int ResultWindowsOpen(CGroundelDoc* doc)
{
    int open = 0;
    for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
    {
        open += dynamic_cast<CViewGroundelResultsChart*>(view) != nullptr ? 1 : 0;
        auto* report = dynamic_cast<CResultsView*>(view);
        open += report && report->GetFrame() && report->GetFrame()->GetLabel().EndsWith("Text Output - Results") ? 1 : 0;
    }
    return open;
}

// The plan's caption once it has been brought to the front and drawn again.
std::string PlanCaption(AreaPlot* plan, wxWindow* frame, const std::string& step)
{
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(plan->GetFrame()))
    {
        child->Activate();
        PumpEvents({}, 300);
    }
    plan->Canvas()->Refresh();
    plan->Canvas()->Update();
    ResultsSnap(frame, step);
    return plan->Caption();
}

TEST_F(ResultWindowsJourney, AnInvalidatingEditAsksOnceClosesResultWindowsAndANewRunContoursTheOpenPlan)
{
    GroundelGuiTest::CProgramSession session("results-journey");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts& prompts = m_prompts;
    CUser user;
    CMainFrame* frame = session.Frame();
    Analyse(session, user, "analysed");

    session.Command(WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    AreaPlot* plan = GroundelJourney::ViewOf<AreaPlot>(doc, "AreaPlot");
    ASSERT_NE(plan, nullptr);
    EXPECT_NE(PlanCaption(plan, frame, "plan").find("Contours"), std::string::npos) << plan->Caption();

    for (const int code : {103, 104, 121})
    {
        EXPECT_TRUE(frame->OpenChartView(code, 0)) << code;
        PumpEvents({}, 400);
        ResultsSnap(frame, "chart-" + std::to_string(code));
    }
    OpenResultsReport(session, user);
    ASSERT_EQ(ResultWindowsOpen(doc), 4) << "three charts and the results report";
    ResultsSnap(frame, "charts-open");

    // A new number of intervals for the first displacement line, typed into its cell: OK to
    // the question about the results, and nothing more is asked.
    using Lines = Groundel::Tables::CTableDisplacementLines;
    const std::size_t asked = prompts.MessageTexts().size();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    auto* lines = GroundelGuiTest::OpenTableByCommand(session, 3888, "CTableDisplacementLines");
    ASSERT_NE(lines, nullptr);
    const int row = lines->Table()->HeaderRows();
    user.ClickCell(lines->Grid(), row, Lines::kName);
    user.ClickCell(lines->Grid(), row, Lines::kIntervals);
    user.Type("7");
    user.Press(WXK_RETURN);
    PumpEvents({}, 800);
    ResultsSnap(frame, "edited");
    const std::vector<std::string> texts = prompts.MessageTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(asked), texts.end()),
              std::vector<std::string>{kInvalidate});
    ASSERT_EQ(session.Doc(), doc) << "the document stays open";
    EXPECT_FALSE(doc->Data().ResultsExist(-1));
    EXPECT_EQ(ResultWindowsOpen(doc), 0) << "every window showing results closed";
    ASSERT_EQ(GroundelJourney::ViewOf<AreaPlot>(doc, "AreaPlot"), plan) << "the plan stays open";
    EXPECT_EQ(PlanCaption(plan, frame, "plan-without-results").find("Contours"), std::string::npos)
        << plan->Caption();

    // Analysed again: the plan, brought to the front, shows the new contours without being
    // asked.
    Analyse(session, user, "analysed-again");
    dynamic_cast<wxAuiMDIChildFrame*>(plan->GetFrame())->Activate();
    PumpEvents({}, 600);
    ResultsSnap(frame, "plan-analysed-again");
    EXPECT_NE(plan->Caption().find("Contours"), std::string::npos) << plan->Caption();
    doc->Modify(false);
}

// The plan opened before the model has results: the first analysis contours it at once.
TEST_F(ResultWindowsJourneyFirstRun, APlanOpenedBeforeTheFirstAnalysisShowsItsContours)
{
    GroundelGuiTest::CProgramSession session("results-journey-first");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    CMainFrame* frame = session.Frame();
    ASSERT_FALSE(doc->Data().ResultsExist(-1));

    session.Command(WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    AreaPlot* plan = GroundelJourney::ViewOf<AreaPlot>(doc, "AreaPlot");
    ASSERT_NE(plan, nullptr);
    ResultsSnap(frame, "first-plan");
    Analyse(session, user, "first-analysed");
    dynamic_cast<wxAuiMDIChildFrame*>(plan->GetFrame())->Activate();
    PumpEvents({}, 600);
    ResultsSnap(frame, "first-plan-analysed");
    EXPECT_NE(plan->Caption().find("Contours"), std::string::npos) << plan->Caption();
    doc->Modify(false);
}

// The print preview on the screen, or null.
wxPreviewFrame* PreviewShown()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window); preview && preview->IsShown())
        {
            return preview;
        }
    }
    return nullptr;
}

// Sends the ribbon's Print Preview with the view's tab in front; the preview it opened (its
// picture saved), closed again. False when none opened. Every preview is named after the
// window it shows, whatever kind of view that is.
bool RibbonPreviewOf(wxView* view, CMainFrame* frame, const std::string& step)
{
    auto* tab = dynamic_cast<wxTopLevelWindow*>(view->GetFrame());
    const wxString tabTitle = tab ? tab->GetTitle() : wxString();
    EXPECT_FALSE(tabTitle.empty()) << step;
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
    {
        child->Activate();
    }
    PumpEvents({}, 300);
    wxUpdateUIEvent enabled(WxId(Groundel::Cmd::kFilePrintPreviewTabbed));
    frame->ProcessWindowEvent(enabled);
    EXPECT_TRUE(!enabled.GetSetEnabled() || enabled.GetEnabled()) << step << ": the ribbon's Print Preview is enabled";
    wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kFilePrintPreviewTabbed));
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    PumpEvents([] { return PreviewShown() != nullptr; }, 3000);
    wxPreviewFrame* preview = PreviewShown();
    if (!preview)
    {
        return false;
    }
    // The 3D page renders its picture off screen first: time for it to show in the picture.
    PumpEvents({}, 1500);
    EXPECT_EQ(preview->GetTitle(), tabTitle + " - Print Preview") << step;
    GroundelJourney::SaveScreen("results-journey-" + step + ".png");
    preview->Close(true);
    PumpEvents([] { return PreviewShown() == nullptr; }, 3000);
    return true;
}

// The ribbon's Print Preview acts on the chart in front, as on the plan.
TEST_F(ResultWindowsJourneyPrint, RibbonPrintPreviewShowsTheChartOrPlanInFront)
{
    GroundelGuiTest::CProgramSession session("results-journey-print");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    CMainFrame* frame = session.Frame();
    Analyse(session, user, "print-analysed");

    ASSERT_TRUE(frame->OpenChartView(103, 0));
    PumpEvents({}, 600);
    auto* chart = dynamic_cast<CViewGroundelResultsChart*>(
        doc->Views().FindTitle("Displacement Line - Displacement Chart", true));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(RibbonPreviewOf(chart, frame, "chart-preview")) << "the chart's preview opens";

    session.Command(WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    AreaPlot* plan = GroundelJourney::ViewOf<AreaPlot>(doc, "AreaPlot");
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(RibbonPreviewOf(plan, frame, "plan-preview")) << "the plan's preview opens";

    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    wxView* view3d = nullptr;
    for (wxView* v : doc->GetViewsVector())
    {
        if (dynamic_cast<C3DGraphics*>(v))
        {
            view3d = v;
        }
    }
    ASSERT_NE(view3d, nullptr);
    EXPECT_TRUE(RibbonPreviewOf(view3d, frame, "3d-preview")) << "the 3D view's preview opens";

    // The text output's preview too, and it stays whole when its tab goes first.
    auto* report = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(report, nullptr);
    PumpEvents({}, 600);
    EXPECT_TRUE(RibbonPreviewOf(report, frame, "report-preview")) << "the report's preview opens";
    wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kFilePrintPreview));
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    PumpEvents([] { return PreviewShown() != nullptr; }, 3000);
    wxPreviewFrame* preview = PreviewShown();
    ASSERT_NE(preview, nullptr) << "the menu's Print Preview opens it as well";
    report->GetFrame()->Close(true);
    PumpEvents({}, 400);
    // A new size lays the page out and draws it again, from the preview's own text.
    preview->SetSize(wxSize(820, 640));
    preview->Refresh();
    PumpEvents({}, 400);
    GroundelJourney::SaveScreen("results-journey-report-preview-after-close.png");
    preview->Close(true);
    PumpEvents([] { return PreviewShown() == nullptr; }, 3000);
    doc->Modify(false);
}

// Ctrl+W in a cell of the table: whether the record dialog came up. The user closes it with
// Escape.
bool WizardOpensAndEscapes(CUser& user, Groundel::Tables::CTableGridView* table, const std::string& step)
{
    // A click into the current cell opens its editor once the double-click time is over:
    // Ctrl+W comes from there. The second click waits past that time, or the two would be a
    // double click, which opens the record dialog itself.
    user.ClickCell(table->Grid(), table->Table()->HeaderRows(), 1);
    const int doubleClick = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, table->Grid());
    PumpEvents({}, (doubleClick > 0 ? doubleClick : 500) + 200);
    user.ClickCell(table->Grid(), table->Table()->HeaderRows(), 1);
    PumpEvents([&] { return table->Grid()->IsCellEditControlEnabled(); }, 3000);
    bool shown = false;
    GroundelGuiTest::WhenDialogShown<wxDialog>(
        [&](wxDialog& dialog)
        {
            shown = true;
            GroundelJourney::SaveScreen("results-journey-" + step + ".png");
            dialog.SetFocus();
            user.Press(WXK_ESCAPE);
            EXPECT_FALSE(dialog.IsShown()) << step << ": Escape closes the record dialog";
            if (dialog.IsModal())
            {
                dialog.EndModal(wxID_CANCEL);
            }
        });
    user.Press('W', wxMOD_CONTROL);
    PumpEvents([&] { return shown; }, 3000);
    PumpEvents({}, 400);
    return shown;
}

// The record Wizard of both building tables, opened with Ctrl+W from a cell and left with
// Escape, opens again as often as asked.
TEST_F(BuildingWizardJourney, CtrlWOpensTheRecordDialogAgainAfterEscape)
{
    GroundelGuiTest::CProgramSession session("results-journey-wizard");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    for (const auto& [command, viewClass] :
         {std::pair{31798, "CTableSpecificBuildings"}, std::pair{31800, "CTableGenericBuildings"}})
    {
        auto* table = GroundelGuiTest::OpenTableByCommand(session, command, viewClass);
        ASSERT_NE(table, nullptr) << viewClass;
        for (int time = 1; time <= 3; ++time)
        {
            if (time == 2)
            {
                // The table's context menu, opened and left, takes no key from the table.
                const auto [cellWindow, cell] = CUser::CellCentre(table->Grid(), table->Table()->HeaderRows(), 1);
                user.RightClickAndDismiss(cellWindow, cell);
            }
            EXPECT_TRUE(WizardOpensAndEscapes(user, table, std::string("wizard-") + viewClass + std::to_string(time)))
                << viewClass << ": Ctrl+W number " << time;
        }
    }
    doc->Modify(false);
}

// The report of all input data and results of an analysed model: an edit in the generic
// utilities table closes it with the other result windows; opened again after the next run it
// shows the value typed, and opened once more while open it is built afresh.
TEST_F(AllResultsReportJourney, TheWholeReportFollowsARunAndATableEdit)
{
    GroundelGuiTest::CProgramSession session("all-results-journey");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    CUser user;
    CMainFrame* frame = session.Frame();
    ASSERT_GE(doc->Data().NumGenericUtilities(), 1);
    const auto wholeReport = [doc]() -> CResultsView*
    {
        for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
        {
            if (auto* report = dynamic_cast<CResultsView*>(view); report && report->Report().m_iItemCode == 36)
            {
                return report;
            }
        }
        return nullptr;
    };
    const auto openWholeReport = [&]
    {
        GroundelJourney::DoubleClickExplorerItem(user, frame->OutputExplorer(), 36);
        PumpEvents([&] { return wholeReport() != nullptr; }, 5000);
        PumpEvents({}, 300);
        return wholeReport();
    };
    constexpr const char* kResultsHeading = "Generic Utility Damage Results - Maximum Values";

    Analyse(session, user, "whole-analysed");
    CResultsView* report = openWholeReport();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report->OutputMarkup().find(kResultsHeading), std::string::npos);

    // The first generic utility's transect interval, typed into its cell; OK to the question.
    const CGenericUtility& utility = doc->Data().GetGenericUtility(1);
    const double typed = utility.GetInterval() + 1.25;
    const std::string typedText = fmt::format("{:.2f}", typed);
    const std::string typedCell = fmt::format(">{:.5f}<", typed);
    // The utility's row of the input table (its name, then input cells), as the report has it.
    const auto inputRow = [name = ">" + utility.GetName() + "</td><td f=\"0x400000\">"](const std::string& markup)
    {
        const std::size_t at = markup.find(name);
        return at == std::string::npos ? std::string() : markup.substr(at, markup.find("</tr>", at) - at);
    };
    ASSERT_FALSE(inputRow(report->OutputMarkup()).empty());
    ASSERT_EQ(inputRow(report->OutputMarkup()).find(typedCell), std::string::npos);
    m_prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    using Utilities = Groundel::Tables::CTableGenericUtilities;
    auto* utilities = GroundelGuiTest::OpenTableByCommand(session, 31729, "CTableGenericUtilities");
    ASSERT_NE(utilities, nullptr);
    const int row = utilities->Table()->HeaderRows();
    user.ClickCell(utilities->Grid(), row, Utilities::kName);
    user.ClickCell(utilities->Grid(), row, Utilities::kInterval);
    user.Type(typedText);
    user.Press(WXK_RETURN);
    PumpEvents({}, 800);
    ResultsSnap(frame, "whole-edited");
    ASSERT_FALSE(doc->Data().ResultsExist(-1));
    EXPECT_DOUBLE_EQ(doc->Data().GetGenericUtility(1).GetInterval(), typed);
    EXPECT_EQ(wholeReport(), nullptr) << "the report relied on the results and is closed";

    Analyse(session, user, "whole-analysed-again");
    report = openWholeReport();
    ASSERT_NE(report, nullptr);
    ResultsSnap(frame, "whole-reopened");
    EXPECT_NE(inputRow(report->OutputMarkup()).find(typedCell), std::string::npos)
        << "the interval typed: " << inputRow(report->OutputMarkup());
    EXPECT_NE(report->OutputMarkup().find(kResultsHeading), std::string::npos);

    // Opened again while open: the same window, built again.
    report->SetOutputMarkup({});
    EXPECT_EQ(openWholeReport(), report);
    EXPECT_NE(inputRow(report->OutputMarkup()).find(typedCell), std::string::npos);
    doc->Modify(false);
}

} // namespace ResultWindowsJourneyTest
