/*
 * Checks that a stage view starts at stage 0 and that assignment carries its stage.
 */
#include "vistane/core/StageView.h"

#include <gtest/gtest.h>

namespace
{

TEST(StageView, StartsAtTheBaseModelAndCopiesItsStage)
{
    CStageView view;
    EXPECT_EQ(view.ResultStage(), 0);
    view.SetStage(3);
    CStageView other;
    other = view;
    EXPECT_EQ(other.ResultStage(), 3);
}

} // namespace
