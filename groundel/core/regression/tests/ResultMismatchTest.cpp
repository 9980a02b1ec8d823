// A regression test fails whenever the stored results and the new ones differ: a family whose
// results are missing, a different count of results or objects, a value beyond its tolerance.
// Each shows in the file's log as the old/new count rows or a row marked FAIL, and the
// command-line batch ends with exit status 1. A model that the data checks refuse is never
// solved, so it cannot pass either.

#include "groundel/core/regression/TestProcedure.h"
#include "LogText.h"
#include "TestPaths.h"
#include "examples/ExampleModels.h"
#include "groundelcal/model/PrefData.h"
#include "groundelcal/tests/checks/MemoryGrowthLimit.h"
#include "tvdata/model/ResultLimits.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundel/core/document/DocumentFiles.h"

#include <fmt/printf.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;
using RegressionTests::ReadAll;
using RegressionTests::Section;

namespace
{
// The family titles of the sections that show FAIL.
std::set<std::string> FailingFamilies(const std::string& log)
{
    std::set<std::string> families;
    for (std::size_t start = log.find("<h2>"); start != std::string::npos;)
    {
        const std::size_t end = log.find("<h2>", start + 4);
        const std::string section = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (section.find(RegressionTests::kFailText) != std::string::npos)
        {
            const std::size_t title = section.find(" - ") + 3;
            families.insert(section.substr(title, section.find("</h2>") - title));
        }
        start = end;
    }
    return families;
}

std::string CountRows(const std::string& counted, int oldCount, int newCount)
{
    return "<tr><td>No. of " + counted + " results (old):</td><td>" + std::to_string(oldCount) +
           "</td></tr><tr><td>No. of " + counted + " results (new):</td><td>" + std::to_string(newCount) +
           "</td></tr>";
}

// Every family of displacement items, as the log names it and the model counts its results.
struct SFamily
{
    const char* title;
    const char* counted;
    int (Tarvex::Data::SinkelGroundelData::*results)(int, int) const;
    std::function<Tarvex::Data::CDisplacementData&(GroundelData&, int)> item;
};

const SFamily kFamilies[] = {
    {"Displacement Points", "displacement point", &Tarvex::Data::SinkelGroundelData::NumDisplacementPointResults,
     [](GroundelData& m, int n) -> Tarvex::Data::CDisplacementData& { return m.GetDisplacementPoint(n); }},
    {"Displacement Lines", "displacement line", &Tarvex::Data::SinkelGroundelData::NumDisplacementLineResults,
     [](GroundelData& m, int n) -> Tarvex::Data::CDisplacementData& { return m.GetDisplacementLine(n); }},
    {"Displacement Polylines", "displacement polyline",
     &Tarvex::Data::SinkelGroundelData::NumDisplacementPolylineResults,
     [](GroundelData& m, int n) -> Tarvex::Data::CDisplacementData& { return m.GetDisplacementPolyline(n); }},
    {"Displacement Grids", "displacement grid", &Tarvex::Data::SinkelGroundelData::NumDisplacementGridResults,
     [](GroundelData& m, int n) -> Tarvex::Data::CDisplacementData& { return m.GetDisplacementGrid(n); }},
};

// The sample with every kind of displacement item and no excavation (so the principal
// strains are compared too), solved as the Analyse command solves it.
class DisplacementMismatch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_solved = new GroundelData(Groundel::Examples::TwinTunnels().data);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        s_why = Groundel::CTestProcedure::SolveAsAnalysed(*s_solved, preferences);
    }
    static void TearDownTestSuite()
    {
        delete s_solved;
        s_solved = nullptr;
    }
    static GroundelData* s_solved;
    static std::vector<std::string> s_why;
};
GroundelData* DisplacementMismatch::s_solved = nullptr;
std::vector<std::string> DisplacementMismatch::s_why;

// The program, run as a user runs it on a test list, with its exit status and its output.
struct SProgramRun
{
    int status = -1;
    std::string out;
};

SProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    SProgramRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        {
            run.status = WEXITSTATUS(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(outputFile);
    return run;
}

// A folder of test files of its own; the program's settings and logs stay inside it.
class CommandLineBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef GROUNDEL_PROGRAM
        GTEST_SKIP() << "this build has no program to start (built without the GUI, or with the sanitizers)";
#endif
        m_dir = fs::temp_directory_path() / ("groundel-mismatch-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "models");
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        if (!m_dir.empty())
        {
            fs::remove_all(m_dir);
        }
    }
    fs::path Models() const { return m_dir / "models"; }
    void WriteList(const std::string& name, const std::string& text) const
    {
        std::ofstream(Models() / name) << text;
    }
    SProgramRun Batch(const std::string& list) const
    {
#ifdef GROUNDEL_PROGRAM
        return RunProgram({GROUNDEL_PROGRAM, (Models() / list).string()}, m_dir / "console.txt");
#else
        (void)list;
        return {};
#endif
    }
    fs::path m_dir;
};

// The sample file as a reference solved and saved by the batch's own update.
void SaveSolvedReference(const fs::path& path)
{
    fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "twin-tunnels.gnd", path);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Groundel::CTestProcedure updater(true, preferences);
    std::ostringstream quiet;
    updater.SetStreams(quiet, quiet);
    ASSERT_TRUE(updater.UpdateTestFile(path.string()));
}
} // namespace

TEST_F(DisplacementMismatch, MissingFewerOrChangedResultsFailTheirFamily)
{
    ASSERT_TRUE(s_why.empty()) << s_why.front();
    struct SCase
    {
        const char* name;
        const SFamily& family;
        std::function<void(GroundelData&)> change; // of the reference
        bool passes;
        std::string expected; // in the family's stage-1 section
    };
    const int stage = 1;
    const auto zBy = [stage](const SFamily& family, double factor)
    {
        return [&family, factor, stage](GroundelData& m)
        {
            Tarvex::Data::CDisplacementData& item = family.item(m, 1);
            Tarvex::Data::GeoDispResult result = item.GetResultFromIndex(stage, 0);
            result.SetZdisplacement(result.GetZdisplacement() * factor);
            item.SetResult(stage, 0, 0, result);
        };
    };
    const int grid = (s_solved->*kFamilies[3].results)(stage, -1);
    const int lines = (s_solved->*kFamilies[1].results)(stage, -1);
    const int line2 = s_solved->GetDisplacementLine(2).NumResults(stage);
    const SCase cases[] = {
        {"matching", kFamilies[0], [](GroundelData&) {}, true, ""},
        {"grid results missing", kFamilies[3], [](GroundelData& m) { m.GetDisplacementGrid(1).DeleteResults(); },
         false, CountRows("displacement grid", 0, grid) + "</table><br>" + RegressionTests::kFailText},
        {"one line's results missing", kFamilies[1],
         [](GroundelData& m) { m.GetDisplacementLine(2).DeleteResults(); }, false,
         CountRows("displacement line", lines - line2, lines) + "</table><br>" + RegressionTests::kFailText},
        {"point moved 0.06 per cent", kFamilies[0], zBy(kFamilies[0], 1.0006), false,
         "<tr><td>Stage 1, Displacement Point 1, Result 1</td>"},
        {"point moved 0.04 per cent", kFamilies[0], zBy(kFamilies[0], 1.0004), true, ""},
        {"polyline moved 0.06 per cent", kFamilies[2], zBy(kFamilies[2], 1.0006), false,
         "<tr><td>Stage 1, Displacement Polyline 1, Result 1</td>"},
    };
    for (const SCase& c : cases)
    {
        GroundelData reference(*s_solved);
        c.change(reference);
        std::ostringstream log;
        const int result = Groundel::CTestProcedure::CompareModels(log, reference, *s_solved, "20.2.0.0");
        EXPECT_EQ(result, c.passes ? 0 : -1) << c.name;
        const std::string text = log.str();
        const std::string section = Section(text, "Stage 1 - " + std::string(c.family.title));
        if (c.passes)
        {
            EXPECT_EQ(text.find(RegressionTests::kFailText), std::string::npos) << c.name;
            // Every family was compared, none skipped for want of results.
            for (const SFamily& family : kFamilies)
            {
                const int count = (s_solved->*family.results)(stage, -1);
                EXPECT_GT(count, 0) << family.title;
                EXPECT_NE(Section(text, "Stage 1 - " + std::string(family.title)).find(
                              CountRows(family.counted, count, count)),
                          std::string::npos)
                    << c.name << ": " << family.title;
            }
            continue;
        }
        EXPECT_NE(section.find(c.expected), std::string::npos) << c.name << "\n" << section.substr(0, 2000);
        EXPECT_NE(section.find(RegressionTests::kFailText), std::string::npos) << c.name;
        // The failure is that family's alone, at whichever stages it shows.
        EXPECT_EQ(FailingFamilies(text), std::set<std::string>{c.family.title}) << c.name;
    }
}

