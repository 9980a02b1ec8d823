/*
 * Converts a unit set to and from one line of comma-separated integers and keeps that line in the
 * application settings. Reading checks the line on a copy of the unit set before the caller's set
 * is touched, so a bad value leaves it as it was.
 */
#include "tvwin/UnitProfile.h"

#include "support/registry/Settings.h"
#include "tvutil/units/Unit.h"

#include <charconv>
#include <vector>

namespace Tarvex::GeoGlobal
{

namespace
{
constexpr int kStoredDimensions = 8;
constexpr int kFields = 12;
} // namespace

int ParseGeoUnitProfile(const std::string& text, Data::CUnit& units)
{
    std::vector<int> values;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && static_cast<int>(values.size()) < kFields)
    {
        while (p < end && *p == ' ')
        {
            ++p;
        }
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        // from_chars takes no leading blank, hence the skipping above; an empty field, as in
        // "1,,2", fails here, and so does a number too large for int.
        if (error != std::errc())
        {
            return 0;
        }
        values.push_back(value);
        p = next;
        if (p < end && *p == ',')
        {
            ++p;
        }
    }
    if (static_cast<int>(values.size()) < kFields)
    {
        return 0;
    }
    Data::CUnit read = units;
    for (int d = 1; d <= kStoredDimensions; ++d)
    {
        const int index = values[static_cast<std::size_t>(d - 1)];
        // A dimension without a unit list only takes its base unit.
        if (!read.SetCurSel(d, index) && index != read.GetCurSel(d))
        {
            return 0;
        }
    }
    units = read;
    return 1;
}

std::string FormatGeoUnitProfile(const Data::CUnit& units)
{
    std::string text;
    for (int d = 1; d <= kStoredDimensions; ++d)
    {
        text += std::to_string(units.GetCurSel(d)) + ',';
    }
    // The loop leaves a comma after the eighth index, so four zeros complete the twelve fields the
    // parser demands.
    return text + "0,0,0,0";
}

int GetGeoUnitProfile(Data::CUnit& units)
{
    return ParseGeoUnitProfile(Helmid::Settings::getProfileString("Preferences", "Units"), units);
}

bool WriteGeoUnitProfile(const Data::CUnit& units)
{
    return Helmid::Settings::writeProfileString("Preferences", "Units", FormatGeoUnitProfile(units));
}

} // namespace Tarvex::GeoGlobal
