/*
 * Checks the rules behind the chart choice and chart export dialogs without opening a dialog:
 * which choices are enabled, what a changed arrangement does to the chosen result, what the export
 * tree holds and when a long export is questioned. The model-based checks start on the station box
 * example without results, where the rail choices are off and the tree is empty. The solver then
 * runs on that same model, and the tree is walked node by node.
 */
#include "examples/ExampleModels.h"
#include "groundel/dialogs/core/ChartDialogs.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"

#include <gtest/gtest.h>

using namespace Groundel::Dialogs;

TEST(ChartChoiceRules, BuildingByChoiceEnablesAndResets)
{
    const SBuildingChartEnabling specific = BuildingChartEnabling(false, 0);
    EXPECT_FALSE(specific.by);
    EXPECT_TRUE(specific.displacement && specific.interaction);
    EXPECT_FALSE(specific.maxTensileStrain);
    // Arranged by building, the choices turn round: maximum tensile strain is offered and
    // displacement and interaction are not.
    const SBuildingChartEnabling byBuilding = BuildingChartEnabling(true, 1);
    EXPECT_TRUE(byBuilding.by && byBuilding.maxTensileStrain);
    EXPECT_FALSE(byBuilding.displacement || byBuilding.interaction);

    struct SCase
    {
        bool generic;
        int arrangement, result, after;
        const char* warning;
    };
    // Result 0 under arrangement 1 moves to 2 with a warning, and result 2 under arrangement 0
    // goes back to 0. A result that fits its arrangement stays and gives an empty warning.
    const SCase cases[] = {
        {true, 1, 0, 2, ChartChoiceTexts::kDisplacementByBuilding},
        {true, 1, 1, 2, ChartChoiceTexts::kInteractionByBuilding},
        {true, 1, 2, 2, ""},
        {true, 0, 2, 0, ChartChoiceTexts::kMaxTensileByTransect},
        {true, 0, 1, 1, ""},
        {false, 0, 1, 1, ""},
    };
    for (const SCase& c : cases)
    {
        // The reset changes its argument in place, so it works on a copy of the constant case.
        int result = c.result;
        EXPECT_EQ(ResetBuildingChartResult(c.generic, c.arrangement, result), c.warning);
        EXPECT_EQ(result, c.after);
    }
}

TEST(ChartChoiceRules, UtilityAndRailChoicesFollowTheModel)
{
    Groundel::Examples::SExample e = Groundel::Examples::StationBox();
    // The gas main is a continuous generic utility.
    const SUtilityChartEnabling gas = UtilityChartEnabling(e.data, true, 1);
    EXPECT_TRUE(gas.by);
    EXPECT_FALSE(gas.pulloutAndRotation);
    EXPECT_FALSE(UtilityChartEnabling(e.data, false, 1).by);
    // Without results no rail chart can be chosen.
    const SRailChartEnabling none = RailChartEnabling(e.data, 0, 1);
    EXPECT_FALSE(none.verticalAndCant || none.shortTwist || none.longTwist);
    EXPECT_TRUE(ChartExportTree(e.data).empty());

    // The result arrays and transects have to be set up before the solver fills them.
    e.data.ResizeResultsAndSetupTransects();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&e.data, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    EXPECT_TRUE(RailChartEnabling(e.data, 1, 1).verticalAndCant);
    const std::vector<SChartTreeNode> tree = ChartExportTree(e.data);
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].caption, "Charts");
    std::set<int> leaves;
    for (std::size_t i = 0; i < tree.size(); ++i)
    {
        const SChartTreeNode& n = tree[i];
        // A parent comes before its children, so the tree can be built in one pass. For i = 0 the
        // parent must be negative, which makes the first node a root.
        EXPECT_LT(n.parent, static_cast<int>(i));
        if (n.group)
        {
            EXPECT_EQ(n.data, kChartGroupData);
            EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const SChartTreeNode& c) { return c.parent == static_cast<int>(i); }))
                << n.caption;
        }
        else
        {
            // The insert reports false for a value already in the set, so a chart offered twice
            // fails here.
            EXPECT_TRUE(leaves.insert(n.data).second) << n.data;
            // Code 105 still counts an entity in ChartEntities below, but it must not be offered
            // as a chart.
            EXPECT_NE(n.data, 105);
            EXPECT_TRUE(tree[static_cast<std::size_t>(n.parent)].group);
        }
    }
    // A by-transect generic building chart sits under Generic Buildings / by Transect.
    const auto leaf = std::find_if(tree.begin(), tree.end(), [](const SChartTreeNode& n) { return n.data == 112; });
    ASSERT_NE(leaf, tree.end());
    const SChartTreeNode& byTransect = tree[static_cast<std::size_t>(leaf->parent)];
    EXPECT_EQ(byTransect.caption, "by Transect");
    EXPECT_EQ(tree[static_cast<std::size_t>(byTransect.parent)].caption, "Generic Buildings");
    EXPECT_EQ(ChartEntities(e.data, {103, 112}), 3 + 1);
    EXPECT_EQ(ChartEntities(e.data, {105, 136}), 1); // the generic utility family, though nothing is drawn
}

TEST(ChartExportRules, LongExportQuestion)
{
    // The arguments are stages and entities, and the cases fit a limit of 100 on their product: 3
    // x 40 = 120 asks, while 2 x 50 = 100 does not. A count of one is left out of the wording.
    EXPECT_EQ(LongChartExportQuestion(1, 150),
              "You have chosen to export charts for 150 entities. This may take a considerable time.\n\nDo you wish "
              "to continue?");
    EXPECT_EQ(LongChartExportQuestion(3, 40),
              "You have chosen to export charts for 40 entities and 3 stages. This may take a considerable "
              "time.\n\nDo you wish to continue?");
    EXPECT_EQ(LongChartExportQuestion(101, 1),
              "You have chosen to export charts for 101 stages. This may take a considerable time.\n\nDo you wish "
              "to continue?");
    EXPECT_EQ(LongChartExportQuestion(2, 50), "");
}
