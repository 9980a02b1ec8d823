// The plan view's arithmetic without a window: levels, key, labels, arrows, picking, commands,
// annotation and templates.

#include "groundel/core/plan/PlanContourBuild.h"
#include "groundel/core/plan/PlanContours.h"
#include "groundel/core/plan/PlanEntities.h"
#include "groundel/core/plan/PlanLook.h"
#include "groundel/core/plan/PlanPicking.h"
#include "groundel/core/plan/PlanState.h"
#include "groundel/core/plan/PlanTemplate.h"
#include "groundel/core/plan/PlanVectors.h"
#include "tvdata/geometry/Polyline.h"
#include "tvdata/model/DisplacementData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Groundel::Plan;
namespace fs = std::filesystem;

TEST(PlanContours, LevelsFromRangeAndInterval)
{
    struct Case
    {
        double min, max, stored;
        double interval; // after halving
        double first;
        int levels;
        bool tooMany, fellBack;
    };
    const Case cases[] = {
        {0, 0.25, kAutomatic, 0.05, 0, 5, false, false},  // halved from 0.1 to reach four levels
        {-3.2, 5.0, kAutomatic, 1, -3, 9, false, false},   // first level rounded toward zero
        {12, 87, kAutomatic, 10, 10, 8, false, false},
        {0, 7.5, 0.05, 0.05, 0, 150, true, false},         // a user interval of 150 levels warns
        {0, 7.5, 0.0, 1, 0, 8, false, false},              // zero counts as automatic
        {0, 7.5, -2.0, 1, 0, 8, false, false},             // so does a negative interval
        {0, 7.5, 1e-9, 1, 0, 8, true, true},               // too many to trace: automatic
    };
    for (const Case& c : cases)
    {
        SContourRange range;
        ASSERT_TRUE(ComputeContourRange({c.min, (c.min + c.max) / 2, c.max}, c.stored, range)) << c.min;
        EXPECT_EQ(range.tooMany, c.tooMany) << c.min << " " << c.stored;
        EXPECT_EQ(range.fellBack, c.fellBack) << c.stored;
        const SContourPlan plan = PlanLevels(range);
        EXPECT_DOUBLE_EQ(plan.interval, c.interval) << c.min << " " << c.stored;
        EXPECT_NEAR(plan.first, c.first, 1e-12) << c.min;
        EXPECT_EQ(plan.levels, c.levels) << c.min;
    }
    // No value outside the excavations, or all equal: nothing to contour and no endless halving.
    SContourRange range;
    EXPECT_FALSE(ComputeContourRange({}, kAutomatic, range));
    ASSERT_TRUE(ComputeContourRange({2.0, 2.0}, kAutomatic, range));
    EXPECT_EQ(PlanLevels(range).levels, 0);
}

TEST(PlanContours, LevelsOfTracedCellSpanOneIntervalBeyond)
{
    SContourRange range;
    ASSERT_TRUE(ComputeContourRange({-3.2, 5.0}, kAutomatic, range));
    SContourPlan plan = PlanLevels(range);
    EXPECT_DOUBLE_EQ(plan.colourMin, -4.0);
    SCell cell;
    cell.p[0] = {0, 0, 0};
    cell.p[1] = {0, 10, 0};
    cell.p[2] = {10, 10, 0};
    cell.p[3] = {10, 0, 0};
    const double q[4] = {-3.2, 0, 5.0, 1};
    std::copy(q, q + 4, cell.q);
    const auto lines = TraceCell(cell, plan, false);
    EXPECT_FLOAT_EQ(plan.lowest, -4.0f);
    EXPECT_FLOAT_EQ(plan.highest, 6.0f);
    ASSERT_FALSE(lines.empty());
    for (const STraced& piece : lines)
    {
        EXPECT_EQ(piece.points.size(), 2u);
        EXPECT_EQ(piece.level, std::round(piece.level)); // whole levels of interval 1
    }
    EXPECT_FALSE(TraceCell(cell, plan, true).empty());
}

namespace
{
// The levels of values from `min` to `max`, widened as tracing a cell leaves them.
SContourPlan TracedPlan(double min, double max, double stored = kAutomatic)
{
    SContourRange range;
    ComputeContourRange({min, max}, stored, range);
    SContourPlan plan = PlanLevels(range);
    if (plan.levels > 0)
    {
        plan.lowest = std::min(plan.lowest, static_cast<float>(plan.Level(0)));
        plan.highest = std::max(plan.highest, static_cast<float>(plan.Level(plan.levels + 1)));
    }
    return plan;
}
} // namespace

TEST(PlanContours, ColourKeyRows)
{
    const auto format = [](double v) { return fmt::format("{:g}", v); };
    const SContourPlan plan = TracedPlan(-3.2, 5.0);
    const auto rows = ColourKeyRows(plan, 5.0, 1e-10, format);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().text, "< -3");
    EXPECT_EQ(rows[1].text, "-3 - -2");
    EXPECT_EQ(rows[3].text, "-1 - 0");
    EXPECT_EQ(rows[8].text, "4 - 5");
    EXPECT_EQ(rows.back().text, "> 5");

    // 45 bands show every fourth.
    const auto many = ColourKeyRows(TracedPlan(0.0, 45.0, 1.0), 45.0, 1e-10, format);
    ASSERT_GE(many.size(), 2u);
    EXPECT_DOUBLE_EQ(many[1].band - many[0].band, 4.0);
    // Fewer than four bands: the key lists the halved bands the drawing filled.
    const SContourPlan halved = TracedPlan(0.0, 2.0);
    EXPECT_DOUBLE_EQ(halved.interval, 0.5);
    const auto fine = ColourKeyRows(halved, 2.0, 1e-10, format);
    ASSERT_GE(fine.size(), 2u);
    EXPECT_DOUBLE_EQ(fine[1].band - fine[0].band, 0.5);
    // Nothing for a plan without levels (an empty or uniform range).
    EXPECT_TRUE(ColourKeyRows(SContourPlan{}, 2.0, 1e-10, format).empty());
    EXPECT_TRUE(ColourKeyRows(TracedPlan(2.0, 2.0), 2.0, 1e-10, format).empty());
}

