// A report's Print Preview: the pages it shows are the ones the rich-text printout lays out,
// laid out beforehand; a long report shows how far the layout is with a Cancel, and a Cancel
// leaves no preview, no progress window and the program's windows taking input again. A closed
// preview's text is freed away from the window's thread.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/TextPages.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/print.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextprint.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using GroundelGuiTest::PumpEvents;

namespace
{
CResultsView* OpenResults(CGroundelDoc& doc, int code)
{
    doc.m_iOutputCode = code;
    return dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(doc, Groundel::SlotOfView("CResultsView") + 1));
}

// The whole report of every stage, its text made; null when it did not open.
CResultsView* OpenWholeReport(CGroundelDoc& doc)
{
    doc.m_iOutputStage = -1;
    CResultsView* view = OpenResults(doc, 53);
    if (view)
        PumpEvents([view] { return !view->OutputPending(); }, 60000);
    return view;
}

wxPreviewFrame* ShownPreview()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* preview = wxDynamicCast(top, wxPreviewFrame); preview && preview->IsShown())
            return preview;
    return nullptr;
}

// Which thread freed a paragraph.
struct SFreedOn
{
    std::mutex mutex;
    std::optional<std::thread::id> thread;
};

class CNotedParagraph : public wxRichTextParagraph
{
public:
    CNotedParagraph(wxRichTextObject* parent, std::shared_ptr<SFreedOn> note)
        : wxRichTextParagraph(parent), m_note(std::move(note))
    {
    }
    ~CNotedParagraph() override
    {
        std::lock_guard<std::mutex> lock(m_note->mutex);
        m_note->thread = std::this_thread::get_id();
    }

private:
    std::shared_ptr<SFreedOn> m_note;
};

wxWindow* ProgressWindow()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (top->GetLabel() == "Preparing Print Preview" && !wxPendingDelete.Member(top))
            return top;
    return nullptr;
}
} // namespace

TEST(ReportPrintPreview, ShowsThePagesThePrintoutLaysOut)
{
    GroundelGuiTest::CProgramSession program("report-preview", GroundelGuiTest::ExampleModel("station-box.gnd"));
    CGroundelDoc* doc = GroundelGuiTest::SolvedDocument(program);
    ASSERT_NE(doc, nullptr);
    CResultsView* view = OpenResults(*doc, Groundel::Output::kAllResults);
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 300);

    // The preview as it was made before: the whole text laid out when its first page is drawn.
    wxRichTextBuffer buffer;
    wxPrintDialogData paper;
    view->FillPrintBuffer(buffer, &paper.GetPrintData());
    auto* plain = new wxRichTextPrintout("Text Output");
    plain->SetRichTextBuffer(&buffer);
    auto* before = new wxPrintPreview(plain, nullptr, &paper);
    ASSERT_TRUE(before->IsOk());
    auto* beforeFrame = new wxPreviewFrame(before, program.Frame(), "Before", wxDefaultPosition, wxSize(900, 700));
    beforeFrame->Initialize();
    beforeFrame->Show();
    PumpEvents({}, 300);
    const int expected = before->GetMaxPage();
    beforeFrame->Close(true);
    PumpEvents({}, 200);
    ASSERT_GT(expected, 1);

    view->OnFilePrintPreview();
    PumpEvents({}, 300);
    wxPreviewFrame* shown = ShownPreview();
    ASSERT_NE(shown, nullptr);
    wxPrintPreviewBase* preview = shown->GetControlBar()->GetPrintPreview();
    auto* pages = dynamic_cast<Tarvex::TvWin::CPreparedTextPrintout*>(preview->GetPrintout());
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->ShowsPreparedPages()) << "the pages laid out beforehand are the preview's";
    EXPECT_EQ(preview->GetMaxPage(), expected);
    EXPECT_EQ(ProgressWindow(), nullptr); // a short report: no progress window came
    GroundelGuiTest::SaveScreenshot(shown, "report-print-preview-prepared.png");
    // The text of a long report took more than a second to free: a closed preview's text is
    // freed away from the window's thread.
    auto freed = std::make_shared<SFreedOn>();
    pages->GetRichTextBuffer()->AppendChild(new CNotedParagraph(pages->GetRichTextBuffer(), freed));
    shown->Close(true);
    PumpEvents({}, 200);
    EXPECT_EQ(ShownPreview(), nullptr);
    Groundel::FinishBackgroundReleases();
    {
        std::lock_guard<std::mutex> lock(freed->mutex);
        ASSERT_TRUE(freed->thread.has_value()) << "the preview's text was not freed";
        EXPECT_NE(*freed->thread, std::this_thread::get_id());
    }
    view->CloseView();
    PumpEvents({}, 200);
}

