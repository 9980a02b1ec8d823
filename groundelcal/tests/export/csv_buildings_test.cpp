// The building sections of the damage-result CSV file, on a small analysed model.

#include "csv_fixture.h"
#include "groundelcal/export/BuildingDamageCSV.h"

#include <gtest/gtest.h>

using namespace CsvFixture;
using Tarvex::GeoGlobal::Hogging;
using Tarvex::GeoGlobal::Sagging;

namespace
{

// Builds one stored result from the values the tests vary and derives the rest. The fourth
// constructor argument grows with the length, so a segment from 2 to 8 gets 0.0125 * 6 = 0.075.
// Start and end count from the start of the building or transect, not from the start of the
// displacement line.
CBuildingDamageResult Segment(double start, double end, Tarvex::GeoGlobal::ECurvature curvature, double ratio,
                              double hStrain, double maxCurvature, bool hGradient, double vGradient,
                              double tensile, int category, bool startsCombination = true)
{
    // The record takes both maxCurvature and a quarter of it, which keeps the two apart in the
    // output: 0.001 gives a radius of 1000 m, while 0.00025 would give 4000 m. A maxCurvature of
    // zero leaves both at zero, which is the case without a radius.
    CBuildingDamageResult r(start, end, ratio, 0.0125 * (end - start), hStrain, curvature, maxCurvature,
                            maxCurvature / 4, hGradient, 0.001, true, vGradient, startsCombination);
    r.SetMaxTensileStrain(tensile);
    // The compressive strain mirrors the tensile one, so a single argument sets both.
    r.SetMaxCompressiveStrain(-tensile);
    r.SetDamageCategory(category);
    return r;
}

// Building 1 stands on line 1 from 10 m to 30 m and has two vertical offsets; its settlement
// zone starts 2 m in, so its first segment does not start where the building does. Building 2
// has no results. The generic building has L/H values 4, 1 and 2 and one analysed transect.
GroundelData BuildingModel()
{
    GroundelData data;
    // The buildings below refer to the line and the polyline by number, so the 1 used here must
    // agree with the calls to SetLine and SetPolyline.
    data.SetDisplacementLine(1, Line());
    data.SetPolyline(1, Street());

    CSpecificBuilding house;
    house.SetName("House");
    house.SetSubBuildingName("Wing A");
    house.SetLine(1);
    house.SetLineStart(10.0);
    house.SetLineEnd(30.0);
    house.GetBuildingDamageProperties().SetVerticalOffsets({0.0, 2.5});
    // The flag after the stage separates uncombined results (false) from combined ones (true). The
    // two uncombined segments meet at 8 m, and the last argument of the second marks it as not
    // starting a combination. The combined call below covers the same stretch, 2 m to 18 m, as one
    // segment.
    house.SetBuildingDamageResults(
        kStage, false, 0,
        {Segment(2.0, 8.0, Hogging, 0.0004, 0.0002, 0.0005, true, -0.0025, 0.0009, 1),
         Segment(8.0, 18.0, Sagging, 0.0006, -0.0001, 0.00025, false, 0.003, 0.0012, 2, false)});
    house.SetBuildingDamageResults(
        kStage, true, 0, {Segment(2.0, 18.0, Sagging, 0.0006, 0.00005, 0.00025, true, 0.003, 0.0012, 2)});
    data.SetSpecificBuilding(1, house);

    CSpecificBuilding shop;
    shop.SetName("Shop");
    shop.SetLine(1);
    shop.SetLineEnd(40.0);
    shop.GetBuildingDamageProperties().SetVerticalOffsets({0.0});
    data.SetSpecificBuilding(2, shop);

    CGenericBuilding block("Block");
    block.SetPolyline(1);
    // The values are deliberately out of order. Results are stored by index into this list, so
    // index 0 means 4, index 1 means 1 and index 2 means 2, while the export is expected to list
    // them by value.
    block.SetLOverH({4.0, 1.0, 2.0});
    // This is a local copy, so the new offsets reach the building only through the set call that
    // follows.
    CBuildingDamageProperties properties = block.GetBuildingDamageProperties();
    properties.SetVerticalOffsets({0.5});
    block.SetBuildingDamageProperties(properties);
    CBuildingTransect transect;
    // The two points lie at x = 20 on either side of the street, which runs along y = 0. They are
    // 10 m apart, matching the 10 m at which the longest segments below end.
    transect.SetHorizontalMovementResult(kStage, 1, Tarvex::Data::GeoDispResult(20.0, -5.0, 1.0));
    transect.SetHorizontalMovementResult(kStage, 2, Tarvex::Data::GeoDispResult(20.0, 5.0, 1.0));
    // L/H 4 gets a maximum curvature of 0.0, and GenericColumnChoice relies on this segment for
    // the row that shows a dash as radius.
    transect.SetBuildingDamageResults(
        kStage, false, 0, 0, {Segment(1.0, 6.0, Sagging, 0.0003, 0.0001, 0.0, false, 0.002, 0.0004, 1)});
    transect.SetBuildingDamageResults(
        kStage, false, 0, 1, {Segment(0.0, 10.0, Hogging, 0.0002, 0.0, 0.001, true, -0.001, 0.0003, 0)});
    // L/H 2 is the value with two segments, so it appears twice among the uncombined rows. It is
    // also the one with a combined result, set just below.
    transect.SetBuildingDamageResults(
        kStage, false, 0, 2,
        {Segment(0.0, 4.0, Hogging, 0.0005, 0.0003, 0.002, true, -0.002, 0.0016, 3),
         Segment(4.0, 10.0, Sagging, 0.0007, 0.0003, 0.0008, true, 0.004, 0.0031, 4, false)});
    transect.SetBuildingDamageResults(
        kStage, true, 0, 2, {Segment(0.0, 10.0, Sagging, 0.0009, 0.0003, 0.0008, true, 0.004, 0.0035, 4)});
    block.AddTransect(transect);
    block.AddTransect(CBuildingTransect()); // laid but without results
    data.SetGenericBuilding(1, block);
    return data;
}

// Displacements in mm, lengths in cm, so that every conversion shows.
Tarvex::Data::CUnit BuildingUnits()
{
    Tarvex::Data::CUnit units;
    // These selection indexes appear again in the unit block that opens the output, as
    // "Displacement,1" and "Length/level,2". Changing them changes the expected texts and the
    // golden files.
    units.SetCurSel(Tarvex::dimDisplacement, 1);
    units.SetCurSel(Tarvex::dimLength, 2);
    return units;
}

SCSVExportData SpecificChoice()
{
    // All stages are selected at first. Tests that need a single stage overwrite m_iStage
    // afterwards.
    SCSVExportData selection = AllStages();
    selection.m_bSpecificBuildingsUncombined = true;
    selection.m_bSpecificBuildingsCombined = true;
    return selection;
}

SCSVExportData GenericChoice()
{
    SCSVExportData selection = AllStages();
    selection.m_bGenericBuildingsUncombined = true;
    selection.m_bGenericBuildingsCombined = true;
    return selection;
}

std::string SpecificBuildingText(const GroundelData& data, const SCSVExportData& selection)
{
    // No path is given, so the rows are read back from memory with GetText and nothing has to be
    // closed or removed.
    CCSVTextFile file;
    WriteCSVBDAResults(data, file, BuildingUnits(), selection);
    return file.GetText();
}

// Leaving out the columns argument gives a default choice, in which every column is on.
std::string Generic(const GroundelData& data, const SCSVExportData& selection,
                    const CBDAExportItems& columns = CBDAExportItems())
{
    CCSVTextFile file;
    WriteCSVGenericBDAResults(data, file, BuildingUnits(), selection, columns);
    return file.GetText();
}

} // namespace

