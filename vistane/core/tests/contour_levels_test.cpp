// Contour levels and legend rows of a displacement grid, and the intervals they refuse.

#include "vistane/core/view/ContourLevels.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>

using namespace Vistane;

namespace
{
// The g format drops trailing zeros, so 0.050 reads "0.05" and the expected texts stay short.
std::string Plain(double v)
{
    return fmt::format("{:g}", v);
}

std::vector<std::string> Texts(const std::vector<SLegend>& rows)
{
    std::vector<std::string> texts;
    for (const auto& row : rows)
        texts.push_back(row.text);
    return texts;
}
} // namespace

TEST(ContourLevels, LevelsRunOneIntervalBeyondTheRange)
{
    // In these cases K is the range divided by the interval, rounded down, and there are K + 2
    // levels. For -0.013 to 0.1 in steps of 0.025, 0.113 / 0.025 = 4.52 gives K = 4; the first
    // level is the multiple of the interval below the minimum, -0.025, and the sixth is -0.025 + 5
    // * 0.025 = 0.1.
    const struct
    {
        double lo, hi, interval;
        int k;
        double first, last;
        std::size_t count;
    } cases[] = {
        {0.0, 0.1, 0.025, 4, 0.0, 0.125, 6},
        {-0.013, 0.1, 0.025, 4, -0.025, 0.1, 6},
        {0.0, 50.0, 1.0, 50, 0.0, 51.0, 52},
        {-0.02, 0.01, 0.005, 6, -0.02, 0.015, 8},
    };
    for (const auto& c : cases)
    {
        const CContourLevels levels(c.lo, c.hi, c.interval);
        ASSERT_TRUE(levels.Valid());
        EXPECT_EQ(levels.K(), c.k) << c.lo << ".." << c.hi;
        ASSERT_EQ(levels.Levels().size(), c.count) << c.lo << ".." << c.hi;
        EXPECT_NEAR(levels.Levels().front(), c.first, 1e-12);
        EXPECT_NEAR(levels.Levels().back(), c.last, 1e-12);
    }
}

TEST(ContourLevels, FilledLegendNamesEachBand)
{
    const CContourLevels levels(0.0, 0.1, 0.025);
    // Each of the six levels starts a band, so the last row ends one interval past the last level:
    // 0.125 + 0.025 = 0.15.
    const auto rows = levels.LegendRows(true, Plain);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"0 : 0.025", "0.025 : 0.05", "0.05 : 0.075", "0.075 : 0.1",
                                                     "0.1 : 0.125", "0.125 : 0.15"}));
    // The colours run up the spectrum: blue first, red last.
    EXPECT_EQ(BlueOf(rows.front().colour), 255);
    EXPECT_EQ(RedOf(levels.ColourOf(levels.Hi())), 255);
    const auto lines = levels.LegendRows(false, Plain);
    EXPECT_EQ(lines.size(), 5u) << "line contours name every level but the first";
    EXPECT_EQ(lines.front().text, "0.025");
}

TEST(ContourLevels, LegendOfManyLevelsKeepsAtMostTwentyRows)
{
    const CContourLevels levels(0.0, 50.0, 1.0);
    // Naming every fourth of the 52 levels gives 52 / 4 = 13 rows.
    EXPECT_EQ(levels.LegendInterval(), 4.0);
    EXPECT_EQ(levels.LegendRows(true, Plain).size(), 13u);
}

TEST(ContourLevels, LevelNearZeroIsWrittenAsZero)
{
    // Stepping from -0.03 by 0.01 can leave a tiny remainder where zero is meant. The
    // twelve-decimal format would print even an exact zero as 0.000000000000, so the bare "0"
    // shows that the level bypasses the caller's format.
    const CContourLevels levels(-0.03, 0.03, 0.01);
    const auto rows = levels.LegendRows(true, [](double v) { return fmt::format("{:.12f}", v); });
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3].text, "0 : 0.010000000000");
    EXPECT_EQ(rows[2].text, "-0.010000000000 : 0");
}

TEST(ContourLevels, UnusableIntervalsFallBackToTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last interval is positive and finite, but 0.1 / 1e-12 would ask for about 1e11 levels,
    // so it is refused as well.
    for (double interval : {0.0, -0.025, nan, inf, 1e-12})
    {
        const CContourLevels levels(0.0, 0.1, interval, 0.0, 0.1, 0.05);
        ASSERT_TRUE(levels.Valid()) << interval;
        EXPECT_EQ(levels.Interval(), 0.05) << interval;
        EXPECT_LE(levels.Levels().size(), static_cast<std::size_t>(CContourLevels::kMaxLevels));
    }
    EXPECT_FALSE(CContourLevels(0.0, 0.1, 0.0, 0.0, 0.0, 0.0).Valid()) << "no defaults either: no contours";
    EXPECT_FALSE(CContourLevels(nan, 0.1, 0.01).Valid());
    // Counting K + 2 levels, a range of 997 needs 999 and a range of 1000 needs 1002.
    EXPECT_TRUE(CContourLevels::IsUsableInterval(0.0, 997.0, 1.0));
    EXPECT_FALSE(CContourLevels::IsUsableInterval(0.0, 1000.0, 1.0)) << "beyond the level cap";
}
