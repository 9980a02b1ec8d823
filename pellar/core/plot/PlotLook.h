#pragma once

// The plot's look that a view's display template records and its Reset Defaults puts back:
// the scale modes, the grid, the world range and the zoom steps, as one value.

#include <deque>

namespace Tarvex::Plot
{

struct SPlotLook
{
    bool niceScale = false;
    bool zoomed = false;
    bool fixedScale = false;
    bool grid = true;
    // Logical units (0.1 mm) per plot unit across, and the world range the paint lays out.
    double xScale = 0, xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double fixedXScale = 100.0;
    // Set when the plot must scroll back to its origin on the next paint.
    bool resetScroll = true;
    // The ranges before each zoom step, four values a step.
    std::deque<double> zoomHistory;
};

} // namespace Tarvex::Plot
