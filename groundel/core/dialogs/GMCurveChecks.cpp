/*
 * Finds the first thing wrong with a curve and words it as a message; an empty optional means the
 * curve passes. Unfinished rows are looked for first, then a trial polynomial fit is made, then
 * the points are counted, so a later fault stays unreported until the earlier one is gone.
 */
#include "groundel/core/dialogs/GMCurveChecks.h"

#include <fmt/printf.h>
#include <fmt/ranges.h>

#include <cmath>
#include <vector>

namespace Groundel
{

std::optional<std::string> IncompleteRows(const CGMCurve& curve)
{
    const auto& points = curve.GetDataCoords();
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            rows.push_back(std::to_string(i + 1));
        }
    }
    if (rows.empty())
    {
        return std::nullopt;
    }
    if (rows.size() == 1)
    {
        return fmt::sprintf(kCurvePointNotNumber, std::stoi(rows.front()));
    }
    // The last row comes off before the join, so rows 2, 5 and 7 read "2, 5 and 7".
    const std::string last = rows.back();
    rows.pop_back();
    return fmt::sprintf(kCurvePointsNotNumbers, fmt::format("{} and {}", fmt::join(rows, ", "), last));
}

std::optional<std::string> ValidateCurve(const CGMCurve& curve)
{
    if (auto incomplete = IncompleteRows(curve))
    {
        return incomplete;
    }
    if (curve.GetInterpolationMethod() == CGMCurve::POLYNOMIAL)
    {
        // The trial fit works on a copy, as the caller's curve is const.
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
