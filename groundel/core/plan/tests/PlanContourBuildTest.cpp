// Contours traced ahead of the paint: the same pieces, in the same order, as tracing cell by
// cell in the paint gives, however many threads trace; a cancelled build gives nothing.
#include "groundel/core/plan/PlanContourBuild.h"

#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Groundel::Plan;

namespace
{

// Results exist at this stage only; stage 0 stays without any, which the last test relies on.
constexpr int kStage = 1;

// A grid along x (`line` intervals of 2 m) extruded along y (`extrusion` intervals of 1.5 m),
// with a settlement trough and, in stage 1, a shaft that leaves a hole in it.
GroundelData TroughModel(int line, int extrusion, int direction = 1)
{
    // `direction` changes only the direction stored in the grid: the result points are laid out
    // along x and y in the same way whatever its value.
    GroundelData model;
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetStart({10.0, 20.0, 0.0});
    grid.SetEnd({10.0 + 2.0 * line, 20.0, 0.0});
    grid.SetIntervalsAlongLine(line);
    grid.SetIntervalsAlongExtrusion(extrusion);
    grid.SetExtrusionDistance(1.5 * extrusion);
    grid.SetExtrusionDirection(direction);
    // One more than the stage index, since stages count from 0.
    grid.ResizeResults(kStage + 1);
    // Both bounds are inclusive because results sit on the grid's nodes, one more each way than
    // there are intervals.
    for (int i = 0; i <= line; ++i)
        for (int j = 0; j <= extrusion; ++j)
        {
            const double x = 10.0 + 2.0 * i, y = 20.0 + 1.5 * j;
            Tarvex::Data::GeoDispResult r(x, y, 0.0);
            // The trough is centred on (40, 35), and the term in j tilts it so that the values are
            // not symmetric about that centre.
            r.SetZdisplacement(-0.02 * std::exp(-((x - 40) * (x - 40) + (y - 35) * (y - 35)) / 300.0) + 0.001 * j);
            r.SetXdisplacement(0.001 * std::sin(x / 7.0));
            grid.SetResult(kStage, i, j, r);
        }
    model.SetDisplacementGrid(1, grid);
    CCircularExcavation shaft;
    // Surface 5 and base -10 enclose the grid's level 0, and the circle spans 26 to 34 in x and y,
    // inside the grid at both sizes used below.
    shaft.SetSurfaceLevel(5.0);
    shaft.SetDiameter(8.0);
    shaft.SetBaseLevel(-10.0);
    shaft.SetCentre(Vec2<double>(30.0, 30.0));
    model.SetCircularExcavation(1, shaft);
    CStage stage;
    // The stage names the shaft by its record number, the 1 it is stored under just above.
    stage.GetCircularExcavations().SetText("1");
    model.SetStage(kStage, stage);
    return model;
}

// Compares for exact equality, floating-point values included, because splitting the work must not
// change a single bit. A failed ASSERT leaves only this helper, not the test that called it.
void ExpectSame(const SContourBuild& a, const SContourBuild& b)
{
    EXPECT_EQ(a.ranged, b.ranged);
    EXPECT_EQ(a.range.min, b.range.min);
    EXPECT_EQ(a.range.max, b.range.max);
    EXPECT_EQ(a.plan.interval, b.plan.interval);
    EXPECT_EQ(a.plan.levels, b.plan.levels);
    EXPECT_EQ(a.plan.lowest, b.plan.lowest);
    EXPECT_EQ(a.plan.highest, b.plan.highest);
    // The sizes are asserted before the loops, which index `b` by the length of `a`.
    ASSERT_EQ(a.cells.size(), b.cells.size());
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.cells.size(); ++i)
    {
        EXPECT_EQ(a.cells[i].left, b.cells[i].left);
        EXPECT_EQ(a.cells[i].top, b.cells[i].top);
        // These are positions in the joined list of pieces, so they differ if a part's pieces are
        // appended without shifting its indices.
        EXPECT_EQ(a.cells[i].firstPiece, b.cells[i].firstPiece);
        EXPECT_EQ(a.cells[i].endPiece, b.cells[i].endPiece);
    }
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
    {
        EXPECT_EQ(a.pieces[i].first, b.pieces[i].first);
        EXPECT_EQ(a.pieces[i].count, b.pieces[i].count);
        EXPECT_EQ(a.pieces[i].colour, b.pieces[i].colour);
        EXPECT_EQ(a.pieces[i].level, b.pieces[i].level);
    }
    for (std::size_t i = 0; i < a.points.size(); ++i)
    {
        // ASSERT rather than EXPECT: one shifted point would otherwise report every point after
        // it.
        ASSERT_EQ(a.points[i].x, b.points[i].x) << i;
        ASSERT_EQ(a.points[i].y, b.points[i].y) << i;
    }
}

} // namespace

