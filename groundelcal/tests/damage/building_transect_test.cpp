/*
 * Exercises a building transect: geometry taken from its points, the horizontal, vertical and
 * damage stores, and the binary and JSON forms. Stages, offsets and L/H lists count from 0, while
 * points and results inside a list count from 1. A flag picks the damage store, false for
 * per-segment results and true for combined ones. Small builders supply the input, and one filled
 * transect feeds the round trip, where stores of different length must come back with equal stage
 * counts. The last tests write records field by field, so they pin down the order of the binary
 * layout.
 */
#include "groundelcal/damage/buildings/BuildingTransect.h"

#include "../support/record_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace record_file;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFileException;

namespace
{

GeoDispResult At(double x, double y, double z, double dx = 0.0, double dy = 0.0, double dz = 0.0)
{
    GeoDispResult r(x, y, z);
    r.SetDisplacement({dx, dy, dz});
    return r;
}

CBuildingDamageResult TransectResult(int category, bool startsCombination = true, double tensile = 0.0)
{
    CBuildingDamageResult r;
    r.SetDamageCategory(category);
    r.SetStartOfCombinedSegment(startsCombination);
    r.SetMaxTensileStrain(tensile);
    return r;
}

TEST(BuildingTransect, PointsGeometryAndMovementsAlongAndAcross)
{
    CBuildingTransect t;
    // NaN marks an intersection that has not been set.
    EXPECT_TRUE(std::isnan(t.GetPolyineIntersection().x));
    EXPECT_EQ(t.GetTransectPlanLength(0), 0.0);

    // A transect from (0,0) to (3,4), falling 1e-3 from end to end.
    t.AddResult(1, At(0, 0, 10.0, 0.3, 0.4, -0.01));
    t.AddResult(1, At(1.5, 2, 9.9995, 0.0, 0.0, -0.03));
    // The end points give the direction (0.6, 0.8). Point 1 moves (0.3, 0.4), which is 0.18 + 0.32
    // = 0.5 along it. This point moves (-0.4, 0.3), which is 0 along it and 0.32 + 0.18 = 0.5
    // across it, positive to the left of travel.
    t.AddResult(1, At(3, 4, 9.999, -0.4, 0.3, -0.02));
    EXPECT_EQ(t.NumberOfPoints(0), 0); // stage 0 exists, empty
    EXPECT_EQ(t.NumberOfPoints(1), 3);
    EXPECT_DOUBLE_EQ(t.GetTransectPlanLength(1), 5.0);
    // Unlike the plan length, this one includes the fall: sqrt(5^2 + 0.001^2).
    EXPECT_NEAR(t.GetLength(1), std::sqrt(25.0 + 1e-6), 1e-12);
    EXPECT_FALSE(t.IsHorizontal(1));
    // Raising the far end cuts the fall from 0.001 to 0.00005, which counts as horizontal, so the
    // check works with a tolerance.
    t.MoveBy(1, 3, {0.0, 0.0, 0.00095});
    EXPECT_TRUE(t.IsHorizontal(1));
    EXPECT_NEAR(t.GetPoint(1, 3).z, 9.99995, 1e-12);
    EXPECT_EQ(t.GetY(1, 3), 4.0);

    EXPECT_NEAR(t.GetDisplacementParallelToTransect(1, t.GetHorizontalMovementResult(1, 1)), 0.5, 1e-12);
    EXPECT_NEAR(t.GetDisplacementPerpendicularToTransect(1, t.GetHorizontalMovementResult(1, 3)), 0.5, 1e-12);
    // Horizontal results have no offsets, so an index of 7 still searches the three points of
    // stage 1.
    EXPECT_NEAR(t.GetMaxDisplacementHorizontalParallelToTransect(1, 7), 0.5, 1e-12);
    EXPECT_NEAR(t.GetMinDisplacementHorizontalParallelToTransect(1, 0), 0.0, 1e-12);
    // With nothing to search, the start value of the running maximum comes back, so a caller must
    // make sure that results exist before using it.
    EXPECT_EQ(t.GetMaxDisplacementHorizontalParallelToTransect(4, 0), -DBL_MAX);

    for (int p = 1; p <= 3; ++p)
        t.SetVerticalMovementResult(1, 0, p, t.GetHorizontalMovementResult(1, p));
    // The accessor gives access to the stored result itself, so this overwrites the -0.03 of point
    // 2 and leaves -0.01 and -0.02 to compete.
    t.GetVerticalMovementResult(1, 0, 2).SetZdisplacement(std::nan(""));
    EXPECT_EQ(t.GetMaxDisplacementVertical(1, 0), -0.01); // NaN never replaces the running value
    EXPECT_EQ(t.GetMinDisplacementVertical(1, 0), -0.02);
    EXPECT_EQ(t.GetMaxDisplacementVertical(0, 0), -DBL_MAX);
    EXPECT_EQ(t.GetMinDisplacementVertical(1, 1), DBL_MAX);
}

TEST(BuildingTransect, MovementStoresGrowClearAndDeleteRanges)
{
    CBuildingTransect t;
    for (int p = 1; p <= 4; ++p)
        t.SetHorizontalMovementResult(0, p, At(p, 0, 0));
    t.DeleteHorizontalMovementResult(0, 2, 10); // clipped at the end
    EXPECT_EQ(t.NumHorizontalMovementResults(0), 1);
    for (int p = 2; p <= 4; ++p)
        t.SetHorizontalMovementResult(0, p, At(p, 0, 0));
    // The last argument is the final index to delete. Below the first it deletes nothing, except
    // for -1, which means the first index alone; after that call points 3 and 4 move down and
    // position 2 holds x = 3.
    t.DeleteHorizontalMovementResult(0, 2, 1);
    EXPECT_EQ(t.NumHorizontalMovementResults(0), 4);
    t.DeleteHorizontalMovementResult(0, 2, -1);
    EXPECT_EQ(t.NumHorizontalMovementResults(0), 3);
    EXPECT_EQ(t.GetX(0, 2), 3.0);
    EXPECT_FALSE(t.HorizontalMovementResultExists(0, 4));
    EXPECT_FALSE(t.HorizontalMovementResultExists(0, 0));

    // The first argument is a number of stages, not a stage index, so 3 gives stages 0 to 2.
    t.ResizeHorizontalMovementResults(3, 5);
    t.ResizeVerticalMovementResults(2, 2, 5);
    EXPECT_EQ(t.NumHorizontalMovementResults(2), 5);
    EXPECT_EQ(t.NumVerticalMovementResults(1, 1), 5);
    EXPECT_EQ(t.NumVerticalMovementResults(1, 2), 0);
    t.ResizeHorizontalMovementResults(1, 1); // never shrinks
    EXPECT_EQ(t.NumHorizontalMovementResults(2), 5);

    // Empties one stage in both movement stores and leaves the other stages alone.
    t.ClearMovementResults(1);
    EXPECT_EQ(t.NumVerticalMovementResults(1, 0), 0);
    EXPECT_EQ(t.NumHorizontalMovementResults(1), 0);
    EXPECT_EQ(t.NumVerticalMovementResults(0, 1), 5);
    // This empties the horizontal store but not the vertical one, so it is no full reset.
    t.RemoveResults();
    EXPECT_EQ(t.NumHorizontalMovementResults(0), 0);
    EXPECT_EQ(t.NumVerticalMovementResults(0, 1), 5);
}

TEST(BuildingTransect, DamageStoresPerOffsetAndLOverH)
{
    CBuildingTransect t;
    // Setting result 3 grows every level on the way to it, and positions 1 and 2 are filled in, so
    // the list counts 3.
    t.SetBuildingDamageResult(2, false, 1, 2, 3, TransectResult(2, true, 0.004));
    EXPECT_EQ(t.NumBuildingDamageResults(2, false, 1, 2), 3);
    EXPECT_EQ(t.NumBuildingDamageResults(2, false, 1), 0); // the first L/H list is empty
    EXPECT_TRUE(t.BuildingDamageResultExists(2, false, 1, 2, 3));
    EXPECT_FALSE(t.BuildingDamageResultExists(2, false, 1, 2, 4));
    // The last argument is how many L/H lists to look through: 2 covers the empty lists 0 and 1,
    // and 3 reaches list 2.
    EXPECT_FALSE(t.AnyBuildingDamageResultExistsForAnOffset(2, false, 1, 2));
    EXPECT_TRUE(t.AnyBuildingDamageResultExistsForAnOffset(2, false, 1, 3));
    EXPECT_EQ(t.GetMaximumTensileStrain(2, false, 1, 2), 0.004);
    EXPECT_EQ(t.GetMaximumTensileStrain(2, false, 1, 0), 0.0);
    EXPECT_TRUE(t.GetBuildingDamageResults(4, true, 0, 1).empty());
    EXPECT_EQ(t.NumBuildingDamageResults(9, true, 0, 1), 0);

    // One offset with two L/H lists, holding categories {1} and {3, 2}. Stage -1 in the maximum
    // below means all stages, so the 4 of stage 1 wins there.
    t.SetBuildingDamageResults(0, true, {{{TransectResult(1)}, {TransectResult(3), TransectResult(2)}}});
    t.SetBuildingDamageResults(1, true, 0, 0, {TransectResult(4)});
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(-1, true), 4);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(0, true), 3);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(3, true), 0);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(-1, false), 2);

    // Deletes the category 3 result alone, so category 2 moves to position 1.
    t.DeleteBuildingDamageResult(0, true, 0, 1, 1, -1);
    EXPECT_EQ(t.GetBuildingDamageResult(0, true, 0, 1, 1).GetDamageCategory(), 2);
    t.DeleteBuildingDamageResultsForAnOffset(0, true, 0);
    EXPECT_EQ(t.NumBuildingDamageResults(0, true, 0, 0), 0);

    // -1 empties every stage entry of the chosen store only; other stages do nothing.
    t.DeleteBuildingDamageResults(-2, true);
    t.DeleteBuildingDamageResults(7, true);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(1, true), 4);
    t.DeleteBuildingDamageResults(-1, true);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(-1, true), 0);
    EXPECT_EQ(t.GetMaxBuildingDamageCategory(-1, false), 2);
}

