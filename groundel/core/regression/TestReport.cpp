/*
 * Collects facts about the running program, its component libraries, the user and the machine, and
 * builds HTML reports on test runs and test file updates from them. A report is made of three
 * kinds of string that the caller joins in order: a header, one record per file and a footer. The
 * header calls store the column switches, and the initials that test records print, in members, so
 * a header must be built before its records and footer. The header opens the page and its table,
 * and the footer closes both. Names, paths and comments pass through Escape on their way into the
 * markup.
 */
#include "groundel/core/regression/TestReport.h"

#include "tvdata/fileio/TarvexHeader.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace Tarvex
{
namespace
{
// Left open on purpose: the rows follow from the record calls, and Footer writes the closing tag.
constexpr const char* kTableStart = "<p><table id=\"edit\" cellpadding=\"2\" cellspacing=\"0\">\n";

} // namespace

// The text is cut to the length strftime reports. That is 0 when the result does not fit the 128
// bytes, so an overlong format gives an empty string and not a partly filled buffer.
std::string LocalTimeText(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 128> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &local);
    return std::string(buffer.data(), length);
}

namespace
{
std::string LoginName()
{
    // The account is that of the effective user id. The name is copied into the returned string at
    // once, because getpwuid hands out storage that a later call may overwrite.
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr)
    {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

// Whether `name` is a name of the library file `fileName` (lib<name>.so, or it with a version).
bool IsNameOf(const std::string& name, const std::string& fileName)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The next character must then be a dot or the end: "libpellar.so" and "libpellar.so.2" match
    // "libpellar.so", but "libpellar.sox" does not.
    return name.rfind(fileName, 0) == 0 && (name.size() == fileName.size() || name[fileName.size()] == '.');
}

// A component library's file: the copy this process loaded, else the one installed beside this
// library (the program does not link every component it ships, the core library among them).
std::filesystem::path ComponentFile(const std::string& fileName)
{
    struct SSearch
    {
        // A reference to the caller's argument, valid because the search ends before ComponentFile
        // returns.
        const std::string& prefix;
        std::string found;
    } search{fileName, {}};
    // The callback must convert to a plain C function pointer, so the lambda captures nothing and
    // reaches the search through `data`. Returning nonzero ends the walk at the first match.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data)
        {
            auto* s = static_cast<SSearch*>(data);
            if (info->dlpi_name == nullptr)
            {
                return 0;
            }
            const std::filesystem::path path(info->dlpi_name);
            if (IsNameOf(path.filename().string(), s->prefix))
            {
                s->found = path.string();
                return 1;
            }
            return 0;
        },
        &search);
    if (!search.found.empty())
    {
        return search.found;
    }
    Dl_info self{};
    // Looking up the address of this very function yields the path of the binary that contains it,
    // whose folder is then searched.
    if (::dladdr(reinterpret_cast<void*>(&ComponentFile), &self) == 0 || self.dli_fname == nullptr)
    {
        return {};
    }
    // An installed tree holds only the versioned names (lib<name>.so.<major>...).
    std::error_code error;
    // Links are resolved first, so the folder is the one that really holds the binary. If that
    // fails the folder is empty, opening it sets `error`, and the loop is not entered.
    const std::filesystem::path folder = std::filesystem::canonical(self.dli_fname, error).parent_path();
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        if (IsNameOf(it->path().filename().string(), fileName))
        {
            return it->path();
        }
    }
    return {};
}

// The real file's name carries the version: lib<name>.so.<major>.<minor>.<patch>.
std::string ComponentVersion(const std::string& library)
{
    // For "pellar" the file name is "libpellar.so". If its link resolves to "libpellar.so.2.1.0",
    // the tail is ".2.1.0" and the version "2.1.0". A real name with nothing after ".so" gives
    // "unknown", and a file that is not found gives "not installed".
    const std::string fileName = "lib" + library + ".so";
    const std::filesystem::path file = ComponentFile(fileName);
    std::string version = "not installed";
    if (!file.empty())
    {
        std::error_code error;
        const std::string real = std::filesystem::canonical(file, error).filename().string();
        // The min keeps substr within range when the link resolves to a name shorter than
        // `fileName`; the tail is then empty.
        const std::string tail = error ? std::string() : real.substr(std::min(real.size(), fileName.size()));
        version = tail.size() > 1 && tail.front() == '.' ? tail.substr(1) : std::string("unknown");
    }
    // HeaderDetails turns the tab into a space for display.
    return fileName + "\t" + version;
}
} // namespace

