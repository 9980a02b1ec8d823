/*
 * Runs regression batches over small made-up files and checks what comes out: return values,
 * console text, HTML report, XML log, per-file logs and window prompts. Most batch tests use a
 * fake procedure that decides the verdict from the file name, so no model is solved; the later
 * ones go through the real procedure or the command-line entry to check refusals and exit status.
 * The fixture gives each test a temporary folder and makes it the current one, because lists, logs
 * and reports are named relative to it. The current folder and XDG_STATE_HOME belong to the whole
 * process, so these tests cannot share a process in parallel threads.
 */
#include "groundel/core/regression/Comparison.h"
#include "groundel/core/regression/GeoTestProcedure.h"
#include "groundel/core/regression/TestProcedure.h"
#include "LogText.h"
#include "groundel/core/document/DocumentFiles.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/tests/SpecialFiles.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/core/PromptService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using RegressionTests::ReadAll;
using Tarvex::CGeoTestProcedure;

namespace
{
// A procedure whose tests pass or fail as told, by file name.
class CFakeProcedure : public CGeoTestProcedure
{
public:
    // The data extension comes first and the list extension second; both turn up again in the file
    // dialog filter that the window test expects.
    explicit CFakeProcedure(bool console) : CGeoTestProcedure(console) { SetExtensions("gnd", "gnt"); }
    int RunTest(std::ostream& log) override
    {
        // Only the closing tags are written here. The heading and the "Test run on" line that a
        // later test finds in fail_Log.html come from the base class.
        log << "</body>\n</html>\n";
        // The match is case-sensitive and covers the whole path given to LoadTestFile, so a folder
        // with "fail" in its name would fail its files too. LoadTestFile has to come first, as it
        // sets the name judged here.
        return m_current.find("fail") != std::string::npos ? Fail : Pass;
    }
    // Judges the path it is handed instead of m_current, so an update needs no earlier load.
    bool UpdateTestFile(const std::string& path) override { return path.find("fail") == std::string::npos; }
    // The file is never opened, which is why a content of "x" is enough for a passing test.
    void LoadTestFile(const std::string& path) override { m_current = path; }
    void CloseTestFile() override { ++closed; }
    using CGeoTestProcedure::DoTest;
    int closed = 0;

private:
    std::string m_current;
};

class BatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the folder changes, so that TearDown can go back to it.
        m_previous = fs::current_path();
        // The process number and the test name together keep test processes that run side by side
        // out of each other's folders.
        m_dir = fs::temp_directory_path() / ("groundel-batch-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that ended early may have left a folder of the same name; stale logs in
        // it would upset the checks on which files exist.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it. Otherwise the process would stand in a removed
        // folder, and asking for the current path in the next SetUp would throw.
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
        ::unsetenv("XDG_STATE_HOME");
    }
    void Write(const fs::path& path, const std::string& text)
    {
        // The path is made absolute first because a bare name such as "list.gnt" has an empty
        // parent path, and an empty path cannot be created as a folder.
        fs::create_directories(fs::absolute(path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the caller goes on.
        std::ofstream(path) << text;
    }
    fs::path m_dir;
    fs::path m_previous;
};
} // namespace

TEST_F(BatchTest, ListFileLinesAndPatterns)
{
    // One list covers the line rules: blanks around a name are trimmed, an empty line is skipped,
    // a line starting with "!" is left out, and a pattern stands for the files it matches.
    Write("list.gnt", "  one.gnd  \n\n! skipped.gnd\ntwo.gnd\nsub/deeper/*.gnd\n");
    Write("sub/deeper/a.gnd", "");
    // Expected among the matches although the name goes on after ".gnd"; c.txt is the one that
    // must stay out.
    Write("sub/deeper/b.gnd.bak", "");
    Write("sub/deeper/c.txt", "");
    // A folder whose name fits the pattern, to show that only files are taken.
    fs::create_directories("sub/deeper/d.gnd");
    CFakeProcedure procedure(true);
    procedure.ParseListFile("list.gnt");
    std::vector<std::string> files = procedure.TestFiles();
    // An assertion that stops the test, because the iterators below step two places past the
    // beginning.
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0], "one.gnd");
    EXPECT_EQ(files[1], "two.gnd");
    // A folder is read in no fixed order, so only the names found by the pattern are sorted. The
    // two named files must keep the order of the list.
    std::sort(files.begin() + 2, files.end());
    EXPECT_EQ(std::vector<std::string>(files.begin() + 2, files.end()),
              (std::vector<std::string>{"sub/deeper/a.gnd", "sub/deeper/b.gnd.bak"}));

    // A console procedure reports a missing list by throwing. The inner catch checks the wording
    // and throws again, so that EXPECT_THROW still sees the type.
    CFakeProcedure missing(true);
    EXPECT_THROW(
        {
            try
            {
                missing.ParseListFile("nothing.gnt");
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_STREQ(e.what(), "unable to open test input file");
                throw;
            }
        },
        std::runtime_error);
    // In window mode the same missing list does not throw: the message goes to the prompt service,
    // where the scripted prompts record it, with the file name added.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeProcedure window(false);
    window.ParseListFile("nothing.gnt");
    EXPECT_THAT(prompts.MessageTexts(), ::testing::ElementsAre("Unable to open test input file: nothing.gnt"));
}