// Key and bands come from one list: every key row shows the colour its band is filled with,
// whatever the number of levels (the colour count of the spectrum follows the levels, and a key
// that counted its own rows used another spectrum: an amber band round the shaft read as lime
// in the key).
TEST(PlanContours, KeyRowsWearTheColoursOfTheirBands)
{
    const auto format = [](double v) { return fmt::format("{:g}", v); };
    const struct
    {
        double min, max, stored;
    } cases[] = {{0.0, 7.3, kAutomatic}, {-3.2, 5.0, kAutomatic}, {0.0, 0.25, kAutomatic}, {-0.087, 0.012, kAutomatic},
                 {0.0, 45.0, 1.0},       {12.0, 87.0, kAutomatic}, {0.0, 7.5, 0.05}};
    for (const auto& c : cases)
    {
        const SContourPlan plan = TracedPlan(c.min, c.max, c.stored);
        const std::vector<SBand> bands = PlanBands(plan);
        ASSERT_EQ(bands.size(), static_cast<std::size_t>(plan.levels) + 2) << c.min << ".." << c.max;
        // The cell tracer fills with the same colours, level by level.
        SCell cell;
        cell.p[1] = {0, 1, 0};
        cell.p[2] = {1, 1, 0};
        cell.p[3] = {1, 0, 0};
        cell.q[0] = cell.q[1] = c.min;
        cell.q[2] = cell.q[3] = c.max;
        SContourPlan traced = plan;
        for (const STraced& piece : TraceCell(cell, traced, true))
        {
            const auto band = std::find_if(bands.begin(), bands.end(),
                                           [&](const SBand& b) { return b.lower == piece.level; });
            ASSERT_NE(band, bands.end()) << piece.level;
            EXPECT_EQ(piece.colour, band->colour) << piece.level;
        }
        const auto rows = ColourKeyRows(plan, c.max, 1e-10, format);
        ASSERT_FALSE(rows.empty()) << c.min << ".." << c.max;
        for (const SKeyRow& row : rows)
        {
            const auto band = std::find_if(bands.begin(), bands.end(), [&](const SBand& b)
                                           { return std::fabs(b.lower - row.band) < 1e-9 * plan.interval; });
            ASSERT_NE(band, bands.end()) << row.text;
            EXPECT_EQ(row.colour, band->colour) << c.min << ".." << c.max << " " << row.text;
        }
        // The key reaches the band holding the largest value.
        const double step = rows.size() > 1 ? rows[1].band - rows[0].band : plan.interval;
        EXPECT_LE(rows.back().band, c.max) << c.min << ".." << c.max;
        EXPECT_GT(rows.back().band + step, c.max - 1e-9) << c.min << ".." << c.max;
    }
}

TEST(PlanContours, EdgeLabelsAndCaptions)
{
    const SBox visible{0, 100, 0, 50};
    double lx = 0, ly = 0;
    // A piece crossing the left edge is labelled there.
    ASSERT_TRUE(ContourLabelPosition(visible, -10, 10, 10, 30, 1, lx, ly));
    EXPECT_DOUBLE_EQ(lx, 0);
    EXPECT_DOUBLE_EQ(ly, 20);
    EXPECT_FALSE(ContourLabelPosition(visible, -10, 10, 10, 30, 2, lx, ly));
    ASSERT_TRUE(ContourLabelPosition(visible, 40, 60, 40, 60, 4, lx, ly));
    EXPECT_DOUBLE_EQ(lx, 50);
    // A vertical piece is never labelled on a vertical edge.
    EXPECT_FALSE(ContourLabelPosition(visible, 0, 0, 10, 30, 1, lx, ly));
    EXPECT_EQ(LevelLabel(0.0), "0");

    EXPECT_EQ(ContourCaption(EResult::Vertical, 1, 2.5, "m", 5, "mm"),
              "Vertical Settlement Contours: Grid 1 (level 2.500m) (Interval 5mm)");
    EXPECT_EQ(ContourCaption(EResult::Major, 2, 0, "m", 0.01, ""),
              "Major Principal Strain Contours: Grid 2 (level 0.000m) (Interval 0.01%)");
    EXPECT_EQ(ContourUnavailableCaption(3, true),
              "Contours of displacement/strain not available. Grid 3 created by extrusion in global Z direction.");
    EXPECT_EQ(ContourFailedCaption(2, "not enough memory"), "Contours of Grid 2 could not be drawn: not enough memory");
}

TEST(PlanContours, AGridOfTheLargestIntOfExtrusionIntervalsDoesNotWrapItsColumns)
{
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetIntervalsAlongExtrusion(10);
    EXPECT_EQ(FrameOf(grid).e, 11);
    grid.SetIntervalsAlongExtrusion(std::numeric_limits<int>::max());
    EXPECT_EQ(FrameOf(grid).e, std::numeric_limits<int>::max());
}

TEST(PlanVectors, ArrowBarbsAndScale)
{
    struct Case
    {
        SPoint tip, barb1, barb2;
    };
    const Case cases[] = {{{100, 0}, {75, -12}, {75, 13}}, {{0, 100}, {12, 75}, {-13, 75}}};
    for (const Case& c : cases)
    {
        const SArrow a = ArrowStrokes({0, 0}, c.tip);
        EXPECT_EQ(a.barb1, c.barb1) << c.tip.x;
        EXPECT_EQ(a.barb2, c.barb2) << c.tip.x;
    }
    EXPECT_DOUBLE_EQ(VectorScaleInUse(kAutomatic, 20.0, 0.0, 200.0), 1.0);
    EXPECT_DOUBLE_EQ(VectorScaleInUse(0.5, 20.0, 0.0, 200.0), 0.5);
    EXPECT_DOUBLE_EQ(VectorScaleInUse(0.0, 20.0, 0.0, 200.0), 1.0);  // refused: automatic
    EXPECT_DOUBLE_EQ(VectorScaleInUse(-1.0, 20.0, 0.0, 0.0), 0.0);   // no range: nothing drawn
    EXPECT_EQ(VectorCaption(true, 1, 0, "m", 0.5, "mm"),
              "Horizontal Displacement Vectors: Grid 1 (level 0.000m) (scale 1m to 0.5mm)");
}

