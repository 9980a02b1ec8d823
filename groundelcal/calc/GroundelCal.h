#pragma once

#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/sources/Mine.h"
#include "groundelcal/sources/Tunnel.h"

#include "tvdata/geometry/Vec.h"

#include <cstddef>
#include <memory>
#include <vector>

class GroundelData;


namespace Tarvex
{

// The point formulas: what every movement source of one stage does at one point. Tunnels or
// mines (by the problem type) and then the excavations of the stage are summed; the strain
// state becomes principal strains.
//
// Units: displacements in millimetres, the vertical one a settlement (positive downwards),
// the horizontal ones along the global axes; strains in per cent, (exx, eyy, gxy) with gxy
// the engineering shear strain. Stage index: 0 base, 1..n stages, n+1 smoothed base, n+1+j
// smoothed stage j. Surface type: 0 surface, 1 sub-surface.
//
// Every routine is a pure function of its arguments and the model, which it only reads; the
// solver calls them from parallel loops with separate result buffers. No routine produces a
// NaN or an infinity: where a formula would divide by zero the contribution is defined (see
// the routines) or left out.
class GroundelCal
{
public:
    static constexpr int NR_TUNNEL_PARAMS = 17;
    static constexpr int NR_MINE_PARAMS = 10;
    static constexpr int C_30 = 30; // terms of the error-function series
    static constexpr int C_2 = 2;   // plane mode of the principal-strain and rotation routines

    // vertical: one double; horizontal: two (x, y); principal: three (major, minor, angle in
    // radians from the x axis to the major direction). Returns 0.
    static int tun21_(const GroundelData& model, int stage, double x, double y, double z, int surfaceType,
                      double* vertical, double* horizontal, double* principal);
    // result: four doubles, the displacement (x, y, z) and its horizontal component along the
    // direction, taken with a non-negative x component. Returns 0.
    static int tun28_(const GroundelData& model, int stage, double x, double y, double z, int surfaceType,
                      double directionX, double directionY, double* result);
    // tun21_ at `count` points of one stage: what does not depend on the point is found once for
    // all of them, and the tunnel trough, the mine integration and the principal strains are
    // evaluated on vectors of points. Point j gets what tun21_ gives it, to about 1e-15 relative (vector exponentials
    // and arctangents; the same value for the same point however the points are grouped), in
    // vertical[j], horizontal[2j] and [2j + 1], principal[3j] to [3j + 2]. Returns 0.
    static int tun21_(const GroundelData& model, int stage, int count, const Vec3<double>* points,
                      const int* surfaceTypes, double* vertical, double* horizontal, double* principal);

    // What the many-points entries find once for all points of a stage: the tunnels', the mine
    // panels' and the excavations' terms. Made once, it serves any number of calls, from any
    // number of threads at once, while the model stays as it is; a caller with many calls for
    // one stage (the rows of a grid) saves making it at every call.
    class CStageSources
    {
    public:
        CStageSources(const GroundelData& model, int stage);
        ~CStageSources();
        CStageSources(const CStageSources&) = delete;
        CStageSources& operator=(const CStageSources&) = delete;

    private:
        friend class GroundelCal;
        struct SImpl;
        std::unique_ptr<SImpl> m;
    };
    // The many-points tun21_ on sources made before; with `keep`, each value as it keeps it (as
    // a store of results keeps them), at no cost beyond the formulas: the values are kept on
    // their way out of the registers.
    static int tun21_(const CStageSources& sources, int count, const Vec3<double>* points,
                      const int* surfaceTypes, double* vertical, double* horizontal, double* principal,
                      const Simd::SKeepAbove* keep = nullptr);
    // Whether each of `count` points lies inside an excavation of the sources' stage, as
    // GroundelData::IsPointInAnyExcavation finds it: inside[j] 1 or 0. Most points are
    // settled on vectors of points.
    static void InsideExcavations(const CStageSources& sources, std::size_t count, const Vec3<double>* points,
                                  char* inside);
    // The displacements of tun28_ at `count` points, found as the tun21_ above finds them but
    // without the principal strains, which a displacement-only result does not need:
    // displacement[3j] to [3j + 2] the x, y and z displacement of point j. Returns 0.
    static int tun28_(const GroundelData& model, int stage, int count, const Vec3<double>* points,
                      const int* surfaceTypes, double* displacement);
    // The same on sources made before.
    static int tun28_(const CStageSources& sources, int count, const Vec3<double>* points,
                      const int* surfaceTypes, double* displacement);

private:
    friend class GroundelCalProbe; // the tests' window on the formulas

