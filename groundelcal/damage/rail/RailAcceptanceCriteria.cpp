#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"

#include "groundelcal/damage/utilities/RecordIo.h"
#include "tvutil/strings/TextTables.h"

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::DamageIO;

const std::array<std::string, CRailAcceptanceCriteria::NUM_TYPES> CRailAcceptanceCriteria::CRITERIA_TITLES = {
    Tarvex::Strings::kRailCriteriaTitles[0], Tarvex::Strings::kRailCriteriaTitles[1],
    Tarvex::Strings::kRailCriteriaTitles[2]};
const std::array<int, CRailAcceptanceCriteria::NUM_TYPES> CRailAcceptanceCriteria::CRITERIA_DIMENSION = {6, 6,
                                                                                                         6};

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1448;
constexpr Tarvex::JsonNameID kTypesArray = 180;
constexpr StorageName kTitle{0, 180};
constexpr StorageName kBase{2, 74};
constexpr int kRecordVersion = 2;

SwitchedLevelNames ThresholdNames(int type)
{
    return {1699,
            {CRailAcceptanceCriteria::CRITERIA_DIMENSION[static_cast<std::size_t>(type)], 1777},
            {0, 311},
            true};
}

SwitchedLevelNames LimitNames(int type)
{
    return {1096,
            {CRailAcceptanceCriteria::CRITERIA_DIMENSION[static_cast<std::size_t>(type)], 1777},
            {0, 311},
            true};
}
} // namespace

CRailAcceptanceCriteria::CRailAcceptanceCriteria(const std::string& name) : NamedEntity(name)
{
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
    file.WriteObjectStart(kRecordObject);
    file.WriteInt(kRecordVersion);
    file.WriteString(NameStorage());
    file.WriteArrayStart(kTypesArray);
    for (int type = 0; type < NUM_TYPES; ++type)
    {
        const std::size_t i = Index(type);
        file.WriteObjectStart();
        if (file.IsJson())
            file.WriteString(kTitle, CRITERIA_TITLES[i]);
        WriteSwitchedLevel(file, ThresholdNames(type), m_dThreshold[i], m_bThresholdUsed[i]);
        WriteSwitchedLevel(file, LimitNames(type), m_dLimit[i], m_bLimitUsed[i]);
        if (type != CANT)
            file.WriteDouble(kBase, m_dBase[i]);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
    file.WriteEnd();
}

void CRailAcceptanceCriteria::ReadType(const CDataFile& file, int type, bool withBase)
{
    const std::size_t i = Index(type);
    ReadSwitchedLevel(file, ThresholdNames(type), m_dThreshold[i], m_bThresholdUsed[i]);
    ReadSwitchedLevel(file, LimitNames(type), m_dLimit[i], m_bLimitUsed[i]);
    if (withBase && type != CANT)
        ReadValue(file, kBase, m_dBase[i]);
}

CRailAcceptanceCriteria& CRailAcceptanceCriteria::Read(const CDataFile& file)
{
    return Read(file, -1);
}

CRailAcceptanceCriteria& CRailAcceptanceCriteria::Read(const CDataFile& file, int /*version*/)
{
    if (file.IsJson())
    {
        file.ReadString(NameStorage());
        int type = 0;
        ForEachJsonElement(file, kTypesArray,
                           [&](const auto&)
                           {
                               if (type < NUM_TYPES)
                                   ReadType(file, type, true);
                               ++type;
                           });
        return *this;
    }

    const int version = file.ReadInt();
    file.ReadString(NameStorage());
    for (int type = 0; type < NUM_TYPES; ++type)
        ReadType(file, type, version > 1);
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
