// Segment method of building damage: the settlement trough over a building is cut at its
// points of inflection into hogging and sagging segments, each judged as a deep beam against
// the limiting tensile strains of a damage-category strain set.
#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include <algorithm>
#include <cmath>

namespace Tarvex
{

using GeoGlobal::ECurvature;

namespace
{

// Limiting strains are doubled while a segment still exceeds them; no real beam needs more
// than 100 % strain, so the searches stop there rather than loop on a beam that never reaches
// its ratio (with Poisson's ratio 0 the compression zone never does).
constexpr double kStrainSearchBound = 1.0;
// Serves as the bracket width at which the bisections stop, as the ratio treated as zero in the
// compressive search, and as the starting strain when the Severe limit is not positive, because
// doubling zero would never widen a bracket.
constexpr double kSearchTolerance = 1e-9;

// The no-curvature segment is a sagging beam.
ECurvature BeamCurvature(ECurvature curvature)
{
    return curvature == GeoGlobal::Hogging ? GeoGlobal::Hogging : GeoGlobal::Sagging;
}

// Binds one beam so that the searches can treat the allowed deflection ratio as a function of
// limiting and horizontal strain alone. Objects are filled by position, so a changed field order
// would silently mix up the values. The tension flag is fixed at creation and is not derived again
// from the horizontal strain passed to a call.
struct SZone
{
    double L, H, EOverG, poisson, t, y, I;
    bool tension;
    double operator()(double limitingStrain, double horizontalStrain) const
    {
        return tension ? GroundelSolver::TensionZoneDeflectionRatio(L, H, EOverG, poisson, t, y, I, limitingStrain,
                                                                     horizontalStrain, GeoGlobal::NoCurvature)
                       : GroundelSolver::CompressionZoneDeflectionRatio(L, H, EOverG, poisson, t, y, I,
                                                                         limitingStrain, horizontalStrain,
                                                                         GeoGlobal::NoCurvature);
    }
};

// Deflection ratio per unit of diagonal strain. For L = H = 1, I = 1/12 and EOverG = 2 it is 1 +
// 1/3 = 1.333.
double DiagonalTerm(double L, double H, double EOverG, double I) { return 1.0 + H * L * L / (18.0 * I * EOverG); }
// Deflection ratio per unit of bending strain; y, L, H and t are divisors and must not be zero.
// The beam with L = H = 1, I = 1/12, EOverG = 2 and t = y = 0.5 gives 0.5 + 0.167 = 0.667, so
// without horizontal strain its bending limit governs over the diagonal one.
double BendingTerm(double L, double H, double EOverG, double t, double y, double I)
{
    return 3.0 * I * EOverG / (2.0 * y * L * H) + L / (12.0 * t);
}
// Square of the diagonal strain still available below the limit, the inverse of the combined
// diagonal formula in BendingDiagonalComponents. It factors into (limit - h) * (limit + poisson *
// h), h being the horizontal strain, so its sign changes at limit = h in tension and at limit =
// -poisson * h in compression. With poisson 0.3, limit 0.0015 and h 0.0005 it is 0.001 * 0.00165 =
// 1.65e-6.
double ShearR(double poisson, double limitingStrain, double horizontalStrain)
{
    const double a = limitingStrain - (1.0 - poisson) * horizontalStrain / 2.0;
    const double b = (1.0 + poisson) / 2.0;
    return a * a - b * b * horizontalStrain * horizontalStrain;
}

} // namespace

bool Damage::DisplacedPositionsIncreasing(const Data::CTableD& horizontal, int n)
{
    n = std::min(n, horizontal.NumPoint());
    for (int i = 0; i + 1 < n; ++i)
    {
        const double p0 = horizontal.GetX(i) + horizontal.GetY(i);
        const double p1 = horizontal.GetX(i + 1) + horizontal.GetY(i + 1);
        // The negated comparison also rejects NaN. Points at 0 and 1 displaced by 0.5 and -0.5
        // both land on 0.5 and fail; fewer than two points pass.
        if (!(p1 - p0 >= 1e-10))
        {
            return false;
        }
    }
    return true;
}

double GroundelSolver::CompressionZoneDeflectionRatio(double L, double H, double EOverG, double poisson, double t,
                                                      double y, double I, double limitingStrain,
                                                      double horizontalStrain, GeoGlobal::ECurvature)
{
    // With a negative horizontal strain the term drops below zero once the limit is less than
    // poisson times the strain's magnitude. Clamping it makes the allowed ratio exactly zero
    // there, which is the condition MaxCompressiveStrain searches for.
    const double R = std::max(0.0, ShearR(poisson, limitingStrain, horizontalStrain));
    const double D = std::sqrt(R) * DiagonalTerm(L, H, EOverG, I);
    const double B = BendingTerm(L, H, EOverG, t, y, I) * (limitingStrain - horizontalStrain);
    return std::min(D, B);
}

double GroundelSolver::TensionZoneDeflectionRatio(double L, double H, double EOverG, double poisson, double t,
                                                  double y, double I, double limitingStrain, double horizontalStrain,
                                                  GeoGlobal::ECurvature)
{
    const double R = ShearR(poisson, limitingStrain, horizontalStrain);
    const double B = BendingTerm(L, H, EOverG, t, y, I) * (limitingStrain - horizontalStrain);
    // For a horizontal strain of zero or more this happens when the limit lies below that strain.
    // The bending value is then negative too, so a deflection ratio of zero or more counts as
    // exceeding the limit, and the square root of a negative number is avoided.
    if (R < 0.0)
    {
        return B;
    }
    return std::min(std::sqrt(R) * DiagonalTerm(L, H, EOverG, I), B);
}

// The result must already hold its deflection ratio. When no limit is exceeded the category is
// left untouched, so the caller sets the default beforehand.
void GroundelSolver::BuildingDamageCategory(const CDamageCategoryStrains& strains, double horizontalStrain, double L,
                                            double H, double EOverG, double poisson, double t, double y, double I,
                                            GeoGlobal::ECurvature, CBuildingDamageResult& result)
{
    const SZone zone{L, H, EOverG, poisson, t, y, I, horizontalStrain >= 0.0};
    // Running from the worst category down makes the first exceeded limit the most severe one. A
    // ratio exactly equal to the allowed one does not count as exceeded.
    for (int n = CDamageCategoryStrains::Severe; n >= CDamageCategoryStrains::VerySlight; --n)
    {
        const double limit = strains.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(n));
        if (zone(limit, horizontalStrain) < result.GetDeflectionRatio())
        {
            result.SetDamageCategory(n);
            return;
        }
    }
}

