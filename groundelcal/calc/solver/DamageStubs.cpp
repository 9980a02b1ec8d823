// Temporary: the damage members that still wait for the model's displacement tables and the
// solver's family loop; replaced by groundelcal/calc/damage/ as those land.
#include "groundelcal/calc/solver/GroundelSolver.h"

namespace Tarvex
{

void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData&, int, int, int, bool) {}
void GroundelSolver::GenericBuildingDamageAssessment(GroundelData&, int, int, int, int, bool) {}
void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData&, int, bool) {}
void GroundelSolver::GenericBuildingDamageAssessment(GroundelData&, int, bool) {}
void GroundelSolver::CalculateSpecificUtilityDamage(GroundelData&, int) {}
void GroundelSolver::CalculateGenericUtilityDamage(GroundelData&, int) {}
void GroundelSolver::CalculateRailDamage(GroundelData&, int) {}

} // namespace Tarvex
