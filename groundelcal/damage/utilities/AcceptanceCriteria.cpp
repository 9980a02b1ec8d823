/*
 * Holds allowable levels for strain, rotation, pullout and curvature with their factors, and reads
 * and writes them as one record. Each level pairs a value with a used flag. The queries go through
 * LimitLevel or ThresholdLevel, which map a criterion type to a level or to null, so a new type is
 * added there. The binary Read follows the order of Write but branches on a version to accept
 * older layouts, while JSON goes by id.
 */
#include "groundelcal/damage/utilities/AcceptanceCriteria.h"

#include "groundelcal/damage/utilities/StageStores.h"
#include "groundelcal/damage/utilities/UtilityNames.h"

#include <limits>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::DamageIO;
using namespace Groundel::RecordIo;

CAcceptanceCriteria::CAcceptanceCriteria(bool editable, const std::string& name)
    : NamedEntity(name), m_bEditable(editable)
{
    DefaultValues();
}

// One shared instance, built from the defaults on the first call, in which every factor is 1.0. It
// is const because all callers see the same object.
const CAcceptanceCriteria& CAcceptanceCriteria::Unfactored()
{
    static const CAcceptanceCriteria criteria;
    return criteria;
}

// Leaves the name and m_bEditable alone. Tension and compression have a single level each, the
// others a threshold and a limit.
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

// Radius and curvature share one stored level, kept as a radius; LevelValue converts it. The
// pointer refers to a member, so it lives no longer than this object.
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

// The strain types have no threshold and end in the default, so they give null here although
// LimitLevel knows them.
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

// Inverts for curvature alone: the default radius of 25000 becomes 1 / 25000 = 0.00004, while
// RADIUS_OF_CURVATURE returns 25000 itself. A type without a level gives kLowest, which isn't a
// real level, so ask IsLimitUsed or IsThresholdUsed before comparing.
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

// False both for a level that is switched off and for a type that has none.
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

// Writes no record version; Read takes it from the file when that is 6 or more. The radius levels
// come after the pullout factors, apart from the other levels, which is why reading is split into
// two helpers. m_bEditable isn't stored.
void CAcceptanceCriteria::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::AcceptanceCriteria::kRecordObject);
    file.WriteString(NameStorage());
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kTensionNames, m_tension.value, m_tension.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kCompressionNames, m_compression.value, m_compression.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kRotationThresholdNames, m_rotationThreshold.value, m_rotationThreshold.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kRotationLimitNames, m_rotationLimit.value, m_rotationLimit.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kPulloutThresholdNames, m_pulloutThreshold.value, m_pulloutThreshold.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kPulloutLimitNames, m_pulloutLimit.value, m_pulloutLimit.used);
    file.WriteDouble(Names::AcceptanceCriteria::kAxialRFTension, m_dAxialStrainRFTension);
    file.WriteDouble(Names::AcceptanceCriteria::kAxialRFCompression, m_dAxialStrainRFCompression);
    file.WriteDouble(Names::AcceptanceCriteria::kPulloutRFAxial, m_dPulloutRFAxial);
    file.WriteDouble(Names::AcceptanceCriteria::kPulloutRFFlexural, m_dPulloutRFFlexural);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kRadThresholdNames, m_radThreshold.value, m_radThreshold.used);
    WriteSwitchedLevel(file, Names::AcceptanceCriteria::kRadLimitNames, m_radLimit.value, m_radLimit.used);
    file.WriteDouble(Names::AcceptanceCriteria::kRotationFactor, m_dRotationFactor);
    file.WriteDouble(Names::AcceptanceCriteria::kBendingTension, m_dBendingFactorTension);
    file.WriteDouble(Names::AcceptanceCriteria::kBendingCompression, m_dBendingFactorCompression);
    file.WriteObjectEnd();
}

void CAcceptanceCriteria::ReadStrainRotationAndPulloutLevels(const CDataFile& file)
{
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kTensionNames, m_tension.value, m_tension.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kCompressionNames, m_compression.value, m_compression.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kRotationThresholdNames, m_rotationThreshold.value, m_rotationThreshold.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kRotationLimitNames, m_rotationLimit.value, m_rotationLimit.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kPulloutThresholdNames, m_pulloutThreshold.value, m_pulloutThreshold.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kPulloutLimitNames, m_pulloutLimit.value, m_pulloutLimit.used);
}

void CAcceptanceCriteria::ReadRadiusLevels(const CDataFile& file)
{
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kRadThresholdNames, m_radThreshold.value, m_radThreshold.used);
    ReadSwitchedLevel(file, Names::AcceptanceCriteria::kRadLimitNames, m_radLimit.value, m_radLimit.used);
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
        ReadStored(file, Names::AcceptanceCriteria::kAxialRFTension, m_dAxialStrainRFTension);
        ReadStored(file, Names::AcceptanceCriteria::kAxialRFCompression, m_dAxialStrainRFCompression);
        ReadStored(file, Names::AcceptanceCriteria::kPulloutRFAxial, m_dPulloutRFAxial);
        ReadStored(file, Names::AcceptanceCriteria::kPulloutRFFlexural, m_dPulloutRFFlexural);
        ReadRadiusLevels(file);
        ReadStored(file, Names::AcceptanceCriteria::kRotationFactor, m_dRotationFactor);
        ReadStored(file, Names::AcceptanceCriteria::kBendingTension, m_dBendingFactorTension);
        ReadStored(file, Names::AcceptanceCriteria::kBendingCompression, m_dBendingFactorCompression);
        return *this;
    }

    // Modules from version 6 on carry the version; older records start with their own.
    if (version < 0)
        version = file.Version();
    // A version of 7 is used as it is, while 4 means that the next integer in the file is the
    // record's own number. Taking the wrong branch would shift everything behind it.
    const int v = version >= 6 ? version : file.ReadInt();
    m_iReadVersion = v;

    file.ReadString(NameStorage());
    ReadStrainRotationAndPulloutLevels(file);
    // Records below version 3 hold two numbers that are no longer kept. They must still be
    // consumed, or the next reads would take them for the strain factors.
    if (v < 3)
    {
        file.ReadDouble();
        file.ReadDouble();
    }
    m_dAxialStrainRFTension = file.ReadDouble();
    m_dAxialStrainRFCompression = file.ReadDouble();
    m_dPulloutRFAxial = file.ReadDouble();
    // Values that a record is too old to hold keep what they had before the call. A version 2
    // record gives the levels, two dropped numbers, three factors and the radius levels; version 4
    // has the flexural factor as well, and version 5 adds the last three.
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
