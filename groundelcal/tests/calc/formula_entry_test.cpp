// The point entry: principal strains, the component along a direction, which sources a stage
// sums, calls from many threads, and the vector and interpolation helpers.
#include "formula_probe.h"

#include "groundelcal/calc/VMath.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <numbers>
#include <vector>

using Tarvex::GroundelCal;
using Tarvex::GroundelCalProbe;

namespace
{

constexpr double kPi = std::numbers::pi;

TEST(FormulaEntry, PrincipalStrains)
{
    struct Case
    {
        const char* name;
        double exx, eyy, gxy;
        double major, minor, angle;
    };
    const Case cases[] = {
        // The floor of the mean strain: 2e-20 and 0, and no direction (pi/2).
        {"no strain", 0.0, 0.0, 0.0, 2e-20, 0.0, kPi / 2.0},
        {"pure shear", 0.0, 0.0, 2.0, 1.0, -1.0, kPi / 4.0},
        {"negative pure shear", 0.0, 0.0, -2.0, 1.0, -1.0, -kPi / 4.0},
        // c = 2, R = sqrt 2, major at 22.5 degrees.
        {"general", 3.0, 1.0, 2.0, 2.0 + std::sqrt(2.0), 2.0 - std::sqrt(2.0), kPi / 8.0},
        // The major direction along y: R + b = 0, so the angle is pi/2.
        {"along y", -1.0, 1.0, 0.0, 1.0, -1.0, kPi / 2.0},
        {"along x", 1.0, -1.0, 0.0, 1.0, -1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::array<double, 6> p = GroundelCalProbe::Principal(c.exx, c.eyy, c.gxy);
        EXPECT_NEAR(p[0], c.major, 1e-15);
        EXPECT_NEAR(p[1], c.minor, 1e-15);
        EXPECT_NEAR(p[2], c.angle, 1e-15);
    }
    // The remaining three: n c, n R and R / c.
    const std::array<double, 6> p = GroundelCalProbe::Principal(3.0, 1.0, 2.0);
    EXPECT_DOUBLE_EQ(p[3], 4.0);
    EXPECT_DOUBLE_EQ(p[4], 2.0 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(p[5], std::sqrt(2.0) / 2.0);
}

TEST(FormulaEntry, IntegerPowers)
{
    EXPECT_EQ(GroundelCalProbe::pow_ri(2.0, 10), 1024.0);
    EXPECT_EQ(GroundelCalProbe::pow_ri(2.0, -2), 0.25);
    EXPECT_EQ(GroundelCalProbe::pow_ri(-1.0, 3), -1.0);
    EXPECT_EQ(GroundelCalProbe::pow_ri(0.0, 0), 1.0);
    EXPECT_EQ(GroundelCalProbe::pow_ri(1.5, 1), 1.5);
}

// A tunnel along x with a square excavation (no arcs, 10 m deep) whose west side lies 20 m
// north of the axis, and a shaft far to the east. Stage 1 holds the tunnel only.
GroundelData EntryMixedModel()
{
    GroundelData model;
    GeoTunnel t;
    t.SetXCentreLine1(-500.0);
    t.SetYCentreLine1(0.0);
    t.SetXCentreLine2(500.0);
    t.SetYCentreLine2(0.0);
    t.SetZCentreLine1(80.0);
    t.SetZCentreLine2(80.0);
    t.SetGroundLevel1(100.0);
    t.SetGroundLevel2(100.0);
    t.SetDiameter(6.0);
    t.SetPercentLoss(1.5);
    t.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    model.SetTunnel(1, t);
    t.SetYCentreLine1(-15.0);
    t.SetYCentreLine2(-15.0);
    model.SetTunnel(2, t);

    CGMCurve curve(true, Tarvex::GeoGlobal::HORIZONTAL, CGMCurve::POLYNOMIAL, "linear");
    curve.SetDataCoords({{0.0, 0.0, 1.0}, {2.0, 0.0, 0.0}, {0.0, 2.0, 1.0}, {2.0, 2.0, 0.0}});
    curve.SetXOrder(1);
    curve.SetYOrder(0);
    curve.SetCoeffs({1.0, -0.5});
    const int horizontal = model.NumGMCurves(Tarvex::GeoGlobal::HORIZONTAL);
    model.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, horizontal + 1, curve);
    curve.SetDirection(Tarvex::GeoGlobal::VERTICAL);
    curve.SetCoeffs({0.5, -0.25});
    const int vertical = model.NumGMCurves(Tarvex::GeoGlobal::VERTICAL);
    model.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, vertical + 1, curve);

    CPolygonalExcavation e;
    e.SetSurfaceLevel(100.0);
    const Vec2<double> square[] = {{0.0, 20.0}, {0.0, 40.0}, {20.0, 40.0}, {20.0, 20.0}};
    for (int v = 1; v <= 4; ++v)
    {
        e.SetCoord(v, square[v - 1]);
        e.SetBaseLevel(v, 90.0);
        e.SetExcavationCorner(v, CExcavationCorner(false, true, 0.0, 0.67, 0.25, 0.0, 0.0, 0.67, 0.25, 0.0,
                                                   false, vertical, horizontal));
    }
    model.SetPolygonalExcavation(1, e);
    CCircularExcavation shaft;
    shaft.SetSurfaceLevel(100.0);
    shaft.SetCentre({300.0, 30.0});
    shaft.SetDiameter(10.0);
    shaft.SetBaseLevel(80.0);
    shaft.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, horizontal);
    shaft.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, vertical);
    model.SetCircularExcavation(1, shaft);

    CStage stage;
    stage.SetTunnels(Tarvex::Data::CBasicList("1"));
    model.SetStage(1, stage);
    return model;
}

