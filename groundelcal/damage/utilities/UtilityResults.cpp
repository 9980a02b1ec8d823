/*
 * Finds the governing joint and strain results, grades them against acceptance criteria, reads
 * nested result lists and keeps the results per stage. The free functions do the searching on
 * plain lists; the CResultStores methods pick the stage or iteration and hand it to them. Stages
 * count from 0, while iterations, joints, strains and movement points count from 1. Setters grow
 * the stores as needed, but the element getters do no range check, so callers ask for the count
 * first. A stage of -1 selects all stages in the strain searches and in HoldsJoints, not in the
 * joint maxima.
 */
#include "groundelcal/damage/utilities/UtilityResults.h"

#include "groundelcal/fileio/RecordIo.h"

#include <cmath>
#include <limits>

namespace Groundel::UtilityResults
{

using namespace DamageIO;
using namespace RecordIo;

namespace
{
}

// Returns the location in x and the value in y. The first joint seeds the search, so the iteration
// must not be empty. Only a strictly greater value replaces the best: values 2, 5, 5 at locations
// 0, 3, 6 give (3, 5).
Vec2<double> MaximumOfIteration(const Iteration& joints, const JointValue& value)
{
    Vec2<double> best(joints.front().GetLocation(), value(joints.front()));
    for (std::size_t j = 1; j < joints.size(); ++j)
    {
        const double v = value(joints[j]);
        if (v > best.y)
            best = Vec2<double>(joints[j].GetLocation(), v);
    }
    return best;
}

// Empty iterations are skipped because MaximumOfIteration needs a first joint. With no joints at
// all, both parts of the result stay at kLowest, which callers can take as the sign that there is
// no maximum. On a tie the earlier iteration wins.
Vec2<double> MaximumOfIterations(const Iterations& iterations, const JointValue& value)
{
    Vec2<double> best(kLowest, kLowest);
    for (std::size_t i = 0; i < iterations.size(); ++i)
    {
        if (iterations[i].empty())
            continue;
        const Vec2<double> candidate = MaximumOfIteration(iterations[i], value);
        if (i == 0 || candidate.y > best.y)
            best = candidate;
    }
    return best;
}

// The returned function refers to the criteria and does not copy them, so it must not outlive
// them. The callers here use it up within a single expression.
JointValue FactoredRotation(const CAcceptanceCriteria& criteria)
{
    return [&criteria](const CPulloutAndRotation& joint) { return joint.GetRotation_Factored(criteria); };
}

JointValue FactoredPullout(const CAcceptanceCriteria& criteria)
{
    return [&criteria](const CPulloutAndRotation& joint) { return joint.GetPulloutTotal_Factored(criteria); };
}

// A list with a single strain returns false yet still writes that strain to the output, determined
// or not. The return value therefore has to be checked before the output is taken as a minimum.
// With two or more strains the output changes only when a determined radius is found.
bool MinimumRadius(const Strains& strains, Vec2<double>& out)
{
    if (strains.size() < 2)
    {
        if (strains.size() == 1)
            out = Vec2<double>(strains.front().GetLocation(), strains.front().GetRadiusofCurvature());
        return false;
    }
    // Only radii the analysis could determine take part: an undetermined one holds 0 and
    // would pass for the sharpest curvature of all.
    bool found = false;
    for (const CUtilityStrain& strain : strains)
    {
        if (!strain.IsRadiusofCurvature())
            continue;
        // The first determined radius is taken whatever the output held before, so callers need
        // not prepare it. Radii 120, 80, 95 give 80 with its location.
        if (!found || strain.GetRadiusofCurvature() < out.y)
            out = Vec2<double>(strain.GetLocation(), strain.GetRadiusofCurvature());
        found = true;
    }
    return found;
}

// The value is input as well as output: only a larger strain replaces it, which lets one maximum
// run on over several stages. True means that some strain here was tensile, not that the value
// rose. Starting from 300, a stage whose peak is 200 returns true and leaves the value and
// location alone.
bool MaximumTensile(const Strains& strains, double& value, double& location,
                    const CAcceptanceCriteria& criteria, bool neglect)
{
    bool found = false;
    for (const CUtilityStrain& strain : strains)
    {
        const double t = strain.GetTotalTensileStrainInMicro(criteria, neglect, true);
        if (t > 0.0)
        {
            found = true;
            if (t > value)
            {
                value = t;
                location = strain.GetLocation();
            }
        }
    }
    return found;
}

// Compression is negative in the strain but comes back as a positive size: totals of -150 and -400
// raise a starting value of 0 to 400. As in the tensile search, the value has to be set by the
// caller beforehand.
bool MaximumCompressive(const Strains& strains, double& value, double& location,
                        const CAcceptanceCriteria& criteria, bool neglect)
{
    bool found = false;
    for (const CUtilityStrain& strain : strains)
    {
        const double c = strain.GetTotalCompressiveStrainInMicro(criteria, neglect, true);
        if (c < 0.0)
        {
            found = true;
            if (std::abs(c) > value)
            {
                value = std::abs(c);
                location = strain.GetLocation();
            }
        }
    }
    return found;
}

bool MinimumRadiusOfStages(const StrainStore& store, int s, Vec2<double>& out)
{
    // A stage that is not stored gives false, and so does a negative number other than -1.
    if (s != -1)
        return IsStored(store, s) && MinimumRadius(StageOf(store, s), out);
    bool found = false;
    for (const Strains& strains : store)
    {
        // A separate minimum for each stage keeps the radius that MinimumRadius writes for a
        // single strain out of the result. Such a stage does not take part, even if its radius is
        // the smallest of all.
        Vec2<double> stageMinimum;
        if (MinimumRadius(strains, stageMinimum) && (!found || stageMinimum.y < out.y))
        {
            out = stageMinimum;
            found = true;
        }
    }
    return found;
}

namespace
{
using StageMaximum = bool (*)(const Strains&, double&, double&, const CAcceptanceCriteria&, bool);

// Clears the value and location once and then lets them run on through the selected stages, so the
// result is the maximum over all of them and stays 0 when nothing is found.
bool MaximumOfStages(StageMaximum maximum, const StrainStore& store, int s, double& value, double& location,
                     const CAcceptanceCriteria& criteria, bool neglect)
{
    value = 0.0;
    location = 0.0;
    bool found = false;
    // The search stands before "|| found" on purpose of order: the other way round, the first
    // stage with a result would keep all later stages from being searched.
    for (int stage = 0; stage < Count(store); ++stage)
        if (s == -1 || stage == s)
            found = maximum(StageOf(store, stage), value, location, criteria, neglect) || found;
    return found;
}
} // namespace

bool MaximumTensileOfStages(const StrainStore& store, int s, double& value, double& location,
                            const CAcceptanceCriteria& criteria, bool neglect)
{
    return MaximumOfStages(MaximumTensile, store, s, value, location, criteria, neglect);
}

// The value is the positive size of the strongest compression, not the signed strain.
bool MaximumCompressiveOfStages(const StrainStore& store, int s, double& value, double& location,
                                const CAcceptanceCriteria& criteria, bool neglect)
{
    return MaximumOfStages(MaximumCompressive, store, s, value, location, criteria, neglect);
}

namespace
{
// Smallest determined radius over every strain of the selected stages, a stage's only strain
// included; false when none was determined.
bool SmallestDeterminedRadius(const StrainStore& store, int s, double& radius)
{
    // The first determined radius is accepted without a comparison. That matters because
    // StrainCategory passes in NaN, and no radius compares as less than NaN.
    bool found = false;
    for (int stage = 0; stage < Count(store); ++stage)
        if (s == -1 || stage == s)
            for (const CUtilityStrain& strain : StageOf(store, stage))
                if (strain.IsRadiusofCurvature() && (!found || strain.GetRadiusofCurvature() < radius))
                {
                    radius = strain.GetRadiusofCurvature();
                    found = true;
                }
    return found;
}
} // namespace

// Tension and compression have a limit but no threshold here, so they give CATEGORY_0 or
// CATEGORY_2; only the radius can give CATEGORY_1.
CAcceptanceCriteria::EDamageCategory StrainCategory(const StrainStore& store, int s, int type,
                                                    const CAcceptanceCriteria& criteria, bool neglect,
                                                    bool loneStrainCounts)
{
    double value = 0.0;
    double location = 0.0;
    switch (type)
    {
    case CUtilityStrain::TOTAL_TENSILE_FACTORED:
        // An unused limit ends the test before the stages are searched. The maximum is compared as
        // the search returns it, without conversion, so the limit has to be in the same unit.
        if (criteria.IsLimitUsed(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION) &&
            MaximumTensileOfStages(store, s, value, location, criteria, neglect) &&
            value > criteria.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION))
            return CAcceptanceCriteria::CATEGORY_2;
        return CAcceptanceCriteria::CATEGORY_0;
    case CUtilityStrain::TOTAL_COMPRESSIVE_FACTORED:
        // The maximum is a positive size, so the limit has to be positive too; a negative one
        // would be exceeded by any compression found.
        if (criteria.IsLimitUsed(CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION) &&
            MaximumCompressiveOfStages(store, s, value, location, criteria, neglect) &&
            value > criteria.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION))
            return CAcceptanceCriteria::CATEGORY_2;
        return CAcceptanceCriteria::CATEGORY_0;
    case CUtilityStrain::RADIUS_OF_CURVATURE:
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Vec2<double> minimum(nan, nan);
        // The two searches differ for a stage with one strain. With a single determined radius of
        // 50 and a limit of 100 in use, counting it gives CATEGORY_2 and not counting it gives
        // CATEGORY_0.
        const bool found = loneStrainCounts ? SmallestDeterminedRadius(store, s, minimum.y)
                                            : MinimumRadiusOfStages(store, s, minimum);
        // Has to come before the grading, since a failed search may have left the radius of a
        // single strain in the minimum.
        if (!found)
            return CAcceptanceCriteria::CATEGORY_0;
        return CategoryBelow(minimum.y, criteria.IsLimitUsed(CAcceptanceCriteria::RADIUS_OF_CURVATURE),
                             criteria.GetLimitValue(CAcceptanceCriteria::RADIUS_OF_CURVATURE),
                             criteria.IsRAD_Threshold_Used(), criteria.GetRAD_Threshold());
    }
    default:
        return CAcceptanceCriteria::CATEGORY_0;
    }
}

