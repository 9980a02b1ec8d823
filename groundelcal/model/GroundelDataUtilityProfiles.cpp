// Profiles of the ground movements along utilities: parallel and perpendicular to the pipe in
// plan, vertical, and the initial and displaced positions, for specific utilities over their
// stretch of line or polyline and for the transects of generic utilities.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// The machine epsilon of double, used as an absolute length: a direction shorter than this is
// treated as having none, which avoids dividing by a value near zero.
constexpr double kEpsilon = 2.220446049250313e-16;

// Components of a plan displacement along a plan direction and to its left; a direction
// without length has neither.
double Parallel(double dirX, double dirY, double dx, double dy)
{
    // The direction need not be a unit vector, since its length is divided out. Direction (0, 2)
    // with displacement (3, 5) gives (0 * 3 + 2 * 5) / 2 = 5.
    const double length = std::hypot(dirX, dirY);
    return length < kEpsilon ? 0.0 : (dirX * dx + dirY * dy) / length;
}

double Perpendicular(double dirX, double dirY, double dx, double dy)
{
    // Positive to the left of the direction, negative to the right. Direction (0, 2) with
    // displacement (3, 5) gives (-3 * 2 + 5 * 0) / 2 = -3, because +x lies to the right when
    // facing +y.
    const double length = std::hypot(dirX, dirY);
    return length < kEpsilon ? 0.0 : (-dx * dirY + dy * dirX) / length;
}

// Cuts raw profiles that share their distances (those of the first) to the stretch start..end
// and re-bases them to 0 there: the interpolated values at both ends and the raw points
// strictly inside (a raw point within rounding of an end is that end). Interpolation raises
// CRange when the stretch is not covered; the outputs are emptied first, so that a caller who
// goes on never reads another stage's profile.
template <std::size_t N>
void Clip(const std::array<const CTableD*, N>& raw, double start, double end,
          const std::array<CTableD*, N>& out)
{
    for (CTableD* t : out)
    {
        t->Empty();
    }
    // The cut profiles are built in locals and handed over only when complete, so an exception
    // from interpolation leaves the outputs empty rather than partly filled.
    std::array<CTableD, N> cut;
    const double length = end - start;
    for (std::size_t t = 0; t < N; ++t)
    {
        cut[t].AddPoint(0.0, raw[t]->Interpolate(start));
    }
    // Raw distances 0, 5, 10 and 15 cut to the stretch 3..12 have a length of 9. The point at 5
    // becomes 2 and the one at 10 becomes 7; 0 lies before the start and 15 ends the loop. With
    // the two ends the result stands at 0, 2, 7 and 9. Leaving the loop early relies on ascending
    // distances.
    for (const CTableD::SPoint& p : raw[0]->Points())
    {
        const double d = p.x - start;
        if (d >= length - GroundelModel::kCoincidentDistance)
        {
            break;
        }
        if (d > GroundelModel::kCoincidentDistance)
        {
            for (std::size_t t = 0; t < N; ++t)
            {
                // Each profile is read at the distance taken from the first one, so the cut tables
                // keep matching rows, which callers that index several of them together depend on.
                cut[t].AddPoint(d, raw[t]->Interpolate(p.x));
            }
        }
    }
    for (std::size_t t = 0; t < N; ++t)
    {
        cut[t].AddPoint(length, raw[t]->Interpolate(end));
    }
    for (std::size_t t = 0; t < N; ++t)
    {
        *out[t] = std::move(cut[t]);
    }
}

// The point of a transect's stage whose |value| is largest, searched from (0, 0) and taking
// strictly larger magnitudes only; false for an empty profile.
bool LargestOf(const CTableD& profile, Vec2<double>& best)
{
    // The best point is not reset here, so calling this for stage after stage with the same
    // variable gives the largest over all of them. Of equal magnitudes the first one met stays,
    // and the sign of the value is kept.
    for (const CTableD::SPoint& p : profile.Points())
    {
        if (std::fabs(p.y) > std::fabs(best.y))
        {
            best = {p.x, p.y};
        }
    }
    // Tells whether there were points, not whether the best point changed: a profile of zeros
    // leaves it alone and still answers true.
    return profile.NumPoint() > 0;
}

} // namespace

// The raw profiles of a specific utility at one stage: for each stored movement result its
// distance from the start of the line or polyline, its position and displacement, and the
// plan direction of the pipe there.
struct GroundelData::SUtilityRawPoint
{
    double distance = 0.0;
    Vec3<double> point;
    Vec3<double> displacement;
    // Not normalised, as Parallel and Perpendicular divide by the length. Left at 0, both
    // components come out as 0.
    double dirX = 0.0;
    double dirY = 0.0;
};

