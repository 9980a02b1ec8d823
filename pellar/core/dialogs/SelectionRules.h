#pragma once

// What the pick dialogs show and return, apart from their windows.

#include "pellar/core/controls/TreeState.h"

#include <string>
#include <vector>

namespace Pellar
{

// The text of the item with zero-based index `index`: numbered from 1 with the prefix on
// ("3 : name" in the single pick, "3: name" in the multiple pick), the name alone without it.
std::string SelectionItemText(int index, const std::string& name, bool prefix, bool multiple);

// The multiple pick's OK: the item data of every checked item, in tree order, from the
// first top-level item and its siblings or, with the "All" item, from the children of the
// first top-level item. False when the tree has no item at all: the dialog then stays open.
bool CollectCheckedIndices(const CTreeState& tree, bool allItem, std::vector<int>& indices);

} // namespace Pellar