// The limit is tested first so that a value above both levels gets the graver category. Both tests
// are strict: with limit 2 and threshold 1 in use, 2.0 is CATEGORY_1 and 2.1 is CATEGORY_2. NaN
// passes neither test and ends as CATEGORY_0.
CAcceptanceCriteria::EDamageCategory CategoryAbove(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold)
{
    if (limitUsed && value > limit)
        return CAcceptanceCriteria::CATEGORY_2;
    if (thresholdUsed && value > threshold)
        return CAcceptanceCriteria::CATEGORY_1;
    return CAcceptanceCriteria::CATEGORY_0;
}

// The mirror image for values that are worse when small: with limit 100 and threshold 200 in use,
// 80 is CATEGORY_2, 150 is CATEGORY_1 and 200 is CATEGORY_0.
CAcceptanceCriteria::EDamageCategory CategoryBelow(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold)
{
    if (limitUsed && value < limit)
        return CAcceptanceCriteria::CATEGORY_2;
    if (thresholdUsed && value < threshold)
        return CAcceptanceCriteria::CATEGORY_1;
    return CAcceptanceCriteria::CATEGORY_0;
}

// ---------------------------------------------------------------- nested records

Iteration ReadJoints(const Tarvex::FileIO::CDataFile& file, int count)
{
    return Tarvex::FileIO::ReadGrowing<CPulloutAndRotation>(count,
                                                            [&](CPulloutAndRotation& joint) { joint.Read(file); });
}