// Common source of the specific utility profiles, before they are cut to the utility's stretch.
// The list is empty when the stage has no place in the store or when neither a line nor a polyline
// is found for the utility. Clip then has no rows to interpolate, so callers have to expect its
// CRange.
std::vector<GroundelData::SUtilityRawPoint> GroundelData::SpecificUtilityRawPoints(int stage,
                                                                                   int utility) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    std::vector<SUtilityRawPoint> raw;
    const auto& store = u.GetHorizontalMovementResults();
    if (stage < 0 || stage >= static_cast<int>(store.size()))
    {
        return raw;
    }
    const std::vector<GeoDispResult>& results = store[static_cast<std::size_t>(stage)];
    if (const Tarvex::Data::CDisplacementLine* line = SpecificUtilityLine(u))
    {
        const int n = line->GetIntervalsAlongLine();
        const Vec3<double> along = line->GetEnd() - line->GetStart();
        for (std::size_t j = 0; j < results.size(); ++j)
        {
            // A line of n intervals carries n + 1 results: with n = 4 the fractions run 0, 0.25,
            // 0.5, 0.75, 1. Without intervals every result is placed at the start.
            const double f = n > 0 ? static_cast<double>(j) / n : 0.0;
            // The position is computed on the line, level included, while the distance is measured
            // on plan only. The direction is the same for every point because the line is
            // straight.
            raw.push_back({(along * f).PlanLength(), line->GetStart() + along * f,
                           results[j].GetDisplacement(), along.x, along.y});
        }
        return raw;
    }
    const Tarvex::Data::CPolylinePlus* polyline = SpecificUtilityPolyline(u);
    if (polyline == nullptr)
    {
        return raw;
    }
    // The interval count comes from the displacement polyline record, the geometry from the
    // polyline found for the utility; both are needed to place a result.
    const int n = GetDisplacementPolyline(u.GetDisplacementPolyline()).GetIntervalsAlongLine();
    const double length = polyline->Len(false);
    for (std::size_t j = 0; j < results.size(); ++j)
    {
        SUtilityRawPoint& r = raw.emplace_back();
        // Results are spaced evenly along the whole polyline, not per segment: on 20 m with 8
        // intervals, result 3 stands at 7.5 m. A vertex therefore need not coincide with a result.
        r.distance = n > 0 ? j * length / n : 0.0;
        r.point = results[j].GetPoint();
        r.displacement = results[j].GetDisplacement();
        // Segment k runs from Point(k - 1) to Point(k), segments counting from 1 and points from
        // 0. When no segment is found the direction stays 0 and the point contributes no parallel
        // or perpendicular movement.
        const int k = polyline->Segment(r.distance, 0.002);
        if (k >= 1)
        {
            const Vec3<double> d = polyline->Point(k) - polyline->Point(k - 1);
            r.dirX = d.x;
            r.dirY = d.y;
        }
    }
    return raw;
}

// Answers 0 when the line or polyline the utility refers to cannot be found, so a dangling
// reference does not stop the caller. A displacement type that is neither of the two raises
// runtime_error.
double GroundelData::GetSpecificUtilityPlanLength(int utility) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    switch (u.GetDisplacementDataType())
    {
    case CSpecificUtility::DISPLACEMENT_LINE:
    {
        const Tarvex::Data::CDisplacementLine* line = SpecificUtilityLine(u);
        return line != nullptr ? line->GetLength(true) : 0.0;
    }
    case CSpecificUtility::DISPLACEMENT_POLYLINE:
    {
        const int n = u.GetDisplacementPolyline();
        return n >= 1 && n <= NumDisplacementPolylines(false) ? GetDisplacementPolylineLength(n) : 0.0;
    }
    default:
        throw std::runtime_error("invalid displacement type");
    }
}

// Splits each plan displacement by the pipe's direction at that point, then cuts both profiles to
// the utility's stretch in one call so that they share their distances. Distances in the results
// start at 0 at the beginning of the stretch, not of the line. If the raw profile does not cover
// the stretch, CRange passes through to the caller.
void GroundelData::GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(int stage, int utility,
                                                                              CTableD& parallel,
                                                                              CTableD& perpendicular) const
{
    CTableD rawParallel, rawPerpendicular;
    for (const SUtilityRawPoint& r : SpecificUtilityRawPoints(stage, utility))
    {
        rawParallel.AddPoint(r.distance, Parallel(r.dirX, r.dirY, r.displacement.x, r.displacement.y));
        rawPerpendicular.AddPoint(r.distance,
                                  Perpendicular(r.dirX, r.dirY, r.displacement.x, r.displacement.y));
    }
    const CSpecificUtility& u = GetSpecificUtility(utility);
    Clip<2>({&rawParallel, &rawPerpendicular}, u.GetLineStart(), u.GetLineEnd(), {&parallel, &perpendicular});
}

