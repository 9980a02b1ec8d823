/*
 * Edits the specific buildings as a grid whose columns can be narrowed to a geometry or a bending
 * page. A building's fields are spread over the building itself and its damage properties, which
 * LoadRec joins into one row and SaveRec takes apart again. The six bending cells follow the
 * "Default Properties" answer: read-only while it is "Yes", editable otherwise. ValidateField
 * remembers the cell accepted last, and ValidateRec uses that to decide whether the bending values
 * must be derived again. The line and strain lists are made by CreateTableView, so it must run
 * before rows are loaded or saved.
 */
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using namespace Dialogs;

namespace
{

// Shared by both bending groups: hogging takes the first three bending columns and sagging the
// next three, in this order.
const char* const kBendingCaptions[3] = {"2nd Moment of Area (per unit width)", "Distance of Bending Strain from N.A.",
                                         "Distance of N.A. from Edge of Beam in Tension"};

// Gives the three-decimal text used for column defaults, without the minus sign that a value such
// as -0.0001 would leave on "0.000".
std::string BuildingNumber(double v)
{
    return Tarvex::WithoutNegativeZeros(fmt::format("{:.3f}", v));
}

} // namespace

// Reads six neighbouring cells starting at firstField into target. Values from stored fill in
// where a cell offers none, and height must be the one that belongs to stored, because the
// fallback values are worked out from both.
void ReadBendingCells(const Tarvex::CTableCore& table, int n, int firstField, double height,
                      CBuildingDamageProperties& target, const CBuildingDamageProperties& stored,
                      const Tarvex::Data::CUnit& units)
{
    // These values are already in the user's units, as the division by f below shows.
    SBendingValues shown = BendingValues(stored, height, units);
    for (int s = 0; s < 6; ++s)
    {
        const auto i = static_cast<std::size_t>(s);
        // CellOrStored gives SI; the setter below takes the user's units.
        const double f = units.Conversion(BendingDimension(s));
        // The stored value is divided down to SI for the fallback, and the result is multiplied up
        // again. With f = 1000, a shown 500 goes in as 0.5; if the cell is not used, 0.5 comes
        // back and becomes 500 again.
        shown[i] = CellOrStored(table, n, firstField + s, shown[i] / f, f) * f;
    }
    SetBendingValues(target, shown, units);
}

// Turns a combo position into a record number. When the list gives 0 for the cell, the stored
// reference is kept, so an entry that cannot be resolved does not wipe it out.
int ComboReference(const Tarvex::CTableCore& table, int n, int field, const CReferenceList& list, int stored)
{
    const int number = list.NumberAt(table.GetComboFieldValue(n, field));
    return number != 0 ? number : stored;
}

// The flag limits the message: after the first negative cell it is cleared, and further rows pass
// silently until the caller sets it again. The cell itself is not changed here.
void PasteSensitivityWarning(const Tarvex::CTableCore& table, int n, int field, bool& warning)
{
    if (warning && !table.IsFieldBlank(n, field) && table.GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(kSensitivityPasteWarning, Tv::kOk);
        warning = false;
    }
}

const std::vector<std::string>& CTableSpecificBuildings::PageNames()
{
    static const std::vector<std::string> names = {"All Data", "Geometry", "Bending Parameters"};
    return names;
}

// The name columns pass on all pages, so a row can be recognised wherever it is shown. Height is
// tested apart on page 1 because its column comes after the offsets. Page 0 and unknown pages show
// everything.
bool CTableSpecificBuildings::IsOnPage(int page, int field)
{
    switch (page)
    {
    case 1: return (field >= kName && field <= kOffsets) || field == kHeight;
    case 2: return field == kName || field == kSubName || field >= kSensitivity;
    default: return true;
    }
}