TEST_F(BatchTest, ElapsedTimesCountEveryHour)
{
    using std::chrono::seconds;
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5. The next case, 90000 seconds, is 25 x 3600 and must
    // not wrap round to one hour after a day.
    EXPECT_EQ(CGeoTestProcedure::ElapsedText(seconds(3725)), "01:02:05");
    EXPECT_EQ(CGeoTestProcedure::ElapsedText(seconds(90000)), "25:00:00");
    EXPECT_EQ(CGeoTestProcedure::ElapsedText(seconds(0)), "00:00:00");
}

TEST_F(BatchTest, XmlLogKeepsOneCasePerFileAndEscapes)
{
    // The two cases named "a" must both survive, not be merged by name. Failures are the first "a"
    // and "d", hence 2; a failure without a text of its own gets the general message, and a time
    // of 2.0 is written as "2".
    const std::string xml =
        Tarvex::XmlLogText("run for <x>.gnt", "2026-12-17T10-00-00",
                           {{"a", false, 1.5, {}},
                            {"a", true, 0.25, {}},
                            {"b&c", true, 2.0, {}},
                            {"d", false, 0.5, "Cannot open \"d.gnd\" <here>"}});
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n"
                   "  <testsuite name=\"run for &lt;x&gt;.gnt\" failures=\"2\" timestamp=\"2026-12-17T10-00-00\">\n"
                   "    <testcase name=\"a\" time=\"1.5\">\n      <failure message=\"result didn't match\"/>\n"
                   "    </testcase>\n"
                   "    <testcase name=\"a\" time=\"0.25\"/>\n"
                   "    <testcase name=\"b&amp;c\" time=\"2\"/>\n"
                   "    <testcase name=\"d\" time=\"0.5\">\n"
                   "      <failure message=\"Cannot open &quot;d.gnd&quot; &lt;here&gt;\"/>\n"
                   "    </testcase>\n"
                   "  </testsuite>\n</testsuites>");
}

