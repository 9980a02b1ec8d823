#pragma once

// The display state of the plan view and its commands, free of any window: which kinds are
// shown, the one result type, the three exclusive result displays, the grid shown, the modes,
// the annotations; what each command changes and when it is enabled and checked.

#include "groundel/core/plan/PlanContours.h"

#include <vector>

namespace Groundel::Plan
{

struct SAnnotation
{
    double x = 0, y = 0, value = 0;
};

struct SPlanDisplay
{
    int grid = 0;
    int nGrids = 0;
    int showDisplacementData = 1;
    int verticalResult = 1;
    int horizontalResult = 0;
    int showTunnels = 1;
    int majorStrainResult = 0;
    int minorStrainResult = 0;
    int showExcavations = 1;
    int showSpecificBuildings = 0;
    int showRailTracks = 0;
    int showImported = 1;
    int showSpecificUtilities = 0;
    int showGenericBuildings = 0;
    int showGenericUtilities = 0;
    int showGrids = 1;
    int showLines = 1;
    int showPoints = 1;
    int showDisplacementPolylines = 1;
    int showPolylines = 0;
    int lineContours = 1;
    int showVectors = 0;
    int fillContours = 0;
    int templateSpare1 = 0;
    int annotate = 0;
    int templateSpare2 = 0;
    int labelDisplacementData = 0;
    int labelElements = 0;
    int uniformField = 0;
    int chartMode = 0;
    int captured = 0;
    double storedInterval = kAutomatic;
    double storedVectorScale = kAutomatic;
    std::vector<SAnnotation> annotations;

    EResult Result() const;
    void SetResult(EResult type);
    // Whether a click that hits no entity writes the value there: with a kind that a click can
    // pick shown, or annotate mode on (chart mode or not).
    bool ClickAnnotatesBesideEntities() const;
};

// The document's four plan flags, which the plan tool bar reads.
struct SPlanDocumentFlags
{
    int specificBuildings = 0;
    int genericBuildings = 0;
    int specificUtilities = 0;
    int genericUtilities = 0;
};

// What the update rules read of the model at the view's stage.
struct SPlanModelFacts
{
    bool resultsAtStage = false;
    bool strainsValid = true;
    int grids = 0, lines = 0, points = 0, displacementPolylines = 0, importedSets = 0;
    int tunnels = 0, excavations = 0, specificBuildings = 0, genericBuildings = 0;
    int specificUtilities = 0, genericUtilities = 0, railTracks = 0, polylines = 0;
    bool specificUtilityResults = false, genericUtilityResults = false, genericBuildingDamageResults = false,
         railResults = false;
};

struct SCommandState
{
    bool enabled = false;
    bool checked = false;
    bool operator==(const SCommandState&) const = default;
};

class CPlanCommands
{
public:
    // Whether the id is one of the view's own display commands.
    static bool Handles(int id);
    // Applies the command; `doc` (may be null) follows the building and utility switches.
    // `modelGrids` is the model's current number of displacement grids.
    static void Apply(SPlanDisplay& s, int id, SPlanDocumentFlags* doc, int modelGrids);
    static SCommandState Update(const SPlanDisplay& s, int id, const SPlanModelFacts& f);
    // Reset Defaults: the view's part (the plot's part is the view's own).
    static void ResetDefaults(SPlanDisplay& s);
    // The context menu: clears results the model cannot give and says which popup to show
    // (0 none, 1 contours, 2 vectors/crosses) and which of its entries are enabled.
    static int ContextMenu(SPlanDisplay& s, const SPlanModelFacts& f, bool insidePlot, bool& strainsEnabled,
                           bool& displacementsEnabled);
};

} // namespace Groundel::Plan

namespace Groundel::Plan
{
// Whether a document hint repaints the plan (31, stages edited, is the view's own case).
bool PlanRepaintsOn(long hint);
// A value typed in the interval or scale dialog: a positive finite number, else refused.
bool ParseDialogValue(const std::string& text, float& value);
} // namespace Groundel::Plan
