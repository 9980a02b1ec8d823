// The text output report on the analysed station box: all input data and results in the
// drop-list frame, stripes and fully populated fields, the four exports, the input report in
// its own frame, and a report opened in automation.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/report/ResultsView.h"
#include "pellar/gui/frames/TvtViewGeo.h"
#include "tvutil/format/TvtFormat.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/Hint.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/PrintParameters.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WxPrompts.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/print.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextprint.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

using GroundelGuiTest::PumpEvents;
namespace fs = std::filesystem;

namespace
{
CResultsView* OpenReport(CGroundelDoc& doc, int code)
{
    doc.m_iOutputCode = code;
    const bool results = code == 36 || code >= 53;
    const int slot = Groundel::SlotOfView("CResultsView") + (results ? 1 : 0);
    return dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(doc, slot));
}

int ShadedRows(const std::string& markup)
{
    int shaded = 0;
    for (const auto& block : Tarvex::CTvtFormat::Parse(markup).blocks)
    {
        for (const auto& row : block.rows)
        {
            shaded += row.shaded ? 1 : 0;
        }
    }
    return shaded;
}
} // namespace

TEST(ResultsView, HintsRebuildOnlyTheReportsTheyConcern)
{
    const struct
    {
        long hint;
        int code;
        bool rebuilds;
    } cases[] = {
        {0, 61, true},     {35, 42, true},    {155, 39, true},   {1, 39, true},     {1, 40, false},
        {21, 47, true},    {21, 66, true},    {21, 64, false},   {23, 74, true},    {152, 53, true},
        {152, 96, true},   {152, 50, false},  {200090, 40, true}, {200090, 39, false}, {3908, 39, true},
        {3909, 80, true},  {3910, 45, true},  {31, 50, true},    {31, 61, false},   {99, 36, false},
        // Each displacement kind's own hint, and the utility strain options.
        {7, 42, true},     {9, 42, true},     {26, 48, true},    {7, 41, false},
        // A group is stale when one of its sections is; the whole report also after a run.
        {28, 36, true},    {28, 38, true},    {28, 53, false},   {152, 36, true},   {152, 38, false},
        {152, 53, true},   {1, 38, true},     {200090, 36, true},
        {Groundel::kHintAnalysisFinished, 36, true}, {Groundel::kHintAnalysisFinished, 53, true},
        {Groundel::kHintAnalysisFinished, 38, false}, {Groundel::kHintAnalysisFinished, 48, false},
        // A new file name: only what shows it (the titles, and the groups that hold them).
        {155, 53, false},  {155, 61, false},  {155, 40, false},  {155, 36, true},   {155, 38, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CResultsView::HintRebuilds(c.hint, c.code), c.rebuilds) << c.hint << " " << c.code;
    }
}

// Save As names the reports' tabs after the new file; the results report keeps its text and is
// not built again for it (a long one takes a while), while the titles show the new name, and a
// finished run still builds the results again.
TEST(ResultsView, SaveAsRetitlesTheResultsReportAndRebuildsOnlyTheTitles)
{
    GroundelGuiTest::CProgramSession program("report-save-as");
    CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(program);
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CResultsView* results = OpenReport(*doc, Groundel::Output::kAllResults);
    CResultsView* titles = OpenReport(*doc, 39);
    ASSERT_NE(results, nullptr);
    ASSERT_NE(titles, nullptr);
    PumpEvents({}, 300);
    const int builds = results->Builds();
    const wxString text = results->GetOutputWindow()->GetValue();
    ASSERT_NE(text.Find("Results"), wxNOT_FOUND);
    EXPECT_EQ(titles->GetOutputWindow()->GetValue().Find("renamed.gnd"), wxNOT_FOUND);
    const std::string label = results->GetFrame()->GetLabel().utf8_string();
    ASSERT_EQ(label.rfind("station-box.gnd : ", 0), 0u) << label;

    const fs::path renamed = program.Home() / "renamed.gnd";
    prompts.QueuePath(renamed.string());
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSaveAs));
    PumpEvents([&] { return !doc->SavePending(); }, 60000);
    PumpEvents({}, 200);
    ASSERT_EQ(doc->Files().CurrentFilePath(), renamed);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(results->Builds(), builds);
    EXPECT_TRUE(results->GetOutputWindow()->GetValue() == text);
    EXPECT_EQ(results->GetFrame()->GetLabel().utf8_string(), "renamed.gnd" + label.substr(label.find(" : ")));
    EXPECT_NE(titles->GetOutputWindow()->GetValue().Find("renamed.gnd"), wxNOT_FOUND);

    Tarvex::TvWin::CHint finished(Groundel::kHintAnalysisFinished);
    results->OnUpdate(nullptr, &finished);
    PumpEvents({}, 200);
    EXPECT_EQ(results->Builds(), builds + 1);
    EXPECT_TRUE(results->GetOutputWindow()->GetValue() == text);
    titles->CloseView();
    results->CloseView();
    PumpEvents({}, 200);
}

