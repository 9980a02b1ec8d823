// Rail-track damage: cant changes and twists from the settlements of the rail points.

#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using Tarvex::Damage::AssessRailPoints;
using Tarvex::Damage::AssessRailTrack;
using Point = CRailTrack::SRailResult;

namespace
{

// Settlements: rails 1 and 2 at the point, then [base][A/B][rail].
Point MakePoint(double c1, double c2, const double twist[2][2][2], bool cant = true, bool shortBase = true,
                bool longBase = true)
{
    Point p;
    // A clear flag does not stop the settlements below from being filled in, so a result that
    // stays unchanged comes from the flag and not from missing input.
    p.m_bCantValid = cant;
    p.m_bTwistValid[0] = shortBase;
    p.m_bTwistValid[1] = longBase;
    p.m_CantPoints[0].SetZdisplacement(c1);
    p.m_CantPoints[1].SetZdisplacement(c2);
    for (int b = 0; b < 2; ++b)
        for (int e = 0; e < 2; ++e)
            for (int r = 0; r < 2; ++r)
                p.m_TwistPoints[b][e][r].SetZdisplacement(twist[b][e][r]);
    return p;
}

} // namespace

TEST(DamageRail, CantAndTwistsByHand)
{
    // Rail 1 settles 0.012 more than rail 2 at A only on the short base; at both ends on the
    // long base.
    const double twist[2][2][2] = {{{0.020, 0.008}, {0.005, 0.005}}, {{0.030, 0.018}, {0.022, 0.010}}};
    // The two points share their twist settlements and differ only in cant: 0.01 - 0.01 gives 0,
    // and 0.015 - 0.01 gives 0.005.
    std::vector<Point> points{MakePoint(0.01, 0.01, twist), MakePoint(0.015, 0.01, twist)};
    AssessRailPoints(points, 3.5, 10.0, {});
    EXPECT_DOUBLE_EQ(points[0].m_dCant, 0.0);
    EXPECT_NEAR(points[1].m_dCant, 0.005, 1e-15);
    // Each end's cant is rail 1 minus rail 2: 0.020 - 0.008 at A and 0.005 - 0.005 at B.
    EXPECT_NEAR(points[0].m_dTwistCant[0][0], 0.012, 1e-15);
    EXPECT_NEAR(points[0].m_dTwistCant[0][1], 0.0, 1e-15);
    // Twist is the change of cant from A to B over the base length: (0.012 - 0) / 3.5 on the short
    // base. On the long base both ends cant by 0.012, so the difference cancels.
    EXPECT_NEAR(points[0].m_dTwist[0], 0.012 / 3.5, 1e-15);
    EXPECT_NEAR(points[0].m_dTwist[1], 0.0, 1e-15);
}

TEST(DamageRail, ClearFlagsAndCancelKeepValues)
{
    const double twist[2][2][2] = {{{0.02, 0.0}, {0.0, 0.0}}, {{0.02, 0.0}, {0.0, 0.0}}};
    Point p = MakePoint(0.01, 0.0, twist, false, false, false);
    // These marker values match nothing the settlements could give, so finding them afterwards
    // proves that no result was written, not even a zero.
    p.m_dCant = 7.0;
    p.m_dTwist[0] = 8.0;
    p.m_dTwist[1] = 9.0;
    std::vector<Point> points{p};
    AssessRailPoints(points, 3.5, 10.0, {});
    EXPECT_EQ(points[0].m_dCant, 7.0);
    EXPECT_EQ(points[0].m_dTwist[0], 8.0);
    EXPECT_EQ(points[0].m_dTwist[1], 9.0);

    std::vector<Point> cancelled{MakePoint(0.01, 0.0, twist)};
    // The callback cancels from its first call. All flags are set here, so an assessed point would
    // have shown a cant of 0.01.
    AssessRailPoints(cancelled, 3.5, 10.0, [] { return true; });
    EXPECT_EQ(cancelled[0].m_dCant, 0.0);
}

TEST(DamageRail, TrackCriteriaNumberOutsideTheListSkipsTheTrack)
{
    GroundelData model;
    // Leaves the criteria pushed below as the sole entry, which makes 1 the one valid number and 2
    // just past the end.
    model.GetRailAcceptanceCriteria().clear();
    CRailAcceptanceCriteria criteria;
    criteria.SetBase(CRailAcceptanceCriteria::TWIST_SHORT, 2.0);
    model.GetRailAcceptanceCriteria().push_back(criteria);
    CRailTrack track;
    const double twist[2][2][2] = {{{0.02, 0.0}, {0.0, 0.0}}, {{0.0, 0.0}, {0.0, 0.0}}};
    track.SetResults(0, {});
    track.SetResults(1, {MakePoint(0.004, 0.0, twist)});
    model.GetRailTracks().push_back(track);

    for (int bad : {0, -1, 2})
    {
        model.GetRailTrack(1).SetCriteria(bad);
        EXPECT_FALSE(AssessRailTrack(model, 1, 1, {})) << bad;
        EXPECT_EQ(model.GetRailTrack(1).GetResults()[1][0].m_dCant, 0.0) << bad;
    }
    // Only the criteria number changes from the rejected calls, so the results now come from that
    // alone.
    model.GetRailTrack(1).SetCriteria(1);
    EXPECT_TRUE(AssessRailTrack(model, 1, 1, {}));
    EXPECT_NEAR(model.GetRailTrack(1).GetResults()[1][0].m_dCant, 0.004, 1e-15);
    // The short base of 2.0 comes from the criteria: (0.02 - 0) / 2.0 = 0.01.
    EXPECT_NEAR(model.GetRailTrack(1).GetResults()[1][0].m_dTwist[0], 0.01, 1e-15);
    // A stage the track holds no results for changes nothing.
    EXPECT_TRUE(AssessRailTrack(model, 1, 5, {}));
}
