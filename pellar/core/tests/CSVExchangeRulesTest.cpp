// The CSV import options and results export dialogs without windows: units of the
// tolerance, the lists, the enabling rules, the contour check and the selection returned.

#include "pellar/core/dialogs/CSVExchangeRules.h"

#include <gtest/gtest.h>

using namespace Pellar;
using Tarvex::Data::CUnit;
using Tarvex::Data::SinkelGroundelData;

namespace
{

// Gives the tests three grids of one interval each way, so each has 2 by 2 results. Every z
// displacement is -0.001 times the node's x, so a node at x = 10 holds -0.01.
SinkelGroundelData ModelWithGrids()
{
    SinkelGroundelData model;
    for (int g = 1; g <= 3; ++g)
    {
        Tarvex::Data::CDisplacementGrid grid;
        grid.SetStart({0, 0, 0});
        grid.SetEnd({10, 0, 0});
        grid.SetIntervalsAlongLine(1);
        grid.SetIntervalsAlongExtrusion(1);
        grid.SetExtrusionDistance(10);
        grid.SetExtrusionDirection(1);
        // Only grid 2 is left uncalculated, which is why the export list below goes from Grid 1 to
        // Grid 3.
        grid.SetCalculate(g != 2);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
            {
                const auto at = grid.GetLocation(i, j);
                Tarvex::Data::GeoDispResult r(at.x, at.y, at.z);
                r.SetZdisplacement(-0.001 * at.x);
                grid.SetResult(0, i, j, r);
            }
        model.SetDisplacementGrid(g, grid);
    }
    return model;
}

// The model goes in by address, so each test keeps a named model in scope for as long as its
// rules. The last stage text is the entry for all stages.
CCSVExportRules Rules(const SinkelGroundelData& model, SinkelGroundelData::SCSVExportData initial = {},
                      std::vector<std::string> stages = {"Base", "Stage 1", "All stages"}, const CUnit& units = CUnit())
{
    return CCSVExportRules(&model, SinkelGroundelData::Groundel, {1, 2, 3}, {0}, units, initial, stages);
}

} // namespace

TEST(CSVImportRules, ToleranceShowsInTheLengthUnit)
{
    CUnit mm;
    mm.SetCurSel(Tarvex::dimLength, 1);
    // The stored tolerance of 0.001 m is shown as 1 mm, and the tolerance box stays disabled while
    // duplicates are not skipped.
    CCSVImportRules rules(mm, {false, 0.001});
    EXPECT_DOUBLE_EQ(rules.tolerance, 1.0);
    EXPECT_EQ(rules.unitLabel, "mm");
    EXPECT_FALSE(rules.ToleranceEnabled());
    rules.skip = true;
    rules.tolerance = 2.5;
    // The way back divides by the same factor: 2.5 mm is returned as 0.0025 m.
    const auto s = rules.GetImportSettings();
    EXPECT_TRUE(s.m_bSkipDuplicates);
    EXPECT_DOUBLE_EQ(s.m_dTolerance, 0.0025);
}

TEST(CSVExportRules, ListsAndGridChoices)
{
    const SinkelGroundelData model = ModelWithGrids();
    auto rules = Rules(model);
    ASSERT_EQ(rules.grids.size(), 4u); // None, Grid 1, Grid 3, All
    EXPECT_EQ(rules.grids[1].text, "Grid 1");
    EXPECT_EQ(rules.grids[2].text, "Grid 3");
    EXPECT_EQ(rules.grids.back().text, "All");
    // With no grids in the initial settings, the choice starts at the last entry, All.
    EXPECT_EQ(rules.grid, 3);
    // All returns grid 2 as well, although the list does not offer it on its own.
    EXPECT_EQ(rules.GetSelection().m_grids, (std::vector<int>{1, 2, 3}));
    // Position 2 holds grid 3, so a list position must be mapped to its grid number and not used
    // as one.
    rules.grid = 2;
    EXPECT_EQ(rules.GetSelection().m_grids, std::vector<int>{3});
    rules.grid = 0;
    EXPECT_TRUE(rules.GetSelection().m_grids.empty());

    // Without grids the list holds one entry, and with nothing to choose between it is disabled.
    const SinkelGroundelData empty;
    auto none = Rules(empty);
    ASSERT_EQ(none.grids.size(), 1u);
    EXPECT_EQ(none.grid, 0);
    EXPECT_FALSE(none.Update().gridList);
}

