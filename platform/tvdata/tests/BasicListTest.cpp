#include "tvdata/model/BasicList.h"

#include <gtest/gtest.h>

namespace
{

using Tarvex::Data::CBasicList;

TEST(BasicListTyped, ReadsTheTypedFormsAndWritesThemBack)
{
    struct Case
    {
        const char* typed;
        const char* shown;  // String()
        const char* stored; // GetText(), the form files hold
    };
    const Case cases[] = {
        {"1 11 12 to 72", "1 11 12 to 72", "1,11,12-72"},
        {"  3   1 ", "3 1", "3,1"},
        {"all", "all", "all"},
        {"ALL", "all", "all"},
        {"none", "none", ""},
        {" None ", "none", ""},
        {"", "none", ""},
        {"1, 3,5-6", "1 3 5 to 6", "1,3,5-6"},
        {"7 TO 5", "5 to 7", "5-7"},
        {"5 - 7", "5 to 7", "5-7"},
        {"all 4", "all 4", "all,4"},
    };
    for (const Case& c : cases)
    {
        CBasicList list;
        ASSERT_TRUE(list.SetString(c.typed, 0)) << c.typed;
        EXPECT_EQ(list.String(), c.shown) << c.typed;
        EXPECT_EQ(list.GetText(), c.stored) << c.typed;
        // Both written forms read back as the same list.
        EXPECT_EQ(CBasicList(list.String(), 0), list) << c.typed;
        EXPECT_EQ(CBasicList(list.GetText()), list) << c.typed;
    }
}

TEST(BasicListTyped, RefusesWhatItCannotReadAndHoldsNothing)
{
    for (const char* bad : {"x", "1 to", "to 3", "0", "-1", "1.5", "none 3", "3 none", "1 to 3 to 5", "3 to all",
                            "1 2 x", "99999999999", "+4", "1;2"})
    {
        CBasicList list("4");
        EXPECT_FALSE(list.SetString(bad, 0)) << bad;
        EXPECT_TRUE(list.IsEmpty()) << bad;
        EXPECT_EQ(list.String(), "none") << bad;
        EXPECT_TRUE(CBasicList(bad, 0).IsEmpty()) << bad;
    }
}

TEST(BasicListTyped, StoredTextsStillReadPieceByPiece)
{
    // What files hold keeps its meaning; what was never readable is still dropped.
    EXPECT_EQ(CBasicList("2, x, -1, 0, 4-").GetText(), "2");
    EXPECT_EQ(CBasicList("1,3,5-6").String(), "1 3 5 to 6");
    EXPECT_EQ(CBasicList("all").String(), "all");
    EXPECT_EQ(CBasicList("").String(), "none");
    // The typed form is understood when it comes from a file too.
    EXPECT_EQ(CBasicList("1 11 12 to 72").GetText(), "1,11,12-72");
    EXPECT_TRUE(CBasicList("1 to 2000000000", 0).IsIncluded(1999999999));
}

} // namespace
