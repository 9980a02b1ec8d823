/*
 * These tests pin the exact HTML that CTestReport produces and the text derived from the user,
 * program and system details. Most build a report from one fixed environment, so dates, names and
 * versions in the expected strings cannot drift. A header call sets the title and column choice
 * that later rows of the same report depend on, so the cases call it first where that matters. The
 * last two tests also read the real machine, and there they check the form of the text instead of
 * exact values.
 */
#include "TestPaths.h"
#include "groundel/core/regression/GeoTestProcedure.h"
#include "groundel/core/regression/TestReport.h"

#include <gtest/gtest.h>

#include <regex>

using Tarvex::CTestReport;

namespace
{
// Fixed input for the reports. The expected strings below repeat these values, so a change here
// must be carried into kDetails and the version checks.
Tarvex::STestEnvironment Environment()
{
    Tarvex::STestEnvironment e;
    e.programName = "Groundel";
    e.programVersion = "20.2.0.0";
    // Differs from programVersion so that a test can tell which one was printed: the test header
    // expects 20.2.0, the update header 20.2.0.0.
    e.consoleProgramVersion = "20.2.0";
    // One entry separates name and version with a tab, the other with two spaces; kDetails expects
    // a single space for both.
    e.componentVersions = {"libgroundelcal.so\t20.2.0", "libpellar.so  20.2.0"};
    e.userName = "ada.lovelace";
    e.computerName = "host1";
    e.operatingSystem = "Linux 6.1.0";
    e.date = "17 Dec 2026";
    e.time = "10:11:12";
    return e;
}

// Stops right after the opening title tag, because the report's title is inserted between this
// piece and kStyle.
const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\n    \"http://www.w3.org/TR/html4/loose.dtd\">\n"
    "<html>\n<head>\n<title>";
const std::string kStyle =
    "</title>\n<style type=\"text/css\">\n\tbody {  font-family: Arial;\n\t\t\tfont-size:8pt;}\n\t* {\t\tfont-size:1em;}\n\th2 "
    "{\tfont-size:1.5em;}\n\ttable#edit { border:1px solid black; \n\t\t\tborder-collapse:collapse;\n\t\t\twidth:85%; }\n\t"
    "table#edit td {\n\t\t\tpadding-right:20;\n\t\t\tborder:1px solid black; }\n\ttd {\tpadding-right:20; } "
    "\n</style>\n</head>\n<body>\n";
// The tester row shows the derived name: "ada.lovelace" becomes "Ada Lovelace". Only the first
// component carries the row label; the second gets a blank label cell.
const std::string kDetails = "<h2> Groundel Test Report</h2>\n<table>\n"
                             "<tr><td><b>Program version:</b></td><td><b>Groundel version 20.2.0</b></td></tr>\n"
                             "<tr><td>Build configuration:</td><td>Release</td></tr>\n"
                             "<tr><td>DLL version(s):</td><td>libgroundelcal.so 20.2.0</td></tr>\n"
                             "<tr><td>&nbsp;</td><td>libpellar.so 20.2.0</td></tr>\n"
                             "<tr><td>Tester:</td><td>Ada Lovelace</td></tr>\n"
                             "<tr><td>Computer:</td><td>host1</td></tr>\n"
                             "<tr><td>Operating system:</td><td>Linux 6.1.0</td></tr>\n"
                             "<tr><td>Date:</td><td>17 Dec 2026</td></tr>\n"
                             "<tr><td>Time:</td><td>10:11:12</td></tr>\n</table>\n";
} // namespace

TEST(TestReport, PiecesAreWrittenByteForByte)
{
    // Before a header is written the report holds placeholder texts, even though the environment
    // already names the program.
    CTestReport fresh(Environment());
    EXPECT_EQ(fresh.Title(), "No Title");
    EXPECT_EQ(fresh.ProgramName(), "Unknown Program Name");

    struct SCase
    {
        const char* what;
        // Takes the report by reference so that a case can write a header first and then return
        // only the piece under test.
        std::function<std::string(CTestReport&)> piece;
        std::string expected;
    };
    const std::vector<SCase> cases = {
        {"test header, no extra columns", [](CTestReport& r) { return r.TestHeader(false, false, false, true); },
         kHead + "Groundel Test Report" + kStyle + kDetails +
             "<p><table id=\"edit\" cellpadding=\"2\" cellspacing=\"0\">\n<tr><td><b>No.</b></td><td><b>File</b></td>"
             "<td><b>Feature</b></td><td><b>Status</b></td></tr>\n"},
        {"record with link, kind 2, all columns",
         [](CTestReport& r)
         {
             // The header's own text is dropped; the call is needed for its flags, which decide
             // the optional cells of the row. With all of them set, duration, comment and initials
             // follow the status.
             r.TestHeader(true, true, true, true);
             return r.TestRecord(4, "a&b.gnd", "a&b_Log.html", "", CTestReport::Red, "Fail", "c<d", true, "00:00:01");
         },
         "<tr><td>4</td><td><a href=\"a&amp;b_Log.html\" target=\"_blank\">a&amp;b.gnd</a></td><td></td>"
         "<td style=\"color:red\">Fail</td><td>00:00:01</td><td>c&lt;d</td><td>AL</td></tr>\n"},
        {"record without link, kind 1",
         [](CTestReport& r)
         {
             // One optional column is switched on here, so the row ends with a single extra cell,
             // and its empty text is written as a non-breaking space.
             r.TestHeader(false, true, false, true);
             return r.TestRecord(1, "x.gnd", "", "f", CTestReport::Blue, "Pass", "", false, "");
         },
         "<tr><td>1</td><td>x.gnd</td><td>f</td><td style=\"color:blue\">Pass</td><td>&nbsp;</td></tr>\n"},
        {"update record", [](CTestReport& r) { return r.UpdateRecord(3, "x.gnd", false, "00:00:02"); },
         "<tr><td>3)</td><td>x.gnd</td><td style=\"color:red\">Unable to update</td></tr>"},
        {"footer, all passed, comment",
         [](CTestReport& r)
         {
             r.TestHeader(false, false, true, true);
             // The failed count is derived from the two totals: 2 selected less 2 passed gives 0.
             return r.TestFooter(2, 2, true, "ok", "00:01:00");
         },
         "</table>\n<p>2 file(s) selected to test</p>\n<p>2 file(s) passed</p>\n<p>0 file(s) failed or not tested</p>\n"
         "<p>Total duration:00:01:00 </p>\n<p><b>Comments</b></p>\n<table id=\"edit\" cellpadding=\"2\" "
         "cellspacing=\"0\" height=\"100\">\n<tr><td>ok</td></tr></table>\n</body>\n</html>\n"},
        {"update footer, one not updated", [](CTestReport& r) { return r.UpdateFooter(2, 1, false, "", ""); },
         "</table>\n<p>2 file(s) selected to update</p>\n<p>1 file(s) updated</p>\n<p style=\"color:red;\">1 file(s) "
         "not updated</p>\n</body>\n</html>\n"},
    };
    for (const SCase& c : cases)
    {
        // A new report for each case keeps the column flags of one case from reaching the next.
        CTestReport report(Environment());
        EXPECT_EQ(c.piece(report), c.expected) << c.what;
    }
}