void GroundelData::GetParallelDisplacementsWRTSpecificUtility(int stage, int utility, CTableD& table) const
{
    // For a utility on a polyline the table is left exactly as the caller passed it, neither
    // filled nor emptied, so its contents must not be taken for a result.
    if (GetSpecificUtility(utility).GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE)
    {
        return;
    }
    CTableD perpendicular;
    GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(stage, utility, table, perpendicular);
}

void GroundelData::GetPerpendicularDisplacementsWRTSpecificUtility(int stage, int utility,
                                                                   CTableD& table) const
{
    // The same rule as for the parallel profile: with a polyline the table is not touched.
    if (GetSpecificUtility(utility).GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE)
    {
        return;
    }
    CTableD parallel;
    GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(stage, utility, parallel, table);
}

// Vertical movement does not depend on the pipe's direction, so lines and polylines are treated
// alike here.
void GroundelData::GetVerticalDisplacementsWRTSpecificUtility(int stage, int utility, CTableD& table) const
{
    CTableD raw;
    for (const SUtilityRawPoint& r : SpecificUtilityRawPoints(stage, utility))
    {
        raw.AddPoint(r.distance, r.displacement.z);
    }
    const CSpecificUtility& u = GetSpecificUtility(utility);
    Clip<1>({&raw}, u.GetLineStart(), u.GetLineEnd(), {&table});
}

// Fills six tables, the coordinates before and after movement, with matching rows. Row p of each
// describes the same point of the utility, which
// ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline relies on when it
// subtracts them.
void GroundelData::GetInitialAndDisplPositionsWRTUtility(int stage, int utility, CTableD& x0, CTableD& y0,
                                                         CTableD& z0, CTableD& x1, CTableD& y1,
                                                         CTableD& z1) const
{
    std::array<CTableD, 6> raw;
    for (const SUtilityRawPoint& r : SpecificUtilityRawPoints(stage, utility))
    {
        const Vec3<double> moved = r.point + r.displacement;
        const double values[6] = {r.point.x, r.point.y, r.point.z, moved.x, moved.y, moved.z};
        for (std::size_t t = 0; t < 6; ++t)
        {
            raw[t].AddPoint(r.distance, values[t]);
        }
    }
    const CSpecificUtility& u = GetSpecificUtility(utility);
    Clip<6>({&raw[0], &raw[1], &raw[2], &raw[3], &raw[4], &raw[5]}, u.GetLineStart(), u.GetLineEnd(),
            {&x0, &y0, &z0, &x1, &y1, &z1});
}

// Recomputes one row of the two profiles against a segment chosen by the caller. It matters at a
// vertex, where two segments meet and the same displacement splits differently for each. The
// position tables must come from the same stage and stretch as the profiles, since one row number
// is used in all six. An unsuitable segment or row changes nothing.
void GroundelData::ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline(
    int utility, CTableD& parallel, CTableD& perpendicular, int point, int segment, const CTableD& x0,
    const CTableD& y0, const CTableD& x1, const CTableD& y1) const
{
    const Tarvex::Data::CPolylinePlus* polyline = SpecificUtilityPolyline(GetSpecificUtility(utility));
    if (polyline == nullptr || segment < 1 || segment > polyline->NumSegments())
    {
        return;
    }
    // Negative numbers count back from the end: with 5 rows, -1 is row 4. One that reaches back
    // past the first row stays negative and is turned away by the test below.
    const int p = point < 0 ? parallel.NumPoint() + point : point;
    const auto within = [p](const CTableD& t) { return p >= 0 && p < t.NumPoint(); };
    if (!within(parallel) || !within(perpendicular) || !within(x0) || !within(y0) || !within(x1) ||
        !within(y1))
    {
        return;
    }
    // The displacement is recovered as displaced minus initial position, so no stored results need
    // to be read again.
    const double dx = x1.GetY(p) - x0.GetY(p);
    const double dy = y1.GetY(p) - y0.GetY(p);
    const Vec3<double> d = polyline->Point(segment) - polyline->Point(segment - 1);
    // Only the value is replaced; the row keeps its distance.
    parallel.Point(p).y = Parallel(d.x, d.y, dx, dy);
    perpendicular.Point(p).y = Perpendicular(d.x, d.y, dx, dy);
}

