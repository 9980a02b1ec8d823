// The movements that the excavations cause at a point: radially for a shaft, wall by wall for
// a polygonal excavation, with stiffened corners, arcs around convex corners and transition
// zones at re-entrant corners in the smoothed stages.
#include "groundelcal/calc/CornerFactors.h"
#include "groundelcal/calc/ExcavationSimd.h"
#include "groundelcal/calc/ExcavationTerms.h"
#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/ExcavationCurves.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

using Tarvex::SCurveExtent;

// The curve at a 0-based position of a direction's list with its extents; none for a position
// that names no curve (such a side moves nothing in that direction).
SCurveExtent CurveAt(const GroundelData& model, EDirection direction, int position)
{
    return model.GMCurveExists(direction, position + 1) ? Tarvex::CurveExtent(model.GetGMCurve(direction, position + 1))
                                                        : SCurveExtent{};
}

// How far behind a wall of depth up to H the curve can reach: no farther than H times its
// largest distance; infinite where that is not a number.
double CurveReach(const SCurveExtent& curve, double H)
{
    if (!curve.curve || curve.curve->NumDataCoords() == 0)
        return 0.0;
    const double reach = std::fabs(H * curve.maxX);
    return std::isfinite(reach) ? reach : HUGE_VAL;
}

// The three sums a point's movement goes to.
struct SMovement
{
    double& x;
    double& y;
    double& z;
};

} // namespace

