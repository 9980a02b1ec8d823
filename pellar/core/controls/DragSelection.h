#pragma once

// The selection rules of a list in which a click toggles a row, a drag over further rows
// selects or deselects them, and a shift-click toggles a range. The list control feeds it the
// row under the pointer; the rows' selection lives in the list (ISelectableRows).

namespace Pellar
{

class ISelectableRows
{
public:
    virtual ~ISelectableRows() = default;
    virtual int RowCount() const = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual void SelectRow(int row, bool selected) = 0;
};

class CDragSelectionState
{
public:
    enum class EDrag
    {
        kNone,
        kSelecting,
        kDeselecting,
    };

    // `row` is the row under the pointer, -1 for none.
    void ButtonDown(ISelectableRows& rows, int row, bool shift);
    // True when a row changed (the list repaints).
    bool MouseMove(ISelectableRows& rows, int row);
    void ButtonUp() { m_drag = EDrag::kNone; }

    EDrag Drag() const { return m_drag; }
    int Anchor() const { return m_anchor; }

private:
    EDrag m_drag = EDrag::kNone;
    int m_anchor = -1;
};

} // namespace Pellar
