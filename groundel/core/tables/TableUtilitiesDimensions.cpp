/*
 * Moves utility dimensions between the model and a three-column grid, multiplying lengths by the
 * displacement factor on the way out and dividing on the way back. A typed row is checked by
 * ValidateField and ValidateRec and stored by SaveRec. The wizard takes another path:
 * RunRecordDialog fills m_wizard, WizardRecordUnchanged compares it with the record, and
 * StoreWizardRecord stores it and empties it, so they have to run in that order. Record numbers
 * start at 1, and a number with no record stands for a new row built from the defaults.
 */
#include "groundel/core/tables/TableUtilitiesDimensions.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "tvwin/core/PromptService.h"
#include "groundel/core/document/ViewHints.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;

namespace
{

// The values go in by position, so their order has to follow the struct's. The first message has
// four %s places, for an example of each kind of utility; the other two have two places, for one
// kind only.
const SUtilityReferenceKind kDimensionReferences = {
    kUtilitiesOnDimensions,
    kSpecificUtilitiesOnDimensions,
    kGenericUtilitiesOnDimensions,
    &GroundelData::NumUtilityDimensions,
    [](const GroundelData& m, int i) { return m.GetUtilityDimension(i).GetName(); },
    &GroundelData::AnyUtilityRefersToDimension,
    &GroundelData::AnyGenericUtilityRefersToDimension,
    &GroundelData::AdjustDimensionIndicesOfSpecificAndGenericUtilities,
    &GroundelData::AdjustDimensionIndicesForInsertion,
    &CUtility::GetDimension,
    &CUtility::SetDimension,
};

// A value left as stored when the dialog gave back what it was shown.
double ShownOrStored(double value, double stored, double factor)
{
    // An untouched value returns the stored number itself, because multiplying and dividing again
    // could change its last digits and make an unedited record look edited. With a factor of 1000,
    // a stored 0.3 is shown as 300: 300 given back yields 0.3 as stored, while 450 yields 450 /
    // 1000 = 0.45. A zero factor also falls back to the stored value, which avoids the division.
    return value == stored * factor || factor == 0 ? stored : value / factor;
}

} // namespace

// The name has to match a viewClass in TableKinds exactly, or TableKind throws and the table
// cannot be built.
CTableUtilitiesDimensions::CTableUtilitiesDimensions(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableUtilitiesDimensions")), m_references(*this, kDimensionReferences)
{
}

CUtilityDimension CTableUtilitiesDimensions::DimensionOrDefault(int n)
{
    // Numbers outside 1 to the record count, such as that of the row being added, give the
    // defaults instead of reading past the records.
    return n >= 1 && n <= Model().NumUtilityDimensions() ? Model().GetUtilityDimension(n)
                                                         : SUndoKind<CUtilityDimension>::New();
}

void CTableUtilitiesDimensions::CreateTableView()
{
    const std::string unit = Units().UnitString(Tarvex::dimDisplacement, true);
    Header(1, 3, 0, 0, "Ref.");
    Header(1, 2, kName, kName, "Name");
    Header(1, 2, kInternalDiameter, kInternalDiameter, "Internal Diameter");
    Header(1, 2, kWallThickness, kWallThickness, "Wall Thickness");
    Header(3, 3, kInternalDiameter, kInternalDiameter, unit);
    Header(3, 3, kWallThickness, kWallThickness, unit);
    // The fields are added without a number, so their order has to match EField: name, internal
    // diameter, wall thickness.
    AddStringField(20, Tarvex::kFlagEditable);
    AddDoubleField(16, 3, Tarvex::kFlagEditable);
    AddDoubleField(16, 3, Tarvex::kFlagEditable);
    const CUtilityDimension defaults = SUndoKind<CUtilityDimension>::New();
    const double f = Units().Conversion(Tarvex::dimDisplacement);
    SetFieldDefault(kName, defaults.GetName());
    // Defaults are set as text, already in the user's unit and with three decimals: 0.25 with a
    // factor of 1000 would read 250.000.
    SetFieldDefault(kInternalDiameter, fmt::format("{:.3f}", defaults.GetInternalDiameter() * f));
    SetFieldDefault(kWallThickness, fmt::format("{:.3f}", defaults.GetWallThickness() * f));
    SetUpTable(Model().NumUtilityDimensions());
}

void CTableUtilitiesDimensions::LoadRec(int n)
{
    // A row not stored yet has no record to show, so its cells are left as they are.
    if (n < 1 || n > Model().NumUtilityDimensions())
    {
        return;
    }
    const CUtilityDimension& d = Model().GetUtilityDimension(n);
    const double f = Units().Conversion(Tarvex::dimDisplacement);
    SetFieldValue(n, kName, d.GetName());
    SetFieldValue(n, kInternalDiameter, d.GetInternalDiameter() * f);
    SetFieldValue(n, kWallThickness, d.GetWallThickness() * f);
}

bool CTableUtilitiesDimensions::ValidateField(int n, int field)
{
    // Checked while pasting too: a pasted negative section never reaches the model.
    if (!AcceptBlank(n, field))
    {
        return false;
    }
    // Zero passes, and so does a blank the user chose to keep at the AcceptBlank question.
    if (IsFieldBlank(n, field) || GetDoubleFieldValue(n, field) >= 0)
    {
        return true;
    }
    // The name cell gets this far too when its text reads as a negative number, so only the two
    // length columns are refused.
    if (field == kInternalDiameter || field == kWallThickness)
    {
        Tv::MessageBox(field == kInternalDiameter ? Dialogs::kInternalDiameterNegative
                                                  : Dialogs::kWallThicknessNegative,
                       Tv::kOk);
        return false;
    }
    return true;
}

bool CTableUtilitiesDimensions::ValidateRec(int n)
{
    // Stops at the first bad cell: with both lengths negative, only the message for the internal
    // diameter appears. Blank cells pass here as well.
    for (int field : {kInternalDiameter, kWallThickness})
    {
        if (!IsFieldBlank(n, field) && GetDoubleFieldValue(n, field) < 0)
        {
            Tv::MessageBox(field == kInternalDiameter ? Dialogs::kInternalDiameterNegative
                                                      : Dialogs::kWallThicknessNegative,
                           Tv::kOk);
            return false;
        }
    }
    return true;
}

void CTableUtilitiesDimensions::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumUtilityDimensions()))
    {
        return;
    }
    // Starting from the stored record gives the length cells a stored value to fall back on; a new
    // row falls back on the defaults.
    CUtilityDimension d = DimensionOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimDisplacement);
    d.SetName(GetFieldText(n, kName));
    d.SetInternalDiameter(CellOrStored(*this, n, kInternalDiameter, d.GetInternalDiameter(), f));
    d.SetWallThickness(CellOrStored(*this, n, kWallThickness, d.GetWallThickness(), f));
    UndoableSetUtilityDimension(Doc().UndoLog(), Dimensions(), n, d);
    // Reading the record back makes the row show what the model now holds.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableUtilitiesDimensions::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Dimensions(), type, first, last, count);
}