namespace Tarvex
{

// Side i of a polygonal excavation, from vertex i to vertex j = i + 1, followed by side k and
// preceded by side m (the nearest sides of some length), and what it needs of them.
struct CExcavationTerms::SWall
{
    Vec2<double> Pi, Pj, Pk;
    Vec2<double> e, u, e2, u2;
    double L = 0.0;
    double L2 = 0.0;
    Vec2<double> nI, nK; // inward normals of sides i and k
    double baseI = 0.0, baseJ = 0.0;
    double Hj = 0.0, Hk = 0.0; // wall depths at vertices j and k
    // The curves of sides i and k.
    SCurveExtent hI, vI, hK, vK;
    // The wall strip: stiffening at either end, and the ends a neighbouring side shares.
    bool stiffI = false, linearI = false, stiffJ = false, linearJ = false;
    double di = 0.0, p1I = 0.0, dj = 0.0, p1J = 0.0;
    bool parallelBefore = false, parallelAfter = false;
    bool arcI = false, arcJ = false;
    // The wedge outside corner j, its angle and its stiffening.
    double theta = 0.0;
    bool wedgeStiffJ = false, wedgeStiffK = false;
    double wedgeP1J = 0.0, wedgeP2J = 0.0, wedgeP1K = 0.0, wedgeP2K = 0.0;
    // The transition zones at a re-entrant corner j (smoothed stages only).
    bool zones = false;
    double M = 0.0;
    double fractionK = 0.0, fractionJ = 0.0;
    bool zoneStiffK = false, zoneStiffJ = false;
    double zoneP1K = 0.0, zoneP1J = 0.0;
};

struct CExcavationTerms::SPolygonal
{
    const CPolygonalExcavation* excavation = nullptr;
    bool cw = false;
    double S = 0.0;
    std::vector<SWall> walls;
    // No point outside this box moves.
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
};

struct CExcavationTerms::SCircular
{
    const CCircularExcavation* excavation = nullptr;
    Vec2<double> centre;
    double radius = 0.0;
    double H = 0.0;
    double S = 0.0;
    SCurveExtent horizontal, vertical;
    double reach = 0.0; // no point farther than this from the shaft's side moves
};

namespace
{

// Movement of a curve at depth H, distance d, for a point z below the surface.
double Mad(const CExcavation& excavation, const SCurveExtent& curve, double H, double d, double z)
{
    return curve.curve ? MovementAtDistance(excavation, curve, H, d, z) : 0.0;
}

void AddAlong(SMovement m, const Vec2<double>& normal, double h, double v)
{
    m.x += h * normal.x;
    m.y += h * normal.y;
    m.z += v;
}

// A point in the frames of a wall's side and of the next side.
struct SWallFrame
{
    double z = 0.0; // below the surface level
    Vec2<double> Q;
    double s = 0.0, t = 0.0, s2 = 0.0, t2 = 0.0;
    bool outerI = false, outerK = false;
};

SWallFrame FrameOf(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w,
                   const Vec3<double>& point)
{
    SWallFrame f;
    f.z = p.S - point.z;
    f.Q = point.Plan();
    const Vec2<double> d = f.Q - w.Pi;
    f.s = d.Dot(w.u);
    f.t = d.Dot(Vec2<double>(w.u.y, -w.u.x));
    const Vec2<double> dk = f.Q - w.Pk;
    f.s2 = dk.Dot(w.u2);
    f.t2 = dk.Dot(Vec2<double>(w.u2.y, -w.u2.x));
    f.outerI = p.cw ? f.t <= 0.0 : f.t >= 0.0;
    f.outerK = p.cw ? f.t2 <= 0.0 : f.t2 >= 0.0;
    return f;
}

// The wall strip's movement at a point.
void AddStrip(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w, const SWallFrame& f,
              SMovement movement)
{
    const CPolygonalExcavation& ex = *p.excavation;
    const double S = p.S;
    const auto& [z, Q, s, t, s2, t2, outerI, outerK] = f;
    const double L = w.L;
    if (s >= 0.0 && s <= L && outerI)
    {
        const double H = std::max(S - (w.baseI + (w.baseJ - w.baseI) * s / L), 0.0);
        double h = Mad(ex, w.hI, H, std::fabs(t), z);
        double v = Mad(ex, w.vI, H, std::fabs(t), z);
        if (w.stiffI && s <= w.di)
        {
            const double di = w.di;
            const double p1 = w.p1I;
            const double f = di == 0.0   ? p1
                             : w.linearI ? p1 + s * (1.0 - p1) / di
                                         : 1.0 - (1.0 - p1) * (di - s) * (di - s) / (di * di);
            h *= f;
            v *= f;
        }
        if (w.stiffJ && s >= L - w.dj)
        {
            const double dj = w.dj;
            const double p1 = w.p1J;
            const double x = L - s;
            const double f = dj == 0.0   ? p1
                             : w.linearJ ? p1 + x * (1.0 - p1) / dj
                                         : 1.0 - (1.0 - p1) * (dj - x) * (dj - x) / (dj * dj);
            h *= f;
            v *= f;
        }
        // A point on the line through either end shares it with the neighbouring side.
        const bool half = Q == w.Pi || Q == w.Pj || (s == 0.0 && w.parallelBefore) || (s == L && w.parallelAfter) ||
                          (!w.arcI && std::fabs(s) < 1e-6) || (!w.arcJ && std::fabs(s - L) < 1e-6);
        const double weight = half ? 0.5 : 1.0;
        AddAlong(movement, w.nI, weight * h, weight * v);
    }
}

// The wedge outside the wall's end corner, where that has an arc.
void AddWedge(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w, const SWallFrame& f,
              SMovement movement)
{
    const CPolygonalExcavation& ex = *p.excavation;
    const bool cw = p.cw;
    const auto& [z, Q, s, t, s2, t2, outerI, outerK] = f;
    const double L = w.L;
    if (w.arcJ && s > L && s2 < 0.0 && (cw ? (t < 0.0 || t2 < 0.0) : (t > 0.0 || t2 > 0.0)))
    {
        const Vec2<double> fromCorner = Q - w.Pj;
        const double r = fromCorner.Length();
        double phi = r == 0.0 ? 135.0 : AngleDeg(-w.e, fromCorner);
        if (cw)
        {
            phi = phi < 0.0 ? -phi : phi > 0.0 ? 360.0 - phi : phi;
        }
        else if (phi < 0.0)
        {
            phi += 360.0;
        }
        const double theta = w.theta;
        const double alpha = phi - 90.0;
        const double beta = 180.0 - theta - alpha;
        // alpha + beta = 180 - theta is positive at every corner whose wedge holds points.
        if (alpha + beta != 0.0)
        {
            double wA = beta / (alpha + beta);
            double wB = alpha / (alpha + beta);
            if (w.wedgeStiffJ)
            {
                wA = Calc_pa_or_pb(theta, w.wedgeP1J, w.wedgeP2J, alpha);
            }
            if (w.wedgeStiffK)
            {
                wB = Calc_pa_or_pb(theta, w.wedgeP1K, w.wedgeP2K, beta);
            }
            AddAlong(movement, w.nI, wA * Mad(ex, w.hI, w.Hj, r, z), wA * Mad(ex, w.vI, w.Hj, r, z));
            AddAlong(movement, w.nK, wB * Mad(ex, w.hK, w.Hk, r, z), wB * Mad(ex, w.vK, w.Hk, r, z));
        }
    }
}

// The transition zones beside the wall's end corner where that is re-entrant, in the smoothed
// stages only.
void AddZones(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w, const SWallFrame& f,
              SMovement movement)
{
    const auto& [z, Q, s, t, s2, t2, outerI, outerK] = f;
    if (!w.zones || !outerI || !outerK)
    {
        return;
    }
    const CPolygonalExcavation& ex = *p.excavation;
    const bool cw = p.cw;
    const double L = w.L;
    // The weight fades from the wall's own factor at its normal to 0 at the zone's edge.
    const double M = w.M;
    const auto zoneWeight = [&](double fraction, double psi, bool stiffened, double p1) -> double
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
        return stiffened ? p1 * wz : wz;
    };
    const double r = (Q - w.Pj).Length();
    // a. Beside this side, the next side's movement carried round the corner.
    if (s2 < 0.0 && s > 0.0 && s < L)
    {
        const double weight = zoneWeight(w.fractionK, AngleDeg(Q - w.Pk, w.e2), w.zoneStiffK, w.zoneP1K);
        if (weight != 0.0)
        {
            AddAlong(movement, w.nK, weight * Mad(ex, w.hK, w.Hk, r, z), weight * Mad(ex, w.vK, w.Hk, r, z));
        }
    }
    // b. Beside the next side, this side's movement carried round the corner.
    if (s > L && s2 > 0.0 && s2 < w.L2)
    {
        const double weight = zoneWeight(w.fractionJ, AngleDeg(-w.e, Q - w.Pj), w.zoneStiffJ, w.zoneP1J);
        if (weight != 0.0)
        {
            AddAlong(movement, w.nI, weight * Mad(ex, w.hI, w.Hj, r, z), weight * Mad(ex, w.vI, w.Hj, r, z));
        }
    }
}

// The wall's movements at a point: its strip, the wedge outside its end corner, the
// transition zones beside a re-entrant end corner.
void AddWall(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w,
             const Vec3<double>& point, SMovement movement)
{
    const SWallFrame f = FrameOf(p, w, point);
    AddStrip(p, w, f, movement);
    AddWedge(p, w, f, movement);
    AddZones(p, w, f, movement);
}

bool Outside(const CExcavationTerms::SPolygonal& p, const Vec3<double>& point)
{
    return point.x < p.xMin || point.x > p.xMax || point.y < p.yMin || point.y > p.yMax;
}

void AddShaft(const CExcavationTerms::SCircular& c, const Vec3<double>& point, SMovement movement)
{
    const CCircularExcavation& ex = *c.excavation;
    if (ex.IsPointInExcavation(point))
    {
        return;
    }
    const Vec2<double> toCentre = c.centre - point.Plan();
    const double distance = toCentre.Length();
    const double d = distance - c.radius;
    if (d > c.reach)
    {
        return; // beyond every curve's reach: nothing to add
    }
    const double z = c.S - point.z;
    const double h = Mad(ex, c.horizontal, c.H, d, z);
    const double v = Mad(ex, c.vertical, c.H, d, z);
    // A point at the centre of a shaft of no diameter has no direction to move in.
    if (distance > 0.0)
    {
        movement.x += h * toCentre.x / distance;
        movement.y += h * toCentre.y / distance;
    }
    movement.z += v;
}

} // namespace

