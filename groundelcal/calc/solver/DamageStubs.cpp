// Temporary: empty damage-assessment members so the library and its tests link until the
// damage assessment lands in groundelcal/calc/damage/, which replaces this file.
#include "groundelcal/calc/solver/GroundelSolver.h"

namespace Tarvex
{

// Gives the damage half of the solver bodies that compute nothing, so a run yields ground
// movements but no damage values. Solve still calls the per-stage steps in its usual order; each
// returns at once, sends no progress and does not poll the cancel check, so the flag Solve tests
// after each one is as the movement steps left it. The calculation helpers either hand back zero
// or leave the caller's objects untouched. No body reads or writes solver state.
void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData&, int, int, int, bool) {}
void GroundelSolver::GenericBuildingDamageAssessment(GroundelData&, int, int, int, int, bool) {}
void GroundelSolver::BendingDiagonalComponents(const CSpecificBuilding&, const CBuildingDamageResult&, double,
                                               double, double& bending, double& diagonal, bool) const
{
    // Both outputs are assigned so that a caller passing uninitialised doubles never reads
    // garbage.
    bending = 0.0;
    diagonal = 0.0;
}
double GroundelSolver::CompressionZoneDeflectionRatio(double, double, double, double, double, double, double,
                                                      double, double, GeoGlobal::ECurvature)
{
    return 0.0;
}
double GroundelSolver::TensionZoneDeflectionRatio(double, double, double, double, double, double, double,
                                                  double, double, GeoGlobal::ECurvature)
{
    return 0.0;
}
// The output tables, splines and boundaries are neither filled nor cleared, so whatever the caller
// passed in remains there.
void GroundelSolver::SplinesAndSegments(bool, const SegmentResults&, const Data::CTableD&,
                                        const Data::CTableD&, double, Data::CTableD&, Data::CTableD&,
                                        Data::CSplineT<double>&, Data::CSplineT<double>&,
                                        Data::CSplineT<double>&, Data::CTableD&, std::vector<double>&)
{
}
// An empty results vector stays empty, and entries already in it keep their old values.
void GroundelSolver::BuildingDamageResults(bool, const CDamageCategoryStrains&,
                                           const CBuildingDamageProperties&, double, const Data::CTableD&,
                                           const Data::CTableD&, const Data::CSplineT<double>&,
                                           const Data::CSplineT<double>&, const Data::CSplineT<double>&,
                                           const Data::CTableD&, const std::vector<double>&, SegmentResults&)
{
}
void GroundelSolver::BuildingDamageCategory(const CDamageCategoryStrains&, double, double, double, double,
                                            double, double, double, double, GeoGlobal::ECurvature,
                                            CBuildingDamageResult&)
{
}
double GroundelSolver::MaxTensileStrain(const CDamageCategoryStrains&, GeoGlobal::ECurvature, double, double,
                                        double, double, double, double, double, double, double)
{
    return 0.0;
}
double GroundelSolver::MaxCompressiveStrain(const CDamageCategoryStrains&, GeoGlobal::ECurvature, double,
                                            double, double, double, double, double, double, double, double)
{
    return 0.0;
}
void GroundelSolver::MaximumGradientOfCurve(const Data::CTableD&, double, double, bool& found,
                                            double& gradient)
{
    // The flag is what tells "no gradient" from a real one: 0.0 is also the gradient of a level
    // curve, so test found before using the value.
    found = false;
    gradient = 0.0;
}
void GroundelSolver::SegmentsStartAndEnd(const Data::CTableD&, double, double& start, double& end,
                                         bool& found)
{
    // Start and end coincide, giving a segment of zero length; with found false neither is a
    // position, and dividing by their difference would be dividing by zero.
    start = 0.0;
    end = 0.0;
    found = false;
}
double GroundelSolver::AxialPulloutLeft(int, const double&, const Data::CSplineT<double>&)
{
    return 0.0;
}
double GroundelSolver::AxialPulloutRight(int, const double&, const Data::CSplineT<double>&)
{
    return 0.0;
}
double GroundelSolver::AxialStrain(int, const double&, const Data::CSplineT<double>&,
                                   const Data::CSplineT<double>&, const Data::CSplineT<double>&,
                                   const Data::CSplineT<double>&, const Data::CSplineT<double>&,
                                   const Data::CSplineT<double>&)
{
    return 0.0;
}
// Solve's call with a stage and a bool picks this overload; the longer one above takes a single
// building and offset.
void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData&, int, bool) {}
void GroundelSolver::GenericBuildingDamageAssessment(GroundelData&, int, bool) {}
// Runs in a separate pass after the stage loop. A run cancelled in that loop still gets here once,
// for stage 0, before the flag is tested, so the body must tolerate a partly computed model.
void GroundelSolver::CalculateSpecificUtilityDamage(GroundelData&, int) {}
void GroundelSolver::CalculateGenericUtilityDamage(GroundelData&, int) {}
void GroundelSolver::CalculateRailDamage(GroundelData&, int) {}

} // namespace Tarvex
