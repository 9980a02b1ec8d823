/*
 * Fills a grid with the points of a background polyline, scaled to the display length unit, and
 * steers the keys so that it can only be walked through. The base class sets up two or three
 * columns and handles the keys, while each derived class supplies the point count and loads its
 * rows.
 */
#include "groundel/core/tables/TableDlgBackgCoords.h"

namespace Groundel::Tables
{

namespace
{
constexpr int kBackgEnter = 13;
constexpr int kBackgInsert = 322; // the toolkit's code of the Insert key
constexpr int kBackgNumpadInsert = 384;
} // namespace

void CTableDlgBackgCoordsBase::CreateTableView()
{
    const int columns = m_withZ ? 3 : 2;
    const char* captions[] = {"x", "y", "z"};
    Header(1, 2, 0, 0, "Ref.");
    for (int c = 1; c <= columns; ++c)
    {
        Header(1, 1, c, c, captions[c - 1]);
        Header(2, 2, c, c, m_units.Label(Tarvex::dimLength, true, false));
        AddDoubleField(8, 3, Tarvex::kFlagReadOnly);
    }
    SetUp(Tarvex::CTableViewSetUp("Coordinates", NumPoints(), false));
}

bool CTableDlgBackgCoordsBase::ProcessKeys(int key, bool down)
{
    if (key == kBackgInsert || key == kBackgNumpadInsert)
    {
        // Swallows both the press and the release of Insert.
        return false;
    }
    if (key == kBackgEnter && down)
    {
        // Across the row, then to the first cell of the next one.
        const int n = GetCurrentRec();
        const int field = GetCurrentField();
        // With three columns and ten points, Enter on row 4, field 3 goes to row 5, field 1; on
        // row 10, field 3 it stays put.
        if (field < GetTotalFields())
        {
            GotoCell(n, field + 1);
        }
        else if (n < GetTotalRecs())
        {
            GotoCell(n + 1, 1);
        }
        return false;
    }
    return true;
}

void CTableDlgBackgPolyCoords::LoadRec(int n)
{
    if (n < 1 || n > NumPoints())
    {
        return;
    }
    // Rows count from 1, points from 0.
    const auto& p = m_entity.GetPoints()[static_cast<std::size_t>(n - 1)];
    SetFieldValue(n, 1, p.x * Factor());
    SetFieldValue(n, 2, p.y * Factor());
    SetFieldValue(n, 3, p.z * Factor());
}

// Sets no third field, as this class asks the base for a grid without z.
void CTableDlgBackgLWPolyCoords::LoadRec(int n)
{
    if (n < 1 || n > NumPoints())
    {
        return;
    }
    const auto& p = m_entity.GetPoints()[static_cast<std::size_t>(n - 1)];
    SetFieldValue(n, 1, p.x * Factor());
    SetFieldValue(n, 2, p.y * Factor());
}

} // namespace Groundel::Tables
