/*
 * Exercises the coordinates grid, the polyline sketch and the record checks by plain method calls.
 * A grid test builds the grid, regenerates its view and then sets, types or pastes values as a
 * user would. A counting owner receives the grid's change notices, and scripted prompts collect
 * the messages shown when an entry is refused. The sketch tests take points in metres to logical
 * units and on to device pixels.
 */
#include "groundel/core/dialogs/PolylineSketch.h"
#include "groundel/core/dialogs/RecordChecks.h"
#include "groundel/core/tableseam/TableDlgCoords.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Groundel::Tables;
namespace Tv = Tarvex::TvWin;

struct CCountingOwner : ICoordsOwner
{
    // Counting the calls as well as keeping the rows lets a test tell one notice per paste from
    // one per row.
    void OnDataCoordsChanged(const std::vector<Vec3<double>>& rows) override
    {
        ++calls;
        last = rows;
    }
    int calls = 0;
    std::vector<Vec3<double>> last;
};

TEST(CoordsGrid, CaptionLinesWrapGreedily)
{
    struct Case
    {
        const char* caption;
        int width;
        int lines;
    };
    // At width 11 the long caption breaks into "Distance", "from the", "excavation" and "wall".
    // Repeated blanks add no line, and a word wider than the column takes one line unsplit.
    for (const Case& c : {Case{"x", 11, 1}, Case{"Distance from the excavation wall", 11, 4},
                          Case{"Distance   from", 11, 2}, Case{"Averyveryverylongword x", 11, 2}, Case{"", 11, 1}})
    {
        EXPECT_EQ(CaptionLines(c.caption, c.width), c.lines) << c.caption;
    }
}

TEST(CoordsGrid, HeaderRowsAndUnitRow)
{
    Tarvex::Data::CUnit units;
    // Dimension 0 gives no unit row, so only the caption row remains.
    CTableDlgCoords plain(nullptr, &units, 0, "T", {"x", "y", "z"});
    plain.RegenerateTableView();
    EXPECT_EQ(plain.HeaderRows(), 1);
    CTableDlgCoords wrapped(nullptr, &units, Tarvex::dimLength, "T", {"Distance from the excavation wall", "y", "z"});
    wrapped.RegenerateTableView();
    EXPECT_EQ(wrapped.HeaderRows(), 5) << "four caption rows and the unit row";
    // Fields count from 1: the lock on y closes field 2 and leaves z, field 3, open.
    wrapped.SetYLocked(true);
    wrapped.RegenerateTableView();
    EXPECT_FALSE(wrapped.IsCellEditable(1, 2));
    EXPECT_TRUE(wrapped.IsCellEditable(1, 3));
}

TEST(CoordsGrid, SavingDeletingAndNegativeChecks)
{
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    CCountingOwner owner;
    CTableDlgCoords grid(&owner, nullptr, 0, "T", {"x", "y", "z"});
    grid.Rows() = {{1, 2, 3}, {4, 5, 6}};
    grid.RegenerateTableView();
    // Only two rows exist, so saving row 5 has to grow the list; rows 3 and 4 are filled with NaN.
    grid.SetFieldValue(5, 1, 7.0);
    grid.SetFieldValue(5, 2, 8.0);
    grid.SaveRec(5);
    ASSERT_EQ(grid.Rows().size(), 5u);
    EXPECT_TRUE(std::isnan(grid.Rows()[2].x) && std::isnan(grid.Rows()[3].z));
    EXPECT_EQ(grid.Rows()[4].y, 8.0);
    grid.RegenerateTableView();
    EXPECT_EQ(grid.GetFieldText(3, 1), "") << "NaN rows show blank";

    // z takes -1, while x and y refuse negatives. A refused entry leaves the edit open, so the
    // next EnterText needs no new BeginEdit.
    ASSERT_TRUE(grid.BeginEdit(1, 3));
    EXPECT_TRUE(grid.EnterText("-1"));
    ASSERT_TRUE(grid.BeginEdit(1, 1));
    EXPECT_FALSE(grid.EnterText("-1"));
    EXPECT_EQ(prompts.MessageTexts().back(), kXNegative);
    EXPECT_TRUE(grid.EnterText("2"));
    ASSERT_TRUE(grid.BeginEdit(1, 2));
    EXPECT_FALSE(grid.EnterText("-0.5"));
    EXPECT_EQ(prompts.MessageTexts().back(), kYNegative);
    EXPECT_TRUE(grid.EnterText("0"));

    grid.Rows().resize(4);
    grid.MoveRec(1, 2, 9, 8);
    EXPECT_EQ(grid.Rows().size(), 1u);
}

