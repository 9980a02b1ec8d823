#pragma once

namespace Tarvex::GeoGlobal
{

// x rounded to `places` decimal places. The rounding works on significant figures: those of
// the shortest text of x, less its decimal places, plus `places`, so that a value such as
// 0.12589254117941673 becomes 0.13 and 1234.5678 becomes 1234.57 with two places. A value
// too small to reach the first kept place becomes 0; non-finite values come back unchanged.
double CutDownDecimalPlaces(double x, int places);

} // namespace Tarvex::GeoGlobal