// Where a block of points lies in plan. An excavation whose box of reach lies wholly outside
// it holds none of the points and moves none: a block far from every excavation costs
// nothing more. A block with a coordinate that is not a number has no extent, so that every
// excavation takes it.
struct CExcavationTerms::SExtent
{
    double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
    bool known = true;

    bool Misses(double x0, double x1, double y0, double y1) const
    {
        return known && (xMax < x0 || xMin > x1 || yMax < y0 || yMin > y1);
    }
    bool Misses(const CExcavationTerms::SPolygonal& p) const
    {
        return Misses(p.xMin, p.xMax, p.yMin, p.yMax);
    }
    bool Misses(const CExcavationTerms::SCircular& c) const
    {
        // The shaft and its curves' reach, with a margin far above the rounding of the box.
        const double r = (c.radius + c.reach) * (1.0 + 1e-6) +
                         1e-6 * (1.0 + std::fabs(c.centre.x) + std::fabs(c.centre.y));
        return Misses(c.centre.x - r, c.centre.x + r, c.centre.y - r, c.centre.y + r);
    }
};

namespace
{

CExcavationTerms::SExtent ExtentOf(std::size_t n, const double* x, const double* y)
{
    double e[4];
    const bool known = Simd::Extent(n, x, y, e);
    return CExcavationTerms::SExtent{e[0], e[1], e[2], e[3], known};
}

// The working arrays of the many-points movements, one set per thread.
struct SExcavationArrays
{
    std::vector<Vec3<double>> points;
    std::vector<std::size_t> near;
    std::vector<char> inside;
    std::vector<double> nearX, nearY; // the near points' plan places, padded
    std::vector<std::uint32_t> moved; // positions in `near` of the points a wall may move
    std::vector<std::uint8_t> maybeInside;
    std::vector<std::uint8_t> nearShaft;
    std::vector<double> outlineX, outlineY; // an outline's points side by side
    // The points a wall or shaft may move, side by side and padded, and what it adds to each.
    std::vector<std::size_t> picked;
    std::vector<double> pickedX, pickedY, pickedZ;
    std::vector<double> add[9];
    std::vector<std::uint8_t> take;