TEST_F(DisplacementMismatch, ADifferentNumberOfItemsFailsTheModelCounts)
{
    GroundelData reference(*s_solved);
    reference.DeleteDisplacementPoint(1);
    std::ostringstream log;
    EXPECT_EQ(Groundel::CTestProcedure::CompareModels(log, reference, *s_solved, "20.2.0.0"), -1);
    const std::string text = log.str();
    const std::string counts = "<tr><td>No. of Displacement Points (old):</td><td>" +
                               std::to_string(s_solved->NumDisplacementPoints(true) - 1) +
                               "</td></tr><tr><td>No. of Displacement Points (new):</td><td>" +
                               std::to_string(s_solved->NumDisplacementPoints(true)) + "</td></tr>";
    EXPECT_NE(text.find(counts), std::string::npos);
    EXPECT_NE(text.find(std::string("</table><br>") + RegressionTests::kFailText), std::string::npos);
}

TEST_F(DisplacementMismatch, AModelTheChecksRefuseIsNotSolved)
{
    Groundel::Examples::SExample example = Groundel::Examples::TwinTunnels();
    GeoTunnel tunnel = example.data.GetTunnel(2);
    tunnel.SetXCentreLine2(tunnel.GetXCentreLine1());
    tunnel.SetYCentreLine2(tunnel.GetYCentreLine1());
    example.data.SetTunnel(2, tunnel);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    const std::vector<std::string> why = Groundel::CTestProcedure::SolveAsAnalysed(example.data, preferences);
    EXPECT_EQ(why, (std::vector<std::string>{"Analysis cannot proceed with these errors.", "Errors : Tunnels",
                                             "Tunnel 2 is vertical.  Vertical tunnels cannot be analysed."}));
    EXPECT_FALSE(example.data.ResultsExist(-1));
}

// In a child whose memory may grow by 64 MB: the batch's analysis of a hostile model file
// refuses it with the limit's message (exit 3), and lays nothing first.
void SolveHostileFileUnderMemoryLimit(const fs::path& path, const std::string& expected)
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    std::vector<std::string> messages;
    if (!Groundel::ModelFile::Open(path, {data, history, units}, messages))
        std::_Exit(4);
    memory_test::LimitMemoryGrowth();
    try
    {
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        const std::vector<std::string> why = Groundel::CTestProcedure::SolveAsAnalysed(data, preferences);
        const bool refused = std::any_of(why.begin(), why.end(),
                                         [&](const std::string& line) { return line.rfind(expected, 0) == 0; });
        std::_Exit(refused && !data.ResultsExist(-1) ? 3 : 5);
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(memory_test::kOutOfMemoryExit);
    }
}

