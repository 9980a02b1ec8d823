#pragma once

#include <array>
#include <vector>

namespace Tarvex::Util
{

// Delaunay triangulation of points in the plane. Input that spans no area (fewer than three
// distinct points, or all on one line) gives no triangles; repeated points count once. The
// tie-break between co-circular points is the triangulator's.
class CDelaunay
{
public:
    struct SPoint
    {
        double x;
        double y;
    };

    struct STriangle
    {
        std::array<int, 3> index;    // positions in the input (the first of repeated points)
        std::array<SPoint, 3> vertex; // anticlockwise
    };

    static std::vector<STriangle> Triangulate(const std::vector<SPoint>& points);

    // The same for any point type with public x and y members (Vec2<double>, Vec3<double>),
    // returning the triangles by their vertex coordinates.
    template <class V>
    static std::vector<std::array<V, 3>> TriangulatePoints(const std::vector<V>& points)
    {
        std::vector<SPoint> in;
        in.reserve(points.size());
        for (const V& p : points)
        {
            in.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        }
        std::vector<std::array<V, 3>> out;
        for (const STriangle& t : Triangulate(in))
        {
            std::array<V, 3> tri{};
            for (std::size_t k = 0; k < 3; ++k)
            {
                tri[k] = points[static_cast<std::size_t>(t.index[k])];
            }
            out.push_back(tri);
        }
        return out;
    }
};

} // namespace Tarvex::Util
