// The all-results report of a large analysed model in its window: it opens with its whole text
// after the preparing dialog has shown the build's progress, its markup never held whole.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "tvutil/format/TvtExport.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/TvtTextBox.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using GroundelGuiTest::PumpEvents;

namespace
{
// The same markup held whole, laid out into the styled box as a report of the usual size is.
class CHeldText : public Tarvex::CTvtView
{
public:
    explicit CHeldText(std::string markup) : m_markup(std::move(markup)) {}
    wxString WindowTitle() const override { return "Held"; }

protected:
    void ProduceOutput() override { SetOutputMarkup(m_markup); }

private:
    std::string m_markup;
};

std::string Pasted()
{
    wxTextDataObject pasted;
    if (!wxTheClipboard->Open())
        return "(no clipboard)";
    const bool got = wxTheClipboard->GetData(pasted);
    wxTheClipboard->Close();
    return got ? pasted.GetText().utf8_string() : "(nothing pasted)";
}
} // namespace

TEST(LargeReportWindow, AllResultsOfManyUtilitiesOpenWithTheirWholeText)
{
    GroundelGuiTest::CProgramSession program("large-report");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->Data() = Groundel::Report::Testing::LargeReportModel(300, false);
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    doc->m_iOutputCode = 53;
    auto* view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView") + 1));
    ASSERT_NE(view, nullptr);
    // A long text reaches the window as it is built, a table at a time; the view keeps none of
    // its markup, which it writes again when asked for.
    EXPECT_FALSE(view->OutputPending());
    EXPECT_TRUE(view->OutputStreamed());
    EXPECT_TRUE(view->OutputMarkup().empty());
    PumpEvents({}, 100);
    EXPECT_TRUE(prompts.MessageTexts().empty()); // the base model alone: no long-output question
    const int rows = view->Report().CountRows();
    EXPECT_GE(rows, Groundel::Report::kPreparingDialogRows); // so the build showed its progress
    EXPECT_GE(rows, CResultsView::kStreamedRows);

    // The build went to its end: the last utility's rows are there, in the markup and in the
    // window, which holds every line of the text export but the headings' underlines.
    const std::string markup = view->WholeOutput();
    EXPECT_NE(markup.find("Water main 300"), std::string::npos);
    Tarvex::CTvtTextBox* text = view->GetOutputWindow();
    ASSERT_NE(text, nullptr);
    // Shown in the compact box, which holds the text once and draws the lines on screen.
    ASSERT_TRUE(text->ShowsLazy());
    Tarvex::CTvtLazyText* lazy = text->Lazy();
    const std::string laidOut = Tarvex::ExportTvtMarkup(markup, Tarvex::ETvtExportFormat::Text);
    auto count = [](const std::string& in, const std::string& what)
    {
        long n = 0;
        for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1))
        {
            ++n;
        }
        return n;
    };
    const long underlines = count(markup, "<h1>") + count(markup, "<h2>");
    EXPECT_EQ(text->GetNumberOfLines(), count(laidOut, "\n") - underlines + 1); // and the empty last line
    EXPECT_NE(text->GetValue().Find("Water main 300"), wxNOT_FOUND);
    // No preparing dialog is left behind, and the other windows take input again.
    for (wxWindow* top : wxTopLevelWindows)
    {
        EXPECT_NE(top->GetLabel(), "Preparing Text Output");
    }
    EXPECT_TRUE(frame->IsEnabled());

    // Striped, the text reaches the window in many pieces, each styled as it comes: every
    // shaded row and only those carry the stripe, on both sides of every piece's end.
    view->OnStripeyOutput();
    view->OnStripeyOutput();
    view->OnStripeyOutput();
    ASSERT_TRUE(view->OutputStreamed());
    struct SShading : Tarvex::ITvtLaidOutReader
    {
        std::vector<bool> lines; // one per line of the window
        void Block(const Tarvex::STvtBlock&) override { lines.push_back(false); }
        void Row(const Tarvex::STvtRow& row, const std::vector<int>&) override { lines.push_back(row.shaded); }
    } shading;
    const std::string striped = view->WholeOutput();
    Tarvex::ReadTvtLaidOut(striped, shading);
    ASSERT_EQ(static_cast<long>(shading.lines.size()) + 1, text->GetNumberOfLines());
    ASSERT_GT(striped.size(), 1000000u); // many pieces
    const wxColour stripe(232, 232, 240);
    long shaded = 0;
    for (std::size_t line = 0; line < shading.lines.size(); ++line)
    {
        const bool striped = lazy->LookAt(lazy->Lines().LineStart(line)).back == stripe;
        ASSERT_EQ(striped, shading.lines[line]) << "line " << line;
        shaded += striped ? 1 : 0;
    }
    EXPECT_GT(shaded, 1000);
    GroundelGuiTest::SaveScreenshot(frame, "large-report.png");

    // The compact box shows the very text that the styled box shows of the markup held whole.
    const std::string shown = text->GetValue().utf8_string();
    {
        auto* other = new wxFrame(nullptr, wxID_ANY, "Held", wxPoint(0, 0), wxSize(400, 300));
        CHeldText held(striped);
        held.CreateOutputWindow(other);
        held.RecreateOutputView();
        PumpEvents([&held] { return !held.OutputPending(); }, 60000);
        ASSERT_FALSE(held.GetOutputWindow()->ShowsLazy());
        EXPECT_TRUE(held.GetOutputWindow()->GetValue().utf8_string() == shown) << shown.size() << " bytes shown";
        other->Destroy();
    }
    // A selection made either way copies exactly the text it covers, and every character of a
    // line on screen is found again where it is drawn.
    const std::size_t from = shown.find("Water main 300");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = shown.find('\n', from + 3000);
    lazy->SetSelection(to, from);
    lazy->Copy();
    EXPECT_EQ(Pasted(), shown.substr(from, to - from));
    lazy->ShowPosition(from);
    const std::size_t line = lazy->Lines().LineOf(from);
    for (std::size_t at = lazy->Lines().LineStart(line); at < lazy->Lines().LineEnd(line); at = lazy->Lines().NextChar(at))
    {
        ASSERT_EQ(lazy->PositionAt(lazy->PointOf(at) + wxPoint(1, 1)), at);
    }
    // With the keyboard: the caret to the line's start, Shift+End, then Ctrl+C. A real click
    // gives the view the keyboard whichever window of the program held it before.
    wxGetTopLevelParent(lazy)->Raise();
    PumpEvents({}, 100);
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(lazy->ClientToScreen(lazy->PointOf(lazy->Lines().LineStart(line)) + wxPoint(2, 2)));
        mouse.MouseClick();
    }
    lazy->SetFocus();
    PumpEvents([&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(lazy); }, 3000);
    ASSERT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(lazy)) << "the view holds the keyboard";
    lazy->SetSelection(lazy->Lines().LineStart(line), lazy->Lines().LineStart(line));
    PumpEvents({}, 100);
    {
        wxUIActionSimulator keys;
        keys.Char(WXK_END, wxMOD_SHIFT);
        keys.Char('c', wxMOD_CONTROL);
    }
    PumpEvents({}, 200);
    EXPECT_EQ(Pasted(), std::string(lazy->Lines().Line(line)));
    // Another text size lays it out again: built again, as nothing of it is held.
    const int lines = text->GetNumberOfLines();
    const int points = lazy->LookAt(0).font.GetPointSize();
    view->SetFontScale(150);
    EXPECT_TRUE(view->OutputStreamed());
    EXPECT_EQ(text->GetNumberOfLines(), lines);
    EXPECT_GT(lazy->LookAt(0).font.GetPointSize(), points);
    view->SetFontScale(100);
    // Printed, the text is built again into the pages: every line is there.
    {
        wxRichTextBuffer pages;
        view->FillPrintBuffer(pages);
        EXPECT_EQ(static_cast<long>(pages.GetChildCount()), text->GetNumberOfLines());
        EXPECT_NE(pages.GetText().Find("Water main 300"), wxNOT_FOUND);
    }

    // Exported from the window, a long text goes to its file away from the window's thread:
    // the export window shows while the others wait, then the file holds the whole text. A
    // report closed while it is written leaves the file whole or as it was.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("large-report-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path target = dir / "report.txt";
    const auto read = [&]
    {
        std::ifstream in(target, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto exportWindow = []
    {
        return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                           [](wxWindow* top) { return top->GetLabel() == "Exporting Text Output"; });
    };
    ASSERT_TRUE(view->OutputStreamed());
    ASSERT_TRUE(view->Export(target.string(), false));
    EXPECT_TRUE(view->ExportPending());
    EXPECT_TRUE(exportWindow());
    EXPECT_FALSE(frame->IsEnabled());
    // The text is built again from the document meanwhile: nothing may change it.
    EXPECT_TRUE(doc->ModelBusy());
    EXPECT_FALSE(doc->StartAnalysis());
    PumpEvents([view] { return !view->ExportPending(); }, 60000);
    ASSERT_FALSE(view->ExportPending());
    EXPECT_FALSE(doc->ModelBusy());
    EXPECT_EQ(read(), Tarvex::ExportTvtMarkup(striped, Tarvex::ETvtExportFormat::Text));
    // Written again, the markup is that of a build held whole; every format's file is as the
    // export of that markup writes it.
    {
        Groundel::Report::CResultsReport held(view->Report());
        held.SetProgress({});
        ASSERT_TRUE(held.BuildOutput());
        EXPECT_TRUE(held.Output() == striped) << held.Output().size() << " bytes, not " << striped.size();
        for (const char* name : {"report.rtf", "report.html", "report.csv", "report.txt"})
        {
            const std::filesystem::path file = dir / name;
            ASSERT_TRUE(view->Export(file.string(), true)) << name;
            std::ifstream in(file, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) ==
                        Tarvex::ExportTvtMarkup(held.Output(), Tarvex::TvtExportFormatOf(file), view->ExportTitle().utf8_string()))
                << name;
            if (file != target)
                std::filesystem::remove(file);
        }
    }
    PumpEvents({}, 100);
    EXPECT_FALSE(exportWindow());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(prompts.MessageTexts().empty());
    const std::string whole = read();
    // Cancel in the export window leaves the old file, and nothing is told.
    std::ofstream(target, std::ios::trunc) << "old";
    ASSERT_TRUE(view->Export(target.string(), false));
    for (wxWindow* top : wxTopLevelWindows)
    {
        if (top->GetLabel() == "Exporting Text Output")
        {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(top->FindWindow(wxID_CANCEL));
            top->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
        }
    }
    PumpEvents([view] { return !view->ExportPending(); }, 60000);
    EXPECT_EQ(read(), "old");
    PumpEvents({}, 100);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(frame->IsEnabled());
    ASSERT_TRUE(view->Export(target.string(), false));

    // A closed report's text box, which goes a turn of the event loop later, is emptied at
    // once rather than laid out line by line for nothing.
    wxWeakRef<Tarvex::CTvtTextBox> closing(text);
    view->CloseView();
    if (closing)
    {
        EXPECT_TRUE(closing->IsEmpty());
    }
    PumpEvents({}, 200);
    const std::string after = read();
    EXPECT_TRUE(after == "old" || after == whole) << after.size() << " bytes of " << whole.size();
    EXPECT_FALSE(exportWindow());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // Opened for a client's export, the report is built straight into the file: the window,
    // which nobody sees before it closes, is never filled.
    doc->m_bOutputForClient = true;
    auto* client = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView") + 1));
    doc->m_bOutputForClient = false;
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->OutputStreamed());
    ASSERT_NE(client->GetOutputWindow(), nullptr);
    EXPECT_TRUE(client->GetOutputWindow()->IsEmpty());
    ASSERT_TRUE(client->Export(target.string(), true));
    EXPECT_TRUE(read() == Tarvex::ExportTvtMarkup(client->WholeOutput(), Tarvex::ETvtExportFormat::Text));
    EXPECT_NE(read().find("Water main 300"), std::string::npos);
    client->CloseView();
    PumpEvents({}, 200);
    std::filesystem::remove_all(dir);
}

// A report that goes while a mouse button is still held in its text (closed from the keyboard,
// or by the program) lets the mouse go: the toolkit holds the window that took the mouse, and
// its going unannounced raised an assertion and left the mouse to a window that was no more.
TEST(LargeReportWindow, ATextThatGoesWhileTheMouseIsHeldInItLetsTheMouseGo)
{
    GroundelGuiTest::CProgramSession program("large-report-capture");
    ASSERT_TRUE(program.Started());
    GroundelJourney::CAssertionWatch asserts;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Report", wxPoint(0, 0), wxSize(400, 300));
    auto* box = new Tarvex::CTvtTextBox(frame);
    box->ShowLazy(true);
    Tarvex::CTvtLazyText* lazy = box->Lazy();
    lazy->Append("Row one\nRow two\n", 0);
    lazy->Appended();
    frame->Show();
    PumpEvents({}, 100);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(lazy);
    down.SetPosition(wxPoint(10, 5));
    down.SetLeftDown(true);
    lazy->GetEventHandler()->ProcessEvent(down);
    ASSERT_TRUE(lazy->HasCapture());
    box->Destroy();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_TRUE(GroundelJourney::CAssertionWatch::Raised().empty());
    frame->Destroy();
    PumpEvents({}, 100);
}