TEST(PlanVectors, AGridWithoutVectorsSaysWhyWhateverTheResultType)
{
    struct Case
    {
        bool horizontal, strain, calculated;
        int direction;
        bool draw;
        const char* caption;
    };
    const Case cases[] = {
        {false, false, false, 0, false, "Principal Strains: Grid 2 Not calculated."},
        {false, false, true, 2, false,
         "Principal strain vectors not available. Grid 2 created by extrusion in global Z direction."},
        {false, false, true, 1, false, ""},
        {true, false, false, 1, false, "Horizontal Displacement Vectors: Grid 2 not calculated."},
        {true, false, true, 2, false,
         "Horizontal displacement vectors not available. Grid 2 created by extrusion in global Z direction."},
        {true, false, true, 0, true, ""},
        {false, true, false, 0, false, "Principal Strains: Grid 2 Not calculated."},
        {false, true, true, 1, true, ""},
    };
    for (const Case& c : cases)
    {
        const SVectorPassStart start = VectorPassStart(c.horizontal, c.strain, 2, c.calculated, c.direction);
        EXPECT_EQ(start.draw, c.draw) << c.caption;
        EXPECT_EQ(start.caption, c.caption);
    }
}

TEST(PlanPicking, PiecesRegionsAndNames)
{
    // Right to left gets the same box as left to right.
    for (const auto& [x1, x2] : {std::pair{0.0, 1000.0}, std::pair{1000.0, 0.0}})
    {
        const SHitPiece p = MakeHitPiece(x1, 50, x2, 50);
        EXPECT_EQ(p.box.left, -10);
        EXPECT_EQ(p.box.right, 1010);
        EXPECT_EQ(p.box.bottom, 40);
        EXPECT_EQ(p.box.top, 60);
        EXPECT_TRUE(IsOnPiece(p, 1005, 55));
        EXPECT_FALSE(IsOnPiece(p, 500, 61));
    }
    // A steep piece leaning left is on itself from end to end: a box shrunk by 10 at both ends
    // of its 19-unit run in x would leave a sliver 1 unit wide, and the drawn line unpickable.
    const SHitPiece steep = MakeHitPiece(1000, 0, 981, 1000);
    for (const double t : {0.0, 0.1, 0.5, 0.9, 1.0})
    {
        EXPECT_TRUE(IsOnPiece(steep, 1000 - 19 * t, 1000 * t)) << t;
    }
    EXPECT_TRUE(MakeHitPiece(5, 5, 5, 5).empty); // no length: nothing to hit, no division by zero
    EXPECT_FALSE(IsOnPiece(MakeHitPiece(5, 5, 5, 5), 5, 5));

    EXPECT_EQ(JoinNames({"A"}), "A");
    EXPECT_EQ(JoinNames({"A", "B"}), "A or B");
    EXPECT_EQ(JoinNames({"A", "B", "C"}), "A, B or C");
    EXPECT_EQ(HoverPrompt(kPickLine, "A, B or C"), "Click to plot displacement line(s) : A, B or C");
    EXPECT_EQ(AnnotatePrompt("Horizontal Displacement"), "Click to annotate Horizontal Displacement value.");

    // A rail track's region covers its chainages only.
    SPlanPieces pieces;
    pieces.railTracks = {{{Vec3<double>{20, 0, 0}, Vec3<double>{40, 0, 0}}}};
    pieces.lines = {{{Vec3<double>{0, 0, 0}, Vec3<double>{100, 0, 0}}}, {}};
    CPlanHitRegions regions;
    regions.Build(pieces, 1.0, 10.0, 10.0);
    EXPECT_EQ(regions.Hits(kPickRailTrack, 300, 0), std::vector<int>{1});
    EXPECT_TRUE(regions.Hits(kPickRailTrack, 600, 0).empty());
    EXPECT_EQ(regions.Hits(kPickLine, 600, 5), std::vector<int>{1});
}

namespace
{
struct SRecordingChooser : IChartChooser
{
    bool answer = true;
    int result = 0, arrangement = 0;
    std::vector<std::string> calls;
    bool ChooseBuildingResultsChart(bool generic, int& r, int& a) override
    {
        calls.push_back(fmt::format("building {}", generic));
        r = result;
        a = arrangement;
        return answer;
    }
    bool ChooseUtilityResultsChart(bool generic, int utility, int& r, int& a) override
    {
        calls.push_back(fmt::format("utility {} {}", generic, utility));
        r = result;
        a = arrangement;
        return answer;
    }
    bool ChooseRailTrackResultsChart(int stage, int track, int& r) override
    {
        calls.push_back(fmt::format("rail {} {}", stage, track));
        r = result;
        return answer;
    }
};
} // namespace

