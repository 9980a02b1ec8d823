#pragma once

// Expanding and collapsing the nodes of a tree control, and the tree-expansion menu: shared by
// the explorers and the chart-export tree. A node with children shows image 1 while expanded
// and 0 while collapsed.

#include "groundel/core/outputs/Explorers.h"

#include <wx/treectrl.h>

class wxWindow;

namespace Groundel
{

// Expands or collapses the node and every node below it.
void TreeExpandBranch(wxTreeCtrl& tree, const wxTreeItemId& node, bool expand);
// Every top-level node, then the first node scrolled into view.
void TreeExpandAll(wxTreeCtrl& tree);
void TreeCollapseAll(wxTreeCtrl& tree);
// The node under a screen point (invalid when none).
wxTreeItemId TreeNodeAt(wxTreeCtrl& tree, const wxPoint& screenPoint);
// The node under the point, selected and expanded or collapsed with its branch.
void TreeExpandItemAt(wxTreeCtrl& tree, const wxPoint& screenPoint);
void TreeCollapseItemAt(wxTreeCtrl& tree, const wxPoint& screenPoint);
// The enabled entries of the menu for a point over the tree.
STreeExpansionMenu TreeExpansionMenuAt(wxTreeCtrl& tree, const wxPoint& screenPoint);
// Selects the node under the point and shows the menu there; its commands (the wx ids of
// 33333, 33337, 33334 and 33338) go to the owner.
void ShowTreeExpansionMenu(wxTreeCtrl& tree, const wxPoint& screenPoint, wxWindow& owner);
// Keeps the folder images of nodes opened or closed by hand.
void FollowTreeExpansionImages(wxTreeCtrl& tree);

} // namespace Groundel
