/*
 * Opens and closes whole branches of a tree control and works out which entries its menu offers.
 * Both rest on a recursive walk over direct children, started at the top-level nodes, which differ
 * with a hidden root. The menu's rules are kept outside: the code here only gathers which nodes
 * are expanded and what lies under the pointer, then applies the answer to the menu. Points come
 * in as screen coordinates and are converted where they are used.
 */
#include "groundel/gui/base/TreeExpansion.h"

#include "groundel/core/ids/Commands.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace Groundel
{

namespace
{
// Visits direct children only; callers recurse themselves. The cookie holds the place in the walk,
// so the visitor must not add or remove children of this node.
template <class Visit>
void ForEachChild(wxTreeCtrl& tree, const wxTreeItemId& node, Visit visit)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(node, cookie); child.IsOk(); child = tree.GetNextChild(node, cookie))
    {
        visit(child);
    }
}

// The top-level nodes: the children of a hidden root, or the one visible root.
template <class Visit>
void ForEachTopNode(wxTreeCtrl& tree, Visit visit)
{
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk())
    {
        return;
    }
    // A hidden root cannot itself be expanded or collapsed, so the walk starts one level lower.
    if (tree.HasFlag(wxTR_HIDE_ROOT))
    {
        ForEachChild(tree, root, visit);
    }
    else
    {
        visit(root);
    }
}

// Adds one flag for each node with children, parent before child, and nothing for leaves. An open
// node A that holds a closed group B and a leaf C gives {true, false}.
void CollectParents(wxTreeCtrl& tree, const wxTreeItemId& node, std::vector<bool>& expanded)
{
    if (tree.ItemHasChildren(node))
    {
        expanded.push_back(tree.IsExpanded(node));
    }
    ForEachChild(tree, node, [&](const wxTreeItemId& child) { CollectParents(tree, child, expanded); });
}
} // namespace

void TreeExpandBranch(wxTreeCtrl& tree, const wxTreeItemId& node, bool expand)
{
    // A leaf ends the recursion and keeps its own image.
    if (!node.IsOk() || !tree.ItemHasChildren(node))
    {
        return;
    }
    if (expand)
    {
        tree.Expand(node);
    }
    else
    {
        tree.Collapse(node);
    }
    // Set here directly, so the image is right also in a tree that FollowTreeExpansionImages was
    // not called for.
    tree.SetItemImage(node, expand ? kImageGroupOpen : kImageGroupClosed);
    // Goes down when collapsing too, so a branch opened again later shows its inner groups closed.
    ForEachChild(tree, node, [&](const wxTreeItemId& child) { TreeExpandBranch(tree, child, expand); });
}

void TreeExpandAll(wxTreeCtrl& tree)
{
    ForEachTopNode(tree, [&](const wxTreeItemId& node) { TreeExpandBranch(tree, node, true); });
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree.GetRootItem();
    const wxTreeItemId first =
        root.IsOk() && tree.HasFlag(wxTR_HIDE_ROOT) ? tree.GetFirstChild(root, cookie) : root;
    // In an empty tree the item is invalid and there is nothing to scroll to.
    if (first.IsOk())
    {
        tree.ScrollTo(first);
    }
}

void TreeCollapseAll(wxTreeCtrl& tree)
{
    ForEachTopNode(tree, [&](const wxTreeItemId& node) { TreeExpandBranch(tree, node, false); });
}

wxTreeItemId TreeNodeAt(wxTreeCtrl& tree, const wxPoint& screenPoint)
{
    int flags = 0;
    const wxTreeItemId node = tree.HitTest(tree.ScreenToClient(screenPoint), flags);
    // The indent and the space right of the label count as the node, so the whole row answers.
    // Empty space below the last row does not.
    const int onItem = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMBUTTON |
                       wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMRIGHT;
    return node.IsOk() && (flags & onItem) ? node : wxTreeItemId();
}

void TreeExpandItemAt(wxTreeCtrl& tree, const wxPoint& screenPoint)
{
    if (const wxTreeItemId node = TreeNodeAt(tree, screenPoint); node.IsOk())
    {
        tree.SelectItem(node);
        TreeExpandBranch(tree, node, true);
    }
}

void TreeCollapseItemAt(wxTreeCtrl& tree, const wxPoint& screenPoint)
{
    if (const wxTreeItemId node = TreeNodeAt(tree, screenPoint); node.IsOk())
    {
        // The node is selected first, so the selection rests on it and not on a child that is
        // about to be hidden.
        tree.SelectItem(node);
        TreeExpandBranch(tree, node, false);
    }
}

STreeExpansionMenu TreeExpansionMenuAt(wxTreeCtrl& tree, const wxPoint& screenPoint)
{
    std::vector<bool> parents;
    ForEachTopNode(tree, [&](const wxTreeItemId& node) { CollectParents(tree, node, parents); });
    std::optional<STreeNodeState> under;
    // Over empty space the state stays unset, which differs from a leaf, where it is set with no
    // children.
    if (const wxTreeItemId node = TreeNodeAt(tree, screenPoint); node.IsOk())
    {
        under = STreeNodeState{tree.ItemHasChildren(node), tree.IsExpanded(node)};
    }
    return TreeExpansionMenuState(parents, under);
}

void ShowTreeExpansionMenu(wxTreeCtrl& tree, const wxPoint& screenPoint, wxWindow& owner)
{
    if (const wxTreeItemId node = TreeNodeAt(tree, screenPoint); node.IsOk())
    {
        // Selected before the menu opens, so the user sees which node the item entries refer to.
        tree.SelectItem(node);
    }
    const STreeExpansionMenu state = TreeExpansionMenuAt(tree, screenPoint);
    wxMenu menu;
    for (const STreeMenuEntry& entry : TreeExpansionMenuEntries())
    {
        menu.Append(Cmd::WxId(entry.command), wxString::FromUTF8(entry.text));
    }
    menu.Enable(Cmd::WxId(kCmdTreeExpandAll), state.expandAll);
    menu.Enable(Cmd::WxId(kCmdTreeExpandItem), state.expandItem);
    menu.Enable(Cmd::WxId(kCmdTreeCollapseAll), state.collapseAll);
    menu.Enable(Cmd::WxId(kCmdTreeCollapseItem), state.collapseItem);
    // PopupMenu returns only when the menu has closed, so the menu can live on the stack.
    owner.PopupMenu(&menu, owner.ScreenToClient(screenPoint));
}

void FollowTreeExpansionImages(wxTreeCtrl& tree)
{
    // The tree holds these handlers itself, so the captured reference cannot outlive it. Skip lets
    // other handlers of the same event run.
    tree.Bind(wxEVT_TREE_ITEM_EXPANDED, [&tree](wxTreeEvent& event) {
        tree.SetItemImage(event.GetItem(), kImageGroupOpen);
        event.Skip();
    });
    tree.Bind(wxEVT_TREE_ITEM_COLLAPSED, [&tree](wxTreeEvent& event) {
        tree.SetItemImage(event.GetItem(), kImageGroupClosed);
        event.Skip();
    });
}

} // namespace Groundel
