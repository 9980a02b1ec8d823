#pragma once

// The line chart of a surface-only ground-movement curve, without its window: the data points
// as curve 0 and, while the polynomial is valid, 1000 points of the fit as curve 1.

#include "groundelcal/sources/curves/GMCurve.h"
#include "tvdata/graph/GraphData.h"

#include <string>

class GroundelData;

namespace Groundel::Charts
{

inline constexpr const char* kCurveChartTitle = "Ground Movement Curve";
inline constexpr const char* kCurveDataName = "y, z data";
inline constexpr const char* kCurveFitName = "Curve fit";
inline constexpr const char* kCurveLinear = "Linear Interpolation";
inline constexpr const char* kCurvePolynomial =
    "Polynomial x order: %i; Polynomial y order: %i; Coefficient of determination: %s";
inline constexpr const char* kCurveNoFit = "No curve fit";
inline constexpr int kCurveFitPoints = 1000;

// The curve a chart reads from the model (direction 0/1, key = number - 1); nothing when the
// number lies outside the list, as for a curve created in the editor and not yet applied.
const CGMCurve* ChartCurve(const GroundelData& model, int direction, int key);

// The line under the title: how the curve is fitted.
std::string CurveFitText(const CGMCurve& curve);

// Fills the graph; `style` (when given) gets the axes, legend and margins as well. Without a
// curve the graph shows nothing.
void BuildCurveLineGraph(const CGMCurve* curve, Tarvex::Data::CGraphData& graph, Tarvex::Data::CGraphStyle* style);

} // namespace Groundel::Charts
