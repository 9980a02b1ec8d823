/*
 * Checks the two excavation grids, one for corner coordinates and side values and one for ground
 * movement curves. Each fixture test loads an outline with SetExcavation, types, pastes or moves
 * through cells as a user would, and then reads what the grid shows and what it handed to the fake
 * owner. The corner grid's typed rows are checked after the row is left or saved, while a curve
 * chosen in the curve grid reaches the owner at once. Questions and messages go to scripted
 * prompts, so a wanted answer is queued before the step that asks.
 */
#include "groundel/core/tables/TableExcavationGrids.h"

#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Groundel::Tables;
using Groundel::Dialogs::kCiriaToCiria;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
namespace Tv = Tarvex::TvWin;

// Takes the place of the dialog that owns a grid. It keeps the last excavation written back and
// counts the write-backs, so a test can tell a stored change from one that only shows in the grid.
// Until the first write-back, working has no coordinates.
class CFakeOwner : public IExcavationGridOwner
{
public:
    void OnGridExcavationChanged(const CPolygonalExcavation& excavation) override
    {
        working = excavation;
        ++writeBacks;
    }
    bool IsReEntrantCornerSmoothingOn() const override { return smoothing; }

    CPolygonalExcavation working;
    int writeBacks = 0;
    bool smoothing = false;
};

// Builds an outline whose values tell which corner they came from: corner n has level -n, vertical
// curve 16 + n and horizontal curve 13 + n, so corner 3 has -3, 19 and 16. Corners count from 1
// but the array from 0, and it holds five points, so corners must not exceed 5.
CPolygonalExcavation Square(int corners = 4)
{
    const Vec2<double> points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}};
    CPolygonalExcavation e;
    for (int n = 1; n <= corners; ++n)
    {
        e.SetCoord(n, points[n - 1]);
        e.SetBaseLevel(n, -n);
        CExcavationCorner c;
        c.SetGMCurve(VERTICAL, 16 + n);
        c.SetGMCurve(HORIZONTAL, 13 + n);
        e.SetExcavationCorner(n, c);
    }
    return e;
}

