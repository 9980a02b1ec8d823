/*
 * Shows the construction stages as grid rows and writes changes to the model through the undo log.
 * ValidateField and ValidateRec check what was typed, and SaveRec builds a stage from the cells,
 * stores it and reloads the row. Deleting or inserting rows is split in two: ValidateMove asks its
 * questions, opens the undo batch and renumbers the stage properties, while MoveRec changes the
 * stages themselves. The record dialog has its own route, on which RunRecordDialog leaves its
 * result in m_wizardResult for the comparison and the store.
 */
#include "groundel/core/tables/TableStages.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/Undoable.h"
#include "tvdata/model/BasicList.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Tables
{

using Tarvex::Data::CBasicList;
namespace Tv = Tarvex::TvWin;

void LogAdjustStageProperties(Tarvex::CUndoRedoManager& log, GroundelData& model, bool deleted, int first, int last)
{
    // An empty range must change nothing. With first 3 and last 1 the count below would be -1, and
    // an insertion would lower stage numbers instead of raising them.
    if (last < first)
    {
        return;
    }
    std::vector<CStageProperty>& properties = model.GetStageProperties();
    const int count = last - first + 1;
    // From the last property down, so that a removal leaves the numbers still to visit alone.
    for (int i = static_cast<int>(properties.size()); i >= 1; --i)
    {
        const int stage = properties[static_cast<std::size_t>(i - 1)].GetStage();
        if (deleted && stage >= first && stage <= last)
        {
            LogAndDelete(log, properties, i, i);
        }
        else if ((deleted && stage > last) || (!deleted && stage >= first))
        {
            // The change is made on a copy and handed to the undoable setter, so the stored
            // property never changes outside the log. With stages 2 to 3 deleted, count is 2 and a
            // property on stage 5 moves to 3, while one on stage 1 stays. With two stages inserted
            // at 2, a property on stage 2 moves to 4.
            CStageProperty moved = properties[static_cast<std::size_t>(i - 1)];
            moved.SetStage(deleted ? stage - count : stage + count);
            UndoableSetStageProperty(log, properties, i, moved);
        }
    }
}

CTableStages::CTableStages(ITableDocument& doc) : CGroundelTableView(doc, TableKind("CTableStages")) {}

int CTableStages::NumStageRecords()
{
    return Model().NumActualStages(false, false);
}

// The stage comes back as a copy, so callers may alter it freely; the model changes only when
// SetStageItem is called with the result.
CStage CTableStages::StageOrDefault(int n)
{
    return n >= 1 && n <= NumStageRecords() ? Model().GetStage(n, false) : CStage();
}

void CTableStages::CreateTableView()
{
    const bool smoothing = Model().GetReEntrantCornerOptions().GetReEntrantCornerSmoothing();
    Header(1, 2, 0, 0, "Ref.");
    Header(1, 2, kName, kName, "Name");
    Header(1, 2, kTunnels, kTunnels, "Tunnels");
    // The two excavation columns share this heading and carry their own in the second row; the
    // other headings span both rows.
    Header(1, 1, kPolygonal, kCircular, "Embedded Wall Excavations");
    Header(2, 2, kPolygonal, kPolygonal, "Polygonal");
    Header(2, 2, kCircular, kCircular, "Circular");
    Header(1, 2, kImportedSets, kImportedSets, "Imported Displacement Sets");
    Header(1, 2, kSmoothed, kSmoothed, "Calculate smoothed results");
    // The fields are added in the order of EField, because values, defaults and flags are
    // addressed by those numbers.
    AddStringField(20, Tarvex::kFlagEditable);
    for (int f = kTunnels; f <= kImportedSets; ++f)
    {
        AddStringField(18, Tarvex::kFlagEditable);
    }
    // With smoothing off the column has nothing to say for any stage.
    AddBOOLField(18, smoothing ? Tarvex::kFlagEditable : Tarvex::kFlagHidden, m_yesNo);
    const CStage fresh;
    SetFieldDefault(kName, fresh.GetName());
    for (int f = kTunnels; f <= kImportedSets; ++f)
    {
        SetFieldDefault(f, "none");
    }
    SetFieldDefault(kSmoothed, "No");
    SetUpTable(NumStageRecords());
}

void CTableStages::LoadRec(int n)
{
    if (n < 1 || n > NumStageRecords())
    {
        return;
    }
    const CStage& s = Model().GetStage(n, false);
    SetFieldValue(n, kName, s.GetName());
    SetFieldValue(n, kTunnels, s.GetTunnels().String());
    SetFieldValue(n, kPolygonal, s.GetPolygonalExcavations().String());
    SetFieldValue(n, kCircular, s.GetCircularExcavations().String());
    SetFieldValue(n, kImportedSets, s.GetImportedDisplacementSets().String());
    // The cell takes a position in m_yesNo counted from 1, so Yes is 1 and No is 2. SaveRec reads
    // it back in the same way.
    SetFieldValue(n, kSmoothed, s.AreSmoothedResultsCalculated() ? 1 : 2);
    SetDisplayFlag(n, kSmoothed,
                   Model().IsSmoothingOptionRelevantForStage(n) ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
}

bool CTableStages::ValidateField(int n, int field)
{
    // Pasted cells pass unchecked, so that no message box interrupts the paste.
    if (IsPasting())
    {
        return true;
    }
    if ((field == kName && GetFieldText(n, kName).empty()) || (field == kSmoothed && IsFieldBlank(n, field)))
    {
        Tv::MessageBox(kBlankEntry, Tv::kOk | Tv::kIconWarning);
        return false;
    }
    if (field >= kTunnels && field <= kImportedSets)
    {
        CBasicList list;
        if (!list.SetString(GetFieldText(n, field), 0))
        {
            // The column letter follows from the field number: kTunnels is 2 and gives B,
            // kImportedSets is 5 and gives E.
            Tv::MessageBox(fmt::sprintf(kColumnInvalidList, static_cast<char>('A' + field - 1)) + Dialogs::kListForm,
                           Tv::kOk | Tv::kIconWarning);
            return false;
        }
    }
    return true;
}

bool CTableStages::ValidateRec(int n)
{
    if (!IsPasting())
    {
        // The typed list may not be stored yet, so the relevance of smoothing is judged from the
        // cell. LoadRec can ask the model by stage number because it shows what is stored.
        const CBasicList polygonal(GetFieldText(n, kPolygonal), 0);
        const bool relevant = Model().GetReEntrantCornerOptions().GetReEntrantCornerSmoothing() &&
                              Model().IsSmoothingOptionRelevantForExcavationList(
                                  polygonal.Numbers(Model().NumPolygonalExcavations()));
        SetDisplayFlag(n, kSmoothed, relevant ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    }
    return true;
}

void CTableStages::SaveRec(int n)
{
    if (!SaveRowQuestion(n, NumStageRecords()))
    {
        return;
    }
    // From the stage as it is, so that what the table does not show (enabled) stays.
    CStage s = StageOrDefault(n);
    s.SetName(GetFieldText(n, kName));
    s.SetTunnels(CBasicList(GetFieldText(n, kTunnels), 0));
    s.SetPolygonalExcavations(CBasicList(GetFieldText(n, kPolygonal), 0));
    s.SetCircularExcavations(CBasicList(GetFieldText(n, kCircular), 0));
    s.SetImportedDisplacementSets(CBasicList(GetFieldText(n, kImportedSets), 0));
    // Position 0 stands for no choice, and then the stage keeps the switch it had.
    if (GetComboFieldValue(n, kSmoothed) != 0)
    {
        s.SetSmoothedResults(GetComboFieldValue(n, kSmoothed) == 1);
    }
    Model().SetStageItem(Doc().UndoLog(), n, s);
    // The row shows what was stored: lists and numbers in their normal form.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

bool CTableStages::ValidateMove(int type, int first, int last)
{
    if (type == 2)
    {
        return false;
    }
    // The results question comes first, whatever the move.
    if (!InlineResultsQuestion())
    {
        return false;
    }
    // A delete that starts beyond the stored stages has no stage to remove, so it skips both the
    // question and the renumbering.
    if (type == 1 && first <= NumStageRecords())
    {
        int property = 0;
        int stage = 0;
        // The question comes before the batch is opened, so an answer other than Yes leaves no
        // batch open and no property changed.
        if (Model().AnyStagePropertiesForStages(property, stage, first, last) &&
            Tv::MessageBox(fmt::sprintf(kStagePropertiesOnStages, property, Model().GetStage(stage, false).GetName()),
                           Tv::kYesNo) != Tv::kAnswerYes)
        {
            return false;
        }
        OpenMoveBatch();
        // The selection may reach past the last stage, so the range is cut to stages that exist.
        // With 5 stages and rows 4 to 6 selected, the range is 4 to 5.
        LogAdjustStageProperties(Doc().UndoLog(), Model(), true, first, std::min(last, NumStageRecords()));
        return true;
    }
    // An insertion loses no property, so it needs no question, only the shift of the stage numbers
    // from first on.
    if (type == 4)
    {
        OpenMoveBatch();
        LogAdjustStageProperties(Doc().UndoLog(), Model(), false, first, last);
    }
    return true;
}

// Stage properties are not touched here: they were renumbered in ValidateMove, and a move that
// skipped it would leave them on their old stage numbers.
void CTableStages::MoveRec(int type, int first, int last, int count)
{
    // The model keeps the stages' own lists in step, logging as it goes.
    if (type == 1)
    {
        Model().DeleteStageItem(Doc().UndoLog(), first, last);
    }
    else if (type == 4)
    {
        Model().InsertStageItem(Doc().UndoLog(), first, count);
    }
    RecordsMoved();
}

bool CTableStages::RunRecordDialog(int n)
{
    const CStage s = StageOrDefault(n);
    const Dialogs::SStageDialogData data{fmt::sprintf("%i", n),
                                         s.GetName(),
                                         s.GetTunnels().String(),
                                         s.GetPolygonalExcavations().String(),
                                         s.GetCircularExcavations().String(),
                                         s.GetImportedDisplacementSets().String()};
    // The result is kept as a member because WizardRecordUnchanged and StoreWizardRecord both need
    // it later. An empty result makes this return false.
    m_wizardResult = DialogFactory().EditStage(data);
    return m_wizardResult.has_value();
}

CStage CTableStages::StageFromDialog(int n, const Dialogs::SStageDialogData& r)
{
    // From stage n itself: its enabled and smoothed-results switches are not the dialog's.
    CStage s = StageOrDefault(n);
    s.SetName(r.name);
    s.SetTunnels(CBasicList(r.tunnels, 0));
    s.SetPolygonalExcavations(CBasicList(r.polygonal, 0));
    s.SetCircularExcavations(CBasicList(r.circular, 0));
    s.SetImportedDisplacementSets(CBasicList(r.importedSets, 0));
    return s;
}

bool CTableStages::WizardRecordUnchanged(int n)
{
    // The append row never counts as unchanged, even if the dialog's values equal those of a fresh
    // stage. For a stored row both sides start from the same stage, so only fields the dialog
    // edits can differ.
    return m_wizardResult && n >= 1 && n <= NumStageRecords() && StageFromDialog(n, *m_wizardResult) == StageOrDefault(n);
}

void CTableStages::StoreWizardRecord(int n)
{
    StoreFromWizard(m_wizardResult,
                    [&](const Dialogs::SStageDialogData& r) { Model().SetStageItem(Doc().UndoLog(), n, StageFromDialog(n, r)); });
}

} // namespace Groundel::Tables
