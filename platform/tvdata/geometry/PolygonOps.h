#pragma once

// Operations of the plan polygons and axis systems that the graphical views need beside the
// classes' own: containment and crossing of polygons, and where a line meets an axis system's
// plane.

#include "tvdata/geometry/Axis.h"
#include "tvdata/geometry/Polygon.h"

namespace Tarvex::Data
{

// Whether every vertex of `inner` lies inside or on `outer` and no side of `inner` crosses a
// side of `outer`.
bool PolygonInside(const CPolygon& outer, const CPolygon& inner);
// Whether the segment from a to b crosses or touches a side of the polygon.
bool LineIntersect(const CPolygon& polygon, const Vec2<double>& a, const Vec2<double>& b);
// Whether the edge runs through the inside of the polygon for some length: `first` is the
// length inside, `second` the chainage from the edge's start of the middle of the stretch
// from where it first enters to where it last leaves. Both unchanged when false. Throws
// std::invalid_argument for a polygon without area or an edge that is not finite.
bool LineIntersect(const CPolygon& polygon, const CEdge& edge, double& first, double& second);
// Where the line through the global points p0 and p1 meets the plane of the axis system's x and
// y axes raised by `elevation` along its z axis; false when the line runs parallel to it (or has
// no length), with `out` unchanged.
bool IntersectPlane(const CAxis& axis, const Vec3<double>& p0, const Vec3<double>& p1, double elevation,
                    Vec3<double>& out);

} // namespace Tarvex::Data
