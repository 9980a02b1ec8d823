// Queries over the laid transects of generic buildings: their geometry, the tables of
// displacements along them, combined segments, excavations crossed, moving them and grid
// snapping.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/TransectLayout.h"

#include "tvdata/geometry/Axis.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// Level is ignored: (0, 0, 5) to (3, 4, 0) measures 5, so transects are spaced on plan even where
// their ends differ in z.
double PlanDistance(const Vec3<double>& a, const Vec3<double>& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The table of rows collected along a transect, sampled as the damage assessment reads it:
// 0, every collected abscissa short of the length, and the length.
void SampleAlong(const CTableD& collected, double length, CTableD& table)
{
    // The table belongs to the caller and may hold an earlier profile, so it is emptied before the
    // row at 0 goes in. Reading that row through interpolation gives it a value even when the
    // first collected abscissa is not exactly 0.
    table.Empty();
    table.AddPoint(0.0, collected.Interpolate(0.0));
    for (int i = 0; i < collected.NumPoint(); ++i)
    {
        const double x = collected.GetX(i);
        // Collected abscissae ascend, so the first one at or past the length ends the loop. The
        // negated test also stops on a NaN abscissa. With rows at 0, 5 and 10 and a length of 10,
        // only 5 is added here; 0 and 10 come from the lines around the loop.
        if (!(x < length))
            break;
        if (x > 0.0)
            table.AddPoint(x, collected.Interpolate(x));
    }
    // The length may exceed the last collected abscissa, so the value is read no further out than
    // that row. With a last row at 9.9 and a length of 10, the row at 10 carries the value found
    // at 9.9.
    const double lastX = collected.NumPoint() > 0 ? collected.GetX(collected.NumPoint() - 1) : length;
    table.AddPoint(length, collected.Interpolate(std::min(length, lastX)));
}

} // namespace

// Starts from the number of polylines, so the answer is never below it. With 5 polylines and a
// building that refers to number 7 the result is 7, which lets a caller notice references beyond
// the list.
int GroundelData::BuildingHighestPolyline() const
{
    int highest = NumPolylines();
    for (const CGenericBuilding& building : GetGenericBuildings())
        highest = std::max(highest, building.GetPolyline());
    return highest;
}

// Adds up the transects that laying out would give building b, or all buildings when b is -1. It
// works from polyline length and interval, not from transects already stored. A building whose
// polyline number is out of range adds nothing.
int GroundelData::NumGenericBuildingTransects(int b) const
{
    // In 64 bits, held at the largest int: several long polylines do not wrap the sum.
    std::int64_t count = 0;
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        if (b != -1 && b != i)
            continue;
        const CGenericBuilding& building = GetGenericBuilding(i);
        if (building.GetPolyline() < 1 || building.GetPolyline() > NumPolylines())
            continue;
        count += GroundelModel::TransectCount(GetPolyline(building.GetPolyline()).Len(false),
                                              building.GetInterval());
    }
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

// Works out the two ends of transect t of building b from the polyline, without reading stored
// transects. Both numbers count from 1. On false, start and end keep the values they had, because
// they are assigned only after every test has passed.
bool GroundelData::GetGenericBuildingTransectStartAndEnd(int b, int t, Vec3<double>& start,
                                                         Vec3<double>& end) const
{
    if (b < 1 || b > NumGenericBuildings())
        return false;
    const CGenericBuilding& building = GetGenericBuilding(b);
    if (building.GetPolyline() < 1 || building.GetPolyline() > NumPolylines())
        return false;
    // One station per interval begun: where the polyline stops short of the next whole
    // interval, that station is answered at the polyline's end, though laying out makes none.
    const Tarvex::Data::CPolyline& polyline = GetPolyline(building.GetPolyline());
    const double d = building.GetInterval();
    const double L = polyline.Len(false);
    if (t < 1 || GroundelModel::TransectCount(L, d) < 1)
        return false;
    // For a length of 10 and an interval of 4 this is ceil(2.5) + 1 = 4 stations, at 0, 4, 8 and
    // 10. For a length of 8 it is 3, at 0, 4 and 8.
    const double stations = std::ceil(L / d) + 1.0;
    if (t > stations)
        return false;
    const bool last = t == stations;
    GroundelModel::TransectStation station;
    // The last station is asked for at the length itself; (t - 1) * d would overshoot, giving 12
    // for t = 4 in the example of length 10 and interval 4.
    if (!GroundelModel::TransectStationAt(polyline, last ? L : (t - 1) * d, station))
        return false;
    // Taking the final vertex itself keeps rounding in the summed length from shifting the end.
    // The across direction still comes from the station just found.
    if (last)
        station.point = polyline.Point(polyline.NumPoint() - 1);
    const int m = building.GetDispPoints();
    const double W = building.GetLength();
    start = station.point + station.across * GroundelModel::TransectPointOffset(W, m, 0);
    // The index is held at 0 or more, so with one displacement point, or none, start and end
    // coincide.
    end = station.point + station.across * GroundelModel::TransectPointOffset(W, m, std::max(m - 1, 0));
    return true;
}

