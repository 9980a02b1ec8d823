/*
 * Keeps two lists that mirror each other: the pane types in group order, and each type's place in
 * that order. For a created type t, m_panes[m_positions[t]] is t, so every move has to change
 * both. A request for a type first retires hidden panes, then finds or makes a place, and finally
 * shows or creates the window through IPaneWindows.
 */
#include "pellar/core/frames/PaneOrder.h"

#include <utility>

namespace Pellar
{

CPaneOrder::CPaneOrder(IPaneWindows& windows, int numPanes) : m_windows(windows), m_positions(numPanes, -1) {}

int CPaneOrder::PaneIndex(int type) const
{
    return (type >= 0 && type < static_cast<int>(m_positions.size()))
               ? m_positions[static_cast<std::size_t>(type)]
               : -1;
}

void CPaneOrder::DeletePropertyPanes()
{
    m_panes.clear();
    // Refilled at the same size, since PaneIndex and the range checks take the number of pane
    // types from it.
    m_positions.assign(m_positions.size(), -1);
}

void CPaneOrder::ClosePaneAndUpdatePaneOrder(int position)
{
    if (position < 0 || position >= static_cast<int>(m_panes.size()))
    {
        return;
    }
    const int type = m_panes[static_cast<std::size_t>(position)];
    if (m_windows.HasWindow(type))
    {
        m_windows.UndockAll();
        m_windows.DestroyPaneWindow(type);
    }
    // Closes the gap before the type goes to the end: closing place 0 of {4, 1, 3} moves 1 to
    // place 0, 3 to place 1, and 4 to place 2.
    for (int& p : m_positions)
    {
        if (p > position)
        {
            --p;
        }
    }
    m_panes.erase(m_panes.begin() + position);
    m_panes.push_back(type);
    m_positions[static_cast<std::size_t>(type)] = static_cast<int>(m_panes.size()) - 1;
}

void CPaneOrder::OnDataPropertyPaneItem(int type)
{
    if (type < 0 || type >= static_cast<int>(m_positions.size()))
    {
        return;
    }
    // Panes the user closed are closed for good and go to the end.
    for (int t = 0; t < static_cast<int>(m_positions.size()); ++t)
    {
        // Goes by type, not by place, because a close shifts the places behind it.
        if (m_positions[static_cast<std::size_t>(t)] >= 0 && m_windows.HasWindow(t) && !m_windows.IsShown(t))
        {
            ClosePaneAndUpdatePaneOrder(m_positions[static_cast<std::size_t>(t)]);
        }
    }
    int& position = m_positions[static_cast<std::size_t>(type)];
    if (position < 0)
    {
        m_windows.CreatePaneObject(type);
        position = static_cast<int>(m_panes.size());
        m_panes.push_back(type);
    }
    else
    {
        // Takes over the first earlier place whose pane has no window, so that panes with windows
        // stand ahead; the two types swap places in both lists.
        const int q = position;
        for (int i = 0; i < q; ++i)
        {
            const int other = m_panes[static_cast<std::size_t>(i)];
            if (!m_windows.HasWindow(other))
            {
                m_positions[static_cast<std::size_t>(other)] = q;
                position = i;
                std::swap(m_panes[static_cast<std::size_t>(i)], m_panes[static_cast<std::size_t>(q)]);
                break;
            }
        }
        if (m_windows.HasWindow(type))
        {
            m_windows.ShowPane(type);
            return;
        }
    }
    if (m_windows.CreatePaneWindow(type))
    {
        Position();
    }
    if (position == 0)
    {
        m_windows.RepositionViews();
    }
}

} // namespace Pellar
