/*
 * Checks three conversions that take plain values and return plain values: a pane state to a
 * rectangle, marked-up text to lines of styled cells, and a session history to table rows. The
 * cases share no state, so they can run in any order.
 */
#include "tvwin/RepositionView.h"
#include "tvwin/TvtMarkup.h"

#include <gtest/gtest.h>

using namespace Tarvex;
using namespace Tarvex::TvWin;

TEST(RepositionView, StatesPlaceTheChildInsideTheUsableArea)
{
    const wxRect usable(0, 0, 800, 600);
    const wxRect current(700, 500, 300, 200);
    // Keeping leaves the rectangle alone even where it sticks out: its right edge is at 700 + 300
    // = 1000, beyond 800.
    EXPECT_EQ(RepositionView(usable, current, kPaneStateKeep, 0), current);
    EXPECT_EQ(RepositionView(usable, current, kPaneStateFill, 0), usable);
    EXPECT_EQ(RepositionView(usable, current, kPaneStateLeftHalf, 0), wxRect(0, 0, 400, 600));
    EXPECT_EQ(RepositionView(usable, current, kPaneStateRightHalf, 0), wxRect(400, 0, 400, 600));
    // An unknown state keeps the size and pulls the child inside.
    EXPECT_EQ(RepositionView(usable, current, 42, 0), wxRect(500, 400, 300, 200));
    // The last argument caps the width, here from 800 to 250, and leaves the height; 0 means no
    // cap.
    EXPECT_EQ(RepositionView(usable, current, kPaneStateFill, 250), wxRect(0, 0, 250, 600));
    // A child larger than the area is shrunk to it.
    EXPECT_EQ(RepositionView(wxRect(0, 0, 100, 100), current, 42, 0), wxRect(0, 0, 100, 100));
}

TEST(TvtMarkup, HeadingsColoursAndCells)
{
    const auto lines = ParseMarkup("<h3><silver>Formatting output</colors></h3>");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].heading, 3);
    ASSERT_EQ(lines[0].cells.size(), 1u);
    EXPECT_EQ(lines[0].cells[0].text, "Formatting output");
    EXPECT_EQ(lines[0].cells[0].colour, "silver");

    const auto table = ParseMarkup("Name\t<b>Value</b>\n<red>x\t1</colors>\n");
    // A line break ends a line and a tab ends a cell; the break at the end of the text adds no
    // third line.
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table[0].cells.size(), 2u);
    EXPECT_EQ(table[0].cells[0].text, "Name");
    EXPECT_TRUE(table[0].cells[1].bold);
    EXPECT_EQ(table[1].cells[1].text, "1");
    // A colour opened in one cell carries on past the tab until its closing tag.
    EXPECT_EQ(table[1].cells[1].colour, "red");
    // An unknown tag vanishes, but a bracket that is never closed stays as text.
    EXPECT_EQ(ParseMarkup("a<unknown>b<").front().cells.front().text, "ab<");
    EXPECT_EQ(MarkupColour("silver"), 0xA0A0A0u);
}

#include "tvdata/model/Settings.h"
#include "tvwin/HistoryDialog.h"

TEST(HistoryDialog, RowsNewestFirstWithUnsavedSessionsMarked)
{
    Tarvex::Data::CHistory history;
    history.AddSession({"ann", "2026-03-01T09:15:00", "2026-03-01T10:00:05", "20.2"});
    // Added last, so it comes first in the rows; its empty fields show as dashes.
    history.AddSession({"", "2026-03-02T08:00:00", "", ""});
    const auto rows = HistoryRows(history);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::array<std::string, 4>{"-", "2026-03-02 08:00:00", "-", "-"}));
    EXPECT_EQ(rows[1], (std::array<std::string, 4>{"ann", "2026-03-01 09:15:00", "2026-03-01 10:00:05", "20.2"}));
    EXPECT_TRUE(HistoryRows(Tarvex::Data::CHistory()).empty());
}