// Tabulates vertical displacement against plan distance for one stage and vertical offset.
// Distances are not measured point by point: rows are spread evenly over the plan distance between
// the first and last points, so 5 points spanning 8 m stand at 0, 2, 4, 6 and 8. SampleAlong then
// fits the rows to the transect's length.
void GroundelData::GetVerticalDisplacementsWRTTransect(int stage, int b, int t, int offset,
                                                       CTableD& table) const
{
    const CBuildingTransect& transect = GetGenericBuilding(b).GetTransect(t);
    const int points = transect.NumberOfPoints(stage);
    const double span =
        points > 1 ? PlanDistance(transect.GetPoint(stage, 1), transect.GetPoint(stage, points)) : 0.0;
    CTableD collected;
    const int rows = transect.NumVerticalMovementResults(stage, offset);
    for (int i = 0; i < rows; ++i)
    {
        const double x = points > 1 ? span * i / (points - 1) : 0.0;
        collected.AddPoint(x, transect.GetVerticalMovementResult(stage, offset, i + 1).GetZdisplacement());
    }
    SampleAlong(collected, transect.GetLength(stage), table);
}

// Tabulates the plan displacement along the transect, positive from its first point towards its
// last. Only a stage without points writes the message, and only if the caller passed somewhere to
// put it; the table is sampled in either case.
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
            // Dot product with the unit direction from F to G. With G 10 m along x from F, a
            // displacement of (3, 4) counts as 3. Points that coincide on plan give no direction,
            // so the component is 0 rather than a division by zero.
            const double along =
                span > 0.0 ? (r.GetXdisplacement() * (G.x - F.x) + r.GetYdisplacement() * (G.y - F.y)) / span
                           : 0.0;
            collected.AddPoint(points > 1 ? span * i / (points - 1) : 0.0, along);
        }
    }
    else if (message)
    {
        // The caller may be a worker thread: the text goes back, nothing is shown from here.
        *message = fmt::sprintf(
            "cSplieHDispTemp.NumPoint() == 0 for Stage %i, Specific Building %i, Transect %i", stage, b, t);
    }
    SampleAlong(collected, transect.GetLength(stage), table);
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

// Undoes the combining of segments by marking every selected damage segment as the start of its
// own combined segment. For each of stage, b, t and offset, -1 selects all. Buildings, transects
// and segments count from 1, stages and offsets from 0.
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
                            transect.GetBuildingDamageResult(s, false, o, lh, segment)
                                .SetStartOfCombinedSegment(true);
                    }
                }
            }
        }
    }
}

// Appends one warning for each transect of the building that has a point inside an excavation at
// the stage. Texts already in the list are kept, so a caller can gather warnings over several
// buildings or stages in one list.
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
                texts.push_back(
                    fmt::sprintf("Transect %i of Generic Building %i crosses at least one excavation in "
                                 "Stage %i. Its building damage results in that area should be treated "
                                 "with caution.",
                                 t, b, stage));
                found = true;
                // One point is enough to warn about the transect; without the break the same text
                // would be repeated for each further point inside.
                break;
            }
        }
    }
    return found;
}

// The stage only decides whether there is anything to move: without points there, nothing changes
// and the answer is false. Otherwise the points of every stage shift by d, so that the stages stay
// aligned with each other.
bool GroundelData::MoveBy(CBuildingTransect& transect, int stage, const Vec3<double>& d) const
{
    if (transect.NumberOfPoints(stage) == 0)
        return false;
    // Reaches at least as far as the stage just tested, even if its index lies beyond the model's
    // stage count.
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
    // Rounding happens in the grid's own axes, so a rotated or shifted grid snaps to its own
    // lines. The x and y returned are in those axes, while z is that of the given point.
    const Vec3<double> user = axes.Global2User(point);
    const auto& spacing = m_Grids.ConsGridLayout(unit).Spacing();
    // Nearest multiple, a tie going up; a spacing of 0 leaves the coordinate as it is.
    auto snap = [](double value, double step)
    { return step > 0.0 && std::isfinite(step) ? std::floor(value / step + 0.5) * step : value; };
    // With a spacing of 0.5, 1.3 becomes 1.5, the tie 1.25 goes up to 1.5, and -1.25 goes up to
    // -1.0.
    snapped.x = snap(user.x, static_cast<double>(spacing.x));
    snapped.y = snap(user.y, static_cast<double>(spacing.y));
    snapped.z = point.z;
    return snapped;
}
