// Batch testing from the window (command 31745) and from the command line.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"
#include "groundel/gui/dialogs/GeoTestDlg.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>


#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace GroundelGuiTest;

// Exercises batch testing at three levels: the choice dialog by itself, the menu command with
// scripted answers, and a run without a display judged by its exit code. The later stages share
// one folder of model and list files, and their order matters. The update must first turn
// solved.gnd into a reference with results, because both the windowed run and the command line
// expect it to pass, while unsolved.gnd stays a plain copy and supplies the failure.
TEST(BatchTestingWindow, DialogChoosesAndTheCommandReportsTheRun)
{
    CProgramSession session("batch-window");
    ASSERT_TRUE(session.Started());

    auto* dialog = new GeoTestDlg(session.Frame());
    dialog->Show();
    PumpEvents({}, 300);
    auto* run = dynamic_cast<wxRadioButton*>(dialog->FindWindow(GeoTestDlg::kRun));
    auto* update = dynamic_cast<wxRadioButton*>(dialog->FindWindow(GeoTestDlg::kUpdate));
    auto* keep = dynamic_cast<wxCheckBox*>(dialog->FindWindow(GeoTestDlg::kKeepLog));
    ASSERT_TRUE(run && update && keep);
    EXPECT_EQ(dialog->GetTitle(), "Batch Testing");
    EXPECT_TRUE(run->GetValue());
    EXPECT_TRUE(keep->GetValue());
    EXPECT_TRUE(keep->IsEnabled());
    const wxImage picture = SaveScreenshot(dialog, "batch-testing-dialog.png");
    EXPECT_TRUE(picture.IsOk());
    update->SetValue(true);
    // SetValue on a radio button sends no event, so the click's event is built and delivered by
    // hand to make the dialog react.
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, GeoTestDlg::kUpdate);
    chosen.SetEventObject(update);
    update->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_FALSE(keep->IsEnabled());
    dialog->Destroy();

    // The command: the dialog's choice, the file dialog and the report question. First the
    // update makes a solved reference, then the test run checks it and a file without results.
    const fs::path folder = session.Home() / "batch";
    fs::create_directories(folder);
    fs::copy_file(ExampleModel("station-box.gnd"), folder / "solved.gnd");
    fs::copy_file(ExampleModel("station-box.gnd"), folder / "unsolved.gnd");
    // A list file names one model per line, relative to its own folder. Blank lines and lines
    // starting with an exclamation mark name no file, which leaves empty.gnt with nothing to test.
    std::ofstream(folder / "both.gnt") << "solved.gnd\nunsolved.gnd\n";
    std::ofstream(folder / "pass.gnt") << "solved.gnd\n";
    std::ofstream(folder / "empty.gnt") << "\n! none\n";
    // Kept so that the working directory can be put back after each command.
    const fs::path before = fs::current_path();
    {
        // Replaces the choice dialog with a fixed answer. The first value selects update over run,
        // the second says whether logs of passing files are kept.
        Groundel::Dialogs::BatchChoiceSource() = [](wxWindow*)
        { return std::optional<SBatchChoice>(SBatchChoice{true, true}); };
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        // Queued before the command, since it asks its questions while it runs: the path answers
        // the file dialog, and No declines to open the report.
        prompts.QueuePath((folder / "solved.gnd").string());
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        session.Command(Groundel::Cmd::kBatchTesting);
        fs::current_path(before);
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        EXPECT_EQ(prompts.MessageTexts()[0], "Groundel Test Procedure Update: \n\n    1 test file(s)\n    0 file(s) "
                                             "not updated\n    1 file(s) updated\n\nOpen the report file?");
        EXPECT_NE(FileText(folder / "Test_Update.html").find("<td>Updated</td>"), std::string::npos);
    }
    {
        Groundel::Dialogs::BatchChoiceSource() = [](wxWindow*)
        { return std::optional<SBatchChoice>(SBatchChoice{false, false}); };
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        prompts.QueuePath((folder / "both.gnt").string());
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        session.Command(Groundel::Cmd::kBatchTesting);
        fs::current_path(before);
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        EXPECT_EQ(prompts.MessageTexts()[0], "Groundel Test Procedure Run: \n\n    2 test file(s)\n    1 file(s) "
                                             "failed\n    1 file(s) passed\n\nOpen the report file?");
        EXPECT_NE(FileText(folder / "Test_Results.html").find("<td style=\"color:red\">Fail</td>"), std::string::npos);
        // The failing file leaves its log even though the choice was not to keep logs.
        EXPECT_TRUE(fs::exists(folder / "unsolved_Log.html"));
        EXPECT_FALSE(fs::exists(folder / "solved_Log.html")); // passing logs were not to be kept
    }

    // The command line, without a display: the exit code says whether every file passed.
    const fs::path errors = session.Home() / "errors.txt";
    // Each run's XML is read before the next run starts, because they share the name
    // Test_Results.xml in the same folder.
    EXPECT_EQ(RunBatchWithoutDisplay(folder / "pass.gnt", errors, false), 0);
    EXPECT_NE(FileText(folder / "Test_Results.xml").find("failures=\"0\""), std::string::npos);
    // One failure among two files is enough for exit code 1, although solved.gnd still passes.
    EXPECT_EQ(RunBatchWithoutDisplay(folder / "both.gnt", errors, false), 1);
    EXPECT_NE(FileText(folder / "Test_Results.xml").find("failures=\"1\""), std::string::npos);
    EXPECT_EQ(RunBatchWithoutDisplay(folder / "empty.gnt", errors, false), 1);
    EXPECT_NE(FileText(errors).find("No files to test\n"), std::string::npos);
    // none.gnt was never created. An empty list, an unreadable list and a failed test all return
    // 1, so the text in the error file is what tells the cases apart.
    EXPECT_EQ(RunBatchWithoutDisplay(folder / "none.gnt", errors, false), 1);
    EXPECT_NE(FileText(errors).find("unable to open test input file: " + (folder / "none.gnt").string() + "\n"),
              std::string::npos)
        << FileText(errors);
}
