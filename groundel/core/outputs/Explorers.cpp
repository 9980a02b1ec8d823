#include "groundel/core/outputs/Explorers.h"

#include "groundel/core/outputs/Availability.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel
{

namespace
{
bool InRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

struct SOutputTitle
{
    unsigned id;
    const char* text;
};

const std::map<int, SOutputTitle>& OutputTitles()
{
    static const std::map<int, SOutputTitle> titles = [] {
        std::map<int, SOutputTitle> t;
        const auto add = [&t](std::initializer_list<int> codes, unsigned id, const char* text) {
            for (int code : codes)
            {
                t.emplace(code, SOutputTitle{id, text});
            }
        };
        add({20}, 216, "Specific Buildings");
        add({22}, 137, "Generic Buildings");
        add({27}, 153, "Specific Utilities");
        add({28}, 154, "Generic Utilities");
        add({35}, 1607, "Text");
        add({36}, 463, "All Input Data & Results");
        add({38}, 464, "All Input Data");
        add({39}, 3693, "Titles/Problem Type");
        add({40}, 4054, "History");
        add({41}, 127, "Polylines");
        add({42}, 367, "Displacement Data");
        add({43}, 3859, "Imported Displacements");
        add({44}, 3680, "Mines");
        add({45}, 3674, "Tunnels");
        add({46}, 239, "Excavations");
        add({47}, 358, "Building Damage Assessment");
        add({48}, 66, "Utility Damage Assessment");
        add({49}, 83, "Rail Damage Assessment");
        add({50}, 293, "Stages");
        add({51}, 38, "Warnings & Errors");
        add({53}, 465, "All Results");
        add({55}, 235, "Points");
        add({56}, 238, "Lines");
        add({57}, 127, "Polylines");
        add({58}, 236, "Grids");
        add({61, 69}, 4047, "Horizontal Displacements");
        add({62, 70}, 4048, "Vertical Displacements");
        add({63, 71}, 4049, "Detail");
        add({64}, 4050, "Summary by Sub-building");
        add({65}, 4051, "Summary by Building");
        add({66, 74}, 4053, "Combined Segments");
        add({68, 82}, 50, "Transects");
        add({72}, 4076, "Max. Tens. Strain by Transect & L/H");
        add({73}, 4077, "Max. Tens. Strain by Transect");
        add({77, 83}, 4045, "Coordinates & Displacements");
        add({78, 84}, 4043, "Pullouts & Rotations");
        add({79, 85}, 4044, "Strains");
        add({80}, 4046, "Maximum Values");
        add({89, 92, 95}, 244, "Displacements");
        add({90, 93, 96}, 250, "Results");
        add({98}, 307, "Plan");
        add({99}, 1618, "3D");
        add({100}, 1611, "Charts");
        add({103}, 1612, "Displacement Lines");
        add({104}, 428, "Displacement Polylines");
        add({105}, 462, "Any Location - All Stages");
        add({107, 111, 113, 116, 127, 136}, 1613, "Displacement");
        add({108, 112}, 1617, "Building Damage Interaction");
        add({114}, 4036, "Max. Tensile Strain");
        add({117, 128, 137}, 425, "Rotation");
        add({118, 129, 138}, 18, "Pullout");
        add({119, 130, 139}, 19, "Axial Strain");
        add({120, 131, 140}, 20, "Flexural Strain");
        add({121, 132, 141}, 1614, "Combined Strain");
        add({122, 133, 142}, 4069, "All Strains");
        add({123, 134, 143}, 22, "Radius of Curvature");
        add({124, 135, 144}, 3827, "Curvature");
        add({146}, 3835, "Vertical Displacement");
        add({147}, 453, "Cant");
        add({148}, 454, "Twist (short base)");
        add({149}, 455, "Twist (long base)");
        return t;
    }();
    return titles;
}

// Chart leaves that need records of their kind and results; rail charts need rail results.
bool OutputLeafEnabled(const GroundelData& data, bool running, int code)
{
    int records = -1;
    if (code == 103)
        records = data.NumDisplacementLines(false);
    else if (code == 104)
        records = data.NumDisplacementPolylines(false);
    else if (code == 105)
        records = data.NumDisplacementData(false);
    else if (InRange(code, 107, 108))
        records = data.NumSpecificBuildings();
    else if (InRange(code, 111, 114))
        records = data.NumGenericBuildings();
    else if (InRange(code, 116, 124))
        records = data.NumSpecificUtilities();
    else if (InRange(code, 127, 144))
        records = data.NumGenericUtilities();
    if (records >= 0)
    {
        return !running && records > 0 && data.ResultsExist(-1);
    }
    if (InRange(code, 146, 149))
    {
        return !running && data.NumRailTracks() > 0 && data.RailDamageResultsExist(-1, -1);
    }
    return true;
}
} // namespace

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
    static const std::vector<SExplorerGroup> output{
        {1607, "Text", 36, 96},
        {324, "Input", 38, 51},
        {250, "Results", 53, 96},
        {244, "Displacements", 55, 58},
        {359, "Buildings", 60, 74},
        {146, "Specific", 61, 66},
        {133, "Generic", 68, 74},
        {63, "Utilities", 76, 86},
        {146, "Specific", 77, 80},
        {133, "Generic", 82, 86},
        {448, "Rail Tracks", 88, 96},
        {453, "Cant", 89, 90},
        {454, "Twist (short base)", 92, 93},
        {455, "Twist (long base)", 95, 96},
        {1603, "Graphics", 98, 99},
        {1611, "Charts", 101, 149},
        {367, "Displacement Data", 103, 105},
        {216, "Specific Buildings", 107, 108},
        {137, "Generic Buildings", 110, 114},
        {4032, "by Transect", 111, 112},
        {4033, "by Building", 113, 114},
        {153, "Specific Utilities", 116, 124},
        {154, "Generic Utilities", 126, 144},
        {4034, "by Transect", 127, 135},
        {4035, "by Utility", 136, 144},
        {448, "Rail Tracks", 146, 149},
    };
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
    const auto found = OutputTitles().find(code);
    return found == OutputTitles().end() ? 0u : found->second.id;
}

