// The frame's small rules: a stored look, the backup timer, the stage tool bar.
#include "groundel/core/commands/FrameRules.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Groundel;

TEST(FrameRules, StoredLookAndBackupInterval)
{
    EXPECT_EQ(ValidApplicationLook(32954), 32954);
    EXPECT_EQ(ValidApplicationLook(32965), 32965);
    EXPECT_EQ(ValidApplicationLook(0), 32959);
    EXPECT_EQ(ValidApplicationLook(32966), 32959);

    EXPECT_EQ(BackupTimerMilliseconds(10), 600000);
    EXPECT_EQ(BackupTimerMilliseconds(0), 0);
    EXPECT_EQ(BackupTimerMilliseconds(-5), 0);
    // An int would wrap at 35792 minutes; a hand-edited value is held to a year.
    EXPECT_EQ(BackupTimerMilliseconds(40000), 40000LL * 60000);
    EXPECT_EQ(BackupTimerMilliseconds(LLONG_MAX), 365LL * 24 * 60 * 60000);
}

TEST(FrameRules, F6StepsRoundThePanesAndAFocusOutsideThemStartsAtAnEnd)
{
    // The tab, the input explorer, the output explorer.
    EXPECT_EQ(NextPane(1, 3, true), 2);
    EXPECT_EQ(NextPane(2, 3, true), 0);
    EXPECT_EQ(NextPane(0, 3, false), 2);
    EXPECT_EQ(NextPane(-1, 3, true), 0);
    EXPECT_EQ(NextPane(-1, 3, false), 2);
    EXPECT_EQ(NextPane(0, 1, true), 0);
    EXPECT_EQ(NextPane(-1, 0, true), -1);
}

TEST(FrameRules, StagesStepRoundAndTheAnimationFollowsTheSlider)
{
    // Five entries: after the last comes the base model, before the base the last.
    EXPECT_EQ(NextStage(4, 5), 0);
    EXPECT_EQ(NextStage(-1, 5), 1);
    EXPECT_EQ(NextStage(2, 5), 3);
    EXPECT_EQ(PreviousStage(0, 5), 4);
    EXPECT_EQ(PreviousStage(-1, 5), 4);
    EXPECT_EQ(PreviousStage(3, 5), 2);

    EXPECT_EQ(AnimationIntervalMs(75, 1, 100), 654);
    EXPECT_EQ(AnimationIntervalMs(1, 1, 100), 2000);
    EXPECT_EQ(AnimationIntervalMs(100, 1, 100), 200);

    EXPECT_EQ(StageBarEnabling({5, 0, false, true}), (SStageBarEnabling{true, false, true, true, true}));
    EXPECT_EQ(StageBarEnabling({5, 4, false, true}), (SStageBarEnabling{true, true, false, true, true}));
    EXPECT_EQ(StageBarEnabling({5, 2, true, true}), (SStageBarEnabling{false, false, false, true, true}));
    EXPECT_EQ(StageBarEnabling({1, 0, false, true}), (SStageBarEnabling{false, false, false, false, false}));
    EXPECT_EQ(StageBarEnabling({5, 2, false, false}), (SStageBarEnabling{false, false, false, false, false}));

    EXPECT_EQ(StageBarFreeWidth(600, {40, 24, 24, 24}), 244);
    EXPECT_EQ(StageBarFreeWidth(150, {40, 24, 24, 24}), 50);
}
