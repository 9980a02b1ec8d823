/*
 * Plays the document for table tests: the answers it gives come from public fields set beforehand,
 * and what the tables report is kept in others to be read afterwards. The `results` flag is
 * separate from the model's own results, which are emptied with it only when `deletesModelResults`
 * is set.
 */
#pragma once

#include "groundel/core/tableseam/TableDocument.h"

#include <array>
#include <utility>
#include <vector>

namespace Groundel::Tables::Testing
{

// A document that records what the tables tell it.
class CFakeTableDocument : public ITableDocument
{
public:
    GroundelData& Model() override { return model; }
    const Tarvex::Data::CUnit& Units() const override { return units; }
    Tarvex::CUndoRedoManager& UndoLog() override { return log; }
    bool AnalysisRunning() const override { return analysisRunning; }
    bool ResultsExist() const override { return results; }
    bool ConfirmResultsInvalidation(bool ask) override
    {
        // Counts calls, not questions: it rises even when there are no results and the answer is
        // true at once.
        ++confirmCalls;
        if (!results)
        {
            return true;
        }
        // Without `ask` there is no refusal, so the results go even if `confirmAnswer` is false.
        if (ask && !confirmAnswer)
        {
            return false;
        }
        results = false;
        if (deletesModelResults)
        {
            model.DeleteResults();
        }
        return true;
    }
    void DeleteResultsAndCloseViews() override
    {
        results = false;
        // Counts this call alone; results dropped by a confirmed invalidation do not raise it.
        ++resultsDeleted;
        if (deletesModelResults)
        {
            model.DeleteResults();
        }
    }
    bool ConfirmStageReferences(int moduleId, int mode, int first, int last) override
    {
        stageReferenceCalls.push_back({moduleId, mode, first, last});
        return stageReferenceAnswer;
    }
    void RefreshInputExplorer(int id) override { explorer.push_back(id); }
    void RefreshOutputExplorer(int code) override { output.push_back(code); }
    void UpdateAllViews(const void* sender, long hint) override { hints.emplace_back(sender, hint); }
    void SetModifiedFlag(bool m) override { modified = m; }

    GroundelData model;
    Tarvex::Data::CUnit units;
    Tarvex::CUndoRedoManager log;
    bool analysisRunning = false;
    bool results = false;
    bool confirmAnswer = true;
    int confirmCalls = 0;
    int resultsDeleted = 0;
    // Whether deleting the results empties the model's own result stores, as the document does.
    bool deletesModelResults = false;
    std::vector<std::vector<int>> stageReferenceCalls;
    bool stageReferenceAnswer = true;
    // Keeps the last value told, not a history.
    bool modified = false;
    std::vector<int> explorer;
    std::vector<int> output;
    std::vector<std::pair<const void*, long>> hints;
};

} // namespace Groundel::Tables::Testing
