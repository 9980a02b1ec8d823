// The whole analysis of a mixed model: a tunnel under a building, a pipe, a generic building,
// a generic utility and a rail track, solved stage by stage through to the damage results.

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "../support/model_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model_fixtures;

namespace
{

GroundelData SolvedMixedModel()
{
    GroundelData model = ModelWithPolyline();
    model.GetGeneral().SetProblemType(GeoGroundelGeneral::TUNNEL);
    GeoTunnel tunnel;
    tunnel.SetXCentreLine1(-50.0);
    tunnel.SetYCentreLine1(0.0);
    tunnel.SetXCentreLine2(50.0);
    tunnel.SetYCentreLine2(0.0);
    tunnel.SetZCentreLine1(-15.0);
    tunnel.SetZCentreLine2(-15.0);
    tunnel.SetGroundLevel1(0.0);
    tunnel.SetGroundLevel2(0.0);
    tunnel.SetDiameter(6.0);
    tunnel.SetPercentLoss(1.0);
    model.InsertTunnel(1, tunnel);

    // A line across the tunnel (one point a metre) carries a building and a pipe; the
    // polyline beside it carries a generic building, a generic utility and a rail track.
    Tarvex::Data::CDisplacementLine line = Line({0, -30, 0}, {0, 30, 0}, 60);
    line.SetCalculate(true);
    model.InsertDisplacementLine(1, line);
    model.SetPolyline(1, Polyline({{-20, 10, 0}, {20, 10, 0}}));

    CSpecificBuilding building = BuildingOn(1, 5.0, 55.0);
    building.SetHeight(8.0);
    model.GetSpecificBuildings().push_back(building);
    model.GetSpecificUtilities().push_back(UtilityOnLine(1, 10.0, 50.0));
    model.GetGenericBuildings().push_back(GenericBuildingOn(1, 10.0, 20.0, 11));
    model.GetGenericUtilities().push_back(GenericUtilityOn(1, 10.0, 20.0, 11));
    CRailTrack track = TrackOn(1, 0.0, 40.0);
    track.SetWidth(1.435);
    track.SetAssessmentInterval(5.0);
    track.SetCriteria(1);
    model.GetRailTracks().push_back(track);
    return model;
}

} // namespace

TEST(DamageSolve, MixedModelEndToEnd)
{
    GroundelData model = SolvedMixedModel();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    for (const std::string& m : solver.GetMessages())
        ADD_FAILURE() << m;

    // The trough across the tunnel: sagging above it, hogging on both sides.
    const auto& segments = model.GetSpecificBuilding(1).GetBuildingDamageResults(0, false, 0);
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(segments.front().GetCurvature(), Tarvex::GeoGlobal::Hogging);
    EXPECT_EQ(segments[segments.size() / 2].GetCurvature(), Tarvex::GeoGlobal::Sagging);
    EXPECT_EQ(segments.back().GetCurvature(), Tarvex::GeoGlobal::Hogging);
    EXPECT_GT(segments[segments.size() / 2].GetMaxSettlement(), 0.0);

    EXPECT_GT(model.GetSpecificUtility(1).NumUtilityStrains(0), 0);
    EXPECT_FALSE(model.GetSpecificUtility(1).PulloutAndRotationsExist(0)); // continuous

    const CGenericUtility& generic = model.GetGenericUtility(1);
    ASSERT_GT(generic.NumTransects(), 0);
    EXPECT_GT(generic.GetTransect(1).NumUtilityStrains(0), 0);

    const CGenericBuilding& genericBuilding = model.GetGenericBuilding(1);
    ASSERT_GT(genericBuilding.NumTransects(), 0);
    EXPECT_FALSE(model.GetGenericBuilding(1).GetTransect(1).GetBuildingDamageResults(0, false, 0, 0).empty());

    // The track runs beside the tunnel: the rail nearer it settles more.
    const CRailTrack& rail = model.GetRailTrack(1);
    ASSERT_GT(rail.NumResults(0), 0);
    EXPECT_NE(rail.GetResult(0, 1).m_dCant, 0.0);
}

