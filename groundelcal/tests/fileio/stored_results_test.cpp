// An analysed model saved and opened again keeps its results: the sample station box, solved
// with and without re-entrant-corner smoothing, through both file forms. What the plan, the
// charts and the report ask of the reopened model must be what they asked before the save.

#include "examples/ExampleModels.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/model/PrefData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Groundel::Examples::SExample;
using Tarvex::Data::CDisplacementData;

// The station box, analysed; with smoothing on the stages come twice (n + 1 to 2n + 1). Each
// is analysed once and saved in both forms.
SExample& AnalysedStationBox(bool smoothing)
{
    static std::map<bool, SExample> analysed;
    if (const auto found = analysed.find(smoothing); found != analysed.end())
        return found->second;
    SExample& example = analysed.emplace(smoothing, Groundel::Examples::StationBox()).first->second;
    GroundelData& model = example.data;
    CReEntrantCornerOptions options = model.GetReEntrantCornerOptions();
    options.SetReEntrantCornerSmoothing(smoothing);
    model.SetReEntrantCornerOptions(options);
    CheckLists lists;
    EXPECT_EQ(RunDataChecks(model, lists, nullptr, nullptr, 0, nullptr), ECheckRunResult::PASSED);
    model.PrepareForAnalysis();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
    EXPECT_TRUE(solver.Solve());
    return example;
}

// Every displacement item of the model, named for the messages.
std::vector<std::pair<std::string, const CDisplacementData*>> DisplacementItems(const GroundelData& m)
{
    std::vector<std::pair<std::string, const CDisplacementData*>> items;
    for (int n = 1; n <= m.NumDisplacementPoints(false); ++n)
        items.emplace_back("point " + std::to_string(n), &m.GetDisplacementPoint(n));
    for (int n = 1; n <= m.NumDisplacementLines(false); ++n)
        items.emplace_back("line " + std::to_string(n), &m.GetDisplacementLine(n));
    for (int n = 1; n <= m.NumDisplacementPolylines(false); ++n)
        items.emplace_back("polyline " + std::to_string(n), &m.GetDisplacementPolyline(n));
    for (int n = 1; n <= m.NumDisplacementGrids(false); ++n)
        items.emplace_back("grid " + std::to_string(n), &m.GetDisplacementGrid(n));
    return items;
}

// Equal doubles, or both NaN (a query that finds nothing).
void ExpectSame(double a, double b, const std::string& what)
{
    if (std::isnan(a) && std::isnan(b))
        return;
    EXPECT_EQ(a, b) << what;
}

class StoredResults : public ::testing::TestWithParam<std::tuple<const char*, bool>>
{
};

