#include "groundelcal/damage/utilities/SpecificUtility.h"

#include "groundelcal/damage/utilities/RecordIo.h"

#include <cmath>
#include <limits>

using Tarvex::StorageName;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;
using namespace Groundel::DamageIO;
namespace Results = Groundel::UtilityResults;

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1611;
constexpr Tarvex::JsonNameID kUtilityObject = 1762;
constexpr int kRecordVersion = 15;
constexpr StorageName kSubName{0, 1670};
constexpr StorageName kLine{0, 1100};
constexpr StorageName kLineStart{2, 1106};
constexpr StorageName kLineEnd{2, 1102};
constexpr StorageName kDataType{0, 257};
constexpr StorageName kPolyline{0, 1399};
constexpr StorageName kContinuousPullouts{0, 1401};
constexpr StorageName kContinuousStrains{0, 1402};
constexpr Tarvex::JsonNameID kJointStagesArray = 1512;
constexpr Tarvex::JsonNameID kIterationsArray = 1769;
constexpr Tarvex::JsonNameID kJointsArray = 1770;
constexpr Tarvex::JsonNameID kStrainStagesArray = 1644;
constexpr Tarvex::JsonNameID kStageObject = 1618;
constexpr Tarvex::JsonNameID kStrainsArray = 1772;
constexpr Tarvex::JsonNameID kMovementStagesArray = 1516;
constexpr Tarvex::JsonNameID kMovementsArray = 943;

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kLargest = std::numeric_limits<double>::max();

CSpecificUtility::EDisplacementDataType DataTypeFromInt(int value)
{
    return value == CSpecificUtility::DISPLACEMENT_POLYLINE ? CSpecificUtility::DISPLACEMENT_POLYLINE
                                                            : CSpecificUtility::DISPLACEMENT_LINE;
}

} // namespace

CSpecificUtility::CSpecificUtility(const std::string& name) : CUtility(name), m_subName(kSubName, "Sub #") {}

bool CSpecificUtility::IsOnPolylineAndAreSegmentsContinousForStrains() const
{
    return m_eDataType == DISPLACEMENT_POLYLINE && m_bContinuousStrains;
}

bool CSpecificUtility::IsOnPolylineAndAreSegmentsContinousForPullouts() const
{
    return m_eDataType == DISPLACEMENT_POLYLINE && m_bContinuousPullouts;
}

int CSpecificUtility::GetNumberOfJoints() const
{
    return TruncToInt(std::ceil((m_dLineEnd - m_dLineStart) / m_dPipeLength) - 1.0, 0);
}

int CSpecificUtility::GetNumberOfJointsWhereResultsExist() const
{
    return TruncToInt(std::floor((m_dLineEnd - m_dLineStart) / m_dPipeLength) - 1.0, 0);
}

// ---------------------------------------------------------------- movement results

bool CSpecificUtility::HorizontalMovementResultsExist(int s) const
{
    return AnyStageHolds(m_movements, s);
}

void CSpecificUtility::ClearMovementResults(int s)
{
    if (s == -1 || IsStored(m_movements, s))
        ClearStage(m_movements, s);
}

// ---------------------------------------------------------------- joint results

bool CSpecificUtility::PulloutAndRotationExists(int s, int i) const
{
    return NumPulloutAndRotations(s, i) > 0;
}

bool CSpecificUtility::PulloutAndRotationsExist(int s) const
{
    if (s < -1 || s >= Count(m_joints))
        return false;
    return HoldsJoints(s);
}

// ---------------------------------------------------------------- strain results

int CSpecificUtility::NumUtilityStrains(int s) const
{
    if (s < 0)
    {
        int count = 0;
        for (const auto& strains : m_strains)
            count += Count(strains);
        return count;
    }
    return IsStored(m_strains, s) ? Count(StageOf(m_strains, s)) : 0;
}

bool CSpecificUtility::UtilityStrainExists(int s, int p) const
{
    return IsStored(m_strains, s) && p >= 1 && p <= NumUtilityStrains(s);
}

bool CSpecificUtility::UtilityStrainsExist(int s) const
{
    return AnyStageHolds(m_strains, s);
}

bool CSpecificUtility::ResultsExist(int s) const
{
    return HorizontalMovementResultsExist(s) || PulloutAndRotationsExist(s) || UtilityStrainsExist(s);
}

void CSpecificUtility::DeleteResults(int s)
{
    // Each store on its own: a continuous utility holds strains without any joint stage.
    if (s < -1)
        return;
    ClearStage(m_joints, s);
    ClearStage(m_strains, s);
}

// ---------------------------------------------------------------- maxima and categories

bool CSpecificUtility::GetMaximumTensileStrain(int s, double& value, double& location,
                                               const CAcceptanceCriteria& criteria, bool neglect) const
{
    return Results::MaximumTensileOfStages(m_strains, s, value, location, criteria, neglect);
}

