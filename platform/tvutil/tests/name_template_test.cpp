/*
 * Checks that ReplaceHash replaces each hash, returns text without one unchanged and leaves a
 * percent sign alone.
 */
#include "tvutil/strings/NameTemplate.h"

#include <gtest/gtest.h>

TEST(ReplaceHash, EveryHashBecomesTheNumber)
{
    EXPECT_EQ(Tarvex::Util::ReplaceHash("Tunnel #", 3), "Tunnel 3");
    EXPECT_EQ(Tarvex::Util::ReplaceHash("#-#", 12), "12-12");
    EXPECT_EQ(Tarvex::Util::ReplaceHash("Rail Track", 1), "Rail Track");
    EXPECT_EQ(Tarvex::Util::ReplaceHash("100% #", 2), "100% 2");
}
