#pragma once

// The rules behind the application's file commands, start-up screens and help: plain
// functions that the windows call and the tests check.

#include "tvwin/core/PromptService.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CPrefData;
}

namespace Groundel
{

// ---- recent files: profile section "Recent File List", values File1 ... File12
inline constexpr int kRecentFiles = 12;
std::vector<std::string> LoadRecentFiles();
void SaveRecentFiles(const std::vector<std::string>& files);
// `files` with `path` moved to the front, at most kRecentFiles long. Paths are kept absolute and
// normalised, so one file reached by two spellings ("x.gnd", "./x.gnd", "/dir/x.gnd") is one row.
std::vector<std::string> AddRecentFile(std::vector<std::string> files, const std::string& path);
// The form in which a file enters the recent list.
std::string RecentFilePath(const std::string& path);

// What one program did to the recent-files list that every copy of the program shares: the
// files it opened (oldest first) and those it took off. Written over the list as it is stored
// when the program writes it, so that a second copy's files, written meanwhile, stay in it.
class CRecentFileChanges
{
public:
    void Opened(const std::string& path);
    void Removed(const std::string& path);
    // `stored` with the removed files taken off and the opened ones moved to its front, the
    // latest first.
    std::vector<std::string> MergedInto(std::vector<std::string> stored) const;
    bool Empty() const { return m_opened.empty() && m_removed.empty(); }

private:
    std::vector<std::string> m_opened;
    std::vector<std::string> m_removed;
};

// ---- welcome dialog: the first four recent files, by their number
struct SRecentEntry
{
    int index; // 0-based: File<index + 1>
    std::string path;
    std::string name; // the file name shown in the list
};
std::vector<SRecentEntry> WelcomeRecentFiles(const std::function<std::string(int number)>& fileEntry);

// What a recent file chosen in the welcome dialog leads to.
enum class ERecentChoice
{
    Open,     // no file or a folder: the Open command instead
    OpenFile, // the file can be read
    Missing,  // "File %s no longer exists"
};
ERecentChoice ResolveRecentChoice(const std::string& path);
std::string MissingFileText(const std::string& path);

// ---- start dialog: profile "Tip"/"StartUp" holds 1 for "show" (as the preferences do), so
// the dialog's "Don't show this screen again" box is its inverse.
bool StartDialogDontShow();
void SetStartDialogDontShow(bool dontShow);
// After the start dialog's OK: the running preferences take the choice it stored, so that
// their next save does not write the old welcome setting back.
void FollowStartDialogChoice(Tarvex::Data::CPrefData& preferences);

// ---- Open
inline constexpr const char* kOpenFilter = "Groundel Data Files (*.gnd)|*.gnd|Json Data Files (*.json)|*.json|"
                                           "Quarnet Data Files (*.qnd)|*.qnd|All Files (*.*)|*.*";
// The dialog starts in the folder of the last file (or in the last path when it is a folder).
Tarvex::TvWin::SFileRequest OpenFileRequest(const std::string& lastFilePath);

// ---- second copy of the program: this program's own file and the data file as one argument
std::vector<std::string> SecondInstanceArguments(const std::string& dataFile);
inline constexpr const char* kErrorOpeningText = "Error opening %s";

// ---- help pages installed with the program
inline constexpr const char* kReleaseNotesPage = "ReleaseNotes.htm";
inline constexpr const char* kReleaseNotesMissing =
    "Unable to open the Release Notes\n\nIn a normal installation of Groundel these should be in:\n\n";
// An existing page below the data folder, or empty.
std::filesystem::path HelpPage(const std::filesystem::path& dataFolder, const std::string& page);

// ---- tutorials: installed beside the program's data ("<prefix>/share/groundel_tutorials"),
// else the same pages on the maker's web site; the change log is only on the web site.
inline constexpr const char* kApplicationName = "groundel";
std::filesystem::path TutorialsPage(const std::filesystem::path& dataFolder);
std::string TutorialsWebPage();
std::string ChangeLogWebPage();

// ---- folder picker: the browse root and the first folder lose a trailing separator, except
// the file system's root.
std::string TrimFolder(std::string folder);
// Whether `folder` is `root` or lies below it (an empty root allows every folder).
bool FolderWithinRoot(const std::string& folder, const std::string& root);

} // namespace Groundel
