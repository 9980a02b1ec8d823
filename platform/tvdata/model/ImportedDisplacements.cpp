#include "tvdata/model/ImportedDisplacements.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{

namespace
{

constexpr JsonNameID kDisplacementObject = 9150;
constexpr StorageName kPoint{2, 9151};
constexpr StorageName kDisp{2, 9152};
constexpr StorageName kName{0, 9153};
constexpr StorageName kMatch{0, 9154};
constexpr JsonNameID kSetObject = 9155;
constexpr StorageName kFileName{0, 9156};
constexpr StorageName kShow{0, 9157};
constexpr StorageName kLabel{0, 9158};
constexpr JsonNameID kDisplacementsArray = 974;

} // namespace

void CImportedDisplacement::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kDisplacementObject);
    file.WriteVdouble3(kPoint, m_point);
    file.WriteVdouble3(kDisp, m_disp);
    file.WriteString(kName, m_name);
    file.WriteInt(kMatch, m_importMatch);
    file.WriteObjectEnd();
}

CImportedDisplacement& CImportedDisplacement::Read(const FileIO::CDataFile& file)
{
    m_point = file.ReadVdouble3(kPoint);
    m_disp = file.ReadVdouble3(kDisp);
    m_name = file.ReadString(kName);
    m_importMatch = file.ReadInt(kMatch);
    return *this;
}

void CImportedDisplacementsSet::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kSetObject);
    file.WriteString(NameStorage());
    file.WriteString(kFileName, m_fileName);
    file.WriteBool(kShow, m_bShow);
    file.WriteBool(kLabel, m_bLabel);
    file.WriteInt(static_cast<int>(m_displacements.size()));
    file.WriteArrayStart(kDisplacementsArray);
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
    m_fileName = file.ReadString(kFileName);
    m_bShow = file.ReadBool(kShow, true);
    m_bLabel = file.ReadBool(kLabel, false);
    const int count = file.ReadCount();
    m_displacements.clear();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(kDisplacementsArray))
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