Strains ReadStrains(const Tarvex::FileIO::CDataFile& file, int count)
{
    return Tarvex::FileIO::ReadGrowing<CUtilityStrain>(count, [&](CUtilityStrain& strain) { strain.Read(file); });
}

// The stored order is the number of iterations and then, for each, its own joint count followed by
// its joints. The inner count can only be read when its iteration is reached.
Iterations ReadIterations(const Tarvex::FileIO::CDataFile& file)
{
    return Tarvex::FileIO::ReadGrowing<Iteration>(ReadStoredCount(file), [&](Iteration& joints)
                                                  { joints = ReadJoints(file, ReadStoredCount(file)); });
}

std::vector<Tarvex::Data::GeoDispResult> ReadMovements(const Tarvex::FileIO::CDataFile& file)
{
    return Tarvex::FileIO::ReadGrowing<Tarvex::Data::GeoDispResult>(ReadStoredCount(file),
                                                                    [&](Tarvex::Data::GeoDispResult& result)
                                                                    {
                                                                        // Each movement result is preceded by its own
                                                                        // version, which has to be taken off the file before
                                                                        // the result is read with it.
                                                                        const int version = file.ReadInt();
                                                                        result.Read(file, version);
                                                                    });
}

namespace
{
// Every element of the member array `id`, each read into a new T appended to `out`.
template <class T, class Read>
bool ReadJsonList(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id, std::vector<T>& out,
                  Read&& read)
{
    // Elements are gathered apart from the output, which is replaced as a whole once the array
    // proves to be present. When it is missing, the output keeps its contents and the function
    // returns false.
    std::vector<T> list;
    const bool present = ForEachJsonElement(file, id,
                                            [&](const Tarvex::FileIO::JsonValue&)
                                            {
                                                T item;
                                                // A reader that returns false drops its element, and
                                                // the later ones move up.
                                                if (read(item))
                                                    list.push_back(std::move(item));
                                            });
    if (present)
        out = std::move(list);
    return present;
}
} // namespace