std::string OutputItemTitle(int code)
{
    const auto found = OutputTitles().find(code);
    return found == OutputTitles().end() ? std::string() : std::string(found->second.text);
}

std::string ExplorerItemCaption(EExplorer explorer, int code)
{
    if (explorer == EExplorer::Output)
    {
        return OutputItemTitle(code);
    }
    if (code < 1 || code > GroundelData::MOD_GRAPHICAL_INPUT)
    {
        return {};
    }
    const unsigned id = GroundelData::TitleID(static_cast<GroundelData::EModuleID>(code));
    return id == 0 ? std::string() : ServeString(id);
}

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
    if (doc == m_doc)
    {
        return false;
    }
    m_doc = doc;
    Clear();
    if (m_doc)
    {
        std::size_t group = 0;
        BuildTree(group, -1, FirstExplorerCode(m_explorer), LastExplorerCode(m_explorer));
    }
    return true;
}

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
    if (IsRebuildCode(m_explorer, code) || wantsLeaf != HasLeaf(code))
    {
        m_bExpandWhileBuilding = true;
        Clear();
        std::size_t group = 0;
        BuildTree(group, -1, FirstExplorerCode(m_explorer), LastExplorerCode(m_explorer));
        m_bExpandWhileBuilding = false;
        return {SRefresh::Rebuilt, -1};
    }
    const int node = NodeOfCode(code);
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
    m_nodes.push_back(std::move(added));
    (parent < 0 ? m_top : m_nodes[static_cast<std::size_t>(parent)].children).push_back(node);
    if (m_bExpandWhileBuilding)
    {
        for (int up = parent; up >= 0; up = m_nodes[static_cast<std::size_t>(up)].parent)
        {
            m_nodes[static_cast<std::size_t>(up)].expanded = true;
        }
    }
    return node;
}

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
        if (code == GroundelData::MOD_GRAPHICAL_INPUT)
        {
            return kImageLeafSpecial;
        }
        return ItemHasData(m_doc->Data(), code) > 0 ? kImageLeafData : kImageLeaf;
    }
    if (code == 98 || code == 99)
    {
        return kImageLeafData;
    }
    return InRange(code, 101, 149) ? kImageLeafSpecial : kImageLeaf;
}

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
            const int node = reuse ? next : Insert(parent, g.caption, kImageGroupClosed, kExplorerGroupData);
            ++group;
            BuildTree(group, node, c, g.last);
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
        UpdateItemState(c);
    }
}

// ---- double-clicks

