// The prompt service without windows: scripted answers and their records, the silent service,
// scopes, the dialogs' start folders, and the usage-event log.
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Tarvex::TvWin;

// A message box takes its answer from the queued answers only, so the second box falls back to its
// first button while the queued path stays in place for the file dialog.
TEST(Prompts, ScriptedAnswersInOrderAndSilentAfter)
{
    CScriptedPrompts script;
    script.QueueAnswer(kAnswerCancel);
    script.QueuePath(std::string("/tmp/a.gnd"));
    CPromptScope scope(script);
    EXPECT_EQ(MessageBox("first", kOkCancel), kAnswerCancel);
    EXPECT_EQ(MessageBox("second", kYesNo), kAnswerYes); // nothing queued: first button
    EXPECT_EQ(Prompts().FileDialog({}), std::optional<std::string>("/tmp/a.gnd"));
    // The one queued path is used up by now, and a folder dialog without a path reports a cancel
    // as an empty optional.
    EXPECT_FALSE(Prompts().FolderDialog("Pick", {}).has_value());
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"first", "second"}));
    // Two boxes, the file dialog and the folder dialog each leave a record, the cancelled one
    // included; MessageTexts holds the boxes alone.
    EXPECT_EQ(script.Records().size(), 4u);
}

TEST(Prompts, TextChoiceFontAndColourAreScriptedAndRecorded)
{
    CScriptedPrompts script;
    script.QueueText(std::string("Renamed"));
    // An empty optional scripts a cancel and still takes up one place in the queue.
    script.QueueText(std::nullopt);
    script.QueueChoice(1);
    script.QueueChoice(5); // beyond the list: no dialog could answer it
    // Accepts whatever entry the caller preselected: the third ChooseOne passes 2 and gets 2 back.
    script.QueueChoice(CScriptedPrompts::kAcceptSelection);
    const SFontChoice serif{"Serif", 11.5, 700, true, false};
    script.QueueFont(serif);
    script.QueueColour(SRgb{255, 128, 0});
    CPromptScope scope(script);
    EXPECT_EQ(Prompts().AskText("Name", "Rename", "Old"), std::optional<std::string>("Renamed"));
    EXPECT_FALSE(Prompts().AskText("Name", "Rename", "Old").has_value());
    const std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(Prompts().ChooseOne("Pick one", "List", list, 2), std::optional<std::size_t>(1));
    EXPECT_FALSE(Prompts().ChooseOne("Pick one", "List", list, 0).has_value());
    EXPECT_EQ(Prompts().ChooseOne("Pick one", "List", list, 2), std::optional<std::size_t>(2));
    EXPECT_EQ(Prompts().ChooseFont({}), serif);
    EXPECT_EQ(Prompts().ChooseColour({10, 0, 255}), (SRgb{255, 128, 0}));
    // The out-of-range 5 was consumed as well, although its call came back empty.
    EXPECT_EQ(script.PendingAnswers(), 0u);
    // Nothing queued: Cancel, so that nothing changes.
    EXPECT_FALSE(Prompts().AskText("Name", "Rename", "Old").has_value());
    EXPECT_FALSE(Prompts().ChooseFont(serif).has_value());
    EXPECT_FALSE(Prompts().ChooseColour({}).has_value());

    const auto& records = script.Records();
    // Seven scripted calls (two texts, three choices, a font, a colour) and the three unanswered
    // ones after them.
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].kind, SPromptRecord::Text);
    EXPECT_EQ(records[0].text, "Name");
    EXPECT_EQ(records[0].caption, "Rename");
    EXPECT_EQ(records[0].initial, "Old");
    EXPECT_EQ(records[2].kind, SPromptRecord::Choice);
    EXPECT_EQ(records[2].choices, list);
    // The preselected entry is recorded by its text, not its index: 2 in the list is "c".
    EXPECT_EQ(records[2].initial, "c");
    EXPECT_EQ(records[5].kind, SPromptRecord::Font);
    EXPECT_EQ(records[6].kind, SPromptRecord::Colour);
    // The starting colour is recorded as two lowercase hex digits per channel: 10, 0, 255 gives
    // 0a, 00, ff.
    EXPECT_EQ(records[6].initial, "#0a00ff");
    EXPECT_TRUE(script.MessageTexts().empty());

    // The silent service of batch runs cancels the same questions.
    CSilentPrompts silent;
    EXPECT_FALSE(silent.AskText("Name", "Rename", "Old").has_value());
    EXPECT_FALSE(silent.ChooseOne("Pick one", "List", list, 0).has_value());
}

TEST(Prompts, ScopeRestoresPreviousService)
{
    CScriptedPrompts outer;
    CPromptScope a(outer);
    {
        // Declared before its scope, so that it is destroyed after it and the scope never refers
        // to a dead service.
        CScriptedPrompts inner;
        CPromptScope b(inner);
        MessageBox("inner");
        EXPECT_EQ(inner.MessageTexts().size(), 1u);
    }
    // The inner scope has ended, so this box must reach the outer script, whose list then holds
    // this text alone.
    MessageBox("outer");
    EXPECT_EQ(outer.MessageTexts(), std::vector<std::string>{"outer"});
}

TEST(LogEvent, AppendsToAPrivateLogUnderXdgState)
{
    const fs::path root = fs::temp_directory_path() / ("tvwin-log-" + std::to_string(::getpid()));
    // The log is appended to, so lines left under the same process id would upset the count below.
    fs::remove_all(root);
    ::setenv("XDG_STATE_HOME", root.c_str(), 1);
    // The in-memory list is shared by the whole process; events logged by earlier tests would
    // otherwise show up in it.
    ClearLoggedEvents();
    LogEvent("file::open");
    LogEvent("analyse");
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"file::open", "analyse"}));
    struct stat info{};
    ASSERT_EQ(::stat((root / "groundel").c_str(), &info), 0);
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream log(root / "groundel" / "usage.log");
    std::string line;
    int lines = 0;
    while (std::getline(log, line))
    {
        ++lines;
        EXPECT_NE(line.find('\t'), std::string::npos);
    }
    EXPECT_EQ(lines, 2);
    fs::remove_all(root);
    ::unsetenv("XDG_STATE_HOME");
}

TEST(PromptService, FileDialogsStartWhereTheCallerSaysElseWhereTheUserWasLast)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tvwin-folders-" + std::to_string(::getpid()));
    // These two must exist on disk, since a start folder that is missing is passed over; "gone" is
    // never created.
    std::filesystem::create_directories(root / "models");
    std::filesystem::create_directories(root / "exports");
    const std::string models = (root / "models").string();
    const std::string exports = (root / "exports").string();
    using Tarvex::TvWin::DialogStartFolder;
    EXPECT_EQ(DialogStartFolder(models, exports), models);
    EXPECT_EQ(DialogStartFolder("", exports), exports);
    EXPECT_EQ(DialogStartFolder((root / "gone").string(), exports), exports);
    // With no caller's folder and the last one missing, the result is empty rather than a path
    // that cannot be opened.
    EXPECT_EQ(DialogStartFolder("", (root / "gone").string()), "");
    std::filesystem::remove_all(root);
}
