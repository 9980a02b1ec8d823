/*
 * Checks the rules behind the chart choice and chart export dialogs: what a choice enables or
 * resets, which charts the export tree offers, when a long export is questioned and which image
 * sizes and paths are accepted. The station box example is examined before and after solving,
 * because its rail choices and export tree depend on results. Scripted prompts stand in for
 * message boxes: answers are queued before a call and the recorded texts are read after it. The
 * last test renders the export tree and the output explorer's chart subtree as indented text and
 * compares the two.
 */
#include "examples/ExampleModels.h"
#include "groundel/core/dialogs/ChartDialogs.h"
#include "groundel/core/outputs/Explorers.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/testsupport/ExplorerModels.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using namespace Groundel::Dialogs;

TEST(ChartChoiceRules, BuildingByChoiceEnablesAndResets)
{
    const SBuildingChartEnabling specific = BuildingChartEnabling(false, 0);
    EXPECT_FALSE(specific.by);
    EXPECT_TRUE(specific.displacement && specific.interaction);
    EXPECT_FALSE(specific.maxTensileStrain);
    const SBuildingChartEnabling byBuilding = BuildingChartEnabling(true, 1);
    EXPECT_TRUE(byBuilding.by && byBuilding.maxTensileStrain);
    EXPECT_FALSE(byBuilding.displacement || byBuilding.interaction);

    struct SCase
    {
        bool generic;
        int arrangement, result, after;
        const char* warning;
    };
    // Arrangement 0 is by transect and 1 by building; result 0 is displacement, 1 interaction and
    // 2 maximum tensile strain. A result the arrangement does not offer is replaced and a warning
    // returned: by building, 0 and 1 both become 2, and by transect, 2 becomes 0. A result that is
    // offered stays, with an empty warning.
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
    // The same number is asked for twice, as a generic and as a specific utility, and only the
    // generic one offers the `by` choice.
    EXPECT_TRUE(gas.by);
    EXPECT_FALSE(gas.pulloutAndRotation);
    EXPECT_FALSE(UtilityChartEnabling(e.data, false, 1).by);
    // Without results no rail chart can be chosen.
    const SRailChartEnabling none = RailChartEnabling(e.data, 0, 1);
    EXPECT_FALSE(none.verticalAndCant || none.shortTwist || none.longTwist);
    EXPECT_TRUE(ChartExportTree(e.data).empty());

    // The results are sized and the transects set up before solving. The solver is given the
    // addresses of the model and the preferences, so both must outlive it.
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
        // Parents come before their children and a root has a negative parent, which lets Dump
        // work out depths in a single pass.
        EXPECT_LT(n.parent, static_cast<int>(i));
        if (n.group)
        {
            EXPECT_EQ(n.data, kChartGroupData);
            // A group without children would be a dead entry in the tree, so each one must be the
            // parent of some node.
            EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const SChartTreeNode& c) { return c.parent == static_cast<int>(i); }))
                << n.caption;
        }
        else
        {
            // The insertion fails on a repeated code, so a chart can appear only once in the whole
            // tree.
            EXPECT_TRUE(leaves.insert(n.data).second) << n.data;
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
    // The entities of the two codes add up, here to 4; the export question test below builds on
    // the same pair.
    EXPECT_EQ(ChartEntities(e.data, {103, 112}), 3 + 1);
    EXPECT_EQ(ChartEntities(e.data, {105, 136}), 1); // the generic utility family, though nothing is drawn
}

TEST(ChartExportRules, LongExportQuestion)
{
    // The first argument is the number of stages, the second the number of entities, and the
    // question depends on their product: 1 x 150, 3 x 40 = 120 and 101 x 1 all exceed 100. The
    // text mentions only the factors greater than 1.
    EXPECT_EQ(LongChartExportQuestion(1, 150),
              "You have chosen to export charts for 150 entities. This may take a considerable time.\n\nDo you wish "
              "to continue?");
    EXPECT_EQ(LongChartExportQuestion(3, 40),
              "You have chosen to export charts for 40 entities and 3 stages. This may take a considerable "
              "time.\n\nDo you wish to continue?");
    EXPECT_EQ(LongChartExportQuestion(101, 1),
              "You have chosen to export charts for 101 stages. This may take a considerable time.\n\nDo you wish "
              "to continue?");
    // 2 x 50 is exactly 100, which is still exported without a question.
    EXPECT_EQ(LongChartExportQuestion(2, 50), "");
}

