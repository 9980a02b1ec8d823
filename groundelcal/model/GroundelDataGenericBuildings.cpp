// The transects of generic buildings: laying them across their polylines, their geometry, the
// tables of displacements along them, and the clearing and separating of their damage results.
#include "groundelcal/model/GroundelData.h"

#include "tvdata/geometry/Axis.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <cmath>

using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// Vertex and station within this distance (each coordinate) count as one point.
constexpr double kSameVertex = 0.001;
constexpr double kTinyLength = 2.220446049250313e-16;

// The horizontal unit vector across the polyline at station P on the segment that starts at
// vertex v: to the right of the direction of increasing chainage. (0, 0, 0) where no
// direction can be formed.
Vec3<double> TransectDirection(const Tarvex::Data::CPolyline& polyline, const Vec3<double>& P, int v)
{
    int q = v;
    bool reverse = false;
    const Vec3<double>& V = polyline.Point(v);
    if (std::fabs(P.x - V.x) < kSameVertex && std::fabs(P.y - V.y) < kSameVertex && std::fabs(P.z - V.z) < kSameVertex)
    {
        reverse = v == 0;
        q = v == 0 ? 1 : v - 1;
    }
    if (q >= polyline.NumPoint())
        return {0.0, 0.0, 0.0};
    const Vec3<double> w = polyline.Point(q) - P;
    const double length = std::hypot(w.x, w.y);
    if (length < kTinyLength)
        return {0.0, 0.0, 0.0};
    Vec3<double> u(-w.y / length, w.x / length, 0.0);
    if (reverse)
        u = Vec3<double>(-u.x, -u.y, 0.0);
    return u;
}

// How many stations the chainages 0, d, 2d, ... can give: ceil(L / d) + 1, or 0 when that is
// not a positive integer (an interval of 0 or a ratio too large to count).
int StationLimit(double L, double d)
{
    const double count = std::ceil(L / d) + 1.0;
    if (!(count >= 1.0) || count > static_cast<double>(INT_MAX))
        return 0;
    return static_cast<int>(count);
}

// The stations that laying out produces: o = 0, 1, ... while the chainage o * d lies on the
// polyline. `visit` (o, station, vertex) is called for each; returns their number.
template <class Visit>
int ForEachStation(const Tarvex::Data::CPolyline& polyline, double d, Visit&& visit)
{
    const int limit = StationLimit(polyline.Len(false), d);
    int made = 0;
    for (int o = 0; o < limit; ++o)
    {
        Vec3<double> P;
        const int v = polyline.PointAt(o * d, P);
        if (v < 0)
            break; // chainages only grow: every later one lies beyond the end as well
        visit(o, P, v);
        ++made;
    }
    return made;
}

double PlanDistance(const Vec3<double>& a, const Vec3<double>& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The table of rows collected along a transect, sampled as the damage assessment reads it:
// 0, every collected abscissa short of the length, and the length.
void SampleAlong(const CTableD& collected, double length, CTableD& table)
{
    table.Empty();
    table.AddPoint(0.0, collected.Interpolate(0.0));
    for (int i = 0; i < collected.NumPoint(); ++i)
    {
        const double x = collected.GetX(i);
        if (!(x < length))
            break;
        if (x > 0.0)
            table.AddPoint(x, collected.Interpolate(x));
    }
    const double lastX = collected.NumPoint() > 0 ? collected.GetX(collected.NumPoint() - 1) : length;
    table.AddPoint(length, collected.Interpolate(std::min(length, lastX)));
}

} // namespace

int GroundelData::BuildingHighestPolyline() const
{
    int highest = NumPolylines();
    for (const CGenericBuilding& building : GetGenericBuildings())
        highest = std::max(highest, building.GetPolyline());
    return highest;
}

