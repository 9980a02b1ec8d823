#pragma once

// The order of the main window's property panes (titles, units, preferences...), apart from
// any window: where each pane type stands in the docked group, which pane is created, shown,
// closed or moved when the user asks for a type, and when the child frames are placed again.
// Closed panes keep their object and move to the end of the group.

#include <vector>

namespace Pellar
{

// What the order asks of the panes' windows, by pane type.
class IPaneWindows
{
public:
    virtual ~IPaneWindows() = default;
    virtual void CreatePaneObject(int type) = 0;
    virtual bool HasWindow(int type) const = 0;
    virtual bool IsShown(int type) const = 0;
    // Creates the type's window; false when it cannot.
    virtual bool CreatePaneWindow(int type) = 0;
    // Takes every pane out of the docked group.
    virtual void UndockAll() = 0;
    // Destroys the type's window at once (the object stays).
    virtual void DestroyPaneWindow(int type) = 0;
    virtual void ShowPane(int type) = 0;
    // Docks the panes with windows as one group, in `order` (pane types, first heads it).
    virtual void PositionPanes(const std::vector<int>& order) = 0;
    virtual void RepositionViews() = 0;
};

class CPaneOrder
{
public:
    CPaneOrder(IPaneWindows& windows, int numPanes);

    // Shows the pane of the type, creating it (or its window) when needed.
    void OnDataPropertyPaneItem(int type);
    // Closes the pane at that place and moves it to the end of the group.
    void ClosePaneAndUpdatePaneOrder(int position);
    // Forgets every pane: positions back to -1.
    void DeletePropertyPanes();

    // The type's place in the group, -1 while it was never created.
    int PaneIndex(int type) const;
    // Pane types in group order.
    const std::vector<int>& Panes() const { return m_panes; }

private:
    void Position() { m_windows.PositionPanes(m_panes); }

    IPaneWindows& m_windows;
    std::vector<int> m_positions; // by type
    std::vector<int> m_panes;     // types in group order
};

} // namespace Pellar
