/*
 * Stores the problem-wide options and reads and writes them in JSON or in the plain sequential
 * form. JSON carries the problem type as text, the other form as a number followed, in some older
 * versions, by the derivation and the New-and-Bowers flag. Read does not reset the object, so
 * options absent from the file keep their values.
 */
#include "groundelcal/sources/GroundelGeneral.h"

#include "groundelcal/sources/SourceNames.h"

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

void GeoGroundelGeneral::Empty()
{
    m_ProblemType = TUNNEL;
    m_kDerivation = GeoTunnel::K_OREILLY_AND_NEW;
    m_NewAndBowers = 0;
}

std::string GeoGroundelGeneral::GetProblemTypeStr(int problemType)
{
    switch (problemType)
    {
    case TUNNEL:
        return "TUNNEL";
    case MINE:
        return "MINE";
    default:
        return "Unknown Type";
    }
}

GeoGroundelGeneral::EProblemType GeoGroundelGeneral::MapCStrToProblemTypeEnum(const std::string& text)
{
    return text == "MINE" ? MINE : TUNNEL;
}

void GeoGroundelGeneral::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::General::kIdGeneral);
    if (file.IsJson())
    {
        file.WriteString(Names::General::kProblemType, GetProblemTypeStr(m_ProblemType));
    }
    else
    {
        file.WriteInt(m_ProblemType);
    }
    file.WriteObjectEnd();
}

GeoGroundelGeneral& GeoGroundelGeneral::Read(const CDataFile& file, int version)
{
    if (file.IsJson())
    {
        // Starts from the current type's text, so there is a valid value to map back if nothing is
        // stored.
        std::string text = GetProblemTypeStr(m_ProblemType);
        Groundel::RecordIo::ReadStored(file, Names::General::kProblemType, text);
        m_ProblemType = MapCStrToProblemTypeEnum(text);
        return *this;
    }
    const int v = version < 0 ? file.Version() : version;
    // Only a mine problem is told apart; every other number is a tunnel problem, as its text is.
    m_ProblemType = file.ReadInt() == MINE ? MINE : TUNNEL;
    // After the type, versions below 2 hold the derivation, versions 2 and 4 the derivation and
    // then the flag, and version 3 neither. The reads must keep this order.
    if (v < 5 && v != 3)
    {
        // Kept as stored: the reader of old tunnel records judges what it means.
        m_kDerivation = static_cast<GeoTunnel::EkDerivation>(file.ReadInt());
    }
    if (v == 2 || v == 4)
    {
        m_NewAndBowers = file.ReadBool(false, "YES|Y", "NO|N") ? 1 : 0;
    }
    return *this;
}
