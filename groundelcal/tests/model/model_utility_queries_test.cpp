// The model's utility tables, checks of specific and generic utilities, their profiles and
// the transects of generic utilities.
#include "../support/model_fixtures.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

using namespace model_fixtures;
using Strings = std::vector<std::string>;
using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// Line 1: 100 m from (0, 0) with a result every 10 m, in the given direction (1 east, -1 west).
GroundelData ModelWithLine(double direction = 1.0)
{
    GroundelData m = ModelWithPolyline();
    // The fixture beneath brings polyline 1 and the dimension and criteria records a utility
    // refers to, so a plain utility on this line passes all its checks. With 100 m and a result
    // every 10 m the line has 11 locations, which is the default count in MoveNorth.
    m.SetDisplacementLine(1, Line({0, 0, 0}, {100 * direction, 0, 0}, 10));
    return m;
}

// Results of stage 0 at every location of the utility's line: dy = 0.001, dz = -x / 1000.
void MoveNorth(GroundelData& m, int utility, int locations = 11)
{
    // Locations are numbered from 1, so location i + 1 lies 10 * i metres along the line; location
    // 5 is at 40 m and settles by 0.04. The distance is measured along the line whichever way it
    // runs, so a line to the west gets the same settlements in the same order.
    CSpecificUtility& u = m.GetSpecificUtility(utility);
    for (int i = 0; i < locations; ++i)
    {
        GeoDispResult r;
        r.SetYdisplacement(0.001);
        r.SetZdisplacement(-10.0 * i / 1000);
        u.SetHorizontalMovementResult(0, i + 1, r);
    }
}

// Collects the texts of utility 1's failed checks and drops the yes or no answer. An empty list
// therefore stands for a utility that passed, and comparing the whole list also fixes the order of
// the checks.
Strings SpecificMessages(const GroundelData& m)
{
    Strings messages;
    m.ValidSpecificUtility(1, true, messages);
    return messages;
}

} // namespace

TEST(UtilityTables, StandardRecordsComeFirstAndAreNotEditable)
{
    GroundelData m;
    // This record takes number 1 before the standard ones are made. It does not survive as an
    // editable one: afterwards number 1 is the first standard pipe and the editable count is 0.
    m.SetUtilityDimension(1, CUtilityDimension());
    m.CreateStandardUtilityDimensions();
    // The second call must not add the table again; the count stays at 114 rather than doubling.
    m.CreateStandardUtilityDimensions();
    ASSERT_EQ(m.NumUtilityDimensions(), 114);
    EXPECT_EQ(m.NumStandardUtilityDimensions(), 114);
    EXPECT_EQ(m.NumEditableUtilityDimensions(), 0);
    EXPECT_EQ(m.GetUtilityDimension(1).GetName(), "Ductile Iron - BS En 969:2009 - DN 40");
    EXPECT_DOUBLE_EQ(m.GetUtilityDimension(1).GetDiameter(), 0.056);
    EXPECT_EQ(m.GetUtilityDimension(24 + 3).GetName(), "Cast Iron - BS78-1917, Class A- ND 5in");
    EXPECT_EQ(m.GetUtilityDimension(114).GetName(), "Ductile Iron - BS En 598:2007 - DN 2000");

    m.CreateStandardAcceptanceCriteria();
    ASSERT_EQ(m.NumAcceptanceCriteria(), 20);
    EXPECT_EQ(m.NumStandardAcceptanceCriteria(), 20);
    EXPECT_TRUE(m.GetAcceptanceCriteria(1).IsAllowableStrain_Compression_Used());
    EXPECT_FALSE(m.GetAcceptanceCriteria(15).IsAllowableStrain_Compression_Used());
    EXPECT_EQ(m.GetAcceptanceCriteria(15).GetName(), "Brick");
    EXPECT_DOUBLE_EQ(m.GetAcceptanceCriteria(5).GetPullout_Limit(), 0.0000343);
    // Number 21 is the first after the 20 standard records, so the record inserted there is the
    // only one counted as editable.
    m.InsertAcceptanceCriteria(21, 1);
    EXPECT_EQ(m.NumEditableAcceptanceCriteria(), 1);
}

