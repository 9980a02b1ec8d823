/*
 * Writes and reads one stage record and sets its default state. Write fixes the field order and
 * Read follows it, using the format number at the head to pass over fields that older binary
 * records lack. A field passed over keeps the value the object already had.
 */
#include "groundelcal/sources/Stage.h"

#include "groundelcal/sources/SourceNames.h"

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::Data::CBasicList;
using Tarvex::FileIO::CDataFile;

namespace
{

void ReadList(const CDataFile& file, StorageName name, CBasicList& list)
{
    // Starting from the present text means that SetText puts the same list back if ReadStored
    // leaves the text untouched.
    std::string text = list.GetText();
    Groundel::RecordIo::ReadStored(file, name, text);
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
    file.WriteObjectStart(Names::Stage::kIdStage);
    file.WriteInt(m_iVer);
    file.WriteString(NameStorage());
    file.WriteString(Names::Stage::kTunnels, m_Tunnels.GetText());
    file.WriteString(Names::Stage::kPolygonalExcavations, m_PolygonalExcavations.GetText());
    file.WriteString(Names::Stage::kCircularExcavations, m_CircularExcavations.GetText());
    file.WriteString(Names::Stage::kImportedDisplacementSets, m_ImportedDisplacementSets.GetText());
    Groundel::RecordIo::WriteFlag(file, Names::Stage::kEnabled, m_Enabled);
    Groundel::RecordIo::WriteFlag(file, Names::Stage::kSmoothedResults, m_SmoothedResults);
    file.WriteObjectEnd();
}

CStage& CStage::Read(const CDataFile& file, int /*version*/)
{
    const int v = file.ReadInt();
    const bool json = file.IsJson();
    file.ReadString(NameStorage());
    ReadList(file, Names::Stage::kTunnels, m_Tunnels);
    ReadList(file, Names::Stage::kPolygonalExcavations, m_PolygonalExcavations);
    ReadList(file, Names::Stage::kCircularExcavations, m_CircularExcavations);
    // The checks follow field order, not version order: a version 2 record goes from the circular
    // excavations straight to Enabled, while from version 3 the displacement sets stand between
    // them. JSON tries each member whatever v holds.
    if (v >= 3 || json)
    {
        ReadList(file, Names::Stage::kImportedDisplacementSets, m_ImportedDisplacementSets);
    }
    if (v >= 2 || json)
    {
        Groundel::RecordIo::ReadStored(file, Names::Stage::kEnabled, m_Enabled);
    }
    if (v >= 4 || json)
    {
        Groundel::RecordIo::ReadStored(file, Names::Stage::kSmoothedResults, m_SmoothedResults);
    }
    return *this;
}
