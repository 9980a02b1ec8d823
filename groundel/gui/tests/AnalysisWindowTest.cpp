// The Analyse command on the station box: the window's log, bar and button through a whole
// run, then a model with errors and the box that names them once the run is over.

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/richtext/richtextctrl.h>

#include <unistd.h>

#include <regex>

using GroundelGuiTest::PumpEvents;

TEST(AnalysisWindow, RunsToCompletionThenStopsAtErrorsAndSaysSoAfterwards)
{
    GroundelGuiTest::CProgramSession program("analysis");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    const auto analyse = [&] { program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse)); };
    const auto window = [&]
    {
        return dynamic_cast<CDlgDataCheckAnalProg*>(
            doc->Views().FindSlot(Groundel::SlotOfView("CDlgDataCheckAnalProg")));
    };
    analyse();
    CDlgDataCheckAnalProg* view = window();
    ASSERT_NE(view, nullptr);
    PumpEvents([&] { return !doc->WorkerRunning() && view->AbortButton()->GetLabel() == "OK"; }, 60000);
    ASSERT_EQ(view->AbortButton()->GetLabel(), "OK");
    EXPECT_EQ(view->Gauge()->GetValue(), view->Gauge()->GetRange());
    // The log is written a few paragraphs per turn of the loop: left to the loop, it shows
    // every line, in order, with nothing held back for a forced write.
    PumpEvents({}, 1000);
    auto* control = wxDynamicCast(wxWindow::FindWindowById(CDlgDataCheckAnalProg::kLogId, view->GetFrame()),
                                  wxRichTextCtrl);
    ASSERT_NE(control, nullptr);
    const std::string shown = control->GetValue().utf8_string();
    const std::string log = view->LogText();
    EXPECT_EQ(shown, log);
    EXPECT_LT(log.find("Duration - data checks: "), log.find("Duration - analysis: ")) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos) << log;
    EXPECT_NE(log.find("Analysing..."), std::string::npos) << log;
    EXPECT_NE(log.find("\nAnalysis complete"), std::string::npos) << log;
    // The run's length is the machine's: only its form is known (a loaded machine takes more
    // than ten seconds over the station box).
    EXPECT_TRUE(std::regex_search(log, std::regex("Duration - analysis: [0-9]{2}:[0-5][0-9]:[0-5][0-9]"))) << log;
    EXPECT_TRUE(doc->Data().ResultsExist(-1));
    EXPECT_FALSE(doc->AnalysisRunning());
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(view->ViewTitle(), "station-box.gnd : Progress of Checks and Analysis");
    GroundelGuiTest::SaveScreenshot(frame, "analysis-complete.png");

    // OK closes the window once the run is over.
    wxCommandEvent ok(wxEVT_BUTTON, CDlgDataCheckAnalProg::kAbortId);
    ok.SetEventObject(view->AbortButton());
    view->AbortButton()->GetEventHandler()->ProcessEvent(ok);
    PumpEvents([&] { return window() == nullptr; }, 3000);
    ASSERT_EQ(window(), nullptr);

    // A stage that names a tunnel the model does not have stops the run at the checks; the box
    // comes once the run is over.
    CStage stage;
    stage.SetName("Phantom");
    stage.SetTunnels(Tarvex::Data::CBasicList("99"));
    doc->Data().InsertStage(doc->Data().NumStages(false, false) + 1, stage);
    const auto finished = [&]
    { return window() && !doc->WorkerRunning() && window()->AbortButton()->GetLabel() == "OK"; };
    analyse();
    PumpEvents(finished, 60000);
    view = window();
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 500);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Analysis cannot proceed with these errors.\n\n"});
    EXPECT_NE(view->LogText().find("Errors : Stages"), std::string::npos) << view->LogText();
    EXPECT_FALSE(doc->Data().ResultsExist(-1));
    GroundelGuiTest::SaveScreenshot(frame, "analysis-errors.png");

    // Analyse with the window open runs again in it.
    analyse();
    EXPECT_EQ(window(), view);
    PumpEvents(finished, 60000);
    EXPECT_EQ(prompts.MessageTexts().size(), 2u);
}

// Abort while the run goes on: the question comes, No keeps the run and its window, Yes stops
// the run and closes the window. The run is held at its start (the results lock) so that it is
// still going whenever the button is pressed.
TEST(AnalysisAbortWindow, NoKeepsTheRunWhileYesStopsItAndClosesTheWindow)
{
    GroundelGuiTest::CProgramSession program("analysis-abort");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const auto window = [&]
    {
        return dynamic_cast<CDlgDataCheckAnalProg*>(
            doc->Views().FindSlot(Groundel::SlotOfView("CDlgDataCheckAnalProg")));
    };
    const auto pressAbort = [&](CDlgDataCheckAnalProg* view)
    {
        wxCommandEvent press(wxEVT_BUTTON, CDlgDataCheckAnalProg::kAbortId);
        press.SetEventObject(view->AbortButton());
        view->AbortButton()->GetEventHandler()->ProcessEvent(press);
    };

    std::unique_lock<std::mutex> hold = doc->TryLockResults();
    ASSERT_TRUE(hold.owns_lock());
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    CDlgDataCheckAnalProg* view = window();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(doc->WorkerRunning());
    EXPECT_EQ(view->AbortButton()->GetLabel(), "Abort");

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    pressAbort(view);
    PumpEvents({}, 200);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::kAbortQuestion});
    EXPECT_EQ(window(), view) << "No keeps the window";
    EXPECT_TRUE(doc->WorkerRunning()) << "No keeps the run";

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    pressAbort(view);
    PumpEvents([&] { return window() == nullptr; }, 3000);
    EXPECT_EQ(window(), nullptr) << "Yes closes the window";
    EXPECT_EQ(prompts.MessageTexts().size(), 2u);
    hold.unlock();
    PumpEvents([&] { return !doc->WorkerRunning() && !doc->AnalysisRunning(); }, 60000);
    EXPECT_FALSE(doc->WorkerRunning());
    EXPECT_FALSE(doc->AnalysisRunning());
    EXPECT_FALSE(doc->Data().ResultsExist(-1)) << "the run stopped before it solved";
    EXPECT_EQ(prompts.MessageTexts().size(), 2u) << "an aborted run names no errors";
}
