/*
 * Works out how many transects fit along a polyline, where each one crosses it and where its
 * points lie, and checks the input that describes them. A caller multiplies a station's across
 * vector by a point offset and adds the station point to get a position in plan. The functions
 * keep no state. The layout check reports through a callback, which also decides whether later
 * checks run.
 */
#include "groundelcal/model/TransectLayout.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace GroundelModel
{

int TransectCount(double polylineLength, double interval)
{
    // The negated comparisons also turn away NaN, which a plain interval <= 0.0 would let through.
    if (!(interval > 0.0) || !(polylineLength >= 0.0))
    {
        return 0;
    }
    const double ratio = polylineLength / interval;
    // The margin of 2 keeps the floor plus 1 within int.
    if (!std::isfinite(ratio) || ratio > std::numeric_limits<int>::max() - 2.0)
    {
        return 0;
    }
    // The 1e-9 makes up for rounding in the division: 0.3 / 0.1 comes out just below 3, yet gives
    // 3 + 1 = 4 stations, at 0, 0.1, 0.2 and 0.3.
    return static_cast<int>(std::floor(ratio + 1e-9)) + 1;
}

std::uint64_t TransectsNeeded(double polylineLength, double interval)
{
    if (!(interval > 0.0) || !(polylineLength >= 0.0))
    {
        return 0;
    }
    const double ratio = polylineLength / interval;
    // 2^64 and beyond (or no finite ratio at all) do not fit.
    if (!(ratio < 18446744073709551616.0 - 2.0))
    {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(std::floor(ratio + 1e-9)) + 1;
}

bool TransectStationAt(const Tarvex::Data::CPolyline& polyline, double chainage, TransectStation& station)
{
    if (polyline.NumPoint() < 2)
    {
        return false;
    }
    Vec3<double> q;
    const int h = polyline.PointAt(std::min(chainage, polyline.Len(false)), q);
    if (h < 0)
    {
        return false;
    }
    // The reference vertex lies behind the station, or ahead of it (direction reversed) at the
    // polyline's first vertex.
    Vec3<double> v = polyline.Point(h);
    double sense = 1.0;
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.001; };
    if (near(q.x, v.x) && near(q.y, v.y) && near(q.z, v.z))
    {
        // Vertex 0 has nothing behind it, so the next vertex gives the direction and sense turns
        // the result round.
        if (h == 0)
        {
            v = polyline.Point(1);
            sense = -1.0;
        }
        else
        {
            v = polyline.Point(h - 1);
        }
    }
    const Vec3<double> d = v - q;
    // With travel along +x and the vertex behind, d is (-1, 0) and the normal (0, -1), the
    // right-hand side. At the first vertex d is (1, 0), the normal (0, 1), and sense -1 turns it
    // to (0, -1) as well.
    const Vec3<double> normal(-d.y, d.x, 0.0);
    const double length = normal.Length();
    station.point = q;
    station.across =
        length < std::numeric_limits<double>::epsilon() ? Vec3<double>() : normal * (sense / length);
    return true;
}

double TransectPointOffset(double length, int points, int j)
{
    if (points <= 1)
    {
        return 0.0;
    }
    // There is one gap fewer than points: length 10 with 5 points gives 5, 2.5, 0, -2.5 and -5.
    return length / 2.0 - j * (length / (points - 1));
}

bool CheckTransectLayout(const Tarvex::Data::SinkelGroundelData& model, int polyline, double interval,
                         double length, int points, const char* kind, int number,
                         const char* undefinedPolyline, const std::function<bool(std::string)>& fail)
{
    // Must come first, because the checks below fetch the polyline by this number.
    if (polyline < 1 || polyline > model.NumPolylines())
    {
        fail(fmt::sprintf(undefinedPolyline, kind, number, polyline));
        return false;
    }
    bool ok = true;
    // Whether to go on.
    const auto check = [&](bool failed, const std::string& message)
    {
        if (!failed)
        {
            return true;
        }
        ok = false;
        return fail(message);
    };
    // The && chain stops at the first check whose callback answers false; ok remembers a failure
    // even when the callback lets the chain run to its end.
    const bool goOn =
        check(model.GetPolyline(polyline).NumPoint() < 2,
              fmt::sprintf("%s %i refers to Polyline %i.  This polyline is incomplete.", kind, number,
                           polyline)) &&
        check(interval < 0.0, fmt::sprintf("Transect interval of %s %i is negative", kind, number)) &&
        check(length < 0.0, fmt::sprintf("Transect length of %s %i is negative.", kind, number)) &&
        check(points < 0,
              fmt::sprintf("Negative number of displacement points is specified for transects of %s %i", kind,
                           number)) &&
        check(std::fabs(interval) < 0.001,
              fmt::sprintf("%s input for %s %i is zero.", "Transect Interval", kind, number)) &&
        check(std::fabs(length) < 0.001,
              fmt::sprintf("%s input for %s %i is zero.", "Transect Length", kind, number)) &&
        // A transect of one point passes: the analysis lays it and says that no segment of it
        // could be assessed.
        check(points == 0,
              fmt::sprintf("The number of displacement points specified is zero for transects of %s %i.",
                           kind, number));
    return goOn && ok;
}

} // namespace GroundelModel
