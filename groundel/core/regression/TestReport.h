#pragma once

// The pieces of the HTML reports of a regression batch: the head with the details of the
// run, one table row per file and the footer. The caller writes the pieces in order.

#include <string>
#include <vector>

namespace Tarvex
{

// What the report says about the program and the machine it runs on. The defaults are read
// from the system; tests set their own.
struct STestEnvironment
{
    std::string programName;
    std::string programVersion;        // long form
    std::string consoleProgramVersion; // the form written on a console
    std::vector<std::string> componentVersions;
    std::string userName;
    std::string computerName;
    std::string operatingSystem;
    // Local time; an empty format result stays empty.
    std::string date;
    std::string time;

    static STestEnvironment FromSystem();
};

class CTestReport
{
public:
    enum Status
    {
        Plain = 0,
        Blue = 1,
        Red = 2,
    };

    CTestReport() = default;
    explicit CTestReport(STestEnvironment environment) : m_environment(std::move(environment)) {}
    virtual ~CTestReport() = default;
    CTestReport(const CTestReport&) = default;
    CTestReport& operator=(const CTestReport&) = default;

    std::string TestHeader(bool commentColumn, bool initialsColumn, bool durationColumn, bool console);
    std::string UpdateHeader(bool durationColumn, bool console);
    std::string TestRecord(int number, const std::string& file, const std::string& link, const std::string& feature,
                           Status kind, const std::string& statusText, const std::string& comment, bool showInitials,
                           const std::string& duration) const;
    std::string UpdateRecord(int number, const std::string& file, bool updated, const std::string& duration) const;
    std::string TestFooter(int files, int passed, bool commentsWanted, const std::string& comment,
                           const std::string& duration) const;
    std::string UpdateFooter(int files, int updated, bool commentsWanted, const std::string& comment,
                             const std::string& duration) const;

    const std::string& Title() const { return m_title; }
    const std::string& ProgramName() const { return m_programName; }
    const std::string& ProgramVersion() const { return m_programVersion; }
    bool DurationColumn() const { return m_durationColumn; }

    // The head every report and log starts with: document type, title, style sheet, <body>.
    static void HtmlHeader(std::string& text, const std::string& title);
    // The first letter of each blank-separated word of the trimmed name.
    static std::string Initials(const std::string& name);
    // Text written into HTML: & < > and " as entities.
    static std::string Escape(const std::string& text);

protected:
    void HeaderDetails(std::string& text);
    void TakeProgram(bool console);

private:
    std::string Footer(int files, int done, const char* selectedWord, const char* doneWord, const char* notDoneWord,
                       bool commentsWanted, const std::string& comment, const std::string& duration) const;

    bool m_commentColumn = true;
    bool m_initialsColumn = true;
    bool m_durationColumn = false;
    std::string m_initials;
    std::string m_programName = "Unknown Program Name";
    std::string m_programVersion = "Unknown Program Version";
    std::string m_title = "No Title";
    STestEnvironment m_environment = STestEnvironment::FromSystem();
};

// The local time in a strftime format; empty when it takes more than 127 characters.
std::string LocalTimeText(const char* format);

// The user's name with the first letter of each word upper-cased and the others lower-cased;
// a blank or a "." ends a word and is written as a blank.
std::string TesterName(const std::string& userName);

} // namespace Tarvex
