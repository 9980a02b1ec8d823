/*
 * Tests a building on a line whose results lie in four stores: damage results per segment and
 * combined, and horizontal and vertical movements. Stages and offsets count from 0, segments and
 * points from 1, and -1 means all stages only in some of the calls, which the tests tell apart.
 * The stores grow when a result is set beyond their end, and the queries take maxima, counts and
 * flags from them. The later tests move a filled building through both file forms, read older
 * records written field by field, and check that damaged records end in a CDataFileException.
 */
#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include "../support/record_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace record_file;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFileException;
using Tarvex::GeoGlobal::Hogging;
using Tarvex::GeoGlobal::Sagging;

namespace
{

CBuildingDamageResult WithCategory(int category, bool startsCombination = true)
{
    // The flag defaults to true, which is a segment not joined to the one before it.
    CBuildingDamageResult r;
    r.SetDamageCategory(category);
    r.SetStartOfCombinedSegment(startsCombination);
    return r;
}

GeoDispResult Movement(double x, double dz)
{
    // The x value serves as a tag: the erase and version-4 tests recognise a movement by it after
    // it has been shifted or read back.
    GeoDispResult r(x, 2.0, 3.0);
    r.SetZdisplacement(dz);
    r.SetName("p");
    return r;
}

// ------------------------------------------------------------ defaults

TEST(SpecificBuilding, NewBuildingHasItsDefaultsAndNoResults)
{
    CSpecificBuilding b;
    EXPECT_EQ(b.GetName(), "Building #");
    EXPECT_EQ(b.GetSubBuildingName(), "Sub #");
    EXPECT_EQ(b.GetLine(), 1);
    EXPECT_EQ(b.GetLineStart(), 0.0);
    EXPECT_EQ(b.GetLineEnd(), 0.0);
    EXPECT_EQ(b.GetHeight(), 10.0);
    EXPECT_TRUE(b.GetShow());
    EXPECT_FALSE(b.GetLabel());
    EXPECT_FALSE(b.BuildingDamageResultsExist(-1, false));
    EXPECT_FALSE(b.BuildingDamageResultsExist(-1, true));
    EXPECT_EQ(b.NumHorizontalMovementResults(0), 0);
    EXPECT_EQ(b.GetBuildingDamageProperties().NumberOfVerticalOffsets(), 1);
    EXPECT_EQ(CSpecificBuilding::KeyID(), Tarvex::Data::Key::SpecificBuildings);

    b.SetLabel(true);
    b.SetLineEnd(12.0);
    // The arguments run stage, combined or not, offset, segment, result.
    b.SetBuildingDamageResult(0, false, 0, 1, WithCategory(2));
    b.Empty();
    EXPECT_EQ(b.GetLineEnd(), 0.0);
    EXPECT_FALSE(b.BuildingDamageResultsExist(-1, false));
    EXPECT_TRUE(b.GetLabel()); // display flags are not part of the defaults Empty restores
}

// ------------------------------------------------------------ maxima and their tie rules

struct MaximumCase
{
    // Looked up in FieldNamed, so it must match one of the names there to the letter.
    const char* field;
    std::vector<double> values; // one per segment, in segment order
    double expected;
};

// Each field's setter and the building's maximum over it.
struct Field
{
    // Takes a double whatever the field, so one table can drive them all; the damage category is
    // cast to int on the way in.
    std::function<void(CBuildingDamageResult&, double)> set;
    std::function<double(const CSpecificBuilding&)> max;
};

Field FieldNamed(const std::string& name)
{
    if (name == "deflection ratio")
        return {[](CBuildingDamageResult& r, double v) { r.SetDeflectionRatio(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxDeflnRatio(0, 0); }};
    if (name == "horizontal strain")
        return {[](CBuildingDamageResult& r, double v) { r.SetHStrain(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxHorizStrain(0, 0); }};
    if (name == "slope")
        return {[](CBuildingDamageResult& r, double v) { r.SetMaxGradientOfVDispCurve(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxSlope(0, 0); }};
    if (name == "settlement")
        return {[](CBuildingDamageResult& r, double v) { r.SetMaxSettlement(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxSettlement(0, 0); }};
    if (name == "tensile strain")
        return {[](CBuildingDamageResult& r, double v) { r.SetMaxTensileStrain(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxTensileStrain(0, 0); }};
    if (name == "horizontal gradient")
        return {[](CBuildingDamageResult& r, double v) { r.SetMaxGradientOfHDispCurve(v); },
                [](const CSpecificBuilding& b) { return b.GetMaxGradientOfHDispCurve(0, 0); }};
    if (name == "damage category")
        return {[](CBuildingDamageResult& r, double v) { r.SetDamageCategory(static_cast<int>(v)); },
                [](const CSpecificBuilding& b) { return b.GetMaxDamageCategory(0, 0); }};
    if (name == "hogging curvature")
        return {[](CBuildingDamageResult& r, double v) {
                    // A sagging segment gets the curvature 100, far above the hogging values in
                    // the table. A maximum that failed to filter by curvature would return 100.
                    r.SetCurvature(v < 0 ? Sagging : Hogging); // negative values mark sagging segments
                    r.SetMaxCurvature(v < 0 ? 100.0 : v);
                },
                [](const CSpecificBuilding& b) { return b.GetMaxCurvature(0, 0, Hogging); }};
    // An unknown name marks the test as failed and returns empty functions; calling one of them
    // then throws std::bad_function_call.
    ADD_FAILURE() << "no field " << name;
    return {};
}

class SpecificBuildingMaximum : public ::testing::TestWithParam<MaximumCase>
{
};

TEST_P(SpecificBuildingMaximum, LargestMagnitudeSignedLaterSegmentWinsTies)
{
    const MaximumCase& c = GetParam();
    const Field field = FieldNamed(c.field);
    CSpecificBuilding b;
    CSpecificBuilding::SegmentResults segments;
    // emplace_back returns the new default result, which the setter changes in place, so there is
    // one segment for each value.
    for (double v : c.values)
        field.set(segments.emplace_back(), v);
    b.SetBuildingDamageResults(0, false, 0, segments);
    // The combined set never takes part.
    CBuildingDamageResult decoy;
    // Goes into the combined set of the same stage and offset, so 1000 comes back if the query
    // reads the wrong set.
    field.set(decoy, 1000.0);
    b.SetBuildingDamageResult(0, true, 0, 1, decoy);
    EXPECT_EQ(field.max(b), c.expected);
}

// Sizes are compared without sign but the signed value is returned: -0.003 beats 0.001. At equal
// size the later segment wins, so {0.0005, -0.0005} gives -0.0005 while {0.0002, -0.0005, 0.0005}
// gives 0.0005. With no segment to look at the answer is 0, except for the damage category, where
// -1 keeps "no result" apart from category 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecificBuildingMaximum,
    ::testing::Values(MaximumCase{"deflection ratio", {0.0002, -0.0005, 0.0005}, 0.0005},
                      MaximumCase{"deflection ratio", {0.0002, -0.0005}, -0.0005},
                      MaximumCase{"deflection ratio", {0.0005, -0.0005}, -0.0005},
                      MaximumCase{"deflection ratio", {}, 0.0},
                      MaximumCase{"horizontal strain", {-0.003, 0.001}, -0.003},
                      MaximumCase{"slope", {0.01, -0.02, 0.015}, -0.02},
                      MaximumCase{"settlement", {-0.012, -0.03, 0.03}, 0.03},
                      MaximumCase{"tensile strain", {0.001, 0.004, 0.002}, 0.004},
                      MaximumCase{"horizontal gradient", {0.0}, 0.0},
                      MaximumCase{"horizontal gradient", {-0.7, 0.2}, -0.7},
                      MaximumCase{"damage category", {1, 3, 2}, 3},
                      MaximumCase{"damage category", {}, -1},
                      MaximumCase{"hogging curvature", {-1.0, 0.002, 0.005, -1.0}, 0.005},
                      MaximumCase{"hogging curvature", {-1.0}, 0.0}));

TEST(SpecificBuilding, MaximaOfStagesAndOffsetsNotStoredAreEmpty)
{
    CSpecificBuilding b;
    b.SetBuildingDamageResult(0, false, 0, 1, WithCategory(4));
    EXPECT_EQ(b.GetMaxDeflnRatio(3, 0), 0.0);
    EXPECT_EQ(b.GetMaxDamageCategory(0, 5), -1);
    // This query does not take -1 as all stages: although stage 0 holds category 4, the answer is
    // that of a stage not stored.
    EXPECT_EQ(b.GetMaxDamageCategory(-1, 0), -1);
    EXPECT_FALSE(b.GetMaxGradientOfVDispCurveSet(0, 0));
    CBuildingDamageResult set;
    set.SetMaxGradientOfVDispCurveSet(true);
    // The flag is set on segment 2 only. One segment with it is enough, and the flag for the
    // horizontal curve stays separate.
    b.SetBuildingDamageResult(0, false, 0, 2, set);
    EXPECT_TRUE(b.GetMaxGradientOfVDispCurveSet(0, 0));
    EXPECT_FALSE(b.GetMaxGradientOfHDispCurveSet(0, 0));
}

TEST(SpecificBuilding, WorstCategoryOverStages)
{
    CSpecificBuilding b;
    // No results give 0 here, unlike GetMaxDamageCategory, which gives -1.
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(-1, true), 0);
    b.SetBuildingDamageResult(0, true, 0, 1, WithCategory(1));
    // Offset 2 is found although the damage properties hold a single offset, so this query goes by
    // what is stored.
    b.SetBuildingDamageResult(1, true, 2, 3, WithCategory(3));
    b.SetBuildingDamageResult(2, true, 0, 1, WithCategory(2));
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(-1, true), 3);
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(2, true), 2);
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(-1, false), 0);
}

TEST(SpecificBuilding, CombinedSegmentsExistOnlyWhenALaterSegmentJoinsItsPredecessor)
{
    CSpecificBuilding b;
    CBuildingDamageProperties properties;
    properties.SetVerticalOffsets({0.0, 1.0});
    b.SetBuildingDamageProperties(properties);
    // Only the first flag is false. A first segment has no predecessor to join, so this is not a
    // combination.
    b.SetBuildingDamageResults(1, false, 0, {WithCategory(0, false), WithCategory(0), WithCategory(0)});
    EXPECT_FALSE(b.CombinedSegmentsExist(-1, -1)); // the first segment is never looked at

    // Here the second segment is joined to the first, at stage 1 and offset 1 and nowhere else.
    b.SetBuildingDamageResults(1, false, 1, {WithCategory(0), WithCategory(0, false)});
    EXPECT_TRUE(b.CombinedSegmentsExist(-1, -1));
    EXPECT_TRUE(b.CombinedSegmentsExist(1, 1));
    EXPECT_FALSE(b.CombinedSegmentsExist(1, 0));
    EXPECT_FALSE(b.CombinedSegmentsExist(0, -1));
    // An offset that the damage properties no longer hold does not count.
    b.GetBuildingDamageProperties().SetVerticalOffsets({0.0});
    // The results of offset 1 are still stored; the query goes no further than the offsets in the
    // properties, now just one.
    EXPECT_FALSE(b.CombinedSegmentsExist(-1, -1));
}

// ------------------------------------------------------------ store growth and deletion

TEST(SpecificBuilding, DamageStoresGrowOnDemandAndCountPerStage)
{
    CSpecificBuilding b;
    // One call on an empty building creates the stage, the offset and the segments leading up to
    // the one that is set.
    b.SetBuildingDamageResult(2, false, 1, 3, WithCategory(2));
    EXPECT_EQ(b.NumBuildingDamageResults(2, false, 1), 3); // segments 1 and 2 are default results
    EXPECT_EQ(b.GetBuildingDamageResult(2, false, 1, 1), CBuildingDamageResult());
    EXPECT_EQ(b.NumBuildingDamageResults(2, false, 0), 0);
    EXPECT_EQ(b.NumBuildingDamageResults(1, false, 1), 0);
    EXPECT_EQ(b.NumBuildingDamageResults(2, true, 1), 0);
    EXPECT_EQ(b.NumBuildingDamageResults(2, false, -1), 0);

    b.SetBuildingDamageResults(0, false, 1, {WithCategory(1), WithCategory(1)});
    // With -1 the stages are added up for offset 1: two results at stage 0, none at stage 1 and
    // three at stage 2.
    EXPECT_EQ(b.NumBuildingDamageResults(-1, false, 1), 5);
    EXPECT_TRUE(b.BuildingDamageResultExists(2, false, 1, 3));
    EXPECT_FALSE(b.BuildingDamageResultExists(2, false, 1, 4));
    EXPECT_FALSE(b.BuildingDamageResultExists(2, false, 1, 0));
    // Offset 1 is not an offset of the damage properties (they hold one).
    EXPECT_FALSE(b.BuildingDamageResultExists(2, false));
    // This call looks at the stored results whatever the properties say. The singular call above,
    // with no offset given, goes only through the offsets that the properties hold.
    EXPECT_TRUE(b.BuildingDamageResultsExist(2, false));

    // Reading the list of a missing entry creates it empty.
    EXPECT_TRUE(b.GetBuildingDamageResults(5, true, 2).empty());
    // An entry with an empty list does not count as a result.
    EXPECT_FALSE(b.BuildingDamageResultsExist(5, true));
    EXPECT_EQ(b.NumBuildingDamageResults(5, true, 2), 0);
}

struct EraseCase
{
    int first;
    // Inclusive; -1 means that just the segment in first is removed.
    int last;
    std::vector<int> kept; // categories left, segment i holding category i
};

class SpecificBuildingErase : public ::testing::TestWithParam<EraseCase>
{
};

TEST_P(SpecificBuildingErase, RemovesTheSegmentRange)
{
    const EraseCase& c = GetParam();
    CSpecificBuilding b;
    for (int s = 1; s <= 5; ++s)
    {
        // The same range is removed from three stores, so each gets segments tagged 1 to 5: by
        // category in the damage store, by x in the movement stores.
        b.SetBuildingDamageResult(0, false, 0, s, WithCategory(s));
        b.SetHorizontalMovementResult(0, s, Movement(s, 0.0));
        b.SetVerticalMovementResult(0, 0, s, Movement(s, 0.0));
    }
    b.DeleteBuildingDamageResult(0, false, 0, c.first, c.last);
    b.DeleteHorizontalMovementResult(0, c.first, c.last);
    b.DeleteVerticalMovementResult(0, 0, c.first, c.last);
    // These stop the test on a wrong count, since the loop below would otherwise ask for segments
    // that are not there.
    ASSERT_EQ(b.NumBuildingDamageResults(0, false, 0), static_cast<int>(c.kept.size()));
    ASSERT_EQ(b.NumHorizontalMovementResults(0), static_cast<int>(c.kept.size()));
    ASSERT_EQ(b.NumVerticalMovementResults(0, 0), static_cast<int>(c.kept.size()));
    for (std::size_t i = 0; i < c.kept.size(); ++i)
    {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(b.GetBuildingDamageResult(0, false, 0, n).GetDamageCategory(), c.kept[i]);
        EXPECT_EQ(b.GetHorizontalMovementResult(0, n).GetXpoint(), c.kept[i]);
        EXPECT_EQ(b.GetVerticalMovementResult(0, 0, n).GetXpoint(), c.kept[i]);
    }
}

// An end past the last segment is cut back: 3 to 10 removes 3, 4 and 5. A range that starts at 0,
// starts past the end or runs backwards removes nothing; 0 to 2 is refused as a whole, not
// shortened to 1 to 2.
INSTANTIATE_TEST_SUITE_P(Table, SpecificBuildingErase,
                         ::testing::Values(EraseCase{2, -1, {1, 3, 4, 5}}, EraseCase{2, 4, {1, 5}},
                                           EraseCase{4, 2, {1, 2, 3, 4, 5}}, EraseCase{3, 10, {1, 2}},
                                           EraseCase{6, -1, {1, 2, 3, 4, 5}}, EraseCase{0, 2, {1, 2, 3, 4, 5}}));

TEST(SpecificBuilding, DeletingStagesEmptiesOrRemovesEntries)
{
    CSpecificBuilding b;
    for (int stage = 0; stage < 3; ++stage)
    {
        b.SetBuildingDamageResult(stage, false, 0, 1, WithCategory(1));
        b.SetBuildingDamageResult(stage, true, 0, 1, WithCategory(1));
        b.SetVerticalMovementResult(stage, 0, 1, Movement(1, 0));
        b.SetHorizontalMovementResult(stage, 1, Movement(1, 0));
    }
    b.DeleteVerticalMovementResults(3); // beyond the stored stages: nothing
    // Unlike -1, the number -2 does not stand for all stages, so nothing is removed.
    b.DeleteVerticalMovementResults(-2);
    EXPECT_TRUE(b.VerticalMovementResultExists(2, 0, 1));

    // Empties stage 1 in the damage and the movement stores. Later stages are not moved down, so
    // stage 2 keeps its number and its results.
    b.DeleteResults(1);
    EXPECT_FALSE(b.BuildingDamageResultsExist(1, false));
    EXPECT_FALSE(b.BuildingDamageResultsExist(1, true));
    EXPECT_FALSE(b.VerticalMovementResultExists(1, 0)); // the stage entry stays, without offsets
    EXPECT_EQ(b.NumHorizontalMovementResults(1), 0);
    EXPECT_TRUE(b.BuildingDamageResultsExist(2, true));

    // Clears the combined set over the stages and leaves the per-segment set alone.
    b.DeleteBuildingDamageResults(-1, true);
    EXPECT_FALSE(b.BuildingDamageResultsExist(-1, true));
    EXPECT_TRUE(b.BuildingDamageResultsExist(-1, false));
    b.DeleteMovementResults(-1);
    EXPECT_EQ(b.NumHorizontalMovementResults(2), 0);
    EXPECT_FALSE(b.VerticalMovementResultExists(2, 0));
}

TEST(SpecificBuilding, ResizingMovementStoresOnlyGrows)
{
    CSpecificBuilding b;
    CBuildingDamageProperties properties;
    properties.SetVerticalOffsets({0.0, 1.5});
    b.SetBuildingDamageProperties(properties);
    // Stage 0 gets six points, more than the four asked for next; they must not be cut.
    b.SetHorizontalMovementResult(0, 6, Movement(6, 0));
    b.ResizeHorizontalMovementResults(3, 4);
    // The number of offsets comes from the damage properties, two here, so offset 1 gets four
    // points as well. Two stages means 0 and 1, so stage 2 does not exist afterwards.
    b.ResizeVerticalMovementResults(2, 4);
    EXPECT_EQ(b.NumHorizontalMovementResults(0), 6);
    EXPECT_EQ(b.NumHorizontalMovementResults(2), 4);
    EXPECT_EQ(b.NumVerticalMovementResults(1, 1), 4);
    EXPECT_FALSE(b.VerticalMovementResultExists(2, 0));
    EXPECT_TRUE(b.VerticalMovementResultExists(1, 1, 4));
    EXPECT_FALSE(b.VerticalMovementResultExists(1, 1, 5));
    b.ResizeHorizontalMovementResults(1, 1);
    EXPECT_EQ(b.NumHorizontalMovementResults(2), 4);
}

// ------------------------------------------------------------ data file

CSpecificBuilding FilledBuilding()
{
    CSpecificBuilding b;
    b.SetName("Tower");
    b.SetSubBuildingName("North");
    b.SetLine(3);
    b.SetLineStart(2.5);
    b.SetLineEnd(40.0);
    b.SetHeight(22.0);
    b.SetShow(false);
    b.SetLabel(true);
    b.GetBuildingDamageProperties().SetVerticalOffsets({0.0, -3.0});
    b.GetBuildingDamageProperties().SetDamageCategoryStrains(2);
    // Stage 0: two offsets, the second with results; stage 1 left empty; stage 2 with results.
    b.SetBuildingDamageResults(0, false, 1, {WithCategory(1), WithCategory(2, false)});
    b.SetBuildingDamageResults(2, false, 0, {WithCategory(3)});
    b.SetBuildingDamageResults(0, true, 1, {WithCategory(2)});
    b.SetHorizontalMovementResult(0, 2, Movement(1.0, -0.01));
    b.SetVerticalMovementResult(0, 1, 1, Movement(2.0, -0.02));
    // The movement stores run two stages ahead of the damage results.
    b.SetHorizontalMovementResult(4, 1, Movement(3.0, -0.03));
    // The stores now differ in their number of stages: three per segment, one combined, five
    // horizontal and four vertical. The round trip builds its expected result around that
    // difference.
    b.SetVerticalMovementResult(3, 0, 2, Movement(4.0, -0.04));
    return b;
}

TEST(SpecificBuilding, RoundTripKeepsEveryStoreInBothForms)
{
    const CSpecificBuilding b = FilledBuilding();
    for (int form : {kBinary, kJson})
    {
        CSpecificBuilding read = RoundTrip(b, form);
        EXPECT_EQ(read.GetName(), "Tower");
        EXPECT_EQ(read.GetBuildingDamageProperties(), b.GetBuildingDamageProperties());
        EXPECT_EQ(read.GetHorizontalMovementResult(4, 1), b.GetHorizontalMovementResult(4, 1)) << "form " << form;
        EXPECT_EQ(read.GetVerticalMovementResult(3, 0, 2), b.GetVerticalMovementResult(3, 0, 2));
        EXPECT_TRUE(read.CombinedSegmentsExist(0, 1));
        // Every store comes back with the stage entries of the longest one.
        CSpecificBuilding expected = b;
        // Stage 4 of the horizontal movements makes five stages the longest store. The getters are
        // called only because they create missing entries.
        for (int stage = 0; stage < 5; ++stage)
        {
            expected.GetBuildingDamageResults(stage, false, -1);
            expected.GetBuildingDamageResults(stage, true, -1);
        }
        expected.ResizeHorizontalMovementResults(5, 0);
        // Setting a result and deleting the stage's results again leaves an entry for stage 4
        // without offsets, which is how the reader leaves an empty stage.
        expected.SetVerticalMovementResult(4, 0, 1, GeoDispResult());
        expected.DeleteVerticalMovementResults(4);
        EXPECT_EQ(read, expected) << "form " << form;
    }
}

TEST(SpecificBuilding, BinaryReadTrimsNamesAndSkipsVersionInModulesOfVersion6)
{
    CSpecificBuilding b;
    // Neither the spaces nor the tab at the ends may survive the binary read.
    b.SetName("  Tower ");
    b.SetSubBuildingName("\tEast  ");
    const Bytes v7 = WriteModule(kBinary, 7, 1, WithEnd([&](CDataFile& f, int) { b.Write(f); }));
    CSpecificBuilding read;
    ReadModule(v7, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetName(), "Tower");
    EXPECT_EQ(read.GetSubBuildingName(), "East");

    // Version-6 modules: no leading number, one stage, then show and label.
    const Bytes v6 = WriteModule(kBinary, 6, 1, WithEnd([](CDataFile& f, int) {
        // This record starts with the name. A Read that expected the record's own number first, as
        // in a version-7 module, would run into the text.
        f.WriteString("Six");
        f.WriteString("Sub");
        f.WriteInt(4);
        CBuildingDamageProperties().Write(f);
        f.WriteDouble(1.0);
        f.WriteDouble(9.0);
        f.WriteDouble(6.0);
        f.WriteInt(1); // stage 0: one per-segment offset with one result
        f.WriteInt(1);
        WithCategory(3).Write(f);
        // Zero counts for the other three stores of the stage: combined, horizontal and vertical.
        for (int empty = 0; empty < 3; ++empty)
            f.WriteInt(0);
        f.WriteBool(false);
        f.WriteBool(true);
    }));
    CSpecificBuilding six;
    ReadModule(v6, kBinary, [&](const CDataFile& f, int) { six.Read(f); });
    EXPECT_EQ(six.GetName(), "Six");
    EXPECT_EQ(six.GetLine(), 4);
    EXPECT_EQ(six.GetLineEnd(), 9.0);
    EXPECT_EQ(six.GetMaxDamageCategory(0, 0), 3);
    EXPECT_FALSE(six.GetShow());
    EXPECT_TRUE(six.GetLabel());
}

// A version-4 record: damage properties as fields of the building, three offsets of stage 0.
void WriteVersion4(CDataFile& f)
{
    // The record's own version decides the layout, even though the module that holds it is of
    // version 7.
    f.WriteInt(4);
    f.WriteString(" Old ");
    f.WriteString("Part");
    f.WriteInt(2);   // line
    f.WriteInt(3);   // strain set
    f.WriteDouble(1.0);
    f.WriteDouble(8.0);
    f.WriteDouble(0.3); // Poisson's ratio
    f.WriteDouble(12.0);
    f.WriteChar(0);     // own bending properties
    f.WriteDouble(2.0); // E/G
    // Three values for hogging, then three for sagging, each time in the order I, strain distance,
    // neutral axis. The test looks at the third, 7, and the fourth, 50.
    for (double v : {100.0, 6.0, 7.0, 50.0, 3.0, 4.0})
        f.WriteDouble(v);
    // The block number is the category, so offset n gets n in the per-segment set and n + 3 in the
    // combined set. A block read into the wrong place shows a wrong category.
    for (int block = 0; block < 6; ++block) // per-segment offsets 0..2, combined 0..2
    {
        f.WriteInt(1);
        WithCategory(block).Write(f);
    }
    f.WriteDouble(0.002); // end sensitivity
    f.WriteInt(1);        // horizontal results
    // One version number for the movement results stands between their count and the first of
    // them.
    f.WriteInt(GeoDispResult::GetVersion());
    Movement(5.0, -0.1).Write(f);
    // The height in front of each vertical list becomes an offset of the damage properties. It is
    // also the x of the movement, so the test can match each list with its offset.
    for (double height : {0.0, 1.5, 3.0})
    {
        f.WriteDouble(height);
        f.WriteInt(1);
        f.WriteInt(GeoDispResult::GetVersion());
        Movement(height, -0.2).Write(f);
    }
    f.WriteChar(0); // show
    f.WriteChar(1); // label
}

TEST(SpecificBuilding, Version4RecordCarriesPropertiesAndThreeOffsets)
{
    CSpecificBuilding b;
    ReadModule(WriteModule(kBinary, 7, 1, WithEnd([](CDataFile& f, int) { WriteVersion4(f); })), kBinary,
               [&](const CDataFile& f, int) { b.Read(f); });
    EXPECT_EQ(b.GetName(), "Old");
    EXPECT_EQ(b.GetSubBuildingName(), "Part");
    EXPECT_EQ(b.GetLine(), 2);
    EXPECT_EQ(b.GetHeight(), 12.0);
    const CBuildingDamageProperties& p = b.GetBuildingDamageProperties();
    EXPECT_EQ(p.GetDamageCategoryStrains(), 3);
    EXPECT_FALSE(p.GetDefaultProperties());
    // Own properties are in force, so the stored 50 must come back; working it out from the height
    // 12 would give 1728/12 = 144.
    EXPECT_EQ(p.GetI(Sagging, 12.0), 50.0);
    EXPECT_EQ(p.GetNAFromTensionEdge(Hogging, 12.0), 7.0);
    EXPECT_EQ(p.GetEndVDispSensitivity(), 0.002);
    std::vector<double> offsets;
    p.GetVerticalOffsets(offsets);
    EXPECT_EQ(offsets, (std::vector<double>{0.0, 1.5, 3.0}));
    for (int offset = 0; offset < 3; ++offset)
    {
        EXPECT_EQ(b.GetMaxDamageCategory(0, offset), offset);
        EXPECT_EQ(b.GetBuildingDamageResult(0, true, offset, 1).GetDamageCategory(), offset + 3);
        EXPECT_EQ(b.GetVerticalMovementResult(0, offset, 1).GetXpoint(), offsets[static_cast<std::size_t>(offset)]);
    }
    EXPECT_EQ(b.GetHorizontalMovementResult(0, 1).GetXpoint(), 5.0);
    EXPECT_FALSE(b.GetShow());
    EXPECT_TRUE(b.GetLabel());
}

TEST(SpecificBuilding, Version2RecordKeepsDefaultOffsetsAndFlags)
{
    const Bytes v2 = WriteModule(kBinary, 7, 1, WithEnd([](CDataFile& f, int) {
        f.WriteInt(2);
        f.WriteString("Two");
        f.WriteInt(1);
        f.WriteInt(1);
        // Line start, line end, Poisson's ratio and height, as in version 4, but this version has
        // no sub-building name earlier on.
        for (double v : {0.0, 5.0, 0.25, 10.0})
            f.WriteDouble(v);
        f.WriteChar(1);
        f.WriteDouble(2.6);
        for (int i = 0; i < 6; ++i)
            f.WriteDouble(1.0);
        // Results of a single offset: two per segment, then a count of zero combined ones. The
        // record ends after the sensitivity, without movements, offsets or flags, so those must
        // keep the defaults of a new building.
        f.WriteInt(2);
        WithCategory(1).Write(f);
        WithCategory(2).Write(f);
        f.WriteInt(0);
        f.WriteDouble(0.0005);
    }));
    CSpecificBuilding b;
    ReadModule(v2, kBinary, [&](const CDataFile& f, int) { b.Read(f); });
    EXPECT_EQ(b.GetSubBuildingName(), "Sub #");
    EXPECT_EQ(b.GetBuildingDamageProperties().GetPoissonsRatio(), 0.25);
    EXPECT_EQ(b.GetBuildingDamageProperties().GetEndVDispSensitivity(), 0.0005);
    EXPECT_EQ(b.GetBuildingDamageProperties().NumberOfVerticalOffsets(), 1);
    EXPECT_EQ(b.NumBuildingDamageResults(0, false, 0), 2);
    EXPECT_EQ(b.NumBuildingDamageResults(0, true, 0), 0);
    EXPECT_TRUE(b.GetShow());
}

// Damaged files: counts that cannot be right and nested results that cannot be read are
// reported as the data-file layer's error, never turned into a half-read building.
TEST(SpecificBuilding, DamagedBinaryRecordsAreReported)
{
    // Sound fields up to the stage count; the damage in each case comes after them.
    const auto header = [](CDataFile& f) {
        f.WriteInt(7);
        f.WriteString("B");
        f.WriteString("S");
        f.WriteInt(1);
        CBuildingDamageProperties().Write(f);
        for (int i = 0; i < 3; ++i)
            f.WriteDouble(1.0);
    };
    const std::vector<std::function<void(CDataFile&)>> damaged = {
        [&](CDataFile& f) { header(f); f.WriteInt(-1); },         // negative stage count
        [&](CDataFile& f) { header(f); f.WriteInt(50000000); },   // more stages than bytes
        [&](CDataFile& f) {                                       // more offsets than bytes
            header(f);
            // The stage count is valid; the offset count after it fits an int but not the file.
            f.WriteInt(1);
            f.WriteInt(2000000000);
        },
        [&](CDataFile& f) { // a movement result cut short
            header(f);
            // No per-segment and no combined offsets, so the next count belongs to the horizontal
            // movements. Its one result starts with a number and then has text where another
            // number belongs.
            f.WriteInt(1);
            f.WriteInt(0);
            f.WriteInt(0);
            f.WriteInt(1);
            f.WriteInt(GeoDispResult::GetVersion());
            f.WriteDouble(1.0);
            f.WriteString("not a number");
        },
    };
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        const Bytes bytes = WriteModule(kBinary, 7, 1, WithEnd([&](CDataFile& f, int) { damaged[i](f); }));
        CSpecificBuilding b;
        EXPECT_THROW(ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { b.Read(f); }), CDataFileException)
            << "case " << i;
    }
}

TEST(SpecificBuilding, OldRecordWithAnUnreadableResultIsReported)
{
    const Bytes v2 = WriteModule(kBinary, 7, 1, WithEnd([](CDataFile& f, int) {
        f.WriteInt(2);
        f.WriteString("Two");
        f.WriteInt(1);
        f.WriteInt(1);
        for (int i = 0; i < 4; ++i)
            f.WriteDouble(1.0);
        f.WriteChar(1);
        for (int i = 0; i < 7; ++i)
            f.WriteDouble(1.0);
        // The record is sound up to this count. The result's version is followed by text instead
        // of numbers, and the error of that nested read must come out of the building's Read.
        f.WriteInt(1); // one result, which breaks off after its version
        f.WriteInt(6);
        f.WriteString("x");
    }));
    CSpecificBuilding b;
    EXPECT_THROW(ReadModule(v2, kBinary, [&](const CDataFile& f, int) { b.Read(f); }), CDataFileException);
}

} // namespace