TEST(SpecificUtilityQueries, CollectedChecksGoOnInTheirOrder)
{
    GroundelData m = ModelWithLine();
    CSpecificUtility u = UtilityOnLine(4);
    u.SetDimension(7);
    m.SetSpecificUtility(1, u);
    EXPECT_EQ(
        SpecificMessages(m),
        (Strings{
            "Specific Utility 1 refers to Displacement Line 4.  This Displacement Line has not been defined.",
            "Utility 1 refers to Utility Dimension 7.  This Utility Dimension deoes not exist."}));
    Strings untouched;
    // Without collecting, the answer is still false but the caller's list is not written to.
    EXPECT_FALSE(m.ValidSpecificUtility(1, false, untouched));
    EXPECT_TRUE(untouched.empty());

    // Each row breaks at most one rule, close to its limit. Start and end 0.5 mm apart count as
    // identical, while a start 2 mm past the end counts as reversed. The end may lie at 100 m but
    // not 1 mm beyond. A pipe of 5 mm counts as having no length, and a pipe longer than the
    // utility matters only when the utility is jointed.
    const struct
    {
        double start, end, pipe;
        CUtility::EUtilityType type;
        const char* message;
    } stretches[] = {
        {0, 100, 3, CUtility::JOINTED, ""},
        {0, 100.001, 3, CUtility::JOINTED,
         "Specific Utility 1's start or end points are beyond the extent of Line 1."},
        {50.0005, 50, 3, CUtility::CONTINUOUS,
         "The start and end distances of Specific Utility 1 along its Line are identical."},
        {50.002, 50, 3, CUtility::CONTINUOUS,
         "Specific Utility 1's start distance along its Line is greater than its end distance."},
        {0, 2, 3, CUtility::JOINTED, "Utility 1's pipe length is greater than its length."},
        {0, 2, 3, CUtility::CONTINUOUS, ""},
        {0, 2, 0.005, CUtility::JOINTED, "Utility 1's pipe segment length is zero."},
        {0, 2, -1, CUtility::JOINTED, "Utility 1's pipe segemnt length is negative"},
    };
    for (const auto& c : stretches)
    {
        // Replacing the whole utility clears what the previous row set, as well as the broken line
        // and dimension from above, so just the row's own fault can be reported.
        m.GetSpecificUtility(1) = UtilityOnLine(1, c.start, c.end);
        m.GetSpecificUtility(1).SetPipeLength(c.pipe);
        m.GetSpecificUtility(1).SetUtilityType(c.type);
        EXPECT_EQ(SpecificMessages(m), std::string(c.message).empty() ? Strings{} : Strings{c.message});
    }
    // The utility of the last row, with its pipe length of -1, is still in place and is the only
    // one, so no valid utility is found.
    EXPECT_FALSE(m.ValidSpecificUtilities());

    // The pipe length is still -1 here, yet the line is the only thing reported: a line that is
    // not calculated keeps the pipe check from being reached.
    m.GetDisplacementLine(1).SetCalculate(false);
    EXPECT_EQ(SpecificMessages(m),
              Strings{"Specific Utility 1 refers to Displacement Line 1.  You have specified that "
                      "displacements are not to be calculated for this Displacement Line."});
}

TEST(SpecificUtilityQueries, CriteriaChecksAndNumbersBelowOne)
{
    GroundelData m = ModelWithLine();
    m.SetSpecificUtility(1, UtilityOnLine(1));
    EXPECT_TRUE(m.ValidSpecificUtility(1));
    EXPECT_TRUE(m.ValidSpecificUtilities());

    // This is a reference into the model, so the setters below change the record that utility 1
    // already uses. One pass reports all three negative values instead of stopping at the first.
    CAcceptanceCriteria& c = m.GetAcceptanceCriteria(1);
    c.SetAllowableStrain_Compression(-1);
    c.SetAllowableStrain_Compression_Used(true);
    c.SetRotationFactor(-1);
    c.SetBendingFactorCompression(-1);
    const std::string head =
        "Utility 1 refers to Acceptance Criteria 1.  This Acceptance Criteria is negative for ";
    EXPECT_EQ(SpecificMessages(m),
              (Strings{head + "allowable strain in compression.", head + "rotation factor.",
                       head + "factor for flexural strain in compression."}));

    // The negative values stay in record 1, but the utility no longer refers to it, so only the
    // missing record is reported.
    m.GetSpecificUtility(1).SetCriteria(2);
    EXPECT_EQ(SpecificMessages(m),
              Strings{"Utility 1 refers to Acceptance Criteria 2.  This Acceptance Criteria "
                      "record does not exist."});
    // A number below 1 names no record either.
    m.GetSpecificUtility(1).SetCriteria(0);
    m.GetSpecificUtility(1).SetDimension(0);
    // One text is for the criteria and one for the dimension; a missing criteria record does not
    // hide a missing dimension.
    EXPECT_EQ(SpecificMessages(m).size(), 2u);
    EXPECT_FALSE(m.ValidSpecificUtility(1));
}