// Takes a snapshot once, so every part of a report reads the same values. A host or system query
// that fails leaves its field as it was initialised.
STestEnvironment STestEnvironment::FromSystem()
{
    STestEnvironment environment;
    const CProgTitles titles;
    environment.programName = titles.ProgramName();
    environment.programVersion = titles.ProgramVersion().Version(4);
    environment.consoleProgramVersion = titles.ProgramVersion().Version(3);
    for (const char* library : {"tarvexcore", "tarvexsectionprofiles", "groundelcal", "pellar", "vistane"})
    {
        environment.componentVersions.push_back(ComponentVersion(library));
    }
    environment.userName = LoginName();
    std::array<char, 256> host{};
    // One byte less than the buffer is offered, so the zero-filled last byte still ends the name
    // if it is cut short without a terminator.
    if (::gethostname(host.data(), host.size() - 1) == 0)
    {
        environment.computerName = host.data();
    }
    utsname system{};
    if (::uname(&system) == 0)
    {
        environment.operatingSystem = std::string("Linux ") + system.release;
    }
    environment.date = LocalTimeText("%d %b %Y");
    environment.time = LocalTimeText("%H:%M:%S");
    return environment;
}

// Makes a readable name from a login: "test.USER" becomes "Test User". Dots turn into spaces,
// which Initials later relies on to find the words.
std::string TesterName(const std::string& userName)
{
    std::string name = userName.substr(0, 256);
    bool wordStart = true;
    for (char& c : name)
    {
        if (c == ' ' || c == '.')
        {
            c = ' ';
            wordStart = true;
            continue;
        }
        // toupper and tolower are undefined for negative values other than EOF, which a plain char
        // above 127 may be, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return name;
}

// One pass over the source characters, so the ampersands of inserted entities are not escaped
// again. Double quotes are replaced as well because TestRecord places the result inside a quoted
// href.
std::string CTestReport::Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void CTestReport::HtmlHeader(std::string& text, const std::string& title)
{
    text += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\n"
            "    \"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n<title>";
    text += Escape(title);
    text += "</title>\n<style type=\"text/css\">\n\tbody {  font-family: Arial;\n\t\t\tfont-size:8pt;}\n\t* "
            "{\t\tfont-size:1em;}\n\th2 {\tfont-size:1.5em;}\n\ttable#edit { border:1px solid black; "
            "\n\t\t\tborder-collapse:collapse;\n\t\t\twidth:85%; }\n\ttable#edit td {\n\t\t\tpadding-right:20;\n\t\t\t"
            "border:1px solid black; }\n\ttd {\tpadding-right:20; } \n</style>\n</head>\n<body>\n";
}

// "Test User" gives "TU"; an empty or all-blank name gives an empty string. Trimming first means
// that a space inside the name always has a character after it.
std::string CTestReport::Initials(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        return {};
    }
    const std::string trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
    std::string initials(1, trimmed.front());
    for (std::size_t i = 0; i + 1 < trimmed.size(); ++i)
    {
        if (trimmed[i] == ' ')
        {
            initials += trimmed[i + 1];
        }
    }
    return initials;
}

// Must run before the title is composed, since both headers start it with m_programName.
void CTestReport::TakeProgram(bool console)
{
    m_programName = m_environment.programName;
    m_programVersion = console ? m_environment.consoleProgramVersion : m_environment.programVersion;
}

// Besides writing the details table it sets m_initials, which TestRecord reads later.
void CTestReport::HeaderDetails(std::string& text)
{
    text += "<h2> " + Escape(m_title) + "</h2>\n<table>\n";
    text += "<tr><td><b>Program version:</b></td><td><b>" + Escape(m_programName) + " version " +
            Escape(m_programVersion) + "</b></td></tr>\n";
    text += "<tr><td>Build configuration:</td><td>Release</td></tr>\n";
    bool firstLibrary = true;
    // Taken by value, since the tab is replaced in the copy while the environment keeps its text.
    for (std::string version : m_environment.componentVersions)
    {
        for (char& c : version)
        {
            c = c == '\t' ? ' ' : c;
        }
        std::string single;
        // Each pair of adjacent spaces is written as one: the first is copied and the second
        // skipped.
        for (std::size_t i = 0; i < version.size(); ++i)
        {
            single += version[i];
            if (version[i] == ' ' && i + 1 < version.size() && version[i + 1] == ' ')
            {
                ++i;
            }
        }
        // Only the first library's row carries the label; the others get a blank cell so that the
        // versions line up.
        text += firstLibrary ? "<tr><td>DLL version(s):</td><td>" : "<tr><td>&nbsp;</td><td>";
        text += Escape(single) + "</td></tr>\n";
        firstLibrary = false;
    }
    const std::string tester = TesterName(m_environment.userName);
    m_initials = Initials(tester);
    text += "<tr><td>Tester:</td><td>" + Escape(tester) + "</td></tr>\n";
    text += "<tr><td>Computer:</td><td>" + Escape(m_environment.computerName) + "</td></tr>\n";
    text += "<tr><td>Operating system:</td><td>" + Escape(m_environment.operatingSystem) + "</td></tr>\n";
    text += "<tr><td>Date:</td><td>" + Escape(m_environment.date) + "</td></tr>\n";
    text += "<tr><td>Time:</td><td>" + Escape(m_environment.time) + "</td></tr>\n";
    text += "</table>\n";
}

