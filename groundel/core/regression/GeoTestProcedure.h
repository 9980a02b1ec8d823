#pragma once

// The batch regression test: a list of model files, each loaded, re-solved and compared with
// its stored results by the program's own procedure, with an HTML log per file, the report
// "Test_Results.html" (or "Test_Update.html") and, when asked, an XML log that common
// test-result readers take.

#include "groundel/core/regression/TestReport.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Tarvex
{

class CGeoTestProcedure
{
public:
    // 0 pass; the program uses -1 for results that do not match.
    enum ETestResult
    {
        Pass = 0,
        Fail = -1,
        LogFileError = -2,
        DataFileMissing = -3,
        ResultFileError = -4,
        TestError = -5,
    };

    virtual ~CGeoTestProcedure() = default;

    // Compares the file LoadTestFile loaded, writing into the log (after its head) up to the
    // end of its HTML; 0 when the results match.
    virtual int RunTest(std::ostream& log) = 0;
    // Re-solves the file and saves it as the new reference; true on success.
    virtual bool UpdateTestFile(const std::string& path) = 0;
    virtual void LoadTestFile(const std::string& path) = 0;
    // Lets go of the model of the last test (each test's model is closed after its test).
    virtual void CloseTestFile() {}
    // Why the file LoadTestFile loaded cannot be tested (it could not be opened, or the
    // analysis refused it), in one line; empty when it can be.
    virtual std::string NotTestedReason() const { return {}; }

    void AddTestFile(const std::string& path) { m_files.push_back(path); }
    const std::vector<std::string>& TestFiles() const { return m_files; }
    void SetXmlLog(const std::string& path, const std::string& suiteName);
    void SetExtensions(const std::string& dataExtension, const std::string& listExtension);
    void SetGenerateReport(bool on) { m_reportWanted = on; }
    bool IsReportRequired() const { return m_reportWanted; }
    void SetDurationRequired(bool on) { m_durationWanted = on; }
    void SetRunningFromCommandLine(bool on) { m_console = on; }
    bool IsRunningFromCommandLine() const { return m_console; }
    // Where console lines go (standard output and error unless a test says otherwise).
    void SetStreams(std::ostream& out, std::ostream& err);
    // Opens a written report for the user; false when it could not.
    void SetReportOpener(std::function<bool(const std::string&)> opener) { m_openReport = std::move(opener); }
    void SetReport(const CTestReport& report) { m_report = report; }

    // Appends the files a list file names. In console mode an unreadable list throws
    // std::runtime_error("unable to open test input file").
    void ParseListFile(const std::string& path);
    // Appends the files of a pattern line's folder whose names contain its extension.
    void FindFilesInDirectory(const std::string& pattern);

    // Tests every file; true when every one passed (and, in window mode, the user did not
    // decline to open the report).
    bool RunBatch(bool keepLogs);
    void Update();

    // What a run is made on: "<program> version <version>", the user's name with each word
    // capitalised (a blank or "." ends a word and becomes a blank), the computer's name, and
    // "Linux <major>.<minor> (build <patch>)" from the kernel's release; the system text is left
    // as it was when the release holds no such numbers.
    static void SolutionDetails(std::string& program, std::string& user, std::string& computer, std::string& system);
    static void SolutionDetails(const STestEnvironment& environment, const std::string& kernelRelease,
                                std::string& program, std::string& user, std::string& computer,
                                std::string& system);

    static std::string StatusText(int result);
    // hh:mm:ss with every hour counted.
    static std::string ElapsedText(std::chrono::steady_clock::duration elapsed);
    static std::string LogPath(const std::string& path);

protected:
    explicit CGeoTestProcedure(bool console);
    CGeoTestProcedure(const CGeoTestProcedure&) = default;
    CGeoTestProcedure& operator=(const CGeoTestProcedure&) = default;

    int DoTest(const std::string& path, bool keepLog);
    bool Report(const std::string& titleSuffix, const std::string& failedWord, const std::string& passedWord,
                const std::string& reportPath, int files, int notPassed);
    std::ostream& Out() const { return *m_out; }
    std::ostream& Err() const { return *m_err; }

private:
    // False when there is nothing to do (window mode, nothing chosen).
    bool LoadTestFiles();
    void ShowMessage(const std::string& text) const;

    std::vector<std::string> m_files;
    CTestReport m_report;
    std::string m_dataExtension;
    std::string m_listExtension;
    std::string m_xmlLogPath;
    std::string m_xmlSuiteName;
    bool m_reportWanted = false;
    bool m_console = false;
    bool m_durationWanted = false;
    std::ostream* m_out;
    std::ostream* m_err;
    std::function<bool(const std::string&)> m_openReport;
    // NotTestedReason of the last test, taken before its model was let go.
    std::string m_notTested;
};

// Writes the XML log of a batch: one test case per file, in ascending order of the path
// without its extension (files that share it each keep their own case).
struct SXmlCase
{
    std::string key;
    bool passed = false;
    double seconds = 0.0;
    // Why a case did not pass; empty: its results did not match.
    std::string failure;
};
std::string XmlLogText(const std::string& suiteName, const std::string& timestamp, std::vector<SXmlCase> cases);

} // namespace Tarvex
