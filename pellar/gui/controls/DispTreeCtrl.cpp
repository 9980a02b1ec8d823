/*
 * Fills a check-box tree with a model's displacement objects and turns the user's marks back into
 * maps of flags keyed by object number. PopulateTree creates the items, InsertItems then loads
 * their marks, and ApplySettings copies the marks into the maps that the getters expose. In
 * between, the marks live in the base control's State(), so after m_tree changes them a Mirror
 * call has to bring the control into line.
 */
#include "pellar/gui/controls/DispTreeCtrl.h"

#include "tvdata/model/SinkelGroundelData.h"

#include <fmt/printf.h>

namespace
{
// A title's position is also the index into m_shown and m_labelled, and its text is the key for
// finding the group in a stored result.
const char* const kGroupTitles[] = {"Points", "Lines", "Polylines", "Grids"};
constexpr const char* kImported = "Imported Displacements";
} // namespace

CDispTreeCtrl::CDispTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CGeoTrCtrl(parent, id, pos, size)
{
    Bind(wxEVT_TREE_SEL_CHANGED, &CDispTreeCtrl::OnSelChanged, this);
}

std::vector<Pellar::SMirrorGroup> CDispTreeCtrl::Groups(const Tarvex::Data::SinkelGroundelData& m)
{
    std::vector<Pellar::SMirrorGroup> groups(4);
    auto fill = [](Pellar::SMirrorGroup& g, const char* title, int count, auto get) {
        g.title = title;
        // Model numbers start at 1 and the vectors at 0: object 2 named A becomes the text "2 : A"
        // at index 1.
        for (int n = 1; n <= count; ++n)
        {
            const auto& e = get(n);
            g.items.push_back(fmt::sprintf("%i : ", n) + e.GetName());
            g.shown.push_back(e.GetShow());
            g.labelled.push_back(e.GetLabel());
        }
    };
    fill(groups[0], kGroupTitles[0], m.NumDisplacementPoints(false),
         [&](int n) -> const auto& { return m.GetDisplacementPoint(n); });
    fill(groups[1], kGroupTitles[1], m.NumDisplacementLines(false),
         [&](int n) -> const auto& { return m.GetDisplacementLine(n); });
    fill(groups[2], kGroupTitles[2], m.NumDisplacementPolylines(false),
         [&](int n) -> const auto& { return m.GetDisplacementPolyline(n); });
    fill(groups[3], kGroupTitles[3], m.NumDisplacementGrids(false),
         [&](int n) -> const auto& { return m.GetDisplacementGrid(n); });
    if (m.NumImportedDisplacementsSets() >= 1)
    {
        // The first set stands for all of them.
        const auto& first = m.GetImportedDisplacementsSet(1);
        // This group has no item texts, just one flag of each sort, which ApplySettings reads back
        // under number 1.
        groups.push_back({kImported, {}, true, {first.GetShow()}, {first.GetLabel()}});
    }
    return groups;
}

void CDispTreeCtrl::PopulateTree()
{
    // A second build must not add a second copy of every root.
    DeleteAllTreeItems();
    if (m_model == nullptr)
    {
        return;
    }
    // Build works with state items, so the callback converts the parent to a control id and the
    // new id back. An invalid parent id makes AddItem create a top-level item.
    m_tree.Build(Groups(*m_model), [this](Pellar::CTreeState::Item parent, const std::string& text) {
        return ItemOf(AddItem(IdOf(parent), wxString::FromUTF8(text)));
    });
}

void CDispTreeCtrl::InsertItems()
{
    if (m_model == nullptr)
    {
        return;
    }
    m_tree.Load(State(), Groups(*m_model));
    for (wxTreeItemId root : TopItems())
    {
        Expand(root);
    }
    CBaseTreeControl::Mirror();
}

void CDispTreeCtrl::ApplySettings()
{
    for (bool labels : {false, true})
    {
        const auto stored = m_tree.Store(State(), labels);
        auto* maps = labels ? m_labelled : m_shown;
        for (int k = 0; k < 4; ++k)
        {
            const auto it = stored.find(kGroupTitles[k]);
            maps[k] = it == stored.end() ? std::map<int, bool>{} : it->second;
        }
        const auto imported = stored.find(kImported);
        if (imported != stored.end())
        {
            (labels ? m_importedLabelled : m_importedShown) = imported->second.at(1);
        }
    }
}

// Refreshes the shown grids alone; labels and the other groups stay as the last ApplySettings left
// them.
void CDispTreeCtrl::StoreShownGrids()
{
    const auto stored = m_tree.Store(State(), false);
    const auto it = stored.find(kGroupTitles[3]);
    m_shown[3] = it == stored.end() ? std::map<int, bool>{} : it->second;
}

void CDispTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    // A click changed marks: the label counterpart follows before the owner hears of it.
    m_tree.MirrorLabel(State(), ItemOf(event.GetItem()));
    CBaseTreeControl::Mirror();
    event.Skip();
}

bool IsPointsGroupChecked(const CDispTreeCtrl& tree)
{
    return tree.TreeModel().IsGroupChecked(tree.State(), kGroupTitles[0]);
}
bool IsLinesGroupChecked(const CDispTreeCtrl& tree)
{
    return tree.TreeModel().IsGroupChecked(tree.State(), kGroupTitles[1]);
}
bool IsGridsGroupChecked(const CDispTreeCtrl& tree)
{
    return tree.TreeModel().IsGroupChecked(tree.State(), kGroupTitles[3]);
}
bool IsImportedGroupChecked(const CDispTreeCtrl& tree)
{
    return tree.TreeModel().IsGroupChecked(tree.State(), kImported);
}

// Reads the marks as they stand in the tree, not the stored maps, and stops at the first match.
// The tree may have been filled before the model changed, so a number is compared with the grid
// count before the lookup.
bool IsCheckedGridWithResults(const CDispTreeCtrl& tree, int stage)
{
    const auto* model = tree.GetData();
    const auto stored = tree.TreeModel().Store(tree.State(), false);
    const auto it = stored.find(kGroupTitles[3]);
    if (model == nullptr || it == stored.end())
    {
        return false;
    }
    for (const auto& [number, checked] : it->second)
    {
        if (checked && number <= model->NumDisplacementGrids() &&
            (model->GetDisplacementGrid(number).ResultsExist(stage)))
        {
            return true;
        }
    }
    return false;
}

void StoreShownGrids(CDispTreeCtrl& tree)
{
    tree.StoreShownGrids();
}
