// The tunnel trough on vectors, compiled once per instruction set (SSE4, AVX2, AVX-512 ...)
// and chosen at run time. The steps mirror GroundelCal's TunnelPointTerms and
// TunnelPointSums lane by lane; a lane that the one-point routine would skip adds nothing.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "groundelcal/calc/TroughSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include "groundelcal/calc/TroughSimd.h"

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace Tarvex::Simd::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// e^x for x <= 0, to the accuracy of Highway's Exp (its reduction and polynomial) but without
// its conversions between double and integer lanes, which cost about a third of it: x / ln 2
// is rounded by adding 1.5 * 2^52, whose low bits then hold the exponent of the scale. The
// scale is 2^(q + 600), normal for every q reached, and the product is brought down by 2^-600
// in a last multiplication, which rounds once where the result is subnormal. Below -746
// (and for a lane that is not a number, as Highway's Exp) the result is 0.
HWY_INLINE V ExpNonPositive(D d, V x)
{
    const hn::RebindToUnsigned<D> du;
    const V floor = hn::Set(d, -746.0);
    x = hn::IfThenElse(hn::Ge(x, floor), x, floor);
    const V shift = hn::Set(d, 0x1.8p52 + 1623.0); // 1623 = the exponent bias 1023 + 600
    const V t = hn::MulAdd(x, hn::Set(d, 1.442695040888963407359924681), shift);
    const V q = hn::Sub(t, shift);
    V r = hn::MulAdd(q, hn::Set(d, -0.6931471805596629565116018), x);
    r = hn::MulAdd(q, hn::Set(d, -0.28235290563031577122588448175e-12), r);
    hn::impl::ExpImpl<double> impl;
    const V p = hn::Add(impl.ExpPoly(d, r), hn::Set(d, 1.0));
    const V scale = hn::BitCast(d, hn::ShiftLeft<52>(hn::BitCast(du, t)));
    return hn::Mul(hn::Mul(p, scale), hn::Set(d, 0x1p-600));
}

// exp(-v^2 / 2).
HWY_INLINE V HalfSquareExp(D d, V v)
{
    return ExpNonPositive(d, hn::Mul(hn::Mul(v, v), hn::Set(d, -0.5)));
}

// Beyond this many trough widths from the axis or an end, e^-(a^2/2) is 0 in double precision
// (a^2 / 2 > 800): the exponential and the normal integral's tail there are known exactly.
constexpr double kFar = 40.0;
// More than this many trough widths ahead of an end, the normal integral's tail there (below
// 1e-18) vanishes against 1: the integral is 1 to the last bit, although the exponential that
// the strains take is not yet 0.
constexpr double kAhead = 9.0;
// More than this many trough widths inside the tunnel's length from both ends, the ends'
// exponentials are below 2e-22: the movements and strains they add are below 1e-20 of the
// trough's own there, far below its rounding, and are left out with them.
constexpr double kInside = 10.0;

// The rational tail of the normal integral at x as numerator and denominator; |x| is held to
// the cut-off, beyond which the tail is 0, so that two denominators' product stays far from
// overflow.
HWY_INLINE void NormalRational(D d, V x, V& a, V& num, V& den)
{
    const V one = hn::Set(d, 1.0);
    a = hn::Abs(x);
    const V b = hn::Min(a, hn::Set(d, 100.0));
    const V c = hn::Mul(hn::Mul(b, b), hn::Set(d, 0.5));
    V d1 = hn::Add(one, hn::Mul(hn::Set(d, 1.604), b));
    d1 = hn::Add(d1, hn::Mul(hn::Set(d, 3.91), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Set(d, 4.45), b), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Set(d, 2.93), c), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Mul(hn::Set(d, 0.73 * 2.93), c), c), b));
    const V d2 = hn::Add(one, hn::Mul(hn::Set(d, 2.0), c));
    num = hn::Add(d2, hn::Mul(hn::Mul(hn::Set(d, 0.7978845), b), d1));
    den = hn::Mul(d1, d2);
}

// The normal integral at x from |x|, e^-(x^2/2) and the rational tail's value q.
HWY_INLINE V NormalFromTail(D d, V x, V a, V e, V q)
{
    const V zero = hn::Zero(d);
    q = hn::Mul(hn::Mul(q, hn::Set(d, 0.5)), e);
    q = hn::IfThenElseZero(hn::And(hn::Lt(a, hn::Set(d, 100.0)), hn::Ne(e, zero)), q);
    return hn::IfThenElse(hn::Gt(x, zero), hn::Sub(hn::Set(d, 1.0), q), q);
}

// The normal integrals of tun25_ (as GroundelCal's NormalIntegral) at the tunnel's two ends,
// from a and e^-(a^2/2) at each. The two rational tails share one division. An end whose
// integral is a `step` in every lane (far from it, or far enough ahead of it) has no tail: 1
// ahead of it, 0 behind it.
HWY_INLINE void Normals(D d, V x1, V e1, bool far1, V x2, V e2, bool far2, V& G1, V& G2)
{
    const V zero = hn::Zero(d);
    const V one = hn::Set(d, 1.0);
    V a1 = zero, num1 = one, den1 = one, a2 = zero, num2 = one, den2 = one;
    if (!far1)
        NormalRational(d, x1, a1, num1, den1);
    if (!far2)
        NormalRational(d, x2, a2, num2, den2);
    if (!far1 && !far2)
    {
        const V r = hn::Div(one, hn::Mul(den1, den2));
        G1 = NormalFromTail(d, x1, a1, e1, hn::Mul(num1, hn::Mul(den2, r)));
        G2 = NormalFromTail(d, x2, a2, e2, hn::Mul(num2, hn::Mul(den1, r)));
        return;
    }
    G1 = far1 ? hn::IfThenElseZero(hn::Gt(x1, zero), one) : NormalFromTail(d, x1, a1, e1, hn::Div(num1, den1));
    G2 = far2 ? hn::IfThenElseZero(hn::Gt(x2, zero), one) : NormalFromTail(d, x2, a2, e2, hn::Div(num2, den2));
}

// A level along the tunnel: end 1 before it, end 2 beyond it, linear between.
HWY_INLINE V Along(D d, V s, double L, double invL, double v1, double v2)
{
    if (v1 == v2)
        return hn::Set(d, v1);
    const V between = hn::Add(hn::Set(d, v1), hn::Mul(hn::Set(d, v2 - v1), hn::Mul(s, hn::Set(d, invL))));
    return hn::IfThenElse(hn::Lt(s, hn::Zero(d)), hn::Set(d, v1),
                          hn::IfThenElse(hn::Gt(s, hn::Set(d, L)), hn::Set(d, v2), between));
}