struct CornerGrid : testing::Test
{
    CornerGrid() { grid.SetUnits(&units); }
    // Declared before the grid, which is given its address: members are destroyed in reverse
    // order, so the owner outlives the grid.
    CFakeOwner owner;
    Tarvex::Data::CUnit units;
    CTableDlgExcavationCoords grid{&owner};
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

// Without smoothing the two sides take columns 7 to 9 and 10 to 12. Smoothing adds one column to
// each, so they become 7 to 10 and 11 to 14, and the total goes from 12 to 14.
TEST_F(CornerGrid, SmoothingAddsTheTransitionZoneFractions)
{
    grid.SetExcavation(Square(), true);
    EXPECT_EQ(grid.GetTotalFields(), 12);
    EXPECT_EQ(grid.GetTotalRecs(), 4);
    // Values six wide, the three yes/no choices five.
    for (int field = 1; field <= 12; ++field)
    {
        EXPECT_EQ(grid.Field(field).width, field >= 4 && field <= 6 ? 5 : 6) << field;
    }
    owner.smoothing = true;
    // The excavation is loaded again after the switch, and the columns are checked only after that
    // reload.
    grid.SetExcavation(Square(), true);
    ASSERT_EQ(grid.GetTotalFields(), 14);
    EXPECT_EQ(grid.Field(10).width, 12);
    EXPECT_EQ(grid.Field(14).width, 12);
    bool previous = false;
    for (const auto& h : grid.HeaderCells())
    {
        previous |= h.text == "Previous Side" && h.firstCol == 7 && h.lastCol == 10;
    }
    EXPECT_TRUE(previous);
}

// Column 5 holds the choice that opens the side cells. Display and editing follow it as soon as it
// is typed; the owner is checked after the move to row 2, which stores row 1.
TEST_F(CornerGrid, StiffenedShowsOrHidesTheSideCells)
{
    grid.SetExcavation(Square(), true);
    EXPECT_EQ(grid.DisplayText(1, 7), "") << "a corner that is not stiffened hides its sides";
    EXPECT_FALSE(grid.IsCellEditable(1, 6));
    ASSERT_TRUE(grid.TypeCell(1, 5, "Yes"));
    EXPECT_EQ(grid.DisplayText(1, 8), "0.670");
    EXPECT_TRUE(grid.IsCellEditable(1, 6));
    ASSERT_TRUE(grid.GotoCell(2, 1));
    EXPECT_TRUE(owner.working.GetExcavationCorner(1).GetStiffened());
    EXPECT_EQ(owner.working.GetExcavationCorner(1).GetGMCurve(VERTICAL), 17) << "the side's curves stay";
    ASSERT_TRUE(grid.TypeCell(1, 5, "No"));
    EXPECT_FALSE(grid.IsCellEditable(1, 7));
}

// Tries values at and just past the limits: 100 is accepted and 100.001 refused for a percentage,
// 0 is accepted and -0.001 refused for a d value.
TEST_F(CornerGrid, SideValueBounds)
{
    CPolygonalExcavation e = Square();
    // The corners from Square() are not stiffened, which closes their side cells, so corner 1 is
    // replaced by one that can be edited. The last two values, 17 and 14, are the curves it had
    // before.
    e.SetExcavationCorner(1, CExcavationCorner(true, true, 0, 0.67, 0.25, 0, 0, 0.67, 0.25, 0, true, 17, 14));
    grid.SetExcavation(e, true);
    struct Case
    {
        int field;
        const char* text;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {8, "100", true, nullptr},
        {8, "100.001", false, "p1* values must be between 0% and 100%"},
        {12, "-1", false, "p2* values must be between 0% and 100%"},
        {7, "0", true, nullptr},
        {10, "-0.001", false, "d values must not be negative"},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.text);
        prompts.Clear();
        EXPECT_EQ(grid.TypeCell(1, k.field, k.text), k.accepted);
        if (k.message)
        {
            EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{k.message});
            // A refused value leaves the cell in edit. Entering 1, which is within the limits of
            // the three refused cases, ends that edit before the next case starts.
            ASSERT_TRUE(grid.EnterText("1"));
        }
    }
    prompts.Clear();
    // A blank entry asks a question. Retry leaves the editor open, so the second try calls
    // EnterText without starting a new edit, and Cancel then accepts the blank. Both tries show
    // the message, hence the two expected copies.
    prompts.QueueAnswer(Tv::kAnswerRetry);
    EXPECT_FALSE(grid.TypeCell(1, 7, "")) << "Retry keeps the cell in edit";
    prompts.QueueAnswer(Tv::kAnswerCancel);
    EXPECT_TRUE(grid.EnterText(""));
    EXPECT_EQ(prompts.MessageTexts(), (std::vector<std::string>(2, "A blank entry is not acceptable")));
}

// Deleting rows 2 to 3 of five leaves the old corners 1, 4 and 5. New corner 2 must then have x 0
// and level -4 from old corner 4, and new corner 3 curve 21 from old corner 5. A list left out of
// the delete would show values from another corner.
TEST_F(CornerGrid, DeletedAndInsertedRowsKeepOutlineLevelsAndCornersInStep)
{
    grid.SetExcavation(Square(5), true);
    ASSERT_TRUE(grid.DeleteRows(2, 3));
    ASSERT_EQ(owner.working.NumCoords(), 3);
    EXPECT_EQ(owner.working.GetCoord(2).x, 0);
    EXPECT_EQ(owner.working.GetBaseLevel(2), -4);
    EXPECT_EQ(owner.working.GetExcavationCorner(3).GetGMCurve(VERTICAL), 21);
    // Two inserted rows must give one write-back, not one per row. They become corners 1 and 2
    // with level 0 and curve 0, where the old corner 1 had -1 and 17.
    const int before = owner.writeBacks;
    ASSERT_TRUE(grid.InsertRows(1, 2));
    EXPECT_EQ(owner.writeBacks, before + 1);
    ASSERT_EQ(owner.working.NumCoords(), 5);
    EXPECT_EQ(owner.working.NumBaseLevels(), 5);
    EXPECT_EQ(owner.working.NumExcavationCorners(), 5);
    EXPECT_EQ(owner.working.GetBaseLevel(1), 0);
    EXPECT_EQ(owner.working.GetExcavationCorner(2).GetGMCurve(VERTICAL), 0);
    EXPECT_EQ(grid.GetTotalRecs(), 5);
}

