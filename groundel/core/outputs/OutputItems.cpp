/*
 * Builds the table of output items, one row per code, and the list of caption groups laid over
 * ranges of those codes, then answers lookups by code from the two. Each row carries a rule, a
 * plain function that asks the model whether the item applies, so the table itself holds nothing
 * about a particular model. Both tables are made on first use and then stay fixed. While the rows
 * are being built they read the groups to learn their chart family, so the groups must not depend
 * on the rows. The lookup of a row is a binary search, which holds only while the rows stand in
 * ascending code order.
 */
#include "groundel/core/outputs/OutputItems.h"

#include "groundel/core/outputs/ChartViews.h"

#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Groundel
{
namespace
{
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
using enum EOutputView;
using namespace Output;

// The help topic goes with the kind of view, not with the single item: the helpers below give one
// topic to all text sections and another to all charts, while titles keep 0.
constexpr int kTextHelp = 176;
constexpr int kPlanHelp = 173;
constexpr int k3DHelp = 10;
constexpr int kChartHelp = 188;

// ---- when an item applies
bool Always(const GroundelData&)
{
    // Items that suit any model still need a rule, because a null rule means the item never
    // applies.
    return true;
}
// The problem type decides which input sections and charts can appear; the rules below combine
// this test with a count, so tunnel items stay hidden under another problem type even if their
// records exist.
bool Tunnels(const GroundelData& d)
{
    return d.GetGeneral().GetProblemType() == GeoGroundelGeneral::TUNNEL;
}
bool Mines(const GroundelData& d)
{
    return d.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE;
}
// The common first test of the result rules. The rules built on it ask for a count of records
// after it, and the count is not queried when there are no results.
bool Results(const GroundelData& d)
{
    return d.ResultsExist(-1);
}
bool ResultsWithPoints(const GroundelData& d)
{
    return Results(d) && d.NumDisplacementPoints(false) > 0;
}
bool ResultsWithLines(const GroundelData& d)
{
    return Results(d) && d.NumDisplacementLines(false) > 0;
}
bool ResultsWithPolylines(const GroundelData& d)
{
    return Results(d) && d.NumDisplacementPolylines(false) > 0;
}
bool ResultsWithGrids(const GroundelData& d)
{
    return Results(d) && d.NumDisplacementGrids(false) > 0;
}
bool ResultsWithSpecificBuildings(const GroundelData& d)
{
    return Results(d) && d.NumSpecificBuildings() > 0;
}
bool ResultsWithGenericBuildings(const GroundelData& d)
{
    return Results(d) && d.NumGenericBuildings() > 0;
}
bool ResultsWithSpecificUtilities(const GroundelData& d)
{
    return Results(d) && d.NumSpecificUtilities() > 0;
}
bool ResultsWithGenericUtilities(const GroundelData& d)
{
    return Results(d) && d.NumGenericUtilities() > 0;
}
// Serves two places: it is the whole rule of the combined-segments result section, and one of the
// alternatives that bring up the building damage input section.
bool SpecificCombinedSegments(const GroundelData& d)
{
    return d.SpecificBuildingDamageResultsExist(-1, -1, true);
}
bool GenericCombinedSegments(const GroundelData& d)
{
    return d.GenericBuildingDamageResultsExist(-1, -1, true);
}
// Covers displacements as well as pullouts and rotations: both text sections, and the rotation and
// pullout charts, share this one query, so a change here moves them together.
bool SpecificUtilityPullouts(const GroundelData& d)
{
    return d.SpecificUtilityPulloutAndRotationsExist(-1, -1);
}
bool SpecificUtilityStrains(const GroundelData& d)
{
    return d.SpecificUtilityStrainsExist(-1, -1);
}
// Also decides the transects section of the generic utilities, besides their displacement and
// pullout sections and the rotation and pullout charts of both sets.
bool GenericUtilityPullouts(const GroundelData& d)
{
    return d.GenericUtilityPulloutAndRotationsExist(-1, -1);
}
bool GenericUtilityStrains(const GroundelData& d)
{
    return d.GenericUtilityStrainsExist(-1, -1);
}
bool RailResults(const GroundelData& d)
{
    return d.RailDamageResultsExist(-1, -1);
}
// The charts are stricter than the text sections of the same buildings: with results and specific
// buildings in a mine problem, the sections apply by ResultsWithSpecificBuildings, but these
// charts do not.
bool TunnelResultsWithSpecificBuildings(const GroundelData& d)
{
    return Tunnels(d) && ResultsWithSpecificBuildings(d);
}
bool TunnelResultsWithGenericBuildings(const GroundelData& d)
{
    return Tunnels(d) && ResultsWithGenericBuildings(d);
}
// The rail charts need a tunnel problem and at least one track, while the rail text sections ask
// for rail results alone.
bool TunnelRailResultsWithTracks(const GroundelData& d)
{
    return RailResults(d) && Tunnels(d) && d.NumRailTracks() > 0;
}

// Leaves the view at kNoView and the rule null, so the row never gets a leaf of its own, yet
// FindOutputItem still finds its caption and string id.
SOutputItem Title(int code, unsigned id, const char* title)
{
    return {.code = code, .titleId = id, .title = title};
}

// Marks the row as a section the report writes itself. The gatherings (all input, all results, and
// both together) are spelled out in the table instead of made here, so that their section flag
// stays false.
SOutputItem Section(int code, unsigned id, const char* title, EOutputView view, FOutputRule available)
{
    return {.code = code,
            .titleId = id,
            .title = title,
            .view = view,
            .available = available,
            .section = true,
            .helpTopic = kTextHelp};
}

SOutputItem ResultSection(int code, unsigned id, const char* title, FOutputRule available)
{
    return Section(code, id, title, kReportResults, available);
}

SOutputItem InputSection(int code, unsigned id, const char* title, FOutputRule available)
{
    return Section(code, id, title, kReportInput, available);
}

// Keeps the title pointers as given and copies no text, so both strings must live as long as the
// table. The family and the export flags are not set here; the last loop of BuildOutputItems fills
// them in for all rows at once.
SOutputItem Chart(int code, unsigned id, const char* title, FOutputRule available, unsigned chartTitleId,
                  const char* chartTitle)
{
    return {.code = code,
            .titleId = id,
            .title = title,
            .view = kChart,
            .available = available,
            .viewClass = ChartViewName(code),
            .chartTitleId = chartTitleId,
            .chartTitle = chartTitle,
            .helpTopic = kChartHelp};
}

// The family of the innermost group around `code` that has one.
int GroupFamily(int code);

// Works in three steps: the rows written out by hand, the generic-utility and rail charts appended
// after them, and a final pass that derives family and export flags. It must run once only,
// because the composed titles are kept in a static list that a second run would add to.
std::vector<SOutputItem> BuildOutputItems()
{
    // The list must stay in ascending code order, here from 20 to 124, since FindOutputItem
    // searches it by halves. A new row goes where its code falls, not at the end of its theme.
    std::vector<SOutputItem> rows{
        Title(kSpecificBuildingsFamily, 216, "Specific Buildings"),
        Title(kGenericBuildingsFamily, 137, "Generic Buildings"),
        Title(kSpecificUtilitiesFamily, 153, "Specific Utilities"),
        Title(kGenericUtilitiesFamily, 154, "Generic Utilities"),
        Title(kText, 1607, "Text"),
        {.code = kAllInputAndResults,
         .titleId = 463,
         .title = "All Input Data & Results",
         .view = kReportResults,
         .available = Always,
         .helpTopic = kTextHelp},
        {.code = kAllInput,
         .titleId = 464,
         .title = "All Input Data",
         .view = kReportInput,
         .available = Always,
         .helpTopic = kTextHelp},
        InputSection(kTitles, 3693, "Titles/Problem Type", Always),
        InputSection(kHistory, 4054, "History", Always),
        InputSection(kInputPolylines, 127, "Polylines",
                     [](const GroundelData& d) { return d.NumPolylines() > 0; }),
        InputSection(kInputDisplacementData, 367, "Displacement Data",
                     [](const GroundelData& d) { return d.NumDisplacementData(false) > 0; }),
        InputSection(kInputImportedDisplacements, 3859, "Imported Displacements",
                     [](const GroundelData& d) { return d.NumImportedDisplacementsSets() > 0; }),
        InputSection(kInputMines, 3680, "Mines",
                     [](const GroundelData& d) { return Mines(d) && d.NumMines() > 0; }),
        InputSection(kInputTunnels, 3674, "Tunnels",
                     [](const GroundelData& d) { return Tunnels(d) && d.NumTunnels() > 0; }),
        InputSection(kInputExcavations, 239, "Excavations",
                     [](const GroundelData& d) {
                         // Ground movement curves in use in either direction bring up this section
                         // even when the model has no excavations, and the problem type plays no
                         // part.
                         return d.NumExcavations() > 0 || d.AnyGMCurvesInUse(HORIZONTAL) ||
                                d.AnyGMCurvesInUse(VERTICAL);
                     }),
        InputSection(kInputBuildingDamage, 358, "Building Damage Assessment",
                     [](const GroundelData& d)
                     {
                         // Existing combined-segment or generic building results are enough to
                         // show the section, even when the matching building count is zero.
                         return Tunnels(d) && (d.NumSpecificBuildings() > 0 || SpecificCombinedSegments(d) ||
                                               d.NumGenericBuildings() > 0 ||
                                               d.NumGenericBuildingResults(-1, -1, true) > 0);
                     }),
        InputSection(kInputUtilityDamage, 66, "Utility Damage Assessment",
                     [](const GroundelData& d)
                     {
                         // Any one of the four kinds of record is enough; acceptance criteria, for
                         // example, show the section before a utility has been entered.
                         return Tunnels(d) &&
                                (d.NumUtilityDimensions() > 0 || d.NumAcceptanceCriteria() > 0 ||
                                 d.NumSpecificUtilities() > 0 || d.NumGenericUtilities() > 0);
                     }),
        InputSection(kInputRailDamage, 83, "Rail Damage Assessment",
                     [](const GroundelData& d)
                     { return Tunnels(d) && (d.NumRailAcceptanceCriteria() > 0 || d.NumRailTracks() > 0); }),
        InputSection(kInputStages, 293, "Stages",
                     [](const GroundelData& d)
                     { return Tunnels(d) && (d.NumStages(false, false) > 0 || d.NumStageProperties() > 0); }),
        // Not input data, so the report of all input leaves it out, but shown with it.
        InputSection(kWarningsAndErrors, 38, "Warnings & Errors", Always),
        {.code = kAllResults,
         .titleId = 465,
         .title = "All Results",
         .view = kReportResults,
         .available = Results,
         .helpTopic = kTextHelp},
        ResultSection(kPointResults, 235, "Points", ResultsWithPoints),
        ResultSection(kLineResults, 238, "Lines", ResultsWithLines),
        ResultSection(kPolylineResults, 127, "Polylines", ResultsWithPolylines),
        ResultSection(kGridResults, 236, "Grids", ResultsWithGrids),
        ResultSection(kSpecificBuildingHorizontal, 4047, "Horizontal Displacements",
                      ResultsWithSpecificBuildings),
        ResultSection(kSpecificBuildingVertical, 4048, "Vertical Displacements",
                      ResultsWithSpecificBuildings),
        ResultSection(kSpecificBuildingDetail, 4049, "Detail", ResultsWithSpecificBuildings),
        ResultSection(kSpecificBuildingSummaryBySubBuilding, 4050, "Summary by Sub-building",
                      ResultsWithSpecificBuildings),
        ResultSection(kSpecificBuildingSummary, 4051, "Summary by Building", ResultsWithSpecificBuildings),
        ResultSection(kSpecificBuildingCombinedSegments, 4053, "Combined Segments", SpecificCombinedSegments),
        ResultSection(kGenericBuildingTransects, 50, "Transects", ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingHorizontal, 4047, "Horizontal Displacements",
                      ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingVertical, 4048, "Vertical Displacements", ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingDetail, 4049, "Detail", ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingMaxStrainByLOverH, 4076, "Max. Tens. Strain by Transect & L/H",
                      ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingMaxStrain, 4077, "Max. Tens. Strain by Transect",
                      ResultsWithGenericBuildings),
        ResultSection(kGenericBuildingCombinedSegments, 4053, "Combined Segments", GenericCombinedSegments),
        ResultSection(kSpecificUtilityDisplacements, 4045, "Coordinates & Displacements",
                      SpecificUtilityPullouts),
        ResultSection(kSpecificUtilityPulloutsAndRotations, 4043, "Pullouts & Rotations",
                      SpecificUtilityPullouts),
        ResultSection(kSpecificUtilityStrains, 4044, "Strains", SpecificUtilityStrains),
        ResultSection(kSpecificUtilityMaxima, 4046, "Maximum Values", ResultsWithSpecificUtilities),
        ResultSection(kGenericUtilityTransects, 50, "Transects", GenericUtilityPullouts),
        ResultSection(kGenericUtilityDisplacements, 4045, "Coordinates & Displacements",
                      GenericUtilityPullouts),
        ResultSection(kGenericUtilityPulloutsAndRotations, 4043, "Pullouts & Rotations",
                      GenericUtilityPullouts),
        ResultSection(kGenericUtilityStrains, 4044, "Strains", GenericUtilityStrains),
        // Without a caption, so without a leaf of its own: the report of all results writes it.
        ResultSection(kGenericUtilityMaxima, 0, "", ResultsWithGenericUtilities),
        ResultSection(kRailCantDisplacements, 244, "Displacements", RailResults),
        ResultSection(kRailCantResults, 250, "Results", RailResults),
        ResultSection(kRailShortTwistDisplacements, 244, "Displacements", RailResults),
        ResultSection(kRailShortTwistResults, 250, "Results", RailResults),
        ResultSection(kRailLongTwistDisplacements, 244, "Displacements", RailResults),
        ResultSection(kRailLongTwistResults, 250, "Results", RailResults),
        {.code = Output::kPlan,
         .titleId = 307,
         .title = "Plan",
         .view = EOutputView::kPlan,
         .available = Always,
         .helpTopic = kPlanHelp},
        {.code = Output::k3D,
         .titleId = 1618,
         .title = "3D",
         .view = EOutputView::k3D,
         .available = Always,
         .helpTopic = k3DHelp},
        Title(kCharts, 1611, "Charts"),

        Chart(kDisplacementLineChart, 1612, "Displacement Lines", ResultsWithLines,
              4000, "Displacement Line - Displacement Chart"),
        Chart(kDisplacementPolylineChart, 428, "Displacement Polylines", ResultsWithPolylines,
              4001,
              "Displacement Polyline - Displacement Chart"),
        Chart(
            kAnyLocationChart, 462, "Any Location - All Stages",
            [](const GroundelData& d)
            { return Results(d) && d.NumStages(true, false) > 1 && d.NumDisplacementData(false) > 0; },
            4068,
            "Any Location - All Stages - Displacement Chart"),

        Chart(kSpecificBuildingDisplacementChart, 1613, "Displacement", TunnelResultsWithSpecificBuildings,
              4002, "Specific Building - Displacement Chart"),
        Chart(kSpecificBuildingDamageInteractionChart, 1617, "Building Damage Interaction",
              TunnelResultsWithSpecificBuildings, 4003,
              "Specific Building - Damage Interaction Chart"),

        Chart(kGenericBuildingTransectDisplacementChart, 1613, "Displacement",
              TunnelResultsWithGenericBuildings, 4005,
              "Generic Building - Displacement by Transect Chart"),
        Chart(kGenericBuildingTransectDamageInteractionChart, 1617, "Building Damage Interaction",
              TunnelResultsWithGenericBuildings, 4006,
              "Generic Building - Damage Interaction by Transect Chart"),
        Chart(kGenericBuildingDisplacementChart, 1613, "Displacement", TunnelResultsWithGenericBuildings,
              4008,
              "Generic Building - Displacement by Building Chart"),
        Chart(kGenericBuildingMaxTensileStrainChart, 4036, "Max. Tensile Strain",
              TunnelResultsWithGenericBuildings, 4009,
              "Generic Building - Maximum Tensile Strain by Building Chart"),

        Chart(
            kSpecificUtilityDisplacementChart, 1613, "Displacement",
            [](const GroundelData& d) { return d.SpecificUtilityHorizontalMovementResultsExist(-1, -1); },
            4011, "Specific Utility - Displacement Chart"),
        Chart(kSpecificUtilityRotationChart, 425, "Rotation", SpecificUtilityPullouts,
              4012, "Specific Utility - Rotation Chart"),
        Chart(kSpecificUtilityPulloutChart, 18, "Pullout", SpecificUtilityPullouts,
              4013, "Specific Utility - Pullout Chart"),
        Chart(kSpecificUtilityAxialStrainChart, 19, "Axial Strain", SpecificUtilityStrains,
              4014, "Specific Utility - Axial Strain Chart"),
        Chart(kSpecificUtilityFlexuralStrainChart, 20, "Flexural Strain", SpecificUtilityStrains,
              4015, "Specific Utility - Flexural Strain Chart"),
        Chart(kSpecificUtilityCombinedStrainChart, 1614, "Combined Strain", SpecificUtilityStrains,
              4016, "Specific Utility - Combined Strain Chart"),
        Chart(kSpecificUtilityAllStrainsChart, 4069, "All Strains", SpecificUtilityStrains,
              4017, "Specific Utility - All Strains Chart"),
        Chart(kSpecificUtilityRadiusOfCurvatureChart, 22, "Radius of Curvature", SpecificUtilityStrains,
              4073,
              "Specific Utility - Radius of Curvature Chart"),
        Chart(kSpecificUtilityCurvatureChart, 3827, "Curvature", SpecificUtilityStrains,
              51, "Specific Utility - Curvature Chart"),
    };

    // The generic-utility charts come in two sets of nine, by transect and by utility, alike
    // but for their window titles.
    struct SUtilityChart
    {
        // The string id and caption of the leaf are the same in both sets; the group captions "by
        // Transect" and "by Utility" tell the leaves apart.
        unsigned id;
        const char* title;
        FOutputRule available;
        unsigned byTransectTitleId;
        unsigned byUtilityTitleId;
        // The middle part of the window title, set between "Generic Utility - " and the ending
        // that names the set.
        const char* chartKind;
    };
    // A lambda without captures turns into the plain function pointer that FOutputRule asks for;
    // one that captured anything would not fit the table.
    static constexpr auto kHorizontal = [](const GroundelData& d)
    { return d.GenericUtilityHorizontalMovementResultsExist(-1, -1); };
    // The position of an entry is its offset from the first code of a set, so the order must match
    // the constants in Output. Axial Strain at index 3 becomes 127 + 3 = 130 by transect and 136 +
    // 3 = 139 by utility. Moving an entry would give its caption and rule to another chart's code.
    static const SUtilityChart kUtilityCharts[] = {
        {1613, "Displacement", kHorizontal, 4018, 4025, "Displacement"},
        {425, "Rotation", GenericUtilityPullouts, 4019, 4026, "Rotation"},
        {18, "Pullout", GenericUtilityPullouts, 4020, 4027, "Pullout"},
        {19, "Axial Strain", GenericUtilityStrains, 4021, 4028, "Axial Strain"},
        {20, "Flexural Strain", GenericUtilityStrains, 4022, 4029, "Flexural Strain"},
        {1614, "Combined Strain", GenericUtilityStrains, 4023, 4030, "Combined Strain"},
        {4069, "All Strains", GenericUtilityStrains, 4024, 4031, "All Strains"},
        {22, "Radius of Curvature", GenericUtilityStrains, 4075, 4074, "Radius of Curvature"},
        {3827, "Curvature", GenericUtilityStrains, 53, 52, "Curvature"},
    };
    // The texts outlive the table, which is built once.
    static std::vector<std::string> texts;
    // The rows point into these strings, so the vector must not reallocate while it grows. Room
    // for 2 * 9 = 18 titles is taken up front, exactly as many as the loops add; a title added
    // elsewhere would need the reserve raised too.
    texts.reserve(2 * std::size(kUtilityCharts));
    // The transect set comes first, because its codes 127 to 135 lie below the utility set's 136
    // to 144 and the rows must keep ascending.
    for (int byUtility = 0; byUtility < 2; ++byUtility)
    {
        const char* titleBy = byUtility ? " by Utility Chart" : " by Transect Chart";
        for (std::size_t i = 0; i < std::size(kUtilityCharts); ++i)
        {
            const SUtilityChart& c = kUtilityCharts[i];
            const int first =
                byUtility ? kGenericUtilityDisplacementChart : kGenericUtilityTransectDisplacementChart;
            // With byUtility 1 and i 1 this gives "Generic Utility - Rotation by Utility Chart",
            // which goes with code 137 and title id 4026. The string is stored before the row is
            // made, so that the row takes the address of the stored copy and not of a temporary.
            texts.push_back(std::string("Generic Utility - ") + c.chartKind + titleBy);
            rows.push_back(Chart(first + static_cast<int>(i), c.id, c.title, c.available,
                                 byUtility ? c.byUtilityTitleId : c.byTransectTitleId, texts.back().c_str()));
        }
    }

    // The rail charts wait until after the loops because their codes, 146 to 149, follow the last
    // generic-utility code, 144.
    rows.push_back(Chart(kRailVerticalDisplacementChart, 3835, "Vertical Displacement",
                         TunnelRailResultsWithTracks, 4064,
                         "Rail Track - Vertical Displacement Chart"));
    rows.push_back(Chart(kRailCantChart, 453, "Cant", TunnelRailResultsWithTracks, 4058, "Rail Track - Cant Chart"));
    rows.push_back(Chart(kRailShortTwistChart, 454, "Twist (short base)", TunnelRailResultsWithTracks,
                         4059, "Rail Track - Twist (short base) Chart"));
    rows.push_back(Chart(kRailLongTwistChart, 455, "Twist (long base)", TunnelRailResultsWithTracks,
                         4060, "Rail Track - Twist (long base) Chart"));

    // Rows that are not charts pass through with family 0 and both export flags false. For the
    // other charts the family comes from the groups: code 107 lies in "Charts", which has none,
    // and in "Specific Buildings", which gives kSpecificBuildingsFamily.
    for (SOutputItem& row : rows)
    {
        // The displacement-data group holds the lines' and the polylines' charts and the
        // any-location chart, which has no family; the other charts take their group's.
        if (row.code == kDisplacementLineChart)
            row.family = GroundelData::MOD_DISPLACEMENT_LINES;
        else if (row.code == kDisplacementPolylineChart)
            row.family = GroundelData::MOD_DISPLACEMENT_POLYLINES;
        else if (row.view == kChart)
            row.family = GroupFamily(row.code);
        // The any-location chart gathers every kind of point over the stages, so the bulk
        // export, which draws one chart per record, has nothing to draw it for; the tree still
        // offers the generic utilities' displacement by utility, which makes no chart.
        row.exportOffered = row.view == kChart && row.code != kAnyLocationChart;
        // Built on the flag above, so a chart is never drawn without also being offered.
        row.exportDrawn = row.exportOffered && row.code != kGenericUtilityDisplacementChart;
    }
    return rows;
}
} // namespace

// The first call builds the table and later calls return the same one, so pointers to its rows and
// their texts stay good until the program's statics are destroyed. Nothing that runs during the
// build may call this function or FindOutputItem, since entering a static's initialisation again
// from within itself is undefined.
const std::vector<SOutputItem>& OutputItems()
{
    static const std::vector<SOutputItem> rows = BuildOutputItems();
    return rows;
}

// Order carries the nesting: an outer group must come before the groups inside it, as the searches
// below let the last match win. Bounds are inclusive. The bare numbers 60, 76, 88, 101, 110 and
// 126 are codes without a row, at which an outer group starts just ahead of its first inner group
// or item. Output::kPlan and Output::k3D are written in full because EOutputView has members of
// the same names.
const std::vector<SOutputGroup>& OutputGroups()
{
    static const std::vector<SOutputGroup> groups{
        {1607, "Text", kAllInputAndResults, kLastTextSection},
        {324, "Input", kAllInput, kWarningsAndErrors},
        {250, "Results", kAllResults, kLastTextSection},
        {244, "Displacements", kPointResults, kGridResults},
        {359, "Buildings", 60, kGenericBuildingCombinedSegments},
        {146, "Specific", kSpecificBuildingHorizontal, kSpecificBuildingCombinedSegments},
        {133, "Generic", kGenericBuildingTransects, kGenericBuildingCombinedSegments},
        {63, "Utilities", 76, kGenericUtilityMaxima},
        {146, "Specific", kSpecificUtilityDisplacements, kSpecificUtilityMaxima},
        {133, "Generic", kGenericUtilityTransects, kGenericUtilityMaxima},
        {448, "Rail Tracks", 88, kRailLongTwistResults},
        {453, "Cant", kRailCantDisplacements, kRailCantResults},
        {454, "Twist (short base)", kRailShortTwistDisplacements, kRailShortTwistResults},
        {455, "Twist (long base)", kRailLongTwistDisplacements, kRailLongTwistResults},
        {1603, "Graphics", Output::kPlan, Output::k3D},
        {1611, "Charts", 101, kRailLongTwistChart},
        {367, "Displacement Data", kDisplacementLineChart, kAnyLocationChart},
        {216, "Specific Buildings", kSpecificBuildingDisplacementChart, kSpecificBuildingDamageInteractionChart,
         kSpecificBuildingsFamily},
        {137, "Generic Buildings", 110, kGenericBuildingMaxTensileStrainChart, kGenericBuildingsFamily},
        {4032, "by Transect", kGenericBuildingTransectDisplacementChart,
         kGenericBuildingTransectDamageInteractionChart, 0, "BT"},
        {4033, "by Building", kGenericBuildingDisplacementChart, kGenericBuildingMaxTensileStrainChart, 0, "BB"},
        {153, "Specific Utilities", kSpecificUtilityDisplacementChart, kSpecificUtilityCurvatureChart,
         kSpecificUtilitiesFamily},
        {154, "Generic Utilities", 126, kGenericUtilityCurvatureChart, kGenericUtilitiesFamily},
        {4034, "by Transect", kGenericUtilityTransectDisplacementChart, kGenericUtilityTransectCurvatureChart, 0, "BT"},
        {4035, "by Utility", kGenericUtilityDisplacementChart, kGenericUtilityCurvatureChart, 0, "BU"},
        {448, "Rail Tracks", kRailVerticalDisplacementChart, kRailLongTwistChart, GroundelData::MOD_RAIL_TRACKS},
    };
    return groups;
}

// Code 112 matches "Charts" (101 to 149), "Generic Buildings" (110 to 114) and "by Transect" (111
// to 112), and the last of these is returned. Codes outside all the ranges, such as 97 or 100,
// give null. The pointer leads into the static list, so the caller does not own it.
const SOutputGroup* InnermostOutputGroup(int code)
{
    // Later groups open inside earlier ones, so the last that holds the code is the innermost.
    const SOutputGroup* innermost = nullptr;
    for (const SOutputGroup& g : OutputGroups())
        if (code >= g.first && code <= g.last)
            innermost = &g;
    return innermost;
}

namespace
{
// Scans like InnermostOutputGroup but passes over groups without a family, so an inner caption
// does not hide the family of the group around it. Code 130 lies in "Generic Utilities" and then
// in "by Transect", whose family is 0, and so keeps kGenericUtilitiesFamily. It reads the groups
// alone, which lets BuildOutputItems call it before the rows are ready.
int GroupFamily(int code)
{
    int family = 0;
    for (const SOutputGroup& g : OutputGroups())
        if (code >= g.first && code <= g.last && g.family != 0)
            family = g.family;
    return family;
}
} // namespace

// The row has to be asked first: the displacement line chart has a family in its row, while its
// group, shared with other kinds, has 0. Code 110 has no row and takes kGenericBuildingsFamily
// from its group.
int ChartFamily(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    return row ? row->family : GroupFamily(code);
}

// Returns an empty string, never null, for 0 or an unknown family, so the result can be joined
// into a path without a test.
const char* ChartFamilyKindCode(int family)
{
    switch (family)
    {
    case GroundelData::MOD_DISPLACEMENT_LINES: return "DL";
    case GroundelData::MOD_DISPLACEMENT_POLYLINES: return "DP";
    case kSpecificBuildingsFamily: return "SB";
    case kGenericBuildingsFamily: return "GB";
    case kSpecificUtilitiesFamily: return "SU";
    case kGenericUtilitiesFamily: return "GU";
    case GroundelData::MOD_RAIL_TRACKS: return "RT";
    default: return "";
    }
}

// A binary search over the rows, which depends on their ascending codes. The pointer stays valid
// as long as the table does.
const SOutputItem* FindOutputItem(int code)
{
    const auto& rows = OutputItems();
    const auto found = std::lower_bound(rows.begin(), rows.end(), code,
                                        [](const SOutputItem& row, int c) { return row.code < c; });
    // The search stops at the first row whose code is not below the one asked for, so a missing
    // code lands on its successor or at the end. Code 37 stops at the row of 38 and gives null;
    // code 150 reaches the end, which must be tested before the row is read.
    return found == rows.end() || found->code != code ? nullptr : &*found;
}

// A row's own view settles the answer, even when it is kNoView: a title such as kCharts returns
// that and does not go on to the ranges below.
EOutputView OutputItemView(int code)
{
    if (const SOutputItem* row = FindOutputItem(code))
    {
        return row->view;
    }
    if (code >= kAllInput && code <= kWarningsAndErrors)
    {
        return kReportInput;
    }
    // Catches the group captions among the results, whose codes have no row: 60 for "Buildings" or
    // 88 for "Rail Tracks" opens the results text.
    if (code >= kAllResults && code <= kLastTextSection)
    {
        return kReportResults;
    }
    // Reached by codes with no row outside both text ranges, such as 101, where the "Charts" group
    // starts.
    return kNoView;
}

} // namespace Groundel
