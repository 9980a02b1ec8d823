// The utility sections of the damage-result CSV file, on a small analysed model.

#include "csv_fixture.h"
#include "groundelcal/export/UtilityDamageCSV.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace CsvFixture;
using Tarvex::Util::CFormat;
using Tarvex::Util::CNumFormat;

namespace
{

CAcceptanceCriteria CastIron()
{
    CAcceptanceCriteria c(true, "Cast iron");
    c.SetAllowableStrain_Tension(100);
    c.SetAllowableStrain_Compression(60);
    c.SetRotation_Threshold(1.0); // degrees
    c.SetRotation_Limit(3.0);
    c.SetPullout_Threshold(0.005); // metres
    c.SetPullout_Limit(0.02);
    c.SetRAD_Threshold(1500);
    c.SetRAD_Limit(2500);
    c.SetAxialStrainRF_Tension(0.5);
    c.SetAxialStrainRF_Compression(0.75);
    c.SetPulloutRF_Axial(2);
    c.SetPulloutRF_Flexural(3);
    c.SetRotationFactor(4);
    c.SetBendingFactorTension(1.5);
    c.SetBendingFactorCompression(0.25);
    return c;
}

// The lengths go in as metres and the rotation as radians, whatever units the export later writes.
// The five doubles sit side by side, so two swapped arguments still compile and show only in the
// written figures.
CPulloutAndRotation Joint(double location, double left, double right, double flexural, double rotation,
                          int curvature)
{
    CUtilityLocationInfo info;
    info.SetLocation(location);
    // (dX, dY, dZ) at the joint, one pipe length before and one after; then (P, N) at each.
    info.SetPosition(0, {0.001, 0.002, -0.003});
    info.SetPosition(1, {0.0005, 0.001, -0.002});
    info.SetPosition(2, {0.0015, 0.0025, -0.004});
    const double values[] = {0.0011, -0.0002, 0.0006, -0.0001, 0.0016, -0.0003};
    for (int i = 0; i < 6; ++i)
        info.SetValue(i, values[i]);
    return CPulloutAndRotation(info, left, right, flexural, rotation, curvature);
}

// Micro-strains ±50 axial with 30 flexural: one point in tension with a valid radius and angle,
// one in compression with neither.
std::vector<CUtilityStrain> Strains(double first, double second)
{
    // Strains are stored as plain ratios, so 30e-6 is written as 30.000 micro-strain. In the last
    // four arguments each validity flag comes just before the value it governs. The first point is
    // the tensile one, and tests that pick a strain row by position depend on that order.
    return {CUtilityStrain(first, 50e-6, 30e-6, true, 0.5, true, 2000.0),
            CUtilityStrain(second, -50e-6, 30e-6, false, 0.0, false, 0.0)};
}

// The transect lies at one x and runs from y = 0 to y = 20 at level 5, its two ends being results
// 1 and 2. It has no joints or strains yet; the caller adds them through GetTransect, as the first
// Gas transect shows.
void AddTransect(CGenericUtility& utility, double x)
{
    CUtilityTransect transect;
    transect.SetHorizontalMovementResult(kStage, 1, Tarvex::Data::GeoDispResult(x, 0.0, 5.0));
    transect.SetHorizontalMovementResult(kStage, 2, Tarvex::Data::GeoDispResult(x, 20.0, 5.0));
    utility.AddTransect(transect);
}

// A Jointed and a Continuous utility of each kind, all analysed at stage 1 against one set of
// criteria, with the neglect-beneficial-contribution option on.
GroundelData UtilityModel()
{
    GroundelData data;
    data.SetDisplacementLine(1, Line());
    data.SetPolyline(1, Street());
    data.SetAcceptanceCriteria(1, CastIron());
    CUtilityCalculationOptions options;
    options.SetNeglectBenificialContribution(true);
    data.SetUtilityCalcOptions(options);

    CSpecificUtility main("Main");
    main.SetSubUtilityName("Run 1");
    main.SetLine(1);
    main.SetLineStart(5.0);
    main.SetLineEnd(45.0);
    // The second joint closes (right below left): its pull-out is the flexural part alone.
    main.SetPulloutAndRotationIteration(
        kStage, 1, {Joint(10.0, 0.002, 0.005, 0.001, 0.01, 0), Joint(20.0, 0.006, 0.004, 0.0005, 0.02, 1)});
    // A second iteration with a single joint brings Main to three joints, and so to three rows in
    // each of its two joint sections.
    main.SetPulloutAndRotationIteration(kStage, 2, {Joint(15.0, 0.0, 0.0, 0.0, 0.0, 2)});
    const std::vector<CUtilityStrain> strains = Strains(12.0, 24.0);
    // Strain points are numbered from 1 while the vector starts at 0, hence the i + 1.
    for (int i = 0; i < 2; ++i)
        main.SetUtilityStrain(kStage, i + 1, strains[static_cast<std::size_t>(i)]);
    data.SetSpecificUtility(1, main);

    // Duct holds a strain result yet gives no row, so it is its Continuous type, not a lack of
    // results, that keeps it out of the specific sections.
    CSpecificUtility duct("Duct");
    duct.SetUtilityType(CUtility::CONTINUOUS);
    duct.SetLine(1);
    duct.SetLineEnd(50.0);
    duct.SetUtilityStrain(kStage, 1, strains[0]);
    data.SetSpecificUtility(2, duct);

    CGenericUtility gas("Gas");
    gas.SetPolyline(1);
    AddTransect(gas, 10.0);
    gas.GetTransect(1).SetPulloutAndRotationIteration(kStage, 1, {Joint(8.0, 0.001, 0.003, 0.002, 0.03, 0)});
    const std::vector<CUtilityStrain> transectStrains = Strains(4.0, 16.0);
    for (int i = 0; i < 2; ++i)
        gas.GetTransect(1).SetUtilityStrain(kStage, i + 1, transectStrains[static_cast<std::size_t>(i)]);
    AddTransect(gas, 20.0); // no results
    data.SetGenericUtility(1, gas);

    // Unlike a Continuous specific utility, this one does reach the output: its one strain point
    // is the third row of the generic strain section.
    CGenericUtility water("Water");
    water.SetUtilityType(CUtility::CONTINUOUS);
    water.SetPolyline(1);
    AddTransect(water, 30.0);
    water.GetTransect(1).SetUtilityStrain(kStage, 1, transectStrains[1]);
    data.SetGenericUtility(2, water);
    return data;
}

// Displacements in mm, lengths in m, rotations in degrees.
Tarvex::Data::CUnit UtilityUnits(int angle = 1)
{
    Tarvex::Data::CUnit units;
    units.SetCurSel(Tarvex::dimDisplacement, 1);
    // Index 0 writes rotations in radians and index 1 in degrees.
    units.SetCurSel(Tarvex::dimAngle, angle);
    return units;
}

// The three formats share one type and are passed in the order fixed, engineering, scientific. A
// swap would compile and change only how the numbers look.
const CFormat kFixed(CNumFormat(Tarvex::Util::Decimal, 3, 1e-12, true));
const CFormat kEngineering(CNumFormat(Tarvex::Util::Engineering, 4, 1e-12, false));
const CFormat kScientific(CNumFormat(Tarvex::Util::Scientific, 3, 1e-12, false));

std::string SpecificUtilityText(const GroundelData& data, const SCSVExportData& selection = AllStages(),
                     const Tarvex::Data::CUnit& units = UtilityUnits())
{
    CCSVTextFile file;
    WriteCSVUDAResults(data, file, units, selection, kFixed, kEngineering, kScientific);
    return file.GetText();
}

// The three writers append to one file, so the text is their sections in call order, each opening
// with its own unit lines. Column choices left at {} keep their default columns.
std::string Generic(const GroundelData& data, const CUDAExportCSVDisps& disps = {},
                    const CUDAExportCSVPR& pullouts = {}, const CUDAExportCSVStrains& strains = {},
                    const SCSVExportData& selection = AllStages())
{
    CCSVTextFile file;
    WriteCSVGenericUDACoodsDisps(data, file, UtilityUnits(), selection, disps, kFixed, kEngineering, kScientific);
    WriteCSVGenericUDAPulloutsRotations(data, file, UtilityUnits(), selection, pullouts, kFixed, kEngineering,
                                        kScientific);
    WriteCSVGenericUDAStrains(data, file, UtilityUnits(), selection, strains, kFixed, kEngineering, kScientific);
    return file.GetText();
}

// These lines match UtilityUnits: displacement at index 1 and length at index 0.
// kUnitsWithRotation is built from kUnits, so it has to stay below it to be initialised after it.
const std::string kUnits = "Displacement,1\nLength/level,0\n";
const std::string kUnitsWithRotation = kUnits + "Angle,1\n";

} // namespace