TEST_F(CornerGrid, AppendRowOfAnEmptyExcavationCreatesCornerOneAndKeepsFractionsWithSmoothingOff)
{
    // With no corners, row 1 is the append row, so typing x and y there and saving creates corner
    // 1.
    grid.SetExcavation(CPolygonalExcavation(), true);
    ASSERT_TRUE(grid.TypeCell(1, 1, "3"));
    ASSERT_TRUE(grid.TypeCell(1, 2, "4"));
    ASSERT_TRUE(grid.ForceSaveRec());
    ASSERT_EQ(owner.working.NumCoords(), 1);
    EXPECT_EQ(owner.working.GetCoord(1).y, 4);
    EXPECT_EQ(owner.working.GetBaseLevel(1), 0) << "a blank level is stored as 0, never as NaN";
    EXPECT_TRUE(owner.working.GetExcavationCorner(1).GetArcEnabled());

    CPolygonalExcavation e = Square();
    // The 0.4 is the previous side's transition zone fraction. Smoothing is off, so no column
    // shows it, and a corner rebuilt from the visible cells alone would lose it when the row is
    // stored.
    e.SetExcavationCorner(2, CExcavationCorner(false, true, 0, 0.67, 0.25, 0.4, 0, 0.67, 0.25, 0, true, 18, 15));
    grid.SetExcavation(e, true);
    ASSERT_TRUE(grid.TypeCell(2, 1, "11"));
    ASSERT_TRUE(grid.GotoCell(3, 1));
    EXPECT_DOUBLE_EQ(owner.working.GetExcavationCorner(2).GetPreviousEdge_TransitionZoneFraction(), 0.4);
}

// ProcessKeys returns false for a key the grid has dealt with and true for one left to normal
// handling, such as a letter. Enter moves from column 3 to 4, and the swallowed key adds no row.
TEST_F(CornerGrid, EnterMovesOnAndInsertIsSwallowed)
{
    grid.SetExcavation(Square(), true);
    ASSERT_TRUE(grid.GotoCell(1, 3));
    EXPECT_FALSE(grid.ProcessKeys(13, true));
    EXPECT_EQ(grid.GetCurrentField(), 4);
    EXPECT_FALSE(grid.ProcessKeys(322, true));
    EXPECT_EQ(grid.GetTotalRecs(), 4);
    EXPECT_TRUE(grid.ProcessKeys('A', true));
}

