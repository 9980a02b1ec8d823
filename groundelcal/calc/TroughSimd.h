#pragma once

#include <cstddef>
#include <cstdint>

// The tunnel trough across many points at once, on the widest vector unit the machine has
// (chosen at run time). The inputs are structure-of-arrays; everything that does not depend on
// the point is found once per tunnel by the caller (GroundelCal) and passed in STroughTerms.
// The arithmetic is that of GroundelCal's one-point routines, with vector exponentials and
// arctangents: the results agree with them to about 1e-15 relative, not to the last bit.
namespace Tarvex::Simd
{

// Every array holds a multiple of this many points (the widest vector of doubles).
constexpr std::size_t kPad = 8;

// One tunnel, for points of one surface type.
struct STroughTerms
{
    enum EWidth : int
    {
        WidthLinear = 0,       // i = widthA * dz + widthB
        WidthSelbyCohesive = 1, // 0.43 min(zs, dz) + 0.28 max(dz - zs, 0) + 1.1
        WidthSelbyOther = 2,    // 0.43 max(dz - zs, 0) + 0.28 min(zs, dz) - 0.1
        WidthMair = 3,          // 0.325 dz + 0.175 z0
        WidthHarrisAlvarado = 4 // 12.5 (1 - (30 - z0) / 30)^0.8 ((D / 2 + dz) / (D / 2 + z0))^m
    };
    // The movements of the trough: the Gaussian one (with Mair et al. below the surface as
    // mairBelowSurface says), Harris and Alvarado's or New and Bowers' below the surface.
    enum EMovements : int
    {
        MovementsGaussian = 0,
        MovementsHarrisAlvarado = 1,
        MovementsNewBowers = 2
    };
    enum EScreen : int
    {
        ScreenNone = 0,
        ScreenAboveAxis = 1,  // nothing unless dz > 0
        ScreenAboveInvert = 2 // nothing unless D / 2 + dz > 0
    };

