// Tunnels: the Gaussian settlement trough bounded at the tunnel ends, with its trough-width
// correlations at the surface and the three sub-surface methods.
#include "groundelcal/calc/GroundelCal.h"

#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarvex
{

namespace
{

constexpr double kCutOff = 100.0;

// The rational part of the normal integral's tail, before the factor e^-c / 2.
inline double TailRational(double a, double c)
{
    return 1.0 / (1.0 + 1.604 * a + 3.91 * c + 4.45 * a * c + 2.93 * c * c + 0.73 * 2.93 * c * c * a) +
           0.7978845 * a / (1.0 + 2.0 * c);
}

// exp(x), skipping the library's slow underflow path where the result is 0 anyway.
inline double ExpOrZero(double x)
{
    return x < -746.0 ? 0.0 : std::exp(x);
}

// The normal integral of tun25_ given e^-(x^2/2), which the trough computes anyway: one
// exponential serves both (equal to tun25_ to the last bit or two).
inline double NormalIntegral(double x, double expMinusHalfSquare)
{
    const double a = std::fabs(x);
    double q = 0.0;
    if (a < kCutOff && expMinusHalfSquare != 0.0)
    {
        // TailRational over one division.
        const double c = a * a / 2.0;
        const double d1 = 1.0 + 1.604 * a + 3.91 * c + 4.45 * a * c + 2.93 * c * c + 0.73 * 2.93 * c * c * a;
        const double d2 = 1.0 + 2.0 * c;
        q = (d2 + 0.7978845 * a * d1) / (d1 * d2) * 0.5 * expMinusHalfSquare;
    }
    return x > 0.0 ? 1.0 - q : q;
}

} // namespace

int GroundelCal::tun25_(double x, double& phi, double cutOff)
{
    const double a = std::fabs(x);
    double q = 0.0;
    if (a < cutOff)
    {
        const double c = a * a / 2.0;
        q = TailRational(a, c) / (2.0 * std::exp(c));
    }
    phi = x > 0.0 ? 1.0 - q : q;
    return 0;
}

double GroundelCal::dfact_(int n)
{
    double f = 1.0;
    for (int k = 2; k <= n; ++k)
    {
        f *= k;
    }
    return f;
}

int GroundelCal::tun25a_(double x, double& erf, int terms)
{
    const double a = std::fabs(x);
    double value = 1.0;
    if (a < 3.0)
    {
        double sum = 0.0;
        for (int j = 1; j <= terms; ++j)
        {
            sum += pow_ri(-1.0, j - 1) * pow_ri(a, 2 * j - 1) / (dfact_(j - 1) * (2 * j - 1));
        }
        value = 2.0 / std::sqrt(2.0 * std::asin(1.0)) * sum;
    }
    erf = x < 0.0 ? -value : value;
    return 0;
}

int GroundelCal::Get_i(GeoTunnel::EkDerivation surfaceK, GeoTunnel::EkDerivation subSurfaceK,
                       GeoTunnel::ESubSurfaceMethod method, GeoTunnel::ESoilType soil, int surfaceType,
                       double k, double m, double D, double dz, double zs, double z0, double& i)
{
    const bool cohesive = soil == GeoTunnel::COHESIVE;
    // The surface correlations; Not used and Mair et al. have none.
    const auto surface = [&](GeoTunnel::EkDerivation choice)
    {
        switch (choice)
        {
        case GeoTunnel::K_OREILLY_AND_NEW:
            i = cohesive ? 0.43 * dz + 1.1 : 0.28 * dz - 0.12;
            break;
        case GeoTunnel::K_BOSCARDIN:
            i = cohesive ? 0.5 * dz : 0.25 * dz;
            break;
        case GeoTunnel::K_USER_SPECIFIED:
            i = k * dz;
            break;
        case GeoTunnel::K_SELBY:
            i = cohesive ? 0.43 * std::min(zs, dz) + 0.28 * std::max(dz - zs, 0.0) + 1.1
                         : 0.43 * std::max(dz - zs, 0.0) + 0.28 * std::min(zs, dz) - 0.1;
            break;
        default:
            break;
        }
    };

    if (surfaceType != 1)
    {
        surface(surfaceK);
        return 0;
    }
    switch (method)
    {
    case GeoTunnel::SSM_MAIR_ET_AL:
        i = 0.325 * dz + 0.175 * z0;
        break;
    case GeoTunnel::SSM_NEW_AND_BOWERS:
        surface(subSurfaceK);
        break;
    case GeoTunnel::SSM_HARRIS_AND_ALVARADO:
        i = 12.5 * std::pow(1.0 - (30.0 - z0) / 30.0, 0.8) * std::pow((D / 2.0 + dz) / (D / 2.0 + z0), m);
        break;
    }
    return 0;
}

bool GroundelCal::PrepareTunnel(const GroundelData& model, int stage, int o, double pi, double sqrt2pi,
                                STunnelTerms& terms)
{
    if (!model.IsTunnelInStage(o, stage))
    {
        return false;
    }
    const GeoTunnel& tunnel = model.GetTunnel(o);
    // Without stage properties the diameter in force is the tunnel's own.
    terms.D = model.NumStageProperties() == 0
                  ? tunnel.GetDiameter()
                  : model.GetStageDependentProperty(stage, CStageProperty::TUNNEL, o, 0, 1);
    terms.VL = tunnel.GetPercentLoss();
    if (terms.D < 0.001 || std::fabs(terms.VL) < 1e-6)
    {
        return false;
    }
    terms.tunnel = &tunnel;
    terms.x1 = tunnel.GetXCentreLine1();
    terms.y1 = tunnel.GetYCentreLine1();
    terms.lx = tunnel.GetXCentreLine2() - terms.x1;
    terms.ly = tunnel.GetYCentreLine2() - terms.y1;
    terms.L = std::sqrt(terms.lx * terms.lx + terms.ly * terms.ly);
    terms.invL = 1.0 / terms.L;
    terms.A = pi * terms.D * terms.D / 4.0;
    terms.SmaxTimesI = 10.0 * terms.VL * terms.A / sqrt2pi;
    terms.invSqrt2pi = 1.0 / sqrt2pi;
    // The data checks refuse a tunnel this short; it has no direction to form a trough.
    return terms.L >= 0.001;
}

// The point's place in the tunnel's frame and its trough: everything up to the exponentials.
struct GroundelCal::STunnelPoint
{
    double z;
    int surfaceType;
    double s;
    double t;
    double dz;
    double zG;
    double z0;
    double i;
    double invI;
    double invDz; // 0 at axis level
    double ti;
    double a1;
    double a2;
    double et;
    double e1;
    double e2;
};

bool GroundelCal::TunnelPointTerms(const STunnelTerms& terms, double x, double y, double z, int surfaceType,
                                   STunnelPoint& p)
{
    const GeoTunnel& tunnel = *terms.tunnel;
    const double D = terms.D;
    const double L = terms.L;
    const double invL = terms.invL;
    // Projections on the unnormalised axis, scaled afterwards.
    const double s = ((x - terms.x1) * terms.lx + (y - terms.y1) * terms.ly) * invL;
    const double t = ((y - terms.y1) * terms.lx - (x - terms.x1) * terms.ly) * invL;

    // A level that is the same at both ends needs no position along the tunnel.
    const auto along = [s, L, invL](double v1, double v2) {
        return v1 == v2 || s < 0.0 ? v1 : s > L ? v2 : v1 + (v2 - v1) * (s * invL);
    };
    const double zA = along(tunnel.GetZCentreLine1(), tunnel.GetZCentreLine2());
    const double zS = tunnel.GetNumLayers() == 1
                          ? z
                          : along(tunnel.GetSoilInterfaceLevel1(), tunnel.GetSoilInterfaceLevel2());
    const double zG = along(tunnel.GetGroundLevel1(), tunnel.GetGroundLevel2());
    const double dz = z - zA;
    const double zs = zS - zA;
    const double z0 = zG - zA;

    const GeoTunnel::ESubSurfaceMethod method = tunnel.GetSubSurfaceMethod();
    if ((method == GeoTunnel::SSM_HARRIS_AND_ALVARADO && dz <= 0.0) ||
        (method == GeoTunnel::SSM_MAIR_ET_AL && D / 2.0 + dz <= 0.0))
    {
        return false;
    }

    // A choice without a formula leaves i at 0; a trough of no (or no real) width moves
    // nothing, on the axis line as off it.
    double i = 0.0;
    Get_i(tunnel.GetkDerivation(0), tunnel.GetkDerivation(1), method, tunnel.GetSoilType(), surfaceType,
          tunnel.Getk(surfaceType), tunnel.Getm(), D, dz, zs, z0, i);
    if (!(i > 0.0) || s < -100.0 * i || s > L + 100.0 * i || std::fabs(t) > 100.0 * i)
    {
        return false;
    }
    // Divisions by the same value are made as products with its reciprocal.
    const double invI = 1.0 / i;
    p.z = z;
    p.surfaceType = surfaceType;
    p.s = s;
    p.t = t;
    p.dz = dz;
    p.zG = zG;
    p.z0 = z0;
    p.i = i;
    p.invI = invI;
    // At axis level (dz = 0) the terms that divide by the height above the axis are left
    // out: the trough gives no movement there and has no strain limit.
    p.invDz = dz != 0.0 ? 1.0 / dz : 0.0;
    p.ti = t * invI;
    p.a1 = s * invI;
    p.a2 = (s - L) * invI;
    return true;
}

namespace
{

// The trough's three exponentials: across it and at the two ends.
template <class Point> inline void TroughExponentials(Point& p)
{
    p.et = ExpOrZero(-(p.ti * p.ti) / 2.0);
    p.e1 = ExpOrZero(-(p.a1 * p.a1) / 2.0);
    p.e2 = ExpOrZero(-(p.a2 * p.a2) / 2.0);
}

} // namespace

void GroundelCal::TunnelPointSums(const STunnelTerms& terms, const STunnelPoint& p, double pi, double sqrt2pi,
                                  double* displacement, double* strain)
{
    const GeoTunnel& tunnel = *terms.tunnel;
    const GeoTunnel::ESubSurfaceMethod method = tunnel.GetSubSurfaceMethod();
    const bool subSurface = p.surfaceType == 1;
    const double D = terms.D;
    const double VL = terms.VL;
    const double L = terms.L;
    const double ux = terms.lx * terms.invL;
    const double uy = terms.ly * terms.invL;
    const double m = tunnel.Getm();
    const double z = p.z;
    const double s = p.s;
    const double t = p.t;
    const double dz = p.dz;
    const double zG = p.zG;
    const double z0 = p.z0;
    const double i = p.i;
    const double invI = p.invI;
    const double invDz = p.invDz;
    const double a1 = p.a1;
    const double a2 = p.a2;
    const double et = p.et;
    const double e1 = p.e1;
    const double e2 = p.e2;

    const double A = terms.A;
    const double Smax = terms.SmaxTimesI * invI;
    const double C = Smax * invDz * terms.invSqrt2pi;

    double Sv = 0.0;
    double Sl = 0.0;
    double St = 0.0;
    // The trough quantities of the strain terms; New and Bowers has its own.
    double se1 = e1;
    double se2 = e2;
    double sa1 = a1;
    double sa2 = a2;
    double invSi = invI;
    if (subSurface && method == GeoTunnel::SSM_NEW_AND_BOWERS)
    {
        const double Vl = A * VL * 0.01;
        const double h = D / 2.0 + dz;
        double iP = i;
        double kP = 0.0;
        if (tunnel.GetkDerivation(1) == GeoTunnel::K_USER_SPECIFIED)
        {
            kP = tunnel.Getk(1);
            iP = kP * h;
        }
        else if (h != 0.0)
        {
            kP = i / h;
        }
        else
        {
            return; // at invert level the derived k = i / h has no value
        }
        if (!(iP > 0.0))
        {
            return; // no trough width at or below the invert
        }
        const double sqrt2 = std::sqrt(2.0);
        double F1 = 0.0;
        double F2 = 0.0;
        double F3 = 0.0;
        double F4 = 0.0;
        tun25a_(s / (sqrt2 * iP), F1, C_30);
        tun25a_((s - L) / (sqrt2 * iP), F2, C_30);
        tun25a_((2.0 * t - D) / (2.0 * sqrt2 * iP), F3, C_30);
        tun25a_((2.0 * t + D) / (2.0 * sqrt2 * iP), F4, C_30);
        const double E1 = std::exp(-(s * s) / (2.0 * iP * iP));
        const double E2 = std::exp(-((s - L) * (s - L)) / (2.0 * iP * iP));
        const double E3 = std::exp(-((2.0 * t - D) * (2.0 * t - D)) / (8.0 * iP * iP));
        const double E4 = std::exp(-((2.0 * t + D) * (2.0 * t + D)) / (8.0 * iP * iP));
        const double b = 1000.0 * kP * Vl / (2.0 * D * sqrt2pi);
        Sv = -1000.0 * Vl / (4.0 * D) * (F1 - F2) * (F3 - F4);
        Sl = -b * (E1 - E2) * (F3 - F4);
        St = b * (F1 - F2) * (E4 - E3);
        se1 = E1;
        se2 = E2;
        sa1 = s / (sqrt2 * iP);
        sa2 = (s - L) / (sqrt2 * iP);
        invSi = 1.0 / iP;
    }
    else
    {
        const double G1 = NormalIntegral(a1, e1);
        const double G2 = NormalIntegral(a2, e2);
        if (dz > 0.0)
        {
            Sv = Smax * et * (G1 - G2);
            Sl = i * C * et * (e1 - e2);
            St = -Sv * t * invDz;
        }
        if (subSurface && method == GeoTunnel::SSM_MAIR_ET_AL)
        {
            St = -0.325 * t * Sv * invI;
            // The denominator is the trough width over 0.325, which is positive here.
            const double den = z0 / 0.65 - (zG - z);
            Sl = den != 0.0 ? dz * Sl / den : 0.0;
        }
        else if (subSurface && method == GeoTunnel::SSM_HARRIS_AND_ALVARADO)
        {
            Sv = Smax * et * (G1 - G2);
            St = -m * Sv * t / (D / 2.0 + dz);
            Sl = 1000.0 * m * A * VL * et * (e1 - e2) / (200.0 * pi * (D / 2.0 + dz));
        }
    }

    // Strains in the tunnel's axes (s along, t across), then in the global axes; the axis
    // direction's cosine and sine are ux and uy.
    const double sti = t * invSi;
    const double ess = -C * et * (se1 * sa1 - se2 * sa2);
    const double ett = (sti * sti - 1.0) * Sv * invDz;
    const double gst = -sti * (C * et * (se1 - se2) + Sl * invSi);
    const double exx = ess * ux * ux + ett * uy * uy - gst * uy * ux;
    const double eyy = ess * uy * uy + ett * ux * ux + gst * uy * ux;
    const double gxy = 2.0 * (ess - ett) * uy * ux + gst * (ux * ux - uy * uy);
    const double dx = ux * Sl - uy * St;
    const double dy = uy * Sl + ux * St;

    // Inputs far outside any sensible range (a trough width or a height of a few hundred
    // orders of magnitude) can overflow; such a tunnel adds nothing.
    if (!std::isfinite(dx + dy + Sv + exx + eyy + gxy))
    {
        return;
    }
    displacement[0] += dx;
    displacement[1] += dy;
    displacement[2] += Sv;
    strain[0] += 0.1 * exx;
    strain[1] += 0.1 * eyy;
    strain[2] += 0.1 * gxy;
}

void GroundelCal::TunnelAtPoint(const STunnelTerms& terms, double x, double y, double z, int surfaceType,
                                double pi, double sqrt2pi, double* displacement, double* strain)
{
    STunnelPoint p;
    if (TunnelPointTerms(terms, x, y, z, surfaceType, p))
    {
        TroughExponentials(p);
        TunnelPointSums(terms, p, pi, sqrt2pi, displacement, strain);
    }
}

std::vector<GroundelCal::STunnelTerms> GroundelCal::PrepareTunnels(const GroundelData& model, int stage,
                                                                   double pi, double sqrt2pi)
{
    std::vector<STunnelTerms> out;
    STunnelTerms terms;
    for (int o = 1; o <= model.NumTunnels(); ++o)
    {
        if (PrepareTunnel(model, stage, o, pi, sqrt2pi, terms))
        {
            out.push_back(terms);
        }
    }
    return out;
}

bool GroundelCal::VectorTerms(const STunnelTerms& terms, int surfaceType, double pi, double sqrt2pi,
                              Simd::STroughTerms& v)
{
    using Simd::STroughTerms;
    const GeoTunnel& tunnel = *terms.tunnel;
    const GeoTunnel::ESubSurfaceMethod method = tunnel.GetSubSurfaceMethod();
    v = STroughTerms{};
    v.screen = method == GeoTunnel::SSM_HARRIS_AND_ALVARADO ? STroughTerms::ScreenAboveAxis
               : method == GeoTunnel::SSM_MAIR_ET_AL        ? STroughTerms::ScreenAboveInvert
                                                            : STroughTerms::ScreenNone;
    const bool cohesive = tunnel.GetSoilType() == GeoTunnel::COHESIVE;
    // The surface correlations of Get_i as i = widthA dz + widthB or Selby's; false for a
    // choice without a formula.
    const auto linearWidth = [&](GeoTunnel::EkDerivation choice)
    {
        switch (choice)
        {
        case GeoTunnel::K_OREILLY_AND_NEW:
            v.widthA = cohesive ? 0.43 : 0.28;
            v.widthB = cohesive ? 1.1 : -0.12;
            return true;
        case GeoTunnel::K_BOSCARDIN:
            v.widthA = cohesive ? 0.5 : 0.25;
            return true;
        case GeoTunnel::K_USER_SPECIFIED:
            v.widthA = tunnel.Getk(surfaceType);
            return true;
        case GeoTunnel::K_SELBY:
            v.width = cohesive ? STroughTerms::WidthSelbyCohesive : STroughTerms::WidthSelbyOther;
            return true;
        default:
            return false;
        }
    };
    if (surfaceType == 1)
    {
        switch (method)
        {
        case GeoTunnel::SSM_MAIR_ET_AL:
            v.width = STroughTerms::WidthMair;
            v.mairBelowSurface = true;
            break;
        case GeoTunnel::SSM_NEW_AND_BOWERS:
            if (!linearWidth(tunnel.GetkDerivation(1)))
                return false;
            v.movements = STroughTerms::MovementsNewBowers;
            v.userK = tunnel.GetkDerivation(1) == GeoTunnel::K_USER_SPECIFIED;
            v.kP = v.userK ? tunnel.Getk(1) : 0.0;
            v.Vl = terms.A * terms.VL * 0.01;
            v.nbVertical = -1000.0 * v.Vl / (4.0 * terms.D);
            v.nbDen = 2.0 * terms.D * sqrt2pi;
            break;
        case GeoTunnel::SSM_HARRIS_AND_ALVARADO:
            v.width = STroughTerms::WidthHarrisAlvarado;
            v.movements = STroughTerms::MovementsHarrisAlvarado;
            v.m = tunnel.Getm();
            v.haScale = 1000.0 * v.m * terms.A * terms.VL;
            v.haDen = 200.0 * pi;
            break;
        default:
            return false;
        }
    }
    else if (!linearWidth(tunnel.GetkDerivation(0)))
    {
        return false;
    }
    v.x1 = terms.x1;
    v.y1 = terms.y1;
    v.lx = terms.lx;
    v.ly = terms.ly;
    v.L = terms.L;
    v.invL = terms.invL;
    v.zA1 = tunnel.GetZCentreLine1();
    v.zA2 = tunnel.GetZCentreLine2();
    v.zG1 = tunnel.GetGroundLevel1();
    v.zG2 = tunnel.GetGroundLevel2();
    v.zS1 = tunnel.GetSoilInterfaceLevel1();
    v.zS2 = tunnel.GetSoilInterfaceLevel2();
    v.oneLayer = tunnel.GetNumLayers() == 1;
    v.D = terms.D;
    v.SmaxTimesI = terms.SmaxTimesI;
    v.invSqrt2pi = terms.invSqrt2pi;
    return true;
}

void GroundelCal::TunnelsOnBlock(const std::vector<STunnelTerms>& tunnels, std::size_t count,
                                 std::size_t padded, const Vec3<double>* points, const int* surfaceTypes,
                                 const double* x, const double* y, const double* z, double pi,
                                 double sqrt2pi, double* const* sums, bool strains)
{
    // One point at a time, added into the block's sums as Tunnels adds at one point.
    const auto onePoint = [&](const STunnelTerms& terms, std::size_t j)
    {
        double displacement[3] = {0.0, 0.0, 0.0};
        double strain[3] = {0.0, 0.0, 0.0};
        TunnelAtPoint(terms, points[j].x, points[j].y, points[j].z, surfaceTypes[j], pi, sqrt2pi, displacement,
                      strain);
        for (int c = 0; c < 3; ++c)
        {
            sums[c][j] += displacement[c];
            sums[3 + c][j] += strain[c];
        }
    };
    const int type = surfaceTypes[0];
    const bool oneType =
        (type == 0 || type == 1) && std::all_of(surfaceTypes, surfaceTypes + count, [type](int t) { return t == type; });
    if (!oneType)
    {
        for (const STunnelTerms& terms : tunnels)
        {
            for (std::size_t j = 0; j < count; ++j)
            {
                onePoint(terms, j);
            }
        }
        return;
    }
    thread_local std::vector<Simd::STroughTerms> vectors;
    vectors.clear();
    Simd::STroughTerms vector;
    for (const STunnelTerms& terms : tunnels)
    {
        if (VectorTerms(terms, type, pi, sqrt2pi, vector))
        {
            vectors.push_back(vector);
        }
    }
    Simd::AddTroughs(vectors.data(), vectors.size(), padded, x, y, z, sums, strains);
}

int GroundelCal::Tunnels(const GroundelData& model, int stage, double x, double y, double* displacement,
                         double* strain, double z, int surfaceType, double pi, double sqrt2pi)
{
    for (int c = 0; c < 3; ++c)
    {
        displacement[c] = 0.0;
        strain[c] = 0.0;
    }
    STunnelTerms terms;
    for (int o = 1; o <= model.NumTunnels(); ++o)
    {
        if (PrepareTunnel(model, stage, o, pi, sqrt2pi, terms))
        {
            TunnelAtPoint(terms, x, y, z, surfaceType, pi, sqrt2pi, displacement, strain);
        }
    }
    return 0;
}

} // namespace Tarvex
