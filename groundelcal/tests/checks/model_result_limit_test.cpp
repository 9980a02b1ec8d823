// A model that asks for more results than the computer can hold: opened and kept, refused by
// the checks with a message naming the record and the figure, and never sized.
#include "check_fixtures.h"
#include "MemoryGrowthLimit.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/PrefData.h"
#include "groundelcal/model/TransectLayout.h"
#include "tvdata/model/ResultLimits.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

using namespace checks_test;
using memory_test::LimitMemoryGrowth;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CResultPointLimitOverride;
using Tarvex::Data::FormatResultPoints;
using Tarvex::Data::MaxResultPoints;

namespace
{

namespace fs = std::filesystem;

std::string LimitText()
{
    return FormatResultPoints(MaxResultPoints());
}

CDisplacementGrid Grid(int along, int across)
{
    CDisplacementGrid grid;
    grid.SetStart({0, 0, 0});
    grid.SetEnd({100, 0, 0});
    grid.SetIntervalsAlongLine(along);
    grid.SetIntervalsAlongExtrusion(across);
    return grid;
}

CDisplacementLine Line(int intervals)
{
    CDisplacementLine line;
    line.SetStart({0, 0, 0});
    line.SetEnd({100, 0, 0});
    line.SetIntervalsAlongLine(intervals);
    return line;
}

TEST(ResultLimit, FiguresReadAsUsersReadLargeCounts)
{
    struct Case
    {
        std::uint64_t count;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0e3"}, Case{4'200'000'000, "4.2e9"},
                          Case{310'000'000, "3.1e8"}, Case{99'999, "1.0e5"}, Case{1'049'999, "1.0e6"},
                          Case{~std::uint64_t{0}, "1.8e19"}})
    {
        EXPECT_EQ(FormatResultPoints(c.count), c.text) << c.count;
    }
}

TEST(ResultLimit, FollowsPhysicalMemoryAndCanBeReplaced)
{
    const std::uint64_t own = MaxResultPoints();
    const std::uint64_t memory = static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                                 static_cast<std::uint64_t>(::sysconf(_SC_PAGE_SIZE));
    EXPECT_EQ(own, Tarvex::Data::ResultPointsForMemory(memory));
    EXPECT_GT(own, 1000u);
    // Twice the memory holds twice the points.
    EXPECT_NEAR(static_cast<double>(Tarvex::Data::ResultPointsForMemory(2 * memory)), 2.0 * own, 2.0);
    {
        CResultPointLimitOverride small(500);
        EXPECT_EQ(MaxResultPoints(), 500u);
        {
            CResultPointLimitOverride smaller(20);
            EXPECT_EQ(MaxResultPoints(), 20u);
        }
        EXPECT_EQ(MaxResultPoints(), 500u);
    }
    EXPECT_EQ(MaxResultPoints(), own);
}

TEST(ResultLimit, ChecksNameEveryRecordThatAloneExceedsTheLimit)
{
    GroundelData model = CleanModel();
    model.InsertDisplacementLine(1, Line(9));      // 10 locations
    model.InsertDisplacementLine(2, Line(2000));   // 2001
    model.InsertDisplacementGrid(1, Grid(99, 99)); // 10,000
    CDisplacementGrid off = Grid(99, 99);
    off.SetCalculate(false); // not calculated: stores nothing
    model.InsertDisplacementGrid(2, off);
    // Two stage indices per item: the base model and one stage.
    CStage stage;
    stage.SetName("Dig");
    model.InsertStage(1, stage);

    const CResultPointLimitOverride limit(3000);
    EXPECT_EQ(model.ResultPointsNeeded(), 2u * (10 + 2001 + 10000));
    std::vector<std::string> messages;
    EXPECT_TRUE(model.GeneralErrors(messages, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Displacement Line 2 would need 4.0e3 result points; the limit on this computer is 3.0e3.",
                  "Displacement Grid 1 would need 2.0e4 result points; the limit on this computer is 3.0e3.",
              }));
    EXPECT_TRUE(model.ErrorsExist());