bool CTableUtilitiesDimensions::ValidateMove(int type, int first, int last)
{
    return m_references.ValidateMove(type, first, last);
}

void CTableUtilitiesDimensions::AfterEditNotification()
{
    // Replaces the base class's loops, so this kind's explorerItems and hintsSent are not used
    // here. One hint is enough for the two utility tables, as both list kHintUtilityDimensions
    // among the hints they answer.
    Doc().RefreshInputExplorer(24);
    Doc().UpdateAllViews(this, kHintUtilityDimensions);
    Doc().RefreshInputExplorer(27);
    Doc().RefreshInputExplorer(28);
}

bool CTableUtilitiesDimensions::RunRecordDialog(int n)
{
    const CUtilityDimension d = DimensionOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimDisplacement);
    m_wizard.emplace();
    m_wizard->ref = fmt::sprintf("%i", n);
    m_wizard->name = d.GetName();
    // This product has to be formed just as in ShownOrStored, which tells an untouched value by
    // exact equality.
    m_wizard->internalDiameter = d.GetInternalDiameter() * f;
    m_wizard->wallThickness = d.GetWallThickness() * f;
    m_wizard->unitLabel = Units().Label(Tarvex::dimDisplacement, false, false);
    return DialogFactory().EditUtilityDimension(*m_wizard);
}

CUtilityDimension CTableUtilitiesDimensions::DimensionFromDialog(int n, const Dialogs::SUtilityDimensionDialogData& w)
{
    const CUtilityDimension stored = DimensionOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimDisplacement);
    CUtilityDimension d = SUndoKind<CUtilityDimension>::New();
    d.SetName(w.name);
    d.SetInternalDiameter(ShownOrStored(w.internalDiameter, stored.GetInternalDiameter(), f));
    d.SetWallThickness(ShownOrStored(w.wallThickness, stored.GetWallThickness(), f));
    return d;
}

bool CTableUtilitiesDimensions::WizardRecordUnchanged(int n)
{
    // A row without a record never counts as unchanged, so OK on a new row stores it even when the
    // defaults were left alone.
    if (!m_wizard || n < 1 || n > static_cast<int>(Dimensions().size()))
    {
        return false;
    }
    // A dimension compares by name only: the values the dialog shows are compared here.
    const CUtilityDimension made = DimensionFromDialog(n, *m_wizard);
    const CUtilityDimension& stored = Dimensions()[static_cast<std::size_t>(n - 1)];
    return made.GetName() == stored.GetName() && made.GetInternalDiameter() == stored.GetInternalDiameter() &&
           made.GetWallThickness() == stored.GetWallThickness();
}

void CTableUtilitiesDimensions::StoreWizardRecord(int n)
{
    // DimensionFromDialog runs before the record is replaced, so it still compares the dialog's
    // values with the old ones.
    StoreFromWizard(Dimensions(), n, m_wizard,
                    [&](const Dialogs::SUtilityDimensionDialogData& w) { return DimensionFromDialog(n, w); });
}

} // namespace Groundel::Tables
