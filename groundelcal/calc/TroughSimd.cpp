// The tunnel trough on vectors, compiled once per instruction set (SSE4, AVX2, AVX-512 ...)
// and chosen at run time. The steps mirror GroundelCal's TunnelPointTerms and
// TunnelPointSums lane by lane; a lane that the one-point routine would skip adds nothing.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "groundelcal/calc/TroughSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include "groundelcal/calc/TroughSimd.h"

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace Tarvex::Simd::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// The normal integral of tun25_ from x and e^-(x^2/2), as GroundelCal's NormalIntegral.
HWY_INLINE V Normal(D d, V x, V e)
{
    const V a = hn::Abs(x);
    const V c = hn::Mul(hn::Mul(a, a), hn::Set(d, 0.5));
    const V one = hn::Set(d, 1.0);
    V d1 = hn::Add(one, hn::Mul(hn::Set(d, 1.604), a));
    d1 = hn::Add(d1, hn::Mul(hn::Set(d, 3.91), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Set(d, 4.45), a), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Set(d, 2.93), c), c));
    d1 = hn::Add(d1, hn::Mul(hn::Mul(hn::Mul(hn::Set(d, 0.73 * 2.93), c), c), a));
    const V d2 = hn::Add(one, hn::Mul(hn::Set(d, 2.0), c));
    V q = hn::Div(hn::Add(d2, hn::Mul(hn::Mul(hn::Set(d, 0.7978845), a), d1)), hn::Mul(d1, d2));
    q = hn::Mul(hn::Mul(q, hn::Set(d, 0.5)), e);
    const M tail = hn::And(hn::Lt(a, hn::Set(d, 100.0)), hn::Ne(e, hn::Zero(d)));
    q = hn::IfThenElseZero(tail, q);
    return hn::IfThenElse(hn::Gt(x, hn::Zero(d)), hn::Sub(one, q), q);
}