TEST(CsvUtilities, SpecificSections)
{
    ExpectGolden(SpecificUtilityText(UtilityModel()), "specific_utilities.csv");
}

TEST(CsvUtilities, GenericSections)
{
    ExpectGolden(Generic(UtilityModel()), "generic_utilities.csv");
}

TEST(CsvUtilities, ContinuousSpecificUtilitiesGiveNoRows)
{
    GroundelData data = UtilityModel();
    // Main keeps its joints and strains and only its type changes. With Duct already Continuous no
    // Jointed utility is left, and the three sections shrink to their unit lines, which are
    // written even without rows.
    data.GetSpecificUtility(1).SetUtilityType(CUtility::CONTINUOUS);
    EXPECT_EQ(SpecificUtilityText(data), kUnits + kUnitsWithRotation + kUnitsWithRotation);
}

TEST(CsvUtilities, OmittedStageReference)
{
    SCSVExportData selection = AllStages();
    selection.m_bOmitStageReference = true;
    const GroundelData data = UtilityModel();
    int rows = 0;
    // Only data rows start with UDA_, so this prefix test passes over the unit lines. With the
    // stage left out, the utility name moves up to field 1, right after the keyword.
    for (const std::string& line : Lines(SpecificUtilityText(data, selection)))
        if (line.rfind("UDA_", 0) == 0)
        {
            EXPECT_EQ(Fields(line).at(1), "Main") << line;
            ++rows;
        }
    for (const std::string& line : Lines(Generic(data, {}, {}, {}, selection)))
        if (line.rfind("UDA_", 0) == 0)
        {
            EXPECT_EQ(Fields(line).at(1).rfind("Generic Utility ", 0), 0u) << line;
            ++rows;
        }
    // Main gives 3 rows for its joints, 3 for their pull-outs and 2 for strains. The generic
    // utilities give 1, 1 and 3: the single Gas joint counts in two sections, and the strains are
    // two from Gas and one from Water. The second Gas transect adds nothing.
    EXPECT_EQ(rows, 3 + 3 + 2 + 1 + 1 + 3);
}

