/*
 * Answers every question about units from one constant table of dimensions, each with its labels
 * and an ordered list of units. Lookups give a null pointer for anything unknown, and the public
 * methods turn that into a count of 0, an empty text, a factor of 1, an index of -1 or a refusal.
 * CUnit itself stores only selected indices; its current index is resolved first and then used to
 * read the name or factor from the table. Because an index is all that is kept, the order of units
 * within a list must not change.
 */
#include "tvutil/units/Unit.h"

#include <numbers>
#include <vector>

namespace Tarvex::Data
{

namespace
{

struct SUnitDef
{
    const char* name;
    // For example, kPa has 1e-3, so 2500 N/m² times the factor is 2.5 kPa.
    double factor; // value in this unit of one base unit
};

struct SDimensionDef
{
    // The key that Find searches for; it is not a position, so the numbers may have gaps.
    int dimension;
    const char* label;
    // Differs from label only where that carries a qualifier, as in "Length/level".
    const char* shortLabel;
    // The first entry must have factor 1.0, since index 0 is the selection when none is stored.
    std::vector<SUnitDef> units;
};

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kInchesPerMetre = 1.0 / 0.0254;
// A kip is 1000 pounds-force, so this must stay 1000 times the constant below.
constexpr double kNewtonsPerKip = 4448.2216152605;
constexpr double kNewtonsPerPoundForce = 4.4482216152605;
constexpr double kKilogramsPerPound = 0.45359237;
constexpr double kKilogramsPerSlug = 14.593902937206;
constexpr double kStandardGravity = 9.80665;

// Length indices 3 and 4 are the two imperial units; construction grids rely on that.
const std::vector<SDimensionDef>& Definitions()
{
    // Built on the first call and constant afterwards, so pointers into it stay valid. The lists
    // of the two dimensions that follow the length unit must match the length list entry by entry
    // (m, mm, cm, ft, in), because they are read with its index. Stress divides by the area factor
    // because area is in the denominator: 1 N/m² is 1 / 4448.22 / 1550.003, about 1.45e-7 kip/in².
    static const std::vector<SDimensionDef> defs = {
        {dimForce,
         "Force",
         "Force",
         {{"N", 1.0}, {"kN", 1e-3}, {"MN", 1e-6}, {"lbf", 1.0 / kNewtonsPerPoundForce}, {"kip", 1.0 / kNewtonsPerKip}}},
        {dimLength,
         "Length/level",
         "Length",
         {{"m", 1.0}, {"mm", 1000.0}, {"cm", 100.0}, {"ft", kFeetPerMetre}, {"in", kInchesPerMetre}}},
        {dimMass,
         "Mass",
         "Mass",
         {{"kg", 1.0}, {"t", 1e-3}, {"slug", 1.0 / kKilogramsPerSlug}, {"lb", 1.0 / kKilogramsPerPound}}},
        {dimTime, "Time", "Time", {{"s", 1.0}, {"min", 1.0 / 60.0}, {"h", 1.0 / 3600.0}, {"day", 1.0 / 86400.0}}},
        {dimTemperature, "Temperature", "Temperature", {{"\u00B0C", 1.0}}},
        {dimDisplacement,
         "Displacement",
         "Displacement",
         {{"m", 1.0}, {"mm", 1000.0}, {"cm", 100.0}, {"ft", kFeetPerMetre}, {"in", kInchesPerMetre}}},
        {dimStress,
         "Stress",
         "Stress",
         {{"N/m\u00B2", 1.0},
          {"kPa", 1e-3},
          {"MPa", 1e-6},
          {"kip/in\u00B2", 1.0 / kNewtonsPerKip / (kInchesPerMetre * kInchesPerMetre)},
          {"kip/ft\u00B2", 1.0 / kNewtonsPerKip / (kFeetPerMetre * kFeetPerMetre)}}},
        {dimAcceleration,
         "Acceleration",
         "Acceleration",
         {{"m/s\u00B2", 1.0}, {"ft/s\u00B2", kFeetPerMetre}, {"g", 1.0 / kStandardGravity}}},
        {dimArea, "Area", "Area", {{"m\u00B2", 1.0}, {"mm\u00B2", 1e6}, {"ft\u00B2", kFeetPerMetre * kFeetPerMetre}}},
        {dimVolume, "Volume", "Volume", {{"m\u00B3", 1.0}, {"ft\u00B3", kFeetPerMetre * kFeetPerMetre * kFeetPerMetre}}},
        {dimUnitWeight, "Unit weight", "Unit weight", {{"N/m\u00B3", 1.0}, {"kN/m\u00B3", 1e-3}}},
        {dimAngle, "Angle", "Angle", {{"rad", 1.0}, {"\u00B0", 180.0 / std::numbers::pi}}},
        {dimStrain, "Strain", "Strain", {{"-", 1.0}, {"%", 100.0}, {"\u00B5\u03B5", 1e6}}},
        {dimSecondMomentPerWidth,
         "Second moment of area per unit width",
         "Second moment of area",
         {{"m\u00B3", 1.0},
          {"mm\u00B3", 1e9},
          {"cm\u00B3", 1e6},
          {"ft\u00B3", kFeetPerMetre * kFeetPerMetre * kFeetPerMetre},
          {"in\u00B3", kInchesPerMetre * kInchesPerMetre * kInchesPerMetre}}},
        {dimCurvature,
         "Curvature",
         "Curvature",
         {{"1/m", 1.0}, {"1/mm", 1e-3}, {"1/cm", 1e-2}, {"1/ft", 1.0 / kFeetPerMetre}, {"1/in", 1.0 / kInchesPerMetre}}},
        {dimAngleDegrees, "Angle", "Angle", {{"\u00B0", 1.0}}},
        // Index 0 stays the stored ratio: selections kept in files and profiles keep their meaning.
        {dimFactor, "Factor", "Factor", {{"-", 1.0}, {"%", 100.0}}},
    };
    return defs;
}

// Returns a pointer into the static table, which callers must not delete, or null for a number
// without a row, such as dimNone.
const SDimensionDef* Find(int dimension)
{
    for (const SDimensionDef& d : Definitions())
    {
        if (d.dimension == dimension)
        {
            return &d;
        }
    }
    return nullptr;
}

const SUnitDef* FindUnitDef(int dimension, int index)
{
    const SDimensionDef* d = Find(dimension);
    // The null test must come first, as the size is read through d.
    if (d == nullptr || index < 0 || index >= static_cast<int>(d->units.size()))
    {
        return nullptr;
    }
    return &d->units[static_cast<std::size_t>(index)];
}

} // namespace

int CBaseUnits::NumUnits(int dimension) const
{
    const SDimensionDef* d = Find(dimension);
    return d == nullptr ? 0 : static_cast<int>(d->units.size());
}

std::string CBaseUnits::String(int dimension, int index) const
{
    const SUnitDef* u = FindUnitDef(dimension, index);
    return u == nullptr ? std::string() : std::string(u->name);
}

CUnit::CUnit() = default;

namespace
{
// A dimension added here also needs a unit list parallel to the length list.
bool FollowsLength(int dimension)
{
    return dimension == dimSecondMomentPerWidth || dimension == dimCurvature;
}
} // namespace

int CUnit::GetCurSel(int dimension) const
{
    if (FollowsLength(dimension))
    {
        // Recurses once only, because dimLength does not follow anything. With inches selected
        // (4), the second moment answers 4, its cubic inches.
        return GetCurSel(dimLength);
    }
    const auto it = m_curSel.find(dimension);
    // An unknown dimension also gives 0, so this result does not show that a unit exists.
    return it == m_curSel.end() ? 0 : it->second;
}

bool CUnit::SetCurSel(int dimension, int index)
{
    // The first test is needed because a follower's index can be valid in its own list. Storing it
    // would have no effect on GetCurSel but would make two otherwise equal objects compare
    // unequal.
    if (FollowsLength(dimension) || FindUnitDef(dimension, index) == nullptr)
    {
        return false;
    }
    if (index == 0)
    {
        // Erasing instead of storing 0 gives each selection one representation, so an object set
        // to mm and back equals a new one under operator==.
        m_curSel.erase(dimension);
    }
    else
    {
        m_curSel[dimension] = index;
    }
    return true;
}

double CUnit::Conversion(int dimension) const
{
    return Factor(dimension, GetCurSel(dimension));
}

double CUnit::Factor(int dimension, int index) const
{
    const SUnitDef* u = FindUnitDef(dimension, index);
    // The fallback of 1.0 leaves values unchanged and keeps ToBase from dividing by zero.
    return u == nullptr ? 1.0 : u->factor;
}

std::string CUnit::UnitString(int dimension, bool bBrackets) const
{
    const std::string name = CBaseUnits().String(dimension, GetCurSel(dimension));
    // A dimension without units has an empty name, so asking for brackets then gives "[]".
    return bBrackets ? "[" + name + "]" : name;
}

std::string CUnit::Label(int dimension, bool bSpace, bool bBrackets) const
{
    std::string name = CBaseUnits().String(dimension, GetCurSel(dimension));
    if (bBrackets)
    {
        name = "(" + name + ")";
    }
    // The blank is added last so that it stands outside the brackets.
    return bSpace ? " " + name : name;
}

int CUnit::FindUnit(int dimension, const std::string& name) const
{
    const SDimensionDef* d = Find(dimension);
    if (d == nullptr)
    {
        return -1;
    }
    for (std::size_t i = 0; i < d->units.size(); ++i)
    {
        // Case matters: "FT" does not find "ft".
        if (name == d->units[i].name)
        {
            return static_cast<int>(i);
        }
    }
    // SetCurSel refuses -1, so callers may pass this result straight to it.
    return -1;
}

std::string CUnit::DimensionLabel(int dimension, bool bShort)
{
    const SDimensionDef* d = Find(dimension);
    if (d == nullptr)
    {
        return std::string();
    }
    // Labels are for display and do not identify a dimension: dimAngle and dimAngleDegrees both
    // give "Angle".
    return bShort ? d->shortLabel : d->label;
}

std::string CUnit::DimensionString(int dimension)
{
    return DimensionLabel(dimension, false);
}

} // namespace Tarvex::Data
