#pragma once

// The rules of the results-chart choice dialogs and of the bulk chart export dialogs: which
// choices apply to the picked object, the resets a building's "By" choice makes, the chart
// tree of the selections dialog, and the questions before a long export. No window here.

#include <optional>
#include <set>
#include <string>
#include <vector>

class GroundelData;

namespace Groundel::Dialogs
{

// ---- choice dialogs: radio positions from 0 in the dialogs' order
struct SBuildingChartEnabling
{
    bool by = false; // the group, "Transect" and "Building"
    bool displacement = true;
    bool interaction = true;
    bool maxTensileStrain = false;
};
SBuildingChartEnabling BuildingChartEnabling(bool generic, int arrangement);
// After a click on "Transect" or "Building": the result that no longer applies is reset; the
// warning to show, empty when none.
std::string ResetBuildingChartResult(bool generic, int arrangement, int& result);

struct SUtilityChartEnabling
{
    bool by = false;               // the group, "Transect" and "Utility"
    bool pulloutAndRotation = true; // not for a continuous utility
};
// `utility` from 1; a utility that does not exist keeps every result enabled.
SUtilityChartEnabling UtilityChartEnabling(const GroundelData& data, bool generic, int utility);

struct SRailChartEnabling
{
    bool verticalAndCant = false;
    bool shortTwist = false;
    bool longTwist = false;
};
// `track` from 1, at the plan's stage.
SRailChartEnabling RailChartEnabling(const GroundelData& data, int stage, int track);

// ---- bulk export: selections
struct SChartTreeNode
{
    int parent = -1; // index of the parent node, -1 at the top
    std::string caption;
    int data = 0; // the chart code of a leaf, 157 for a group
    bool group = false;
};
inline constexpr int kChartGroupData = 157;
// The chart tree: groups from the table, a leaf per available code with a caption (not 105),
// under the innermost group that covers it; groups left without leaves are removed. Parents
// come before their children.
std::vector<SChartTreeNode> ChartExportTree(const GroundelData& data);

// The number of objects whose charts the chosen kinds draw.
int ChartEntities(const GroundelData& data, const std::set<int>& codes);
// The time question for `stages` (b) and `entities` (c); empty when b x c is at most 100.
std::string LongChartExportQuestion(int stages, int entities);

inline constexpr const char* kAllStagesText = "All";
inline constexpr const char* kLevelTexts[] = {"Threshold", "Limit"};
// "Cat. 1 (Very Slight)" .. "Cat. 4 (Severe)".
std::vector<std::string> DamageCategoryTexts();

// What OK does in the selections dialog: `stage` is the list position, `stagesInList` the
// position of "All" (every stage). Asks (through the prompt service) before a long export;
// false when the user answers No and the dialog stays open.
bool ConfirmChartSelections(const GroundelData& data, const std::set<int>& codes, int stage, int stagesInList);

// ---- bulk export: settings
inline constexpr const char* kImageSideMessage = "Please enter an integer between 10 and 2000.";
struct SImageSize
{
    int width = 0;
    int height = 0;
};
// What OK does in the settings dialog: each side typed must be a whole number from `minSide` to
// `maxSide` (blanks around it allowed). The first that is not is refused with kImageSideMessage
// and named in `badSide` (0 width, 1 height) for the window to focus.
std::optional<SImageSize> AcceptImageSize(const std::string& width, const std::string& height, int minSide,
                                          int maxSide, int& badSide);

// ---- bulk export: file paths
inline constexpr const char* kStagesOverwriteMessage =
    "You have chosen to export charts for more than one stage without identifying the stage index either in the "
    "stage intermediate folder or in the file name. This would result in charts from one stage overwriting those "
    "from another.\n\nPlease amend your selection to include the stage index or choose only a single stage.";

// What OK does in the file paths dialog: refused with kStagesOverwriteMessage unless the paths
// tell the stages apart (or only one stage is exported).
bool AcceptChartPaths(bool stagesTold);

// ---- the texts of the choice dialogs' resets
namespace ChartChoiceTexts
{
inline constexpr const char* kMaxTensileByTransect =
    "Maximum Tensile Strain charts are inappropriate for display 'by Transect'.\n\nThe result type will be reset.";
inline constexpr const char* kInteractionByBuilding = "Building Damage Interaction charts are inappropriate for "
                                                      "display 'by Building' for Generic Buildings.\n\nThe result "
                                                      "type will be reset.";
inline constexpr const char* kDisplacementByBuilding = "Displacement charts are inappropriate for display 'by "
                                                       "Building' for Generic Buildings.\n\nThe result type will be "
                                                       "reset.";
} // namespace ChartChoiceTexts

} // namespace Groundel::Dialogs
