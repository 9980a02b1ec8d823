/*
 * Gathers model file paths from direct calls, list files, wildcard patterns or a file dialog, then
 * works through them one by one as a regression test or as a reference update. RunBatch hands each
 * path to DoTest, which loads the model, lets the derived class compare it through RunTest and
 * closes it again; the result code then becomes a report row and an XML case. Update sends the
 * same list through UpdateTestFile instead. The console flag chooses between stream output with
 * exceptions and message boxes. Extensions, streams and the XML path are members shared by these
 * steps, so they must be set before a batch starts.
 */
#include "groundel/core/regression/GeoTestProcedure.h"

#include "tvdata/fileio/TarvexHeader.h"
#include "tvutil/util/RegularFile.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace Tarvex
{
namespace
{
// Both report names are relative, so the reports land in the current folder, which LoadTestFiles
// may have moved to that of the chosen files.
constexpr const char* kResultsReport = "Test_Results.html";
constexpr const char* kUpdateReport = "Test_Update.html";

std::string Trim(const std::string& text)
{
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For text that is all blank, first ends up at the end and last at the beginning, so the test
    // fails and an empty string is returned instead of an invalid range.
    return first < last ? std::string(first, last) : std::string();
}

std::string WithoutExtension(const std::string& path)
{
    // Only the last dot counts: "beam.v2.dat" becomes "beam.v2".
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string XmlEscape(const std::string& text)
{
    return CTestReport::Escape(text);
}
} // namespace

CGeoTestProcedure::CGeoTestProcedure(bool console) : m_console(console), m_out(&std::cout), m_err(&std::cerr) {}

void CGeoTestProcedure::SolutionDetails(const STestEnvironment& environment, const std::string& kernelRelease,
                                        std::string& program, std::string& user, std::string& computer,
                                        std::string& system)
{
    program = environment.programName + " version " + environment.programVersion;
    user = TesterName(environment.userName);
    computer = environment.computerName;
    int major = 0;
    int minor = 0;
    int patch = 0;
    // All three numbers must be read. "5.15.0-91-generic" gives 5, 15 and 0, hence "Linux 5.15
    // (build 0)", while "6.1" gives only two and leaves the system text alone.
    if (std::sscanf(kernelRelease.c_str(), "%d.%d.%d", &major, &minor, &patch) == 3)
    {
        system = fmt::sprintf("Linux %i.%i (build %i)", major, minor, patch);
    }
}

void CGeoTestProcedure::SolutionDetails(std::string& program, std::string& user, std::string& computer,
                                        std::string& system)
{
    utsname kernel{};
    // When uname fails, an empty release is passed on; it holds no numbers, so the caller's system
    // text stays as it was.
    SolutionDetails(STestEnvironment::FromSystem(), ::uname(&kernel) == 0 ? kernel.release : "", program, user,
                    computer, system);
}

// An empty path means that RunBatch writes no XML log.
void CGeoTestProcedure::SetXmlLog(const std::string& path, const std::string& suiteName)
{
    m_xmlLogPath = path;
    m_xmlSuiteName = suiteName;
}

// Both extensions are given without a dot, because LoadTestFiles puts it in front itself. The list
// extension must also be in lower case, since it is compared with a lower-cased file extension.
void CGeoTestProcedure::SetExtensions(const std::string& dataExtension, const std::string& listExtension)
{
    m_dataExtension = dataExtension;
    m_listExtension = listExtension;
}

void CGeoTestProcedure::SetStreams(std::ostream& out, std::ostream& err)
{
    // Only the addresses are kept, so both streams must outlive every later use of this object.
    m_out = &out;
    m_err = &err;
}

void CGeoTestProcedure::ShowMessage(const std::string& text) const
{
    TvWin::MessageBox(text, TvWin::kOk | TvWin::kIconError);
}

std::string CGeoTestProcedure::StatusText(int result)
{
    switch (result)
    {
    case Pass: return "Pass";
    case LogFileError: return "Unable to open report file";
    case DataFileMissing: return "Unable to open data file";
    case ResultFileError: return "Unable to open result file";
    case TestError: return "Error during test";
    // Fail itself and every code not listed above end here, so a RunTest that returns some other
    // non-zero number is still shown as a failure.
    default: return "Fail";
    }
}

std::string CGeoTestProcedure::ElapsedText(std::chrono::steady_clock::duration elapsed)
{
    // Fractions of a second are cut off and a negative duration counts as zero: 3661.9 seconds
    // gives "01:01:01".
    const long long seconds = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    return fmt::sprintf("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string CGeoTestProcedure::LogPath(const std::string& path)
{
    return WithoutExtension(path) + "_Log.html";
}

void CGeoTestProcedure::ParseListFile(const std::string& path)
{
    // A regular file only, and no further than its size: a list named on the command line
    // could be a pipe or a device.
    std::string text;
    Tarvex::Util::SFileReadFailure failure;
    if (!Tarvex::Util::ReadRegularFile(path, text, &failure))
    {
        // What the path names instead, when that is the reason, on a line of its own.
        const std::string why = failure.NotRegular() ? "\n" + failure.text : std::string();
        if (m_console)
        {
            // The exception leaves ParseListFile at once; in window mode the message is shown
            // instead and the caller carries on with its other files.
            throw std::runtime_error("unable to open test input file" + why);
        }
        ShowMessage("Unable to open test input file: " + path + why);
        return;
    }
    std::istringstream list(text);
    std::string line;
    while (std::getline(list, line))
    {
        line = Trim(line);
        // Trimming comes first, so an indented '!' line is skipped too, and the carriage return of
        // a Windows line end never becomes part of a file name.
        if (line.empty() || line.front() == '!')
        {
            continue;
        }
        if (line.find('*') != std::string::npos)
        {
            FindFilesInDirectory(line);
        }
        else
        {
            // The name is not checked here; a file that does not exist is reported by DoTest as
            // DataFileMissing when its turn comes.
            m_files.push_back(line);
        }
    }
}

void CGeoTestProcedure::FindFilesInDirectory(const std::string& pattern)
{
    // The folder is everything before the last separator, and the names found keep it, so
    // that a pattern one or more folders down names files that can be opened from here.
    const std::size_t separator = pattern.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string() : pattern.substr(0, separator);
    const std::size_t dot = pattern.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : pattern.substr(dot);
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder),
                                           error);
    // The error-code forms do not throw for a folder that cannot be read: the loop just ends and
    // adds nothing more. Files are added in the order the directory yields them, which the
    // standard leaves unspecified.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        // This code is separate from the loop's own, so an entry whose status cannot be read does
        // not stop the walk.
        std::error_code statusError;
        if (it->is_directory(statusError))
        {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (name.find(extension) != std::string::npos)
        {
            m_files.push_back(folder.empty() ? name : folder + "/" + name);
        }
    }
}

bool CGeoTestProcedure::LoadTestFiles()
{
    // Names already added take precedence, and the dialog appears only in window mode with an
    // empty list. The list is not cleared after a run, so a second run on the same object uses the
    // same files.
    if (!m_files.empty())
    {
        return true;
    }
    if (m_console)
    {
        throw std::runtime_error("No files to test");
    }
    const std::string program = CProgTitles().ProgramName();
    TvWin::SFileRequest request;
    request.defaultExtension = m_listExtension;
    request.mustExist = true;
    // Labels and patterns alternate between the bars, and the double bar ends the list.
    request.filter = program + " Test Files (*." + m_listExtension + ")|*." + m_listExtension + "|" + program +
                     " Data Files (*." + m_dataExtension + ")|*." + m_dataExtension + "|" + "All Files (*.*)|*.*||";
    const std::optional<std::vector<std::string>> chosen = TvWin::Prompts().FileDialogMultiple(request);
    if (!chosen || chosen->empty())
    {
        return false;
    }
    // The reports and the names of the chosen files are taken from the first file's folder.
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : *chosen)
    {
        // Paths are made absolute before the current folder changes below; a relative name would
        // otherwise be looked up in the new folder.
        paths.push_back(std::filesystem::absolute(name, error));
    }
    const std::filesystem::path folder = paths.front().parent_path();
    // This changes the folder of the whole process, and it is not changed back after the run.
    std::filesystem::current_path(folder, error);
    for (const std::filesystem::path& path : paths)
    {
        // A file of another folder keeps its folder, so that it can still be opened from here.
        const std::string file = path.parent_path() == folder ? path.filename().string() : path.string();
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == "." + m_listExtension)
        {
            ParseListFile(file);
        }
        else
        {
            m_files.push_back(file);
        }
    }
    // A chosen list file may be unreadable or hold nothing but comments, so the result depends on
    // what was really added.
    return !m_files.empty();
}

