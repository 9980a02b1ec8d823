#pragma once

// The rules of a tree whose items carry a check mark and an enabled state, kept apart from any
// window: which marks and states change when the user ticks an item, when an item is enabled
// or disabled, and which items may be selected. The tree control mirrors this state.
//
// An item's 32-bit data holds its enabled state in the top bit (set: disabled) and the
// owner's value in the lower 31 bits, which every operation here keeps.

#include <cstdint>
#include <string>
#include <vector>

namespace Pellar
{

class CTreeState
{
public:
    using Item = int; // an item's handle; kNone is no item
    static constexpr Item kNone = -1;
    static constexpr std::uint32_t ENABLE_STATE = 0x80000000u;

    Item Insert(Item parent, const std::string& text, std::uint32_t data = 0);
    void Clear();

    int Count() const { return static_cast<int>(m_nodes.size()); }
    bool IsValid(Item item) const { return item >= 0 && item < Count(); }
    Item GetParent(Item item) const;
    const std::vector<Item>& GetChildren(Item item) const;
    const std::vector<Item>& GetRoots() const { return m_roots; }
    bool HasChildren(Item item) const { return !GetChildren(item).empty(); }
    const std::string& GetText(Item item) const;

    std::uint32_t GetData(Item item) const;
    void SetData(Item item, std::uint32_t data);
    bool GetCheck(Item item) const;
    void SetCheck(Item item, bool checked);
    // A checked item below which some item the user can tick is not: shown neither ticked nor
    // empty, so that a root does not look as if everything under it were chosen.
    bool IsPartlyChecked(Item item) const;

    void EnableItem(Item item, bool enable);
    bool IsItemEnabled(Item item) const;
    Item GetTopParentItem(Item item) const;
    // The item and every descendant that has children, parents first, where an expand code is
    // applied; an item without children gives nothing and its subtree is not visited.
    std::vector<Item> ExpandTargets(Item item) const;

    void HandleCheckStatusOfAllChildItems(Item item);
    void HandleCheckStatusOfAllParentItems(Item item);
    void HandleEnablingOfAllChildItems(Item item, bool withCheck);
    void HandleEnablingOfAllParentItems(Item item, bool withCheck);
    void HandleEnablingOfAllRelatedItems(Item item, bool withCheck);
    void UpdateFromChildren(Item item);
    void UpdateEnablingFromChildren(Item item, bool withCheck);
    // Checks every item of the first three levels, enabled or not.
    void CheckAllItems();

    // The user clicked the item's check box: an enabled item takes the other mark and passes
    // it to its descendants and ancestors; a disabled item keeps its mark and nothing changes.
    void ClickCheckBox(Item item);
    // A disabled item cannot become the selected item.
    bool CanSelect(Item item) const { return IsValid(item) && IsItemEnabled(item); }

private:
    struct SNode
    {
        Item parent = kNone;
        std::vector<Item> children;
        std::string text;
        std::uint32_t data = 0;
        bool checked = false;
    };
    void PushCheckDown(Item item, bool checked);
    void PushEnablingDown(Item item, std::uint32_t enableBit, bool withCheck, bool checked);
    bool AnyChildChecked(Item item) const;
    bool AnyChildEnabled(Item item) const;

    std::vector<SNode> m_nodes;
    std::vector<Item> m_roots;
};

} // namespace Pellar
