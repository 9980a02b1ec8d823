// Building segment method: deep-beam limiting deflection ratios, damage categories, the
// limiting-strain searches and the segments of hand-made settlement troughs.

#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using Tarvex::GroundelSolver;
using Tarvex::Data::CSplineT;
using Tarvex::Data::CTableD;
namespace GeoGlobal = Tarvex::GeoGlobal;

namespace
{

CDamageCategoryStrains Burland()
{
    CDamageCategoryStrains s;
    const double limits[] = {0.0, 0.0005, 0.00075, 0.0015, 0.003};
    for (int c = 0; c < 5; ++c)
    {
        s.SetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c), limits[c]);
    }
    return s;
}

CBuildingDamageProperties DefaultProperties(double poisson = 0.3)
{
    CBuildingDamageProperties p;
    p.SetDefaultProperties(true);
    p.SetPoissonsRatio(poisson);
    p.SetEOverG(2.6);
    p.SetEndVDispSensitivity(0.0);
    return p;
}

// A sagging deep beam L = 10, H = 5, E/G = 2.6: t = y = 2.5, I = 125/12.
struct SBeam
{
    double L = 10.0, H = 5.0, EOverG = 2.6, poisson = 0.3, t = 2.5, y = 2.5, I = 125.0 / 12.0;
    double Tension(double limit, double eh) const
    {
        return GroundelSolver::TensionZoneDeflectionRatio(L, H, EOverG, poisson, t, y, I, limit, eh,
                                                          GeoGlobal::Sagging);
    }
    double Compression(double limit, double eh) const
    {
        return GroundelSolver::CompressionZoneDeflectionRatio(L, H, EOverG, poisson, t, y, I, limit, eh,
                                                              GeoGlobal::Sagging);
    }
};

// Runs the segment method over (x, u) and (x, v) sampled at x = 0, 1 ... n-1.
struct SSegments
{
    CTableD hDisp, vDisp, curvature;
    CSplineT<double> hSpline, pSpline, vSpline;
    std::vector<double> boundaries;
    GroundelSolver::SegmentResults results;

    SSegments(int n, const std::function<double(double)>& u, const std::function<double(double)>& v,
              double height = 5.0, double sensitivity = 0.0, const CBuildingDamageProperties& props = DefaultProperties(),
              bool combined = false, const GroundelSolver::SegmentResults& existing = {})
    {
        CTableD h, w;
        for (int i = 0; i < n; ++i)
        {
            h.AddPoint(i, u(i));
            w.AddPoint(i, v(i));
        }
        GroundelSolver::SplinesAndSegments(combined, existing, h, w, sensitivity, hDisp, vDisp, hSpline, pSpline,
                                           vSpline, curvature, boundaries);
        GroundelSolver::BuildingDamageResults(true, Burland(), props, height, hDisp, vDisp, hSpline, pSpline,
                                              vSpline, curvature, boundaries, results);
    }
};

} // namespace

TEST(DamageBuildingBeam, LimitingDeflectionRatiosByHand)
{
    const SBeam beam;
    // No horizontal strain: D = 0.00075 (1 + 500 / 487.5), B = (0.325 + 1/3) 0.00075; B is smaller.
    const double B = (0.325 + 1.0 / 3.0) * 0.00075;
    EXPECT_NEAR(beam.Tension(0.00075, 0.0), B, 1e-12);
    EXPECT_NEAR(beam.Compression(0.00075, 0.0), B, 1e-12);
    // A tall short beam is governed by the diagonal term.
    SBeam squat;
    squat.L = 2.0;
    const double D = 0.00075 * (1.0 + 5.0 * 4.0 / (18.0 * squat.I * 2.6));
    EXPECT_NEAR(squat.Tension(0.00075, 0.0), D, 1e-12);
    // Horizontal strain above the limit: the shear term has no root, the tension zone gives the
    // (negative) bending term, the compression zone takes the root as 0.
    EXPECT_NEAR(beam.Tension(0.0015, 0.002), (0.325 + 1.0 / 3.0) * -0.0005, 1e-12);
    EXPECT_LT(beam.Compression(0.0015, 0.002), 0.0);
}

