#include "tvdata/model/ImportedDisplacements.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{


void CImportedDisplacement::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::ImportedDisplacements::kDisplacementObject);
    file.WriteVdouble3(Names::ImportedDisplacements::kPoint, m_point);
    file.WriteVdouble3(Names::ImportedDisplacements::kDisp, m_disp);
    file.WriteString(Names::ImportedDisplacements::kName, m_name);
    file.WriteInt(Names::ImportedDisplacements::kMatch, m_importMatch);
    file.WriteObjectEnd();
}

CImportedDisplacement& CImportedDisplacement::Read(const FileIO::CDataFile& file)
{
    m_point = file.ReadVdouble3(Names::ImportedDisplacements::kPoint);
    m_disp = file.ReadVdouble3(Names::ImportedDisplacements::kDisp);
    m_name = file.ReadString(Names::ImportedDisplacements::kName);
    m_importMatch = file.ReadInt(Names::ImportedDisplacements::kMatch);
    return *this;
}

void CImportedDisplacementsSet::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::ImportedDisplacements::kSetObject);
    file.WriteString(NameStorage());
    file.WriteString(Names::ImportedDisplacements::kFileName, m_fileName);
    file.WriteBool(Names::ImportedDisplacements::kShow, m_bShow);
    file.WriteBool(Names::ImportedDisplacements::kLabel, m_bLabel);
    file.WriteInt(static_cast<int>(m_displacements.size()));
    file.WriteArrayStart(Names::ImportedDisplacements::kDisplacementsArray);
    for (const CImportedDisplacement& d : m_displacements)
    {
        d.Write(file);
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CImportedDisplacementsSet& CImportedDisplacementsSet::Read(const FileIO::CDataFile& file)
{
    file.ReadString(NameStorage());
    m_fileName = file.ReadString(Names::ImportedDisplacements::kFileName);
    m_bShow = file.ReadBool(Names::ImportedDisplacements::kShow, true);
    m_bLabel = file.ReadBool(Names::ImportedDisplacements::kLabel, false);
    const int count = file.ReadCount();
    m_displacements.clear();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(Names::ImportedDisplacements::kDisplacementsArray))
        {
            for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
            {
                file.SetCurrentRJObject(element);
                m_displacements.push_back(CImportedDisplacement().Read(file));
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
    }
    else
    {
        // Not sized by the count: a displacement takes more bytes in memory than in the file.
        for (int i = 0; i < count; ++i)
        {
            m_displacements.push_back(CImportedDisplacement().Read(file));
        }
    }
    return *this;
}

void CImportedDisplacementsSet::ReadFileName(const FileIO::CDataFile& file)
{
    m_fileName = file.ReadString();
}

} // namespace Tarvex::Data
