#include "groundelcal/damage/utilities/UtilityResults.h"

#include <cmath>
#include <limits>

namespace Groundel::UtilityResults
{

using namespace DamageIO;

namespace
{
constexpr double kLowest = std::numeric_limits<double>::lowest();
}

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

JointValue FactoredRotation(const CAcceptanceCriteria& criteria)
{
    return [&criteria](const CPulloutAndRotation& joint) { return joint.GetRotation_Factored(criteria); };
}

JointValue FactoredPullout(const CAcceptanceCriteria& criteria)
{
    return [&criteria](const CPulloutAndRotation& joint) { return joint.GetPulloutTotal_Factored(criteria); };
}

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
        if (!found || strain.GetRadiusofCurvature() < out.y)
            out = Vec2<double>(strain.GetLocation(), strain.GetRadiusofCurvature());
        found = true;
    }
    return found;
}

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
    if (s != -1)
        return IsStored(store, s) && MinimumRadius(StageOf(store, s), out);
    bool found = false;
    for (const Strains& strains : store)
    {
        Vec2<double> stageMinimum;
        if (MinimumRadius(strains, stageMinimum) && (!found || stageMinimum.y < out.y))
        {
            out = stageMinimum;
            found = true;
        }
    }
    return found;
}

bool MaximumTensileOfStages(const StrainStore& store, int s, double& value, double& location,
                            const CAcceptanceCriteria& criteria, bool neglect)
{
    value = 0.0;
    location = 0.0;
    bool found = false;
    for (int stage = 0; stage < Count(store); ++stage)
        if (s == -1 || stage == s)
            found = MaximumTensile(StageOf(store, stage), value, location, criteria, neglect) || found;
    return found;
}

bool MaximumCompressiveOfStages(const StrainStore& store, int s, double& value, double& location,
                                const CAcceptanceCriteria& criteria, bool neglect)
{
    value = 0.0;
    location = 0.0;
    bool found = false;
    for (int stage = 0; stage < Count(store); ++stage)
        if (s == -1 || stage == s)
            found = MaximumCompressive(StageOf(store, stage), value, location, criteria, neglect) || found;
    return found;
}

CAcceptanceCriteria::EDamageCategory StrainCategory(const StrainStore& store, int s, int type,
                                                    const CAcceptanceCriteria& criteria, bool neglect)
{
    double value = 0.0;
    double location = 0.0;
    switch (type)
    {
    case CUtilityStrain::TOTAL_TENSILE_FACTORED:
        if (criteria.IsLimitUsed(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION) &&
            MaximumTensileOfStages(store, s, value, location, criteria, neglect) &&
            value > criteria.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION))
            return CAcceptanceCriteria::CATEGORY_2;
        return CAcceptanceCriteria::CATEGORY_0;
    case CUtilityStrain::TOTAL_COMPRESSIVE_FACTORED:
        if (criteria.IsLimitUsed(CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION) &&
            MaximumCompressiveOfStages(store, s, value, location, criteria, neglect) &&
            value > criteria.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION))
            return CAcceptanceCriteria::CATEGORY_2;
        return CAcceptanceCriteria::CATEGORY_0;
    case CUtilityStrain::RADIUS_OF_CURVATURE:
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Vec2<double> minimum(nan, nan);
        if (!MinimumRadiusOfStages(store, s, minimum))
            return CAcceptanceCriteria::CATEGORY_0;
        return CategoryBelow(minimum.y, criteria.IsLimitUsed(CAcceptanceCriteria::RADIUS_OF_CURVATURE),
                             criteria.GetLimitValue(CAcceptanceCriteria::RADIUS_OF_CURVATURE),
                             criteria.IsRAD_Threshold_Used(), criteria.GetRAD_Threshold());
    }
    default:
        return CAcceptanceCriteria::CATEGORY_0;
    }
}

CAcceptanceCriteria::EDamageCategory CategoryAbove(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold)
{
    if (limitUsed && value > limit)
        return CAcceptanceCriteria::CATEGORY_2;
    if (thresholdUsed && value > threshold)
        return CAcceptanceCriteria::CATEGORY_1;
    return CAcceptanceCriteria::CATEGORY_0;
}

CAcceptanceCriteria::EDamageCategory CategoryBelow(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold)
{
    if (limitUsed && value < limit)
        return CAcceptanceCriteria::CATEGORY_2;
    if (thresholdUsed && value < threshold)
        return CAcceptanceCriteria::CATEGORY_1;
    return CAcceptanceCriteria::CATEGORY_0;
}

int NumIterations(const JointStore& store, int stage)
{
    return IsStored(store, stage) ? Count(StageOf(store, stage)) : 0;
}

int NumJoints(const JointStore& store, int stage, int iteration)
{
    if (!IsStored(store, stage) || !IsStored(StageOf(store, stage), iteration - 1))
        return 0;
    return Count(StageOf(store, stage)[static_cast<std::size_t>(iteration - 1)]);
}

int NumJoints(const JointStore& store, int stage)
{
    if (!IsStored(store, stage))
        return 0;
    int count = 0;
    for (const Iteration& joints : StageOf(store, stage))
        count += Count(joints);
    return count;
}

void SetJoint(JointStore& store, int stage, int iteration, int joint, const CPulloutAndRotation& result)
{
    GrowTo(store, stage + 1);
    Iterations& iterations = StageOf(store, stage);
    GrowTo(iterations, iteration);
    Iteration& joints = iterations[static_cast<std::size_t>(iteration - 1)];
    GrowTo(joints, joint);
    joints[static_cast<std::size_t>(joint - 1)] = result;
}

void SetIteration(JointStore& store, int stage, int iteration, const Iteration& joints)
{
    GrowTo(store, stage + 1);
    Iterations& iterations = StageOf(store, stage);
    GrowTo(iterations, iteration);
    iterations[static_cast<std::size_t>(iteration - 1)] = joints;
}

void DeleteJoints(JointStore& store, int stage, int iteration, int first, int last)
{
    if (!IsStored(store, stage) || !IsStored(StageOf(store, stage), iteration - 1))
        return;
    DeleteRange(StageOf(store, stage)[static_cast<std::size_t>(iteration - 1)], first, last);
}

void DeleteIterations(JointStore& store, int stage, int first, int last)
{
    if (IsStored(store, stage))
        DeleteRange(StageOf(store, stage), first, last);
}

int JointVersion(const JointStore& store, int stage)
{
    if (!IsStored(store, stage) || StageOf(store, stage).empty() || StageOf(store, stage).front().empty())
        return CPulloutAndRotation::GetVersion();
    return StageOf(store, stage).front().front().GetReadVersion();
}

void SetStrain(StrainStore& store, int stage, int point, const CUtilityStrain& strain)
{
    GrowTo(store, stage + 1);
    Strains& strains = StageOf(store, stage);
    GrowTo(strains, point);
    strains[static_cast<std::size_t>(point - 1)] = strain;
}

int StrainVersion(const StrainStore& store, int stage)
{
    if (!IsStored(store, stage) || StageOf(store, stage).empty())
        return CUtilityStrain::GetVersion();
    return StageOf(store, stage).front().GetReadVersion();
}

} // namespace Groundel::UtilityResults