TEST(CSVExportRules, DamageChoicesOnlyForResultsThatExist)
{
    const SinkelGroundelData model;
    SinkelGroundelData::SCSVExportData initial;
    // The model is empty, so it is this flag in the initial settings that enables the one damage
    // choice expected below.
    initial.m_bSpecificBuildingsCombined = true;
    auto rules = Rules(model, initial);
    const auto e = rules.Update();
    EXPECT_TRUE(e.specificCombined);
    // The flags are joined into one check, so a failure shows that some choice is enabled but not
    // which.
    EXPECT_FALSE(e.specificUncombined || e.specificUtilities || e.genericUncombined || e.genericCombined ||
                 e.genericUtilities || e.buildingSettings || e.utilitySettings);
    EXPECT_FALSE(e.loadCentres || e.intermediate);
    EXPECT_FALSE(e.dispKindList);
}

TEST(CSVExportRules, AllStagesClearsOmitAndNothingChosenDisablesOK)
{
    const SinkelGroundelData model;
    SinkelGroundelData::SCSVExportData initial;
    initial.m_bOmitStageReference = true;
    // With displacements off nothing is left to export, so OK is disabled until another kind of
    // data is chosen.
    initial.m_bDisplacements = false;
    auto rules = Rules(model, initial);
    EXPECT_FALSE(rules.Update().ok);
    EXPECT_TRUE(rules.Update().stageList);
    rules.stage = 2;
    // Update does more than report: with the all-stages entry chosen it also clears the omitStage
    // value that the initial settings had turned on.
    const auto e = rules.Update();
    EXPECT_FALSE(e.omitStage);
    EXPECT_FALSE(rules.omitStage);
    const auto s = rules.GetSelection();
    // The all-stages entry is returned as stage -1, and the count of 2 is the three list entries
    // less that one.
    EXPECT_EQ(s.m_iStage, -1);
    EXPECT_EQ(s.m_iNumStages, 2);
    rules.gridsLinesPoints = true;
    EXPECT_TRUE(rules.Update().ok);
    EXPECT_TRUE(rules.Update().skipDuplicates);
}

TEST(CSVExportRules, ContourValuesDefaultAndTheirCheck)
{
    const SinkelGroundelData model = ModelWithGrids();
    CUnit mm;
    // Displacement and length units are set separately because the contour values follow the first
    // and the tolerance the second.
    mm.SetCurSel(Tarvex::dimDisplacement, 1);
    mm.SetCurSel(Tarvex::dimLength, 1);
    SinkelGroundelData::SCSVExportData initial;
    initial.m_dTolerance = 0.001;
    auto rules = Rules(model, initial, {"Base", "All"}, mm);
    rules.resultType = 2; // z displacement
    // Contour values depend on the result type, so Update has to run after the type is set and
    // before they are read.
    auto e = rules.Update();
    EXPECT_TRUE(e.contourLabels);
    EXPECT_FALSE(e.contourEdits);
    EXPECT_LT(rules.minimum, rules.maximum); // the defaults, in mm
    EXPECT_DOUBLE_EQ(rules.tolerance, 1.0);
    EXPECT_DOUBLE_EQ(rules.GetSelection().m_dTolerance, 0.001);

    rules.editContouring = true;
    // The interval must be above 0 and smaller than maximum less minimum. For 0 to 1, an interval
    // of 1 equals the range and is refused, while 0.5 passes; an empty or reversed range is
    // refused too.
    struct SCase
    {
        double interval, minimum, maximum;
        bool accepted;
    } cases[] = {{1, 0, 1, false}, {0.5, 0, 1, true}, {0.1, 2, 2, false}, {-1, 0, 5, false}, {1, 5, 0, false}};
    for (const SCase& c : cases)
    {
        rules.interval = c.interval;
        rules.minimum = c.minimum;
        rules.maximum = c.maximum;
        // A new message for each case, because an accepted check must leave it empty.
        std::string message;
        EXPECT_EQ(rules.CheckOK(message), c.accepted) << c.interval << " " << c.minimum << " " << c.maximum;
        EXPECT_EQ(message, c.accepted ? "" : kContourCheck);
    }
    // The minimum is still 5 from the last case, so GetSelection converts 1 mm to 0.001 m without
    // applying the contour check.
    rules.maximum = 1;
    EXPECT_DOUBLE_EQ(rules.GetSelection().m_dContourMaximum, 0.001);
}

