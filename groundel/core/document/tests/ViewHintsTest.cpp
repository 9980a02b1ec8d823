// The view hints' numbers: views, panes, the 3D and plan views' libraries and automation
// clients were built to these, and the input hints and the analysis hints must stay the
// model's module ids and the run's states.

#include "groundel/core/document/ViewHints.h"

#include <gtest/gtest.h>

using namespace Groundel;

namespace
{

// Each row is checked twice, against a literal and against the constant the hint must follow. One
// check alone would miss a case: if a hint is defined from its module id and that id moves from 1
// to 2, hint and peer still agree and only the literal fails. A hint without a row here is not
// checked, so a new one needs its own row.
TEST(ViewHints, KeepTheNumbersTheirListenersSwitchOn)
{
    // The peer is the number the hint must equal elsewhere: a module id, a run state, or the
    // number itself where no other constant carries it.
    const struct
    {
        EViewHint hint;
        // Where this repeats the literal in the next column, as with 35 or 151, the second check
        // adds nothing to the first. It has force only in the rows that name a module id or a run
        // state.
        long peer;
        // Written out as a literal so that it cannot move along with the constants it is compared
        // with.
        long number;
    } cases[] = {
        {kHintAll, 0, 0},
        {kHintTitles, GroundelData::MOD_TITLES, 1},
        {kHintUnits, GroundelData::MOD_UNITS, 2},
        {kHintSpecification, GroundelData::MOD_SPECIFICATION, 3},
        {kHintPolylines, GroundelData::MOD_POLYLINES, 4},
        {kHintDisplacementData, GroundelData::MOD_DISPLACEMENT_DATA, 5},
        {kHintDisplacementPoints, GroundelData::MOD_DISPLACEMENT_POINTS, 6},
        {kHintDisplacementLines, GroundelData::MOD_DISPLACEMENT_LINES, 7},
        {kHintDisplacementPolylines, GroundelData::MOD_DISPLACEMENT_POLYLINES, 8},
        {kHintDisplacementGrids, GroundelData::MOD_DISPLACEMENT_GRIDS, 9},
        {kHintImportedDisplacements, GroundelData::MOD_IMPORTED_DISPLACEMENTS, 10},
        {kHintBackgroundData, GroundelData::MOD_BACKGROUND_DATA, 11},
        {kHintTunnels, GroundelData::MOD_TUNNELS, 12},
        {kHintMines, GroundelData::MOD_MINES, 13},
        {kHintPolygonalExcavations, GroundelData::MOD_POLYGONAL_EXCAVATIONS, 14},
        {kHintCircularExcavations, GroundelData::MOD_CIRCULAR_EXCAVATIONS, 15},
        {kHintGMCurvesReplaced, GroundelData::MOD_NONE_16, 16},
        {kHintHorizontalGMCurves, GroundelData::MOD_HORIZONTAL_GM_CURVES, 17},
        {kHintVerticalGMCurves, GroundelData::MOD_VERTICAL_GM_CURVES, 18},
        {kHintDamageCategoryStrains, GroundelData::MOD_DAMAGE_CATEGORY_STRAINS, 19},
        {kHintSpecificBuildings, GroundelData::MOD_SPECIFIC_BUILDINGS, 20},
        {kHintSpecificSegmentCombinations, GroundelData::MOD_SPECIFIC_BUILDING_SEGMENT_COMBINATIONS, 21},
        {kHintGenericBuildings, GroundelData::MOD_GENERIC_BUILDINGS, 22},
        {kHintGenericSegmentCombinations, GroundelData::MOD_GENERIC_BUILDING_SEGMENT_COMBINATIONS, 23},
        {kHintUtilityDimensions, GroundelData::MOD_UTILITY_DIMENSIONS, 24},
        {kHintAcceptanceCriteria, GroundelData::MOD_ACCEPTANCE_CRITERIA, 25},
        {kHintUtilityStrainOptions, GroundelData::MOD_UTILITY_STRAIN_CALCULATION_OPTIONS, 26},
        {kHintSpecificUtilities, GroundelData::MOD_SPECIFIC_UTILITIES, 27},
        {kHintGenericUtilities, GroundelData::MOD_GENERIC_UTILITIES, 28},
        {kHintRailAcceptanceCriteria, GroundelData::MOD_RAIL_ACCEPTANCE_CRITERIA, 29},
        {kHintRailTracks, GroundelData::MOD_RAIL_TRACKS, 30},
        {kHintStages, GroundelData::MOD_STAGES, 31},
        {kHintStageProperties, GroundelData::MOD_STAGE_PROPERTIES, 32},
        {kHintGraphicalInput, GroundelData::MOD_GRAPHICAL_INPUT, 33},
        {kHintReportRebuild, 35, 35},
        {kHintCurveChart, 151, 151},
        {kHintResultsDeleted, 152, 152},
        {kHintResultsShown, 153, 153},
        {kHintFileOpened, 154, 154},
        {kHintFileRenamed, 155, 155},
        {kHintStageShown, 156, 156},
        {kHintTitlesPane, 3908, 3908},
        {kHintUnitsPane, 3909, 3909},
        {kHintPreferencesPane, 3910, 3910},
        {kHintAnalysisStarted, RunStarted, 32847},
        {kHintAnalysisFinished, RunFinished, 32848},
        {kHintAnalysisFailed, RunFailed, 32849},
        {kHintAnalysisWindowClosed, RunWindowClosed, 32850},
        {kHintBackgroundChanged, 32851, 32851},
        {kHintBackgroundDeletedIn3D, 32857, 32857},
        {kHintGraphicSettingsApplied, 200030, 200030},
        {kHintGraphicSettingsReset, 200040, 200040},
        {kHintBeforeFileHistory, 200090, 200090},
    };
    for (const auto& c : cases)
    {
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
        // row that has drifted.
        EXPECT_EQ(static_cast<long>(c.hint), c.number);
        // The number is added to the message to identify the row.
        EXPECT_EQ(static_cast<long>(c.hint), c.peer) << c.number;
    }
}

// Checks both range tests at and just beyond their ends. Module hints run from 1 to 33, with 0 and
// 35 outside. Analysis hints run from 32847 to 32849, with 32846 and 32850 outside.
TEST(ViewHints, RangesStopAtTheirEnds)
{
    const struct
    {
        // A plain long, unlike the enum in the table above, so that a row can hold a value
        // computed from a hint: kHintAnalysisStarted - 1 gives 32846, just under the range.
        long hint;
        bool module;
        // Kept apart from the module flag because a hint may belong to neither range, as 0, 35 and
        // 152 do. No row expects both.
        bool analysis;
    } cases[] = {
        {kHintAll, false, false},
        {kHintTitles, true, false},
        {kHintGraphicalInput, true, false},
        {kHintReportRebuild, false, false},
        {kHintResultsDeleted, false, false},
        {kHintAnalysisStarted - 1, false, false},
        {kHintAnalysisStarted, false, true},
        {kHintAnalysisFinished, false, true},
        {kHintAnalysisFailed, false, true},
        // The progress window's closing ends no run: views that follow the running flag
        // have already had the run's end.
        {kHintAnalysisWindowClosed, false, false},
    };
    for (const auto& c : cases)
    {
        // Both sides are plain booleans, so a failure would not say which row it came from without
        // the hint in the message.
        EXPECT_EQ(IsModuleHint(c.hint), c.module) << c.hint;
        EXPECT_EQ(IsAnalysisHint(c.hint), c.analysis) << c.hint;
    }
}

} // namespace
