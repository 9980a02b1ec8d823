#pragma once

// A small grid of numeric rows edited in place (the point list of a dialog): the rows belong
// to the caller, the grid only knows where they are, which row is current and how a cell
// reads back. No window: the dialog draws a wxGrid over it.

#include <string>
#include <vector>

namespace Tarvex
{

template <class T>
class CGXVector : public std::vector<T>
{
public:
    using std::vector<T>::vector;
};

class CGXGridTable
{
public:
    CGXGridTable(int columns = 3) : m_columns(columns) {}

    void SetRows(std::vector<CGXVector<double>>* rows) { m_rows = rows; }
    void SetColumnCaptions(const std::vector<std::string>& captions) { m_captions = captions; }
    const std::vector<std::string>& ColumnCaptions() const { return m_captions; }
    int NumColumns() const { return m_columns; }
    int NumRows() const { return m_rows ? static_cast<int>(m_rows->size()) : 0; }
    bool IsEditable(int /*col*/) const { return true; }

    // 1-based; 0 when no row is current.
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = row; }

    // The text of a cell; blank past the rows or for a non-finite value.
    std::string CellText(int row, int col) const;
    // Stores a typed cell; row NumRows() + 1 appends a row of zeros first. False, and nothing
    // changes, when the text is not wholly a finite number or the cell is outside.
    bool SetCell(int row, int col, const std::string& text);
    void InsertRows(int at, int count);
    void DeleteRows(int first, int last);

private:
    std::vector<CGXVector<double>>* m_rows = nullptr;
    std::vector<std::string> m_captions;
    int m_columns;
    int m_currentRow = 0;
};

} // namespace Tarvex
