#include "groundel/core/dialogs/GMCurveChecks.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel
{

std::optional<std::string> ValidateCurve(const CGMCurve& curve)
{
    const auto& points = curve.GetDataCoords();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            return fmt::sprintf(kCurvePointNotNumber, static_cast<int>(i) + 1);
        }
    }
    if (curve.GetInterpolationMethod() == CGMCurve::POLYNOMIAL)
    {
        CGMCurve fitted = curve;
        if (fitted.CalculateCoeffs() != CGMCurve::SUCCESS)
        {
            return std::string(kCurveNotFittable);
        }
    }
    if (curve.NumDataCoords() < (curve.GetSurfaceOnly() ? 2 : 3))
    {
        return std::string(kCurveTooFewPoints);
    }
    return std::nullopt;
}

} // namespace Groundel
