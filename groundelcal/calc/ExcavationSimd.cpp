// Excavation walls and shafts on vectors, compiled once per instruction set and chosen at run
// time. The steps mirror ExcavationMovements' AddStrip, AddWedge, AddZones and AddShaft, and
// MovementAtDistance, operation for operation; -ffp-contract=off (CMakeLists) keeps the
// compiler from fusing any of them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "groundelcal/calc/ExcavationSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include "groundelcal/calc/ExcavationSimd.h"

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

// The rounding error of the product p = a * b, exactly: a * b - p.
HWY_INLINE V ProductError(D d, V a, V b, V p)
{
#if HWY_NATIVE_FMA
    return hn::MulAdd(a, b, hn::Neg(p));
#else
    // Dekker's product: each factor split into halves whose products are exact.
    const V split = hn::Set(d, 134217729.0); // 2^27 + 1
    const V ca = hn::Mul(split, a);
    const V ah = hn::Sub(ca, hn::Sub(ca, a));
    const V al = hn::Sub(a, ah);
    const V cb = hn::Mul(split, b);
    const V bh = hn::Sub(cb, hn::Sub(cb, b));
    const V bl = hn::Sub(b, bh);
    V e = hn::Sub(hn::Mul(ah, bh), p);
    e = hn::Add(e, hn::Mul(ah, bl));
    e = hn::Add(e, hn::Mul(al, bh));
    return hn::Add(e, hn::Mul(al, bl));
#endif
}

// x^n, as pow gives it: 1 for n = 0, x for n = 1, and above that the power carried as an
// exact sum of two doubles and rounded once. Where that sum is not finite (the power
// overflows), the plain product.
HWY_INLINE V Power(D d, V x, std::size_t n)
{
    if (n == 0)
        return hn::Set(d, 1.0);
    if (n == 1)
        return x;
    V hi = hn::Mul(x, x);
    V lo = ProductError(d, x, x, hi);
    for (std::size_t i = 2; i < n; ++i)
    {
        const V p = hn::Mul(hi, x);
        lo = hn::Add(hn::Mul(lo, x), ProductError(d, hi, x, p));
        hi = p;
    }
    const V r = hn::Add(hi, lo);
    return hn::IfThenElse(hn::IsFinite(r), r, hi);
}

// std::max(v, 0.0): 0 below 0, v itself otherwise (not a number included).
HWY_INLINE V NotBelowZero(D d, V v)
{
    return hn::IfThenZeroElse(hn::Lt(v, hn::Zero(d)), v);
}

