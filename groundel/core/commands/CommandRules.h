#pragma once

// When the main frame's commands are enabled and checked: the command table's rules over a few
// facts about the active document, read once per update pass. The windows only apply the answers.

#include "groundel/core/ids/Commands.h"

#include <optional>

class GroundelData;

namespace Groundel
{

// What the rules read. Without a document only `document` (false) matters.
struct SFrameFacts
{
    bool document = false;
    bool running = false; // an analysis holds the model
    int problemType = 1;  // 1 tunnels and excavations, 2 mining
    bool displacementPoints = false, displacementLines = false, displacementPolylines = false,
         displacementGrids = false;
    bool importedSets = false, background = false, polylines = false, tunnels = false, mines = false;
    bool polygonalExcavations = false, circularExcavations = false, strainSets = false;
    bool specificBuildings = false, genericBuildings = false, railCriteria = false, railTracks = false;
    bool stages = false, stageProperties = false;
    bool graphicalData = false, results = false, charts = false;
    bool validSpecificBuildings = false, validGenericBuildings = false;
    bool combinedSpecific = false, combinedGeneric = false;
    bool manualBackup = false; // the document's manual backup file is there
    bool inputExplorer = false, outputExplorer = false;
    // visible: the standard, Groundel, plan, 3D graphics and graphical input tool bars
    bool toolBars[5] = {};
    int applicationLook = Cmd::kLookVS2008;
};

// The facts of a document's model (`running` and `manualBackup` come from the document).
SFrameFacts FrameFactsOf(const GroundelData& data, bool running, bool manualBackup);

struct SCommandState
{
    bool enabled = true;
    bool checked = false;
    bool operator==(const SCommandState&) const = default;
};

// The state of a command id of the frame; nothing when the frame has no rule for it (the
// framework's default stands: a command with a handler shows enabled).
std::optional<SCommandState> CommandRule(int commandId, const SFrameFacts& facts);

} // namespace Groundel
