/*
 * Holds the rules by which commands change the plan's display state and by which their enabled and
 * checked states are worked out. Apply edits the SPlanDisplay flags, Update reads the same flags
 * against facts about the model, and ResetDefaults and ContextMenu adjust them as a group. Several
 * flags depend on each other: one result type at a time, and at most one of line contours, filled
 * contours and vectors after a command switches one on. Annotations are dropped when the result or
 * grid they were made on may have changed. Two free functions decide which hints repaint the plan
 * and read a positive number from dialog text.
 */
#include "groundel/core/plan/PlanState.h"

#include "groundel/core/document/ViewHints.h"

namespace Groundel::Plan
{

// The type is kept as four separate flags, so this order settles which wins if more than one is
// set, as a loaded template could leave them.
EResult SPlanDisplay::Result() const
{
    if (verticalResult)
        return EResult::Vertical;
    if (horizontalResult)
        return EResult::Horizontal;
    if (majorStrainResult)
        return EResult::Major;
    if (minorStrainResult)
        return EResult::Minor;
    return EResult::None;
}

// Sets one flag and clears the other three; None clears all four.
void SPlanDisplay::SetResult(EResult type)
{
    verticalResult = type == EResult::Vertical;
    horizontalResult = type == EResult::Horizontal;
    majorStrainResult = type == EResult::Major;
    minorStrainResult = type == EResult::Minor;
}

bool SPlanDisplay::ClickAnnotatesBesideEntities() const
{
    // Points, lines, grids and plain polylines are not counted: showing only those leaves the
    // answer to the annotate flag.
    return showSpecificBuildings || showSpecificUtilities || showGenericBuildings ||
           showGenericUtilities || showRailTracks || showDisplacementPolylines || annotate;
}

namespace
{
void Toggle(int& flag)
{
    // Needs a flag of exactly 0 or 1; a 2 would become -1, which still reads as on.
    flag = 1 - flag;
}

SCommandState Switch(bool enabled, int flag)
{
    // A disabled command is never shown as checked, even while its flag stays set.
    return {enabled, enabled && flag != 0};
}

// True when at least one kind of entity both has results and is shown. Lines and displacement
// polylines are judged by showDisplacementData, not by their own show flags.
bool ChartRule(const SPlanDisplay& s, const SPlanModelFacts& f)
{
    return (f.resultsAtStage && f.lines > 0 && s.showDisplacementData) ||
           (f.resultsAtStage && f.displacementPolylines > 0 && s.showDisplacementData) ||
           (f.specificUtilityResults && s.showSpecificUtilities) ||
           (f.genericUtilityResults && s.showGenericUtilities) ||
           (f.resultsAtStage && f.specificBuildings > 0 && s.showSpecificBuildings) ||
           (f.genericBuildingDamageResults && s.showGenericBuildings) || (f.railResults && s.showRailTracks);
}
} // namespace

// Must list the same ids as the cases in Apply: an id missing here is reported as not handled
// although Apply would act on it.
bool CPlanCommands::Handles(int id)
{
    switch (id)
    {
    case 31695: case 31668: case 31669: case 31670: case 31672: case 31664: case 31753: case 1112: case 32838:
    case 32839: case 31682: case 32840: case 32829: case 33327: case 33312: case 31665: case 31741: case 31671:
    case 31699: case 31701: case 31714: case 31802: case 31689: case 31726: case 31727: case 31728: case 31732:
    case 31734: case 31735: case 33022:
        return true;
    default: return false;
    }
}

void CPlanCommands::Apply(SPlanDisplay& s, int id, SPlanDocumentFlags* doc, int modelGrids)
{
    switch (id)
    {
    case 31695: Toggle(s.showDisplacementData); break;
    case 31668: Toggle(s.showPoints); break;
    case 31669: Toggle(s.showLines); break;
    case 31670: Toggle(s.showGrids); break;
    case 31672: Toggle(s.showImported); break;
    case 33022: Toggle(s.showDisplacementPolylines); break;
    case 31664: Toggle(s.showTunnels); break;
    case 31753: Toggle(s.showExcavations); break;
    case 33327: Toggle(s.showRailTracks); break;
    case 33312: Toggle(s.showPolylines); break;
    case 31714: Toggle(s.annotate); break;
    case 31802: Toggle(s.labelElements); break;
    case 31689: Toggle(s.chartMode); break;
    case 1112:
    {
        // Acts on both kinds as a group: if either is shown both are hidden, otherwise both are
        // shown. With specific on and generic off, the first use hides both and the next shows
        // both.
        const int on = (s.showSpecificBuildings || s.showGenericBuildings) ? 0 : 1;
        s.showSpecificBuildings = s.showGenericBuildings = on;
        // The document keeps its own copy of the building and utility flags, so each change to
        // them is written there as well when a document is given.
        if (doc)
            doc->specificBuildings = doc->genericBuildings = on;
        break;
    }
    case 31682:
    {
        const int on = (s.showSpecificUtilities || s.showGenericUtilities) ? 0 : 1;
        s.showSpecificUtilities = s.showGenericUtilities = on;
        if (doc)
            doc->specificUtilities = doc->genericUtilities = on;
        break;
    }
    case 32838:
        Toggle(s.showSpecificBuildings);
        if (doc)
            doc->specificBuildings = s.showSpecificBuildings;
        break;
    case 32839:
        Toggle(s.showGenericBuildings);
        if (doc)
            doc->genericBuildings = s.showGenericBuildings;
        break;
    case 32840:
        Toggle(s.showSpecificUtilities);
        if (doc)
            doc->specificUtilities = s.showSpecificUtilities;
        break;
    case 32829:
        Toggle(s.showGenericUtilities);
        if (doc)
            doc->genericUtilities = s.showGenericUtilities;
        break;
    case 31665:
        Toggle(s.lineContours);
        // Switching one of the three result displays on turns the other two off; switching it off
        // leaves them as they are, so none may be showing.
        if (s.lineContours)
            s.showVectors = s.fillContours = 0;
        break;
    case 31741:
        Toggle(s.fillContours);
        if (s.fillContours)
            s.lineContours = s.showVectors = 0;
        break;
    case 31671:
        Toggle(s.showVectors);
        if (s.showVectors)
        {
            // Vectors are not left on the vertical result: it changes to horizontal, while
            // horizontal and the strains stay as they are.
            if (s.verticalResult)
                s.SetResult(EResult::Horizontal);
            s.lineContours = s.fillContours = 0;
        }
        // Cleared on switching off too, since the display the annotations were placed on changes
        // either way.
        s.annotations.clear();
        break;
    case 31726: case 31727: case 31728: case 31732:
        s.SetResult(id == 31726 ? EResult::Vertical : id == 31727 ? EResult::Horizontal
                                                    : id == 31728 ? EResult::Major
                                                                  : EResult::Minor);
        // The interval belonged to the previous result, so it returns to automatic. This happens
        // even when the same result is chosen again.
        s.uniformField = 0;
        s.storedInterval = kAutomatic;
        s.annotations.clear();
        break;
    case 31734: case 31735:
        s.SetResult(id == 31734 ? EResult::Horizontal : EResult::Major);
        s.storedVectorScale = kAutomatic;
        s.annotations.clear();
        break;
    case 31699: case 31701:
        // With one grid or none there is nowhere to step, but the limits below still apply and the
        // annotations are still cleared.
        if (modelGrids > 1)
            s.grid += id == 31699 ? 1 : -1;
        // Held within the model's grids: the command can arrive without its update pass.
        if (s.grid >= modelGrids)
            s.grid = modelGrids > 0 ? modelGrids - 1 : 0;
        // Comes after the upper limit, so stepping back from 0 ends at 0. With three grids,
        // stepping on from 2 gives 3, which the upper limit returns to 2.
        if (s.grid < 0)
            s.grid = 0;
        s.annotations.clear();
        s.uniformField = 0;
        break;
    default: break;
    }
}

// Changes nothing, so it can be called as often as the commands need refreshing. An id without a
// case is enabled and unchecked.
SCommandState CPlanCommands::Update(const SPlanDisplay& s, int id, const SPlanModelFacts& f)
{
    const bool gridResults = f.resultsAtStage && f.grids > 0;
    switch (id)
    {
    case 31695:
        return Switch(f.grids > 0 || f.lines > 0 || f.points > 0 || f.displacementPolylines > 0,
                      s.showDisplacementData);
    case 31668: return Switch(f.points > 0, s.showPoints);
    case 31669: return Switch(f.lines > 0, s.showLines);
    case 31670: return Switch(f.grids > 0, s.showGrids);
    case 31672: return Switch(f.importedSets > 0, s.showImported);
    case 33022: return Switch(f.displacementPolylines > 0, s.showDisplacementPolylines);
    case 31664: return Switch(f.tunnels > 0, s.showTunnels);
    case 31753: return Switch(f.excavations > 0, s.showExcavations);
    case 1112:
    {
        const bool enabled = f.specificBuildings > 0 || f.genericBuildings > 0;
        // A kind's flag counts only when the model has entities of that kind, so a flag left on
        // for an absent kind does not check the command.
        return {enabled, enabled && ((f.specificBuildings > 0 && s.showSpecificBuildings) ||
                                     (f.genericBuildings > 0 && s.showGenericBuildings))};
    }
    case 32838: return Switch(f.specificBuildings > 0, s.showSpecificBuildings);
    case 32839: return Switch(f.genericBuildings > 0, s.showGenericBuildings);
    case 31682:
    {
        const bool enabled = f.specificUtilities > 0 || f.genericUtilities > 0;
        return {enabled, enabled && ((f.specificUtilities > 0 && s.showSpecificUtilities) ||
                                     (f.genericUtilities > 0 && s.showGenericUtilities))};
    }
    case 32840: return Switch(f.specificUtilities > 0, s.showSpecificUtilities);
    case 32829: return Switch(f.genericUtilities > 0, s.showGenericUtilities);
    case 33327: return Switch(f.railTracks > 0, s.showRailTracks);
    case 33312: return Switch(f.polylines > 0, s.showPolylines);
    case 31665: return Switch(gridResults, s.lineContours);
    case 31741: return Switch(gridResults, s.fillContours);
    case 31671: return Switch(gridResults, s.showVectors);
    // Grids are numbered from 0: with three, grid 1 can step on because 2 < 3, but grid 2 cannot.
    // Stepping back needs only a grid other than 0.
    case 31699: return {s.nGrids >= 1 && s.grid + 1 != s.nGrids && s.grid + 1 < s.nGrids, false};
    case 31701: return {s.nGrids > 0 && s.grid != 0, false};
    case 31714: return Switch(f.resultsAtStage, s.annotate);
    case 31802: return Switch(true, s.labelElements);
    case 31689: return Switch(ChartRule(s, f), s.chartMode);
    // Available only while contours of either sort are on and the stage has results; the vector
    // counterpart below needs only vectors to be on.
    case 31725: return {f.resultsAtStage && (s.lineContours || s.fillContours), false};
    case 31733: return {s.showVectors != 0, false};
    default: return {true, false};
    }
}

// Flags not named here keep their values, among them those for points, lines, grids, polylines and
// chart mode.
void CPlanCommands::ResetDefaults(SPlanDisplay& s)
{
    s.showDisplacementData = s.showTunnels = s.showExcavations = 1;
    s.showSpecificBuildings = s.showGenericBuildings = s.showSpecificUtilities = s.showGenericUtilities = 1;
    s.showRailTracks = 1;
    s.SetResult(EResult::Vertical);
    // Together with the next line this leaves line contours as the one result display switched on.
    s.lineContours = 1;
    s.showVectors = s.fillContours = s.annotate = s.labelElements = s.labelDisplacementData = s.captured = 0;
    s.templateSpare1 = s.templateSpare2 = 0;
    s.grid = 0;
    s.annotations.clear();
    s.storedInterval = s.storedVectorScale = kAutomatic;
}

int CPlanCommands::ContextMenu(SPlanDisplay& s, const SPlanModelFacts& f, bool insidePlot, bool& strainsEnabled,
                               bool& displacementsEnabled)
{
    strainsEnabled = f.strainsValid;
    displacementsEnabled = f.resultsAtStage;
    // Result types that cannot be shown are cleared before the position is looked at, so a call
    // outside the plot changes the state too. If the current type was one of them, Result()
    // becomes None and no other type is picked in its place.
    if (!f.strainsValid)
    {
        s.majorStrainResult = s.minorStrainResult = 0;
    }
    if (!f.resultsAtStage)
    {
        s.verticalResult = s.horizontalResult = 0;
    }
    if (!insidePlot)
    {
        return 0;
    }
    // Returns 1 for either sort of contour, 2 for vectors and 0 when there is nothing to offer.
    // Contours are tested first and so win if vectors are on as well.
    if (s.lineContours || s.fillContours)
    {
        return 1;
    }
    return s.showVectors ? 2 : 0;
}

} // namespace Groundel::Plan