SPointResult Difference(const SPointResult& a, const SPointResult& b)
{
    return {a.dx - b.dx, a.dy - b.dy, a.dz - b.dz, 0.0, 0.0, 0.0};
}

TEST(FormulaEntry, StageSourcesAndPointsInsideExcavations)
{
    const GroundelData model = EntryMixedModel();
    GroundelData tunnelsOnly = model;
    tunnelsOnly.SetPolygonalExcavations({});
    tunnelsOnly.SetCircularExcavations({});
    GroundelData tunnelOne = tunnelsOnly;
    tunnelOne.DeleteTunnel(2);

    // 5 m west of the excavation's west side: the excavation adds its wall movement (75 mm
    // east, 37.5 mm down) to the tunnels'.
    const SPointResult all = PointResult(model, 0, -5.0, 30.0, 100.0);
    const SPointResult tunnels = PointResult(tunnelsOnly, 0, -5.0, 30.0, 100.0);
    ExpectMovement(Difference(all, tunnels), 75.0, 0.0, 37.5);
    // Stage 1 holds tunnel 1 and no excavation.
    const SPointResult stage1 = PointResult(model, 1, -5.0, 30.0, 100.0);
    const SPointResult one = PointResult(tunnelOne, 0, -5.0, 30.0, 100.0);
    ExpectMovement(Difference(stage1, one), 0.0, 0.0, 0.0);
    EXPECT_EQ(stage1.major, one.major);

    // Inside the excavation (above its base) only the tunnels act ...
    const SPointResult inside = PointResult(model, 0, 10.0, 30.0, 95.0);
    const SPointResult insideTunnels = PointResult(tunnelsOnly, 0, 10.0, 30.0, 95.0);
    EXPECT_EQ(inside.dx, insideTunnels.dx);
    EXPECT_EQ(inside.dy, insideTunnels.dy);
    EXPECT_EQ(inside.dz, insideTunnels.dz);
    EXPECT_GT(inside.dz, 0.0);
    // ... and inside the shaft no excavation adds anything, not even the other one.
    const SPointResult inShaft = PointResult(model, 0, 302.0, 30.0, 100.0);
    const SPointResult inShaftTunnels = PointResult(tunnelsOnly, 0, 302.0, 30.0, 100.0);
    EXPECT_EQ(inShaft.dz, inShaftTunnels.dz);
}

TEST(FormulaEntry, NoSourceAtAll)
{
    GroundelData model;
    ExpectNothing(PointResult(model, 0, 12.0, -7.0, 3.0));
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    ExpectNothing(PointResult(model, 0, 12.0, -7.0, 3.0, 1));
}

TEST(FormulaEntry, TheProblemTypeChoosesOneFamily)
{
    GroundelData model = EntryMixedModel();
    model.SetPolygonalExcavations({});
    model.SetCircularExcavations({});
    GeoMine mine;
    mine.SetXCentreLine2(100.0);
    mine.SetPanelWidth(50.0);
    mine.SetLowerStratumThickness(100.0);
    mine.SetLowerAngleOfDraw(30.0);
    mine.SetClosure(1.0);
    model.SetMine(1, mine);
    // Tunnels only: the mine lies under the tunnel's trough but does not act.
    GroundelData noMine = model;
    noMine.DeleteMine(1);
    EXPECT_EQ(PointResult(model, 0, 50.0, 0.0, 100.0).dz, PointResult(noMine, 0, 50.0, 0.0, 100.0).dz);
    // Mines only.
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    noMine.SetGeneral(general);
    EXPECT_GT(PointResult(model, 0, 50.0, 0.0, 100.0).dz, 0.0);
    ExpectNothing(PointResult(noMine, 0, 50.0, 0.0, 100.0));
}

