/*
 * Asks about the notices in list order and waits for each answer before the next; an empty
 * `openFolder` is skipped, and its result is not looked at.
 */
#include "groundel/core/program/CrashNotices.h"

#include "tvwin/core/PromptService.h"

namespace Groundel
{

void TellOfCrashDumps(const std::vector<SCrashNotice>& notices, Tarvex::TvWin::IPromptService& prompts,
                      const std::function<bool(const std::string&)>& openFolder)
{
    for (const SCrashNotice& notice : notices)
    {
        if (prompts.MessageBox(notice.text, notice.caption, Tarvex::TvWin::kYesNo) == Tarvex::TvWin::kAnswerYes &&
            openFolder)
            openFolder(notice.folder);
    }
}

} // namespace Groundel
