#pragma once

#include <vector>

namespace Tarvex
{

// Values from `from` to `to` spaced evenly on a logarithmic scale: `intervalsPerPower`
// intervals for every factor `base` between them. Both ends are always included exactly.
// Returns an empty list when either end is not positive, when to <= from, or when the
// interval count or the base cannot make a scale (intervals < 1, base <= 1).
std::vector<double> IntervalsLogScale(double from, double to, int intervalsPerPower, double base);

// The same, filling a caller's vector (emptied first).
void IntervalsLogScale(double from, double to, int intervalsPerPower, double base, std::vector<double>& out);

// x rounded to `sigFigs` significant figures, halves away from zero. Zero or negative figures
// round to a power of ten above the leading digit, so Round(0.0012, 0) is 0 and
// Round(0.0062, 0) is 0.01. Non-finite values come back unchanged.
double Round(double x, int sigFigs);

// Nearest integer, halves away from zero.
int Nint(double x);

} // namespace Tarvex