TEST(PlanPicking, ClickOpensTheChosenChart)
{
    struct Case
    {
        int kind, record, result, arrangement;
        std::string call;
        int code;
    };
    const Case cases[] = {
        {kPickLine, 2, 0, 0, "", 103},
        {kPickDisplacementPolyline, 1, 0, 0, "", 104},
        {kPickSpecificBuilding, 3, 1, 0, "building false", 108},
        {kPickGenericBuilding, 1, 0, 1, "building true", 113},
        {kPickGenericBuilding, 1, 2, 0, "building true", 114},
        {kPickSpecificUtility, 4, 1, 0, "utility false 4", 118},
        {kPickGenericUtility, 2, 7, 1, "utility true 2", 143},
        {kPickGenericUtility, 2, 7, 0, "utility true 2", 134},
        {kPickRailTrack, 1, 3, 0, "rail 2 1", 149},
    };
    for (const Case& c : cases)
    {
        SRecordingChooser chooser;
        chooser.result = c.result;
        chooser.arrangement = c.arrangement;
        std::vector<std::array<int, 3>> opened;
        EXPECT_TRUE(OpenPickedChart(c.kind, c.record, 2, chooser,
                                    [&](int code, int stage, int entity) { opened.push_back({code, stage, entity}); }));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], (std::array<int, 3>{c.code, 2, c.record - 1})) << c.kind;
        EXPECT_EQ(chooser.calls.empty() ? "" : chooser.calls[0], c.call);
    }
    SRecordingChooser cancel;
    cancel.answer = false;
    int calls = 0;
    EXPECT_FALSE(OpenPickedChart(kPickRailTrack, 1, 0, cancel, [&](int, int, int) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(PlanPicking, AnnotationInterpolatesInItsCell)
{
    // Corners bottom-left 0, top-left 2, bottom-right 4, top-right 6: the centre reads 3.
    EXPECT_DOUBLE_EQ(InterpolateCell(5, 5, 0, 0, 10, 10, 0, 2, 4, 6), 3.0);
    EXPECT_DOUBLE_EQ(InterpolateCell(0, 10, 0, 0, 10, 10, 0, 2, 4, 6), 2.0);
    const auto cell = CellAt(25, 5, 0, 40, 0, 10, 4, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->k, 2);
    EXPECT_FALSE(CellAt(45, 5, 0, 40, 0, 10, 4, 1));
    EXPECT_FALSE(CellAt(5, 5, 0, 0, 0, 10, 4, 1)); // a grid of no extent
}

TEST(PlanPicking, AClickBesideEveryEntityAnnotatesWhileAPickableKindIsShownOrAnnotateIsOn)
{
    const auto with = [](int SPlanDisplay::*flag, int value)
    {
        SPlanDisplay s;
        s.showDisplacementPolylines = 0; // shown by default
        s.*flag = value;
        return s.ClickAnnotatesBesideEntities();
    };
    EXPECT_FALSE(with(&SPlanDisplay::annotate, 0));
    for (int SPlanDisplay::*flag :
         {&SPlanDisplay::annotate, &SPlanDisplay::showSpecificBuildings, &SPlanDisplay::showSpecificUtilities,
          &SPlanDisplay::showGenericBuildings, &SPlanDisplay::showGenericUtilities, &SPlanDisplay::showRailTracks,
          &SPlanDisplay::showDisplacementPolylines})
    {
        EXPECT_TRUE(with(flag, 1));
    }
    // Chart mode alone, or kinds a click cannot pick, do not.
    EXPECT_FALSE(with(&SPlanDisplay::chartMode, 1));
    EXPECT_FALSE(with(&SPlanDisplay::showTunnels, 1));
    EXPECT_TRUE(SPlanDisplay{}.ClickAnnotatesBesideEntities()); // the view as it opens
}

TEST(PlanCommands, DisplaysResultsAndGrids)
{
    SPlanDisplay s;
    SPlanDocumentFlags doc;
    CPlanCommands::Apply(s, 31741, &doc, 2); // filled on: lines off
    EXPECT_EQ(s.fillContours, 1);
    EXPECT_EQ(s.lineContours, 0);
    s.annotations.push_back({1, 2, 3});
    CPlanCommands::Apply(s, 31671, &doc, 2); // vectors on: vertical becomes horizontal
    EXPECT_EQ(s.showVectors, 1);
    EXPECT_EQ(s.fillContours, 0);
    EXPECT_EQ(s.Result(), EResult::Horizontal);
    EXPECT_TRUE(s.annotations.empty());
    CPlanCommands::Apply(s, 31665, &doc, 2);
    EXPECT_EQ(s.showVectors, 0);
    EXPECT_EQ(s.lineContours, 1);

    s.storedInterval = 2.0;
    CPlanCommands::Apply(s, 31728, &doc, 2);
    EXPECT_EQ(s.Result(), EResult::Major);
    EXPECT_EQ(s.storedInterval, kAutomatic);
    s.storedVectorScale = 3.0;
    CPlanCommands::Apply(s, 31734, &doc, 2);
    EXPECT_EQ(s.Result(), EResult::Horizontal);
    EXPECT_EQ(s.storedVectorScale, kAutomatic);

    // Buildings together: off when either is on, then both on; the document follows.
    s.showSpecificBuildings = 1;
    CPlanCommands::Apply(s, 1112, &doc, 2);
    EXPECT_EQ(s.showSpecificBuildings + s.showGenericBuildings, 0);
    CPlanCommands::Apply(s, 1112, &doc, 2);
    EXPECT_EQ(s.showSpecificBuildings + s.showGenericBuildings, 2);
    EXPECT_EQ(doc.specificBuildings + doc.genericBuildings, 2);

    // Grid stepping and its update rules.
    SPlanModelFacts facts;
    facts.grids = 2;
    facts.resultsAtStage = true;
    s.nGrids = 2;
    EXPECT_FALSE(CPlanCommands::Update(s, 31701, facts).enabled);
    EXPECT_TRUE(CPlanCommands::Update(s, 31699, facts).enabled);
    CPlanCommands::Apply(s, 31699, &doc, 2);
    EXPECT_EQ(s.grid, 1);
    EXPECT_FALSE(CPlanCommands::Update(s, 31699, facts).enabled);
    CPlanCommands::Apply(s, 31699, &doc, 2); // held on the last grid
    EXPECT_EQ(s.grid, 1);
    s.nGrids = 1;
    s.grid = 0;
    EXPECT_FALSE(CPlanCommands::Update(s, 31699, facts).enabled);
    EXPECT_FALSE(CPlanCommands::Update(s, 31701, facts).enabled);

    // Chart mode needs results of something shown.
    EXPECT_FALSE(CPlanCommands::Update(s, 31689, facts).enabled);
    facts.lines = 1;
    EXPECT_TRUE(CPlanCommands::Update(s, 31689, facts).enabled);
}

TEST(PlanCommands, ResetDefaultsAndContextMenu)
{
    SPlanDisplay s;
    s.showGrids = 0;
    s.showLines = 0;
    s.chartMode = 1;
    s.annotate = 1;
    s.grid = 3;
    s.SetResult(EResult::Minor);
    s.annotations.push_back({});
    CPlanCommands::ResetDefaults(s);
    EXPECT_EQ(s.showGrids, 0); // left as it was
    EXPECT_EQ(s.showLines, 0);
    EXPECT_EQ(s.chartMode, 1);
    EXPECT_EQ(s.annotate, 0);
    EXPECT_EQ(s.grid, 0);
    EXPECT_EQ(s.showRailTracks, 1);
    EXPECT_EQ(s.Result(), EResult::Vertical);
    EXPECT_TRUE(s.annotations.empty());

    SPlanModelFacts f;
    f.strainsValid = false;
    f.resultsAtStage = true;
    bool strains = true, displacements = false;
    s.SetResult(EResult::Major);
    EXPECT_EQ(CPlanCommands::ContextMenu(s, f, true, strains, displacements), 1);
    EXPECT_FALSE(strains);
    EXPECT_EQ(s.Result(), EResult::None);
    EXPECT_EQ(CPlanCommands::ContextMenu(s, f, false, strains, displacements), 0);
    s.lineContours = s.fillContours = 0;
    EXPECT_EQ(CPlanCommands::ContextMenu(s, f, true, strains, displacements), 0);
}

TEST(PlanTemplate, RoundTripAndRefusals)
{
    SDisplayTemplate t;
    t.ints = {0, 1, 1, 1, 1, 7, 7, 1, 1, 0, 1, 0, 0, 0, -5, 1};
    t.floats = {12.5f, -10.f, 90.f, -5.f, 40.f};
    const auto bytes = EncodeTemplate(t);
    ASSERT_EQ(bytes.size(), kTemplateBytes);
    EXPECT_EQ(bytes[4], 1);   // little-endian int32
    EXPECT_EQ(bytes[56], 0xFB); // -5
    const auto back = DecodeTemplate(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ints, t.ints);
    EXPECT_EQ(back->floats, t.floats);

    // Every cut is refused, and so is anything longer.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        EXPECT_FALSE(DecodeTemplate({bytes.begin(), bytes.begin() + static_cast<long>(n)})) << n;
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeTemplate(longer));

    const auto refused = [&](auto change) {
        SDisplayTemplate bad = t;
        change(bad);
        return !DecodeTemplate(EncodeTemplate(bad));
    };
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.ints[3] = 2; }));                   // a flag of 2
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.ints[9] = 1; }));                   // two results
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.ints[10] = 0; }));                  // no result
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.floats[0] = 0.0f; }));              // no scale
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.floats[2] = -20.f; }));             // edges swapped
    EXPECT_TRUE(refused([](SDisplayTemplate& b) { b.floats[4] = std::nanf(""); }));    // not a number

    const fs::path dir = fs::temp_directory_path() / fmt::format("plan-template-{}", ::getpid());
    fs::create_directories(dir);
    const fs::path file = dir / "look.vmt";
    ASSERT_TRUE(WriteTemplateFile(file, t));
    EXPECT_EQ(fs::file_size(file), kTemplateBytes);
    EXPECT_EQ(ReadTemplateFile(file)->ints, t.ints);
    EXPECT_FALSE(WriteTemplateFile(dir / "missing" / "x.vmt", t));
    EXPECT_FALSE(ReadTemplateFile(dir / "none.vmt"));
    fs::remove_all(dir);
}

