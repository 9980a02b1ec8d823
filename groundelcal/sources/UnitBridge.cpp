/*
 * Looks up conversion factors by passing the request to the given unit set.
 */
#include "groundelcal/sources/UnitBridge.h"

#include "tvutil/units/Unit.h"

namespace RecordIO
{
double UnitConversion(const Tarvex::Data::CUnit& units, int dimension)
{
    return units.Conversion(dimension);
}
} // namespace RecordIO
