/*
 * Replaces a report list's own click handling with selection by pressing and dragging over rows.
 * Mouse events are caught in the window that draws the rows, their points are converted to that
 * window's coordinates and RowAt turns them into row numbers. Those go to m_state together with
 * the list itself, and the list is redrawn when a move reports a change.
 */
#include "pellar/gui/controls/ListCtrlDragSelection.h"

CListCtrlDragSelection::CListCtrlDragSelection(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

CListCtrlDragSelection::~CListCtrlDragSelection() = default;

bool CListCtrlDragSelection::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style)
{
    if (!wxListCtrl::Create(parent, id, pos, size, style | wxLC_REPORT))
    {
        return false;
    }
    // The rows live in the list's main window, which receives the mouse.
    wxWindow* rows = RowsWindow();
    rows->Bind(wxEVT_LEFT_DOWN, &CListCtrlDragSelection::OnLeftDown, this);
    rows->Bind(wxEVT_MOTION, &CListCtrlDragSelection::OnMotion, this);
    rows->Bind(wxEVT_LEFT_UP, &CListCtrlDragSelection::OnLeftUp, this);
    return true;
}

wxWindow* CListCtrlDragSelection::RowsWindow()
{
    // The generic list draws its rows in a child window of its own, below its smaller header
    // window; the toolkit's hit test takes that window's coordinates.
    wxWindow* rows = this;
    // Starting below zero lets even a child of zero area win; without children the list itself is
    // returned. A header of 400 by 25 (10000) loses to rows of 400 by 300 (120000).
    int largest = -1;
    for (wxWindow* child : GetChildren())
    {
        const wxSize size = child->GetSize();
        if (size.x * size.y > largest)
        {
            largest = size.x * size.y;
            rows = child;
        }
    }
    return rows;
}

// Gives -1 for a point that is not on an item, such as the space below the last row.
int CListCtrlDragSelection::RowAt(const wxPoint& point) const
{
    int flags = 0;
    const long row = const_cast<CListCtrlDragSelection*>(this)->HitTest(point, flags);
    return (row >= 0 && (flags & wxLIST_HITTEST_ONITEM)) ? static_cast<int>(row) : -1;
}

bool CListCtrlDragSelection::IsRowSelected(int row) const
{
    return GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void CListCtrlDragSelection::SelectRow(int row, bool selected)
{
    // The last argument is a mask: only the selected bit changes, and the row's focus state is
    // kept.
    SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void CListCtrlDragSelection::PressAt(const wxPoint& point, bool shift)
{
    m_state.ButtonDown(*this, RowAt(point), shift);
}

void CListCtrlDragSelection::MoveTo(const wxPoint& point)
{
    if (m_state.MouseMove(*this, RowAt(point)))
    {
        Refresh();
    }
}

wxPoint CListCtrlDragSelection::InRowsCoordinates(const wxMouseEvent& event)
{
    auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* rows = RowsWindow();
    // The way leads over screen coordinates: with the source at (100, 200) and the rows at (100,
    // 225), point (10, 40) becomes (110, 240) and then (10, 15).
    return (from && from != rows) ? rows->ScreenToClient(from->ClientToScreen(event.GetPosition()))
                                  : event.GetPosition();
}

void CListCtrlDragSelection::OnLeftDown(wxMouseEvent& event)
{
    // Without the list's own handling, the focus has to be set here.
    SetFocus();
    PressAt(InRowsCoordinates(event), event.ShiftDown());
    // The list's own click handling is replaced, not added to.
}

void CListCtrlDragSelection::OnMotion(wxMouseEvent& event)
{
    MoveTo(InRowsCoordinates(event));
    event.Skip();
}

void CListCtrlDragSelection::OnLeftUp(wxMouseEvent& event)
{
    Release();
    event.Skip();
}