// Inverts the zone formula: finds the limiting strain whose allowed deflection ratio equals the
// given one, by widening a bracket and then bisecting it. For a ratio of zero under tensile
// horizontal strain the answer comes out at about that horizontal strain, where the bending value
// passes through zero.
double GroundelSolver::MaxTensileStrain(const CDamageCategoryStrains& strains, GeoGlobal::ECurvature, double L,
                                        double H, double EOverG, double poisson, double t, double y, double I,
                                        double horizontalStrain, double deflectionRatio)
{
    const SZone zone{L, H, EOverG, poisson, t, y, I, horizontalStrain >= 0.0};
    double e = strains.GetStrainLimit(CDamageCategoryStrains::Severe);
    if (!(e > 0.0))
    {
        e = kSearchTolerance;
    }
    // Raises the upper end until its allowed ratio covers the given one. If the allowed ratio is
    // 0.667 times the strain and 0.005 is wanted, a start of 0.003 goes to 0.006 (0.004) and 0.012
    // (0.008), and the bisection then closes in on 0.0075.
    while (deflectionRatio > zone(e, horizontalStrain) && e < kStrainSearchBound)
    {
        e = std::min(2.0 * e, kStrainSearchBound);
    }
    double g = 0.0;
    while (e != g && std::fabs(e - g) >= kSearchTolerance)
    {
        const double m = (g + e) / 2.0;
        // The allowed ratio grows with the limiting strain, so a midpoint that allows more than
        // the given ratio becomes the upper end. When the bound was reached without covering the
        // ratio, the lower end climbs towards it instead.
        if (deflectionRatio < zone(m, horizontalStrain))
        {
            e = m;
        }
        else
        {
            g = m;
        }
    }
    return (g + e) / 2.0;
}

