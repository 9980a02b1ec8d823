/*
 * Exercises the input and output explorers without a window: a fake document supplies the model
 * and records calls, CExplorerTree turns the model into nodes, and the double-click functions turn
 * a node's data into an action. The tree is not live; a test changes the model or the running flag
 * and then calls RefreshItem, which patches a leaf, rebuilds the tree or does nothing. Later tests
 * compare the output item table with the tree, titles, pictures and commands. Others cover the
 * expansion menu and the reduction of icon colours.
 */
#include "groundel/core/outputs/Explorers.h"
#include "examples/ExampleModels.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/IconColours.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/core/PromptService.h"
#include "groundel/testsupport/ExplorerModels.h"

#include <gtest/gtest.h>

#include <set>

using namespace Groundel;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;

namespace
{

// Stands in for the document. Its fields are public so that a test can set what the explorer reads
// (data, running, rows) and afterwards see what the explorer did to it (rowsAsked, direction,
// selectionCleared, outputCode).
class CFakeExplorerDoc : public IExplorerDocument
{
public:
    const GroundelData& Data() const override { return data; }
    bool AnalysisRunning() const override { return running; }
    int TextOutputRows(int code) const override
    {
        rowsAsked.push_back(code);
        return rows;
    }
    void SetGMCurveDirection(int d) override { direction = d; }
    void ClearPendingChartSelection() override { ++selectionCleared; }
    void SetOutputCode(int code) override { outputCode = code; }

    GroundelData data;
    bool running = false;
    int rows = 0;
    mutable std::vector<int> rowsAsked;
    // -1 means that no call has set a direction, since 0 and 1 are both real values (see codes 17
    // and 18).
    int direction = -1;
    int selectionCleared = 0;
    int outputCode = -1;
};

// The tree as indented lines; a disabled leaf ends in " [off]".
std::string Dump(const CExplorerTree& tree)
{
    std::string text;
    // The lambda receives itself as its first argument because it cannot name itself in its own
    // body. The explicit void return type is needed as well: a deduced one would not yet be known
    // at the recursive call.
    const auto dump = [&](const auto& self, int node, int depth) -> void
    {
        const SExplorerNode& n = tree.Node(node);
        // Two spaces per level: a leaf at depth 2 starts with four spaces. The expected texts in
        // this file depend on this width.
        text += std::string(2 * static_cast<std::size_t>(depth), ' ') + n.text +
                (n.Disabled() ? " [off]" : "") + "\n";
        for (int child : n.children)
        {
            self(self, child, depth + 1);
        }
    };
    for (int top : tree.TopNodes())
    {
        dump(dump, top, 0);
    }
    return text;
}

std::string Count(int n)
{
    return n > 0 ? " (" + std::to_string(n) + ")" : "";
}

// Runs the analysis on the model in place, so the results belong to the data passed in.
// ASSERT_TRUE can stand only in a function returning void, and on failure it leaves this helper,
// not the calling test.
void Solve(GroundelData& data)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
}

} // namespace

TEST(InputExplorer, TreeOfANewTunnelModelWithCountsAndNestedGroups)
{
    CFakeExplorerDoc doc;
    doc.data.InsertTunnel(1, 3);
    CExplorerTree tree(EExplorer::Input);
    ASSERT_TRUE(tree.SetDocument(&doc));
    const GroundelData& d = doc.data;
    // Counts of tables that a new model may already fill are read from the model, while Tunnels
    // (3) is fixed by the insert above. Groups carry no count.
    EXPECT_EQ(Dump(tree),
              "Titles\nUnits\nSpecification\nPolylines\nDisplacement Data\n  Points\n  Lines\n"
              "  Polylines\n  Grids\nTunnels (3)\nEmbedded Wall Excavations\n  Polygonal Excavations\n"
              "  Circular Excavations\n  Ground Movement Curves\n    Horizontal" +
                  Count(d.NumRecord(17)) + "\n    Vertical" + Count(d.NumRecord(18)) +
                  "\nBuilding Damage Assessment\n  Damage Category Strains" +
                  Count(d.NumDamageCategoryStrains()) +
                  "\n  Specific\n    Buildings\n  Generic\n    Buildings\n"
                  "Utility Damage Assessment\n  Dimensions" +
                  Count(d.NumUtilityDimensions()) + "\n  Acceptance Criteria/Parameters" +
                  Count(d.NumAcceptanceCriteria()) +
                  "\n  Utility Strain Calculation Options\n  Specific Utilities\n  Generic Utilities\n"
                  "Rail Damage Assessment\n  Acceptance Criteria" +
                  Count(d.NumRailAcceptanceCriteria()) + "\n  Rail Tracks\nStages\n  Stages" +
                  Count(d.NumRecord(31)) + "\n  Stage Properties" + Count(d.NumStageProperties()) +
                  "\nGraphical Input\n");

    // Item data, images and the first build's expansion.
    const SExplorerNode& tunnels = tree.Node(tree.NodeOfCode(12));
    EXPECT_EQ(tunnels.data, 12u);
    EXPECT_EQ(tunnels.image, kImageLeafData);
    EXPECT_EQ(tree.Node(tree.NodeOfCode(14)).image, kImageLeaf); // no polygonal excavations
    EXPECT_EQ(tree.Node(tree.NodeOfCode(1)).image, kImageLeafData);
    EXPECT_EQ(tree.Node(tree.NodeOfCode(33)).image, kImageLeafSpecial);
    // Position 4 is Displacement Data, the first group, after the leaves Titles, Units,
    // Specification and Polylines.
    const SExplorerNode& group = tree.Node(tree.TopNodes().at(4));
    EXPECT_EQ(group.data, kExplorerGroupData);
    EXPECT_EQ(group.image, kImageGroupClosed);
    EXPECT_TRUE(group.expanded);
    // -1 means no leaf: mines do not apply to a tunnel model, and codes 5 and 16 are unavailable
    // for either problem type.
    EXPECT_EQ(tree.NodeOfCode(13), -1);
    EXPECT_EQ(tree.NodeOfCode(5), -1);
    EXPECT_EQ(tree.NodeOfCode(16), -1);
}