#include <charconv>
#include <cmath>
#include <string>

namespace Groundel::Plan
{

// The first test is a range, so it relies on the order of the hint constants: a hint added between
// kHintUnits and kHintCircularExcavations repaints the plan without being named here.
bool PlanRepaintsOn(long hint)
{
    // Every edit of something the plan draws repaints it; results states too, so a finished or
    // deleted run is never left on screen.
    if ((hint >= kHintUnits && hint <= kHintCircularExcavations) || hint == kHintSpecificBuildings ||
        hint == kHintGenericBuildings || hint == kHintSpecificUtilities || hint == kHintGenericUtilities ||
        hint == kHintRailTracks || hint == kHintStages || hint == kHintStageProperties ||
        hint == kHintResultsDeleted || hint == kHintStageShown)
    {
        return true;
    }
    return IsAnalysisHint(hint);
}

bool ParseDialogValue(const std::string& text, float& value)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    // Text that is empty or only blanks is refused before the positions are used to form pointers.
    if (first == std::string::npos)
    {
        return false;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars does not accept a leading plus sign, so one is skipped. "+2.5" reads as 2.5,
    // while "++2.5" and a lone "+" still fail.
    if (*begin == '+')
    {
        ++begin;
    }
    float v = 0.0f;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole text must be used up, so "2.5 m" and "2,5" are refused. from_chars also reads
    // "inf" and "nan", which the finite test rejects, and zero and negative numbers fail the last
    // test. On failure the caller's value is left untouched.
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || !(v > 0.0f))
    {
        return false;
    }
    value = v;
    return true;
}

} // namespace Groundel::Plan