// Takes the maximum tensile strain as limit and looks for the compressive horizontal strain at
// which the allowed ratio falls to zero. That is where the shear term vanishes, at the tensile
// strain divided by Poisson's ratio: 0.0015 with 0.3 gives -0.005. The search works on the
// magnitude and the sign is put back on return.
double GroundelSolver::MaxCompressiveStrain(const CDamageCategoryStrains& strains, GeoGlobal::ECurvature curvature,
                                            double L, double H, double EOverG, double poisson, double t, double y,
                                            double I, double horizontalStrain, double deflectionRatio)
{
    const double et =
        MaxTensileStrain(strains, curvature, L, H, EOverG, poisson, t, y, I, horizontalStrain, deflectionRatio);
    // The compression formula is forced whatever the sign of the segment's own horizontal strain,
    // because the trial strains are negative.
    const SZone compression{L, H, EOverG, poisson, t, y, I, false};
    double f = strains.GetStrainLimit(CDamageCategoryStrains::Severe);
    if (!(f > 0.0))
    {
        f = kSearchTolerance;
    }
    // The compression zone reaches a ratio of zero only when the shear term vanishes, which
    // needs a positive Poisson's ratio: otherwise the answer is the bound.
    while (!(std::fabs(compression(et, -f)) <= kSearchTolerance) && f < kStrainSearchBound)
    {
        f = std::min(2.0 * f, kStrainSearchBound);
    }
    double e = 0.0;
    double d = f;
    while (true)
    {
        d = (e + f) / 2.0;
        if (e == f || std::fabs(f - e) < kSearchTolerance)
        {
            break;
        }
        // A positive ratio means the shear term has not vanished yet, so the strain sought has a
        // larger magnitude.
        if (compression(et, -d) > 0.0)
        {
            e = d;
        }
        else
        {
            f = d;
        }
    }
    return -d;
}

// Splits a segment's deflection ratio into bending and diagonal strain by dividing it by the same
// two terms the zone formulas multiply with. The result must already hold start, end and
// curvature, since beam length and section properties follow from them. Without withHorizontal the
// horizontal strain is ignored.
void GroundelSolver::BendingDiagonalComponents(const CSpecificBuilding& building, const CBuildingDamageResult& result,
                                               double horizontalStrain, double deflectionRatio, double& bending,
                                               double& diagonal, bool withHorizontal) const
{
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    const double H = building.GetHeight();
    const double L = result.GetEnd() - result.GetStart();
    const ECurvature beam = BeamCurvature(result.GetCurvature());
    const double I = properties.GetI(beam, H);
    const double t = properties.GetNAFromTensionEdge(beam, H);
    const double y = properties.GetStrainFromNA(beam, H);
    const double EOverG = properties.GetEOverG();
    const double poisson = properties.GetPoissonsRatio();
    bending = deflectionRatio / BendingTerm(L, H, EOverG, t, y, I);
    diagonal = deflectionRatio / DiagonalTerm(L, H, EOverG, I);
    if (withHorizontal)
    {
        const double b = (1.0 + poisson) / 2.0;
        bending = horizontalStrain + bending;
        // The diagonal strain on the right is still the one from deflection alone. With poisson
        // 0.3, horizontal strain 0.0005 and diagonal strain 0.0012845 the sum is 0.000175 +
        // 0.001325 = 0.0015, the limit from which ShearR gives that diagonal strain back.
        diagonal = (1.0 - poisson) / 2.0 * horizontalStrain +
                   std::sqrt(b * b * horizontalStrain * horizontalStrain + diagonal * diagonal);
    }
}