TEST(InputExplorer, AGroupWithoutAvailableItemsDisappears)
{
    CFakeExplorerDoc doc;
    doc.data.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
    doc.data.InsertMine(1, 2);
    CExplorerTree tree(EExplorer::Input);
    tree.SetDocument(&doc);
    const std::string dump = Dump(tree);
    // The line breaks on both sides require Mines to be a whole line with no indentation, that is,
    // a top node.
    EXPECT_NE(dump.find("\nMines (2)\n"), std::string::npos) << dump;
    // Ground Movement Curves is a group inside Embedded Wall Excavations, so its absence shows
    // that nested groups vanish too. Stages stands both for the group and for the leaf of that
    // name.
    for (const char* gone : {"Embedded Wall Excavations", "Ground Movement Curves", "Tunnels", "Stages",
                             "Graphical Input", "Damage Category Strains"})
    {
        EXPECT_EQ(dump.find(gone), std::string::npos) << gone << "\n" << dump;
    }
    // Specific and Generic keep their buildings; the group above them stays.
    EXPECT_NE(dump.find("Building Damage Assessment\n  Specific\n    Buildings\n  Generic\n"),
              std::string::npos);
}

TEST(InputExplorer, RefreshCodesRebuildOrPatchOneLeaf)
{
    CFakeExplorerDoc doc;
    CExplorerTree tree(EExplorer::Input);
    EXPECT_EQ(tree.RefreshItem(0).kind, CExplorerTree::SRefresh::Nothing); // no document yet
    // True until the tree has been built, which is why the groups of the first document start
    // open; it is checked to be false further down.
    EXPECT_TRUE(tree.ExpandWhileBuilding());
    tree.SetDocument(&doc);
    EXPECT_FALSE(tree.SetDocument(&doc));

    doc.data.InsertTunnel(1, 3);
    // Code 12 has a leaf and still applies, so only that leaf's text and image change. The kind is
    // asserted first because the next lines use the node index.
    const auto leaf = tree.RefreshItem(12);
    ASSERT_EQ(leaf.kind, CExplorerTree::SRefresh::Leaf);
    EXPECT_EQ(tree.Node(leaf.node).text, "Tunnels (3)");
    EXPECT_EQ(tree.Node(leaf.node).image, kImageLeafData);
    // Without tunnels the leaf stays, because the problem type and not the count decides its
    // presence; it loses its suffix and takes the empty picture.
    doc.data.DeleteTunnel(1, 3);
    EXPECT_EQ(tree.Node(tree.RefreshItem(12).node).text, "Tunnels");
    EXPECT_EQ(tree.Node(tree.NodeOfCode(12)).image, kImageLeaf);
    // Titles hold data whatever the count: a refresh keeps the image the build gave.
    EXPECT_EQ(tree.Node(tree.RefreshItem(1).node).image, kImageLeafData);
    EXPECT_EQ(tree.Node(tree.RefreshItem(33).node).image, kImageLeafSpecial);

    for (int code : {0, 3, 21, 23})
    {
        EXPECT_TRUE(CExplorerTree::IsRebuildCode(EExplorer::Input, code)) << code;
        EXPECT_EQ(tree.RefreshItem(code).kind, CExplorerTree::SRefresh::Rebuilt) << code;
    }
    EXPECT_FALSE(tree.ExpandWhileBuilding());
    // Mines do not apply to a tunnel model: no leaf, nothing to refresh.
    EXPECT_EQ(tree.RefreshItem(13).kind, CExplorerTree::SRefresh::Nothing);

    // A leaf whose item came into being needs the tree built again to appear.
    doc.data.GetDXFData().m_lines.emplace_back();
    // Code 11 has no leaf but has become available, unlike code 13, which is unavailable and needs
    // nothing. At the next refresh the leaf exists but its item is gone, and that mismatch also
    // forces a rebuild.
    EXPECT_EQ(tree.RefreshItem(11).kind, CExplorerTree::SRefresh::Rebuilt);
    EXPECT_NE(Dump(tree).find("Background Data (1)"), std::string::npos);
    doc.data.GetDXFData().m_lines.clear();
    EXPECT_EQ(tree.RefreshItem(11).kind, CExplorerTree::SRefresh::Rebuilt);
    EXPECT_EQ(tree.NodeOfCode(11), -1);

    // A later document is built without opening its groups; none empties the tree.
    CFakeExplorerDoc other;
    tree.SetDocument(&other);
    EXPECT_FALSE(tree.Node(tree.TopNodes().at(4)).expanded);
    // The second document is declared after the tree and so is destroyed before it; by then the
    // tree has been detached from it.
    tree.SetDocument(nullptr);
    EXPECT_TRUE(tree.Nodes().empty());
    EXPECT_EQ(tree.RefreshItem(0).kind, CExplorerTree::SRefresh::Nothing);
}