TEST_P(StoredResults, ComeBackAsTheyWereComputed)
{
    const auto [extension, smoothing] = GetParam();
    SExample& analysed = AnalysedStationBox(smoothing);
    const GroundelData& before = analysed.data;
    ASSERT_TRUE(before.ResultsExist(-1));
    const int stages = before.NumStages(true, false);
    ASSERT_EQ(stages,
              smoothing ? 2 * before.NumActualStages(true, false) : before.NumActualStages(true, false));

    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / (std::string("groundel-stored-results") + extension);
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Save(path, analysed.Model(), messages)) << messages.front();
    SExample read;
    read.name = analysed.name;
    ASSERT_TRUE(Groundel::ModelFile::Open(path, read.Model(), messages));
    std::filesystem::remove(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const GroundelData& after = read.data;

    // Every result of every displacement item, at the same stage index and location, and the
    // stores of the same size (empty stage indices included).
    const auto itemsBefore = DisplacementItems(before);
    const auto itemsAfter = DisplacementItems(after);
    ASSERT_EQ(itemsAfter.size(), itemsBefore.size());
    ASSERT_FALSE(itemsBefore.empty());
    for (std::size_t k = 0; k < itemsBefore.size(); ++k)
    {
        SCOPED_TRACE(itemsBefore[k].first);
        const CDisplacementData& b = *itemsBefore[k].second;
        const CDisplacementData& a = *itemsAfter[k].second;
        ASSERT_EQ(a.NumResultStages(), b.NumResultStages());
        for (int s = 0; s < b.NumResultStages(); ++s)
        {
            EXPECT_EQ(a.GetResults(s), b.GetResults(s)) << "stage index " << s;
            for (int i = 0; i < b.NumI(); ++i)
                for (int j = 0; j < b.NumJ(); ++j)
                    ASSERT_EQ(a.HasResult(s, i, j), b.HasResult(s, i, j)) << s << " " << i << " " << j;
        }
    }

    // What the windows ask before they show results.
    EXPECT_TRUE(after.ResultsExist(-1));
    EXPECT_EQ(after.ChartsExist(), before.ChartsExist());
    std::set<Tarvex::GeoGlobal::EResultType> typesBefore, typesAfter;
    before.ResultsTypes(typesBefore);
    after.ResultsTypes(typesAfter);
    EXPECT_EQ(typesAfter, typesBefore);
    std::map<int, bool> shown;
    for (int g = 1; g <= before.NumDisplacementGrids(false); ++g)
        shown[g] = true;
    for (int s = -1; s < stages; ++s)
    {
        SCOPED_TRACE("stage index " + std::to_string(s));
        EXPECT_EQ(after.ResultsExist(s), before.ResultsExist(s));
        EXPECT_EQ(after.DisplacementGridResultsExist(s), before.DisplacementGridResultsExist(s));
        // The plan's contour levels and the charts' ranges.
        for (int type = 1; type <= 5; ++type)
        {
            if (s >= 0)
            {
                double minB = 0, maxB = 0, stepB = 0, minA = 0, maxA = 0, stepA = 0;
                EXPECT_EQ(after.DefaultGridContouringValues(type, shown, minA, maxA, stepA, s),
                          before.DefaultGridContouringValues(type, shown, minB, maxB, stepB, s));
                ExpectSame(minA, minB, "contour minimum");
                ExpectSame(maxA, maxB, "contour maximum");
                ExpectSame(stepA, stepB, "contour interval");
            }
            for (int pointType = 1; pointType <= 5; ++pointType)
            {
                double minB = NAN, maxB = NAN, minA = NAN, maxA = NAN;
                EXPECT_EQ(after.GetMinMaxResultsValues(type, false, minA, maxA, 0, pointType, s),
                          before.GetMinMaxResultsValues(type, false, minB, maxB, 0, pointType, s));
                ExpectSame(minA, minB, "minimum");
                ExpectSame(maxA, maxB, "maximum");
            }
        }
    }

    // And the whole model, module by module, the building, utility and rail results with it.
    EXPECT_EQ(Groundel::ModelFile::ModuleTexts(read.Model()),
              Groundel::ModelFile::ModuleTexts(analysed.Model()));
}

INSTANTIATE_TEST_SUITE_P(FormsAndSmoothing, StoredResults,
                         ::testing::Combine(::testing::Values(".gnd", ".json"), ::testing::Bool()),
                         [](const auto& info)
                         {
                             return std::string(std::string(std::get<0>(info.param)) == ".gnd" ? "Binary"
                                                                                               : "Json") +
                                    (std::get<1>(info.param) ? "Smoothed" : "Plain");
                         });

} // namespace

namespace
{

// The bytes a save of the model would write, in the form of `name`'s extension.
std::vector<std::uint8_t> Saved(SExample& example, const std::string& name)
{
    Tarvex::FileIO::CFile memory;
    Groundel::ModelFile::Reports messages;
    EXPECT_TRUE(Groundel::ModelFile::Encode(memory, name, example.Model(), messages));
    return memory.Data();
}

// Deleting the results after an analysis gives back the model as it was before it: saved, it
// is the file saved before the analysis, byte for byte (every store the analysis laid, the
// generic buildings' transects with their movements among them, goes with the results).
TEST(DeletedResults, LeaveTheFileAsItWasBeforeTheAnalysis)
{
    for (SExample& example : Groundel::Examples::All())
    {
        SCOPED_TRACE(example.name);
        const std::vector<std::uint8_t> binary = Saved(example, "model.gnd");
        const std::vector<std::uint8_t> json = Saved(example, "model.json");
        GroundelData& model = example.data;
        model.PrepareForAnalysis();
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve());
        ASSERT_GT(Saved(example, "model.gnd").size(), 2 * binary.size());
        model.DeleteResults();
        EXPECT_FALSE(model.ResultsExist(-1));
        EXPECT_TRUE(Saved(example, "model.gnd") == binary);
        EXPECT_TRUE(Saved(example, "model.json") == json);
    }
}

} // namespace
