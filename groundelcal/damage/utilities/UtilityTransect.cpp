#include "groundelcal/damage/utilities/UtilityTransect.h"

#include "groundelcal/damage/utilities/RecordIo.h"

#include <algorithm>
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
constexpr Tarvex::JsonNameID kRecordObject = 1773;
constexpr StorageName kName{0, 1229};
constexpr Tarvex::JsonNameID kIntersectionObject = 1400;
constexpr StorageName kX{2, 1823};
constexpr StorageName kY{2, 1827};
constexpr StorageName kZ{2, 1831};
constexpr Tarvex::JsonNameID kResultStagesArray = 1512;
constexpr Tarvex::JsonNameID kResultStageObject = 1618;
constexpr Tarvex::JsonNameID kIterationsArray = 1769;
constexpr Tarvex::JsonNameID kIterationObject = 1768;
constexpr Tarvex::JsonNameID kJointsArray = 1765;
constexpr Tarvex::JsonNameID kStrainsArray = 1772;
constexpr Tarvex::JsonNameID kMovementStagesArray = 1516;
constexpr Tarvex::JsonNameID kMovementStageObject = 1512;
constexpr Tarvex::JsonNameID kMovementsArray = 943;

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kPi = 3.141592653589793;

std::vector<CPulloutAndRotation> ReadJoints(const CDataFile& file, int count)
{
    std::vector<CPulloutAndRotation> joints(static_cast<std::size_t>(count));
    for (CPulloutAndRotation& joint : joints)
        joint.Read(file);
    return joints;
}

std::vector<CUtilityStrain> ReadStrains(const CDataFile& file, int count)
{
    std::vector<CUtilityStrain> strains(static_cast<std::size_t>(count));
    for (CUtilityStrain& strain : strains)
        strain.Read(file);
    return strains;
}

// Per stage an iteration count and per iteration a joint count with the joints.
void ReadJointStages(const CDataFile& file, CUtilityTransect::JointStore& store, int stages)
{
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& iterations : store)
    {
        const int count = ReadStoredCount(file);
        for (int i = 0; i < count; ++i)
            iterations.push_back(ReadJoints(file, ReadStoredCount(file)));
    }
}

void ReadStrainStages(const CDataFile& file, CUtilityTransect::StrainStore& store, int stages)
{
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& strains : store)
        strains = ReadStrains(file, ReadStoredCount(file));
}

void ReadMovementStages(const CDataFile& file, CUtilityTransect::MovementStore& store, int stages)
{
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& results : store)
    {
        const int count = ReadStoredCount(file);
        for (int p = 0; p < count; ++p)
        {
            const int version = file.ReadInt();
            GeoDispResult result;
            result.Read(file, version);
            results.push_back(result);
        }
    }
}
} // namespace

CUtilityTransect::CUtilityTransect() : m_name(kName)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_intersection = Vec3<double>(nan, nan, nan);
}

// ---------------------------------------------------------------- geometry

double CUtilityTransect::GetLength(int s) const
{
    const int n = NumberOfPoints(s);
    if (n < 2)
        return 0.0;
    return (GetPoint(s, n) - GetPoint(s, 1)).Length();
}