TEST_F(BatchTest, RunBatchWritesReportXmlAndLogs)
{
    Write("good.gnd", "x");
    Write("fail.gnd", "x");
    // On disk but not added to the batch, so the report must count four files and not five.
    Write("a.gnd", "x");
    CFakeProcedure procedure(true);
    std::ostringstream out;
    std::ostringstream err;
    procedure.SetStreams(out, err);
    procedure.SetXmlLog("Test_Results.xml", "suite");
    // One file for each outcome: a pass, a failure, a file that does not exist and a name without
    // an extension.
    for (const char* f : {"good.gnd", "fail.gnd", "missing.gnd", "nodot"})
    {
        procedure.AddTestFile(f);
    }
    procedure.SetDurationRequired(false);
    // A single file that does not pass makes the whole console run return false. The argument says
    // whether the logs of passing files are kept.
    EXPECT_FALSE(procedure.RunBatch(false));
    EXPECT_FALSE(fs::exists("good_Log.html")); // passing logs go when not kept
    EXPECT_TRUE(fs::exists("fail_Log.html"));
    EXPECT_FALSE(fs::exists("nodot_Log.html"));
    EXPECT_EQ(procedure.closed, 4); // each test's model is let go after its test
    const std::string console = out.str();
    EXPECT_NE(console.find("Running #1 : good.gnd : Pass\n"), std::string::npos);
    EXPECT_NE(console.find("Running #3 : missing.gnd : Unable to open data file\n"), std::string::npos);
    EXPECT_NE(console.find("Running #4 : nodot : Error during test\n"), std::string::npos);
    EXPECT_NE(console.find("Report written to Test_Results.html"), std::string::npos);
    const std::string xml = ReadAll("Test_Results.xml");
    // The three are fail.gnd, missing.gnd and nodot: files that could not be tested count as
    // failures along with the one that was tested and failed.
    EXPECT_NE(xml.find("failures=\"3\""), std::string::npos);
    const std::string html = ReadAll("Test_Results.html");
    // The last count is the difference, 4 selected - 1 passed = 3. The total duration is still in
    // the footer although durations were switched off above.
    EXPECT_NE(html.find("<p>4 file(s) selected to test</p>\n<p>1 file(s) passed</p>\n<p style=\"color:red;\">3 file(s) "
                        "failed or not tested</p>\n<p>Total duration:"),
              std::string::npos);
    const std::string log = ReadAll("fail_Log.html");
    EXPECT_NE(log.find("<h2>fail_Log.html</h2>\n<p>Test Procedure</p>\n<p>Test run on "), std::string::npos);
}

// The batch writes its logs in place: a pipe or a socket where a log goes is refused by name
// (opening a pipe to write would hold the batch for ever) and stays. Logs x kinds of target.
TEST_F(BatchTest, LogsNeverGoIntoPipesOrSockets)
{
    struct SLog
    {
        const char* file;
        std::string refusal; // how the batch reports it, before the refusal's text
    };
    // The first log belongs to one data file, so its refusal is reported under that file's name.
    // The others belong to the batch and have wording of their own.
    const std::vector<SLog> logs = {{"good_Log.html", "good.gnd : "},
                                    {"Test_Results.html", "Unable to open test report file: "},
                                    {"Test_Results.xml", "Failed to open "},
                                    {"Test_Update.html", "Unable to open update report file: "}};
    // Counts on through both loops, so each of the 4 x 2 = 8 rounds makes its special files in a
    // fresh folder.
    int round = 0;
    for (const SLog& log : logs)
    {
        for (const char* kind : {"pipe", "socket"})
        {
            SCOPED_TRACE(std::string(log.file) + " as a " + kind);
            const fs::path made = m_dir / ("special-" + std::to_string(++round));
            fs::create_directories(made);
            TvUtilTest::CSpecialFiles special(made, ".html", false);
            const auto file = std::find_if(special.Files().begin(), special.Files().end(),
                                           [&](const auto& f) { return f.path.stem() == kind; });
            ASSERT_NE(file, special.Files().end());
            // An earlier round may have written an ordinary log under this name, since only one
            // log at a time is replaced by a special file.
            fs::remove_all(m_dir / log.file);
            // Renaming moves the pipe or socket itself without opening it.
            ASSERT_EQ(::rename(file->path.c_str(), (m_dir / log.file).c_str()), 0);
            Write("good.gnd", "x");
            CFakeProcedure procedure(true);
            std::ostringstream out;
            std::ostringstream err;
            procedure.SetStreams(out, err);
            procedure.SetXmlLog("Test_Results.xml", "suite");
            procedure.AddTestFile("good.gnd");
            // Opening a pipe for writing can wait for a reader that never comes; the time limit is
            // there to turn such a wait into a test failure.
            TvUtilTest::WithinSeconds(20, log.file,
                                      [&]
                                      {
                                          // The update report is written by Update alone; the
                                          // other three logs come from a run.
                                          if (std::string(log.file) == "Test_Update.html")
                                              procedure.Update();
                                          else
                                              procedure.RunBatch(true);
                                          return 0;
                                      });
            const std::string text = log.refusal + log.file + " is not a regular file: it is " + file->kind + ".\n";
            EXPECT_NE(err.str().find(text), std::string::npos) << err.str();
            EXPECT_EQ(fs::symlink_status(m_dir / log.file).type(),
                      std::string(kind) == "pipe" ? fs::file_type::fifo : fs::file_type::socket);
            // Left in place, it would also be refused in the following rounds, where another log
            // is the one under test.
            fs::remove(m_dir / log.file);
        }
    }
}

