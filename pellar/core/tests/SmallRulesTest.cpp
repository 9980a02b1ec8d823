#include "pellar/core/controls/DragSelection.h"
#include "pellar/core/dialogs/ProgressRange.h"
#include "pellar/core/dialogs/SelectionRules.h"

#include <gtest/gtest.h>

using namespace Pellar;

TEST(SelectionRules, PrefixTexts)
{
    EXPECT_EQ(SelectionItemText(2, "Tunnel", true, false), "3 : Tunnel");
    EXPECT_EQ(SelectionItemText(2, "Tunnel", true, true), "3: Tunnel");
    EXPECT_EQ(SelectionItemText(2, "Tunnel", false, false), "Tunnel");
    EXPECT_EQ(SelectionItemText(2, "100%", false, true), "100%");
}

TEST(SelectionRules, CheckedIndicesInTreeOrder)
{
    std::vector<int> indices{9};
    CTreeState empty;
    EXPECT_FALSE(CollectCheckedIndices(empty, false, indices)); // stays open
    EXPECT_TRUE(indices.empty());

    CTreeState all;
    const auto root = all.Insert(CTreeState::kNone, "All", 0);
    EXPECT_TRUE(CollectCheckedIndices(all, true, indices)); // closes, nothing chosen
    EXPECT_TRUE(indices.empty());
    for (int i = 0; i < 4; ++i)
    {
        all.Insert(root, "n", static_cast<std::uint32_t>(i));
    }
    all.ClickCheckBox(2);
    all.ClickCheckBox(4);
    EXPECT_TRUE(all.GetCheck(root));
    EXPECT_TRUE(CollectCheckedIndices(all, true, indices));
    EXPECT_EQ(indices, (std::vector<int>{1, 3}));
    all.ClickCheckBox(root); // unticking "All" unticks every item
    EXPECT_TRUE(CollectCheckedIndices(all, true, indices));
    EXPECT_TRUE(indices.empty());

    CTreeState flat;
    for (int i = 0; i < 3; ++i)
    {
        flat.Insert(CTreeState::kNone, "n", static_cast<std::uint32_t>(i));
    }
    flat.SetCheck(0, true);
    flat.SetCheck(2, true);
    EXPECT_TRUE(CollectCheckedIndices(flat, false, indices));
    EXPECT_EQ(indices, (std::vector<int>{0, 2}));
}

TEST(ProgressRange, StepsWrapAndLargeRangesStayTrue)
{
    CProgressRange range(0, 10, 4);
    EXPECT_EQ(range.StepIt(), 0); // the first step returns the lower bound
    EXPECT_EQ(range.Position(), 4);
    EXPECT_EQ(range.StepIt(), 4);
    EXPECT_EQ(range.StepIt(), 8); // 12 is past the end: back to the lower bound
    EXPECT_EQ(range.Position(), 0);
    EXPECT_EQ(range.SetStep(1), 4);
    EXPECT_EQ(range.SetPos(50), 0);
    EXPECT_EQ(range.Position(), 10);

    // An export of 40 stages times 1000 entities: more steps than 16 bits hold.
    CProgressRange big(0, 40000, 1);
    for (int i = 0; i < 32800; ++i)
    {
        big.StepIt();
    }
    EXPECT_EQ(big.Position(), 32800);
    EXPECT_EQ(big.Span(), 40000);
    EXPECT_GT(big.Offset(), 32767);
}

namespace
{
struct Rows : ISelectableRows
{
    std::vector<bool> selected = std::vector<bool>(6, false);
    int RowCount() const override { return static_cast<int>(selected.size()); }
    bool IsRowSelected(int row) const override { return selected[static_cast<std::size_t>(row)]; }
    void SelectRow(int row, bool on) override { selected[static_cast<std::size_t>(row)] = on; }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int r = 0; r < RowCount(); ++r)
        {
            if (selected[static_cast<std::size_t>(r)])
            {
                rows.push_back(r);
            }
        }
        return rows;
    }
};
} // namespace

TEST(DragSelection, ClickToggleAndDrag)
{
    Rows rows;
    CDragSelectionState state;
    state.ButtonDown(rows, 1, false);
    EXPECT_EQ(state.Drag(), CDragSelectionState::EDrag::kSelecting);
    EXPECT_TRUE(state.MouseMove(rows, 2));
    EXPECT_TRUE(state.MouseMove(rows, 3));
    EXPECT_FALSE(state.MouseMove(rows, 3));
    state.ButtonUp();
    EXPECT_FALSE(state.MouseMove(rows, 4)); // no drag after release
    EXPECT_EQ(rows.Selected(), (std::vector<int>{1, 2, 3}));

    // Pressing a selected row starts a deselecting drag.
    state.ButtonDown(rows, 2, false);
    EXPECT_EQ(state.Drag(), CDragSelectionState::EDrag::kDeselecting);
    state.MouseMove(rows, 3);
    state.MouseMove(rows, 5); // not selected: left alone
    state.ButtonUp();
    EXPECT_EQ(rows.Selected(), (std::vector<int>{1}));
}

TEST(DragSelection, ShiftRangesAndEmptySpace)
{
    Rows rows;
    CDragSelectionState state;
    state.ButtonDown(rows, 1, false); // anchor 1, selected
    state.ButtonUp();
    rows.selected[3] = true;
    // Shift-click on 4: rows 2..4 toggle; 3 was selected and is not the hit row.
    state.ButtonDown(rows, 4, true);
    EXPECT_EQ(state.Drag(), CDragSelectionState::EDrag::kNone);
    EXPECT_EQ(rows.Selected(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(state.Anchor(), 4);
    // Anchor and hit row both selected: the anchor ends deselected, the hit row selected.
    state.ButtonDown(rows, 2, true);
    EXPECT_EQ(rows.Selected(), (std::vector<int>{1, 2, 3}));
    // A click on empty space clears the selection.
    state.ButtonDown(rows, -1, false);
    EXPECT_TRUE(rows.Selected().empty());
    EXPECT_EQ(state.Anchor(), -1);
    // Shift without an anchor is a plain click.
    state.ButtonDown(rows, 5, true);
    EXPECT_EQ(rows.Selected(), (std::vector<int>{5}));
}
