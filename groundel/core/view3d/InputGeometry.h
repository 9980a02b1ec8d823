#pragma once

// Pointer input on the construction plane, without a window: a client pixel's ray to a model
// point, the 0.1 step of entered coordinates, the line and polyline hit tests of entry mode,
// the vertex under the pointer and the shapes of the rubber bands.

#include "groundel/core/view3d/Picking.h"
#include "tvdata/geometry/Axis.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::View3D
{

// v to a multiple of the single-precision 0.1 (0.100000001490116), halves away from zero.
double RoundToInputStep(double v);

// The point where the ray from `nearPoint` through `farPoint` (model units, axis scale undone)
// meets the construction plane of `axis`, each coordinate on the input step; nothing when the
// ray runs along the plane or either point is not finite.
std::optional<Vec3<double>> ClientToConstructionPlane(const Vec3<double>& nearPoint, const Vec3<double>& farPoint,
                                                      const Tarvex::Data::CAxis& axis);

// The first displacement line shown (lowest number) within 6 pixels of the cursor; 0 for none.
int HitDisplacementLine(const SClientPoint& cursor, const ScreenGeometryCache& cache,
                        const IDisplacementDisplay& display);
// The shown polylines near the cursor: the highest-numbered one hit; 0 for none. `shown(n)`
// tells whether polyline n is shown.
template <typename Shown>
int HitPolyline(const SClientPoint& cursor, const ScreenGeometryCache& cache, Shown shown);
bool PolylineSegmentNear(const SClientPoint& cursor, const SScreenPoint& c, const SScreenPoint& d);

// The first of the projected vertices within 3 pixels of `cursor` in x and in y; -1 for none.
int FindInputVertex(const std::vector<SClientPoint>& vertices, const SClientPoint& cursor);

// The offset of the two edges of a dotted line band from its centre line (GL y upwards).
SClientPoint LineRubberBandOffset(double dx, double dy);

// The square around the circle with centre a through rim point b, at the level of a: the
// corners whose inscribed ellipse the circle band draws. Nothing for a circle of radius 0.
std::optional<std::array<Vec3<double>, 4>> CircleBandSquare(const Vec3<double>& a, const Vec3<double>& b);
// The tool tip beside the circle band: the plan radius from centre a to rim point b in the
// length unit (`conversion` from metres, `label` its name), six decimals.
std::string CircleRadiusTip(const Vec3<double>& a, const Vec3<double>& b, double conversion, const std::string& label);

template <typename Shown>
int HitPolyline(const SClientPoint& cursor, const ScreenGeometryCache& cache, Shown shown)
{
    int hit = 0;
    for (int n = 1; n < static_cast<int>(cache.polylines.size()); ++n)
    {
        const auto& points = cache.polylines[static_cast<std::size_t>(n)];
        if (!shown(n) || points.size() < 2)
        {
            continue;
        }
        for (std::size_t j = 0; j + 1 < points.size(); ++j)
        {
            if (PolylineSegmentNear(cursor, points[j], points[j + 1]))
            {
                hit = n;
                break;
            }
        }
    }
    return hit;
}

} // namespace Groundel::View3D