// TraceCellByCell serves as the reference, and BuildContours must reproduce it from a ContourInput
// copy, in line and fill mode, with automatic and stored intervals.
TEST(PlanContourBuild, TracesWhatThePaintTracedOnAnyNumberOfThreads)
{
    struct SCase
    {
        int direction;
        EResult type;
        bool fill;
        double storedInterval;
    };
    const SCase cases[] = {{1, EResult::Vertical, false, kAutomatic},
                           {1, EResult::Vertical, true, kAutomatic},
                           {0, EResult::Horizontal, false, 0.1},
                           {0, EResult::Vertical, true, 5.0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " fill " << c.fill);
        // More cells than one part holds, so that several parts meet.
        const GroundelData model = TroughModel(90, 60, c.direction);
        SContourKey key;
        key.grid = 1;
        key.stage = kStage;
        key.type = c.type;
        key.storedInterval = c.storedInterval;
        key.lengthFactor = 1000.0;
        key.displacementFactor = 1000.0;
        key.fill = c.fill;
        const SContourBuild expected = TraceCellByCell(model, key);
        ASSERT_TRUE(expected.ranged);
        // Keeps the comparison from passing on two nearly empty builds.
        ASSERT_GT(expected.pieces.size(), 100u);
        const SContourInput input = ContourInput(model, key);
        ASSERT_EQ(input.circular.size(), 1u) << "the shaft is open in the stage";
        // One thread and four are held to the same reference, so the order of the pieces cannot
        // depend on which thread finishes first.
        for (unsigned threads : {1u, 4u})
        {
            const auto built = BuildContours(input, threads);
            ASSERT_TRUE(built.has_value());
            ExpectSame(*built, expected);
        }
    }
}

// The window copies a big grid a part at a time: whatever the parts (one result, a few
// thousand, more than the grid has), the copy is the one taken at once.
TEST(PlanContourBuild, ACopyTakenInPartsIsTheCopyTakenAtOnce)
{
    const GroundelData model = TroughModel(90, 60);
    SContourKey key;
    key.grid = 1;
    key.stage = kStage;
    key.type = EResult::Horizontal;
    key.displacementFactor = 1000.0;
    const SContourInput whole = ContourInput(model, key);
    const int count = ContourResultCount(model, key);
    // 90 by 60 intervals have 91 by 61 nodes, 5551 results.
    ASSERT_EQ(count, 91 * 61);
    // These take 5551 turns, three turns (2000, 4000, 5551) and a single turn.
    for (int most : {1, 2000, 40000})
    {
        SCOPED_TRACE(most);
        // The frame already holds the excavations but no points; the results are filled in by the
        // calls that follow.
        SContourInput parts = ContourInputFrame(model, key);
        EXPECT_TRUE(parts.points.empty());
        EXPECT_EQ(parts.circular.size(), 1u);
        int copied = 0, turns = 0;
        while (copied < count && turns <= count)
        {
            const int now = CopyContourResults(model, parts, most, 1);
            // The return value is the total copied so far, not the number copied by this call.
            ASSERT_EQ(now, std::min(count, copied + most));
            copied = now;
            ++turns;
        }
        EXPECT_EQ(CopyContourResults(model, parts, most, 1), count) << "nothing more once whole";
        ASSERT_EQ(parts.values, whole.values);
        ASSERT_EQ(parts.present, whole.present);
        ASSERT_EQ(parts.points.size(), whole.points.size());
        for (std::size_t i = 0; i < whole.points.size(); ++i)
            ASSERT_TRUE(parts.points[i].x == whole.points[i].x && parts.points[i].y == whole.points[i].y &&
                        parts.points[i].z == whole.points[i].z)
                << i;
        // Equal inputs should build equally; this also catches a difference in a field not
        // compared above.
        ExpectSame(*BuildContours(parts, 2), *BuildContours(whole, 2));
    }
}

// Separates the two ways of giving nothing: a cancelled build returns no value at all, while a
// grid that cannot be contoured returns a build whose cells or range are missing.
TEST(PlanContourBuild, CancelledOrUncontourableGridsGiveNothingToDraw)
{
    const GroundelData model = TroughModel(40, 30);
    SContourKey key;
    key.grid = 1;
    key.stage = kStage;
    key.type = EResult::Vertical;
    key.storedInterval = kAutomatic;
    SContourInput input = ContourInput(model, key);

    // Raised before the build starts, so not even a first progress call may be heard.
    std::atomic<bool> cancel{true};
    int heard = 0;
    EXPECT_FALSE(BuildContours(input, 2, &cancel, [&](int) { ++heard; }).has_value());
    EXPECT_EQ(heard, 0);

    // The same flag is passed again and has to be lowered, or this build would give nothing too.
    cancel = false;
    std::vector<int> progress;
    const auto whole = BuildContours(input, 1, &cancel, [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(whole->cells.empty());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Progress may repeat a value but never goes back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // A grid extruded along Z: its range only, for the caption that says why.
    input.traceCells = false;
    // The input still holds all its results, so the range is found although no cell is traced.
    const auto rangeOnly = BuildContours(input, 1);
    ASSERT_TRUE(rangeOnly.has_value());
    EXPECT_TRUE(rangeOnly->ranged);
    EXPECT_TRUE(rangeOnly->cells.empty());

    // No result at the stage: no range.
    key.stage = 0;
    // The input is taken afresh because the stage is part of the key; the earlier copy holds stage
    // 1.
    const auto none = BuildContours(ContourInput(model, key), 1);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->ranged);
}
