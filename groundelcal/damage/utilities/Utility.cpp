/*
 * Sets up, converts and stores the fields that every utility record shares. Write and Read walk
 * the same fields in the same order, beginning with an unnamed version number and the name, so a
 * field added to one has to be added to the other at the same place. The pipe type is text in JSON
 * and a number otherwise, and both routes turn an unknown value into CONTINUOUS.
 */
#include "groundelcal/damage/utilities/Utility.h"

#include "groundelcal/damage/utilities/UtilityNames.h"
#include "tvutil/strings/TextTables.h"

namespace Names = Groundel::Names;
using Groundel::RecordIo::ReadStored;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

// Indexed by the EUtilityType value, so the jointed text has to stay first.
const std::array<std::string, 2> CUtility::UTILITY_TYPE_STRINGS = {Tarvex::Strings::kUtilityTypeStrings[0],
                                                                   Tarvex::Strings::kUtilityTypeStrings[1]};

CUtility::CUtility(const std::string& name) : NamedEntity(name) {}

// Leaves the show and label flags and the lever arm as they are.
void CUtility::DefaultValues()
{
    m_iDimension = 1;
    m_dPipeLength = 3.0;
    m_iCriteria = 1;
    m_eUtilityType = JOINTED;
}

std::string CUtility::StringifyUtilityType(EUtilityType type)
{
    // Guards the index: a value of 2 would reach past the two-element table.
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
    file.WriteObjectStart(Names::Utility::kRecordObject);
    file.WriteInt(Names::Utility::kRecordVersion);
    file.WriteString(NameStorage());
    file.WriteInt(Names::Utility::kDimension, m_iDimension);
    file.WriteInt(Names::Utility::kCriteria, m_iCriteria);
    file.WriteDouble(Names::Utility::kPipeLength, m_dPipeLength);
    if (file.IsJson())
        file.WriteString(Names::Utility::kUtilityType, StringifyUtilityType(m_eUtilityType));
    else
        file.WriteInt(Names::Utility::kUtilityType, m_eUtilityType);
    file.WriteBool(Names::Utility::kShow, m_bShow);
    file.WriteBool(Names::Utility::kLabel, m_bLabel);
    file.WriteObjectEnd();
}

CUtility& CUtility::Read(const CDataFile& file)
{
    file.ReadInt(); // the record version; there is only one layout
    file.ReadString(NameStorage());
    ReadStored(file, Names::Utility::kDimension, m_iDimension);
    ReadStored(file, Names::Utility::kCriteria, m_iCriteria);
    ReadStored(file, Names::Utility::kPipeLength, m_dPipeLength);
    if (file.IsJson())
    {
        // Seeded with the current type, so an entry that leaves the text untouched keeps that
        // type; empty text would come back as CONTINUOUS.
        std::string text = StringifyUtilityType(m_eUtilityType);
        ReadStored(file, Names::Utility::kUtilityType, text);
        m_eUtilityType = GetUtilityTypeFromCStr(text);
    }
    else
        m_eUtilityType = UtilityTypeFromInt(file.ReadInt(Names::Utility::kUtilityType));
    ReadStored(file, Names::Utility::kShow, m_bShow);
    ReadStored(file, Names::Utility::kLabel, m_bLabel);
    return *this;
}
