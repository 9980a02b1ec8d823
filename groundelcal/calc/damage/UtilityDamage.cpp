// Strains, curvature, joint pull-outs and rotations along a buried pipe from the ground
// movements at its result points.
#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"

#include <algorithm>
#include <cmath>

namespace Tarvex
{

namespace
{

using Spline = Data::CSplineT<double>;

// Every look-up stays inside the profile: the walk keeps a +- L and a +- Z between the first
// and the last row, so the clamp only absorbs the rounding of distances summed along a line.
double At(const Spline& spline, double s)
{
    const int n = spline.NumPoint();
    // An empty profile has no first or last row to clamp to.
    if (n > 0)
    {
        s = std::clamp(s, spline.GetX(0), spline.GetX(n - 1));
    }
    return spline.Interpolate(s);
}

double Distance3D(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
}

// Offset of the middle of three points from the chord of the outer two, vertical and
// horizontal across the pipe.
void Offsets(const Damage::SUtilityProfiles& p, double a, double span, double& ev, double& eh)
{
    // Vertical movement is displaced minus initial height. With 10 at the middle and 4 and 6 at
    // the sides, ev is 10 - 5 = 5; a straight-line movement gives 0.
    auto v = [&](double s) { return At(p.Z1, s) - At(p.Z0, s); };
    ev = v(a) - (v(a + span) + v(a - span)) / 2.0;
    eh = At(p.N, a) - (At(p.N, a + span) + At(p.N, a - span)) / 2.0;
}

} // namespace

// Averages the parallel displacement over one pipe length to the left of the joint. With rows 1 m
// apart, a 3 m pipe and the joint at 5 m, it takes the mean of the values at 5, 4, 3 and 2 m. A
// row outside the profile gives 0.
double GroundelSolver::AxialPulloutLeft(int row, const double& L, const Data::CSplineT<double>& P)
{
    if (row < 0 || row >= P.NumPoint())
    {
        return 0.0;
    }
    const double xj = P.GetX(row);
    double sum = 0.0;
    int count = 0;
    for (int r = row;; --r)
    {
        ++count;
        if (r > 0 && xj - P.GetX(r - 1) > L)
        {
            // The far end of the pipe is read from the curve, as it need not fall on a row.
            sum += At(P, xj - L);
            break;
        }
        sum += P.GetY(r);
        if (r == 0)
        {
            break;
        }
    }
    return sum / count;
}

// Mirror image of the left-hand average, towards the end of the profile; if the profile ends
// within a pipe length, the rows up to its end are averaged.
double GroundelSolver::AxialPulloutRight(int row, const double& L, const Data::CSplineT<double>& P)
{
    const int n = P.NumPoint();
    if (row < 0 || row >= n)
    {
        return 0.0;
    }
    const double xj = P.GetX(row);
    double sum = 0.0;
    int count = 0;
    for (int r = row;; ++r)
    {
        ++count;
        if (r + 1 < n && P.GetX(r + 1) - xj > L)
        {
            sum += At(P, xj + L);
            break;
        }
        sum += P.GetY(r);
        if (r == n - 1)
        {
            break;
        }
    }
    return sum / count;
}

double GroundelSolver::AxialStrain(int row, const double& Z, const Data::CSplineT<double>& X0,
                                   const Data::CSplineT<double>& Y0, const Data::CSplineT<double>& Z0,
                                   const Data::CSplineT<double>& X1, const Data::CSplineT<double>& Y1,
                                   const Data::CSplineT<double>& Z1)
{
    // The gauge length reaches half an interval to each side, which the end rows do not have.
    if (row <= 0 || row >= X0.NumPoint() - 1)
    {
        return 0.0;
    }
    const double x = X0.GetX(row);
    const double s0 = x - Z / 2.0;
    const double s1 = x + Z / 2.0;
    const double l0 = Distance3D(At(X0, s0), At(Y0, s0), At(Z0, s0), At(X0, s1), At(Y0, s1), At(Z0, s1));
    const double l1 = Distance3D(At(X1, s0), At(Y1, s0), At(Z1, s0), At(X1, s1), At(Y1, s1), At(Z1, s1));
    // Positive when the chord has lengthened: from 1 to 1.002 gives 0.002. A chord without length
    // yields 0 instead of a division by zero.
    return l0 > 0.0 ? (l1 - l0) / l0 : 0.0;
}

namespace Damage
{

CPulloutAndRotation JointValues(int row, const SUtilityProfiles& p, const SUtilityInputs& in)
{
    const double a = p.X0.GetX(row);
    const double L = in.pipeLength;
    double ev = 0.0;
    double eh = 0.0;
    Offsets(p, a, L, ev, eh);
    // Each pipe leans by theta from the chord between its outer ends, so the two together turn by
    // 2 theta at the joint.
    const double theta = std::atan(std::sqrt(ev * ev + eh * eh) / L);
    const double rotation = 2.0 * theta;
    // 2 marks a joint with practically no rotation, 1 a middle above the chord and 0 the rest,
    // including a purely sideways bend.
    const int curvature = std::fabs(rotation) < 1e-6 ? 2 : (ev > 0.0 ? 1 : 0);
    const double outside = in.internalDiameter + 2.0 * in.wallThickness;

    CUtilityLocationInfo info;
    info.SetLocation(a);
    const double places[3] = {a, a - L, a + L};
    for (int m = 0; m < 3; ++m)
    {
        const double s = places[m];
        info.SetPosition(m, Vec3<double>(At(p.X1, s) - At(p.X0, s), At(p.Y1, s) - At(p.Y0, s),
                                         At(p.Z1, s) - At(p.Z0, s)));
        // Slots 0 and 1 hold P and N at the joint, 2 and 3 one pipe length before it, 4 and 5 one
        // after.
        info.SetValue(2 * m, At(p.P, s));
        info.SetValue(2 * m + 1, At(p.N, s));
    }
    return CPulloutAndRotation(info, GroundelSolver::AxialPulloutLeft(row, L, p.P),
                               GroundelSolver::AxialPulloutRight(row, L, p.P), std::sin(theta) * outside, rotation,
                               curvature);
}

CUtilityStrain StrainValues(int row, const SUtilityProfiles& p, const SUtilityInputs& in)
{
    const double a = p.X0.GetX(row);
    const double Z = in.interval;
    const double axial = GroundelSolver::AxialStrain(row, Z, p.X0, p.Y0, p.Z0, p.X1, p.Y1, p.Z1);
    double ev = 0.0;
    double eh = 0.0;
    Offsets(p, a, Z, ev, eh);
    const double phi = std::atan(std::sqrt(ev * ev + eh * eh) / Z);
    const double sin2phi = std::sin(2.0 * phi);
    // Three points on a straight line: an infinite radius and no bending.
    const double radius = Z / sin2phi;
    // Bending strain at the outer face: the outside radius of the pipe over the radius of the
    // bend.
    const double flexural = (in.internalDiameter / 2.0 + in.wallThickness) / radius;
    const double orientation = std::atan2(ev, eh) + 1.5707963267948966;
    // Without an offset in either direction the angle has no meaning, so it is flagged rather than
    // left to look like a real one.
    const bool orientationValid = !(std::fabs(ev) < 1e-10 && std::fabs(eh) < 1e-10);
    const bool radiusValid = std::fabs(sin2phi) >= 1e-10;
    return CUtilityStrain(a, axial, flexural, orientationValid, orientation, radiusValid, radius);
}

void WalkUtility(SUtilityProfiles& p, const SUtilityInputs& in, const SPolylineRules* polyline,
                 const CancelledFn& cancelled, SUtilityWalkResult& result)
{
    result.strains.clear();
    result.joints.clear();
    const int n = p.X0.NumPoint();
    // A run needs two rows and a positive spacing to have a chord at all.
    if (n < 2 || !(in.interval > 0.0) || !std::isfinite(in.interval))
    {
        return;
    }
    const double last = p.X0.GetX(n - 1);
    const double L = in.pipeLength;
    const double Z = in.interval;
    int current = 1;
    for (int j = 0; j < n; ++j)
    {
        if (cancelled && cancelled())
        {
            continue;
        }
        const double a = p.X0.GetX(j);
        // Later rows lie further on, so the first one without a full interval ahead ends the walk.
        if (a + Z > last + in.rounding)
        {
            break;
        }
        bool jointClear = true;
        bool strainClear = true;
        if (polyline != nullptr && polyline->segmentAt)
        {
            int k = 1;
            double segmentLength = 0.0;
            double before = 0.0;
            polyline->segmentAt(polyline->startChainage + a, k, segmentLength, before);
            // Distance from the start of the current segment: a start chainage of 20, a = 15 and
            // 30 m of earlier segments give 5.
            const double aSeg = polyline->startChainage + a - before;
            const double ap = polyline->continuousPullouts ? a : aSeg;
            const double as = polyline->continuousStrains ? a : aSeg;
            // The offsets at this row look one interval back across the corner, so the previous
            // row must be re-read before any values are taken. The test on j keeps the row index
            // from becoming -1.
            if (k > current && j > 0 && polyline->resegment)
            {
                polyline->resegment(j - 1, k, p);
            }
            current = k;
            if (!polyline->continuousPullouts)
            {
                // If pull-outs stop at corners, a full pipe length must fit on both sides within
                // the segment.
                jointClear = ap >= L && segmentLength - ap >= L;
            }
            if (!polyline->continuousStrains)
            {
                strainClear = Z <= as && Z <= segmentLength - as;
            }
        }
        // With 3 m pipes, a row at 2.9999999999999996 m passes once the rounding is added.
        const bool joint = in.jointed && a + in.rounding >= L && in.length - a + in.rounding >= L && jointClear;
        const bool strain = j != 0 && j < n - 1 && Z <= a + in.rounding && strainClear;
        if (joint)
        {
            result.joints.push_back(JointValues(j, p, in));
        }
        if (strain)
        {
            result.strains.push_back(StrainValues(j, p, in));
        }
    }
}

std::vector<std::vector<int>> GroupIntoIterations(const std::vector<double>& loc, double pipeLength,
                                                  double tolerance)
{
    const int C = static_cast<int>(loc.size());
    int M = C;
    if (C > 2)
    {
        for (int m = 2; m <= C - 1; ++m)
        {
            // Finds the first candidate that the joint at the first one could be followed by.
            // Starting there would only repeat the tail of the first iteration, so just the
            // candidates ahead of it open one.
            if (loc[static_cast<std::size_t>(m - 1)] + tolerance >= loc[0] + pipeLength)
            {
                M = m;
                break;
            }
        }
    }
    const int iterations = M >= 2 ? M - 1 : M;
    std::vector<std::vector<int>> groups;
    for (int k = 0; k < iterations; ++k)
    {
        std::vector<int> taken{k};
        for (int c = k + 1; c < C; ++c)
        {
            const auto uc = static_cast<std::size_t>(c);
            const auto ul = static_cast<std::size_t>(taken.back());
            // Measured from the last joint taken, not from the start, so spacing errors do not
            // pile up against a fixed grid.
            if (loc[uc] + tolerance >= loc[ul] + pipeLength)
            {
                taken.push_back(c);
            }
        }
        groups.push_back(std::move(taken));
    }
    return groups;
}

} // namespace Damage

} // namespace Tarvex
