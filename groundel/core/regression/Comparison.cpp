/*
 * Turns a reference and a re-solved value into a signed fraction, which is then judged against a
 * tolerance or printed as a per-cent text.
 */
#include "groundel/core/regression/Comparison.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>

namespace Groundel::Regression
{

double RelativeDifference(double reference, double value)
{
    // Equal values never differ, infinite ones included (a straight pipe's radius).
    if (reference == value)
    {
        return 0.0;
    }
    if (reference != 0.0)
    {
        return (value - reference) / reference;
    }
    if (value != 0.0)
    {
        // NaN stays NaN here instead of becoming infinite, and WithinTolerance then rejects it
        // because comparing with NaN is false.
        return std::isnan(value) ? value : std::numeric_limits<double>::infinity();
    }
    return 0.0;
}

bool WithinTolerance(double difference, double tolerance)
{
    return std::abs(difference) <= tolerance;
}

std::string DifferenceText(double difference)
{
    if (std::isinf(difference))
    {
        return "INF";
    }
    return fmt::sprintf("%.1f%%", 100.0 * difference);
}

} // namespace Groundel::Regression
