// The column trees of the generic-building and generic-utility CSV files without a window:
// which leaf shows which flag, loading and storing marks, and the choices in the settings.

#include "groundel/core/export/ExportColumns.h"
#include "groundel/core/export/ExportTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

using namespace Groundel::Export;
using Pellar::CTreeState;
namespace fs = std::filesystem;

namespace
{

// Runs a populate function against a new tree. The callback returns the index of the inserted
// item, which the populate function can pass back as the parent of later items, so groups and
// leaves nest without the tree being visible to it.
CTreeState Built(void (*populate)(const InsertItem&))
{
    CTreeState tree;
    populate([&](Item parent, const std::string& text) { return tree.Insert(parent, text); });
    return tree;
}

// Looks only at the direct children of the parent, or at the roots when the parent is kNone, and
// returns the first match. A miss also gives kNone, so passing a failed result on as the next
// parent searches the roots instead of failing.
Item Find(const CTreeState& tree, Item parent, const std::string& text)
{
    const auto& items = parent == CTreeState::kNone ? tree.GetRoots() : tree.GetChildren(parent);
    for (Item item : items)
    {
        if (tree.GetText(item) == text)
        {
            return item;
        }
    }
    return CTreeState::kNone;
}

void SetAll(CTreeState& tree, bool checked)
{
    // Items are numbered from 0 to Count() - 1 whatever their depth, so this loop reaches groups
    // as well as leaves.
    for (Item item = 0; item < tree.Count(); ++item)
    {
        tree.SetCheck(item, checked);
    }
}

// Groups count too, so a fully marked utility tree gives 96 and not the 93 of its leaves alone.
int CountChecked(const CTreeState& tree)
{
    int checked = 0;
    for (Item item = 0; item < tree.Count(); ++item)
    {
        checked += tree.GetCheck(item) ? 1 : 0;
    }
    return checked;
}

} // namespace

TEST(ExportColumnTrees, EveryLeafHasItsTextOnceInItsGroup)
{
    const CTreeState building = Built(PopulateBuildingTree);
    // The building tree is flat: its 22 roots are the leaves themselves. The size is asserted
    // because the lines below index into the roots.
    ASSERT_EQ(building.GetRoots().size(), 22u);
    EXPECT_EQ(building.GetText(building.GetRoots().front()), "Building No : Name");
    EXPECT_EQ(building.GetText(building.GetRoots()[2]), "L/H");
    EXPECT_EQ(building.GetText(building.GetRoots().back()), "Damage Category");

    const CTreeState utility = Built(PopulateUtilityTree);
    // 29 + 35 + 29 leaves make 93, and the three groups above them make 96.
    EXPECT_EQ(utility.Count(), 96);
    const std::vector<std::pair<std::string, std::size_t>> groups = {
        {"Displacements", 29}, {"Pullouts and Rotations", 35}, {"Strains", 29}};
    ASSERT_EQ(utility.GetRoots().size(), groups.size());
    // List 0 holds the roots of the building tree and lists 1 to 3 the leaves of the utility
    // groups, which is why the loop below picks the tree by whether the index is 0.
    std::vector<std::vector<Item>> lists = {building.GetRoots()};
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const Item group = utility.GetRoots()[g];
        EXPECT_EQ(utility.GetText(group), groups[g].first);
        EXPECT_EQ(utility.GetChildren(group).size(), groups[g].second);
        lists.push_back(utility.GetChildren(group));
    }
    for (std::size_t l = 0; l < lists.size(); ++l)
    {
        const CTreeState& tree = l == 0 ? building : utility;
        // A new set for each list: a text may return in another group, but twice in one group
        // would make a lookup by text ambiguous.
        std::set<std::string> texts;
        for (Item item : lists[l])
        {
            EXPECT_FALSE(tree.GetText(item).empty());
            EXPECT_TRUE(texts.insert(tree.GetText(item)).second) << tree.GetText(item);
        }
    }
    const Item pullouts = utility.GetRoots()[1];
    EXPECT_EQ(utility.GetText(utility.GetChildren(pullouts).back()), "Vertical Sagging vs Hogging");
    EXPECT_EQ(Find(utility, utility.GetRoots()[2], "Iteration Number"), CTreeState::kNone);
    // Index 20 is the 21st of the 29 displacement leaves. This pins the order of the leaves, which
    // the checks on counts and duplicates would not notice.
    EXPECT_EQ(utility.GetText(utility.GetChildren(utility.GetRoots()[0])[20]), "Y Displacement at (n-Lp)");
}

