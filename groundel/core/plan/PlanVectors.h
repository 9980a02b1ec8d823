#pragma once

// Arrows of horizontal movement and marks of principal strain on the plan, in logical units.

#include "pellar/core/draw/Painter.h"

#include <string>
#include <vector>

namespace Groundel::Plan
{

using Tarvex::Draw::SPoint;

// The three strokes of an arrow from (x0, y0) to the tip (x1, y1): the shaft and two barbs that
// end one eighth of the arrow's length to either side, three quarters along.
struct SArrow
{
    SPoint tail, tip, barb1, barb2;
};
SArrow ArrowStrokes(SPoint tail, SPoint tip);

// The automatic scale: the largest value drawn a tenth of the plot's x range wide. Zero when the
// range is empty (nothing is drawn then).
double AutomaticVectorScale(double largest, double xRangeMin, double xRangeMax);
// The stored scale when usable (positive, finite, at most 1e12), else the automatic one.
double VectorScaleInUse(double stored, double largest, double xRangeMin, double xRangeMax);

// A strain mark: a line through the centre along `angle`, reaching half-length `half` (display
// units) each way; offsets truncated toward zero.
struct SMark
{
    SPoint from, to;
};
SMark StrainMark(SPoint centre, double angle, double half, double xScale, double yScale);

std::string VectorCaption(bool horizontal, int grid, double level, const std::string& lengthLabel, double scale,
                          const std::string& displacementLabel);
std::string VectorUnavailableCaption(bool horizontal, int grid, bool extrudedAlongZ);

// What the vector pass of grid `grid` does before any arrow: the caption that says why the grid
// gives none (not calculated, or extruded along global Z, whatever the result type, settlement
// included), and whether arrows or strain marks are drawn at all (settlement has neither).
struct SVectorPassStart
{
    bool draw = false;
    std::string caption; // empty: the caption is left as it is
};
SVectorPassStart VectorPassStart(bool horizontal, bool strain, int grid, bool calculated, int extrusionDirection);

} // namespace Groundel::Plan