TEST(CsvUtilities, GenericColumnChoice)
{
    const GroundelData data = UtilityModel();
    // Every pull-out column off, the transect ones included: no section at all.
    const std::string all = Generic(data);
    const std::string withoutPullouts = Generic(data, {}, NoPulloutColumns(), {});
    EXPECT_EQ(Rows(withoutPullouts, "UDA_GENERIC_RESULT_PULLOUTS_ROTATIONS").size(), 0u);
    // The four lines are the three of kUnitsWithRotation and the one joint row.
    EXPECT_EQ(std::count(withoutPullouts.begin(), withoutPullouts.end(), '\n'),
              std::count(all.begin(), all.end(), '\n') - 4)
        << "the pull-out unit block and its one row are left out";

    CUDAExportCSVPR two = NoPulloutColumns();
    two.SetName(true);
    two.SetTotalUnfact(true);
    CCSVTextFile file;
    SCSVExportData selection = AllStages();
    selection.m_iStage = kStage;
    WriteCSVGenericUDAPulloutsRotations(data, file, UtilityUnits(), selection, two, kFixed, kEngineering,
                                        kScientific);
    // After the keyword come the stage, the name and the total, 0.006 m written in millimetres.
    // Each row ends in a comma.
    EXPECT_EQ(file.GetText(), kUnitsWithRotation +
                                  "UDA_GENERIC_RESULT_PULLOUTS_ROTATIONS,1,Generic Utility 1 : Gas,6.000,\n");

    using S = CUDAExportCSVStrains;
    S transectOnly = NoColumns<S>({&S::SetLocation,
                                   &S::SetX,
                                   &S::SetY,
                                   &S::SetZ,
                                   &S::SetAxialUnfact,
                                   &S::SetAxialFact,
                                   &S::SetTensionUnfact,
                                   &S::SetTensionFact,
                                   &S::SetCompressionUnFact,
                                   &S::SetCompressionFact,
                                   &S::SetTotalTensionUnfact,
                                   &S::SetTotalTensionFact,
                                   &S::SetTotalTensionCheck,
                                   &S::SetTotalCompressionUnfact,
                                   &S::SetTotalCompressionFact,
                                   &S::SetTotalCompressionCheck,
                                   &S::SetRAD,
                                   &S::SetRADThreshCheck,
                                   &S::SetRADLimitCheck,
                                   &S::SetPeakFlexTensStrain});
    // None() holds once the listed strain columns are off. Turning on one transect column below is
    // still enough to bring the section back.
    EXPECT_TRUE(transectOnly.None());
    CExportTransectInfo number = NoTransectColumns();
    number.SetNo(true);
    transectOnly.SetTransectInfo(number);
    CCSVTextFile strains;
    WriteCSVGenericUDAStrains(data, strains, UtilityUnits(), selection, transectOnly, kFixed, kEngineering,
                              kScientific);
    // The two Gas points and the one Water point all lie on transect 1 of their own utility, so
    // the three rows read the same: stage 1, then transect 1.
    EXPECT_EQ(strains.GetText(), kUnitsWithRotation + "UDA_GENERIC_RESULT_STRAINS,1,1,\n"
                                                      "UDA_GENERIC_RESULT_STRAINS,1,1,\n"
                                                      "UDA_GENERIC_RESULT_STRAINS,1,1,\n");
}

