#pragma once

// Temporary: the unit header and the data-file header each declare a Tarvex::Dimension of
// their own and cannot meet in one source file, so the records reach the unit set only
// through this function. Remove it once the two headers agree.
namespace Tarvex::Data
{
class CUnit;
}

namespace RecordIO
{
// The factor from SI to the user's unit of a dimension.
double UnitConversion(const Tarvex::Data::CUnit& units, int dimension);
} // namespace RecordIO