TEST(BatchResultLimit, HostileModelFilesAreRefusedWithoutBeingSized)
{
    if (Tarvex::Data::MaxResultPoints() >= 2'000'000'000)
        GTEST_SKIP() << "this computer can hold the hostile counts";
    const fs::path folder = fs::path(GROUNDEL_FUZZ_DATA_DIR) / "module";
    // A displacement polyline of the largest int of intervals; a generic building and a generic
    // utility of the largest int of points.
    for (const auto& [file, expected] :
         {std::pair{"hostile-gnd-1.gnd", "Displacement Polyline 1 would need 6.4e9 result points;"},
          std::pair{"hostile-json-1.json", "Generic Building 1 would need 3.9e11 result points;"},
          std::pair{"hostile-json-2.json", "Generic Utility 1 would need 4.4e11 result points;"}})
    {
        EXPECT_EXIT(SolveHostileFileUnderMemoryLimit(folder / file, expected), ::testing::ExitedWithCode(3), "")
            << file;
    }
}

TEST_F(CommandLineBatch, MissingResultsAndARefusedModelFailWithExitStatusOne)
{
    // The sample as shipped holds no results at all; the refused one cannot be analysed.
    fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "twin-tunnels.gnd", Models() / "unsolved.gnd");
    Groundel::Examples::SExample refused = Groundel::Examples::TwinTunnels();
    GeoTunnel tunnel = refused.data.GetTunnel(1);
    tunnel.SetXCentreLine2(tunnel.GetXCentreLine1());
    tunnel.SetYCentreLine2(tunnel.GetYCentreLine1());
    refused.data.SetTunnel(1, tunnel);
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Save(Models() / "refused.gnd", refused.Model(), messages));
    {
        // Nor does an update write a reference for it.
        const std::string before = ReadAll(Models() / "refused.gnd");
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Groundel::CTestProcedure updater(true, preferences);
        std::ostringstream out;
        std::ostringstream err;
        updater.SetStreams(out, err);
        EXPECT_FALSE(updater.UpdateTestFile((Models() / "refused.gnd").string()));
        EXPECT_NE(err.str().find("refused.gnd : Tunnel 1 is vertical."), std::string::npos) << err.str();
        EXPECT_EQ(ReadAll(Models() / "refused.gnd"), before);
    }
    // And one the batch cannot open: a copy cut short.
    {
        const std::string whole = ReadAll(Models() / "unsolved.gnd");
        std::ofstream(Models() / "cut.gnd", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    WriteList("list.gnt", "unsolved.gnd\nrefused.gnd\ncut.gnd\n");

    const SProgramRun run = Batch("list.gnt");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Running #1 : unsolved.gnd : "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nFail\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("refused.gnd : Analysis cannot proceed with these errors."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nError during test\n"), std::string::npos) << run.out;

    const std::string unsolved = ReadAll(Models() / "unsolved_Log.html");
    EXPECT_NE(unsolved.find("<tr><td>No. of Displacement Grids (old):</td><td>1</td></tr>"
                            "<tr><td>No. of Displacement Grids (new):</td><td>1</td></tr>"),
              std::string::npos);
    const std::string grids = Section(unsolved, "Stage 1 - Displacement Grids");
    EXPECT_NE(grids.find("<tr><td>No. of displacement grid results (old):</td><td>0</td></tr>"), std::string::npos)
        << grids;
    EXPECT_NE(grids.find(RegressionTests::kFailText), std::string::npos) << grids;
    EXPECT_EQ(grids.find("<tr><td>No. of displacement grid results (new):</td><td>0</td></tr>"), std::string::npos)
        << grids;

    const std::string refusedLog = ReadAll(Models() / "refused_Log.html");
    EXPECT_NE(refusedLog.find("<p>Tunnel 1 is vertical.  Vertical tunnels cannot be analysed.</p>"),
              std::string::npos)
        << refusedLog;
    EXPECT_NE(refusedLog.find(RegressionTests::kFailText), std::string::npos);

    // A file that could not be opened says why, in the words an automation client's Open is
    // given, on the console and in the XML log; only results compared can fail to match.
    const std::string cut = "cut.gnd"; // as the list names it
    const std::string cutWhy = std::string(Groundel::DocumentTexts::kDamagedFile) + " File: " + cut;
    EXPECT_EQ(Groundel::OpenFailureText({Groundel::FileFailureText(Groundel::DocumentTexts::kDamagedFile, cut)}, cut),
              cutWhy);
    EXPECT_NE(run.out.find(cut + " : " + cutWhy + "\n"), std::string::npos) << run.out;
    const std::string xml = ReadAll(Models() / "Test_Results.xml");
    EXPECT_NE(xml.find("name=\"groundel automated test run for list.gnt\" failures=\"3\""), std::string::npos) << xml;
    const auto failureOf = [&xml](const std::string& file)
    {
        const std::size_t at = xml.find("<testcase name=\"" + file + "\" time=\"");
        const std::size_t start = xml.find("<failure message=\"", at);
        if (at == std::string::npos || start == std::string::npos)
            return std::string("no failure");
        const std::size_t from = start + std::string("<failure message=\"").size();
        return xml.substr(from, xml.find("\"/>", from) - from);
    };
    // The shipped sample was saved before it was analysed: it fails for having nothing to
    // compare, and says so, in the log, on the console and in the XML log.
    EXPECT_EQ(failureOf("unsolved"), Groundel::kNoStoredResults) << xml;
    EXPECT_NE(run.out.find(std::string("unsolved.gnd : ") + Groundel::kNoStoredResults + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(unsolved.find(std::string("<p>") + Groundel::kNoStoredResults + "</p>"), std::string::npos);
    EXPECT_EQ(failureOf("refused").rfind("Analysis cannot proceed with these errors. ", 0), 0u) << xml;
    EXPECT_NE(failureOf("refused").find("Tunnel 1 is vertical."), std::string::npos) << xml;
    EXPECT_EQ(failureOf("cut"), Tarvex::CTestReport::Escape(cutWhy)) << xml;
    const std::string report = ReadAll(Models() / "Test_Results.html");
    EXPECT_NE(report.find("<p style=\"color:red;\">3 file(s) failed or not tested</p>"), std::string::npos);
}

// Goes through a saved file: it passes once a saved model keeps the results of its
// displacement items, as the data file promises.
TEST_F(CommandLineBatch, ASavedAnalysedModelPasses)
{
    SaveSolvedReference(Models() / "solved.gnd");
    WriteList("pass.gnt", "solved.gnd\n");
    const SProgramRun run = Batch("pass.gnt");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nPass\n"), std::string::npos) << run.out;
    ASSERT_TRUE(fs::exists(Models() / "solved_Log.html")); // the command line keeps passing logs
    const std::string log = ReadAll(Models() / "solved_Log.html");
    EXPECT_EQ(log.find(RegressionTests::kFailText), std::string::npos) << Section(log, "Stage 1 - Displacement Points");
}

// Segments 1 and 2 of every L/H level of a generic building's transect made one, as the
// combination dialog makes them: the marks set on the per-segment results, then the combined
// segments assessed from them. False when no transect holds three segments to combine.
bool CombineFirstTwoSegments(GroundelData& model, int stage)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    CGenericBuilding& building = model.GetGenericBuilding(1);
    for (int t = 1; t <= building.NumTransects(); ++t)
    {
        CBuildingTransect& transect = building.GetTransect(t);
        if (transect.NumBuildingDamageResults(stage, false, 0, 0) < 3)
        {
            continue;
        }
        for (int lh = 0; lh < building.NumLOverH(); ++lh)
        {
            transect.GetBuildingDamageResult(stage, false, 0, lh, 2).SetStartOfCombinedSegment(false);
        }
        transect.DeleteBuildingDamageResultsForAnOffset(stage, true, 0);
        solver.GenericBuildingDamageAssessment(model, stage, 1, t, 0, true);
        return true;
    }
    return false;
}

// A model saved with a segment combination compares equal with itself: the batch's own solve
// starts with every segment alone, and takes the stored combination marks over before comparing.
TEST_F(CommandLineBatch, ASavedModelWithCombinedSegmentsPasses)
{
    Groundel::Examples::SExample example = Groundel::Examples::StationBox();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    ASSERT_TRUE(Groundel::CTestProcedure::SolveAsAnalysed(example.data, preferences).empty());
    int stage = -1;
    for (int s = 0; s < example.data.NumStages(true, false) && stage < 0; ++s)
    {
        if (CombineFirstTwoSegments(example.data, s))
        {
            stage = s;
        }
    }
    ASSERT_GE(stage, 0) << "no transect with segments to combine";
    ASSERT_TRUE(example.data.CombinedSegmentsExist_GenericBuilding(stage, 1, -1, 0));
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Save(Models() / "combined.gnd", example.Model(), messages));

    Groundel::CTestProcedure procedure(true, preferences);
    std::ostringstream out;
    procedure.SetStreams(out, out);
    procedure.LoadTestFile((Models() / "combined.gnd").string());
    std::ostringstream log;
    EXPECT_EQ(procedure.RunTest(log), 0) << FailingFamilies(log.str()).size();
    const std::string section =
        Section(log.str(), fmt::sprintf("Stage %i - Generic Buildings - Combined Segments", stage));
    ASSERT_FALSE(section.empty());
    EXPECT_EQ(section.find(RegressionTests::kFailText), std::string::npos) << section;
    EXPECT_EQ(section.find("(new):</td><td>0</td>"), std::string::npos) << section;
    procedure.CloseTestFile();

    // The batch itself, and an update that keeps the combination in the new reference.
    {
        Groundel::CTestProcedure updater(true, preferences);
        updater.SetStreams(out, out);
        ASSERT_TRUE(updater.UpdateTestFile((Models() / "combined.gnd").string()));
    }
    WriteList("combined.gnt", "combined.gnd\n");
    const SProgramRun run = Batch("combined.gnt");
    if (run.status != -1)
    {
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string batchLog = ReadAll(Models() / "combined_Log.html");
        EXPECT_TRUE(FailingFamilies(batchLog).empty()) << *FailingFamilies(batchLog).begin();
        EXPECT_EQ(Section(batchLog, fmt::sprintf("Stage %i - Generic Buildings - Combined Segments", stage))
                      .find("(new):</td><td>0</td>"),
                  std::string::npos);
    }
}
