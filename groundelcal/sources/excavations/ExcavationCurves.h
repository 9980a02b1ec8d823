#pragma once

class CExcavation;
class CGMCurve;

namespace Tarvex
{

// A ground-movement curve with the extents of its data points, found once for the movements
// at many distances.
struct SCurveExtent
{
    const CGMCurve* curve = nullptr;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

SCurveExtent CurveExtent(const CGMCurve& curve);

// Movement in millimetres that the excavation's curve gives at a horizontal distance d behind a
// wall of depth H, for a point z below the surface level (CExcavation::MovementAtDistance).
double MovementAtDistance(const CExcavation& excavation, const SCurveExtent& curve, double H, double d, double z);

} // namespace Tarvex
