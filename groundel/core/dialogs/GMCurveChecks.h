#pragma once

// The check that the ground-movement-curve editor runs before it leaves a curve, applies the
// lists, or draws a chart of it.

#include "groundelcal/sources/curves/GMCurve.h"

#include <optional>
#include <string>

namespace Groundel
{

inline constexpr const char* kCurveNotFittable = "The coordinates, their number and/or the order of the polynomial "
                                                 "must be adjusted to give a valid polynomial equation.";
inline constexpr const char* kCurveTooFewPoints =
    "There should be at least 2 points for a surface curve or 3 points for a sub-surface curve.";
inline constexpr const char* kCurvePointNotNumber = "Row %i of the coordinates is not complete: every x, y and z "
                                                    "value must be a number.";

inline constexpr const char* kCurvePointsNotNumbers = "Rows %s of the coordinates are not complete: every x, y and "
                                                      "z value must be a number.";

// The rows of the curve's coordinates with a value that is not a number, named; nothing when
// every row is complete.
std::optional<std::string> IncompleteRows(const CGMCurve& curve);

// The message that makes the curve invalid, or nothing. A point that is not finite (a row
// inserted and never filled) would reach the fit and the triangulation, so it fails first.
std::optional<std::string> ValidateCurve(const CGMCurve& curve);

} // namespace Groundel
