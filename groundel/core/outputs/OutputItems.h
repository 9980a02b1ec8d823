#pragma once

// Every output item once: its code, explorer title and string id, the kind of view that opens
// it (with a chart's view class and window title), when it applies to the model, when its
// explorer leaf shows and takes double-clicks, whether the text report writes a section of its own for
// it, and its help topic. The explorers, the availability answers, the chart views and the
// report read this table. The chart objects and the report's section writers live in higher
// folders, so each keeps a table of its own keyed by these codes, which their tests hold
// against the rows (see CreateChart and Report::HasSectionWriter).

#include <string_view>
#include <vector>

class GroundelData;

namespace Groundel
{

// The item codes, as the explorers store them in their leaves and the documents in their files.
namespace Output
{
// Titles of the chart families, which the chart-export tree shows; they share the input
// explorer's module codes and are not leaves of the output explorer.
inline constexpr int kSpecificBuildingsFamily = 20;
inline constexpr int kGenericBuildingsFamily = 22;
inline constexpr int kSpecificUtilitiesFamily = 27;
inline constexpr int kGenericUtilitiesFamily = 28;

inline constexpr int kText = 35;
inline constexpr int kAllInputAndResults = 36;
inline constexpr int kAllInput = 38;
inline constexpr int kTitles = 39;
inline constexpr int kHistory = 40;
inline constexpr int kInputPolylines = 41;
inline constexpr int kInputDisplacementData = 42;
inline constexpr int kInputImportedDisplacements = 43;
inline constexpr int kInputMines = 44;
inline constexpr int kInputTunnels = 45;
inline constexpr int kInputExcavations = 46;
inline constexpr int kInputBuildingDamage = 47;
inline constexpr int kInputUtilityDamage = 48;
inline constexpr int kInputRailDamage = 49;
inline constexpr int kInputStages = 50;
inline constexpr int kWarningsAndErrors = 51;
inline constexpr int kAllResults = 53;
inline constexpr int kPointResults = 55;
inline constexpr int kLineResults = 56;
inline constexpr int kPolylineResults = 57;
inline constexpr int kGridResults = 58;
inline constexpr int kSpecificBuildingHorizontal = 61;
inline constexpr int kSpecificBuildingVertical = 62;
inline constexpr int kSpecificBuildingDetail = 63;
inline constexpr int kSpecificBuildingSummaryBySubBuilding = 64;
inline constexpr int kSpecificBuildingSummary = 65;
inline constexpr int kSpecificBuildingCombinedSegments = 66;
inline constexpr int kGenericBuildingTransects = 68;
inline constexpr int kGenericBuildingHorizontal = 69;
inline constexpr int kGenericBuildingVertical = 70;
inline constexpr int kGenericBuildingDetail = 71;
inline constexpr int kGenericBuildingMaxStrainByLOverH = 72;
inline constexpr int kGenericBuildingMaxStrain = 73;
inline constexpr int kGenericBuildingCombinedSegments = 74;
inline constexpr int kSpecificUtilityDisplacements = 77;
inline constexpr int kSpecificUtilityPulloutsAndRotations = 78;
inline constexpr int kSpecificUtilityStrains = 79;
inline constexpr int kSpecificUtilityMaxima = 80;
inline constexpr int kGenericUtilityTransects = 82;
inline constexpr int kGenericUtilityDisplacements = 83;
inline constexpr int kGenericUtilityPulloutsAndRotations = 84;
inline constexpr int kGenericUtilityStrains = 85;
inline constexpr int kGenericUtilityMaxima = 86;
inline constexpr int kRailCantDisplacements = 89;
inline constexpr int kRailCantResults = 90;
inline constexpr int kRailShortTwistDisplacements = 92;
inline constexpr int kRailShortTwistResults = 93;
inline constexpr int kRailLongTwistDisplacements = 95;
inline constexpr int kRailLongTwistResults = 96;
inline constexpr int kPlan = 98;
inline constexpr int k3D = 99;
inline constexpr int kCharts = 100;

inline constexpr int kDisplacementLineChart = 103;
inline constexpr int kDisplacementPolylineChart = 104;
inline constexpr int kAnyLocationChart = 105;
inline constexpr int kSpecificBuildingDisplacementChart = 107;
inline constexpr int kSpecificBuildingDamageInteractionChart = 108;
inline constexpr int kGenericBuildingTransectDisplacementChart = 111;
inline constexpr int kGenericBuildingTransectDamageInteractionChart = 112;
inline constexpr int kGenericBuildingDisplacementChart = 113;
inline constexpr int kGenericBuildingMaxTensileStrainChart = 114;
inline constexpr int kSpecificUtilityDisplacementChart = 116;
inline constexpr int kSpecificUtilityRotationChart = 117;
inline constexpr int kSpecificUtilityPulloutChart = 118;
inline constexpr int kSpecificUtilityAxialStrainChart = 119;
inline constexpr int kSpecificUtilityFlexuralStrainChart = 120;
inline constexpr int kSpecificUtilityCombinedStrainChart = 121;
inline constexpr int kSpecificUtilityAllStrainsChart = 122;
inline constexpr int kSpecificUtilityRadiusOfCurvatureChart = 123;
inline constexpr int kSpecificUtilityCurvatureChart = 124;
// The generic-utility charts by transect, then the same nine by utility.
inline constexpr int kGenericUtilityTransectDisplacementChart = 127;
inline constexpr int kGenericUtilityTransectRotationChart = 128;
inline constexpr int kGenericUtilityTransectPulloutChart = 129;
inline constexpr int kGenericUtilityTransectAxialStrainChart = 130;
inline constexpr int kGenericUtilityTransectFlexuralStrainChart = 131;
inline constexpr int kGenericUtilityTransectCombinedStrainChart = 132;
inline constexpr int kGenericUtilityTransectAllStrainsChart = 133;
inline constexpr int kGenericUtilityTransectRadiusOfCurvatureChart = 134;
inline constexpr int kGenericUtilityTransectCurvatureChart = 135;
inline constexpr int kGenericUtilityDisplacementChart = 136;
inline constexpr int kGenericUtilityRotationChart = 137;
inline constexpr int kGenericUtilityPulloutChart = 138;
inline constexpr int kGenericUtilityAxialStrainChart = 139;
inline constexpr int kGenericUtilityFlexuralStrainChart = 140;
inline constexpr int kGenericUtilityCombinedStrainChart = 141;
inline constexpr int kGenericUtilityAllStrainsChart = 142;
inline constexpr int kGenericUtilityRadiusOfCurvatureChart = 143;
inline constexpr int kGenericUtilityCurvatureChart = 144;
inline constexpr int kRailVerticalDisplacementChart = 146;
inline constexpr int kRailCantChart = 147;
inline constexpr int kRailShortTwistChart = 148;
inline constexpr int kRailLongTwistChart = 149;

// The text output's sections run from the report of everything to the last rail section.
inline constexpr int kFirstTextSection = kAllInputAndResults;
inline constexpr int kLastTextSection = kRailLongTwistResults;
} // namespace Output

// The kind of view an item opens.
enum class EOutputView
{
    kNoView,        // a title alone (the chart families, the explorer's group captions)
    kReportResults, // the text output of results (and of everything)
    kReportInput,   // the text output of the input data
    kPlan,
    k3D,
    kChart,
};

using FOutputRule = bool (*)(const GroundelData& data);

struct SOutputItem
{
    int code = 0;
    unsigned titleId = 0;
    const char* title = "";
    EOutputView view = EOutputView::kNoView;
    // Whether the item applies to the model, and so has a leaf in the output explorer (when it
    // has a caption); null: never. A leaf that applies takes double-clicks, but a chart's
    // not while an analysis runs: every chart's rule asks for the results it draws.
    FOutputRule available = nullptr;
    // The report writes a section of its own for the code (not a gathering of others).
    bool section = false;
    const char* viewClass = ""; // a chart's view class, as the view templates name it
    unsigned chartTitleId = 0;  // a chart window's title
    const char* chartTitle = "";
    int helpTopic = 0; // the help book's topic of the view that opens the item
    // A chart's family: the module code of the records it draws one chart per (7 lines,
    // 8 polylines, 20 and 22 specific and generic buildings, 27 and 28 specific and generic
    // utilities, 30 rail tracks); 0 for any other item.
    int family = 0;
    // Whether the bulk chart export offers the chart in its tree, and whether it draws it.
    bool exportOffered = false;
    bool exportDrawn = false;
};

// A caption of the output explorer over the codes first to last. A group opens inside the one
// before it whose range holds its first code; the chart-export tree is the groups of "Charts".
struct SOutputGroup
{
    unsigned captionId;
    const char* caption;
    int first;
    int last;
    // The chart family of the charts in the group (see SOutputItem::family); 0: none, or the
    // group's items belong to different families.
    int family = 0;
    // What a chart's exported file name says of the group it lies in ("BT" by transect, "BB"
    // by building, "BU" by utility); empty for the others.
    const char* pathTag = "";
};

// The rows in code order; no two share a code.
const std::vector<SOutputItem>& OutputItems();
// The output explorer's groups in tree order.
const std::vector<SOutputGroup>& OutputGroups();
// The innermost group that holds `code`, or null.
const SOutputGroup* InnermostOutputGroup(int code);
// A chart's family (see SOutputItem::family); for a code without a row, the family of the
// innermost group around it that has one; else 0.
int ChartFamily(int code);
// The entity kind a chart's exported file path names: "DL", "DP", "SB", "GB", "SU", "GU" or
// "RT" for the families in that order; empty for a code without a family.
const char* ChartFamilyKindCode(int family);
// The row of a code, or null.
const SOutputItem* FindOutputItem(int code);
// The view a code opens: its row's, or for a text code between the sections (no row of its
// own) the part of the report it lies in.
EOutputView OutputItemView(int code);

} // namespace Groundel