CTableSpecificBuildings::CTableSpecificBuildings(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableSpecificBuildings"))
{
}

// A row without a record gets a default-constructed building, the same source as the column
// defaults in CreateTableView, so new rows and untouched cells agree.
CSpecificBuilding CTableSpecificBuildings::BuildingOrDefault(int n)
{
    return n >= 1 && n <= Model().NumSpecificBuildings() ? Model().GetSpecificBuilding(n) : CSpecificBuilding();
}

void CTableSpecificBuildings::MovePage(int page)
{
    // A page outside 0 to 2 falls back to 0, all data. It is set before the view is regenerated
    // because CreateTableView reads it to hide columns.
    m_page = page >= 0 && page < static_cast<int>(PageNames().size()) ? page : 0;
    RegenerateTableView();
}

void CTableSpecificBuildings::CreateTableView()
{
    GroundelData& m = Model();
    // Both lists are rebuilt with the layout, so lines or strain sets changed since then appear in
    // the combos after the next rebuild.
    m_lines.emplace(LineList(m));
    m_strains.emplace(StrainSetList(m));
    const CSpecificBuilding building;
    const CBuildingDamageProperties properties;

    Header(1, 7, 0, 0, "Ref.");
    Header(1, 6, kName, kName, "Building Name");
    Header(1, 6, kSubName, kSubName, "Sub-Building Name");
    Header(1, 6, kLine, kLine, "Displacement Line");
    Header(1, 6, kLineLength, kLineLength, "Line Length");
    Header(1, 5, kStart, kEnd, "Distance Along Displacement Line");
    Header(6, 6, kStart, kStart, "Start");
    Header(6, 6, kEnd, kEnd, "End");
    Header(1, 6, kOffsets, kOffsets, "Vertical Offsets from Line for Vertical Movement Calculations");
    Header(1, 6, kSensitivity, kSensitivity, "Vertical Displacement Limit Sensitivity");
    Header(1, 6, kStrains, kStrains, "Damage Category Strains");
    Header(1, 6, kPoisson, kPoisson, "Poisson's Ratio");
    Header(1, 6, kEOverG, kEOverG, "E/G");
    Header(1, 6, kHeight, kHeight, "Height");
    Header(1, 6, kDefaults, kDefaults, "Default Properties");
    Header(1, 1, kFirstBending, kFirstBending + 2, "Hogging");
    Header(1, 1, kFirstBending + 3, kLastBending, "Sagging");
    for (int s = 0; s < 6; ++s)
    {
        const int f = kFirstBending + s;
        // The remainder picks the caption within a group: the fifth bending column has s = 4 and
        // takes caption 1, the distance of the bending strain, under "Sagging".
        Header(2, 6, f, f, kBendingCaptions[s % 3]);
        Header(7, 7, f, f, Units().UnitString(BendingDimension(s), true));
    }
    for (int f : {kLineLength, kStart, kEnd, kHeight})
    {
        Header(7, 7, f, f, Units().UnitString(Tarvex::dimLength, true));
    }
    Header(7, 7, kSensitivity, kSensitivity, Units().UnitString(Tarvex::dimDisplacement, true));

    // Columns take their numbers from the order of these calls, so the sequence has to match the
    // field constants, ending with the six bending columns.
    AddStringField(15, Tarvex::kFlagEditable);
    AddStringField(15, Tarvex::kFlagEditable);
    AddComboField(15, Tarvex::kFlagEditable, m_lines->Texts());
    AddDoubleField(6, 3, Tarvex::kFlagReadOnly);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddStringField(8, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddComboField(15, Tarvex::kFlagEditable, m_strains->Texts());
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddComboField(7, Tarvex::kFlagEditable, {"Yes", "No"});
    for (int s = 0; s < 6; ++s)
    {
        AddDoubleField(8, 3, Tarvex::kFlagEditable);
    }
    // Columns off the page are hidden rather than left out, so field numbers stay the same and
    // LoadRec and SaveRec can handle a whole row on any page.
    for (int f = kName; f <= kLastBending; ++f)
    {
        if (!IsOnPage(m_page, f))
        {
            (*this)[f].flag = Tarvex::kFlagHidden;
        }
    }

    const double length = Units().Conversion(Tarvex::dimLength);
    std::string offsets;
    properties.GetVerticalOffsets(offsets, Units(), nullptr);
    SetFieldDefault(kName, building.GetName());
    SetFieldDefault(kSubName, building.GetSubBuildingName());
    // Without any line there is no sensible first entry, and front() on an empty vector is
    // undefined; the cell then gets no default. The strain sets below are handled likewise.
    if (m.HighestLine() >= 1)
    {
        SetFieldDefault(kLine, m_lines->Texts().front());
    }
    SetFieldDefault(kStart, BuildingNumber(building.GetLineStart() * length));
    SetFieldDefault(kEnd, BuildingNumber(building.GetLineEnd() * length));
    SetFieldDefault(kOffsets, offsets);
    SetFieldDefault(kSensitivity, BuildingNumber(properties.GetEndVDispSensitivity() * Units().Conversion(Tarvex::dimDisplacement)));
    if (m.HighestDamageCategoryStrains() >= 1)
    {
        SetFieldDefault(kStrains, m_strains->Texts().front());
    }
    SetFieldDefault(kPoisson, BuildingNumber(properties.GetPoissonsRatio()));
    SetFieldDefault(kEOverG, BuildingNumber(properties.GetEOverG()));
    SetFieldDefault(kHeight, BuildingNumber(building.GetHeight() * length));
    SetFieldDefault(kDefaults, "Yes");
    SetUpTable(m.NumSpecificBuildings());
}

// Works from the line chosen in the cell, not the stored one, so the length follows an edit before
// the row is saved.
void CTableSpecificBuildings::ShowLineLength(int n)
{
    const int line = m_lines->NumberAt(GetComboFieldValue(n, kLine));
    SetFieldValue(n, kLineLength, ShownLineLength(Model(), line, Units()));
}

void CTableSpecificBuildings::ApplyDisplayFlags(int n)
{
    // Only position 1, "Yes", locks the bending cells; "No" and an unanswered cell leave them
    // editable.
    const int flag = GetComboFieldValue(n, kDefaults) == 1 ? Tarvex::kFlagReadOnly : Tarvex::kFlagEditable;
    for (int f = kFirstBending; f <= kLastBending; ++f)
    {
        SetDisplayFlag(n, f, flag);
    }
}

void CTableSpecificBuildings::LoadRec(int n)
{
    if (n < 1 || n > Model().NumSpecificBuildings())
    {
        return;
    }
    const CSpecificBuilding b = Model().GetSpecificBuilding(n);
    const CBuildingDamageProperties& p = b.GetBuildingDamageProperties();
    const double length = Units().Conversion(Tarvex::dimLength);
    std::string offsets;
    p.GetVerticalOffsets(offsets, Units(), nullptr);
    SetFieldValue(n, kName, b.GetName());
    SetFieldValue(n, kSubName, b.GetSubBuildingName());
    // The combo takes a list position, so the line number is translated here and translated back
    // by ComboReference in SaveRec.
    SetFieldValue(n, kLine, m_lines->PositionOf(b.GetLine()));
    SetFieldValue(n, kLineLength, ShownLineLength(Model(), b.GetLine(), Units()));
    SetFieldValue(n, kStart, b.GetLineStart() * length);
    SetFieldValue(n, kEnd, b.GetLineEnd() * length);
    SetFieldValue(n, kOffsets, offsets);
    SetFieldValue(n, kSensitivity, p.GetEndVDispSensitivity() * Units().Conversion(Tarvex::dimDisplacement));
    SetFieldValue(n, kStrains, m_strains->PositionOf(p.GetDamageCategoryStrains()));
    SetFieldValue(n, kPoisson, p.GetPoissonsRatio());
    SetFieldValue(n, kEOverG, p.GetEOverG());
    SetFieldValue(n, kHeight, b.GetHeight() * length);
    SetFieldValue(n, kDefaults, p.GetDefaultProperties() ? 1 : 2);
    // The bending values depend on the height as well as the properties, so both are taken from
    // the same stored building.
    const SBendingValues bending = BendingValues(p, b.GetHeight(), Units());
    for (int s = 0; s < 6; ++s)
    {
        SetFieldValue(n, kFirstBending + s, bending[static_cast<std::size_t>(s)]);
    }
    // Comes last because it reads the "Default Properties" cell filled above.
    ApplyDisplayFlags(n);
}

bool CTableSpecificBuildings::ValidateField(int n, int field)
{
    // Pasted cells are not checked one by one; ValidateRec and SaveRec deal with a negative
    // sensitivity for the whole row.
    if (IsPasting())
    {
        return true;
    }
    if (field == kLine)
    {
        ShowLineLength(n);
    }
    const bool blank = IsFieldBlank(n, field);
    const double value = blank ? 0.0 : GetDoubleFieldValue(n, field);
    // Names the column for the message and marks it as one that may not be negative; the other
    // fields get null and skip the test. Zero is allowed.
    const char* negative = field == kStart         ? "Start Distance Along Line"
                           : field == kEnd         ? "End Distance Along Line"
                           : field == kSensitivity ? "Vertical Displacement Limit Sensitivity"
                                                   : nullptr;
    if (negative && !blank && value < 0)
    {
        Tv::MessageBox(fmt::sprintf(kMustNotBeNegative, negative), Tv::kOk);
        return false;
    }
    if (field == kOffsets)
    {
        bool all = true;
        // Parsed only to learn whether the whole text can be read; the numbers are dropped, and
        // SaveRec reads the text again with the length factor.
        ParseListText(GetFieldText(n, field), 1.0, &all);
        if (!all)
        {
            Tv::MessageBox(kInvalidOffsets, Tv::kOk);
            return false;
        }
    }
    if (!AcceptBlank(n, field))
    {
        return false;
    }
    // Recorded only once the cell has passed, so a refused entry never triggers new bending values
    // in ValidateRec.
    m_lastField = field;
    ApplyDisplayFlags(n);
    return true;
}

bool CTableSpecificBuildings::ValidateRec(int n)
{
    // A pasted row is accepted after at most a warning, which skips the derived values and the
    // comparison of start and end below.
    if (IsPasting())
    {
        PasteSensitivityWarning(*this, n, kSensitivity, m_pasteWarning);
        return true;
    }
    const bool defaults = GetComboFieldValue(n, kDefaults) == 1;
    // A new height matters only while the defaults are in use, as otherwise the bending values
    // belong to the user. A change of the answer itself refills the cells either way, so switching
    // to "No" starts from the derived values.
    if ((m_lastField == kHeight && defaults) || m_lastField == kDefaults)
    {
        const SBendingValues derived = DerivedBendingValues(GetDoubleFieldValue(n, kHeight), Units());
        for (int s = 0; s < 6; ++s)
        {
            SetFieldValue(n, kFirstBending + s, derived[static_cast<std::size_t>(s)]);
        }
        ApplyDisplayFlags(n);
    }
    // Cleared so that checking the row again does not derive the values a second time and
    // overwrite what was typed since.
    m_lastField = -1;
    // A new row has no length yet if its line cell was never validated, so it is filled in here.
    if (IsFieldBlank(n, kLineLength))
    {
        ShowLineLength(n);
    }
    ApplyDisplayFlags(n);
    // Equal distances pass: 10 to 10 is accepted, while a start of 12 with an end of 10 is
    // refused.
    if (GetDoubleFieldValue(n, kStart) > GetDoubleFieldValue(n, kEnd))
    {
        Tv::MessageBox(fmt::sprintf(kMustNotBeGreater, "Start Distance Along Line", "End Distance Along Line"), Tv::kOk);
        return false;
    }
    return true;
}

bool CTableSpecificBuildings::ValidateMove(int /*type*/, int /*first*/, int /*last*/)
{
    return InlineResultsQuestion();
}

void CTableSpecificBuildings::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumSpecificBuildings()))
    {
        return;
    }
    // Typed negatives are refused in ValidateField, but pasted ones can get this far. The sign is
    // dropped in the cell itself, before it is read below, so -0.5 is stored as 0.5.
    if (!IsFieldBlank(n, kSensitivity) && GetDoubleFieldValue(n, kSensitivity) < 0)
    {
        SetFieldValue(n, kSensitivity, std::fabs(GetDoubleFieldValue(n, kSensitivity)));
    }
    CSpecificBuilding b = BuildingOrDefault(n);
    // A copy of the old properties, kept as the fallback for cells without a value; p starts from
    // defaults and is filled field by field.
    const CBuildingDamageProperties stored = b.GetBuildingDamageProperties();
    CBuildingDamageProperties p;
    const double length = Units().Conversion(Tarvex::dimLength);
    const double displacement = Units().Conversion(Tarvex::dimDisplacement);
    b.SetName(TrimmedName(GetFieldText(n, kName)));
    b.SetSubBuildingName(TrimmedName(GetFieldText(n, kSubName)));
    b.SetLine(ComboReference(*this, n, kLine, *m_lines, b.GetLine()));
    b.SetLineStart(CellOrStored(*this, n, kStart, b.GetLineStart(), length));
    b.SetLineEnd(CellOrStored(*this, n, kEnd, b.GetLineEnd(), length));
    p.SetVerticalOffsets(TableOffsets(GetFieldText(n, kOffsets), length));
    p.SetEndVDispSensitivity(CellOrStored(*this, n, kSensitivity, stored.GetEndVDispSensitivity(), displacement));
    p.SetDamageCategoryStrains(ComboReference(*this, n, kStrains, *m_strains, stored.GetDamageCategoryStrains()));
    p.SetPoissonsRatio(CellOrStored(*this, n, kPoisson, stored.GetPoissonsRatio(), 1.0));
    p.SetEOverG(CellOrStored(*this, n, kEOverG, stored.GetEOverG(), 1.0));
    p.SetDefaultProperties(GetComboFieldValue(n, kDefaults) == 1);
    // The old height is set aside before SetHeight replaces it. The fallback bending values must
    // be worked out with the height that LoadRec used to show them, not with the new one.
    const double height = b.GetHeight();
    b.SetHeight(CellOrStored(*this, n, kHeight, height, length));
    ReadBendingCells(*this, n, kFirstBending, height, p, stored, Units());
    b.SetBuildingDamageProperties(p);
    // Arms the paste warning again, so the next negative sensitivity found in a pasted row is
    // reported.
    m_pasteWarning = true;
    // The replacement has to be in the model before LoadRec, which shows the row from there,
    // including the offsets in their stored form.
    UndoableSetSpecificBuilding(Doc().UndoLog(), Buildings(), n, b);
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableSpecificBuildings::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Buildings(), type, first, last, count);
}

bool CTableSpecificBuildings::RunRecordDialog(int n)
{
    // The dialog works on its own copy of the building, with the model and units at hand. Its
    // state stays in m_wizard for the two methods below, which must not run before it exists.
    m_wizard.emplace(n, BuildingOrDefault(n), Model(), Units());
    return DialogFactory().EditSpecificBuilding(*m_wizard);
}

bool CTableSpecificBuildings::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Buildings(), n, m_wizard);
}

void CTableSpecificBuildings::StoreWizardRecord(int n)
{
    StoreFromWizard(Buildings(), n, m_wizard, &Dialogs::CSpecificBuildingDialogLogic::GetSpecificBuilding);
}

} // namespace Groundel::Tables
