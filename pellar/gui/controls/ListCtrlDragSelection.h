#pragma once

// A report list in which a click toggles a row, a drag selects or deselects further rows and
// a shift-click toggles a range (the segment lists of the combination dialogs).

#include "pellar/core/controls/DragSelection.h"

#include <wx/listctrl.h>

class CListCtrlDragSelection : public wxListCtrl, private Pellar::ISelectableRows
{
public:
    CListCtrlDragSelection() = default;
    CListCtrlDragSelection(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
    ~CListCtrlDragSelection() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // The window that shows the rows and receives the mouse (the control itself where the
    // toolkit has no separate one).
    wxWindow* RowsWindow();
    // The row whose cells contain the point (in RowsWindow's coordinates), -1 for none.
    int RowAt(const wxPoint& point) const;

    // What the mouse handlers do, for callers that drive the list themselves.
    void PressAt(const wxPoint& point, bool shift);
    void MoveTo(const wxPoint& point);
    void Release() { m_state.ButtonUp(); }

private:
    int RowCount() const override { return GetItemCount(); }
    bool IsRowSelected(int row) const override;
    void SelectRow(int row, bool selected) override;

    wxPoint InRowsCoordinates(const wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    Pellar::CDragSelectionState m_state;
};