TEST(InputExplorer, UnitsAndExcavationsAreInertDuringAnAnalysis)
{
    CFakeExplorerDoc doc;
    CExplorerTree tree(EExplorer::Input);
    tree.SetDocument(&doc);
    doc.running = true;
    for (int code : {2, 14, 15, 12})
    {
        // The disabled bit is part of the node's data and changes when the leaf is refreshed, so
        // the refresh has to come before the leaf is read.
        tree.RefreshItem(code);
        const SExplorerNode& leaf = tree.Node(tree.NodeOfCode(code));
        EXPECT_EQ(leaf.Disabled(), code != 12) << code;
        const SExplorerAction action = InputDoubleClick(doc, leaf.data);
        EXPECT_EQ(action.kind, code == 12 ? SExplorerAction::Command : SExplorerAction::None) << code;
    }
    doc.running = false;
    // Clears the bit again. Without this the node's data would still carry it, and a double-click
    // is refused on the bit alone, as the disabled cases of the next test show.
    tree.RefreshItem(2);
    EXPECT_FALSE(tree.Node(tree.NodeOfCode(2)).Disabled());
    EXPECT_EQ(InputDoubleClick(doc, tree.Node(tree.NodeOfCode(2)).data),
              (SExplorerAction{SExplorerAction::Command, 31704}));
}

// Codes 17 and 18 send the same command, 31761, and differ only in the direction left in the
// document, 0 or 1. Codes 21 and 23 clear the pending chart selection. A disabled 17 leaves the
// direction at -1, so a refused click has no side effect either.
TEST(InputExplorer, DoubleClickSendsTheItemsCommandWithItsSideEffect)
{
    struct Case
    {
        unsigned data;
        int command;
        int direction;
        int cleared;
    } cases[] = {
        {1, 31719, -1, 0},
        {4, 31690, -1, 0},
        {6, 3887, -1, 0},
        {9, 3889, -1, 0},
        {11, 32852, -1, 0},
        {17, 31761, 0, 0},
        {18, 31761, 1, 0},
        {21, 33109, -1, 1},
        {23, 33110, -1, 1},
        {26, 33025, -1, 0},
        {30, 33305, -1, 0},
        {31, 32860, -1, 0},
        {33, 31809, -1, 0},
        {16, 0, -1, 0},
        {157, 0, -1, 0},
        {0x80000000u | 14, 0, -1, 0},
        {0x80000000u | 17, 0, -1, 0},
    };
    for (const Case& c : cases)
    {
        // A new document for each case, since direction and selectionCleared would otherwise carry
        // over to the next.
        CFakeExplorerDoc doc;
        const SExplorerAction action = InputDoubleClick(doc, c.data);
        EXPECT_EQ(action.kind, c.command ? SExplorerAction::Command : SExplorerAction::None) << c.data;
        EXPECT_EQ(action.id, c.command) << c.data;
        EXPECT_EQ(doc.direction, c.direction) << c.data;
        EXPECT_EQ(doc.selectionCleared, c.cleared) << c.data;
    }
}