TEST(CoordsGrid, PasteTellsTheOwnerOnceAndOnlyCtrlVPastes)
{
    CCountingOwner owner;
    CTableDlgCoords grid(&owner, nullptr, 0, "T", {"x", "y", "z"});
    grid.RegenerateTableView();
    std::string text;
    for (int i = 0; i < 20; ++i)
    {
        // The numbered first column shows that order is kept, and the newline after the last line
        // must not add a 21st row.
        text += std::to_string(i) + "\t1\t2\n";
    }
    grid.SetClipboard(text);
    EXPECT_FALSE(grid.PreTranslateKey('V', false));
    EXPECT_EQ(owner.calls, 0);
    EXPECT_TRUE(grid.PreTranslateKey('V', true));
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.last.size(), 20u);
    EXPECT_EQ(owner.last[19].x, 19.0);
}

TEST(PolylineSketch, ExtentsAndPlacement)
{
    using Groundel::Dialogs::CPolylineSketch;
    // One point: widened by 1 m each side, drawn at the centre.
    CPolylineSketch one(200, 100, {{5, 7, 0}});
    EXPECT_DOUBLE_EQ(one.RangeX(), 2.0);
    EXPECT_DOUBLE_EQ(one.RangeY(), 2.0);
    EXPECT_EQ(one.Logical(5, 7).x, 0);
    // Logical units have their origin in the middle, so (0, 0) lands on pixel (100, 50) of a 200
    // by 100 frame.
    const auto centre = one.Device(one.Logical(5, 7));
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(centre.y, 50);

    // Shared x: widened by half the y range each side.
    CPolylineSketch column(200, 200, {{3, 0, 0}, {3, 10, 0}});
    EXPECT_DOUBLE_EQ(column.RangeX(), 10.0);

    // All-negative x fills the frame as positive x does.
    CPolylineSketch neg(200, 200, {{-10, 0, 0}, {-20, 5, 0}});
    CPolylineSketch pos(200, 200, {{10, 0, 0}, {20, 5, 0}});
    EXPECT_DOUBLE_EQ(neg.Scale(), pos.Scale());
    EXPECT_EQ(neg.Logical(-20, 0).x, -pos.Logical(20, 0).x);
    EXPECT_EQ(std::abs(pos.Logical(20, 0).x), 1000) << "half the logical width";

    // Far-away points are clamped before becoming ints.
    CPolylineSketch far(100, 100, {{0, 0, 0}, {1e-9, 1e-9, 0}});
    // The tiny extent gives a huge scale, and converting an out-of-range double to int is
    // undefined, so only the signs are checked.
    const auto p = far.Logical(1e300, -1e300);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.y, 0);
}

TEST(RecordChecks, FirstFailureNamesTheCaption)
{
    using namespace Groundel::Dialogs;
    EXPECT_FALSE(CheckNotNegative("Start", 0.0, 1));
    const auto f = CheckNotNegative("Start Distance Along Line", -1.0, 1001);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "Start Distance Along Line must not be negative.");
    EXPECT_EQ(f->focusId, 1001);
    EXPECT_EQ(CheckNotGreater("Start", 2, "End", 1, 7)->text, "Start must not be greater than End.");
}

} // namespace