// Adds a source's movement (mm) and strain (per cent, from the tenth of the formulas' values)
// at the points k ... k + lanes - 1 into the six sums, in the lanes that `use` selects and where
// the source's terms are all finite.
HWY_INLINE void AddSums(D d, M use, double* const* sums, std::size_t k, V dx, V dy, V dz, V exx, V eyy, V gxy)
{
    const V all = hn::Add(hn::Add(hn::Add(hn::Add(hn::Add(dx, dy), dz), exx), eyy), gxy);
    const M add = hn::And(use, hn::IsFinite(all));
    const V tenth = hn::Set(d, 0.1);
    const V values[6] = {dx, dy, dz, hn::Mul(tenth, exx), hn::Mul(tenth, eyy), hn::Mul(tenth, gxy)};
    for (int c = 0; c < 6; ++c)
    {
        double* at = sums[c] + k;
        hn::StoreU(hn::Add(hn::LoadU(d, at), hn::IfThenElseZero(add, values[c])), d, at);
    }
}

// x^p for a power p that is the same in every lane, as std::pow gives it to a few units in the
// last place: 1 for p = 0, 0 or infinity at x = 0, not a number below 0.
HWY_INLINE V PowOf(D d, V x, double p)
{
    if (p == 0.0)
        return hn::Set(d, 1.0);
    const V zero = hn::Zero(d);
    const M positive = hn::Gt(x, zero);
    const V power = hn::Exp(d, hn::Mul(hn::Set(d, p), hn::Log(d, hn::IfThenElse(positive, x, hn::Set(d, 1.0)))));
    const V atZero = hn::Set(d, p > 0.0 ? 0.0 : HUGE_VAL);
    return hn::IfThenElse(positive, power,
                          hn::IfThenElse(hn::Eq(x, zero), atZero, hn::Set(d, std::nan(""))));
}

// a^n, n > 0, by the same squarings and products as GroundelCal::pow_ri: the same bits.
HWY_INLINE V PowInt(V a, unsigned n)
{
    V base = a;
    V result = a;
    bool first = true;
    while (n != 0)
    {
        if (n & 1u)
        {
            result = first ? base : hn::Mul(result, base);
            first = false;
        }
        n >>= 1;
        if (n != 0)
            base = hn::Mul(base, base);
    }
    return result;
}

// erf(x) by the thirty-term power series of GroundelCal::tun25a_, term by term in its order,
// so that every lane holds the bits the one-point routine gives.
HWY_INLINE V ErfSeries(D d, V x)
{
    const V a = hn::Abs(x);
    V sum = hn::Zero(d);
    double factorial = 1.0; // (j - 1)!
    for (int j = 1; j <= 30; ++j)
    {
        if (j > 2)
            factorial *= j - 1;
        const V term = hn::Div(PowInt(a, static_cast<unsigned>(2 * j - 1)), hn::Set(d, factorial * (2 * j - 1)));
        sum = j % 2 == 1 ? hn::Add(sum, term) : hn::Sub(sum, term);
    }
    const V value = hn::IfThenElse(hn::Lt(a, hn::Set(d, 3.0)),
                                   hn::Mul(hn::Set(d, 2.0 / std::sqrt(2.0 * std::asin(1.0))), sum),
                                   hn::Set(d, 1.0));
    return hn::IfThenElse(hn::Lt(x, hn::Zero(d)), hn::Neg(value), value);
}

// What a tunnel is at every point of a call when the points share one level and the tunnel's
// levels are the same at both ends: the trough width and its reciprocals are then found once.
struct SHoisted
{
    bool uniform = false;
    bool none = false; // the tunnel adds nothing at any of the points
    // Every factor of the terms is so far from overflow that a lane that adds anything adds
    // finite values: no lane needs the overflow test.
    bool bounded = false;
    // Gaussian movements of points above the axis, with finite terms: where both ends are far
    // the terms reduce to the trough's own (see TunnelLanes).
    bool plain = false;
    double dz = 0.0, z0 = 0.0, zG = 0.0;
    double i = 1.0, invI = 1.0, invDz = 0.0, reach = 0.0;
    double Smax = 0.0, C = 0.0, iC = 0.0;
};

SHoisted Hoist(const STroughTerms& T, bool levelPoints, double z)
{
    SHoisted H;
    const bool levelTunnel = T.zA1 == T.zA2 && T.zG1 == T.zG2 &&
                             (T.oneLayer || T.zS1 == T.zS2 ||
                              (T.width != STroughTerms::WidthSelbyCohesive && T.width != STroughTerms::WidthSelbyOther));
    if (!levelPoints || !levelTunnel || T.width == STroughTerms::WidthHarrisAlvarado ||
        T.movements == STroughTerms::MovementsNewBowers)
        return H;
    H.uniform = true;
    H.zG = T.zG1;
    H.dz = z - T.zA1;
    H.z0 = T.zG1 - T.zA1;
    const double dz = H.dz;
    bool valid = true;
    if (T.screen == STroughTerms::ScreenAboveAxis)
        valid = dz > 0.0;
    else if (T.screen == STroughTerms::ScreenAboveInvert)
        valid = T.D / 2.0 + dz > 0.0;
    double i = 0.0;
    switch (T.width)
    {
    case STroughTerms::WidthSelbyCohesive:
    case STroughTerms::WidthSelbyOther:
    {
        const double zs = (T.oneLayer ? z : T.zS1) - T.zA1;
        const double low = std::min(zs, dz);
        const double high = std::max(dz - zs, 0.0);
        i = T.width == STroughTerms::WidthSelbyCohesive ? 0.43 * low + 0.28 * high + 1.1
                                                        : 0.43 * high + 0.28 * low - 0.1;
        break;
    }
    case STroughTerms::WidthMair:
        i = 0.325 * dz + 0.175 * H.z0;
        break;
    default:
        i = T.widthA * dz + T.widthB;
        break;
    }
    H.none = !valid || !(i > 0.0);
    if (!H.none)
    {
        H.i = i;
        H.invI = 1.0 / i;
        H.invDz = dz != 0.0 ? 1.0 / dz : 0.0;
        H.reach = 100.0 * i;
        H.Smax = T.SmaxTimesI * H.invI;
        H.C = H.Smax * H.invDz * T.invSqrt2pi;
        H.iC = i * H.C;
        const auto moderate = [](double v) { return std::fabs(v) <= 1e30 && (v == 0.0 || std::fabs(v) >= 1e-30); };
        H.bounded = !T.mairBelowSurface && moderate(i) && moderate(dz) && moderate(H.invDz) && moderate(H.Smax) &&
                    moderate(T.L) && moderate(T.D) && std::isfinite(H.C);
        H.plain = H.bounded && dz > 0.0 && T.movements == STroughTerms::MovementsGaussian;
    }
    return H;
}