void GroundelData::PopulateGenericBuildingTransectsAndTheirPoints(int b)
{
    CGenericBuilding& building = GetGenericBuilding(b);
    building.DeleteTransects();
    const int polylineNumber = building.GetPolyline();
    if (polylineNumber < 1 || polylineNumber > NumPolylines())
        return;
    const Tarvex::Data::CPolyline& polyline = GetPolyline(polylineNumber);

    const double W = building.GetLength();
    const int m = building.GetDispPoints();
    // One point sits on the polyline itself (a spacing W / 0 would put it nowhere).
    const double s = m > 1 ? W / (m - 1) : 0.0;
    const double half = m > 1 ? W / 2.0 : 0.0;
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    const int k = properties.NumberOfVerticalOffsets();
    const int N = NumStages(true, false);

    ForEachStation(polyline, building.GetInterval(), [&](int, const Vec3<double>& P, int v) {
        CBuildingTransect transect;
        transect.SetPolylineIntersection(P);
        const Vec3<double> u = TransectDirection(polyline, P, v);
        std::vector<Vec3<double>> points;
        points.reserve(static_cast<std::size_t>(std::max(m, 0)));
        for (int j = 0; j < m; ++j)
            points.push_back(P + u * (half - j * s));
        for (int stage = 0; stage < N; ++stage)
        {
            for (const Vec3<double>& point : points)
                transect.AddResult(stage, GeoDispResult(point.x, point.y, point.z));
        }
        transect.ResizeVerticalMovementResults(N, k, m);
        for (int j = 0; j < k; ++j)
        {
            const double offset = properties.GetVerticalOffset(j + 1);
            for (int stage = 0; stage < N; ++stage)
            {
                for (int p = 1; p <= m; ++p)
                {
                    const Vec3<double>& point = points[static_cast<std::size_t>(p - 1)];
                    transect.GetVerticalMovementResult(stage, j, p).SetPoint(point.x, point.y, point.z + offset);
                }
            }
        }
        building.AddTransect(transect);
    });
}

int GroundelData::NumGenericBuildingTransects(int b) const
{
    int count = 0;
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        if (b != -1 && b != i)
            continue;
        const CGenericBuilding& building = GetGenericBuilding(i);
        if (building.GetPolyline() < 1 || building.GetPolyline() > NumPolylines())
            continue;
        count += ForEachStation(GetPolyline(building.GetPolyline()), building.GetInterval(),
                                [](int, const Vec3<double>&, int) {});
    }
    return count;
}

bool GroundelData::GetGenericBuildingTransectStartAndEnd(int b, int t, Vec3<double>& start, Vec3<double>& end) const
{
    if (b < 1 || b > NumGenericBuildings())
        return false;
    const CGenericBuilding& building = GetGenericBuilding(b);
    if (building.GetPolyline() < 1 || building.GetPolyline() > NumPolylines())
        return false;
    // Only a transect that laying out makes has ends: the station must lie on the polyline.
    const Tarvex::Data::CPolyline& polyline = GetPolyline(building.GetPolyline());
    const double d = building.GetInterval();
    if (t < 1 || t > StationLimit(polyline.Len(false), d))
        return false;
    Vec3<double> P;
    const int v = polyline.PointAt((t - 1) * d, P);
    if (v < 0)
        return false;
    const Vec3<double> u = TransectDirection(polyline, P, v);
    const int m = building.GetDispPoints();
    const double W = building.GetLength();
    const double half = m > 1 ? W / 2.0 : 0.0;
    const double s = m > 1 ? W / (m - 1) : 0.0;
    start = P + u * half;
    end = P + u * (half - (m > 1 ? m - 1 : 0) * s);
    return true;
}

void GroundelData::GetVerticalDisplacementsWRTTransect(int stage, int b, int t, int offset, CTableD& table) const
{
    const CBuildingTransect& transect = GetGenericBuilding(b).GetTransect(t);
    const int points = transect.NumberOfPoints(stage);
    const double span = points > 1 ? PlanDistance(transect.GetPoint(stage, 1), transect.GetPoint(stage, points)) : 0.0;
    CTableD collected;
    const int rows = transect.NumVerticalMovementResults(stage, offset);
    for (int i = 0; i < rows; ++i)
    {
        const double x = points > 1 ? span * i / (points - 1) : 0.0;
        collected.AddPoint(x, transect.GetVerticalMovementResult(stage, offset, i + 1).GetZdisplacement());
    }
    SampleAlong(collected, transect.GetLength(stage), table);
}

void GroundelData::GetHorizontalDisplacementsWRTTransect(int stage, int b, int t, CTableD& table,
                                                         std::string* message) const
{
    const CBuildingTransect& transect = GetGenericBuilding(b).GetTransect(t);
    const int points = transect.NumberOfPoints(stage);
    CTableD collected;
    if (points > 0)
    {
        const Vec3<double> F = transect.GetPoint(stage, 1);
        const Vec3<double> G = transect.GetPoint(stage, points);
        const double span = PlanDistance(F, G);
        for (int i = 0; i < points; ++i)
        {
            const GeoDispResult& r = transect.GetHorizontalMovementResult(stage, i + 1);
            const double along =
                span > 0.0 ? (r.GetXdisplacement() * (G.x - F.x) + r.GetYdisplacement() * (G.y - F.y)) / span : 0.0;
            collected.AddPoint(points > 1 ? span * i / (points - 1) : 0.0, along);
        }
    }
    else if (message)
    {
        // The caller may be a worker thread: the text goes back, nothing is shown from here.
        *message = fmt::sprintf("cSplieHDispTemp.NumPoint() == 0 for Stage %i, Specific Building %i, Transect %i",
                                stage, b, t);
    }
    SampleAlong(collected, transect.GetLength(stage), table);
}

