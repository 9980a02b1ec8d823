// The printed picture's size and its place in the page frame.

#include "vistane/core/view/PrintLayout.h"

#include <gtest/gtest.h>

using namespace Vistane;

TEST(PrintLayout, ImageSizeFollowsThePrinterAndHalvesAbove2400)
{
    const struct
    {
        bool preview;
        int cw, ch, hr, vr;
        SImageSize size;
    } cases[] = {
        {false, 1000, 500, 4960, 7016, {1240, 620}},
        {false, 500, 1000, 4960, 7016, {877, 1754}},
        {false, 800, 600, 2000, 1500, {2000, 1500}},
        {true, 5000, 3000, 4960, 7016, {5000, 3000}},
        {false, 0, 500, 4960, 7016, {0, 0}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PrintImageSize(c.preview, c.cw, c.ch, c.hr, c.vr), c.size) << c.cw << "x" << c.ch;
    }
}

TEST(PrintLayout, PictureIsCentredInTheFrame)
{
    // A4 portrait, 2100 x 2970 (0.1 mm): the inner frame is 1918 wide and 2487 high.
    const SPagePlacement wide = PlaceImageOnPage(1000, 500, 2100, 2970, false);
    EXPECT_EQ(wide.width, 1918);
    EXPECT_EQ(wide.height, 959);
    EXPECT_EQ(wide.x, (1930 - 1918) / 2 + 120);
    EXPECT_EQ(wide.y, (2499 - 959) / 2 + 351);
    const SPagePlacement tall = PlaceImageOnPage(500, 1000, 2100, 2970, false);
    EXPECT_EQ(tall.height, 2487);
    EXPECT_EQ(tall.width, 1243);
    // Landscape: the height limits a wide picture.
    const SPagePlacement land = PlaceImageOnPage(1000, 900, 2970, 2100, true);
    EXPECT_EQ(land.height, 1617);
    EXPECT_EQ(land.width, static_cast<int>(1617 / 0.9));
    EXPECT_EQ(PlaceImageOnPage(0, 10, 2100, 2970, false), SPagePlacement{});
}