TEST(ChartExportRules, OkOfTheThreeDialogsAsksOrRefusesWithTheirTexts)
{
    namespace Tv = Tarvex::TvWin;
    Tv::CScriptedPrompts prompts;
    // Prompts raised while the scope lives go to the script, so the script is declared first and
    // destroyed last.
    Tv::CPromptScope scope(prompts);
    const Groundel::Examples::SExample e = Groundel::Examples::StationBox();
    const std::set<int> codes{103, 112};
    const int entities = ChartEntities(e.data, codes);
    ASSERT_GT(entities, 0);
    // "All" of 101 / entities + 1 stages passes 100 charts; one stage of them does not.
    const int all = 100 / entities + 1;
    // Position 0 picks one stage, so only 4 charts are counted and nothing is asked. A position
    // equal to the number of stages, as in the calls below, stands for all of them.
    EXPECT_TRUE(ConfirmChartSelections(e.data, codes, 0, all));
    EXPECT_TRUE(prompts.Records().empty());
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(ConfirmChartSelections(e.data, codes, all, all));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, LongChartExportQuestion(all, entities));
    EXPECT_EQ(prompts.Records()[0].style, Tv::kYesNo | Tv::kIconQuestion);
    prompts.QueueAnswer(Tv::kAnswerYes);
    EXPECT_TRUE(ConfirmChartSelections(e.data, codes, all, all));

    // `bad` is 0 for the width and 1 for the height. Both limits are included, and blanks or tabs
    // around a number are accepted; empty text, trailing letters, an exponent, a sign and a number
    // too large for an integer are refused. When both sides are bad, the width is named.
    const struct
    {
        const char* width;
        const char* height;
        int bad; // -1: accepted
    } sides[] = {
        {"1000", "500", -1}, {" 10\t", "2000 ", -1}, {"9", "500", 0},        {"1000", "2001", 1},
        {"", "500", 0},      {"12a", "500", 0},       {"1000", "1e3", 1},     {"99999999999999999999", "5", 0},
        {"1000", "-20", 1},  {"abc", "x", 0},
    };
    for (const auto& c : sides)
    {
        prompts.Clear();
        // Starts at a value no case expects, so that a call which leaves it unwritten is noticed,
        // on success too.
        int bad = 7;
        const auto size = AcceptImageSize(c.width, c.height, 10, 2000, bad);
        EXPECT_EQ(bad, c.bad) << c.width << "/" << c.height;
        EXPECT_EQ(size.has_value(), c.bad < 0) << c.width << "/" << c.height;
        if (c.bad < 0)
        {
            EXPECT_TRUE(prompts.Records().empty());
            continue;
        }
        // A single message appears even when both sides are bad.
        ASSERT_EQ(prompts.Records().size(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, "Please enter an integer between 10 and 2000.");
        EXPECT_EQ(prompts.Records()[0].style, Tv::kOk | Tv::kIconWarning);
    }
    // The loop checks only whether a size came back; this repeats the padded case to check the
    // numbers themselves, which sit exactly on the two limits.
    int bad = -1;
    const auto size = AcceptImageSize(" 10\t", "2000 ", 10, 2000, bad);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 10);
    EXPECT_EQ(size->height, 2000);

    prompts.Clear();
    EXPECT_TRUE(AcceptChartPaths(true));
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_FALSE(AcceptChartPaths(false));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kStagesOverwriteMessage});
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
}