double CUtilityTransect::GetTransectPlanLength(int s) const
{
    const int n = NumberOfPoints(s);
    if (n < 1)
        return 0.0;
    const Vec3<double> d = GetPoint(s, n) - GetPoint(s, 1);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

double CUtilityTransect::GetInterval(int s) const
{
    if (NumberOfPoints(s) < 2)
        return 0.0;
    return (GetPoint(s, 2) - GetPoint(s, 1)).Length();
}

bool CUtilityTransect::IsHorizontal(int s) const
{
    const int n = NumberOfPoints(s);
    if (n < 2)
        return true;
    return std::abs(GetZ(s, 1) - GetZ(s, n)) < 1e-4;
}

// ---------------------------------------------------------------- movement results

void CUtilityTransect::AddResult(int s, const GeoDispResult& result)
{
    GrowTo(m_movements, s + 1);
    StageOf(m_movements, s).push_back(result);
}

int CUtilityTransect::NumHorizontalMovementResults(int s) const
{
    return IsStored(m_movements, s) ? Count(StageOf(m_movements, s)) : 0;
}

bool CUtilityTransect::HorizontalMovementResultExists(int s, int p) const
{
    return p > 0 && p <= NumHorizontalMovementResults(s);
}

GeoDispResult& CUtilityTransect::GetHorizontalMovementResult(int s, int p)
{
    return StageOf(m_movements, s)[static_cast<std::size_t>(p - 1)];
}

const GeoDispResult& CUtilityTransect::GetHorizontalMovementResult(int s, int p) const
{
    return StageOf(m_movements, s)[static_cast<std::size_t>(p - 1)];
}

void CUtilityTransect::SetHorizontalMovementResult(int s, int p, const GeoDispResult& result)
{
    GrowTo(m_movements, s + 1);
    auto& results = StageOf(m_movements, s);
    GrowTo(results, p);
    results[static_cast<std::size_t>(p - 1)] = result;
}

void CUtilityTransect::DeleteHorizontalMovementResult(int s, int first, int last)
{
    if (IsStored(m_movements, s))
        DeleteRange(StageOf(m_movements, s), first, last);
}

void CUtilityTransect::DeleteHorizontalMovementResults(int s)
{
    ClearStage(m_movements, s);
}

void CUtilityTransect::ResizeHorizontalMovementResults(int stages, int points)
{
    GrowTo(m_movements, stages);
    for (int s = 0; s < stages; ++s)
        GrowTo(StageOf(m_movements, s), points);
}

// ---------------------------------------------------------------- joint results

int CUtilityTransect::NumPulloutAndRotationIterations(int s) const
{
    return Results::NumIterations(m_joints, s);
}

int CUtilityTransect::NumPulloutAndRotations(int s, int i) const
{
    return Results::NumJoints(m_joints, s, i);
}

int CUtilityTransect::NumPulloutAndRotations(int s) const
{
    return Results::NumJoints(m_joints, s);
}

bool CUtilityTransect::PulloutAndRotationExists(int s, int n) const
{
    return n >= 1 && n <= NumPulloutAndRotations(s);
}

const CUtilityTransect::Iterations& CUtilityTransect::GetPulloutAndRotationIterations(int s) const
{
    return StageOf(m_joints, s);
}

const CUtilityTransect::Iteration& CUtilityTransect::GetPulloutAndRotationIteration(int s, int i) const
{
    return StageOf(m_joints, s)[static_cast<std::size_t>(i - 1)];
}

const CPulloutAndRotation& CUtilityTransect::GetPulloutAndRotation(int s, int i, int j) const
{
    return GetPulloutAndRotationIteration(s, i)[static_cast<std::size_t>(j - 1)];
}

void CUtilityTransect::SetPulloutAndRotation(int s, int i, int j, const CPulloutAndRotation& result)
{
    Results::SetJoint(m_joints, s, i, j, result);
}

void CUtilityTransect::SetPulloutAndRotationIteration(int s, int i, const Iteration& joints)
{
    Results::SetIteration(m_joints, s, i, joints);
}

void CUtilityTransect::DeletePulloutAndRotation(int s, int i, int first, int last)
{
    Results::DeleteJoints(m_joints, s, i, first, last);
}

void CUtilityTransect::DeletePulloutAndRotationIteration(int s, int first, int last)
{
    Results::DeleteIterations(m_joints, s, first, last);
}

void CUtilityTransect::DeletePulloutAndRotations(int s)
{
    ClearStage(m_joints, s);
}

// ---------------------------------------------------------------- strain results

int CUtilityTransect::NumUtilityStrains(int s) const
{
    return IsStored(m_strains, s) ? Count(StageOf(m_strains, s)) : 0;
}

bool CUtilityTransect::UtilityStrainExists(int s, int p) const
{
    return p >= 1 && p <= NumUtilityStrains(s);
}

bool CUtilityTransect::UtilityStrainsExist(int s) const
{
    return NumUtilityStrains(s) > 0;
}

const std::vector<CUtilityStrain>& CUtilityTransect::GetUtilityStrains(int s) const
{
    return StageOf(m_strains, s);
}

const CUtilityStrain& CUtilityTransect::GetUtilityStrain(int s, int p) const
{
    return StageOf(m_strains, s)[static_cast<std::size_t>(p - 1)];
}

void CUtilityTransect::SetUtilityStrain(int s, int p, const CUtilityStrain& strain)
{
    Results::SetStrain(m_strains, s, p, strain);
}

void CUtilityTransect::DeleteUtilityStrain(int s, int first, int last)
{
    if (IsStored(m_strains, s))
        DeleteRange(StageOf(m_strains, s), first, last);
}

void CUtilityTransect::DeleteUtilityStrains(int s)
{
    ClearStage(m_strains, s);
}

void CUtilityTransect::DeleteResults(int s)
{
    DeleteHorizontalMovementResults(s);
    DeletePulloutAndRotations(s);
    DeleteUtilityStrains(s);
}

int CUtilityTransect::GetPulloutAndRotationVersion(int s) const
{
    return Results::JointVersion(m_joints, s);
}

int CUtilityTransect::GetUtilityStrainVersion(int s) const
{
    return Results::StrainVersion(m_strains, s);
}

// ---------------------------------------------------------------- maxima and categories

Vec2<double> CUtilityTransect::GetMaximumRotation_Factored(int s, int i,
                                                           const CAcceptanceCriteria& criteria) const
{
    return Results::MaximumOfIteration(GetPulloutAndRotationIteration(s, i),
                                       Results::FactoredRotation(criteria));
}

Vec2<double> CUtilityTransect::GetMaximumPullout_Factored(int s, int i,
                                                          const CAcceptanceCriteria& criteria) const
{
    return Results::MaximumOfIteration(GetPulloutAndRotationIteration(s, i),
                                       Results::FactoredPullout(criteria));
}

Vec2<double> CUtilityTransect::GetMaximumRotation_Factored(int s, const CAcceptanceCriteria& criteria) const
{
    if (!IsStored(m_joints, s))
        return {kLowest, kLowest};
    return Results::MaximumOfIterations(StageOf(m_joints, s), Results::FactoredRotation(criteria));
}

Vec2<double> CUtilityTransect::GetMaximumPullout_Factored(int s, const CAcceptanceCriteria& criteria) const
{
    if (!IsStored(m_joints, s))
        return {kLowest, kLowest};
    return Results::MaximumOfIterations(StageOf(m_joints, s), Results::FactoredPullout(criteria));
}

template <class F> void CUtilityTransect::ForSelectedStrains(int s, F&& visit) const
{
    for (int stage = 0; stage < Count(m_strains); ++stage)
        if (s == -1 || stage == s)
            for (const CUtilityStrain& strain : StageOf(m_strains, stage))
                visit(strain);
}

bool CUtilityTransect::GetMinRAD(int s, Vec2<double>& out) const
{
    return Results::MinimumRadiusOfStages(m_strains, s, out);
}

bool CUtilityTransect::GetMaxCurvature(int s, Vec2<double>& out) const
{
    const bool found = GetMinRAD(s, out);
    out.y = 1.0 / out.y;
    return found;
}

namespace
{
// The largest (or, with `smallest`, the smallest) value over the strains that count, and the
// location of the first counted strain holding it. Value starts at 0 and location at the
// lowest double.
template <class Visit, class Value, class Counts>
bool Extreme(Visit&& forEach, double& value, double& location, Value&& valueOf, Counts&& counts,
             bool smallest)
{
    value = 0.0;
    location = kLowest;
    bool found = false;
    double extreme = 0.0;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            const double v = valueOf(strain);
            if (!counts(v))
                return;
            if (!found || (smallest ? v < extreme : v > extreme))
                extreme = v;
            found = true;
        });
    if (!found)
        return false;
    value = extreme;
    bool located = false;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            const double v = valueOf(strain);
            if (!located && counts(v) && v == value)
            {
                location = strain.GetLocation();
                located = true;
            }
        });
    return true;
}
} // namespace

