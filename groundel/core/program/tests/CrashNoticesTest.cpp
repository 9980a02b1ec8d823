/*
 * Runs TellOfCrashDumps with queued answers in place of a user and with a folder opener that only
 * records its calls. Each case tells of the same two dumps and differs in the answers, so the
 * recorded folders show which answers led to an opening.
 */
#include "groundel/core/program/CrashNotices.h"

#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using Groundel::SCrashNotice;
using Groundel::TellOfCrashDumps;
using namespace Tarvex::TvWin;

namespace
{

SCrashNotice Notice(const std::string& dump)
{
    // The dump's path goes into the text only; the folder is the same for every notice, so two Yes
    // answers record "/diag/" twice.
    return {"Groundel", "An error occurred in \"Groundel\"\nand a diagnostic file has been saved to\n\"" + dump +
                            "\"\n\nWould you like to open the Tarvex diagnostic folder?",
            "/diag/"};
}

} // namespace

TEST(CrashNotices, EachDumpIsToldAndOnlyYesOpensTheFolder)
{
    const struct
    {
        const char* what;
        std::vector<int> answers;
        std::vector<std::string> opened;
    } cases[] = {
        {"no to both", {kAnswerNo, kAnswerNo}, {}},
        {"yes to the second", {kAnswerNo, kAnswerYes}, {"/diag/"}},
        {"yes to both", {kAnswerYes, kAnswerYes}, {"/diag/", "/diag/"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScriptedPrompts prompts;
        for (const int answer : c.answers)
            prompts.QueueAnswer(answer);
        std::vector<std::string> opened;
        TellOfCrashDumps({Notice("/diag/1.2.3.4_Groundel.dmp"), Notice("/diag/1.2.3.4_Groundel.2.dmp")}, prompts,
                         [&](const std::string& folder)
                         {
                             opened.push_back(folder);
                             return true;
                         });
        // Must hold before the records are indexed below; it also shows that a No to the first
        // dump does not suppress the second question.
        ASSERT_EQ(prompts.Records().size(), 2u);
        // The two texts differ only in the dump's name, so this proves the order of the questions.
        EXPECT_EQ(prompts.MessageTexts()[1], Notice("/diag/1.2.3.4_Groundel.2.dmp").text);
        EXPECT_EQ(prompts.Records()[0].caption, "Groundel");
        EXPECT_EQ(prompts.Records()[0].style, static_cast<unsigned>(kYesNo));
        EXPECT_EQ(opened, c.opened);
    }
}
