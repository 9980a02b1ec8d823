#pragma once

// The input and output explorers without their windows: the tree of groups and items of one
// document with the record counts in the captions, the images and the enabled state of each
// leaf, what a refresh code does to the tree, and what a double-click on an item opens. The
// explorer windows mirror this tree into a tree control and send the commands it names.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GroundelData;

namespace Groundel
{

enum class EExplorer
{
    Input,
    Output
};

// What the explorers read of, and leave in, the document they show.
class IExplorerDocument
{
public:
    virtual ~IExplorerDocument() = default;
    virtual const GroundelData& Data() const = 0;
    virtual bool AnalysisRunning() const = 0;
    // Rows the text output of a section writes for the base stage and all elements.
    virtual int TextOutputRows(int code) const = 0;
    // The requests a double-click leaves for the window it opens.
    virtual void SetGMCurveDirection(int direction) = 0;
    virtual void ClearPendingChartSelection() = 0;
    virtual void SetOutputCode(int code) = 0;
};

inline constexpr unsigned kExplorerGroupData = 157;
// Set in a leaf's data while the leaf is disabled; such a leaf ignores double-clicks.
inline constexpr unsigned kExplorerDisabledBit = 0x80000000u;

// Images of the explorers' image lists.
enum EExplorerImage : int
{
    kImageGroupClosed = 0,
    kImageGroupOpen = 1,
    kImageLeaf = 2,       // input: no data; output: text section
    kImageLeafData = 3,   // input: holds data; output: plan and 3D views
    kImageLeafSpecial = 4 // input: graphical input; output: result charts
};

struct SExplorerGroup
{
    unsigned captionId;
    const char* caption;
    int first;
    int last;
};

const std::vector<SExplorerGroup>& ExplorerGroups(EExplorer explorer);
// Code range of a whole tree: 1-33 (input) or 35-149 (output).
int FirstExplorerCode(EExplorer explorer);
int LastExplorerCode(EExplorer explorer);

// Caption string of an output item code, 0 for a code without one; and its text.
unsigned OutputItemTitleId(int code);
std::string OutputItemTitle(int code);
// Caption of a leaf without its count: the module's title (input) or the output caption.
std::string ExplorerItemCaption(EExplorer explorer, int code);

inline constexpr int kLongTextOutputRows = 2000;
inline constexpr const char* kLongTextOutputQuestion =
    "To assemble and display the text output of all results may take many minutes. It may be more "
    "convenient to select individual results from other items in the Output Explorer.\n\nDo you wish to "
    "continue to display all results?";

struct SExplorerNode
{
    std::string text;
    int image = kImageLeaf;
    unsigned data = 0; // a leaf's code (with the disabled bit) or kExplorerGroupData
    int parent = -1;   // -1 for a top-level node
    std::vector<int> children;
    bool expanded = false; // opened while the tree was built
    bool IsGroup() const { return data == kExplorerGroupData; }
    bool Disabled() const { return !IsGroup() && (data & kExplorerDisabledBit) != 0; }
};

class CExplorerTree
{
public:
    explicit CExplorerTree(EExplorer explorer) : m_explorer(explorer) {}

    EExplorer Kind() const { return m_explorer; }
    // Follows the active document: another one empties the tree and builds it for that
    // document (null leaves it empty). False when the document is the one shown.
    bool SetDocument(IExplorerDocument* doc);
    IExplorerDocument* Document() const { return m_doc; }

    struct SRefresh
    {
        enum EKind
        {
            Nothing,
            Rebuilt,
            Leaf
        } kind = Nothing;
        int node = -1; // the refreshed leaf
    };
    // A rebuild code rebuilds the whole tree, expanded; any other code refreshes its leaf.
    SRefresh RefreshItem(int code);
    static bool IsRebuildCode(EExplorer explorer, int code);

    const std::vector<SExplorerNode>& Nodes() const { return m_nodes; }
    const SExplorerNode& Node(int node) const { return m_nodes.at(static_cast<std::size_t>(node)); }
    const std::vector<int>& TopNodes() const { return m_top; }
    // The leaf of a code, or -1.
    int NodeOfCode(int code) const;
    bool ExpandWhileBuilding() const { return m_bExpandWhileBuilding; }

private:
    void Clear();
    void BuildTree(std::size_t& group, int parent, int first, int last);
    int Insert(int parent, std::string text, int image, unsigned data);
    int NextNode(int parent, int lastPlaced) const;
    std::string LeafText(int code) const;
    int LeafImage(int code) const;
    void UpdateItemState(int code);
    bool HasLeaf(int code) const;

    EExplorer m_explorer;
    IExplorerDocument* m_doc = nullptr;
    std::vector<SExplorerNode> m_nodes;
    std::vector<int> m_top;
    std::map<int, int> m_items; // item code -> leaf
    bool m_bExpandWhileBuilding = true;
};

// Whether a leaf takes double-clicks (the disabled bit is clear): an input module unless a run
// would read what it changes; an output item that applies to the model, a chart not during a run.
bool ExplorerLeafEnabled(EExplorer explorer, const GroundelData& data, bool analysisRunning, int code);

// ---- double-clicks
struct SExplorerAction
{
    enum EKind
    {
        None,
        Command, // send `id` to the main frame as a menu command
        Chart    // open the result chart of code `id` on object 0
    } kind = None;
    int id = 0;
    bool operator==(const SExplorerAction&) const = default;
};

// The command an input item sends, 0 for none.
int InputItemCommand(int code);
// Applies the item's side effect to the document and names the command; nothing for group
// nodes and disabled leaves.
SExplorerAction InputDoubleClick(IExplorerDocument& doc, unsigned itemData);
// Clears the pending chart selection, stores a text section as the output code, asks before
// a long text output of everything, and names what opens.
SExplorerAction OutputDoubleClick(IExplorerDocument* doc, unsigned itemData);

// The chart view of a result-chart code: its view class (the template slot's view), or
// empty for a code with no chart.
std::string_view ChartViewClass(int code);

// ---- the tree-expansion menu 33326 that the explorers and the chart-export tree share
inline constexpr int kCmdTreeExpandAll = 33333;
inline constexpr int kCmdTreeExpandItem = 33337;
inline constexpr int kCmdTreeCollapseAll = 33334;
inline constexpr int kCmdTreeCollapseItem = 33338;

struct STreeMenuEntry
{
    int command;
    const char* text;
};
// The menu's entries in their order.
const std::array<STreeMenuEntry, 4>& TreeExpansionMenuEntries();

struct STreeNodeState
{
    bool hasChildren = false;
    bool expanded = false;
};
struct STreeExpansionMenu
{
    bool expandAll = false;
    bool expandItem = false;
    bool collapseAll = false;
    bool collapseItem = false;
};
// Which entries are enabled, from the states of every node with children and the node under
// the pointer (none over empty space).
STreeExpansionMenu TreeExpansionMenuState(const std::vector<bool>& parentsExpanded,
                                          std::optional<STreeNodeState> nodeUnderPoint);

} // namespace Groundel
