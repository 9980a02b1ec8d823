/*
 * Turns decimal places into significant figures before rounding: 1234.5678 with two places needs 2
 * + 8 - 4 = 6.
 */
#include "pellar/core/numbers/DecimalPlaces.h"

#include "tvnumeric/numeric/Numeric.h"
#include "tvutil/format/NumFormat.h"

#include <string>

namespace Tarvex::GeoGlobal
{

double CutDownDecimalPlaces(double x, int places)
{
    const std::string text = StringFrom(x);
    return Round(x, places + NumSigFig(text) - NumDecPla(text));
}

} // namespace Tarvex::GeoGlobal