// exp(-v^2 / 2).
HWY_INLINE V HalfSquareExp(D d, V v)
{
    return hn::Exp(d, hn::Mul(hn::Neg(hn::Mul(v, v)), hn::Set(d, 0.5)));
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

// Adds the displacements alone (no strains) where `use` holds and they are all finite.
HWY_INLINE void AddDisplacements(M use, double* const* sums, std::size_t k, V dx, V dy, V dz)
{
    const D d;
    const M add = hn::And(use, hn::IsFinite(hn::Add(hn::Add(dx, dy), dz)));
    const V values[3] = {dx, dy, dz};
    for (int c = 0; c < 3; ++c)
    {
        double* at = sums[c] + k;
        hn::StoreU(hn::Add(hn::LoadU(d, at), hn::IfThenElseZero(add, values[c])), d, at);
    }
}

template <bool kStrains>
void AddTroughLanes(const STroughTerms& T, std::size_t n, const double* HWY_RESTRICT px,
                    const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* sums)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V zero = hn::Zero(d);
    const V one = hn::Set(d, 1.0);
    const V hundred = hn::Set(d, 100.0);
    const V halfD = hn::Set(d, T.D / 2.0);
    const double ux = T.lx * T.invL;
    const double uy = T.ly * T.invL;

    for (std::size_t k = 0; k < n; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        const V z = hn::LoadU(d, pz + k);
        const V X = hn::Sub(x, hn::Set(d, T.x1));
        const V Y = hn::Sub(y, hn::Set(d, T.y1));
        const V s = hn::Mul(hn::Add(hn::Mul(X, hn::Set(d, T.lx)), hn::Mul(Y, hn::Set(d, T.ly))), hn::Set(d, T.invL));
        const V t = hn::Mul(hn::Sub(hn::Mul(Y, hn::Set(d, T.lx)), hn::Mul(X, hn::Set(d, T.ly))), hn::Set(d, T.invL));

        const V zA = Along(d, s, T.L, T.invL, T.zA1, T.zA2);
        const V zG = Along(d, s, T.L, T.invL, T.zG1, T.zG2);
        const V dz = hn::Sub(z, zA);
        const V z0 = hn::Sub(zG, zA);

        M valid = hn::Eq(zero, zero);
        if (T.screen == STroughTerms::ScreenAboveAxis)
            valid = hn::Gt(dz, zero);
        else if (T.screen == STroughTerms::ScreenAboveInvert)
            valid = hn::Gt(hn::Add(halfD, dz), zero);

        V i;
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
        const V reach = hn::Mul(hundred, i);
        valid = hn::And(valid, hn::Gt(i, zero));
        valid = hn::And(valid, hn::Ge(s, hn::Neg(reach)));
        valid = hn::And(valid, hn::Le(s, hn::Add(hn::Set(d, T.L), reach)));
        valid = hn::And(valid, hn::Le(hn::Abs(t), reach));
        // New and Bowers' own width: k given, or derived as i / h (no value at the invert).
        const V h = hn::Add(halfD, dz);
        V iP = i;
        V kP = hn::Set(d, T.kP);
        if (T.movements == STroughTerms::MovementsNewBowers)
        {
            if (T.userK)
                iP = hn::Mul(kP, h);
            else
            {
                valid = hn::And(valid, hn::Ne(h, zero));
                kP = hn::Div(i, hn::IfThenElse(hn::Ne(h, zero), h, one));
            }
            valid = hn::And(valid, hn::Gt(iP, zero));
        }
        if (hn::AllFalse(d, valid))
            continue;

        // Lanes that add nothing get harmless values, so that no division traps or spreads.
        i = hn::IfThenElse(valid, i, one);
        const V invI = hn::Div(one, i);
        const M offAxis = hn::Ne(dz, zero);
        const V invDz = hn::IfThenElseZero(offAxis, hn::Div(one, hn::IfThenElse(offAxis, dz, one)));
        const V ti = hn::Mul(t, invI);
        const V a1 = hn::Mul(s, invI);
        const V a2 = hn::Mul(hn::Sub(s, hn::Set(d, T.L)), invI);
        const V et = HalfSquareExp(d, ti);

        const V Smax = hn::Mul(hn::Set(d, T.SmaxTimesI), invI);
        const V C = hn::Mul(hn::Mul(Smax, invDz), hn::Set(d, T.invSqrt2pi));
        V Sv, Sl, St;
        // The trough quantities of the strain terms; New and Bowers has its own.
        V se1, se2, sa1 = a1, sa2 = a2, invSi = invI;
        if (T.movements == STroughTerms::MovementsNewBowers)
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
            const V E1 = hn::Exp(d, hn::Div(hn::Neg(hn::Mul(s, s)), twoIP2));
            const V E2 = hn::Exp(d, hn::Div(hn::Neg(hn::Mul(sL, sL)), twoIP2));
            const V E3 = hn::Exp(d, hn::Div(hn::Neg(hn::Mul(right, right)), eightIP2));
            const V E4 = hn::Exp(d, hn::Div(hn::Neg(hn::Mul(left, left)), eightIP2));
            const V b = hn::Div(hn::Mul(hn::Mul(hn::Set(d, 1000.0), kP), hn::Set(d, T.Vl)), hn::Set(d, T.nbDen));
            const V across = hn::Sub(F3, F4);
            const V along = hn::Sub(F1, F2);
            Sv = hn::Mul(hn::Mul(hn::Set(d, T.nbVertical), along), across);
            Sl = hn::Mul(hn::Mul(hn::Neg(b), hn::Sub(E1, E2)), across);
            St = hn::Mul(hn::Mul(b, along), hn::Sub(E4, E3));
            se1 = E1;
            se2 = E2;
            invSi = hn::Div(one, iP);
        }
        else
        {
            se1 = HalfSquareExp(d, a1);
            se2 = HalfSquareExp(d, a2);
            const V G1 = Normal(d, a1, se1);
            const V G2 = Normal(d, a2, se2);
            const M above = hn::Gt(dz, zero);
            const V ends = hn::Sub(se1, se2);
            const V vertical = hn::Mul(hn::Mul(Smax, et), hn::Sub(G1, G2));
            Sv = hn::IfThenElseZero(above, vertical);
            Sl = hn::IfThenElseZero(above, hn::Mul(hn::Mul(hn::Mul(i, C), et), ends));
            St = hn::IfThenElseZero(above, hn::Mul(hn::Mul(hn::Neg(Sv), t), invDz));
            if (T.mairBelowSurface)
            {
                St = hn::Mul(hn::Mul(hn::Mul(hn::Set(d, -0.325), t), Sv), invI);
                const V den = hn::Sub(hn::Div(z0, hn::Set(d, 0.65)), hn::Sub(zG, z));
                const M some = hn::Ne(den, zero);
                Sl = hn::IfThenElseZero(some, hn::Div(hn::Mul(dz, Sl), hn::IfThenElse(some, den, one)));
            }
            else if (T.movements == STroughTerms::MovementsHarrisAlvarado)
            {
                Sv = vertical;
                St = hn::Div(hn::Mul(hn::Mul(hn::Set(d, -T.m), Sv), t), h);
                Sl = hn::Div(hn::Mul(hn::Mul(hn::Set(d, T.haScale), et), ends), hn::Mul(hn::Set(d, T.haDen), h));
            }
        }
        const V vux = hn::Set(d, ux);
        const V vuy = hn::Set(d, uy);
        const V dx = hn::Sub(hn::Mul(vux, Sl), hn::Mul(vuy, St));
        const V dy = hn::Add(hn::Mul(vuy, Sl), hn::Mul(vux, St));
        if constexpr (!kStrains)
        {
            AddDisplacements(valid, sums, k, dx, dy, Sv);
            continue;
        }

        // Strains in the tunnel's axes, then in the global ones.
        const V Cet = hn::Mul(C, et);
        const V sti = hn::Mul(t, invSi);
        const V ess = hn::Mul(hn::Mul(hn::Neg(C), et), hn::Sub(hn::Mul(se1, sa1), hn::Mul(se2, sa2)));
        const V ett = hn::Mul(hn::Mul(hn::Sub(hn::Mul(sti, sti), one), Sv), invDz);
        const V gst = hn::Mul(hn::Neg(sti), hn::Add(hn::Mul(Cet, hn::Sub(se1, se2)), hn::Mul(Sl, invSi)));
        const V exx = hn::Sub(hn::Add(hn::Mul(hn::Mul(ess, vux), vux), hn::Mul(hn::Mul(ett, vuy), vuy)),
                              hn::Mul(hn::Mul(gst, vuy), vux));
        const V eyy = hn::Add(hn::Add(hn::Mul(hn::Mul(ess, vuy), vuy), hn::Mul(hn::Mul(ett, vux), vux)),
                              hn::Mul(hn::Mul(gst, vuy), vux));
        const V gxy = hn::Add(hn::Mul(hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Sub(ess, ett)), vuy), vux),
                              hn::Mul(gst, hn::Set(d, ux * ux - uy * uy)));

        // As one point at a time: a tunnel whose terms overflow adds nothing there.
        AddSums(d, valid, sums, k, dx, dy, Sv, exx, eyy, gxy);
    }
}

