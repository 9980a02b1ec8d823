#pragma once

// The user's default units in the application profile: section "Preferences", value "Units",
// twelve integers separated by commas (the unit index of dimensions 1 to 8, then four zeros).

#include <string>

namespace Tarvex::Data
{
class CUnit;
}

namespace Tarvex::GeoGlobal
{

// 1 and the unit set updated when the profile holds twelve integers that name units; 0 and
// the unit set unchanged otherwise (no value, junk, an index no unit has).
int GetGeoUnitProfile(Data::CUnit& units);
bool WriteGeoUnitProfile(const Data::CUnit& units);

// The same rules on the text itself.
int ParseGeoUnitProfile(const std::string& text, Data::CUnit& units);
std::string FormatGeoUnitProfile(const Data::CUnit& units);

} // namespace Tarvex::GeoGlobal
