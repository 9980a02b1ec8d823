#pragma once

// How a re-solved value is compared with its reference: the relative difference, its text
// and the tolerances of the regression test.

#include <string>

namespace Groundel::Regression
{

// Displacements may move by 0.05 per cent, every other compared quantity by 5 per cent.
inline constexpr double kDisplacementTolerance = 0.0005;
inline constexpr double kDamageTolerance = 0.05;

// (b - a) / a; infinite when only the reference is 0; 0 when both are equal.
double RelativeDifference(double reference, double value);
// False beyond the tolerance, and for a difference that is not a number.
bool WithinTolerance(double difference, double tolerance);
// "INF" for an infinite difference, else the per-cent value with one decimal.
std::string DifferenceText(double difference);

} // namespace Groundel::Regression
