// The tunnel trough on vectors of points against the one-point formulas, over every trough
// family: sub-surface methods, soils, trough-width choices (zero and negative widths among
// them), one and two layers, surface and sub-surface points, points on and beyond the tunnel
// ends, at axis level, between axis and invert and below the invert, for a tunnel along x and
// a sloping diagonal one.
#include "formula_probe.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct SCase
{
    GeoTunnel::ESubSurfaceMethod method;
    GeoTunnel::ESoilType soil;
    GeoTunnel::EkDerivation surfaceK;
    double k0;
    GeoTunnel::EkDerivation subSurfaceK;
    double k1;
    int layers;
};

std::string VectorCaseName(const SCase& c)
{
    return "method " + std::to_string(c.method) + " soil " + std::to_string(c.soil) + " k " +
           std::to_string(c.surfaceK) + "/" + std::to_string(c.k0) + " sub-k " + std::to_string(c.subSurfaceK) +
           "/" + std::to_string(c.k1) + " layers " + std::to_string(c.layers);
}

GeoTunnel VectorCaseTunnel(const SCase& c, bool diagonal)
{
    GeoTunnel t;
    t.SetXCentreLine1(0.0);
    t.SetYCentreLine1(0.0);
    t.SetXCentreLine2(diagonal ? 150.0 : 200.0);
    t.SetYCentreLine2(diagonal ? 90.0 : 0.0);
    // The diagonal one falls from 15 m to 25 m below a ground that rises by 2 m, its soil
    // interface 8 m above the axis at end 1 and 5 m at end 2.
    t.SetZCentreLine1(diagonal ? -15.0 : -20.0);
    t.SetZCentreLine2(diagonal ? -25.0 : -20.0);
    t.SetGroundLevel1(0.0);
    t.SetGroundLevel2(diagonal ? 2.0 : 0.0);
    t.SetSoilInterfaceLevel1(diagonal ? -7.0 : -12.0);
    t.SetSoilInterfaceLevel2(diagonal ? -20.0 : -12.0);
    t.SetDiameter(6.0);
    t.SetPercentLoss(1.5);
    t.SetSoilType(c.soil);
    t.SetSubSurfaceMethod(c.method);
    t.SetkDerivation(0, c.surfaceK);
    t.Setk(0, c.k0);
    t.SetkDerivation(1, c.subSurfaceK);
    t.Setk(1, c.k1);
    t.Setm(0.6);
    t.SetNumLayers(c.layers);
    return t;
}

// Points along and across the straight tunnel (ends at s = 0 and 200): beyond end 1, on it,
// along it, on end 2, just and far beyond it; on the axis line, within the bore, off it and
// far off; at ground level, above the axis, at axis level, between axis and invert and below
// the invert. Rotated onto the diagonal tunnel's axis for that one.
void Points(bool diagonal, std::vector<Vec3<double>>& points)
{
    const double c = diagonal ? 150.0 / std::hypot(150.0, 90.0) : 1.0;
    const double s0 = diagonal ? 90.0 / std::hypot(150.0, 90.0) : 0.0;
    const double length = diagonal ? std::hypot(150.0, 90.0) : 200.0;
    const double axis1 = diagonal ? -15.0 : -20.0;
    for (double s : {-400.0, -12.0, 0.0, 3.5, length / 2.0, length, length + 4.0, length + 3000.0})
    {
        for (double t : {0.0, 2.0, -3.0, 11.5, -40.0, 900.0})
        {
            const double axis = diagonal ? axis1 - 10.0 * std::clamp(s / length, 0.0, 1.0) : axis1;
            for (double dz : {axis1 < 0.0 ? -axis1 : 0.0, 6.0, 0.0, -2.0, -5.0})
                points.emplace_back(s * c - t * s0, s * s0 + t * c, axis + dz);
        }
    }
}