    // Sets the picked points' places from `points` at the positions in `picked`, and room
    // for what is added to them.
    void Pick(const std::vector<Vec3<double>>& points)
    {
        const std::size_t count = picked.size();
        const std::size_t padded = (count + Simd::kPad - 1) / Simd::kPad * Simd::kPad;
        pickedX.resize(padded);
        pickedY.resize(padded);
        pickedZ.resize(padded);
        for (std::size_t q = 0; q < padded; ++q)
        {
            const Vec3<double>& point = points[picked[std::min(q, count - 1)]];
            pickedX[q] = point.x;
            pickedY[q] = point.y;
            pickedZ[q] = point.z;
        }
        for (std::vector<double>& a : add)
            a.resize(padded);
        take.resize(padded);
    }
    std::array<double*, 9> Adds()
    {
        std::array<double*, 9> adds;
        for (std::size_t k = 0; k < adds.size(); ++k)
            adds[k] = add[k].data();
        return adds;
    }
};

double CurveValueAt(const void* curve, double x, double y)
{
    bool flag = false;
    return static_cast<const CGMCurve*>(curve)->GetZ(x, y, flag);
}

// The curve as the vector lanes read it, for an excavation.
Simd::SCurveLanes CurveLanes(const CExcavation& excavation, const SCurveExtent& extent)
{
    Simd::SCurveLanes c;
    const CGMCurve* curve = extent.curve;
    c.present = curve && curve->NumDataCoords() != 0;
    if (!c.present)
        return c;
    c.maxX = extent.maxX;
    c.minY = extent.minY;
    c.maxY = extent.maxY;
    c.surfaceOnly = curve->GetSurfaceOnly();
    c.toLevel = excavation.GetAllowGMCalcnToLevel();
    const double surfaceToLevel = excavation.GetSurfaceLevel() - excavation.GetAllowGMCalcnToLevelValue();
    c.levelReach = c.toLevel ? std::fabs(surfaceToLevel + 0.001) : 0.001;
    c.levelDepth = std::fabs(surfaceToLevel);
    c.negative = excavation.GetContribution() == CExcavation::NEGATIVE;
    if (curve->GetInterpolationMethod() == CGMCurve::POLYNOMIAL)
    {
        c.coeffs = curve->GetCoeffs().data();
        c.count = curve->GetCoeffs().size();
        c.xOrder = curve->GetXOrder();
    }
    else
    {
        c.evaluate = CurveValueAt;
        c.curve = curve;
    }
    return c;
}

// The thread's arrays, through a call: in a shared library GCC asks the runtime for a
// thread-local variable's address again at every use, even through a reference to it, and
// so at every point of the loops below.
[[gnu::noinline]] SExcavationArrays& ExcavationArrays()
{
    thread_local SExcavationArrays arrays;
    return arrays;
}

// Adds what the lanes found for picked point q to the sums of point j, as the one-point
// formulas add it: each sum only where they add to it.
void AddLanes(const SExcavationArrays& a, std::size_t q, std::size_t j, double* const* sums)
{
    const std::uint8_t take = a.take[q];
    if (take & Simd::kMovesXY)
    {
        sums[0][j] += a.add[0][q];
        sums[1][j] += a.add[1][q];
    }
    if (take & Simd::kMovesZ)
        sums[2][j] += a.add[2][q];
    for (int slot = 1; slot < 3; ++slot)
    {
        if (take & (slot == 1 ? Simd::kSecond : Simd::kThird))
        {
            sums[0][j] += a.add[3 * slot][q];
            sums[1][j] += a.add[3 * slot + 1][q];
            sums[2][j] += a.add[3 * slot + 2][q];
        }
    }
}

} // namespace