TEST(SpecificUtilityQueries, AUtilityOnADisplacementPolylineUsesThatPolylinesGeometry)
{
    GroundelData m = ModelWithLine();
    // Polyline 2 goes 10 m north and then 10 m east. The displacement polyline is number 1 but
    // follows number 2, while the fixture's own polyline 1 runs along the x axis, so mixing up the
    // two numbers would give points with y = 0.
    m.SetPolyline(2, Polyline({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}));
    Tarvex::Data::CDisplacementPolyline d;
    d.SetPolyline(2);
    m.SetDisplacementPolyline(1, d);
    m.SetSpecificUtility(1, UtilityOnPolyline(1, 5, 15));
    // GoogleTest evaluates the streamed text only when the expectation fails, so front() is not
    // called on the empty list of a valid utility.
    EXPECT_TRUE(m.ValidSpecificUtility(1)) << SpecificMessages(m).front();
    Vec3<double> start, end;
    ASSERT_TRUE(m.GetSpecificUtilityExtent(m.GetSpecificUtility(1), start, end));
    EXPECT_EQ(start, Vec3<double>(0, 5, 0));
    // The end at 15 m uses up the 10 m going north and leaves 5 m going east, which gives (5, 10).
    EXPECT_EQ(end, Vec3<double>(5, 10, 0));
    // The distance counts from the utility's start, not the polyline's: 5 + 7 = 12 m, which is 2 m
    // into the second segment.
    EXPECT_EQ(m.GetUtilityPointAtADistFromItsStart(1, 7), Vec3<double>(2, 10, 0));

    // The geometric polyline followed is incomplete, whatever polyline shares its number.
    m.SetPolyline(2, Polyline({{0, 0, 0}}));
    // The number in the text is that of the displacement polyline the utility refers to, although
    // the points counted are those of polyline 2.
    EXPECT_EQ(SpecificMessages(m).front(),
              "Specific Utility 1 refers to Polyline 1 which has fewer than 2 points.");
    m.GetDisplacementPolyline(1).SetPolyline(9);
    EXPECT_FALSE(m.ValidSpecificUtility(1));
    // With no polyline 9 to follow there is no start point, and the query answers with NaN
    // coordinates rather than with the origin, which could pass for a real position.
    EXPECT_TRUE(std::isnan(m.GetSpecificUtilityStart(1).x));
}

TEST(SpecificUtilityQueries, ProfilesAreClippedToTheUtilityAndSignedByItsDirection)
{
    for (const double direction : {1.0, -1.0})
    {
        GroundelData m = ModelWithLine(direction);
        m.SetSpecificUtility(1, UtilityOnLine(1, 20, 45));
        MoveNorth(m, 1);
        CTableD parallel, perpendicular, vertical;
        m.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(0, 1, parallel, perpendicular);
        // The utility runs from 20 to 45 m, so the results at 20, 30 and 40 m are kept and a point
        // is interpolated at the end, 45 m. Measured from the utility's start, these are 0, 10, 20
        // and 25.
        ASSERT_EQ(perpendicular.NumPoint(), 4); // 0 (the raw point at the start once), 10, 20, 25
        EXPECT_DOUBLE_EQ(perpendicular.GetX(3), 25);
        for (int i = 0; i < 4; ++i)
        {
            // Movement to the left of the utility is positive. Going east, north is on the left
            // and gives 0.001; going west it is on the right and gives -0.001.
            EXPECT_DOUBLE_EQ(perpendicular.GetY(i), 0.001 * direction);
            EXPECT_NEAR(parallel.GetY(i), 0.0, 1e-18);
        }
        m.GetVerticalDisplacementsWRTSpecificUtility(0, 1, vertical);
        // The end value lies halfway between the results at 40 m (-0.040) and 50 m (-0.050).
        EXPECT_NEAR(vertical.GetY(3), -0.045, 1e-12);
        EXPECT_EQ(vertical.NumPoint(), parallel.NumPoint());

        Vec2<double> max;
        ASSERT_TRUE(m.GetMaxVerticalDisplacementsWRTSpecificUtility(0, 1, max));
        // The largest vertical movement is chosen by magnitude, so the deepest settlement, at the
        // clipped end, wins although it is the lowest value.
        EXPECT_DOUBLE_EQ(max.x, 25);
        // The starting values lie outside what the profile can give, so the ones checked below
        // must have been written by the call.
        double along = 1, alongAt = -1, across = 0, acrossAt = -1;
        ASSERT_TRUE(
            m.GetMaxParallelAndPerpendicularDisplacementsWRTUtility(0, 1, along, alongAt, across, acrossAt));
        EXPECT_DOUBLE_EQ(acrossAt, 25); // the latest of equal magnitudes
        EXPECT_DOUBLE_EQ(across, 0.001 * direction);
    }

    // A stage without results cannot be clipped.
    GroundelData m = ModelWithLine();
    m.SetSpecificUtility(1, UtilityOnLine(1, 20, 45));
    CTableD table;
    EXPECT_THROW(m.GetVerticalDisplacementsWRTSpecificUtility(3, 1, table), Tarvex::Util::CRange<double>);
}