bool CUtilityTransect::GetMaximumAxialStrainInTension_Factored(int s, double& value, double& location,
                                                               const CAcceptanceCriteria& criteria) const
{
    return Extreme([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                   [&](const CUtilityStrain& strain)
                   { return strain.GetAxialStrainInMicro_Factored(criteria); },
                   [](double a) { return a >= 0.0; }, false);
}

bool CUtilityTransect::GetMaximumAxialStrainInCompression_Factored(int s, double& value, double& location,
                                                                   const CAcceptanceCriteria& criteria) const
{
    return Extreme([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                   [&](const CUtilityStrain& strain)
                   { return strain.GetAxialStrainInMicro_Factored(criteria); },
                   [](double a) { return a <= 0.0; }, true);
}

namespace
{
// Largest flexural value over every strain, but not below 0; location as in Extreme.
template <class Visit, class Value>
bool FlexuralMaximum(Visit&& forEach, double& value, double& location, Value&& valueOf)
{
    bool any = false;
    double largest = 0.0;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            largest = std::max(largest, valueOf(strain));
            any = true;
        });
    value = largest;
    location = kLowest;
    bool located = false;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            if (!located && valueOf(strain) == largest)
            {
                location = strain.GetLocation();
                located = true;
            }
        });
    return any;
}
} // namespace