TEST(CsvBuildings, SpecificSegmentsAndCriticalValues)
{
    const GroundelData data = BuildingModel();
    ExpectGolden(SpecificBuildingText(data, SpecificChoice()), "specific_buildings.csv");

    // A second file object keeps the critical values apart from the segment rows, so each text has
    // its own golden file.
    CCSVTextFile file;
    WriteCSVBDAResults_CritValues(data, file, BuildingUnits(), SpecificChoice());
    ExpectGolden(file.GetText(), "specific_buildings_critical.csv");
}

TEST(CsvBuildings, SegmentEndsLieWhereTheSegmentIs)
{
    // The first segment runs from 2 m to 8 m along a building that starts 10 m along the line:
    // chainages 12 m and 18 m, that is (109.6, 207.2) and (114.4, 210.8), here in cm.
    SCSVExportData selection = SpecificChoice();
    selection.m_iStage = kStage;
    const std::string text = SpecificBuildingText(BuildingModel(), selection);
    // With the stage column present, fields 7 to 9 are the start point and 10 to 12 the end point,
    // each as x, y, level. The level of 10 m becomes 1000 cm. Using at(0) makes a section without
    // rows fail with an exception instead of reading past the end.
    const std::vector<std::string> first =
        Fields(Rows(text, "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS").at(0));
    EXPECT_EQ(std::vector<std::string>(first.begin() + 7, first.begin() + 13),
              (std::vector<std::string>{"10960", "20720", "1000", "11440", "21080", "1000"}));
    const std::vector<std::string> second =
        Fields(Rows(text, "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS").at(1));
    EXPECT_EQ(second.at(7), first.at(10)) << "segments that meet share their point";
    // The combined segment runs from 2 m to 18 m, so it ends at chainage 10 + 18 = 28 m, where x =
    // 100 + 0.8 * 28 = 122.4 m, or 12240 cm.
    const std::vector<std::string> combined =
        Fields(Rows(text, "BDA_SPECIFIC_RESULT_COMBINED_SEGMENTS").at(0));
    EXPECT_EQ(combined.at(7), "10960");
    EXPECT_EQ(combined.at(10), "12240") << "chainage 28 m";
}