bool ReadJsonIterations(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id,
                        Tarvex::JsonNameID jointsId, Iterations& out)
{
    return ReadJsonList(file, id, out,
                        [&](Iteration& joints)
                        {
                            ReadJsonList(file, jointsId, joints,
                                         [&](CPulloutAndRotation& joint)
                                         {
                                             joint.Read(file);
                                             return true;
                                         });
                            // An iteration is kept even when its joints array is missing. Dropping
                            // it would shift the numbers of the iterations after it.
                            return true;
                        });
}

bool ReadJsonStrains(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id, Strains& out)
{
    return ReadJsonList(file, id, out,
                        [&](CUtilityStrain& strain)
                        {
                            strain.Read(file);
                            return true;
                        });
}

bool ReadJsonMovements(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id, bool wrapped,
                       std::vector<Tarvex::Data::GeoDispResult>& out)
{
    using Tarvex::Data::GeoDispResult;
    return ReadJsonList(file, id, out,
                        [&](GeoDispResult& result)
                        {
                            if (wrapped)
                            {
                                // Selecting and finishing the object at once only tests that it is
                                // there; an element without it is left out of the list.
                                if (!file.SelectCurrentObject(GeoDispResult::kObjectId))
                                    return false;
                                file.FinishCurrentObject();
                            }
                            // JSON elements are read with the current version, whereas
                            // ReadMovements takes a version from the file for each result.
                            result.Read(file, GeoDispResult::GetVersion());
                            return true;
                        });
}

// ---------------------------------------------------------------- movement results

int CResultStores::NumHorizontalMovementResults(int s) const
{
    return IsStored(m_movements, s) ? Count(StageOf(m_movements, s)) : 0;
}

bool CResultStores::HorizontalMovementResultExists(int s, int p) const
{
    return p >= 1 && p <= NumHorizontalMovementResults(s);
}

// Needs an existing stage and point, which HorizontalMovementResultExists can confirm beforehand.
Tarvex::Data::GeoDispResult& CResultStores::GetHorizontalMovementResult(int s, int p)
{
    return StageOf(m_movements, s)[static_cast<std::size_t>(p - 1)];
}

const Tarvex::Data::GeoDispResult& CResultStores::GetHorizontalMovementResult(int s, int p) const
{
    return StageOf(m_movements, s)[static_cast<std::size_t>(p - 1)];
}

