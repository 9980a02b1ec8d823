// Many analysed specific buildings and utilities saved and opened again: each record comes
// back in its place with all its results, in both forms, however far the collections grew
// while they were read.

#include "../calc/solver_fixture.h"
#include "module_file_support.h"

#include <string>

using namespace module_test;

namespace
{

constexpr int kRecords = 60;

// Record k (from 1) crosses the long tunnel at x = 10 k: buildings on displacement lines,
// utilities on displacement polylines of three legs.
Document AnalysedRows()
{
    Document doc;
    GroundelData& m = doc.data;
    m.SetTunnel(1, SolverFixture::LongTunnel());
    for (int k = 1; k <= kRecords; ++k)
    {
        const double x = 10.0 * k;
        m.SetDisplacementLine(k, SolverFixture::Line({x, -20.0, 0.0}, {x + 1.0, 20.0, 0.0}, 6));
        CSpecificBuilding building = model_fixtures::BuildingOn(k, 0.0, 40.0);
        building.SetName("Building " + std::to_string(k));
        building.SetHeight(5.0 + k % 4);
        m.SetSpecificBuilding(k, building);

        m.SetPolyline(k, SolverFixture::Polyline(
                             {{x, -20.0, -1.0}, {x + 0.5, -5.0, -1.0}, {x, 5.0, -1.5}, {x + 0.5, 20.0, -1.5}}));
        Tarvex::Data::CDisplacementPolyline line;
        line.SetPolyline(k);
        line.SetIntervalsAlongLine(9);
        m.SetDisplacementPolyline(k, line);
        CSpecificUtility utility = model_fixtures::UtilityOnPolyline(k, 0.0, 40.0);
        utility.SetName("Utility " + std::to_string(k));
        utility.SetUtilityType(k % 2 == 0 ? CUtility::CONTINUOUS : CUtility::JOINTED);
        m.SetSpecificUtility(k, utility);
    }
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&m, &preferences, nullptr, {});
    EXPECT_TRUE(solver.Solve());
    EXPECT_TRUE(m.ResultsExist(-1));
    return doc;
}

class ManyRecords : public ::testing::TestWithParam<int>
{
};

TEST_P(ManyRecords, ComeBackInOrderWithTheirResults)
{
    static Document doc = AnalysedRows();
    const Bytes bytes = Save(doc, GetParam());
    Opened opened = Open(bytes, GetParam());
    ASSERT_TRUE(opened.complete);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    Document& read = opened.doc;
    ASSERT_EQ(read.data.NumSpecificBuildings(), kRecords);
    ASSERT_EQ(read.data.NumSpecificUtilities(), kRecords);
    for (int k = 1; k <= kRecords; ++k)
    {
        const CSpecificBuilding& building = read.data.GetSpecificBuilding(k);
        EXPECT_EQ(building.GetName(), "Building " + std::to_string(k));
        EXPECT_EQ(building.NumBuildingDamageResults(0, false, 0),
                  doc.data.GetSpecificBuilding(k).NumBuildingDamageResults(0, false, 0));
        EXPECT_EQ(read.data.GetSpecificUtility(k).GetName(), "Utility " + std::to_string(k));
    }
    EXPECT_GT(read.data.GetSpecificBuilding(kRecords).NumBuildingDamageResults(0, false, 0), 0);
    EXPECT_GT(read.data.GetSpecificUtility(kRecords).NumHorizontalMovementResults(0), 9);
    // The module texts hold every stored value, the utilities' results among them.
    ExpectSameModules(doc, read);
}

INSTANTIATE_TEST_SUITE_P(Forms, ManyRecords, ::testing::Values(kBinary, kJson), FormName);

} // namespace
