// A model that asks for more results than the computer can hold: opened and kept, refused by
// the checks with a message naming the record and the figure, and never sized.
#include "check_fixtures.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/PrefData.h"
#include "tvdata/model/ResultLimits.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define GROUNDEL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROUNDEL_TEST_UNDER_ASAN 1
#endif
#endif
#if GROUNDEL_TEST_UNDER_ASAN
#include <atomic>
// The sanitizer runtime's allocation hooks (its headers do not declare them everywhere).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

using namespace checks_test;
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

#if !GROUNDEL_TEST_UNDER_ASAN
// Virtual memory the process has mapped now, in bytes.
rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmSize:")
        {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
#endif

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
    kOutOfMemory,
    kLimitIneffective
};

#if GROUNDEL_TEST_UNDER_ASAN
// Bytes the child has asked for since the hook went in; opening, checking and refusing the model
// ask for a few megabytes in all, sizing the grid for gigabytes at once.
std::atomic<std::size_t> g_allocated{0};
constexpr std::size_t kAllocationBudget = std::size_t{64} << 20;
void CountAllocation(const volatile void*, std::size_t size)
{
    if (g_allocated.fetch_add(size, std::memory_order_relaxed) + size > kAllocationBudget)
        std::_Exit(kOutOfMemory);
}
void CountNothing(const volatile void*) {} // the runtime takes the two hooks together
#endif

// In a child process whose address space may grow by only 64 MB beyond what is mapped now:
// open the model file, run the checks and then the solver as a caller that skipped them would.
void OpenAndAnalyseUnderMemoryLimit(const fs::path& path, const std::string& expected)
{
#if GROUNDEL_TEST_UNDER_ASAN
    // The sanitizer reserves its heap as address space up front and ends the process when an
    // allocation fails, so an address-space limit proves nothing here: its allocation hook
    // counts what is asked for instead, and ends the child as running out would.
    if (!__sanitizer_install_malloc_and_free_hooks(CountAllocation, CountNothing))
        std::_Exit(kLimitIneffective);
#else
    const rlim_t room = MappedBytes() + (rlim_t{64} << 20);
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    try
    {
        // The limit binds: 128 MB cannot be had.
        std::vector<char> probe(std::size_t{128} << 20, 'x');
        volatile char last = probe.back();
        static_cast<void>(last);
        std::_Exit(kLimitIneffective);
    }
    catch (const std::bad_alloc&)
    {
    }
#endif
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

} // namespace