// Adds one tunnel's movement and strain at a vector of points into the accumulators, in the
// lanes where the one-point routine would add it and the terms are all finite.
template <bool kStrains>
HWY_INLINE void TunnelLanes(D d, const STroughTerms& T, const SHoisted& H, V x, V y, V z, V* acc)
{
    const V zero = hn::Zero(d);
    const V one = hn::Set(d, 1.0);
    const V halfD = hn::Set(d, T.D / 2.0);
    const V far = hn::Set(d, kFar);
    const V X = hn::Sub(x, hn::Set(d, T.x1));
    const V Y = hn::Sub(y, hn::Set(d, T.y1));
    const V s = hn::Mul(hn::Add(hn::Mul(X, hn::Set(d, T.lx)), hn::Mul(Y, hn::Set(d, T.ly))), hn::Set(d, T.invL));
    const V t = hn::Mul(hn::Sub(hn::Mul(Y, hn::Set(d, T.lx)), hn::Mul(X, hn::Set(d, T.ly))), hn::Set(d, T.invL));

    V dz, z0, zG, i, invI, invDz, reach;
    V before = zero, beyond = zero;
    M valid = hn::Eq(zero, zero);
    V iP, kP = hn::Set(d, T.kP);
    if (H.uniform)
    {
        dz = hn::Set(d, H.dz);
        z0 = hn::Set(d, H.z0);
        zG = hn::Set(d, H.zG);
        i = hn::Set(d, H.i);
        invI = hn::Set(d, H.invI);
        invDz = hn::Set(d, H.invDz);
        reach = hn::Set(d, H.reach);
        before = hn::Set(d, -H.reach);
        beyond = hn::Set(d, T.L + H.reach);
        iP = i;
    }
    else
    {
        const V zA = Along(d, s, T.L, T.invL, T.zA1, T.zA2);
        zG = Along(d, s, T.L, T.invL, T.zG1, T.zG2);
        dz = hn::Sub(z, zA);
        z0 = hn::Sub(zG, zA);
        if (T.screen == STroughTerms::ScreenAboveAxis)
            valid = hn::Gt(dz, zero);
        else if (T.screen == STroughTerms::ScreenAboveInvert)
            valid = hn::Gt(hn::Add(halfD, dz), zero);
        switch (T.width)
        {
        case STroughTerms::WidthSelbyCohesive:
        case STroughTerms::WidthSelbyOther:
        {
            const V zS = T.oneLayer ? z : Along(d, s, T.L, T.invL, T.zS1, T.zS2);
            const V zs = hn::Sub(zS, zA);
            const V low = hn::Min(zs, dz);
            const V high = hn::Max(hn::Sub(dz, zs), zero);
            i = T.width == STroughTerms::WidthSelbyCohesive
                    ? hn::Add(hn::Add(hn::Mul(hn::Set(d, 0.43), low), hn::Mul(hn::Set(d, 0.28), high)),
                              hn::Set(d, 1.1))
                    : hn::Sub(hn::Add(hn::Mul(hn::Set(d, 0.43), high), hn::Mul(hn::Set(d, 0.28), low)),
                              hn::Set(d, 0.1));
            break;
        }
        case STroughTerms::WidthMair:
            i = hn::Add(hn::Mul(hn::Set(d, 0.325), dz), hn::Mul(hn::Set(d, 0.175), z0));
            break;
        case STroughTerms::WidthHarrisAlvarado:
        {
            const V thirty = hn::Set(d, 30.0);
            const V depth = hn::Sub(one, hn::Div(hn::Sub(thirty, z0), thirty));
            const V height = hn::Div(hn::Add(halfD, dz), hn::Add(halfD, z0));
            i = hn::Mul(hn::Mul(hn::Set(d, 12.5), PowOf(d, depth, 0.8)), PowOf(d, height, T.m));
            break;
        }
        default:
            i = hn::Add(hn::Mul(hn::Set(d, T.widthA), dz), hn::Set(d, T.widthB));
            break;
        }
        reach = hn::Mul(hn::Set(d, 100.0), i);
        valid = hn::And(valid, hn::Gt(i, zero));
        // New and Bowers' own width: k given, or derived as i / h (no value at the invert).
        iP = i;
        if (T.movements == STroughTerms::MovementsNewBowers)
        {
            const V h = hn::Add(halfD, dz);
            if (T.userK)
                iP = hn::Mul(kP, h);
            else
            {
                valid = hn::And(valid, hn::Ne(h, zero));
                kP = hn::Div(i, hn::IfThenElse(hn::Ne(h, zero), h, one));
            }
            valid = hn::And(valid, hn::Gt(iP, zero));
        }
    }
    if (!H.uniform)
    {
        before = hn::Neg(reach);
        beyond = hn::Add(hn::Set(d, T.L), reach);
    }
    valid = hn::And(valid, hn::Ge(s, before));
    valid = hn::And(valid, hn::Le(s, beyond));
    valid = hn::And(valid, hn::Le(hn::Abs(t), reach));
    if (hn::AllFalse(d, valid))
        return;
    if (!H.uniform)
    {
        // Lanes that add nothing get harmless values, so that no division traps or spreads.
        // Each reciprocal is its own division: far out in the trough's tail the exponentials
        // magnify an error in 1 / i many times.
        i = hn::IfThenElse(valid, i, one);
        const M offAxis = hn::Ne(dz, zero);
        invI = hn::Div(one, i);
        invDz = hn::IfThenElseZero(offAxis, hn::Div(one, hn::IfThenElse(offAxis, dz, one)));
    }
    const V ti = hn::Mul(t, invI);
    const bool newBowers = T.movements == STroughTerms::MovementsNewBowers;
    // A trough that is 0 across every lane moves nothing there and strains nothing.
    if (!newBowers && hn::AllTrue(d, hn::Gt(hn::Abs(ti), far)))
        return;
    const V a1 = hn::Mul(s, invI);
    const V a2 = hn::Mul(hn::Sub(s, hn::Set(d, T.L)), invI);
    const V Smax = H.uniform ? hn::Set(d, H.Smax) : hn::Mul(hn::Set(d, T.SmaxTimesI), invI);
    const V C = H.uniform ? hn::Set(d, H.C) : hn::Mul(hn::Mul(Smax, invDz), hn::Set(d, T.invSqrt2pi));
    V et = zero, Sv, Sl, St;
    // The trough quantities of the strain terms; New and Bowers has its own.
    V se1, se2, sa1 = a1, sa2 = a2, invSi = invI;
    if (newBowers)
    {
        iP = hn::IfThenElse(valid, iP, one);
        const double sqrt2 = std::sqrt(2.0);
        const V rootTwoIP = hn::Mul(hn::Set(d, sqrt2), iP);
        const V sL = hn::Sub(s, hn::Set(d, T.L));
        const V twoT = hn::Mul(hn::Set(d, 2.0), t);
        const V right = hn::Sub(twoT, hn::Set(d, T.D));
        const V left = hn::Add(twoT, hn::Set(d, T.D));
        const V rootEightIP = hn::Mul(hn::Set(d, 2.0 * sqrt2), iP);
        sa1 = hn::Div(s, rootTwoIP);
        sa2 = hn::Div(sL, rootTwoIP);
        const V F1 = ErfSeries(d, sa1);
        const V F2 = ErfSeries(d, sa2);
        const V F3 = ErfSeries(d, hn::Div(right, rootEightIP));
        const V F4 = ErfSeries(d, hn::Div(left, rootEightIP));
        const V twoIP2 = hn::Mul(hn::Mul(hn::Set(d, 2.0), iP), iP);
        const V eightIP2 = hn::Mul(hn::Mul(hn::Set(d, 8.0), iP), iP);
        const V E1 = ExpNonPositive(d, hn::Div(hn::Neg(hn::Mul(s, s)), twoIP2));
        const V E2 = ExpNonPositive(d, hn::Div(hn::Neg(hn::Mul(sL, sL)), twoIP2));
        const V E3 = ExpNonPositive(d, hn::Div(hn::Neg(hn::Mul(right, right)), eightIP2));
        const V E4 = ExpNonPositive(d, hn::Div(hn::Neg(hn::Mul(left, left)), eightIP2));
        const V b = hn::Div(hn::Mul(hn::Mul(hn::Set(d, 1000.0), kP), hn::Set(d, T.Vl)), hn::Set(d, T.nbDen));
        const V across = hn::Sub(F3, F4);
        const V along = hn::Sub(F1, F2);
        et = HalfSquareExp(d, ti);
        Sv = hn::Mul(hn::Mul(hn::Set(d, T.nbVertical), along), across);
        Sl = hn::Mul(hn::Mul(hn::Neg(b), hn::Sub(E1, E2)), across);
        St = hn::Mul(hn::Mul(b, along), hn::Sub(E4, E3));
        se1 = E1;
        se2 = E2;
        invSi = hn::Div(one, iP);
    }
    else
    {
        et = HalfSquareExp(d, ti);
        // Far from an end in every lane, its exponential is 0 and its normal integral a step.
        const bool inside = hn::AllTrue(d, hn::And(hn::Gt(a1, hn::Set(d, kInside)), hn::Lt(a2, hn::Set(d, -kInside))));
        const bool far1 = inside || hn::AllTrue(d, hn::Gt(hn::Abs(a1), far));
        const bool far2 = inside || hn::AllTrue(d, hn::Gt(hn::Abs(a2), far));
        if (inside && H.plain)
        {
            // Both ends' exponentials are 0 and their normal integrals 1 and 0: the terms
            // with them vanish (Sl, the along-strain and the shear in the tunnel's axes) and
            // the rest are the same products as below, without the multiplications by 0.
            const V Sv0 = hn::Mul(hn::Set(d, H.Smax), et);
            const V St0 = hn::Mul(hn::Mul(hn::Neg(Sv0), t), invDz);
            const double ux = T.lx * T.invL;
            const double uy = T.ly * T.invL;
            const V dx0 = hn::Neg(hn::Mul(hn::Set(d, uy), St0));
            const V dy0 = hn::Mul(hn::Set(d, ux), St0);
            acc[0] = hn::Add(acc[0], hn::IfThenElseZero(valid, dx0));
            acc[1] = hn::Add(acc[1], hn::IfThenElseZero(valid, dy0));
            acc[2] = hn::Add(acc[2], hn::IfThenElseZero(valid, Sv0));
            if constexpr (kStrains)
            {
                const V ett = hn::Mul(hn::Mul(hn::Sub(hn::Mul(ti, ti), one), Sv0), invDz);
                const V exx = hn::Mul(ett, hn::Set(d, 0.1 * (uy * uy)));
                const V eyy = hn::Mul(ett, hn::Set(d, 0.1 * (ux * ux)));
                const V gxy = hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Neg(ett)), hn::Set(d, 0.1 * (uy * ux)));
                acc[3] = hn::Add(acc[3], hn::IfThenElseZero(valid, exx));
                acc[4] = hn::Add(acc[4], hn::IfThenElseZero(valid, eyy));
                acc[5] = hn::Add(acc[5], hn::IfThenElseZero(valid, gxy));
            }
            return;
        }
        se1 = far1 ? zero : HalfSquareExp(d, a1);
        se2 = far2 ? zero : HalfSquareExp(d, a2);
        const V ahead = hn::Set(d, kAhead);
        const bool step1 = far1 || hn::AllTrue(d, hn::Gt(a1, ahead));
        const bool step2 = far2 || hn::AllTrue(d, hn::Gt(a2, ahead));
        V G1, G2;
        Normals(d, a1, se1, step1, a2, se2, step2, G1, G2);
        const V ends = hn::Sub(se1, se2);
        const V vertical = hn::Mul(hn::Mul(Smax, et), hn::Sub(G1, G2));
        const V iC = H.uniform ? hn::Set(d, H.iC) : hn::Mul(i, C);
        Sv = vertical;
        Sl = hn::Mul(hn::Mul(iC, et), ends);
        St = hn::Mul(hn::Mul(hn::Neg(Sv), t), invDz);
        // Points level with or below the axis move only by the formulas below; points of one
        // level above it need no lane test.
        if (!(H.uniform && H.dz > 0.0))
        {
            const M above = hn::Gt(dz, zero);
            Sv = hn::IfThenElseZero(above, Sv);
            Sl = hn::IfThenElseZero(above, Sl);
            St = hn::IfThenElseZero(above, St);
        }
        if (T.mairBelowSurface)
        {
            St = hn::Mul(hn::Mul(hn::Mul(hn::Set(d, -0.325), t), Sv), invI);
            const V den = hn::Sub(hn::Div(z0, hn::Set(d, 0.65)), hn::Sub(zG, z));
            const M some = hn::Ne(den, zero);
            Sl = hn::IfThenElseZero(some, hn::Div(hn::Mul(dz, Sl), hn::IfThenElse(some, den, one)));
        }
        else if (T.movements == STroughTerms::MovementsHarrisAlvarado)
        {
            const V h = hn::Add(halfD, dz);
            Sv = vertical;
            St = hn::Div(hn::Mul(hn::Mul(hn::Set(d, -T.m), Sv), t), h);
            Sl = hn::Div(hn::Mul(hn::Mul(hn::Set(d, T.haScale), et), ends), hn::Mul(hn::Set(d, T.haDen), h));
        }
    }
    const double ux = T.lx * T.invL;
    const double uy = T.ly * T.invL;
    const V vux = hn::Set(d, ux);
    const V vuy = hn::Set(d, uy);
    const V dx = hn::Sub(hn::Mul(vux, Sl), hn::Mul(vuy, St));
    const V dy = hn::Add(hn::Mul(vuy, Sl), hn::Mul(vux, St));
    if constexpr (!kStrains)
    {
        M add = valid;
        if (!H.bounded)
            add = hn::And(add, hn::IsFinite(hn::Add(hn::Add(dx, dy), Sv)));
        acc[0] = hn::Add(acc[0], hn::IfThenElseZero(add, dx));
        acc[1] = hn::Add(acc[1], hn::IfThenElseZero(add, dy));
        acc[2] = hn::Add(acc[2], hn::IfThenElseZero(add, Sv));
        return;
    }

    // Strains in the tunnel's axes, then in the global ones (the products of the direction's
    // cosine and sine found once).
    const V Cet = hn::Mul(C, et);
    const V sti = newBowers ? hn::Mul(t, invSi) : ti;
    const V ess = hn::Mul(hn::Neg(Cet), hn::Sub(hn::Mul(se1, sa1), hn::Mul(se2, sa2)));
    const V ett = hn::Mul(hn::Mul(hn::Sub(hn::Mul(sti, sti), one), Sv), invDz);
    const V gst = hn::Mul(hn::Neg(sti), hn::Add(hn::Mul(Cet, hn::Sub(se1, se2)), hn::Mul(Sl, invSi)));
    // The strains are summed as tenths of the formulas' values: the tenth is in the factors.
    const V uxux = hn::Set(d, 0.1 * (ux * ux));
    const V uyuy = hn::Set(d, 0.1 * (uy * uy));
    const V uxuy = hn::Set(d, 0.1 * (uy * ux));
    const V exx = hn::Sub(hn::Add(hn::Mul(ess, uxux), hn::Mul(ett, uyuy)), hn::Mul(gst, uxuy));
    const V eyy = hn::Add(hn::Add(hn::Mul(ess, uyuy), hn::Mul(ett, uxux)), hn::Mul(gst, uxuy));
    const V gxy = hn::Add(hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Sub(ess, ett)), uxuy),
                          hn::Mul(gst, hn::Set(d, 0.1 * (ux * ux - uy * uy))));

    // As one point at a time: a tunnel whose terms overflow adds nothing there.
    M add = valid;
    if (!H.bounded)
        add = hn::And(add, hn::IsFinite(hn::Add(hn::Add(hn::Add(hn::Add(hn::Add(dx, dy), Sv), exx), eyy), gxy)));
    acc[0] = hn::Add(acc[0], hn::IfThenElseZero(add, dx));
    acc[1] = hn::Add(acc[1], hn::IfThenElseZero(add, dy));
    acc[2] = hn::Add(acc[2], hn::IfThenElseZero(add, Sv));
    acc[3] = hn::Add(acc[3], hn::IfThenElseZero(add, exx));
    acc[4] = hn::Add(acc[4], hn::IfThenElseZero(add, eyy));
    acc[5] = hn::Add(acc[5], hn::IfThenElseZero(add, gxy));
}

