/*
 * Answers questions about the results of a utility along a line or polyline, and moves the whole
 * record to and from a file. The queries walk per-stage stores of joints, strains and movements,
 * and the damage categories are derived from the extremes found there. Write emits one sequence of
 * fields and stores; Read follows it and branches into JSON, the current binary layout, a layout
 * grouped by stage, or ReadOldData for the earliest modules. Binary reading depends on position,
 * so Write and the readers have to be changed together.
 */
#include "groundelcal/damage/utilities/SpecificUtility.h"

#include "groundelcal/damage/utilities/StageStores.h"
#include "groundelcal/damage/utilities/UtilityNames.h"

#include <cmath>
#include <limits>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;
using namespace Groundel::DamageIO;
using namespace Groundel::RecordIo;
namespace Results = Groundel::UtilityResults;

namespace
{

constexpr double kLargest = std::numeric_limits<double>::max();

// Every number other than the polyline value becomes a line, so a stored 7 cannot put an
// undeclared value into the enum.
CSpecificUtility::EDisplacementDataType DataTypeFromInt(int value)
{
    return value == CSpecificUtility::DISPLACEMENT_POLYLINE ? CSpecificUtility::DISPLACEMENT_POLYLINE
                                                            : CSpecificUtility::DISPLACEMENT_LINE;
}

} // namespace

CSpecificUtility::CSpecificUtility(const std::string& name) : CUtility(name), m_subName(Names::SpecificUtility::kSubName, "Sub #") {}

bool CSpecificUtility::IsOnPolylineAndAreSegmentsContinousForStrains() const
{
    return m_eDataType == DISPLACEMENT_POLYLINE && m_bContinuousStrains;
}

bool CSpecificUtility::IsOnPolylineAndAreSegmentsContinousForPullouts() const
{
    return m_eDataType == DISPLACEMENT_POLYLINE && m_bContinuousPullouts;
}

// Counts the pipes needed to cover the length, a partial one included, and subtracts one. A length
// of 10 with pipes of 3 gives ceil(3.33) - 1 = 3 joints; a length of 9 gives 3 - 1 = 2.
int CSpecificUtility::GetNumberOfJoints() const
{
    return TruncToInt(std::ceil((m_dLineEnd - m_dLineStart) / m_dPipeLength) - 1.0, 0);
}

// Counts whole pipes only, so the joint before a partial last pipe drops out: a length of 10 with
// pipes of 3 gives 3 - 1 = 2. When the length is an exact multiple, this equals GetNumberOfJoints.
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
    // ClearStage takes any negative stage as all stages. This test lets only -1 through with that
    // meaning, so -2 clears nothing.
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
    // Stage numbers below -1 or past the last joint stage answer false before HoldsJoints is
    // asked; -1 is passed on.
    if (s < -1 || s >= Count(m_joints))
        return false;
    return HoldsJoints(s);
}

// ---------------------------------------------------------------- strain results

int CSpecificUtility::NumUtilityStrains(int s) const
{
    // Any negative stage gives the total over all stages: stages with 4, 0 and 6 strains give 10.
    // A stage past the end gives 0.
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
    // IsStored has to come first, because for a negative stage NumUtilityStrains returns the
    // total, and a point number would then be accepted without belonging to a stage.
    return IsStored(m_strains, s) && p >= 1 && p <= NumUtilityStrains(s);
}

bool CSpecificUtility::UtilityStrainsExist(int s) const
{
    return AnyStageHolds(m_strains, s);
}

// Movements count as results here although DeleteResults keeps them, so this can stay true after
// DeleteResults for the same stage.
bool CSpecificUtility::ResultsExist(int s) const
{
    return HorizontalMovementResultsExist(s) || PulloutAndRotationsExist(s) || UtilityStrainsExist(s);
}

// Values below -1 are turned away because ClearStage would empty the whole store for them. A
// single stage is emptied but keeps its slot, so the indices of later stages do not move; -1
// removes the slots as well.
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

CSpecificUtility::EDamageCategory CSpecificUtility::GetStrainCategory(int s, int type,
                                                                     const CAcceptanceCriteria& criteria,
                                                                     bool neglect) const
{
    return Results::StrainCategory(m_strains, s, type, criteria, neglect, true);
}

// Visits the joints of all iterations of the selected stages, in stage, iteration and joint order.
// A stage number that is not stored matches nothing, so the visitor is not called and the callers
// below return their start value.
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
    // The search does not start from 0, because joints with -5 and -3 must give -3.
    double maximum = kLowest;
    ForSelectedJoints(s, [&](const CPulloutAndRotation& joint)
                      { maximum = std::max(maximum, joint.GetResult(type, criteria)); });
    return maximum;
}

