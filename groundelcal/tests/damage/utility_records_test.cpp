// Specific and generic utilities and utility transects as records: defaults, derived values,
// result stores and captions.

#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/damage/utilities/UtilityTransect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Only the location matters to the tests built on this helper, so strains, angle and radius are
// all zero.
CUtilityStrain StrainAt(double location)
{
    return CUtilityStrain(location, 0, 0, true, 0, true, 0);
}

// Reduces a strain list to its locations, so one comparison checks both which entries are left and
// their order.
std::vector<double> Locations(const std::vector<CUtilityStrain>& strains)
{
    std::vector<double> locations;
    for (const CUtilityStrain& s : strains)
        locations.push_back(s.GetLocation());
    return locations;
}
} // namespace

TEST(SpecificUtility, NewRecord)
{
    const CSpecificUtility u;
    EXPECT_EQ(u.GetName(), "Specific Utility #");
    EXPECT_EQ(u.GetSubUtilityName(), "Sub #");
    EXPECT_EQ(u.GetDisplacementLine(), 1);
    EXPECT_EQ(u.GetDisplacementPolyline(), 1);
    EXPECT_EQ(u.GetLineEnd(), 0);
    EXPECT_EQ(u.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_LINE);
    EXPECT_EQ(u.GetPipeLength(), 3.0);
    EXPECT_EQ(u.GetDimension(), 1);
    EXPECT_EQ(u.GetCriteria(), 1);
    EXPECT_EQ(u.GetUtilityType(), CUtility::JOINTED);
    EXPECT_EQ(u.GetLeverArm(), 0);
    EXPECT_TRUE(u.GetPolySegContinuousPullouts());
    EXPECT_TRUE(u.GetPolySegContinuousStrains());
    // The combined query is false even though the strain continuity flag above is true: a new
    // record takes its displacements from a line, not a polyline.
    EXPECT_FALSE(u.IsOnPolylineAndAreSegmentsContinousForStrains());
    EXPECT_EQ(u.GetReadVersion(), 15);
    // As a stage number, -1 stands for all stages together.
    EXPECT_FALSE(u.ResultsExist(-1));
    // Display flags start defined: shown, not labelled.
    EXPECT_TRUE(u.GetShow());
    EXPECT_FALSE(u.GetLabel());

    EXPECT_EQ(CUtility::GetUtilityTypeFromCStr("Jointed"), CUtility::JOINTED);
    // An unknown text is not reported as an error: the lowercase spelling and the empty text both
    // end up as CONTINUOUS.
    for (const char* text : {"Continuous", "jointed", ""})
        EXPECT_EQ(CUtility::GetUtilityTypeFromCStr(text), CUtility::CONTINUOUS) << text;
    EXPECT_EQ(CUtility::StringifyUtilityType(CUtility::CONTINUOUS), "Continuous");
}

