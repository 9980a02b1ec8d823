#pragma once

// The construction grid as the 3D view draws it in graphical input: a cross at every node (its
// arm along x and its arm along y), and the grid's two axes through the origin of its plane.

#include "tvdata/geometry/Vec.h"

#include <array>
#include <functional>
#include <vector>

namespace Tarvex
{
class CGrids;
namespace Data
{
class CUnit;
}
} // namespace Tarvex

namespace Groundel::View3D
{

// One tick mark as the document computes it: the node, the two ends of its arm along x and
// the two ends of its arm along y, in global coordinates.
using GridTick = std::array<Vec3<double>, 5>;
using GridTickRows = std::vector<std::vector<GridTick>>;

// The global ends of the grid's axes: (XLo, 0), (0, YLo), (XHi, 0), (0, YHi) of the grid.
std::array<Vec3<double>, 4> ConstructionGridAxisEnds(const Tarvex::CGrids& grids, const Tarvex::Data::CUnit& units);

// The grid's line segments, handed to `segment` one by one (a large grid is drawn on every
// frame, so nothing is collected): both arms of every tick, row by row, then the axis x = 0
// from YLo to YHi and the axis y = 0 from XLo to XHi. No ticks, no segments.
void ConstructionGridSegments(const GridTickRows& ticks, const std::array<Vec3<double>, 4>& axisEnds,
                              const std::function<void(const Vec3<double>&, const Vec3<double>&)>& segment);

// The elevation of the construction plane as drawn: the z of the first node, 0 without one.
double ConstructionGridElevation(const GridTickRows& ticks);

} // namespace Groundel::View3D