template <bool kStrains>
void AddTroughsLanes(const STroughTerms* terms, const SHoisted* hoisted, std::size_t count, std::size_t n,
                     const double* HWY_RESTRICT px, const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz,
                     double* const* sums)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    constexpr int kSums = kStrains ? 6 : 3;
    // Tunnel by tunnel: the tunnel's terms, copied here, stay in registers across the points,
    // and the vectors of points are independent of each other for the processor to overlap.
    for (std::size_t o = 0; o < count; ++o)
    {
        if (hoisted[o].none)
            continue;
        const STroughTerms T = terms[o];
        const SHoisted H = hoisted[o];
        for (std::size_t k = 0; k < n; k += N)
        {
            const V x = hn::LoadU(d, px + k);
            const V y = hn::LoadU(d, py + k);
            const V z = hn::LoadU(d, pz + k);
            V acc[kSums];
            for (int c = 0; c < kSums; ++c)
                acc[c] = hn::LoadU(d, sums[c] + k);
            TunnelLanes<kStrains>(d, T, H, x, y, z, acc);
            for (int c = 0; c < kSums; ++c)
                hn::StoreU(acc[c], d, sums[c] + k);
        }
    }
}

void AddTroughsImpl(const STroughTerms* terms, std::size_t count, std::size_t n, const double* HWY_RESTRICT px,
                    const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* sums,
                    bool strains)
{
    if (n == 0 || count == 0)
        return;
    // Points of one level (a surface grid, as a rule) let each tunnel's width be found once.
    const D d;
    const V level = hn::Set(d, pz[0]);
    M same = hn::Eq(level, level);
    for (std::size_t k = 0; k < n; k += hn::Lanes(d))
        same = hn::And(same, hn::Eq(hn::LoadU(d, pz + k), level));
    const bool levelPoints = std::isfinite(pz[0]) && hn::AllTrue(d, same);
    thread_local std::vector<SHoisted> hoisted;
    hoisted.resize(count);
    for (std::size_t o = 0; o < count; ++o)
        hoisted[o] = Hoist(terms[o], levelPoints, pz[0]);
    if (strains)
        AddTroughsLanes<true>(terms, hoisted.data(), count, n, px, py, pz, sums);
    else
        AddTroughsLanes<false>(terms, hoisted.data(), count, n, px, py, pz, sums);
}