// A 40-interval line drawn 40 m long at an angle comes out a rounding shorter or longer, so
// its points meant for whole metres lie a rounding inside a building or pipe that starts or
// ends there. Such a point is that end, not a second point beside it: the building over the
// tunnel gets its segments and the pipe its strains, without a message.
TEST(DamageSolve, ALinePointARoundingInsideABuildingOrPipeIsItsEnd)
{
    GroundelData model = ModelWithPolyline();
    model.GetGeneral().SetProblemType(GeoGroundelGeneral::TUNNEL);
    GeoTunnel tunnel;
    tunnel.SetXCentreLine1(0.0);
    tunnel.SetYCentreLine1(-400.0);
    tunnel.SetXCentreLine2(1000.0);
    tunnel.SetYCentreLine2(-420.0);
    tunnel.SetZCentreLine1(75.0);
    tunnel.SetZCentreLine2(74.0);
    tunnel.SetGroundLevel1(100.0);
    tunnel.SetGroundLevel2(100.0);
    tunnel.SetDiameter(6.2);
    tunnel.SetPercentLoss(1.5);
    model.InsertTunnel(1, tunnel);

    struct Case
    {
        const char* what;
        Vec3<double> start, end;
        bool shorter;
    };
    const Case cases[] = {
        {"39.99999999999998 m", {236.0, -404.0, 100.0}, {229.99143493878577, -364.4538605435985, 100.0}, true},
        {"a rounding over 40 m", {188.0, -404.0, 100.0}, {193.12155998005682, -364.3292346510597, 100.0}, false},
    };
    for (const Case& c : cases)
    {
        GroundelData solved = model;
        Tarvex::Data::CDisplacementLine line = Line(c.start, c.end, 40);
        line.SetCalculate(true);
        solved.InsertDisplacementLine(1, line);
        const double planLength = solved.GetDisplacementLine(1).GetLength(true);
        ASSERT_EQ(planLength < 40.0, c.shorter) << c.what;
        CSpecificBuilding building = BuildingOn(1, 5.0, 35.0);
        building.SetHeight(19.0);
        solved.GetSpecificBuildings().push_back(building);
        solved.GetSpecificUtilities().push_back(UtilityOnLine(1, 2.0, 38.0));

        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&solved, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve()) << c.what;
        for (const std::string& m : solver.GetMessages())
            ADD_FAILURE() << c.what << ": " << m;
        EXPECT_FALSE(solved.GetSpecificBuilding(1).GetBuildingDamageResults(0, false, 0).empty()) << c.what;
        EXPECT_GT(solved.GetSpecificUtility(1).NumUtilityStrains(0), 0) << c.what;
    }
}

TEST(DamageSolve, JointedGenericUtilityHasAJointEveryPipeLength)
{
    // 3 m pipes on 10 m transects of 11 points: joints may stand 3 to 7 m along a transect, and
    // each trial placement keeps them one pipe length apart: 3 and 6, 4 and 7, 5 alone.
    GroundelData model = SolvedMixedModel();
    CGenericUtility& utility = model.GetGenericUtility(1);
    utility.SetUtilityType(CUtility::JOINTED);
    utility.SetPipeLength(3.0);
    utility.SetLength(10.0);
    utility.SetDispPoints(11);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());

    const CGenericUtility& solved = model.GetGenericUtility(1);
    ASSERT_GT(solved.NumTransects(), 0);
    for (int t = 1; t <= solved.NumTransects(); ++t)
    {
        const auto& stages = solved.GetTransect(t).GetPulloutAndRotations();
        ASSERT_FALSE(stages.empty());
        std::vector<std::vector<double>> placements;
        for (const auto& iteration : stages[0])
        {
            placements.emplace_back();
            for (const CPulloutAndRotation& joint : iteration)
            {
                placements.back().push_back(std::round(joint.GetLocation() * 1e6) / 1e6);
            }
        }
        EXPECT_EQ(placements, (std::vector<std::vector<double>>{{3.0, 6.0}, {4.0, 7.0}, {5.0}})) << "transect " << t;
    }
}

