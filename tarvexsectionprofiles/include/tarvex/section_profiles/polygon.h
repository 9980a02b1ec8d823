#pragma once

#include <Eigen/Core>

#include <vector>

namespace tarvex::section_profiles
{

// x, y
using Point = Eigen::Matrix<double, 2, 1, 0, 2, 1>;
// Vertices in order, open: the first vertex is not repeated at the end.
using Polygon = std::vector<Point>;
// The outer boundary first, then the holes.
using Section = std::vector<Polygon>;

// Drops vertices within 0.001 (input units) of the previous kept vertex and vertices where
// the boundary turns by no more than 0.001 degree. Fewer than 3 input vertices give an empty
// polygon; the result may itself have fewer than 3 vertices.
Polygon SimplifyPolygon(const Polygon& polygon);

} // namespace tarvex::section_profiles