bool CUtilityTransect::GetMaximumFlexuralStrainInTension_Factored(int s, double& value, double& location,
                                                                  const CAcceptanceCriteria& criteria) const
{
    return FlexuralMaximum([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                           [&](const CUtilityStrain& strain)
                           { return strain.GetFlexuralStrainInMicro_Factored(criteria, true); });
}

bool CUtilityTransect::GetMaximumFlexuralStrainInCompression_Factored(
    int s, double& value, double& location, const CAcceptanceCriteria& criteria) const
{
    return FlexuralMaximum([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                           [&](const CUtilityStrain& strain)
                           { return strain.GetFlexuralStrainInMicro_Factored(criteria, false); });
}

bool CUtilityTransect::GetMaximumTensileStrain_Factored(int s, double& value, double& location,
                                                        const CAcceptanceCriteria& criteria,
                                                        bool neglect) const
{
    return Results::MaximumTensileOfStages(m_strains, s, value, location, criteria, neglect);
}

bool CUtilityTransect::GetMaximumCompressiveStrain_Factored(int s, double& value, double& location,
                                                            const CAcceptanceCriteria& criteria,
                                                            bool neglect) const
{
    return Results::MaximumCompressiveOfStages(m_strains, s, value, location, criteria, neglect);
}

bool CUtilityTransect::GetTensileStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria,
                                        bool neglect) const
{
    if (!UtilityStrainExists(s, k + 1))
        return false;
    out = GetUtilityStrain(s, k + 1).GetTotalTensileStrainInMicro(criteria, neglect, true);
    return out > 0.0;
}

bool CUtilityTransect::GetCompressiveStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria,
                                            bool neglect) const
{
    if (!UtilityStrainExists(s, k + 1))
        return false;
    out = GetUtilityStrain(s, k + 1).GetTotalCompressiveStrainInMicro(criteria, neglect, true);
    return out < 0.0;
}

CUtilityTransect::EDamageCategory
CUtilityTransect::GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const
{
    // A transect assesses the joints as they are: its maxima ignore the criteria's factors.
    const CAcceptanceCriteria& unfactored = CAcceptanceCriteria::Unfactored();
    if (type == CPulloutAndRotation::PULLOUT_TOTAL_FACTORED)
    {
        const double x = GetMaximumPullout_Factored(s, unfactored).y;
        return Results::CategoryAbove(x, criteria.IsPullout_Limit_Used(), criteria.GetPullout_Limit(),
                                      criteria.IsPullout_Threshold_Used(), criteria.GetPullout_Threshold());
    }
    if (type == CPulloutAndRotation::ROTATION_DEGREES_FACTORED)
    {
        const double x = GetMaximumRotation_Factored(s, unfactored).y * 180.0 / kPi;
        return Results::CategoryAbove(x, criteria.IsRotation_Limit_Used(), criteria.GetRotation_Limit(),
                                      criteria.IsRotation_Threshold_Used(), criteria.GetRotation_Threshold());
    }
    return CAcceptanceCriteria::CATEGORY_0;
}

CUtilityTransect::EDamageCategory
CUtilityTransect::GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria, bool neglect) const
{
    return Results::StrainCategory(m_strains, s, type, criteria, neglect);
}

// ---------------------------------------------------------------- stored form