// Needs s >= 0 and p >= 1. Gaps are filled with default results: setting stage 2, point 4 in an
// empty store creates stages 0 to 2 and puts three default points before the new one.
void CResultStores::SetHorizontalMovementResult(int s, int p, const Tarvex::Data::GeoDispResult& result)
{
    GrowTo(m_movements, s + 1);
    // Taken after the stages have grown, because growing may move them and leave an earlier
    // reference dangling.
    auto& results = StageOf(m_movements, s);
    GrowTo(results, p);
    results[static_cast<std::size_t>(p - 1)] = result;
}

// Points after the removed range move down and get new numbers; the stage itself stays, even when
// it becomes empty.
void CResultStores::DeleteHorizontalMovementResult(int s, int first, int last)
{
    if (IsStored(m_movements, s))
        DeleteRange(StageOf(m_movements, s), first, last);
}

// Stages and points beyond the requested sizes are kept, since the lists only grow.
void CResultStores::ResizeHorizontalMovementResults(int stages, int points)
{
    GrowTo(m_movements, stages);
    for (int s = 0; s < stages; ++s)
        GrowTo(StageOf(m_movements, s), points);
}

// ---------------------------------------------------------------- joint results

int CResultStores::NumPulloutAndRotationIterations(int s) const
{
    return IsStored(m_joints, s) ? Count(StageOf(m_joints, s)) : 0;
}

int CResultStores::NumPulloutAndRotations(int s, int i) const
{
    // An iteration number of 0 becomes index -1, which IsStored rejects, so it counts as holding
    // no joints.
    if (!IsStored(m_joints, s) || !IsStored(StageOf(m_joints, s), i - 1))
        return 0;
    return Count(StageOf(m_joints, s)[static_cast<std::size_t>(i - 1)]);
}

// Adds up all iterations of the stage: iterations with 4, 0 and 5 joints give 9.
int CResultStores::NumPulloutAndRotations(int s) const
{
    if (!IsStored(m_joints, s))
        return 0;
    int count = 0;
    for (const Iteration& joints : StageOf(m_joints, s))
        count += Count(joints);
    return count;
}

const Iterations& CResultStores::GetPulloutAndRotationIterations(int s) const
{
    return StageOf(m_joints, s);
}

const Iteration& CResultStores::GetPulloutAndRotationIteration(int s, int i) const
{
    return StageOf(m_joints, s)[static_cast<std::size_t>(i - 1)];
}

const CPulloutAndRotation& CResultStores::GetPulloutAndRotation(int s, int i, int j) const
{
    return GetPulloutAndRotationIteration(s, i)[static_cast<std::size_t>(j - 1)];
}

// Grows from the outside in, stage, iteration and then joint, taking each reference only after its
// own container has its final size. All three numbers have to be in range from below: s from 0, i
// and j from 1.
void CResultStores::SetPulloutAndRotation(int s, int i, int j, const CPulloutAndRotation& result)
{
    GrowTo(m_joints, s + 1);
    Iterations& iterations = StageOf(m_joints, s);
    GrowTo(iterations, i);
    Iteration& joints = iterations[static_cast<std::size_t>(i - 1)];
    GrowTo(joints, j);
    joints[static_cast<std::size_t>(j - 1)] = result;
}

// Replaces the whole iteration, so joints beyond the end of the new list are gone, unlike with
// SetPulloutAndRotation.
void CResultStores::SetPulloutAndRotationIteration(int s, int i, const Iteration& joints)
{
    GrowTo(m_joints, s + 1);
    Iterations& iterations = StageOf(m_joints, s);
    GrowTo(iterations, i);
    iterations[static_cast<std::size_t>(i - 1)] = joints;
}

void CResultStores::DeletePulloutAndRotation(int s, int i, int first, int last)
{
    if (IsStored(m_joints, s) && IsStored(StageOf(m_joints, s), i - 1))
        DeleteRange(StageOf(m_joints, s)[static_cast<std::size_t>(i - 1)], first, last);
}

// Later iterations move down and are renumbered, so a caller deleting several one by one should
// start from the highest.
void CResultStores::DeletePulloutAndRotationIteration(int s, int first, int last)
{
    if (IsStored(m_joints, s))
        DeleteRange(StageOf(m_joints, s), first, last);
}

