/*
 * Checks the text made from a list of integers: the separator stands between items, and a true
 * last argument puts " and " before the final item instead.
 */
#include "groundel/core/dialogs/JoinIndexList.h"

#include <gtest/gtest.h>

TEST(JoinIndexList, SeparatorsAndTheLastAnd)
{
    using Groundel::JoinIndexList;
    EXPECT_EQ(JoinIndexList({}, ", ", true), "");
    EXPECT_EQ(JoinIndexList({7}, ", ", true), "7");
    EXPECT_EQ(JoinIndexList({1, 2}, ", ", true), "1 and 2");
    EXPECT_EQ(JoinIndexList({1, 2}, ", ", false), "1, 2");
    EXPECT_EQ(JoinIndexList({1, 2, 3}, ", ", false), "1, 2, 3");
    EXPECT_EQ(JoinIndexList({1, 2, 3}, ", ", true), "1, 2 and 3");
    EXPECT_EQ(JoinIndexList({-1, 10}, "/", false), "-1/10");
}