namespace
{

// The wall as the vector lanes take it.
Simd::SWallLanes WallLanes(const CExcavationTerms::SPolygonal& p, const CExcavationTerms::SWall& w)
{
    const CExcavation& ex = *p.excavation;
    return Simd::SWallLanes{.piX = w.Pi.x,
                            .piY = w.Pi.y,
                            .pjX = w.Pj.x,
                            .pjY = w.Pj.y,
                            .eX = w.e.x,
                            .eY = w.e.y,
                            .uX = w.u.x,
                            .uY = w.u.y,
                            .L = w.L,
                            .pkX = w.Pk.x,
                            .pkY = w.Pk.y,
                            .e2X = w.e2.x,
                            .e2Y = w.e2.y,
                            .u2X = w.u2.x,
                            .u2Y = w.u2.y,
                            .L2 = w.L2,
                            .nX = w.nI.x,
                            .nY = w.nI.y,
                            .nKX = w.nK.x,
                            .nKY = w.nK.y,
                            .S = p.S,
                            .baseI = w.baseI,
                            .baseJ = w.baseJ,
                            .cw = p.cw,
                            .stiffI = w.stiffI,
                            .linearI = w.linearI,
                            .stiffJ = w.stiffJ,
                            .linearJ = w.linearJ,
                            .di = w.di,
                            .p1I = w.p1I,
                            .dj = w.dj,
                            .p1J = w.p1J,
                            .parallelBefore = w.parallelBefore,
                            .parallelAfter = w.parallelAfter,
                            .arcI = w.arcI,
                            .arcJ = w.arcJ,
                            .zones = w.zones,
                            // The weights of a wedge around a convex corner, and of the zones, change
                            // smoothly with the angle, so an arctangent a few units in the last place
                            // from the one-point one moves them as little. A wedge at any other corner
                            // keeps to the one-point code.
                            .wedge = w.arcJ && 180.0 - w.theta > 1e-6,
                            .theta = w.theta,
                            .Hj = w.Hj,
                            .Hk = w.Hk,
                            .wedgeStiffJ = w.wedgeStiffJ,
                            .wedgeStiffK = w.wedgeStiffK,
                            .wedgeP1J = w.wedgeP1J,
                            .wedgeP2J = w.wedgeP2J,
                            .wedgeP1K = w.wedgeP1K,
                            .wedgeP2K = w.wedgeP2K,
                            .M = w.M,
                            .fractionK = w.fractionK,
                            .fractionJ = w.fractionJ,
                            .zoneStiffK = w.zoneStiffK,
                            .zoneStiffJ = w.zoneStiffJ,
                            .zoneP1K = w.zoneP1K,
                            .zoneP1J = w.zoneP1J,
                            .horizontal = CurveLanes(ex, w.hI),
                            .vertical = CurveLanes(ex, w.vI),
                            .nextHorizontal = CurveLanes(ex, w.hK),
                            .nextVertical = CurveLanes(ex, w.vK)};
}

} // namespace