double CSpecificUtility::GetMinPulloutOrRotationValue(int s, int type,
                                                      const CAcceptanceCriteria& criteria) const
{
    // The start is the largest double, so the first smaller result replaces it and positive
    // results are not hidden by a 0.
    double minimum = kLargest;
    ForSelectedJoints(s, [&](const CPulloutAndRotation& joint)
                      { minimum = std::min(minimum, joint.GetResult(type, criteria)); });
    return minimum;
}

// Only the two factored types have a limit and a threshold to compare with; any other type gives
// CATEGORY_0 without looking at the joints. Each branch must pair the type with the limit and
// threshold of the same quantity.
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
    file.WriteObjectStart(Names::SpecificUtility::kRecordObject);
    CUtility::Write(file);
    // Read takes this number back into m_iReadVersion and picks the store layout by it, so a
    // change to the sequence below needs a new number and a matching branch there.
    file.WriteInt(Names::SpecificUtility::kRecordVersion);
    file.WriteString(m_subName);
    file.WriteInt(Names::SpecificUtility::kLine, m_iLine);
    file.WriteDouble(Names::SpecificUtility::kLineStart, m_dLineStart);
    file.WriteDouble(Names::SpecificUtility::kLineEnd, m_dLineEnd);
    file.WriteInt(Names::SpecificUtility::kDataType, m_eDataType);
    file.WriteInt(Names::SpecificUtility::kPolyline, m_iPolyline);
    file.WriteBool(Names::SpecificUtility::kContinuousPullouts, m_bContinuousPullouts);
    file.WriteBool(Names::SpecificUtility::kContinuousStrains, m_bContinuousStrains);

    // Each list is preceded by its element count, at every level of nesting, because the binary
    // reader has to know how many elements follow. ReadJson does not use the counts; it walks the
    // arrays themselves.
    file.WriteInt(Count(m_joints));
    file.WriteArrayStart(Names::SpecificUtility::kJointStagesArray);
    for (const Iterations& iterations : m_joints)
    {
        file.WriteObjectStart();
        file.WriteInt(Count(iterations));
        file.WriteArrayStart(Names::SpecificUtility::kIterationsArray);
        for (const Iteration& joints : iterations)
        {
            file.WriteObjectStart();
            file.WriteInt(Count(joints));
            file.WriteArrayStart(Names::SpecificUtility::kJointsArray);
            for (const CPulloutAndRotation& joint : joints)
                joint.WriteSpecificUtility(file, criteria, true);
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();

    // The stores go out whole, one after another: joints, strains, movements. ReadBinaryStores
    // expects that order from record version 14 on.
    file.WriteInt(Count(m_strains));
    file.WriteArrayStart(Names::SpecificUtility::kStrainStagesArray);
    for (const auto& strains : m_strains)
    {
        file.WriteObjectStart(Names::SpecificUtility::kStageObject);
        file.WriteInt(Count(strains));
        file.WriteArrayStart(Names::SpecificUtility::kStrainsArray);
        for (const CUtilityStrain& strain : strains)
            strain.WriteSpecificUtility(file, criteria, neglect, true);
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();

    file.WriteInt(Count(m_movements));
    file.WriteArrayStart(Names::SpecificUtility::kMovementStagesArray);
    for (const auto& results : m_movements)
    {
        file.WriteObjectStart(Names::SpecificUtility::kStageObject);
        file.WriteInt(Count(results));
        file.WriteArrayStart(Names::SpecificUtility::kMovementsArray);
        for (const GeoDispResult& result : results)
        {
            file.WriteObjectStart();
            // Every movement result is preceded by its own format number, separate from the number
            // of the record.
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
    // Binary modules up to version 10 have a flat layout without a record number of their own, so
    // they must branch off before anything is read. JSON takes the path below whatever the
    // version.
    if (!json && version <= 10)
        return ReadOldData(file, version);

    if (file.SelectCurrentObject(Names::SpecificUtility::kUtilityObject))
    {
        CUtility::Read(file);
        file.FinishCurrentObject();
    }
    // This is the number of the record, not the module version passed in. The layout tests from
    // here on use it.
    m_iReadVersion = Tarvex::FileIO::ReadFormatNumber(file);
    file.ReadString(m_subName);
    ReadStored(file, Names::SpecificUtility::kLine, m_iLine);
    ReadStored(file, Names::SpecificUtility::kLineStart, m_dLineStart);
    ReadStored(file, Names::SpecificUtility::kLineEnd, m_dLineEnd);
    // The enum goes through an int seeded with the current value, and DataTypeFromInt then
    // restricts the result to the two declared types.
    int dataType = m_eDataType;
    ReadStored(file, Names::SpecificUtility::kDataType, dataType);
    m_eDataType = DataTypeFromInt(dataType);
    ReadStored(file, Names::SpecificUtility::kPolyline, m_iPolyline);
    // Binary records up to 14 do not contain these two flags; reading them there would consume the
    // bytes of what follows. For such records the members keep their present values.
    if (json || m_iReadVersion > 14)
    {
        ReadStored(file, Names::SpecificUtility::kContinuousPullouts, m_bContinuousPullouts);
        ReadStored(file, Names::SpecificUtility::kContinuousStrains, m_bContinuousStrains);
    }

    if (json)
    {
        ReadJson(file);
        return *this;
    }
    // Records 10 to 13 have one stage count that serves all three stores, and it must be taken
    // before the first stage. From 14 on each store has its own count, so reading one here would
    // shift everything after it. Binary records below 10 get 0 stages.
    const int olderLayoutStages = (m_iReadVersion >= 10 && m_iReadVersion <= 13) ? ReadStoredCount(file) : 0;
    ReadBinaryStores(file, olderLayoutStages);
    ReadToElementEnd(file);
    return *this;
}

// Appends stages to the stores in the order of the arrays, without clearing them first, so entries
// already present stay in front. An element for which the helper returns false adds no entry.
void CSpecificUtility::ReadJson(const CDataFile& file)
{
    ForEachJsonElement(file, Names::SpecificUtility::kJointStagesArray,
                       [&](const JsonValue&)
                       {
                           Iterations iterations;
                           if (Results::ReadJsonIterations(file, Names::SpecificUtility::kIterationsArray, Names::SpecificUtility::kJointsArray, iterations))
                               m_joints.push_back(std::move(iterations));
                       });
    ForEachJsonElement(file, Names::SpecificUtility::kStrainStagesArray,
                       [&](const JsonValue&)
                       {
                           Results::Strains strains;
                           if (Results::ReadJsonStrains(file, Names::SpecificUtility::kStrainsArray, strains))
                               m_strains.push_back(std::move(strains));
                       });
    ForEachJsonElement(file, Names::SpecificUtility::kMovementStagesArray,
                       [&](const JsonValue&)
                       {
                           std::vector<GeoDispResult> results;
                           if (Results::ReadJsonMovements(file, Names::SpecificUtility::kMovementsArray, true, results))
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
        // The inner count is an argument, so it is read before ReadStrains starts on the strains.
        // The outer count gives the number of stages.
        m_strains = ReadGrowing<Results::Strains>(ReadStoredCount(file), [&](Results::Strains& strains)
                                         { strains = Results::ReadStrains(file, ReadStoredCount(file)); });
        using Movements = std::vector<Tarvex::Data::GeoDispResult>;
        m_movements = ReadGrowing<Movements>(ReadStoredCount(file),
                                             [&](Movements& results) { results = Results::ReadMovements(file); });
        return;
    }
    // The older layout keeps the three results of a stage together.
    const auto stages = static_cast<std::size_t>(olderLayoutStages);
    // All three stores get the same number of stages, and their earlier content is dropped. With
    // two stages the file holds joints 0, strains 0, movements 0, joints 1, strains 1, movements
    // 1, whereas the newer layout holds both joint stages first, then both strain stages, then
    // both movement stages.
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

// Reads the flat binary layout, filling the inherited members directly instead of through
// CUtility::Read. The values carry no labels, so each version test must match what that version
// stored; one value too many or too few displaces all the later ones. The two continuity flags are
// not part of this layout and stay as they are.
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
    // The lever arm is present only before version 9; versions 9 and 10 leave the member
    // unchanged.
    if (version < 9)
        m_eLeverArm = static_cast<ELeverArm>(file.ReadInt());
    // Before version 3 a double stands where later versions have the utility type. It is read and
    // dropped only to reach the next value.
    if (version < 3)
        file.ReadDouble();
    else
        m_eUtilityType = UtilityTypeFromInt(file.ReadInt());
    if (version >= 7)
    {
        m_eDataType = DataTypeFromInt(file.ReadInt());
        m_iPolyline = file.ReadInt();
    }

    // This layout has no stages, so its results become stage 0 of each store. Data that a version
    // lacks leaves an empty stage: below 5 there are no strains, below 8 no joints are kept.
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
    // No record number exists in this layout, so the module version takes its place in
    // m_iReadVersion.
    m_iReadVersion = version;
    return *this;
}
