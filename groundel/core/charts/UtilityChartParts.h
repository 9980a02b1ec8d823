#pragma once

// What the specific- and generic-utility charts draw alike: the utility's acceptance criteria
// and the criterion the export compares with, the joints of a stage, the pull-out curves and
// the displacement profiles.

#include "groundel/core/charts/ResultsChart.h"

#include <functional>
#include <optional>

class CAcceptanceCriteria;
class CPulloutAndRotation;
class GroundelData;

namespace Groundel::Charts
{

// Criteria `number` of the model; null when there is none of that number.
const CAcceptanceCriteria* CriteriaOf(const GroundelData& model, int number);
// The level the export compares with: the threshold (iCriterion 0) or limit (1) of that type;
// nullopt when it is not in use, there are no criteria or the choice is neither.
std::optional<double> ExportCriterionOf(const CAcceptanceCriteria* criteria, int type, const ChartExportFilter& filter);
// Whether some point of the slot passes the test (NaN never does).
bool AnyPoint(const Tarvex::Data::CGraphData& graph, int slot, const std::function<bool(double)>& test);

// The radius-of-curvature axis tops at three times the radius limit (else the threshold, else
// 10000) in the length unit, without autoscale: the interesting radii are the small ones.
void FixRadiusAxis(Tarvex::Data::CGraphStyle& style, const CAcceptanceCriteria* criteria, double length);

// Every joint of every iteration, iteration by iteration.
std::vector<const CPulloutAndRotation*> AllJoints(const std::vector<std::vector<CPulloutAndRotation>>& iterations);

// Slots 0 to 4: axial, flexural and total pull-out (factored), then the total pull-out limit
// and threshold where used; each keeps its own style number, sorted by location.
void SetPulloutCurves(Tarvex::Data::CGraphData& graph, const std::vector<const CPulloutAndRotation*>& joints,
                      const CAcceptanceCriteria* criteria, const CAcceptanceCriteria& factors, double length,
                      double displacement);

// Slots 0 to 3: the vertical profile (settlement upwards), the parallel and perpendicular
// ones under the given names, and the flexural resultant of perpendicular and vertical.
void SetDisplacementProfiles(Tarvex::Data::CGraphData& graph, const Tarvex::Data::CTableD& vertical,
                             const Tarvex::Data::CTableD& parallel, const Tarvex::Data::CTableD& perpendicular,
                             double length, double displacement, const std::string& parallelName,
                             const std::string& perpendicularName);

} // namespace Groundel::Charts
