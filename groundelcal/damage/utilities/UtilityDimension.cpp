#include "groundelcal/damage/utilities/UtilityDimension.h"

#include "groundelcal/damage/utilities/RecordIo.h"

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1767;
constexpr StorageName kInternalDiameter{2, 1001};
constexpr StorageName kWallThickness{2, 1813};
} // namespace

CUtilityDimension::CUtilityDimension(bool editable, const std::string& name)
    : NamedEntity(name), m_bEditable(editable)
{
}

// The binary form carries no header of its own: the module writes the record end after each
// record and `Read` starts at the name, so the two always agree.
void CUtilityDimension::Write(CDataFile& file) const
{
    file.WriteObjectStart(kRecordObject);
    file.WriteString(NameStorage());
    file.WriteDouble(kInternalDiameter, m_dInternalDiameter);
    file.WriteDouble(kWallThickness, m_dWallThickness);
    file.WriteObjectEnd();
}

CUtilityDimension& CUtilityDimension::Read(const CDataFile& file)
{
    return Read(file, file.Version());
}

CUtilityDimension& CUtilityDimension::Read(const CDataFile& file, int version)
{
    if (file.IsBinary())
    {
        if (version < 0)
            version = file.Version();
        if (version < 2)
            file.ReadInt();
    }
    file.ReadString(NameStorage());
    Groundel::DamageIO::ReadValue(file, kInternalDiameter, m_dInternalDiameter);
    Groundel::DamageIO::ReadValue(file, kWallThickness, m_dWallThickness);
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