void AddMineImpl(const SMineTerms& T, std::size_t n, const double* HWY_RESTRICT px, const double* HWY_RESTRICT py,
                 double* const* sums)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V zero = hn::Zero(d);
    const V one = hn::Set(d, 1.0);
    const V x1 = hn::Set(d, T.x1);
    const V y1 = hn::Set(d, T.y1);
    const V ux = hn::Set(d, T.ux);
    const V uy = hn::Set(d, T.uy);
    const V alongMin = hn::Set(d, T.alongMin);
    const V alongMax = hn::Set(d, T.alongMax);
    const V acrossMax = hn::Set(d, T.acrossMax);
    const V acrossMin = hn::Set(d, -T.acrossMax);
    const V reach = hn::Set(d, T.reach);

    for (std::size_t k = 0; k < n; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        // Points whose every sector centre is off the panel add nothing, as the one-point
        // integration finds after all its sectors.
        {
            const V X = hn::Sub(x, x1);
            const V Y = hn::Sub(y, y1);
            const V along = hn::Add(hn::Mul(X, ux), hn::Mul(Y, uy));
            const V across = hn::Sub(hn::Mul(Y, ux), hn::Mul(X, uy));
            M near = hn::Ge(along, hn::Sub(alongMin, reach));
            near = hn::And(near, hn::Le(along, hn::Add(alongMax, reach)));
            near = hn::And(near, hn::Le(hn::Abs(across), hn::Add(acrossMax, reach)));
            // A coordinate that is not a number is left to the sums below, as one point is.
            near = hn::Or(near, hn::Not(hn::IsFinite(hn::Add(along, across))));
            if (hn::AllFalse(d, near))
                continue;
        }
        V hx = zero, hy = zero, exx = zero, eyy = zero, gxy = zero, fraction = zero;
        for (std::size_t j = 0; j < T.rings; ++j)
        {
            V counted = zero;
            const std::size_t first = j * T.sectors;
            for (std::size_t s = first; s < first + T.sectors; ++s)
            {
                const V qx = hn::Sub(hn::Add(x, hn::Set(d, T.offsetX[s])), x1);
                const V qy = hn::Sub(hn::Add(y, hn::Set(d, T.offsetY[s])), y1);
                const V along = hn::Add(hn::Mul(qx, ux), hn::Mul(qy, uy));
                const V across = hn::Sub(hn::Mul(qy, ux), hn::Mul(qx, uy));
                const M off = hn::Or(hn::Or(hn::Lt(along, alongMin), hn::Gt(along, alongMax)),
                                     hn::Or(hn::Lt(across, acrossMin), hn::Gt(across, acrossMax)));
                hx = hn::Add(hx, hn::IfThenZeroElse(off, hn::Set(d, T.hx[s])));
                hy = hn::Add(hy, hn::IfThenZeroElse(off, hn::Set(d, T.hy[s])));
                exx = hn::Add(exx, hn::IfThenZeroElse(off, hn::Set(d, T.exx[s])));
                eyy = hn::Add(eyy, hn::IfThenZeroElse(off, hn::Set(d, T.eyy[s])));
                gxy = hn::Add(gxy, hn::IfThenZeroElse(off, hn::Set(d, T.gxy[s])));
                counted = hn::Add(counted, hn::IfThenZeroElse(off, one));
            }
            fraction = hn::Add(fraction, hn::Div(hn::Mul(counted, hn::Set(d, T.ringWeight[j])), hn::Set(d, 60.0)));
        }
        // As one point at a time: a panel whose terms overflow adds nothing there.
        AddSums(d, hn::Eq(zero, zero), sums, k, hx, hy, hn::Mul(hn::Set(d, T.Smax), fraction), exx, eyy, gxy);
    }
}