TEST(DamageBuildingBeam, CategoryIsFirstLimitStrictlyBelowTheRatio)
{
    const SBeam beam;
    const CDamageCategoryStrains strains = Burland();
    const double at4 = beam.Tension(0.003, 0.0);
    const double at1 = beam.Tension(0.0005, 0.0);
    struct SCase
    {
        double ratio, eh;
        int category;
    } cases[] = {
        {at4 * 1.0001, 0.0, 4}, {at4, 0.0, 3},   {at1 * 1.0001, 0.0, 1}, {at1, 0.0, 0},
        {0.0, 0.002, 3},        // the tension zone for 0.0015 is negative: category 3 from strain alone
        {0.0, -0.0001, 0},
    };
    for (const SCase& c : cases)
    {
        CBuildingDamageResult r;
        r.SetDeflectionRatio(c.ratio);
        GroundelSolver::BuildingDamageCategory(strains, c.eh, beam.L, beam.H, beam.EOverG, beam.poisson, beam.t,
                                               beam.y, beam.I, GeoGlobal::Sagging, r);
        EXPECT_EQ(r.GetDamageCategory(), c.category) << c.ratio << " " << c.eh;
    }
}

TEST(DamageBuildingBeam, StrainSearchesInvertTheZones)
{
    const SBeam beam;
    const CDamageCategoryStrains strains = Burland();
    for (double ratio : {0.0002, 0.001, 0.01})
    {
        const double et = GroundelSolver::MaxTensileStrain(strains, GeoGlobal::Sagging, beam.L, beam.H, beam.EOverG,
                                                           beam.poisson, beam.t, beam.y, beam.I, 0.0, ratio);
        EXPECT_NEAR(beam.Tension(et, 0.0), ratio, 1e-8) << ratio;
        // The compression zone closes where its shear term vanishes:
        // et + 0.35 d = 0.65 d, so d = et / 0.3.
        const double ec = GroundelSolver::MaxCompressiveStrain(strains, GeoGlobal::Sagging, beam.L, beam.H,
                                                               beam.EOverG, beam.poisson, beam.t, beam.y, beam.I, 0.0,
                                                               ratio);
        EXPECT_NEAR(ec, -et / 0.3, 1e-8) << ratio;
    }
}

TEST(DamageBuildingBeam, CompressiveSearchEndsWithoutPoissonsRatio)
{
    SBeam beam;
    beam.poisson = 0.0;
    const double ec = GroundelSolver::MaxCompressiveStrain(Burland(), GeoGlobal::Sagging, beam.L, beam.H, beam.EOverG,
                                                           0.0, beam.t, beam.y, beam.I, 0.0, 0.001);
    EXPECT_TRUE(std::isfinite(ec));
    EXPECT_LT(ec, 0.0);
    EXPECT_GE(ec, -1.0 - 1e-6);
}

TEST(DamageBuildingBeam, BendingAndDiagonalComponents)
{
    CSpecificBuilding building;
    building.SetHeight(5.0);
    building.GetBuildingDamageProperties() = DefaultProperties();
    CBuildingDamageResult r;
    r.SetStart(2.0);
    r.SetEnd(12.0);
    r.SetCurvature(GeoGlobal::NoCurvature); // taken as sagging
    const GroundelSolver solver(nullptr, nullptr, nullptr, {});
    double bending = 0.0, diagonal = 0.0;
    solver.BendingDiagonalComponents(building, r, 0.0, 0.001, bending, diagonal, false);
    EXPECT_NEAR(bending, 0.001 / (0.325 + 1.0 / 3.0), 1e-12);
    EXPECT_NEAR(diagonal, 0.001 / (1.0 + 500.0 / 487.5), 1e-12);
    double bh = 0.0, dh = 0.0;
    solver.BendingDiagonalComponents(building, r, 0.0004, 0.001, bh, dh, true);
    EXPECT_NEAR(bh, bending + 0.0004, 1e-12);
    EXPECT_NEAR(dh, 0.35 * 0.0004 + std::sqrt(0.65 * 0.65 * 0.0004 * 0.0004 + diagonal * diagonal), 1e-12);
}