TEST(FormulaEntry, ComponentAlongADirection)
{
    const GroundelData model = EntryMixedModel();
    const SPointResult r = PointResult(model, 0, 495.0, 7.0, 100.0);
    ASSERT_NE(r.dx, 0.0);
    ASSERT_NE(r.dy, 0.0);
    const auto along = [&](double ux, double uy)
    {
        double out[4] = {0.0, 0.0, 0.0, 0.0};
        GroundelCal::tun28_(model, 0, 495.0, 7.0, 100.0, 0, ux, uy, out);
        EXPECT_EQ(out[0], r.dx);
        EXPECT_EQ(out[1], r.dy);
        EXPECT_EQ(out[2], r.dz);
        return out[3];
    };
    EXPECT_DOUBLE_EQ(along(1.0, 0.0), r.dx);
    // The direction is taken with a non-negative x component.
    EXPECT_DOUBLE_EQ(along(-1.0, 0.0), r.dx);
    EXPECT_DOUBLE_EQ(along(-3.0, -4.0), 0.6 * r.dx + 0.8 * r.dy);
    // An (almost) northward direction counts as exactly north.
    EXPECT_NEAR(along(1e-7, 1.0), r.dy, 1e-12 * std::fabs(r.dx) + 1e-15);
    EXPECT_NEAR(along(0.0, -1.0), r.dy, 1e-12 * std::fabs(r.dx) + 1e-15);
}

// The mixed model as a mine problem with one panel across the tunnels' ends.
GroundelData MineProblem()
{
    GroundelData model = EntryMixedModel();
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    GeoMine mine;
    mine.SetXCentreLine2(120.0);
    mine.SetYCentreLine2(40.0);
    mine.SetPanelWidth(80.0);
    mine.SetLowerStratumThickness(60.0);
    mine.SetUpperStratumThickness(40.0);
    mine.SetLowerAngleOfDraw(30.0);
    mine.SetUpperAngleOfDraw(40.0);
    mine.SetClosure(1.5);
    model.SetMine(1, mine);
    return model;
}

TEST(FormulaEntry, ParallelCallsGiveTheSerialResults)
{
    const GroundelData mines = MineProblem();
    const GroundelData tunnels = EntryMixedModel();
    for (const GroundelData* model : {&tunnels, static_cast<const GroundelData*>(&mines)})
    {
        constexpr int kSide = 48;
        constexpr int kValues = 10;
        const auto evaluate = [model](int p, double* out)
        {
            const int stage = p % 2;
            const double x = -60.0 + 4.0 * (p % kSide);
            const double y = -60.0 + 3.0 * (p / kSide);
            const double z = (p % 3 == 0) ? 100.0 : 92.0;
            GroundelCal::tun21_(*model, stage, x, y, z, p % 3 == 0 ? 0 : 1, out, out + 1, out + 3);
            GroundelCal::tun28_(*model, stage, x, y, z, p % 3 == 0 ? 0 : 1, 0.3, -0.7, out + 6);
        };
        const int count = kSide * kSide;
        std::vector<double> serial(static_cast<std::size_t>(count) * kValues);
        std::vector<double> parallel(serial.size(), -1.0);
        for (int p = 0; p < count; ++p)
        {
            evaluate(p, &serial[static_cast<std::size_t>(p) * kValues]);
        }
        omp_set_num_threads(4);
#pragma omp parallel for schedule(static, 7)
        for (int p = 0; p < count; ++p)
        {
            evaluate(p, &parallel[static_cast<std::size_t>(p) * kValues]);
        }
        int moved = 0;
        for (std::size_t v = 0; v < serial.size(); ++v)
        {
            ASSERT_EQ(serial[v], parallel[v]) << "value " << v;
            ASSERT_TRUE(std::isfinite(serial[v]));
            moved += v % kValues == 0 && serial[v] != 0.0;
        }
        EXPECT_GT(moved, count / 4);
    }
}

