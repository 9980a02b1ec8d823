#pragma once

#include "groundelcal/sources/Tunnel.h"

#include "tvdata/geometry/Vec.h"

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

private:
    friend class GroundelCalProbe; // the tests' window on the formulas

    // ---- tunnels
    // Sets both accumulators to the sum over the tunnels of the stage. Returns 0.
    static int Tunnels(const GroundelData& model, int stage, double x, double y, double* displacement,
                       double* strain, double z, int surfaceType, double pi, double sqrt2pi);
    // The trough width in `i`; `i` is left as it is where the choice has no formula.
    static int Get_i(GeoTunnel::EkDerivation surfaceK, GeoTunnel::EkDerivation subSurfaceK,
                     GeoTunnel::ESubSurfaceMethod method, GeoTunnel::ESoilType soil, int surfaceType, double k,
                     double m, double D, double dz, double zs, double z0, double& i);
    // The standard normal distribution integral by its closed rational approximation.
    static int tun25_(double x, double& phi, double cutOff);
    // erf(x) by its power series, `terms` terms below |x| = 3, 1 above.
    static int tun25a_(double x, double& erf, int terms);
    static double dfact_(int n);

    // ---- mines
    static int Mines(const GroundelData& model, double x, double y, double* displacement, double* strain,
                     const double* ringWeights, double pi);
    // weights: 40 doubles.
    static int tun24_(double* weights, double a);
    static int tun43_(double f, double& g);
    static int tun44_(double f, double& h);

    // ---- excavations and strains
    static void Excavations(const GroundelData& model, int stage, const Vec3<double>& point, double* displacement,
                            double* strain);
    // out: six doubles: major, minor, angle, n*c, n*R, R/c. Returns 0.
    static int tun27_(int n, const double* strain, double* out);
    static double pow_ri(double x, int n);

    // Sums every source of the stage at the point into both accumulators.
    static void AllSources(const GroundelData& model, int stage, double x, double y, double z, int surfaceType,
                           double* displacement, double* strain);
};

} // namespace Tarvex
