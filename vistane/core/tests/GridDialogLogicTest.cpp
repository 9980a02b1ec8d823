// The rules of the key combo box and of the construction-grid dialogs.

#include "vistane/core/dialogs/GridDialogLogic.h"
#include "vistane/core/dialogs/KeyComboLogic.h"

#include "tvutil/units/Unit.h"
#include "vistane/core/grids/Grids.h"

#include <gtest/gtest.h>

using namespace Tarvex;

namespace
{
// Collects the item texts in list order, so a test can compare the whole list, empty names
// included, in one expectation.
std::vector<std::string> Texts(const CKeyComboLogic& combo)
{
    std::vector<std::string> texts;
    for (const auto& item : combo.Items())
        texts.push_back(item.text);
    return texts;
}

// Planes 1 and 2 on an empty list, each one past the count at that moment, so both calls append.
CGrids TwoPlanes()
{
    CGrids grids;
    grids.SetGridPlane(1, CGridPlaneData("Ground"));
    grids.SetGridPlane(2, CGridPlaneData("Basement"));
    return grids;
}
} // namespace

TEST(KeyComboLogic, NumbersAndBounds)
{
    const struct
    {
        const char* text;
        bool number;
        // An empty text counts as the number 0. The eleven-digit value is refused even where a
        // long has 64 bits and could hold it, and a leading blank is refused as well.
        long value;
    } cases[] = {{"", true, 0}, {"12", true, 12}, {"-3", true, -3}, {"+4", true, 4},
                 {"1.5", false, 0}, {"x", false, 0}, {"99999999999", false, 0}, {" 1", false, 0}};
    for (const auto& c : cases)
    {
        long v = 0;
        EXPECT_EQ(CKeyComboLogic::IsNumber(c.text, v), c.number) << c.text;
        if (c.number)
        {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    CKeyComboLogic combo;
    combo.AddItem("Default", 0);
    combo.SetRange(0, 5);
    combo.OnEditChange("6");
    EXPECT_FALSE(combo.OnKillFocus()) << "beyond the upper bound keeps the focus";
    combo.OnEditChange("5");
    EXPECT_TRUE(combo.OnKillFocus());
    int key = -1;
    // The return value 0 means a key was found; the key itself comes back through the argument. No
    // item has key 5: after SetRange the typed number serves as the key, without a call to
    // SetNumeric.
    EXPECT_EQ(combo.GetCurData(key), 0);
    EXPECT_EQ(key, 5);
    combo.OnEditChange("def");
    EXPECT_FALSE(combo.OnKillFocus()) << "a prefix alone is not an item";
    // The whole item text is accepted whatever its case, and leaving the box then selects that
    // item.
    combo.OnEditChange("DEFAULT");
    EXPECT_TRUE(combo.OnKillFocus());
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST(KeyComboLogic, TypingMatchesPrefixesAndLetsDeletionsThrough)
{
    CKeyComboLogic combo;
    combo.AddItem("Ground", 1);
    EXPECT_TRUE(combo.OnEditChange("gr"));
    EXPECT_FALSE(combo.OnEditChange("grx")) << "no item, not a number: the parent is not told";
    EXPECT_TRUE(combo.OnEditChange("gr")) << "a deletion always goes on";
    // No item has key 7, so nothing is selected and -1 comes back, but the number still appears as
    // the edit text.
    EXPECT_EQ(combo.SetCurData(7), -1);
    EXPECT_EQ(combo.EditText(), "7");
    int key = 0;
    EXPECT_EQ(combo.GetCurData(key), -1) << "not numeric: a typed number is not a key";
    combo.SetNumeric(true);
    EXPECT_EQ(combo.GetCurData(key), 0);
    EXPECT_EQ(key, 7);
}

TEST(KeyComboLogic, TextShorterThanTheLastMatchGoesOnWithoutASearch)
{
    // Typed in turn into a box holding "Ground"; whether the parent hears of each text.
    const struct
    {
        const char* text;
        bool told;
    } steps[] = {
        {"Groun", true}, // a prefix: matched length 5
        {"Gr", true},    // deleting
        {"Grx", true},   // still shorter than 5: no search
        {"Grxy", true},  // likewise
        {"Grxyz", false}, // as long as the match: searched, no item, not a number
        {"Grxy", true},  // shorter again
    };
    // One box takes the steps in turn, since each result depends on the length matched before. A
    // fresh box for each text would lose that state, so the order of the steps matters.
    CKeyComboLogic combo;
    combo.AddItem("Ground", 1);
    for (const auto& step : steps)
    {
        EXPECT_EQ(combo.OnEditChange(step.text), step.told) << step.text;
    }
}

TEST(GridDialogLogic, PlaneListAndTheRecordEdited)
{
    const CGrids grids = TwoPlanes();
    CKeyComboLogic combo;
    FillPlaneList(combo, grids, 2, true, true);
    EXPECT_EQ(Texts(combo), (std::vector<std::string>{"Default", "Ground", "Basement", "<new>"}));
    // Position and plane number agree because "Default" takes position 0: plane 2 is "Basement".
    EXPECT_EQ(combo.GetCurSel(), 2);
    SEditTarget target;
    combo.SetCurSel(3); // <new>
    ASSERT_TRUE(EditTarget(combo, grids.NumGridPlane(), target));
    EXPECT_TRUE(target.userDefined);
    // The entry for a new plane stands for the number after the last one: two planes give record
    // 3.
    EXPECT_EQ(target.record, 3);
    EXPECT_EQ(NewPlaneName(3), "Grid plane 3");
    combo.SetCurSel(0);
    ASSERT_TRUE(EditTarget(combo, grids.NumGridPlane(), target));
    EXPECT_FALSE(target.userDefined) << "Default is read-only";
    // Plane 4 does not exist, so the list is padded with empty names for 3 and 4 to give the
    // selection a place. This time no "<new>" entry is added.
    FillPlaneList(combo, grids, 4, false, true);
    EXPECT_EQ(Texts(combo), (std::vector<std::string>{"Default", "Ground", "Basement", "", ""}));
}

TEST(GridDialogLogic, TypedNumberBeyondTheEndIsListedAtThatNumber)
{
    CGrids grids = TwoPlanes();
    CKeyComboLogic combo;
    FillPlaneList(combo, grids, 0, true, true);
    combo.OnEditChange("5");
    SEditTarget target;
    ASSERT_TRUE(EditTarget(combo, grids.NumGridPlane(), target));
    EXPECT_EQ(target.record, 5);
    // The name comes from the number typed, the position from the count: "Grid plane 5" is stored
    // as plane 3, because SetGridPlane appends any number past the end.
    const int stored = StorePlane(grids, target.record, NewPlaneName(5), 12.5);
    EXPECT_EQ(stored, 3) << "the plane itself goes to the end";
    EXPECT_EQ(grids.NumGridPlane(), 3);
    // The rebuilt list runs to the number typed, with empty names past the planes, and selects it.
    FillPlaneList(combo, grids, target.record, true, true);
    EXPECT_EQ(Texts(combo), (std::vector<std::string>{"Default", "Ground", "Basement", "Grid plane 5", "", "", "<new>"}));
    int key = 0;
    ASSERT_EQ(combo.GetCurData(key), 0);
    EXPECT_EQ(key, 5);
    // Position 5 is one of the entries with an empty name; the plane just stored is listed at
    // position 3.
    EXPECT_EQ(combo.GetCurSel(), 5);
}

TEST(GridDialogLogic, LayoutValuesInTheUsersUnits)
{
    CGrids grids;
    Data::CUnit units;
    // Exact comparison works here since 1, -0.5 and 5.5 have exact binary forms. The name shown is
    // "Default", not the name held by the default layout itself.
    const SLayoutValues standard = LayoutEditorValues(grids, units, 0, false, true);
    EXPECT_EQ(standard.name, "Default");
    EXPECT_EQ(standard.spacingX, 1.0);
    EXPECT_EQ(standard.minX, -0.5);
    EXPECT_EQ(standard.maxY, 5.5);
    EXPECT_TRUE(standard.automaticExtents);

    // The last argument switches from a rectangular to a polar grid, where the same minimum of
    // -0.5 is shown as 0.
    const SLayoutValues polar = LayoutEditorValues(grids, units, 0, false, false);
    EXPECT_EQ(polar.minX, 0.0) << "radii below zero are shown as 0";
    EXPECT_EQ(polar.minY, 0.0);

    // Starts from the standard values and changes three of them. With the name left empty, one is
    // made from the requested number 4, although the layout becomes number 1 in the empty list.
    SLayoutValues typed = standard;
    typed.name.clear();
    typed.spacingX = 2.0;
    typed.automaticExtents = false;
    const int stored = StoreLayout(grids, units, 4, typed, true);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(grids.GetGridLayout(1).GetName(), "Grid layout 4");
    // Extents that are not automatic are stored as locked, so the layout's own extents apply
    // instead of those following the model.
    EXPECT_TRUE(grids.GetGridLayout(1).IsExtentLocked());
    EXPECT_EQ(grids.GetGridLayout(1).Margin(), Vec2<float>(1, 1));
}

TEST(GridDialogLogic, LayoutRangesKeepTheDialogOpen)
{
    std::array<double, 6> values{};
    std::string message;
    int refused = -1;
    // The texts run in the order spacing x and y, minimum x and y, maximum x and y; `refused`
    // gives the index of the text that failed.
    EXPECT_TRUE(ReadLayoutTexts({"1", "1", "-0.5", "-0.5", "10.5", "5.5"}, true, values, message, refused));
    EXPECT_FALSE(ReadLayoutTexts({"0", "1", "0", "0", "1", "1"}, true, values, message, refused));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(message, "Please enter a number between 1e-12 and 1e+12.");
    // In a polar grid the second spacing has an upper bound of 180, so 190 is refused there, while
    // the rectangular case allows up to 1e+12.
    EXPECT_FALSE(ReadLayoutTexts({"1", "190", "0", "0", "1", "1"}, false, values, message, refused));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(message, "Please enter a number between 1e-12 and 180.");
    EXPECT_FALSE(ReadLayoutTexts({"1", "1", "abc", "0", "1", "1"}, true, values, message, refused));
    EXPECT_EQ(message, "Please enter a number.");
    // The C library's number parsing accepts "nan", so it needs a refusal of its own; as a NaN it
    // would also fail every comparison with a bound.
    EXPECT_FALSE(ReadLayoutTexts({"1", "1", "nan", "0", "1", "1"}, true, values, message, refused));
}
