// A large frame drawn over several turns: how much each turn calls, and what spoils the frame.

#include "groundel/core/view3d/FrameTurns.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Groundel::View3D;

namespace
{
// Each list "takes" the seconds it is named after, in tenths.
struct SFakeFrame
{
    double now = 0.0;
    std::vector<unsigned> called;
    CFrameTurns turns{0.3, [this] { return now; }};
    bool Run(bool progress)
    {
        const double start = now;
        return turns.Run(start, progress,
                         [this](unsigned list)
                         {
                             called.push_back(list);
                             now += list / 10.0;
                         });
    }
};
} // namespace

TEST(FrameTurns, EachTurnCallsWhatFitsItsShareAndTheFrameEndsWithTheLastList)
{
    SFakeFrame f;
    f.turns.Begin({1, 1, 2, 5, 1, 1}, 100, 80);
    // 0.1 + 0.1 + 0.2 passes the share of 0.3 after the third list.
    EXPECT_FALSE(f.Run(false));
    EXPECT_EQ(f.called, (std::vector<unsigned>{1, 1, 2}));
    // A list longer than the share still goes, alone.
    EXPECT_FALSE(f.Run(true));
    EXPECT_EQ(f.turns.Next(), 4u);
    EXPECT_TRUE(f.Run(true));
    EXPECT_EQ(f.called, (std::vector<unsigned>{1, 1, 2, 5, 1, 1}));
    // A frame that has ended calls nothing more.
    EXPECT_TRUE(f.Run(true));
    EXPECT_EQ(f.called.size(), 6u);
}

TEST(FrameTurns, TheFirstTurnMayCallNothingWhenRecordingSpentItsShare)
{
    SFakeFrame f;
    f.turns.Begin({1, 1}, 100, 80);
    const double recordingBegan = f.now;
    f.now += 0.4;
    EXPECT_FALSE(f.turns.Run(recordingBegan, false, [&](unsigned list) { f.called.push_back(list); }));
    EXPECT_TRUE(f.called.empty());
    // A scene small enough for the share is drawn whole in the turn that recorded it.
    SFakeFrame small;
    small.turns.Begin({1, 1}, 100, 80);
    EXPECT_TRUE(small.Run(false));
}

TEST(FrameTurns, AnotherUseOfTheContextOrANewSizeSpoilsTheFrame)
{
    CFrameTurns turns(0.03, [] { return 0.0; });
    EXPECT_FALSE(turns.Intact(0, 100, 80));
    turns.Begin({7, 8}, 100, 80);
    turns.Pause(12);
    EXPECT_TRUE(turns.Intact(12, 100, 80));
    EXPECT_FALSE(turns.Intact(13, 100, 80));
    EXPECT_FALSE(turns.Intact(12, 101, 80));
    EXPECT_FALSE(turns.Intact(12, 100, 79));
    turns.End();
    EXPECT_FALSE(turns.Active());
    EXPECT_FALSE(turns.Intact(12, 100, 80));
}