TEST(SpecificUtilityQueries, AProfileThatCannotBeClippedHoldsNoOlderPoints)
{
    // Stage 0 holds results, stage 3 none: each profile of stage 3 throws and leaves its tables
    // empty, not holding the profile of stage 0.
    GroundelData m = ModelWithLine();
    m.SetSpecificUtility(1, UtilityOnLine(1, 20, 45));
    MoveNorth(m, 1);
    // The three profiles fill one, two and six tables. Wrapping them in the same signature lets
    // one loop put each through the same steps, with t[0] filled by all of them.
    const std::function<void(int, std::array<CTableD, 6>&)> profiles[] = {
        [&m](int stage, std::array<CTableD, 6>& t)
        { m.GetVerticalDisplacementsWRTSpecificUtility(stage, 1, t[0]); },
        [&m](int stage, std::array<CTableD, 6>& t)
        { m.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(stage, 1, t[0], t[1]); },
        [&m](int stage, std::array<CTableD, 6>& t)
        { m.GetInitialAndDisplPositionsWRTUtility(stage, 1, t[0], t[1], t[2], t[3], t[4], t[5]); },
    };
    for (std::size_t p = 0; p < std::size(profiles); ++p)
    {
        // The same tables serve both calls, so points left over from stage 0 would show up after
        // the call for stage 3 has thrown. The count of 4 first makes sure there was something to
        // leave behind.
        std::array<CTableD, 6> tables;
        profiles[p](0, tables);
        ASSERT_EQ(tables[0].NumPoint(), 4) << p;
        EXPECT_THROW(profiles[p](3, tables), Tarvex::Util::CRange<double>) << p;
        // Tables that a profile does not use are empty from the start, so all six can be checked
        // whichever profile ran.
        for (const CTableD& t : tables)
        {
            EXPECT_EQ(t.NumPoint(), 0) << p;
        }
    }
}