TEST(SpecificUtility, JointCounts)
{
    struct Case
    {
        double end, pipe;
        int joints, withResults;
    };
    // The counts fit a joint at each pipe length strictly inside the line: 10 / 3 has joints at 3,
    // 6 and 9, while 9 / 3 has 3 and 6 because 9 is the end itself. The result counts fit joints
    // with a full pipe on both sides, so the joint at 9 of a line of 10 drops out. A pipe length
    // of zero must give zero joints, not a division by zero.
    for (const Case c : {Case{10, 3, 3, 2}, Case{9, 3, 2, 2}, Case{10, 0, 0, 0}, Case{0, 0, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.end << " / " << c.pipe);
        CSpecificUtility u;
        u.SetLineEnd(c.end);
        u.SetPipeLength(c.pipe);
        EXPECT_EQ(u.GetNumberOfJoints(), c.joints);
        EXPECT_EQ(u.GetNumberOfJointsWhereResultsExist(), c.withResults);
    }
}

TEST(SpecificUtility, StrainStoreEditing)
{
    struct Case
    {
        int first, last;
        std::vector<double> left;
    };
    // Positions count from 1 and the range includes both ends. A last of -1 deletes the first
    // position alone, so {2, -1} leaves 1, 3, 4, 5, while {2, 4} leaves 1 and 5. A last beyond the
    // store is cut to its end; a backward range, or a first past the end, deletes nothing.
    for (const Case& c : {Case{2, -1, {1, 3, 4, 5}}, Case{2, 4, {1, 5}}, Case{4, 2, {1, 2, 3, 4, 5}},
                          Case{4, 99, {1, 2, 3}}, Case{6, -1, {1, 2, 3, 4, 5}}})
    {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        CSpecificUtility u;
        // Location equals position here, so the remaining locations name the positions that
        // survived.
        for (int p = 1; p <= 5; ++p)
            u.SetUtilityStrain(1, p, StrainAt(p));
        EXPECT_TRUE(u.UtilityStrainExists(1, 5));
        EXPECT_FALSE(u.UtilityStrainExists(1, 0));
        EXPECT_FALSE(u.UtilityStrainExists(1, 6));
        u.DeleteUtilityStrain(1, c.first, c.last);
        EXPECT_EQ(Locations(u.GetUtilityStrains(1)), c.left);
        // The count for -1 adds up the stages, and only stage 1 was filled. Stage 0 exists merely
        // because stages are addressed by index, and must count as empty.
        EXPECT_EQ(u.NumUtilityStrains(-1), static_cast<int>(c.left.size()));
        EXPECT_EQ(u.NumUtilityStrains(0), 0);
    }
}

TEST(SpecificUtility, JointAndIterationDeletesRemoveTheirRange)
{
    // Stage 1 holds three iterations of joints at 10i + 1 .. 10i + 3; the deletes work on one
    // level each, on a specific utility and on a transect alike.
    struct Case
    {
        const char* what;
        bool iterations; // delete whole iterations, else joints of iteration 2
        int stage, first, last;
        std::vector<std::vector<double>> left;
    };
    // Expected content of the cases whose delete must change nothing.
    const std::vector<std::vector<double>> all{{11, 12, 13}, {21, 22, 23}, {31, 32, 33}};
    const Case cases[] = {
        {"one joint", false, 1, 2, -1, {{11, 12, 13}, {21, 23}, {31, 32, 33}}},
        {"joints to past the end", false, 1, 2, 9, {{11, 12, 13}, {21}, {31, 32, 33}}},
        {"joints backwards", false, 1, 3, 2, all},
        {"joints of a stage not stored", false, 4, 1, -1, all},
        {"one iteration", true, 1, 1, -1, {{21, 22, 23}, {31, 32, 33}}},
        {"iterations to the end", true, 1, 2, 3, {{11, 12, 13}}},
        {"iteration past the end", true, 1, 4, -1, all},
        {"iterations of a stage not stored", true, 2, 1, 3, all},
    };
    // Generic because the two owners are different types with the same accessor. It reads stage 1
    // only, the stage that was filled, and keeps an iteration without joints as an empty inner
    // list.
    auto joints = [](const auto& owner) {
        std::vector<std::vector<double>> locations;
        for (const auto& iteration : owner.GetPulloutAndRotationIterations(1))
        {
            locations.emplace_back();
            for (const CPulloutAndRotation& joint : iteration)
                locations.back().push_back(joint.GetLocation());
        }
        return locations;
    };
    for (const Case& c : cases)
    {
        CSpecificUtility specific;
        CUtilityTransect transect;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
            {
                CUtilityLocationInfo where;
                where.SetLocation(10 * i + j);
                const CPulloutAndRotation joint(where, 0, 0, 0, 0, 2);
                specific.SetPulloutAndRotation(1, i, j, joint);
                transect.SetPulloutAndRotation(1, i, j, joint);
            }
        if (c.iterations)
        {
            specific.DeletePulloutAndRotationIteration(c.stage, c.first, c.last);
            transect.DeletePulloutAndRotationIteration(c.stage, c.first, c.last);
        }
        else
        {
            // The fixed 2 is the iteration, so iterations 1 and 3 must come through every joint
            // delete intact.
            specific.DeletePulloutAndRotation(c.stage, 2, c.first, c.last);
            transect.DeletePulloutAndRotation(c.stage, 2, c.first, c.last);
        }
        EXPECT_EQ(joints(specific), c.left) << c.what;
        EXPECT_EQ(joints(transect), c.left) << c.what;
        // Stages 0 and 1 remain in each case: deletes do not shrink the outer list, and asking for
        // stage 4 must not make it grow.
        EXPECT_EQ(specific.GetPulloutAndRotations().size(), 2u) << c.what;
    }
}

TEST(SpecificUtility, DeleteResultsOfAStageClearsJointsAndStrains)
{
    // A continuous utility has strains and no joint stage at all.
    CSpecificUtility continuous;
    // Guards the case where deleting joints has to cope with a stage the joint store never held,
    // and still go on to the strains.
    continuous.SetUtilityType(CUtility::CONTINUOUS);
    continuous.SetUtilityStrain(2, 1, StrainAt(1));
    continuous.SetHorizontalMovementResult(2, 1, Tarvex::Data::GeoDispResult(1, 2, 3));
    continuous.DeleteResults(2);
    EXPECT_FALSE(continuous.UtilityStrainsExist(2));
    EXPECT_TRUE(continuous.HorizontalMovementResultsExist(2)); // movements have their own delete
    // Only after the movements are cleared too does the utility report no results, so ResultsExist
    // covers movements as well as strains.
    continuous.ClearMovementResults(-1);
    EXPECT_FALSE(continuous.ResultsExist(-1));

    CSpecificUtility jointed;
    jointed.SetPulloutAndRotation(0, 1, 1, CPulloutAndRotation());
    // Writing iteration 2 first leaves iteration 1 of this stage without joints, so the existence
    // check has to look past an empty iteration.
    jointed.SetPulloutAndRotation(1, 2, 1, CPulloutAndRotation());
    jointed.SetUtilityStrain(1, 1, StrainAt(1));
    EXPECT_FALSE(jointed.PulloutAndRotationsExist(2));
    EXPECT_TRUE(jointed.PulloutAndRotationsExist(-1));
    jointed.DeleteResults(1);
    // Deleting one stage empties it in place. Removing the entry would shift the index of later
    // stages. Only the delete with -1 below drops the stages themselves.
    EXPECT_EQ(jointed.GetPulloutAndRotations().size(), 2u);
    EXPECT_FALSE(jointed.PulloutAndRotationsExist(1));
    EXPECT_TRUE(jointed.PulloutAndRotationsExist(0));
    EXPECT_FALSE(jointed.UtilityStrainsExist(-1));
    jointed.DeleteResults(-1);
    EXPECT_TRUE(jointed.GetPulloutAndRotations().empty());
}

TEST(UtilityTransect, NewTransectAndGeometry)
{
    CUtilityTransect t;
    EXPECT_EQ(t.GetName(), "");
    EXPECT_EQ(t.GetReadVersion(), 0);
    // NaN marks an intersection that has not been set, since zero would be a valid coordinate.
    EXPECT_TRUE(std::isnan(t.GetPolyineIntersection().x));
    EXPECT_FALSE(t.UtilityStrainsExist(-1));
    EXPECT_FALSE(t.PulloutAndRotationsExist(-1));
    EXPECT_EQ(t.GetPulloutAndRotationVersion(0), 5);
    EXPECT_EQ(t.GetUtilityStrainVersion(0), 2);

    t.AddResult(0, Tarvex::Data::GeoDispResult(0, 0, 10));
    // A single point is a valid transect: its length is zero and it counts as horizontal.
    EXPECT_EQ(t.GetLength(0), 0.0);
    EXPECT_TRUE(t.IsHorizontal(0));
    // The level differs by 0.00005 from the first point and still passes as horizontal; the
    // 10.0002 added further down does not.
    t.AddResult(0, Tarvex::Data::GeoDispResult(3, 4, 10.00005));
    EXPECT_TRUE(t.IsHorizontal(0));
    // Plan length leaves the level out: the step (3, 4) gives exactly 5.
    EXPECT_DOUBLE_EQ(t.GetTransectPlanLength(0), 5.0);
    // Position 3 is one past the two stored points, so this set extends the list.
    t.SetHorizontalMovementResult(0, 3, Tarvex::Data::GeoDispResult(6, 8, 10.0002));
    EXPECT_FALSE(t.IsHorizontal(0));
    // Unlike the plan length, the interval is the full distance between the first two points,
    // including the level difference of 0.00005.
    EXPECT_DOUBLE_EQ(t.GetInterval(0), std::sqrt(25.0 + 0.00005 * 0.00005));
    EXPECT_EQ(t.NumberOfPoints(0), 3);
    EXPECT_EQ(t.GetY(0, 3), 8);

    // Stage 0 already holds three points and keeps them; the size of 2 applies to the stages that
    // the resize adds.
    t.ResizeHorizontalMovementResults(3, 2);
    EXPECT_EQ(t.NumHorizontalMovementResults(0), 3);
    EXPECT_EQ(t.NumHorizontalMovementResults(2), 2);
    // For a transect this delete takes the movements along, whereas a specific utility keeps them
    // in its own DeleteResults.
    t.DeleteResults(-1);
    EXPECT_TRUE(t.GetHorizontalMovementResults().empty());
}

TEST(GenericUtility, NewRecordChainagesAndCaptions)
{
    CGenericUtility u;
    EXPECT_EQ(u.GetName(), "Generic Utility #");
    EXPECT_EQ(u.GetPolyline(), 1);
    EXPECT_EQ(u.GetLength(), 10);
    EXPECT_EQ(u.GetInterval(), 10);
    EXPECT_EQ(u.GetDispPoints(), 11);
    EXPECT_EQ(u.NumTransects(), 0);
    EXPECT_EQ(u.GetReadVersion(), 8);
    EXPECT_EQ(u.GetPipeLength(), 3.0);

    u.SetInterval(2.5);
    // Chainage is (number - 1) times the interval, with transects counted from 1: number 3 lies at
    // 2 x 2.5 = 5. It needs no stored transects, as none has been added yet.
    EXPECT_EQ(u.GetTransectChainage(1), 0);
    EXPECT_EQ(u.GetTransectChainage(3), 5.0);
    for (int i = 0; i < 3; ++i)
        u.AddTransect(CUtilityTransect());

    Tarvex::Data::CUnit unit;
    // An assertion, because every millimetre caption below would be wrong if the unit were not
    // selected.
    ASSERT_TRUE(unit.SetCurSel(Tarvex::dimLength, 1)); // millimetres
    std::string text;
    // The first flag adds the word, the second the number with its colon. The chainage of 5 m is
    // converted to the unit and printed with two decimals.
    u.GetTransectDescription(text, 3, unit, true, true);
    EXPECT_EQ(text, "Transect 3: 5000.00 mm");
    u.GetTransectDescription(text, 3, unit, true, false);
    EXPECT_EQ(text, "Transect 5000.00 mm");
    u.GetTransectDescription(text, 2, Tarvex::Data::CUnit(), false, true);
    EXPECT_EQ(text, "2: 2.50 m");
    // The stale entry shows that the list is replaced, not appended to.
    std::vector<std::string> texts{"stale"};
    u.GetTransectsDescriptions(texts, Tarvex::Data::CUnit(), false, false);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.00 m", "2.50 m", "5.00 m"}));

    // The argument is a number of stages, here 0 and 1. Each transect gets as many points per
    // stage as the utility has displacement points, which is 11 by default.
    u.ResizeHorizontalMovementResults(2);
    EXPECT_EQ(u.GetTransect(2).NumHorizontalMovementResults(1), 11);
    EXPECT_TRUE(u.HorizontalMovementResultsExist(1));
    u.DeleteTransects();
    // The movements lived in the transects, so nothing is left once those are gone.
    EXPECT_FALSE(u.ResultsExist(-1));
}
