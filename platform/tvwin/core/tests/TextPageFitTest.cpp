// Text set out in columns goes onto the page without wrapping.

#include "tvwin/core/TextPageFit.h"

#include <gtest/gtest.h>

using Tarvex::TvWin::FitTextToPage;

TEST(TextPageFit, TheWidestLineFitsAcrossThePage)
{
    // A4 with inch margins leaves 6.27 in across and 9.69 in along.
    constexpr double kWidth = 8.27, kHeight = 11.69, kMargin = 1.0;
    struct Case
    {
        const char* name;
        double perPoint;
        double pointSize; // expected
        bool landscape;
    };
    const Case cases[] = {
        {"narrow text keeps its size", 0.4, 10.0, false},
        // Text is printed in whole points, so a fitted size is rounded down: 7.60 would print
        // at 8 and push the last column onto a line of its own.
        {"a little wide: smaller", 0.8, 7.0, false},
        {"a wide table: landscape", 1.2, 7.0, true},
        {"wider still: landscape and smaller", 2.5, 3.0, true},
        {"far too wide: the smallest size", 40.0, 1.0, true},
        {"nothing measured", 0.0, 10.0, false},
    };
    for (const Case& c : cases)
    {
        const auto fit = FitTextToPage(c.perPoint, 10.0, kWidth, kHeight, kMargin);
        EXPECT_NEAR(fit.pointSize, c.pointSize, 1e-9) << c.name;
        EXPECT_EQ(fit.landscape, c.landscape) << c.name;
        if (c.perPoint > 0 && fit.pointSize > 1.0) // no text is printed smaller than a point
        {
            EXPECT_LE(c.perPoint * fit.pointSize, (fit.landscape ? kHeight : kWidth) - 2 * kMargin) << c.name;
        }
    }
    // A row that needs 7.9 points is set at 7, not 8; one that fits exactly keeps its size.
    using Tarvex::TvWin::FitLineToWidth;
    EXPECT_EQ(FitLineToWidth(0.97 / 7.9, 10.0, 1.0), 7.0);
    EXPECT_EQ(FitLineToWidth(0.97 / 8.0, 10.0, 1.0), 8.0);
    EXPECT_EQ(FitLineToWidth(0.97 / 12.0, 10.0, 1.0), 10.0);
    // The paper's sides may come either way round.
    EXPECT_TRUE(FitTextToPage(1.2, 10.0, kHeight, kWidth, kMargin).landscape);
}