TEST(TestReport, UpdateHeaderTitleAndInitials)
{
    CTestReport report(Environment());
    const std::string header = report.UpdateHeader(true, false);
    EXPECT_EQ(report.Title(), "Groundel Test Files Update Report");
    EXPECT_NE(header.find("<b>Groundel version 20.2.0.0</b>"), std::string::npos);
    EXPECT_NE(header.find("<td><b>Status</b></td><td>Duration(hh:mm:ss)</td></tr>\n"), std::string::npos);

    // Surrounding spaces are ignored and letter case is kept, so "ada" gives a lower-case "a" and
    // a blank name gives nothing.
    EXPECT_EQ(CTestReport::Initials("  Ada Byron Lovelace "), "ABL");
    EXPECT_EQ(CTestReport::Initials("ada"), "a");
    EXPECT_EQ(CTestReport::Initials("   "), "");
    // Dots count as word breaks, and each word is recased to one capital followed by small
    // letters.
    EXPECT_EQ(Tarvex::TesterName("JOHN.o smith"), "John O Smith");
}

TEST(TestReport, SystemDetailsNameOurLibrariesAndLinux)
{
    const Tarvex::STestEnvironment e = Tarvex::STestEnvironment::FromSystem();
    // Must stop the test on failure, since fixed positions in the list are read below.
    ASSERT_EQ(e.componentVersions.size(), 5u);
    EXPECT_EQ(e.operatingSystem.rfind("Linux ", 0), 0u);
    EXPECT_EQ(e.componentVersions[2].rfind("libgroundelcal.so\t", 0), 0u);
    // Every component names the version of its installed file, the core library too, which
    // the program ships without linking it.
    EXPECT_EQ(e.componentVersions[0].rfind("libtarvexcore.so\t", 0), 0u);
    for (const std::string& component : e.componentVersions)
    {
#ifndef GROUNDEL_PROGRAM
        // A build without the GUI has neither the program nor its window libraries.
        if (component == "libpellar.so\tnot installed" || component == "libvistane.so\tnot installed")
        {
            continue;
        }
#endif
        EXPECT_TRUE(std::regex_search(component, std::regex("\t[0-9]+\\.[0-9]+\\.[0-9]+$"))) << component;
    }
}

TEST(TestReport, SolutionDetailsOfTheProgramTheUserAndTheMachine)
{
    Tarvex::STestEnvironment e;
    e.programName = "Tarvex Groundel";
    e.programVersion = "20.2.0.7";
    e.userName = "mary.o connor";
    e.computerName = "site-office";
    struct Case
    {
        const char* release;
        const char* system; // what the system text becomes
    };
    // The first two numbers form the version and the third the build, with any suffix dropped:
    // "5.15.133+" gives 5.15 and build 133. "6.1-rc" has no third number, so the system text stays
    // untouched.
    for (const Case& c : {Case{"6.1.0-18-amd64", "Linux 6.1 (build 0)"}, Case{"5.15.133+", "Linux 5.15 (build 133)"},
                          Case{"6.1-rc", "as before"}, Case{"", "as before"}})
    {
        // Set afresh on each pass, so an unchanged "as before" proves that the call left the text
        // alone.
        std::string program, user, computer, system = "as before";
        Tarvex::CGeoTestProcedure::SolutionDetails(e, c.release, program, user, computer, system);
        EXPECT_EQ(program, "Tarvex Groundel version 20.2.0.7");
        EXPECT_EQ(user, "Mary O Connor");
        EXPECT_EQ(computer, "site-office");
        EXPECT_EQ(system, c.system) << c.release;
    }
    // On this machine: the running program and a kernel whose release always reads.
    std::string program, user, computer, system;
    // This overload takes no environment, so its result is compared with one read from the same
    // system.
    Tarvex::CGeoTestProcedure::SolutionDetails(program, user, computer, system);
    const Tarvex::STestEnvironment here = Tarvex::STestEnvironment::FromSystem();
    EXPECT_EQ(program, here.programName + " version " + here.programVersion);
    EXPECT_EQ(system.rfind("Linux ", 0), 0u) << system;
}