TEST(ReportPrintPreview, LongReportShowsItsProgressAndCancelLeavesNoPreview)
{
    GroundelGuiTest::CProgramSession program("report-preview-cancel");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->Data() = Groundel::Report::Testing::LargeReportModel(300, false);
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CResultsView* view = OpenWholeReport(*doc);
    ASSERT_NE(view, nullptr);

    // The progress window is seen with the main window waiting, then its Cancel is pressed once
    // the pages are being laid out.
    bool seen = false, othersWaited = false, pagesCounted = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  wxWindow* progress = ProgressWindow();
                  if (!progress)
                      return;
                  seen = true;
                  othersWaited = othersWaited || !frame->IsEnabled();
                  bool counting = false;
                  for (wxWindow* child : progress->GetChildren())
                      if (auto* label = wxDynamicCast(child, wxStaticText))
                          counting = counting || label->GetLabel().EndsWith(" pages");
                  pagesCounted = pagesCounted || counting;
                  if (counting)
                  {
                      wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                      cancel.SetEventObject(progress->FindWindow(wxID_CANCEL));
                      progress->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
                  }
              });
    user.Start(20);
    view->OnFilePrintPreview();
    user.Stop();
    PumpEvents({}, 300);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(othersWaited);
    EXPECT_TRUE(pagesCounted);
    EXPECT_EQ(ShownPreview(), nullptr);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                             [](wxWindow* top) { return wxDynamicCast(top, wxPreviewFrame) != nullptr; }));
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(prompts.MessageTexts().empty());

    // Freeing what a late Cancel leaves of a long report's document held the window for seconds:
    // the half-made document goes to the caller's hand, everything that filled or laid it out
    // gone first.
    std::unique_ptr<wxRichTextBuffer> left;
    bool handed = false;
    user.Start(20);
    const auto again = view->PreparePrintPreview(
        [&](std::unique_ptr<wxRichTextBuffer> text)
        {
            handed = true;
            left = std::move(text);
        });
    user.Stop();
    EXPECT_FALSE(again.has_value());
    ASSERT_TRUE(handed);
    ASSERT_NE(left, nullptr);
    EXPECT_GT(left->GetChildCount(), 0u);
    left.reset();
    PumpEvents({}, 300);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    view->CloseView();
    PumpEvents({}, 200);
}

// A preview takes some ten times its text in memory: on a report too long for the machine the
// preparation stops once the memory left runs low, says so, and leaves no preview, where the
// program was killed for want of memory with its model unsaved.
TEST(ReportPrintPreview, StopsAndSaysSoWhenTheMemoryRunsLow)
{
    GroundelGuiTest::CProgramSession program("report-preview-memory");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->Data() = Groundel::Report::Testing::LargeReportModel(300, false);
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CResultsView* view = OpenWholeReport(*doc);
    ASSERT_NE(view, nullptr);

    // Plenty at first; then, a few pieces in, little more than 100 MB.
    int asked = 0;
    Tarvex::CTvtView::SetMemoryLeftForTests(
        [&asked] { return ++asked < 20 ? std::uint64_t{16} << 30 : std::uint64_t{100} << 20; });
    bool handed = false;
    const auto prepared =
        view->PreparePrintPreview([&](std::unique_ptr<wxRichTextBuffer>) { handed = true; });
    Tarvex::CTvtView::SetMemoryLeftForTests({});
    EXPECT_FALSE(prepared.has_value());
    EXPECT_TRUE(handed) << "the half-made document is let go as a Cancel lets it go";
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_NE(prompts.MessageTexts().front().find("not enough memory to preview"), std::string::npos);
    PumpEvents({}, 300);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(ShownPreview(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());

    // With memory enough the same text previews.
    prompts.Clear();
    view->OnFilePrintPreview();
    PumpEvents({}, 300);
    wxPreviewFrame* shown = ShownPreview();
    EXPECT_NE(shown, nullptr);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    if (shown)
        shown->Close(true);
    PumpEvents({}, 300);
    view->CloseView();
    PumpEvents({}, 200);
}
