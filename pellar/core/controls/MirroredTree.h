#pragma once

// A check tree with two roots over the same groups: the first says what is shown, the second
// what is labelled. A label entry is enabled only while its shown entry is checked. Used by the
// displacement tree and the element tree of the graphics settings; kept free of windows.

#include "pellar/core/controls/TreeState.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Pellar
{

struct SMirrorGroup
{
    std::string title;
    // Entity texts; a group without entities is a single item (its flags are flags[0]).
    std::vector<std::string> items;
    bool single = false;
    std::vector<bool> shown, labelled;
};

class CMirroredTree
{
public:
    using Insert = std::function<CTreeState::Item(CTreeState::Item parent, const std::string& text)>;

    CMirroredTree(std::string showRoot, std::string labelRoot)
        : m_showRoot(std::move(showRoot)), m_labelRoot(std::move(labelRoot))
    {
    }

    // Build on an empty tree: both roots, then the groups with items (empty groups left out
    // unless single).
    void Build(const std::vector<SMirrorGroup>& groups, const Insert& insert);
    // Marks and enabled states from the groups' flags (a freshly built tree).
    void Load(CTreeState& state, const std::vector<SMirrorGroup>& groups) const;
    // After a click on `item`: its label counterpart is enabled exactly when it is checked.
    void MirrorLabel(CTreeState& state, CTreeState::Item item) const;
    // Per group title, 1-based position to checked, under the shown (false) or label (true) root.
    std::map<std::string, std::map<int, bool>> Store(const CTreeState& state, bool labels) const;
    bool IsGroupChecked(const CTreeState& state, const std::string& title) const;

    CTreeState::Item ShowRoot(const CTreeState& state) const { return Root(state, m_showRoot); }
    CTreeState::Item LabelRoot(const CTreeState& state) const { return Root(state, m_labelRoot); }
    static CTreeState::Item Child(const CTreeState& state, CTreeState::Item parent, const std::string& text);

private:
    CTreeState::Item Root(const CTreeState& state, const std::string& text) const;
    std::string m_showRoot, m_labelRoot;
};

} // namespace Pellar
