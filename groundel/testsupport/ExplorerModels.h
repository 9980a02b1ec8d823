#pragma once

// The models the explorers and the trees built like them are held against: a new model, each
// sample before and after a run, and a solved sample read as a mining problem. Solved once for
// the tests that share them.

#include "examples/ExampleModels.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace GroundelTest
{

inline const std::vector<std::pair<std::string, GroundelData>>& ExplorerModels()
{
    static const auto models = []
    {
        const auto solve = [](GroundelData& data)
        {
            Tarvex::Data::CSinkelGroundelPrefData preferences;
            Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
            if (!solver.Solve())
                throw std::runtime_error("a sample model did not solve");
        };
        std::vector<std::pair<std::string, GroundelData>> models{{"new", GroundelData()}};
        for (auto& example : Groundel::Examples::All())
        {
            models.emplace_back(example.name, example.data);
            GroundelData solved = example.data;
            solve(solved);
            models.emplace_back(example.name + " solved", std::move(solved));
        }
        GroundelData mine = models.back().second;
        mine.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
        models.emplace_back("solved as mine", std::move(mine));
        return models;
    }();
    return models;
}

} // namespace GroundelTest