TEST(DamageBuildingSegments, ParabolicSaggingTroughIsOneSegment)
{
    // v = c x (10 - x), stretched by a uniform horizontal strain of 0.0005.
    const double c = 0.0004;
    const SSegments s(11, [](double x) { return 0.0005 * x; }, [&](double x) { return c * x * (10.0 - x); });
    ASSERT_EQ(s.boundaries.size(), 2u);
    ASSERT_EQ(s.results.size(), 1u);
    const CBuildingDamageResult& r = s.results[0];
    EXPECT_NEAR(r.GetStart(), 0.0, 1e-12);
    EXPECT_NEAR(r.GetEnd(), 10.0, 1e-12);
    EXPECT_EQ(r.GetCurvature(), GeoGlobal::Sagging);
    EXPECT_NEAR(r.GetHStrain(), 0.0005, 1e-12);
    EXPECT_NEAR(r.GetMaxSettlement(), 0.0099798, 1e-6);
    // Second differences of a parabola are exact: curvature -2c everywhere (per displaced metre).
    const double k = 2.0 * c / (1.0005 * 1.0005);
    EXPECT_NEAR(r.GetMaxCurvature(), k, 1e-9);
    EXPECT_NEAR(r.GetMinCurvature(), k, 1e-9);
    // Deflection at the samples next to mid-span (4.949 m and 5.051 m), over the displaced span.
    const double q = 10.0 * 49.0 / 99.0;
    const double deflection = 0.0096 + (q - 4.0) * 0.0004;
    EXPECT_NEAR(r.GetDeflectionRatio(), deflection / 10.005, 1e-9);
    EXPECT_TRUE(r.GetStartOfCombinedSegment());
    EXPECT_TRUE(r.GetMaxGradientOfVDispCurveSet());
    EXPECT_NEAR(std::fabs(r.GetMaxGradientOfVDispCurve()), 0.0036 / 1.0005, 1e-9);
    EXPECT_NEAR(r.GetMaxGradientOfHDispCurve(), -0.0005 / 1.0005, 1e-12);
    // Tension zone with H = 5, L = 10: 0.0015 allows 0.000988 < 0.000997, 0.003 allows 0.001975.
    EXPECT_EQ(r.GetDamageCategory(), 3);
    EXPECT_GT(r.GetMaxTensileStrain(), 0.0015);
    EXPECT_LT(r.GetMaxTensileStrain(), 0.003);
    EXPECT_LT(r.GetMaxCompressiveStrain(), 0.0);
}

TEST(DamageBuildingSegments, InflectionSplitsTroughIntoSaggingAndHogging)
{
    // Gaussian trough centred at 0 with its point of inflection at i = 5 m.
    const SSegments s(21, [](double) { return 0.0; }, [](double x) { return 0.02 * std::exp(-x * x / 50.0); });
    ASSERT_EQ(s.results.size(), 2u);
    EXPECT_EQ(s.results[0].GetCurvature(), GeoGlobal::Sagging);
    EXPECT_EQ(s.results[1].GetCurvature(), GeoGlobal::Hogging);
    EXPECT_NEAR(s.results[0].GetStart(), 0.0, 1e-12);
    EXPECT_GT(s.results[0].GetEnd(), 4.5);
    EXPECT_LT(s.results[0].GetEnd(), 5.5);
    EXPECT_DOUBLE_EQ(s.results[1].GetStart(), s.results[0].GetEnd());
    EXPECT_NEAR(s.results[1].GetEnd(), 20.0, 1e-12);
}

TEST(DamageBuildingSegments, SensitivityStraightAndCombinedCases)
{
    // A straight settlement profile: one segment without curvature and no deflection.
    // (Binary fractions keep the second differences exactly 0.)
    const SSegments straight(11, [](double) { return 0.0; }, [](double x) { return x / 1024.0; });
    ASSERT_EQ(straight.results.size(), 1u);
    EXPECT_EQ(straight.results[0].GetCurvature(), GeoGlobal::NoCurvature);
    EXPECT_NEAR(straight.results[0].GetDeflectionRatio(), 0.0, 1e-15);

    // The zone runs from the first to the last point that reaches the sensitivity.
    const SSegments zone(11, [](double) { return 0.0; }, [](double x) { return x / 1024.0; }, 5.0, 3.0 / 1024.0);
    ASSERT_EQ(zone.boundaries.size(), 2u);
    EXPECT_DOUBLE_EQ(zone.boundaries.front(), 3.0);
    EXPECT_DOUBLE_EQ(zone.boundaries.back(), 10.0);

    // Nothing reaches the sensitivity: no segments.
    const SSegments none(11, [](double) { return 0.0; }, [](double x) { return 0.001 * x; }, 5.0, 0.5);
    EXPECT_TRUE(none.boundaries.empty());
    EXPECT_TRUE(none.results.empty());

    // Combined: boundaries at the starts of the flagged segments from the second on.
    GroundelSolver::SegmentResults existing(3);
    existing[1].SetStart(4.0);
    existing[1].SetStartOfCombinedSegment(false);
    existing[2].SetStart(7.0);
    existing[2].SetStartOfCombinedSegment(true);
    const SSegments combined(11, [](double) { return 0.0; }, [](double x) { return 0.001 * x * x; }, 5.0, 0.0,
                             DefaultProperties(), true, existing);
    EXPECT_EQ(combined.boundaries, (std::vector<double>{0.0, 7.0, 10.0}));
    ASSERT_EQ(combined.results.size(), 2u);
}

