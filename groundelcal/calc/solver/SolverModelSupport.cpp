/*
 * Clears a model's results, sizes them anew, lays the points of generic buildings and utilities,
 * and works out which imported sets act at a stage index and where a rail track is assessed. The
 * functions keep no state between calls: what they change is the model or the vector passed in.
 * Helpers decide which records can be sized, and a record that fails is passed over without a
 * message. Sizing does not call the clearing function, so a caller that wants old results gone
 * calls that one first.
 */
#include "groundelcal/calc/solver/SolverModelSupport.h"

#include "groundelcal/model/GroundelData.h"

#include <cmath>
#include <climits>

namespace Tarvex::SolverModelSupport
{

namespace
{

// Compared with each axis separately: a point counts as lying on a vertex when x, y and z each
// differ by less than this.
constexpr double kSameVertex = 0.001;
// Guards the division that turns a horizontal direction into a unit normal.
constexpr double kTinyLength = 2.220446049250313e-16;

bool ValidGenericBuilding(const GroundelData& model, const CGenericBuilding& b)
{
    const int p = b.GetPolyline();
    if (p < 1 || p > model.NumPolylines() || model.GetPolyline(p).NumPoint() < 2)
        return false;
    // Written as !(x >= limit) so that a value that is not a number is rejected too; x < limit
    // would let it through.
    if (!(b.GetInterval() >= 0.001) || !(b.GetLength() >= 0.001) || b.GetDispPoints() <= 0)
        return false;
    if (b.IsAnyLOverHZero() || b.IsAnyLOverHNegative() || b.NumLOverH() == 0)
        return false;
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    return properties.GetEndVDispSensitivity() >= 0.0 && properties.NumberOfVerticalOffsets() > 0;
}

// The building must lie on a calculated line, since only those lines get results here. Its start
// and end must both be within the line and in ascending order: on a line of length 50, 10 to 40
// passes, while 40 to 10 and 10 to 10 fail.
bool SizableSpecificBuilding(const GroundelData& model, const CSpecificBuilding& b)
{
    const int line = b.GetLine();
    if (line < 1 || line > model.NumDisplacementLines() || !model.GetDisplacementLine(line).GetCalculate())
        return false;
    const double L = model.GetDisplacementLine(line).GetLength(true);
    const double s = b.GetLineStart();
    const double e = b.GetLineEnd();
    return s >= 0.0 && s <= L && e >= 0.0 && e <= L && s != e && s <= e && b.GetHeight() >= 0.0 &&
           b.GetBuildingDamageProperties().NumberOfVerticalOffsets() > 0;
}

// The displacement item a specific utility lies on, when it exists and is calculated.
const Data::CDisplacementData* UtilityItem(const GroundelData& model, const CSpecificUtility& u)
{
    // Any type other than DISPLACEMENT_LINE is looked up as a polyline.
    if (u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE)
    {
        const int n = u.GetDisplacementLine();
        if (n < 1 || n > model.NumDisplacementLines())
            return nullptr;
        const Data::CDisplacementData& item = model.GetDisplacementLine(n);
        return item.GetCalculate() ? &item : nullptr;
    }
    const int n = u.GetDisplacementPolyline();
    if (n < 1 || n > model.NumDisplacementPolylines())
        return nullptr;
    const Data::CDisplacementData& item = model.GetDisplacementPolyline(n);
    return item.GetCalculate() ? &item : nullptr;
}

void PopulateGenericUtility(GroundelData& model, CGenericUtility& utility)
{
    // Old transects go before the polyline is tested, so a utility whose polyline does not exist
    // ends with none rather than with stale ones.
    utility.DeleteTransects();
    const int p = utility.GetPolyline();
    if (p < 1 || p > model.NumPolylines())
        return;
    const Data::CPolyline& polyline = model.GetPolyline(p);
    const double I = utility.GetInterval();
    // One transect at each interval plus one at the start. Length 25 with interval 10 gives
    // ceil(2.5) + 1 = 4, at 0, 10, 20 and 30; the last lies past the end and relies on the
    // negative return of PointAt to stop the loop.
    const double count = std::ceil(polyline.Len(false) / I) + 1.0;
    // Also catches an interval of zero, which makes the count infinite or not a number, before the
    // cast to int.
    if (!(count >= 1.0) || count > static_cast<double>(INT_MAX))
        return;
    const int N = utility.GetDispPoints();
    const double L = utility.GetLength();
    // N points span L with N - 1 gaps; a single point has no gap to divide by and sits on the
    // polyline itself.
    const double s = N > 1 ? L / (N - 1) : 0.0;
    const double half = N > 1 ? L / 2.0 : 0.0;
    const int stages = model.NumStages(true, false);
    for (int i = 0; i < static_cast<int>(count); ++i)
    {
        Vec3<double> Q;
        const int h = polyline.PointAt(i * I, Q);
        if (h < 0)
            break;
        CUtilityTransect transect;
        transect.SetPolylineIntersection(Q);
        int v = h;
        bool reverse = false;
        const Vec3<double>& V = polyline.Point(h);
        // On a vertex the direction to that same vertex has no length, so a neighbour is used
        // instead. Vertex 0 has none before it and looks forward to vertex 1; reversing the normal
        // then keeps it on the side that looking back gives. For a polyline along +x, both ways
        // yield (0, -1).
        if (std::fabs(Q.x - V.x) < kSameVertex && std::fabs(Q.y - V.y) < kSameVertex &&
            std::fabs(Q.z - V.z) < kSameVertex)
        {
            reverse = h == 0;
            v = h == 0 ? 1 : h - 1;
        }
        // Stays zero when there is no usable direction, such as a vertical segment; all N points
        // then coincide with Q.
        Vec3<double> n(0.0, 0.0, 0.0);
        if (v < polyline.NumPoint())
        {
            const Vec3<double> w = polyline.Point(v) - Q;
            const double length = std::hypot(w.x, w.y);
            if (length >= kTinyLength)
                n = Vec3<double>(-w.y / length, w.x / length, 0.0) * (reverse ? -1.0 : 1.0);
        }
        // Each stage index gets the same positions in the same order, so point k of a transect is
        // the same place at every stage.
        for (int stage = 0; stage < stages; ++stage)
        {
            for (int k = 0; k < N; ++k)
            {
                // Runs from +half to -half across the polyline: L = 10 and N = 5 give offsets 5,
                // 2.5, 0, -2.5 and -5. The normal is horizontal, so the height stays that of Q.
                const Vec3<double> point = Q + n * (half - k * s);
                transect.AddResult(stage, Data::GeoDispResult(point.x, point.y, point.z));
            }
        }
        utility.AddTransect(transect);
    }
}

} // namespace

void DeleteAllResults(GroundelData& model)
{
    model.DeleteResults();
    for (CSpecificBuilding& b : model.GetSpecificBuildings())
        b.DeleteResults(-1);
    model.DeleteGenericBDResults(-1);
    for (CGenericBuilding& b : model.GetGenericBuildings())
    {
        // Generic buildings and utilities hold results in their transects, which are counted from
        // 1.
        for (int t = 1; t <= b.NumTransects(); ++t)
            b.GetTransect(t).RemoveResults();
    }
    for (CSpecificUtility& u : model.GetSpecificUtilities())
    {
        u.ClearMovementResults(-1);
        u.DeleteResults(-1);
    }
    for (CGenericUtility& u : model.GetGenericUtilities())
    {
        for (int t = 1; t <= u.NumTransects(); ++t)
            u.GetTransect(t).DeleteResults(-1);
    }
    for (CRailTrack& r : model.GetRailTracks())
        r.DeleteResults(-1);
}

void ResizeResultsAndSetupTransects(GroundelData& model)
{
    // The two counts are not interchangeable: displacement items and generic utility transects are
    // sized by the first, specific buildings, specific utilities and rail tracks by the second.
    const int indices = model.NumStages(true, false);
    const int s = model.NumStages(false, false);
    for (int i = 1; i <= model.NumDisplacementPoints(); ++i)
    {
        if (model.GetDisplacementPoint(i).GetCalculate())
            model.GetDisplacementPoint(i).ResizeResults(indices);
    }
    for (int i = 1; i <= model.NumDisplacementLines(); ++i)
    {
        if (model.GetDisplacementLine(i).GetCalculate())
            model.GetDisplacementLine(i).ResizeResults(indices);
    }
    for (int i = 1; i <= model.NumDisplacementPolylines(); ++i)
    {
        if (model.GetDisplacementPolyline(i).GetCalculate())
            model.GetDisplacementPolyline(i).ResizeResults(indices);
    }
    for (int i = 1; i <= model.NumDisplacementGrids(); ++i)
    {
        if (model.GetDisplacementGrid(i).GetCalculate())
            model.GetDisplacementGrid(i).ResizeResults(indices);
    }
    for (CSpecificBuilding& b : model.GetSpecificBuildings())
    {
        if (!SizableSpecificBuilding(model, b))
            continue;
        // Only valid after the check above, which proves that the line number exists.
        const int m = model.GetDisplacementLine(b.GetLine()).NumDisplacementLocations(true);
        b.ResizeHorizontalMovementResults(s, m);
        b.ResizeVerticalMovementResults(s, m);
    }
    for (int i = 1; i <= model.NumGenericBuildings(); ++i)
    {
        if (ValidGenericBuilding(model, model.GetGenericBuilding(i)))
            model.PopulateGenericBuildingTransectsAndTheirPoints(i);
    }
    for (CSpecificUtility& u : model.GetSpecificUtilities())
    {
        if (const Data::CDisplacementData* item = UtilityItem(model, u))
            u.ResizeHorizontalMovementResults(s, item->NumDisplacementLocations(true));
    }
    for (CGenericUtility& u : model.GetGenericUtilities())
        PopulateGenericUtility(model, u);
    for (CRailTrack& r : model.GetRailTracks())
        r.ResizeResults(s);
}

std::vector<int> ImportedSetsToInclude(const GroundelData& model, int stage)
{
    std::vector<int> sets;
    const int N = model.NumImportedDisplacementsSets();
    const int n = static_cast<int>(model.GetStages().size());
    // Indices 0 and n + 1 take all the sets, whatever the stage records say.
    if (stage == 0 || stage == n + 1)
    {
        for (int i = 1; i <= N; ++i)
            sets.push_back(i);
        return sets;
    }
    // Indices 1 to n are the stages themselves and n + 2 to 2n + 1 run through them again. With n
    // = 3, index 5 reads stage 1 and index 7 stage 3; index 8 maps to 4, is out of range and gives
    // no sets.
    const int s = stage <= n ? stage : stage - n - 1;
    if (s < 1 || s > n)
        return sets;
    const CStage& record = model.GetStages()[static_cast<std::size_t>(s - 1)];
    for (int i = 1; i <= N; ++i)
    {
        if (record.GetImportedDisplacementSets().IsIncluded(i, 0))
            sets.push_back(i);
    }
    return sets;
}

void GetRailTrackResultsPositions(const GroundelData& model, int n, std::vector<CRailTrack::SRailResult>& points)
{
    points.clear();
    if (n < 1 || n > model.NumRailTracks())
        return;
    const CRailTrack& track = model.GetRailTrack(n);
    if (track.GetPolyline() < 1 || track.GetPolyline() > model.NumPolylines() || track.GetCriteria() < 1 ||
        track.GetCriteria() > model.NumRailAcceptanceCriteria())
        return;
    const Data::CPolyline& polyline = model.GetPolyline(track.GetPolyline());
    const CRailAcceptanceCriteria& criteria = model.GetRailAcceptanceCriteria(track.GetCriteria());
    const double w = track.GetWidth() / 2.0;
    const double s = track.GetPolylineStart();
    const double e = track.GetPolylineEnd();
    const double interval = track.GetAssessmentInterval();
    // The cast below drops the fraction, so a last part shorter than the interval gets no point:
    // 25 long at interval 10 gives 3.5, hence points at 0, 10 and 20. A zero interval fails the
    // next test.
    const double count = (e - s) / interval + 1.0;
    if (!(count >= 1.0) || count > static_cast<double>(INT_MAX))
        return;
    auto at = [&](double d, double offset) {
        const Vec3<double> p = polyline.GetPointOffsetFromPolyline(d, offset, 0.002);
        Data::GeoDispResult r;
        r.SetPoint(p);
        return r;
    };
    for (int k = 0; k < static_cast<int>(count); ++k)
    {
        CRailTrack::SRailResult result;
        // Chainage counts from the start of the track, d from the start of the polyline. With s =
        // 100 and interval 5, k = 2 has chainage 10 and d = 110.
        result.m_dChainage = k * interval;
        const double d = s + k * interval;
        if (criteria.IsThresholdUsed(0) || criteria.IsLimitUsed(0))
        {
            result.m_bCantValid = true;
            result.m_CantPoints[0] = at(d, w);
            result.m_CantPoints[1] = at(d, -w);
        }
        // Criteria types 1 and 2 are the twist bases, stored from 0; type 0 was the cant above.
        for (int b = 0; b < 2; ++b)
        {
            if (!criteria.IsThresholdUsed(b + 1) && !criteria.IsLimitUsed(b + 1))
                continue;
            const double f = criteria.GetBase(b + 1) / 2.0;
            // Both ends of the base must lie on the track. With s = 100 and a base of 4, d = 101
            // would need a point at 99, so that twist is not marked valid, though the assessment
            // point is still added.
            if (!(s <= d - f && e >= d + f))
                continue;
            result.m_bTwistValid[b] = true;
            result.m_TwistPoints[b][0][0] = at(d - f, w);
            result.m_TwistPoints[b][0][1] = at(d - f, -w);
            result.m_TwistPoints[b][1][0] = at(d + f, w);
            result.m_TwistPoints[b][1][1] = at(d + f, -w);
        }
        points.push_back(result);
    }
}

} // namespace Tarvex::SolverModelSupport
