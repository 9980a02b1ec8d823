// Check marks of the bulk chart-export tree, with a left-out branch.
#include "groundel/core/dialogs/ChartExportTree.h"

#include <gtest/gtest.h>

#include <array>

using Groundel::CChartExportTree;

namespace
{

// root
//   building charts:   b1, b2
//   utility charts (left out): u1
//   rail charts:       r1
struct ChartExportTree : ::testing::Test
{
    ChartExportTree()
    {
        root = tree.Add(CChartExportTree::kRoot, 0);
        buildings = tree.Add(root, 1);
        b1 = tree.Add(buildings, 11);
        b2 = tree.Add(buildings, 12);
        utilities = tree.Add(root, -2);
        u1 = tree.Add(utilities, 21);
        rail = tree.Add(root, 3);
        r1 = tree.Add(rail, 31);
    }
    CChartExportTree tree;
    int root, buildings, b1, b2, utilities, u1, rail, r1;
};

TEST_F(ChartExportTree, AGroupPassesItsMarkDownPastLeftOutBranches)
{
    tree.ClickCheckBox(root);
    for (int node : {root, buildings, b1, b2, rail, r1})
    {
        EXPECT_TRUE(tree.Checked(node)) << node;
    }
    EXPECT_FALSE(tree.Checked(utilities));
    EXPECT_FALSE(tree.Checked(u1)) << "nothing below a left-out node is reached through it";
}

TEST_F(ChartExportTree, GroupsWithOnlySomeNodesTickedShowTheThirdState)
{
    tree.ClickCheckBox(b2);
    EXPECT_EQ(tree.StateImage(b2), 1);
    EXPECT_EQ(tree.StateImage(buildings), 2);
    EXPECT_EQ(tree.StateImage(root), 2);
    EXPECT_EQ(tree.StateImage(rail), 0);
    tree.ClickCheckBox(b1);
    tree.ClickCheckBox(rail);
    // Every node the root reaches is ticked; the left-out branch says nothing.
    EXPECT_EQ(tree.StateImage(buildings), 1);
    EXPECT_EQ(tree.StateImage(root), 1);
}

TEST_F(ChartExportTree, ALeafMarksItsGroupsAndTheLastOneOffUnmarksThem)
{
    tree.ClickCheckBox(b2);
    EXPECT_TRUE(tree.Checked(buildings));
    EXPECT_TRUE(tree.Checked(root));
    EXPECT_FALSE(tree.Checked(rail));

    tree.ClickCheckBox(b2);
    EXPECT_FALSE(tree.Checked(buildings));
    EXPECT_FALSE(tree.Checked(root));

    // A left-out group keeps its mark whatever its children do, and the groups above it
    // keep theirs too: the checked leaf is reached only through the left-out group.
    tree.ClickCheckBox(u1);
    EXPECT_FALSE(tree.Checked(utilities));
    EXPECT_FALSE(tree.Checked(root)) << "a leaf below a left-out group does not mark the root";
}

// root > charts > left-out > group > leaf, plus a sibling leaf of "charts": one click, from
// given marks, and the marks every node then holds.
TEST(ChartExportTreePath, AGroupAboveALeftOutNodeKeepsItsMark)
{
    enum { kRootNode, kCharts, kLeftOut, kGroup, kLeaf, kSibling, kCount };
    struct Case
    {
        const char* what;
        std::array<bool, kCount> before;
        int clicked;
        std::array<bool, kCount> after;
    };
    const Case cases[] = {
        {"checking the deep leaf leaves the unchecked groups above the left-out node unchecked",
         {false, false, false, false, false, false}, kLeaf, {false, false, false, true, true, false}},
        {"checking the deep leaf leaves the checked groups above the left-out node checked",
         {true, true, false, false, false, false}, kLeaf, {true, true, false, true, true, false}},
        {"unchecking the deep leaf unchecks every group with nothing checked below",
         {true, true, false, true, true, false}, kLeaf, {false, false, false, false, false, false}},
        {"a checked sibling keeps the groups above it checked",
         {false, false, false, true, true, false}, kSibling, {true, true, false, true, true, true}},
        {"unchecking the sibling unchecks the groups: the deep leaf counts only through the left-out node",
         {true, true, false, true, true, true}, kSibling, {false, false, false, true, true, false}},
    };
    for (const Case& c : cases)
    {
        CChartExportTree tree;
        const int root = tree.Add(CChartExportTree::kRoot, 0, c.before[kRootNode]);
        const int charts = tree.Add(root, 1, c.before[kCharts]);
        const int leftOut = tree.Add(charts, -5, c.before[kLeftOut]);
        const int group = tree.Add(leftOut, 2, c.before[kGroup]);
        tree.Add(group, 21, c.before[kLeaf]);
        tree.Add(charts, 11, c.before[kSibling]);
        tree.ClickCheckBox(c.clicked);
        for (int node = 0; node < kCount; ++node)
        {
            EXPECT_EQ(tree.Checked(node), c.after[static_cast<std::size_t>(node)]) << c.what << ", node " << node;
        }
    }
}

} // namespace