int CGeoTestProcedure::DoTest(const std::string& path, bool keepLog)
{
    LoadTestFile(path);
    // The destructor runs on every way out below, early returns included. The reason is read
    // before the model is closed, because it describes the loaded model, and RunBatch picks it up
    // from m_notTested afterwards.
    struct SClose
    {
        CGeoTestProcedure& procedure;
        ~SClose()
        {
            procedure.m_notTested = procedure.NotTestedReason();
            procedure.CloseTestFile();
        }
    } close{*this};
    // A path without any dot is turned down before a log is created.
    if (path.find('.') == std::string::npos)
    {
        return TestError;
    }
    const std::string logPath = LogPath(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        return DataFileMissing;
    }
    // The block below limits the life of the log stream, so the log is flushed and closed before
    // it may be removed further down.
    int result = TestError;
    {
        // The logs are written in place: a pipe of that name would hold the batch for ever, a
        // device would take the text.
        if (const std::string refusal = Tarvex::Util::WriteTargetRefusal(logPath); !refusal.empty())
        {
            Err() << path << " : " << refusal << "\n";
            return LogFileError;
        }
        std::ofstream log(logPath, std::ios::out | std::ios::trunc);
        if (!log)
        {
            return LogFileError;
        }
        std::string head;
        CTestReport::HtmlHeader(head, logPath);
        log << head << "<h2>" << CTestReport::Escape(logPath) << "</h2>\n"
            << "<p>Test Procedure</p>\n"
            << LocalTimeText("<p>Test run on %A, %d %b %Y at %H:%M:%S</p>\n") << "<p>Results of Batch Testing</p>";
        // An exception from the comparison costs only this file: it is printed, the result becomes
        // TestError and the batch goes on.
        try
        {
            result = RunTest(log);
        }
        catch (const std::exception& e)
        {
            Err() << path << " : " << e.what() << "\n";
            result = TestError;
        }
    }
    // Logs of failed tests stay for inspection whatever keepLog says.
    if (result == Pass && !keepLog)
    {
        std::filesystem::remove(logPath, error);
    }
    return result;
}

