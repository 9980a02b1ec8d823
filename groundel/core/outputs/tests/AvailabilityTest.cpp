/*
 * Checks which items a model offers and how many records they have, the titles of the chart codes,
 * and the stage count of the model summary. The item tests hand a GroundelData and an item code to
 * free functions and compare the answers. Expected counts mostly come from the model's own
 * counters, so they follow the sample model.
 */
#include "examples/ExampleModels.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/ModelSummary.h"

#include <gtest/gtest.h>

using namespace Groundel;

// Id 471 belongs to the fallback title, given for codes outside the chart range, like 0 and 150,
// and for gaps inside it, like 101 and 106.
TEST(ChartViewTitleId, TitlesOfEveryChartCodeAndTheFallback)
{
    struct Case
    {
        int code;
        unsigned id;
        const char* title;
    } cases[] = {
        {103, 4000, "Displacement Line - Displacement Chart"},
        {105, 4068, "Any Location - All Stages - Displacement Chart"},
        {124, 51, "Specific Utility - Curvature Chart"},
        {135, 53, "Generic Utility - Curvature by Transect Chart"},
        {144, 52, "Generic Utility - Curvature by Utility Chart"},
        {149, 4060, "Rail Track - Twist (long base) Chart"},
        {101, 471, "Error sourcing chart title"},
        {106, 471, "Error sourcing chart title"},
        {0, 471, "Error sourcing chart title"},
        {150, 471, "Error sourcing chart title"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ChartViewTitleId(c.code), c.id) << c.code;
        EXPECT_EQ(ChartViewTitle(ChartViewTitleId(c.code)), c.title) << c.code;
    }
    int charts = 0;
    // Of the 49 codes from 101 to 149, 40 have their own title and nine give 471; a chart added in
    // this range changes the total below.
    for (int code = 101; code <= 149; ++code)
    {
        charts += ChartViewTitleId(code) != 471 ? 1 : 0;
    }
    EXPECT_EQ(charts, 40);
}

TEST(ItemAvailability, ProblemTypeDecidesTunnelAndMineItems)
{
    // No records are inserted, so the table shows that code 12 is available for problem type 1
    // even with no tunnels in the model.
    GroundelData data;
    struct Case
    {
        int code;
        bool tunnels;
        bool mines;
    } cases[] = {
        {1, true, true},   {12, true, false}, {13, false, true},  {14, true, false}, {15, true, false},
        {17, true, false}, {18, true, false}, {19, true, false},  {31, true, false}, {32, true, false},
        {5, false, false}, {16, false, false}, {53, false, false}, {98, true, true},  {150, false, false},
        {-1, false, false}, {44, false, false}, {45, false, false}, {10, false, false}, {11, false, false},
    };
    for (int problem : {1, 2})
    {
        data.GetGeneral().SetProblemType(static_cast<GeoGroundelGeneral::EProblemType>(problem));
        for (const Case& c : cases)
        {
            // Problem type 1 is checked against the tunnels column and 2 against the mines column:
            // code 12 is expected available, then unavailable.
            EXPECT_EQ(IsItemAvailable(data, c.code), problem == 1 ? c.tunnels : c.mines)
                << "code " << c.code << " problem " << problem;
        }
    }
}

TEST(ItemAvailability, CountsOfTheStationBox)
{
    auto example = Examples::StationBox();
    const GroundelData& data = example.data;
    EXPECT_EQ(ItemHasData(data, 1), 1);
    EXPECT_EQ(ItemHasData(data, 14), data.NumPolygonalExcavations());
    EXPECT_EQ(ItemHasData(data, 20), data.NumSpecificBuildings());
    EXPECT_EQ(ItemHasData(data, 30), data.NumRailTracks());
    EXPECT_EQ(ItemHasData(data, 31), data.NumStages(false, false));
    EXPECT_EQ(ItemHasData(data, 5), 0);
    EXPECT_EQ(ItemHasData(data, 99), 0);
    // Gives the comparison for code 14 above its meaning, since two zeros would also have matched.
    EXPECT_GT(ItemHasData(data, 14), 0);
    EXPECT_TRUE(IsItemAvailable(data, 46));
    EXPECT_EQ(IsItemAvailable(data, 49), data.NumRailTracks() > 0);
    EXPECT_FALSE(IsItemAvailable(data, 53)); // no results yet
    EXPECT_FALSE(IsItemAvailable(data, 147));
    EXPECT_FALSE(AnyResultsExist(data));
}

// The model summary counts the stages the user defined, with corner smoothing on or off.
TEST(ModelSummary, StagesAreCountedOnceWithSmoothing)
{
    auto example = Examples::StationBox();
    GroundelData& data = example.data;
    const int defined = data.NumActualStages(false, false);
    ASSERT_GT(defined, 0);
    for (const bool smoothing : {false, true})
    {
        CReEntrantCornerOptions options = data.GetReEntrantCornerOptions();
        options.SetReEntrantCornerSmoothing(smoothing);
        data.SetReEntrantCornerOptions(options);
        // Starts at -1, which no stage count equals, so a summary without a Stages row fails the
        // check.
        int shown = -1;
        for (const SSummaryRow& row : ModelSummaryRows(data))
        {
            shown = row.item == "Stages" ? row.records : shown;
        }
        EXPECT_EQ(shown, defined) << "smoothing " << smoothing;
    }
}
