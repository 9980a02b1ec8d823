// The two-root check tree of the graphics settings: build, load, label mirror and store.

#include "pellar/core/controls/MirroredTree.h"

#include <gtest/gtest.h>

using namespace Pellar;

namespace
{
// The two flag lists of a group hold the show checks first and the label checks second, one flag
// per item. "Imported Displacements" has no items but sets the bool, so it becomes a single entry
// with one flag in each list; "Grids" has no items and leaves the bool false, so it gets no entry.
std::vector<SMirrorGroup> Groups()
{
    return {{"Points", {"1 : A", "2 : B"}, false, {true, false}, {false, true}},
            {"Lines", {"1 : A"}, false, {true}, {true}},
            {"Grids", {}, false, {}, {}},
            {"Imported Displacements", {}, true, {true}, {false}}};
}

struct MirroredFixture
{
    // Build receives only a callback for inserting entries, so the tree and the state are joined
    // here. Build has to run before Load, which needs the entries in place to set their checks.
    CTreeState state;
    CMirroredTree tree{"Displacement Entities", "Labels"};
    MirroredFixture()
    {
        tree.Build(Groups(), [this](CTreeState::Item parent, const std::string& text) {
            return state.Insert(parent, text);
        });
        tree.Load(state, Groups());
    }
    // Looks up in two steps, group first and then item, because "1 : A" occurs under both "Points"
    // and "Lines". An empty item returns the group entry itself.
    CTreeState::Item Find(bool labels, const std::string& group, const std::string& item = {}) const
    {
        const CTreeState::Item g =
            CMirroredTree::Child(state, labels ? tree.LabelRoot(state) : tree.ShowRoot(state), group);
        return item.empty() ? g : CMirroredTree::Child(state, g, item);
    }
};
} // namespace

TEST(MirroredTree, LoadDisablesLabelsOfHiddenEntities)
{
    MirroredFixture f;
    ASSERT_EQ(f.state.GetRoots().size(), 2u);
    EXPECT_EQ(f.Find(false, "Grids"), CTreeState::kNone) << "empty groups are left out";
    // Point 2 is loaded as hidden but labelled, so its label entry keeps its tick while being
    // disabled. Check and enabled state are separate.
    const auto hiddenLabel = f.Find(true, "Points", "2 : B");
    EXPECT_TRUE(f.state.GetCheck(hiddenLabel));
    EXPECT_FALSE(f.state.IsItemEnabled(hiddenLabel));
    EXPECT_TRUE(f.state.IsItemEnabled(f.Find(true, "Points", "1 : A")));
    EXPECT_TRUE(f.state.IsItemEnabled(f.Find(true, "Imported Displacements")));
    EXPECT_TRUE(f.tree.IsGroupChecked(f.state, "Lines"));

    // Showing point 2 enables its label entry; hiding the lines disables their label group.
    const auto point2 = f.Find(false, "Points", "2 : B");
    f.state.ClickCheckBox(point2);
    // The mirror step follows the click because the label entry has to reflect the new check, not
    // the old one.
    f.tree.MirrorLabel(f.state, point2);
    EXPECT_TRUE(f.state.IsItemEnabled(hiddenLabel));
    const auto lines = f.Find(false, "Lines");
    f.state.ClickCheckBox(lines);
    f.tree.MirrorLabel(f.state, lines);
    // Only the group was clicked, so the item lost its tick through the group.
    EXPECT_FALSE(f.state.GetCheck(f.Find(false, "Lines", "1 : A")));
    EXPECT_FALSE(f.state.IsItemEnabled(f.Find(true, "Lines")));
    EXPECT_FALSE(f.state.IsItemEnabled(f.Find(true, "Lines", "1 : A")));

    const auto shown = f.tree.Store(f.state, false);
    // The keys are the numbers in the item texts, counted from 1: "2 : B" is stored under 2. An
    // entry without items, such as the imported displacements below, is stored under 1.
    EXPECT_EQ(shown.at("Points"), (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_EQ(shown.at("Lines"), (std::map<int, bool>{{1, false}}));
    EXPECT_EQ(shown.at("Imported Displacements"), (std::map<int, bool>{{1, true}}));
    EXPECT_EQ(shown.count("Grids"), 0u);
    const auto labelled = f.tree.Store(f.state, true);
    // These are the label checks as loaded: mirroring changed which entries are enabled, not which
    // are ticked.
    EXPECT_EQ(labelled.at("Points"), (std::map<int, bool>{{1, false}, {2, true}}));
}

TEST(MirroredTree, AHiddenSingleItemDisablesOnlyItsLabelEntry)
{
    // Imported sets alone, hidden: their label entry is grey, the "Labels" root is not; showing
    // them enables the entry again.
    const std::vector<SMirrorGroup> groups = {{"Imported Displacements", {}, true, {false}, {true}}};
    CTreeState state;
    CMirroredTree tree{"Displacement Entities", "Labels"};
    tree.Build(groups, [&state](CTreeState::Item parent, const std::string& text) { return state.Insert(parent, text); });
    tree.Load(state, groups);
    const auto label = CMirroredTree::Child(state, tree.LabelRoot(state), "Imported Displacements");
    EXPECT_FALSE(state.IsItemEnabled(label));
    EXPECT_TRUE(state.GetCheck(label));
    EXPECT_TRUE(state.IsItemEnabled(tree.LabelRoot(state)));
    const auto shown = CMirroredTree::Child(state, tree.ShowRoot(state), "Imported Displacements");
    EXPECT_FALSE(state.GetCheck(shown));
    state.ClickCheckBox(shown);
    tree.MirrorLabel(state, shown);
    EXPECT_TRUE(state.IsItemEnabled(label));
}

TEST(MirroredTree, SameTextInTwoGroupsIsToldApartByItsGroup)
{
    MirroredFixture f;
    // "Points" comes first and has an item with the same text, so a search by text alone could
    // disable the wrong label entry.
    const auto lineItem = f.Find(false, "Lines", "1 : A");
    f.state.ClickCheckBox(lineItem);
    f.tree.MirrorLabel(f.state, lineItem);
    EXPECT_FALSE(f.state.IsItemEnabled(f.Find(true, "Lines", "1 : A")));
    EXPECT_TRUE(f.state.IsItemEnabled(f.Find(true, "Points", "1 : A")));
}
