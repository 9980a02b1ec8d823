/*
 * Lays out and edits the table of displacement grids. CreateTableView defines headers, fields and
 * defaults from the problem type; Show and Read then carry one record to its row and back for the
 * base class's loading and storing. The chosen direction ties the methods together: it decides
 * which end coordinate is hidden, and this is applied both when a row is shown and when the
 * direction cell is validated. Directions count from 0 in the record and from 1 in the combo cell,
 * where 0 means no choice.
 */
#include "groundel/core/tables/TableDispGrids.h"

#include "tvwin/core/PromptService.h"

#include <cmath>

namespace Groundel::Tables
{

using Tarvex::Data::CDisplacementGrid;

CTableDisplacementGrids::CTableDisplacementGrids(ITableDocument& doc)
    : CDisplacementTable(doc, TableKind("CTableDisplacementGrids"))
{
    // Listing both count columns here puts each of them under the base class's check for 1 to
    // 99999.
    m_intervalFields = {kIntervals, kExtrusionIntervals};
}

void CTableDisplacementGrids::CreateTableView()
{
    const bool mining = IsMining();
    // Start Z, End Z and the surface type all take this flag, so mining hides the three together.
    const int levelFlag = mining ? Tarvex::kFlagHidden : Tarvex::kFlagEditable;
    // Cleared first because the table can be defined again and the list would otherwise grow.
    // Mining lists directions 0 and 1 and leaves out the vertical one.
    m_directions.clear();
    for (int d = 0; d < (mining ? 2 : 3); ++d)
    {
        m_directions.push_back(CDisplacementGrid::StringifyExtrusionDirection(d));
    }
    const std::string length = LengthLabel();
    Header(1, 4, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    Header(1, 3, kDirection, kDirection, "Direction of extrusion");
    Header(1, 3, kSurfaceType, kSurfaceType, "Surface type for tunnels");
    Header(1, 3, kCalculate, kCalculate, "Calculate");
    Header(1, 1, kStartX, kIntervals, "Base line to be extruded");
    Header(1, 1, kDistance, kExtrusionIntervals, "Extrusion");
    Header(2, 2, kStartX, kStartZ, "Start");
    Header(2, 2, kEndX, kEndZ, "End");
    Header(2, 3, kIntervals, kIntervals, "Intervals");
    Header(2, 3, kDistance, kDistance, "Distance");
    Header(2, 3, kExtrusionIntervals, kExtrusionIntervals, "Intervals");
    for (int first : {static_cast<int>(kStartX), static_cast<int>(kEndX)})
    {
        Header(3, 3, first, first, "X");
        Header(3, 3, first + 1, first + 1, "Y");
        Header(3, 3, first + 2, first + 2, "Z(level)");
    }
    for (int f : {kName, kDirection, kSurfaceType, kCalculate})
    {
        Header(4, 4, f, f, "");
    }
    for (int f : {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ, kDistance})
    {
        Header(4, 4, f, f, length);
    }
    Header(4, 4, kIntervals, kIntervals, "[No.]");
    Header(4, 4, kExtrusionIntervals, kExtrusionIntervals, "[No.]");

    // The Add calls carry no field number, so their order has to follow EField: name, direction,
    // six coordinates, intervals, distance, extrusion intervals, surface type, calculate.
    AddStringField(15, Tarvex::kFlagEditable);
    AddComboField(8, Tarvex::kFlagEditable, m_directions);
    for (int f = kStartX; f <= kEndZ; ++f)
    {
        AddDoubleField(8, 3, f == kStartZ || f == kEndZ ? levelFlag : Tarvex::kFlagEditable);
    }
    AddIntField(8, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddIntField(8, Tarvex::kFlagEditable);
    AddComboField(8, levelFlag, SurfaceTypeChoices());
    AddComboField(7, Tarvex::kFlagEditable, YesNoChoices());

    SetFieldDefault(kName, "Displacement Grid #");
    // A row stored without a direction would read as a vertical extrusion: a new row starts
    // from the default grid's direction instead.
    SetFieldDefault(kDirection,
                    CDisplacementGrid::StringifyExtrusionDirection(SUndoKind<CDisplacementGrid>::New().GetExtrusionDirection()));
    for (int f : {kStartX, kStartY, kStartZ, kEndZ})
    {
        SetFieldDefault(f, "0");
    }
    // With the start at 0, an end of 1 in both X and Y leaves the base line some length across the
    // extrusion even when the direction hides one of the two.
    SetFieldDefault(kEndX, "1");
    SetFieldDefault(kEndY, "1");
    SetFieldDefault(kIntervals, 10);
    SetFieldDefault(kDistance, "100");
    SetFieldDefault(kExtrusionIntervals, 10);
    SetFieldDefault(kSurfaceType, SurfaceTypeChoices().front());
    SetFieldDefault(kCalculate, YesNoChoices().front());
    SetUpTable(Count());
}

// Reopens the two end coordinates across the axis as well as hiding the one along it, so a change
// from X to Y brings End X back. A direction outside 0 to 2 leaves the flags as they were, apart
// from the mining rule.
void CTableDisplacementGrids::ApplyDirectionStates(int n, int d)
{
    using Tarvex::kFlagEditable;
    using Tarvex::kFlagHidden;
    if (d >= 0 && d <= 2)
    {
        SetDisplayFlag(n, kEndX, d == 0 ? kFlagHidden : kFlagEditable);
        SetDisplayFlag(n, kEndY, d == 1 ? kFlagHidden : kFlagEditable);
        SetDisplayFlag(n, kEndZ, d == 2 ? kFlagHidden : kFlagEditable);
    }
    // Has to follow the block above, which makes End Z editable for directions 0 and 1: in mining,
    // d = 0 opens it there and this hides it again.
    if (IsMining())
    {
        SetDisplayFlag(n, kEndZ, kFlagHidden);
    }
    NotifyChanged();
}

void CTableDisplacementGrids::Show(int n, const CDisplacementGrid& g)
{
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, g.GetName());
    // Direction 1 is shown as entry 2; Read takes the 1 off again.
    SetFieldValue(n, kDirection, g.GetExtrusionDirection() + 1);
    ShowPoint(n, kStartX, g.GetStart());
    ShowPoint(n, kEndX, g.GetEnd());
    SetFieldValue(n, kIntervals, std::to_string(g.GetIntervalsAlongLine()));
    SetFieldValue(n, kDistance, g.GetExtrusionDistance() * f);
    SetFieldValue(n, kExtrusionIntervals, std::to_string(g.GetIntervalsAlongExtrusion()));
    ShowCommon(n, g, kSurfaceType, kCalculate);
    ApplyDirectionStates(n, g.GetExtrusionDirection());
}

void CTableDisplacementGrids::Read(int n, CDisplacementGrid& g) const
{
    g.SetName(GetFieldText(n, kName));
    // Subtracting 1 from entry 0 would store direction -1, so without a listed choice the record
    // keeps the direction it had.
    if (const int direction = GetComboFieldValue(n, kDirection); direction != 0)
    {
        g.SetExtrusionDirection(direction - 1);
    }
    g.SetStart(ReadPoint(n, kStartX, g.GetStart()));
    g.SetEnd(ReadPoint(n, kEndX, g.GetEnd()));
    // The local starts from the stored distance, so when ReadLength leaves it alone the setter
    // writes the same value back. The two counts below work the same way.
    double distance = g.GetExtrusionDistance();
    ReadLength(*this, n, kDistance, Units().Conversion(Tarvex::dimLength), distance);
    g.SetExtrusionDistance(distance);
    int intervals = g.GetIntervalsAlongLine();
    ReadCount(*this, n, kIntervals, intervals);
    g.SetIntervalsAlongLine(intervals);
    int extrusionIntervals = g.GetIntervalsAlongExtrusion();
    ReadCount(*this, n, kExtrusionIntervals, extrusionIntervals);
    g.SetIntervalsAlongExtrusion(extrusionIntervals);
    // "Yes" is the first entry: calculated.
    ReadCommon(n, g, kSurfaceType, kCalculate);
}

bool CTableDisplacementGrids::ValidateField(int n, int field)
{
    if (!CDisplacementTableBase::ValidateField(n, field))
    {
        return false;
    }
    // A blank that the base check accepted holds no value to test; a cell being pasted also skips
    // the direction switch and the distance test.
    if (IsPasting() || IsFieldBlank(n, field))
    {
        return true;
    }
    // The end cells follow the choice at once: entry 3 gives d = 2 and hides End Z.
    if (field == kDirection)
    {
        ApplyDirectionStates(n, GetComboFieldValue(n, kDirection) - 1);
    }
    // Compares the size of the number in the cell, in the user's unit: 0.00005 is refused, while
    // -5 passes.
    if (field == kDistance && std::fabs(GetDoubleFieldValue(n, kDistance)) < 0.0001)
    {
        Tarvex::TvWin::MessageBox(kExtrusionDepthZero, Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

bool CTableDisplacementGrids::ValidateRec(int n)
{
    // A stored grid keeps its direction when the cell shows none (one this problem type does
    // not list); a new one must be given one.
    if (n > Count() && GetComboFieldValue(n, kDirection) == 0)
    {
        Tarvex::TvWin::MessageBox(kNoExtrusionDirection, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
        return false;
    }
    return CDisplacementTableBase::ValidateRec(n);
}

bool CTableDisplacementGrids::ValidateMove(int type, int /*first*/, int /*last*/)
{
    // No reference upkeep is done for grids, so the row range is not needed.
    return ResultsThenRefuseType2(type);
}

bool CTableDisplacementGrids::OnLButtonDblClkRowCol(int row, int col)
{
    // Names CTableView explicitly, which passes over any handling in the classes between.
    return Tarvex::CTableView::OnLButtonDblClkRowCol(row, col);
}

} // namespace Groundel::Tables