TEST(FormulaEntry, ManyPointsAtOnceGiveThePointResults)
{
    const GroundelData mines = MineProblem();
    const GroundelData tunnels = EntryMixedModel();

    std::vector<Vec3<double>> points;
    std::vector<int> types;
    for (int p = 0; p < 400; ++p)
    {
        points.emplace_back(-60.0 + 7.0 * (p % 20), -30.0 + 5.0 * (p / 20), p % 3 == 0 ? 100.0 : 93.0);
        types.push_back(p % 3 == 0 ? 0 : 1);
    }
    // The inside of the excavation and of the shaft is among the points.
    points.emplace_back(10.0, 30.0, 95.0);
    types.push_back(0);
    points.emplace_back(300.0, 30.0, 100.0);
    types.push_back(0);
    for (const GroundelData* model : {&tunnels, static_cast<const GroundelData*>(&mines)})
    {
        for (int stage : {0, 1})
        {
            const std::vector<SPointResult> many = ManyPointResults(*model, stage, points, types);
            for (std::size_t j = 0; j < points.size(); ++j)
            {
                const SPointResult r =
                    PointResult(*model, stage, points[j].x, points[j].y, points[j].z, types[j]);
                ASSERT_TRUE(Agrees(many[j], r)) << j;
            }
        }
    }
}

TEST(FormulaEntry, VectorHelpers)
{
    const double a[3] = {1.0, 2.0, 2.0};
    const double b[3] = {0.0, 1.0, 0.0};
    double out[3];
    EXPECT_EQ(CVMath::v_dot__(a, b), 2.0);
    EXPECT_EQ(CVMath::v_mod__(a), 3.0);
    CVMath::v_cross__(a, b, out);
    EXPECT_EQ(out[0], -2.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 1.0);
    // The projection on the line of a unit direction.
    const double d[3] = {0.0, 0.0, 1.0};
    CVMath::v_line__(a, d, out);
    EXPECT_EQ(out[2], 2.0);
    double tiny[3] = {1e-21, 0.0, 0.0};
    CVMath::v_unit__(tiny);
    EXPECT_EQ(tiny[0], 0.0);

    // The inverse of a singular matrix is refused and the matrix stays.
    double singular[9] = {1.0, 2.0, 3.0, 2.0, 4.0, 6.0, 0.0, 1.0, 1.0};
    const std::vector<double> before(singular, singular + 9);
    EXPECT_EQ(CVMath::inv3_(singular), 1);
    EXPECT_EQ(std::vector<double>(singular, singular + 9), before);
    double m[9] = {2.0, 0.0, 0.0, 0.0, 4.0, 1.0, 0.0, 0.0, 0.5};
    ASSERT_EQ(CVMath::inv3_(m), 0);
    EXPECT_DOUBLE_EQ(m[0], 0.5);
    EXPECT_DOUBLE_EQ(m[4], 0.25);
    EXPECT_DOUBLE_EQ(m[5], -0.5);
    EXPECT_DOUBLE_EQ(m[8], 2.0);
}

TEST(FormulaEntry, ScatteredInterpolation)
{
    const double coords[] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 9.0, 9.0, 0.0};
    const double values[] = {0.0, 1.0, 2.0, 50.0};
    const int mode = 3;
    const int points = 4;
    const int nValues = 1;
    int flag = 7;
    const auto at = [&](double x, double y)
    {
        const double p[3] = {x, y, 0.0};
        double value = -1.0;
        CVMath::interpolate_(nullptr, &mode, p, &value, &points, coords, values, &nValues, &flag);
        return value;
    };
    EXPECT_DOUBLE_EQ(at(0.25, 0.25), 0.75);
    // Far outside the triangle of its three nearest points: their plain mean.
    EXPECT_NEAR(at(-3.0, -3.0), (0.0 + 1.0 + 2.0) * 0.333333333333, 1e-12);
    EXPECT_EQ(flag, 7);
    // Other modes leave the value alone.
    const int line = 2;
    const double p[3] = {0.5, 0.5, 0.0};
    double value = -1.0;
    CVMath::interpolate_(nullptr, &line, p, &value, &points, coords, values, &nValues, &flag);
    EXPECT_EQ(value, -1.0);

    // Local coordinates: along a line from -1 to 1; in a triangle whose edges are parallel, the
    // place along the longer edge.
    double out[3];
    const double p1[3] = {0.0, 0.0, 0.0};
    const double p2[3] = {4.0, 0.0, 0.0};
    const double p3[3] = {2.0, 0.0, 0.0};
    const double q[3] = {3.0, 1.0, 0.0};
    CVMath::rst_coord__(q, &line, p1, p2, p3, out);
    EXPECT_DOUBLE_EQ(out[0], 0.5);
    CVMath::rst_coord__(q, &mode, p1, p2, p3, out);
    EXPECT_DOUBLE_EQ(out[0], 0.75);
    EXPECT_EQ(out[1], 0.0);
    // One data point only: its value.
    const int one = 1;
    const double single[3] = {5.0, 5.0, 0.0};
    const double singleValue[1] = {4.5};
    value = -1.0;
    CVMath::interpolate_(nullptr, &mode, p, &value, &one, single, singleValue, &nValues, &flag);
    EXPECT_DOUBLE_EQ(value, 4.5);
}

} // namespace
