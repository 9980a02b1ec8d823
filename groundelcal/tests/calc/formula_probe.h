#pragma once

// The formula tests' window on the point formulas' internal routines, and the small helpers
// the formula tests share.
#include "groundelcal/calc/GroundelCal.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <vector>

namespace Tarvex
{

class GroundelCalProbe
{
public:
    static double Phi(double x, double cutOff = 100.0)
    {
        double phi = -1.0;
        GroundelCal::tun25_(x, phi, cutOff);
        return phi;
    }
    static double ErfSeries(double x, int terms = GroundelCal::C_30)
    {
        double erf = -2.0;
        GroundelCal::tun25a_(x, erf, terms);
        return erf;
    }
    static double dfact(int n) { return GroundelCal::dfact_(n); }
    static double pow_ri(double x, int n) { return GroundelCal::pow_ri(x, n); }
    static std::array<double, 6> Principal(double exx, double eyy, double gxy)
    {
        const double strain[3] = {exx, eyy, gxy};
        std::array<double, 6> out{};
        GroundelCal::tun27_(GroundelCal::C_2, strain, out.data());
        return out;
    }
    // The trough width, starting from `i`.
    static double TroughWidth(const GeoTunnel& t, int surfaceType, double D, double dz, double zs, double z0,
                              double i = -99.0)
    {
        GroundelCal::Get_i(t.GetkDerivation(0), t.GetkDerivation(1), t.GetSubSurfaceMethod(), t.GetSoilType(),
                           surfaceType, t.Getk(surfaceType), t.Getm(), D, dz, zs, z0, i);
        return i;
    }
    static double tun43(double f, double g = -1.0)
    {
        GroundelCal::tun43_(f, g);
        return g;
    }
    static double tun44(double f, double h = -1.0)
    {
        GroundelCal::tun44_(f, h);
        return h;
    }
};

} // namespace Tarvex

// What tun21_ gives at one point, displacements in mm and principal strains in per cent.
struct SPointResult
{
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    double major = 0.0;
    double minor = 0.0;
    double angle = 0.0;
};

inline SPointResult PointResult(const GroundelData& model, int stage, double x, double y, double z,
                                int surfaceType = 0)
{
    double vertical = 0.0;
    double horizontal[2] = {0.0, 0.0};
    double principal[3] = {0.0, 0.0, 0.0};
    Tarvex::GroundelCal::tun21_(model, stage, x, y, z, surfaceType, &vertical, horizontal, principal);
    return {horizontal[0], horizontal[1], vertical, principal[0], principal[1], principal[2]};
}

// Close to a reference computed from the formulas in double precision: a few units in the
// twelfth digit, and 1e-12 in absolute terms for values that are zero up to rounding.
inline void ExpectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-12 + 1e-11 * std::fabs(expected)) << what;
}

inline void ExpectResult(const SPointResult& r, const SPointResult& e)
{
    ExpectClose(r.dx, e.dx, "dx");
    ExpectClose(r.dy, e.dy, "dy");
    ExpectClose(r.dz, e.dz, "dz");
    ExpectClose(r.major, e.major, "major");
    ExpectClose(r.minor, e.minor, "minor");
    ExpectClose(r.angle, e.angle, "angle");
}

inline void ExpectMovement(const SPointResult& r, double dx, double dy, double dz)
{
    ExpectClose(r.dx, dx, "dx");
    ExpectClose(r.dy, dy, "dy");
    ExpectClose(r.dz, dz, "dz");
}

// No source at the point: no movement, the strain floor and the angle pi/2.
inline void ExpectNothing(const SPointResult& r)
{
    EXPECT_EQ(r.dx, 0.0);
    EXPECT_EQ(r.dy, 0.0);
    EXPECT_EQ(r.dz, 0.0);
    EXPECT_EQ(r.major, 2e-20);
    EXPECT_EQ(r.minor, 0.0);
    EXPECT_EQ(r.angle, std::asin(1.0));
}

// The many-points entry against the one-point one: displacements to 1e-12 of the point's
// largest displacement; strains to 1e-12 of its largest principal strain, or of a hundredth
// of the largest displacement where the strains are far smaller (in per cent against mm:
// strain terms of a trough some metres wide that cancel out, leaving rounding behind); and
// the angle to 1e-12 where the strain state has a direction to speak of (the principal
// strains differ by more than a millionth of that scale).
inline ::testing::AssertionResult Agrees(const SPointResult& many, const SPointResult& one)
{
    const double movement = std::max({std::fabs(one.dx), std::fabs(one.dy), std::fabs(one.dz)});
    const double strain = std::max({std::fabs(one.major), std::fabs(one.minor), 0.01 * movement});
    const auto near = [](double a, double b, double scale) { return std::fabs(a - b) <= 1e-12 * scale; };
    const bool directed = one.major - one.minor > 1e-6 * strain;
    if (near(many.dx, one.dx, movement) && near(many.dy, one.dy, movement) && near(many.dz, one.dz, movement) &&
        near(many.major, one.major, strain) && near(many.minor, one.minor, strain) &&
        (!directed || near(many.angle, one.angle, 1.0)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::setprecision(17) << "many points (" << many.dx << ", " << many.dy << ", " << many.dz << "; "
           << many.major << ", " << many.minor << ", " << many.angle << ") one point (" << one.dx << ", " << one.dy
           << ", " << one.dz << "; " << one.major << ", " << one.minor << ", " << one.angle << ")";
}

// tun21_ over many points at once, point by point as SPointResult.
inline std::vector<SPointResult> ManyPointResults(const GroundelData& model, int stage,
                                                  const std::vector<Vec3<double>>& points,
                                                  const std::vector<int>& types)
{
    const std::size_t n = points.size();
    std::vector<double> vertical(n), horizontal(2 * n), principal(3 * n);
    Tarvex::GroundelCal::tun21_(model, stage, static_cast<int>(n), points.data(), types.data(), vertical.data(),
                                horizontal.data(), principal.data());
    std::vector<SPointResult> out(n);
    for (std::size_t j = 0; j < n; ++j)
        out[j] = {horizontal[2 * j], horizontal[2 * j + 1], vertical[j],
                  principal[3 * j],  principal[3 * j + 1],  principal[3 * j + 2]};
    return out;
}