// Principal strains are held in per cent, as the analysis gives them; the dialog offers their
// contour values, and the export writes its levels, in the strain unit the user chose.
TEST(CSVExportRules, StrainContoursReadInTheChosenStrainUnit)
{
    SinkelGroundelData model = ModelWithGrids();
    // Held by reference, so the strains set below go into the model's own grid.
    Tarvex::Data::CDisplacementGrid& grid = model.GetDisplacementGrid(1);
    // The extremes, -0.0872 and 0.05 per cent, are what the default minimum and maximum must come
    // from.
    const double percent[2][2] = {{-0.0872, -0.02}, {0.01, 0.05}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
        {
            Tarvex::Data::GeoDispResult r = grid.GetResultFromPosition(0, i, j);
            r.SetMajorPrincipalStrain(percent[i][j]);
            grid.SetResult(0, i, j, r);
        }
    // perRatio is how many of the unit make a strain of 1, so the lowest value reads -0.000872,
    // -0.0872 or -872.
    const struct
    {
        const char* unit;
        double perRatio;
    } cases[] = {{"-", 1.0}, {"%", 100.0}, {"\u00B5\u03B5", 1e6}};
    for (const auto& c : cases)
    {
        CUnit units;
        // An unknown unit must stop the test here, or the following checks would run in another
        // unit.
        ASSERT_TRUE(units.SetCurSel(Tarvex::dimStrain, units.FindUnit(Tarvex::dimStrain, c.unit))) << c.unit;
        SinkelGroundelData::SCSVExportData initial;
        initial.m_grids = {1};
        auto rules = CCSVExportRules(&model, SinkelGroundelData::Groundel, {1, 2, 3, 5}, {0}, units, initial,
                                     {"Base", "All"});
        rules.grid = 1; // Grid 1
        rules.resultType = 3; // principal strains
        rules.Update();
        EXPECT_EQ(rules.ResultUnitLabel(), c.unit);
        // -0.0872 per cent is a ratio of -8.72e-4.
        EXPECT_NEAR(rules.minimum, -8.72e-4 * c.perRatio, 1e-12 * c.perRatio) << c.unit;
        EXPECT_NEAR(rules.maximum, 5e-4 * c.perRatio, 1e-12 * c.perRatio) << c.unit;

        // A level typed in the unit comes back as that level in the file.
        rules.editContouring = true;
        // The lowest level, -8e-4, lies just inside the data's range of -8.72e-4 to 5e-4, so a
        // contour exists for it.
        rules.minimum = -8e-4 * c.perRatio;
        rules.maximum = 4e-4 * c.perRatio;
        rules.interval = 4e-4 * c.perRatio;
        const auto selection = rules.GetSelection();
        std::string out;
        model.WriteCSVContourResults(out, units, selection);
        const auto first = out.find("CONTOUR_RESULT,1,5,");
        ASSERT_NE(first, std::string::npos) << out;
        // The searched prefix is 19 characters long; stod then reads the level and stops at the
        // first character that cannot belong to a number.
        const double level = std::stod(out.substr(first + 19));
        EXPECT_NEAR(level, -8e-4 * c.perRatio, 1e-9 * c.perRatio) << c.unit << "\n" << out;
    }
}
