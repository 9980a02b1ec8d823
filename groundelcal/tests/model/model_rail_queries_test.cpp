// The model's checks of rail tracks, the placing of their assessment points and their results.
#include "groundelcal/model/GroundelData.h"
#include "../support/model_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_fixtures;
using Strings = std::vector<std::string>;

namespace
{

// Two polylines, the first 10 m due east; one rail criteria record with its defaults.
GroundelData RailModel(const CRailTrack& track)
{
    // Only polylines 1 and 2 exist here, so a track that names polyline 3 has a broken reference.
    GroundelData m = ModelWithPolyline();
    m.SetPolyline(2, Polyline({{0, 0, 0}, {0, 5, 0}}));
    m.SetRailTrack(1, track);
    return m;
}

// Runs the check with collecting switched on and hands back only the texts. The verdict itself is
// dropped, so a test that needs it calls ValidRailTrack directly.
Strings Messages(const GroundelData& m, bool checkCriteria = true)
{
    Strings messages;
    m.ValidRailTrack(1, true, messages, checkCriteria);
    return messages;
}

} // namespace

TEST(RailTrackQueries, ChecksOfPolylineAndStretch)
{
    // Each row breaks a single rule, so exactly one message is expected. In the second row 5 and
    // 5.0005 count as identical, which means the comparison has a tolerance of at least 0.0005. In
    // the last row 12 lies past the 10 m end of polyline 1.
    const struct
    {
        int polyline;
        double start, end;
        const char* message;
    } cases[] = {
        {3, 0, 10, "Rail Track 1 refers to Polyline 3. This polyline has not been defined."},
        {1, 5, 5.0005, "The start and end distances of Rail Track 1 along its Polyline are identical."},
        {1, 6, 5, "Rail Track 1's start distance along its Polyline is greater than its end distance."},
        {1, 0, 12, "Rail Track 1's start or end points are beyond the extent of Polyline 1."},
    };
    for (const auto& c : cases)
    {
        const GroundelData m = RailModel(TrackOn(c.polyline, c.start, c.end));
        EXPECT_EQ(Messages(m), Strings{c.message});
        EXPECT_FALSE(m.ValidRailTrack(1, true));
        // With collecting off, the failure shows in the return value alone and the caller's list
        // is not touched.
        Strings untouched;
        EXPECT_FALSE(m.ValidRailTrack(1, false, untouched, true));
        EXPECT_TRUE(untouched.empty());
    }
    // Both limits are inclusive: a stretch from 0 to 10 may use the full length of the line.
    EXPECT_TRUE(RailModel(TrackOn(1, 0, 10)).ValidRailTrack(1, true));
}

TEST(RailTrackQueries, ChecksOfTheCriteriaRecord)
{
    // Both references are broken at once, polyline 3 and criteria 2, to show that the first fault
    // does not hide the second.
    CRailTrack track = TrackOn(3);
    track.SetCriteria(2);
    GroundelData m = RailModel(track);
    // Collected, the checks go on past the polyline; a missing record ends them.
    EXPECT_EQ(Messages(m),
              (Strings{"Rail Track 1 refers to Polyline 3. This polyline has not been defined.",
                       "Rail Track 1 refers to Acceptance Criteria 2.  This Acceptance Criteria record "
                       "does not exist."}));
    // With the criteria check turned off, only the polyline message is left.
    EXPECT_EQ(Messages(m, false).size(), 1u);

    m.GetRailTrack(1).SetPolyline(1);
    m.GetRailTrack(1).SetCriteria(1);
    CRailAcceptanceCriteria& c = m.GetRailAcceptanceCriteria(1);
    // Three values are negative but two are reported: the short twist limit is switched off, and a
    // value that is not in use is not checked.
    c.SetThresholdValue(CRailAcceptanceCriteria::CANT, -0.01);
    c.SetLimitValue(CRailAcceptanceCriteria::TWIST_SHORT, -1);
    c.SetLimitUsed(CRailAcceptanceCriteria::TWIST_SHORT, false);
    c.SetLimitValue(CRailAcceptanceCriteria::TWIST_LONG, -1);
    EXPECT_EQ(Messages(m),
              (Strings{"Rail Track 1 refers to Acceptance Criteria 1.  This Acceptance Criteria is "
                       "negative for Cant threshold.",
                       "Rail Track 1 refers to Acceptance Criteria 1.  This Acceptance Criteria is "
                       "negative for Twist (long base) limit."}));
    // The same negative criteria do not fail the track in this shorter call.
    EXPECT_TRUE(m.ValidRailTrack(1, false));
}

