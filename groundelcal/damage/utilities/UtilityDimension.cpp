#include "groundelcal/damage/utilities/UtilityDimension.h"

#include "groundelcal/damage/utilities/UtilityNames.h"


namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

CUtilityDimension::CUtilityDimension(bool editable, const std::string& name)
    : NamedEntity(name), m_bEditable(editable)
{
}

// The binary form carries no header of its own: the module writes the record end after each
// record and `Read` starts at the name, so the two always agree.
void CUtilityDimension::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::UtilityDimension::kRecordObject);
    file.WriteString(NameStorage());
    file.WriteDouble(Names::UtilityDimension::kInternalDiameter, m_dInternalDiameter);
    file.WriteDouble(Names::UtilityDimension::kWallThickness, m_dWallThickness);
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
    Groundel::RecordIo::ReadStored(file, Names::UtilityDimension::kInternalDiameter, m_dInternalDiameter);
    Groundel::RecordIo::ReadStored(file, Names::UtilityDimension::kWallThickness, m_dWallThickness);
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