TEST(BuildingTransect, CombinedSegmentsExistLooksAtLaterPerSegmentResultsOnly)
{
    CBuildingTransect t;
    // A first result that starts no segment has nothing before it to join, so it does not count.
    t.SetBuildingDamageResults(0, false, 0, 0, {TransectResult(0, false)});
    t.SetBuildingDamageResults(0, false, 0, 1, {TransectResult(0), TransectResult(0)});
    t.SetBuildingDamageResults(1, true, 0, 0, {TransectResult(0), TransectResult(0, false)});
    EXPECT_FALSE(t.CombinedSegmentsExist(-1, -1));

    t.SetBuildingDamageResults(1, false, 2, 1, {TransectResult(0), TransectResult(0), TransectResult(0, false)});
    EXPECT_TRUE(t.CombinedSegmentsExist(-1, -1));
    // Stage 1, offset 2 holds the third result that continues a segment; -1 widens the search to
    // all stages or offsets.
    EXPECT_TRUE(t.CombinedSegmentsExist(1, 2));
    EXPECT_FALSE(t.CombinedSegmentsExist(1, 1));
    EXPECT_FALSE(t.CombinedSegmentsExist(0, -1));
}

// The stores end at different stages: damage at 2, horizontal at 3 and vertical at 4. A round trip
// has to pad the shorter ones to five stages.
CBuildingTransect FilledTransect()
{
    CBuildingTransect t;
    t.SetName("T 1");
    t.SetPolylineIntersection({1.0, 2.0, 3.0});
    t.SetBuildingDamageResults(0, false, 1, 1, {TransectResult(1), TransectResult(2, false, 0.001)});
    t.SetBuildingDamageResults(2, false, 0, 0, {TransectResult(3)});
    // Combined results of a later stage only: the earlier stages hold none.
    t.SetBuildingDamageResults(2, true, 0, 1, {TransectResult(4)});
    t.AddResult(0, At(0, 0, 0, 0.1));
    t.AddResult(3, At(1, 1, 1, 0.2)); // horizontal results beyond the damage stages
    t.SetVerticalMovementResult(4, 1, 2, At(2, 2, 2, 0.0, 0.0, -0.3));
    return t;
}

