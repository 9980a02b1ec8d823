/*
 * Builds the item texts of the pick dialogs and collects the checked items as indices.
 */
#include "pellar/core/dialogs/SelectionRules.h"

#include <fmt/printf.h>

namespace Pellar
{

std::string SelectionItemText(int index, const std::string& name, bool prefix, bool multiple)
{
    if (!prefix)
    {
        return name;
    }
    return multiple ? fmt::sprintf("%i: %s", index + 1, name) : fmt::sprintf("%i : %s", index + 1, name);
}

bool CollectCheckedIndices(const CTreeState& tree, bool allItem, std::vector<int>& indices)
{
    // Cleared before the empty-tree test, so a false return leaves no old indices behind.
    indices.clear();
    if (tree.GetRoots().empty())
    {
        return false;
    }
    const std::vector<CTreeState::Item>& items =
        allItem ? tree.GetChildren(tree.GetRoots().front()) : tree.GetRoots();
    for (CTreeState::Item item : items)
    {
        if (tree.GetCheck(item))
        {
            // The item data carries the enable flag beside the index, so that bit is masked off.
            indices.push_back(static_cast<int>(tree.GetData(item) & ~CTreeState::ENABLE_STATE));
        }
    }
    return true;
}

} // namespace Pellar
