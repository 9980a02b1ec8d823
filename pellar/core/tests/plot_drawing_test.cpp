/*
 * Checks how plot colours, pens and brushes are chosen and what the plot elements draw. A
 * recording painter stands in for a device: it keeps each call with its points, so the tests count
 * lines, rectangles and fills or compare coordinates. The colour tables are shared by all callers,
 * and LoadColours replaces them, which makes the order of the checks in the first test matter. In
 * the drawings here y grows upwards, so later lines of text and lower rows have smaller values.
 */
#include "pellar/core/plot/Elements.h"
#include "pellar/core/plot/PlotColours.h"
#include "pellar/core/plot/Primitives.h"
#include "PlotRecordingPainter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tarvex::Plot;
using namespace Tarvex::Data;
using Tarvex::Draw::EPenStyle;
using Tarvex::Draw::SPoint;

TEST(PlotColours, TablesProfileTextPensAndBrushes)
{
    EXPECT_EQ(FormatColours(DefaultLineColours()), "ff ff0000 ff00 80ff ff00ff a000a0 ffff00 287c");
    ColourTable t = DefaultFillColours();
    // Entries are hexadecimal and split by spaces. Reading stops at "zz", so the 4 after it is not
    // used.
    ParseColours("1 2 zz 4", t); // the entries after the first bad one keep their values
    EXPECT_EQ(t[0], 1u);
    EXPECT_EQ(t[1], 2u);
    EXPECT_EQ(t[2], DefaultFillColours()[2]);
    EXPECT_EQ(t[3], DefaultFillColours()[3]);

    // A missing fill string with a line string present: both written back, the lines as read.
    std::vector<std::pair<std::string, std::string>> written;
    const auto write = [&written](const std::string& l, const std::string& f) { written.emplace_back(l, f); };
    LoadColours("1 2 3 4 5 6 7 8", "", write);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, "1 2 3 4 5 6 7 8");
    EXPECT_EQ(written[0].second, FormatColours(DefaultFillColours()));
    // A fill string with only two entries still counts as present: they replace the first two
    // colours, the others take their defaults, and nothing is written back.
    LoadColours("1 2 3 4 5 6 7 8", "a b", write);
    EXPECT_EQ(written.size(), 1u); // both present: nothing written
    EXPECT_EQ(FillColours()[1], 0xBu);
    EXPECT_EQ(FillColours()[2], DefaultFillColours()[2]);
    // With both strings empty the defaults return and are written. This also puts the shared
    // tables back for the checks that follow.
    LoadColours("", "", write);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(LineColours(), DefaultLineColours());

    EXPECT_EQ(FillColor(255), 0u);
    EXPECT_EQ(LineColor(255), 0xFFFFFFu);
    EXPECT_EQ(LineColor(-1), 0x808080u);
    EXPECT_EQ(FillColor(-1), 0xE0E0E0u);
    // Index 9 lies past the table and gives black, while -1 and 255 above have fixed colours of
    // their own.
    EXPECT_EQ(LineColor(9), 0u);
    EXPECT_EQ(FillColor(0), 0xFFFFFFu);

    // Monochrome printer: index 3 dashes 45 and gaps 15; forced colour takes the table.
    const auto mono = PenFor(3, 0, 5, false);
    EXPECT_EQ(mono.colour, 0u);
    EXPECT_EQ(mono.style, EPenStyle::User);
    EXPECT_EQ(mono.dashes, (std::vector<int>{45, 15}));
    // Mode 1 takes the table colour even without a colour device, and mode 3 draws solid. In mode
    // 0 the device decides.
    EXPECT_EQ(PenFor(3, 1, 5, false).colour, LineColor(3));
    EXPECT_EQ(PenFor(3, 3, 5, false).style, EPenStyle::Solid);
    EXPECT_EQ(PenFor(3, 0, 5, true).colour, LineColor(3));

    EXPECT_EQ(BrushFor(0x123456, 0, false, true).colour, 0x123456u);
    EXPECT_EQ(BrushFor(0x123456, 0, false, false).colour, 0xFFFFFFu);
    EXPECT_EQ(BrushFor(0x123456, 0, true, false).colour, 0u);
    EXPECT_EQ(BrushFor(Tarvex::Draw::Colour{0x123456}, 2, true).colour, 0xFFFFFFu);

    EXPECT_EQ(NamedColour(1).message, "Non-standard colour - Dark Red");
    EXPECT_EQ(NamedColour(1).colour, 0x32009Bu);
    EXPECT_TRUE(NamedColour(16).message.empty());
    EXPECT_EQ(NamedColour(40).message, "Non-standard colour - Unspecified");
}