bool CSpecificUtility::GetMaximumCompressiveStrain(int s, double& value, double& location,
                                                   const CAcceptanceCriteria& criteria, bool neglect) const
{
    return Results::MaximumCompressiveOfStages(m_strains, s, value, location, criteria, neglect);
}

template <class F> void CSpecificUtility::ForSelectedJoints(int s, F&& visit) const
{
    for (int stage = 0; stage < Count(m_joints); ++stage)
        if (s == -1 || stage == s)
            for (const Iteration& joints : StageOf(m_joints, stage))
                for (const CPulloutAndRotation& joint : joints)
                    visit(joint);
}

double CSpecificUtility::GetMaxPulloutOrRotationValue(int s, int type,
                                                      const CAcceptanceCriteria& criteria) const
{
    double maximum = kLowest;
    ForSelectedJoints(s, [&](const CPulloutAndRotation& joint)
                      { maximum = std::max(maximum, joint.GetResult(type, criteria)); });
    return maximum;
}

double CSpecificUtility::GetMinPulloutOrRotationValue(int s, int type,
                                                      const CAcceptanceCriteria& criteria) const
{
    double minimum = kLargest;
    ForSelectedJoints(s, [&](const CPulloutAndRotation& joint)
                      { minimum = std::min(minimum, joint.GetResult(type, criteria)); });
    return minimum;
}

CSpecificUtility::EDamageCategory
CSpecificUtility::GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const
{
    if (type == CPulloutAndRotation::PULLOUT_TOTAL_FACTORED)
        return Results::CategoryAbove(GetMaxPulloutOrRotationValue(s, type, criteria),
                                      criteria.IsLimitUsed(CAcceptanceCriteria::PULLOUT),
                                      criteria.GetLimitValue(CAcceptanceCriteria::PULLOUT),
                                      criteria.IsPullout_Threshold_Used(), criteria.GetPullout_Threshold());
    if (type == CPulloutAndRotation::ROTATION_DEGREES_FACTORED)
        return Results::CategoryAbove(GetMaxPulloutOrRotationValue(s, type, criteria),
                                      criteria.IsLimitUsed(CAcceptanceCriteria::ROTATION),
                                      criteria.GetLimitValue(CAcceptanceCriteria::ROTATION),
                                      criteria.IsRotation_Threshold_Used(), criteria.GetRotation_Threshold());
    return CAcceptanceCriteria::CATEGORY_0;
}

// ---------------------------------------------------------------- stored form

