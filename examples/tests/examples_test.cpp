// The sample model files beside make_examples open cleanly, hold the models that wrote them,
// are what make_examples writes today, and describe models that can be analysed.

#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/model/PrefData.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

namespace
{

using Groundel::Examples::SExample;

const std::filesystem::path kFolder = GROUNDEL_EXAMPLES_DIR;

class ExampleFiles : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ExampleFiles, OpenAndHoldTheirModels)
{
    for (SExample& example : Groundel::Examples::All())
    {
        SCOPED_TRACE(example.name);
        const std::filesystem::path path = kFolder / (example.name + GetParam());
        SExample read;
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Open(path, read.Model(), messages)) << path;
        EXPECT_TRUE(messages.empty()) << messages.front();
        const auto want = Groundel::ModelFile::ModuleTexts(example.Model());
        const auto got = Groundel::ModelFile::ModuleTexts(read.Model());
        for (const auto& [module, text] : want)
        {
            ASSERT_TRUE(got.count(module)) << module;
            EXPECT_EQ(got.at(module), text) << module;
        }
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(read.data.GetTunnels(), example.data.GetTunnels());
        EXPECT_EQ(read.data.GetStages(), example.data.GetStages());
        EXPECT_EQ(read.data.GetSpecificBuildings(), example.data.GetSpecificBuildings());
        EXPECT_EQ(read.data.GetGMCurves(Tarvex::GeoGlobal::VERTICAL),
                  example.data.GetGMCurves(Tarvex::GeoGlobal::VERTICAL));
        EXPECT_EQ(read.units, example.units);
    }
}

TEST_P(ExampleFiles, AreWhatMakeExamplesWritesToday)
{
    for (SExample& example : Groundel::Examples::All())
    {
        const std::filesystem::path committed = kFolder / (example.name + GetParam());
        const std::filesystem::path fresh =
            std::filesystem::path(::testing::TempDir()) / ("groundel-" + example.name + GetParam());
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Save(fresh, example.Model(), messages));
        const auto want = Tarvex::FileIO::CFile::Load(fresh)->Data();
        std::filesystem::remove(fresh);
        EXPECT_TRUE(Tarvex::FileIO::CFile::Load(committed)->Data() == want)
            << committed << " is out of date: run make_examples " << kFolder;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ExampleFiles, ::testing::Values(".gnd", ".json"),
                         [](const auto& info) { return info.param == ".gnd" ? "Binary" : "Json"; });

// The settlement of one tunnel at a surface point above the middle of its drive: the
// Gaussian trough with the O'Reilly and New width for clay, i = 0.43 z0 + 1.1, in metres.
double TunnelSettlement(double diameter, double percentLoss, double depth, double offset)
{
    const double i = 0.43 * depth + 1.1;
    const double area = std::numbers::pi * diameter * diameter / 4.0;
    const double smax = percentLoss / 100.0 * area / (std::sqrt(2.0 * std::numbers::pi) * i);
    return smax * std::exp(-offset * offset / (2.0 * i * i));
}

// Every sample model passes the data checks and the solver runs through it; the twin tunnels'
// settlement markers, well inside both drives, show the troughs of the tunnels driven so far.
TEST(ExampleModels, CanBeAnalysed)
{
    for (const SExample& example : Groundel::Examples::All())
    {
        SCOPED_TRACE(example.name);
        GroundelData model = example.data;
        CheckLists lists;
        EXPECT_EQ(RunDataChecks(model, lists, nullptr, nullptr, 0, nullptr), ECheckRunResult::PASSED);
        for (const auto& [code, messages] : lists)
        {
            if (code <= CHECK_STAGE_ERRORS)
            {
                EXPECT_TRUE(messages.empty()) << code << ": " << messages.front();
            }
        }

        model.PrepareForAnalysis();
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve());
        EXPECT_TRUE(solver.GetMessages().empty()) << solver.GetMessages().front();

        if (example.name != "twin-tunnels")
            continue;
        // Markers at chainage 50 and 150 on the centre line between the bores (axes 8 m either
        // side, 25 m down at the start and falling 1 m over the 200 m drive). Stage 0 is the
        // base stage, every source at once; stage 1 drives the eastbound bore, stage 2 both.
        for (int marker : {1, 2})
        {
            const double depth = 25.0 + (marker == 1 ? 50.0 : 150.0) / 200.0;
            const double one = TunnelSettlement(6.2, 1.5, depth, 8.0);
            const auto& point = model.GetDisplacementPoint(marker);
            for (const auto& [stage, bores] : {std::pair{0, 2}, {1, 1}, {2, 2}})
            {
                const double settlement = point.GetResultFromPosition(stage, 0, 0).GetZdisplacement(); // downward
                EXPECT_NEAR(settlement, bores * one, 1e-4 * one) << "marker " << marker << ", stage " << stage;
            }
        }
    }
}

} // namespace