void GroundelSolver::MaximumGradientOfCurve(const Data::CTableD& table, double start, double end, bool& found,
                                            double& gradient)
{
    found = false;
    gradient = 0.0;
    for (int j = 0; j + 1 < table.NumPoint(); ++j)
    {
        const double xa = table.GetX(j);
        const double xb = table.GetX(j + 1);
        // One end within the range is enough, so intervals that cross a segment boundary count for
        // the segments on both sides. Without a table point in the range, found stays false and
        // the gradient 0.
        const bool inside = (xa >= start && xa <= end) || (xb >= start && xb <= end);
        if (!inside)
        {
            continue;
        }
        // Positive where the curve falls with growing X: a drop from 3 to 1 over a distance of 4
        // gives 0.5. Neighbouring points need different X values.
        const double g = (table.GetY(j) - table.GetY(j + 1)) / (xb - xa);
        // Magnitudes are compared but the signed gradient is kept; among equal magnitudes the
        // first one stays.
        if (!found || std::fabs(g) > std::fabs(gradient))
        {
            gradient = g;
        }
        found = true;
    }
}

void GroundelSolver::SegmentsStartAndEnd(const Data::CTableD& table, double sensitivity, double& start, double& end,
                                         bool& found)
{
    found = false;
    start = 0.0;
    end = 0.0;
    for (int i = 0; i < table.NumPoint(); ++i)
    {
        // Only the first and last point reaching the sensitivity matter, so weaker points between
        // them stay inside the range. Values 0, 2, 0.5, 3, 0 with sensitivity 1 give the second to
        // the fourth point. The ends are table positions, not interpolated crossings.
        if (std::fabs(table.GetY(i)) >= std::fabs(sensitivity))
        {
            if (!found)
            {
                start = table.GetX(i);
            }
            end = table.GetX(i);
            found = true;
        }
    }
}

// Prepares the curves and segment boundaries that BuildingDamageResults evaluates. Boundaries are
// positions after displacement, and the position spline leads from there back to the original
// ones. On an early return the displaced tables are filled, but splines and boundaries stay empty,
// which BuildingDamageResults turns into an empty result list.
void GroundelSolver::SplinesAndSegments(bool combined, const SegmentResults& existing, const Data::CTableD& horizontal,
                                        const Data::CTableD& vertical, double sensitivity,
                                        Data::CTableD& horizontalDisplaced, Data::CTableD& verticalDisplaced,
                                        Data::CSplineT<double>& horizontalSpline,
                                        Data::CSplineT<double>& positionSpline,
                                        Data::CSplineT<double>& verticalSpline, Data::CTableD& curvature,
                                        std::vector<double>& boundaries)
{
    horizontalDisplaced.Empty();
    verticalDisplaced.Empty();
    horizontalSpline.Empty();
    positionSpline.Empty();
    verticalSpline.Empty();
    curvature.Empty();
    boundaries.clear();

    Data::CTableD positions;
    const int n = std::min(horizontal.NumPoint(), vertical.NumPoint());
    for (int i = 0; i < n; ++i)
    {
        const double x = horizontal.GetX(i);
        const double u = horizontal.GetY(i);
        const double p = x + u;
        verticalDisplaced.AddPoint(p, vertical.GetY(i));
        horizontalDisplaced.AddPoint(p, u);
        positions.AddPoint(p, x);
    }
    // Displaced positions that fold back (or meet) cannot be read as a curve: no segments.
    if (!Damage::DisplacedPositionsIncreasing(horizontal, n))
    {
        return;
    }

    double g = 0.0;
    double h = 0.0;
    bool found = false;
    SegmentsStartAndEnd(verticalDisplaced, sensitivity, g, h, found);
    if (!found)
    {
        return;
    }
    // This spline runs over original positions while the vertical one runs over displaced
    // positions. A boundary therefore has to pass through the position spline before the
    // horizontal displacement is read.
    horizontalSpline.SetTable(horizontal);
    verticalSpline.SetTable(verticalDisplaced);
    positionSpline.SetTable(positions);

    Data::CSplineT<double> slope;
    Data::CTableD slopeTable;
    // Curvature is the second derivative of the settlement: the first derivative is tabulated,
    // fitted with a spline of its own and differentiated again.
    Data::CSplineT<double>::Derivative(verticalSpline, slopeTable);
    slope.SetTable(slopeTable);
    Data::CSplineT<double>::Derivative(slope, curvature);

    boundaries.push_back(g);
    if (!combined)
    {
        for (int j = 0; j + 1 < curvature.NumPoint(); ++j)
        {
            const double cj = curvature.GetY(j);
            const double ck = curvature.GetY(j + 1);
            // A change of sign, or a zero at one end, marks a point of inflection. Equal values
            // are excluded because two zeros would divide zero by zero below.
            if (cj * ck <= 0.0 && cj != ck)
            {
                // Linear zero crossing between the two points: curvature 2 at 10 and -1 at 13
                // gives 2/3 * 3 + 10 = 12.
                const double x0 =
                    std::fabs(cj / (ck - cj)) * (curvature.GetX(j + 1) - curvature.GetX(j)) + curvature.GetX(j);
                // The strict comparison keeps the range ends out, as they are added separately
                // before and after the loop.
                if (g < x0 && x0 < h)
                {
                    boundaries.push_back(x0);
                }
            }
        }
    }
    else
    {
        // Starts at 1 because the first segment is already opened by g. A segment without the flag
        // adds no boundary and so merges with the one before it: flags true, false, true leave two
        // segments.
        for (std::size_t r = 1; r < existing.size(); ++r)
        {
            if (existing[r].GetStartOfCombinedSegment())
            {
                boundaries.push_back(existing[r].GetStart());
            }
        }
    }
    boundaries.push_back(h);
}

