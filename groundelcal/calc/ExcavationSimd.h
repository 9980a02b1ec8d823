#pragma once

#include <cstddef>
#include <cstdint>

// Excavation walls and shafts across many points at once, on the widest vector unit the
// machine has (chosen at run time). Each lane takes the one-point formulas' operations in
// their order, and this file is compiled without fusing a product into a sum, so a lane gets
// the one-point code's bits, with two exceptions. The powers of 2 and more of a curve's
// polynomial: pow gives those rounded once from the exact power, and the lanes too, from
// products carried exactly; both agree but in the rarest cases of a power next to a tie. And
// the angle around a corner, from a vector arctangent within a few units in the last place of
// the one-point one, where the weights it gives change smoothly with it.
namespace Tarvex::Simd
{

// A ground-movement curve of an excavation, as MovementAtDistance reads it.
struct SCurveLanes
{
    // A curve with data points; without them (or without a curve) nothing moves.
    bool present = false;
    // The extents of its data points (normalised).
    double maxX = 0.0, minY = 0.0, maxY = 0.0;
    bool surfaceOnly = false;
    // The excavation lets a surface-only curve act down to a level: `levelReach` is the
    // depth above which the point must lie to move (0.001 without the level), `levelDepth`
    // the depth below which it moves no more (with the level only).
    bool toLevel = false;
    double levelReach = 0.001;
    double levelDepth = 0.0;
    // The excavation's contribution is negative.
    bool negative = false;
    // Its value at normalised (x, y): the polynomial of `count` coefficients, coefficient k
    // of x^(k mod (xOrder + 1)) y^(k div (xOrder + 1)), none where xOrder < 0; or, without
    // coefficients, `evaluate(curve, x, y)` point by point.
    const double* coeffs = nullptr;
    std::size_t count = 0;
    int xOrder = 0;
    double (*evaluate)(const void* curve, double x, double y) = nullptr;
    const void* curve = nullptr;
};

// One wall of a polygonal excavation: its side from Pi to Pj (vector e, unit direction u,
// length L), the next side of some length from Pk (e2, u2, L2), the sides' inward normals n
// and nK, the surface level, the bases at Pi and Pj, the outline's turn, the stiffening at
// either end of the strip (factor p1 over a length d, linear or quadratic), whether the
// neighbouring sides continue the line, the arcs at either end, the transition zones at the
// end corner; the wedge beyond the end corner (when it has an arc): the corner's angle theta,
// the depths at Pj and Pk, the stiffening of either side there (factors p1 and p2); the zones
// (exterior angle M, the fraction of it each takes and its stiffening); the curves of both
// sides.
struct SWallLanes
{
    double piX = 0.0, piY = 0.0, pjX = 0.0, pjY = 0.0, eX = 0.0, eY = 0.0, uX = 0.0, uY = 0.0, L = 0.0;
    double pkX = 0.0, pkY = 0.0, e2X = 0.0, e2Y = 0.0, u2X = 0.0, u2Y = 0.0, L2 = 0.0;
    double nX = 0.0, nY = 0.0, nKX = 0.0, nKY = 0.0;
    double S = 0.0, baseI = 0.0, baseJ = 0.0;
    bool cw = false;
    bool stiffI = false, linearI = false, stiffJ = false, linearJ = false;
    double di = 0.0, p1I = 0.0, dj = 0.0, p1J = 0.0;
    bool parallelBefore = false, parallelAfter = false, arcI = false, arcJ = false, zones = false;
    // The wedge beyond the end corner is found on the lanes; otherwise the lanes in it are
    // marked kCorner.
    bool wedge = false;
    double theta = 0.0, Hj = 0.0, Hk = 0.0;
    bool wedgeStiffJ = false, wedgeStiffK = false;
    double wedgeP1J = 0.0, wedgeP2J = 0.0, wedgeP1K = 0.0, wedgeP2K = 0.0;
    double M = 0.0, fractionK = 0.0, fractionJ = 0.0;
    bool zoneStiffK = false, zoneStiffJ = false;
    double zoneP1K = 0.0, zoneP1J = 0.0;
    SCurveLanes horizontal, vertical, nextHorizontal, nextVertical;
};

// Bits of `take` below: which amounts to add to a point's sums, in this order.
constexpr std::uint8_t kMovesZ = 1;  // add[2] to the z sum
constexpr std::uint8_t kMovesXY = 2; // add[0] and add[1] to the x and y sums
constexpr std::uint8_t kSecond = 4;  // then add[3], add[4] and add[5] to the x, y and z sums
constexpr std::uint8_t kThird = 8;   // then add[6], add[7] and add[8]
// Then the one-point code must add what the wedge beyond the end corner gives the point,
// where the lanes do not find it.
constexpr std::uint8_t kCorner = 16;

// The wall's movement (mm) at points [0, m) (arrays padded to a multiple of kPad): its strip,
// the wedge beyond its end corner and the transition zones beside it; the amounts to add to
// each point's sums in add[0 .. 8] and, in take, which of them to add, and where the
// one-point code must decide the wedge.
void WallMovements(const SWallLanes& wall, std::size_t m, const double* x, const double* y, const double* z,
                   double* const* add, std::uint8_t* take);

// A shaft: centre, radius, the distance from its side beyond which nothing moves, surface
// level, depth and curves.
struct SShaftLanes
{
    double cx = 0.0, cy = 0.0, radius = 0.0, reach = 0.0, S = 0.0, H = 0.0;
    SCurveLanes horizontal, vertical;
};

// The shaft's movement (mm) at points [0, m) outside every excavation (arrays padded to a
// multiple of kPad), as WallMovements gives it (kMovesZ and kMovesXY only).
void Shaft(const SShaftLanes& shaft, std::size_t m, const double* x, const double* y, const double* z,
           double* const* add, std::uint8_t* take);

} // namespace Tarvex::Simd