// Without table colours the special indices keep their own pens, also in the solid-lines mode.
TEST(PlotColours, MonochromePensOfTheSpecialIndices)
{
    struct Case
    {
        int index, mode;
        bool colourDevice;
        Tarvex::Draw::Colour colour;
        EPenStyle style;
    };
    // Index 4 is an ordinary index for contrast: it turns black and is dashed in mode 2, even on a
    // colour device. The special indices -1, 0 and 255 stay solid there.
    const Case cases[] = {
        {-1, 3, false, 0x808080, EPenStyle::Solid}, {-1, 2, true, 0x808080, EPenStyle::Solid},
        {0, 2, true, 0, EPenStyle::Solid},          {255, 2, true, 0xFFFFFF, EPenStyle::Solid},
        {255, 3, false, 0xFFFFFF, EPenStyle::Solid}, {4, 3, false, 0, EPenStyle::Solid},
        {4, 2, true, 0, EPenStyle::User},
    };
    for (const Case& c : cases)
    {
        const auto pen = PenFor(c.index, c.mode, 3, c.colourDevice);
        EXPECT_EQ(pen.colour, c.colour) << c.index << " mode " << c.mode;
        EXPECT_EQ(pen.style, c.style) << c.index << " mode " << c.mode;
    }
}

TEST(PlotPrimitives, ArrowHeadsLabelsAndCallouts)
{
    // A tip 2 units above its tail counts as level: the head points along x.
    const auto level = ArrowHead({100, 2}, {0, 0}, 1.0, 1.0, 300);
    EXPECT_EQ(level[0], (SPoint{100, 2}));
    EXPECT_LT(level[1].x, 100);
    EXPECT_EQ(level[1].x, level[2].x);
    // The same rule turned round: 2 units sideways over a rise of 100 count as upright, so both
    // back corners share one y.
    const auto up = ArrowHead({0, 100}, {2, 0}, 1.0, 1.0, 300);
    EXPECT_EQ(up[1].y, up[2].y);
    EXPECT_LT(up[1].y, 100);

    int lines = 0, width = 0;
    // Returns the longest line, with the number of lines and that line's length. In the next case
    // the empty line at the start is not counted.
    EXPECT_EQ(GetLabelHeightAndWidth("ab\r\nabcdef\r\nabc", lines, width), "abcdef");
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(GetLabelHeightAndWidth("\r\nab", lines, width), "ab");
    EXPECT_EQ(lines, 1);

    plot_test::CRecordingPainter dc;
    DrawLabel(dc, "one\r\ntwo\r\n", {10, 500});
    ASSERT_EQ(dc.Texts(), (std::vector<std::string>{"one", "two"}));
    // Each line is placed 35 below the one before, starting 35 below the given point: 500 - 35 =
    // 465, then 430. The break at the end adds no third text.
    EXPECT_EQ(dc.calls[0].points[0], (SPoint{10, 465}));
    EXPECT_EQ(dc.calls[1].points[0], (SPoint{10, 430}));

    EXPECT_EQ(CalloutAnchor({0, 0}, {500, 500}, 100, 35, 2), (SPoint{100, 0}));
    // 70 is two lines of 35. In the first case the anchor moves sideways by the width of 100
    // instead.
    EXPECT_EQ(CalloutAnchor({0, 0}, {-50, -500}, 100, 35, 2), (SPoint{0, -70}));
}

