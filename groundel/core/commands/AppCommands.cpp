/*
 * Keeps the rules behind the recent-files list, the start and welcome dialogs, the Open dialog, a
 * second copy of the program and the help pages as free functions over strings and the profile
 * store. Recent paths pass through RecentFilePath before they are compared, so one file has one
 * spelling. A program notes its own openings and removals in CRecentFileChanges, and MergedInto
 * lays them over the stored list by way of AddRecentFile.
 */
#include "groundel/core/commands/AppCommands.h"

#include "groundelcal/model/PrefData.h"
#include "support/registry/Settings.h"

#include <fmt/printf.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Groundel
{

namespace
{
constexpr const char* kRecentSection = "Recent File List";

// Numbers start at 1: the loops below ask for File1 to File12.
std::string Entry(int number)
{
    return "File" + std::to_string(number);
}
} // namespace

std::vector<std::string> LoadRecentFiles()
{
    std::vector<std::string> files;
    for (int i = 1; i <= kRecentFiles; ++i)
    {
        // A gap is closed up: with File1 and File3 stored and File2 empty, the result has two
        // rows.
        std::string path = Helmid::Settings::getProfileString(kRecentSection, Entry(i));
        if (!path.empty())
        {
            files.push_back(std::move(path));
        }
    }
    return files;
}

void SaveRecentFiles(const std::vector<std::string>& files)
{
    for (int i = 1; i <= kRecentFiles; ++i)
    {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        if (at < files.size())
        {
            Helmid::Settings::writeProfileString(kRecentSection, Entry(i), files[at]);
        }
        else
        {
            // Old values past the end of a shorter list would come back at the next load. With 3
            // files, File4 to File12 are deleted.
            Helmid::Settings::deleteProfileEntry(kRecentSection, Entry(i));
        }
    }
}

std::string RecentFilePath(const std::string& path)
{
    if (path.empty())
    {
        return path;
    }
    std::error_code error;
    // Resolves links and dots in the part of the path that exists, so a file that is gone still
    // gets a usable form.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    if (error)
    {
        // This call sets the error anew, so the return below judges the fallback and not the
        // failure above.
        absolute = std::filesystem::absolute(path, error).lexically_normal();
    }
    return error ? path : absolute.string();
}

std::vector<std::string> AddRecentFile(std::vector<std::string> files, const std::string& path)
{
    const std::string entry = RecentFilePath(path);
    // Stored rows are normalised for the comparison as well, since they may hold another spelling
    // of the same file.
    std::erase_if(files, [&](const std::string& file) { return RecentFilePath(file) == entry; });
    files.insert(files.begin(), entry);
    if (files.size() > static_cast<std::size_t>(kRecentFiles))
    {
        files.resize(kRecentFiles);
    }
    return files;
}

// The last event for a file wins: opening it cancels an earlier removal, and erasing it first
// moves a reopened file to the end, the newest place.
void CRecentFileChanges::Opened(const std::string& path)
{
    const std::string entry = RecentFilePath(path);
    std::erase(m_removed, entry);
    std::erase(m_opened, entry);
    m_opened.push_back(entry);
}

void CRecentFileChanges::Removed(const std::string& path)
{
    const std::string entry = RecentFilePath(path);
    std::erase(m_opened, entry);
    if (std::find(m_removed.begin(), m_removed.end(), entry) == m_removed.end())
    {
        m_removed.push_back(entry);
    }
}

std::vector<std::string> CRecentFileChanges::MergedInto(std::vector<std::string> stored) const
{
    // Removals come before openings. The opened files then go to the front one by one, oldest
    // first, so opening a and then b gives b, a, and the stored rest.
    std::erase_if(stored, [&](const std::string& file) {
        return std::find(m_removed.begin(), m_removed.end(), RecentFilePath(file)) != m_removed.end();
    });
    for (const std::string& path : m_opened)
    {
        stored = AddRecentFile(std::move(stored), path);
    }
    // AddRecentFile caps the list itself, but it does not run when nothing was opened.
    if (stored.size() > static_cast<std::size_t>(kRecentFiles))
    {
        stored.resize(kRecentFiles);
    }
    return stored;
}

std::vector<SRecentEntry> WelcomeRecentFiles(const std::function<std::string(int number)>& fileEntry)
{
    std::vector<SRecentEntry> entries;
    for (int i = 1; i <= 4; ++i)
    {
        std::string path = fileEntry(i);
        if (path.empty())
        {
            continue;
        }
        const std::size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The index keeps the stored number and not the row: with File2 empty the entries carry 0,
        // 2 and 3.
        entries.push_back({i - 1, std::move(path), std::move(name)});
    }
    return entries;
}

ERecentChoice ResolveRecentChoice(const std::string& path)
{
    std::error_code error;
    // With an error code a path that does not exist yields false instead of throwing, and goes on
    // to the access test.
    if (path.empty() || std::filesystem::is_directory(path, error))
    {
        return ERecentChoice::Open;
    }
    return ::access(path.c_str(), R_OK) == 0 ? ERecentChoice::OpenFile : ERecentChoice::Missing;
}

std::string MissingFileText(const std::string& path)
{
    return fmt::sprintf("File %s no longer exists", path);
}

bool StartDialogDontShow()
{
    // The default of 1 shows the dialog when nothing is stored yet.
    return Helmid::Settings::getProfileInt("Tip", "StartUp", 1) == 0;
}

void SetStartDialogDontShow(bool dontShow)
{
    Helmid::Settings::writeProfileInt("Tip", "StartUp", dontShow ? 0 : 1);
}

void FollowStartDialogChoice(Tarvex::Data::CPrefData& preferences)
{
    preferences.SetWelcome(!StartDialogDontShow());
}

Tarvex::TvWin::SFileRequest OpenFileRequest(const std::string& lastFilePath)
{
    Tarvex::TvWin::SFileRequest request;
    request.title = "Open";
    request.filter = kOpenFilter;
    request.defaultExtension = "gnd";
    request.mustExist = true;
    if (!lastFilePath.empty())
    {
        std::error_code error;
        const std::filesystem::path last(lastFilePath);
        // For "/data/a.gnd" the folder is "/data"; a path that is itself a folder is taken whole.
        request.folder = std::filesystem::is_directory(last, error) ? last.string() : last.parent_path().string();
    }
    return request;
}

std::vector<std::string> SecondInstanceArguments(const std::string& dataFile)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
    {
        // The link itself can still be started when its target cannot be read.
        self = "/proc/self/exe";
    }
    std::vector<std::string> arguments{self.string()};
    if (!dataFile.empty())
    {
        // The copy is there for this file alone. After "--" a data file that starts with "-"
        // is still a file.
        arguments.push_back("--forfile");
        arguments.push_back("--");
        arguments.push_back(dataFile);
    }
    return arguments;
}

