/*
 * Holds a tree as a flat vector of nodes and applies the rules by which marks and enabled states
 * spread through it. An item's handle is its index in that vector, and nodes are only removed all
 * together by Clear, so a handle stays good until then. A click flips one mark, pushes it down
 * through enabled descendants and then adjusts the ancestors from their children. Enabling spreads
 * in the same two directions, but through separate calls that the owner makes after EnableItem.
 */
#include "pellar/core/controls/TreeState.h"

#include <algorithm>

namespace Pellar
{
namespace
{
// Getters that return references need something that outlives the call when the item is invalid.
const std::vector<CTreeState::Item> kNoItems;
const std::string kNoText;
} // namespace

CTreeState::Item CTreeState::Insert(Item parent, const std::string& text, std::uint32_t data)
{
    // The count before the push is the index the new node will get.
    const Item item = Count();
    SNode node;
    node.parent = IsValid(parent) ? parent : kNone;
    node.text = text;
    node.data = data;
    m_nodes.push_back(std::move(node));
    (IsValid(parent) ? m_nodes[parent].children : m_roots).push_back(item);
    return item;
}

void CTreeState::Clear()
{
    m_nodes.clear();
    m_roots.clear();
}

CTreeState::Item CTreeState::GetParent(Item item) const
{
    return IsValid(item) ? m_nodes[item].parent : kNone;
}

// The reference points into the node vector, so an Insert, which may move the nodes, can
// invalidate it. An invalid item gives an empty list, so callers can loop without a check.
const std::vector<CTreeState::Item>& CTreeState::GetChildren(Item item) const
{
    return IsValid(item) ? m_nodes[item].children : kNoItems;
}

const std::string& CTreeState::GetText(Item item) const
{
    return IsValid(item) ? m_nodes[item].text : kNoText;
}

std::uint32_t CTreeState::GetData(Item item) const
{
    return IsValid(item) ? m_nodes[item].data : 0;
}

// Replaces all 32 bits, the enabled state included: setting 5 on a disabled item enables it, while
// 0x80000005 keeps it disabled.
void CTreeState::SetData(Item item, std::uint32_t data)
{
    if (IsValid(item))
    {
        m_nodes[item].data = data;
    }
}

bool CTreeState::GetCheck(Item item) const
{
    return IsValid(item) && m_nodes[item].checked;
}

void CTreeState::SetCheck(Item item, bool checked)
{
    if (IsValid(item))
    {
        m_nodes[item].checked = checked;
    }
}

void CTreeState::EnableItem(Item item, bool enable)
{
    if (IsValid(item))
    {
        auto& data = m_nodes[item].data;
        // Only the top bit changes: an owner's value of 5 reads 0x80000005 while disabled and 5
        // again once enabled.
        data = enable ? (data & ~ENABLE_STATE) : (data | ENABLE_STATE);
    }
}

bool CTreeState::IsItemEnabled(Item item) const
{
    return (GetData(item) & ENABLE_STATE) == 0;
}

CTreeState::Item CTreeState::GetTopParentItem(Item item) const
{
    if (!IsValid(item))
    {
        return kNone;
    }
    while (GetParent(item) != kNone)
    {
        item = GetParent(item);
    }
    return item;
}

std::vector<CTreeState::Item> CTreeState::ExpandTargets(Item item) const
{
    std::vector<Item> targets;
    if (!HasChildren(item))
    {
        return targets;
    }
    targets.push_back(item);
    for (Item child : GetChildren(item))
    {
        const auto below = ExpandTargets(child);
        targets.insert(targets.end(), below.begin(), below.end());
    }
    return targets;
}

void CTreeState::PushCheckDown(Item item, bool checked)
{
    for (Item child : GetChildren(item))
    {
        // A disabled child stops the push, so items below it keep their marks even if they are
        // enabled themselves.
        if (IsItemEnabled(child))
        {
            m_nodes[child].checked = checked;
            PushCheckDown(child, checked);
        }
    }
}

void CTreeState::HandleCheckStatusOfAllChildItems(Item item)
{
    PushCheckDown(item, GetCheck(item));
}

// An unchecked item is never partly checked, whatever lies below it. Otherwise one enabled,
// unchecked child is enough, and the recursion carries that up: a checked root over a checked
// group with one empty item makes both partly checked.
bool CTreeState::IsPartlyChecked(Item item) const
{
    if (!IsValid(item) || !GetCheck(item))
    {
        return false;
    }
    for (Item child : GetChildren(item))
    {
        if (IsItemEnabled(child) && (!GetCheck(child) || IsPartlyChecked(child)))
        {
            return true;
        }
    }
    return false;
}

bool CTreeState::AnyChildChecked(Item item) const
{
    const auto& children = GetChildren(item);
    return std::any_of(children.begin(), children.end(), [this](Item c) { return GetCheck(c); });
}

bool CTreeState::AnyChildEnabled(Item item) const
{
    const auto& children = GetChildren(item);
    return std::any_of(children.begin(), children.end(), [this](Item c) { return IsItemEnabled(c); });
}

// Walks from the parent to the root, so each level sees the mark just given to the level below. A
// disabled ancestor keeps its mark.
void CTreeState::HandleCheckStatusOfAllParentItems(Item item)
{
    bool someAncestorChecked = false;
    for (Item p = GetParent(item); p != kNone; p = GetParent(p))
    {
        if (AnyChildChecked(p))
        {
            if (IsItemEnabled(p))
            {
                m_nodes[p].checked = true;
            }
            // Set even when the ancestor is disabled and stays unchecked. The next level up may
            // then see no checked child, and this flag keeps it from being cleared although a mark
            // exists deeper down.
            someAncestorChecked = true;
        }
        else if (IsItemEnabled(p) && !someAncestorChecked)
        {
            m_nodes[p].checked = false;
        }
    }
}

// The bit is passed in place, either ENABLE_STATE or 0, and overwrites the state of every
// descendant, while the owner's lower 31 bits stay.
void CTreeState::PushEnablingDown(Item item, std::uint32_t enableBit, bool withCheck, bool checked)
{
    for (Item child : GetChildren(item))
    {
        auto& node = m_nodes[child];
        node.data = (node.data & ~ENABLE_STATE) | enableBit;
        if (withCheck)
        {
            node.checked = checked;
        }
        PushEnablingDown(child, enableBit, withCheck, checked);
    }
}

void CTreeState::HandleEnablingOfAllChildItems(Item item, bool withCheck)
{
    if (IsValid(item))
    {
        PushEnablingDown(item, GetData(item) & ENABLE_STATE, withCheck, GetCheck(item));
    }
}

// An ancestor is enabled as long as one direct child is, and the order from bottom to top lets a
// change climb to the root. With withCheck the ancestor's mark follows its enabled state, not the
// marks of its children.
void CTreeState::HandleEnablingOfAllParentItems(Item item, bool withCheck)
{
    bool someAncestorEnabled = false;
    for (Item p = GetParent(item); p != kNone; p = GetParent(p))
    {
        if (AnyChildEnabled(p))
        {
            EnableItem(p, true);
            if (withCheck)
            {
                m_nodes[p].checked = true;
            }
            someAncestorEnabled = true;
        }
        else if (!someAncestorEnabled)
        {
            EnableItem(p, false);
            if (withCheck)
            {
                m_nodes[p].checked = false;
            }
        }
    }
}

void CTreeState::HandleEnablingOfAllRelatedItems(Item item, bool withCheck)
{
    HandleEnablingOfAllChildItems(item, withCheck);
    HandleEnablingOfAllParentItems(item, withCheck);
}

void CTreeState::UpdateFromChildren(Item item)
{
    // An item without children keeps its own mark; without this test it would be cleared. Only
    // this one level is updated, so nested groups need the call from the bottom up.
    if (HasChildren(item))
    {
        m_nodes[item].checked = AnyChildChecked(item);
    }
}

void CTreeState::UpdateEnablingFromChildren(Item item, bool withCheck)
{
    if (HasChildren(item))
    {
        const bool enabled = AnyChildEnabled(item);
        EnableItem(item, enabled);
        if (withCheck)
        {
            m_nodes[item].checked = enabled;
        }
    }
}

void CTreeState::CheckAllItems()
{
    for (Item root : m_roots)
    {
        m_nodes[root].checked = true;
        for (Item child : GetChildren(root))
        {
            m_nodes[child].checked = true;
            for (Item grandchild : GetChildren(child))
            {
                m_nodes[grandchild].checked = true;
            }
        }
    }
}

void CTreeState::ClickCheckBox(Item item)
{
    if (!IsValid(item) || !IsItemEnabled(item))
    {
        return;
    }
    // The flip comes first because both calls below read the item's new mark.
    m_nodes[item].checked = !m_nodes[item].checked;
    HandleCheckStatusOfAllChildItems(item);
    HandleCheckStatusOfAllParentItems(item);
}

} // namespace Pellar