TEST(PlanLook, TemplateRecordsTheViewAndLoadsBackExclusive)
{
    SPlanDisplay s;
    s.showDisplacementData = 0;
    s.templateSpare1 = 7;
    s.templateSpare2 = -5;
    s.showTunnels = 0;
    s.SetResult(EResult::Minor);
    s.labelDisplacementData = 1;
    SPlotLook plot;
    plot.niceScale = true;
    plot.fixedScale = true;
    plot.grid = false;
    plot.xScale = 12.5;
    plot.xMin = -10;
    plot.xMax = 90;
    plot.yMin = -5;
    plot.yMax = 40;
    const SDisplayTemplate t = TemplateOf(s, plot);
    const std::array<std::int32_t, 16> ints{1, 0, 1, 0, 0, 7, 7, 1, 0, 0, 0, 0, 1, 0, -5, 1};
    EXPECT_EQ(t.ints, ints);
    EXPECT_EQ(t.floats, (std::array<float, 5>{12.5f, -10.f, 90.f, -5.f, 40.f}));
    ASSERT_TRUE(DecodeTemplate(EncodeTemplate(t))); // what the view writes, it can read

    // Loaded into a view that looks otherwise: the recorded parts come back, the rest stays.
    SPlanDisplay other;
    other.showGrids = 0;
    SPlotLook otherPlot;
    otherPlot.resetScroll = false;
    ApplyTemplate(t, other, otherPlot);
    EXPECT_EQ(TemplateOf(other, otherPlot).ints, ints);
    EXPECT_EQ(other.Result(), EResult::Minor);
    EXPECT_EQ(other.showGrids, 0);
    EXPECT_DOUBLE_EQ(otherPlot.fixedXScale, 12.5); // an exact scale keeps the recorded one
    EXPECT_TRUE(otherPlot.resetScroll);

    // The three result displays stay exclusive: vectors win, then line contours.
    struct Case
    {
        int line, vectors, fillBefore;
        int lineAfter, fillAfter;
    };
    for (const Case c : {Case{1, 1, 1, 0, 0}, Case{1, 0, 1, 1, 0}, Case{0, 0, 1, 0, 1}, Case{0, 1, 1, 0, 0}})
    {
        SDisplayTemplate u = t;
        u.ints[7] = c.line;
        u.ints[13] = c.vectors;
        u.ints[2] = 0; // no exact scale: the fixed scale is left alone
        SPlanDisplay v;
        v.fillContours = c.fillBefore;
        SPlotLook p;
        ApplyTemplate(u, v, p);
        EXPECT_EQ(v.lineContours, c.lineAfter) << c.line << c.vectors;
        EXPECT_EQ(v.fillContours, c.fillAfter) << c.line << c.vectors;
        EXPECT_EQ(v.showVectors, c.vectors);
        EXPECT_DOUBLE_EQ(p.fixedXScale, 100.0);
    }
}