TEST_F(BatchTest, ConsoleWithoutFilesThrowsAndWindowAsksForThem)
{
    CFakeProcedure console(true);
    EXPECT_THROW(console.RunBatch(true), std::runtime_error);

    Write("x/only.gnd", "x");
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The queued path answers the file dialog and the queued No answers the question after the
    // run, in the order the window asks them.
    prompts.QueuePath((m_dir / "x" / "only.gnd").string());
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    CFakeProcedure window(false);
    EXPECT_FALSE(window.RunBatch(true)); // No to opening the report
    ASSERT_GE(prompts.Records().size(), 2u);
    // The list and data extensions in this filter are the ones the fake's constructor set.
    EXPECT_EQ(prompts.Records()[0].text,
              "Groundel Test Files (*.gnt)|*.gnt|Groundel Data Files (*.gnd)|*.gnd|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts.Records()[1].text, "Groundel Test Procedure Run: \n\n    1 test file(s)\n    0 file(s) "
                                         "failed\n    1 file(s) passed\n\nOpen the report file?");
    // The report lands beside the chosen file, not in the folder the test started in.
    EXPECT_TRUE(fs::exists(m_dir / "x" / "Test_Results.html"));
}

TEST_F(BatchTest, WindowRunTakesEveryChosenFileListsReadAsLists)
{
    // Several files chosen at once: a list (whatever the case of its extension) is read, any
    // other file is tested as it is; the folder of the first becomes the current one.
    Write("y/list.GNT", "a.gnd\nb_fail.gnd\n");
    for (const char* name : {"y/a.gnd", "y/b_fail.gnd", "y/c.gnd"})
    {
        Write(name, "x");
    }
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The list is chosen first, so its folder y becomes the current one and the bare names inside
    // it are found there.
    prompts.QueuePaths(std::vector<std::string>{(m_dir / "y" / "list.GNT").string(), (m_dir / "y" / "c.gnd").string()});
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    CFakeProcedure window(false);
    EXPECT_FALSE(window.RunBatch(true));
    // The list is replaced by its two entries, in place and in order, and c.gnd, chosen by its
    // full path, is kept by its bare name.
    EXPECT_EQ(window.TestFiles(), (std::vector<std::string>{"a.gnd", "b_fail.gnd", "c.gnd"}));
    ASSERT_GE(prompts.Records().size(), 2u);
    // Two files from the list and one chosen directly make 3; b_fail.gnd is the one that fails.
    EXPECT_EQ(prompts.Records()[1].text, "Groundel Test Procedure Run: \n\n    3 test file(s)\n    1 file(s) "
                                         "failed\n    2 file(s) passed\n\nOpen the report file?");
    EXPECT_NE(ReadAll(m_dir / "y" / "Test_Results.html").find("3 file(s) selected to test"), std::string::npos);
}

