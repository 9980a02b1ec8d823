#pragma once

// The numbers a document's UpdateAllViews carries to its views, in one place. A view switches
// on the number alone, so every sender and every listener must agree on it: the input modules
// are the model's own module ids, the analysis states are the run's own states, and the rest
// keep the numbers that views, panes and peers were built to. Never renumber a member.

#include "groundel/core/analysis/AnalysisRun.h"
#include "groundelcal/model/GroundelData.h"

namespace Groundel
{

enum EViewHint : long
{
    // An update without a hint: a view refreshes everything it shows.
    kHintAll = 0,

    // The input module whose records changed (also the input explorer's item of that module).
    kHintTitles = GroundelData::MOD_TITLES,
    kHintUnits = GroundelData::MOD_UNITS,
    kHintSpecification = GroundelData::MOD_SPECIFICATION, // problem type and its options
    kHintPolylines = GroundelData::MOD_POLYLINES,
    kHintDisplacementData = GroundelData::MOD_DISPLACEMENT_DATA, // any displacement entity
    kHintDisplacementPoints = GroundelData::MOD_DISPLACEMENT_POINTS,
    kHintDisplacementLines = GroundelData::MOD_DISPLACEMENT_LINES,
    kHintDisplacementPolylines = GroundelData::MOD_DISPLACEMENT_POLYLINES,
    kHintDisplacementGrids = GroundelData::MOD_DISPLACEMENT_GRIDS,
    kHintImportedDisplacements = GroundelData::MOD_IMPORTED_DISPLACEMENTS,
    kHintBackgroundData = GroundelData::MOD_BACKGROUND_DATA,
    kHintTunnels = GroundelData::MOD_TUNNELS,
    kHintMines = GroundelData::MOD_MINES,
    kHintPolygonalExcavations = GroundelData::MOD_POLYGONAL_EXCAVATIONS,
    kHintCircularExcavations = GroundelData::MOD_CIRCULAR_EXCAVATIONS,
    // The module slot that names no module: the curve editor's Apply replaced the
    // ground-movement curves of both directions at once.
    kHintGMCurvesReplaced = GroundelData::MOD_NONE_16,
    kHintHorizontalGMCurves = GroundelData::MOD_HORIZONTAL_GM_CURVES,
    kHintVerticalGMCurves = GroundelData::MOD_VERTICAL_GM_CURVES,
    kHintDamageCategoryStrains = GroundelData::MOD_DAMAGE_CATEGORY_STRAINS,
    kHintSpecificBuildings = GroundelData::MOD_SPECIFIC_BUILDINGS,
    kHintSpecificSegmentCombinations = GroundelData::MOD_SPECIFIC_BUILDING_SEGMENT_COMBINATIONS,
    kHintGenericBuildings = GroundelData::MOD_GENERIC_BUILDINGS,
    kHintGenericSegmentCombinations = GroundelData::MOD_GENERIC_BUILDING_SEGMENT_COMBINATIONS,
    kHintUtilityDimensions = GroundelData::MOD_UTILITY_DIMENSIONS,
    kHintAcceptanceCriteria = GroundelData::MOD_ACCEPTANCE_CRITERIA,
    kHintUtilityStrainOptions = GroundelData::MOD_UTILITY_STRAIN_CALCULATION_OPTIONS,
    kHintSpecificUtilities = GroundelData::MOD_SPECIFIC_UTILITIES,
    kHintGenericUtilities = GroundelData::MOD_GENERIC_UTILITIES,
    kHintRailAcceptanceCriteria = GroundelData::MOD_RAIL_ACCEPTANCE_CRITERIA,
    kHintRailTracks = GroundelData::MOD_RAIL_TRACKS,
    // Also sent when the stage list changes, which the stage views refill from.
    kHintStages = GroundelData::MOD_STAGES,
    kHintStageProperties = GroundelData::MOD_STAGE_PROPERTIES,
    kHintGraphicalInput = GroundelData::MOD_GRAPHICAL_INPUT,

    // The text output view rebuilds its report for its item, stage and element.
    kHintReportRebuild = 35,

    // The curve editor chose another curve to chart: open curve charts read it again.
    kHintCurveChart = 151,
    // The results were deleted: views drop whatever they drew from them.
    kHintResultsDeleted = 152,
    // The results a chart shows changed: it reloads them with the axes it has.
    kHintResultsShown = 153,
    // A file was opened into the document.
    kHintFileOpened = 154,
    // The document's file name, and with it every window title, changed (Save As).
    kHintFileRenamed = 155,
    // A stage frame shows another stage: views that follow the stage redraw.
    kHintStageShown = 156,

    // A property pane was edited; the number is the pane's own key.
    kHintTitlesPane = 3908,
    kHintUnitsPane = 3909,
    kHintPreferencesPane = 3910,

    // The analysis run's states, which the main frame passes on to the views.
    kHintAnalysisStarted = RunStarted,
    kHintAnalysisFinished = RunFinished,
    kHintAnalysisFailed = RunFailed, // aborted, stopped by errors or failed
    kHintAnalysisWindowClosed = RunWindowClosed,

    // The DXF import changed the background data.
    kHintBackgroundChanged = 32851,
    // The 3D view asks an open background-data table to delete all background data.
    kHintBackgroundDeletedIn3D = 32857,

    // The graphic settings were applied or restored; the 3D views also refresh on it (F5).
    kHintGraphicSettingsApplied = 200030,
    // The graphic settings were reset to their defaults: views reload camera and scale.
    kHintGraphicSettingsReset = 200040,
    // The file-history dialog is about to open: the history report catches up first.
    kHintBeforeFileHistory = 200090,
};

// One of the input modules' hints: records of that module may have been added, moved or removed.
constexpr bool IsModuleHint(long hint)
{
    return hint >= kHintTitles && hint <= kHintGraphicalInput;
}

// Started, finished, aborted or failed: what a view that follows the running flag reacts to.
constexpr bool IsAnalysisHint(long hint)
{
    return hint >= kHintAnalysisStarted && hint <= kHintAnalysisFailed;
}

} // namespace Groundel
