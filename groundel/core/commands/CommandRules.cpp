/*
 * Turns a document's model into a set of plain facts and answers from them whether a command is
 * enabled and checked. FrameFactsOf reads the model, and CommandRule then needs the facts and the
 * command table alone, so one reading serves a whole pass over the commands.
 */
#include "groundel/core/commands/CommandRules.h"

#include "groundel/core/commands/CommandTable.h"

#include "groundelcal/model/GroundelData.h"

namespace Groundel
{

// Fills in what the model and the two arguments tell. The explorers, the tool bars and the
// application look keep their defaults here, so a caller that wants them right sets them
// afterwards.
SFrameFacts FrameFactsOf(const GroundelData& data, bool running, bool manualBackup)
{
    SFrameFacts f;
    f.document = true;
    f.running = running;
    f.problemType = static_cast<int>(data.GetGeneral().GetProblemType());
    f.displacementPoints = data.NumDisplacementPoints() > 0;
    f.displacementLines = data.NumDisplacementLines() > 0;
    f.displacementPolylines = data.NumDisplacementPolylines() > 0;
    f.displacementGrids = data.NumDisplacementGrids() > 0;
    f.importedSets = data.NumImportedDisplacementsSets() > 0;
    f.background = !data.GetDXFData().IsEmpty();
    f.polylines = data.NumPolylines() > 0;
    f.tunnels = data.NumTunnels() > 0;
    f.mines = data.NumMines() > 0;
    f.polygonalExcavations = data.NumPolygonalExcavations() > 0;
    f.circularExcavations = data.NumCircularExcavations() > 0;
    f.strainSets = data.NumDamageCategoryStrains() > 0;
    f.specificBuildings = data.NumSpecificBuildings() > 0;
    f.genericBuildings = data.NumGenericBuildings() > 0;
    f.railCriteria = data.NumRailAcceptanceCriteria() > 0;
    f.railTracks = data.NumRailTracks() > 0;
    f.stages = !data.GetStages().empty();
    f.stageProperties = data.NumStageProperties() > 0;
    f.graphicalData = data.GraphicalDataExists();
    f.results = data.ResultsExist(-1);
    f.charts = data.ChartsExist();
    f.validSpecificBuildings = data.ValidSpecificBuildings();
    f.validGenericBuildings = data.ValidGenericBuildings();
    f.combinedSpecific = data.CombinedSegmentsExist_SpecificBuilding(-1, -1, -1);
    f.combinedGeneric = data.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1);
    f.manualBackup = manualBackup;
    return f;
}

// The order of the tests matters: an unknown id, then a missing document, then a row without a
// rule, and the row's own rule last. Tunnels without a document is therefore off and unchecked,
// and its rule is not called.
std::optional<SCommandState> CommandRule(int id, const SFrameFacts& f)
{
    const SCommand* row = FindCommand(id);
    if (!row)
    {
        return std::nullopt;
    }
    // A view's or the model's command has nothing to act on without a model, as a command
    // without a handler has nothing to act on.
    const bool modelOwns = row->owner == ECommandOwner::kViewOwns || row->owner == ECommandOwner::kDocumentOwns;
    if (!f.document)
    {
        switch (row->withoutModel)
        {
        case EWithoutModel::kOffWithoutModel: return SCommandState{false, false};
        case EWithoutModel::kDefaultWithoutModel:
            return modelOwns ? std::optional<SCommandState>(SCommandState{false, false}) : std::nullopt;
        // Goes on to the row's rule, which then sees the facts with document false.
        case EWithoutModel::kRuleWithoutModel: break;
        }
    }
    if (!row->rule)
    {
        // What was turned off for want of a model is turned on again with one: a button keeps
        // the last state it was given.
        if (row->withoutModel == EWithoutModel::kOffWithoutModel || modelOwns)
        {
            return SCommandState{true, false};
        }
        return std::nullopt;
    }
    return row->rule(id, f);
}

} // namespace Groundel
