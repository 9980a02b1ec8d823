/*
 * Keeps two copies of the same groups in one check tree, where the marks in the first decide which
 * entries of the second are enabled. Build creates the items through the caller's insert function,
 * Load applies stored flags, MirrorLabel carries one click across, and Store reads the marks back.
 * No item handles are kept: every call finds roots, groups and counterparts again by their text,
 * so the texts must stay as Build wrote them.
 */
#include "pellar/core/controls/MirroredTree.h"

namespace Pellar
{

using Item = CTreeState::Item;

// The first child with exactly this text wins, so of two siblings with equal texts only the
// earlier can be found. An invalid parent gives kNone, which lets lookups be chained without
// checks between them.
Item CMirroredTree::Child(const CTreeState& state, Item parent, const std::string& text)
{
    if (!state.IsValid(parent))
    {
        return CTreeState::kNone;
    }
    for (Item c : state.GetChildren(parent))
    {
        if (state.GetText(c) == text)
        {
            return c;
        }
    }
    return CTreeState::kNone;
}

Item CMirroredTree::Root(const CTreeState& state, const std::string& text) const
{
    for (Item r : state.GetRoots())
    {
        if (state.GetText(r) == text)
        {
            return r;
        }
    }
    return CTreeState::kNone;
}

void CMirroredTree::Build(const std::vector<SMirrorGroup>& groups, const Insert& insert)
{
    for (const std::string& rootText : {m_showRoot, m_labelRoot})
    {
        const Item root = insert(CTreeState::kNone, rootText);
        for (const SMirrorGroup& g : groups)
        {
            // A group left out here is later not found by Child, and Load then skips it.
            if (g.items.empty() && !g.single)
            {
                continue;
            }
            const Item group = insert(root, g.title);
            for (const std::string& text : g.items)
            {
                insert(group, text);
            }
        }
    }
}

// Marks are only ever set here, not cleared, so a tree that already carries marks would keep them.
// Flags pair with items by position, which relies on Build inserting the texts in order.
void CMirroredTree::Load(CTreeState& state, const std::vector<SMirrorGroup>& groups) const
{
    const Item showRoot = ShowRoot(state);
    const Item labelRoot = LabelRoot(state);
    for (const SMirrorGroup& g : groups)
    {
        // A flag vector may be shorter than the item list; positions past its end count as false.
        const auto flag = [](const std::vector<bool>& flags, std::size_t i) { return i < flags.size() && flags[i]; };
        const Item shownGroup = Child(state, showRoot, g.title);
        const Item labelGroup = Child(state, labelRoot, g.title);
        if (g.single)
        {
            if (state.IsValid(shownGroup) && flag(g.shown, 0))
            {
                state.SetCheck(shownGroup, true);
                state.SetCheck(showRoot, true);
            }
            if (state.IsValid(labelGroup))
            {
                if (flag(g.labelled, 0))
                {
                    state.SetCheck(labelGroup, true);
                    state.SetCheck(labelRoot, true);
                }
                // The single item alone follows its show flag: its root keeps its own state.
                state.EnableItem(labelGroup, flag(g.shown, 0));
            }
            continue;
        }
        if (state.IsValid(shownGroup))
        {
            const auto& items = state.GetChildren(shownGroup);
            for (std::size_t i = 0; i < items.size(); ++i)
            {
                if (flag(g.shown, i))
                {
                    state.SetCheck(items[i], true);
                    state.SetCheck(shownGroup, true);
                    state.SetCheck(showRoot, true);
                }
            }
        }
        if (state.IsValid(labelGroup))
        {
            const auto items = state.GetChildren(labelGroup);
            for (std::size_t i = 0; i < items.size(); ++i)
            {
                if (flag(g.labelled, i))
                {
                    state.SetCheck(items[i], true);
                    state.SetCheck(labelGroup, true);
                    state.SetCheck(labelRoot, true);
                }
                // The mark stays even when the entry is disabled. The group's state is worked out
                // again after each item, so it is final only after the last: shown flags {false,
                // true} leave the label group enabled, {false, false} disable it.
                state.EnableItem(items[i], flag(g.shown, i));
                state.HandleEnablingOfAllChildItems(items[i], false);
                state.HandleEnablingOfAllParentItems(items[i], false);
            }
        }
    }
}

void CMirroredTree::MirrorLabel(CTreeState& state, Item item) const
{
    const Item showRoot = ShowRoot(state);
    // The validity test is needed on its own: an invalid item has the top parent kNone, which
    // would equal a show root that was not found. Clicks under the label root end here too.
    if (!state.IsValid(item) || state.GetTopParentItem(item) != showRoot)
    {
        return;
    }
    Item target = CTreeState::kNone;
    const Item labelRoot = LabelRoot(state);
    if (item == showRoot)
    {
        target = labelRoot;
    }
    else if (state.GetParent(item) == showRoot)
    {
        target = Child(state, labelRoot, state.GetText(item));
    }
    else
    {
        // Groups may hold equal item texts, so the search goes through the group's title first.
        const Item group = Child(state, labelRoot, state.GetText(state.GetParent(item)));
        target = Child(state, group, state.GetText(item));
    }
    if (!state.IsValid(target))
    {
        return;
    }
    // Passing false leaves the label marks alone, so an entry that is disabled and enabled again
    // still has its old mark. Going down covers a click on a root or group, going up a click on a
    // single entry.
    state.EnableItem(target, state.GetCheck(item));
    state.HandleEnablingOfAllChildItems(target, false);
    state.HandleEnablingOfAllParentItems(target, false);
}

std::map<std::string, std::map<int, bool>> CMirroredTree::Store(const CTreeState& state, bool labels) const
{
    std::map<std::string, std::map<int, bool>> stored;
    const Item root = labels ? LabelRoot(state) : ShowRoot(state);
    if (!state.IsValid(root))
    {
        return stored;
    }
    for (Item group : state.GetChildren(root))
    {
        auto& flags = stored[state.GetText(group)];
        const auto& items = state.GetChildren(group);
        // A group without children carries its own mark, stored as position 1, the place of the
        // first item elsewhere. Load's flag 0 therefore corresponds to key 1 here.
        if (items.empty())
        {
            flags[1] = state.GetCheck(group);
        }
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            flags[static_cast<int>(i) + 1] = state.GetCheck(items[i]);
        }
    }
    return stored;
}

bool CMirroredTree::IsGroupChecked(const CTreeState& state, const std::string& title) const
{
    const Item group = Child(state, ShowRoot(state), title);
    return state.IsValid(group) && state.GetCheck(group);
}

} // namespace Pellar