TEST(Comparison, TolerancesAndSpecialValues)
{
    using namespace Groundel::Regression;
    struct SCase
    {
        double a, b, tolerance;
        bool passes;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The difference is taken relative to the first value: 10.0 to 10.6 gives 0.6 / 10 = 6.0%,
    // where dividing by 10.6 would give 5.7%. Text and verdict are separate: 1.0004 is 0.04% off,
    // shown as 0.0%. From zero to something else there is no ratio, so the text is INF, while two
    // equal infinities count as no difference. A NaN must fail, although it compares false with
    // any tolerance.
    const SCase cases[] = {
        {1.0, 1.0004, kDisplacementTolerance, true, "0.0%"},
        {1.0, 1.0006, kDisplacementTolerance, false, "0.1%"},
        {10.0, 10.3, kDamageTolerance, true, "3.0%"},
        {10.0, 10.6, kDamageTolerance, false, "6.0%"},
        {0.0, 0.0, kDisplacementTolerance, true, "0.0%"},
        {0.0, 2.0, kDamageTolerance, false, "INF"},
        {HUGE_VAL, HUGE_VAL, kDamageTolerance, true, "0.0%"},
        {1.0, nan, kDamageTolerance, false, "nan%"},
        {0.0, nan, kDamageTolerance, false, "nan%"},
    };
    for (const SCase& c : cases)
    {
        const double r = RelativeDifference(c.a, c.b);
        EXPECT_EQ(WithinTolerance(r, c.tolerance), c.passes) << c.a << " -> " << c.b;
        EXPECT_EQ(DifferenceText(r), c.text) << c.a << " -> " << c.b;
    }
}

TEST_F(BatchTest, CommandLineListErrorsEndWithExitStatusOne)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    fs::create_directories("models");
    Write("models/empty.gnt", "! nothing\n");
    struct SCase
    {
        const char* list;
        const char* error;
    };
    // A list that cannot be read is named by its full path.
    fs::current_path(m_dir);
    // The list is given by a relative name, but the message must hold the full path. The string
    // also has to outlive the loop, because a case keeps a pointer into it.
    const std::string none = "unable to open test input file: " + (fs::current_path() / "models/none.gnt").string() + "\n";
    for (const SCase& c : {SCase{"models/empty.gnt", "No files to test\n"}, SCase{"models/none.gnt", none.c_str()}})
    {
        // The batch moves to the list's folder, so each case goes back first; otherwise the
        // relative name would be looked up inside models.
        fs::current_path(m_dir);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(Groundel::RunCommandLineBatch(c.list, preferences, out, err), 1) << c.list;
        EXPECT_EQ(err.str(), c.error) << c.list;
        EXPECT_NE(out.str().find("Working directory: models/"), std::string::npos);
    }
}

// A list in a folder that does not exist is not taken from the folder the batch started in.
TEST_F(BatchTest, AListInAMissingFolderIsNotReadFromTheCurrentOne)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    fs::current_path(m_dir);
    // A decoy of the same name. If the batch read this one by mistake, the error would be "No
    // files to test" and not the failure to open that is expected below.
    Write("same.gnt", "! nothing here either\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Groundel::RunCommandLineBatch("absent/same.gnt", preferences, out, err), 1);
    EXPECT_EQ(err.str(), "unable to open test input file: " + (fs::current_path() / "absent/same.gnt").string() + "\n");
}

TEST_F(BatchTest, UnreadableFileFails)
{
    Write("garbage.gnd", "not a model at all");
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    // The real procedure and not the fake, because the refusal has to come from opening the file's
    // contents.
    Groundel::CTestProcedure procedure(true, preferences);
    std::ostringstream quiet;
    procedure.SetStreams(quiet, quiet);
    procedure.AddTestFile("garbage.gnd");
    EXPECT_FALSE(procedure.RunBatch(true));
}

