// What a printed page shows of the user's company, by the header kind of the print
// parameters, and how the logo fits its box.

#include "tvwin/CalcSheet.h"
#include "tvwin/CompanyDialogs.h"

#include <gtest/gtest.h>

namespace
{

using Tarvex::FitInBox;
using Tarvex::SCompanyInfo;
using Tarvex::SheetHeader;

TEST(CalcSheet, TheHeaderKindDecidesSheetNameAndLogo)
{
    const struct
    {
        const char* what;
        SCompanyInfo info;
        bool sheet;
        std::vector<std::string> company;
        std::string logo;
    } cases[] = {
        {"calculation sheet with the name", {"Tarvex Ground Ltd\r\nLondon\nUK", "/logo.bmp", 0}, true,
         {"Tarvex Ground Ltd", "London"}, ""},
        {"no name", {"", "", 0}, true, {}, ""},
        {"a trailing line break", {"Tarvex\n", "", 0}, true, {"Tarvex"}, ""},
        {"company logo", {"Tarvex", "/logo.bmp", 1}, true, {}, "/logo.bmp"},
        {"company logo without a bitmap shows the name", {"Tarvex", "", 1}, true, {"Tarvex"}, ""},
        {"no header", {"Tarvex", "/logo.bmp", 2}, false, {}, ""},
    };
    for (const auto& c : cases)
    {
        const Tarvex::SSheetHeader header = SheetHeader(c.info);
        EXPECT_EQ(header.sheet, c.sheet) << c.what;
        EXPECT_EQ(header.company, c.company) << c.what;
        EXPECT_EQ(header.logo, c.logo) << c.what;
    }
}

TEST(CalcSheet, TheLogoKeepsItsAspectInItsBox)
{
    const struct
    {
        double w, h, fittedW, fittedH;
    } cases[] = {
        {400, 100, 40, 10}, // the box's own shape fills it
        {800, 100, 40, 5},  // wide: the width rules
        {100, 100, 10, 10}, // square: the height rules
        {0, 100, 0, 0},     // no area, nothing drawn
    };
    for (const auto& c : cases)
    {
        const Tarvex::SFitted fitted = FitInBox(c.w, c.h, Tarvex::kLogoWidthMM, Tarvex::kLogoHeightMM);
        EXPECT_DOUBLE_EQ(fitted.width, c.fittedW) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(fitted.height, c.fittedH) << c.w << " x " << c.h;
    }
}

} // namespace
