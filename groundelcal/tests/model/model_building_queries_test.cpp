// The model's checks, geometry, profiles and transect layout of specific and generic buildings.
#include "../support/model_fixtures.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_fixtures;
using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// Line 1 runs 100 m due east with a result location every 10 m.
GroundelData BuildingModelWithLine()
{
    GroundelData m;
    // Ten intervals give eleven result locations, at x = 0, 10, ... 100, which is why AddMovements
    // counts i from 0 to 10.
    m.SetDisplacementLine(1, Line({0, 0, 0}, {100, 0, 0}, 10));
    return m;
}

std::vector<std::string> BuildingMessages(const GroundelData& m, int building)
{
    // The verdict of the call is dropped here because the caller checks it separately; a valid
    // building gives back an empty list.
    std::vector<std::string> messages;
    m.ValidSpecificBuilding(building, true, messages);
    return messages;
}

// Results of stage 0 at every location of line 1: dz = -x / 1000, dx = x / 2000.
void AddMovements(GroundelData& m, int building)
{
    // The reference reaches the building stored in the model, so the building must have been set
    // before this is called.
    CSpecificBuilding& b = m.GetSpecificBuilding(building);
    // Locations count from 0 but movement results are numbered from 1. For i = 3 the point is x =
    // 30, with dz = -0.03 and dx = 0.015, stored as result 4.
    for (int i = 0; i <= 10; ++i)
    {
        GeoDispResult r(10.0 * i, 0, 0);
        r.SetZdisplacement(-10.0 * i / 1000);
        r.SetXdisplacement(10.0 * i / 2000);
        b.SetVerticalMovementResult(0, 0, i + 1, r);
        b.SetHorizontalMovementResult(0, i + 1, r);
    }
}

} // namespace

// Each row departs from a valid building in one respect, and the whole message list is compared,
// so a second message or a changed character fails the test. The range tests are against the 100 m
// line: an end at 100 passes and one at 100.5 does not. The text about vertical offsets ends in a
// newline, which is part of the expected message.
TEST(SpecificBuildingQueries, ChecksReportTheFirstFailureWithItsText)
{
    const struct
    {
        int line;
        double start, end;
        bool withOffset;
        double sensitivity;
        const char* message; // empty: valid
    } cases[] = {
        {1, 0, 100, true, 0.0001, ""},
        {3, 0, 100, true, 0.0001,
         "Building 1 refers to Displacement Line 3.  This displacement line has not been defined."},
        {1, 0, 100.5, true, 0.0001, "Building 1's start or end points are beyond the extent of Line 1."},
        {1, 20, 20, true, 0.0001, "The start and end points of Building 1 are identical."},
        {1, 30, 20, true, 0.0001,
         "Building 1's start distance along its Line is greater than its end distance."},
        {1, 0, 10, true, -1.0, "Building 1's settlement trough limit sensitivity is negative."},
        {1, 0, 10, false, 0.0001, "No vertical offsets input for specific building 1.\n"},
    };
    for (const auto& c : cases)
    {
        // A new model for each row keeps a line or building of one case from affecting the next.
        GroundelData m = BuildingModelWithLine();
        CSpecificBuilding b = BuildingOn(c.line, c.start, c.end);
        CBuildingDamageProperties p = b.GetBuildingDamageProperties();
        if (!c.withOffset)
            p.SetVerticalOffsets({});
        p.SetEndVDispSensitivity(c.sensitivity);
        b.SetBuildingDamageProperties(p);
        m.SetSpecificBuilding(1, b);
        const std::vector<std::string> messages = BuildingMessages(m, 1);
        if (std::string(c.message).empty())
            EXPECT_TRUE(messages.empty()) << messages.front();
        else
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        // The form without a message list must reach the same verdict as the one that reports.
        EXPECT_EQ(m.ValidSpecificBuilding(1), messages.empty());
        // With reporting switched off the list must be left alone, so it starts with one entry and
        // must still hold just one, for the invalid rows too.
        std::vector<std::string> untouched{"kept"};
        m.ValidSpecificBuilding(1, false, untouched);
        EXPECT_EQ(untouched.size(), 1u);
    }

    GroundelData off = BuildingModelWithLine();
    off.GetDisplacementLine(1).SetCalculate(false);
    off.SetSpecificBuilding(1, BuildingOn(1));
    EXPECT_EQ(BuildingMessages(off, 1),
              std::vector<std::string>{"Building 1 refers to Displacement Line 1.  You have specified "
                                       "that displacements are not to be calculated for this line."});
    EXPECT_FALSE(off.ValidSpecificBuildings());
}

