// The movements that the excavations cause at a point: radially for a shaft, wall by wall for
// a polygonal excavation, with stiffened corners, arcs around convex corners and transition
// zones at re-entrant corners in the smoothed stages.
#include "groundelcal/calc/CornerFactors.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace Tarvex
{

namespace
{

struct SFactorPoint
{
    double x;
    double y;
};

double ReadFactorTable(const std::array<SFactorPoint, 3>& table, double x)
{
    if (x < table[0].x)
    {
        return table[0].y;
    }
    if (x > table[2].x)
    {
        return table[2].y;
    }
    for (std::size_t c = 0; c + 1 < table.size(); ++c)
    {
        const SFactorPoint& a = table[c];
        const SFactorPoint& b = table[c + 1];
        if (a.x <= x && x < b.x)
        {
            // An interval too narrow to interpolate in is a step: the argument takes the
            // value at the interval's end, as it would just beyond it.
            if (b.x - a.x < 1e-10)
            {
                return b.y;
            }
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return table[2].y;
}

} // namespace

double Calc_p1(double angle, double p1Star)
{
    return ReadFactorTable({{{0.0, 0.0}, {90.0, p1Star}, {180.0, 1.0}}}, angle);
}

double Calc_p2(double p1, double p1Star, double p2Star)
{
    return ReadFactorTable({{{0.0, 0.0}, {p1Star, p2Star}, {1.0, 0.5}}}, p1);
}

double Calc_pa_or_pb(double theta, double pa, double pb, double angle)
{
    return ReadFactorTable({{{0.0, pa}, {(180.0 - theta) * 0.5, pb}, {180.0 - theta, 0.0}}}, angle);
}

} // namespace Tarvex

namespace
{

// The angle from a to b in degrees, anticlockwise positive.
double AngleDeg(const Vec2<double>& a, const Vec2<double>& b)
{
    return std::atan2(a.Cross(b), a.Dot(b)) * 57.29577951308232;
}

Vec2<double> UnitOf(const Vec2<double>& e, double length)
{
    return length < 2.220446049250313e-16 ? Vec2<double>() : e / length;
}

// The curve at a 0-based position of a direction's list; none for a position that names no
// curve (such a side moves nothing in that direction).
const CGMCurve* CurveAt(const GroundelData& model, EDirection direction, int position)
{
    return model.GMCurveExists(direction, position + 1) ? &model.GetGMCurve(direction, position + 1)
                                                        : nullptr;
}

} // namespace

void CPolygonalExcavation::PointMovementsAndStrains(const GroundelData& model, int stage, int number,
                                                    const Vec3<double>& point, double* movement,
                                                    double* /*strain*/) const
{
    using Tarvex::Calc_p1;
    using Tarvex::Calc_p2;
    using Tarvex::Calc_pa_or_pb;

    const Tarvex::Data::CPolygon& outline = GetPolygon();
    const int N = outline.NumPoint();
    if (N < 2)
    {
        return;
    }
    const bool cw = outline.IsClockwise();
    const double S = GetSurfaceLevel();
    const double z = S - point.z;
    const int n = static_cast<int>(model.GetStages().size());
    const bool smoothed = stage > n;
    const Vec2<double> Q = point.Plan();

    const auto P = [&outline, N](int c) -> const Vec2<double>& { return outline.Point(c % N); };
    const auto sideLength = [&P](int c) { return (P(c + 1) - P(c)).Length(); };
    // Inward normal of a side of unit direction u.
    const auto inward = [cw](const Vec2<double>& u)
    { return cw ? Vec2<double>(u.y, -u.x) : Vec2<double>(-u.y, u.x); };
    // A vertex without a corner record of its own behaves as a default corner.
    static const CExcavationCorner kDefaultCorner;
    const auto corner = [this](int c) -> const CExcavationCorner&
    { return c < NumExcavationCorners() ? GetExcavationCornerRef(c + 1) : kDefaultCorner; };
    // Movement of side c's curve of a direction at depth H, distance d.
    const auto mad = [&](int c, EDirection direction, double H, double d)
    {
        const CGMCurve* curve = CurveAt(model, direction, corner(c).GetGMCurve(direction));
        return curve ? MovementAtDistance(model, *curve, H, d, z) : 0.0;
    };
    const auto add = [movement](const Vec2<double>& normal, double h, double v)
    {
        movement[0] += h * normal.x;
        movement[1] += h * normal.y;
        movement[2] += v;
    };

    std::vector<double> B(static_cast<std::size_t>(N));
    for (int c = 0; c < N; ++c)
    {
        B[static_cast<std::size_t>(c)] =
            model.GetStageDependentProperty(stage, CStageProperty::POLYGONAL_EXCAVATION, number, 0, c + 1);
    }
    const auto base = [&B](int c) { return B[static_cast<std::size_t>(c)]; };

    for (int i = 0; i < N; ++i)
    {
        // 1. The side and its neighbours past any sides of no length.
        const int j = (i + 1) % N;
        const Vec2<double> e = P(j) - P(i);
        const double L = e.Length();
        if (L == 0.0)
        {
            continue;
        }
        const Vec2<double> u = UnitOf(e, L);
        int k = j;
        while (sideLength(k) == 0.0)
        {
            k = (k + 1) % N;
        }
        const Vec2<double> e2 = P(k + 1) - P(k);
        const double L2 = e2.Length();
        const Vec2<double> u2 = UnitOf(e2, L2);
        int m = i == 0 ? N - 1 : i - 1;
        while (sideLength(m) == 0.0)
        {
            m = m == 0 ? N - 1 : m - 1;
        }
        const Vec2<double> e0 = P(m + 1) - P(m);
        const Vec2<double> u0 = UnitOf(e0, e0.Length());

        const CExcavationCorner& ci = corner(i);
        const CExcavationCorner& cj = corner(j);
        const CExcavationCorner& ck = corner(k);

        // 3. The point in the frames of this side and the next.
        const Vec2<double> d = Q - P(i);
        const double s = d.Dot(u);
        const double t = d.Dot(Vec2<double>(u.y, -u.x));
        const Vec2<double> dk = Q - P(k);
        const double s2 = dk.Dot(u2);
        const double t2 = dk.Dot(Vec2<double>(u2.y, -u2.x));
        const bool outerI = cw ? t <= 0.0 : t >= 0.0;
        const bool outerK = cw ? t2 <= 0.0 : t2 >= 0.0;
        const Vec2<double> nI = inward(u);
        const Vec2<double> nK = inward(u2);

        // 4. The wall strip.
        if (s >= 0.0 && s <= L && outerI)
        {
            const double H = std::max(S - (base(i) + (base(j) - base(i)) * s / L), 0.0);
            double h = mad(i, HORIZONTAL, H, std::fabs(t));
            double v = mad(i, VERTICAL, H, std::fabs(t));
            const double di = std::min(ci.GetNextEdge_d(), L / 2.0);
            if (ci.GetStiffened() && s <= di)
            {
                const double p1 = Calc_p1(std::fabs(AngleDeg(-e0, e)), ci.GetNextEdge_p1Star());
                const double f = di == 0.0 ? p1
                                 : ci.IsLinearStiffening()
                                     ? p1 + s * (1.0 - p1) / di
                                     : 1.0 - (1.0 - p1) * (di - s) * (di - s) / (di * di);
                h *= f;
                v *= f;
            }
            const double dj = std::min(cj.GetPreviousEdge_d(), L / 2.0);
            if (cj.GetStiffened() && s >= L - dj)
            {
                const double p1 = Calc_p1(std::fabs(AngleDeg(-e, e2)), cj.GetPreviousEdge_p1Star());
                const double x = L - s;
                const double f = dj == 0.0 ? p1
                                 : cj.IsLinearStiffening()
                                     ? p1 + x * (1.0 - p1) / dj
                                     : 1.0 - (1.0 - p1) * (dj - x) * (dj - x) / (dj * dj);
                h *= f;
                v *= f;
            }
            // A point on the line through either end shares it with the neighbouring side.
            const bool half = Q == P(i) || Q == P(j) || (s == 0.0 && u0.Cross(u) == 0.0) ||
                              (s == L && u2.Cross(u) == 0.0) ||
                              (!ci.GetArcEnabled() && std::fabs(s) < 1e-6) ||
                              (!cj.GetArcEnabled() && std::fabs(s - L) < 1e-6);
            const double w = half ? 0.5 : 1.0;
            add(nI, w * h, w * v);
        }

        // 5. The wedge outside a corner with an arc.
        if (cj.GetArcEnabled() && s > L && s2 < 0.0 && (cw ? (t < 0.0 || t2 < 0.0) : (t > 0.0 || t2 > 0.0)))
        {
            const Vec2<double> fromCorner = Q - P(j);
            const double r = fromCorner.Length();
            const double Hj = S - base(j);
            const double Hk = S - base(k);
            double phi = r == 0.0 ? 135.0 : AngleDeg(-e, fromCorner);
            if (cw)
            {
                phi = phi < 0.0 ? -phi : phi > 0.0 ? 360.0 - phi : phi;
            }
            else if (phi < 0.0)
            {
                phi += 360.0;
            }
            double theta = AngleDeg(-e, e2);
            if (!cw)
            {
                theta = -theta;
            }
            if (theta < 0.0)
            {
                theta += 360.0;
            }
            const double alpha = phi - 90.0;
            const double beta = 180.0 - theta - alpha;
            // alpha + beta = 180 - theta is positive at every corner whose wedge holds points.
            if (alpha + beta != 0.0)
            {
                double wA = beta / (alpha + beta);
                double wB = alpha / (alpha + beta);
                if (cj.GetStiffened())
                {
                    const double p1 = Calc_p1(theta, cj.GetPreviousEdge_p1Star());
                    const double p2 = Calc_p2(p1, cj.GetPreviousEdge_p1Star(), cj.GetPreviousEdge_p2Star());
                    wA = Calc_pa_or_pb(theta, p1, p2, alpha);
                }
                if (ck.GetStiffened())
                {
                    const double p1 = Calc_p1(theta, ck.GetNextEdge_p1Star());
                    const double p2 = Calc_p2(p1, ck.GetNextEdge_p1Star(), ck.GetNextEdge_p2Star());
                    wB = Calc_pa_or_pb(theta, p1, p2, beta);
                }
                add(nI, wA * mad(i, HORIZONTAL, Hj, r), wA * mad(i, VERTICAL, Hj, r));
                add(nK, wB * mad(k, HORIZONTAL, Hk, r), wB * mad(k, VERTICAL, Hk, r));
            }
        }

        // 6. Transition zones at a re-entrant corner, in the smoothed stages only.
        const double M = calcExteriorAngle(e, e2, cw);
        if (!(M < 180.0) || !smoothed || L2 == 0.0 || !outerI || !outerK)
        {
            continue;
        }
        // The weight fades from the wall's own factor at its normal to 0 at the zone's edge.
        const auto zoneWeight = [&](double fraction, double psi, const CExcavationCorner& c) -> double
        {
            const double gamma = fraction * (M - 90.0);
            const double x = (cw ? std::fabs(psi) : psi) - 90.0;
            if (!(gamma > 0.0) || !(x < gamma))
            {
                return 0.0;
            }
            const double wz = 1.0 - x / gamma;
            if (!(wz > 0.0))
            {
                return 0.0;
            }
            return c.GetStiffened() ? Calc_p1(M, c.GetNextEdge_p1Star()) * wz : wz;
        };
        const double r = (Q - P(j)).Length();
        // a. Beside this side, the next side's movement carried round the corner.
        if (s2 < 0.0 && s > 0.0 && s < L)
        {
            const double weight =
                zoneWeight(ck.GetPreviousEdge_TransitionZoneFraction(), AngleDeg(Q - P(k), e2), ck);
            if (weight != 0.0)
            {
                const double Hk = S - base(k);
                add(nK, weight * mad(k, HORIZONTAL, Hk, r), weight * mad(k, VERTICAL, Hk, r));
            }
        }
        // b. Beside the next side, this side's movement carried round the corner.
        if (s > L && s2 > 0.0 && s2 < L2)
        {
            const double weight =
                zoneWeight(cj.GetNextEdge_TransitionZoneFraction(), AngleDeg(-e, Q - P(j)), cj);
            if (weight != 0.0)
            {
                const double Hj = S - base(j);
                add(nI, weight * mad(i, HORIZONTAL, Hj, r), weight * mad(i, VERTICAL, Hj, r));
            }
        }
    }
}

void CCircularExcavation::PointMovementsAndStrains(const GroundelData& model, int stage, int number,
                                                   const Vec3<double>& point, double* movement,
                                                   double* /*strain*/) const
{
    if (IsPointInExcavation(point))
    {
        return;
    }
    const Vec2<double> toCentre = GetCentre() - point.Plan();
    const double distance = toCentre.Length();
    const double d = distance - GetDiameter() / 2.0;
    const double B =
        model.GetStageDependentProperty(stage, CStageProperty::CIRCULAR_EXCAVATION, number, 0, 1);
    const double H = GetSurfaceLevel() - B;
    const double z = GetSurfaceLevel() - point.z;

    const CGMCurve* horizontal = CurveAt(model, HORIZONTAL, GetGMCurve(HORIZONTAL));
    const CGMCurve* vertical = CurveAt(model, VERTICAL, GetGMCurve(VERTICAL));
    const double h = horizontal ? MovementAtDistance(model, *horizontal, H, d, z) : 0.0;
    const double v = vertical ? MovementAtDistance(model, *vertical, H, d, z) : 0.0;
    // A point at the centre of a shaft of no diameter has no direction to move in.
    if (distance > 0.0)
    {
        movement[0] += h * toCentre.x / distance;
        movement[1] += h * toCentre.y / distance;
    }
    movement[2] += v;
}
