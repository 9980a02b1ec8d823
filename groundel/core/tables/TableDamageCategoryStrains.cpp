/*
 * Edits the list of strain sets, each a name and four limits, while set 1 stays as the model gives
 * it. A typed row passes ValidateField and ValidateRec and is written by SaveRec; the dialog route
 * runs through RunRecordDialog and StoreWizardRecord. Both end in Store, which logs the undo step
 * before it writes. Buildings refer to sets by number, so ValidateMove refuses to delete a set in
 * use and MoveRec renumbers the references along with the sets. The question about losing results
 * is put only when a building uses the set concerned.
 */
#include "groundel/core/tables/TableDamageCategoryStrains.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using namespace Dialogs;

namespace
{

constexpr int kName = 1;
constexpr int kFirstLimit = 2;

} // namespace

CTableDamageCategoryStrains::CTableDamageCategoryStrains(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableDamageCategoryStrains"))
{
}

void CTableDamageCategoryStrains::CreateTableView()
{
    const CDamageCategoryStrains defaults;
    Header(1, 3, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    AddStringField(20, Tarvex::kFlagEditable);
    SetFieldDefault(kName, defaults.GetName());
    // Categories count from 1 and limits from 0: k = 0 is category 1 in column 2, and k = 3 is
    // category 4 in column 5. LoadRec uses the same mapping.
    for (int k = 0; k < 4; ++k)
    {
        Header(1, 3, kFirstLimit + k, kFirstLimit + k, CDamageCategoryStrainsDialogLogic::CategoryCaption(k));
        AddDoubleField(12, 6, Tarvex::kFlagEditable);
        SetFieldDefault(kFirstLimit + k, fmt::format("{:.6f}", defaults.GetStrainLimit(
                                                                 static_cast<CDamageCategoryStrains::EDamageCategory>(k + 1))));
    }
    SetUpTable(Model().NumDamageCategoryStrains());
}

void CTableDamageCategoryStrains::LoadRec(int n)
{
    if (n < 1 || n > Model().NumDamageCategoryStrains())
    {
        return;
    }
    const CDamageCategoryStrains& set = Model().GetDamageCategoryStrains(n);
    SetFieldValue(n, kName, set.GetName());
    for (int k = 0; k < 4; ++k)
    {
        SetFieldValue(n, kFirstLimit + k, set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(k + 1)));
    }
    // The lock is set again at each load of row 1 and covers columns 1 to 5, the name and the four
    // limits.
    if (n == 1)
    {
        for (int f = kName; f < kFirstLimit + 4; ++f)
        {
            SetDisplayFlag(n, f, Tarvex::kFlagReadOnly);
        }
    }
}

std::array<double, 4> CTableDamageCategoryStrains::RowLimits(int n) const
{
    std::array<double, 4> limits{};
    for (int k = 0; k < 4; ++k)
    {
        // A blank cell is read as 0 for the checks, so it never counts as negative, but after a
        // limit above 0 it counts as a decrease.
        limits[static_cast<std::size_t>(k)] = IsFieldBlank(n, kFirstLimit + k) ? 0.0 : GetDoubleFieldValue(n, kFirstLimit + k);
    }
    return limits;
}

bool CTableDamageCategoryStrains::ValidateField(int n, int field)
{
    if (!AcceptBlank(n, field))
    {
        return false;
    }
    // Only the sign can be judged from one cell; the order of the limits needs the whole row and
    // is left to ValidateRec. Zero is accepted.
    if (field >= kFirstLimit && !IsFieldBlank(n, field) && GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(kStrainsNegative, Tv::kOk);
        return false;
    }
    return true;
}

bool CTableDamageCategoryStrains::ValidateRec(int n)
{
    const std::array<double, 4> limits = RowLimits(n);
    for (double limit : limits)
    {
        if (limit < 0)
        {
            Tv::MessageBox(kStrainsNegative, Tv::kOk);
            return false;
        }
    }
    // The result is the index of a limit, and 0 is a valid index, so only a negative value means
    // that the order holds.
    if (FirstDecreasingLimit(limits) >= 0)
    {
        Tv::MessageBox(kStrainsDecrease, Tv::kOk);
        return false;
    }
    return true;
}

void CTableDamageCategoryStrains::Store(int n, const CDamageCategoryStrains& set)
{
    GroundelData& m = Model();
    // The sets have no record helpers of their own: the step holds the whole list.
    CInputPartsBefore(m, GroundelData::PART_DAMAGE_CATEGORY_STRAINS).Log(Doc().UndoLog());
    // A number past the end is appended right after the last set, whatever its value: with 5 sets,
    // both n = 6 and n = 7 store set 6. The undo step is logged above this, while the list is
    // still unchanged.
    if (n > m.NumDamageCategoryStrains())
    {
        m.InsertDamageCategoryStrains(m.NumDamageCategoryStrains() + 1, set);
    }
    else
    {
        m.SetDamageCategoryStrains(n, set);
    }
}

void CTableDamageCategoryStrains::SaveRec(int n)
{
    // The standard set is the model's own.
    if (n <= 1)
    {
        LoadRec(1);
        return;
    }
    // The order of the tests spares needless questions: a row that changes nothing asks nothing,
    // nor does a set that no building uses. A refusal is handled like an unchanged row: a new row
    // disappears when the table is rebuilt, an existing one shows its stored values again.
    if (RowChangesNothing(n) || (AnyBuildingUses(n, n) && !Doc().ConfirmResultsInvalidation(true)))
    {
        if (n > Model().NumDamageCategoryStrains())
        {
            RegenerateTableView();
        }
        else
        {
            LoadRec(n);
            NotifyChanged();
        }
        return;
    }
    const GroundelData& m = Model();
    // The work starts from the stored set, or from the defaults for a new row, so that a cell
    // which gives no value of its own has one to fall back on.
    CDamageCategoryStrainsDialogLogic set(n, n <= m.NumDamageCategoryStrains() ? m.GetDamageCategoryStrains(n)
                                                                                 : CDamageCategoryStrains());
    set.name = GetFieldText(n, kName);
    // A limit still shown as written, or left blank, keeps its stored value exactly.
    for (std::size_t k = 0; k < set.limits.size(); ++k)
    {
        // The factor is 1.0 because strains are shown as stored, with no unit conversion.
        set.limits[k] = CellOrStored(*this, n, kFirstLimit + static_cast<int>(k), set.limits[k], 1.0);
    }
    Store(n, set.GetStrains());
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

bool CTableDamageCategoryStrains::ValidateMove(int type, int first, int last)
{
    // Any range that begins at set 1 is refused, whatever the type of move, so the code below
    // deals only with sets from 2 on.
    if (first <= 1)
    {
        return false;
    }
    if (type == 1)
    {
        // A set that a building is assessed against cannot go: the building would silently be
        // assessed against another set, or none.
        int building = 0;
        int set = 0;
        std::string kind;
        std::string name;
        const GroundelData& m = Model();
        // The call fills in the building and the set it found, which the message then names.
        // Generic buildings are searched only if no specific one matches, so one user is reported
        // at a time.
        if (m.AnySpecificBuildingRefersToDamageCategoryStrains(building, set, first, last))
        {
            kind = "specific building";
            name = m.GetSpecificBuilding(building).GetName();
        }
        else if (m.AnyGenericBuildingRefersToDamageCategoryStrains(building, set, first, last))
        {
            kind = "generic building";
            name = m.GetGenericBuilding(building).GetName();
        }
        if (!kind.empty())
        {
            Tv::MessageBox(fmt::sprintf("Damage Category Strains %i cannot be deleted: %s %i (%s) is assessed against it.\n\n"
                                        "Choose other damage category strains for the buildings that use it first.",
                                        set, kind, building, name),
                           Tv::kOk | Tv::kIconWarning);
            return false;
        }
    }
    // A set no building uses goes, and the buildings' numbers follow an insert: no result changes.
    return true;
}

bool CTableDamageCategoryStrains::AnyBuildingUses(int first, int last)
{
    int building = 0;
    int set = 0;
    const GroundelData& m = Model();
    return m.AnySpecificBuildingRefersToDamageCategoryStrains(building, set, first, last) ||
           m.AnyGenericBuildingRefersToDamageCategoryStrains(building, set, first, last);
}

void CTableDamageCategoryStrains::MoveRec(int type, int first, int last, int count)
{
    // The buildings that name the sets are renumbered with them: the step holds both.
    GroundelData& m = Model();
    // Other types change nothing in the model and log no step, but RecordsMoved still runs for
    // them.
    if (type == 1 || type == 4)
    {
        CInputPartsBefore(m, GroundelData::PART_DAMAGE_CATEGORY_STRAINS | GroundelData::PART_RECORDS).Log(Doc().UndoLog());
    }
    if (type == 1)
    {
        // Deleting sets 3 to 4 turns set 6 into set 4, so the buildings' numbers have to drop by
        // the same two. ValidateMove has already refused a range that a building uses.
        m.AdjustDamageCategoryStrainsIndicesOfBuildings(first, last);
        m.DeleteDamageCategoryStrains(first, last);
    }
    else if (type == 4)
    {
        // Inserting 2 sets at 3 turns the old set 3 into set 5, and buildings that named 3 must
        // follow it.
        m.AdjustDamageCategoryStrainsIndicesForInsertion(first, count);
        m.InsertDamageCategoryStrains(first, count);
    }
    RecordsMoved();
}

void CTableDamageCategoryStrains::OnEditPaste()
{
    // Asked once, and only when the rows pasted over hold a set a building uses.
    const std::size_t lines = static_cast<std::size_t>(std::count(Clipboard().begin(), Clipboard().end(), '\n')) + 1;
    // Two line breaks on the clipboard count as three lines, so a paste at row 4 covers rows 4 to
    // 6. A closing line break adds one row to the range, which can only make the check wider.
    const int last = GetCurrentRec() + static_cast<int>(lines) - 1;
    if (AnyBuildingUses(GetCurrentRec(), last) && !InlineResultsQuestion())
    {
        NotifyChanged();
        return;
    }
    Doc().SetModifiedFlag(true);
    // The rows pasted are one step.
    LogBatchStart(Doc().UndoLog());
    // Each row saved during the paste logs its own step in Store, so the paste must lie wholly
    // between the start and the end of the batch.
    BasePaste();
    LogBatchEnd(Doc().UndoLog());
}

bool CTableDamageCategoryStrains::OnRButtonClickedRowCol(int row, int col)
{
    // Row 1 is the fixed set, so for it and anything above it the base handler is not called at
    // all. IsWizardEnabled draws the same line.
    return row >= 2 && CGroundelTableView::OnRButtonClickedRowCol(row, col);
}

bool CTableDamageCategoryStrains::IsWizardEnabled() const
{
    return GetCurrentRec() >= 2 && CGroundelTableView::IsWizardEnabled();
}

bool CTableDamageCategoryStrains::RunRecordDialog(int n)
{
    const GroundelData& m = Model();
    // The dialog's data is kept in a member because WizardRecordUnchanged and StoreWizardRecord
    // read it after this method returns. A row past the end starts from the default set.
    m_wizard.emplace(n, n >= 1 && n <= m.NumDamageCategoryStrains() ? m.GetDamageCategoryStrains(n) : CDamageCategoryStrains());
    return DialogFactory().EditDamageCategoryStrains(*m_wizard);
}

bool CTableDamageCategoryStrains::WizardRecordUnchanged(int n)
{
    // The first set is built in: its dialog stores nothing.
    return n < 2 || WizardKeeps(Model().GetDamageCategoryStrains(), n, m_wizard,
                                &Dialogs::CDamageCategoryStrainsDialogLogic::GetStrains);
}

void CTableDamageCategoryStrains::StoreWizardRecord(int n)
{
    StoreFromWizard(m_wizard, [&](const Dialogs::CDamageCategoryStrainsDialogLogic& w) {
        // Set 1 may be opened in the dialog, so this guard keeps its values from being written
        // back.
        if (n >= 2)
        {
            Store(n, w.GetStrains());
        }
    });
}

} // namespace Groundel::Tables
