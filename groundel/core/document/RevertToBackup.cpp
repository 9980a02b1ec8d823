#include "groundel/core/document/RevertToBackup.h"

#include "groundel/core/document/DocumentFiles.h"
#include "tvutil/util/RegularFile.h"
#include "tvwin/core/PromptService.h"

namespace Groundel
{

std::string RevertToBackupQuestion(const std::string& manualBackupPath)
{
    return "The current file will be closed without saving changes. The most recent manual backup will then be "
           "opened from:\n\n" +
           manualBackupPath + "\n\nDo you wish to continue?";
}

bool RevertToManualBackup(const std::filesystem::path& currentFile, const std::filesystem::path& manualBackup,
                          const SRevertSteps& steps)
{
    using namespace Tarvex::TvWin;
    if (MessageBox(RevertToBackupQuestion(manualBackup.string()), kYesNo | kIconQuestion) != kAnswerYes)
    {
        return false;
    }
    // Closing first would leave the user with nothing when there is no backup to read.
    const Tarvex::Util::SFileReadFailure backup = Tarvex::Util::CheckRegularFile(manualBackup);
    if (!backup.text.empty())
    {
        MessageBox(backup.NotRegular() ? backup.text : FileFailureText(DocumentTexts::kFileNotFound, manualBackup),
                   kOk);
        return false;
    }
    // The flag makes the close keep the backups and the open read the backup as it is; it goes
    // whatever happens on the way.
    struct SReopening
    {
        SReopening() { CDocumentFiles::ReopeningBackup() = true; }
        ~SReopening() { CDocumentFiles::ReopeningBackup() = false; }
    } reopening;
    steps.close();
    return steps.reopenHere(currentFile);
}

} // namespace Groundel
