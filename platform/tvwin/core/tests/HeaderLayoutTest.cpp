// Captions of a table header wrap at blanks and size their columns and rows, measured here in
// a font of ten units a character.

#include "tvwin/core/table/HeaderLayout.h"

#include <gtest/gtest.h>

namespace
{

using Tarvex::FitHeader;
using Tarvex::SHeaderCell;
using Tarvex::WrapAtWords;

int TenPerCharacter(const std::string& text)
{
    return static_cast<int>(text.size()) * 10;
}

TEST(HeaderLayout, CaptionsWrapAtBlanksAndNeverInsideAWord)
{
    const struct
    {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Soil at Tunnel Level", 70, {"Soil at", "Tunnel", "Level"}},
        {"Soil at Tunnel Level", 200, {"Soil at Tunnel Level"}},
        {"Diameter", 30, {"Diameter"}},
        {"  Ground   Loss ", 60, {"Ground", "Loss"}},
        {"", 50, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WrapAtWords(c.text, c.width, TenPerCharacter), c.lines) << c.text << " in " << c.width;
    }
}

TEST(HeaderLayout, ColumnsTakeTheLongestWordAndRowsTheLines)
{
    // Column 0 "Ref." over two rows; "Ground Loss" over two rows of a narrow column; a group
    // caption over columns 2 and 3 (3 hidden) whose word is longer than both; a caption over a
    // hidden column alone.
    const std::vector<SHeaderCell> cells = {{1, 2, 0, 0, "Ref."},
                                            {1, 2, 1, 1, "Ground Loss"},
                                            {1, 1, 2, 3, "Displacements"},
                                            {2, 2, 2, 2, "x"},
                                            {2, 2, 3, 3, "Unseen"}};
    const auto fit = FitHeader(cells, 2, {60, 40, 50, 0}, TenPerCharacter, 15, 20, 10);
    EXPECT_EQ(fit.columnWidths, (std::vector<int>{60, 70, 140, 0}))
        << "\"Ground\" + padding; \"Displacements\" widens the shown column under it; hidden stays hidden";
    // One line (15 + 10) makes each row 25; "Ground Loss" in two lines (40) fits the 50 of both.
    EXPECT_EQ(fit.rowHeights, (std::vector<int>{25, 25}));

    const auto tall = FitHeader({{1, 1, 0, 0, "Soil at Tunnel Level"}}, 1, {80}, TenPerCharacter, 15, 20, 10);
    EXPECT_EQ(tall.columnWidths, std::vector<int>{80});
    EXPECT_EQ(tall.rowHeights, std::vector<int>{3 * 15 + 10}) << "\"Soil at\", \"Tunnel\", \"Level\"";
}

} // namespace