TEST(OutputExplorer, TreeBeforeAndAfterTheAnalysis)
{
    auto example = Examples::StationBox();
    CFakeExplorerDoc doc;
    doc.data = example.data;
    CExplorerTree tree(EExplorer::Output);
    tree.SetDocument(&doc);
    const std::string before = Dump(tree);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // dump starts with this text.
    EXPECT_EQ(before.rfind(
                  "Text\n  All Input Data & Results\n  Input\n    All Input Data\n    Titles/Problem Type\n"
                  "    History\n",
                  0),
              0u)
        << before;
    EXPECT_NE(before.find("\nGraphics\n  Plan\n  3D\n"), std::string::npos) << before;
    EXPECT_EQ(before.find("\n  Results\n"), std::string::npos) << before;
    EXPECT_EQ(before.find("Charts"), std::string::npos) << before;
    EXPECT_EQ(tree.Node(tree.NodeOfCode(99)).image, kImageLeafData);
    EXPECT_EQ(tree.Node(tree.NodeOfCode(36)).image, kImageLeaf);

    // Codes outside the tree (captions of the chart-export tree) are not its leaves.
    EXPECT_EQ(tree.RefreshItem(20).kind, CExplorerTree::SRefresh::Nothing);
    Solve(doc.data);
    // Solving changes the model only; this refresh code rebuilds the tree, which is what brings in
    // Results and Charts.
    EXPECT_EQ(tree.RefreshItem(34).kind, CExplorerTree::SRefresh::Rebuilt);
    const std::string after = Dump(tree);
    EXPECT_NE(after.find("  Results\n    All Results\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\nCharts\n"), std::string::npos) << after;
    const int building = tree.NodeOfCode(107);
    ASSERT_GE(building, 0) << after;
    EXPECT_EQ(tree.Node(building).image, kImageLeafSpecial);
    EXPECT_FALSE(tree.Node(building).Disabled());
    EXPECT_EQ(tree.Node(tree.Node(building).parent).text, "Specific Buildings");
    EXPECT_EQ(tree.Node(tree.Node(tree.Node(building).parent).parent).text, "Charts");
    // Charts are inert while a run owns the results.
    doc.running = true;
    // The node index found above is used again after this call, so refreshing an existing leaf has
    // to leave the nodes in place.
    tree.RefreshItem(107);
    EXPECT_TRUE(tree.Node(building).Disabled());
    EXPECT_EQ(OutputDoubleClick(&doc, tree.Node(building).data).kind, SExplorerAction::None);
    // A leaf not yet refreshed since the run began is still refused.
    EXPECT_EQ(OutputDoubleClick(&doc, 107), SExplorerAction{});
    doc.running = false;
    // Passing the plain code leaves out the leaf's disabled bit, so the document's state alone
    // decides: accepted once the run is over, refused after the results are deleted.
    EXPECT_EQ(OutputDoubleClick(&doc, 107), (SExplorerAction{SExplorerAction::Chart, 107}));
    doc.data.DeleteResults();
    EXPECT_EQ(OutputDoubleClick(&doc, 107), SExplorerAction{});
}

TEST(OutputExplorer, ChartLeavesNeedRecordsResultsAndNoRun)
{
    auto example = Examples::StationBox();
    GroundelData& d = example.data;
    EXPECT_TRUE(ExplorerLeafEnabled(EExplorer::Output, d, false, 36));
    EXPECT_FALSE(ExplorerLeafEnabled(EExplorer::Output, d, false, 107)); // no results yet
    EXPECT_FALSE(ExplorerLeafEnabled(EExplorer::Output, d, false, 146));
    Solve(d);
    EXPECT_EQ(ExplorerLeafEnabled(EExplorer::Output, d, false, 107), d.NumSpecificBuildings() > 0);
    EXPECT_EQ(ExplorerLeafEnabled(EExplorer::Output, d, false, 146),
              d.NumRailTracks() > 0 && d.RailDamageResultsExist(-1, -1));
    EXPECT_FALSE(ExplorerLeafEnabled(EExplorer::Output, d, true, 107));
    // A run shuts charts but not code 98, a view that opens without results.
    EXPECT_TRUE(ExplorerLeafEnabled(EExplorer::Output, d, true, 98));
    d.DeleteSpecificBuilding(1, d.NumSpecificBuildings());
    EXPECT_FALSE(ExplorerLeafEnabled(EExplorer::Output, d, false, 107));
}

