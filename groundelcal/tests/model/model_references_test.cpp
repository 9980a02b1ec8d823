// References by number stay right when the rows they name are deleted or inserted.
#include "groundelcal/model/GroundelData.h"
#include "../support/model_fixtures.h"

#include <gtest/gtest.h>

using namespace model_fixtures;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPolyline;
using Vec = std::vector<int>;

namespace
{

// A name moves with its row while a number does not, so comparing names shows whether a reference
// still means the same line.
std::string LineName(const GroundelData& m, int n)
{
    return m.GetDisplacementLine(n).GetName();
}

// Five named lines L1..L5 and one specific building on each.
GroundelData FiveLinesWithBuildings()
{
    // Building i starts on line i, so a shifted reference can be told from the building's own
    // number.
    GroundelData m;
    for (int i = 1; i <= 5; ++i)
    {
        CDisplacementLine line = Line({0, 0, 0}, {10, 0, 0}, 10);
        line.SetName("L" + std::to_string(i));
        m.SetDisplacementLine(i, line);
        m.SetSpecificBuilding(i, BuildingOn(i));
    }
    return m;
}

// Gives the line number of each specific building, in row order, so that a whole renumbering can
// be compared at once.
auto BuildingLines(const GroundelData& m)
{
    return Each(m.GetSpecificBuildings(), [](const CSpecificBuilding& b) { return b.GetLine(); });
}

} // namespace

TEST(ModelReferences, DeletingLinesInTheMiddleKeepsEveryBuildingOnItsOwnLine)
{
    GroundelData m = FiveLinesWithBuildings();
    Vec buildings, utilities;
    GroundelData listed = m;
    // This overload lists the buildings on the doomed lines instead of deleting them. Numbers
    // above the range drop by its size, 4 to 2 and 5 to 3, while those inside end on its first
    // row, so 2 stays and 3 becomes 2.
    listed.AdjustLineIndicesOfBuildingsAndUtilities(buildings, utilities, 2, 3);
    EXPECT_EQ(buildings, (Vec{2, 3}));
    EXPECT_TRUE(utilities.empty());
    EXPECT_EQ(BuildingLines(listed), (Vec{1, 2, 2, 2, 3}));

    // The program's order: the referrers go first, then the references drop, then the rows.
    m.DeleteBuildings_DispLines(2, 3);
    m.AdjustLineIndicesOfBuildingsAndUtilities(2, 3);
    m.DeleteDisplacementLine(2, 3);
    ASSERT_EQ(m.NumSpecificBuildings(), 3);
    const char* expected[] = {"L1", "L4", "L5"};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(LineName(m, m.GetSpecificBuilding(i).GetLine()), expected[i - 1]);
}

TEST(ModelReferences, FirstReferrerIsSoughtFromTheLastRowDown)
{
    GroundelData m = FiveLinesWithBuildings();
    // Row 3 goes first because deleting row 1 would move building 3 to row 2 and put building 4 in
    // its place.
    m.DeleteSpecificBuilding(3);
    m.DeleteSpecificBuilding(1); // buildings on 2, 4, 5
    int building = -5, line = -5;
    EXPECT_TRUE(m.AnyBuildingOnAnyOfTheLines(building, line, 2, 4));
    EXPECT_EQ(building, 2);
    EXPECT_EQ(line, 4);
    // An upper bound of -1 means the single row 3, not everything from 3 upwards; otherwise the
    // buildings on 4 and 5 would be found. On failure both outputs are set to 0.
    EXPECT_FALSE(m.AnyBuildingOnAnyOfTheLines(building, line, 3, -1));
    EXPECT_EQ(building, 0);
    EXPECT_EQ(line, 0);
    // Rows beyond the lines that exist are not sought.
    m.SetSpecificBuilding(4, BuildingOn(7));
    EXPECT_FALSE(m.AnyBuildingOnAnyOfTheLines(building, line, 6, 9));
    // This query returns the building's row, or -1 when there is none, unlike the search above,
    // which reports 0 through its outputs.
    EXPECT_EQ(m.IsBuildingThereOnDispLine(4), 2);
    EXPECT_EQ(m.IsBuildingThereOnDispLine(3), -1);
}

