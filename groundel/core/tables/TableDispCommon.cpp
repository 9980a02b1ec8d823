/*
 * Holds what the displacement tables share: checks on rows and moves, the transfer between cells
 * and records, the dialog for each record type, and the comparison of records by what feeds the
 * results. The Show functions write a record to the cells and the Read functions bring it back,
 * changing a value only where the cell offers one, so callers pass in the stored record.
 * DefineIntervalsToCalculate also notes which columns hold interval counts, and ValidateField and
 * ValidateRec rely on that list.
 */
#include "groundel/core/tables/TableDispCommon.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "tvwin/core/PromptService.h"

#include <cmath>

namespace Groundel::Tables
{

using Tarvex::Data::CDisplacementData;

// The order is fixed by its users: position 1 is read as true and 2 as false in ReadYes, and the
// Show functions write the same numbers.
const std::vector<std::string>& YesNoChoices()
{
    static const std::vector<std::string> choices{"Yes", "No"};
    return choices;
}

// The order must follow the enum, because ShowCommon selects position enum value + 1 and
// ReadCommon subtracts the 1 again.
std::vector<std::string> SurfaceTypeChoices()
{
    return {CDisplacementData::StringifySurfaceType(CDisplacementData::Surface),
            CDisplacementData::StringifySurfaceType(CDisplacementData::SubSurface)};
}

bool CheckTypedIntervals(int count)
{
    using namespace Tarvex::TvWin;
    // Zero and negative counts get one message, counts above kMaxIntervals another; kMaxIntervals
    // itself is accepted.
    if (count <= 0)
    {
        MessageBox(kIntervalsNotPositive, kOk | kIconError);
        return false;
    }
    if (count > kMaxIntervals)
    {
        MessageBox(kIntervalsOutOfRange, kOk | kIconError);
        return false;
    }
    return true;
}

void ReadLength(const Tarvex::CTableCore& t, int n, int field, double factor, double& value)
{
    // On entry the value is the stored one, and it survives if the cell is blank or still shows
    // it. Reading a row back therefore does not round lengths to the digits displayed.
    value = CellOrStored(t, n, field, value, factor);
}

void ReadCount(const Tarvex::CTableCore& t, int n, int field, int& value)
{
    if (!t.IsFieldBlank(n, field))
    {
        value = t.GetIntFieldValue(n, field);
    }
}

void ReadYes(const Tarvex::CTableCore& t, int n, int field, bool& value)
{
    const int position = t.GetComboFieldValue(n, field);
    // Position 0 means that nothing is chosen, and the caller's value stands.
    if (position != 0)
    {
        value = position == 1;
    }
}

bool CDisplacementTableBase::ResultsThenRefuseType2(int type)
{
    // The question comes first for every type, and type 2 is refused even when the user agrees.
    return InlineResultsQuestion() && type != 2;
}

bool CDisplacementTableBase::ValidateReferencedMove(int type, int first, int last)
{
    if (!ResultsThenRefuseType2(type))
    {
        return false;
    }
    if (type == 1)
    {
        return ValidateDelete(first, last);
    }
    // The batch is opened before the references are raised, so that this change falls inside it.
    // For rows 3 to 4 the references from 3 on are raised by 4 - 3 + 1 = 2.
    if (type == 4)
    {
        OpenMoveBatch();
        RaiseReferences(first, last - first + 1);
    }
    return true;
}

bool CDisplacementTableBase::ValidateField(int n, int field)
{
    // Pasted cells are let through one by one; ValidateRec judges the finished row instead.
    if (IsPasting())
    {
        return true;
    }
    if (IsFieldBlank(n, field))
    {
        return AcceptBlank(n, field);
    }
    const bool counts = std::find(m_intervalFields.begin(), m_intervalFields.end(), field) != m_intervalFields.end();
    return !counts || CheckTypedIntervals(GetIntFieldValue(n, field));
}

bool CDisplacementTableBase::ValidateRec(int n)
{
    // A table with no interval columns passes, since all_of is true for an empty list.
    const bool inRange = std::all_of(m_intervalFields.begin(), m_intervalFields.end(), [&](int field) {
        const int count = GetIntFieldValue(n, field);
        return count >= 1 && count <= kMaxIntervals;
    });
    // For typed rows the result comes without a message, because ValidateField has its own for a
    // bad count. Only a pasted row, which skipped that check, is told the reason here.
    if (!IsPasting())
    {
        return inRange;
    }
    if (!inRange)
    {
        Tarvex::TvWin::MessageBox(kIntervalsOutOfRange, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
        return false;
    }
    // The question about results follows the range check, so a pasted row that is refused anyway
    // does not ask it.
    return Doc().ConfirmResultsInvalidation(true);
}

void CDisplacementTableBase::PutRowBack(int n, int count)
{
    // A row past the stored count has no record to reload, so the table is rebuilt without it.
    if (n > count)
    {
        RegenerateTableView();
    }
    else
    {
        LoadRec(n);
        NotifyChanged();
    }
}

// Adds four columns from `first`: intervals, surface type, interpolate, calculate. With first = 8
// they are columns 8 to 11. ShowIntervalsToCalculate and ReadIntervalsToCalculate use the same
// offsets, so a change of order here must be made there too. Fields are numbered as they are
// added, so the columns before `first` have to exist already.
void CDisplacementTableBase::DefineIntervalsToCalculate(int first, int surfaceFlag)
{
    Column(first, "Intervals", "[No.]");
    Column(first + 1, "Surface type for tunnels", "");
    Column(first + 2, "Interpolate imported displacements", "");
    Column(first + 3, "Calculate", "");
    AddIntField(8, Tarvex::kFlagEditable);
    AddComboField(8, surfaceFlag, SurfaceTypeChoices());
    AddComboField(13, Tarvex::kFlagEditable, YesNoChoices());
    AddComboField(7, Tarvex::kFlagEditable, YesNoChoices());
    SetFieldDefault(first, 10);
    SetFieldDefault(first + 1, SurfaceTypeChoices().front());
    SetFieldDefault(first + 2, YesNoChoices().front());
    SetFieldDefault(first + 3, YesNoChoices().front());
    // This replaces the whole list, so a table with a further interval column must add it after
    // this call.
    m_intervalFields = {first};
}

void CDisplacementTableBase::ShowIntervalsToCalculate(int n, int first, int intervals, bool interpolate,
                                                      const CDisplacementData& r)
{
    SetFieldValue(n, first, std::to_string(intervals));
    SetFieldValue(n, first + 2, interpolate ? 1 : 2);
    ShowCommon(n, r, first + 1, first + 3);
}

void CDisplacementTableBase::ReadIntervalsToCalculate(int n, int first, int& intervals, bool& interpolate,
                                                      CDisplacementData& r) const
{
    ReadCount(*this, n, first, intervals);
    ReadYes(*this, n, first + 2, interpolate);
    ReadCommon(n, r, first + 1, first + 3);
}

void CDisplacementTableBase::ShowPoint(int n, int first, const Vec3<double>& p)
{
    // The factor turns stored lengths into the unit displayed; ReadPoint passes the same one to
    // undo it.
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, first, p.x * f);
    SetFieldValue(n, first + 1, p.y * f);
    SetFieldValue(n, first + 2, p.z * f);
}

// The point comes in by value as the stored one, and a coordinate left blank keeps its own stored
// part.
Vec3<double> CDisplacementTableBase::ReadPoint(int n, int first, Vec3<double> p) const
{
    const double f = Units().Conversion(Tarvex::dimLength);
    ReadLength(*this, n, first, f, p.x);
    ReadLength(*this, n, first + 1, f, p.y);
    ReadLength(*this, n, first + 2, f, p.z);
    return p;
}

void CDisplacementTableBase::ShowCommon(int n, const CDisplacementData& r, int surfaceField, int calculateField)
{
    // The shift by 1 leaves position 0 free to mean an empty cell: enum value 0 is shown as
    // position 1, and value 1 as position 2.
    SetFieldValue(n, surfaceField, static_cast<int>(r.GetSurfaceType()) + 1);
    SetFieldValue(n, calculateField, r.GetCalculate() ? 1 : 2);
}

void CDisplacementTableBase::ReadCommon(int n, CDisplacementData& r, int surfaceField, int calculateField) const
{
    if (const int surface = GetComboFieldValue(n, surfaceField); surface != 0)
    {
        r.SetSurfaceType(static_cast<CDisplacementData::ESurfaceType>(surface - 1));
    }
    // Starting from the record's present setting makes an empty cell write back the same value.
    bool calculate = r.GetCalculate();
    ReadYes(*this, n, calculateField, calculate);
    r.SetCalculate(calculate);
}

// The four overloads share one parameter list, so a caller can use any record type in the same
// way. Only the polyline version needs the model, for its list of polylines.
std::optional<Tarvex::Data::CDisplacementPoint> EditInDialog(const Tarvex::Data::CDisplacementPoint& r,
                                                             GroundelData& /*model*/,
                                                             const Tarvex::Data::CUnit& units, bool mining)
{
    return DialogFactory().EditDisplacementPoint(r, units, mining);
}

std::optional<Tarvex::Data::CDisplacementLine> EditInDialog(const Tarvex::Data::CDisplacementLine& r,
                                                            GroundelData& /*model*/,
                                                            const Tarvex::Data::CUnit& units, bool mining)
{
    return DialogFactory().EditDisplacementLine(r, units, mining);
}

std::optional<Tarvex::Data::CDisplacementPolyline> EditInDialog(const Tarvex::Data::CDisplacementPolyline& r,
                                                                GroundelData& model,
                                                                const Tarvex::Data::CUnit& units, bool mining)
{
    return DialogFactory().EditDisplacementPolyline(r, units, model.GetPolylines(), mining);
}

std::optional<Tarvex::Data::CDisplacementGrid> EditInDialog(const Tarvex::Data::CDisplacementGrid& r,
                                                            GroundelData& /*model*/,
                                                            const Tarvex::Data::CUnit& units, bool mining)
{
    return DialogFactory().EditDisplacementGrid(r, units, mining);
}

namespace
{

bool SameCommon(const CDisplacementData& a, const CDisplacementData& b)
{
    return a.GetSurfaceType() == b.GetSurfaceType() && a.GetCalculate() == b.GetCalculate();
}

} // namespace

// Fields that are not compared in these overloads do not count as a difference, so an edit to them
// alone leaves the result inputs the same.
bool SameResultInputs(const Tarvex::Data::CDisplacementPoint& a, const Tarvex::Data::CDisplacementPoint& b)
{
    return SameCommon(a, b) && a.GetPoint() == b.GetPoint();
}

bool SameResultInputs(const Tarvex::Data::CDisplacementLine& a, const Tarvex::Data::CDisplacementLine& b)
{
    // Exact comparison of coordinates works here because ReadLength leaves untouched cells at
    // their stored values; a value converted to the display unit and back could differ in the last
    // bit.
    return SameCommon(a, b) && a.GetStart() == b.GetStart() && a.GetEnd() == b.GetEnd() &&
           a.GetIntervalsAlongLine() == b.GetIntervalsAlongLine() &&
           a.GetInterpolate_Imported_Displacement() == b.GetInterpolate_Imported_Displacement();
}

bool SameResultInputs(const Tarvex::Data::CDisplacementPolyline& a, const Tarvex::Data::CDisplacementPolyline& b)
{
    return SameCommon(a, b) && a.GetPolyline() == b.GetPolyline() &&
           a.GetIntervalsAlongLine() == b.GetIntervalsAlongLine() &&
           a.GetInterpolate_Imported_Displacement() == b.GetInterpolate_Imported_Displacement();
}

bool SameResultInputs(const Tarvex::Data::CDisplacementGrid& a, const Tarvex::Data::CDisplacementGrid& b)
{
    // A grid also depends on its extrusion, so distance, direction and the intervals along it are
    // compared as well.
    return SameCommon(a, b) && a.GetStart() == b.GetStart() && a.GetEnd() == b.GetEnd() &&
           a.GetIntervalsAlongLine() == b.GetIntervalsAlongLine() &&
           a.GetIntervalsAlongExtrusion() == b.GetIntervalsAlongExtrusion() &&
           a.GetExtrusionDistance() == b.GetExtrusionDistance() &&
           a.GetExtrusionDirection() == b.GetExtrusionDirection();
}

// The caption spans the first two header lines and the unit has the third, which is written even
// when the unit is empty.
void CDisplacementTableBase::Column(int field, const std::string& caption, const std::string& unit)
{
    Header(1, 2, field, field, caption);
    Header(3, 3, field, field, unit);
}

} // namespace Groundel::Tables
