#include "groundelcal/damage/utilities/AcceptanceCriteria.h"

#include "groundelcal/damage/utilities/RecordIo.h"

#include <limits>

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::DamageIO;

namespace
{

constexpr double kLowest = std::numeric_limits<double>::lowest();

constexpr StorageName kUsed{0, 311};
constexpr SwitchedLevelNames kTensionNames{17, {13, 1777}, kUsed, false};
constexpr SwitchedLevelNames kCompressionNames{16, {13, 1777}, kUsed, false};
constexpr SwitchedLevelNames kRotationThresholdNames{1541, {2, 1777}, kUsed, false};
constexpr SwitchedLevelNames kRotationLimitNames{1538, {2, 1777}, kUsed, false};
constexpr SwitchedLevelNames kPulloutThresholdNames{1440, {6, 1777}, kUsed, false};
constexpr SwitchedLevelNames kPulloutLimitNames{1437, {6, 1777}, kUsed, false};
constexpr SwitchedLevelNames kRadThresholdNames{1447, {2, 1777}, kUsed, false};
constexpr SwitchedLevelNames kRadLimitNames{1445, {2, 1777}, kUsed, false};

constexpr StorageName kAxialRFTension{0, 51};
constexpr StorageName kAxialRFCompression{0, 50};
constexpr StorageName kPulloutRFAxial{6, 1438};
constexpr StorageName kPulloutRFFlexural{0, 1439};
constexpr StorageName kRotationFactor{0, 1537};
constexpr StorageName kBendingTension{0, 81};
constexpr StorageName kBendingCompression{0, 80};

constexpr Tarvex::JsonNameID kRecordObject = 8;

} // namespace

CAcceptanceCriteria::CAcceptanceCriteria(bool editable, const std::string& name)
    : NamedEntity(name), m_bEditable(editable)
{
    DefaultValues();
}

const CAcceptanceCriteria& CAcceptanceCriteria::Unfactored()
{
    static const CAcceptanceCriteria criteria;
    return criteria;
}

void CAcceptanceCriteria::DefaultValues()
{
    m_tension = {98.0, true};
    m_compression = {1200.0, true};
    m_rotationThreshold = {0.025, true};
    m_rotationLimit = {0.15, true};
    m_pulloutThreshold = {0.1, true};
    m_pulloutLimit = {0.4, true};
    m_radThreshold = {25000.0, true};
    m_radLimit = {25000.0, true};
    m_dAxialStrainRFTension = 1.0;
    m_dAxialStrainRFCompression = 1.0;
    m_dPulloutRFAxial = 1.0;
    m_dPulloutRFFlexural = 1.0;
    m_dRotationFactor = 1.0;
    m_dBendingFactorTension = 1.0;
    m_dBendingFactorCompression = 1.0;
}

const CAcceptanceCriteria::SLevel* CAcceptanceCriteria::LimitLevel(ECriteriaType type) const
{
    switch (type)
    {
    case ALLOWABLE_STRAIN_TENSION:
        return &m_tension;
    case ALLOWABLE_STRAIN_COMPRESSION:
        return &m_compression;
    case ROTATION:
        return &m_rotationLimit;
    case PULLOUT:
        return &m_pulloutLimit;
    case RADIUS_OF_CURVATURE:
    case CURVATURE:
        return &m_radLimit;
    }
    return nullptr;
}

const CAcceptanceCriteria::SLevel* CAcceptanceCriteria::ThresholdLevel(ECriteriaType type) const
{
    switch (type)
    {
    case ROTATION:
        return &m_rotationThreshold;
    case PULLOUT:
        return &m_pulloutThreshold;
    case RADIUS_OF_CURVATURE:
    case CURVATURE:
        return &m_radThreshold;
    default:
        return nullptr;
    }
}

double CAcceptanceCriteria::LevelValue(const SLevel* level, ECriteriaType type)
{
    if (!level)
        return kLowest;
    return type == CURVATURE ? 1.0 / level->value : level->value;
}

double CAcceptanceCriteria::GetLimitValue(ECriteriaType type) const
{
    return LevelValue(LimitLevel(type), type);
}

double CAcceptanceCriteria::GetThresholdValue(ECriteriaType type) const
{
    return LevelValue(ThresholdLevel(type), type);
}

bool CAcceptanceCriteria::IsLimitUsed(ECriteriaType type) const
{
    const SLevel* level = LimitLevel(type);
    return level && level->used;
}

bool CAcceptanceCriteria::IsThresholdUsed(ECriteriaType type) const
{
    const SLevel* level = ThresholdLevel(type);
    return level && level->used;
}

