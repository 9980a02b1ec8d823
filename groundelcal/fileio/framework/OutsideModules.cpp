/*
 * Stores and restores the current unit of each dimension, and supplies a schema module that reads
 * nothing. Units travel as pairs of dimension number and unit name: writing turns the current
 * selection into a name, reading looks the name up again and selects what it finds. Reading also
 * clears a flag held by reference, which tells its owner that the file brought units.
 */
#include "groundelcal/fileio/framework/OutsideModules.h"

#include <array>

namespace Tarvex::Data
{

namespace
{

// The dimensions that have units to choose from, in the order they are stored.
constexpr std::array<int, 14> kDimensions = {
    dimForce,        dimLength, dimMass,   dimTime,       dimTemperature, dimDisplacement, dimStress,
    dimAcceleration, dimArea,   dimVolume, dimUnitWeight, dimAngle,       dimStrain,       dimFactor};

constexpr StorageName kDimension{Dimension::None, 9301};
constexpr StorageName kUnitName{Dimension::None, 9302};
constexpr JsonNameID kUnitObject = 9300;

} // namespace

DataHelperJsonSchema::DataHelperJsonSchema(const CTvDocArgs& args, int /*first*/, int /*second*/)
    : GroundelDataModule(args)
{
}

int DataHelperJsonSchema::ReadDataElements(const FileIO::CDataFile& /*file*/, int /*count*/, int /*version*/)
{
    // Reports success without taking anything from the file.
    return 1;
}

DataHelperGeoUnit::DataHelperGeoUnit(CUnit& units, int& unitsMissing, bool /*unused*/)
    : GroundelDataModule(units), m_unitsMissing(unitsMissing)
{
}

int DataHelperGeoUnit::GetNumDataItems() const
{
    return static_cast<int>(kDimensions.size());
}

void DataHelperGeoUnit::WriteDataElementRecord(FileIO::CDataFile& file, int index) const
{
    // Record indices count from 1: index 1 gives dimForce and index 14 gives dimFactor. Index 0 or
    // 15 makes at() throw std::out_of_range.
    const int dimension = kDimensions.at(static_cast<std::size_t>(index - 1));
    file.WriteObjectStart(kUnitObject);
    file.WriteInt(kDimension, dimension);
    file.WriteString(kUnitName, CBaseUnits().String(dimension, m_data.GetCurSel(dimension)));
    file.WriteObjectEnd();
    file.WriteEnd();
}

int DataHelperGeoUnit::ReadDataElements(const FileIO::CDataFile& file, int count, int version)
{
    const int result = GroundelDataElement::ReadDataElements(file, count, version);
    // Cleared whatever the result was, so unless reading throws, a units module that failed to
    // read still counts as present.
    m_unitsMissing = 0;
    return result;
}

int DataHelperGeoUnit::ReadDataElementRecord(const FileIO::CDataFile& file, int /*version*/)
{
    const int dimension = file.ReadInt(kDimension);
    const std::string name = file.ReadString(kUnitName);
    // The record is consumed to its end before the lookup, so a unit that is not found does not
    // disturb the reading of the next record.
    file.ReadEnd();
    // A unit this program does not know leaves the dimension as it is.
    const int unit = m_data.FindUnit(dimension, name);
    if (unit >= 0)
    {
        m_data.SetCurSel(dimension, unit);
    }
    return 1;
}

} // namespace Tarvex::Data
