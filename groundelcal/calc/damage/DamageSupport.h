#pragma once

// The model-free heart of the damage assessments: what the solver's damage steps run for one
// item once the model has handed over its tables. Kept apart from the solver so that the
// formulas can be checked on small hand-made profiles.

#include "groundelcal/damage/rail/RailTrack.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "tvdata/geometry/Table.h"

#include <functional>
#include <vector>

class GroundelData;

namespace Tarvex::Damage
{

// Asked before every inner step; true when the run is cancelled.
using CancelledFn = std::function<bool()>;

// True when the displaced positions x + u of the first n points of a horizontal table rise
// by at least 1e-10 from point to point, so that curves over them can be interpolated.
bool DisplacedPositionsIncreasing(const Data::CTableD& horizontal, int n);

// ---- rail tracks

// Cant change and short- and long-base twists of every assessment point whose flag is set;
// points passed over once `cancelled` answers true keep their values.
void AssessRailPoints(std::vector<CRailTrack::SRailResult>& points, double shortBase, double longBase,
                      const CancelledFn& cancelled);
// One track at one stage: false (nothing changed) when its criteria number names no rail
// acceptance criteria of the model, below 1 included.
bool AssessRailTrack(GroundelData& model, int track, int stage, const CancelledFn& cancelled);

// ---- utilities

// The eight profiles along one pipe, distances from its start.
struct SUtilityProfiles
{
    Data::CSplineT<double> X0, Y0, Z0, X1, Y1, Z1, P, N;
};

// What one pipe run is assessed with.
struct SUtilityInputs
{
    double internalDiameter = 0.0; // D_i
    double wallThickness = 0.0;    // t
    double pipeLength = 0.0;       // L, joint to joint
    double interval = 0.0;         // Z, spacing of the result points
    double length = 0.0;           // of the utility or transect
    bool jointed = true;
    // What the distances may be off by from the rounding of the coordinates they are measured
    // between: a joint exactly one pipe length from an end counts as clear of it, a point
    // exactly one interval from the start as a strain point, and a last interval that ends
    // exactly at the end as inside.
    double rounding = 0.0;
};

// The polyline rules of a specific utility on a polyline: its run may be cut at the polyline's
// corners, and the parallel and perpendicular displacements of the previous row are read
// again in the axes of a new segment once the walk enters it.
struct SPolylineRules
{
    double startChainage = 0.0;
    bool continuousPullouts = true;
    bool continuousStrains = true;
    // The 1-based segment holding a chainage, its length and the length of the segments before.
    std::function<void(double chainage, int& segment, double& segmentLength, double& before)> segmentAt;
    // Row (0-based) read again in the axes of a segment; P and N are rebuilt by the callee.
    std::function<void(int row, int segment, SUtilityProfiles& profiles)> resegment;
};

struct SUtilityWalkResult
{
    std::vector<CUtilityStrain> strains;       // numbered 1, 2 ... in this order
    std::vector<CPulloutAndRotation> joints;   // joint candidates in the order found
};

// Walks the rows of the profiles: strain points and, for a jointed pipe, joint candidates.
// `polyline` is null for a pipe without polyline rules. A row whose cancel answer is true is
// passed over; the walk itself goes on so that the candidates found are kept.
void WalkUtility(SUtilityProfiles& profiles, const SUtilityInputs& inputs, const SPolylineRules* polyline,
                 const CancelledFn& cancelled, SUtilityWalkResult& result);

// Joint values and strain values at one row of the profiles.
CPulloutAndRotation JointValues(int row, const SUtilityProfiles& profiles, const SUtilityInputs& inputs);
CUtilityStrain StrainValues(int row, const SUtilityProfiles& profiles, const SUtilityInputs& inputs);

// The joint placements: each iteration a list of candidate indices (0-based), a joint one
// pipe length (less the tolerance) after the last one taken.
std::vector<std::vector<int>> GroupIntoIterations(const std::vector<double>& locations, double pipeLength,
                                                  double tolerance);

} // namespace Tarvex::Damage