// The principal strains of the vectors of plane strains (xx, yy, gxy) as tun27_ in plane
// mode: major, minor and the angle from the x axis to the major direction.
HWY_INLINE void Principal(D d, V xx, V yy, V gxy, V& major, V& minor, V& angle)
{
    const V floor = hn::Set(d, 1e-20);
    V c = hn::Mul(hn::Add(xx, yy), hn::Set(d, 0.5));
    c = hn::IfThenElse(hn::Lt(hn::Abs(c), floor), floor, c);
    const V b = hn::Sub(xx, c);
    const V e = hn::Mul(gxy, hn::Set(d, 0.5));
    const V R = hn::Sqrt(hn::Add(hn::Mul(b, b), hn::Mul(e, e)));
    const V Rb = hn::Add(R, b);
    M defined = hn::Gt(R, hn::Mul(hn::Set(d, 1e-10), hn::Abs(b)));
    defined = hn::And(defined, hn::Ge(hn::Abs(Rb), hn::Mul(hn::Set(d, 1e-6), R)));
    defined = hn::And(defined, hn::Gt(hn::Abs(Rb), hn::Mul(hn::Set(d, 1e-10), hn::Abs(e))));
    const V ratio = hn::Div(e, hn::IfThenElse(defined, Rb, hn::Set(d, 1.0)));
    major = hn::Add(c, R);
    minor = hn::Sub(c, R);
    angle = hn::IfThenElse(defined, hn::Atan(d, ratio), hn::Set(d, std::asin(1.0)));
}

// What is kept of v: v * factor where |v| > limit, 0 elsewhere (also where v is not a number).
HWY_INLINE V Kept(V v, V limit, V factor)
{
    return hn::IfThenElseZero(hn::Gt(hn::Abs(v), limit), hn::Mul(v, factor));
}

template <bool kKeep>
void StoreResultsLanes(std::size_t n, const double* const* sums, double* HWY_RESTRICT vertical,
                       double* HWY_RESTRICT horizontal, double* HWY_RESTRICT principal, const SKeepAbove& keep)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V limit = hn::Set(d, keep.threshold);
    const V displacementFactor = hn::Set(d, keep.displacementScale);
    const V strainFactor = hn::Set(d, keep.strainScale);
    const auto displacement = [&](V v) { return kKeep ? Kept(v, limit, displacementFactor) : v; };
    const auto strain = [&](V v) { return kKeep ? Kept(v, limit, strainFactor) : v; };
    // Straight from the registers into the caller's interleaved rows: no pass over a block
    // of principal strains and no copy of it.
    std::size_t k = 0;
    for (; k + N <= n; k += N)
    {
        V major, minor, angle;
        Principal(d, hn::LoadU(d, sums[3] + k), hn::LoadU(d, sums[4] + k), hn::LoadU(d, sums[5] + k), major,
                  minor, angle);
        hn::StoreU(displacement(hn::LoadU(d, sums[2] + k)), d, vertical + k);
        hn::StoreInterleaved2(displacement(hn::LoadU(d, sums[0] + k)), displacement(hn::LoadU(d, sums[1] + k)), d,
                              horizontal + 2 * k);
        hn::StoreInterleaved3(strain(major), strain(minor), strain(angle), d, principal + 3 * k);
    }
    if (k == n)
        return;
    // The last points of a row that fills no whole vector: the sums are padded, the rows not.
    HWY_ALIGN double out[6][HWY_MAX_BYTES / sizeof(double)];
    V major, minor, angle;
    Principal(d, hn::LoadU(d, sums[3] + k), hn::LoadU(d, sums[4] + k), hn::LoadU(d, sums[5] + k), major, minor,
              angle);
    hn::Store(strain(major), d, out[0]);
    hn::Store(strain(minor), d, out[1]);
    hn::Store(strain(angle), d, out[2]);
    for (int c = 0; c < 3; ++c)
        hn::Store(displacement(hn::LoadU(d, sums[c] + k)), d, out[3 + c]);
    for (std::size_t j = 0; k + j < n; ++j)
    {
        vertical[k + j] = out[5][j];
        horizontal[2 * (k + j)] = out[3][j];
        horizontal[2 * (k + j) + 1] = out[4][j];
        for (int c = 0; c < 3; ++c)
            principal[3 * (k + j) + c] = out[c][j];
    }
}