// A file of many gigabytes, or one of zeros, in the list is refused from its size or its first
// bytes, with its reason on the error output, and the batch goes on to the next file.
TEST_F(BatchTest, HostileModelFilesAreRefusedWithTheirReason)
{
    // Held until the end of the test, so that the size limit in the expected text is worked out
    // under the same override as the batch run.
    const Tarvex::Data::CResultPointLimitOverride points(1000);
    // A 64-bit value, because 8 x 2^30 = 8589934592 does not fit in 32 bits.
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    fs::current_path(m_dir);
    Write("zeros.gnd", std::string(1 << 20, '\0'));
    Write("huge.gnd", "TVXDATA1U");
    // Extends the file to 8 GiB without writing the data; where the file system supports holes it
    // takes up almost no disk space.
    ASSERT_EQ(::truncate((m_dir / "huge.gnd").c_str(), static_cast<off_t>(8 * kGiB)), 0);
    // zeros.gnd stands first, so finding the reason for huge.gnd as well shows that the first
    // refusal did not end the batch.
    Write("hostile.gnt", (m_dir / "zeros.gnd").string() + "\n" + (m_dir / "huge.gnd").string() + "\n");
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Groundel::RunCommandLineBatch((m_dir / "hostile.gnt").string(), preferences, out, err), 1);
    const fs::path zeros = m_dir / "zeros.gnd";
    const fs::path huge = m_dir / "huge.gnd";
    EXPECT_NE(err.str().find(zeros.string() + " : " + Groundel::DocumentTexts::kNotRecognised + " File: " +
                             zeros.string() + "\n"),
              std::string::npos)
        << err.str();
    // The refusal is passed through OneLine because the error output gives each file's reason on a
    // single line.
    EXPECT_NE(err.str().find(huge.string() + " : " +
                             Groundel::OneLine({Tarvex::FileIO::TooLargeText(huge, 8 * kGiB,
                                                                             Tarvex::Data::MaxModelFileBytes(false))})),
              std::string::npos)
        << err.str();
}

TEST_F(BatchTest, SpecialFilesAsListOrDataFilesAreRefusedByName)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    fs::create_directories(m_dir / "lists");
    fs::create_directories(m_dir / "data");
    TvUtilTest::CSpecialFiles lists(m_dir / "lists", ".gnt");
    for (const auto& file : lists.Files())
    {
        // The previous list moved the batch into the lists folder; each round starts again from
        // the test's own folder.
        fs::current_path(m_dir);
        std::ostringstream out;
        std::ostringstream err;
        const int status = TvUtilTest::WithinSeconds(
            20, file.name, [&] { return Groundel::RunCommandLineBatch(file.path.string(), preferences, out, err); });
        EXPECT_EQ(status, 1) << file.name;
        // The batch reads the list from its own folder, by its name.
        EXPECT_EQ(err.str(), "unable to open test input file: " + file.path.string() + "\n" +
                                 file.path.filename().string() + " is not a regular file: it is " + file.kind + ".\n")
            << file.name;
    }

    fs::current_path(m_dir);
    TvUtilTest::CSpecialFiles models(m_dir / "data", ".gnd");
    std::string list;
    for (const auto& file : models.Files())
    {
        list += file.path.string() + "\n";
    }
    Write("special.gnt", list);
    std::ostringstream out;
    std::ostringstream err;
    // All the special data files go through one batch, so the time limit is longer than for a
    // single list.
    EXPECT_EQ(TvUtilTest::WithinSeconds(
                  60, "batch of special files",
                  [&] { return Groundel::RunCommandLineBatch((m_dir / "special.gnt").string(), preferences, out, err); }),
              1);
    for (const auto& file : models.Files())
    {
        EXPECT_NE(err.str().find(file.path.string() + " : " + TvUtilTest::NotRegularText(file)), std::string::npos)
            << file.name << "\n"
            << err.str();
    }
    // Refusing the pipe must not remove it or put an ordinary file in its place.
    EXPECT_TRUE(fs::is_fifo(m_dir / "data" / "pipe.gnd"));
}