TEST(CsvBuildings, StageSelectionAndStageColumn)
{
    const GroundelData data = BuildingModel();
    SCSVExportData selection = SpecificChoice();
    // Stage 0 is offered but holds no results. The unit block is still written, because the
    // sections themselves are switched on.
    selection.m_iStage = 0;
    EXPECT_EQ(SpecificBuildingText(data, selection), "Displacement,1\nLength/level,2\n") << "no results at stage 0";

    selection.m_iStage = kStage;
    // Without the stage every later field moves one place to the left. The stage and building
    // fields both read 1 in this model, so the field count below is what shows that one of them
    // has gone.
    selection.m_bOmitStageReference = true;
    const std::string omitted = SpecificBuildingText(data, selection);
    EXPECT_EQ(Lines(omitted).at(0), "Displacement,1");
    const std::vector<std::string> row =
        Fields(Rows(omitted, "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS").at(0));
    EXPECT_EQ(row.at(1), "1") << "the building number follows the tag";
    EXPECT_EQ(row.size(), 13u);

    // With both sections off even the unit block disappears, unlike the empty stage above.
    selection.m_bSpecificBuildingsUncombined = false;
    selection.m_bSpecificBuildingsCombined = false;
    EXPECT_EQ(SpecificBuildingText(data, selection), "");
}

TEST(CsvBuildings, GenericRowsInLOverHOrderWithTheChosenColumns)
{
    const GroundelData data = BuildingModel();
    ExpectGolden(Generic(data, GenericChoice()), "generic_buildings.csv");

    const std::string text = Generic(data, GenericChoice());
    std::vector<std::string> lh;
    // Field 4 is L/H: tag, stage, name and polyline come before it.
    for (const std::string& row : Rows(text, "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS"))
        lh.push_back(Fields(row).at(4));
    EXPECT_EQ(lh, (std::vector<std::string>{"1", "2", "2", "4"}));
}

TEST(CsvBuildings, GenericColumnChoice)
{
    const GroundelData data = BuildingModel();
    SCSVExportData selection = GenericChoice();
    selection.m_iStage = kStage;
    selection.m_bGenericBuildingsCombined = false;

    using B = CBDAExportItems;
    // Name, Polyline and the transect columns are not listed because NoColumns switches those off
    // itself.
    const B none = NoColumns<B>({&B::SetVertOffset, &B::SetLH, &B::SetSegment, &B::SetSegmentStart,
                                 &B::SetSegmentLength, &B::SetCurvature, &B::SetDeflnRatio,
                                 &B::SetAvgHorizStrain, &B::SetMaxTensileStrain, &B::SetGradHorzDispCurve,
                                 &B::SetGradVertDispCurve, &B::SetMinRadCurv, &B::SetDamageCat});
    B nameOnly = none;
    nameOnly.SetName(true);

    EXPECT_EQ(Generic(data, selection, none), "") << "no unit block either";
    // The tag and the stage are written whatever the columns. The model has 1 + 2 + 1 = 4
    // uncombined segments, and with the name as the only column their rows are identical.
    const std::string row = "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS,1,Generic Building 1 : Block,\n";
    EXPECT_EQ(Generic(data, selection, nameOnly), "Displacement,1\nLength/level,2\n" + row + row + row + row);

    // The gradient and radius columns exist in the uncombined section only.
    CBDAExportItems radius = none;
    radius.SetMinRadCurv(true);
    radius.SetDamageCat(true);
    selection.m_bGenericBuildingsCombined = true;
    const std::string text = Generic(data, selection, radius);
    // Rows come in L/H order, so row 0 belongs to L/H 1 with a maximum curvature of 0.001: 1 /
    // 0.001 = 1000 m, or 100000 cm. Row 3 belongs to L/H 4, which has no curvature.
    EXPECT_EQ(Rows(text, "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS").at(0),
              "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS,1,100000,0 (Negligible),");
    EXPECT_EQ(Rows(text, "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS").at(3),
              "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS,1,-,1 (Very Slight),")
        << "no curvature, no radius";
    // The radius flag is still on here, yet the combined row carries the damage category alone.
    EXPECT_EQ(Rows(text, "BDA_GENERIC_RESULT_COMBINED_SEGMENTS"),
              (std::vector<std::string>{"BDA_GENERIC_RESULT_COMBINED_SEGMENTS,1,4 (Severe),"}));
}

TEST(CsvBuildings, NamesNeverShiftTheColumns)
{
    GroundelData data = BuildingModel();
    // The name holds both a comma and quotes, so it has to be enclosed in quotes with the inner
    // ones doubled.
    data.GetSpecificBuilding(1).SetName("House, \"North\"");
    SCSVExportData selection = SpecificChoice();
    selection.m_iStage = kStage;
    const std::string row = Rows(SpecificBuildingText(data, selection), "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS").at(0);
    // The row is compared as text because Fields would split at the comma inside the quoted name.
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    EXPECT_EQ(
        row.rfind("BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS,1,1,\"House, \"\"North\"\"\",Wing A,1,1,10960,",
                  0),
        0u)
        << row;
}