// The rows of a table stay one line each on paper, its last column too: a table wider than
// the page is made smaller, in whole points, and the page turned as far as its widest row
// needs; a report's other tables are made only as small as their own rows need.
TEST(ReportPrint, WideTablesKeepEachRowOnOneLine)
{
    struct SCase
    {
        const char* model;
        int code;
        int orientation;
    };
    const SCase cases[] = {
        {"twin-tunnels.gnd", 90, wxLANDSCAPE}, // Rail Tracks > Cant > Results: wider than a portrait page
        {"station-box.gnd", 90, wxLANDSCAPE},
        {"station-box.gnd", Groundel::Output::kAllResults, wxLANDSCAPE},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.code));
        GroundelGuiTest::CProgramSession program("report-print", GroundelGuiTest::ExampleModel(c.model));
        CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(program);
        ASSERT_NE(doc, nullptr);
        CMainFrame* frame = program.Frame();
        CResultsView* view = OpenReport(*doc, c.code);
        ASSERT_NE(view, nullptr);
        PumpEvents({}, 300);

        wxRichTextBuffer buffer;
        wxPrintDialogData paper;
        view->FillPrintBuffer(buffer, &paper.GetPrintData());
        auto* pages = new wxRichTextPrintout("Text Output");
        pages->SetRichTextBuffer(&buffer);
        auto* printed = new wxRichTextPrintout("Text Output");
        printed->SetRichTextBuffer(&buffer);
        auto* preview = new wxPrintPreview(pages, printed, &paper);
        ASSERT_TRUE(preview->IsOk());
        // The pages are laid out as the preview shows the first.
        auto* shown = new wxPreviewFrame(preview, frame, "Print Preview", wxDefaultPosition, wxSize(900, 700));
        shown->Initialize();
        shown->Show();
        PumpEvents({}, 400);
        GroundelGuiTest::SaveScreenshot(shown, "report-print-preview-" + std::to_string(&c - cases) + ".png");
        EXPECT_EQ(paper.GetPrintData().GetOrientation(), c.orientation);
        int rows = 0, wrapped = 0, largest = 0;
        for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
             node = node->GetNext())
        {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph || paragraph->GetChildCount() == 0)
                continue;
            const wxRichTextAttr& attr = paragraph->GetChildren().GetFirst()->GetData()->GetAttributes();
            if (attr.GetFontFaceName() != "DejaVu Sans Mono")
                continue; // prose wraps
            ++rows;
            const int lines = static_cast<int>(paragraph->GetLines().size());
            // Below a readable size the preview's pixels round each letter's width up by a fifth.
            wrapped += lines > 1 && attr.GetFontSize() >= 5 ? 1 : 0;
            largest = std::max(largest, attr.GetFontSize());
        }
        EXPECT_GT(rows, 10);
        EXPECT_EQ(wrapped, 0);
        // Readable: no table here is so wide that its rows need less than 8 of the body's 10 points,
        // beside the one of All Results that is.
        EXPECT_GE(largest, 8);
        shown->Destroy();
        PumpEvents({}, 100);
        view->CloseView();
        PumpEvents({}, 200);
    }
}

