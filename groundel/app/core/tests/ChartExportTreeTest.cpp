// Check marks of the bulk chart-export tree, with a left-out branch.
#include "groundel/app/core/ChartExportTree.h"

#include <gtest/gtest.h>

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

TEST_F(ChartExportTree, ALeafMarksItsGroupsAndTheLastOneOffUnmarksThem)
{
    tree.ClickCheckBox(b2);
    EXPECT_TRUE(tree.Checked(buildings));
    EXPECT_TRUE(tree.Checked(root));
    EXPECT_FALSE(tree.Checked(rail));

    tree.ClickCheckBox(b2);
    EXPECT_FALSE(tree.Checked(buildings));
    EXPECT_FALSE(tree.Checked(root));

    // A left-out group keeps its mark whatever its children do.
    tree.ClickCheckBox(u1);
    EXPECT_FALSE(tree.Checked(utilities));
    EXPECT_TRUE(tree.Checked(root)) << "a checked leaf below still marks the root";
}

} // namespace
