#pragma once

#include <map>
#include <string>

namespace Tarvex
{

// Physical quantities (unit dimensions). The numbers are fixed: records and the data file
// store them. The data-file layer names the few it needs as constants in Tarvex::Dimension.
enum EDimension : int
{
    dimNone = 0,
    dimForce = 1,
    dimLength = 2,
    dimMass = 3,
    dimTime = 4,
    dimTemperature = 5,
    dimDisplacement = 6,
    dimStress = 7,
    dimAcceleration = 8,
    dimArea = 9,
    dimVolume = 10,
    dimUnitWeight = 11,
    dimAngle = 12,
    dimStrain = 13,
    // Second moment of area per unit width (m^4/m): the cube of the length unit, which it follows.
    dimSecondMomentPerWidth = 122,
    // Curvature (1/m): the inverse of the length unit, which it follows.
    dimCurvature = 125,
    // Angles that records hold in degrees, shown in degrees whatever the angle unit is.
    dimAngleDegrees = 201,
    // Ratios and fractions: "-" (as stored) or per cent.
    dimFactor = 202
};

namespace Data
{

// The unit names of every dimension; index 0 is the base (SI) unit in which records hold
// their values. Lists and names are the same for every object.
class CBaseUnits
{
public:
    int NumUnits(int dimension) const;
    // Empty text for a dimension or index that does not exist.
    std::string String(int dimension, int index) const;
};

// One current unit per dimension. A value in base units times Conversion(d) is the value in
// the current unit of d. Dimensions without a list (and dimNone) convert with factor 1.
class CUnit
{
public:
    CUnit(); // the base unit of every dimension is current

    // The dimensions that follow the length unit answer with the length unit's index.
    int GetCurSel(int dimension) const;
    // False, and nothing changes, when the dimension has no unit of that index or follows the
    // length unit.
    bool SetCurSel(int dimension, int index);

    double Conversion(int dimension) const;
    double Factor(int dimension, int index) const; // 1.0 for an unknown dimension or index

    // Name of the current unit, optionally in brackets: "mm" or "[mm]".
    std::string UnitString(int dimension, bool bBrackets = false) const;
    // Name of the current unit for captions: with bSpace a leading blank, with bBrackets in
    // round brackets (" (mm)"); with neither the bare name, ready to follow a number.
    std::string Label(int dimension, bool bSpace, bool bBrackets) const;
    // Index of a unit name in the dimension's list (exact comparison), -1 when absent.
    int FindUnit(int dimension, const std::string& name) const;

    // Base units to the current unit and back.
    double ToUser(int dimension, double siValue) const { return siValue * Conversion(dimension); }
    double ToBase(int dimension, double userValue) const { return userValue / Conversion(dimension); }

    // Display name of the quantity: "Length/level", "Displacement"...; bShort gives the plain
    // name without qualifiers ("Length").
    static std::string DimensionLabel(int dimension, bool bShort = false);
    static std::string DimensionString(int dimension);

    bool operator==(const CUnit& other) const { return m_curSel == other.m_curSel; }

private:
    std::map<int, int> m_curSel; // only dimensions whose selection is not the base unit
};

} // namespace Data
} // namespace Tarvex
