#pragma once

// The default contouring of the displacement grids as the OpenGL views number result types
// (1 resultant, 2 horizontal, 3 x, 4 y, 5 z), which is not the data library's numbering: asking
// the model's own defaults with a view's type contours another quantity, or none at all.

#include <functional>
#include <map>

namespace Tarvex::Data
{
class SinkelGroundelData;
}

namespace Vistane
{

// Smallest and largest value of a result type (views' numbering) over the grids marked shown
// (1-based grid number to shown) across every result stage, so that the bands keep their
// colours from stage to stage, and an interval of 1, 2 or 5 times a power of ten giving at most
// ten bands; all SI. False, with all three 0, when no shown grid holds a finite value.
bool DefaultViewContouring(const Tarvex::Data::SinkelGroundelData& model, const std::map<int, bool>& shown,
                           int resultType, double& minimum, double& maximum, double& interval);
// The same from each shown grid's own range over every stage (false when it holds no finite
// value), for a caller that keeps those ranges: a million-point grid takes a good part of a
// frame to read.
bool DefaultViewContouring(const std::map<int, bool>& shown,
                           const std::function<bool(int grid, double& lo, double& hi)>& gridRange,
                           double& minimum, double& maximum, double& interval);

// The round interval of a range: the first of 1, 2, 5 and 10 times a power of ten that
// splits it into at most ten bands; 0 for an empty or non-finite range.
double RoundContourInterval(double range);

} // namespace Vistane