void CExcavationTerms::AddPolygonal(const GroundelData& model, int stage, int number,
                                    const CPolygonalExcavation& excavation)
{
    const Tarvex::Data::CPolygon& outline = excavation.GetPolygon();
    const int N = outline.NumPoint();
    SPolygonal p;
    p.excavation = &excavation;
    if (N < 2)
    {
        // No walls to move anything, but still an excavation that may hold points.
        p.xMin = p.yMin = HUGE_VAL;
        p.xMax = p.yMax = -HUGE_VAL;
        m_polygonal.push_back(std::move(p));
        return;
    }
    p.cw = outline.IsClockwise();
    p.S = excavation.GetSurfaceLevel();
    const bool cw = p.cw;
    const double S = p.S;
    const int n = static_cast<int>(model.GetStages().size());
    const bool smoothed = stage > n;

    const auto P = [&outline, N](int c) -> const Vec2<double>& { return outline.Point(c % N); };
    const auto sideLength = [&P](int c) { return (P(c + 1) - P(c)).Length(); };
    // Inward normal of a side of unit direction u.
    const auto inward = [cw](const Vec2<double>& u)
    { return cw ? Vec2<double>(u.y, -u.x) : Vec2<double>(-u.y, u.x); };
    // A vertex without a corner record of its own behaves as a default corner.
    static const CExcavationCorner kDefaultCorner;
    const auto corner = [&excavation](int c) -> const CExcavationCorner&
    {
        return c < excavation.NumExcavationCorners() ? excavation.GetExcavationCornerRef(c + 1) : kDefaultCorner;
    };
    const auto curve = [&](int c, EDirection direction)
    { return CurveAt(model, direction, corner(c).GetGMCurve(direction)); };

    std::vector<double> B(static_cast<std::size_t>(N));
    for (int c = 0; c < N; ++c)
    {
        B[static_cast<std::size_t>(c)] =
            model.GetStageDependentProperty(stage, CStageProperty::POLYGONAL_EXCAVATION, number, 0, c + 1);
    }
    const auto base = [&B](int c) { return B[static_cast<std::size_t>(c)]; };

    // The deepest wall and the farthest curve bound the reach of the whole excavation.
    double deepest = 0.0;
    for (double b : B)
    {
        deepest = std::isfinite(S - b) ? std::max(deepest, std::fabs(S - b)) : HUGE_VAL;
    }
    double reach = 0.0;
    p.xMin = p.xMax = P(0).x;
    p.yMin = p.yMax = P(0).y;
    for (int i = 0; i < N; ++i)
    {
        p.xMin = std::min(p.xMin, P(i).x);
        p.xMax = std::max(p.xMax, P(i).x);
        p.yMin = std::min(p.yMin, P(i).y);
        p.yMax = std::max(p.yMax, P(i).y);

        const int j = (i + 1) % N;
        SWall w;
        w.e = P(j) - P(i);
        w.L = w.e.Length();
        if (w.L == 0.0)
        {
            continue;
        }
        w.u = UnitOf(w.e, w.L);
        int k = j;
        while (sideLength(k) == 0.0)
        {
            k = (k + 1) % N;
        }
        w.e2 = P(k + 1) - P(k);
        w.L2 = w.e2.Length();
        w.u2 = UnitOf(w.e2, w.L2);
        int m = i == 0 ? N - 1 : i - 1;
        while (sideLength(m) == 0.0)
        {
            m = m == 0 ? N - 1 : m - 1;
        }
        const Vec2<double> e0 = P(m + 1) - P(m);
        const Vec2<double> u0 = UnitOf(e0, e0.Length());
        w.Pi = P(i);
        w.Pj = P(j);
        w.Pk = P(k);
        w.nI = inward(w.u);
        w.nK = inward(w.u2);
        w.baseI = base(i);
        w.baseJ = base(j);
        w.Hj = S - base(j);
        w.Hk = S - base(k);
        w.hI = curve(i, HORIZONTAL);
        w.vI = curve(i, VERTICAL);
        w.hK = curve(k, HORIZONTAL);
        w.vK = curve(k, VERTICAL);
        reach = std::max({reach, CurveReach(w.hI, deepest), CurveReach(w.vI, deepest)});

        const CExcavationCorner& ci = corner(i);
        const CExcavationCorner& cj = corner(j);
        const CExcavationCorner& ck = corner(k);
        w.stiffI = ci.GetStiffened();
        w.linearI = ci.IsLinearStiffening();
        w.di = std::min(ci.GetNextEdge_d(), w.L / 2.0);
        if (w.stiffI)
        {
            w.p1I = Calc_p1(std::fabs(AngleDeg(-e0, w.e)), ci.GetNextEdge_p1Star());
        }
        w.stiffJ = cj.GetStiffened();
        w.linearJ = cj.IsLinearStiffening();
        w.dj = std::min(cj.GetPreviousEdge_d(), w.L / 2.0);
        if (w.stiffJ)
        {
            w.p1J = Calc_p1(std::fabs(AngleDeg(-w.e, w.e2)), cj.GetPreviousEdge_p1Star());
        }
        w.parallelBefore = u0.Cross(w.u) == 0.0;
        w.parallelAfter = w.u2.Cross(w.u) == 0.0;
        w.arcI = ci.GetArcEnabled();
        w.arcJ = cj.GetArcEnabled();

        double theta = AngleDeg(-w.e, w.e2);
        if (!cw)
        {
            theta = -theta;
        }
        if (theta < 0.0)
        {
            theta += 360.0;
        }
        w.theta = theta;
        w.wedgeStiffJ = cj.GetStiffened();
        if (w.wedgeStiffJ)
        {
            w.wedgeP1J = Calc_p1(theta, cj.GetPreviousEdge_p1Star());
            w.wedgeP2J = Calc_p2(w.wedgeP1J, cj.GetPreviousEdge_p1Star(), cj.GetPreviousEdge_p2Star());
        }
        w.wedgeStiffK = ck.GetStiffened();
        if (w.wedgeStiffK)
        {
            w.wedgeP1K = Calc_p1(theta, ck.GetNextEdge_p1Star());
            w.wedgeP2K = Calc_p2(w.wedgeP1K, ck.GetNextEdge_p1Star(), ck.GetNextEdge_p2Star());
        }

        w.M = CPolygonalExcavation::calcExteriorAngle(w.e, w.e2, cw);
        w.zones = w.M < 180.0 && smoothed && w.L2 != 0.0;
        if (w.zones)
        {
            w.fractionK = ck.GetPreviousEdge_TransitionZoneFraction();
            w.zoneStiffK = ck.GetStiffened();
            w.zoneP1K = w.zoneStiffK ? Calc_p1(w.M, ck.GetNextEdge_p1Star()) : 0.0;
            w.fractionJ = cj.GetNextEdge_TransitionZoneFraction();
            w.zoneStiffJ = cj.GetStiffened();
            w.zoneP1J = w.zoneStiffJ ? Calc_p1(w.M, cj.GetNextEdge_p1Star()) : 0.0;
        }
        p.walls.push_back(w);
    }
    // Strip, wedge and zone distances are from the outline's points and sides, all inside its
    // box; a little more keeps rounding at the edge of a curve's reach on the safe side.
    const double margin = reach * (1.0 + 1e-9) + 1e-9;
    p.xMin -= margin;
    p.xMax += margin;
    p.yMin -= margin;
    p.yMax += margin;
    m_polygonal.push_back(std::move(p));
}

