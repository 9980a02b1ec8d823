#pragma once

// Reverting a document to its last manual backup, without windows: the question, then the
// document closed without saving and its file opened again from that backup, in this program
// whatever the user's choice of one document per program (a second copy of the program would
// copy the user's file over the backup: the revert and the backup would both be lost).

#include <filesystem>
#include <functional>
#include <string>

namespace Groundel
{

// What the revert needs of the windows around the document.
struct SRevertSteps
{
    // Closes the document without asking to save (its backups stay: the reopening flag is set).
    std::function<void()> close;
    // Opens the file again in this program; false when it could not.
    std::function<bool(const std::filesystem::path& file)> reopenHere;
};

std::string RevertToBackupQuestion(const std::string& manualBackupPath);

// Asks first; a backup that is no longer a regular file is reported and the document is left
// open as it is. True when the document was closed and its file reopened from the backup.
// The backup itself is never written.
bool RevertToManualBackup(const std::filesystem::path& currentFile, const std::filesystem::path& manualBackup,
                          const SRevertSteps& steps);

} // namespace Groundel