TEST(ResultsView, ReportOfAnAnalysedModelTogglesExportsAndRunsInAutomation)
{
    GroundelGuiTest::CProgramSession program("report");
    ASSERT_TRUE(program.Started());
    CGroundelApp* app = program.App();
    const fs::path& home = program.Home();
    CMainFrame* frame = program.Frame();
    frame->SetSize(1200, 800);
    PumpEvents({}, 600);
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    CResultsView* view = OpenReport(*doc, 36);
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 400);
    EXPECT_TRUE(view->IsResultsReport());
    // The window names the section's kind; the text it exports carries the one output title.
    EXPECT_EQ(view->ViewTitle(), "All Input Data & Results");
    EXPECT_EQ(view->GetOutputTitle(), "Text Output - Input Data");
    const std::string plain = view->GetOutput().utf8_string();
    EXPECT_NE(plain.find("<h1>Titles</h1>"), std::string::npos);
    EXPECT_NE(plain.find("<h1>Warnings</h1>"), std::string::npos);
    EXPECT_EQ(ShadedRows(plain), 0);
    ASSERT_NE(view->GetOutputWindow(), nullptr);
    EXPECT_NE(view->GetOutputWindow()->GetValue().Find("Job No.:"), wxNOT_FOUND);

    // The striping reaches the build (the sections here are unstriped by design).
    view->OnStripeyOutput();
    EXPECT_TRUE(view->IsUseAltBackColour());
    EXPECT_TRUE(view->Report().m_bUseAltBackColour);
    view->OnFullyPopulate();
    EXPECT_TRUE(view->Report().m_bFullyPopulate);
    view->OnQuickFontScale(CResultsView::kFirstScale + 5); // 120 %
    EXPECT_EQ(view->GetFontScale(), 120);
    view->OnQuickFontScale(CResultsView::kFirstScale + 4);
    GroundelGuiTest::SaveScreenshot(frame, "text-output-report.png");

    // The ribbon's "Quick Font" list shows the scale of the report in front, and its choice
    // scales that report.
    view->OnQuickFontScale(CResultsView::kFirstScale + 6); // 150 %
    EXPECT_EQ(frame->QuickFontPercent(), 150);
    {
        CResultsView* other = OpenReport(*doc, 39);
        ASSERT_NE(other, nullptr);
        PumpEvents({}, 300);
        other->Activate(true);
        EXPECT_EQ(frame->QuickFontPercent(), 100);
        wxCommandEvent quickFont(wxEVT_MENU, CResultsView::kQuickFont);
        quickFont.SetInt(70);
        frame->GetEventHandler()->ProcessEvent(quickFont);
        EXPECT_EQ(other->GetFontScale(), 70);
        EXPECT_EQ(view->GetFontScale(), 150);
        EXPECT_EQ(frame->QuickFontPercent(), 70);
        view->Activate(true);
        EXPECT_EQ(frame->QuickFontPercent(), 150);
        other->CloseView();
        PumpEvents({}, 200);
    }
    view->Activate(true);
    view->OnQuickFontScale(CResultsView::kFirstScale + 4);

    // Custom Font: the dialog starts from the report's font, the font chosen becomes the
    // report's, and Cancel keeps it.
    {
        using Tarvex::TvWin::CWxPrompts;
        const wxFont before = view->GetOutputWindow()->GetFont();
        Tarvex::TvWin::SFontChoice serif = CWxPrompts::FontChoiceOf(before);
        serif.face = "DejaVu Serif";
        serif.pointSize = 14;
        serif.italic = true;
        prompts.QueueFont(serif);
        prompts.QueueFont(std::nullopt);
        const auto custom = [&] {
            wxCommandEvent event(wxEVT_MENU, CResultsView::kCustom);
            view->GetFrame()->GetEventHandler()->ProcessEvent(event);
        };
        custom();
        ASSERT_FALSE(prompts.Records().empty());
        EXPECT_EQ(prompts.Records().back().kind, Tarvex::TvWin::SPromptRecord::Font);
        EXPECT_EQ(prompts.Records().back().initial, before.GetFaceName().utf8_string());
        const wxFont after = view->GetOutputWindow()->GetFont();
        EXPECT_EQ(after.GetFaceName(), "DejaVu Serif");
        EXPECT_EQ(after.GetPointSize(), 14);
        EXPECT_EQ(after.GetStyle(), wxFONTSTYLE_ITALIC);
        custom();
        EXPECT_EQ(prompts.PendingAnswers(), 0u);
        EXPECT_TRUE(view->GetOutputWindow()->GetFont() == after);
        view->GetOutputWindow()->SetFont(before);
        prompts.Clear();
    }

    // The Wizard has nothing to run here: enabled while the model is idle (asked of the main
    // frame, as the ribbon asks, while the report is in front).
    {
        const auto wizardEnabled = [&]
        {
            wxUpdateUIEvent update(CResultsView::kWizard);
            update.SetEventObject(frame);
            frame->ProcessWindowEvent(update);
            return update.GetSetEnabled() && update.GetEnabled();
        };
        EXPECT_TRUE(wizardEnabled());
        doc->Files().SetAnalysisRunning(true);
        EXPECT_FALSE(wizardEnabled());
        doc->Files().SetAnalysisRunning(false);
    }

    // Printing counts the report's print, and the calculation sheet when the text prints on one.
    for (const bool sheet : {false, true})
    {
        Tarvex::TvWin::ClearLoggedEvents();
        Tarvex::GetTextPrintParameters().SetSheet(sheet);
        CResultsView::LogPrintEvents();
        const auto events = Tarvex::TvWin::LoggedEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "print::report"), events.end());
        EXPECT_EQ(std::find(events.begin(), events.end(), "print_calc_sheet::text") != events.end(), sheet);
    }
    Tarvex::GetTextPrintParameters().SetSheet(false);

    const fs::path out = home / "export";
    fs::create_directories(out);
    for (const char* name : {"report.rtf", "report.html", "report.txt", "report.csv"})
    {
        EXPECT_TRUE(view->Export((out / name).string(), true)) << name;
        EXPECT_GT(fs::file_size(out / name), 100u) << name;
    }
    {
        std::ifstream html(out / "report.html");
        const std::string page((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
        // The page names the report it holds.
        EXPECT_NE(page.find("<title>All Input Data &amp; Results</title>"), std::string::npos);
    }
    // A path the automation cannot use: refused with no box; from the menus a box says why.
    EXPECT_FALSE(view->Export("relative.txt", true));
    EXPECT_FALSE(view->Export((out / "report.doc").string(), true));
    EXPECT_TRUE(prompts.Records().empty());
    prompts.QueuePath((out / "chosen.doc").string());
    EXPECT_FALSE(view->Export(std::string(), false));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_NE(prompts.MessageTexts()[0].find("unknown type"), std::string::npos);

    // The input report shows every stage and element: no lists to choose them.
    CResultsView* input = OpenReport(*doc, 38);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->IsResultsReport());
    EXPECT_EQ(input->Report().m_iStage, -1);
    EXPECT_EQ(input->Report().m_iElement, -1);
    EXPECT_EQ(input->GetOutput().utf8_string().find("<h1>Warnings</h1>"), std::string::npos);
    // Both reports' tabs name their document.
    EXPECT_EQ(input->GetFrame()->GetLabel(), doc->GetUserReadableName() + " : Text Output - Input");
    EXPECT_EQ(view->GetFrame()->GetLabel(), doc->GetUserReadableName() + " : All Input Data & Results");
    input->CloseView();
    view->CloseView();
    PumpEvents({}, 200);

    app->m_bAutomation = true;
    doc->m_iOutputStage = -1;
    doc->m_iOutputElement = -1;
    CResultsView* automated = OpenReport(*doc, 53);
    ASSERT_NE(automated, nullptr);
    EXPECT_TRUE(automated->Report().m_bFullyPopulate);
    EXPECT_EQ(automated->Report().m_iStage, -1);
    EXPECT_TRUE(automated->Export((out / "automation.csv").string(), true));
    automated->CloseView();
    app->m_bAutomation = false;
    PumpEvents({}, 200);

    // The output explorer chooses the section, then sends the command that opens the report.
    doc->m_iOutputCode = 36;
    wxCommandEvent open(wxEVT_MENU, Groundel::Cmd::WxId(Groundel::Cmd::kTextOutputResults));
    frame->GetEventHandler()->ProcessEvent(open);
    auto* opened = dynamic_cast<CResultsView*>(doc->Views().FindSlot(Groundel::SlotOfView("CResultsView") + 1));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Report().m_iItemCode, 36);
    opened->CloseView();
    PumpEvents({}, 200);

}