int InputItemCommand(int code)
{
    static const std::map<int, int> commands{
        {1, 31719},  {2, 31704},  {3, 31764},  {4, 31690},  {5, 31762},  {6, 3887},   {7, 3888},
        {8, 3890},   {9, 3889},   {10, 31847}, {11, 32852}, {12, 31655}, {13, 31659}, {14, 31656},
        {15, 31657}, {17, 31761}, {18, 31761}, {19, 31799}, {20, 31798}, {21, 33109}, {22, 31800},
        {23, 33110}, {24, 31677}, {25, 31678}, {26, 33025}, {27, 31680}, {28, 31729}, {29, 33306},
        {30, 33305}, {31, 32860}, {32, 31731}, {33, 31809},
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
    doc->ClearPendingChartSelection();
    const int c = itemData <= 0xFFFFu ? static_cast<int>(itemData) : 0;
    if (InRange(c, 36, 96))
    {
        doc->SetOutputCode(c);
    }
    if ((c == 36 || c == 53) && doc->TextOutputRows(c) > kLongTextOutputRows &&
        Tarvex::TvWin::MessageBox(kLongTextOutputQuestion, Tarvex::TvWin::kYesNo | Tarvex::TvWin::kIconWarning) !=
            Tarvex::TvWin::kAnswerYes)
    {
        return {};
    }
    if (c == 36 || InRange(c, 53, 96))
    {
        return {SExplorerAction::Command, 3899};
    }
    if (InRange(c, 38, 51))
    {
        return {SExplorerAction::Command, 31775};
    }
    if (c == 98)
    {
        return {SExplorerAction::Command, 31777};
    }
    if (c == 99)
    {
        return {SExplorerAction::Command, 31809};
    }
    if (InRange(c, 101, 149))
    {
        // The leaf's mark may predate a run that started or results that went since: a chart
        // opened on results being rewritten would show, or read, half a solution.
        const GroundelData& data = doc->Data();
        if (!IsItemAvailable(data, c) || !ExplorerLeafEnabled(EExplorer::Output, data, doc->AnalysisRunning(), c))
        {
            return {};
        }
        return {SExplorerAction::Chart, c};
    }
    return {};
}

std::string_view ChartViewClass(int code)
{
    static const std::map<int, std::string_view> views{
        {103, "CViewDisplacementLineDisplacementChart"},
        {104, "CViewDisplacementPolylineDisplacementChart"},
        {105, "CViewDisplacementAnyLocationAllStagesChart"},
        {107, "CViewSpecificBuildingDisplacementChart"},
        {108, "CViewSpecificBuildingDamageInteractionChart"},
        {111, "CViewGenericBuildingByTransectDisplacementChart"},
        {112, "CViewGenericBuildingByTransectDamageInteractionChart"},
        {113, "CViewGenericBuildingByBuildingDisplacementChart"},
        {114, "CViewGenericBuildingByBuildingMaxTensileStrainChart"},
        {116, "CViewSpecificUtilityDisplacementChart"},
        {117, "CViewSpecificUtilityRotationChart"},
        {118, "CViewSpecificUtilityPulloutChart"},
        {119, "CViewSpecificUtilityStrainAxialChart"},
        {120, "CViewSpecificUtilityStrainFlexuralChart"},
        {121, "CViewSpecificUtilityStrainCombinedChart"},
        {122, "CViewSpecificUtilityStrainAllChart"},
        {123, "CViewSpecificUtilityRadiusOfCurvatureChart"},
        {124, "CViewSpecificUtilityCurvatureChart"},
        {127, "CViewGenericUtilityByTransectDisplacementChart"},
        {128, "CViewGenericUtilityByTransectRotationChart"},
        {129, "CViewGenericUtilityByTransectPulloutChart"},
        {130, "CViewGenericUtilityByTransectStrainAxialChart"},
        {131, "CViewGenericUtilityByTransectStrainFlexuralChart"},
        {132, "CViewGenericUtilityByTransectStrainCombinedChart"},
        {133, "CViewGenericUtilityByTransectStrainAllChart"},
        {134, "CViewGenericUtilityByTransectRadiusOfCurvatureChart"},
        {135, "CViewGenericUtilityByTransectCurvatureChart"},
        {136, "CViewGenericUtilityByUtilityDisplacementChart"},
        {137, "CViewGenericUtilityByUtilityRotationChart"},
        {138, "CViewGenericUtilityByUtilityPulloutChart"},
        {139, "CViewGenericUtilityByUtilityStrainAxialChart"},
        {140, "CViewGenericUtilityByUtilityStrainFlexuralChart"},
        {141, "CViewGenericUtilityByUtilityStrainCombinedChart"},
        {142, "CViewGenericUtilityByUtilityStrainAllChart"},
        {143, "CViewGenericUtilityByUtilityRadiusOfCurvatureChart"},
        {144, "CViewGenericUtilityByUtilityCurvatureChart"},
        {146, "CViewRailTrackVerticalDisplacementChart"},
        {147, "CViewRailTrackCantChart"},
        {148, "CViewRailTrackTwistShortBaseChart"},
        {149, "CViewRailTrackTwistLongBaseChart"},
    };
    const auto found = views.find(code);
    return found == views.end() ? std::string_view() : found->second;
}

// ---- tree-expansion menu

const std::array<STreeMenuEntry, 4>& TreeExpansionMenuEntries()
{
    static const std::array<STreeMenuEntry, 4> entries{{
        {kCmdTreeExpandAll, "&Expand All"},
        {kCmdTreeExpandItem, "E&xpand Item"},
        {kCmdTreeCollapseAll, "&Collapse All"},
        {kCmdTreeCollapseItem, "C&ollapse Item"},
    }};
    return entries;
}

STreeExpansionMenu TreeExpansionMenuState(const std::vector<bool>& parentsExpanded,
                                          std::optional<STreeNodeState> nodeUnderPoint)
{
    STreeExpansionMenu menu;
    menu.expandAll = std::find(parentsExpanded.begin(), parentsExpanded.end(), false) != parentsExpanded.end();
    menu.collapseAll = std::find(parentsExpanded.begin(), parentsExpanded.end(), true) != parentsExpanded.end();
    if (nodeUnderPoint && nodeUnderPoint->hasChildren)
    {
        menu.expandItem = !nodeUnderPoint->expanded;
        menu.collapseItem = nodeUnderPoint->expanded;
    }
    return menu;
}

} // namespace Groundel