// Produces one result for each pair of neighbouring boundaries. Settlement, curvature and
// deflection are sampled over displaced positions, whereas horizontal strain and beam length use
// the original positions obtained from the position spline.
void GroundelSolver::BuildingDamageResults(bool heightGiven, const CDamageCategoryStrains& strains,
                                           const CBuildingDamageProperties& properties, double heightOrLOverH,
                                           const Data::CTableD& horizontalDisplaced,
                                           const Data::CTableD& verticalDisplaced,
                                           const Data::CSplineT<double>& horizontalSpline,
                                           const Data::CSplineT<double>& positionSpline,
                                           const Data::CSplineT<double>& verticalSpline,
                                           const Data::CTableD& curvature, const std::vector<double>& boundaries,
                                           SegmentResults& results)
{
    results.clear();
    if (boundaries.size() < 2 || horizontalSpline.NumPoint() == 0)
    {
        return;
    }
    const double firstX = horizontalSpline.GetX(0);
    const double lastX = horizontalSpline.GetX(horizontalSpline.NumPoint() - 1);
    const double EOverG = properties.GetEOverG();
    const double poisson = properties.GetPoissonsRatio();

    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k)
    {
        const double a = boundaries[k];
        const double b = boundaries[k + 1];
        const double wa = verticalSpline.Interpolate(a);
        const double wb = verticalSpline.Interpolate(b);
        const double wm = verticalSpline.Interpolate((a + b) / 2.0);
        const double chord = (wa + wb) / 2.0;
        // The settlement at mid-segment is compared with the mean of its ends, with a dead band of
        // 0.001 in the table's own unit. Ends of 2 and 4 with 3.5 in the middle lie above the mean
        // of 3 and give sagging.
        const ECurvature curv = wm > chord + 0.001   ? GeoGlobal::Sagging
                                : wm < chord - 0.001 ? GeoGlobal::Hogging
                                                     : GeoGlobal::NoCurvature;

        // Keeps the original positions within the X range of the horizontal spline, so the
        // displacements for the strain are not read outside it.
        const double Xa = std::max(firstX, std::min(positionSpline.Interpolate(a), lastX));
        const double Xb = std::max(firstX, std::min(positionSpline.Interpolate(b), lastX));
        // Average strain over the segment, positive for extension: displacements of 0.002 at 10
        // and 0.012 at 20 give 0.001. Both ends clamped to the same position give 0 instead of a
        // division by zero.
        const double strain =
            Xa != Xb ? (horizontalSpline.Interpolate(Xb) - horizontalSpline.Interpolate(Xa)) / (Xb - Xa) : 0.0;

        double maxSettlement = 0.0;
        double deflection = 0.0;
        double maxCurvature = 0.0;
        double minCurvature = 0.0;
        for (int i = 0; i < NR_POINTS; ++i)
        {
            // The last sample is set to b itself, so rounding cannot move it off the boundary.
            const double q = i == NR_POINTS - 1 ? b : a + (b - a) * i / (NR_POINTS - 1);
            const double w = verticalSpline.Interpolate(q);
            const double c = std::fabs(curvature.Interpolate(q));
            maxSettlement = std::max(maxSettlement, std::fabs(w));
            // Deflection is the largest distance from the straight line joining the settlements at
            // the two ends, taken at the same fraction of the segment as the sample.
            deflection = std::max(deflection, std::fabs(w - (wa + (wb - wa) * i / (NR_POINTS - 1))));
            maxCurvature = std::max(maxCurvature, c);
            // Seeded from the first sample, because a minimum of magnitudes that started at 0
            // would never leave it.
            minCurvature = i == 0 ? c : std::min(minCurvature, c);
        }
        const double ratio = a == b ? 0.0 : deflection / (b - a);

        bool hFound = false;
        bool vFound = false;
        double hGradient = 0.0;
        double vGradient = 0.0;
        MaximumGradientOfCurve(horizontalDisplaced, a, b, hFound, hGradient);
        MaximumGradientOfCurve(verticalDisplaced, a, b, vFound, vGradient);

        const double start = positionSpline.Interpolate(a);
        const double end = positionSpline.Interpolate(b);
        const double L = end - start;
        // The parameter is either the height itself or the length-to-height ratio: a length of 20
        // with a ratio of 2 gives a height of 10, so in that case the height differs with the
        // segment length.
        const double H = heightGiven ? heightOrLOverH : L / heightOrLOverH;
        const ECurvature beam = BeamCurvature(curv);
        const double t = properties.GetNAFromTensionEdge(beam, H);
        const double y = properties.GetStrainFromNA(beam, H);
        const double I = properties.GetI(beam, H);

        CBuildingDamageResult result;
        result.SetStart(start);
        result.SetEnd(end);
        result.SetDeflectionRatio(ratio);
        result.SetMaxSettlement(maxSettlement);
        result.SetHStrain(strain);
        result.SetMaxGradientOfHDispCurve(hGradient);
        result.SetMaxGradientOfVDispCurve(vGradient);
        result.SetMaxGradientOfHDispCurveSet(hFound);
        result.SetMaxGradientOfVDispCurveSet(vFound);
        result.SetCurvature(curv);
        result.SetMaxCurvature(maxCurvature);
        result.SetMinCurvature(minCurvature);
        // Each new segment starts out uncombined; a later combined pass of SplinesAndSegments
        // reads this flag to decide which boundaries remain.
        result.SetStartOfCombinedSegment(true);
        // Category 0 stands for no limit exceeded and must be set before the next call, which
        // writes only an exceeded category. That call also reads the deflection ratio stored
        // above.
        result.SetDamageCategory(0);
        BuildingDamageCategory(strains, strain, L, H, EOverG, poisson, t, y, I, curv, result);
        result.SetMaxTensileStrain(MaxTensileStrain(strains, curv, L, H, EOverG, poisson, t, y, I, strain, ratio));
        result.SetMaxCompressiveStrain(
            MaxCompressiveStrain(strains, curv, L, H, EOverG, poisson, t, y, I, strain, ratio));
        results.push_back(result);
    }
}

} // namespace Tarvex