TEST(DamageBuildingSegments, FoldedDisplacedPositionsGiveNoSegments)
{
    // A horizontal movement that carries point 5 back behind point 4.
    const SSegments s(11, [](double x) { return x == 5.0 ? -1.5 : 0.0; },
                      [](double x) { return 0.0004 * x * (10.0 - x); });
    EXPECT_TRUE(s.boundaries.empty());
    EXPECT_TRUE(s.results.empty());
}

TEST(DamageBuildingSegments, GeneratedHeightFollowsLOverH)
{
    // The trough v = 0.0002 x (10 - x) has a deflection ratio of about 0.000499. With H = L / r
    // the sagging beam allows (0.65 / r + r / 6) e in bending and (1 + 0.2564 r^2) e in shear:
    // r = 0.5 stays below 0.0005 x 1.064, r = 2 passes 0.00075 x 0.658, r = 8 stays below
    // 0.0005 x 1.415.
    CTableD h, w;
    for (int i = 0; i < 11; ++i)
    {
        h.AddPoint(i, 0.0);
        w.AddPoint(i, 0.0002 * i * (10.0 - i));
    }
    CTableD hd, vd, curv;
    CSplineT<double> hs, ps, vs;
    std::vector<double> b;
    GroundelSolver::SplinesAndSegments(false, {}, h, w, 0.0, hd, vd, hs, ps, vs, curv, b);
    const std::pair<double, int> cases[] = {{0.5, 0}, {2.0, 2}, {8.0, 0}};
    for (const auto& [r, category] : cases)
    {
        GroundelSolver::SegmentResults res;
        GroundelSolver::BuildingDamageResults(false, Burland(), DefaultProperties(), r, hd, vd, hs, ps, vs, curv, b,
                                              res);
        ASSERT_EQ(res.size(), 1u);
        EXPECT_EQ(res[0].GetDamageCategory(), category) << r;
    }
}

TEST(DamageBuildingSegments, CurvatureNeedsAMillimetreOfMidSpanOffset)
{
    // The sense of a segment is read from its mid-point against the chord, with a 1 mm dead
    // band: a trough shallower than that is "None" although its deflection ratio and its
    // curvature are not zero (the station box's street frontage: 15 m transects, deflection
    // ratios up to 2.2E-5, so at most 0.33 mm off the chord).
    const std::pair<double, GeoGlobal::ECurvature> cases[] = {
        {0.0009, GeoGlobal::NoCurvature}, {-0.0009, GeoGlobal::NoCurvature},
        {0.0011, GeoGlobal::Sagging},     {-0.0011, GeoGlobal::Hogging},
    };
    for (const auto& [offset, curvature] : cases)
    {
        // v = c x (10 - x) is `offset` off its chord at mid-span.
        const double c = offset / 25.0;
        const SSegments s(11, [](double) { return 0.0; }, [&](double x) { return c * x * (10.0 - x); });
        ASSERT_EQ(s.results.size(), 1u) << offset;
        const CBuildingDamageResult& r = s.results[0];
        EXPECT_EQ(r.GetCurvature(), curvature) << offset;
        EXPECT_GT(r.GetDeflectionRatio(), 0.8 * std::fabs(offset) / 10.0) << offset;
        EXPECT_NEAR(r.GetMaxCurvature(), 2.0 * std::fabs(c), 1e-12) << offset;
    }
}
