/*
 * Cleans polygons and measures their area, extent and centroid by walking the vertices as a closed
 * ring. Orientation carries meaning: signed areas let SectionCentroid subtract holes, so
 * boundaries must be oriented before it is called.
 */
#include "polygon_measures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarvex::section_profiles
{

namespace
{

// Smallest turn at which a vertex is kept: 0.001 degree, in radians.
constexpr double min_turn = 1.7453292519943296e-05;
// Squared distance below which a vertex merges with the previous kept one (0.001 units).
constexpr double min_distance_squared = 1e-6;

} // namespace

Polygon SimplifyPolygon(const Polygon& polygon)
{
    Polygon result;
    const std::size_t n = polygon.size();
    if (n < 3)
        return result;
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& p = polygon[i];
        // The first kept vertex is measured against the last input vertex, even if that one is
        // itself dropped later.
        const Point& prev = result.empty() ? polygon[n - 1] : result.back();
        Point b = p - prev;
        if (b.squaredNorm() <= min_distance_squared)
            continue;
        b.normalize();
        // When the next vertex repeats p, d stays zero and acos(0) = pi/2 keeps p; the distance
        // test then drops the repeat.
        Point d = polygon[(i + 1) % n] - p;
        if (d.squaredNorm() > 0)
            d.normalize();
        // A dot product rounded beyond [-1, 1] gives NaN, which fails the test: dropped.
        const double turn = std::acos(b.dot(d));
        if (std::abs(turn) > min_turn)
            result.push_back(p);
    }
    return result;
}

double SignedArea(const Polygon& polygon)
{
    const std::size_t n = polygon.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const Point& prev = polygon[(i + n - 1) % n];
        const Point& p = polygon[i];
        sum += prev.x() * p.y() - p.x() * prev.y();
    }
    return 0.5 * sum;
}

std::array<double, 4> PolygonBoundingBox(const Polygon& polygon)
{
    if (polygon.empty())
        return {0.0, 0.0, 0.0, 0.0};
    std::array<double, 4> box{polygon[0].x(), polygon[0].y(), polygon[0].x(), polygon[0].y()};
    for (const Point& p : polygon)
    {
        box[0] = std::min(box[0], p.x());
        box[1] = std::min(box[1], p.y());
        box[2] = std::max(box[2], p.x());
        box[3] = std::max(box[3], p.y());
    }
    return box;
}

Point PolygonCentroid(const Polygon& polygon)
{
    const std::size_t n = polygon.size();
    if (n == 0)
        return Point::Zero();
    double s = 0.0;
    Point weighted = Point::Zero();
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& prev = polygon[(i + n - 1) % n];
        const Point& p = polygon[i];
        const double c = prev.x() * p.y() - p.x() * prev.y();
        s += c;
        weighted += (p + prev) * c;
    }
    // s is twice the signed area, so 6A becomes 3s, and its sign cancels for either orientation. A
    // counter-clockwise unit square from the origin gives weighted (3, 3) and s = 2, hence (0.5,
    // 0.5).
    if (std::abs(s) > 1e-10)
        return weighted / (3.0 * s);
    Point mean = Point::Zero();
    for (const Point& p : polygon)
        mean += p;
    return mean / static_cast<double>(n);
}

Point SectionCentroid(const Section& boundaries)
{
    double area = 0.0;
    Point moment = Point::Zero();
    for (const Polygon& polygon : boundaries)
    {
        // Clockwise holes give negative a: an outer area of 16 and a hole of 1 leave 15.
        const double a = SignedArea(polygon);
        area += a;
        moment += a * PolygonCentroid(polygon);
    }
    return moment / area;
}

} // namespace tarvex::section_profiles
