/*
 * Builds the explorer trees from item codes and turns a double-click on a node into an action.
 * SetDocument and RefreshItem drive BuildTree, which walks a code range, opens groups from the
 * ExplorerGroups table and inserts a leaf for each available code that has a caption. Nodes refer
 * to each other by index into m_nodes, and m_items finds the leaf of a code. Each leaf's data
 * holds its code plus a disabled bit, which the double-click functions read back to choose a
 * command or chart. Changes inside the shown document reach the tree through RefreshItem.
 */
#include "groundel/core/outputs/Explorers.h"

#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/ids/Commands.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel
{

namespace
{
// The main frame's commands that open an output item's view.
constexpr int kOpenResultsReportCommand = Cmd::kTextOutputResults;
constexpr int kOpenInputReportCommand = Cmd::kTextOutputInput;
constexpr int kOpenPlanCommand = Cmd::kViewPlan;
constexpr int kOpen3DCommand = Cmd::kView3DGraphics;

// Both ends belong to the range.
bool InRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

// Whether an output leaf takes double-clicks: its item applies to the model (a chart's rule
// asks for the results it draws), and no chart opens while a run owns the results. The
// tree's mark and the double-click both ask this.
bool OutputLeafEnabled(const GroundelData& data, bool running, int code)
{
    return IsItemAvailable(data, code) && !(running && OutputItemView(code) == EOutputView::kChart);
}
} // namespace

// BuildTree reads this table with one forward cursor, so an outer group must come before the
// groups inside it and the first codes must not go back. In the input table 19 to 23 comes first,
// then 20 to 21 and 22 to 23, which become its children.
const std::vector<SExplorerGroup>& ExplorerGroups(EExplorer explorer)
{
    static const std::vector<SExplorerGroup> input{
        {367, "Displacement Data", 6, 9},
        {355, "Embedded Wall Excavations", 14, 18},
        {321, "Ground Movement Curves", 17, 18},
        {358, "Building Damage Assessment", 19, 23},
        {146, "Specific", 20, 21},
        {133, "Generic", 22, 23},
        {66, "Utility Damage Assessment", 24, 28},
        {83, "Rail Damage Assessment", 29, 30},
        {293, "Stages", 31, 32},
    };
    // Converted from the output groups once, on the first call, so the returned reference stays
    // valid and the order of OutputGroups carries over.
    static const std::vector<SExplorerGroup> output = []
    {
        std::vector<SExplorerGroup> groups;
        for (const SOutputGroup& g : OutputGroups())
            groups.push_back({g.captionId, g.caption, g.first, g.last});
        return groups;
    }();
    return explorer == EExplorer::Input ? input : output;
}

int FirstExplorerCode(EExplorer explorer)
{
    return explorer == EExplorer::Input ? 1 : 35;
}

int LastExplorerCode(EExplorer explorer)
{
    return explorer == EExplorer::Input ? 33 : 149;
}

unsigned OutputItemTitleId(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    return row ? row->titleId : 0u;
}

std::string OutputItemTitle(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    return row ? std::string(row->title) : std::string();
}

std::string ExplorerItemCaption(EExplorer explorer, int code)
{
    if (explorer == EExplorer::Output)
    {
        return OutputItemTitle(code);
    }
    // The range check comes before the cast, so only codes from 1 up to the graphical input reach
    // TitleID. An empty caption makes BuildTree leave the item out.
    if (code < 1 || code > GroundelData::MOD_GRAPHICAL_INPUT)
    {
        return {};
    }
    const unsigned id = GroundelData::TitleID(static_cast<GroundelData::EModuleID>(code));
    return id == 0 ? std::string() : ServeString(id);
}

// For the input explorer this looks only at the run and not at the data; UpdateItemState tests
// first whether the item applies.
bool ExplorerLeafEnabled(EExplorer explorer, const GroundelData& data, bool analysisRunning, int code)
{
    if (explorer == EExplorer::Input)
    {
        // Units and the excavations would change what the running solver reads.
        const bool lockedWhileRunning = code == 2 || code == 14 || code == 15;
        return !(lockedWhileRunning && analysisRunning);
    }
    return OutputLeafEnabled(data, analysisRunning, code);
}

// ---- the tree

bool CExplorerTree::SetDocument(IExplorerDocument* doc)
{
    // Setting the same document again leaves the nodes alone, so indices held by a caller stay
    // valid.
    if (doc == m_doc)
    {
        return false;
    }
    // The pointer must be set before the build, because BuildTree and its helpers read the data
    // through m_doc without a null check.
    m_doc = doc;
    Clear();
    if (m_doc)
    {
        std::size_t group = 0;
        BuildTree(group, -1, FirstExplorerCode(m_explorer), LastExplorerCode(m_explorer));
    }
    return true;
}

// Some of these codes name no leaf of the tree they rebuild: 0 lies outside the input range 1 to
// 33, and 34 and 152 lie outside the output range 35 to 149.
bool CExplorerTree::IsRebuildCode(EExplorer explorer, int code)
{
    if (explorer == EExplorer::Input)
    {
        return code == 0 || code == 3 || code == 21 || code == 23;
    }
    return code == 21 || code == 23 || code == 34 || code == 152;
}

CExplorerTree::SRefresh CExplorerTree::RefreshItem(int code)
{
    if (!m_doc)
    {
        return {};
    }
    const GroundelData& data = m_doc->Data();
    // A leaf that came or went with this change cannot be patched in place: a tree that kept
    // a stale leaf, or lacked a new one, would hide part of the model from the user.
    const bool wantsLeaf = InRange(code, FirstExplorerCode(m_explorer), LastExplorerCode(m_explorer)) &&
                           IsItemAvailable(data, code) && !ExplorerItemCaption(m_explorer, code).empty();
    // The tree is rebuilt when the leaf that should exist and the leaf that does exist disagree.
    // An item that has just become available gives true against false, and one that has just gone
    // gives false against true.
    if (IsRebuildCode(m_explorer, code) || wantsLeaf != HasLeaf(code))
    {
        // Opens the groups during this rebuild whatever the flag was before. It is false
        // afterwards, so a tree that SetDocument builds later starts with its groups closed.
        m_bExpandWhileBuilding = true;
        Clear();
        std::size_t group = 0;
        BuildTree(group, -1, FirstExplorerCode(m_explorer), LastExplorerCode(m_explorer));
        m_bExpandWhileBuilding = false;
        // Node indices taken before the rebuild no longer hold, so no single node is reported.
        return {SRefresh::Rebuilt, -1};
    }
    const int node = NodeOfCode(code);
    // The code has no leaf and should have none, so there is nothing to refresh.
    if (node < 0)
    {
        return {};
    }
    m_nodes[static_cast<std::size_t>(node)].text = LeafText(code);
    m_nodes[static_cast<std::size_t>(node)].image = LeafImage(code);
    UpdateItemState(code);
    return {SRefresh::Leaf, node};
}

int CExplorerTree::NodeOfCode(int code) const
{
    const auto found = m_items.find(code);
    return found == m_items.end() ? -1 : found->second;
}

bool CExplorerTree::HasLeaf(int code) const
{
    return m_items.count(code) != 0;
}

// The three containers are emptied together, because m_top and m_items hold indices into m_nodes.
void CExplorerTree::Clear()
{
    m_nodes.clear();
    m_top.clear();
    m_items.clear();
}

int CExplorerTree::Insert(int parent, std::string text, int image, unsigned data)
{
    const int node = static_cast<int>(m_nodes.size());
    SExplorerNode added;
    added.text = std::move(text);
    added.image = image;
    added.data = data;
    added.parent = parent;
    // The node goes in before the parent's child list is touched, since push_back may move the
    // whole vector and leave an earlier reference to that list dangling.
    m_nodes.push_back(std::move(added));
    (parent < 0 ? m_top : m_nodes[static_cast<std::size_t>(parent)].children).push_back(node);
    if (m_bExpandWhileBuilding)
    {
        // Marks the whole chain of ancestors, so the new node is visible at any depth.
        for (int up = parent; up >= 0; up = m_nodes[static_cast<std::size_t>(up)].parent)
        {
            m_nodes[static_cast<std::size_t>(up)].expanded = true;
        }
    }
    return node;
}

// Gives the node that follows lastPlaced among its own siblings, or the first child of parent when
// nothing has been placed yet; -1 means there is none. Once lastPlaced is set, parent plays no
// part.
int CExplorerTree::NextNode(int parent, int lastPlaced) const
{
    if (lastPlaced < 0)
    {
        const auto& first = parent < 0 ? m_top : m_nodes[static_cast<std::size_t>(parent)].children;
        return first.empty() ? -1 : first.front();
    }
    const int up = m_nodes[static_cast<std::size_t>(lastPlaced)].parent;
    const auto& siblings = up < 0 ? m_top : m_nodes[static_cast<std::size_t>(up)].children;
    const auto at = std::find(siblings.begin(), siblings.end(), lastPlaced);
    return at == siblings.end() || at + 1 == siblings.end() ? -1 : *(at + 1);
}

// A leaf with 3 records gets " (3)" after its caption; a count of zero or less adds nothing. Needs
// a document.
std::string CExplorerTree::LeafText(int code) const
{
    std::string text = ExplorerItemCaption(m_explorer, code);
    const int count = m_doc->Data().NumRecord(code);
    if (count > 0)
    {
        text += fmt::sprintf(" (%i)", count);
    }
    return text;
}

int CExplorerTree::LeafImage(int code) const
{
    if (m_explorer == EExplorer::Input)
    {
        // Tested first, so the graphical input keeps its special image whether or not it holds
        // data.
        if (code == GroundelData::MOD_GRAPHICAL_INPUT)
        {
            return kImageLeafSpecial;
        }
        return ItemHasData(m_doc->Data(), code) > 0 ? kImageLeafData : kImageLeaf;
    }
    switch (OutputItemView(code))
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

// Changes only the top bit, so the code below it survives: 85 is 0x55 and becomes 0x80000055 when
// disabled. A leaf whose item no longer applies keeps the state it had.
void CExplorerTree::UpdateItemState(int code)
{
    const int node = NodeOfCode(code);
    if (node < 0 || !IsItemAvailable(m_doc->Data(), code))
    {
        return;
    }
    unsigned& data = m_nodes[static_cast<std::size_t>(node)].data;
    if (ExplorerLeafEnabled(m_explorer, m_doc->Data(), m_doc->AnalysisRunning(), code))
    {
        data &= ~kExplorerDisabledBit;
    }
    else
    {
        data |= kExplorerDisabledBit;
    }
}

// Places the codes first to last under parent. The cursor group is shared by all levels of the
// recursion, so each group is opened once, by the level that reaches its first code.
void CExplorerTree::BuildTree(std::size_t& group, int parent, int first, int last)
{
    const auto& groups = ExplorerGroups(m_explorer);
    int lastPlaced = -1;
    for (int c = first; c <= last; ++c)
    {
        if (group < groups.size() && c == groups[group].first)
        {
            const SExplorerGroup& g = groups[group];
            const int next = NextNode(parent, lastPlaced);
            const bool reuse = next >= 0 && m_nodes[static_cast<std::size_t>(next)].text == g.caption;
            // The group marker 157 lies outside both leaf ranges, so a group's data cannot be
            // mistaken for a leaf's code.
            const int node = reuse ? next : Insert(parent, g.caption, kImageGroupClosed, kExplorerGroupData);
            // The cursor must move on before the recursion, which starts at the same code and
            // would otherwise open the same group without end.
            ++group;
            BuildTree(group, node, c, g.last);
            // A group with no available item is taken out again, but only if this call inserted
            // it.
            if (!reuse && m_nodes[static_cast<std::size_t>(node)].children.empty())
            {
                // Nothing was placed since the node went in, so it is the last one.
                auto& siblings = parent < 0 ? m_top : m_nodes[static_cast<std::size_t>(parent)].children;
                siblings.pop_back();
                m_nodes.pop_back();
            }
            else
            {
                lastPlaced = node;
            }
            --c; // the same code again: now a leaf of the group, unless another group starts there
            continue;
        }
        if (!IsItemAvailable(m_doc->Data(), c))
        {
            continue;
        }
        // After the nested call has built group 6 to 9, the outer loop walks 6, 7, 8 and 9 again.
        // It finds their leaves here and only moves lastPlaced on; without this test each would
        // appear a second time outside its group.
        if (const int known = NodeOfCode(c); known >= 0)
        {
            lastPlaced = known;
        }
        else
        {
            const std::string caption = ExplorerItemCaption(m_explorer, c);
            if (caption.empty())
            {
                continue;
            }
            lastPlaced = Insert(parent, LeafText(c), LeafImage(c), static_cast<unsigned>(c));
            m_items.emplace(c, lastPlaced);
        }
        // Must follow the entry into m_items, through which the leaf is looked up.
        UpdateItemState(c);
    }
}

// ---- double-clicks

int InputItemCommand(int code)
{
    // Code 16 has no entry and gives 0, as does the group marker 157.
    static const std::map<int, int> commands{
        {1, Cmd::kDataTitles},
        {2, Cmd::kDataUnits},
        {3, Cmd::kDataSpecification},
        {4, Cmd::kDataPolylines},
        {5, Cmd::kDataDisplacementData},
        {6, Cmd::kDataDisplacementPoints},
        {7, Cmd::kDataDisplacementLines},
        {8, Cmd::kDataDisplacementPolylines},
        {9, Cmd::kDataDisplacementGrids},
        {10, Cmd::kDataImportedDisplacements},
        {11, Cmd::kDataBackgroundData},
        {12, Cmd::kDataTunnels},
        {13, Cmd::kDataMines},
        {14, Cmd::kDataPolygonalExcavations},
        {15, Cmd::kDataCircularExcavations},
        {17, Cmd::kDataGMCurves},
        {18, Cmd::kDataGMCurves},
        {19, Cmd::kDataDamageCategoryStrains},
        {20, Cmd::kDataSpecificBuildings},
        {21, Cmd::kDataSpecificBuildingSegmentCombinations},
        {22, Cmd::kDataGenericBuildings},
        {23, Cmd::kDataGenericBuildingSegmentCombinations},
        {24, Cmd::kDataUtilityDimensions},
        {25, Cmd::kDataAcceptanceCriteria},
        {26, Cmd::kUtilityStrainOptions},
        {27, Cmd::kDataSpecificUtilities},
        {28, Cmd::kDataGenericUtilities},
        {29, Cmd::kDataRailAcceptanceCriteria},
        {30, Cmd::kDataRailTracks},
        {31, Cmd::kDataStages},
        {32, Cmd::kDataStageProperties},
        {33, Cmd::kView3DGraphics},
    };
    const auto found = commands.find(code);
    return found == commands.end() ? 0 : found->second;
}

SExplorerAction InputDoubleClick(IExplorerDocument& doc, unsigned itemData)
{
    // A disabled leaf carries the top bit and so matches no code.
    const int code = itemData <= 0xFFFFu ? static_cast<int>(itemData) : 0;
    const int command = InputItemCommand(code);
    if (command == 0)
    {
        return {};
    }
    // The request is stored before the command is returned, so it is in place when the window
    // opens. Codes 17 and 18 send the same command, and only the direction set here tells them
    // apart.
    switch (code)
    {
    case GroundelData::MOD_HORIZONTAL_GM_CURVES:
        doc.SetGMCurveDirection(0);
        break;
    case GroundelData::MOD_VERTICAL_GM_CURVES:
        doc.SetGMCurveDirection(1);
        break;
    case GroundelData::MOD_SPECIFIC_BUILDING_SEGMENT_COMBINATIONS:
    case GroundelData::MOD_GENERIC_BUILDING_SEGMENT_COMBINATIONS:
        doc.ClearPendingChartSelection();
        break;
    default:
        break;
    }
    return {SExplorerAction::Command, command};
}

SExplorerAction OutputDoubleClick(IExplorerDocument* doc, unsigned itemData)
{
    if (!doc)
    {
        return {};
    }
    // Cleared first, so an old selection is dropped even if nothing opens in the end.
    doc->ClearPendingChartSelection();
    const int c = itemData <= 0xFFFFu ? static_cast<int>(itemData) : 0;
    if (InRange(c, Output::kFirstTextSection, Output::kLastTextSection))
    {
        doc->SetOutputCode(c);
    }
    // Rows are counted only for these two codes. Exactly 2000 rows pass without a question, 2001
    // bring it up, and any answer but Yes opens nothing. The output code stored above stays set.
    if ((c == Output::kAllInputAndResults || c == Output::kAllResults) &&
        doc->TextOutputRows(c) > kLongTextOutputRows &&
        Tarvex::TvWin::MessageBox(kLongTextOutputQuestion, Tarvex::TvWin::kYesNo | Tarvex::TvWin::kIconWarning) !=
            Tarvex::TvWin::kAnswerYes)
    {
        return {};
    }
    switch (OutputItemView(c))
    {
    case EOutputView::kReportResults:
        return {SExplorerAction::Command, kOpenResultsReportCommand};
    case EOutputView::kReportInput:
        return {SExplorerAction::Command, kOpenInputReportCommand};
    case EOutputView::kPlan:
        return {SExplorerAction::Command, kOpenPlanCommand};
    case EOutputView::k3D:
        return {SExplorerAction::Command, kOpen3DCommand};
    case EOutputView::kChart:
        // The leaf's mark may predate a run that started or results that went since: a chart
        // opened on results being rewritten would show, or read, half a solution.
        if (!OutputLeafEnabled(doc->Data(), doc->AnalysisRunning(), c))
        {
            return {};
        }
        // A chart returns its own item code instead of a menu command.
        return {SExplorerAction::Chart, c};
    case EOutputView::kNoView:
        break;
    }
    return {};
}

std::string_view ChartViewClass(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    return row ? std::string_view(row->viewClass) : std::string_view();
}

// ---- tree-expansion menu

const std::array<STreeMenuEntry, 4>& TreeExpansionMenuEntries()
{
    // The ampersand marks the access key; E, X, C and O differ, so each key picks one entry.
    static const std::array<STreeMenuEntry, 4> entries{{
        {kCmdTreeExpandAll, "&Expand All"},
        {kCmdTreeExpandItem, "E&xpand Item"},
        {kCmdTreeCollapseAll, "&Collapse All"},
        {kCmdTreeCollapseItem, "C&ollapse Item"},
    }};
    return entries;
}

// With one parent open and one closed both "all" entries are enabled; with no parents neither is.
STreeExpansionMenu TreeExpansionMenuState(const std::vector<bool>& parentsExpanded,
                                          std::optional<STreeNodeState> nodeUnderPoint)
{
    STreeExpansionMenu menu;
    menu.expandAll = std::find(parentsExpanded.begin(), parentsExpanded.end(), false) != parentsExpanded.end();
    menu.collapseAll = std::find(parentsExpanded.begin(), parentsExpanded.end(), true) != parentsExpanded.end();
    // Over empty space or a childless node both item entries stay disabled; otherwise exactly one
    // is enabled.
    if (nodeUnderPoint && nodeUnderPoint->hasChildren)
    {
        menu.expandItem = !nodeUnderPoint->expanded;
        menu.collapseItem = nodeUnderPoint->expanded;
    }
    return menu;
}

} // namespace Groundel