TEST(ExportColumnTrees, FreshChoicesCheckEveryItemAndStoringChangesOnlyTheLeafChanged)
{
    SExportColumnChoices choices;
    CTreeState building = Built(PopulateBuildingTree);
    LoadBuildingTree(building, choices.building);
    // Choices start with their flags on, so loading them into an unmarked tree marks all 22 items.
    EXPECT_EQ(CountChecked(building), 22);
    building.SetCheck(Find(building, CTreeState::kNone, "Transect End Z"), false);
    building.SetCheck(Find(building, CTreeState::kNone, "Deflection Ratio"), false);
    StoreBuildingTree(building, choices.building);
    // The expected value starts from the same defaults and has just two flags cleared. Comparing
    // whole objects then shows that storing changed no third flag.
    CBDAExportItems expected;
    CExportTransectInfo transect;
    transect.SetEndZ(false);
    expected.SetTransectInfo(transect);
    expected.SetDeflnRatio(false);
    EXPECT_TRUE(choices.building == expected);

    CTreeState utility = Built(PopulateUtilityTree);
    LoadUtilityTree(utility, choices);
    EXPECT_EQ(CountChecked(utility), 96);
    // The three groups share leaf texts such as the transect ones, so a leaf is looked up below
    // its group and not by text alone.
    const Item disps = Find(utility, CTreeState::kNone, "Displacements");
    utility.SetCheck(Find(utility, disps, "Transect Start Y"), false);
    const Item strains = Find(utility, CTreeState::kNone, "Strains");
    utility.SetCheck(Find(utility, strains, "Location"), false);
    StoreUtilityTree(utility, choices);
    // The cleared flag is checked against its neighbour in the same group and against the same
    // flag in the other two, which would catch a store that mixes up axes or groups.
    EXPECT_FALSE(choices.disps.GetTransectInfo().GetStartY());
    EXPECT_TRUE(choices.disps.GetTransectInfo().GetStartX());
    EXPECT_TRUE(choices.pullouts.GetTransectInfo().GetStartY());
    EXPECT_TRUE(choices.strains.GetTransectInfo().GetStartY());
    EXPECT_FALSE(choices.strains.GetLocation());
    EXPECT_TRUE(choices.disps.GetLocation());
    EXPECT_TRUE(choices.pullouts.GetLocation());
}

TEST(ExportColumnTrees, AllUncheckedStoresNoColumnAndAnEmptyGroupLoadsUnchecked)
{
    SExportColumnChoices choices;
    CTreeState building = Built(PopulateBuildingTree);
    StoreBuildingTree(building, choices.building); // a fresh tree has no marks
    // The choices began with their flags on, so this shows that storing clears flags as well as
    // setting them.
    EXPECT_TRUE(choices.building.None());

    CTreeState utility = Built(PopulateUtilityTree);
    LoadUtilityTree(utility, choices);
    SetAll(utility, false);
    StoreUtilityTree(utility, choices);
    EXPECT_TRUE(choices.disps.None());
    EXPECT_TRUE(choices.pullouts.None());
    EXPECT_TRUE(choices.strains.None());

    // One flag of one group: that group and that leaf show checked, the others nothing.
    choices.pullouts.SetIterationNo(true);
    CTreeState again = Built(PopulateUtilityTree);
    LoadUtilityTree(again, choices);
    const Item pullouts = Find(again, CTreeState::kNone, "Pullouts and Rotations");
    // One set flag among the 35 leaves of the group is enough for loading to mark the group as
    // well: one leaf plus one group gives 2.
    EXPECT_EQ(CountChecked(again), 2);
    EXPECT_TRUE(again.GetCheck(pullouts));
    EXPECT_TRUE(again.GetCheck(Find(again, pullouts, "Iteration Number")));
    EXPECT_FALSE(again.GetCheck(Find(again, CTreeState::kNone, "Displacements")));
}

