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

std::vector<int> WithAnalysis(std::vector<int> hints)
{
    hints.insert(hints.end(), {kHintAnalysisStarted, kHintAnalysisFinished, kHintAnalysisFailed});
    return hints;
}

} // namespace

const std::vector<STableKind>& TableKinds()
{
    // Explorer items and hints by number, one row a table: module ids (EViewHint's first block),
    // 155 kHintFileRenamed, 3909 kHintUnitsPane, 32851 kHintBackgroundChanged.
    static const std::vector<STableKind> kinds = {
        {"CTable3DPolylines", "Polylines", 119, {4, 22, 28, 8, 5}, {4}, WithAnalysis({2, 4, 155, 3909})},
        {"CTableDisplacementPoints", "Displacement Points", 181, {5, 6}, {5, 6}, WithAnalysis({2, 5, 6, 155, 3909})},
        {"CTableDisplacementLines", "Displacement Lines", 182, {5, 7, 20, 27}, {5, 7}, WithAnalysis({2, 5, 7, 155, 3909})},
        {"CTableDisplacementPolylines", "Displacement Polylines", 183, {5, 8, 20, 27}, {5, 8},
         WithAnalysis({2, 5, 8, 155, 3909})},
        {"CTableDisplacementGrids", "Displacement Grids", 21, {5, 9}, {9, 5}, WithAnalysis({2, 5, 9, 155, 3909})},
        {"CTableImportedDisplacements", "Imported Displacements", 68, {10}, {10}, {10, 155, 3909}},
        {"CTableBackgroundData", "Background Data", 166, {11}, {11}, {2, 11, 155, 32851}},
        {"CTableTunnels", "Tunnels", 22, {12}, {12}, WithAnalysis({2, 5, 12, 155, 3909})},
        {"CTableMines", "Mine Data", 26, {13}, {13}, WithAnalysis({2, 13, 155})},
        {"CTableDamageCategoryStrains", "Damage Category Strains", 44, {19}, {19}, WithAnalysis({19, 155})},
        {"CTableSpecificBuildings", "Specific Buildings", 43, {20}, {20}, WithAnalysis({2, 5, 19, 20, 155, 3909})},
        {"CTableGenericBuildings", "Generic Buildings", 114, {22}, {22}, WithAnalysis({2, 4, 19, 22, 155, 3909})},
        {"CTableUtilitiesDimensions", "Utility Dimensions", 96, {24, 27, 28}, {24}, WithAnalysis({2, 24, 155, 3909})},
        {"CTableAcceptanceCriteria", "Acceptance Criteria/Parameters", 97, {25, 27, 28}, {25},
         WithAnalysis({2, 25, 155, 3909})},
        {"CTableSpecificUtilities", "Specific Utilities", 117, {27}, {27},
         WithAnalysis({2, 5, 24, 25, 26, 27, 155, 3909})},
        {"CTableGenericUtilities", "Generic Utilities", 118, {28}, {28}, WithAnalysis({2, 4, 24, 25, 26, 28, 155, 3909})},
        {"CTableRailAcceptanceCriteria", "Rail Acceptance Criteria", 196, {29, 30}, {29},
         WithAnalysis({2, 29, 155, 3909})},
        {"CTableRailTracks", "Rail Tracks", 197, {30}, {30}, WithAnalysis({2, 4, 5, 29, 30, 155, 3909})},
        {"CTableStages", "Stages", 205, {31, 32}, {31}, WithAnalysis({3, 14, 31, 155})},
        {"CTableStageProperties", "Stage Properties", 206, {32}, {32}, WithAnalysis({31, 32, 155, 3909})},
    };
    return kinds;
}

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
    return std::find(m_kind.hintsAnswered.begin(), m_kind.hintsAnswered.end(), hint) != m_kind.hintsAnswered.end();
}

void CGroundelTableView::SetUpTable(int records)
{
    SetUp(Tarvex::CTableViewSetUp(m_kind.title, records, !m_doc.AnalysisRunning()));
}

bool CGroundelTableView::InlineResultsQuestion()
{
    using namespace Tarvex::TvWin;
    if (!m_doc.ResultsExist())
    {
        return true;
    }
    if (MessageBox(DocumentTexts::ResultsQuestionText(m_doc.Model()), kOkCancel) == kAnswerCancel)
    {
        return false;
    }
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
    return Tarvex::UnreadableNumberText(table.Field(field).kind, text);
}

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
    log.Log(Tarvex::CUndoRedoManager::StartBatchID(), 0, 0, nullptr);
    BasePaste();
    log.Log(Tarvex::CUndoRedoManager::EndBatchID(), 0, 0, nullptr);
}

bool CGroundelTableView::OnLButtonDblClkRowCol(int row, int col)
{
    if (row >= 1 && col != 0 && IsWizardEnabled())
    {
        GotoRecord(row);
        OnWizard();
    }
    return true;
}

void CGroundelTableView::OpenMoveBatch()
{
    LogBatchStart(m_doc.UndoLog());
    m_moveBatchOpen = true;
}

void CGroundelTableView::RecordsMoved()
{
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
    if (!ForceSaveRec(n, 0))
    {
        return;
    }
    if (!RunRecordDialog(n) || WizardRecordUnchanged(n))
    {
        AfterEditNotification();
        return;
    }
    if (!WizardKeepsResults(n) && !m_doc.ConfirmResultsInvalidation(true))
    {
        return;
    }
    StoreWizardRecord(n);
    m_doc.SetModifiedFlag(true);
    if (GetTotalRecs() < n)
    {
        SetTotalRecs(n);
        SetBlankRec(n + 1);
    }
    LoadRec(n);
    GotoRecord(n);
    NotifyChanged();
    AfterEditNotification();
}

} // namespace Groundel::Tables
