/*
 * Turns button presses and pointer moves into changes of row selection. A plain press toggles one
 * row and fixes the drag's direction, which later moves apply to each row they report. A shift
 * press toggles the range from the anchor, the row of the last press, and starts no drag.
 */
#include "pellar/core/controls/DragSelection.h"

#include <algorithm>

namespace Pellar
{

void CDragSelectionState::ButtonDown(ISelectableRows& rows, int row, bool shift)
{
    // An anchor past the current row count makes a shift press act as a plain one.
    if (!shift || m_anchor < 0 || row < 0 || m_anchor >= rows.RowCount())
    {
        if (row >= 0 && rows.IsRowSelected(row))
        {
            rows.SelectRow(row, false);
            m_drag = EDrag::kDeselecting;
        }
        else
        {
            if (row >= 0)
            {
                rows.SelectRow(row, true);
            }
            m_drag = EDrag::kSelecting;
        }
        m_anchor = row;
        if (row < 0)
        {
            // A click on empty space clears the selection.
            for (int r = 0; r < rows.RowCount(); ++r)
            {
                rows.SelectRow(r, false);
            }
        }
        return;
    }
    if (rows.IsRowSelected(row) && rows.IsRowSelected(m_anchor))
    {
        rows.SelectRow(m_anchor, false);
    }
    for (int r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
    {
        if (r == m_anchor)
        {
            continue;
        }
        // The clicked row ends selected while the rows between flip: with anchor 2, row 5 and only
        // 3 selected, 3 is cleared and 4 and 5 are set.
        rows.SelectRow(r, !(rows.IsRowSelected(r) && r != row));
    }
    m_anchor = row;
    m_drag = EDrag::kNone;
}

bool CDragSelectionState::MouseMove(ISelectableRows& rows, int row)
{
    if (m_drag == EDrag::kNone || row < 0 || row >= rows.RowCount())
    {
        return false;
    }
    const bool select = m_drag == EDrag::kSelecting;
    if (rows.IsRowSelected(row) == select)
    {
        return false;
    }
    rows.SelectRow(row, select);
    return true;
}

} // namespace Pellar