TEST(SpecificUtilityQueries, PositionTablesAndReprojectionOntoASegment)
{
    GroundelData m = ModelWithLine();
    m.SetSpecificUtility(1, UtilityOnLine(1, 10, 30));
    MoveNorth(m, 1);
    CTableD x0, y0, z0, x1, y1, z1;
    // The tables ending in 0 hold the coordinates before the movement and those ending in 1 the
    // coordinates after it. The stretch from 10 to 30 m has results at 10, 20 and 30 m. The values
    // are positions in the model, not distances from the utility's start, so the last x is 30.
    m.GetInitialAndDisplPositionsWRTUtility(0, 1, x0, y0, z0, x1, y1, z1);
    ASSERT_EQ(x0.NumPoint(), 3);
    EXPECT_DOUBLE_EQ(x0.GetY(2), 30);
    EXPECT_DOUBLE_EQ(y1.GetY(1), 0.001);
    EXPECT_DOUBLE_EQ(z1.GetY(2), -0.03);

    // Re-projection only applies to utilities on polylines; the line case is left alone.
    CTableD parallel, perpendicular;
    m.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(0, 1, parallel, perpendicular);
    const CTableD before = parallel;
    m.ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline(1, parallel, perpendicular, -1,
                                                                             1, x0, y0, x1, y1);
    // The call must leave the line's table exactly as it was, so all its points are compared with
    // the copy taken before.
    EXPECT_EQ(parallel.Points(), before.Points());

    m.SetPolyline(2, Polyline({{0, 0, 0}, {0, 10, 0}}));
    Tarvex::Data::CDisplacementPolyline d;
    d.SetPolyline(2);
    m.SetDisplacementPolyline(1, d);
    // Only the utility changes here; the tables passed in still hold the positions from the line.
    // Their movement of 0.001 north was perpendicular to the eastward line, but it is parallel to
    // this northward segment, so the two values swap over while the distances in X stay.
    m.GetSpecificUtility(1) = UtilityOnPolyline(1, 0, 10);
    m.ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline(1, parallel, perpendicular, -1,
                                                                             1, x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(parallel.GetY(2), 0.001); // north, along the segment
    EXPECT_NEAR(perpendicular.GetY(2), 0.0, 1e-18);
    EXPECT_DOUBLE_EQ(parallel.GetX(2), before.GetX(2));
}

TEST(SpecificUtilityQueries, CrossingAnExcavationNamesTheStageItHappensIn)
{
    GroundelData m = ModelWithLine();
    m.SetSpecificUtility(1, UtilityOnLine(1));
    CCircularExcavation shaft;
    // The shaft reaches from x = 48 to 52 on the line itself, so the utility crosses it in a stage
    // where it is excavated. Stage 1 excavates nothing and stage 2 lists excavation 1, which is
    // why only the second of the two queries is true.
    shaft.SetCentre({50, 0});
    shaft.SetDiameter(4);
    m.SetCircularExcavation(1, shaft);
    m.InsertStage(1, 2);
    CStage second;
    second.SetCircularExcavations(Tarvex::Data::CBasicList("1"));
    m.SetStage(2, second);
    Strings messages;
    EXPECT_FALSE(m.UtilityCrossesExcavation(1, 1, messages));
    EXPECT_TRUE(m.UtilityCrossesExcavation(1, 2, messages));
    EXPECT_EQ(messages,
              Strings{"Utility 1 crosses at least one excavation in Stage 2. Its utility damage results in "
                      "that area should be treated with caution."});
    messages.clear();
    // This overload takes no stage and looks through them itself. The comparison stops just before
    // the stage number, so it does not settle which stage is named first.
    EXPECT_TRUE(m.UtilityCrossesExcavation(1, messages));
    EXPECT_EQ(messages.front().substr(0, 46), "Utility 1 crosses at least one excavation in S");
}

TEST(SpecificUtilityQueries, ResultsExistAndAreDeletedPerStage)
{
    GroundelData m = ModelWithLine();
    m.InsertStage(1, 2);
    m.SetSpecificUtility(1, UtilityOnLine(1));
    CSpecificUtility& u = m.GetSpecificUtility(1);
    u.SetUtilityStrain(1, 1, CUtilityStrain());
    u.SetUtilityStrain(2, 1, CUtilityStrain());
    // The arguments are stage and utility, and -1 stands for any of them.
    EXPECT_TRUE(m.SpecificUtilityStrainsExist(2, -1));
    EXPECT_TRUE(m.SpecificUtilityResultsExist(-1, 1, Tarvex::Data::CGraphicSettings::UDR_TotalStrain));
    EXPECT_FALSE(m.SpecificUtilityResultsExist(-1, 1, Tarvex::Data::CGraphicSettings::UDR_Pullout));
    // The third argument here is the kind of line the utility lies on. The only utility is on a
    // displacement line, so nothing is found for polylines although strains exist.
    EXPECT_FALSE(m.SpecificUtilityResultsExist(-1, -1, CSpecificUtility::DISPLACEMENT_POLYLINE));
    EXPECT_EQ(m.NumSpecificUtilityStrains(-1, -1), 2);
    m.DeleteSpecificPulloutAndRotations(2);
    // Deleting one stage empties its entry but keeps the place, so stages 0 to 2 still have three
    // entries and stage numbers still match. Only a stage of -1, as below, drops the entries
    // altogether. Strains are deleted along with the results in the method's name.
    EXPECT_EQ(m.GetSpecificUtility(1).GetUtilityStrains().size(), 3u);
    EXPECT_EQ(m.NumSpecificUtilityStrains(-1, -1), 1);
    m.DeleteSpecificPulloutAndRotations(-1);
    EXPECT_TRUE(m.GetSpecificUtility(1).GetUtilityStrains().empty());
}

TEST(GenericUtilityQueries, CollectedChecksInTheirOrder)
{
    GroundelData m = ModelWithPolyline();
    // The interval is -1 and the transects are 4 m long, so the pipe of 5 m is too long as well.
    // Criteria 3 does not exist, which makes three faults to be reported in one pass.
    CGenericUtility u = GenericUtilityOn(1, -1, 4, 1);
    u.SetUtilityType(CUtility::JOINTED);
    u.SetPipeLength(5);
    u.SetCriteria(3);
    m.SetGenericUtility(1, u);
    Strings messages;
    EXPECT_FALSE(m.ValidGenericUtility(1, true, messages));
    EXPECT_EQ(
        messages,
        (Strings{
            "Transect interval of Generic Utility 1 is negative",
            "Generic Utility 1's pipe length is greater than its polyline's transect length.",
            "Generic Utility 1 refers to Acceptance Criteria 3.  This Acceptance Criteria record does not "
            "exist."}));
    // The other faults remain, but without its polyline the utility is not checked any further and
    // only the missing polyline is reported.
    m.GetGenericUtility(1).SetPolyline(4);
    messages.clear();
    EXPECT_FALSE(m.ValidGenericUtility(1, false, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(m.ValidGenericUtility(1, true, messages));
    EXPECT_EQ(messages,
              Strings{"Generic Utility 1 refers to Polyline 4. This polyline has not been defined."});
    m.SetGenericUtility(2, GenericUtilityOn(1));
    // Utility 1 still refers to the undefined polyline 4, so one valid utility is enough for a
    // true answer; it does not mean that all are valid.
    EXPECT_TRUE(m.ValidGenericUtilities());
}

TEST(GenericUtilityQueries, TransectsAndTheirPoints)
{
    // On the 10 m polyline an interval of 2.5 gives stations at 0, 2.5, 5, 7.5 and 10, and an
    // interval of 3 gives 0, 3, 6 and 9. The last transects are therefore at x = 10 and x = 9.
    for (const auto& [interval, count] : {std::pair{2.5, 5}, std::pair{3.0, 4}})
    {
        GroundelData m = ModelWithPolyline();
        m.SetGenericUtility(1, GenericUtilityOn(1, interval));
        m.SetupTransects();
        EXPECT_EQ(m.GetGenericUtility(1).NumTransects(), count);
        EXPECT_EQ(m.NumGenericUtilityTransects(-1), count);
        Vec3<double> start, end;
        ASSERT_TRUE(m.GetGenericUtilityTransectStartAndEnd(1, count, start, end));
        EXPECT_EQ(start, Vec3<double>(interval * (count - 1), -2, 0));
        EXPECT_EQ(end, Vec3<double>(interval * (count - 1), 2, 0));
        // Not count + 1: for the interval of 3 that number still has ends, at the polyline's end,
        // so the first number without an answer in both cases is count + 2.
        EXPECT_FALSE(m.GetGenericUtilityTransectStartAndEnd(1, count + 2, start, end));
    }

    GroundelData m = ModelWithPolyline();
    m.InsertStage(1, 1);
    m.SetGenericUtility(1, GenericUtilityOn(1, 5, 4, 5));
    // The extra stage is inserted before the layout, which then gives stages 0 and 1 each their
    // own points. Five points on 4 m are 1 m apart from y = -2, so the third lies on the polyline.
    m.ResizeResultsAndSetupTransects();
    const CUtilityTransect& t = m.GetGenericUtility(1).GetTransect(2);
    for (int s = 0; s < 2; ++s)
    {
        ASSERT_EQ(t.NumberOfPoints(s), 5);
        EXPECT_EQ(t.GetPoint(s, 1), Vec3<double>(5, -2, 0));
        EXPECT_EQ(t.GetPoint(s, 3), t.GetPolyineIntersection());
    }
    // The arguments are stage, utility, transect and distance; 1 m from the start at y = -2 gives
    // y = -1.
    EXPECT_EQ(m.GetUtilityTransectPointAtADistFromItsStart(0, 1, 2, 1), Vec3<double>(5, -1, 0));

    // Deleting the results of one stage keeps the transects and the other stage.
    m.DeleteGenericUtilityMovementResults(1);
    EXPECT_EQ(m.GetGenericUtility(1).NumTransects(), 3);
    EXPECT_EQ(m.GetGenericUtility(1).GetTransect(1).NumberOfPoints(0), 5);
    EXPECT_EQ(m.GetGenericUtility(1).GetTransect(1).NumberOfPoints(1), 0);
}

TEST(GenericUtilityQueries, TransectEndsReachThePolylinesEnd)
{
    // A polyline that is not a whole number of intervals long has one transect end more than
    // the stations laid, at its last vertex; beyond that there is none.
    const struct
    {
        double polylineLength, interval;
        int transect;
        bool found;
        double x;
    } cases[] = {
        {10, 3, 4, true, 9},    {10, 3, 5, true, 10},  {10, 3, 6, false, 0},  {10, 2.5, 5, true, 10},
        {10, 2.5, 6, false, 0}, {25, 10, 3, true, 20}, {25, 10, 4, true, 25}, {25, 10, 5, false, 0},
        {10, 0, 1, false, 0},   {10, 3, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        GroundelData m;
        // The vertex halfway makes the polyline two segments, so the stations in the second half
        // are found only if distances carry on across the vertex.
        m.SetPolyline(1, Polyline({{0, 0, 0}, {c.polylineLength / 2, 0, 0}, {c.polylineLength, 0, 0}}));
        m.SetGenericUtility(1, GenericUtilityOn(1, c.interval));
        Vec3<double> start(-1, -1, -1), end(-1, -1, -1);
        // No transects have been laid out in this model, so the ends come from the polyline and
        // the interval alone. Number 0 and an interval of 0 are answered with false.
        ASSERT_EQ(m.GetGenericUtilityTransectStartAndEnd(1, c.transect, start, end), c.found)
            << c.polylineLength << " / " << c.interval << ", transect " << c.transect;
        if (c.found)
        {
            EXPECT_EQ(start, Vec3<double>(c.x, -2, 0)) << c.polylineLength << " / " << c.interval;
            EXPECT_EQ(end, Vec3<double>(c.x, 2, 0)) << c.polylineLength << " / " << c.interval;
        }
    }
}

TEST(GenericUtilityQueries, CrossingAnExcavationIsReportedPerTransectInItsStage)
{
    // Transects at x = 0, 2.5, 5, 7.5 and 10, each from y = -2 to 2; a shaft at x = 5 dug in
    // stage 2, not in stage 1.
    GroundelData m = ModelWithPolyline();
    m.SetGenericUtility(1, GenericUtilityOn(1, 2.5, 4, 5));
    CCircularExcavation shaft;
    // The shaft covers x from 4.5 to 5.5 and y from 0.5 to 1.5. It lies off the polyline but on
    // transect 3, and the neighbouring transects, 2.5 m to either side, stay clear of it.
    shaft.SetCentre({5, 1});
    shaft.SetDiameter(1);
    m.SetCircularExcavation(1, shaft);
    m.InsertStage(1, 2);
    CStage dig;
    dig.SetCircularExcavations(Tarvex::Data::CBasicList("1"));
    m.SetStage(2, dig);
    m.ResizeResultsAndSetupTransects();
    Strings messages;
    EXPECT_FALSE(m.GenericUtilityCrossesExcavation(1, 1, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(m.GenericUtilityCrossesExcavation(2, 1, messages));
    EXPECT_EQ(messages, Strings{"Transect 3 of Generic Utility 1 crosses at least one excavation in Stage 2. "
                                "Its utility damage results in that area should be treated with caution."});
    // A utility whose polyline does not exist is not tested.
    m.GetGenericUtility(1).SetPolyline(2);
    messages.clear();
    EXPECT_FALSE(m.GenericUtilityCrossesExcavation(2, 1, messages));
    EXPECT_TRUE(messages.empty());
}

TEST(GenericUtilityQueries, OnePointTransectsGiveFiniteValues)
{
    GroundelData m = ModelWithPolyline();
    m.SetGenericUtility(1, GenericUtilityOn(1, 5, 4, 1));
    m.PopulateGenericUtilityTransectsAndTheirPoints(1);
    const CUtilityTransect& t = m.GetGenericUtility(1).GetTransect(1);
    ASSERT_EQ(t.NumberOfPoints(0), 1);
    // A single point is put where the transect meets the polyline, not at the transect's start at
    // y = -2. It gives no length or direction to work with, so the distance and both movements
    // have to come out as 0 and not as NaN.
    EXPECT_EQ(t.GetPoint(0, 1), Vec3<double>(0, 0, 0));
    CTableD parallel, perpendicular, vertical;
    m.GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(0, 1, 1, parallel, perpendicular);
    ASSERT_EQ(parallel.NumPoint(), 1);
    EXPECT_EQ(parallel.GetX(0), 0.0);
    EXPECT_EQ(parallel.GetY(0), 0.0);
    EXPECT_EQ(perpendicular.GetY(0), 0.0);
    ASSERT_TRUE(m.GetMaxVerticalDisplacementProfileOfGenericUtility(0, 1, vertical));
    // The profile has one row for each transect, here those at x = 0, 5 and 10.
    EXPECT_EQ(vertical.NumPoint(), 3);
    EXPECT_FALSE(std::isnan(vertical.GetX(0)));
}

TEST(GenericUtilityQueries, TransectProfilesAndTheirMaxima)
{
    GroundelData m = ModelWithPolyline();
    m.SetGenericUtility(1, GenericUtilityOn(1, 10, 4, 5));
    m.PopulateGenericUtilityTransectsAndTheirPoints(1);
    CUtilityTransect& t = m.GetGenericUtility(1).GetTransect(2);
    const double dz[] = {-0.001, -0.003, 0.003, -0.002, 0.0};
    for (int p = 1; p <= 5; ++p)
    {
        // For utilities the vertical movement is read from the horizontal result's z component;
        // there is no separate vertical result to fill as there is for buildings.
        t.GetHorizontalMovementResult(0, p).SetZdisplacement(dz[p - 1]);
        t.GetHorizontalMovementResult(0, p).SetXdisplacement(
            0.002); // along the polyline: across the transect
    }
    CTableD parallel, perpendicular;
    m.GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(0, 1, 2, parallel, perpendicular);
    ASSERT_EQ(parallel.NumPoint(), 5);
    EXPECT_DOUBLE_EQ(parallel.GetX(4), 4.0);
    EXPECT_NEAR(parallel.GetY(0), 0.0, 1e-18);
    // The transect runs north (right to left of the polyline); east is to its right.
    EXPECT_DOUBLE_EQ(perpendicular.GetY(0), -0.002);

    CTableD vertical;
    ASSERT_TRUE(m.GetMaxVerticalDisplacementProfileOfGenericUtility(0, 1, vertical));
    ASSERT_EQ(vertical.NumPoint(), 2);
    // Points 2 and 3 both have a magnitude of 0.003. The first one is kept, with its sign, so X is
    // 1 m along the transect. X is not the position on the polyline; the row tells which transect
    // it is. Profiles of specific utilities keep the last of equal values instead.
    EXPECT_EQ(vertical.GetX(1), 1.0); // the first of equal magnitudes
    EXPECT_EQ(vertical.GetY(1), -0.003);
    EXPECT_EQ(vertical.GetY(0), 0.0);
    m.GetMaxParallelAndPerpendicularDisplacementProfileOfGenericUtility(0, 1, parallel, perpendicular);
    EXPECT_EQ(perpendicular.GetY(1), -0.002);
    // All five points moved by the same amount, so the first one, at distance 0, is the one
    // reported.
    EXPECT_EQ(perpendicular.GetX(1), 0.0);

    GroundelData none = ModelWithPolyline();
    none.SetGenericUtility(1, GenericUtilityOn(1));
    // No transects have been laid out, which still counts as an answer. The table held two rows
    // from the call above, so it must also have been cleared.
    EXPECT_TRUE(none.GetMaxVerticalDisplacementProfileOfGenericUtility(0, 1, vertical));
    EXPECT_EQ(vertical.NumPoint(), 0);
}

// On a polyline each result takes the direction of the segment it lies in; a result on a vertex
// (or within 2 mm past it) still takes the segment that ends there.
TEST(SpecificUtilityQueries, AResultOnAPolylineVertexTakesTheSegmentEndingThere)
{
    GroundelData m = ModelWithLine();
    m.SetPolyline(2, Polyline({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}));
    Tarvex::Data::CDisplacementPolyline d;
    d.SetPolyline(2);
    d.SetIntervalsAlongLine(4); // results at 0, 5, 10 (the vertex), 15 and 20
    m.SetDisplacementPolyline(1, d);
    m.SetSpecificUtility(1, UtilityOnPolyline(1, 0, 20));
    CSpecificUtility& u = m.GetSpecificUtility(1);
    for (int i = 1; i <= 5; ++i)
    {
        GeoDispResult r;
        r.SetXdisplacement(0.001); // east
        r.SetYdisplacement(0.002); // north
        u.SetHorizontalMovementResult(0, i, r);
    }
    CTableD parallel, perpendicular;
    m.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(0, 1, parallel, perpendicular);
    // The utility covers the whole polyline, so clipping adds no points, and the result on the
    // vertex appears once rather than once for each segment.
    ASSERT_EQ(parallel.NumPoint(), 5);
    // Northwards (segment 1) the north movement runs along and the east one to the right;
    // eastwards (segment 2) the east movement runs along and the north one to the left.
    const double along[] = {0.002, 0.002, 0.002, 0.001, 0.001};
    const double across[] = {-0.001, -0.001, -0.001, 0.002, 0.002};
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_DOUBLE_EQ(parallel.GetX(j), 5.0 * j);
        // The third value is the one that matters: if the vertex took the segment that starts
        // there, it would be 0.001 along and 0.002 across instead of 0.002 and -0.001.
        EXPECT_NEAR(parallel.GetY(j), along[j], 1e-15) << j;
        EXPECT_NEAR(perpendicular.GetY(j), across[j], 1e-15) << j;
    }
}
