#pragma once

// Solves a sample model in place, as the analysis would, for the tests that need results.

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"

#include <gtest/gtest.h>

inline void Solve(GroundelData& model)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
}
