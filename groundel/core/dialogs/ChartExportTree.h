#pragma once

// The check marks of the bulk chart-export tree: a click on a node's box passes its new mark
// down to the nodes below and up to the groups above. A node whose data is negative is left
// out: no click elsewhere changes its mark, and nothing below it is reached through it. The
// tree window mirrors this model.

#include <cstddef>
#include <vector>

namespace Groundel
{

class CChartExportTree
{
public:
    static constexpr int kRoot = -1;

    // Adds a node below `parent` (kRoot for a top node); returns its handle.
    int Add(int parent, int data, bool checked = false);
    bool Checked(int node) const { return m_nodes.at(static_cast<std::size_t>(node)).checked; }
    int Data(int node) const { return m_nodes.at(static_cast<std::size_t>(node)).data; }
    // The image of a node with children: 1 expanded, 0 collapsed.
    static int FolderImage(bool expanded) { return expanded ? 1 : 0; }

    // A click on the node's check box: the node takes the other mark and passes it on.
    void ClickCheckBox(int node);

private:
    struct SNode
    {
        int parent;
        int data;
        bool checked;
        std::vector<int> children;
    };
    bool Excluded(int node) const { return Data(node) < 0; }
    void SetDown(int node, bool checked);

    std::vector<SNode> m_nodes;
};

} // namespace Groundel