    // ---- tunnels
    // Sets both accumulators to the sum over the tunnels of the stage. Returns 0.
    static int Tunnels(const GroundelData& model, int stage, double x, double y, double* displacement,
                       double* strain, double z, int surfaceType, double pi, double sqrt2pi);
    // What tunnel o brings to every point of the stage; false when it adds nothing there.
    struct STunnelTerms
    {
        const GeoTunnel* tunnel = nullptr;
        double D = 0.0;  // diameter in the stage
        double VL = 0.0; // volume loss, per cent
        double x1 = 0.0; // end 1
        double y1 = 0.0;
        double lx = 0.0; // end 2 less end 1
        double ly = 0.0;
        double L = 0.0; // plan length
        double invL = 0.0;
        double A = 0.0;          // bore area
        double SmaxTimesI = 0.0; // the trough's greatest settlement times its width
        double invSqrt2pi = 0.0;
    };
    static bool PrepareTunnel(const GroundelData& model, int stage, int o, double pi, double sqrt2pi,
                              STunnelTerms& terms);
    // Adds the prepared tunnel's movement and strain at the point, in three steps: the point
    // in the tunnel's frame (false: the tunnel adds nothing there), the exponentials, the sums.
    static void TunnelAtPoint(const STunnelTerms& terms, double x, double y, double z, int surfaceType,
                              double pi, double sqrt2pi, double* displacement, double* strain);
    struct STunnelPoint;
    static bool TunnelPointTerms(const STunnelTerms& terms, double x, double y, double z, int surfaceType,
                                 STunnelPoint& point);
    static void TunnelPointSums(const STunnelTerms& terms, const STunnelPoint& point, double pi,
                                double sqrt2pi, double* displacement, double* strain);
    // ---- tunnels at many points (the vector path)
    // The tunnels of the stage that add anything anywhere, prepared, in model order.
    static std::vector<STunnelTerms> PrepareTunnels(const GroundelData& model, int stage, double pi,
                                                    double sqrt2pi);
    // The vector routine's terms of the tunnel for points of one surface type; false where the
    // tunnel's trough-width choice has no formula for that type (it adds nothing there).
    static bool VectorTerms(const STunnelTerms& terms, int surfaceType, double pi, double sqrt2pi,
                            Simd::STroughTerms& vector);
    // Adds the tunnels at points [0, count) of a block into the six sum arrays (x, y, z
    // displacement; exx, eyy, gxy), tunnel by tunnel in model order as Tunnels adds them at one
    // point. x, y and z are the points' coordinates, `padded` (a multiple of Simd::kPad) long.
    // Blocks of mixed surface types go one point at a time. Without `strains` the strain sums
    // may be left as they are.
    static void TunnelsOnBlock(const std::vector<STunnelTerms>& tunnels, std::size_t count, std::size_t padded,
                               const Vec3<double>* points, const int* surfaceTypes, const double* x,
                               const double* y, const double* z, double pi, double sqrt2pi,
                               double* const* sums, bool strains);
    // The trough width in `i`; `i` is left as it is where the choice has no formula.
    static int Get_i(GeoTunnel::EkDerivation surfaceK, GeoTunnel::EkDerivation subSurfaceK,
                     GeoTunnel::ESubSurfaceMethod method, GeoTunnel::ESoilType soil, int surfaceType,
                     double k, double m, double D, double dz, double zs, double z0, double& i);
    // The standard normal distribution integral by its closed rational approximation.
    static int tun25_(double x, double& phi, double cutOff);
    // erf(x) by its power series, `terms` terms below |x| = 3, 1 above.
    static int tun25a_(double x, double& erf, int terms);
    static double dfact_(int n);

    // ---- mines
    static int Mines(const GroundelData& model, double x, double y, double* displacement, double* strain,
                     const double* ringWeights, double pi);
    // false for a panel without a trough.
    struct SMinePanel;
    static bool PrepareMinePanel(const GeoMine& mine, double pi, SMinePanel& panel);
    // The panels that have a trough, prepared for the vector path in model order: each one's
    // sector offsets and terms as Mines adds them, and the routine's view of them.
    struct SPreparedMines
    {
        std::vector<std::vector<double>> tables;
        std::vector<Simd::SMineTerms> terms;
    };
    static void PrepareMines(const GroundelData& model, const double* ringWeights, double pi,
                             SPreparedMines& mines);
    // weights: 40 doubles.
    static int tun24_(double* weights, double a);
    static int tun43_(double f, double& g);
    static int tun44_(double f, double& h);

    // ---- excavations and strains
    static void Excavations(const GroundelData& model, int stage, const Vec3<double>& point,
                            double* displacement, double* strain);
    // out: six doubles: major, minor, angle, n*c, n*R, R/c. Returns 0.
    static int tun27_(int n, const double* strain, double* out);
    static double pow_ri(double x, int n);

    // The many-points entries: principal strains only when `principal` is given; `keep` as
    // Simd::StoreResults takes it.
    static void ManyPoints(const CStageSources& sources, std::size_t count, const Vec3<double>* points,
                           const int* surfaceTypes, double* vertical, double* horizontal, double* principal,
                           double* displacement, const Simd::SKeepAbove* keep = nullptr);
    // Sums every source of the stage at the point into both accumulators.
    static void AllSources(const GroundelData& model, int stage, double x, double y, double z,
                           int surfaceType, double* displacement, double* strain);
    // tun21_'s results from the summed displacement and strain.
    static void StoreResults(const double* displacement, const double* strain, double* vertical,
                             double* horizontal, double* principal);
};

} // namespace Tarvex