// Grid View shows the report as a grid: the first command opens one, a second refreshes that
// one, and once its tab is closed the command opens a new one.
TEST(ReportGridView, OpensOnceFollowsTheReportAndOpensAgainAfterItsTabCloses)
{
    GroundelGuiTest::CProgramSession program("report-grid");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    PumpEvents({}, 400);
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CResultsView* view = OpenReport(*doc, 39);
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 300);

    const auto gridView = [&]
    {
        wxCommandEvent command(wxEVT_MENU, CResultsView::kGridView);
        view->GetFrame()->GetEventHandler()->ProcessEvent(command);
        PumpEvents({}, 200);
        return view->GetGridView();
    };
    const auto cellsHold = [](const CTvtViewGridGeo& grid, const wxString& text)
    {
        const wxGrid* cells = grid.GetOutputWindow();
        for (int r = 0; cells && r < cells->GetNumberRows(); ++r)
        {
            for (int c = 0; c < cells->GetNumberCols(); ++c)
            {
                if (cells->GetCellValue(r, c) == text)
                {
                    return true;
                }
            }
        }
        return false;
    };

    CTvtViewGridGeo* grid = gridView();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRichView(), view);
    EXPECT_TRUE(cellsHold(*grid, "Job No.:"));
    wxWindow* gridFrame = grid->GetFrame();
    ASSERT_NE(gridFrame, nullptr);

    // The titles change: the same grid takes the report's new text.
    doc->Data().GetTitles().m_jobNumber = "GRID-42";
    Tarvex::TvWin::CHint hint(Groundel::kHintTitles);
    view->OnUpdate(nullptr, &hint);
    EXPECT_EQ(gridView(), grid);
    EXPECT_EQ(grid->GetFrame(), gridFrame);
    EXPECT_TRUE(cellsHold(*grid, "GRID-42"));

    gridFrame->Close(true);
    PumpEvents([&] { return view->GetGridView() == nullptr; }, 2000);
    EXPECT_EQ(view->GetGridView(), nullptr);
    CTvtViewGridGeo* again = gridView();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRichView(), view);
    EXPECT_TRUE(cellsHold(*again, "GRID-42"));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    view->CloseView();
    PumpEvents({}, 200);
}
