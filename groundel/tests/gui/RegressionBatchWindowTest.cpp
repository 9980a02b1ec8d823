// Batch testing from the window (command 31745) and from the command line.

#include "GuiTestSupport.h"
#include "TestPaths.h"
#include "groundel/dialogs/GeoTestDlg.h"
#include "tvwin/PromptService.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace GroundelGuiTest;

namespace
{
// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// search in the caller.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program on a list file, with no display to connect to; its exit code, with its error
// output in `errors`.
int RunProgram(const std::string& list, const fs::path& errors)
{
    // Holds pointers into this process's own environment, not copies; the strings stay valid
    // because environ is left alone until the spawn.
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string_view text(*entry);
        // The equals sign is part of the match, so only these two variables are dropped and others
        // that merely begin the same way are kept.
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))
        {
            environment.push_back(*entry);
        }
    }
    // posix_spawn finds the end of the environment by this null entry.
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file on each run, so the text found afterwards belongs to the latest run
    // and not to an earlier one.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {GROUNDEL_PROGRAM, list.c_str(), nullptr};
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, GROUNDEL_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit code lies between 0 and 255, so -1 can only mean that the program did not start or
    // did not exit normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// Takes the batch run from its dialog to its reports. The order matters: the update rewrites
// solved.gnd with results, and every later run that expects this file to pass depends on it.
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
    // The casts give null for a missing control or one of another type, so this stops the test
    // before any of them is used.
    ASSERT_TRUE(run && update && keep);
    EXPECT_EQ(dialog->GetTitle(), "Batch Testing");
    EXPECT_TRUE(run->GetValue());
    EXPECT_TRUE(keep->GetValue());
    EXPECT_TRUE(keep->IsEnabled());
    const wxImage picture = SaveScreenshot(dialog, "batch-testing-dialog.png");
    EXPECT_TRUE(picture.IsOk());
    update->SetValue(true);
    // SetValue changes the button without sending an event, so the event a user's click would
    // cause is made and processed by hand; the dialog reacts to that by disabling the log check
    // box.
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, GeoTestDlg::kUpdate);
    chosen.SetEventObject(update);
    update->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_FALSE(keep->IsEnabled());
    dialog->Destroy();

    // The command: the dialog's choice, the file dialog and the report question. First the
    // update makes a solved reference, then the test run checks it and a file without results.
    const fs::path folder = session.Home() / "batch";
    fs::create_directories(folder);
    // Both files start as the same example. Only solved.gnd goes through the update, so the two
    // differ later just by having results or not.
    fs::copy_file(ExampleModel("station-box.gnd"), folder / "solved.gnd");
    fs::copy_file(ExampleModel("station-box.gnd"), folder / "unsolved.gnd");
    std::ofstream(folder / "both.gnt") << "solved.gnd\nunsolved.gnd\n";
    std::ofstream(folder / "pass.gnt") << "solved.gnd\n";
    // A blank line and a line starting with an exclamation mark name no file, which gives a list
    // that opens but holds nothing to test.
    std::ofstream(folder / "empty.gnt") << "\n! none\n";
    // Set again after each command, so that a working directory changed by the run does not carry
    // over into the next step.
    const fs::path before = fs::current_path();
    {
        // Stands in for the dialog: the first flag picks the update rather than the test run, the
        // second keeps the logs of passing files.
        Groundel::Dialogs::BatchChoiceSource() = [](wxWindow*)
        { return std::optional<SBatchChoice>(SBatchChoice{true, true}); };
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        // A model is picked here instead of a list, and it counts as a batch of one file.
        prompts.QueuePath((folder / "solved.gnd").string());
        // Answers the closing question about opening the report, so the command can finish without
        // a user.
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        session.Command(31745);
        fs::current_path(before);
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        EXPECT_EQ(prompts.MessageTexts()[0], "Groundel Test Procedure Update: \n\n    1 test file(s)\n    0 file(s) "
                                             "not updated\n    1 file(s) updated\n\nOpen the report file?");
        EXPECT_NE(ReadAll(folder / "Test_Update.html").find("<td>Updated</td>"), std::string::npos);
    }
    {
        Groundel::Dialogs::BatchChoiceSource() = [](wxWindow*)
        { return std::optional<SBatchChoice>(SBatchChoice{false, false}); };
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        prompts.QueuePath((folder / "both.gnt").string());
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        session.Command(31745);
        fs::current_path(before);
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        // solved.gnd passes against the results just stored and unsolved.gnd fails for want of
        // any: 2 files, 1 failed, 1 passed.
        EXPECT_EQ(prompts.MessageTexts()[0], "Groundel Test Procedure Run: \n\n    2 test file(s)\n    1 file(s) "
                                             "failed\n    1 file(s) passed\n\nOpen the report file?");
        EXPECT_NE(ReadAll(folder / "Test_Results.html").find("<td style=\"color:red\">Fail</td>"), std::string::npos);
        // The failing file leaves a log even though the choice was not to keep logs.
        EXPECT_TRUE(fs::exists(folder / "unsolved_Log.html"));
        EXPECT_FALSE(fs::exists(folder / "solved_Log.html")); // passing logs were not to be kept
    }

    // The command line, without a display: the exit code says whether every file passed.
    const fs::path errors = session.Home() / "errors.txt";
    EXPECT_EQ(RunProgram((folder / "pass.gnt").string(), errors), 0);
    EXPECT_NE(ReadAll(folder / "Test_Results.xml").find("failures=\"0\""), std::string::npos);
    // One failing file among two is enough to turn the exit code from 0 to 1.
    EXPECT_EQ(RunProgram((folder / "both.gnt").string(), errors), 1);
    EXPECT_NE(ReadAll(folder / "Test_Results.xml").find("failures=\"1\""), std::string::npos);
    // An empty list also ends with 1, the same code as a failed test, so only the error text tells
    // the two apart.
    EXPECT_EQ(RunProgram((folder / "empty.gnt").string(), errors), 1);
    EXPECT_NE(ReadAll(errors).find("No files to test\n"), std::string::npos);
    // none.gnt was never created, so this run fails at opening the list.
    EXPECT_EQ(RunProgram((folder / "none.gnt").string(), errors), 1);
    EXPECT_NE(ReadAll(errors).find("unable to open test input file\n"), std::string::npos);
}