std::vector<SCase> Cases()
{
    using T = GeoTunnel;
    std::vector<SCase> cases;
    for (T::ESubSurfaceMethod method : {T::SSM_MAIR_ET_AL, T::SSM_NEW_AND_BOWERS, T::SSM_HARRIS_AND_ALVARADO})
        for (T::ESoilType soil : {T::COHESIVE, T::ESoilType(0)})
            for (T::EkDerivation k : {T::K_OREILLY_AND_NEW, T::K_BOSCARDIN, T::K_USER_SPECIFIED, T::K_SELBY,
                                      T::K_NOT_USED})
                for (int layers : {1, 2})
                    cases.push_back({method, soil, k, 0.45, T::K_OREILLY_AND_NEW, 0.4, layers});
    // Zero and negative trough widths, at the surface and (New and Bowers) below it.
    for (double k : {0.0, -0.5})
    {
        cases.push_back({T::SSM_NEW_AND_BOWERS, T::COHESIVE, T::K_USER_SPECIFIED, k, T::K_USER_SPECIFIED, k, 1});
        cases.push_back({T::SSM_MAIR_ET_AL, T::COHESIVE, T::K_USER_SPECIFIED, k, T::K_BOSCARDIN, 0.4, 2});
    }
    return cases;
}

// Every family of the table over the straight and the diagonal tunnel, both surface types;
// counts the points moved by sub-surface method and surface type into `moved`.
void CheckEveryTroughFamily(std::map<std::pair<int, int>, int>& moved)
{
    for (const SCase& c : Cases())
    {
        for (bool diagonal : {false, true})
        {
            GroundelData model;
            model.SetTunnel(1, VectorCaseTunnel(c, diagonal));
            std::vector<Vec3<double>> points;
            Points(diagonal, points);
            for (int type : {0, 1})
            {
                const std::vector<int> types(points.size(), type);
                const std::vector<SPointResult> many = ManyPointResults(model, 0, points, types);
                // The displacements without the strains are the same bits.
                std::vector<double> displacement(3 * points.size());
                Tarvex::GroundelCal::tun28_(model, 0, static_cast<int>(points.size()), points.data(), types.data(),
                                            displacement.data());
                for (std::size_t j = 0; j < points.size(); ++j)
                {
                    const Vec3<double>& p = points[j];
                    const SPointResult one = PointResult(model, 0, p.x, p.y, p.z, type);
                    ASSERT_TRUE(Agrees(many[j], one))
                        << VectorCaseName(c) << (diagonal ? " diagonal" : " along x") << " type " << type << " point ("
                        << p.x << ", " << p.y << ", " << p.z << ")";
                    ASSERT_EQ(displacement[3 * j], many[j].dx) << VectorCaseName(c) << " point " << j;
                    ASSERT_EQ(displacement[3 * j + 1], many[j].dy) << VectorCaseName(c) << " point " << j;
                    ASSERT_EQ(displacement[3 * j + 2], many[j].dz) << VectorCaseName(c) << " point " << j;
                    moved[{c.method, type}] += one.dz != 0.0 && one.dx != 0.0;
                }
            }
        }
    }
}

} // namespace

TEST(FormulaVector, EveryTroughFamilyAgreesWithTheOnePointFormulas)
{
    // Points moved, by sub-surface method and surface type: every family must be exercised.
    std::map<std::pair<int, int>, int> moved;
    CheckEveryTroughFamily(moved);
    for (const auto& [family, count] : moved)
        EXPECT_GT(count, 100) << "method " << family.first << " type " << family.second;
}