// The curve's value at normalised (x, y) where `need` holds (anything elsewhere).
HWY_INLINE V CurveValue(D d, const SCurveLanes& c, V x, V y, M need)
{
    if (c.coeffs)
    {
        V z = hn::Zero(d);
        if (c.xOrder < 0)
            return z;
        const std::size_t columns = static_cast<std::size_t>(c.xOrder) + 1;
        for (std::size_t k = c.count; k-- > 0;)
        {
            const V term =
                hn::Mul(hn::Mul(hn::Set(d, c.coeffs[k]), Power(d, x, k % columns)), Power(d, y, k / columns));
            z = hn::Add(z, term);
        }
        return z;
    }
    // A curve read from its triangles: a search per point, which stays with the point.
    HWY_ALIGN double xs[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double ys[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double zs[HWY_MAX_BYTES / sizeof(double)] = {};
    std::uint8_t bits[HWY_MAX_BYTES / sizeof(double) / 8 + 1] = {};
    hn::Store(x, d, xs);
    hn::Store(y, d, ys);
    hn::StoreMaskBits(d, need, bits);
    for (std::size_t j = 0; j < hn::Lanes(d); ++j)
    {
        if (bits[j / 8] >> (j % 8) & 1)
            zs[j] = c.evaluate(c.curve, xs[j], ys[j]);
    }
    return hn::Load(d, zs);
}

// MovementAtDistance at distance `dist` behind a wall of depth H, for points z below the
// surface level, in the lanes of `lanes` (0 elsewhere; a curve read point by point is read
// only there).
HWY_INLINE V Movement(D d, const SCurveLanes& c, V H, V dist, V z, M lanes)
{
    const V zero = hn::Zero(d);
    if (!c.present)
        return zero;
    const V a = NotBelowZero(d, z);
    M none = hn::Or(hn::Not(lanes), hn::Eq(H, zero));
    if (c.surfaceOnly)
        none = hn::Or(none, hn::Not(hn::Lt(a, hn::Set(d, c.levelReach))));
    none = hn::Or(none, hn::Gt(dist, hn::Mul(H, hn::Set(d, c.maxX))));
    if (c.surfaceOnly)
    {
        if (c.toLevel)
            none = hn::Or(none, hn::Gt(a, hn::Set(d, c.levelDepth)));
    }
    else
    {
        none = hn::Or(none, hn::Or(hn::Gt(a, hn::Mul(H, hn::Set(d, c.maxY))),
                                   hn::Lt(a, hn::Mul(H, hn::Set(d, c.minY)))));
    }
    if (hn::AllTrue(d, none))
        return zero;
    const V value = CurveValue(d, c, hn::Div(dist, H), hn::Div(a, H), hn::Not(none));
    V movement = hn::Mul(hn::Mul(hn::Div(value, hn::Set(d, 100.0)), H), hn::Set(d, 1000.0));
    if (c.negative)
        movement = hn::Neg(movement);
    return hn::IfThenZeroElse(none, movement);
}

// The stiffening factor over a length dEnd from an end, at x from it, for the points where it
// applies.
HWY_INLINE V Stiffening(D d, V x, double dEnd, double p1, bool linear)
{
    const V one = hn::Set(d, 1.0);
    const V P1 = hn::Set(d, p1);
    if (dEnd == 0.0)
        return P1;
    const V dE = hn::Set(d, dEnd);
    if (linear)
        return hn::Add(P1, hn::Div(hn::Mul(x, hn::Sub(one, P1)), dE));
    const V rest = hn::Sub(dE, x);
    return hn::Sub(one, hn::Div(hn::Mul(hn::Mul(hn::Sub(one, P1), rest), rest), hn::Mul(dE, dE)));
}

// Sets take[0 .. lanes) from the masks of its bits, in the order kMovesZ, kMovesXY, kSecond,
// kThird, kCorner.
HWY_INLINE void StoreTake(D d, M z, M xy, M second, M third, M corner, std::uint8_t* take)
{
    constexpr std::size_t kBytes = HWY_MAX_BYTES / sizeof(double) / 8 + 1;
    std::uint8_t bits[5][kBytes] = {};
    hn::StoreMaskBits(d, z, bits[0]);
    hn::StoreMaskBits(d, xy, bits[1]);
    hn::StoreMaskBits(d, second, bits[2]);
    hn::StoreMaskBits(d, third, bits[3]);
    hn::StoreMaskBits(d, corner, bits[4]);
    for (std::size_t j = 0; j < hn::Lanes(d); ++j)
    {
        unsigned t = 0;
        for (unsigned b = 0; b < 5; ++b)
            t |= (bits[b][j / 8] >> (j % 8) & 1u) << b;
        take[j] = static_cast<std::uint8_t>(t);
    }
}

// atan2(y, x) in degrees, as AngleDeg finds it, to a few units in the last place: the
// arctangent of the smaller over the larger magnitude, then placed in its quadrant.
HWY_INLINE V Atan2Degrees(D d, V y, V x)
{
    const V ax = hn::Abs(x);
    const V ay = hn::Abs(y);
    const M steep = hn::Gt(ay, ax);
    const V ratio = hn::Div(hn::IfThenElse(steep, ax, ay), hn::IfThenElse(steep, ay, ax));
    V r = hn::Atan(d, ratio);
    r = hn::IfThenElse(steep, hn::Sub(hn::Set(d, 1.57079632679489661923), r), r);
    r = hn::IfThenElse(hn::Lt(x, hn::Zero(d)), hn::Sub(hn::Set(d, 3.14159265358979323846), r), r);
    r = hn::CopySign(r, y);
    return hn::Mul(r, hn::Set(d, 57.29577951308232));
}

// Calc_pa_or_pb(theta, pa, pb, angle): the table (0, pa), ((180 - theta) / 2, pb),
// (180 - theta, 0) read at the angle, step for step as ReadFactorTable reads it.
HWY_INLINE V CornerFactor(D d, double theta, double pa, double pb, V angle)
{
    const double x[3] = {0.0, (180.0 - theta) * 0.5, 180.0 - theta};
    const double y[3] = {pa, pb, 0.0};
    V result = hn::Set(d, y[2]);
    M decided = hn::FirstN(d, 0);
    const auto take = [&](M where, V value)
    {
        const M now = hn::AndNot(decided, where);
        result = hn::IfThenElse(now, value, result);
        decided = hn::Or(decided, now);
    };
    take(hn::Lt(angle, hn::Set(d, x[0])), hn::Set(d, y[0]));
    take(hn::Gt(angle, hn::Set(d, x[2])), hn::Set(d, y[2]));
    for (int c = 0; c < 2; ++c)
    {
        const M within = hn::And(hn::Le(hn::Set(d, x[c]), angle), hn::Lt(angle, hn::Set(d, x[c + 1])));
        if (x[c + 1] - x[c] < 1e-10)
        {
            take(within, hn::Set(d, y[c + 1]));
            continue;
        }
        const V slope = hn::Mul(hn::Set(d, y[c + 1] - y[c]), hn::Sub(angle, hn::Set(d, x[c])));
        take(within, hn::Add(hn::Set(d, y[c]), hn::Div(slope, hn::Set(d, x[c + 1] - x[c]))));
    }
    return result;
}

void WallMovementsImpl(const SWallLanes& w, std::size_t m, const double* HWY_RESTRICT px,
                       const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* add,
                       std::uint8_t* HWY_RESTRICT take)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V zero = hn::Zero(d);
    const V L = hn::Set(d, w.L);
    for (std::size_t k = 0; k < m; k += N)
    {
        const V x = hn::LoadU(d, px + k);
        const V y = hn::LoadU(d, py + k);
        const V z = hn::Sub(hn::Set(d, w.S), hn::LoadU(d, pz + k));
        // The point in the frames of this side and the next.
        const V dx = hn::Sub(x, hn::Set(d, w.piX));
        const V dy = hn::Sub(y, hn::Set(d, w.piY));
        const V s = hn::Add(hn::Mul(dx, hn::Set(d, w.uX)), hn::Mul(dy, hn::Set(d, w.uY)));
        const V t = hn::Add(hn::Mul(dx, hn::Set(d, w.uY)), hn::Mul(dy, hn::Set(d, -w.uX)));
        const V kx = hn::Sub(x, hn::Set(d, w.pkX));
        const V ky = hn::Sub(y, hn::Set(d, w.pkY));
        const V s2 = hn::Add(hn::Mul(kx, hn::Set(d, w.u2X)), hn::Mul(ky, hn::Set(d, w.u2Y)));
        const V t2 = hn::Add(hn::Mul(kx, hn::Set(d, w.u2Y)), hn::Mul(ky, hn::Set(d, -w.u2X)));
        const M outerI = w.cw ? hn::Le(t, zero) : hn::Ge(t, zero);
        const M outerK = w.cw ? hn::Le(t2, zero) : hn::Ge(t2, zero);

        // Where the wedge beyond the end corner or its transition zones may move the point.
        M wedge = hn::FirstN(d, 0);
        if (w.arcJ)
        {
            const M outside =
                w.cw ? hn::Or(hn::Lt(t, zero), hn::Lt(t2, zero)) : hn::Or(hn::Gt(t, zero), hn::Gt(t2, zero));
            wedge = hn::And(hn::And(hn::Gt(s, L), hn::Lt(s2, zero)), outside);
        }
        M zoneI = hn::FirstN(d, 0); // beside this side
        M zoneK = hn::FirstN(d, 0); // beside the next side
        if (w.zones)
        {
            const M outer = hn::And(outerI, outerK);
            zoneI = hn::And(outer, hn::And(hn::Lt(s2, zero), hn::And(hn::Gt(s, zero), hn::Lt(s, L))));
            zoneK = hn::And(outer,
                            hn::And(hn::Gt(s, L), hn::And(hn::Gt(s2, zero), hn::Lt(s2, hn::Set(d, w.L2)))));
        }
        // (A point lies in the wedge or in one zone at most: the wedge is beyond both ends.)
        const M corner = w.wedge ? hn::FirstN(d, 0) : wedge;
        if (!w.wedge)
            wedge = hn::FirstN(d, 0);

        // The wall strip.
        const M strip = hn::And(hn::And(hn::Ge(s, zero), hn::Le(s, L)), outerI);
        V ax = zero, ay = zero, az = zero;
        if (!hn::AllFalse(d, strip))
        {
            const V base =
                hn::Add(hn::Set(d, w.baseI), hn::Div(hn::Mul(hn::Set(d, w.baseJ - w.baseI), s), L));
            const V H = NotBelowZero(d, hn::Sub(hn::Set(d, w.S), base));
            const V dist = hn::Abs(t);
            V h = Movement(d, w.horizontal, H, dist, z, strip);
            V v = Movement(d, w.vertical, H, dist, z, strip);
            if (w.stiffI)
            {
                const V f = Stiffening(d, s, w.di, w.p1I, w.linearI);
                const M near = hn::Le(s, hn::Set(d, w.di));
                h = hn::IfThenElse(near, hn::Mul(h, f), h);
                v = hn::IfThenElse(near, hn::Mul(v, f), v);
            }
            if (w.stiffJ)
            {
                const V f = Stiffening(d, hn::Sub(L, s), w.dj, w.p1J, w.linearJ);
                const M near = hn::Ge(s, hn::Sub(L, hn::Set(d, w.dj)));
                h = hn::IfThenElse(near, hn::Mul(h, f), h);
                v = hn::IfThenElse(near, hn::Mul(v, f), v);
            }
            // A point on the line through either end shares it with the neighbouring side.
            const V tiny = hn::Set(d, 1e-6);
            M half = hn::Or(hn::And(hn::Eq(x, hn::Set(d, w.piX)), hn::Eq(y, hn::Set(d, w.piY))),
                            hn::And(hn::Eq(x, hn::Set(d, w.pjX)), hn::Eq(y, hn::Set(d, w.pjY))));
            if (w.parallelBefore)
                half = hn::Or(half, hn::Eq(s, zero));
            if (w.parallelAfter)
                half = hn::Or(half, hn::Eq(s, L));
            if (!w.arcI)
                half = hn::Or(half, hn::Lt(hn::Abs(s), tiny));
            if (!w.arcJ)
                half = hn::Or(half, hn::Lt(hn::Abs(hn::Sub(s, L)), tiny));
            const V weight = hn::IfThenElse(half, hn::Set(d, 0.5), hn::Set(d, 1.0));
            const V hw = hn::Mul(weight, h);
            ax = hn::Mul(hw, hn::Set(d, w.nX));
            ay = hn::Mul(hw, hn::Set(d, w.nY));
            az = hn::Mul(weight, v);
        }
        // The end corner's parts: the wedge outside it, side i's movement and side k's, each
        // weighted by the point's angle around the corner; and the transition zones beside it,
        // each side's movement carried round the corner to the other side, fading with the
        // angle from the side's normal.
        V bx = zero, by = zero, bz = zero, cx = zero, cy = zero, cz = zero;
        M second = hn::FirstN(d, 0), third = hn::FirstN(d, 0);
        if (!hn::AllFalse(d, hn::Or(wedge, hn::Or(zoneI, zoneK))))
        {
            const V fx = hn::Sub(x, hn::Set(d, w.pjX));
            const V fy = hn::Sub(y, hn::Set(d, w.pjY));
            const V r = hn::Sqrt(hn::Add(hn::Mul(fx, fx), hn::Mul(fy, fy)));
            // The angle from -e to the point: AngleDeg(-e, fromCorner).
            const V ex = hn::Set(d, -w.eX);
            const V ey = hn::Set(d, -w.eY);
            const V phiJ = Atan2Degrees(d, hn::Sub(hn::Mul(ex, fy), hn::Mul(ey, fx)),
                                        hn::Add(hn::Mul(ex, fx), hn::Mul(ey, fy)));
            const V Hj = hn::Set(d, w.Hj);
            const V Hk = hn::Set(d, w.Hk);
            if (!hn::AllFalse(d, wedge))
            {
                V phi = hn::IfThenElse(hn::Eq(r, zero), hn::Set(d, 135.0), phiJ);
                const V full = hn::Set(d, 360.0);
                if (w.cw)
                    phi = hn::IfThenElse(hn::Lt(phi, zero), hn::Neg(phi),
                                         hn::IfThenElse(hn::Gt(phi, zero), hn::Sub(full, phi), phi));
                else
                    phi = hn::IfThenElse(hn::Lt(phi, zero), hn::Add(phi, full), phi);
                const V alpha = hn::Sub(phi, hn::Set(d, 90.0));
                const V beta = hn::Sub(hn::Set(d, 180.0 - w.theta), alpha);
                const V sum = hn::Add(alpha, beta);
                wedge = hn::And(wedge, hn::Ne(sum, zero));
                V wA = hn::Div(beta, sum);
                V wB = hn::Div(alpha, sum);
                if (w.wedgeStiffJ)
                    wA = CornerFactor(d, w.theta, w.wedgeP1J, w.wedgeP2J, alpha);
                if (w.wedgeStiffK)
                    wB = CornerFactor(d, w.theta, w.wedgeP1K, w.wedgeP2K, beta);
                const V hA = hn::Mul(wA, Movement(d, w.horizontal, Hj, r, z, wedge));
                const V hB = hn::Mul(wB, Movement(d, w.nextHorizontal, Hk, r, z, wedge));
                ax = hn::IfThenElse(wedge, hn::Mul(hA, hn::Set(d, w.nX)), ax);
                ay = hn::IfThenElse(wedge, hn::Mul(hA, hn::Set(d, w.nY)), ay);
                az = hn::IfThenElse(wedge, hn::Mul(wA, Movement(d, w.vertical, Hj, r, z, wedge)), az);
                bx = hn::Mul(hB, hn::Set(d, w.nKX));
                by = hn::Mul(hB, hn::Set(d, w.nKY));
                bz = hn::Mul(wB, Movement(d, w.nextVertical, Hk, r, z, wedge));
                second = wedge;
            }
            // The weight of a zone: 0 where it adds nothing.
            const auto zoneWeight = [&](double fraction, V psi, bool stiffened, double p1) -> V
            {
                const double gamma = fraction * (w.M - 90.0);
                if (!(gamma > 0.0))
                    return zero;
                const V x = hn::Sub(w.cw ? hn::Abs(psi) : psi, hn::Set(d, 90.0));
                const V wz = hn::Sub(hn::Set(d, 1.0), hn::Div(x, hn::Set(d, gamma)));
                const M adds = hn::And(hn::Lt(x, hn::Set(d, gamma)), hn::Gt(wz, zero));
                return hn::IfThenElseZero(adds, stiffened ? hn::Mul(hn::Set(d, p1), wz) : wz);
            };
            if (!hn::AllFalse(d, zoneI))
            {
                // AngleDeg(Q - Pk, e2).
                const V e2x = hn::Set(d, w.e2X);
                const V e2y = hn::Set(d, w.e2Y);
                const V psi = Atan2Degrees(d, hn::Sub(hn::Mul(kx, e2y), hn::Mul(ky, e2x)),
                                           hn::Add(hn::Mul(kx, e2x), hn::Mul(ky, e2y)));
                const V weight = zoneWeight(w.fractionK, psi, w.zoneStiffK, w.zoneP1K);
                zoneI = hn::And(zoneI, hn::Ne(weight, zero));
                const V h = hn::Mul(weight, Movement(d, w.nextHorizontal, Hk, r, z, zoneI));
                bx = hn::IfThenElse(zoneI, hn::Mul(h, hn::Set(d, w.nKX)), bx);
                by = hn::IfThenElse(zoneI, hn::Mul(h, hn::Set(d, w.nKY)), by);
                bz = hn::IfThenElse(zoneI, hn::Mul(weight, Movement(d, w.nextVertical, Hk, r, z, zoneI)), bz);
                second = hn::Or(second, zoneI);
            }
            if (!hn::AllFalse(d, zoneK))
            {
                const V weight = zoneWeight(w.fractionJ, phiJ, w.zoneStiffJ, w.zoneP1J);
                third = hn::And(zoneK, hn::Ne(weight, zero));
                const V h = hn::Mul(weight, Movement(d, w.horizontal, Hj, r, z, third));
                cx = hn::Mul(h, hn::Set(d, w.nX));
                cy = hn::Mul(h, hn::Set(d, w.nY));
                cz = hn::Mul(weight, Movement(d, w.vertical, Hj, r, z, third));
            }
        }
        hn::StoreU(bx, d, add[3] + k);
        hn::StoreU(by, d, add[4] + k);
        hn::StoreU(bz, d, add[5] + k);
        hn::StoreU(cx, d, add[6] + k);
        hn::StoreU(cy, d, add[7] + k);
        hn::StoreU(cz, d, add[8] + k);
        hn::StoreU(ax, d, add[0] + k);
        hn::StoreU(ay, d, add[1] + k);
        hn::StoreU(az, d, add[2] + k);
        const M first = hn::Or(strip, wedge);
        StoreTake(d, first, first, second, third, corner, take + k);
    }
}

void ShaftImpl(const SShaftLanes& c, std::size_t m, const double* HWY_RESTRICT px,
               const double* HWY_RESTRICT py, const double* HWY_RESTRICT pz, double* const* add,
               std::uint8_t* HWY_RESTRICT take)
{
    const D d;
    const std::size_t N = hn::Lanes(d);
    const V zero = hn::Zero(d);
    const V H = hn::Set(d, c.H);
    for (std::size_t k = 0; k < m; k += N)
    {
        const V tx = hn::Sub(hn::Set(d, c.cx), hn::LoadU(d, px + k));
        const V ty = hn::Sub(hn::Set(d, c.cy), hn::LoadU(d, py + k));
        const V distance = hn::Sqrt(hn::Add(hn::Mul(tx, tx), hn::Mul(ty, ty)));
        const V dist = hn::Sub(distance, hn::Set(d, c.radius));
        // Beyond every curve's reach nothing is added.
        const M moves = hn::Not(hn::Gt(dist, hn::Set(d, c.reach)));
        V ax = zero, ay = zero, az = zero;
        M towards = hn::FirstN(d, 0);
        if (!hn::AllFalse(d, moves))
        {
            const V z = hn::Sub(hn::Set(d, c.S), hn::LoadU(d, pz + k));
            const V h = Movement(d, c.horizontal, H, dist, z, moves);
            az = Movement(d, c.vertical, H, dist, z, moves);
            // A point at the centre of a shaft of no diameter has no direction to move in.
            towards = hn::And(moves, hn::Gt(distance, zero));
            ax = hn::Div(hn::Mul(h, tx), distance);
            ay = hn::Div(hn::Mul(h, ty), distance);
        }
        hn::StoreU(ax, d, add[0] + k);
        hn::StoreU(ay, d, add[1] + k);
        hn::StoreU(az, d, add[2] + k);
        StoreTake(d, moves, towards, hn::FirstN(d, 0), hn::FirstN(d, 0), hn::FirstN(d, 0), take + k);
    }
}

} // namespace Tarvex::Simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Tarvex::Simd
{

HWY_EXPORT(WallMovementsImpl);
HWY_EXPORT(ShaftImpl);

void WallMovements(const SWallLanes& wall, std::size_t m, const double* x, const double* y, const double* z,
                   double* const* add, std::uint8_t* take)
{
    HWY_DYNAMIC_DISPATCH(WallMovementsImpl)(wall, m, x, y, z, add, take);
}

void Shaft(const SShaftLanes& shaft, std::size_t m, const double* x, const double* y, const double* z,
           double* const* add, std::uint8_t* take)
{
    HWY_DYNAMIC_DISPATCH(ShaftImpl)(shaft, m, x, y, z, add, take);
}

} // namespace Tarvex::Simd
#endif