void StoreResultsImpl(std::size_t n, const double* const* sums, double* HWY_RESTRICT vertical,
                      double* HWY_RESTRICT horizontal, double* HWY_RESTRICT principal, const SKeepAbove* keep)
{
    if (keep)
        StoreResultsLanes<true>(n, sums, vertical, horizontal, principal, *keep);
    else
        StoreResultsLanes<false>(n, sums, vertical, horizontal, principal, SKeepAbove{});
}

template <bool kGeneral>
double TroughExpSumLanes(const STroughTerms& T, double i, std::size_t n, const double* HWY_RESTRICT px,
                         const double* HWY_RESTRICT py)
{
    const D d;
    const auto halfSquareExp = [d](V v)
    { return kGeneral ? hn::Exp(d, hn::Mul(hn::Mul(v, v), hn::Set(d, -0.5))) : HalfSquareExp(d, v); };
    const std::size_t N = hn::Lanes(d);
    const V invI = hn::Set(d, 1.0 / i);
    V sum = hn::Zero(d);
    for (std::size_t k = 0; k < n; k += N)
    {
        const V X = hn::Sub(hn::LoadU(d, px + k), hn::Set(d, T.x1));
        const V Y = hn::Sub(hn::LoadU(d, py + k), hn::Set(d, T.y1));
        const V s = hn::Mul(hn::Add(hn::Mul(X, hn::Set(d, T.lx)), hn::Mul(Y, hn::Set(d, T.ly))), hn::Set(d, T.invL));
        const V t = hn::Mul(hn::Sub(hn::Mul(Y, hn::Set(d, T.lx)), hn::Mul(X, hn::Set(d, T.ly))), hn::Set(d, T.invL));
        sum = hn::Add(sum, halfSquareExp(hn::Mul(t, invI)));
        sum = hn::Add(sum, halfSquareExp(hn::Mul(s, invI)));
        sum = hn::Add(sum, halfSquareExp(hn::Mul(hn::Sub(s, hn::Set(d, T.L)), invI)));
    }
    return hn::GetLane(hn::SumOfLanes(d, sum));
}

double TroughExpSumImpl(const STroughTerms& T, double i, std::size_t n, const double* HWY_RESTRICT px,
                        const double* HWY_RESTRICT py, bool general)
{
    return general ? TroughExpSumLanes<true>(T, i, n, px, py) : TroughExpSumLanes<false>(T, i, n, px, py);
}

// Calls f(k + j) for each lane j of `take` below n, in rising order.
template <class F> HWY_INLINE void ForEachTaken(D d, M take, std::size_t k, std::size_t n, const F& f)
{
    if (hn::AllFalse(d, take))
        return;
    std::uint8_t bits[HWY_MAX_BYTES / sizeof(double) / 8 + 1] = {};
    hn::StoreMaskBits(d, take, bits);
    for (std::size_t j = 0; j < hn::Lanes(d) && k + j < n; ++j)
    {
        if (bits[j / 8] >> (j % 8) & 1)
            f(k + j);
    }
}

std::size_t WallPointsImpl(const SWallReach& w, std::size_t n, const double* HWY_RESTRICT px,
                           const double* HWY_RESTRICT py, std::uint32_t* HWY_RESTRICT out)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    // Far above the rounding of a place (a few units in the last place of the distances from
    // the corners), far below anything a wall's geometry could mean.
    const V relative = hn::Set(d, 1e-12);
    const V L = hn::Set(d, w.L);
    const V L2 = hn::Set(d, w.L2);
    std::size_t count = 0;
    for (std::size_t k = 0; k < n; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        const V dx = hn::Sub(x, hn::Set(d, w.piX));
        const V dy = hn::Sub(y, hn::Set(d, w.piY));
        const V kx = hn::Sub(x, hn::Set(d, w.pkX));
        const V ky = hn::Sub(y, hn::Set(d, w.pkY));
        const V s = hn::Add(hn::Mul(dx, hn::Set(d, w.uX)), hn::Mul(dy, hn::Set(d, w.uY)));
        const V t = hn::Sub(hn::Mul(dx, hn::Set(d, w.uY)), hn::Mul(dy, hn::Set(d, w.uX)));
        const V s2 = hn::Add(hn::Mul(kx, hn::Set(d, w.u2X)), hn::Mul(ky, hn::Set(d, w.u2Y)));
        const V t2 = hn::Sub(hn::Mul(kx, hn::Set(d, w.u2Y)), hn::Mul(ky, hn::Set(d, w.u2X)));
        const V e = hn::Mul(relative, hn::Add(hn::Abs(dx), hn::Abs(dy)));
        const V e2 = hn::Mul(relative, hn::Add(hn::Abs(kx), hn::Abs(ky)));
        // Each exact comparison widened by the margin: a side of it the exact test takes is
        // taken here too.
        const M outerI = w.cw ? hn::Le(t, e) : hn::Ge(t, hn::Neg(e));
        const M outerK = w.cw ? hn::Le(t2, e2) : hn::Ge(t2, hn::Neg(e2));
        const M alongI = hn::And(hn::Ge(s, hn::Neg(e)), hn::Le(s, hn::Add(L, e)));
        const M pastI = hn::Gt(s, hn::Sub(L, e));
        const M beforeK = hn::Lt(s2, e2);
        M take = hn::And(alongI, outerI);
        if (w.arc)
        {
            const M outside = w.cw ? hn::Or(hn::Lt(t, e), hn::Lt(t2, e2))
                                   : hn::Or(hn::Gt(t, hn::Neg(e)), hn::Gt(t2, hn::Neg(e2)));
            take = hn::Or(take, hn::And(hn::And(pastI, beforeK), outside));
        }
        if (w.zones)
        {
            const M besideI = hn::And(beforeK, hn::And(hn::Gt(s, hn::Neg(e)), hn::Lt(s, hn::Add(L, e))));
            const M besideK = hn::And(pastI, hn::And(hn::Gt(s2, hn::Neg(e2)), hn::Lt(s2, hn::Add(L2, e2))));
            take = hn::Or(take, hn::And(hn::And(outerI, outerK), hn::Or(besideI, besideK)));
        }
        // A place that is not a number (or a margin that is not) leaves the choice to the exact
        // test, whatever the vector arithmetic made of it.
        const V all = hn::Add(hn::Add(s, t), hn::Add(hn::Add(s2, t2), hn::Add(e, e2)));
        take = hn::Or(take, hn::Not(hn::IsFinite(all)));
        ForEachTaken(d, take, k, n, [&](std::size_t i) { out[count++] = static_cast<std::uint32_t>(i); });
    }
    return count;
}

