/*
 * Fills a rail criteria record with default levels, then saves it and loads it back as JSON or as
 * the other, positional format. Writing and reading walk the criteria in index order, threshold,
 * limit, then base, so the two sides must change together. Loading overwrites the record in place,
 * and what the file does not supply generally keeps its earlier value.
 */
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"

#include "groundelcal/damage/rail/RailNames.h"
#include "tvutil/strings/TextTables.h"

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::RecordIo;

const std::array<std::string, CRailAcceptanceCriteria::NUM_TYPES> CRailAcceptanceCriteria::CRITERIA_TITLES = {
    Tarvex::Strings::kRailCriteriaTitles[0], Tarvex::Strings::kRailCriteriaTitles[1],
    Tarvex::Strings::kRailCriteriaTitles[2]};
const std::array<int, CRailAcceptanceCriteria::NUM_TYPES> CRailAcceptanceCriteria::CRITERIA_DIMENSION = {6, 6,
                                                                                                         6};

CRailAcceptanceCriteria::CRailAcceptanceCriteria(const std::string& name) : NamedEntity(name)
{
    // The members' own initialisers leave every switch off and every level zero, so this call is
    // what makes a new record usable.
    DefaultValues();
}

void CRailAcceptanceCriteria::DefaultValues()
{
    m_bThresholdUsed = {true, true, true};
    m_bLimitUsed = {true, true, true};
    m_dThreshold = {0.02, 0.01, 0.02};
    m_dLimit = {0.03, 0.015, 0.03};
    m_dBase = {0.0, 3.5, 10.0};
}

void CRailAcceptanceCriteria::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::RailAcceptanceCriteria::kRecordObject);
    file.WriteInt(Names::RailAcceptanceCriteria::kRecordVersion);
    file.WriteString(NameStorage());
    file.WriteArrayStart(Names::RailAcceptanceCriteria::kTypesArray);
    for (int type = 0; type < NUM_TYPES; ++type)
    {
        const std::size_t i = Index(type);
        file.WriteObjectStart();
        // The title goes out in JSON only and is not read back; elements are matched to criteria
        // by position.
        if (file.IsJson())
            file.WriteString(Names::RailAcceptanceCriteria::kTitle, CRITERIA_TITLES[i]);
        WriteSwitchedLevel(file, Names::RailAcceptanceCriteria::kThreshold, m_dThreshold[i], m_bThresholdUsed[i]);
        WriteSwitchedLevel(file, Names::RailAcceptanceCriteria::kLimit, m_dLimit[i], m_bLimitUsed[i]);
        if (type != CANT)
            file.WriteDouble(Names::RailAcceptanceCriteria::kBase, m_dBase[i]);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
    file.WriteEnd();
}

void CRailAcceptanceCriteria::ReadType(const CDataFile& file, int type, bool withBase)
{
    const std::size_t i = Index(type);
    ReadSwitchedLevel(file, Names::RailAcceptanceCriteria::kThreshold, m_dThreshold[i], m_bThresholdUsed[i]);
    ReadSwitchedLevel(file, Names::RailAcceptanceCriteria::kLimit, m_dLimit[i], m_bLimitUsed[i]);
    // The cant base is not stored, so reading leaves it as it was, 0.0 after the defaults.
    if (withBase && type != CANT)
        ReadStored(file, Names::RailAcceptanceCriteria::kBase, m_dBase[i]);
}

CRailAcceptanceCriteria& CRailAcceptanceCriteria::Read(const CDataFile& file)
{
    // The -1 is a placeholder, as the overload ignores its version argument.
    return Read(file, -1);
}

CRailAcceptanceCriteria& CRailAcceptanceCriteria::Read(const CDataFile& file, int /*version*/)
{
    if (file.IsJson())
    {
        file.ReadString(NameStorage());
        int type = 0;
        ForEachJsonElement(file, Names::RailAcceptanceCriteria::kTypesArray,
                           [&](const auto&)
                           {
                               // Elements past the third are counted but skipped, which keeps the
                               // index inside the arrays; with only two elements, type 2 keeps its
                               // current values.
                               if (type < NUM_TYPES)
                                   ReadType(file, type, true);
                               ++type;
                           });
        return *this;
    }

    const int version = Tarvex::FileIO::ReadFormatNumber(file);
    file.ReadString(NameStorage());
    // Format 1 has no bases, so both twists keep theirs, 3.5 and 10.0 on a fresh record.
    for (int type = 0; type < NUM_TYPES; ++type)
        ReadType(file, type, version > 1);
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
