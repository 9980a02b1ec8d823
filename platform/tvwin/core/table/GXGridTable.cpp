/*
 * Reads and edits a table of numbers as text cells, with rows and columns counted from 1. Edits go
 * straight into the rows behind m_rows and do nothing without them. Setting a cell just below the
 * last row adds a row.
 */
#include "tvwin/core/table/GXGridTable.h"

#include "tvutil/format/NumFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Tarvex
{

std::string CGXGridTable::CellText(int row, int col) const
{
    if (row < 1 || row > NumRows() || col < 1 || col > m_columns)
    {
        return std::string();
    }
    const auto& r = (*m_rows)[static_cast<std::size_t>(row - 1)];
    const std::size_t c = static_cast<std::size_t>(col - 1);
    // A short row or a value that is not finite shows as an empty cell.
    return c < r.size() && std::isfinite(r[c]) ? StringFrom(r[c]) : std::string();
}

bool CGXGridTable::SetCell(int row, int col, const std::string& text)
{
    if (!m_rows || row < 1 || row > NumRows() + 1 || col < 1 || col > m_columns)
    {
        return false;
    }
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
    {
        return false;
    }
    const char* b = text.data() + first;
    const char* e = text.data() + last + 1;
    // from_chars takes no leading plus sign, so it is skipped here.
    if (*b == '+')
    {
        ++b;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(b, e, value);
    // The whole text must be a number: "12a" stops early, and "inf" parses but is not finite.
    if (ec != std::errc() || end != e || !std::isfinite(value))
    {
        return false;
    }
    // The row is added after parsing, so rejected text leaves the table unchanged.
    if (row == NumRows() + 1)
    {
        m_rows->push_back(CGXVector<double>(static_cast<std::size_t>(m_columns), 0.0));
    }
    auto& r = (*m_rows)[static_cast<std::size_t>(row - 1)];
    // Widens a short row with zeros; longer rows keep their extra values.
    r.resize(std::max(r.size(), static_cast<std::size_t>(m_columns)), 0.0);
    r[static_cast<std::size_t>(col - 1)] = value;
    return true;
}

void CGXGridTable::InsertRows(int at, int count)
{
    if (!m_rows || count < 1)
    {
        return;
    }
    // Positions outside the table insert at its start or end.
    const int pos = std::clamp(at, 1, NumRows() + 1) - 1;
    m_rows->insert(m_rows->begin() + pos, static_cast<std::size_t>(count),
                   CGXVector<double>(static_cast<std::size_t>(m_columns), 0.0));
}

void CGXGridTable::DeleteRows(int first, int last)
{
    if (!m_rows || first < 1 || first > NumRows() || last < first)
    {
        return;
    }
    // Deleting 3 to 99 of five rows removes 3 to 5, and a current row beyond 2 becomes 2.
    const int stop = std::min(last, NumRows());
    m_rows->erase(m_rows->begin() + (first - 1), m_rows->begin() + stop);
    m_currentRow = std::min(m_currentRow, NumRows());
}

} // namespace Tarvex