// The names carry their own index, so "V17" in a cell means that the side holds vertical curve 17.
// The grid is created in the constructor body because the name lists must be filled before it
// receives them.
struct CurveGrid : testing::Test
{
    CurveGrid()
    {
        for (int i = 0; i < 25; ++i)
        {
            vertical.push_back("V" + std::to_string(i));
        }
        for (int i = 0; i < 25; ++i)
        {
            horizontal.push_back("H" + std::to_string(i));
        }
        grid = std::make_unique<CTableDlgExcavationGMCurves>(&owner, vertical, horizontal);
    }
    std::vector<std::string> vertical, horizontal;
    CFakeOwner owner;
    std::unique_ptr<CTableDlgExcavationGMCurves> grid;
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

// Side n runs from corner n to corner n + 1, and the last side closes the outline: row 4 goes from
// (0, 10) back to (0, 0).
TEST_F(CurveGrid, ARowPerSideWithReadOnlyCorners)
{
    grid->SetExcavation(Square(), true);
    EXPECT_EQ(grid->GetTotalRecs(), 4);
    EXPECT_EQ(grid->DisplayText(4, 1), "0.000");
    EXPECT_EQ(grid->DisplayText(4, 2), "10.000") << "side 4 starts at corner 4";
    EXPECT_EQ(grid->DisplayText(4, 3), "0.000");
    EXPECT_EQ(grid->DisplayText(4, 4), "0.000") << "and returns to corner 1";
    for (int field = 1; field <= 4; ++field)
    {
        EXPECT_FALSE(grid->IsCellEditable(2, field));
    }
    EXPECT_EQ(grid->DisplayText(1, 5), "V17");
    EXPECT_FALSE(grid->BeginEdit(5, 5)) << "no append row";
}

// Cancel restores V18 and writes nothing back. OK stores curve 8 and also moves the horizontal
// curve from 15 to 7, because these curves go in pairs. Partners need not share a number, as 8 and
// 7 show.
TEST_F(CurveGrid, CiriaChoiceAsksAndPairsOrPutsTheOldCurveBack)
{
    grid->SetExcavation(Square(), true);
    prompts.QueueAnswer(Tv::kAnswerCancel);
    ASSERT_TRUE(grid->TypeCell(2, 5, "V8"));
    EXPECT_EQ(grid->DisplayText(2, 5), "V18");
    EXPECT_EQ(owner.writeBacks, 0);

    prompts.QueueAnswer(Tv::kAnswerOk);
    ASSERT_TRUE(grid->TypeCell(2, 5, "V8"));
    // The prompts are not cleared after the cancelled question, so the second one is at index 1.
    ASSERT_EQ(prompts.Records().size(), 2u);
    EXPECT_NE(prompts.Records()[1].text.find("Setting the vertical curve to a CIRIA curve"), std::string::npos);
    EXPECT_EQ(owner.working.GetExcavationCorner(2).GetGMCurve(VERTICAL), 8);
    EXPECT_EQ(owner.working.GetExcavationCorner(2).GetGMCurve(HORIZONTAL), 7);
    EXPECT_EQ(grid->DisplayText(2, 6), "H7");
}

// The menu item has three states: true is enabled, false is greyed because the sides already
// agree, and no value means that the column, here a coordinate, does not offer it.
TEST_F(CurveGrid, SetAllToThisAsksOnceAndIsGreyedWhenNothingChanges)
{
    CPolygonalExcavation e = Square(3);
    grid->SetExcavation(e, true);
    ASSERT_TRUE(grid->GotoCell(1, 5));
    EXPECT_EQ(grid->SetAllToThisItem(), std::optional<bool>(true));
    prompts.QueueAnswer(Tv::kAnswerOk);
    ASSERT_TRUE(grid->TypeCell(1, 5, "V3"));
    // Typing V3 has already asked its own question. Clearing the prompts leaves just the one from
    // OnSetAllToThis, which asks once although sides 2 and 3 both change.
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerOk);
    grid->OnSetAllToThis();
    EXPECT_EQ(prompts.Records().size(), 1u);
    for (int side = 1; side <= 3; ++side)
    {
        EXPECT_EQ(owner.working.GetExcavationCorner(side).GetGMCurve(VERTICAL), 3);
        EXPECT_EQ(owner.working.GetExcavationCorner(side).GetGMCurve(HORIZONTAL), 3);
    }
    EXPECT_EQ(grid->SetAllToThisItem(), std::optional<bool>(false));
    ASSERT_TRUE(grid->GotoCell(1, 2));
    EXPECT_FALSE(grid->SetAllToThisItem().has_value());
}