void CSpecificUtility::Write(CDataFile& file, const CAcceptanceCriteria* criteriaRecord, bool neglect) const
{
    const CAcceptanceCriteria& criteria =
        criteriaRecord ? *criteriaRecord : CAcceptanceCriteria::Unfactored();
    file.WriteObjectStart(kRecordObject);
    CUtility::Write(file);
    file.WriteInt(kRecordVersion);
    file.WriteString(m_subName);
    file.WriteInt(kLine, m_iLine);
    file.WriteDouble(kLineStart, m_dLineStart);
    file.WriteDouble(kLineEnd, m_dLineEnd);
    file.WriteInt(kDataType, m_eDataType);
    file.WriteInt(kPolyline, m_iPolyline);
    file.WriteBool(kContinuousPullouts, m_bContinuousPullouts);
    file.WriteBool(kContinuousStrains, m_bContinuousStrains);

    file.WriteInt(Count(m_joints));
    file.WriteArrayStart(kJointStagesArray);
    for (const Iterations& iterations : m_joints)
    {
        file.WriteObjectStart();
        file.WriteInt(Count(iterations));
        file.WriteArrayStart(kIterationsArray);
        for (const Iteration& joints : iterations)
        {
            file.WriteObjectStart();
            file.WriteInt(Count(joints));
            file.WriteArrayStart(kJointsArray);
            for (const CPulloutAndRotation& joint : joints)
                joint.WriteSpecificUtility(file, criteria, true);
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();

    file.WriteInt(Count(m_strains));
    file.WriteArrayStart(kStrainStagesArray);
    for (const auto& strains : m_strains)
    {
        file.WriteObjectStart(kStageObject);
        file.WriteInt(Count(strains));
        file.WriteArrayStart(kStrainsArray);
        for (const CUtilityStrain& strain : strains)
            strain.WriteSpecificUtility(file, criteria, neglect, true);
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();

    file.WriteInt(Count(m_movements));
    file.WriteArrayStart(kMovementStagesArray);
    for (const auto& results : m_movements)
    {
        file.WriteObjectStart(kStageObject);
        file.WriteInt(Count(results));
        file.WriteArrayStart(kMovementsArray);
        for (const GeoDispResult& result : results)
        {
            file.WriteObjectStart();
            file.WriteInt(GeoDispResult::GetVersion());
            result.Write(file, -1);
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CSpecificUtility& CSpecificUtility::Read(const CDataFile& file, int version)
{
    const bool json = file.IsJson();
    if (!json && version <= 10)
        return ReadOldData(file, version);

    if (file.SelectCurrentObject(kUtilityObject))
    {
        CUtility::Read(file);
        file.FinishCurrentObject();
    }
    m_iReadVersion = file.ReadInt();
    file.ReadString(m_subName);
    ReadValue(file, kLine, m_iLine);
    ReadValue(file, kLineStart, m_dLineStart);
    ReadValue(file, kLineEnd, m_dLineEnd);
    int dataType = m_eDataType;
    ReadValue(file, kDataType, dataType);
    m_eDataType = DataTypeFromInt(dataType);
    ReadValue(file, kPolyline, m_iPolyline);
    if (json || m_iReadVersion > 14)
    {
        ReadValue(file, kContinuousPullouts, m_bContinuousPullouts);
        ReadValue(file, kContinuousStrains, m_bContinuousStrains);
    }

    if (json)
    {
        ReadJson(file);
        return *this;
    }
    const int olderLayoutStages = (m_iReadVersion >= 10 && m_iReadVersion <= 13) ? ReadStoredCount(file) : 0;
    ReadBinaryStores(file, olderLayoutStages);
    ReadToElementEnd(file);
    return *this;
}

void CSpecificUtility::ReadJson(const CDataFile& file)
{
    ForEachJsonElement(file, kJointStagesArray,
                       [&](const JsonValue&)
                       {
                           Iterations iterations;
                           if (Results::ReadJsonIterations(file, kIterationsArray, kJointsArray, iterations))
                               m_joints.push_back(std::move(iterations));
                       });
    ForEachJsonElement(file, kStrainStagesArray,
                       [&](const JsonValue&)
                       {
                           Results::Strains strains;
                           if (Results::ReadJsonStrains(file, kStrainsArray, strains))
                               m_strains.push_back(std::move(strains));
                       });
    ForEachJsonElement(file, kMovementStagesArray,
                       [&](const JsonValue&)
                       {
                           std::vector<GeoDispResult> results;
                           if (Results::ReadJsonMovements(file, kMovementsArray, true, results))
                               m_movements.push_back(std::move(results));
                       });
}

void CSpecificUtility::ReadBinaryStores(const CDataFile& file, int olderLayoutStages)
{
    if (m_iReadVersion >= 14)
    {
        using Tarvex::FileIO::ReadGrowing;
        m_joints = ReadGrowing<Iterations>(ReadStoredCount(file), [&](Iterations& iterations)
                                           { iterations = Results::ReadIterations(file); });
        m_strains = ReadGrowing<Results::Strains>(ReadStoredCount(file), [&](Results::Strains& strains)
                                         { strains = Results::ReadStrains(file, ReadStoredCount(file)); });
        using Movements = std::vector<Tarvex::Data::GeoDispResult>;
        m_movements = ReadGrowing<Movements>(ReadStoredCount(file),
                                             [&](Movements& results) { results = Results::ReadMovements(file); });
        return;
    }
    // The older layout keeps the three results of a stage together.
    const auto stages = static_cast<std::size_t>(olderLayoutStages);
    m_joints.assign(stages, {});
    m_strains.assign(stages, {});
    m_movements.assign(stages, {});
    for (std::size_t s = 0; s < stages; ++s)
    {
        m_joints[s] = Results::ReadIterations(file);
        m_strains[s] = Results::ReadStrains(file, ReadStoredCount(file));
        m_movements[s] = Results::ReadMovements(file);
    }
}

CSpecificUtility& CSpecificUtility::ReadOldData(const CDataFile& file, int version)
{
    file.ReadString(NameStorage());
    if (version > 1)
        file.ReadString(m_subName);
    m_iLine = file.ReadInt();
    m_iDimension = file.ReadInt();
    m_iCriteria = file.ReadInt();
    m_dLineStart = file.ReadDouble();
    m_dLineEnd = file.ReadDouble();
    m_bShow = file.ReadChar() != 0;
    m_bLabel = file.ReadChar() != 0;
    m_dPipeLength = file.ReadDouble();
    if (version < 9)
        m_eLeverArm = static_cast<ELeverArm>(file.ReadInt());
    if (version < 3)
        file.ReadDouble();
    else
        m_eUtilityType = UtilityTypeFromInt(file.ReadInt());
    if (version >= 7)
    {
        m_eDataType = DataTypeFromInt(file.ReadInt());
        m_iPolyline = file.ReadInt();
    }

    m_joints.assign(1, {});
    m_strains.assign(1, {});
    m_movements.assign(1, {});
    if (version >= 8)
        m_joints[0] = Results::ReadIterations(file);
    else
        Results::ReadJoints(file, ReadStoredCount(file)); // joints of a layout that is no longer used
    if (version >= 5)
        m_strains[0] = Results::ReadStrains(file, ReadStoredCount(file));
    m_movements[0] = Results::ReadMovements(file);
    if (version < 3)
        Results::ReadMovements(file); // results of a layout that is no longer used
    ReadToElementEnd(file);
    m_iReadVersion = version;
    return *this;
}
