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
    // A checked node below which a node the user can reach through it is not: only some of
    // what it holds is chosen. Left-out nodes say nothing.
    bool PartlyChecked(int node) const;
    // The node's box as the tree shows it: 0 empty, 1 ticked, 2 partly (the third state).
    int StateImage(int node) const { return !Checked(node) ? 0 : PartlyChecked(node) ? 2 : 1; }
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
