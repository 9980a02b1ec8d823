/*
 * Checks the core of GroundelData: its numbered tunnels, mines, stages and stage properties,
 * copying of the whole model, and the levels it works out for tunnel calculations. The collection
 * tests name the tunnels and compare the list of names, so content and order are checked together.
 * The level tests store tunnels, in one case with stages and stage properties, and read the levels
 * back for a stage index. Index 0 is the base, which no stage list restricts, 1 to n are the
 * stages, and with smoothing switched on n + 1 to 2n + 1 are their smoothed counterparts.
 */
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using Tarvex::Data::CBasicList;

namespace
{

GeoTunnel NamedTunnel(const std::string& name)
{
    GeoTunnel t;
    t.SetName(name);
    return t;
}

std::vector<std::string> TunnelNames(const GroundelData& model)
{
    std::vector<std::string> names;
    for (const GeoTunnel& t : model.GetTunnels())
        names.push_back(t.GetName());
    return names;
}

// A tunnel from (0, 0) to (100, 0): axis -20 to -30, ground 10 to 20, interface 0 to -4, D 6.
GeoTunnel LevelTunnel(int layers)
{
    GeoTunnel t;
    t.SetXCentreLine1(0.0);
    t.SetYCentreLine1(0.0);
    t.SetXCentreLine2(100.0);
    t.SetYCentreLine2(0.0);
    t.SetZCentreLine1(-20.0);
    t.SetZCentreLine2(-30.0);
    t.SetGroundLevel1(10.0);
    t.SetGroundLevel2(20.0);
    t.SetSoilInterfaceLevel1(0.0);
    t.SetSoilInterfaceLevel2(-4.0);
    t.SetDiameter(6.0);
    t.SetNumLayers(layers);
    return t;
}

CStageProperty TunnelDiameter(int stage, const char* tunnels, std::vector<double> values)
{
    CStageProperty p;
    p.SetStage(stage);
    p.SetElementType(CStageProperty::TUNNEL);
    p.SetRefs(CBasicList(tunnels));
    p.SetValues(std::move(values));
    return p;
}

} // namespace

TEST(ModelCore, NewModelHoldsNoRecordsAndDefaultOptions)
{
    const GroundelData model;
    EXPECT_EQ(model.NumTunnels(), 0);
    EXPECT_EQ(model.NumMines(), 0);
    // The first flag adds the base stage to the count, so a model with no stages gives 1 here;
    // with false as the first argument only stored stages count.
    EXPECT_EQ(model.NumStages(true, false), 1);
    EXPECT_EQ(model.NumStageProperties(), 0);
    EXPECT_EQ(model.GetGeneral().GetProblemType(), GeoGroundelGeneral::TUNNEL);
    EXPECT_FALSE(model.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing());
    EXPECT_EQ(model.GetModelKind(), 9);
    for (int id = 0; id <= 34; ++id)
    {
        // The standard curves (17, 18) and the default strain set (19) are tested with their kinds.
        if (id < 17 || id > 19)
        {
            EXPECT_EQ(model.NumRecord(id), 0) << id;
        }
    }
}

TEST(ModelCore, ModuleTitlesAndCounts)
{
    const std::pair<int, unsigned> titles[] = {{0, 0},    {1, 49616}, {4, 127},  {8, 127},  {12, 3674},
                                               {16, 0},   {20, 359},  {22, 359}, {23, 365}, {31, 293},
                                               {33, 175}, {34, 0},    {-1, 0}};
    for (const auto& [id, title] : titles)
        EXPECT_EQ(GroundelData::TitleID(static_cast<GroundelData::EModuleID>(id)), title) << id;

    GroundelData model;
    model.InsertTunnel(1, 3);
    model.InsertMine(1, 2);
    model.InsertStage(1, 4);
    model.InsertStageProperty(1, 1);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_TUNNELS), 3);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_MINES), 2);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_STAGES), 4);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_STAGE_PROPERTIES), 1);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_UNITS), 0);
}