void AddTroughImpl(const STroughTerms& T, std::size_t n, const double* HWY_RESTRICT px,
                   const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* sums, bool strains)
{
    if (strains)
        AddTroughLanes<true>(T, n, px, py, pz, sums);
    else
        AddTroughLanes<false>(T, n, px, py, pz, sums);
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

void PrincipalStrainsImpl(std::size_t n, const double* HWY_RESTRICT exx, const double* HWY_RESTRICT eyy,
                          const double* HWY_RESTRICT gxy, double* HWY_RESTRICT major,
                          double* HWY_RESTRICT minor, double* HWY_RESTRICT angle)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V floor = hn::Set(d, 1e-20);
    const V half = hn::Set(d, 0.5);
    const V right = hn::Set(d, std::asin(1.0));
    for (std::size_t k = 0; k < n; k += N)
    {
        const V xx = hn::LoadU(d, exx + k);
        V c = hn::Mul(hn::Add(xx, hn::LoadU(d, eyy + k)), half);
        c = hn::IfThenElse(hn::Lt(hn::Abs(c), floor), floor, c);
        const V b = hn::Sub(xx, c);
        const V e = hn::Mul(hn::LoadU(d, gxy + k), half);
        const V R = hn::Sqrt(hn::Add(hn::Mul(b, b), hn::Mul(e, e)));
        const V Rb = hn::Add(R, b);
        M defined = hn::Gt(R, hn::Mul(hn::Set(d, 1e-10), hn::Abs(b)));
        defined = hn::And(defined, hn::Ge(hn::Abs(Rb), hn::Mul(hn::Set(d, 1e-6), R)));
        defined = hn::And(defined, hn::Gt(hn::Abs(Rb), hn::Mul(hn::Set(d, 1e-10), hn::Abs(e))));
        const V ratio = hn::Div(e, hn::IfThenElse(defined, Rb, hn::Set(d, 1.0)));
        hn::StoreU(hn::Add(c, R), d, major + k);
        hn::StoreU(hn::Sub(c, R), d, minor + k);
        hn::StoreU(hn::IfThenElse(defined, hn::Atan(d, ratio), right), d, angle + k);
    }
}