TEST(PlanLook, LevelWarningOncePerIntervalAndResetDefaults)
{
    CContourLevelWarning warning;
    EXPECT_FALSE(warning.Take());
    warning.Traced(false, 0.05);
    EXPECT_FALSE(warning.Take());
    warning.Traced(true, 0.05);
    warning.Traced(true, 0.05); // the next paint of the same interval says nothing more
    EXPECT_EQ(warning.Take(), "More than 100 contours.  Reset the contour interval.");
    EXPECT_FALSE(warning.Take());
    warning.Traced(true, 0.05);
    EXPECT_FALSE(warning.Take());
    warning.Traced(true, 0.02); // a new interval warns again
    EXPECT_TRUE(warning.Take());

    SPlanDisplay s;
    s.SetResult(EResult::Major);
    s.storedInterval = 0.02;
    SPlotLook plot;
    plot.zoomed = plot.fixedScale = plot.niceScale = true;
    plot.grid = false;
    plot.fixedXScale = 250;
    plot.xScale = 3;
    plot.zoomHistory = {1.0, 2.0};
    plot.resetScroll = false;
    ResetPlanView(s, plot, warning);
    EXPECT_FALSE(plot.zoomed || plot.fixedScale || plot.niceScale);
    EXPECT_TRUE(plot.grid);
    EXPECT_TRUE(plot.resetScroll);
    EXPECT_DOUBLE_EQ(plot.fixedXScale, 100.0);
    EXPECT_DOUBLE_EQ(plot.xScale, 3); // the next paint works the scale out again
    EXPECT_TRUE(plot.zoomHistory.empty());
    EXPECT_EQ(s.Result(), EResult::Vertical);
    EXPECT_EQ(s.storedInterval, kAutomatic);
    // After a reset the same interval, chosen again, warns again.
    warning.Traced(true, 0.02);
    EXPECT_TRUE(warning.Take());
}

TEST(PlanEntities, OutlinesPiecesAndTicks)
{
    const auto outline = CentreLineOutline(0, 0, 100, 0, 3);
    EXPECT_NEAR(outline[0].y, -3, 1e-12);
    EXPECT_NEAR(outline[1].y, 3, 1e-12);
    EXPECT_NEAR(outline[2].x, 100, 1e-12);

    EXPECT_FALSE(LinePiece({5, 5, 0}, {5, 5, 9}, 0, 1)); // vertical line: no plan length
    const auto piece = LinePiece({0, 0, 0}, {100, 0, 0}, 10, 20);
    ASSERT_TRUE(piece);
    EXPECT_DOUBLE_EQ(piece->first.x, 10);
    EXPECT_DOUBLE_EQ(piece->second.x, 20);

    // Three segments of 10; chainages 23 to 27 lie in the third.
    Tarvex::Data::CPolyline pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}});
    const auto pieces = PolylinePieces(pl, 23, 27);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(pieces[0].first.x, 13);
    EXPECT_DOUBLE_EQ(pieces[0].second.x, 17);
    EXPECT_EQ(PolylinePieces(pl, 5, 25).size(), 3u);

    Tarvex::Data::CPolyline rail({{0, 0, 0}, {10, 0, 0}});
    const auto ticks = SleeperTicks(rail, 0, 10);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(ticks[2].first.x, 9);
    EXPECT_DOUBLE_EQ(std::fabs(ticks[1].first.y - ticks[1].second.y), 3);
    EXPECT_TRUE(SleeperTicks(rail, 8, 2).empty());

    const auto crosses = LineCrosses(0, 0, 1000, 10, 4);
    ASSERT_EQ(crosses.size(), 5u);
    EXPECT_EQ(crosses.back(), (std::pair{1000, 10}));
    EXPECT_TRUE(LineCrosses(0, 0, 10, 10, 0).empty());
}

// Crosses a screen cannot tell apart are left out: on a line of crosses closer than the gap,
// the kept ones stand the gap apart (or more), both ends always among them; crosses already
// that far apart all stay.
TEST(PlanEntities, CrossesCloserThanTheGapOnTheDeviceAreThinned)
{
    struct SCase
    {
        int x2, y2, n;    // a line from the origin, of n intervals
        double kx, ky;    // device pixels per logical unit
        std::size_t kept; // crosses left, with 4 pixels the least gap
    };
    for (const SCase& c : {SCase{1000, 0, 10, 0.1, 0.1, 11},   // 10 px apart: every one
                           SCase{1000, 0, 25, 0.1, 0.1, 26},   // exactly 4 px: every one
                           SCase{1000, 0, 50, 0.1, 0.1, 26},   // 2 px: every other one
                           SCase{1000, 0, 1000, 0.1, 0.1, 26}, // 0.1 px
                           SCase{0, 1000, 50, 1.0, 0.1, 26},   // the device's y scale counts along y
                           SCase{1000, 0, 50, 1.0, 0.1, 51},
                           SCase{30, 0, 5, 0.1, 0.1, 2},       // shorter than the gap: its ends
                           SCase{1000, 0, 1, 0.1, 0.1, 2}})
    {
        const auto all = LineCrosses(0, 0, c.x2, c.y2, c.n);
        const auto kept = SeparateCrosses(all, c.kx, c.ky, 4.0);
        EXPECT_EQ(kept.size(), c.kept) << c.x2 << "," << c.y2 << " n " << c.n << " scale " << c.kx << "," << c.ky;
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept.front(), all.front());
        EXPECT_EQ(kept.back(), all.back());
        for (std::size_t k = 1; k + 1 < kept.size(); ++k)
        {
            const double dx = (kept[k].first - kept[k - 1].first) * c.kx, dy = (kept[k].second - kept[k - 1].second) * c.ky;
            EXPECT_GE(std::hypot(dx, dy), 4.0 - 1e-9) << k;
            EXPECT_NE(std::find(all.begin(), all.end(), kept[k]), all.end()) << "a kept cross is one of the line's";
        }
        const auto& [lx, ly] = kept[kept.size() - 2];
        EXPECT_TRUE(kept.size() == 2 || std::hypot((c.x2 - lx) * c.kx, (c.y2 - ly) * c.ky) >= 4.0 - 1e-9)
            << "the cross before the end one is the gap from it";
    }
    EXPECT_TRUE(SeparateCrosses({}, 1, 1, 4).empty());
    EXPECT_EQ(SeparateCrosses({{5, 5}}, 1, 1, 4).size(), 1u);
}