// The joint placements of a jointed generic utility depend on the transect alone: every
// transect of every polyline, whatever the direction of its segment, gets the placements a
// hand count gives. Joints 3 m apart on 10 m transects of 11 points (1 m apart) may stand
// 3 to 7 m along: 3 and 6, 4 and 7, 5 alone. 2.5 m pipes on 10 m transects of 5 points
// (2.5 m apart) may stand at 2.5, 5 and 7.5 m; the second candidate is already one pipe length
// on, so there is one placement only, all three. 4 m pipes on 12 m transects of 7 points:
// 4, 6, 8 m, the first one 4 m on at 8 m, so 4 and 8, then 6.
TEST(DamageSolve, JointedGenericUtilityPlacesJointsAlikeOnEverySegment)
{
    using Placements = std::vector<std::vector<double>>;
    const std::vector<std::vector<Vec3<double>>> routes = {
        {{0, 0, 0}, {40, 0, 0}},                       // along x
        {{10, 30, 0}, {90, 26, 0}, {190, 30, 0}},      // two slightly turned segments
        {{-17.3, 4.1, 0}, {23.9, 41.7, 0}, {71.3, 12.2, 0}}, // steep, then falling
        {{0, 0, 0}, {0, 35, 0}, {-30.7, 60.1, 0}},     // along y, then back
    };
    struct
    {
        double pipe, transect;
        int points;
        Placements expected;
    } cases[] = {
        {3.0, 10.0, 11, {{3.0, 6.0}, {4.0, 7.0}, {5.0}}},
        {2.5, 10.0, 5, {{2.5, 5.0, 7.5}}},
        {4.0, 12.0, 7, {{4.0, 8.0}, {6.0}}},
    };
    for (std::size_t r = 0; r < routes.size(); ++r)
    {
        for (const auto& c : cases)
        {
            GroundelData model = SolvedMixedModel();
            model.SetPolyline(1, Polyline(routes[r]));
            CGenericUtility& utility = model.GetGenericUtility(1);
            utility.SetUtilityType(CUtility::JOINTED);
            utility.SetPipeLength(c.pipe);
            utility.SetLength(c.transect);
            utility.SetDispPoints(c.points);
            utility.SetInterval(3.7);
            // Only the generic utility is wanted here; the other records of the model stay on
            // the first route's polyline and need not pass their checks.
            model.GetGenericBuildings().clear();
            model.GetRailTracks().clear();
            Tarvex::Data::CSinkelGroundelPrefData preferences;
            Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
            ASSERT_TRUE(solver.Solve());

            const CGenericUtility& solved = model.GetGenericUtility(1);
            ASSERT_GT(solved.NumTransects(), 3) << "route " << r;
            for (int t = 1; t <= solved.NumTransects(); ++t)
            {
                const auto& stages = solved.GetTransect(t).GetPulloutAndRotations();
                ASSERT_FALSE(stages.empty()) << "route " << r << " transect " << t;
                Placements placements;
                for (const auto& iteration : stages[0])
                {
                    placements.emplace_back();
                    for (const CPulloutAndRotation& joint : iteration)
                    {
                        placements.back().push_back(std::round(joint.GetLocation() * 1e6) / 1e6);
                    }
                }
                EXPECT_EQ(placements, c.expected)
                    << "route " << r << ", pipe " << c.pipe << ", transect " << t;
                // Strains at every point but the two ends, one interval clear of them.
                EXPECT_EQ(solved.GetTransect(t).NumUtilityStrains(0), c.points - 2)
                    << "route " << r << ", pipe " << c.pipe << ", transect " << t;
            }
        }
    }
}

// ---- generic buildings: which buildings the damage step passes over, one result list per L/H
// value, and what the user hears of a transect without points

