/*
 * Pins down the small GeoGlobal helpers by exact results: axis intervals, default colours, sorting
 * of curve points, tagged text and number formatting. ParseFormatTags splits a string into plain
 * and tagged pieces, and ConvertToRTF must turn such text into an RTF document that matches
 * character for character. Malformed tags have to come back as an error text in the same RTF form.
 */
#include "pellar/core/geoglobal/GeoGlobal.h"

#include <gtest/gtest.h>

using namespace Tarvex::GeoGlobal;

TEST(GeoGlobalHelpers, IntervalsColoursAndSort)
{
    struct
    {
        // The expected steps are 1, 2 or 5 times a power of ten and cut the range into ten parts
        // at most: 37 needs 5, as 2 would give more than 18 parts, and 1.1 misses 0.1 because that
        // would give 11.
        float lo, hi, step;
    } cases[] = {{0, 37, 5}, {0, 100, 10}, {0, 7, 1}, {0, 1.1f, 0.2f}, {0, 1.0f, 0.1f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetInterval(c.lo, c.hi), c.step) << c.hi;

    EXPECT_EQ(GetDefaultSequenceColour(3), 0xC8C8FFu);
    EXPECT_EQ(GetDefaultSequenceColour(0), 0xE0FFFFu);
    const std::uint32_t a = GetDefaultSequenceColour(8);
    EXPECT_LE(a, 0xFFFFFFu);

    std::vector<CurvePoint> points{{9, 1, 100, 101}, {3, 2, 200, 201}, {5, 3, 300, 301}, {2e34, 4, 400, 401}};
    SortPoints(points, 0);
    // The first two values of a point move together while the last two stay with the slot: 3 and 2
    // arrive in front, yet 100 and 101 remain there.
    EXPECT_EQ(points[0], (CurvePoint{3, 2, 100, 101}));
    EXPECT_EQ(points[1], (CurvePoint{5, 3, 200, 201}));
    EXPECT_EQ(points[2], (CurvePoint{9, 1, 300, 301}));
    EXPECT_EQ(points[3][0], 2e34); // beyond the search bound: never moved
}

TEST(GeoGlobalHelpers, FormatTagsAndRtf)
{
    std::vector<std::string> plain, tagged;
    std::vector<bool> order;
    ASSERT_TRUE(ParseFormatTags("x<sub>1<\\sub><sub>2<\\sub>", "<sub>", "<\\sub>", plain, tagged, order));
    EXPECT_EQ(plain, (std::vector<std::string>{"x", "", ""}));
    EXPECT_EQ(tagged, (std::vector<std::string>{"1", "2"}));
    // True marks a tagged piece. Tags side by side have an empty plain piece between them and one
    // follows the last tag, but none is put before a tag that opens the string.
    EXPECT_EQ(order, (std::vector<bool>{false, true, false, true, false}));
    ASSERT_TRUE(ParseFormatTags("<sub>1<\\sub>", "<sub>", "<\\sub>", plain, tagged, order));
    EXPECT_EQ(order, (std::vector<bool>{true, false}));

    for (const char* bad : {"a<sub>b", "a<sub>b<sub>c<\\sub>", "a<\\sub>b", "<sub>a<\\sub>b<\\sub>"})
        EXPECT_FALSE(ParseFormatTags(bad, "<sub>", "<\\sub>", plain, tagged, order)) << bad;

    const std::string start = "{\\rtf1\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 MS Sans "
                              "Serif;}{\\f1\\fbidi\\froman\\fcharset2\\fprq2 Symbol;}}";
    const std::string filler = "{\\af0\\afs16 \\ltrch\\fcs0 \\f0\\fs16 \\dn6  }";
    const auto normal = [](char c) { return std::string("{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 ") + c + "}"; };
    EXPECT_EQ(ConvertToRTF("ab", 20), start + filler + normal('a') + normal('b') + filler + "}");
    EXPECT_EQ(ConvertToRTF("<sym>a<\\sym>", 20),
              start + filler + "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs20 \\dn4 \\'61}" + filler + filler + "}");
    EXPECT_EQ(ConvertToRTF("a<sub>2<\\sub>", 20),
              start + filler + normal('a') + "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\sub \\dn12 2}" + filler +
                  filler + "}");

    std::string error = start;
    for (char c : std::string("Error!Check syntax."))
        error += normal(c);
    error += "}";
    EXPECT_EQ(ConvertToRTF("a<sub>b", 20), error);
    EXPECT_EQ(ConvertToRTF("a<sub>b<sub>c<\\sub>", 20), error);
    EXPECT_EQ(ConvertToRTF("<sym>a", 20), error);
    std::string rtf;
    EXPECT_FALSE(ParseSubscript("x<sup>y", rtf, false, 20));
    EXPECT_EQ(rtf, error);

    // The fourth argument puts the document start in front and the fifth adds the closing brace,
    // so pieces can be chained into one document.
    EXPECT_EQ(GetRTFString("", Normal, false, false, true, 20), filler + "}");
    EXPECT_EQ(GetRTFString("a", Superscript, false, true, false, 20),
              start + "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\super \\dn12 a}");
}

TEST(GeoGlobalHelpers, StringFromSwitchesBetweenFiguresAndDecimals)
{
    using Tarvex::Util::CNumFormat;
    const CNumFormat figures(Tarvex::Util::Engineering, 5, 0, false);
    const CNumFormat decimals(Tarvex::Util::Decimal, 2, 0, false);
    // Seven digits are more than the first format's five, yet the value keeps them; 12.5 must
    // match the first format exactly.
    EXPECT_EQ(StringFrom(1234567, figures, decimals), "1234567");
    EXPECT_EQ(StringFrom(12.5, figures, decimals), Helmid::StringFrom(12.5, figures));
}