std::filesystem::path HelpPage(const std::filesystem::path& dataFolder, const std::string& page)
{
    std::error_code error;
    const std::filesystem::path path = dataFolder / page;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

std::string TrimFolder(std::string folder)
{
    // The size test keeps "/" whole, while "/data//" becomes "/data".
    while (folder.size() > 1 && folder.back() == '/')
    {
        folder.pop_back();
    }
    return folder;
}

std::filesystem::path TutorialsPage(const std::filesystem::path& dataFolder)
{
    // "/usr/share/groundel" leads to "/usr/share/groundel_tutorials/tutorials.htm". The folder
    // must come without a trailing separator, or parent_path takes off just that separator.
    return dataFolder.parent_path() / fmt::format("{}_tutorials", kApplicationName) / "tutorials.htm";
}

std::string TutorialsWebPage()
{
    return fmt::format("{0}/{0}_tutorials/tutorials.htm", kApplicationName);
}

std::string ChangeLogWebPage()
{
    const std::string n = kApplicationName;
    return "changelog/" + n + "/" + n + "ChangeLog.htm";
}

bool FolderWithinRoot(const std::string& folder, const std::string& root)
{
    if (root.empty())
    {
        return true;
    }
    // Compared as paths, so "/data/jobs2" is not taken to lie below "/data/jobs".
    const std::filesystem::path f = std::filesystem::path(folder).lexically_normal();
    const std::filesystem::path r = std::filesystem::path(TrimFolder(root)).lexically_normal();
    // Walks both paths by component; the folder is inside when the root runs out first.
    const auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    static_cast<void>(fi);
    // A root given with its trailing separator ends in an empty component.
    return ri == r.end() || (ri->empty() && std::next(ri) == r.end());
}

} // namespace Groundel