TEST(BuildingTransect, RoundTripKeepsEveryStageAlignedInBothForms)
{
    const CBuildingTransect t = FilledTransect();
    for (int form : {kBinary, kJson})
    {
        CBuildingTransect read = RoundTrip(t, form);
        // Each store comes back with an entry for every stage that any store held.
        CBuildingTransect expected = t;
        for (int stage = 0; stage < 5; ++stage)
        {
            // Called for its side effect: on a non-const transect the lookup adds a missing stage
            // entry, without which the comparison would fail.
            expected.GetBuildingDamageResults(stage, false, -1, -1);
            expected.GetBuildingDamageResults(stage, true, -1, -1);
        }
        // Adds stage 4 without results; resizing to 0 does not shrink the stages already held.
        expected.ResizeHorizontalMovementResults(5, 0);
        EXPECT_EQ(read, expected) << "form " << form;
        EXPECT_EQ(read.GetBuildingDamageResult(2, true, 0, 1, 1).GetDamageCategory(), 4) << "form " << form;
        EXPECT_EQ(read.GetVerticalMovementResult(4, 1, 2).GetZdisplacement(), -0.3);
    }

    const CBuildingTransect empty;
    // The intersection of a new transect is NaN, so the comparison must not fail on two unset
    // ones.
    for (int form : {kBinary, kJson})
        EXPECT_EQ(RoundTrip(empty, form), empty) << "form " << form;
}

