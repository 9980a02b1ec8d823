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

void AddTroughImpl(const STroughTerms& T, std::size_t n, const double* HWY_RESTRICT px,
                   const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* sums)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V zero = hn::Zero(d);
    const V one = hn::Set(d, 1.0);
    const V hundred = hn::Set(d, 100.0);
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
            valid = hn::Gt(hn::Add(hn::Set(d, T.D / 2.0), dz), zero);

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
        default:
            i = hn::Add(hn::Mul(hn::Set(d, T.widthA), dz), hn::Set(d, T.widthB));
            break;
        }
        const V reach = hn::Mul(hundred, i);
        valid = hn::And(valid, hn::Gt(i, zero));
        valid = hn::And(valid, hn::Ge(s, hn::Neg(reach)));
        valid = hn::And(valid, hn::Le(s, hn::Add(hn::Set(d, T.L), reach)));
        valid = hn::And(valid, hn::Le(hn::Abs(t), reach));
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
        const V e1 = HalfSquareExp(d, a1);
        const V e2 = HalfSquareExp(d, a2);

        const V Smax = hn::Mul(hn::Set(d, T.SmaxTimesI), invI);
        const V C = hn::Mul(hn::Mul(Smax, invDz), hn::Set(d, T.invSqrt2pi));
        const V G1 = Normal(d, a1, e1);
        const V G2 = Normal(d, a2, e2);
        const M above = hn::Gt(dz, zero);
        const V ends = hn::Sub(e1, e2);
        V Sv = hn::IfThenElseZero(above, hn::Mul(hn::Mul(Smax, et), hn::Sub(G1, G2)));
        V Sl = hn::IfThenElseZero(above, hn::Mul(hn::Mul(hn::Mul(i, C), et), ends));
        V St = hn::IfThenElseZero(above, hn::Mul(hn::Mul(hn::Neg(Sv), t), invDz));
        if (T.mairBelowSurface)
        {
            St = hn::Mul(hn::Mul(hn::Mul(hn::Set(d, -0.325), t), Sv), invI);
            const V den = hn::Sub(hn::Div(z0, hn::Set(d, 0.65)), hn::Sub(zG, z));
            const M some = hn::Ne(den, zero);
            Sl = hn::IfThenElseZero(some, hn::Div(hn::Mul(dz, Sl), hn::IfThenElse(some, den, one)));
        }

        // Strains in the tunnel's axes, then in the global ones.
        const V Cet = hn::Mul(C, et);
        const V ess = hn::Mul(hn::Mul(hn::Neg(C), et), hn::Sub(hn::Mul(e1, a1), hn::Mul(e2, a2)));
        const V ett = hn::Mul(hn::Mul(hn::Sub(hn::Mul(ti, ti), one), Sv), invDz);
        const V gst = hn::Mul(hn::Neg(ti), hn::Add(hn::Mul(Cet, ends), hn::Mul(Sl, invI)));
        const V vux = hn::Set(d, ux);
        const V vuy = hn::Set(d, uy);
        const V exx = hn::Sub(hn::Add(hn::Mul(hn::Mul(ess, vux), vux), hn::Mul(hn::Mul(ett, vuy), vuy)),
                              hn::Mul(hn::Mul(gst, vuy), vux));
        const V eyy = hn::Add(hn::Add(hn::Mul(hn::Mul(ess, vuy), vuy), hn::Mul(hn::Mul(ett, vux), vux)),
                              hn::Mul(hn::Mul(gst, vuy), vux));
        const V gxy = hn::Add(hn::Mul(hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Sub(ess, ett)), vuy), vux),
                              hn::Mul(gst, hn::Set(d, ux * ux - uy * uy)));
        const V dx = hn::Sub(hn::Mul(vux, Sl), hn::Mul(vuy, St));
        const V dy = hn::Add(hn::Mul(vuy, Sl), hn::Mul(vux, St));

        // As one point at a time: a tunnel whose terms overflow adds nothing there.
        AddSums(d, valid, sums, k, dx, dy, Sv, exx, eyy, gxy);
    }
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
               double* const* sums)
{
    HWY_DYNAMIC_DISPATCH(AddTroughImpl)(terms, n, x, y, z, sums);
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