// Finds the vertical displacement of largest magnitude, returning its distance in x and its signed
// value in y. False means an empty profile and leaves max alone; a stretch the results do not
// cover raises CRange before that test is reached.
bool GroundelData::GetMaxVerticalDisplacementsWRTSpecificUtility(int stage, int utility,
                                                                 Vec2<double>& max) const
{
    CTableD profile;
    GetVerticalDisplacementsWRTSpecificUtility(stage, utility, profile);
    if (profile.NumPoint() == 0)
    {
        return false;
    }
    // Starting from the first row rather than (0, 0) gives a profile of zeros a real location,
    // that of its first point. The strict comparison below keeps the earliest of equal magnitudes.
    max = {profile.GetX(0), profile.GetY(0)};
    for (const CTableD::SPoint& p : profile.Points())
    {
        if (std::fabs(p.y) > std::fabs(max.y))
        {
            max = {p.x, p.y};
        }
    }
    return true;
}

bool GroundelData::GetMaxParallelAndPerpendicularDisplacementsWRTUtility(int stage, int utility,
                                                                         double& parallel,
                                                                         double& parallelDistance,
                                                                         double& perpendicular,
                                                                         double& perpendicularDistance) const
{
    // The latest point of equal magnitude wins; with every stage (-1) the largest over the
    // stages that hold results.
    double bestParallel = 0.0;
    double bestPerpendicular = 0.0;
    bool taken = false;
    const auto scan = [&taken](const CTableD& profile, double& best, double& distance)
    {
        for (const CTableD::SPoint& p : profile.Points())
        {
            // Equal magnitudes are accepted, so values 2, -3, 3 at distances 0, 1, 2 end with 3 at
            // distance 2. Since the search starts from 0, even a profile of zeros counts as taken
            // and sets the distance.
            if (std::fabs(p.y) >= std::fabs(best))
            {
                best = p.y;
                distance = p.x;
                taken = true;
            }
        }
    };
    const int first = stage == -1 ? 0 : stage;
    const int end = stage == -1 ? NumAnalysisStageIndices() : stage + 1;
    for (int i = first; i < end; ++i)
    {
        CTableD along, across;
        if (stage == -1)
        {
            // Over all stages, one that does not cover the utility is passed over. Only CRange is
            // caught; other exceptions still reach the caller.
            try
            {
                GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(i, utility, along, across);
            }
            catch (const Tarvex::Util::CRange<double>&)
            {
                continue; // a stage without results over the utility
            }
        }
        else
        {
            // A stage asked for by number is not guarded: if its results do not cover the stretch,
            // the caller gets the CRange.
            GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(i, utility, along, across);
        }
        scan(along, bestParallel, parallelDistance);
        scan(across, bestPerpendicular, perpendicularDistance);
    }
    // The two values are written even when nothing was scanned, and are then 0. The two distances
    // keep what the caller had in them, so the return value has to be checked before they are
    // used.
    parallel = bestParallel;
    perpendicular = bestPerpendicular;
    return taken;
}

// The raw profiles of a transect at one stage: its points placed evenly on the straight line
// from its first to its last result point.
std::vector<GroundelData::SUtilityRawPoint> GroundelData::TransectRawPoints(int stage, int utility,
                                                                            int transect) const
{
    std::vector<SUtilityRawPoint> raw;
    const CUtilityTransect& t = GetGenericUtility(utility).GetTransect(transect);
    const int m = t.NumHorizontalMovementResults(stage);
    if (m == 0)
    {
        return raw;
    }
    // Result points count from 1, so m is the last. Only these two are read for position; those
    // between are placed evenly, so 5 results over 8 m stand at 0, 2, 4, 6 and 8 on plan.
    const Vec3<double> first = t.GetPoint(stage, 1);
    const Vec3<double> along = t.GetPoint(stage, m) - first;
    for (int j = 0; j < m; ++j)
    {
        // A single point stands at the transect's start.
        const double f = m > 1 ? static_cast<double>(j) / (m - 1) : 0.0;
        const Vec3<double> offset = along * f;
        raw.push_back({offset.PlanLength(), first + offset,
                       t.GetHorizontalMovementResult(stage, j + 1).GetDisplacement(), along.x, along.y});
    }
    return raw;
}

