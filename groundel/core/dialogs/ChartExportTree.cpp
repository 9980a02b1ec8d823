/*
 * Keeps the tree in one flat vector where a node's handle is its index; handles stay valid because
 * nodes are only appended. A click makes two passes over the marks: SetDown recurses through the
 * descendants, then the chain of parents is walked up to the top. PartlyChecked stores nothing and
 * works out its answer from the marks at each call.
 */
#include "groundel/core/dialogs/ChartExportTree.h"

namespace Groundel
{

int CChartExportTree::Add(int parent, int data, bool checked)
{
    const int handle = static_cast<int>(m_nodes.size());
    m_nodes.push_back({parent, data, checked, {}});
    if (parent != kRoot)
    {
        m_nodes.at(static_cast<std::size_t>(parent)).children.push_back(handle);
    }
    return handle;
}

bool CChartExportTree::PartlyChecked(int node) const
{
    if (!Checked(node))
    {
        return false;
    }
    for (int child : m_nodes.at(static_cast<std::size_t>(node)).children)
    {
        // Recursing into a checked child finds a gap several levels down.
        if (!Excluded(child) && (!Checked(child) || PartlyChecked(child)))
        {
            return true;
        }
    }
    return false;
}

void CChartExportTree::SetDown(int node, bool checked)
{
    for (int child : m_nodes[static_cast<std::size_t>(node)].children)
    {
        // Skipping a left-out child also skips its whole subtree, as the recursion starts from
        // here.
        if (!Excluded(child))
        {
            m_nodes[static_cast<std::size_t>(child)].checked = checked;
            SetDown(child, checked);
        }
    }
}

void CChartExportTree::ClickCheckBox(int node)
{
    SNode& clicked = m_nodes.at(static_cast<std::size_t>(node));
    clicked.checked = !clicked.checked;
    SetDown(node, clicked.checked);
    bool checkedBelow = false;
    for (int up = clicked.parent; up != kRoot; up = m_nodes[static_cast<std::size_t>(up)].parent)
    {
        SNode& group = m_nodes[static_cast<std::size_t>(up)];
        bool any = false;
        for (int child : group.children)
        {
            // Left-out children count here too, so a tick on one holds the group's mark.
            any = any || m_nodes[static_cast<std::size_t>(child)].checked;
        }
        if (!Excluded(up))
        {
            // A group with no checked child keeps its mark when a checked node lies lower on
            // the path: that node hangs below a left-out group, whose mark says nothing.
            if (any)
            {
                group.checked = true;
            }
            else if (!checkedBelow)
            {
                group.checked = false;
            }
        }
        checkedBelow = checkedBelow || any;
    }
}

} // namespace Groundel