// The cases are taken by value, so sorting them leaves the caller's order untouched.
std::string XmlLogText(const std::string& suiteName, const std::string& timestamp, std::vector<SXmlCase> cases)
{
    // The stable sort keeps files with the same key, such as "a.dat" and "a.inp", in the order
    // they were run.
    std::stable_sort(cases.begin(), cases.end(), [](const SXmlCase& a, const SXmlCase& b) { return a.key < b.key; });
    const auto failures = std::count_if(cases.begin(), cases.end(), [](const SXmlCase& c) { return !c.passed; });
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    xml << "  <testsuite name=\"" << XmlEscape(suiteName) << "\" failures=\"" << failures << "\" timestamp=\""
        << timestamp << "\">\n";
    for (const SXmlCase& c : cases)
    {
        // The stream's default precision applies, so 12.3456789 seconds is written as 12.3457.
        xml << "    <testcase name=\"" << XmlEscape(c.key) << "\" time=\"" << static_cast<float>(c.seconds) << "\"";
        if (c.passed)
        {
            xml << "/>\n";
        }
        else
        {
            xml << ">\n      <failure message=\""
                << XmlEscape(c.failure.empty() ? std::string("result didn't match") : c.failure)
                << "\"/>\n    </testcase>\n";
        }
    }
    xml << "  </testsuite>\n</testsuites>";
    return xml.str();
}

bool CGeoTestProcedure::RunBatch(bool keepLogs)
{
    if (!LoadTestFiles())
    {
        return false;
    }
    const auto batchStart = std::chrono::steady_clock::now();
    const std::string reportRefusal = Tarvex::Util::WriteTargetRefusal(kResultsReport);
    std::ofstream report;
    if (reportRefusal.empty())
    {
        report.open(kResultsReport, std::ios::out | std::ios::trunc);
    }
    // A refused target and a failed open both arrive here as a stream that is not open; the
    // message carries the refusal text if there is one, else the file name.
    if (!report.is_open())
    {
        const std::string why = "Unable to open test report file: " +
                                (reportRefusal.empty() ? std::string(kResultsReport) : reportRefusal);
        if (m_console)
        {
            Err() << why << "\n";
        }
        else
        {
            ShowMessage(why);
        }
        return false;
    }
    std::ofstream xml;
    // The XML log is opened before the first test, so a bad path ends the run before any model is
    // solved.
    if (!m_xmlLogPath.empty())
    {
        if (const std::string refusal = Tarvex::Util::WriteTargetRefusal(m_xmlLogPath); !refusal.empty())
        {
            Err() << "Failed to open " << refusal << "\n";
            return false;
        }
        xml.open(m_xmlLogPath, std::ios::out | std::ios::trunc);
        if (!xml)
        {
            Err() << "Failed to open " << m_xmlLogPath << "\n";
            return false;
        }
    }
    report << m_report.TestHeader(false, false, true, m_console);

    std::vector<SXmlCase> cases;
    int notPassed = 0;
    const int files = static_cast<int>(m_files.size());
    for (int i = 1; i <= files; ++i)
    {
        const std::string& path = m_files[static_cast<std::size_t>(i - 1)];
        if (m_console)
        {
            // The flush shows the name while the test is still running; the status later completes
            // the same line.
            Out() << "Running #" << i << " : " << path << " : " << std::flush;
        }
        const auto start = std::chrono::steady_clock::now();
        const int result = DoTest(path, keepLogs);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        notPassed += result != Pass ? 1 : 0;
        const std::string status = StatusText(result);
        if (m_console)
        {
            Out() << status << "\n";
        }
        // A file that was never compared says why, as its open or its analysis said it; one
        // whose failure has a reason other than results that differ says that reason.
        std::string failure;
        if (result != Pass)
        {
            // The model's own reason comes first. A plain Fail without one leaves the text empty,
            // which XmlLogText turns into "result didn't match"; any other code uses its status,
            // such as "Unable to open data file".
            failure = !m_notTested.empty() ? m_notTested : result == Fail ? std::string() : status;
        }
        cases.push_back(
            {WithoutExtension(path), result == Pass, std::chrono::duration<double>(elapsed).count(), failure});
        report << m_report.TestRecord(i, path, LogPath(path), "", result == Pass ? CTestReport::Plain : CTestReport::Red,
                                      status, "", false, ElapsedText(elapsed));
    }
    // The XML is written only after the loop, because its head holds the failure count and its
    // cases are sorted.
    if (xml.is_open())
    {
        xml << XmlLogText(m_xmlSuiteName, LocalTimeText("%Y-%m-%dT%H-%M-%S"), cases);
        xml.close();
    }
    // The second number is the count of passes: 10 files with 2 not passed give 10 and 8.
    report << m_report.TestFooter(files, files - notPassed, false, "",
                                  ElapsedText(std::chrono::steady_clock::now() - batchStart));
    report.close();
    if (m_console)
    {
        Out() << "Report written to " << kResultsReport << "\n";
    }
    return Report(" Run: ", "failed\n", "passed\n\n", kResultsReport, files, notPassed);
}