// A count read from a file may be the largest int: the plan finds and draws what it shows
// without walking that many stations, cells or ticks, and draws the same picture.
TEST(PlanEntities, CountsFromAFileAreNotWalkedOneByOne)
{
    // The crosses are the stations' points, each once, in order.
    struct SLine
    {
        int x1, y1, x2, y2, n;
    };
    for (const SLine& c : {SLine{0, 0, 1000, 10, 4}, SLine{0, 0, 7, 3, 50}, SLine{5, 9, -20, -4, 333},
                           SLine{-3, 4, -3, 40, 1000}, SLine{2, 2, 2, 2, 17}, SLine{0, 0, 1, 1, 1}})
    {
        std::vector<std::pair<int, int>> expected;
        for (long long i = 0; i <= c.n; ++i)
        {
            const std::pair<int, int> p{static_cast<int>(c.x1 + (c.x2 - c.x1) * i / c.n),
                                        static_cast<int>(c.y1 + (c.y2 - c.y1) * i / c.n)};
            if (expected.empty() || expected.back() != p)
                expected.push_back(p);
        }
        EXPECT_EQ(LineCrosses(c.x1, c.y1, c.x2, c.y2, c.n), expected) << c.x1 << " " << c.y1 << " " << c.n;
    }
    const int most = std::numeric_limits<int>::max();
    const auto crosses = LineCrosses(0, 0, 1000, -10, most);
    ASSERT_EQ(crosses.size(), 1001u) << "one cross per unit along the line";
    for (std::size_t k = 1; k < crosses.size(); ++k)
        ASSERT_EQ(crosses[k].first, crosses[k - 1].first + 1) << k;
    EXPECT_EQ(crosses.front(), (std::pair{0, 0}));
    EXPECT_EQ(crosses.back(), (std::pair{1000, -10}));

    // A cell of a grid of the largest int of cells each way is found by division.
    const auto cell = CellAt(0.75, 0.25, 0, 1, 0, 1, most, most);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->k, 0.75 * most, 2);
    EXPECT_NEAR(cell->i, 0.25 * most, 2);
    for (const double x : {0.0, 10.0, 19.999, 20.0, 39.999})
        EXPECT_EQ(CellAt(x, 5, 0, 40, 0, 10, 4, 1)->k, static_cast<int>(x / 10)) << x;
    EXPECT_FALSE(CellAt(40, 5, 0, 40, 0, 10, 4, 1));
    EXPECT_FALSE(CellAt(std::nan(""), 5, 0, 40, 0, 10, 4, 1));

    // Sleeper ticks lie on the track's polyline: a chainage far past its end adds none.
    Tarvex::Data::CPolyline rail({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(SleeperTicks(rail, 0, 1e300).size(), 3u);
    EXPECT_EQ(SleeperTicks(rail, -9, 10).size(), 3u);
    EXPECT_EQ(SleeperTicks(rail, -9, 10)[0].first.x, 0);
    EXPECT_TRUE(SleeperTicks(rail, -1e300, 10).empty());
}

// A grid of cells smaller than a pixel draws its bands as the picture its polygons make: each
// pixel the colour of the last piece over its centre.
TEST(PlanContours, BandsOfCellsSmallerThanAPixelAreThePictureTheyMake)
{
    constexpr std::uint32_t red = 0x0000FF, blue = 0xFF0000, white = 0xFFFFFF;
    // 40 x 40 cells of a quarter pixel over 10 x 10 pixels, the left half red, the right blue.
    SContourBuild built;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
        {
            const double x = i * 0.25, y = j * 0.25;
            built.cells.push_back({x, y + 0.25, x + 0.25, y, static_cast<std::uint32_t>(built.pieces.size()),
                                   static_cast<std::uint32_t>(built.pieces.size() + 1)});
            built.pieces.push_back({static_cast<std::uint32_t>(built.points.size()), 4, x < 5.0 ? red : blue, 0.0});
            for (const auto& [px, py] : {std::pair{x, y}, {x + 0.25, y}, {x + 0.25, y + 0.25}, {x, y + 0.25}})
                built.points.push_back({px, py, 0.0});
        }
    // A band drawn last over the bottom right pixel, and a white one over the top left.
    const auto square = [&](double x, double y, std::uint32_t colour)
    {
        built.cells.push_back({x, y + 1, x + 1, y, static_cast<std::uint32_t>(built.pieces.size()),
                               static_cast<std::uint32_t>(built.pieces.size() + 1)});
        built.pieces.push_back({static_cast<std::uint32_t>(built.points.size()), 4, colour, 0.0});
        for (const auto& [px, py] : {std::pair{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}}) // other way round
            built.points.push_back({px, py, 0.0});
    };
    square(9, 9, red);
    square(0, 0, white);

    // One pixel of margin each side: no piece covers it.
    const SBandPicture picture = BandPicture(built, SDeviceMapping{}, -1, -1, 12, 12);
    ASSERT_EQ(picture.width, 12);
    ASSERT_EQ(picture.height, 12);
    ASSERT_EQ(picture.rgb.size(), 12u * 12u * 3u);
    const auto at = [&](int x, int y)
    {
        const std::uint8_t* p = picture.rgb.data() + (static_cast<std::size_t>(y + 1) * 12 + (x + 1)) * 3;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    for (int y = -1; y <= 10; ++y)
        for (int x = -1; x <= 10; ++x)
        {
            const bool inside = x >= 0 && x < 10 && y >= 0 && y < 10;
            const std::uint32_t expected = !inside               ? white
                                           : x == 9 && y == 9   ? red
                                           : x == 0 && y == 0   ? 0xFEFFFF
                                           : x < 5              ? red
                                                                : blue;
            EXPECT_EQ(at(x, y), expected) << x << ", " << y;
        }

    // The plot's mapping: display units scaled and the y axis turned downwards.
    const SBandPicture mapped = BandPicture(built, SDeviceMapping{2.0, 0.0, -2.0, 20.0}, 0, 0, 20, 20);
    ASSERT_EQ(mapped.rgb.size(), 20u * 20u * 3u);
    const auto mappedAt = [&](int x, int y)
    {
        const std::uint8_t* p = mapped.rgb.data() + (static_cast<std::size_t>(y) * 20 + x) * 3;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    EXPECT_EQ(mappedAt(3, 10), red);
    EXPECT_EQ(mappedAt(15, 10), blue);
    EXPECT_EQ(mappedAt(19, 0), red) << "the last square, at the top right once y runs down";
    EXPECT_TRUE(BandPicture(built, SDeviceMapping{}, 0, 0, 0, 5).rgb.empty());
}

// Line contours of cells under a pixel are the picture their lines make: every pixel a piece
// crosses takes its colour, the last piece's where two meet, and nothing else is marked.
TEST(PlanContours, LinesOfCellsSmallerThanAPixelAreThePixelsTheyCross)
{
    constexpr std::uint32_t red = 0x0000FF, blue = 0xFF0000, white = 0xFFFFFF;
    SContourBuild built;
    const auto piece = [&](double x1, double y1, double x2, double y2, std::uint32_t colour)
    {
        built.cells.push_back({std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2),
                               static_cast<std::uint32_t>(built.pieces.size()),
                               static_cast<std::uint32_t>(built.pieces.size() + 1)});
        built.pieces.push_back({static_cast<std::uint32_t>(built.points.size()), 2, colour, 0.0});
        built.points.push_back({x1, y1, 0.0});
        built.points.push_back({x2, y2, 0.0});
    };
    // A red line along row 2 in quarter-pixel pieces, a blue one down column 7 drawn after it,
    // a white one (kept a step off white) along row 8, and one wholly outside the picture.
    for (int k = 0; k < 40; ++k)
        piece(k * 0.25, 2.5, (k + 1) * 0.25, 2.5, red);
    for (int k = 0; k < 40; ++k)
        piece(7.5, k * 0.25, 7.5, (k + 1) * 0.25, blue);
    piece(1.2, 8.5, 3.8, 8.5, white);
    piece(-5, -5, -3, -3, red);
    const SBandPicture picture = LinePicture(built, SDeviceMapping{}, 0, 0, 10, 10);
    ASSERT_EQ(picture.rgb.size(), 10u * 10u * 3u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const std::uint8_t* p = picture.rgb.data() + (static_cast<std::size_t>(y) * 10 + x) * 3;
            const std::uint32_t colour = p[0] | (p[1] << 8) | (p[2] << 16);
            const std::uint32_t expected = x == 7                      ? blue
                                           : y == 2                    ? red
                                           : y == 8 && x >= 1 && x <= 3 ? 0xFEFFFF
                                                                        : white;
            EXPECT_EQ(colour, expected) << x << ", " << y;
        }
    // The plot's mapping: scaled, y turned downwards, and the picture's corner away from 0.
    const SBandPicture mapped = LinePicture(built, SDeviceMapping{2.0, 0.0, -2.0, 20.0}, 4, 0, 10, 20);
    const auto mappedAt = [&](int x, int y)
    {
        const std::uint8_t* p = mapped.rgb.data() + (static_cast<std::size_t>(y) * 10 + x) * 3;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(mappedAt(x, 15), red) << x << ": row 2.5 lands at device row 15";
        EXPECT_EQ(mappedAt(x, 14), white) << x;
        EXPECT_EQ(mappedAt(x, 3), x <= 3 ? 0xFEFFFFu : white) << x;
    }
    for (std::size_t k = 0; k < mapped.rgb.size(); k += 3)
        EXPECT_FALSE(mapped.rgb[k] == 0 && mapped.rgb[k + 2] == 255) << "the blue column lies right of the picture";
}

TEST(PlanCommands, HintsAndDialogValues)
{
    for (long hint : {2L, 6L, 11L, 13L, 30L, 31L, 32L, 152L, 156L, 32847L, 32849L})
        EXPECT_TRUE(PlanRepaintsOn(hint)) << hint;
    for (long hint : {0L, 1L, 16L, 33L, 32850L})
        EXPECT_FALSE(PlanRepaintsOn(hint)) << hint;
    float v = 7.0f;
    EXPECT_TRUE(ParseDialogValue(" 2.5 ", v));
    EXPECT_FLOAT_EQ(v, 2.5f);
    for (const char* bad : {"", "0", "-1", "abc", "1e60", "2x", "nan"})
    {
        v = 7.0f;
        EXPECT_FALSE(ParseDialogValue(bad, v)) << bad;
        EXPECT_FLOAT_EQ(v, 7.0f);
    }
}