TEST(ExportColumnTrees, ItemsThatNameNoColumnAreLeftAlone)
{
    SExportColumnChoices choices;
    CTreeState tree = Built(PopulateBuildingTree);
    const Item stray = tree.Insert(CTreeState::kNone, "Not a column");
    const Item group = tree.Insert(CTreeState::kNone, "L/H"); // a text of a leaf, but a group here
    // The child is what turns the second "L/H" into a group; without it there would be two leaves
    // of that text.
    tree.Insert(group, "child");
    LoadBuildingTree(tree, choices.building);
    // Loading had all flags on, so both items would be marked here if matching went by position or
    // by text alone.
    EXPECT_FALSE(tree.GetCheck(stray));
    EXPECT_FALSE(tree.GetCheck(group));
    SetAll(tree, false);
    // The real "L/H" leaf is off and the group of that text is on. A store that matched the text
    // only could take the group's mark and turn the flag on.
    tree.SetCheck(group, true);
    StoreBuildingTree(tree, choices.building);
    EXPECT_FALSE(choices.building.GetLH()); // from the leaf, not from the group of that text
}

namespace
{

// Every test writes its settings below a folder of its own.
class ExportColumnSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
        {
            // The value is copied because the pointer from getenv may no longer hold after the
            // setenv below.
            m_saved = value;
        }
        std::string pattern = (fs::temp_directory_path() / "export_columns_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // folder name can be taken from the pattern only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        ::setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_saved)
        {
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        }
        else
        {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(m_root);
    }
    // The one settings file below the scratch folder.
    fs::path SettingsFile() const
    {
        // Directory order is unspecified, so the result is definite only while the settings go
        // into a single file. With no file the path is empty, which the caller checks.
        for (const auto& entry : fs::recursive_directory_iterator(m_root))
        {
            if (entry.is_regular_file())
            {
                return entry.path();
            }
        }
        return {};
    }

    fs::path m_root;
    // Empty means the variable was not set at all. TearDown then unsets it, which differs from
    // restoring an empty value.
    std::optional<std::string> m_saved;
};

} // namespace

TEST_F(ExportColumnSettings, TheChoiceOfLHSurvivesARestartAndJunkReadsAsChosen)
{
    SExportColumnChoices choices;
    CTreeState tree = Built(PopulateBuildingTree);
    LoadBuildingTree(tree, choices.building);
    tree.SetCheck(Find(tree, CTreeState::kNone, "L/H"), false);
    StoreBuildingTree(tree, choices.building);
    ASSERT_TRUE(choices.building.SaveToRegistry());

    // Fresh choices start with L/H on, so the false read back below can only come from the stored
    // settings.
    SExportColumnChoices restarted;
    restarted.RestoreFromRegistry();
    EXPECT_FALSE(restarted.building.GetLH());
    EXPECT_TRUE(restarted.building == choices.building);

    const fs::path file = SettingsFile();
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The slash of the value name is stored as %2F, and a cleared flag as a dword of zero.
    const auto at = text.find("L%2FH=dword:00000000");
    ASSERT_NE(at, std::string::npos) << text;
    // 20 is the length of the text searched for: 5 for the name, 1 for the equals sign, 6 for
    // "dword:" and 8 digits. Another flag name would need another length.
    text.replace(at, 20, "L%2FH=junk");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the settings are read again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // What the program restores at start-up, on choices that start with every column.
    SExportColumnChoices junk;
    junk.RestoreFromRegistry();
    EXPECT_TRUE(junk.building.GetLH());
}
