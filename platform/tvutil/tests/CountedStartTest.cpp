// The start rule the libraries' controllers share: built by the first Up, with its arguments,
// dropped by the last Down, built again by a later Up; a start that throws counts nothing.
#include "tvutil/util/CountedStart.h"
#include "tvutil/util/StartupController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Records starts and stops in order. It is shared by the tests of this program, so a test that
// compares it has to clear it first.
std::vector<std::string> g_countedStartLog;

struct SCountedRunning
{
    explicit SCountedRunning(const std::string& name) : name(name)
    {
        // Throws before anything is logged. As the constructor has not finished, the destructor
        // does not run either, so a failed start leaves neither an "up" nor a "down".
        if (name == "throws")
        {
            throw std::runtime_error("start failed");
        }
        g_countedStartLog.push_back("up " + name);
    }
    ~SCountedRunning() { g_countedStartLog.push_back("down " + name); }
    // A copy would log a second "down" for a single "up" and spoil the comparisons.
    SCountedRunning(const SCountedRunning&) = delete;
    SCountedRunning& operator=(const SCountedRunning&) = delete;
    std::string name;
};

TEST(CountedStart, TheFirstStartsWithItsArgumentsAndTheLastStops)
{
    g_countedStartLog.clear();
    Tarvex::TvUtil::CCountedStart<SCountedRunning> start;
    EXPECT_EQ(start.Started(), nullptr);
    start.Up("first");
    start.Up("second");
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(start.Started(), nullptr);
    EXPECT_EQ(start.Started()->name, "first");
    EXPECT_EQ(start.Live(), 2u);
    start.Down();
    // Two Ups and one Down leave one user, so the object still runs; "second" was only counted and
    // never built.
    EXPECT_EQ(g_countedStartLog, std::vector<std::string>{"up first"});
    start.Down();
    start.Down(); // one Down too many changes nothing
    EXPECT_EQ(start.Live(), 0u);
    EXPECT_EQ(start.Started(), nullptr);
    start.Up("again");
    // Compared while "again" is still up, hence no "down again".
    EXPECT_EQ(g_countedStartLog, (std::vector<std::string>{"up first", "down first", "up again"}));
}

TEST(CountedStart, AStartThatThrowsLeavesNothingToStop)
{
    g_countedStartLog.clear();
    Tarvex::TvUtil::CCountedStart<SCountedRunning> start;
    EXPECT_THROW(start.Up("throws"), std::runtime_error);
    EXPECT_EQ(start.Live(), 0u);
    start.Up("next");
    EXPECT_EQ(start.Live(), 1u);
    EXPECT_EQ(start.Started()->name, "next");
}

TEST(CountedStart, TheUtilityControllerKeepsWhatTheFirstWasGiven)
{
    {
        // The inner scope destroys both controllers, the second one first, before the checks below
        // expect a count of 0 and an empty name.
        Tarvex::TvUtil::CStartupController program("Groundel", "/opt/groundel");
        Tarvex::TvUtil::CStartupController other("Other", "/opt/other");
        EXPECT_EQ(Tarvex::TvUtil::CStartupController::LiveCount(), 2u);
        EXPECT_EQ(Tarvex::TvUtil::CStartupController::ApplicationName(), "Groundel");
        EXPECT_EQ(Tarvex::TvUtil::CStartupController::Module(), "/opt/groundel");
    }
    EXPECT_EQ(Tarvex::TvUtil::CStartupController::LiveCount(), 0u);
    EXPECT_EQ(Tarvex::TvUtil::CStartupController::ApplicationName(), "");
}

} // namespace