    double x1 = 0.0; // end 1
    double y1 = 0.0;
    double lx = 0.0; // end 2 less end 1
    double ly = 0.0;
    double L = 0.0; // plan length
    double invL = 0.0;
    // Axis, ground and soil-interface levels at the two ends.
    double zA1 = 0.0, zA2 = 0.0;
    double zG1 = 0.0, zG2 = 0.0;
    double zS1 = 0.0, zS2 = 0.0;
    bool oneLayer = false; // the interface is at the point's level
    double D = 0.0;
    double SmaxTimesI = 0.0;
    double invSqrt2pi = 0.0;
    int width = WidthLinear;
    double widthA = 0.0;
    double widthB = 0.0;
    int screen = ScreenNone;
    bool mairBelowSurface = false; // the Mair et al. movements of sub-surface points
    int movements = MovementsGaussian;
    // Harris and Alvarado: the exponent m, 1000 m A VL and 200 pi (A the bore area).
    double m = 0.0;
    double haScale = 0.0;
    double haDen = 0.0;
    // New and Bowers: k given by the user (kP) or derived from the width at each point; the
    // lost volume Vl = A VL / 100, -1000 Vl / (4 D) and 2 D sqrt(2 pi).
    bool userK = false;
    double kP = 0.0;
    double Vl = 0.0;
    double nbVertical = 0.0;
    double nbDen = 0.0;
};

// Adds the movement (mm) and strain (per cent) of `count` tunnels, in their order, at points
// [0, n), n a multiple of kPad, into the six sums (x, y, z displacement; exx, eyy, gxy), each n
// long. Each tunnel in turn passes over all the points with its terms held in registers, so
// the sums should be a block small enough to stay in the first-level cache. Without
// `strains` only the three displacement sums are touched (and only they are tested for
// overflow), for results that keep no strains.
void AddTroughs(const STroughTerms* terms, std::size_t count, std::size_t n, const double* x, const double* y,
                const double* z, double* const* sums, bool strains = true);

// One mine panel's integration: the sector centres of every ring around a point, as offsets
// from the point, each with what it adds when it lies on the effective panel. Everything but
// the point is found once per panel by the caller (GroundelCal), so that each term is the
// value the one-point integration adds, bit for bit.
struct SMineTerms
{
    double x1 = 0.0; // end 1 of the centre line
    double y1 = 0.0;
    double ux = 0.0; // unit vector along the centre line
    double uy = 0.0;
    // The effective panel in the centre line's frame.
    double alongMin = 0.0;
    double alongMax = 0.0;
    double acrossMax = 0.0;
    double reach = 0.0; // no sector centre lies farther than this from its point
    double Smax = 0.0;
    std::size_t rings = 0;
    std::size_t sectors = 0;
    // rings * sectors each, ring by ring: the centre's offset and its terms.
    const double* offsetX = nullptr;
    const double* offsetY = nullptr;
    const double* hx = nullptr;
    const double* hy = nullptr;
    const double* exx = nullptr;
    const double* eyy = nullptr;
    const double* gxy = nullptr;
    const double* ringWeight = nullptr; // rings long
};

// Adds the panel's movement (mm) and strain (per cent) at points [0, n), n a multiple of kPad,
// into the six sums as AddTrough does.
void AddMine(const SMineTerms& terms, std::size_t n, const double* x, const double* y, double* const* sums);

// What is kept of a result value v: v * scale where |v| > threshold, 0 elsewhere (a value
// that is not a number too); displacements and principal strains (angle included) each with
// their own scale.
struct SKeepAbove
{
    double threshold = 0.0;
    double displacementScale = 1.0;
    double strainScale = 1.0;
};

// Stores the results of points [0, n) from the six sums (padded to a multiple of kPad): the
// z displacement in `vertical`, the x and y displacements in pairs in `horizontal`, and the
// principal strains of (exx, eyy, gxy) in threes in `principal`: major, minor and the angle
// from the x axis to the major direction, as GroundelCal::tun27_ in plane mode gives them;
// each value as `keep` keeps it when given.
void StoreResults(std::size_t n, const double* const* sums, double* vertical, double* horizontal,
                  double* principal, const SKeepAbove* keep = nullptr);

// A polygonal excavation's wall seen from above, for finding the points it may move: its side
// from (piX, piY) in the unit direction (uX, uY) over length L, the next side from (pkX, pkY)
// in (u2X, u2Y) over L2; the outline's turn (cw), and whether the wall has an arc beyond its
// end corner and transition zones there.
struct SWallReach
{
    double piX = 0.0, piY = 0.0, uX = 0.0, uY = 0.0, L = 0.0;
    double pkX = 0.0, pkY = 0.0, u2X = 0.0, u2Y = 0.0, L2 = 0.0;
    bool cw = false, arc = false, zones = false;
};

// The points among [0, n) (the arrays padded to a multiple of kPad) that the wall may move: in
// its strip, in the wedge beyond its end corner, in its transition zones. The tests take a
// margin far above the rounding of the points' places in the wall's frames, so that no point
// the exact one-point test takes is left out (nor any whose place is not a number); the
// caller makes the exact test. The points' indices go to `out` in rising order; gives their
// number.
std::size_t WallPoints(const SWallReach& wall, std::size_t n, const double* x, const double* y,
                       std::uint32_t* out);

// Marks (sets maybe[k] to 1, leaving it as it is elsewhere) the points among [0, n) (the
// arrays padded to a multiple of kPad) that may lie inside a polygon of `vertices` points:
// those its crossing count (a ray towards +x, as CPolygon::PointInside counts, to the bit)
// puts inside. Whether such a point is inside (or on an edge) is for the exact test.
void MarkInsidePolygon(const double* vx, const double* vy, std::size_t vertices, std::size_t n, const double* x,
                       const double* y, std::uint8_t* maybe);
// The same for a circle: the points less than about `radius` from the centre.
void MarkInsideCircle(double cx, double cy, double radius, std::size_t n, const double* x, const double* y,
                      std::uint8_t* maybe);

// The least and greatest x and y of points [0, n) (the arrays padded to a multiple of kPad with
// copies of the last point) into extent[0 .. 3] as xMin, xMax, yMin, yMax; gives false if a
// coordinate is not a number (the extent then means nothing).
bool Extent(std::size_t n, const double* x, const double* y, double* extent);

// The bare exponentials of the trough for comparison: the sum over points [0, n), n a
// multiple of kPad, of exp(-a^2 / 2) for a = t / i, s / i and (s - L) / i, the point's place
// in the tunnel's frame over a trough width i given for all points; with the trough's own
// exponential, or with Highway's for any argument (`general`).
double TroughExpSum(const STroughTerms& terms, double i, std::size_t n, const double* x, const double* y,
                    bool general = false);

} // namespace Tarvex::Simd