namespace
{
// The least document an explorer tree can be built on: only the model is real, no analysis runs,
// and the calls that would change a document do nothing. It holds a reference, so the model must
// outlive it.
class CExplorerDocOf : public Groundel::IExplorerDocument
{
public:
    explicit CExplorerDocOf(const GroundelData& data) : m_data(data) {}
    const GroundelData& Data() const override { return m_data; }
    bool AnalysisRunning() const override { return false; }
    int TextOutputRows(int) const override { return 0; }
    void SetGMCurveDirection(int) override {}
    void ClearPendingChartSelection() override {}
    void SetOutputCode(int) override {}

private:
    const GroundelData& m_data;
};

// The subtree under the output explorer's "Charts" node as indented captions and codes, with
// the leaves the bulk export does not offer left out, and the groups left empty by that.
std::string ExplorerChartsSubtree(const GroundelData& data)
{
    CExplorerDocOf doc(data);
    Groundel::CExplorerTree tree(Groundel::EExplorer::Output);
    tree.SetDocument(&doc);
    // A lambda cannot name itself, so it receives itself as `self`; the stated return type is
    // needed because it is called before its own type could be deduced.
    const auto dump = [&](const auto& self, int node, int depth) -> std::string
    {
        const Groundel::SExplorerNode& n = tree.Node(node);
        const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
        if (!n.IsGroup())
        {
            // The disabled bit is stripped, so a greyed leaf gives the same code as an enabled one
            // and can be looked up in the output table.
            const int code = static_cast<int>(n.data & ~Groundel::kExplorerDisabledBit);
            const Groundel::SOutputItem* row = Groundel::FindOutputItem(code);
            return row && row->exportOffered ? indent + row->title + " " + std::to_string(code) + "\n" : "";
        }
        // The children are rendered before the caption, because a group is written only if
        // something under it remains.
        std::string children;
        for (int child : n.children)
            children += self(self, child, depth + 1);
        return children.empty() ? "" : indent + n.text + "\n" + children;
    };
    // Searches depth first. An empty string means nothing was found, so the search goes on to the
    // next branch until a Charts group gives some text.
    const auto find = [&](const auto& self, int node) -> std::string
    {
        const Groundel::SExplorerNode& n = tree.Node(node);
        if (n.IsGroup() && n.text == "Charts")
            return dump(dump, node, 0);
        for (int child : n.children)
            if (std::string found = self(self, child); !found.empty())
                return found;
        return {};
    };
    for (int top : tree.TopNodes())
        if (std::string found = find(find, top); !found.empty())
            return found;
    return {};
}

// Must write the same layout as the explorer's dump: two spaces per level, the caption, and the
// code after a leaf only. Any difference in spacing would fail the comparison of the trees.
std::string Dump(const std::vector<SChartTreeNode>& nodes)
{
    std::vector<int> depth(nodes.size(), 0);
    std::string text;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        // A root has depth 0 and any other node one more than its parent, whose depth is already
        // known because parents come first.
        depth[i] = nodes[i].parent < 0 ? 0 : depth[static_cast<std::size_t>(nodes[i].parent)] + 1;
        text += std::string(2 * static_cast<std::size_t>(depth[i]), ' ') + nodes[i].caption +
                (nodes[i].group ? "" : " " + std::to_string(nodes[i].data)) + "\n";
    }
    return text;
}
} // namespace

// The bulk chart export's tree is the output explorer's chart subtree, less what the export does
// not offer, on every model the explorers are held against: both are built from one table.
TEST(ChartExportTreeRules, EqualsTheOutputExplorersChartSubtree)
{
    int nonEmpty = 0;
    for (const auto& [name, data] : GroundelTest::ExplorerModels())
    {
        const std::string tree = Dump(ChartExportTree(data));
        EXPECT_EQ(tree, ExplorerChartsSubtree(data)) << name;
        // Two empty trees also compare equal, so the trees with content are counted; otherwise the
        // test could pass without comparing a single chart.
        nonEmpty += tree.empty() ? 0 : 1;
    }
    EXPECT_GE(nonEmpty, 2) << "the solved samples have charts to export";
}