void CUtilityTransect::Write(CDataFile& file) const
{
    if (!file.IsJson())
    {
        file.WriteInt(m_iVer);
        file.WriteString(m_name);
        file.WriteDouble(m_intersection.x);
        file.WriteDouble(m_intersection.y);
        file.WriteDouble(m_intersection.z);
        file.WriteInt(Count(m_joints));
        for (const Iterations& iterations : m_joints)
        {
            file.WriteInt(Count(iterations));
            for (const Iteration& joints : iterations)
            {
                file.WriteInt(Count(joints));
                for (const CPulloutAndRotation& joint : joints)
                    joint.Write(file);
            }
        }
        file.WriteInt(Count(m_strains));
        for (const auto& strains : m_strains)
        {
            file.WriteInt(Count(strains));
            for (const CUtilityStrain& strain : strains)
                strain.Write(file);
        }
        file.WriteInt(Count(m_movements));
        for (const auto& results : m_movements)
        {
            file.WriteInt(Count(results));
            for (const GeoDispResult& result : results)
            {
                file.WriteInt(GeoDispResult::GetVersion());
                result.Write(file, -1);
            }
        }
        return;
    }

    file.WriteObjectStart(kRecordObject);
    file.WriteString(m_name);
    file.WriteObjectStart(kIntersectionObject);
    file.WriteDouble(kX, m_intersection.x);
    file.WriteDouble(kY, m_intersection.y);
    file.WriteDouble(kZ, m_intersection.z);
    file.WriteObjectEnd();

    // Joint stage b and strain stage b share element b; a continuous utility has strains
    // and no joints, so the elements run to the longer of the two stores.
    const std::size_t resultStages = std::max(m_joints.size(), m_strains.size());
    if (resultStages > 0)
    {
        file.WriteArrayStart(kResultStagesArray);
        for (std::size_t b = 0; b < resultStages; ++b)
        {
            file.WriteObjectStart(kResultStageObject);
            if (b < m_joints.size())
            {
                file.WriteArrayStart(kIterationsArray);
                for (const Iteration& joints : m_joints[b])
                {
                    file.WriteObjectStart(kIterationObject);
                    file.WriteArrayStart(kJointsArray);
                    for (const CPulloutAndRotation& joint : joints)
                        joint.Write(file);
                    file.WriteArrayEnd();
                    file.WriteObjectEnd();
                }
                file.WriteArrayEnd();
            }
            if (b < m_strains.size())
            {
                file.WriteArrayStart(kStrainsArray);
                for (const CUtilityStrain& strain : m_strains[b])
                    strain.Write(file);
                file.WriteArrayEnd();
            }
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }

    if (!m_movements.empty())
    {
        file.WriteArrayStart(kMovementStagesArray);
        for (const auto& results : m_movements)
        {
            file.WriteObjectStart(kMovementStageObject);
            file.WriteArrayStart(kMovementsArray);
            for (const GeoDispResult& result : results)
                result.Write(file, -1);
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }
    file.WriteObjectEnd();
}

CUtilityTransect& CUtilityTransect::Read(const CDataFile& file)
{
    if (file.IsJson())
        ReadJson(file);
    else
        ReadBinary(file);
    return *this;
}

void CUtilityTransect::ReadJson(const CDataFile& file)
{
    file.ReadString(m_name);
    if (file.SelectCurrentObject(kIntersectionObject))
    {
        ReadValue(file, kX, m_intersection.x);
        ReadValue(file, kY, m_intersection.y);
        ReadValue(file, kZ, m_intersection.z);
        file.FinishCurrentObject();
    }
    ForEachJsonElement(file, kResultStagesArray,
                       [&](const JsonValue&)
                       {
                           Iterations iterations;
                           if (ForEachJsonElement(file, kIterationsArray,
                                                  [&](const JsonValue&)
                                                  {
                                                      Iteration joints;
                                                      ForEachJsonElement(file, kJointsArray,
                                                                         [&](const JsonValue&)
                                                                         {
                                                                             CPulloutAndRotation joint;
                                                                             joint.Read(file);
                                                                             joints.push_back(joint);
                                                                         });
                                                      iterations.push_back(std::move(joints));
                                                  }))
                               m_joints.push_back(std::move(iterations));
                           std::vector<CUtilityStrain> strains;
                           if (ForEachJsonElement(file, kStrainsArray,
                                                  [&](const JsonValue&)
                                                  {
                                                      CUtilityStrain strain;
                                                      strain.Read(file);
                                                      strains.push_back(strain);
                                                  }))
                               m_strains.push_back(std::move(strains));
                       });
    ForEachJsonElement(file, kMovementStagesArray,
                       [&](const JsonValue&)
                       {
                           std::vector<GeoDispResult> results;
                           if (ForEachJsonElement(file, kMovementsArray,
                                                  [&](const JsonValue&)
                                                  {
                                                      GeoDispResult result;
                                                      result.Read(file, -1);
                                                      results.push_back(result);
                                                  }))
                               m_movements.push_back(std::move(results));
                       });
}

void CUtilityTransect::ReadBinary(const CDataFile& file)
{
    const int v = file.ReadInt();
    m_iReadVersion = v;
    file.ReadString(m_name);
    m_intersection.x = file.ReadDouble();
    m_intersection.y = file.ReadDouble();
    m_intersection.z = file.ReadDouble();

    if (v < 4)
        ReadJoints(file, ReadStoredCount(file)); // joints of a layout that is no longer used
    int stages = 1;
    if (v == 5)
        stages = ReadStoredCount(file);
    if (v == 4 || v == 5)
        ReadJointStages(file, m_joints, stages);
    if (v >= 3 && v <= 5)
        ReadStrainStages(file, m_strains, stages);
    if (v >= 6)
    {
        ReadJointStages(file, m_joints, ReadStoredCount(file));
        ReadStrainStages(file, m_strains, ReadStoredCount(file));
    }
    int movementStages = stages;
    if (v >= 5)
        movementStages = ReadStoredCount(file);
    ReadMovementStages(file, m_movements, movementStages);
    if (v < 2)
    {
        const int count = ReadStoredCount(file);
        for (int i = 0; i < count; ++i)
        {
            const int version = file.ReadInt();
            GeoDispResult().Read(file, version);
        }
    }
}