TEST(RailTrackQueries, AssessmentPointsAndTheirRailPoints)
{
    CRailTrack track = TrackOn(1, 0, 10);
    // Points fall at 0, 3, 6 and 9. The next would be at 12, past the end at 10, and the end
    // itself gets no extra point.
    track.SetAssessmentInterval(3);
    // The rails lie half the width to each side, at +0.75 and -0.75.
    track.SetWidth(1.5);
    GroundelData m = RailModel(track);
    std::vector<CRailTrack::SRailResult> points;
    m.GetRailTrackResultsPositions(1, points);
    ASSERT_EQ(points.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        const CRailTrack::SRailResult& r = points[static_cast<std::size_t>(k)];
        EXPECT_DOUBLE_EQ(r.m_dChainage, 3.0 * k);
        EXPECT_TRUE(r.m_bCantValid);
        // The short base reaches 1.75 m to each side of its point. At 3 it spans 1.25 to 4.75 and
        // at 6 it spans 4.25 to 7.75, but at 0 and at 9 it would run off the stretch, to -1.75 and
        // 10.75.
        EXPECT_EQ(r.m_bTwistValid[0], k == 1 || k == 2) << k;
        // None of the four points has room for the long base within these 10 m.
        EXPECT_FALSE(r.m_bTwistValid[1]);
        // Positive offsets lie to the left of the polyline (+y here).
        EXPECT_EQ(r.m_CantPoints[0].GetPoint(), Vec3<double>(3.0 * k, 0.75, 0));
        EXPECT_EQ(r.m_CantPoints[1].GetPoint(), Vec3<double>(3.0 * k, -0.75, 0));
    }
    // The first index picks the base, the second its rear or front end, and the third the left or
    // right rail, in the same order as the cant points.
    EXPECT_EQ(points[1].m_TwistPoints[0][0][1].GetPoint(), Vec3<double>(1.25, -0.75, 0));
    EXPECT_EQ(points[1].m_TwistPoints[0][1][0].GetPoint(), Vec3<double>(4.75, 0.75, 0));

    CRailAcceptanceCriteria& c = m.GetRailAcceptanceCriteria(1);
    // A quantity is left out only once both its threshold and its limit are off. The points stay,
    // with their cant entries at the default value.
    c.SetThresholdUsed(CRailAcceptanceCriteria::CANT, false);
    c.SetLimitUsed(CRailAcceptanceCriteria::CANT, false);
    m.GetRailTrackResultsPositions(1, points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FALSE(points[0].m_bCantValid);
    EXPECT_EQ(points[0].m_CantPoints[0], Tarvex::Data::GeoDispResult());

    // An unknown criteria record empties the list, so the four points from the previous call do
    // not linger.
    m.GetRailTrack(1).SetCriteria(5);
    m.GetRailTrackResultsPositions(1, points);
    EXPECT_TRUE(points.empty());
}

TEST(RailTrackQueries, TracksAcrossAnExcavationAreReportedOncePerCalculation)
{
    CRailTrack track = TrackOn(1, 0, 10);
    track.SetAssessmentInterval(1);
    GroundelData m = RailModel(track);
    CPolygonalExcavation pit;
    // The pit covers x from 8 to 12 across the line y = 0, so the last 2 m of the track run into
    // it.
    const Vec2<double> corners[] = {{8, -1}, {8, 1}, {12, 1}, {12, -1}};
    for (int i = 1; i <= 4; ++i)
    {
        // Corners are numbered from 1 in the model but from 0 in the array.
        pit.SetCoord(i, corners[i - 1]);
        pit.SetBaseLevel(i, -5);
    }
    m.SetPolygonalExcavation(1, pit);
    Strings messages;
    EXPECT_TRUE(m.RailTrackCrossesExcavation(1, messages));
    const std::string tail = " but crosses at least one excavation.";
    // There is one message for each kind of calculation, however many of the assessment points at
    // 1 m spacing fall inside the pit.
    EXPECT_EQ(messages, (Strings{"Rail Track 1 requires calculations for Cant" + tail,
                                 "Rail Track 1 requires calculations for Twist (short base)" + tail,
                                 "Rail Track 1 requires calculations for Twist (long base)" + tail}));
}

TEST(RailTrackQueries, GeometryAndResultCounts)
{
    GroundelData m = RailModel(TrackOn(1, 2, 8));
    m.SetRailTrack(2, TrackOn(1, 2, 8));
    EXPECT_EQ(m.GetRailTrackStart(1), Vec3<double>(2, 0, 0));
    EXPECT_EQ(m.GetRailTrackEnd(1), Vec3<double>(8, 0, 0));
    Vec3<double> min, max;
    ASSERT_TRUE(m.GetRailTrackExtent(1, min, max));
    EXPECT_EQ(min, Vec3<double>(2, 0, 0));
    EXPECT_EQ(max, Vec3<double>(8, 0, 0));
    // Polyline 9 does not exist. The extent then reports failure, the start comes back as NaN, and
    // the highest polyline is still 9 because it is taken from the references.
    m.GetRailTrack(2).SetPolyline(9);
    EXPECT_FALSE(m.GetRailTrackExtent(2, min, max));
    EXPECT_TRUE(std::isnan(m.GetRailTrackStart(2).x));
    EXPECT_EQ(m.RailTrackHighestPolyline(), 9);

    m.InsertStage(1, 2); // three stage slots
    // Two tracks with three stages of four results each give the 24 counted below, where -1 stands
    // for no restriction.
    for (CRailTrack& t : m.GetRailTracks())
        for (int s = 0; s < 3; ++s)
            t.SetResults(s, std::vector<CRailTrack::SRailResult>(4));
    EXPECT_EQ(m.NumRailTrackResults(-1, -1), 24);
    EXPECT_EQ(m.NumRailTrackResults(1, 2), 4);
    EXPECT_TRUE(m.RailDamageResultsExist(2, 1));
    // Results remain after this call; it takes the call with -1 to clear the rest.
    m.DeleteRailResults(2);
    EXPECT_FALSE(m.RailDamageResultsExist(2, -1));
    EXPECT_TRUE(m.RailResultsExist(-1));
    m.DeleteRailResults(-1);
    EXPECT_FALSE(m.RailResultsExist(-1));
}