TEST(FormulaVector, EveryInstructionSetAgreesWithTheOnePointFormulas)
{
    // This machine runs the widest vectors it has; other machines run the narrower ones, which
    // are chosen here in turn.
    const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
    EXPECT_GE(targets.size(), 2u);
    for (int64_t target : targets)
    {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::map<std::pair<int, int>, int> moved;
        CheckEveryTroughFamily(moved);
        if (HasFatalFailure())
            break;
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(FormulaVector, MixedSurfaceTypesAndSeveralTunnelsAddInModelOrder)
{
    // Two tunnels of different families over the same points; the surface type alternates.
    GroundelData model;
    model.SetTunnel(1, VectorCaseTunnel({GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::COHESIVE, GeoTunnel::K_SELBY, 0.5,
                               GeoTunnel::K_OREILLY_AND_NEW, 0.4, 2},
                              false));
    model.SetTunnel(2, VectorCaseTunnel({GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::ESoilType(0), GeoTunnel::K_BOSCARDIN,
                               0.5, GeoTunnel::K_USER_SPECIFIED, 0.4, 1},
                              true));
    std::vector<Vec3<double>> points;
    Points(false, points);
    Points(true, points);
    for (bool alternate : {false, true})
    {
        std::vector<int> types(points.size(), 0);
        for (std::size_t j = 0; alternate && j < types.size(); j += 2)
            types[j] = 1;
        const std::vector<SPointResult> many = ManyPointResults(model, 0, points, types);
        // The displacements alone are those of the full entry, to the bit.
        std::vector<double> displacement(3 * points.size());
        Tarvex::GroundelCal::tun28_(model, 0, static_cast<int>(points.size()), points.data(), types.data(),
                                    displacement.data());
        int moved = 0;
        for (std::size_t j = 0; j < points.size(); ++j)
        {
            const SPointResult one = PointResult(model, 0, points[j].x, points[j].y, points[j].z, types[j]);
            ASSERT_TRUE(Agrees(many[j], one)) << j;
            ASSERT_EQ(displacement[3 * j], many[j].dx) << j;
            ASSERT_EQ(displacement[3 * j + 1], many[j].dy) << j;
            ASSERT_EQ(displacement[3 * j + 2], many[j].dz) << j;
            moved += one.dz != 0.0;
        }
        EXPECT_GT(moved, static_cast<int>(points.size()) / 4);
    }
}

TEST(FormulaVector, LevelRowsOfPointsAgreeNearAndFarFromTheTunnel)
{
    // Points of one level take the width of a level tunnel once for all of them, and whole
    // vectors of points far from an end or from the axis skip what is 0 there (or, deep
    // inside the tunnel's length, what is far below the rounding of the rest). Rows along the
    // tunnel from far before end 1 to far beyond end 2, at distances across from the axis out
    // to where the trough is 0; each level in its own call.
    std::vector<SCase> cases;
    for (const SCase& c : Cases())
        if (c.surfaceK != GeoTunnel::K_NOT_USED)
            cases.push_back(c);
    int moved = 0;
    for (const SCase& c : cases)
    {
        // Three level tunnels over the same points: along x, diagonal in plan, and a long one
        // along x whose middle is many trough widths from both ends.
        GroundelData model;
        model.SetTunnel(1, VectorCaseTunnel(c, false));
        GeoTunnel diagonal = VectorCaseTunnel(c, false);
        diagonal.SetXCentreLine2(150.0);
        diagonal.SetYCentreLine2(90.0);
        model.SetTunnel(2, diagonal);
        GeoTunnel along = VectorCaseTunnel(c, false);
        along.SetYCentreLine1(25.0);
        along.SetYCentreLine2(25.0);
        along.SetXCentreLine2(1600.0);
        model.SetTunnel(3, along);
        for (double z : {0.0, -14.0, -20.0, -22.0, -30.0})
        {
            std::vector<Vec3<double>> points;
            for (double t : {0.0, 3.0, -12.0, 40.0, -700.0, 2000.0})
                for (double s = -1500.0; s <= 1700.0; s += 12.5)
                    points.emplace_back(s, t, z);
            for (int type : {0, 1})
            {
                const std::vector<int> types(points.size(), type);
                const std::vector<SPointResult> many = ManyPointResults(model, 0, points, types);
                std::vector<double> displacement(3 * points.size());
                Tarvex::GroundelCal::tun28_(model, 0, static_cast<int>(points.size()), points.data(),
                                            types.data(), displacement.data());
                for (std::size_t j = 0; j < points.size(); ++j)
                {
                    const Vec3<double>& p = points[j];
                    const SPointResult one = PointResult(model, 0, p.x, p.y, p.z, type);
                    ASSERT_TRUE(Agrees(many[j], one)) << VectorCaseName(c) << " type " << type << " point (" << p.x
                                                      << ", " << p.y << ", " << p.z << ")";
                    ASSERT_EQ(displacement[3 * j + 2], many[j].dz) << VectorCaseName(c) << " point " << j;
                    moved += one.dz != 0.0;
                }
            }
        }
    }
    EXPECT_GT(moved, 10000);
}

namespace
{

// A panel along the line (0, 0) to (x2, y2) under 2 x 100 m of strata.
GeoMine MinePanel(double x2, double y2, double width, double angle, double closure)
{
    GeoMine m;
    m.SetXCentreLine2(x2);
    m.SetYCentreLine2(y2);
    m.SetPanelWidth(width);
    m.SetLowerStratumThickness(100.0);
    m.SetUpperStratumThickness(100.0);
    m.SetLowerAngleOfDraw(angle);
    m.SetUpperAngleOfDraw(angle);
    m.SetClosure(closure);
    return m;
}

} // namespace

TEST(FormulaVector, MinePanelsAgreeWithTheOnePointIntegration)
{
    struct SMineCase
    {
        const char* name;
        std::vector<GeoMine> panels;
    };
    const std::vector<SMineCase> cases = {
        {"wide panel along x", {MinePanel(1000.0, 0.0, 400.0, 35.0, 2.0)}},
        {"diagonal panel", {MinePanel(600.0, 450.0, 400.0, 35.0, 2.0)}},
        // W/H 0.25: no edge offset; W/H 0.05 with a steep draw: the trough reaches far.
        {"narrow panels", {MinePanel(300.0, 0.0, 50.0, 20.0, 1.5), MinePanel(0.0, -500.0, 10.0, 60.0, 1.0)}},
        // Drawn in past its own length and width: no effective panel.
        {"short panel", {MinePanel(40.0, 0.0, 400.0, 35.0, 2.0)}},
        // No closure, no angle of draw (no radius), no plan length: nothing, beside one that moves.
        {"panels without a trough",
         {MinePanel(1000.0, 0.0, 400.0, 35.0, 0.0), MinePanel(1000.0, 0.0, 400.0, 0.0, 2.0),
          MinePanel(0.0, 0.0, 400.0, 35.0, 2.0), MinePanel(800.0, 300.0, 300.0, 30.0, 1.0)}},
    };
    // Points over and around the panels: the centre, on the edges of the effective panels and
    // of the panels, at the ends, within and beyond the radius of influence, far away.
    std::vector<Vec3<double>> points;
    for (double x : {-1000.0, -150.0, -28.0, 0.0, 28.0, 95.5, 300.0, 500.0, 972.0, 1000.0, 1140.0, 5000.0})
        for (double y : {-600.0, -340.0, -200.0, -172.0, 0.0, 3.25, 172.0, 200.0, 260.0, 450.0})
            points.emplace_back(x, y, -7.0);
    for (const SMineCase& c : cases)
    {
        GroundelData model;
        GeoGroundelGeneral general;
        general.SetProblemType(GeoGroundelGeneral::MINE);
        model.SetGeneral(general);
        for (std::size_t k = 0; k < c.panels.size(); ++k)
            model.SetMine(static_cast<int>(k) + 1, c.panels[k]);
        const std::vector<int> types(points.size(), 0);
        const std::vector<SPointResult> many = ManyPointResults(model, 0, points, types);
        int moved = 0;
        for (std::size_t j = 0; j < points.size(); ++j)
        {
            const Vec3<double>& p = points[j];
            const SPointResult one = PointResult(model, 0, p.x, p.y, p.z, 0);
            ASSERT_TRUE(Agrees(many[j], one)) << c.name << " point (" << p.x << ", " << p.y << ")";
            moved += one.dz != 0.0;
        }
        if (std::string(c.name) != "short panel")
        {
            EXPECT_GT(moved, 5) << c.name;
        }
    }
}

TEST(FormulaVector, KeptResultsAreTheResultsAsAStoreKeepsThem)
{
    // Sums of 13 points (whole vectors and a tail on every instruction set), padded to 16:
    // displacements and strain components at, just above and below the threshold, negative, not
    // a number, and a shear so small next to the direct strains that the angle itself falls
    // below the threshold.
    constexpr std::size_t n = 13;
    constexpr std::size_t padded = 16;
    const double t = 1e-10;
    const std::array<double, padded> dx = {1.5, t,    -t,    1.0000001 * t, -2e-10, 0.0, NAN,
                                           3.0, -4.0, 5e-11, 7.0,           -t,     9.0};
    const std::array<double, padded> dy = {-t,   2.0, 1e-11, -1.5,   t * 1.01, NAN, 0.0,
                                           -3.0, 4.0, 6.0,   -5e-11, 8.0,      t};
    const std::array<double, padded> dz = {0.5, -0.5,  t,      -t,  2 * t, 3.0, -3.0,
                                           NAN, 1e-30, -1e-30, 4.0, 0.0,   -2.0};
    const std::array<double, padded> exx = {1.0, 1e-11, 2.0, -1.0, 0.0, 3.0, t, -t, 1.0, 2.0, NAN, 1.0, 0.5};
    const std::array<double, padded> eyy = {0.0, -1e-11, 1.0, 1.0, 0.0,  -3.0, 0.0,
                                            0.0, -1.0,   2.0, 0.0, -1.0, 0.5};
    const std::array<double, padded> gxy = {1e-12, 0.0,   -1e-13, 2.0, 0.0,    1.0, 0.0,
                                            0.0,   5e-12, 4.0,    1.0, -3e-12, 1.0};
    std::array<std::array<double, padded>, 6> sums = {dx, dy, dz, exx, eyy, gxy};
    for (auto& s : sums)
        std::fill(s.begin() + n, s.end(), s[n - 1]);
    const double* const sumRows[6] = {sums[0].data(), sums[1].data(), sums[2].data(),
                                      sums[3].data(), sums[4].data(), sums[5].data()};
    const Tarvex::Simd::SKeepAbove keep{t, 0.001, 1.0};
    const auto kept = [&](double v, double scale) { return std::fabs(v) > t ? v * scale : 0.0; };
    for (int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::vector<double> rawV(n), rawH(2 * n), rawP(3 * n), v(n), h(2 * n), p(3 * n);
        Tarvex::Simd::StoreResults(n, sumRows, rawV.data(), rawH.data(), rawP.data());
        Tarvex::Simd::StoreResults(n, sumRows, v.data(), h.data(), p.data(), &keep);
        int tinyAngles = 0;
        for (std::size_t k = 0; k < n; ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v[k]), std::bit_cast<std::uint64_t>(kept(rawV[k], 0.001)));
            for (std::size_t c = 0; c < 2; ++c)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(h[2 * k + c]),
                          std::bit_cast<std::uint64_t>(kept(rawH[2 * k + c], 0.001)));
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(p[3 * k + c]),
                          std::bit_cast<std::uint64_t>(kept(rawP[3 * k + c], 1.0)));
            const double angle = rawP[3 * k + 2];
            tinyAngles += angle != 0.0 && std::fabs(angle) <= t;
        }
        // The rows really hold what the rule is about.
        EXPECT_GE(tinyAngles, 2);
        EXPECT_TRUE(std::isnan(rawH[12]) && h[12] == 0.0);
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(FormulaVector, ExtentIsTheLeastAndGreatestOfThePoints)
{
    // 11 points (a tail on every instruction set) padded with copies of the last; an infinite
    // coordinate counts, one that is not a number leaves the extent unknown wherever it is.
    const std::vector<double> x0 = {3.0, -7.5, 2.0, 9.25, 0.0, -0.0, 4.0, 1e300, -2.0, 5.0, 6.0};
    const std::vector<double> y0 = {-1.0, 8.0, -HUGE_VAL, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 12.5, -3.0};
    for (int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::vector<double> x = x0, y = y0;
        x.resize(16, x0.back());
        y.resize(16, y0.back());
        double e[4] = {};
        EXPECT_TRUE(Tarvex::Simd::Extent(x0.size(), x.data(), y.data(), e));
        EXPECT_EQ(e[0], -7.5);
        EXPECT_EQ(e[1], 1e300);
        EXPECT_EQ(e[2], -HUGE_VAL);
        EXPECT_EQ(e[3], 12.5);
        for (std::size_t k : {std::size_t(0), std::size_t(3), std::size_t(10)})
        {
            std::vector<double> nx = x, ny = y;
            (k == 3 ? ny : nx)[k] = std::nan("");
            if (k == 10)
                std::fill(nx.begin() + 10, nx.end(), std::nan(""));
            EXPECT_FALSE(Tarvex::Simd::Extent(x0.size(), nx.data(), ny.data(), e)) << k;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}