void CExcavationTerms::AddCircular(const GroundelData& model, int stage, int number,
                                   const CCircularExcavation& excavation)
{
    SCircular c;
    c.excavation = &excavation;
    c.centre = excavation.GetCentre();
    c.radius = excavation.GetDiameter() / 2.0;
    const double B = model.GetStageDependentProperty(stage, CStageProperty::CIRCULAR_EXCAVATION, number, 0, 1);
    c.S = excavation.GetSurfaceLevel();
    c.H = c.S - B;
    c.horizontal = CurveAt(model, HORIZONTAL, excavation.GetGMCurve(HORIZONTAL));
    c.vertical = CurveAt(model, VERTICAL, excavation.GetGMCurve(VERTICAL));
    const double reach = std::max(CurveReach(c.horizontal, c.H), CurveReach(c.vertical, c.H));
    c.reach = reach * (1.0 + 1e-9) + 1e-9;
    m_circular.push_back(c);
}

CExcavationTerms::CExcavationTerms(const GroundelData& model, int stage)
{
    for (int i = 1; i <= model.NumPolygonalExcavations(); ++i)
    {
        if (model.IsPolygonalExcavationInStage(i, stage))
        {
            AddPolygonal(model, stage, i, model.GetPolygonalExcavation(i));
        }
    }
    for (int j = 1; j <= model.NumCircularExcavations(); ++j)
    {
        if (model.IsCircularExcavationInStage(j, stage))
        {
            AddCircular(model, stage, j, model.GetCircularExcavation(j));
        }
    }
}

CExcavationTerms::CExcavationTerms(const GroundelData& model, int stage, int number,
                                   const CPolygonalExcavation& excavation)
{
    AddPolygonal(model, stage, number, excavation);
}

CExcavationTerms::CExcavationTerms(const GroundelData& model, int stage, int number,
                                   const CCircularExcavation& excavation)
{
    AddCircular(model, stage, number, excavation);
}

CExcavationTerms::~CExcavationTerms() = default;

bool CExcavationTerms::Inside(const Vec3<double>& point) const
{
    return std::any_of(m_polygonal.begin(), m_polygonal.end(),
                       [&point](const SPolygonal& p) { return p.excavation->IsPointInExcavation(point); }) ||
           std::any_of(m_circular.begin(), m_circular.end(),
                       [&point](const SCircular& c) { return c.excavation->IsPointInExcavation(point); });
}

void CExcavationTerms::AddMovements(const Vec3<double>& point, double* movement) const
{
    const SMovement sums{movement[0], movement[1], movement[2]};
    for (const SPolygonal& p : m_polygonal)
    {
        if (Outside(p, point))
        {
            continue;
        }
        for (const SWall& w : p.walls)
        {
            AddWall(p, w, point, sums);
        }
    }
    for (const SCircular& c : m_circular)
    {
        AddShaft(c, point, sums);
    }
}

void CExcavationTerms::Inside(std::size_t n, const double* x, const double* y, const double* z,
                              char* inside) const
{
    Inside(ExtentOf(n, x, y), n, x, y, z, inside);
}

void CExcavationTerms::Inside(const SExtent& extent, std::size_t n, const double* x, const double* y,
                              const double* z, char* inside) const
{
    // Most points lie outside every excavation, as a count of crossings on vectors shows; only
    // the others take the exact test.
    SExcavationArrays& a = ExcavationArrays();
    a.maybeInside.assign(n, 0);
    for (const SPolygonal& p : m_polygonal)
    {
        // An excavation that is off, or has fewer than three points, holds none.
        const CPolygonalExcavation& excavation = *p.excavation;
        if (!excavation.IsEnabled() || excavation.GetPolygon().NumPoint() < 3 || extent.Misses(p))
        {
            continue;
        }
        a.outlineX.clear();
        a.outlineY.clear();
        for (const Vec2<double>& v : excavation.GetPolygon().Points())
        {
            a.outlineX.push_back(v.x);
            a.outlineY.push_back(v.y);
        }
        Simd::MarkInsidePolygon(a.outlineX.data(), a.outlineY.data(), a.outlineX.size(), n, x, y,
                                a.maybeInside.data());
    }
    for (const SCircular& c : m_circular)
    {
        if (!extent.Misses(c))
        {
            Simd::MarkInsideCircle(c.centre.x, c.centre.y, c.radius, n, x, y, a.maybeInside.data());
        }
    }
    for (std::size_t j = 0; j < n; ++j)
    {
        inside[j] = a.maybeInside[j] && Inside(Vec3<double>(x[j], y[j], z[j]));
    }
}

