/*
 * Holds the behaviour shared by the input tables: the table of kinds, the questions asked before
 * results are lost, the checks of blank and unreadable cells, and the bracketing of pastes and
 * moves into one undo step. A derived table's SaveRec asks SaveRowQuestion before it stores, and
 * the wizard asks its own question in OnWizard before it calls StoreWizardRecord. Typed edits,
 * wizard edits and moves all finish in AfterEditNotification, which refreshes the explorer and the
 * other views from the kind's lists. A move may span two calls, with m_moveBatchOpen carrying the
 * open undo step from OpenMoveBatch to RecordsMoved.
 */
#include "groundel/core/tables/TableViewBase.h"

#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/ViewHints.h"
#include "tvwin/core/PromptService.h"

#include <algorithm>
#include <stdexcept>

namespace Groundel::Tables
{

namespace
{

// Takes the list by value, so the three analysis hints are added to a copy and the caller's order
// is kept in front of them.
std::vector<int> WithAnalysis(std::vector<int> hints)
{
    hints.insert(hints.end(), {kHintAnalysisStarted, kHintAnalysisFinished, kHintAnalysisFailed});
    return hints;
}

} // namespace

// Built once, on the first call, and never changed afterwards. The views keep references to its
// rows, so adding to or reordering the list at run time would leave them pointing at the wrong
// place.
const std::vector<STableKind>& TableKinds()
{
    // One row a table: its explorer items (the input modules' items carry the modules' hints),
    // the hints an edit sends and those the table answers.
    static const std::vector<STableKind> kinds = {
        {"CTable3DPolylines",
         "Polylines",
         119,
         {kHintPolylines, kHintGenericBuildings, kHintGenericUtilities, kHintDisplacementPolylines,
          kHintDisplacementData},
         {kHintPolylines},
         WithAnalysis({kHintUnits, kHintPolylines, kHintFileRenamed, kHintUnitsPane})},
        {"CTableDisplacementPoints",
         "Displacement Points",
         181,
         {kHintDisplacementData, kHintDisplacementPoints},
         {kHintDisplacementData, kHintDisplacementPoints},
         WithAnalysis(
             {kHintUnits, kHintDisplacementData, kHintDisplacementPoints, kHintFileRenamed, kHintUnitsPane})},
        {"CTableDisplacementLines",
         "Displacement Lines",
         182,
         {kHintDisplacementData, kHintDisplacementLines, kHintSpecificBuildings, kHintSpecificUtilities},
         {kHintDisplacementData, kHintDisplacementLines},
         WithAnalysis(
             {kHintUnits, kHintDisplacementData, kHintDisplacementLines, kHintFileRenamed, kHintUnitsPane})},
        {"CTableDisplacementPolylines",
         "Displacement Polylines",
         183,
         {kHintDisplacementData, kHintDisplacementPolylines, kHintSpecificBuildings, kHintSpecificUtilities},
         {kHintDisplacementData, kHintDisplacementPolylines},
         WithAnalysis({kHintUnits, kHintDisplacementData, kHintDisplacementPolylines, kHintFileRenamed,
                       kHintUnitsPane})},
        {"CTableDisplacementGrids",
         "Displacement Grids",
         21,
         {kHintDisplacementData, kHintDisplacementGrids},
         {kHintDisplacementGrids, kHintDisplacementData},
         WithAnalysis(
             {kHintUnits, kHintDisplacementData, kHintDisplacementGrids, kHintFileRenamed, kHintUnitsPane})},
        {"CTableImportedDisplacements",
         "Imported Displacements",
         68,
         {kHintImportedDisplacements},
         {kHintImportedDisplacements},
         {kHintImportedDisplacements, kHintFileRenamed, kHintUnitsPane}},
        {"CTableBackgroundData",
         "Background Data",
         166,
         {kHintBackgroundData},
         {kHintBackgroundData},
         {kHintUnits, kHintBackgroundData, kHintFileRenamed, kHintBackgroundChanged}},
        {"CTableTunnels",
         "Tunnels",
         22,
         {kHintTunnels},
         {kHintTunnels},
         WithAnalysis({kHintUnits, kHintDisplacementData, kHintTunnels, kHintFileRenamed, kHintUnitsPane})},
        {"CTableMines",
         "Mine Data",
         26,
         {kHintMines},
         {kHintMines},
         WithAnalysis({kHintUnits, kHintMines, kHintFileRenamed})},
        {"CTableDamageCategoryStrains",
         "Damage Category Strains",
         44,
         {kHintDamageCategoryStrains},
         {kHintDamageCategoryStrains},
         WithAnalysis({kHintDamageCategoryStrains, kHintFileRenamed})},
        {"CTableSpecificBuildings",
         "Specific Buildings",
         43,
         {kHintSpecificBuildings},
         {kHintSpecificBuildings},
         WithAnalysis({kHintUnits, kHintDisplacementData, kHintDamageCategoryStrains, kHintSpecificBuildings,
                       kHintFileRenamed, kHintUnitsPane})},
        {"CTableGenericBuildings",
         "Generic Buildings",
         114,
         {kHintGenericBuildings},
         {kHintGenericBuildings},
         WithAnalysis({kHintUnits, kHintPolylines, kHintDamageCategoryStrains, kHintGenericBuildings,
                       kHintFileRenamed, kHintUnitsPane})},
        {"CTableUtilitiesDimensions",
         "Utility Dimensions",
         96,
         {kHintUtilityDimensions, kHintSpecificUtilities, kHintGenericUtilities},
         {kHintUtilityDimensions},
         WithAnalysis({kHintUnits, kHintUtilityDimensions, kHintFileRenamed, kHintUnitsPane})},
        {"CTableAcceptanceCriteria",
         "Acceptance Criteria/Parameters",
         97,
         {kHintAcceptanceCriteria, kHintSpecificUtilities, kHintGenericUtilities},
         {kHintAcceptanceCriteria},
         WithAnalysis({kHintUnits, kHintAcceptanceCriteria, kHintFileRenamed, kHintUnitsPane})},
        {"CTableSpecificUtilities",
         "Specific Utilities",
         117,
         {kHintSpecificUtilities},
         {kHintSpecificUtilities},
         WithAnalysis({kHintUnits, kHintDisplacementData, kHintUtilityDimensions, kHintAcceptanceCriteria,
                       kHintUtilityStrainOptions, kHintSpecificUtilities, kHintFileRenamed, kHintUnitsPane})},
        {"CTableGenericUtilities",
         "Generic Utilities",
         118,
         {kHintGenericUtilities},
         {kHintGenericUtilities},
         WithAnalysis({kHintUnits, kHintPolylines, kHintUtilityDimensions, kHintAcceptanceCriteria,
                       kHintUtilityStrainOptions, kHintGenericUtilities, kHintFileRenamed, kHintUnitsPane})},
        {"CTableRailAcceptanceCriteria",
         "Rail Acceptance Criteria",
         196,
         {kHintRailAcceptanceCriteria, kHintRailTracks},
         {kHintRailAcceptanceCriteria},
         WithAnalysis({kHintUnits, kHintRailAcceptanceCriteria, kHintFileRenamed, kHintUnitsPane})},
        {"CTableRailTracks",
         "Rail Tracks",
         197,
         {kHintRailTracks},
         {kHintRailTracks},
         WithAnalysis({kHintUnits, kHintPolylines, kHintDisplacementData, kHintRailAcceptanceCriteria,
                       kHintRailTracks, kHintFileRenamed, kHintUnitsPane})},
        {"CTableStages",
         "Stages",
         205,
         {kHintStages, kHintStageProperties},
         {kHintStages},
         WithAnalysis({kHintSpecification, kHintPolygonalExcavations, kHintStages, kHintFileRenamed})},
        {"CTableStageProperties",
         "Stage Properties",
         206,
         {kHintStageProperties},
         {kHintStageProperties},
         WithAnalysis({kHintStages, kHintStageProperties, kHintFileRenamed, kHintUnitsPane})},
    };
    return kinds;
}

// Searches by the exact class name. The reference stays valid for the rest of the program, since
// the row belongs to a static list.
const STableKind& TableKind(const std::string& viewClass)
{
    for (const STableKind& k : TableKinds())
    {
        if (viewClass == k.viewClass)
        {
            return k;
        }
    }
    throw std::out_of_range("no table kind " + viewClass);
}

bool CGroundelTableView::DoUpdateTableView(const void* /*sender*/, long hint)
{
    // What a table sends and what it answers are separate lists: Stages sends kHintStageProperties
    // without answering it, and answers kHintSpecification without sending it. The sender plays no
    // part.
    return std::find(m_kind.hintsAnswered.begin(), m_kind.hintsAnswered.end(), hint) != m_kind.hintsAnswered.end();
}

void CGroundelTableView::SetUpTable(int records)
{
    // Whether the table can be edited is settled by the state of the analysis at this call, so a
    // later change shows only when the table is set up again.
    SetUp(Tarvex::CTableViewSetUp(m_kind.title, records, !m_doc.AnalysisRunning()));
}

bool CGroundelTableView::InlineResultsQuestion()
{
    using namespace Tarvex::TvWin;
    // Without results there is nothing to lose, so the edit goes on unasked.
    if (!m_doc.ResultsExist())
    {
        return true;
    }
    if (MessageBox(DocumentTexts::ResultsQuestionText(m_doc.Model()), kOkCancel) == kAnswerCancel)
    {
        return false;
    }
    // The results go first and the notices follow, so that a view or explorer that redraws on the
    // hint no longer finds them.
    m_doc.DeleteResultsAndCloseViews();
    m_doc.UpdateAllViews(nullptr, kHintResultsDeleted);
    m_doc.RefreshOutputExplorer(kHintResultsDeleted);
    return true;
}

bool CGroundelTableView::RowChangesNothing(int n)
{
    // A row edited back to what it held stores nothing: no question, no undo step.
    return !IsPasting() && RowShowsRecord(n);
}

bool CGroundelTableView::StoreRowQuestion(int n)
{
    // Asked as the row is stored, not as its editing begins: the keys typed meanwhile all reach
    // the cell, and a row given up with Escape costs no results.
    return !RowChangesNothing(n) && InlineResultsQuestion();
}

bool CGroundelTableView::SaveRowQuestion(int n, int records)
{
    if (StoreRowQuestion(n))
    {
        return true;
    }
    // With 4 records, a refused row 5 has no record to reload, so the whole table is rebuilt
    // without it; a refused row 2 is simply read back from the model.
    if (n > records)
    {
        RegenerateTableView();
    }
    else
    {
        LoadRec(n);
        NotifyChanged();
    }
    return false;
}

void CGroundelTableView::AfterEditNotification()
{
    // Both lists are worked through in the order written in TableKinds, and every explorer item is
    // refreshed before the first hint goes out. A table that needs them interleaved overrides this
    // method.
    for (int item : m_kind.explorerItems)
    {
        m_doc.RefreshInputExplorer(item);
    }
    for (int hint : m_kind.hintsSent)
    {
        m_doc.UpdateAllViews(this, hint);
    }
}

std::string NotANumberText(const Tarvex::CTableCore& table, int n, int field)
{
    // The range test stands first so that the cell is not queried with a field number the table
    // does not have. A cell that is not blank holds a readable value and needs no message.
    if (field < 1 || field > table.GetTotalFields() || !table.IsFieldBlank(n, field))
    {
        return {};
    }
    // A number cell holding text is blank to the table, but the user typed something: say
    // what is wrong with it rather than call it blank.
    // The cell itself holds nothing of such a text: the entry's own text is read.
    const std::string text =
        table.IsCheckingField() && n == table.GetCurrentRec() && field == table.GetCurrentField() ? table.EnteredText()
                                                                                                   : table.GetFieldText(n, field);
    // The field's kind decides what counts as readable, so the same text can pass in one column
    // and fail in another: 2.5 is a number, but not a whole one.
    return Tarvex::UnreadableNumberText(table.Field(field).kind, text);
}

// True means refused, the opposite sense to AcceptBlank, which turns it into false. An empty text
// means there is nothing to complain about, and no box appears.
bool RefuseNotANumber(const Tarvex::CTableCore& table, int n, int field)
{
    const std::string text = NotANumberText(table, n, field);
    if (text.empty())
    {
        return false;
    }
    // Nothing to accept: the entry holds no value to store.
    Tarvex::TvWin::MessageBox(text, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
    return true;
}

// There are three outcomes. A filled cell passes at once; unreadable text is refused with its own
// message and no choice; a truly blank cell asks, and Cancel lets the blank stand while Retry
// sends the user back. A true result can therefore still mean a blank cell, and callers have to
// test for that before using its value.
bool CGroundelTableView::AcceptBlank(int n, int field)
{
    using namespace Tarvex::TvWin;
    if (!IsFieldBlank(n, field))
    {
        return true;
    }
    if (RefuseNotANumber(*this, n, field))
    {
        return false;
    }
    return MessageBox(kBlankEntry, kRetryCancel | kIconWarning) == kAnswerCancel;
}

void CGroundelTableView::OnEditPaste()
{
    Tarvex::CUndoRedoManager& log = m_doc.UndoLog();
    // The two marks bracket everything the paste logs, row by row, into one undo step. The end
    // mark has to come after BasePaste has stored its last row.
    log.Log(Tarvex::CUndoRedoManager::StartBatchID(), 0, 0, nullptr);
    BasePaste();
    log.Log(Tarvex::CUndoRedoManager::EndBatchID(), 0, 0, nullptr);
}

bool CGroundelTableView::OnLButtonDblClkRowCol(int row, int col)
{
    // Header rows and the reference column in column 0 do not start the wizard. The clicked row is
    // made current first because OnWizard takes its record from there. The click is reported as
    // handled either way.
    if (row >= 1 && col != 0 && IsWizardEnabled())
    {
        GotoRecord(row);
        OnWizard();
    }
    return true;
}

// Each call needs a RecordsMoved to follow, which logs the end mark and clears the flag. Until
// then MoveRecords passes the flag to LogMove, so that the rows join the step already open.
void CGroundelTableView::OpenMoveBatch()
{
    LogBatchStart(m_doc.UndoLog());
    m_moveBatchOpen = true;
}

void CGroundelTableView::RecordsMoved()
{
    // A move that opened no step of its own skips this, so no end mark is logged without its
    // start. The step is closed before the views are told.
    if (m_moveBatchOpen)
    {
        LogBatchEnd(m_doc.UndoLog());
        m_moveBatchOpen = false;
    }
    m_doc.SetModifiedFlag(true);
    AfterEditNotification();
}

bool CGroundelTableView::IsWizardEnabled() const
{
    const int c = GetCurrentRec();
    // One row past the last record is allowed, so that the wizard can create a record: with 3
    // records, rows 1 to 4 qualify. A running analysis blocks them all.
    return !m_doc.AnalysisRunning() && c >= 1 && c <= GetTotalRecs() + 1;
}

void CGroundelTableView::OnWizard()
{
    using namespace Tarvex::TvWin;
    if (!IsWizardEnabled())
    {
        return;
    }
    if (GetTotalSelectedRecs() >= 2)
    {
        MessageBox(kWizardBlock, kOk);
        return;
    }
    const int n = GetCurrentRec();
    // Typing still pending in the row is saved first, so that the dialog opens on the stored
    // record. If that save is refused, the dialog does not open.
    if (!ForceSaveRec(n, 0))
    {
        return;
    }
    // The comparison runs only after OK, when the dialog has left something to compare. Cancel and
    // an unchanged record both end here with nothing stored from the dialog, yet the explorer and
    // views are still refreshed.
    if (!RunRecordDialog(n) || WizardRecordUnchanged(n))
    {
        AfterEditNotification();
        return;
    }
    // A change that leaves the results valid skips the question, as WizardKeepsResults is asked
    // first. Declining the question leaves here before the record, the modified flag or the row
    // count is touched.
    if (!WizardKeepsResults(n) && !m_doc.ConfirmResultsInvalidation(true))
    {
        return;
    }
    StoreWizardRecord(n);
    m_doc.SetModifiedFlag(true);
    // Storing row 4 of a table of 3 records raises the count to 4 and makes row 5 the new blank
    // row. An existing record leaves the count alone.
    if (GetTotalRecs() < n)
    {
        SetTotalRecs(n);
        SetBlankRec(n + 1);
    }
    // Has to follow StoreWizardRecord, since the row is filled from the model and not from the
    // dialog.
    LoadRec(n);
    GotoRecord(n);
    NotifyChanged();
    AfterEditNotification();
}

} // namespace Groundel::Tables
