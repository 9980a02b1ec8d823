/*
 * Checks a tree whose items carry a text, an owner's number, a check mark and an enabled state. A
 * click changes the item, then passes the mark down to enabled items and settles the ancestors,
 * while SetCheck and EnableItem touch one item alone. Tests therefore set up states with the plain
 * setters and then call the method that spreads them, up or down. Most of them share one small
 * tree with a disabled branch.
 */
#include "pellar/core/controls/TreeState.h"

#include <gtest/gtest.h>

using Pellar::CTreeState;
using Item = CTreeState::Item;

namespace
{
// root
//   a
//     a1
//     a2 (disabled)
//       a2x
//   b
//     b1
struct Fixture
{
    // The members are initialised in this order, so the tree must come first and each parent
    // before its children. Only a2 is disabled; a2x below it stays enabled itself.
    CTreeState t;
    Item root = t.Insert(CTreeState::kNone, "root", 1);
    Item a = t.Insert(root, "a", 2);
    Item a1 = t.Insert(a, "a1", 3);
    Item a2 = t.Insert(a, "a2", 4);
    Item a2x = t.Insert(a2, "a2x", 5);
    Item b = t.Insert(root, "b", 6);
    Item b1 = t.Insert(b, "b1", 7);
    Fixture() { t.EnableItem(a2, false); }
};
} // namespace

TEST(TreeState, EnabledBitKeepsTheOwnersValue)
{
    CTreeState t;
    const Item item = t.Insert(CTreeState::kNone, "x", 5);
    t.EnableItem(item, false);
    // Disabling sets the top bit of the owner's number, so 5 reads as 0x80000005 until the item is
    // enabled again. The owner has the lower 31 bits for its own use.
    EXPECT_EQ(t.GetData(item), 0x80000005u);
    EXPECT_FALSE(t.IsItemEnabled(item));
    EXPECT_FALSE(t.CanSelect(item));
    t.EnableItem(item, true);
    EXPECT_EQ(t.GetData(item), 5u);
    t.EnableItem(CTreeState::kNone, false); // ignored
    EXPECT_EQ(t.GetTopParentItem(item), item);
    EXPECT_EQ(t.GetTopParentItem(CTreeState::kNone), CTreeState::kNone);
}

TEST(TreeState, CheckingPassesDownButNotIntoADisabledSubtree)
{
    Fixture f;
    f.t.SetCheck(f.a2x, false);
    f.t.ClickCheckBox(f.a);
    EXPECT_TRUE(f.t.GetCheck(f.a));
    EXPECT_TRUE(f.t.GetCheck(f.a1));
    EXPECT_FALSE(f.t.GetCheck(f.a2));
    // a2x is enabled, but the pass down stops at a2 and never reaches it.
    EXPECT_FALSE(f.t.GetCheck(f.a2x));
    EXPECT_TRUE(f.t.GetCheck(f.root)); // any checked child checks the ancestors
    EXPECT_FALSE(f.t.GetCheck(f.b));
}

TEST(TreeState, UncheckingTheLastCheckedChildUnchecksEveryEnabledAncestor)
{
    Fixture f;
    f.t.ClickCheckBox(f.b1);
    EXPECT_TRUE(f.t.GetCheck(f.b));
    EXPECT_TRUE(f.t.GetCheck(f.root));
    f.t.ClickCheckBox(f.b1);
    EXPECT_FALSE(f.t.GetCheck(f.b1));
    EXPECT_FALSE(f.t.GetCheck(f.b));
    EXPECT_FALSE(f.t.GetCheck(f.root));
}

TEST(TreeState, AnItemWithSomeTickableItemsBelowItUncheckedIsPartlyChecked)
{
    Fixture f;
    f.t.ClickCheckBox(f.b1);
    EXPECT_TRUE(f.t.IsPartlyChecked(f.root)); // a is not ticked
    EXPECT_FALSE(f.t.IsPartlyChecked(f.b));
    f.t.ClickCheckBox(f.a);
    // a2 cannot be ticked, so it leaves nothing partly chosen.
    EXPECT_FALSE(f.t.IsPartlyChecked(f.root));
    EXPECT_FALSE(f.t.IsPartlyChecked(f.a));
    // Unticking a1 leaves a with nothing tickable that is ticked, so a is cleared. Root stays
    // ticked because of b, and with a1 now open below it counts as partly checked.
    f.t.ClickCheckBox(f.a1);
    EXPECT_TRUE(f.t.IsPartlyChecked(f.root));
    EXPECT_FALSE(f.t.IsPartlyChecked(f.a)); // unchecked with it: a1 was its only tickable item
    EXPECT_FALSE(f.t.IsPartlyChecked(f.a1));
}