// Codes 38 and 51 lead to the input report and 54 and 96 to the results report, each with its code
// stored in the document. Code 37 is stored although no command follows, and 98 and 99 send a
// command without storing anything.
TEST(OutputExplorer, DoubleClickRoutesAndAsksBeforeALongReport)
{
    struct Case
    {
        unsigned data;
        SExplorerAction action;
        int outputCode;
    } cases[] = {
        {38, {SExplorerAction::Command, 31775}, 38},
        {51, {SExplorerAction::Command, 31775}, 51},
        {54, {SExplorerAction::Command, 3899}, 54},
        {96, {SExplorerAction::Command, 3899}, 96},
        {98, {SExplorerAction::Command, 31777}, -1},
        {99, {SExplorerAction::Command, 31809}, -1},
        {103, {}, -1},
        {149, {}, -1}, // no results: charts stay shut
        {37, {}, 37},
        {157, {}, -1},
        {0x80000000u | 107, {}, -1},
    };
    for (const Case& c : cases)
    {
        CFakeExplorerDoc doc;
        EXPECT_EQ(OutputDoubleClick(&doc, c.data), c.action) << c.data;
        EXPECT_EQ(doc.outputCode, c.outputCode) << c.data;
        // The pending selection is cleared once in each case, refused clicks included.
        EXPECT_EQ(doc.selectionCleared, 1) << c.data;
        EXPECT_TRUE(doc.rowsAsked.empty());
    }
    EXPECT_EQ(OutputDoubleClick(nullptr, 36), SExplorerAction{});

    // Everything, or all results: the question comes only beyond 2000 rows.
    CScriptedPrompts script;
    // From here to the end of the test the script answers the prompts, so an answer is queued
    // before each click that asks.
    CPromptScope scope(script);
    for (int code : {36, 53})
    {
        CFakeExplorerDoc doc;
        // 2000 is the last count that raises no question; 2001 is the first that does.
        doc.rows = 2000;
        EXPECT_EQ(OutputDoubleClick(&doc, static_cast<unsigned>(code)),
                  (SExplorerAction{SExplorerAction::Command, 3899}));
        EXPECT_EQ(doc.rowsAsked, std::vector<int>{code});
        EXPECT_TRUE(script.Records().empty());
        doc.rows = 2001;
        script.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        EXPECT_EQ(OutputDoubleClick(&doc, static_cast<unsigned>(code)), SExplorerAction{});
        EXPECT_EQ(doc.outputCode, code); // stored before the question, as the report expects
        script.QueueAnswer(Tarvex::TvWin::kAnswerYes);
        EXPECT_EQ(OutputDoubleClick(&doc, static_cast<unsigned>(code)),
                  (SExplorerAction{SExplorerAction::Command, 3899}));
        ASSERT_EQ(script.Records().size(), 2u);
        EXPECT_EQ(script.Records()[0].text, kLongTextOutputQuestion);
        EXPECT_EQ(script.Records()[0].style, Tarvex::TvWin::kYesNo | Tarvex::TvWin::kIconWarning);
        // Empties the records for code 53, whose first click is checked to leave none.
        script.Clear();
    }
}

TEST(OutputExplorer, EveryChartCodeHasItsViewAndTitle)
{
    int charts = 0;
    for (int code = 101; code <= 149; ++code)
    {
        // An empty class name means no chart. Three separate lookups must agree on it for each
        // code, so a chart known to only one of them fails here.
        const bool chart = !ChartViewClass(code).empty();
        charts += chart ? 1 : 0;
        EXPECT_EQ(chart, ChartViewTitleId(code) != 471) << code;
        EXPECT_EQ(chart, !OutputItemTitle(code).empty()) << code;
    }
    EXPECT_EQ(charts, 40);
    EXPECT_EQ(ChartViewClass(124), "CViewSpecificUtilityCurvatureChart");
    EXPECT_EQ(ChartViewClass(136), "CViewGenericUtilityByUtilityDisplacementChart");
    EXPECT_EQ(OutputItemTitleId(123), 22u);
    EXPECT_EQ(OutputItemTitle(72), "Max. Tens. Strain by Transect & L/H");
    EXPECT_EQ(OutputItemTitleId(52), 0u);
}

