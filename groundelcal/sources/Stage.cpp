#include "groundelcal/sources/Stage.h"

#include "groundelcal/sources/StoredValues.h"

using Tarvex::StorageName;
using Tarvex::Data::CBasicList;
using Tarvex::FileIO::CDataFile;

namespace
{

constexpr int kIdStage = 1618;
constexpr StorageName kTunnels{Tarvex::Dimension::None, 1721};
constexpr StorageName kPolygonalExcavations{Tarvex::Dimension::None, 1396};
constexpr StorageName kCircularExcavations{Tarvex::Dimension::None, 131};
constexpr StorageName kImportedDisplacementSets{Tarvex::Dimension::None, 976};
constexpr StorageName kEnabled{Tarvex::Dimension::None, 311};
constexpr StorageName kSmoothedResults{Tarvex::Dimension::None, 106};

void ReadList(const CDataFile& file, StorageName name, CBasicList& list)
{
    std::string text = list.GetText();
    RecordIO::ReadStored(file, name, text);
    list.SetText(text);
}

} // namespace

CStage::CStage()
{
    Empty();
    m_Enabled = true;
}

void CStage::Empty()
{
    SetName("Stage #");
    m_Tunnels.SetText("");
    m_PolygonalExcavations.SetText("");
    m_CircularExcavations.SetText("");
    m_ImportedDisplacementSets.SetText("");
    m_SmoothedResults = false;
}

void CStage::Write(CDataFile& file) const
{
    file.WriteObjectStart(kIdStage);
    file.WriteInt(m_iVer);
    file.WriteString(NameStorage());
    file.WriteString(kTunnels, m_Tunnels.GetText());
    file.WriteString(kPolygonalExcavations, m_PolygonalExcavations.GetText());
    file.WriteString(kCircularExcavations, m_CircularExcavations.GetText());
    file.WriteString(kImportedDisplacementSets, m_ImportedDisplacementSets.GetText());
    RecordIO::WriteFlag(file, kEnabled, m_Enabled);
    RecordIO::WriteFlag(file, kSmoothedResults, m_SmoothedResults);
    file.WriteObjectEnd();
}

CStage& CStage::Read(const CDataFile& file, int /*version*/)
{
    const int v = file.ReadInt();
    const bool json = file.IsJson();
    file.ReadString(NameStorage());
    ReadList(file, kTunnels, m_Tunnels);
    ReadList(file, kPolygonalExcavations, m_PolygonalExcavations);
    ReadList(file, kCircularExcavations, m_CircularExcavations);
    if (v >= 3 || json)
    {
        ReadList(file, kImportedDisplacementSets, m_ImportedDisplacementSets);
    }
    if (v >= 2 || json)
    {
        RecordIO::ReadStored(file, kEnabled, m_Enabled);
    }
    if (v >= 4 || json)
    {
        RecordIO::ReadStored(file, kSmoothedResults, m_SmoothedResults);
    }
    return *this;
}