    // Each fits alone, but not all together: one text for the whole.
    const CResultPointLimitOverride roomier(20'000);
    messages.clear();
    EXPECT_TRUE(model.GeneralErrors(messages, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "The analysis would need 2.4e4 result points; the limit on this computer is 2.0e4."});

    const CResultPointLimitOverride enough(30'000);
    messages.clear();
    EXPECT_FALSE(model.GeneralErrors(messages, nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(model.ErrorsExist());
}

TEST(ResultLimit, CountsThatOverflowAnIntAreCountedInFull)
{
    GroundelData model = CleanModel();
    model.InsertDisplacementGrid(1, Grid(2'000'000'000, 2'000'000'000));
    EXPECT_EQ(model.GetDisplacementGrid(1).NumResultLocations(), 2'000'000'001ull * 2'000'000'001ull);
    EXPECT_EQ(model.GetDisplacementGrid(1).NumDisplacementLocations(), std::numeric_limits<int>::max());
    std::vector<std::string> messages;
    EXPECT_TRUE(model.ResultStorageErrors(messages));
    EXPECT_EQ(messages,
              std::vector<std::string>{"Displacement Grid 1 would need 4.0e18 result points; the limit "
                                       "on this computer is " +
                                       LimitText() + "."});
}

// Exit codes of the child that opens and analyses the large model.
enum EChild
{
    kRefused = 3,
    kNotOpened,
    kGridLost,
    kChecksPassed,
    kWrongMessage,
    kSolverRan,
    kOutOfMemory = memory_test::kOutOfMemoryExit,
    kLimitIneffective = memory_test::kLimitIneffectiveExit
};

// In a child process under LimitMemoryGrowth: open the model file, run the checks and then the
// solver as a caller that skipped them would.
void OpenAndAnalyseUnderMemoryLimit(const fs::path& path, const std::string& expected)
{
    LimitMemoryGrowth();
    try
    {
        GroundelData data;
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        std::vector<std::string> messages;
        if (!Groundel::ModelFile::Open(path, {data, history, units}, messages))
            std::_Exit(kNotOpened);
        if (data.NumDisplacementGrids(false) != 1 ||
            data.GetDisplacementGrid(1).GetIntervalsAlongLine() != 99'999)
            std::_Exit(kGridLost);
        CheckLists lists;
        if (RunDataChecks(data, lists, nullptr, nullptr, 0, nullptr) != ECheckRunResult::FAILED)
            std::_Exit(kChecksPassed);
        if (lists[CHECK_GENERAL_ERRORS] != std::vector<std::string>{expected})
            std::_Exit(kWrongMessage);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
        if (solver.Solve())
            std::_Exit(kSolverRan);
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(kOutOfMemory);
    }
    std::_Exit(kRefused);
}

TEST(ResultLimit, AGridOfAThousandMillionPointsIsOpenedAndRefusedWithoutBeingSized)
{
    const fs::path folder = fs::temp_directory_path() / ("result-limit-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "huge-grid.gnd";
    {
        GroundelData data = CleanModel();
        data.InsertDisplacementGrid(1, Grid(99'999, 9'999)); // 100,000 x 10,000 points
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Save(path, {data, history, units}, messages));
    }
    if (MaxResultPoints() >= 1'000'000'000)
    {
        fs::remove_all(folder);
        GTEST_SKIP() << "this computer can hold the grid";
    }
    const std::string expected =
        "Displacement Grid 1 would need 1.0e9 result points; the limit on this computer is " + LimitText() +
        ".";
    EXPECT_EXIT(OpenAndAnalyseUnderMemoryLimit(path, expected), ::testing::ExitedWithCode(kRefused), "");
    fs::remove_all(folder);
}

// ---- counts that an int cannot hold, and stores sized before the checks

constexpr int kMostInt = INT_MAX;

CDisplacementLine HugeLine(int intervals)
{
    return Line(intervals);
}

Tarvex::Data::CPolylinePlus PlanLine(double length)
{
    Tarvex::Data::CPolylinePlus polyline;
    polyline.AddPoint({0, 0, 0});
    polyline.AddPoint({length, 0, 0});
    return polyline;
}

CGenericBuilding GenericBuilding(double interval, int points)
{
    CGenericBuilding b;
    b.SetPolyline(1);
    b.SetInterval(interval);
    b.SetLength(10.0);
    b.SetDispPoints(points);
    // Valid in all else (it has its one offset of 0), so that the set-up would lay it.
    b.SetLOverH({1.0});
    return b;
}

CGenericUtility GenericUtility(double interval, int points)
{
    CGenericUtility u;
    u.SetPolyline(1);
    u.SetInterval(interval);
    u.SetLength(10.0);
    u.SetDispPoints(points);
    return u;
}

struct SCountCase
{
    const char* name;
    // Polyline 1 of the model: from the origin along x, this long.
    double polylineLength;
    std::function<void(GroundelData&)> add;
    // The record and the figure the limit's message gives (one stage index: the base model).
    const char* what;
    const char* figure;
};

void PrintTo(const SCountCase& c, std::ostream* os)
{
    *os << c.name;
}

const SCountCase kCountCases[] = {
    {"line of the largest int of intervals", 15.0,
     [](GroundelData& m) { m.InsertDisplacementLine(1, HugeLine(kMostInt)); }, "Displacement Line 1", "2.1e9"},
    {"polyline of the largest int of intervals", 15.0,
     [](GroundelData& m)
     {
         Tarvex::Data::CDisplacementPolyline p;
         p.SetPolyline(1);
         p.SetIntervalsAlongLine(kMostInt);
         m.InsertDisplacementPolyline(1, p);
     },
     "Displacement Polyline 1", "2.1e9"},
    {"grid of the largest int of intervals along, none across", 15.0,
     [](GroundelData& m) { m.InsertDisplacementGrid(1, Grid(kMostInt, 0)); }, "Displacement Grid 1", "2.1e9"},
    {"grid of 2^32 locations", 15.0, [](GroundelData& m) { m.InsertDisplacementGrid(1, Grid(65535, 65535)); },
     "Displacement Grid 1", "4.3e9"},
    {"grid of the largest int of intervals both ways", 15.0,
     [](GroundelData& m) { m.InsertDisplacementGrid(1, Grid(kMostInt, kMostInt)); }, "Displacement Grid 1",
     "4.6e18"},
    // Two transects (15 m at 10 m), a horizontal and one vertical result at each point.
    {"generic building of the largest int of points", 15.0,
     [](GroundelData& m) { m.InsertGenericBuilding(1, GenericBuilding(10.0, kMostInt)); }, "Generic Building 1",
     "8.6e9"},
    {"generic utility of the largest int of points", 15.0,
     [](GroundelData& m) { m.InsertGenericUtility(1, GenericUtility(10.0, kMostInt)); }, "Generic Utility 1",
     "4.3e9"},
    // 10^15 + 1 transects: more than an int counts.
    {"generic utility of 10^15 transects", 1e12,
     [](GroundelData& m) { m.InsertGenericUtility(1, GenericUtility(0.001, 11)); }, "Generic Utility 1",
     "1.1e16"},
    // Transects without points still take their stores.
    {"generic building of 10^14 transects without points", 1e12,
     [](GroundelData& m) { m.InsertGenericBuilding(1, GenericBuilding(0.01, 0)); }, "Generic Building 1",
     "1.0e14"},
    {"rail track of 10^15 assessment points", 1e12,
     [](GroundelData& m)
     {
         CRailTrack t;
         t.SetPolyline(1);
         t.SetPolylineStart(0.0);
         t.SetPolylineEnd(1e12);
         t.SetAssessmentInterval(0.001);
         m.InsertRailTrack(1, t);
     },
     "Rail Track 1", "1.0e16"},
};

class HostileCounts : public ::testing::TestWithParam<SCountCase>
{
};

// In the child: the analysis's own order (stores laid, then the checks, then a solver that did
// not ask them), every step under the memory limit.
void AnalyseUnderMemoryLimit(const SCountCase& c)
{
    GroundelData data = CleanModel();
    data.InsertPolyline(1, PlanLine(c.polylineLength));
    c.add(data);
    LimitMemoryGrowth();
    try
    {
        data.ResizeResultsAndSetupTransects();
        for (const CGenericBuilding& b : data.GetGenericBuildings())
            if (b.NumTransects() != 0)
                std::_Exit(kGridLost);
        for (const CGenericUtility& u : data.GetGenericUtilities())
            if (u.NumTransects() != 0)
                std::_Exit(kGridLost);
        CheckLists lists;
        if (RunDataChecks(data, lists, nullptr, nullptr, 0, nullptr) != ECheckRunResult::FAILED)
            std::_Exit(kChecksPassed);
        const std::string expected = std::string(c.what) + " would need " + c.figure +
                                     " result points; the limit on this computer is " + LimitText() + ".";
        if (lists[CHECK_GENERAL_ERRORS] != std::vector<std::string>{expected})
        {
            for (const std::string& text : lists[CHECK_GENERAL_ERRORS])
                std::fprintf(stderr, "%s\n", text.c_str());
            std::_Exit(kWrongMessage);
        }
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
        if (solver.Solve())
            std::_Exit(kSolverRan);
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(kOutOfMemory);
    }
    std::_Exit(kRefused);
}

TEST_P(HostileCounts, AreCountedInFullAndRefusedBeforeAnythingIsSized)
{
    const SCountCase& c = GetParam();
    ASSERT_EQ(CleanModel().NumStages(true, false), 1);
    // The smallest figure of the table, 2.1e9, must be beyond this computer's limit.
    if (MaxResultPoints() >= 2'000'000'000)
        GTEST_SKIP() << "this computer can hold the smallest count";
    EXPECT_EXIT(AnalyseUnderMemoryLimit(c), ::testing::ExitedWithCode(kRefused), "");
}

INSTANTIATE_TEST_SUITE_P(ResultLimit, HostileCounts, ::testing::ValuesIn(kCountCases));

TEST(ResultLimit, TransectsAndLocationsAreCountedInSixtyFourBits)
{
    EXPECT_EQ(HugeLine(kMostInt).NumResultLocations(), 2'147'483'648u);
    EXPECT_EQ(HugeLine(kMostInt).NumI(), kMostInt); // held, not wrapped
    EXPECT_EQ(Grid(kMostInt, kMostInt).NumResultLocations(), 2'147'483'648ull * 2'147'483'648ull);
    EXPECT_EQ(GroundelModel::TransectsNeeded(1e12, 0.001), 1'000'000'000'000'001ull);
    EXPECT_EQ(GroundelModel::TransectsNeeded(1e300, 1e-300), ~std::uint64_t{0});
    EXPECT_EQ(GroundelModel::TransectsNeeded(15.0, 10.0), 2u);
    // The int count that lays transects gives none where it cannot count them.
    EXPECT_EQ(GroundelModel::TransectCount(1e12, 0.001), 0);
}

TEST(ResultLimit, TransectCountsOfSeveralRecordsAreHeldNotWrapped)
{
    // Two billion transects each (1 m along two thousand million metres): more than an int sums.
    GroundelData model = CleanModel();
    model.InsertPolyline(1, PlanLine(2e9));
    for (int i = 1; i <= 2; ++i)
    {
        model.InsertGenericBuilding(i, GenericBuilding(1.0, 11));
        model.InsertGenericUtility(i, GenericUtility(1.0, 11));
    }
    EXPECT_EQ(model.NumGenericBuildingTransects(1), 2'000'000'001);
    EXPECT_EQ(model.NumGenericBuildingTransects(-1), kMostInt);
    EXPECT_EQ(model.NumGenericUtilityTransects(-1), kMostInt);
}

// The hostile model files kept for the fuzz replay: a displacement polyline or line of the
// largest int of intervals, and a generic building or utility of the largest int of points. Opened and analysed as the batch does (stores laid first),
// each is refused by the limit without the stores being sized.
struct SHostileFile
{
    const char* file;
    const char* expected;
};

void PrintTo(const SHostileFile& c, std::ostream* os)
{
    *os << c.file;
}

class HostileFiles : public ::testing::TestWithParam<SHostileFile>
{
};

void OpenLayAndCheckUnderMemoryLimit(const fs::path& path, const std::string& expected)
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    std::vector<std::string> messages;
    if (!Groundel::ModelFile::Open(path, {data, history, units}, messages))
        std::_Exit(kNotOpened);
    LimitMemoryGrowth();
    try
    {
        data.ResizeResultsAndSetupTransects();
        CheckLists lists;
        if (RunDataChecks(data, lists, nullptr, nullptr, 0, nullptr) != ECheckRunResult::FAILED)
            std::_Exit(kChecksPassed);
        const auto& general = lists[CHECK_GENERAL_ERRORS];
        if (std::find(general.begin(), general.end(), expected) == general.end())
        {
            for (const std::string& text : general)
                std::fprintf(stderr, "%s\n", text.c_str());
            std::_Exit(kWrongMessage);
        }
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(kOutOfMemory);
    }
    std::_Exit(kRefused);
}

TEST_P(HostileFiles, AreRefusedByTheLimitWithoutBeingSized)
{
    if (MaxResultPoints() >= 2'000'000'000)
        GTEST_SKIP() << "this computer can hold the hostile counts";
    const fs::path path = fs::path(GROUNDEL_FUZZ_DATA_DIR) / "module" / GetParam().file;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::string expected = std::string(GetParam().expected) + LimitText() + ".";
    EXPECT_EXIT(OpenLayAndCheckUnderMemoryLimit(path, expected), ::testing::ExitedWithCode(kRefused), "");
}

INSTANTIATE_TEST_SUITE_P(
    ResultLimit, HostileFiles,
    ::testing::Values(
        // 2^31 locations at each of 3 stage indices.
        SHostileFile{"hostile-gnd-1.gnd", "Displacement Polyline 1 would need 6.4e9 result points; the limit on "
                                          "this computer is "},
        SHostileFile{"hostile-gnd-2.gnd",
                     "Displacement Line 1 would need 6.4e9 result points; the limit on this computer is "},
        // 18 transects of 2^31 - 1 points, 5 stage indices, a horizontal and one vertical result.
        SHostileFile{"hostile-json-1.json",
                     "Generic Building 1 would need 3.9e11 result points; the limit on this computer is "},
        // 41 transects of 2^31 - 1 points, 5 stage indices.
        SHostileFile{"hostile-json-2.json",
                     "Generic Utility 1 would need 4.4e11 result points; the limit on this computer is "}));

} // namespace