TEST(SpecificBuildingQueries, ProfilesRunFromTheBuildingStartWithInterpolatedEnds)
{
    // The building starts at x = 25, between the locations at 20 and 30, so its first point is
    // interpolated: halfway between -0.02 and -0.03 is -0.025. The locations at 30, 40, 50 and 60
    // follow at distances 5, 15, 25 and 35 from the building's start. The end at 60 falls on a
    // location and appears once, which makes five points and not six.
    GroundelData m = BuildingModelWithLine();
    m.SetSpecificBuilding(1, BuildingOn(1, 25, 60));
    AddMovements(m, 1);
    CTableD vertical;
    std::string message;
    ASSERT_TRUE(m.GetVerticalDisplacementsWRTBuilding(0, 1, 0, vertical, message));
    const std::vector<CTableD::SPoint> expected = {
        {0, -0.025}, {5, -0.03}, {15, -0.04}, {25, -0.05}, {35, -0.06}};
    // The count is asserted before the loop because the loop indexes both the table and the
    // expected points up to 4.
    ASSERT_EQ(vertical.NumPoint(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(vertical.GetX(i), expected[i].x);
        EXPECT_NEAR(vertical.GetY(i), expected[i].y, 1e-12);
    }
    // Point 4 is the building's end at x = 60, where dx = 60 / 2000 = 0.03.
    CTableD horizontal;
    ASSERT_TRUE(m.GetHorizontalDisplacementsWRTBuilding(0, 1, horizontal, message));
    EXPECT_NEAR(horizontal.GetY(4), 0.03, 1e-12);
}

TEST(SpecificBuildingQueries, ProfilesWithoutCoveringResultsReturnAMessageInsteadOfThrowing)
{
    GroundelData m = BuildingModelWithLine();
    m.SetSpecificBuilding(1, BuildingOn(1, 20, 60));
    CTableD table;
    // The table starts with a point in it, so the zero count after the failed call shows that the
    // call emptied it and did not just leave it unfilled.
    table.AddPoint(1, 1);
    std::string message;
    // No movements have been stored for this building, so stage 2 has nothing to build a profile
    // from. The message is compared exactly, spelling included, so rewording it in the model means
    // changing it here.
    EXPECT_FALSE(m.GetHorizontalDisplacementsWRTBuilding(2, 1, table, message));
    EXPECT_EQ(message, "cSplieHDispTemp.NumPoint() == 0 for Stage 2, Specific Building 1");
    EXPECT_EQ(table.NumPoint(), 0);

    // Results that stop short of the building's start.
    m.GetSpecificBuilding(1).SetLineStart(50);
    CSpecificBuilding& b = m.GetSpecificBuilding(1);
    for (int i = 1; i <= 3; ++i)
        b.SetVerticalMovementResult(0, 0, i, GeoDispResult());
    // The text left by the earlier failure is cleared first; otherwise the check for a non-empty
    // message would pass without this call writing anything.
    message.clear();
    EXPECT_FALSE(m.GetVerticalDisplacementsWRTBuilding(0, 1, 0, table, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(table.NumPoint(), 0);
}

TEST(SpecificBuildingQueries, GeometryAlongTheLine)
{
    GroundelData m = BuildingModelWithLine();
    CSpecificBuilding b = BuildingOn(1, 20, 60);
    b.SetHeight(8);
    // Three segments cover the building from 20 to 60: 20 to 30, 30 to 40, and 40 to 60, the last
    // one taking all that remains. The first start and the last end must therefore agree with the
    // building's own ends, and segment 2 must start at x = 30.
    for (int k = 1; k <= 3; ++k)
    {
        CBuildingDamageResult r;
        r.SetStart(20 + (k - 1) * 10.0);
        r.SetEnd(k == 3 ? 60 : 20 + k * 10.0);
        b.SetBuildingDamageResult(0, false, 0, k, r);
    }
    m.SetSpecificBuilding(1, b);
    EXPECT_EQ(m.GetSpecificBuildingSegmentStartCoordinates(0, 1, 0, 1, false), m.GetSpecificBuildingStart(1));
    EXPECT_EQ(m.GetSpecificBuildingSegmentEndCoordinates(0, 1, 0, 3, false), m.GetSpecificBuildingEnd(1));
    EXPECT_EQ(m.GetSpecificBuildingSegmentStartCoordinates(0, 1, 0, 2, false), Vec3<double>(30, 0, 0));
    // The centroid lies midway along the building, (20 + 60) / 2 = 40, and at half its height of
    // 8, so z = 4.
    Vec3<double> centroid;
    ASSERT_TRUE(m.GetSpecificBuildingCentroid(1, centroid));
    EXPECT_EQ(centroid, Vec3<double>(40, 0, 4));

    m.SetDisplacementLine(3, Line({0, 0, 0}, {1, 0, 0}, 1));
    m.SetSpecificBuilding(2, BuildingOn(5));
    EXPECT_EQ(m.HighestLine(), 5);
    Vec3<double> a, c, d, e;
    EXPECT_FALSE(m.GetSpecificBuildingExtent(2, a, c, d, e));
    EXPECT_TRUE(std::isnan(m.GetSpecificBuildingStart(2).x));
}

TEST(SpecificBuildingQueries, SeparatingCombinedSegmentsLeavesNoneCombined)
{
    GroundelData m = BuildingModelWithLine();
    CSpecificBuilding b = BuildingOn(1);
    // Clearing the start flag marks this result as a continuation of the segment before it, so
    // results 1 and 2 form one combined segment.
    CBuildingDamageResult joined;
    joined.SetStartOfCombinedSegment(false);
    b.SetBuildingDamageResult(1, false, 0, 1, CBuildingDamageResult());
    b.SetBuildingDamageResult(1, false, 0, 2, joined);
    m.SetSpecificBuilding(1, b);
    // The results lie at stage index 1, and the inserted stage gives the model a second stage to
    // hold them.
    m.InsertStage(1, 1);
    EXPECT_TRUE(m.CombinedSegmentsExist_SpecificBuilding(-1, -1, -1));
    // An index of -1 stands for all. Separating changes only how segments are joined: both results
    // must still be counted afterwards, and none may turn up at stage index 0.
    m.CombinedSegmentsSeparate_SpecificBuilding(-1, -1, -1);
    EXPECT_FALSE(m.CombinedSegmentsExist_SpecificBuilding(-1, -1, -1));
    EXPECT_EQ(m.NumSpecificBuildingResults(-1, -1, false), 2);
    EXPECT_EQ(m.NumSpecificBuildingResults(0, -1, false), 0);
}

TEST(SpecificBuildingQueries, StrainResultsAreShownOnlyWhereTheyAreMeaningful)
{
    GroundelData m = BuildingModelWithLine();
    EXPECT_FALSE(m.ValidStrains()); // no results
    // One default result at one location is enough for the line to count as having results.
    m.GetDisplacementLine(1).SetResult(0, 0, 0, GeoDispResult());
    EXPECT_TRUE(m.ValidStrains());
    CCircularExcavation shaft;
    m.SetCircularExcavation(1, shaft);
    EXPECT_FALSE(m.ValidStrains());
    // The shaft is still in the model, so this shows that a circular excavation rules out strains
    // only while the problem type is not MINE.
    m.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
    EXPECT_TRUE(m.ValidStrains());
}

TEST(SpecificBuildingQueries, CrossingAnExcavationIsTestedAtTheLinesLocations)
{
    // The building covers 0 to 20 of its 100 m line, but the whole line is tested, at its result
    // locations (every 10 m): a shaft between two locations is not found.
    const struct
    {
        int line;
        double shaftX;
        bool crosses;
    } cases[] = {
        {1, 90, true}, {1, 0, true}, {1, 100, true}, {1, 55, false}, {2, 90, false},
    };
    for (const auto& c : cases)
    {
        GroundelData m = BuildingModelWithLine();
        m.SetSpecificBuilding(1, BuildingOn(c.line, 0, 20));
        CCircularExcavation shaft;
        shaft.SetCentre({c.shaftX, 0});
        shaft.SetDiameter(4);
        m.SetCircularExcavation(1, shaft);
        std::vector<std::string> messages;
        EXPECT_EQ(m.SpecificBuildingCrossesExcavation(1, messages), c.crosses)
            << c.shaftX << " line " << c.line;
        EXPECT_EQ(messages, c.crosses ? std::vector<std::string>{"Specific Building 1 crosses an excavation."}
                                      : std::vector<std::string>{})
            << c.shaftX;
    }
}

TEST(SpecificBuildingQueries, StrainsBelowTheSurfaceAreShownOnlyForNewAndBowersTunnels)
{
    using M = GeoTunnel::ESubSurfaceMethod;
    // At the surface the tunnel method makes no difference. Below it, one tunnel with another
    // method is enough to hide the strains, while a model with no tunnels passes. An imported
    // displacement set hides them even for a surface line with an accepted method.
    const struct
    {
        bool subSurface;
        std::vector<M> methods;
        bool importedSet;
        bool valid;
    } cases[] = {
        {false, {GeoTunnel::SSM_MAIR_ET_AL}, false, true},
        {true, {GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::SSM_NEW_AND_BOWERS}, false, true},
        {true, {GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::SSM_MAIR_ET_AL}, false, false},
        {true, {GeoTunnel::SSM_HARRIS_AND_ALVARADO}, false, false},
        {true, {}, false, true},
        {false, {GeoTunnel::SSM_NEW_AND_BOWERS}, true, false},
    };
    for (const auto& c : cases)
    {
        GroundelData m = BuildingModelWithLine();
        // ValidStrains is false for a model without results, so a result is stored first;
        // otherwise the rows expecting true could not pass.
        m.GetDisplacementLine(1).SetResult(0, 0, 0, GeoDispResult());
        if (c.subSurface)
        {
            m.GetDisplacementLine(1).SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
        }
        for (std::size_t i = 0; i < c.methods.size(); ++i)
        {
            GeoTunnel t;
            t.SetSubSurfaceMethod(c.methods[i]);
            m.SetTunnel(static_cast<int>(i) + 1, t);
        }
        if (c.importedSet)
        {
            m.SetImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet());
        }
        EXPECT_EQ(m.ValidStrains(), c.valid)
            << c.subSurface << " " << c.methods.size() << " " << c.importedSet;
    }
}

TEST(GenericBuildingQueries, ChecksReportOnlyTheFirstFailure)
{
    // Several rows hold two faults to fix the order of the tests: with interval -5 and length -1
    // only the interval is reported. An interval of 0.0005 is treated as zero although it is
    // positive, and a single displacement point is accepted. In the L/H list {0, -1} the zero
    // comes first and is the one reported.
    const struct
    {
        int polyline;
        double interval, length;
        int points;
        std::vector<double> lOverH;
        const char* message;
    } cases[] = {
        {3, 2.5, 4, 5, {1}, "Generic Building 4 refers to Polyline 3.  This polyline has not been defined."},
        {2, 2.5, 4, 5, {1}, "Generic Building 4 refers to Polyline 2.  This polyline is incomplete."},
        {1, -5, -1, 5, {1}, "Transect interval of Generic Building 4 is negative"},
        {1, 2.5, -1, 5, {1}, "Transect length of Generic Building 4 is negative."},
        {1,
         2.5,
         4,
         -1,
         {1},
         "Negative number of displacement points is specified for transects of Generic Building 4"},
        {1, 0.0005, 4, 5, {1}, "Transect Interval input for Generic Building 4 is zero."},
        {1, 2.5, 0, 5, {1}, "Transect Length input for Generic Building 4 is zero."},
        {1,
         2.5,
         4,
         0,
         {1},
         "The number of displacement points specified is zero for transects of Generic Building 4."},
        {1, 2.5, 4, 1, {1}, ""},
        {1, 2.5, 4, 5, {0, -1}, "Generic Building 4's L/H value is zero."},
        {1, 2.5, 4, 5, {-1}, "Generic Building 4's L/H value is negative."},
        {1, 2.5, 4, 5, {}, "No L/H value is input for Generic Building 4.\n"},
        {1, 2.5, 4, 5, {1}, ""},
    };
    for (const auto& c : cases)
    {
        GroundelData m;
        m.SetPolyline(1, Polyline({{0, 0, 0}, {10, 0, 0}}));
        // A polyline of one point has no length to lay transects along, and is reported as
        // incomplete, not as undefined.
        m.SetPolyline(2, Polyline({{0, 0, 0}}));
        CGenericBuilding b = GenericBuildingOn(c.polyline, c.interval, c.length, c.points);
        b.SetLOverH(c.lOverH);
        // The building is number 4 with no 1 to 3 before it. The messages must carry that number,
        // and the check over all generic buildings must still pass for the valid rows despite the
        // gap.
        m.SetGenericBuilding(4, b);
        std::vector<std::string> messages;
        EXPECT_EQ(m.ValidGenericBuilding(4, true, messages), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(messages, std::string(c.message).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.message});
        messages.clear();
        m.ValidGenericBuilding(4, false, messages);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(m.ValidGenericBuildings(), std::string(c.message).empty());
    }
}

TEST(GenericBuildingQueries, OnePointIsReportedOnlyAsTheFirstFailure)
{
    // The single-point test is one of the list that stops at its first failure: with a zero
    // interval before it, only the interval is reported.
    GroundelData m;
    m.SetPolyline(1, Polyline({{0, 0, 0}, {10, 0, 0}}));
    m.SetGenericBuilding(1, GenericBuildingOn(1, 0.0, 10.0, 1));
    std::vector<std::string> messages;
    EXPECT_FALSE(m.ValidGenericBuilding(1, true, messages));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Transect Interval input for Generic Building 1 is zero."}));
}

TEST(GenericBuildingQueries, TransectsAreLaidAtEveryIntervalIncludingAWholeNumberEnd)
{
    // The polyline is 10 long, so the count is the whole number of intervals that fit, plus one
    // for the start. An interval of 2.5 gives 0, 2.5, 5, 7.5 and 10; an interval of 3 gives 0, 3,
    // 6 and 9, with no extra transect at the end. The vertex at x = 4 neither adds a transect nor
    // restarts the spacing.
    for (const auto& [interval, count] : {std::pair{2.5, 5}, std::pair{3.0, 4}, std::pair{10.0, 2}})
    {
        GroundelData m;
        m.SetPolyline(1, Polyline({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}));
        m.SetGenericBuilding(1, GenericBuildingOn(1, interval));
        m.PopulateGenericBuildingTransectsAndTheirPoints(1);
        const CGenericBuilding& b = m.GetGenericBuilding(1);
        ASSERT_EQ(b.NumTransects(), count) << interval;
        EXPECT_EQ(b.GetTransect(count).GetPolyineIntersection().x, interval * (count - 1));
    }

    // L = 4 and five points: +2, +1, 0, -1, -2 along the normal, which points to the right of
    // the polyline's direction (here -y); offsets raise the vertical points.
    GroundelData m;
    // Two stages, doubled by smoothing, make the four stage slots read below. Both are set before
    // the transects are populated, as that call lays the points in every slot.
    m.InsertStage(1, 1);
    CReEntrantCornerOptions smoothing;
    smoothing.SetReEntrantCornerSmoothing(true);
    m.SetReEntrantCornerOptions(smoothing);
    m.SetPolyline(1, Polyline({{0, 0, 1}, {4, 0, 1}, {10, 0, 1}}));
    CGenericBuilding g = GenericBuildingOn(1);
    CBuildingDamageProperties p = g.GetBuildingDamageProperties();
    p.SetVerticalOffsets({0.0, 2.0});
    g.SetBuildingDamageProperties(p);
    m.SetGenericBuilding(1, g);
    m.PopulateGenericBuildingTransectsAndTheirPoints(1);
    for (int t : {1, 2, 5}) // on the first vertex, inside a segment, at the end
    {
        const CBuildingTransect& transect = m.GetGenericBuilding(1).GetTransect(t);
        for (int s = 0; s < 4; ++s)
        {
            ASSERT_EQ(transect.NumberOfPoints(s), 5);
            for (int j = 1; j <= 5; ++j)
            {
                // The normal points towards -y, so point 1, at +2 along it, has y = -2, and point
                // 5 has y = 2.
                EXPECT_DOUBLE_EQ(transect.GetY(s, j), j - 3.0) << t;
                EXPECT_DOUBLE_EQ(transect.GetZ(s, j), 1.0);
                // Vertical offsets are indexed from 0, so index 1 is the offset of 2.0: added to
                // the polyline's level of 1.0 it gives 3.0. The transect's own z stays at 1.0.
                EXPECT_DOUBLE_EQ(transect.GetVerticalMovementResult(s, 1, j).GetZpoint(), 3.0);
            }
        }
    }
}

TEST(GenericBuildingQueries, ResultsAreCountedOverEveryStageSlot)
{
    GroundelData m;
    m.InsertStage(1, 1);
    CReEntrantCornerOptions smoothing;
    smoothing.SetReEntrantCornerSmoothing(true);
    m.SetReEntrantCornerOptions(smoothing);
    m.SetPolyline(1, Polyline({{0, 0, 0}, {10, 0, 0}}));
    // An interval of 10 on a polyline of length 10 gives two transects, at the start and the end,
    // and the results below are stored on these once they have been laid.
    m.SetGenericBuilding(1, GenericBuildingOn(1, 10));
    m.PopulateGenericBuildingTransectsAndTheirPoints(1);
    CGenericBuilding& b = m.GetGenericBuilding(1);
    // Two results in each of four slots make the 8 expected for the false flag. The single result
    // for the true flag goes on transect 2 in slot 3 only, so a count that missed the smoothed
    // slots or the second transect would show.
    for (int s = 0; s < 4; ++s)
        b.GetTransect(1).SetBuildingDamageResults(s, false, 0, 0,
                                                  {CBuildingDamageResult(), CBuildingDamageResult()});
    b.GetTransect(2).SetBuildingDamageResults(3, true, 0, 0, {CBuildingDamageResult()});
    EXPECT_EQ(m.NumGenericBuildingResults(-1, -1, false), 8);
    EXPECT_EQ(m.NumGenericBuildingResults(3, 1, true), 1);
    EXPECT_TRUE(m.GenericBuildingDamageResultsExist(-1, -1, true));
    EXPECT_FALSE(m.GenericBuildingDamageResultsExist(2, -1, true));
    // Only the results under the true flag are deleted, over all stages; the 8 under the false
    // flag must remain.
    m.DeleteGenericBDResults(-1, true);
    EXPECT_FALSE(m.GenericBuildingDamageResultsExist(-1, -1, true));
    EXPECT_EQ(m.NumGenericBuildingResults(-1, -1, false), 8);
}
