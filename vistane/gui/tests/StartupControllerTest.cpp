// The libraries come up with the first controller of the process and go down with the last,
// whichever order the program and Vistane build and drop theirs in.
#include "pellar/gui/startup/StartupController.h"
#include "tvwin/core/StartupController.h"
#include "vistane/gui/StartupController.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

const std::string kModule = "/proc/self/exe";

struct SState
{
    unsigned vistane, pellar, tvWin;
    bool vistaneSupport, pellarSupport;
    bool operator==(const SState&) const = default;
};

SState Now()
{
    return {Vistane::CStartupController::LiveCount(), Pellar::CStartupController::LiveCount(),
            Tarvex::TvWin::CStartupController::LiveCount(), Vistane::CStartupController::SupportStarted(),
            Pellar::CStartupController::SupportStarted()};
}

void PrintTo(const SState& s, std::ostream* os)
{
    *os << "{vistane " << s.vistane << ", pellar " << s.pellar << ", tvwin " << s.tvWin << ", supports "
        << s.vistaneSupport << s.pellarSupport << "}";
}

TEST(StartupController, OnlyTheFirstStartsAndOnlyTheLastStops)
{
    ASSERT_EQ(Now(), (SState{0, 0, 0, false, false}));
    auto first = std::make_unique<Vistane::CStartupController>(nullptr, "Groundel", kModule);
    EXPECT_EQ(Now(), (SState{1, 1, 1, true, true}));
    auto second = std::make_unique<Vistane::CStartupController>(nullptr, "Other", kModule);
    EXPECT_EQ(Now(), (SState{2, 1, 1, true, true})) << "Vistane owns one Pellar controller";
    EXPECT_EQ(Tarvex::TvWin::CStartupController::ApplicationName(), "Groundel");

    first.reset();
    EXPECT_EQ(Now(), (SState{1, 1, 1, true, true}));
    second.reset();
    EXPECT_EQ(Now(), (SState{0, 0, 0, false, false}));

    // A later controller starts everything again.
    Vistane::CStartupController again(nullptr, "Groundel", kModule);
    EXPECT_EQ(Now(), (SState{1, 1, 1, true, true}));
}

TEST(StartupController, TheProgramsPellarAndVistanesShareOneStart)
{
    {
        Pellar::CStartupController program("first text", "Groundel", kModule);
        EXPECT_EQ(Tarvex::TvWin::CStartupController::Identifier(), std::optional<std::string>("first text"));
        EXPECT_EQ(Tarvex::TvWin::CStartupController::Flags(), 1);
        {
            Vistane::CStartupController vistane(nullptr, "Groundel", kModule);
            EXPECT_EQ(Now(), (SState{1, 2, 1, true, true}));
        }
        // Vistane's copy stops; Pellar stays up for the program.
        EXPECT_EQ(Now(), (SState{0, 1, 1, false, true}));
    }
    EXPECT_EQ(Now(), (SState{0, 0, 0, false, false}));

    // A null first text is passed on as null, not as an empty text.
    Vistane::CStartupController vistane(nullptr, "Groundel", kModule);
    EXPECT_FALSE(Tarvex::TvWin::CStartupController::Identifier().has_value());
}

} // namespace
