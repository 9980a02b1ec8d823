#pragma once

// What the 3D view needs to make a big grid's arrays on a worker: a test of the points it may
// draw that holds its own copy of the excavations, and the progress line of the build.

#include "tvdata/geometry/Vec.h"

#include <functional>
#include <string>

class GroundelData;

namespace Groundel::View3D
{

// Whether a point lies outside every excavation that takes part in `stage`, as
// GroundelData::IsPointInAnyExcavation says; it reads only copies, so a worker may call it
// while the model changes.
std::function<bool(const Vec3<double>&)> OutsideExcavationsRule(const GroundelData& model, int stage);

// The status line while grid `grid` (1-based) is built: the worker's share counts for 90 %,
// handing the arrays to OpenGL (`uploaded`, 0 to 100, -1 before it starts) for the rest.
std::string GridBuildStatus(int grid, int built, int uploaded);
// The status line when grid `grid`'s build failed for `reason`.
std::string GridFailureStatus(int grid, const std::string& reason);

} // namespace Groundel::View3D