TEST(PlotElements, FiguresAndCopies)
{
    plot_test::CRecordingPainter dc;
    // 4 divisions, median 0.5: crosses at the start and at each quarter.
    GLine even({0, 0}, {400, 0}, 4, 0, 0, 0);
    EXPECT_EQ(even.DivisionPoints(), (std::vector<SPoint>{{100, 0}, {200, 0}, {300, 0}, {400, 0}}));
    even.Draw(dc);
    // The line itself plus five crosses of two strokes each: 11 calls. DivisionPoints gives only
    // four of these places, as the cross at the start is not in it.
    EXPECT_EQ(dc.Of("line").size(), 1u + 2u * 5u);

    GLine early({0, 0}, {400, 0}, 4, 0, 0, 0);
    early.SetMedian(0.25f);
    const auto marks = early.DivisionPoints();
    // With the median moved, the end of the line is no longer among the points, so there are three
    // where the even line has four.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks[1].x, 100, 1); // the middle division at a quarter of the length
    EXPECT_LT(marks[0].x, marks[1].x - marks[0].x); // gaps grow towards the end

    struct
    {
        int columns, rows, kind;
        std::size_t rects, lines;
    } grids[] = {{1, 1, 0, 1, 0}, {3, 2, 0, 1, 3}, {3, 2, 2, 0, 2 * 9}};
    // In kind 0, three columns and two rows need one outline, two upright lines and one level
    // line. Kind 2 draws no outline at all, only strokes.
    for (const auto& c : grids)
    {
        GRectangle r({0, 0}, {300, -200}, c.columns, c.rows, 2, 0);
        EXPECT_EQ(r.m_nKind, 0); // the ruled grid unless a kind is given
        r.m_nKind = c.kind;
        plot_test::CRecordingPainter rdc;
        r.Draw(rdc);
        EXPECT_EQ(rdc.Of("rect").size(), c.rects);
        EXPECT_EQ(rdc.Of("line").size(), c.lines);
    }

    GCircle circle({0, 0}, {3, 4}, 0, 0);
    // The second point lies on the circle: 3 and 4 give a radius of 5, and the bounds reach 5 each
    // way from the centre.
    EXPECT_EQ(circle.GetBoundRect(), (Tarvex::Draw::SRect{-5, -5, 5, 5}));
    EXPECT_EQ(circle.Colour(), 0x00FF00u);

    plot_test::CRecordingPainter pdc;
    // Two points enclose no area, so they are drawn as a single line.
    GPolygon two(std::vector<SPoint>{{0, 0}, {10, 10}}, 0, 0);
    two.Draw(pdc);
    EXPECT_EQ(pdc.Of("line").size(), 1u);
    EXPECT_TRUE(pdc.Of("polygon").empty());

    plot_test::CRecordingPainter sdc;
    // No figure belongs to kind 9, and an unknown kind draws nothing instead of a default mark.
    GPoint nothing({5, 5}, 9, 0, 0);
    nothing.Draw(sdc);
    EXPECT_TRUE(sdc.calls.empty());

    GPoint a({1, 2}, 0, 7, 8);
    a.Select(1);
    GPoint copy(a);
    EXPECT_EQ(copy.IsSelected(), 1);
    GPoint assigned;
    assigned = a;
    // Assignment copies the place and the user values but not the selection, whereas the copy
    // constructor and Clone keep it.
    EXPECT_EQ(assigned.IsSelected(), 0);
    EXPECT_EQ(assigned.m_pt, (SPoint{1, 2}));
    EXPECT_EQ(assigned.User1(), 7);
    std::unique_ptr<GElement> clone(a.Clone());
    EXPECT_EQ(clone->IsSelected(), 1);
    EXPECT_EQ(clone->GetStart(), (SPoint{1, 2}));
}

// A device without bitmaps takes a picture as a rectangle per run of one colour in a row; its
// white leaves what is there.
TEST(PlotPrimitives, APictureIsItsRunsOfColour)
{
    Tarvex::Draw::SImage image;
    image.width = 4;
    image.height = 2;
    // Row 0: red red white blue; row 1: white white white white.
    image.rgb = {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    plot_test::CRecordingPainter dc;
    // Four pixels over 400 and two rows over 200 make each pixel 100 square. The two reds join
    // into one fill from 0 to 200, the white is skipped, and blue fills 300 to 400; the second row
    // is all white and adds nothing.
    dc.StretchImage({0, 200, 400, 0}, image);
    const auto fills = dc.Of("fill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].points[0], (SPoint{0, 200}));
    EXPECT_EQ(fills[0].points[1], (SPoint{200, 100}));
    EXPECT_EQ(fills[1].points[0], (SPoint{300, 200}));
    EXPECT_EQ(fills[1].points[1], (SPoint{400, 100}));
    // Leaves 23 of the 24 bytes that 4 by 2 pixels of three bytes need.
    image.rgb.pop_back();
    plot_test::CRecordingPainter cut;
    cut.StretchImage({0, 200, 400, 0}, image);
    EXPECT_TRUE(cut.calls.empty()) << "a picture short of its pixels draws nothing";
}