TEST(CsvUtilities, RotationsAreCheckedInDegreesWhateverTheirUnit)
{
    // Joint 1 turns 0.01 rad, factored 0.04 rad = 2.29 degrees: past the 1 degree threshold,
    // within the 3 degree limit, also when the rotations are written in radians.
    SCSVExportData selection = AllStages();
    selection.m_iStage = kStage;
    for (int angle : {0, 1})
    {
        const std::string text = SpecificUtilityText(UtilityModel(), selection, UtilityUnits(angle));
        const std::vector<std::string> row =
            Fields(Rows(text, "UDA_SPECIFIC_RESULT_PULLOUTS_ROTATIONS").at(0));
        // Fields 26 to 28 are the factored rotation, its threshold check and its limit check. Only
        // the first follows the chosen unit: 0.04 rad is 2.292 degrees. Comparing 0.040 itself
        // with the threshold of 1 would wrongly pass.
        EXPECT_EQ(row.at(26), angle == 0 ? "0.040" : "2.292") << angle;
        EXPECT_EQ(row.at(27), "Fails") << angle;
        EXPECT_EQ(row.at(28), "OK") << angle;
        EXPECT_NE(text.find("Length/level,0\nAngle,1\n"), std::string::npos)
            << "the rotation line always ends in 1";
    }
}

TEST(CsvUtilities, StrainTotalsWithAndWithoutNeglect)
{
    // The compressive point: axial -50, flexural 30 micro-strain, factors 0.75 (axial in
    // compression), 1.5 (bending in tension) and 0.25 (bending in compression).
    struct Case
    {
        bool neglect;
        const char* tension;
        const char* tensionFactored;
        const char* tensionCheck;
        const char* compression;
        const char* compressionFactored;
    };
    // With neglect on, the compressive axial part does not relieve tension: 30 stays 30, and 30 x
    // 1.5 = 45. With it off, -50 + 30 = -20 is no tension, so a dash is written, yet the factored
    // sum -37.5 + 45 = 7.5 is. Compression is the same both ways: -50 - 30 = -80, and -37.5 - 7.5
    // = -45 factored.
    for (const Case& c : {Case{true, "30.000", "45.000", "OK", "-80.000", "-45.000"},
                          Case{false, "-", "7.500", "OK", "-80.000", "-45.000"}})
    {
        GroundelData data = UtilityModel();
        CUtilityCalculationOptions options;
        options.SetNeglectBenificialContribution(c.neglect);
        data.SetUtilityCalcOptions(options);
        SCSVExportData selection = AllStages();
        selection.m_iStage = kStage;
        // Row 1 is the second strain point of Main, the compressive one, as rows follow the order
        // in which the points were stored.
        const std::vector<std::string> row =
            Fields(Rows(SpecificUtilityText(data, selection), "UDA_SPECIFIC_RESULT_STRAINS").at(1));
        EXPECT_EQ(row.at(14), c.tension) << c.neglect;
        EXPECT_EQ(row.at(15), c.tensionFactored) << c.neglect;
        EXPECT_EQ(row.at(16), c.tensionCheck) << c.neglect;
        EXPECT_EQ(row.at(17), c.compression) << c.neglect;
        EXPECT_EQ(row.at(18), c.compressionFactored) << c.neglect;
    }
}