TEST_F(CurveGrid, PastedRowThatBreaksAPairIsRefusedAndPastePastTheLastSideIsDropped)
{
    grid->SetExcavation(Square(), true);
    ASSERT_TRUE(grid->GotoCell(3, 5));
    // Curve 2 pairs with 2, as the next paste shows, so 2 with 5 breaks the pair and side 3 keeps
    // V19.
    grid->SetClipboard("V2\tH5\n");
    grid->Paste();
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{
                  "Error: Row 3. CIRIA ground movement curves must be applied in appropriate pairs."});
    EXPECT_EQ(grid->DisplayText(3, 5), "V19");

    ASSERT_TRUE(grid->GotoCell(4, 5));
    // The paste starts on the last of four rows, so the first line lands on side 4 and the other
    // two have no side to go to.
    grid->SetClipboard("V2\tH2\nV3\tH3\nV4\tH4\n");
    grid->Paste();
    EXPECT_EQ(grid->GetTotalRecs(), 4);
    EXPECT_EQ(owner.working.GetExcavationCorner(4).GetGMCurve(VERTICAL), 2);
    EXPECT_EQ(owner.working.NumExcavationCorners(), 4);
}

TEST_F(CurveGrid, ANameNotOnTheListIsRefusedNamingTheSideAndKeepsTheCurve)
{
    grid->SetExcavation(Square(), true);
    struct Case
    {
        int field;
        std::string kept;
        std::string words;
    };
    for (const Case& c : {Case{5, "V19", "Side 3, Vertical ground movement curve: there is no vertical curve"},
                          Case{6, "H16", "Side 3, Horizontal ground movement curve: there is no horizontal curve"}})
    {
        prompts.Clear();
        ASSERT_TRUE(grid->BeginEdit(3, c.field));
        EXPECT_FALSE(grid->EnterText("No such curve")) << c.field;
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        // Finding the words by rfind from position 0 succeeds only when the message begins with
        // them.
        EXPECT_EQ(prompts.MessageTexts()[0].rfind(c.words, 0), 0u) << prompts.MessageTexts()[0];
        EXPECT_NE(prompts.MessageTexts()[0].find("keeps \"" + c.kept + "\""), std::string::npos);
        EXPECT_EQ(grid->DisplayText(3, c.field), c.kept) << "the editor shows the side's curve again";
        grid->CancelEdit();
        EXPECT_EQ(grid->DisplayText(3, c.field), c.kept);
    }
    EXPECT_EQ(owner.writeBacks, 0);
    EXPECT_EQ(owner.working.NumCoords(), 0) << "nothing reached the dialog";

    // A pasted row naming no listed curve is refused as a whole, also with a good partner.
    prompts.Clear();
    ASSERT_TRUE(grid->GotoCell(2, 5));
    // V20 is on the list but its partner is not. Storing the good half alone would leave V20 in
    // side 2, so both cells are checked.
    grid->SetClipboard("V20\tnonsense\n");
    grid->Paste();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Error: Row 2. The horizontal ground movement curve is "
                                                               "not one of the curves listed."});
    EXPECT_EQ(grid->DisplayText(2, 5), "V18");
    EXPECT_EQ(grid->DisplayText(2, 6), "H15");
}

TEST(CurveGridColumns, DoubleClickWidths)
{
    using W = std::optional<std::pair<int, int>>;
    // The two widths add up to 390 in each case: 370 and 20 when one column is widened, 195 twice
    // when they are even. A column that holds no curve gives no value.
    EXPECT_EQ(CTableDlgExcavationGMCurves::CurveColumnWidths(2, 5), W({370, 20}));
    EXPECT_EQ(CTableDlgExcavationGMCurves::CurveColumnWidths(3, 6), W({20, 370}));
    EXPECT_EQ(CTableDlgExcavationGMCurves::CurveColumnWidths(1, 6), W({195, 195}));
    EXPECT_EQ(CTableDlgExcavationGMCurves::CurveColumnWidths(2, 3), W());
}

} // namespace