void GroundelData::DeleteGenericBDResults(int stage, bool combined)
{
    for (CGenericBuilding& building : GetGenericBuildings())
    {
        for (int t = 1; t <= building.NumTransects(); ++t)
            building.GetTransect(t).DeleteBuildingDamageResults(stage, combined);
    }
}

void GroundelData::DeleteGenericBDResults(int stage)
{
    DeleteGenericBDResults(stage, true);
    DeleteGenericBDResults(stage, false);
}

bool GroundelData::CombinedSegmentsExist_GenericBuilding(int stage, int b, int t, int offset) const
{
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        if ((b == -1 || b == i) && GetGenericBuilding(i).CombinedSegmentsExist(stage, t, offset))
            return true;
    }
    return false;
}

void GroundelData::CombinedSegmentsSeparate_GenericBuilding(int stage, int b, int t, int offset)
{
    const int stages = NumStages(true, false);
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        if (b != -1 && b != i)
            continue;
        CGenericBuilding& building = GetGenericBuilding(i);
        const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
        for (int j = 1; j <= building.NumTransects(); ++j)
        {
            if (t != -1 && t != j)
                continue;
            CBuildingTransect& transect = building.GetTransect(j);
            for (int s = 0; s < stages; ++s)
            {
                if (stage != -1 && stage != s)
                    continue;
                for (int o = 0; o < offsets; ++o)
                {
                    if (offset != -1 && offset != o)
                        continue;
                    for (int lh = 0; lh < building.NumLOverH(); ++lh)
                    {
                        const int n = transect.NumBuildingDamageResults(s, false, o, lh);
                        for (int segment = 1; segment <= n; ++segment)
                            transect.GetBuildingDamageResult(s, false, o, lh, segment).SetStartOfCombinedSegment(true);
                    }
                }
            }
        }
    }
}

bool GroundelData::GenericBuildingCrossesExcavation(int stage, int b, std::vector<std::string>& texts) const
{
    if (b < 1 || b > NumGenericBuildings())
        return false;
    const CGenericBuilding& building = GetGenericBuilding(b);
    if (building.GetPolyline() > NumPolylines())
        return false;
    bool found = false;
    for (int t = 1; t <= building.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = building.GetTransect(t);
        for (int p = 1; p <= transect.NumberOfPoints(stage); ++p)
        {
            if (IsPointInAnyExcavation(transect.GetPoint(stage, p), stage))
            {
                texts.push_back(fmt::sprintf("Transect %i of Generic Building %i crosses at least one excavation in "
                                             "Stage %i. Its building damage results in that area should be treated "
                                             "with caution.",
                                             t, b, stage));
                found = true;
                break;
            }
        }
    }
    return found;
}

bool GroundelData::MoveBy(CBuildingTransect& transect, int stage, const Vec3<double>& d) const
{
    if (transect.NumberOfPoints(stage) == 0)
        return false;
    const int stages = std::max(NumStages(true, false), stage + 1);
    for (int s = 0; s < stages; ++s)
    {
        for (int p = 1; p <= transect.NumberOfPoints(s); ++p)
            transect.MoveBy(s, p, d);
    }
    return true;
}

Vec3<double> GroundelData::GetGridSnapPoint(const Vec3<double>& point, const Tarvex::Data::CUnit& unit) const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Vec3<double> snapped(nan, nan, nan);
    const Tarvex::Data::CAxisTrans axes(m_Grids.ConsGridAxis());
    const Vec3<double> user = axes.Global2User(point);
    const auto& spacing = m_Grids.ConsGridLayout(unit).Spacing();
    // Nearest multiple, a tie going up; a spacing of 0 leaves the coordinate as it is.
    auto snap = [](double value, double step) {
        return step > 0.0 && std::isfinite(step) ? std::floor(value / step + 0.5) * step : value;
    };
    snapped.x = snap(user.x, static_cast<double>(spacing.x));
    snapped.y = snap(user.y, static_cast<double>(spacing.y));
    snapped.z = point.z;
    return snapped;
}
