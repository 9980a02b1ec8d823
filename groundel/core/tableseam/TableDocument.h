#pragma once

// What a table or a wizard needs of its document, as one small seam: the program's document
// implements it, tests fake it. The explorers and the other views are reached through it too,
// so a table never needs a window to be tested.

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

namespace Groundel::Tables
{

class ITableDocument
{
public:
    virtual ~ITableDocument() = default;
    virtual GroundelData& Model() = 0;
    virtual const Tarvex::Data::CUnit& Units() const = 0;
    virtual Tarvex::CUndoRedoManager& UndoLog() = 0;
    virtual bool AnalysisRunning() const = 0;
    // Any result of the model (what the results question is about).
    virtual bool ResultsExist() const = 0;
    // The document's question (ask: OK and Cancel; otherwise OK only); true to go on.
    virtual bool ConfirmResultsInvalidation(bool ask) = 0;
    virtual void DeleteResultsAndCloseViews() = 0;
    // Before rows of tunnels (12) or excavations (14, 15) are deleted (mode 0) or inserted
    // (mode 1): the question about stages and stage properties that name them; true to go on.
    // A document without stages has nothing to ask.
    virtual bool ConfirmStageReferences(int /*moduleId*/, int /*mode*/, int /*first*/, int /*last*/) { return true; }
    virtual void RefreshInputExplorer(int moduleId) = 0;
    virtual void RefreshOutputExplorer(int code) = 0;
    // Every view of the document but the sender gets the hint.
    virtual void UpdateAllViews(const void* sender, long hint) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // The help topic of a context id.
    virtual void ShowHelp(int /*contextId*/) {}
};

} // namespace Groundel::Tables