// Stores the switches before any row is written. The optional columns come in the order duration,
// comment, initials, and TestRecord must keep the same order or cells land under the wrong
// heading.
std::string CTestReport::TestHeader(bool commentColumn, bool initialsColumn, bool durationColumn, bool console)
{
    TakeProgram(console);
    m_title = m_programName + " Test Report";
    m_commentColumn = commentColumn;
    m_initialsColumn = initialsColumn;
    m_durationColumn = durationColumn;
    std::string text;
    HtmlHeader(text, m_title);
    HeaderDetails(text);
    text += kTableStart;
    text += "<tr><td><b>No.</b></td><td><b>File</b></td><td><b>Feature</b></td><td><b>Status</b></td>";
    if (m_durationColumn)
    {
        text += "<td>Duration(hh:mm:ss)</td>";
    }
    if (m_commentColumn)
    {
        text += "<td>Comment</td>";
    }
    if (m_initialsColumn)
    {
        text += "<td width=\"6%\">Initials</td>";
    }
    return text + "</tr>\n";
}

std::string CTestReport::UpdateHeader(bool durationColumn, bool console)
{
    TakeProgram(console);
    m_title = m_programName + " Test Files Update Report";
    // The only switch an update report needs: UpdateRecord and Footer read neither the comment nor
    // the initials switch.
    m_durationColumn = durationColumn;
    std::string text;
    HtmlHeader(text, m_title);
    HeaderDetails(text);
    text += kTableStart;
    text += "<tr><td><b>No.</b></td><td><b>File</b></td><td><b>Status</b></td>";
    if (m_durationColumn)
    {
        text += "<td>Duration(hh:mm:ss)</td>";
    }
    return text + "</tr>\n";
}

std::string CTestReport::TestRecord(int number, const std::string& file, const std::string& link,
                                    const std::string& feature, Status kind, const std::string& statusText,
                                    const std::string& comment, bool showInitials, const std::string& duration) const
{
    std::string text = fmt::format("<tr><td>{}</td>", number);
    if (link.empty())
    {
        text += "<td>" + Escape(file) + "</td>";
    }
    else
    {
        text += "<td><a href=\"" + Escape(link) + "\" target=\"_blank\">" + Escape(file) + "</a></td>";
    }
    text += "<td>" + Escape(feature) + "</td>";
    // `kind` selects the colour only; the wording comes from `statusText`, so the caller has to
    // keep the two consistent.
    text += kind == Blue ? "<td style=\"color:blue\">" : kind == Red ? "<td style=\"color:red\">" : "<td>";
    text += Escape(statusText) + "</td>";
    if (m_durationColumn)
    {
        text += "<td>" + Escape(duration) + "</td>";
    }
    if (m_commentColumn)
    {
        text += "<td>" + Escape(comment) + "</td>";
    }
    if (m_initialsColumn)
    {
        // The cell is written even without initials, so that the row keeps its full number of
        // columns.
        text += "<td>" + (showInitials ? Escape(m_initials) : std::string("&nbsp;")) + "</td>";
    }
    return text + "</tr>\n";
}

std::string CTestReport::UpdateRecord(int number, const std::string& file, bool updated,
                                      const std::string& duration) const
{
    std::string text = fmt::format("<tr><td>{})</td><td>", number) + Escape(file) + "</td>";
    text += updated ? "<td>Updated</td>" : "<td style=\"color:red\">Unable to update</td>";
    if (m_durationColumn)
    {
        text += "<td>" + Escape(duration) + "</td>";
    }
    return text + "</tr>";
}

// Shared by both reports, which differ only in the three words. These go in unescaped, so they
// must be plain text. With 5 files and 3 done, a test report says 3 passed and, in red, 2 failed
// or not tested.
std::string CTestReport::Footer(int files, int done, const char* selectedWord, const char* doneWord,
                                const char* notDoneWord, bool commentsWanted, const std::string& comment,
                                const std::string& duration) const
{
    std::string text = fmt::format("</table>\n<p>{} file(s) selected to {}</p>\n<p>{} file(s) {}</p>\n", files,
                                   selectedWord, done, doneWord);
    // Red marks a shortfall only; when all files are done the line still appears, with a count of
    // 0.
    text += done < files ? "<p style=\"color:red;\">" : "<p>";
    text += fmt::format("{} file(s) {}</p>\n", files - done, notDoneWord);
    if (m_durationColumn)
    {
        text += "<p>Total duration:" + Escape(duration) + " </p>\n";
    }
    if (commentsWanted)
    {
        text += "<p><b>Comments</b></p>\n<table id=\"edit\" cellpadding=\"2\" cellspacing=\"0\" "
                "height=\"100\">\n<tr><td>";
        text += comment.empty() ? std::string("&nbsp;") : Escape(comment);
        text += "</td></tr></table>\n";
    }
    return text + "</body>\n</html>\n";
}

std::string CTestReport::TestFooter(int files, int passed, bool commentsWanted, const std::string& comment,
                                    const std::string& duration) const
{
    return Footer(files, passed, "test", "passed", "failed or not tested", commentsWanted, comment, duration);
}

std::string CTestReport::UpdateFooter(int files, int updated, bool commentsWanted, const std::string& comment,
                                      const std::string& duration) const
{
    return Footer(files, updated, "update", "updated", "not updated", commentsWanted, comment, duration);
}

} // namespace Tarvex