void CAcceptanceCriteria::Write(CDataFile& file) const
{
    file.WriteObjectStart(kRecordObject);
    file.WriteString(NameStorage());
    WriteSwitchedLevel(file, kTensionNames, m_tension.value, m_tension.used);
    WriteSwitchedLevel(file, kCompressionNames, m_compression.value, m_compression.used);
    WriteSwitchedLevel(file, kRotationThresholdNames, m_rotationThreshold.value, m_rotationThreshold.used);
    WriteSwitchedLevel(file, kRotationLimitNames, m_rotationLimit.value, m_rotationLimit.used);
    WriteSwitchedLevel(file, kPulloutThresholdNames, m_pulloutThreshold.value, m_pulloutThreshold.used);
    WriteSwitchedLevel(file, kPulloutLimitNames, m_pulloutLimit.value, m_pulloutLimit.used);
    file.WriteDouble(kAxialRFTension, m_dAxialStrainRFTension);
    file.WriteDouble(kAxialRFCompression, m_dAxialStrainRFCompression);
    file.WriteDouble(kPulloutRFAxial, m_dPulloutRFAxial);
    file.WriteDouble(kPulloutRFFlexural, m_dPulloutRFFlexural);
    WriteSwitchedLevel(file, kRadThresholdNames, m_radThreshold.value, m_radThreshold.used);
    WriteSwitchedLevel(file, kRadLimitNames, m_radLimit.value, m_radLimit.used);
    file.WriteDouble(kRotationFactor, m_dRotationFactor);
    file.WriteDouble(kBendingTension, m_dBendingFactorTension);
    file.WriteDouble(kBendingCompression, m_dBendingFactorCompression);
    file.WriteObjectEnd();
}

void CAcceptanceCriteria::ReadStrainRotationAndPulloutLevels(const CDataFile& file)
{
    ReadSwitchedLevel(file, kTensionNames, m_tension.value, m_tension.used);
    ReadSwitchedLevel(file, kCompressionNames, m_compression.value, m_compression.used);
    ReadSwitchedLevel(file, kRotationThresholdNames, m_rotationThreshold.value, m_rotationThreshold.used);
    ReadSwitchedLevel(file, kRotationLimitNames, m_rotationLimit.value, m_rotationLimit.used);
    ReadSwitchedLevel(file, kPulloutThresholdNames, m_pulloutThreshold.value, m_pulloutThreshold.used);
    ReadSwitchedLevel(file, kPulloutLimitNames, m_pulloutLimit.value, m_pulloutLimit.used);
}

void CAcceptanceCriteria::ReadRadiusLevels(const CDataFile& file)
{
    ReadSwitchedLevel(file, kRadThresholdNames, m_radThreshold.value, m_radThreshold.used);
    ReadSwitchedLevel(file, kRadLimitNames, m_radLimit.value, m_radLimit.used);
}

CAcceptanceCriteria& CAcceptanceCriteria::Read(const CDataFile& file)
{
    return Read(file, file.Version());
}

CAcceptanceCriteria& CAcceptanceCriteria::Read(const CDataFile& file, int version)
{
    if (file.IsJson())
    {
        file.ReadString(NameStorage());
        ReadStrainRotationAndPulloutLevels(file);
        ReadValue(file, kAxialRFTension, m_dAxialStrainRFTension);
        ReadValue(file, kAxialRFCompression, m_dAxialStrainRFCompression);
        ReadValue(file, kPulloutRFAxial, m_dPulloutRFAxial);
        ReadValue(file, kPulloutRFFlexural, m_dPulloutRFFlexural);
        ReadRadiusLevels(file);
        ReadValue(file, kRotationFactor, m_dRotationFactor);
        ReadValue(file, kBendingTension, m_dBendingFactorTension);
        ReadValue(file, kBendingCompression, m_dBendingFactorCompression);
        return *this;
    }

    // Modules from version 6 on carry the version; older records start with their own.
    if (version < 0)
        version = file.Version();
    const int v = version >= 6 ? version : file.ReadInt();
    m_iReadVersion = v;

    file.ReadString(NameStorage());
    ReadStrainRotationAndPulloutLevels(file);
    if (v < 3)
    {
        file.ReadDouble();
        file.ReadDouble();
    }
    m_dAxialStrainRFTension = file.ReadDouble();
    m_dAxialStrainRFCompression = file.ReadDouble();
    m_dPulloutRFAxial = file.ReadDouble();
    if (v > 3)
        m_dPulloutRFFlexural = file.ReadDouble();
    if (v > 1)
        ReadRadiusLevels(file);
    if (v > 4)
    {
        m_dRotationFactor = file.ReadDouble();
        m_dBendingFactorTension = file.ReadDouble();
        m_dBendingFactorCompression = file.ReadDouble();
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
