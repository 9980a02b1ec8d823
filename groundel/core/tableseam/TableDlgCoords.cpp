/*
 * Keeps the grid's rows in stored units and converts them on the way to and from the cells.
 * CreateTableView lays out headers and fields, LoadRec fills a record from m_rows, and SaveRec and
 * MoveRec change m_rows and end in Notify, which hands the owner the full list. Records count from
 * 1, vector indices from 0, and NaN stands for a cell without a value.
 */
#include "groundel/core/tableseam/TableDlgCoords.h"

#include "groundel/core/tableseam/TableReferences.h"

#include "tvwin/core/PromptService.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace Groundel::Tables
{

// With width 8, "Depth below ground" gives 3: "Depth below" has 11 characters, so "below" is
// retried on an empty second line, and "ground" likewise moves to a third. An empty caption still
// counts as one line.
int CaptionLines(const std::string& caption, int width)
{
    std::istringstream words(caption);
    std::string word;
    std::string line;
    int lines = 1;
    while (words >> word)
    {
        while (true)
        {
            const std::string candidate = line + word;
            if (static_cast<int>(candidate.size()) > width)
            {
                ++lines;
                line.clear();
                if (static_cast<int>(word.size()) > width)
                {
                    break; // too long for any line: passed over
                }
                continue;
            }
            line = candidate + " ";
            break;
        }
    }
    return lines;
}

CTableDlgCoords::CTableDlgCoords(ICoordsOwner* owner, const Tarvex::Data::CUnit* units, int dimension,
                                 std::string title, std::vector<std::string> captions, int width, int decimals)
    : m_owner(owner), m_units(units), m_dimension(dimension), m_title(std::move(title)),
      m_captions(std::move(captions)), m_width(width), m_decimals(decimals)
{
    m_captions.resize(3);
}

// Multiplies a stored value into the shown one; without units or with dimension 0 the values pass
// unchanged.
double CTableDlgCoords::Factor() const
{
    return m_units && m_dimension != 0 ? m_units->Conversion(m_dimension) : 1.0;
}

void CTableDlgCoords::CreateTableView()
{
    const int w = m_width + m_decimals;
    int rows = 1;
    for (const std::string& c : m_captions)
    {
        // The tallest caption sets the header height for all columns, so the units row can start
        // at rows + 1.
        rows = std::max(rows, CaptionLines(c, w));
    }
    Header(1, rows, 0, 0, "Ref.");
    for (int col = 1; col <= 3; ++col)
    {
        Header(1, rows, col, col, m_captions[static_cast<std::size_t>(col - 1)]);
    }
    if (m_dimension != 0 && m_units)
    {
        for (int col = 1; col <= 3; ++col)
        {
            Header(rows + 1, rows + 1, col, col, m_units->UnitString(m_dimension, true));
        }
    }
    AddDoubleField(m_width, m_decimals, Tarvex::kFlagEditable);
    AddDoubleField(m_width, m_decimals, m_yLocked ? Tarvex::kFlagSpecial : Tarvex::kFlagEditable);
    AddDoubleField(m_width, m_decimals, Tarvex::kFlagEditable);
    SetUp(Tarvex::CTableViewSetUp(m_title, static_cast<int>(m_rows.size()), m_editable));
}

void CTableDlgCoords::LoadRec(int n)
{
    if (n < 1 || n > static_cast<int>(m_rows.size()))
    {
        return;
    }
    const Vec3<double>& p = m_rows[static_cast<std::size_t>(n - 1)];
    const double f = Factor();
    SetFieldValue(n, 1, p.x * f);
    SetFieldValue(n, 2, p.y * f);
    SetFieldValue(n, 3, p.z * f);
}

void CTableDlgCoords::SaveRec(int n)
{
    if (n < 1)
    {
        return;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (static_cast<int>(m_rows.size()) < n)
    {
        // Saving record 5 of a 3-row grid creates rows 4 and 5; row 4 stays NaN until it is filled
        // in.
        m_rows.resize(static_cast<std::size_t>(n), Vec3<double>(nan, nan, nan));
    }
    const double f = Factor();
    Vec3<double>& row = m_rows[static_cast<std::size_t>(n - 1)];
    // A cell still showing its value as written keeps it exactly; a blank one holds no value.
    const auto read = [&](int field, double stored) { return IsFieldBlank(n, field) ? nan : CellOrStored(*this, n, field, stored, f); };
    row = Vec3<double>(read(1, row.x), read(2, row.y), read(3, row.z));
    Notify();
}

void CTableDlgCoords::MoveRec(int type, int first, int last, int count)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int size = static_cast<int>(m_rows.size());
    if (type == 1 && first >= 1 && first <= size)
    {
        // Removes first to last inclusive, with last cut to the row count: 2 to 9 of 4 rows erases
        // rows 2, 3 and 4.
        m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + std::min(last, size));
    }
    else if (type == 4 && count > 0)
    {
        // Position size + 1 appends, so an insert also works on an empty grid.
        const int at = std::clamp(first, 1, size + 1);
        m_rows.insert(m_rows.begin() + (at - 1), static_cast<std::size_t>(count), Vec3<double>(nan, nan, nan));
    }
    else
    {
        return;
    }
    Notify();
}

bool CTableDlgCoords::ValidateField(int n, int field)
{
    const double v = GetDoubleFieldValue(n, field);
    const char* message = field == 1 && v < 0 ? kXNegative : field == 2 && v < 0 ? kYNegative : nullptr;
    if (message)
    {
        Tarvex::TvWin::MessageBox(message, Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

void CTableDlgCoords::OnEditPaste()
{
    // SaveRec and MoveRec notify on every call; muting them during the paste spares the owner the
    // half-pasted rows and leaves one call with the final list.
    m_notify = false;
    BasePaste();
    m_notify = true;
    Notify();
}

bool CTableDlgCoords::PreTranslateKey(int key, bool ctrlDown)
{
    if (ctrlDown && (key == 'V' || key == 'v'))
    {
        Paste();
        return true;
    }
    return false;
}

void CTableDlgCoords::Notify()
{
    if (m_notify && m_owner)
    {
        m_owner->OnDataCoordsChanged(m_rows);
    }
}

} // namespace Groundel::Tables