TEST(BuildingTransect, OlderBinaryVersionsHoldOneStage)
{
    for (int version : {1, 2})
    {
        // Versions 1 and 2 carry no stage count, so the per-segment counts follow the header at
        // once and everything lands in stage 0. Only version 2 has the three intersection values.
        const Bytes bytes = WriteModule(kBinary, 7, 1, WithEnd([&](CDataFile& f, int) {
            f.WriteInt(version);
            f.WriteString("Old");
            if (version > 1)
                for (double v : {4.0, 5.0, 6.0})
                    f.WriteDouble(v);
            f.WriteInt(1); // per-segment: one offset, one L/H list, one result
            f.WriteInt(1);
            f.WriteInt(1);
            TransectResult(2).Write(f);
            f.WriteInt(0); // combined
            f.WriteInt(1); // horizontal
            f.WriteInt(GeoDispResult::GetVersion());
            At(7, 8, 9).Write(f);
            f.WriteInt(0); // vertical offsets
        }));
        CBuildingTransect t;
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { t.Read(f); });
        EXPECT_EQ(t.GetName(), "Old");
        EXPECT_EQ(std::isnan(t.GetPolyineIntersection().x), version == 1);
        EXPECT_EQ(t.GetMaxBuildingDamageCategory(0, false), 2);
        EXPECT_EQ(t.GetX(0, 1), 7.0);
        EXPECT_EQ(t.NumVerticalMovementResults(0, 0), 0);
    }
}

TEST(BuildingTransect, DamagedBinaryRecordsAreReported)
{
    // Each row follows a version 3 header: stage count, per-segment offsets, combined offsets,
    // horizontal results, vertical offsets. A nonzero offset count is followed by its list count,
    // so {1, 1, 100000000} is one stage with one offset that claims 100000000 lists.
    const std::vector<std::vector<int>> counts = {
        {-3},                   // stage count
        {1, 1, 100000000},      // L/H lists of an offset
        {1, 0, 0, -1},          // horizontal results
        {1, 0, 0, 0, 99999999}, // vertical offsets
    };
    for (const std::vector<int>& ints : counts)
    {
        const Bytes bytes = WriteModule(kBinary, 7, 1, WithEnd([&](CDataFile& f, int) {
            f.WriteInt(3);
            f.WriteString("T");
            for (int i = 0; i < 3; ++i)
                f.WriteDouble(0.0);
            for (int v : ints)
                f.WriteInt(v);
        }));
        CBuildingTransect t;
        EXPECT_THROW(ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { t.Read(f); }), CDataFileException);
    }
}

} // namespace
