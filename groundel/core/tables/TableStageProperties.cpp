/*
 * Shows stage properties as grid rows and stores edited rows through the undo log. CreateTableView
 * fetches the stage names first, since LoadRec compares stage numbers with the length of that
 * list. Choices are held in cells as entries counted from 1, while the record's enumerations count
 * from 0, so loading adds one and saving takes it off. RefreshUnits and RefreshDisplayFlags work
 * from the cells, which lets them follow edits before SaveRec stores the row and reloads it.
 */
#include "groundel/core/tables/TableStageProperties.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "tvdata/model/BasicList.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Tables
{

using Dialogs::CStagePropertyDialogLogic;
using Tarvex::Data::CBasicList;
namespace Tv = Tarvex::TvWin;

CTableStageProperties::CTableStageProperties(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableStageProperties"))
{
}

void CTableStageProperties::CreateTableView()
{
    // The names the analysis gives the stage indices, smoothed runs included.
    m_stages = CStagePropertyDialogLogic::StageEntriesOf(Model());
    Header(1, 2, 0, 0, "Ref.");
    Header(1, 2, kStage, kStage, "Stage");
    Header(1, 1, kType, kRefs, "Element");
    Header(2, 2, kType, kType, "Type");
    Header(2, 2, kRefs, kRefs, "Ref(s).");
    Header(1, 2, kTunnelProperty, kTunnelProperty, "Tunnel Property");
    Header(1, 2, kExcavationProperty, kExcavationProperty, "Excavation Property");
    Header(1, 2, kUnits, kUnits, "Units");
    Header(1, 2, kValues, kValues, "Value(s)");
    // No field numbers are passed, so the calls must stay in the order of the field constants,
    // from the stage to the values.
    AddComboField(20, Tarvex::kFlagEditable, m_stages);
    AddComboField(15, Tarvex::kFlagEditable, CStagePropertyDialogLogic::ElementTypeEntries());
    AddStringField(15, Tarvex::kFlagEditable);
    AddComboField(10, Tarvex::kFlagEditable, CStagePropertyDialogLogic::TunnelPropertyEntries());
    AddComboField(10, Tarvex::kFlagEditable, CStagePropertyDialogLogic::ExcavationPropertyEntries());
    AddStringField(6, Tarvex::kFlagReadOnly);
    AddStringField(10, Tarvex::kFlagEditable);
    SetFieldDefault(kStage, "#");
    SetFieldDefault(kRefs, "All");
    SetUpTable(Model().NumStageProperties());
}

void CTableStageProperties::LoadRec(int n)
{
    // Rows without a stored record keep the cells they have.
    if (n < 1 || n > Model().NumStageProperties())
    {
        return;
    }
    const CStageProperty& p = Model().GetStageProperty(n);
    const int stage = p.GetStage();
    // With four names in the list, stage 4 selects the last entry, stage 6 is written as the text
    // 6 and stage 0 leaves the cell blank. SaveRec recognises that number text, so its format must
    // stay the same in both places.
    if (stage >= 1 && stage <= static_cast<int>(m_stages.size()))
    {
        SetFieldValue(n, kStage, stage);
    }
    else
    {
        // A stage the list cannot show (never set, or gone) shows as its number.
        SetFieldValue(n, kStage, stage >= 1 ? fmt::sprintf("%i", stage) : std::string());
    }
    SetFieldValue(n, kType, static_cast<int>(p.GetElementType()) + 1);
    SetFieldValue(n, kRefs, p.GetRefs().String());
    SetFieldValue(n, kTunnelProperty, static_cast<int>(p.GetTunnelProperty()) + 1);
    SetFieldValue(n, kExcavationProperty, static_cast<int>(p.GetExcavationProperty()) + 1);
    std::string values;
    p.GetValuesAsString(values, Units());
    SetFieldValue(n, kValues, values);
    // Both calls read the type cell set above, so they must come after it.
    RefreshUnits(n);
    RefreshDisplayFlags(n);
}

// Fills a scratch record from the cells and asks it for the dimension, so the unit matches choices
// not yet saved.
void CTableStageProperties::RefreshUnits(int n)
{
    CStageProperty p;
    // Entry 3 becomes enumeration value 2. A cell with no choice gives 0, which max turns from -1
    // into the first value, keeping the cast in range.
    p.SetElementType(static_cast<CStageProperty::EElementType>(std::max(0, GetComboFieldValue(n, kType) - 1)));
    p.SetTunnelProperty(static_cast<CStageProperty::ETunnelProperty>(std::max(0, GetComboFieldValue(n, kTunnelProperty) - 1)));
    p.SetExcavationProperty(
        static_cast<CStageProperty::EExcavationProperty>(std::max(0, GetComboFieldValue(n, kExcavationProperty) - 1)));
    // Because of that fallback a row without an element type would pass for the first type;
    // testing the cell itself leaves the unit blank instead.
    const int dimension = GetComboFieldValue(n, kType) == 0 ? Tarvex::dimNone : p.GetDimension();
    SetFieldValue(n, kUnits, dimension == Tarvex::dimNone ? std::string() : Units().UnitString(dimension, true));
}

// Element entry 1 opens the tunnel property, entries 2 and 3 the excavation property; with no type
// chosen both are hidden.
void CTableStageProperties::RefreshDisplayFlags(int n)
{
    const int type = GetComboFieldValue(n, kType);
    SetDisplayFlag(n, kTunnelProperty, type == 1 ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    SetDisplayFlag(n, kExcavationProperty, type == 2 || type == 3 ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    SetDisplayFlag(n, kUnits, Tarvex::kFlagReadOnly);
    // Each property list has one entry: it is always the one chosen.
    SetFieldValue(n, kTunnelProperty, 1);
    SetFieldValue(n, kExcavationProperty, 1);
}

bool CTableStageProperties::ValidateField(int n, int field)
{
    if (IsPasting())
    {
        return true;
    }
    // If AcceptBlank agrees, the method carries on: the format checks skip blank cells, but the
    // units and flags are still refreshed.
    if (IsFieldBlank(n, field) && !AcceptBlank(n, field))
    {
        return false;
    }
    if (field == kRefs && !IsFieldBlank(n, field))
    {
        // The list is parsed only to test its form and then dropped; SaveRec parses the text again
        // for storing.
        CBasicList list;
        if (!list.SetString(GetFieldText(n, kRefs), 0))
        {
            Tv::MessageBox(std::string(kRefsInvalidList) + Dialogs::kListForm, Tv::kOk | Tv::kIconWarning);
            return false;
        }
    }
    if (field == kValues && !IsFieldBlank(n, field) && !CStageProperty::CheckValuesAsString(GetFieldText(n, kValues)))
    {
        Tv::MessageBox(Dialogs::kValuesForm, Tv::kOk | Tv::kIconWarning);
        return false;
    }
    // Only these three cells feed RefreshUnits, so other edits leave the unit as it is.
    if (field == kType || field == kTunnelProperty || field == kExcavationProperty)
    {
        RefreshUnits(n);
    }
    RefreshDisplayFlags(n);
    return true;
}

// A pasted row is not refreshed here; when it is saved, SaveRec calls LoadRec, which updates both
// units and flags.
bool CTableStageProperties::ValidateRec(int n)
{
    if (!IsPasting())
    {
        RefreshUnits(n);
        RefreshDisplayFlags(n);
    }
    return true;
}

void CTableStageProperties::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumStageProperties()))
    {
        return;
    }
    // Built from a fresh record rather than the stored one, so whatever is not set below takes its
    // initial value.
    CStageProperty p;
    // Suppose the list has five names and the stored stage is 7: the cell shows 7 but matches no
    // entry, so the text is compared with the stored number and 7 is kept. The check on n stops a
    // new row from reading a record that does not exist. Other text without an entry leaves the
    // stage at its initial value.
    const int entry = GetComboFieldValue(n, kStage);
    if (entry >= 1)
    {
        p.SetStage(entry);
    }
    else if (n <= Model().NumStageProperties() &&
             GetFieldText(n, kStage) == fmt::sprintf("%i", Model().GetStageProperty(n).GetStage()))
    {
        // The stage the list could not show stays as it was.
        p.SetStage(Model().GetStageProperty(n).GetStage());
    }
    // Uses the same conversion as RefreshUnits, so the stored type agrees with the unit shown
    // beside the values.
    p.SetElementType(static_cast<CStageProperty::EElementType>(std::max(0, GetComboFieldValue(n, kType) - 1)));
    p.SetRefs(CBasicList(GetFieldText(n, kRefs), 0));
    p.SetTunnelProperty(static_cast<CStageProperty::ETunnelProperty>(std::max(0, GetComboFieldValue(n, kTunnelProperty) - 1)));
    p.SetExcavationProperty(
        static_cast<CStageProperty::EExcavationProperty>(std::max(0, GetComboFieldValue(n, kExcavationProperty) - 1)));
    p.SetValuesAsString(GetFieldText(n, kValues), Units());
    // Stores first because LoadRec reads from the model, and for a new row it would return at once
    // if the record were not there yet.
    UndoableSetStageProperty(Doc().UndoLog(), Properties(), n, p);
    // The row shows what was stored: lists and numbers in their normal form.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableStageProperties::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Properties(), type, first, last, count);
}

bool CTableStageProperties::ValidateMove(int /*type*/, int first, int /*last*/)
{
    // A first row below 1 is refused before the question about results is asked.
    return first >= 1 && Doc().ConfirmResultsInvalidation(true);
}

bool CTableStageProperties::OnRButtonClickedRowCol(int row, int /*col*/)
{
    // Rows are numbered from 1, so a click on row 0 or above the records returns false.
    return row >= 1;
}

bool CTableStageProperties::IsWizardEnabled() const
{
    // On record 1, or with no current record, this is false whatever the base class would answer.
    return GetCurrentRec() >= 2 && CGroundelTableView::IsWizardEnabled();
}

bool CTableStageProperties::RunRecordDialog(int n)
{
    // The dialog logic gets the row number and the model instead of a ready record. It stays in
    // m_wizard, so this must run before the two methods below use it.
    m_wizard.emplace(n, Model(), Units());
    return DialogFactory().EditStageProperty(*m_wizard);
}

bool CTableStageProperties::WizardRecordUnchanged(int n)
{
    // Compares through the same Record accessor that StoreWizardRecord uses, so the record tested
    // is the one that would be stored.
    return WizardKeeps(Properties(), n, m_wizard, &Dialogs::CStagePropertyDialogLogic::Record);
}

void CTableStageProperties::StoreWizardRecord(int n)
{
    StoreFromWizard(Properties(), n, m_wizard, &Dialogs::CStagePropertyDialogLogic::Record);
}

} // namespace Groundel::Tables
