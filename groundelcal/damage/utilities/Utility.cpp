#include "groundelcal/damage/utilities/Utility.h"

#include "groundelcal/damage/utilities/RecordIo.h"
#include "tvutil/strings/TextTables.h"

using Groundel::DamageIO::ReadValue;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

const std::array<std::string, 2> CUtility::UTILITY_TYPE_STRINGS = {Tarvex::Strings::kUtilityTypeStrings[0],
                                                                   Tarvex::Strings::kUtilityTypeStrings[1]};

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1762;
constexpr int kRecordVersion = 1;
constexpr StorageName kDimension{0, 236};
constexpr StorageName kCriteria{0, 180};
constexpr StorageName kPipeLength{2, 1372};
constexpr StorageName kUtilityType{0, 1774};
constexpr StorageName kShow{0, 1565};
constexpr StorageName kLabel{0, 1068};
} // namespace

CUtility::CUtility(const std::string& name) : NamedEntity(name) {}

void CUtility::DefaultValues()
{
    m_iDimension = 1;
    m_dPipeLength = 3.0;
    m_iCriteria = 1;
    m_eUtilityType = JOINTED;
}

std::string CUtility::StringifyUtilityType(EUtilityType type)
{
    if (type == JOINTED || type == CONTINUOUS)
        return UTILITY_TYPE_STRINGS[static_cast<std::size_t>(type)];
    return {};
}

CUtility::EUtilityType CUtility::GetUtilityTypeFromCStr(const std::string& text)
{
    return text == UTILITY_TYPE_STRINGS[JOINTED] ? JOINTED : CONTINUOUS;
}

void CUtility::Write(CDataFile& file) const
{
    file.WriteObjectStart(kRecordObject);
    file.WriteInt(kRecordVersion);
    file.WriteString(NameStorage());
    file.WriteInt(kDimension, m_iDimension);
    file.WriteInt(kCriteria, m_iCriteria);
    file.WriteDouble(kPipeLength, m_dPipeLength);
    if (file.IsJson())
        file.WriteString(kUtilityType, StringifyUtilityType(m_eUtilityType));
    else
        file.WriteInt(kUtilityType, m_eUtilityType);
    file.WriteBool(kShow, m_bShow);
    file.WriteBool(kLabel, m_bLabel);
    file.WriteObjectEnd();
}

CUtility& CUtility::Read(const CDataFile& file)
{
    file.ReadInt(); // the record version; there is only one layout
    file.ReadString(NameStorage());
    ReadValue(file, kDimension, m_iDimension);
    ReadValue(file, kCriteria, m_iCriteria);
    ReadValue(file, kPipeLength, m_dPipeLength);
    if (file.IsJson())
    {
        std::string text = StringifyUtilityType(m_eUtilityType);
        ReadValue(file, kUtilityType, text);
        m_eUtilityType = GetUtilityTypeFromCStr(text);
    }
    else
        m_eUtilityType = UtilityTypeFromInt(file.ReadInt(kUtilityType));
    ReadValue(file, kShow, m_bShow);
    ReadValue(file, kLabel, m_bLabel);
    return *this;
}