namespace
{

// A tunnel under a polyline along y: the transects of a generic building on the polyline run
// along x, across the trough.
GroundelData TunnelUnderPolyline()
{
    GroundelData model = ModelWithPolyline();
    model.GetGeneral().SetProblemType(GeoGroundelGeneral::TUNNEL);
    GeoTunnel tunnel;
    tunnel.SetXCentreLine1(0.0);
    tunnel.SetYCentreLine1(-50.0);
    tunnel.SetXCentreLine2(0.0);
    tunnel.SetYCentreLine2(50.0);
    tunnel.SetGroundLevel1(0.0);
    tunnel.SetGroundLevel2(0.0);
    tunnel.SetZCentreLine1(-15.0);
    tunnel.SetZCentreLine2(-15.0);
    tunnel.SetDiameter(6.0);
    tunnel.SetPercentLoss(1.0);
    model.InsertTunnel(1, tunnel);
    model.SetPolyline(1, Polyline({{0, -30, 0}, {0, 30, 0}}));
    model.SetPolyline(2, Polyline({{5, 0, 0}}));
    return model;
}

// Transects 40 m long: each reaches past both sides of the trough.
CGenericBuilding Estate()
{
    return GenericBuildingOn(1, 10.0, 40.0, 21);
}

bool HasResults(const CGenericBuilding& b, int stage)
{
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        for (int lh = 0; lh < b.NumLOverH(); ++lh)
        {
            if (b.GetTransect(t).NumBuildingDamageResults(stage, false, 0, lh) > 0)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(GenericBuildingDamage, BuildingsThatFailAnInputRuleGetNoResultsAndNoMessage)
{
    struct Case
    {
        const char* what;
        std::function<void(CGenericBuilding&)> spoil;
    };
    const Case cases[] = {
        {"polyline beyond the list", [](CGenericBuilding& b) { b.SetPolyline(9); }},
        {"polyline of one point", [](CGenericBuilding& b) { b.SetPolyline(2); }},
        {"negative interval", [](CGenericBuilding& b) { b.SetInterval(-10.0); }},
        {"negative transect length", [](CGenericBuilding& b) { b.SetLength(-40.0); }},
        {"transect length below a millimetre", [](CGenericBuilding& b) { b.SetLength(0.0005); }},
        {"no displacement points", [](CGenericBuilding& b) { b.SetDispPoints(0); }},
        {"an L/H of zero", [](CGenericBuilding& b) { b.SetLOverH({1.0, 0.0}); }},
        {"a negative L/H", [](CGenericBuilding& b) { b.SetLOverH({1.0, -2.0}); }},
        {"no L/H", [](CGenericBuilding& b) { b.SetLOverH({}); }},
        {"negative sensitivity",
         [](CGenericBuilding& b)
         {
             CBuildingDamageProperties p = b.GetBuildingDamageProperties();
             p.SetEndVDispSensitivity(-0.001);
             b.SetBuildingDamageProperties(p);
         }},
        {"no vertical offset",
         [](CGenericBuilding& b)
         {
             CBuildingDamageProperties p = b.GetBuildingDamageProperties();
             p.SetVerticalOffsets({});
             b.SetBuildingDamageProperties(p);
         }},
    };
    for (const Case& c : cases)
    {
        GroundelData model = TunnelUnderPolyline();
        model.GetGenericBuildings().push_back(Estate());
        CGenericBuilding spoilt = Estate();
        c.spoil(spoilt);
        model.GetGenericBuildings().push_back(spoilt);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve()) << c.what;
        EXPECT_TRUE(HasResults(model.GetGenericBuilding(1), 0)) << c.what;
        EXPECT_FALSE(HasResults(model.GetGenericBuilding(2), 0)) << c.what;
        for (const std::string& m : solver.GetMessages())
        {
            ADD_FAILURE() << c.what << ": " << m;
        }
    }
}

TEST(GenericBuildingDamage, EachLOverHValueHasItsOwnList)
{
    GroundelData model = TunnelUnderPolyline();
    CGenericBuilding estate = Estate();
    estate.SetLOverH({0.5, 1.0, 4.0});
    model.GetGenericBuildings().push_back(estate);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    CBuildingTransect& transect = model.GetGenericBuilding(1).GetTransect(1);
    const auto low = transect.GetBuildingDamageResults(0, false, 0, 0);
    const auto middle = transect.GetBuildingDamageResults(0, false, 0, 1);
    const auto high = transect.GetBuildingDamageResults(0, false, 0, 2);
    ASSERT_FALSE(low.empty());
    // The same segments, each judged as a building of its own length over that L/H: another
    // height, so other strains.
    ASSERT_EQ(low.size(), middle.size());
    ASSERT_EQ(low.size(), high.size());
    bool differs = false;
    for (std::size_t i = 0; i < low.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(low[i].GetStart(), high[i].GetStart());
        EXPECT_DOUBLE_EQ(low[i].GetEnd(), high[i].GetEnd());
        differs |= low[i].GetMaxTensileStrain() != high[i].GetMaxTensileStrain();
    }
    EXPECT_TRUE(differs);
}

TEST(GenericBuildingDamage, ATransectWithoutPointsIsNamedBeforeTheTablesError)
{
    GroundelData model = TunnelUnderPolyline();
    model.GetGenericBuildings().push_back(Estate());
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    // The transect's stage 0 points go, as a file cut short may leave them.
    CBuildingTransect& transect = model.GetGenericBuilding(1).GetTransect(2);
    transect.ClearHorizontalMovementResults(0);
    EXPECT_THROW(solver.GenericBuildingDamageAssessment(model, 0, 1, 2, 0, false), std::exception);
    const auto& messages = solver.GetMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "cSplieHDispTemp.NumPoint() == 0 for Stage 0, Specific Building 1, Transect 2");
}
