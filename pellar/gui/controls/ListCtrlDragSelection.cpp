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
    Bind(wxEVT_LEFT_DOWN, &CListCtrlDragSelection::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CListCtrlDragSelection::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CListCtrlDragSelection::OnLeftUp, this);
    return true;
}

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

void CListCtrlDragSelection::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    PressAt(event.GetPosition(), event.ShiftDown());
    // The list's own click handling is replaced, not added to.
}

void CListCtrlDragSelection::OnMotion(wxMouseEvent& event)
{
    MoveTo(event.GetPosition());
    event.Skip();
}

void CListCtrlDragSelection::OnLeftUp(wxMouseEvent& event)
{
    Release();
    event.Skip();
}