void MarkInsidePolygonImpl(const double* HWY_RESTRICT vx, const double* HWY_RESTRICT vy, std::size_t vertices,
                           std::size_t n, const double* HWY_RESTRICT px, const double* HWY_RESTRICT py,
                           std::uint8_t* HWY_RESTRICT maybe)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    for (std::size_t k = 0; k < n; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        M inside = hn::FirstN(d, 0);
        // Side by side with the one-point count: edge from vertex i back to vertex j, the
        // crossing's x found by the same operations in the same order (no product feeds a
        // sum, so none can be fused), hence the same count.
        for (std::size_t i = 0, j = vertices - 1; i < vertices; j = i++)
        {
            const V ax = hn::Set(d, vx[i]);
            const V ay = hn::Set(d, vy[i]);
            const M straddles = hn::Xor(hn::Gt(ay, y), hn::Gt(hn::Set(d, vy[j]), y));
            if (hn::AllFalse(d, straddles))
                continue;
            const V cross =
                hn::Add(ax, hn::Div(hn::Mul(hn::Sub(y, ay), hn::Set(d, vx[j] - vx[i])), hn::Set(d, vy[j] - vy[i])));
            inside = hn::Xor(inside, hn::And(straddles, hn::Lt(x, cross)));
        }
        ForEachTaken(d, inside, k, n, [maybe](std::size_t i) { maybe[i] = 1; });
    }
}

void MarkInsideCircleImpl(double cx, double cy, double radius, std::size_t n, const double* HWY_RESTRICT px,
                          const double* HWY_RESTRICT py, std::uint8_t* HWY_RESTRICT maybe)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    // Far above the rounding of a distance, whatever order its terms are added in.
    const V limit = hn::Set(d, radius * (1.0 + 1e-9) + 1e-12);
    for (std::size_t k = 0; k < n; k += N)
    {
        const V dx = hn::Sub(hn::Set(d, cx), hn::LoadU(d, px + k));
        const V dy = hn::Sub(hn::Set(d, cy), hn::LoadU(d, py + k));
        const V distance = hn::Sqrt(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)));
        // Not beyond the limit: a distance that is not a number is left to the exact test.
        ForEachTaken(d, hn::Not(hn::Gt(distance, limit)), k, n, [maybe](std::size_t i) { maybe[i] = 1; });
    }
}

bool ExtentImpl(std::size_t n, const double* HWY_RESTRICT px, const double* HWY_RESTRICT py,
                double* HWY_RESTRICT extent)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    V xMin = hn::Set(d, HUGE_VAL), xMax = hn::Set(d, -HUGE_VAL);
    V yMin = xMin, yMax = xMax;
    M nan = hn::FirstN(d, 0);
    for (std::size_t k = 0; k < n; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        nan = hn::Or(nan, hn::Or(hn::IsNaN(x), hn::IsNaN(y)));
        xMin = hn::Min(xMin, x);
        xMax = hn::Max(xMax, x);
        yMin = hn::Min(yMin, y);
        yMax = hn::Max(yMax, y);
    }
    extent[0] = hn::GetLane(hn::MinOfLanes(d, xMin));
    extent[1] = hn::GetLane(hn::MaxOfLanes(d, xMax));
    extent[2] = hn::GetLane(hn::MinOfLanes(d, yMin));
    extent[3] = hn::GetLane(hn::MaxOfLanes(d, yMax));
    return hn::AllFalse(d, nan);
}

} // namespace Tarvex::Simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Tarvex::Simd
{

HWY_EXPORT(AddTroughsImpl);
HWY_EXPORT(AddMineImpl);
HWY_EXPORT(StoreResultsImpl);
HWY_EXPORT(TroughExpSumImpl);
HWY_EXPORT(WallPointsImpl);
HWY_EXPORT(MarkInsidePolygonImpl);
HWY_EXPORT(MarkInsideCircleImpl);
HWY_EXPORT(ExtentImpl);

void AddTroughs(const STroughTerms* terms, std::size_t count, std::size_t n, const double* x, const double* y,
                const double* z, double* const* sums, bool strains)
{
    HWY_DYNAMIC_DISPATCH(AddTroughsImpl)(terms, count, n, x, y, z, sums, strains);
}

void AddMine(const SMineTerms& terms, std::size_t n, const double* x, const double* y, double* const* sums)
{
    HWY_DYNAMIC_DISPATCH(AddMineImpl)(terms, n, x, y, sums);
}

void StoreResults(std::size_t n, const double* const* sums, double* vertical, double* horizontal,
                  double* principal, const SKeepAbove* keep)
{
    HWY_DYNAMIC_DISPATCH(StoreResultsImpl)(n, sums, vertical, horizontal, principal, keep);
}

std::size_t WallPoints(const SWallReach& wall, std::size_t n, const double* x, const double* y,
                       std::uint32_t* out)
{
    return HWY_DYNAMIC_DISPATCH(WallPointsImpl)(wall, n, x, y, out);
}

void MarkInsidePolygon(const double* vx, const double* vy, std::size_t vertices, std::size_t n, const double* x,
                       const double* y, std::uint8_t* maybe)
{
    if (vertices > 0)
        HWY_DYNAMIC_DISPATCH(MarkInsidePolygonImpl)(vx, vy, vertices, n, x, y, maybe);
}

void MarkInsideCircle(double cx, double cy, double radius, std::size_t n, const double* x, const double* y,
                      std::uint8_t* maybe)
{
    HWY_DYNAMIC_DISPATCH(MarkInsideCircleImpl)(cx, cy, radius, n, x, y, maybe);
}

bool Extent(std::size_t n, const double* x, const double* y, double* extent)
{
    return HWY_DYNAMIC_DISPATCH(ExtentImpl)(n, x, y, extent);
}

double TroughExpSum(const STroughTerms& terms, double i, std::size_t n, const double* x, const double* y,
                    bool general)
{
    return HWY_DYNAMIC_DISPATCH(TroughExpSumImpl)(terms, i, n, x, y, general);
}

} // namespace Tarvex::Simd
#endif