TEST(TreeExpansionMenu, EntriesFollowTheTreeAndTheNodeUnderThePointer)
{
    using Node = std::optional<STreeNodeState>;
    // Parents holds whether each parent node is expanded: expanding all needs one that is closed,
    // collapsing all one that is open, so {true, false} enables both and an empty list neither.
    // For the node, the first flag says whether it can be expanded and the second whether it is;
    // with {false, false}, or with no node, both item entries are off.
    struct Case
    {
        std::vector<bool> parents;
        Node node;
        STreeExpansionMenu menu; // expand all, expand item, collapse all, collapse item
    } cases[] = {
        {{true, true}, Node{{true, true}}, {false, false, true, true}},
        {{false, false}, Node{{true, false}}, {true, true, false, false}},
        {{true, false}, Node{{false, false}}, {true, false, true, false}},
        {{true, false}, std::nullopt, {true, false, true, false}},
        {{}, std::nullopt, {false, false, false, false}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const STreeExpansionMenu m = TreeExpansionMenuState(cases[i].parents, cases[i].node);
        EXPECT_EQ(m.expandAll, cases[i].menu.expandAll) << i;
        EXPECT_EQ(m.expandItem, cases[i].menu.expandItem) << i;
        EXPECT_EQ(m.collapseAll, cases[i].menu.collapseAll) << i;
        EXPECT_EQ(m.collapseItem, cases[i].menu.collapseItem) << i;
    }
    EXPECT_STREQ(TreeExpansionMenuEntries()[1].text, "E&xpand Item");
    EXPECT_EQ(TreeExpansionMenuEntries()[3].command, 33338);
}

TEST(ExplorerPictures, FourBitColoursOnADisplayOf256ColoursOrFewer)
{
    EXPECT_FALSE(IsHighColourDepth(4));
    EXPECT_FALSE(IsHighColourDepth(8));
    EXPECT_TRUE(IsHighColourDepth(16));
    EXPECT_TRUE(IsHighColourDepth(24));
    struct SCase
    {
        std::array<unsigned char, 3> in, out;
    };
    // The expected values agree with the smallest squared RGB distance. For 30, 90, 200 the
    // distance to 0, 128, 128 is 900 + 1444 + 5184 = 7528, while pure blue, 0, 0, 255, lies at 900
    // + 8100 + 3025 = 12025.
    const SCase cases[] = {
        {{255, 0, 255}, {255, 0, 255}},  // the transparent colour stays transparent
        {{230, 180, 60}, {255, 255, 0}}, // the folder's yellow
        {{150, 110, 30}, {128, 128, 0}}, // its dark edge
        {{110, 110, 110}, {128, 128, 128}}, {{200, 200, 200}, {192, 192, 192}},
        {{30, 90, 200}, {0, 128, 128}},     {{0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255}, {255, 255, 255}},
    };
    std::vector<unsigned char> pixels;
    for (const SCase& c : cases)
    {
        EXPECT_EQ(NearestFourBitColour(c.in[0], c.in[1], c.in[2]), c.out)
            << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
        pixels.insert(pixels.end(), c.in.begin(), c.in.end());
    }
    // The second argument counts pixels, not bytes: 8 here for a buffer of 24 bytes. The buffer is
    // changed in place.
    ReduceToFourBitColours(pixels.data(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        // Byte 3i + 1 is the middle component, green; for the second pixel that is byte 4,
        // expected to turn from 180 to 255.
        EXPECT_EQ(pixels[3 * i + 1], cases[i].out[1]);
    }
}

// ---- the output items

namespace
{

// Returns a reference so that separate calls can name the same container; the solved tunnels test
// takes its begin and end from different calls.
const std::vector<std::pair<std::string, GroundelData>>& Models()
{
    return GroundelTest::ExplorerModels();
}

// The picture each kind of view is expected to have in the tree. Reports, and rows without a view,
// fall to the default and get the plain leaf.
int ImageOfView(EOutputView view)
{
    switch (view)
    {
    case EOutputView::kPlan:
    case EOutputView::k3D:
        return kImageLeafData;
    case EOutputView::kChart:
        return kImageLeafSpecial;
    default:
        return kImageLeaf;
    }
}

} // namespace

TEST(OutputItems, OneRowACodeInCodeOrder)
{
    const auto& rows = OutputItems();
    ASSERT_FALSE(rows.empty());
    // Comparing neighbours with a strict less-than proves both the order and that no code occurs
    // twice.
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        EXPECT_LT(rows[i - 1].code, rows[i].code) << rows[i].code;
    }
    for (const SOutputItem& row : rows)
    {
        // Compares addresses: the lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(FindOutputItem(row.code), &row) << row.code;
    }
    for (int code : {-1, 0, 37, 52, 101, 150, 152})
    {
        EXPECT_EQ(FindOutputItem(code), nullptr) << code;
    }
}

// Each kind of row carries what its view needs, and the answers built on the rows agree.
TEST(OutputItems, RowsCarryWhatTheirViewNeeds)
{
    std::set<unsigned> chartTitles;
    int charts = 0;
    for (const SOutputItem& row : OutputItems())
    {
        const bool chart = row.view == EOutputView::kChart;
        const bool report = row.view == EOutputView::kReportResults || row.view == EOutputView::kReportInput;
        charts += chart ? 1 : 0;
        // The string is tested by its first character, so a row without a view class has to hold
        // an empty string and not null.
        EXPECT_EQ(chart, *row.viewClass != '\0') << row.code;
        EXPECT_EQ(chart, row.chartTitleId != 0) << row.code;
        EXPECT_EQ(row.view != EOutputView::kNoView, row.available != nullptr) << row.code;
        EXPECT_EQ(row.view != EOutputView::kNoView, row.helpTopic != 0) << row.code;
        EXPECT_EQ(std::string(row.title).empty(), row.titleId == 0) << row.code;
        // Equality works both ways: a report outside the text section range fails, and so does any
        // other view inside it.
        EXPECT_EQ(report, row.code >= Output::kFirstTextSection && row.code <= Output::kLastTextSection)
            << row.code;
        if (row.section)
        {
            EXPECT_TRUE(report) << row.code;
        }
        if (chart)
        {
            // insert reports false for a value already present, so two charts sharing a title
            // identifier fail here.
            EXPECT_TRUE(chartTitles.insert(row.chartTitleId).second) << row.code;
            EXPECT_EQ(ChartViewTitle(ChartViewTitleId(row.code)), row.chartTitle) << row.code;
            EXPECT_EQ(ChartViewClass(row.code), row.viewClass) << row.code;
        }
        EXPECT_EQ(OutputItemView(row.code), row.view) << row.code;
        EXPECT_EQ(OutputItemTitle(row.code), row.title) << row.code;
    }
    EXPECT_EQ(charts, 40);

    struct Case
    {
        int code;
        EOutputView view;
        int helpTopic;
    } cases[] = {
        {Output::kAllInputAndResults, EOutputView::kReportResults, 176},
        {Output::kAllInput, EOutputView::kReportInput, 176},
        {Output::kWarningsAndErrors, EOutputView::kReportInput, 176},
        {Output::kRailLongTwistResults, EOutputView::kReportResults, 176},
        {Output::kPlan, EOutputView::kPlan, 173},
        {Output::k3D, EOutputView::k3D, 10},
        {Output::kCharts, EOutputView::kNoView, 0},
        {Output::kSpecificBuildingsFamily, EOutputView::kNoView, 0},
        {Output::kDisplacementLineChart, EOutputView::kChart, 188},
        {Output::kRailLongTwistChart, EOutputView::kChart, 188},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(FindOutputItem(c.code), nullptr) << c.code;
        EXPECT_EQ(FindOutputItem(c.code)->view, c.view) << c.code;
        EXPECT_EQ(FindOutputItem(c.code)->helpTopic, c.helpTopic) << c.code;
    }
    // Between the sections, a code without a row opens the part of the report it lies in.
    EXPECT_EQ(OutputItemView(37), EOutputView::kNoView);
    EXPECT_EQ(OutputItemView(52), EOutputView::kNoView);
    EXPECT_EQ(OutputItemView(54), EOutputView::kReportResults);
    EXPECT_EQ(OutputItemView(97), EOutputView::kNoView);
    EXPECT_EQ(OutputItemView(106), EOutputView::kNoView);
}

// Every leaf the output explorer shows for any of the models is a row's, with the row's
// caption and picture, and takes double-clicks; and every row with a caption that applies to a model is a leaf of it.
TEST(OutputItems, EveryLeafOfTheOutputExplorerHasItsRow)
{
    std::set<int> shown;
    for (const auto& [name, data] : Models())
    {
        CFakeExplorerDoc doc;
        doc.data = data;
        CExplorerTree tree(EExplorer::Output);
        tree.SetDocument(&doc);
        std::set<int> leaves;
        for (const SExplorerNode& node : tree.Nodes())
        {
            if (node.IsGroup())
            {
                continue;
            }
            // The disabled bit is masked off to get back the bare item code.
            const int code = static_cast<int>(node.data & ~kExplorerDisabledBit);
            EXPECT_TRUE(leaves.insert(code).second) << name << " " << code;
            const SOutputItem* row = FindOutputItem(code);
            ASSERT_NE(row, nullptr) << name << " " << code;
            // Tests for a prefix, so a leaf's text may continue after the caption, as it would
            // with a count.
            EXPECT_EQ(node.text.rfind(row->title, 0), 0u) << name << " " << code;
            EXPECT_EQ(node.image, ImageOfView(row->view)) << name << " " << code;
            // A leaf that shows opens, but a chart's not during a run.
            EXPECT_FALSE(node.Disabled()) << name << " " << code;
            // Asks with the running flag set, so charts alone are expected to shut.
            EXPECT_EQ(ExplorerLeafEnabled(EExplorer::Output, data, true, code), row->view != EOutputView::kChart)
                << name << " " << code;
        }
        for (const SOutputItem& row : OutputItems())
        {
            const bool inTree = row.code >= FirstExplorerCode(EExplorer::Output) &&
                                row.code <= LastExplorerCode(EExplorer::Output) && *row.title != '\0';
            // Checks both directions at once: a leaf whose row is unavailable fails, and so does
            // an available row in the tree's range that has a caption but no leaf.
            EXPECT_EQ(leaves.count(row.code) == 1, inTree && IsItemAvailable(data, row.code))
                << name << " " << row.code;
        }
        shown.insert(leaves.begin(), leaves.end());
    }
    // The samples reach far into the table: every text section, both views, most charts.
    EXPECT_GE(shown.size(), 60u);
}

// The whole output tree of the solved tunnels sample, as the explorer showed it before its
// items became rows: the groups, the captions and their order.
TEST(OutputItems, TheSolvedTunnelsSampleShowsTheTreeItAlwaysShowed)
{
    const auto solved = std::find_if(Models().begin(), Models().end(),
                                     [](const auto& model) { return model.first == "twin-tunnels solved"; });
    ASSERT_NE(solved, Models().end());
    CFakeExplorerDoc doc;
    doc.data = solved->second;
    CExplorerTree tree(EExplorer::Output);
    tree.SetDocument(&doc);
    // The raw string starts directly after the opening bracket and ends with a line break, as Dump
    // does, and its spaces count. Generic Utilities shows no Rotation or Pullout here although
    // Specific Utilities does, so the absent lines are part of the expectation.
    EXPECT_EQ(Dump(tree), R"(Text
  All Input Data & Results
  Input
    All Input Data
    Titles/Problem Type
    History
    Polylines
    Displacement Data
    Tunnels
    Building Damage Assessment
    Utility Damage Assessment
    Rail Damage Assessment
    Stages
    Warnings & Errors
  Results
    All Results
    Displacements
      Points
      Lines
      Polylines
      Grids
    Buildings
      Specific
        Horizontal Displacements
        Vertical Displacements
        Detail
        Summary by Sub-building
        Summary by Building
      Generic
        Transects
        Horizontal Displacements
        Vertical Displacements
        Detail
        Max. Tens. Strain by Transect & L/H
        Max. Tens. Strain by Transect
    Utilities
      Specific
        Coordinates & Displacements
        Pullouts & Rotations
        Strains
        Maximum Values
      Generic
        Strains
    Rail Tracks
      Cant
        Displacements
        Results
      Twist (short base)
        Displacements
        Results
      Twist (long base)
        Displacements
        Results
Graphics
  Plan
  3D
Charts
  Displacement Data
    Displacement Lines
    Displacement Polylines
    Any Location - All Stages
  Specific Buildings
    Displacement
    Building Damage Interaction
  Generic Buildings
    by Transect
      Displacement
      Building Damage Interaction
    by Building
      Displacement
      Max. Tensile Strain
  Specific Utilities
    Displacement
    Rotation
    Pullout
    Axial Strain
    Flexural Strain
    Combined Strain
    All Strains
    Radius of Curvature
    Curvature
  Generic Utilities
    by Transect
      Displacement
      Axial Strain
      Flexural Strain
      Combined Strain
      All Strains
      Radius of Curvature
      Curvature
    by Utility
      Displacement
      Axial Strain
      Flexural Strain
      Combined Strain
      All Strains
      Radius of Curvature
      Curvature
  Rail Tracks
    Vertical Displacement
    Cant
    Twist (short base)
    Twist (long base)
)");
}

// A view opens through the main frame's command for it, and the item's help topic is that
// command's: the two tables cannot drift apart unnoticed.
TEST(OutputItems, ViewsOpenThroughTheirCommandsWithTheirHelpTopics)
{
    // kAllInputAndResults and kPointResults share one command, so both rows must have the same
    // help topic.
    struct Case
    {
        int code;
        int command;
    } cases[] = {
        {Output::kAllInputAndResults, Cmd::kTextOutputResults},
        {Output::kPointResults, Cmd::kTextOutputResults},
        {Output::kAllInput, Cmd::kTextOutputInput},
        {Output::kPlan, Cmd::kViewPlan},
        {Output::k3D, Cmd::kView3DGraphics},
    };
    for (const Case& c : cases)
    {
        // A new fake document reports 0 rows, so the question about long reports does not arise
        // for kAllInputAndResults.
        CFakeExplorerDoc doc;
        EXPECT_EQ(OutputDoubleClick(&doc, static_cast<unsigned>(c.code)),
                  (SExplorerAction{SExplorerAction::Command, c.command}))
            << c.code;
        const SCommand* command = FindCommand(c.command);
        ASSERT_NE(command, nullptr) << c.code;
        EXPECT_EQ(FindOutputItem(c.code)->helpTopic, command->helpTopic) << c.code;
    }
}
