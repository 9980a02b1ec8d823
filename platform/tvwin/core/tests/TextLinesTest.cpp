// A long styled text held compactly reads back exactly as it was written: its bytes, its lines,
// its styles, and the characters a selection or a caret covers.

#include "tvwin/core/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Tarvex::TvWin::CTextLines;
using Tarvex::TvWin::STextSelection;

namespace
{
// Lines of all lengths, some with characters of two and three bytes, one longer than a block
// of the store, and the text ending without a line end.
std::string Source()
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
    {
        text += "Row " + std::to_string(i) + std::string(i % 97, i % 5 ? ' ' : '-') + (i % 7 ? "12.5" : "\xC2\xB0" "C \xE2\x80\x93 x");
        text += '\n';
        if (i == 30000)
            text += std::string(5 << 20, 'w') + "\n\n";
    }
    return text + "last";
}
} // namespace

TEST(TextLines, ReadsBackItsBytesLinesAndStylesWhateverThePiecesWere)
{
    const std::string source = Source();
    CTextLines lines;
    // Pieces of many sizes, so that lines and characters are cut at every point; each piece
    // its own style, two in a row alike now and then.
    std::vector<std::pair<std::size_t, CTextLines::Style>> runs; // start, style as written
    std::size_t at = 0;
    for (int i = 0; at < source.size(); ++i)
    {
        const std::size_t size = std::min<std::size_t>(source.size() - at, 1 + (i * 7919) % 70000);
        const auto style = static_cast<CTextLines::Style>(i % 3 == 0 ? 1 : i % 11);
        if (runs.empty() || runs.back().second != style)
            runs.emplace_back(at, style);
        lines.Append(std::string_view(source).substr(at, size), style);
        at += size;
    }
    ASSERT_EQ(lines.Size(), source.size());
    EXPECT_TRUE(lines.Text() == source);
    EXPECT_EQ(lines.Text(3, 40), source.substr(3, 37));
    EXPECT_EQ(lines.Text(source.size() - 10, source.size() + 99), source.substr(source.size() - 10));

    std::size_t start = 0;
    std::size_t line = 0;
    std::size_t longest = 0;
    for (;; ++line)
    {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        ASSERT_LT(line, lines.Lines());
        ASSERT_EQ(lines.LineStart(line), start);
        ASSERT_EQ(lines.Line(line), std::string_view(source).substr(start, end - start)) << "line " << line;
        ASSERT_EQ(lines.LineOf(start), line);
        ASSERT_EQ(lines.LineOf(end), line);
        longest = std::max(longest, end - start);
        if (end == source.size())
            break;
        start = end + 1;
    }
    EXPECT_EQ(lines.Lines(), line + 1);
    EXPECT_EQ(lines.LongestLine(), longest);

    // The runs over any range are the styles as written, cut to the range.
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, source.size()}, {12345, 3456789}, {77, 78}})
    {
        std::size_t next = from;
        lines.Runs(from, to,
                   [&](std::size_t s, std::size_t e, CTextLines::Style style)
                   {
                       ASSERT_EQ(s, next);
                       ASSERT_LT(s, e);
                       const auto written = std::upper_bound(runs.begin(), runs.end(), std::make_pair(s, CTextLines::Style(0xFFFF))) - 1;
                       ASSERT_EQ(style, written->second) << s;
                       ASSERT_EQ(lines.StyleAt(s), style);
                       next = e;
                   });
        EXPECT_EQ(next, to);
    }
}

TEST(TextLines, CaretStepsOverWholeCharactersAndKeepsItsColumn)
{
    CTextLines lines;
    // "°" is two bytes, "–" three.
    lines.Append("a\xC2\xB0" "b\n", 0);
    lines.Append("\xE2\x80\x93xyz 3.25_m end\n\nq", 1);
    EXPECT_EQ(lines.Lines(), 4u);
    EXPECT_EQ(lines.NextChar(1), 3u);
    EXPECT_EQ(lines.PreviousChar(3), 1u);
    EXPECT_EQ(lines.CharStart(2), 1u);
    EXPECT_EQ(lines.NextChar(lines.Size()), lines.Size());
    EXPECT_EQ(lines.PreviousChar(0), 0u);
    EXPECT_EQ(lines.ColumnOf(3), 2u);  // after "a°"
    EXPECT_EQ(lines.PositionAt(1, 2), 5u + 3 + 1);  // after "–x"
    EXPECT_EQ(lines.PositionAt(0, 99), lines.LineEnd(0));  // a short line takes the caret to its end
    EXPECT_EQ(lines.PositionAt(2, 5), lines.LineStart(2));
    EXPECT_EQ(lines.PositionAt(9, 0), lines.LineStart(3)); // past the last line: the last one
    // A word runs over digits, points and underscores, not over spaces.
    const std::size_t number = lines.LineStart(1) + 3 + 4 + 1;
    EXPECT_EQ(lines.Text(lines.WordStart(number + 2), lines.WordEnd(number + 2)), "3.25_m");

    // A selection made either way covers the same text.
    STextSelection selection;
    selection.MoveTo(lines.LineStart(1), false);
    selection.MoveTo(lines.LineEnd(1), true);
    EXPECT_EQ(lines.Text(selection.From(), selection.To()), "\xE2\x80\x93xyz 3.25_m end");
    selection.MoveTo(lines.LineEnd(1), false);
    selection.MoveTo(0, true);
    EXPECT_EQ(selection.anchor, lines.LineEnd(1));
    EXPECT_EQ(lines.Text(selection.From(), selection.To()), "a\xC2\xB0" "b\n\xE2\x80\x93xyz 3.25_m end");
    selection.MoveTo(2, false);
    EXPECT_TRUE(selection.Empty());

    lines.Clear();
    EXPECT_EQ(lines.Lines(), 1u);
    EXPECT_EQ(lines.Line(0), "");
    EXPECT_EQ(lines.Text(), "");
}