double TroughExpSumImpl(const STroughTerms& T, double i, std::size_t n, const double* HWY_RESTRICT px,
                        const double* HWY_RESTRICT py)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V invI = hn::Set(d, 1.0 / i);
    V sum = hn::Zero(d);
    for (std::size_t k = 0; k < n; k += N)
    {
        const V X = hn::Sub(hn::LoadU(d, px + k), hn::Set(d, T.x1));
        const V Y = hn::Sub(hn::LoadU(d, py + k), hn::Set(d, T.y1));
        const V s = hn::Mul(hn::Add(hn::Mul(X, hn::Set(d, T.lx)), hn::Mul(Y, hn::Set(d, T.ly))), hn::Set(d, T.invL));
        const V t = hn::Mul(hn::Sub(hn::Mul(Y, hn::Set(d, T.lx)), hn::Mul(X, hn::Set(d, T.ly))), hn::Set(d, T.invL));
        sum = hn::Add(sum, HalfSquareExp(d, hn::Mul(t, invI)));
        sum = hn::Add(sum, HalfSquareExp(d, hn::Mul(s, invI)));
        sum = hn::Add(sum, HalfSquareExp(d, hn::Mul(hn::Sub(s, hn::Set(d, T.L)), invI)));
    }
    return hn::GetLane(hn::SumOfLanes(d, sum));
}

} // namespace Tarvex::Simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Tarvex::Simd
{

HWY_EXPORT(AddTroughImpl);
HWY_EXPORT(AddMineImpl);
HWY_EXPORT(PrincipalStrainsImpl);
HWY_EXPORT(TroughExpSumImpl);

void AddTrough(const STroughTerms& terms, std::size_t n, const double* x, const double* y, const double* z,
               double* const* sums, bool strains)
{
    HWY_DYNAMIC_DISPATCH(AddTroughImpl)(terms, n, x, y, z, sums, strains);
}

void AddMine(const SMineTerms& terms, std::size_t n, const double* x, const double* y, double* const* sums)
{
    HWY_DYNAMIC_DISPATCH(AddMineImpl)(terms, n, x, y, sums);
}

void PrincipalStrains(std::size_t n, const double* exx, const double* eyy, const double* gxy, double* major,
                      double* minor, double* angle)
{
    HWY_DYNAMIC_DISPATCH(PrincipalStrainsImpl)(n, exx, eyy, gxy, major, minor, angle);
}

double TroughExpSum(const STroughTerms& terms, double i, std::size_t n, const double* x, const double* y)
{
    return HWY_DYNAMIC_DISPATCH(TroughExpSumImpl)(terms, i, n, x, y);
}

} // namespace Tarvex::Simd
#endif
