#pragma once

namespace Tarvex::GeoGlobal
{

// The value rounded to the given number of decimal places through its shortest decimal
// text, so that what the user sees is what is rounded: 1.0005 cut to 3 places is 1.001 even
// though the binary double lies just below 1.0005. Halves round away from zero; a negative
// count rounds to tens, hundreds...; infinities and NaN come back unchanged.
double CutDownDecimalPlaces(double value, int decimals);

} // namespace Tarvex::GeoGlobal
