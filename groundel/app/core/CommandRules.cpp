/*
 * Answers, for a command id, whether the command is enabled and whether it carries a check mark,
 * using plain facts instead of the model itself. FrameFactsOf reduces the model to flags and a
 * problem type, and CommandRule maps an id and those facts to an (enabled, checked) pair without
 * touching the model again. The facts are a snapshot, so they have to be taken anew once the model
 * or the run state has changed. An empty answer means that there is no rule here for the id, which
 * is not the same as a rule that disables it.
 */
#include "groundel/app/core/CommandRules.h"

#include "groundelcal/model/GroundelData.h"

namespace Groundel
{

// Sets only what follows from the model and the two arguments. The facts about the window that
// CommandRule also reads (toolBars, inputExplorer, outputExplorer, applicationLook) keep the
// defaults of SFrameFacts, so the caller has to fill them in afterwards.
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

// Works in two passes: the first switch settles what happens without a document, the second gives
// the actual rule. A new command that must show as disabled without a document belongs in both;
// listed only in the second, it gets no answer at all while no document is open.
std::optional<SCommandState> CommandRule(int id, const SFrameFacts& f)
{
    // The commands that need a document to be enabled at all.
    switch (id)
    {
    case 3887: case 3888: case 3890: case 3889: case 31847: case 32852: case 31655: case 31659:
    case 31656: case 31657: case 31761: case 31764: case 31777: case 31809: case 31705: case 31792:
    case 31840: case 32859: case 33374: case 33375: case 33380: case 33377: case 33391: case 31864: case 31823:
        if (!f.document)
        {
            return SCommandState{false, false};
        }
        break;
    default:
        // These ids concern the window rather than a document, so they go on to the second switch
        // even without one. For the others the answer is empty: without a document 3887 gives
        // (false, false), but 31690 gives nothing.
        if (!f.document && id != 33062 && id != 31766 && id != 31771 && !(id >= 32954 && id <= 32965) &&
            id != 33112 && id != 31789 && id != 31779 && id != 31854 && id != 31842)
        {
            return std::nullopt;
        }
        break;
    }
    const bool idle = !f.running;
    const bool tunnelsProblem = f.problemType == 1;
    switch (id)
    {
    // tables and forms: (enabled, checked)
    case 3887: return SCommandState{true, f.displacementPoints};
    case 3888: return SCommandState{true, f.displacementLines};
    // Enabled and checked come from different facts: the command needs polylines in the model,
    // while the check mark tells that displacement polylines exist.
    case 3890: return SCommandState{f.polylines, f.displacementPolylines};
    case 3889: return SCommandState{true, f.displacementGrids};
    case 31847: return SCommandState{f.importedSets, false};
    case 32852: return SCommandState{f.background, false};
    case 31690: return SCommandState{true, f.polylines};
    // Each of these two commands is closed by one problem type only. Type 1 enables 31655 and
    // disables 31659, type 2 does the reverse, and with type 0 both are enabled.
    case 31655: return SCommandState{f.problemType != 2, f.tunnels};
    case 31659: return SCommandState{f.problemType != 1, f.mines};
    case 31761: return SCommandState{tunnelsProblem, true};
    case 31799: return SCommandState{tunnelsProblem, f.strainSets};
    case 31798: return SCommandState{true, f.specificBuildings};
    case 31800: return SCommandState{true, f.genericBuildings};
    case 31677: case 31678: case 31680: case 31729: case 31764: case 31809:
        return SCommandState{true, false};
    case 33306: return SCommandState{true, f.railCriteria};
    case 33305: return SCommandState{true, f.railTracks};
    case 32860: return SCommandState{true, f.stages};
    case 31731: return SCommandState{true, f.stageProperties};
    case 31777: return SCommandState{f.graphicalData, false};
    // panes and dialogs
    case 31719: case 31704: return SCommandState{f.document, false};
    case 31840: return SCommandState{idle, false};
    // The check mark does not depend on the enabled state: during a run the command is disabled
    // but stays checked as long as there are polygonal excavations.
    case 31656: return SCommandState{tunnelsProblem && idle, f.polygonalExcavations};
    case 31817: return SCommandState{tunnelsProblem && idle, false};
    case 31657: return SCommandState{tunnelsProblem && idle, f.circularExcavations};
    case 33109: return SCommandState{tunnelsProblem && f.results && f.validSpecificBuildings, f.combinedSpecific};
    case 33110: return SCommandState{tunnelsProblem && f.results && f.validGenericBuildings, f.combinedGeneric};
    case 33025: return SCommandState{idle, false};
    case 31705: return SCommandState{idle, false};
    case 31792: return SCommandState{f.results && idle, false};
    case 31823: return SCommandState{f.results, false};
    case 31810: return SCommandState{true, false};
    case 32886: return SCommandState{f.charts && idle, false};
    case 31842: return SCommandState{false, false}; // runs only when sent directly
    case 33353: return SCommandState{f.manualBackup, false};
    case 32859: case 33374: case 33375: case 33380: case 33377: case 33391: case 31864:
        // The ids share one rule, but only 31864 can be checked, as it alone stands for a toolbar;
        // the others are buttons that open a group.
        return SCommandState{true, id == 31864 && f.toolBars[4]};
    case 31766: return SCommandState{true, f.inputExplorer};
    case 31771: return SCommandState{true, f.outputExplorer};
    case 33112: return SCommandState{true, f.toolBars[0]};
    case 31789: return SCommandState{true, f.toolBars[1]};
    case 31779: return SCommandState{true, f.toolBars[2]};
    case 31854: return SCommandState{true, f.toolBars[3]};
    default:
        // The ids of the looks form one unbroken range, and the comparison leaves at most one of
        // them checked. With applicationLook 32960, only 32960 is.
        if (id >= 32954 && id <= 32965)
        {
            return SCommandState{true, id == f.applicationLook};
        }
        return std::nullopt;
    }
}

} // namespace Groundel