TEST(ModelCollections, SetGrowsWithDefaultRecords)
{
    GroundelData model;
    model.SetTunnel(1, NamedTunnel("a"));
    model.SetTunnel(2, NamedTunnel("b"));
    model.SetTunnel(5, NamedTunnel("r"));
    EXPECT_EQ(TunnelNames(model), (std::vector<std::string>{"a", "b", "Tunnel #", "Tunnel #", "r"}));
    EXPECT_TRUE(model.TunnelExists(5));
    EXPECT_FALSE(model.TunnelExists(6));
    EXPECT_FALSE(model.TunnelExists(0));

    // A record of the collection itself may be stored past the end.
    model.SetTunnel(8, model.GetTunnel(1));
    EXPECT_EQ(model.GetTunnel(8).GetName(), "a");
    // Number 0 lies before the first record: storing there is ignored, whereas reading past the
    // end throws.
    model.SetTunnel(0, NamedTunnel("nowhere"));
    EXPECT_EQ(model.NumTunnels(), 8);
    EXPECT_THROW(model.GetTunnel(9), std::out_of_range);
}

TEST(ModelCollections, InsertAndDeleteByNumber)
{
    GroundelData model;
    model.SetTunnels({NamedTunnel("1"), NamedTunnel("2")});
    model.InsertTunnel(3, 2);
    EXPECT_EQ(TunnelNames(model), (std::vector<std::string>{"1", "2", "Tunnel #", "Tunnel #"}));
    model.InsertTunnel(1, NamedTunnel("r"));
    EXPECT_EQ(model.GetTunnel(1).GetName(), "r");
    // Unlike storing, inserting past the end leaves no gap: with five tunnels present, position 99
    // makes this one tunnel 6.
    model.InsertTunnel(99, NamedTunnel("end"));
    EXPECT_EQ(model.GetTunnel(model.NumTunnels()).GetName(), "end");
    model.SetTunnels(model.GetTunnels());
    EXPECT_EQ(model.NumTunnels(), 6);

    struct Case
    {
        int first;
        int last;
        std::vector<std::string> left;
    };
    // The range is inclusive. A last number beyond the end is cut back to it, -1 deletes the first
    // number alone, and a range that is reversed or starts at 0 or past the end deletes nothing.
    const Case cases[] = {
        {2, 10, {"a"}},          {3, 2, {"a", "b", "c", "d"}}, {2, -1, {"a", "c", "d"}},
        {4, 4, {"a", "b", "c"}}, {0, 0, {"a", "b", "c", "d"}}, {5, -1, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases)
    {
        model.SetTunnels({NamedTunnel("a"), NamedTunnel("b"), NamedTunnel("c"), NamedTunnel("d")});
        model.DeleteTunnel(c.first, c.last);
        EXPECT_EQ(TunnelNames(model), c.left) << c.first << ", " << c.last;
    }
}

TEST(ModelCore, CopiesAreCompleteAndIndependent)
{
    GroundelData model;
    model.SetTunnel(1, NamedTunnel("t1"));
    model.SetMine(2, GeoMine());
    CStage stage;
    stage.SetName("s1");
    stage.SetTunnels(CBasicList("1"));
    model.SetStage(1, stage);
    model.SetStageProperty(1, TunnelDiameter(1, "1", {7.0}));
    GeoGroundelGeneral mine;
    mine.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(mine);
    CReEntrantCornerOptions smooth;
    smooth.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(smooth);
    model.GetGraphicSettings().SetSmoothed(true);
    model.GetTitles().m_jobTitle = "Job";

    const auto same = [](const GroundelData& a, const GroundelData& b)
    {
        EXPECT_EQ(a.GetTunnels(), b.GetTunnels());
        EXPECT_EQ(a.GetMines(), b.GetMines());
        EXPECT_EQ(a.GetStages(), b.GetStages());
        EXPECT_EQ(a.GetStageProperties(), b.GetStageProperties());
        EXPECT_EQ(a.GetGeneral(), b.GetGeneral());
        EXPECT_EQ(a.GetReEntrantCornerOptions(), b.GetReEntrantCornerOptions());
        EXPECT_EQ(a.GetGraphicSettings(), b.GetGraphicSettings());
        EXPECT_EQ(a.GetTitles(), b.GetTitles());
        // True only if both the graphic settings and the corner options arrived, since this value
        // is worked out from the two.
        EXPECT_TRUE(b.GetUISmoothed());
    };

    GroundelData copy(model);
    same(model, copy);
    GroundelData assigned;
    assigned = model;
    same(model, assigned);
    std::unique_ptr<GroundelData> clone(model.Clone());
    same(model, *clone);

    copy.GetTunnel(1).SetName("changed");
    copy.GetStage(1).SetTunnels(CBasicList("all"));
    copy.DeleteStageProperty(1);
    clone->InsertMine(1, 3);
    EXPECT_EQ(model.GetTunnel(1).GetName(), "t1");
    EXPECT_EQ(model.GetStage(1).GetTunnels().GetText(), "1");
    EXPECT_EQ(model.NumStageProperties(), 1);
    EXPECT_EQ(model.NumMines(), 2);

    // Self-assignment has to keep the records; an assignment that cleared its target before
    // reading the source would leave an empty model.
    assigned = assigned;
    same(model, assigned);
}

TEST(ModelCore, EmptyClearsTheBaseOnly)
{
    GroundelData model;
    model.SetTunnel(1, GeoTunnel());
    model.SetStage(1, CStage());
    model.SetDisplacementPoint(1, Tarvex::Data::CDisplacementPoint());
    // Tunnels and stages survive this call, so it does not by itself give a blank model.
    model.Empty();
    EXPECT_EQ(model.NumDisplacementPoints(), 0);
    EXPECT_EQ(model.NumTunnels(), 1);
    EXPECT_EQ(model.NumStages(false, false), 1);
}

TEST(ModelCore, SmoothedDisplayNeedsBothSwitches)
{
    GroundelData model;
    for (bool shown : {false, true})
        for (bool smoothing : {false, true})
        {
            model.GetGraphicSettings().SetSmoothed(shown);
            CReEntrantCornerOptions o;
            o.SetReEntrantCornerSmoothing(smoothing);
            model.SetReEntrantCornerOptions(o);
            EXPECT_EQ(model.GetUISmoothed(), shown && smoothing);
        }
}

TEST(ModelCore, SaveDateIsStampedIntoTheTitles)
{
    GroundelData model;
    model.SetDateSaved();
    EXPECT_EQ(model.GetTitles().GetDateSaved().size(), 10u);
}

TEST(TunnelLevels, LocalAxesRunAlongTheTunnelAndToItsLeft)
{
    GeoTunnel t;
    t.SetXCentreLine1(1.0);
    t.SetYCentreLine1(1.0);
    t.SetXCentreLine2(1.0);
    t.SetYCentreLine2(11.0);
    // The tunnel runs from (1, 1) towards +y. The point is (-4, 3) from its start, which is 3
    // along the tunnel and 4 to its left, so left counts as positive.
    const Vec2<double> p = GroundelData::LocalXYReTunnelFromGlobalXY({-3.0, 4.0}, t);
    EXPECT_DOUBLE_EQ(p.x, 3.0);
    EXPECT_DOUBLE_EQ(p.y, 4.0);

    // Both ends now coincide, so dividing by the plan length to get a direction would give NaN.
    t.SetYCentreLine2(1.0); // no plan length: finite answers
    const Vec2<double> q = GroundelData::LocalXYReTunnelFromGlobalXY({-3.0, 4.0}, t);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST(TunnelLevels, LevelsAreInterpolatedAndHeldAtTheEnds)
{
    GroundelData model;
    model.SetTunnel(1, LevelTunnel(2));
    struct Case
    {
        double s;
        double ground;
        double axis;
        double interface;
    };
    // Before the start and past the end, the end values hold. Halfway, at 50, each level is the
    // mean of its two ends: ground (10 + 20) / 2 = 15.
    const Case cases[] = {{-5.0, 10.0, -20.0, 0.0}, {50.0, 15.0, -25.0, -2.0}, {130.0, 20.0, -30.0, -4.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.s);
        const auto l = model.GetLevelsForTunnelCalcs(1, 0, {c.s, 3.0}, -1.0);
        EXPECT_DOUBLE_EQ(l.groundLevel, c.ground);
        EXPECT_DOUBLE_EQ(l.axisLevel, c.axis);
        EXPECT_DOUBLE_EQ(l.interfaceLevel, c.interface);
        // For s = 50 the point at level -1 is 24 above the axis at -25, and 27 above the invert,
        // which lies one radius of 3 lower.
        EXPECT_DOUBLE_EQ(l.heightAboveAxis, -1.0 - c.axis);
        EXPECT_DOUBLE_EQ(l.heightAboveInvert, 3.0 + l.heightAboveAxis);
        EXPECT_DOUBLE_EQ(l.interfaceAboveAxis, c.interface - c.axis);
        EXPECT_DOUBLE_EQ(l.groundAboveAxis, c.ground - c.axis);
    }
    // With one layer there is no interface to interpolate: the level of the point itself, -7,
    // comes back instead of the -2 that the stored levels would give.
    model.SetTunnel(1, LevelTunnel(1));
    EXPECT_DOUBLE_EQ(model.GetLevelsForTunnelCalcs(1, 0, {50.0, 0.0}, -7.0).interfaceLevel, -7.0);
}

TEST(TunnelLevels, DiameterInForceFollowsTheStage)
{
    GroundelData model;
    model.SetTunnel(1, LevelTunnel(1));
    model.SetTunnel(2, LevelTunnel(1));
    CStage s1;
    s1.SetTunnels(CBasicList("2"));
    CStage s2;
    s2.SetTunnels(CBasicList("1"));
    model.SetStage(1, s1);
    model.SetStage(2, s2);
    // The difference of the two heights is the radius in force, half the diameter, and 0 for a
    // tunnel that is absent from the stage.
    const auto invertLessAxis = [&model](int stage)
    {
        const auto l = model.GetLevelsForTunnelCalcs(1, stage, {10.0, 0.0}, 0.0);
        return l.heightAboveInvert - l.heightAboveAxis;
    };
    EXPECT_DOUBLE_EQ(invertLessAxis(0), 3.0);
    EXPECT_DOUBLE_EQ(invertLessAxis(1), 0.0) << "the tunnel is not in stage 1";
    EXPECT_DOUBLE_EQ(invertLessAxis(2), 3.0);

    // For tunnel 1 in stage 2, the first gives 5. The second pairs its values with tunnels 1 and 2
    // in order, so tunnel 1 gets 8 and a radius of 4. The third has no values and is passed over,
    // and the fourth is for another stage and tunnel.
    model.SetStageProperties({TunnelDiameter(2, "1", {5.0}), TunnelDiameter(2, "1-2", {8.0, 1.0}),
                              TunnelDiameter(2, "1", {}), TunnelDiameter(1, "2", {9.0})});
    EXPECT_DOUBLE_EQ(invertLessAxis(2), 4.0) << "the last matching property with values wins";
    EXPECT_DOUBLE_EQ(invertLessAxis(1), 0.0);

    CReEntrantCornerOptions o;
    o.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(o);
    // With two stages, index 3 is the smoothed base and 5 the smoothed stage 2. The latter shows
    // the tunnel's own diameter of 6, not the 8 that index 2 uses.
    EXPECT_DOUBLE_EQ(invertLessAxis(3), 3.0) << "smoothed base";
    EXPECT_DOUBLE_EQ(invertLessAxis(5), 3.0) << "smoothed stage 2 takes no property of stage 2";
}

TEST(TunnelLevels, TunnelsBySubSurfaceMethodAndSoil)
{
    GroundelData model;
    GeoTunnel t;
    t.SetSoilType(GeoTunnel::GRANULAR);
    model.SetTunnel(1, t);
    model.SetTunnel(2, GeoTunnel());
    model.SetTunnel(3, t);
    // The 7 must survive: the query adds to the caller's set and does not clear it, so results of
    // several calls can be gathered. Tunnel 2 has the default soil and is left out.
    std::set<int> found{7};
    model.GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::GRANULAR, found);
    EXPECT_EQ(found, (std::set<int>{1, 3, 7}));
}