void CGeoTestProcedure::Update()
{
    if (!LoadTestFiles())
    {
        return;
    }
    const auto batchStart = std::chrono::steady_clock::now();
    const std::string reportRefusal = Tarvex::Util::WriteTargetRefusal(kUpdateReport);
    std::ofstream report;
    if (reportRefusal.empty())
    {
        report.open(kUpdateReport, std::ios::out | std::ios::trunc);
    }
    // Returning here comes before any UpdateTestFile call, so no reference is replaced when the
    // update report cannot be written.
    if (!report.is_open())
    {
        const std::string why = "Unable to open update report file: " +
                                (reportRefusal.empty() ? std::string(kUpdateReport) : reportRefusal);
        if (m_console)
        {
            Err() << why << "\n";
        }
        else
        {
            ShowMessage(why);
        }
        return;
    }
    report << m_report.UpdateHeader(m_durationWanted, m_console);
    int notUpdated = 0;
    const int files = static_cast<int>(m_files.size());
    for (int i = 1; i <= files; ++i)
    {
        const std::string& path = m_files[static_cast<std::size_t>(i - 1)];
        const auto start = std::chrono::steady_clock::now();
        const bool updated = UpdateTestFile(path);
        notUpdated += updated ? 0 : 1;
        report << m_report.UpdateRecord(i, path, updated, ElapsedText(std::chrono::steady_clock::now() - start));
    }
    report << m_report.UpdateFooter(files, files - notUpdated, false, "",
                                    ElapsedText(std::chrono::steady_clock::now() - batchStart));
    report.close();
    Report(" Update: ", "not updated\n", "updated\n\n", kUpdateReport, files, notUpdated);
}

bool CGeoTestProcedure::Report(const std::string& titleSuffix, const std::string& failedWord,
                               const std::string& passedWord, const std::string& reportPath, int files, int notPassed)
{
    const bool result = notPassed == 0;
    if (m_console)
    {
        // Console runs get the verdict alone, with no question and no attempt to open the report.
        return result;
    }
    if (files < 0)
    {
        return false;
    }
    // The words passed in bring their own line breaks. For 10 files with 2 not passed, a test run
    // shows 10 test files, 2 failed and 8 passed.
    const std::string text =
        fmt::sprintf("%s Test Procedure%s\n\n    %i test file(s)\n    %i file(s) %s    %i file(s) %s",
                     CProgTitles().ProgramName(), titleSuffix, files, notPassed, failedWord, files - notPassed,
                     passedWord) +
        "Open the report file?";
    if (TvWin::MessageBox(text, TvWin::kYesNo | TvWin::kIconWarning) != TvWin::kAnswerYes)
    {
        return false;
    }
    std::error_code error;
    // On failure file_size returns the largest unsigned value, which would pass the first check,
    // so the error code has to be tested as well.
    const bool present = std::filesystem::file_size(reportPath, error) > 0 && !error;
    // The opener is optional, and calling an empty std::function throws, so it is tested before
    // the call. Failing to open the report brings up a message but does not change the returned
    // verdict.
    if (!present || !m_openReport || !m_openReport(reportPath))
    {
        ShowMessage(fmt::sprintf("Unable to open report file:\n\t%s", reportPath));
    }
    return result;
}

} // namespace Tarvex
