#pragma once

// The result stores and the maxima that specific utilities and utility transects share: the
// joint results of a stage (iterations of joints), the strains of a stage, and the damage
// categories formed from them.

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/StageStores.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/GeoDispResult.h"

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
// the allowable strain, so gives 0 or 2; a radius counts only when one was determined. With
// `loneStrainCounts` a stage's only strain takes part in the radius category too: its radius
// comes from the three points around it like any other, so a utility short enough to hold
// one strain point is still assessed.
CAcceptanceCriteria::EDamageCategory StrainCategory(const StrainStore& store, int s, int type,
                                                    const CAcceptanceCriteria& criteria, bool neglect,
                                                    bool loneStrainCounts = false);

// Strict comparison with the used levels: 2 past the limit, 1 past the threshold, else 0.
CAcceptanceCriteria::EDamageCategory CategoryAbove(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold);
// The same for a radius, where smaller is worse.
CAcceptanceCriteria::EDamageCategory CategoryBelow(double value, bool limitUsed, double limit,
                                                   bool thresholdUsed, double threshold);

// ---- nested records read from a data file; a record whose read fails is not kept, the
// failure goes on to the caller

// Binary: `count` joints or strains.
Iteration ReadJoints(const Tarvex::FileIO::CDataFile& file, int count);
Strains ReadStrains(const Tarvex::FileIO::CDataFile& file, int count);
// Binary: an iteration count and per iteration a joint count with its joints.
Iterations ReadIterations(const Tarvex::FileIO::CDataFile& file);
// Binary: a result count and per result its version and the result.
std::vector<Tarvex::Data::GeoDispResult> ReadMovements(const Tarvex::FileIO::CDataFile& file);

// JSON: the stage held by the member array `id` of the current object; false (and `out`
// untouched) when the array is absent. Iterations hold their joints in array `jointsId`.
// With `wrapped`, each movement element holds the result in an object of its own beside its
// version, and an element without it is passed over.
bool ReadJsonIterations(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id,
                        Tarvex::JsonNameID jointsId, Iterations& out);
bool ReadJsonStrains(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id, Strains& out);
bool ReadJsonMovements(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id, bool wrapped,
                       std::vector<Tarvex::Data::GeoDispResult>& out);

// The three result stores of a utility or transect, per stage: the movements at its points,
// the joint results grouped in iterations, and the strains; and what both owners answer
// alike from them. Stage indices are 0-based; point, iteration and joint numbers 1-based.
class CResultStores
{
public:
    using MovementStore = std::vector<std::vector<Tarvex::Data::GeoDispResult>>;

    // ---- movement results
    MovementStore& GetHorizontalMovementResults() { return m_movements; }
    const MovementStore& GetHorizontalMovementResults() const { return m_movements; }
    int NumHorizontalMovementResults(int s) const;
    bool HorizontalMovementResultExists(int s, int p) const;
    Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int s, int p);
    const Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int s, int p) const;
    void SetHorizontalMovementResult(int s, int p, const Tarvex::Data::GeoDispResult& result);
    void DeleteHorizontalMovementResult(int s, int first, int last);
    // Grows to `stages` stage entries of at least `points` results each; never shrinks.
    void ResizeHorizontalMovementResults(int stages, int points);

    // ---- joint results
    JointStore& GetPulloutAndRotations() { return m_joints; }
    const JointStore& GetPulloutAndRotations() const { return m_joints; }
    int NumPulloutAndRotationIterations(int s) const;
    int NumPulloutAndRotations(int s, int i) const;
    int NumPulloutAndRotations(int s) const;
    const Iterations& GetPulloutAndRotationIterations(int s) const;
    const Iteration& GetPulloutAndRotationIteration(int s, int i) const;
    const CPulloutAndRotation& GetPulloutAndRotation(int s, int i, int j) const;
    void SetPulloutAndRotation(int s, int i, int j, const CPulloutAndRotation& result);
    void SetPulloutAndRotationIteration(int s, int i, const Iteration& joints);
    void DeletePulloutAndRotation(int s, int i, int first, int last);
    void DeletePulloutAndRotationIteration(int s, int first, int last);
    // Some iteration of stage s (of any stage for -1) holds a joint.
    bool HoldsJoints(int s) const;

    // ---- strain results
    StrainStore& GetUtilityStrains() { return m_strains; }
    const StrainStore& GetUtilityStrains() const { return m_strains; }
    const Strains& GetUtilityStrains(int s) const;
    const CUtilityStrain& GetUtilityStrain(int s, int p) const;
    void SetUtilityStrain(int s, int p, const CUtilityStrain& strain);
    void DeleteUtilityStrain(int s, int first, int last);

    // Read versions of the first joint and the first strain of a stage; the current versions
    // when there is none.
    int GetPulloutAndRotationVersion(int s) const;
    int GetUtilityStrainVersion(int s) const;

    // ---- maxima, (location, value)
    // Over the joints of iteration i, which must hold a joint.
    Vec2<double> GetMaximumRotation_Factored(int s, int i, const CAcceptanceCriteria& criteria) const;
    Vec2<double> GetMaximumPullout_Factored(int s, int i, const CAcceptanceCriteria& criteria) const;
    // Over the iterations of stage s; (lowest, lowest) without joints.
    Vec2<double> GetMaximumRotation_Factored(int s, const CAcceptanceCriteria& criteria) const;
    Vec2<double> GetMaximumPullout_Factored(int s, const CAcceptanceCriteria& criteria) const;
    // Smallest determined radius of curvature (stage -1: over all stages).
    bool GetMinRAD(int s, Vec2<double>& out) const;

    // Total tensile (CUtilityStrain type 5), total compressive (7), radius of curvature (8).
    CAcceptanceCriteria::EDamageCategory
    GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria, bool neglect) const;

protected:
    MovementStore m_movements;
    JointStore m_joints;
    StrainStore m_strains;
};

} // namespace Groundel::UtilityResults
