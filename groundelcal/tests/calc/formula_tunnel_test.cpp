// The tunnel trough at single points. Expected values come from a short python3 script that
// evaluates the same formulas in double precision (normal integral by the rational
// approximation, erf by its 30-term series, strains rotated by the tunnel's angle, principal
// strains), written apart from this code; its results are pasted below.
#include "formula_probe.h"
#include "solver_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tarvex::GroundelCalProbe;

namespace
{

using SolverFixture::LongTunnel;

GroundelData ModelWith(const GeoTunnel& tunnel)
{
    GroundelData model;
    model.SetTunnel(1, tunnel);
    return model;
}

TEST(FormulaTunnel, SurfacePointsOnOffAndBeyondTheTunnel)
{
    const GroundelData model = ModelWith(LongTunnel());
    // On the axis far from both ends: the full trough, no horizontal movement, the major
    // strain along the tunnel (zero) and compression across it.
    ExpectResult(PointResult(model, 0, 500.0, 0.0, 0.0),
                 {0.0, 0.0, 17.443031807999233, 0.0, -0.087215159039996173, 0.0});
    // 5 m to the left: less settlement and movement towards the axis.
    ExpectResult(PointResult(model, 0, 500.0, 5.0, 0.0),
                 {0.0, -3.8182582354014039, 15.273032941605615, 0.0, -0.056074707510656401, 0.0});
    // Just beyond end 2: the tapered trough with movement back along the axis.
    ExpectResult(PointResult(model, 0, 1005.0, 3.0, 0.0),
                 {-2.8171260952519557, -0.75597683084723466, 5.039845538981564, 0.016998186936901034,
                  -0.024816650502994433, 0.22203550249240231});
    // More than 100 i (970 m) beyond end 2, or aside of the axis: nothing.
    ExpectNothing(PointResult(model, 0, 1970.5, 0.0, 0.0));
    ExpectNothing(PointResult(model, 0, 500.0, 970.5, 0.0));
}

TEST(FormulaTunnel, ResultsFollowTheTunnelsDirection)
{
    // The tunnel turned to run along (0.6, 0.8); the point 500 m along it and 5 m to its left.
    GeoTunnel t = LongTunnel();
    t.SetXCentreLine2(600.0);
    t.SetYCentreLine2(800.0);
    const SPointResult r = PointResult(ModelWith(t), 0, 296.0, 403.0, 0.0);
    ExpectResult(r, {3.0546065883211106, -2.290954941240833, 15.273032941605639, 0.0, -0.056074707510656713,
                     0.92729521800161208});
}

TEST(FormulaTunnel, LevelsHeldAtTheEndsBeyondThem)
{
    // Axis from -20 to -40 and ground from 0 to -10 between the ends.
    GeoTunnel t = LongTunnel();
    t.SetZCentreLine2(-40.0);
    t.SetGroundLevel2(-10.0);
    const GroundelData model = ModelWith(t);
    ExpectResult(PointResult(model, 0, -4.0, 2.0, 0.0),
                 {3.0347046472756771, -0.58067384602616423, 5.8067384602616423, 0.013899179120447212,
                  -0.028797292421696929, -0.15348033672183073});
    ExpectResult(PointResult(model, 0, 400.0, 2.0, 0.0),
                 {0.0, -0.90915862303043993, 12.728220722426158, 0.0, -0.044404808564616385, 0.0});
}

TEST(FormulaTunnel, SubSurfaceMethods)
{
    struct Case
    {
        const char* name;
        GeoTunnel::ESubSurfaceMethod method;
        GeoTunnel::EkDerivation subSurfaceK;
        SPointResult expected;
    };
    // A point 10 m above the axis, 4 m to the left, at mid-length; sub-surface k 0.5 and m 0.4.
    const Case cases[] = {
        {"Mair et al.",
         GeoTunnel::SSM_MAIR_ET_AL,
         GeoTunnel::K_OREILLY_AND_NEW,
         {0.0, -4.0501843369702977, 21.029803288115005, 0.0, -0.13644851790505347, 0.0}},
        {"New and Bowers, derived k",
         GeoTunnel::SSM_NEW_AND_BOWERS,
         GeoTunnel::K_OREILLY_AND_NEW,
         {0.0, -6.458585153552721, 23.26307451436077, 0.0, -0.10498698923490664, 0.0}},
        {"New and Bowers, user k",
         GeoTunnel::SSM_NEW_AND_BOWERS,
         GeoTunnel::K_USER_SPECIFIED,
         {0.0, -6.0385257922011917, 21.072027267427398, 0.0, -0.13092087947218206, 0.0}},
        {"Harris and Alvarado",
         GeoTunnel::SSM_HARRIS_AND_ALVARADO,
         GeoTunnel::K_OREILLY_AND_NEW,
         {0.0, -2.4802755396803202, 20.152238759902598, 0.0, -0.13920677653408328, 0.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GeoTunnel t = LongTunnel();
        t.SetSubSurfaceMethod(c.method);
        t.SetkDerivation(1, c.subSurfaceK);
        t.Setk(1, 0.5);
        ExpectResult(PointResult(ModelWith(t), 0, 500.0, 4.0, -10.0, 1), c.expected);
    }
}

TEST(FormulaTunnel, ScreeningBelowTheAxisAndTheInvert)
{
    GeoTunnel t = LongTunnel();
    // Mair et al. between axis and invert: no movement, but the strain terms still act.
    t.SetSubSurfaceMethod(GeoTunnel::SSM_MAIR_ET_AL);
    ExpectResult(PointResult(ModelWith(t), 0, 995.0, 2.0, -21.0, 1),
                 {0.0, 0.0, 0.0, 0.82510511368226558, -0.030601483739458424, -0.19025318855618242});
    // Below the invert Mair et al. is screened out, as Harris and Alvarado is below the axis.
    ExpectNothing(PointResult(ModelWith(t), 0, 995.0, 2.0, -24.0, 1));
    t.SetSubSurfaceMethod(GeoTunnel::SSM_HARRIS_AND_ALVARADO);
    ExpectNothing(PointResult(ModelWith(t), 0, 995.0, 2.0, -21.0, 1));
    // The screening holds for surface points too.
    ExpectNothing(PointResult(ModelWith(t), 0, 995.0, 2.0, -21.0, 0));
}

TEST(FormulaTunnel, PointAtAxisLevel)
{
    GeoTunnel t = LongTunnel();
    // At a surface point on the axis level the trough gives nothing; the strain terms that
    // divide by the height above the axis are left out instead of becoming infinite.
    ExpectNothing(PointResult(ModelWith(t), 0, 995.0, 4.0, -20.0, 0));
    // New and Bowers moves a point at axis level; only the shear term (which does not divide
    // by the height) gives strain.
    t.SetSubSurfaceMethod(GeoTunnel::SSM_NEW_AND_BOWERS);
    ExpectResult(PointResult(ModelWith(t), 0, 995.0, 4.0, -20.0, 1),
                 {-6.1268691555068917e-05, -6.8399567605936067, 12.840157539491875, 1.0127056455383303e-05,
                  -1.0127056455383283e-05, 0.78539816339744883});
}

TEST(FormulaTunnel, TroughsOfNoWidthMoveNothing)
{
    GeoTunnel t = LongTunnel();
    // A user k of 0 gives i = 0: on the axis line the formulas would divide by it.
    t.SetkDerivation(0, GeoTunnel::K_USER_SPECIFIED);
    t.Setk(0, 0.0);
    ExpectNothing(PointResult(ModelWith(t), 0, 500.0, 0.0, 0.0));
    // Derivations without a surface formula leave no trough width at the surface.
    for (GeoTunnel::EkDerivation k : {GeoTunnel::K_NOT_USED, GeoTunnel::K_MAIR_ET_AL})
    {
        t.SetkDerivation(0, k);
        ExpectNothing(PointResult(ModelWith(t), 0, 500.0, 0.0, 0.0));
    }
    // New and Bowers with a negative user k 1 m below the axis: i = k dz > 0 but
    // i' = k (D/2 + dz) < 0.
    t = LongTunnel();
    t.SetkDerivation(1, GeoTunnel::K_USER_SPECIFIED);
    t.Setk(1, -0.5);
    ExpectNothing(PointResult(ModelWith(t), 0, 500.0, 0.0, -21.0, 1));
    // ... and with a derived k at the invert level of a 4 m bore (i = 0.24 m), where
    // k' = i / (D/2 + dz) has no value.
    t.SetkDerivation(1, GeoTunnel::K_OREILLY_AND_NEW);
    t.SetDiameter(4.0);
    ExpectNothing(PointResult(ModelWith(t), 0, 500.0, 0.0, -22.0, 1));
    // Harris and Alvarado with ground below the axis: no real trough width.
    t = LongTunnel();
    t.SetSubSurfaceMethod(GeoTunnel::SSM_HARRIS_AND_ALVARADO);
    t.SetGroundLevel1(-25.0);
    t.SetGroundLevel2(-25.0);
    ExpectNothing(PointResult(ModelWith(t), 0, 500.0, 0.0, -10.0, 1));
}

TEST(FormulaTunnel, DegenerateTunnelsAddNothing)
{
    const auto none = [](GeoTunnel t) { ExpectNothing(PointResult(ModelWith(t), 0, 0.0, 0.0, 0.0)); };
    GeoTunnel t = LongTunnel();
    t.SetDiameter(0.0009);
    none(t);
    t = LongTunnel();
    t.SetPercentLoss(5e-7);
    none(t);
    // Ends together in plan (a vertical tunnel, refused by the data checks).
    t = LongTunnel();
    t.SetXCentreLine2(0.0);
    none(t);
}

TEST(FormulaTunnel, StageDiameters)
{
    // Three stages all with the tunnel; smoothing on, so index 5 is the smoothed stage 1.
    GroundelData model = ModelWith(LongTunnel());
    for (int s = 1; s <= 3; ++s)
    {
        CStage stage;
        stage.SetTunnels(Tarvex::Data::CBasicList("1"));
        model.SetStage(s, stage);
    }
    CReEntrantCornerOptions options;
    options.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(options);
    const auto property = [](int stage, double diameter)
    {
        CStageProperty p;
        p.SetStage(stage);
        p.SetElementType(CStageProperty::TUNNEL);
        p.SetRefs(Tarvex::Data::CBasicList("1"));
        p.SetValues({diameter});
        return p;
    };
    model.SetStageProperty(1, property(1, 8.0));
    model.SetStageProperty(2, property(3, 0.0005));

    const double recordD = 17.443031807999233; // the on-axis settlement with the 6 m bore
    ExpectClose(PointResult(model, 0, 500.0, 0.0, 0.0).dz, recordD, "base");
    ExpectClose(PointResult(model, 1, 500.0, 0.0, 0.0).dz, 31.009834325331965, "stage 1, 8 m bore");
    ExpectClose(PointResult(model, 2, 500.0, 0.0, 0.0).dz, recordD, "stage 2");
    ExpectNothing(PointResult(model, 3, 500.0, 0.0, 0.0)); // below 1 mm: out of stage 3 only
    ExpectClose(PointResult(model, 5, 500.0, 0.0, 0.0).dz, recordD, "smoothed stage 1");
    // A stage that does not list the tunnel.
    CStage empty;
    model.SetStage(2, empty);
    ExpectNothing(PointResult(model, 2, 500.0, 0.0, 0.0));
}

TEST(FormulaTunnel, TroughWidths)
{
    struct Case
    {
        const char* name;
        int surfaceType;
        GeoTunnel::EkDerivation surfaceK;
        GeoTunnel::ESoilType soil;
        double zs;
        double expected;
    };
    // dz = 20 above the axis, z0 = 30, D = 6; a soil interface 8 m above the axis where given.
    const Case cases[] = {
        {"O'Reilly and New, granular", 0, GeoTunnel::K_OREILLY_AND_NEW, GeoTunnel::GRANULAR, 20.0, 5.48},
        {"Boscardin, cohesive", 0, GeoTunnel::K_BOSCARDIN, GeoTunnel::COHESIVE, 20.0, 10.0},
        {"Boscardin, granular", 0, GeoTunnel::K_BOSCARDIN, GeoTunnel::GRANULAR, 20.0, 5.0},
        {"user k 0.45", 0, GeoTunnel::K_USER_SPECIFIED, GeoTunnel::COHESIVE, 20.0, 9.0},
        {"Selby, cohesive, interface", 0, GeoTunnel::K_SELBY, GeoTunnel::COHESIVE, 8.0, 7.9},
        {"Selby, granular, interface", 0, GeoTunnel::K_SELBY, GeoTunnel::GRANULAR, 8.0, 7.3},
        {"Selby, cohesive, one layer", 0, GeoTunnel::K_SELBY, GeoTunnel::COHESIVE, 20.0, 9.7},
        {"Selby, granular, one layer", 0, GeoTunnel::K_SELBY, GeoTunnel::GRANULAR, 20.0, 5.5},
        {"Mair et al. below the surface", 1, GeoTunnel::K_NOT_USED, GeoTunnel::COHESIVE, 20.0, 11.75},
        {"no surface formula", 0, GeoTunnel::K_NOT_USED, GeoTunnel::COHESIVE, 20.0, -99.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GeoTunnel t = LongTunnel();
        t.SetkDerivation(0, c.surfaceK);
        t.SetSoilType(c.soil);
        t.Setk(0, 0.45);
        t.SetSubSurfaceMethod(GeoTunnel::SSM_MAIR_ET_AL);
        EXPECT_NEAR(GroundelCalProbe::TroughWidth(t, c.surfaceType, 6.0, 20.0, c.zs, 30.0), c.expected,
                    1e-12);
    }
}

TEST(FormulaTunnel, NormalIntegralIsTheRationalApproximation)
{
    // The approximation, not the exact integral: at x = 1 they differ by 2.9e-6.
    const double exactAt1 = 0.84134474606854293;
    struct Case
    {
        double x;
        double phi;
    };
    const Case cases[] = {{0.0, 0.5},
                          {0.5, 0.6914859251123916},
                          {1.0, 0.84134766710845199},
                          {-1.0, 0.15865233289154801},
                          {2.5, 0.99379036720417335},
                          {-3.7, 0.00010780369756767815},
                          {100.0, 1.0},
                          {-100.0, 0.0}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(GroundelCalProbe::Phi(c.x), c.phi, 2e-16) << c.x;
    }
    EXPECT_GT(std::fabs(GroundelCalProbe::Phi(1.0) - exactAt1), 2e-6);
    // Beyond the cut-off the tail is dropped.
    EXPECT_EQ(GroundelCalProbe::Phi(2.5, 2.0), 1.0);
    EXPECT_EQ(GroundelCalProbe::Phi(-2.5, 2.0), 0.0);
}

TEST(FormulaTunnel, ErrorFunctionSeries)
{
    EXPECT_NEAR(GroundelCalProbe::ErfSeries(0.5), 0.52049987781304652, 1e-15);
    EXPECT_NEAR(GroundelCalProbe::ErfSeries(-1.2), -0.91031397822963522, 1e-15);
    // 30 terms fall short near 3 (the exact value is 0.99995890212190053) ...
    EXPECT_NEAR(GroundelCalProbe::ErfSeries(2.9), 0.99995801523363714, 1e-12);
    // ... and from 3 on the value is 1.
    EXPECT_EQ(GroundelCalProbe::ErfSeries(3.0), 1.0);
    EXPECT_EQ(GroundelCalProbe::ErfSeries(-7.0), -1.0);
    EXPECT_EQ(GroundelCalProbe::dfact(0), 1.0);
    EXPECT_EQ(GroundelCalProbe::dfact(5), 120.0);
}

} // namespace
