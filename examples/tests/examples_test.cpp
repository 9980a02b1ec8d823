// The sample model files beside make_examples open cleanly, hold the models that wrote them,
// are what make_examples writes today, and describe models that can be analysed.

#include "examples/ExampleModels.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(ExampleModels, CanBeAnalysed)
{
    for (const SExample& example : Groundel::Examples::All())
    {
        SCOPED_TRACE(example.name);
        const GroundelData& m = example.data;
        std::vector<std::string> messages;
        for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
            EXPECT_TRUE(m.ValidSpecificBuilding(i, true, messages)) << i;
        for (int i = 1; i <= m.NumGenericBuildings(); ++i)
            EXPECT_TRUE(m.ValidGenericBuilding(i, true, messages)) << i;
        for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
            EXPECT_TRUE(m.ValidSpecificUtility(i, true, messages)) << i;
        for (int i = 1; i <= m.NumGenericUtilities(); ++i)
            EXPECT_TRUE(m.ValidGenericUtility(i, true, messages)) << i;
        for (int i = 1; i <= m.NumRailTracks(); ++i)
            EXPECT_TRUE(m.ValidRailTrack(i, true, messages, true)) << i;
        for (const std::string& message : messages)
            ADD_FAILURE() << message;
    }
}

} // namespace