TEST(ModelReferences, UtilitiesOnPolylinesAreNotTakenForUsersOfTheirUnusedLine)
{
    GroundelData m = FiveLinesWithBuildings();
    m.SetSpecificUtility(1, UtilityOnPolyline(1));
    m.GetSpecificUtility(1).SetLine(3);
    m.SetSpecificUtility(2, UtilityOnLine(3));
    m.SetSpecificUtility(3, UtilityOnLine(4));
    int utility = 0, line = 0;
    EXPECT_TRUE(m.AnyUtilityOnAnyOfTheLines(utility, line, 3, -1));
    EXPECT_EQ(utility, 2);
    EXPECT_EQ(m.IsUtilityThereOnDispLine(3), 2);

    Vec buildings, utilities;
    GroundelData listed = m;
    listed.AdjustLineIndicesOfBuildingsAndUtilities(buildings, utilities, 3, -1);
    EXPECT_EQ(utilities, (Vec{2}));
    EXPECT_EQ(listed.GetSpecificUtility(3).GetDisplacementLine(), 3);

    // Utility 2 goes and the other two close up. Utility 1 survives although it still stores line
    // number 3.
    m.DeleteUtilities_DispLines(3, -1);
    ASSERT_EQ(m.NumSpecificUtilities(), 2);
    EXPECT_EQ(m.GetSpecificUtility(1).GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_POLYLINE);
}

TEST(ModelReferences, DisplacementPolylinesAreFollowedByTheUtilitiesOnThem)
{
    GroundelData m;
    for (int i = 1; i <= 4; ++i)
        m.SetSpecificUtility(i, UtilityOnPolyline(i));
    m.SetSpecificUtility(5, UtilityOnLine(1)); // its polyline number is not in use
    m.GetSpecificUtility(5).SetDisplacementPolyline(3);
    Vec listed;
    // Utility 5 is not listed, since it is on a line, yet its stored polyline number is lowered
    // from 3 to 2 like the rest. Utility 4 drops from 4 to 2.
    m.AdjustDisplacementPolylineIndicesOfUtilities(listed, 2, 3);
    EXPECT_EQ(listed, (Vec{2, 3}));
    EXPECT_EQ(
        Each(m.GetSpecificUtilities(), [](const CSpecificUtility& u) { return u.GetDisplacementPolyline(); }),
        (Vec{1, 2, 2, 2, 2}));
    int utility = 0, polyline = 0;
    // The higher polyline is tried first, and among its users the lowest row wins. Utilities 2, 3
    // and 4 are now all on polyline 2, so utility 2 is reported, not utility 1 on polyline 1.
    EXPECT_TRUE(m.AnyUtilityOnAnyOfTheDisplacementPolylines(utility, polyline, 1, 2));
    EXPECT_EQ(utility, 2);
    EXPECT_EQ(polyline, 2);
}

TEST(ModelReferences, DeletingAPlanPolylineRenumbersEverythingOnPlanPolylines)
{
    GroundelData m;
    // Row i of every kind refers to polyline i, so the same expected numbers serve for all of
    // them.
    for (int i = 1; i <= 4; ++i)
    {
        m.SetPolyline(i, Polyline({{0, 0, 0}, {10, 0, 0}}));
        m.SetGenericBuilding(i, GenericBuildingOn(i));
        m.SetGenericUtility(i, GenericUtilityOn(i));
        m.SetRailTrack(i, TrackOn(i));
        CDisplacementPolyline d;
        d.SetPolyline(i);
        m.SetDisplacementPolyline(i, d);
    }
    int track = 0, polyline = 0;
    EXPECT_TRUE(m.AnyRailTrackOnAnyOfThePolylines(track, polyline, 2, -1));
    EXPECT_EQ(track, 2);
    EXPECT_EQ(m.IsRailTrackThereOnPolyline(4), 4);

    Vec buildings, utilities, tracks, displacementPolylines;
    GroundelData listed = m;
    // The output lists are filled in the order buildings, utilities, rail tracks, displacement
    // polylines. They share one type, so swapped arguments would still compile.
    listed.AdjustPolylineIndices(buildings, utilities, tracks, displacementPolylines, 2, -1);
    EXPECT_EQ(buildings, (Vec{2}));
    EXPECT_EQ(utilities, (Vec{2}));
    EXPECT_EQ(tracks, (Vec{2}));
    EXPECT_EQ(displacementPolylines, (Vec{2}));

    // The users of polyline 2 must be gone before the numbers drop. One left behind would go on
    // naming number 2, which belongs to the former polyline 3 once the row is removed.
    m.DeleteGenericBuildings_Polylines(2, -1);
    m.DeleteGenericUtilities_Polylines(2, -1);
    m.DeleteRailTracks_Polylines(2, -1);
    // References 1, 3 and 4 become 1, 2 and 3. The rail tracks are expected to follow as well,
    // although the method's name speaks only of buildings and utilities.
    m.AdjustPolylineIndicesOfGenericBuildingsAndUtilities(2, -1);
    const Vec expected{1, 2, 3};
    EXPECT_EQ(Each(m.GetGenericBuildings(), [](const CGenericBuilding& b) { return b.GetPolyline(); }),
              expected);
    EXPECT_EQ(Each(m.GetGenericUtilities(), [](const CGenericUtility& u) { return u.GetPolyline(); }),
              expected);
    EXPECT_EQ(Each(m.GetRailTracks(), [](const CRailTrack& t) { return t.GetPolyline(); }), expected);
}