void CExcavationTerms::AddMovements(std::size_t n, const double* x, const double* y, const double* z,
                                    double* const* sums) const
{
    const SExtent extent = ExtentOf(n, x, y);
    const auto misses = [&extent](const auto& e) { return extent.Misses(e); };
    if (std::all_of(m_polygonal.begin(), m_polygonal.end(), misses) &&
        std::all_of(m_circular.begin(), m_circular.end(), misses))
    {
        return;
    }
    SExcavationArrays& a = ExcavationArrays();
    std::vector<Vec3<double>>& points = a.points;
    std::vector<std::size_t>& near = a.near;
    std::vector<char>& inside = a.inside;
    points.clear();
    for (std::size_t j = 0; j < n; ++j)
    {
        points.emplace_back(x[j], y[j], z[j]);
    }
    const auto movementOf = [sums](std::size_t j) { return SMovement{sums[0][j], sums[1][j], sums[2][j]}; };
    // A point inside an excavation moves with none; the others take the excavations in model
    // order, the walls of each in turn, as one point at a time does.
    inside.resize(n);
    Inside(extent, n, x, y, z, inside.data());
    for (const SPolygonal& p : m_polygonal)
    {
        if (extent.Misses(p))
        {
            continue;
        }
        near.clear();
        a.nearX.clear();
        a.nearY.clear();
        for (std::size_t j = 0; j < n; ++j)
        {
            if (!inside[j] && !Outside(p, points[j]))
            {
                near.push_back(j);
                a.nearX.push_back(points[j].x);
                a.nearY.push_back(points[j].y);
            }
        }
        if (near.empty())
        {
            continue;
        }
        const std::size_t padded = (near.size() + Simd::kPad - 1) / Simd::kPad * Simd::kPad;
        a.nearX.resize(padded, a.nearX.back());
        a.nearY.resize(padded, a.nearY.back());
        a.moved.resize(padded);
        // A wall moves the points of its strip, its corner's wedge and zones: a few of those
        // near the excavation. Those are picked out on vectors first, and only they are
        // taken through the wall's formulas (which find whether they move, exactly).
        for (const SWall& w : p.walls)
        {
            const Simd::SWallReach reach{w.Pi.x, w.Pi.y, w.u.x, w.u.y, w.L,    w.Pk.x, w.Pk.y,
                                         w.u2.x, w.u2.y, w.L2,  p.cw,  w.arcJ, w.zones};
            const std::size_t count =
                Simd::WallPoints(reach, near.size(), a.nearX.data(), a.nearY.data(), a.moved.data());
            if (count == 0)
                continue;
            a.picked.clear();
            for (std::size_t q = 0; q < count; ++q)
                a.picked.push_back(near[a.moved[q]]);
            a.Pick(points);
            const Simd::SWallLanes lanes = WallLanes(p, w);
            Simd::WallMovements(lanes, count, a.pickedX.data(), a.pickedY.data(), a.pickedZ.data(),
                                a.Adds().data(), a.take.data());
            for (std::size_t q = 0; q < count; ++q)
            {
                const std::size_t j = a.picked[q];
                AddLanes(a, q, j, sums);
                if (a.take[q] & Simd::kCorner)
                    AddWedge(p, w, FrameOf(p, w, points[j]), movementOf(j));
            }
        }
    }
    for (const SCircular& c : m_circular)
    {
        if (extent.Misses(c))
        {
            continue;
        }
        // Only points within the curves' reach of the shaft's side can move: those are picked
        // out on vectors first (with a margin), and the shaft's formulas decide for them.
        a.nearShaft.assign(n, 0);
        Simd::MarkInsideCircle(c.centre.x, c.centre.y, c.radius + c.reach, n, x, y, a.nearShaft.data());
        a.picked.clear();
        for (std::size_t j = 0; j < n; ++j)
        {
            if (!inside[j] && a.nearShaft[j])
                a.picked.push_back(j);
        }
        if (a.picked.empty())
            continue;
        a.Pick(points);
        const Simd::SShaftLanes shaft{.cx = c.centre.x,
                                      .cy = c.centre.y,
                                      .radius = c.radius,
                                      .reach = c.reach,
                                      .S = c.S,
                                      .H = c.H,
                                      .horizontal = CurveLanes(*c.excavation, c.horizontal),
                                      .vertical = CurveLanes(*c.excavation, c.vertical)};
        Simd::Shaft(shaft, a.picked.size(), a.pickedX.data(), a.pickedY.data(), a.pickedZ.data(),
                    a.Adds().data(), a.take.data());
        for (std::size_t q = 0; q < a.picked.size(); ++q)
            AddLanes(a, q, a.picked[q], sums);
    }
}

} // namespace Tarvex

void CPolygonalExcavation::PointMovementsAndStrains(const GroundelData& model, int stage, int number,
                                                    const Vec3<double>& point, double* movement,
                                                    double* /*strain*/) const
{
    Tarvex::CExcavationTerms(model, stage, number, *this).AddMovements(point, movement);
}

void CCircularExcavation::PointMovementsAndStrains(const GroundelData& model, int stage, int number,
                                                   const Vec3<double>& point, double* movement,
                                                   double* /*strain*/) const
{
    Tarvex::CExcavationTerms(model, stage, number, *this).AddMovements(point, movement);
}
