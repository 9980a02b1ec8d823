// The mine integration at single points. Expected values come from a python3 script that runs
// the same 40-ring, 60-sector integration in double precision, with the effective panel drawn
// in by the edge offset on every side and the strain sums kept in the global axes; its results
// are pasted below.
#include "formula_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using Tarvex::GroundelCalProbe;

namespace
{

// A panel 1000 m long and 400 m wide along x from the origin under 2 x 100 m of strata with
// angles of draw of 35 degrees, closure 2 m: W/H = 2, edge offset 28 m, radius of influence
// 140.04 m, Smax = 1800 mm.
GeoMine Panel(double x2 = 1000.0, double y2 = 0.0)
{
    GeoMine m;
    m.SetXCentreLine1(0.0);
    m.SetYCentreLine1(0.0);
    m.SetXCentreLine2(x2);
    m.SetYCentreLine2(y2);
    m.SetPanelWidth(400.0);
    m.SetLowerStratumThickness(100.0);
    m.SetUpperStratumThickness(100.0);
    m.SetLowerAngleOfDraw(35.0);
    m.SetUpperAngleOfDraw(35.0);
    m.SetClosure(2.0);
    return m;
}

GroundelData MineModel(const GeoMine& mine)
{
    GroundelData model;
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    model.SetMine(1, mine);
    return model;
}

TEST(FormulaMine, PanelCentreTakesTheWholeTrough)
{
    const SPointResult r = PointResult(MineModel(Panel()), 0, 500.0, 0.0, 0.0);
    // Every sector counts: Smax times the sum of the ring weights, 1 - e^-pi + 40 * 0.00108.
    ExpectClose(r.dz, 1799.9749471252096, "settlement");
    EXPECT_NEAR(r.dx, 0.0, 1e-9);
    EXPECT_NEAR(r.dy, 0.0, 1e-9);
    ExpectClose(r.major, -0.12229979495168501, "major");
    ExpectClose(r.minor, -0.12229979495168521, "minor");
}

TEST(FormulaMine, EffectivePanelIsDrawnInOnEverySide)
{
    const GroundelData model = MineModel(Panel());
    // Above the two ends and beside both long sides: mirror images of each other.
    const SPointResult start = PointResult(model, 0, 0.0, 0.0, 0.0);
    const SPointResult end = PointResult(model, 0, 1000.0, 0.0, 0.0);
    ExpectClose(start.dz, 541.53927723325376, "start settlement");
    ExpectClose(start.dx, 164.99050396189909, "start towards the panel");
    ExpectClose(end.dz, 541.53927723325376, "end settlement");
    ExpectClose(end.dx, -164.99050396189907, "end towards the panel");
    ExpectClose(start.major, 0.096031734743974695, "start major");
    ExpectClose(end.major, 0.096031734743974792, "end major");

    const SPointResult left = PointResult(model, 0, 300.0, 150.0, 0.0);
    const SPointResult right = PointResult(model, 0, 300.0, -150.0, 0.0);
    ExpectClose(left.dz, 1188.3640319434394, "left settlement");
    ExpectClose(left.dy, -173.7905944653487, "left towards the panel");
    ExpectClose(right.dz, left.dz, "right settlement");
    ExpectClose(right.dy, -left.dy, "right towards the panel");
}

TEST(FormulaMine, StrainsAreInTheGlobalAxes)
{
    // Near a corner of the effective panel, where the strain state has shear.
    ExpectResult(PointResult(MineModel(Panel()), 0, 60.0, 170.0, 0.0),
                 {79.440323656828994, -138.09532261817137, 668.56476508419041, 0.018986929726545768,
                  -0.18915659148335756, 0.97315267993349563});
    // The panel and the point turned by 90 degrees about the origin: the movements and the
    // major direction turn with them, the principal strains stay.
    ExpectResult(PointResult(MineModel(Panel(0.0, 1000.0)), 0, -170.0, 60.0, 0.0),
                 {138.09532261817134, 79.440323656828994, 668.56476508419041, 0.01898692972654567,
                  -0.18915659148335739, 0.97315267993349563 - std::numbers::pi / 2.0});
}

TEST(FormulaMine, NarrowPanelHasNoEdgeOffset)
{
    // W/H = 0.25: no edge offset and a subsidence factor of 0.28 (Smax = 504 mm).
    GeoMine m = Panel();
    m.SetPanelWidth(50.0);
    const SPointResult r = PointResult(MineModel(m), 0, 500.0, 0.0, 0.0);
    ExpectClose(r.dz, 180.34511274128909, "settlement");
    ExpectClose(r.major, -0.0072317011508735984, "major");
    ExpectClose(r.minor, -0.080401586412089554, "minor");
}

TEST(FormulaMine, ActsInEveryStageAndIgnoresTheLevel)
{
    GroundelData model = MineModel(Panel());
    model.SetStage(1, CStage());
    model.SetStage(2, CStage());
    const SPointResult base = PointResult(model, 0, 120.0, 80.0, 0.0);
    for (int stage : {1, 2})
    {
        const SPointResult r = PointResult(model, stage, 120.0, 80.0, -50.0, 1);
        EXPECT_EQ(r.dx, base.dx);
        EXPECT_EQ(r.dy, base.dy);
        EXPECT_EQ(r.dz, base.dz);
        EXPECT_EQ(r.major, base.major);
    }
}

TEST(FormulaMine, PanelsThatCannotMoveTheGround)
{
    // Far away: no sector centre falls on the panel.
    ExpectNothing(PointResult(MineModel(Panel()), 0, -1000.0, 0.0, 0.0));
    // Nothing extracted.
    GeoMine m = Panel();
    m.SetClosure(0.0);
    ExpectNothing(PointResult(MineModel(m), 0, 500.0, 0.0, 0.0));
    // No cover above the seam, no radius of influence, no plan length: each would divide by
    // zero, and each panel adds nothing.
    m = Panel();
    m.SetLowerStratumThickness(0.0);
    m.SetUpperStratumThickness(0.0);
    ExpectNothing(PointResult(MineModel(m), 0, 500.0, 0.0, 0.0));
    m = Panel();
    m.SetLowerAngleOfDraw(0.0);
    m.SetUpperAngleOfDraw(0.0);
    ExpectNothing(PointResult(MineModel(m), 0, 500.0, 0.0, 0.0));
    m = Panel(0.0, 0.0);
    ExpectNothing(PointResult(MineModel(m), 0, 0.0, 0.0, 0.0));
}

TEST(FormulaMine, WidthToDepthTablesJoinUp)
{
    // Each piece ends where the next begins.
    for (double f : {0.4, 0.7, 1.0, 1.2})
    {
        EXPECT_NEAR(GroundelCalProbe::tun43(f), GroundelCalProbe::tun43(f + 1e-12), 1e-10) << f;
    }
    for (double f : {0.25, 0.5, 0.75, 1.25, 2.0})
    {
        EXPECT_NEAR(GroundelCalProbe::tun44(f), GroundelCalProbe::tun44(f + 1e-12), 1e-10) << f;
    }
    EXPECT_EQ(GroundelCalProbe::tun43(0.4), 0.0);
    EXPECT_NEAR(GroundelCalProbe::tun43(1.2), 0.14, 1e-15);
    EXPECT_EQ(GroundelCalProbe::tun44(0.25), 0.28);
    EXPECT_EQ(GroundelCalProbe::tun44(3.0), 1.0);
    // Not a number: no row covers it and the output stays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(GroundelCalProbe::tun43(nan, 7.0), 7.0);
    EXPECT_EQ(GroundelCalProbe::tun44(nan, 7.0), 7.0);
}

} // namespace
