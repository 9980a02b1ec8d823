/*
 * Shows the generic buildings as rows of an editable grid and writes edited rows back to the model
 * through the undo log. CreateTableView has to run first, because it fills the two reference lists
 * that LoadRec and SaveRec dereference. LoadRec turns a record into cells in display units;
 * SaveRec lays the cells over the stored record, stores the result and calls LoadRec to show it.
 * The wizard methods share m_wizard, which RunRecordDialog fills before the other two use it. The
 * Default Properties cell decides whether the six bending cells of its row are shown.
 */
#include "groundel/core/tables/TableGenericBuildings.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using namespace Dialogs;

CTableGenericBuildings::CTableGenericBuildings(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableGenericBuildings"))
{
}

CGenericBuilding CTableGenericBuildings::BuildingOrDefault(int n)
{
    // Rows count from 1. With 3 buildings, row 4 is not in the model yet and starts from a new
    // record, so callers need no separate path for an added row.
    return n >= 1 && n <= Model().NumGenericBuildings() ? Model().GetGenericBuilding(n) : SUndoKind<CGenericBuilding>::New();
}

void CTableGenericBuildings::CreateTableView()
{
    GroundelData& m = Model();
    // Combo cells hold a position in these lists, not a record number. LoadRec and SaveRec must
    // translate with the same lists whose texts fill the combos below, or a row would refer to the
    // wrong record.
    m_polylines.emplace(BuildingPolylineList(m));
    m_strains.emplace(StrainSetList(m));
    const CGenericBuilding building = SUndoKind<CGenericBuilding>::New();
    const CBuildingDamageProperties properties;
    const auto unit = [this](int d) { return Units().UnitString(d, true); };

    // The first two numbers are header rows, the next two columns. Captions stop at row 6 so that
    // row 7 is free for the unit; grouped columns give up row 1 to the group's title.
    Header(1, 7, 0, 0, "Ref.");
    const std::pair<int, const char*> captions[] = {
        {kName, "Name"}, {kPolyline, "Polylines"}, {kLOverH, "L/H Values"},
        {kSensitivity, "Vertical Displacement Limit Sensitivity"}, {kStrains, "Damage Category Strains"},
        {kPoisson, "Poisson's Ratio"}, {kEOverG, "E/G"}, {kDefaults, "Default Properties"},
        {kOffsets, "Vertical Offsets from Line for Vertical Movement Calculations"}};
    for (const auto& [field, caption] : captions)
    {
        Header(1, 6, field, field, caption);
    }
    Header(1, 1, kFirstBending, kFirstBending + 2, "Hogging");
    Header(1, 1, kFirstBending + 3, kLastBending, "Sagging");
    const char* bending[3] = {"2nd Moment of Area (per unit width)", "Distance of Bending Strain from N.A.",
                              "Distance of N.A. from Edge of Beam in Tension"};
    // The three captions repeat for hogging and sagging. For s = 4 the column is 9 + 4 = 13, which
    // lies under Sagging, and 4 % 3 = 1 picks the second caption.
    for (int s = 0; s < 6; ++s)
    {
        Header(2, 6, kFirstBending + s, kFirstBending + s, bending[s % 3]);
        Header(7, 7, kFirstBending + s, kFirstBending + s, unit(BendingDimension(s)));
    }
    Header(1, 1, kInterval, kPoints, "Transects");
    Header(2, 6, kInterval, kInterval, "Interval");
    Header(2, 6, kLength, kLength, "Length");
    Header(2, 6, kPoints, kPoints, "Number of Displacement Points");
    Header(7, 7, kSensitivity, kSensitivity, unit(Tarvex::dimDisplacement));
    for (int f : {kOffsets, kInterval, kLength})
    {
        Header(7, 7, f, f, unit(Tarvex::dimLength));
    }

    // The calls carry no field number, so their order has to follow EField exactly. A column added
    // to one must be added at the same place in the other.
    AddStringField(20, Tarvex::kFlagEditable);
    AddComboField(20, Tarvex::kFlagEditable, m_polylines->Texts());
    AddStringField(12, Tarvex::kFlagEditable);
    AddDoubleField(12, 3, Tarvex::kFlagEditable);
    AddComboField(20, Tarvex::kFlagEditable, m_strains->Texts());
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddComboField(8, Tarvex::kFlagEditable, {"Yes", "No"});
    for (int s = 0; s < 6; ++s)
    {
        AddDoubleField(8, 3, Tarvex::kFlagEditable);
    }
    AddStringField(12, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddIntField(8, Tarvex::kFlagEditable);
    (*this)[kPoints].width = 10;

    const double length = Units().Conversion(Tarvex::dimLength);
    // A tiny negative such as -0.0001 formats as "-0.000" at three decimals, hence the extra pass
    // over the text.
    const auto number = [](double v) { return Tarvex::WithoutNegativeZeros(fmt::format("{:.3f}", v)); };
    std::string offsets;
    std::string lOverH;
    properties.GetVerticalOffsets(offsets, Units(), nullptr);
    CGenericBuilding::GetDefaultLOverH(lOverH);
    SetFieldDefault(kName, building.GetName());
    // Keeps front() from being read when the model reports no polyline number; the column then has
    // no default. The strains below are guarded the same way.
    if (m.BuildingHighestPolyline() >= 1)
    {
        SetFieldDefault(kPolyline, m_polylines->Texts().front());
    }
    SetFieldDefault(kLOverH, lOverH);
    SetFieldDefault(kSensitivity, number(properties.GetEndVDispSensitivity() * Units().Conversion(Tarvex::dimDisplacement)));
    if (m.HighestDamageCategoryStrains() >= 1)
    {
        SetFieldDefault(kStrains, m_strains->Texts().front());
    }
    SetFieldDefault(kPoisson, number(properties.GetPoissonsRatio()));
    SetFieldDefault(kEOverG, number(properties.GetEOverG()));
    SetFieldDefault(kDefaults, "Yes");
    SetFieldDefault(kOffsets, offsets);
    SetFieldDefault(kInterval, number(building.GetInterval() * length));
    SetFieldDefault(kLength, number(building.GetLength() * length));
    SetFieldDefault(kPoints, building.GetDispPoints());
    SetUpTable(m.NumGenericBuildings());
}

void CTableGenericBuildings::ApplyDisplayFlags(int n)
{
    // Position 2 is "No" in the list given to the combo. Any other value hides the bending cells.
    const int flag = GetComboFieldValue(n, kDefaults) == 2 ? Tarvex::kFlagEditable : Tarvex::kFlagHidden;
    for (int f = kFirstBending; f <= kLastBending; ++f)
    {
        SetDisplayFlag(n, f, flag);
    }
}

void CTableGenericBuildings::LoadRec(int n)
{
    // A row the model does not hold yet keeps the cells it has.
    if (n < 1 || n > Model().NumGenericBuildings())
    {
        return;
    }
    const CGenericBuilding b = Model().GetGenericBuilding(n);
    // Refers into the local copy b, so it is valid only as long as b is.
    const CBuildingDamageProperties& p = b.GetBuildingDamageProperties();
    const double length = Units().Conversion(Tarvex::dimLength);
    std::string offsets;
    std::string lOverH;
    p.GetVerticalOffsets(offsets, Units(), nullptr);
    b.GetLOverH(lOverH);
    SetFieldValue(n, kName, b.GetName());
    SetFieldValue(n, kPolyline, m_polylines->PositionOf(b.GetPolyline()));
    SetFieldValue(n, kLOverH, lOverH);
    SetFieldValue(n, kSensitivity, p.GetEndVDispSensitivity() * Units().Conversion(Tarvex::dimDisplacement));
    SetFieldValue(n, kStrains, m_strains->PositionOf(p.GetDamageCategoryStrains()));
    SetFieldValue(n, kPoisson, p.GetPoissonsRatio());
    SetFieldValue(n, kEOverG, p.GetEOverG());
    SetFieldValue(n, kDefaults, p.GetDefaultProperties() ? 1 : 2);
    // SaveRec passes the same kHeight when it reads these cells back. The two calls must agree, or
    // a row that is loaded and saved unedited could change its bending values.
    const SBendingValues bending = BendingValues(p, kHeight, Units());
    for (int s = 0; s < 6; ++s)
    {
        SetFieldValue(n, kFirstBending + s, bending[static_cast<std::size_t>(s)]);
    }
    SetFieldValue(n, kOffsets, offsets);
    SetFieldValue(n, kInterval, b.GetInterval() * length);
    SetFieldValue(n, kLength, b.GetLength() * length);
    SetFieldValue(n, kPoints, b.GetDispPoints());
    // Comes after the cells are filled because it reads the Default Properties cell back from the
    // grid.
    ApplyDisplayFlags(n);
}

bool CTableGenericBuildings::ValidateField(int n, int field)
{
    // Pasted cells skip these checks and their message boxes; SaveRec deals with a negative
    // sensitivity itself.
    if (IsPasting())
    {
        return true;
    }
    if (field == kLOverH)
    {
        if (const auto failure = CheckLOverHText(GetFieldText(n, field)))
        {
            Tv::MessageBox(*failure, Tv::kOk);
            return false;
        }
    }
    // Zero passes. A blank cell is left to AcceptBlank below, since it has no number to test.
    if (field == kSensitivity && !IsFieldBlank(n, field) && GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(fmt::sprintf(kMustNotBeNegative, "Vertical Displacement Limit Sensitivity"), Tv::kOk);
        return false;
    }
    if (field == kOffsets)
    {
        bool all = true;
        // Only the flag matters here and the parsed list is dropped, so the factor is simply 1.0.
        // SaveRec reads the text again with the length conversion.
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
    // The edited field may have been Default Properties, so the bending cells are shown or hidden
    // again.
    ApplyDisplayFlags(n);
    return true;
}

bool CTableGenericBuildings::ValidateRec(int n)
{
    if (IsPasting())
    {
        PasteSensitivityWarning(*this, n, kSensitivity, m_pasteWarning);
        return true;
    }
    ApplyDisplayFlags(n);
    return true;
}

bool CTableGenericBuildings::ValidateMove(int type, int /*first*/, int /*last*/)
{
    // Asked first: the results go even when the move itself is then refused.
    return InlineResultsQuestion() && type != 2;
}

void CTableGenericBuildings::SaveRec(int n)
{
    // When the question is not passed, neither the model nor the undo log is touched.
    if (!SaveRowQuestion(n, Model().NumGenericBuildings()))
    {
        return;
    }
    // A pasted value has not been through the sign check in ValidateField. It is made positive in
    // the cell, -5 becoming 5, before the cell is read into the properties below.
    if (!IsFieldBlank(n, kSensitivity) && GetDoubleFieldValue(n, kSensitivity) < 0)
    {
        SetFieldValue(n, kSensitivity, std::fabs(GetDoubleFieldValue(n, kSensitivity)));
    }
    // The building starts from its stored record, so whatever has no column here is carried over.
    // The properties start from a default object instead: each one reaches the record only through
    // a setter below, with the stored copy as the fallback.
    CGenericBuilding b = BuildingOrDefault(n);
    const CBuildingDamageProperties stored = b.GetBuildingDamageProperties();
    CBuildingDamageProperties p;
    const double length = Units().Conversion(Tarvex::dimLength);
    b.SetName(TrimmedName(GetFieldText(n, kName)));
    b.SetPolyline(ComboReference(*this, n, kPolyline, *m_polylines, b.GetPolyline()));
    b.SetLOverH(TableLOverH(GetFieldText(n, kLOverH)));
    // LoadRec multiplied by this factor to fill the cell, so the same factor is needed to get back
    // to model units. The stored value passed beside it is already in model units.
    p.SetEndVDispSensitivity(
        CellOrStored(*this, n, kSensitivity, stored.GetEndVDispSensitivity(), Units().Conversion(Tarvex::dimDisplacement)));
    p.SetDamageCategoryStrains(ComboReference(*this, n, kStrains, *m_strains, stored.GetDamageCategoryStrains()));
    p.SetPoissonsRatio(CellOrStored(*this, n, kPoisson, stored.GetPoissonsRatio(), 1.0));
    p.SetEOverG(CellOrStored(*this, n, kEOverG, stored.GetEOverG(), 1.0));
    p.SetDefaultProperties(GetComboFieldValue(n, kDefaults) == 1);
    ReadBendingCells(*this, n, kFirstBending, kHeight, p, stored, Units());
    p.SetVerticalOffsets(TableOffsets(GetFieldText(n, kOffsets), length));
    b.SetBuildingDamageProperties(p);
    m_pasteWarning = true;
    b.SetInterval(CellOrStored(*this, n, kInterval, b.GetInterval(), length));
    b.SetLength(CellOrStored(*this, n, kLength, b.GetLength(), length));
    // A blank count leaves the number the record already had.
    if (!IsFieldBlank(n, kPoints))
    {
        b.SetDispPoints(GetIntFieldValue(n, kPoints));
    }
    // The record is stored before the reload because LoadRec reads from the model and ignores rows
    // beyond its count. In the other order an edited row would fall back to its old values and a
    // new row would not be refreshed.
    UndoableSetGenericBuilding(Doc().UndoLog(), Buildings(), n, b);
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableGenericBuildings::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Buildings(), type, first, last, count);
}

bool CTableGenericBuildings::RunRecordDialog(int n)
{
    // Replaces the logic object of any earlier dialog. It gets its own copy of the building, or a
    // new record when row n is not in the model yet.
    m_wizard.emplace(n, BuildingOrDefault(n), Model(), Units());
    return DialogFactory().EditGenericBuilding(*m_wizard);
}

bool CTableGenericBuildings::WizardRecordUnchanged(int n)
{
    // Relies on m_wizard as RunRecordDialog left it for the same row.
    return WizardLeftAsOpened(Buildings(), n, m_wizard);
}

void CTableGenericBuildings::StoreWizardRecord(int n)
{
    // The getter is passed as a member pointer so that the shared helper can fetch the edited
    // building from this table's own dialog type.
    StoreFromWizard(Buildings(), n, m_wizard, &Dialogs::CGenericBuildingDialogLogic::GetGenericBuilding);
}

} // namespace Groundel::Tables