// Gives the movements along and across the transect's own line, over its full extent, as nothing
// is cut here. A stage without results therefore leaves both tables empty instead of raising
// CRange, and the searches over all stages need no try block. A single result has no direction, so
// both its components are 0.
void GroundelData::GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(int stage, int utility,
                                                                              int transect, CTableD& parallel,
                                                                              CTableD& perpendicular) const
{
    parallel = CTableD();
    perpendicular = CTableD();
    for (const SUtilityRawPoint& r : TransectRawPoints(stage, utility, transect))
    {
        parallel.AddPoint(r.distance, Parallel(r.dirX, r.dirY, r.displacement.x, r.displacement.y));
        perpendicular.AddPoint(r.distance, Perpendicular(r.dirX, r.dirY, r.displacement.x, r.displacement.y));
    }
}

void GroundelData::GetVerticalDisplacementsWRTUtilityTransect(int stage, int utility, int transect,
                                                              CTableD& table) const
{
    table = CTableD();
    for (const SUtilityRawPoint& r : TransectRawPoints(stage, utility, transect))
    {
        table.AddPoint(r.distance, r.displacement.z);
    }
}

void GroundelData::GetInitialAndDisplPositionsWRTUtilityTransect(int stage, int utility, int transect,
                                                                 CTableD& x0, CTableD& y0, CTableD& z0,
                                                                 CTableD& x1, CTableD& y1, CTableD& z1) const
{
    // The order here must match that of the values array below, since the two are paired by index
    // alone.
    const std::array<CTableD*, 6> out = {&x0, &y0, &z0, &x1, &y1, &z1};
    for (CTableD* t : out)
    {
        *t = CTableD();
    }
    for (const SUtilityRawPoint& r : TransectRawPoints(stage, utility, transect))
    {
        const Vec3<double> moved = r.point + r.displacement;
        const double values[6] = {r.point.x, r.point.y, r.point.z, moved.x, moved.y, moved.z};
        for (std::size_t t = 0; t < 6; ++t)
        {
            out[t]->AddPoint(r.distance, values[t]);
        }
    }
}

// Gives one row per transect, holding the distance along that transect and the signed value of its
// largest vertical displacement. With stage -1 the search covers all stages.
bool GroundelData::GetMaxVerticalDisplacementProfileOfGenericUtility(int stage, int utility,
                                                                     CTableD& table) const
{
    const CGenericUtility& u = GetGenericUtility(utility);
    table.Resize(u.NumTransects());
    const int first = stage == -1 ? 0 : stage;
    const int end = stage == -1 ? NumAnalysisStageIndices() : stage + 1;
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        Vec2<double> best;
        bool any = false;
        for (int i = first; i < end; ++i)
        {
            CTableD profile;
            GetVerticalDisplacementsWRTUtilityTransect(i, utility, t, profile);
            // LargestOf stands on the left of the || on purpose: the other way round, it would no
            // longer be called once one stage had results, and larger movements in later stages
            // would be missed.
            any = LargestOf(profile, best) || any;
        }
        if (!any)
        {
            // Stops at the first transect without results in the stages searched. The table
            // already has its full size by then, so after false the rows from this one on hold no
            // results.
            return false;
        }
        table.SetPoint(t - 1, best.x, best.y);
    }
    return true;
}

void GroundelData::GetMaxParallelAndPerpendicularDisplacementProfileOfGenericUtility(
    int stage, int utility, CTableD& parallel, CTableD& perpendicular) const
{
    const CGenericUtility& u = GetGenericUtility(utility);
    parallel.Resize(u.NumTransects());
    perpendicular.Resize(u.NumTransects());
    const int first = stage == -1 ? 0 : stage;
    const int end = stage == -1 ? NumAnalysisStageIndices() : stage + 1;
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        // Declared outside the stage loop so that the largest movement carries over from stage to
        // stage. The two are searched separately and may come from different stages and different
        // points.
        Vec2<double> bestAlong, bestAcross;
        for (int i = first; i < end; ++i)
        {
            CTableD along, across;
            GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(i, utility, t, along, across);
            // The answer is ignored, unlike in the vertical search: a transect without results
            // keeps the starting value in its row and does not stop the others.
            LargestOf(along, bestAlong);
            LargestOf(across, bestAcross);
        }
        parallel.SetPoint(t - 1, bestAlong.x, bestAlong.y);
        perpendicular.SetPoint(t - 1, bestAcross.x, bestAcross.y);
    }
}