// Looks inside the iterations, because a stage may have iterations that are all empty; such a
// stage does not count as holding joints.
bool CResultStores::HoldsJoints(int s) const
{
    for (int stage = 0; stage < Count(m_joints); ++stage)
        if (s == -1 || stage == s)
            for (const Iteration& joints : StageOf(m_joints, stage))
                if (!joints.empty())
                    return true;
    return false;
}

// ---------------------------------------------------------------- strain results

const Strains& CResultStores::GetUtilityStrains(int s) const
{
    return StageOf(m_strains, s);
}

const CUtilityStrain& CResultStores::GetUtilityStrain(int s, int p) const
{
    return StageOf(m_strains, s)[static_cast<std::size_t>(p - 1)];
}

// Strains skipped over by p are default-made and count as entries of the stage from then on.
void CResultStores::SetUtilityStrain(int s, int p, const CUtilityStrain& strain)
{
    GrowTo(m_strains, s + 1);
    Strains& strains = StageOf(m_strains, s);
    GrowTo(strains, p);
    strains[static_cast<std::size_t>(p - 1)] = strain;
}

void CResultStores::DeleteUtilityStrain(int s, int first, int last)
{
    if (IsStored(m_strains, s))
        DeleteRange(StageOf(m_strains, s), first, last);
}

// The first joint of the first iteration speaks for the whole stage. If that iteration is empty
// the current version is returned, even when later iterations hold joints.
int CResultStores::GetPulloutAndRotationVersion(int s) const
{
    if (!IsStored(m_joints, s) || StageOf(m_joints, s).empty() || StageOf(m_joints, s).front().empty())
        return CPulloutAndRotation::GetVersion();
    return StageOf(m_joints, s).front().front().GetReadVersion();
}

// Works like the joint version: the first strain decides, and a missing or empty stage gives the
// current version.
int CResultStores::GetUtilityStrainVersion(int s) const
{
    if (!IsStored(m_strains, s) || StageOf(m_strains, s).empty())
        return CUtilityStrain::GetVersion();
    return StageOf(m_strains, s).front().GetReadVersion();
}

// ---------------------------------------------------------------- maxima

Vec2<double> CResultStores::GetMaximumRotation_Factored(int s, int i,
                                                        const CAcceptanceCriteria& criteria) const
{
    // The iteration must exist and hold a joint, as neither the getter nor the search checks for
    // it.
    return MaximumOfIteration(GetPulloutAndRotationIteration(s, i), FactoredRotation(criteria));
}

Vec2<double> CResultStores::GetMaximumPullout_Factored(int s, int i,
                                                       const CAcceptanceCriteria& criteria) const
{
    return MaximumOfIteration(GetPulloutAndRotationIteration(s, i), FactoredPullout(criteria));
}

Vec2<double> CResultStores::GetMaximumRotation_Factored(int s, const CAcceptanceCriteria& criteria) const
{
    // A stage of -1 is not stored either, so it gives this no-result pair and not a maximum over
    // all stages.
    if (!IsStored(m_joints, s))
        return {kLowest, kLowest};
    return MaximumOfIterations(StageOf(m_joints, s), FactoredRotation(criteria));
}

Vec2<double> CResultStores::GetMaximumPullout_Factored(int s, const CAcceptanceCriteria& criteria) const
{
    if (!IsStored(m_joints, s))
        return {kLowest, kLowest};
    return MaximumOfIterations(StageOf(m_joints, s), FactoredPullout(criteria));
}

// The output may be written even when this returns false, as happens for a stage with a single
// strain.
bool CResultStores::GetMinRAD(int s, Vec2<double>& out) const
{
    return MinimumRadiusOfStages(m_strains, s, out);
}

CAcceptanceCriteria::EDamageCategory
CResultStores::GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria, bool neglect) const
{
    // Whether a single strain counts is left to the default of StrainCategory.
    return StrainCategory(m_strains, s, type, criteria, neglect);
}

} // namespace Groundel::UtilityResults
