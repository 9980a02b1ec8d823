#pragma once

// The result stores and the maxima that specific utilities and utility transects share: the
// joint results of a stage (iterations of joints), the strains of a stage, and the damage
// categories formed from them.

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/RecordIo.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "tvdata/geometry/Vec.h"

#include <functional>
#include <vector>

namespace Groundel::UtilityResults
{

using Iteration = std::vector<CPulloutAndRotation>;
using Iterations = std::vector<Iteration>;
using JointStore = DamageIO::StageStore<Iteration>; // [stage][iteration][joint]
using Strains = std::vector<CUtilityStrain>;
using StrainStore = DamageIO::StageStore<CUtilityStrain>; // [stage][point]

using JointValue = std::function<double(const CPulloutAndRotation&)>;

// (location, value) of the joint with the largest value; the first joint wins a tie. The
// iteration must hold a joint.
Vec2<double> MaximumOfIteration(const Iteration& joints, const JointValue& value);
// The same over the iterations that hold joints, the first iteration winning a tie;
// (lowest, lowest) when none does.
Vec2<double> MaximumOfIterations(const Iterations& iterations, const JointValue& value);

JointValue FactoredRotation(const CAcceptanceCriteria& criteria);
JointValue FactoredPullout(const CAcceptanceCriteria& criteria);

// Smallest radius of curvature over the strains whose radius could be determined, as
// (location, radius). With fewer than two strains there is no curvature to speak of: false,
// and `out` takes the single strain's values (if any). Otherwise false, with `out` untouched,
// when no strain holds a valid radius.
bool MinimumRadius(const Strains& strains, Vec2<double>& out);

// Largest total tensile strain and largest magnitude of total compressive strain in
// micro-strain over the strains (factored, with the neglect flag); value and location start
// at 0 and are replaced by strictly larger values only. True when any strain is in tension
// (compression).
bool MaximumTensile(const Strains& strains, double& value, double& location,
                    const CAcceptanceCriteria& criteria, bool neglect);
bool MaximumCompressive(const Strains& strains, double& value, double& location,
                        const CAcceptanceCriteria& criteria, bool neglect);

// The same over the strain stages selected by `s` (-1: every stored stage). Value and
// location are reset to 0 first.
bool MinimumRadiusOfStages(const StrainStore& store, int s, Vec2<double>& out);
bool MaximumTensileOfStages(const StrainStore& store, int s, double& value, double& location,
                            const CAcceptanceCriteria& criteria, bool neglect);
bool MaximumCompressiveOfStages(const StrainStore& store, int s, double& value, double& location,
                                const CAcceptanceCriteria& criteria, bool neglect);

// Category of total tensile (CUtilityStrain type 5), total compressive (7) or radius of
// curvature (8) strains of the selected stages; 0 for any other type. A strain has one level,
// the allowable strain, so gives 0 or 2; a radius counts only when one was determined.
CAcceptanceCriteria::EDamageCategory StrainCategory(const StrainStore& store, int s, int type,
                                                    const CAcceptanceCriteria& criteria, bool neglect);

// Strict comparison with the used levels: 2 past the limit, 1 past the threshold, else 0.
CAcceptanceCriteria::EDamageCategory CategoryAbove(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold);
// The same for a radius, where smaller is worse.
CAcceptanceCriteria::EDamageCategory CategoryBelow(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold);

// ---- store members shared by both owners

int NumIterations(const JointStore& store, int stage);
int NumJoints(const JointStore& store, int stage, int iteration);
int NumJoints(const JointStore& store, int stage);
void SetJoint(JointStore& store, int stage, int iteration, int joint, const CPulloutAndRotation& result);
void SetIteration(JointStore& store, int stage, int iteration, const Iteration& joints);
void DeleteJoints(JointStore& store, int stage, int iteration, int first, int last);
void DeleteIterations(JointStore& store, int stage, int first, int last);
int JointVersion(const JointStore& store, int stage);

void SetStrain(StrainStore& store, int stage, int point, const CUtilityStrain& strain);
int StrainVersion(const StrainStore& store, int stage);

} // namespace Groundel::UtilityResults