TEST(TreeState, AnAncestorStaysCheckedWhileAnotherBranchIsChecked)
{
    Fixture f;
    f.t.ClickCheckBox(f.a1);
    f.t.ClickCheckBox(f.b1);
    f.t.ClickCheckBox(f.b1); // b loses its only check; root still has a
    EXPECT_FALSE(f.t.GetCheck(f.b));
    EXPECT_TRUE(f.t.GetCheck(f.root));
}

TEST(TreeState, ClickOnADisabledItemChangesNothing)
{
    Fixture f;
    // SetCheck marks even a disabled item and spreads nothing: a and a2x stay unchecked. The click
    // after it must not undo that mark.
    f.t.SetCheck(f.a2, true);
    f.t.ClickCheckBox(f.a2);
    EXPECT_TRUE(f.t.GetCheck(f.a2));
    EXPECT_FALSE(f.t.GetCheck(f.a2x));
    EXPECT_FALSE(f.t.GetCheck(f.a));
}

TEST(TreeState, CheckAllItemsStopsAtTheThirdLevel)
{
    Fixture f;
    f.t.CheckAllItems();
    // Depth alone sets the limit here: a2 is ticked although it is disabled, and a2x is left out
    // for being on the fourth level.
    for (Item item : {f.root, f.a, f.b, f.a1, f.a2, f.b1})
    {
        EXPECT_TRUE(f.t.GetCheck(item)) << f.t.GetText(item);
    }
    EXPECT_FALSE(f.t.GetCheck(f.a2x)); // fourth level
}

TEST(TreeState, EnablingPassesDownWithOrWithoutTheMark)
{
    Fixture f;
    f.t.EnableItem(f.a, false);
    f.t.SetCheck(f.a, true);
    // The children take the state that the item already has, so a must be set before the call. The
    // flag decides whether they take its mark too; here a is ticked but they stay clear.
    f.t.HandleEnablingOfAllChildItems(f.a, false);
    for (Item item : {f.a1, f.a2, f.a2x})
    {
        EXPECT_FALSE(f.t.IsItemEnabled(item));
        EXPECT_FALSE(f.t.GetCheck(item));
    }
    // With the top bit masked off, the owner's number is unchanged.
    EXPECT_EQ(f.t.GetData(f.a2x) & ~CTreeState::ENABLE_STATE, 5u);
    f.t.EnableItem(f.a, true);
    f.t.HandleEnablingOfAllChildItems(f.a, true);
    for (Item item : {f.a1, f.a2, f.a2x})
    {
        // a2 was disabled from the start, yet it is enabled with the rest: the pass down keeps no
        // memory of earlier states.
        EXPECT_TRUE(f.t.IsItemEnabled(item));
        EXPECT_TRUE(f.t.GetCheck(item));
    }
}

TEST(TreeState, EnablingUpwards)
{
    Fixture f;
    // b1 disabled: b has no enabled child and becomes disabled (and unchecked with the flag);
    // root keeps an enabled child (a) and stays enabled and becomes checked.
    f.t.SetCheck(f.b, true);
    f.t.EnableItem(f.b1, false);
    f.t.HandleEnablingOfAllParentItems(f.b1, true);
    EXPECT_FALSE(f.t.IsItemEnabled(f.b));
    EXPECT_FALSE(f.t.GetCheck(f.b));
    EXPECT_TRUE(f.t.IsItemEnabled(f.root));
    // No child of root is ticked at this point. In this call the mark follows from having an
    // enabled child, not a checked one.
    EXPECT_TRUE(f.t.GetCheck(f.root));
}

TEST(TreeState, UpdateFromChildrenAndExpandTargets)
{
    Fixture f;
    f.t.SetCheck(f.b1, true);
    // SetCheck does not climb, so the parent has to be brought up to date by hand, one level for
    // each call.
    f.t.UpdateFromChildren(f.b);
    EXPECT_TRUE(f.t.GetCheck(f.b));
    f.t.SetCheck(f.a1, true);
    f.t.UpdateFromChildren(f.a1); // no children: left alone
    EXPECT_TRUE(f.t.GetCheck(f.a1));
    f.t.SetCheck(f.b1, false);
    f.t.UpdateFromChildren(f.b);
    EXPECT_FALSE(f.t.GetCheck(f.b));

    // Lists the items that have children, each parent before what lies below it; leaves are left
    // out and the disabled a2 is kept.
    EXPECT_EQ(f.t.ExpandTargets(f.root), (std::vector<Item>{f.root, f.a, f.a2, f.b}));
    EXPECT_TRUE(f.t.ExpandTargets(f.a1).empty());
    EXPECT_EQ(f.t.GetTopParentItem(f.a2x), f.root);
}