TEST(ModelReferences, InsertedRowsMoveTheReferencesAtAndAboveThem)
{
    GroundelData m = FiveLinesWithBuildings();
    m.SetSpecificUtility(1, UtilityOnLine(2));
    // The new line takes row 2 and has no name of this series, so L2 to L5 move to rows 3 to 6.
    // Until the next call, references from 2 upwards name the wrong line.
    m.InsertDisplacementLine(2, Line({0, 0, 0}, {5, 0, 0}, 5));
    // The arguments are the first new row and the number of rows, not a range as in the deleting
    // calls. References of 2 or more go up by 1.
    m.AdjustLineIndicesForInsertion(2, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(LineName(m, m.GetSpecificBuilding(i).GetLine()), "L" + std::to_string(i));
    EXPECT_EQ(LineName(m, m.GetSpecificUtility(1).GetDisplacementLine()), "L2");

    GroundelData p;
    p.SetPolyline(1, Polyline({{0, 0, 0}, {1, 0, 0}}));
    p.SetPolyline(2, Polyline({{0, 0, 0}, {2, 0, 0}}));
    p.SetRailTrack(1, TrackOn(2));
    p.SetGenericUtility(1, GenericUtilityOn(1));
    CDisplacementPolyline d;
    d.SetPolyline(2);
    p.SetDisplacementPolyline(1, d);
    // Two insertions at row 2 push the old polyline 2 to row 4. One adjustment with a count of 2
    // covers both, and the reference to polyline 1 lies below the insertion and stays.
    p.InsertPolyline(2, Polyline({}));
    p.InsertPolyline(2, Polyline({}));
    p.AdjustPolylineIndicesForInsertion(2, 2);
    EXPECT_EQ(p.GetRailTrack(1).GetPolyline(), 4);
    EXPECT_EQ(p.GetDisplacementPolyline(1).GetPolyline(), 4);
    EXPECT_EQ(p.GetGenericUtility(1).GetPolyline(), 1);
}

TEST(ModelReferences, StagePropertiesFollowDeletedAndInsertedStages)
{
    GroundelData m;
    m.InsertStage(1, 4);
    // Property s starts on stage s, so the numbers that remain show which records were kept and
    // how far they moved.
    for (int s = 1; s <= 4; ++s)
    {
        CStageProperty p;
        p.SetStage(s);
        m.SetStageProperty(s, p);
    }
    int property = 0, stage = 0;
    // Here the search starts at the lower stage and finds 2 before 3, the reverse of the searches
    // for lines and polylines.
    EXPECT_TRUE(m.AnyStagePropertiesForStages(property, stage, 2, 3));
    EXPECT_EQ(property, 2);
    EXPECT_EQ(stage, 2);
    // A range that runs backwards is empty, so nothing is found.
    EXPECT_FALSE(m.AnyStagePropertiesForStages(property, stage, 3, 2));

    GroundelData inserted = m;
    // With false, the last two arguments are the first and last inserted stage. Two stages are
    // added, so 2, 3 and 4 become 4, 5 and 6.
    inserted.AdjustStageIndicesOfStageProperties(false, 2, 3);
    EXPECT_EQ(Each(inserted.GetStageProperties(), [](const CStageProperty& p) { return p.GetStage(); }),
              (Vec{1, 4, 5, 6}));

    // With true, the properties of stages 2 and 3 are removed in the same call and the one on
    // stage 4 drops to 2. No separate deletion is needed, unlike with buildings and utilities.
    m.AdjustStageIndicesOfStageProperties(true, 2, 3);
    EXPECT_EQ(Each(m.GetStageProperties(), [](const CStageProperty& p) { return p.GetStage(); }),
              (Vec{1, 2}));
}

TEST(ModelReferences, BuildingsFollowTheirStrainSets)
{
    GroundelData m;
    m.InsertDamageCategoryStrains(2, 3); // sets 1..4
    for (int s = 1; s <= 4; ++s)
    {
        // The specific building's properties are edited in place, while the generic building's are
        // changed in a copy that has to be stored back.
        CSpecificBuilding b = BuildingOn(1);
        b.GetBuildingDamageProperties().SetDamageCategoryStrains(s);
        m.SetSpecificBuilding(s, b);
        CGenericBuilding g = GenericBuildingOn(1);
        CBuildingDamageProperties p = g.GetBuildingDamageProperties();
        p.SetDamageCategoryStrains(s);
        g.SetBuildingDamageProperties(p);
        m.SetGenericBuilding(s, g);
    }
    // The model is captured by reference, so each call reads its current state and the same lambda
    // serves before and after the insertion.
    const auto specificSets = [&]
    {
        return Each(m.GetSpecificBuildings(), [](const CSpecificBuilding& b)
                    { return b.GetBuildingDamageProperties().GetDamageCategoryStrains(); });
    };
    const auto genericSets = [&]
    {
        return Each(m.GetGenericBuildings(), [](const CGenericBuilding& b)
                    { return b.GetBuildingDamageProperties().GetDamageCategoryStrains(); });
    };
    int building = 0, set = 0;
    // Set 3 is tried before set 2, which gives building 3.
    EXPECT_TRUE(m.AnyGenericBuildingRefersToDamageCategoryStrains(building, set, 2, 3));
    EXPECT_EQ(building, 3);
    Vec specific, generic;
    // Both kinds of building are listed and renumbered together: 3 falls inside the range and ends
    // on 2, and 4 drops by two to 2.
    m.AdjustDamageCategoryStrainsIndicesOfBuildings(specific, generic, 2, 3);
    EXPECT_EQ(specific, (Vec{2, 3}));
    EXPECT_EQ(generic, (Vec{2, 3}));
    EXPECT_EQ(specificSets(), (Vec{1, 2, 2, 2}));
    EXPECT_EQ(genericSets(), (Vec{1, 2, 2, 2}));

    m.AdjustDamageCategoryStrainsIndicesForInsertion(2, 1);
    EXPECT_EQ(specificSets(), (Vec{1, 3, 3, 3}));
    // This counts the sets the model holds, not those in use. The calls above changed references
    // only, so there are still four sets although no building names more than 3.
    EXPECT_EQ(m.HighestDamageCategoryStrains(), 4);
}

TEST(ModelReferences, UtilitiesFollowTheirDimensionsAndCriteria)
{
    GroundelData m;
    for (int d = 1; d <= 5; ++d)
    {
        CSpecificUtility s = UtilityOnLine(1);
        s.SetDimension(d);
        s.SetCriteria(d);
        m.SetSpecificUtility(d, s);
        CGenericUtility g = GenericUtilityOn(1);
        g.SetDimension(d);
        m.SetGenericUtility(d, g);
    }
    // Dimensions and criteria are numbered separately, so each needs its own call. In both, 3 and
    // 4 end on 2 and 5 drops to 3.
    m.AdjustDimensionIndicesOfSpecificAndGenericUtilities(2, 3);
    m.AdjustCriteriaIndicesOfSpecificAndGenericUtilities(2, 3);
    const Vec expected{1, 2, 2, 2, 3};
    EXPECT_EQ(Each(m.GetSpecificUtilities(), [](const CSpecificUtility& u) { return u.GetDimension(); }),
              expected);
    EXPECT_EQ(Each(m.GetGenericUtilities(), [](const CGenericUtility& u) { return u.GetDimension(); }),
              expected);
    EXPECT_EQ(Each(m.GetSpecificUtilities(), [](const CSpecificUtility& u) { return u.GetCriteria(); }),
              expected);

    // Specific utilities 2 and 4 and generic utility 1 on dimension 3.
    GroundelData v;
    for (int i = 1; i <= 4; ++i)
    {
        CSpecificUtility s = UtilityOnLine(1);
        // Even rows get dimension 3 and odd rows 4, which gives the search below several users of
        // each to choose from.
        s.SetDimension(i % 2 == 0 ? 3 : 4);
        v.SetSpecificUtility(i, s);
    }
    CGenericUtility g = GenericUtilityOn(1);
    g.SetDimension(3);
    v.SetGenericUtility(1, g);
    int utility = 0, dimension = 0;
    // Dimension 4 is tried before 3, and utility 1 is its first user.
    EXPECT_TRUE(v.AnyUtilityRefersToDimension(utility, dimension, 3, 4));
    EXPECT_EQ(utility, 1);
    EXPECT_EQ(dimension, 4);
    Vec specific, generic;
    // Utilities 1 and 3 drop from 4 to 3, the very number the listed ones named before. The lists
    // are therefore what tells the former users of dimension 3 apart from those moved down.
    v.AdjustDimensionIndicesOfSpecificAndGenericUtilities(specific, generic, 3, -1);
    EXPECT_EQ(specific, (Vec{2, 4}));
    EXPECT_EQ(generic, (Vec{1}));
    EXPECT_EQ(v.GetSpecificUtility(1).GetDimension(), 3);
}

TEST(ModelReferences, DeletingACriteriaRecordRemovesEveryUtilityThatUsesIt)
{
    GroundelData m;
    // The utility to be kept stands between two that go, so its name has to be checked after it
    // moves to row 1.
    const int criteria[] = {2, 1, 2};
    for (int i = 1; i <= 3; ++i)
    {
        CSpecificUtility s = UtilityOnLine(1);
        s.SetName("S" + std::to_string(i));
        s.SetCriteria(criteria[i - 1]);
        m.SetSpecificUtility(i, s);
    }
    CGenericUtility g = GenericUtilityOn(1);
    g.SetCriteria(2);
    m.SetGenericUtility(1, g);
    m.SetGenericUtility(2, GenericUtilityOn(1));
    // Utilities 1 and 3 both use record 2, and the lowest row is returned.
    EXPECT_EQ(m.IsUtilityReferringToCriteria(2), 1);

    // Specific and generic utilities are removed by the same call: S1, S3 and the first generic
    // one go.
    m.DeleteUtilities_Criteria(2, -1);
    ASSERT_EQ(m.NumSpecificUtilities(), 1);
    EXPECT_EQ(m.GetSpecificUtility(1).GetName(), "S2");
    EXPECT_EQ(m.NumGenericUtilities(), 1);

    // Only a generic utility on the dimension: no specific one refers to it.
    GroundelData d;
    CGenericUtility onDimension = GenericUtilityOn(1);
    onDimension.SetDimension(2);
    d.SetGenericUtility(1, onDimension);
    // A result of -1 does not mean that the dimension is free, because generic utilities are not
    // searched. The deletion below still removes one.
    EXPECT_EQ(d.IsUtilityReferringToDimension(2), -1);
    d.DeleteUtilities_Dimensions(2, -1);
    EXPECT_EQ(d.NumGenericUtilities(), 0);
}

TEST(ModelReferences, RailTracksFollowTheirCriteria)
{
    GroundelData m;
    for (int c = 1; c <= 5; ++c)
    {
        CRailTrack t = TrackOn(1);
        t.SetCriteria(c);
        m.SetRailTrack(c, t);
    }
    int track = 0, criteria = 0;
    // Record 3 is tried before record 2, so track 3 is reported first.
    EXPECT_TRUE(m.AnyRailTrackRefersToCriteria(track, criteria, 2, 3));
    EXPECT_EQ(track, 3);
    Vec tracks;
    m.AdjustCriteriaIndicesOfRailTracks(tracks, 2, 3);
    EXPECT_EQ(tracks, (Vec{2, 3}));
    EXPECT_EQ(Each(m.GetRailTracks(), [](const CRailTrack& t) { return t.GetCriteria(); }),
              (Vec{1, 2, 2, 2, 3}));
    // The highest record in use was 5 and has dropped by the two rows taken out.
    EXPECT_EQ(m.RailTrackHighestCriteria(), 3);
}

TEST(ModelReferences, ConsolidationResultBecomesAnImportedSettlement)
{
    Tarvex::Data::GeoConsResult r;
    r.point = {1, 2, 3};
    r.entries = {{0.001, 0.002, 0.003}};
    // Types 0 to 2 each pick one value of the entry. Type 3 adds the last two, 0.002 + 0.003 =
    // 0.005, and type 4 adds all three to 0.006. An unknown type (7) and an entry that does not
    // exist (1) both give 0.
    const struct
    {
        int type;
        int entry;
        double dz;
    } cases[] = {{0, 0, 0.001}, {1, 0, 0.002}, {2, 0, 0.003}, {3, 0, 0.005},
                 {4, 0, 0.006}, {7, 0, 0.0},   {4, 1, 0.0}};
    for (const auto& c : cases)
    {
        // The point is carried over in every case, even when the settlement falls back to zero,
        // and the value keeps its sign.
        const Tarvex::Data::CImportedDisplacement d =
            GroundelData::ConvertConsolidationResultToImportedDisplacement(
                r, c.entry, static_cast<GroundelData::ESinkelResultType>(c.type));
        EXPECT_EQ(d.GetPoint(), r.point);
        EXPECT_DOUBLE_EQ(d.GetZdisplacement(), c.dz) << c.type << " " << c.entry;
        EXPECT_EQ(d.GetXdisplacement(), 0.0);
    }
}
