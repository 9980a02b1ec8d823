// Imported displacements merged into the results: the assessed elements' merge with its fixed
// matching distance, and the solver's two steps with the preferences' tolerance and the
// stage lists of sets.
#include "solver_fixture.h"

#include <gtest/gtest.h>

using namespace SolverFixture;
using Tarvex::GroundelSolver;
using Tarvex::Data::CImportedDisplacement;
using Tarvex::Data::CImportedDisplacementsSet;
using Tarvex::Data::CSinkelGroundelPrefData;
using Tarvex::Data::GeoDispResult;

namespace
{

CImportedDisplacementsSet SetOf(const std::vector<CImportedDisplacement>& displacements)
{
    CImportedDisplacementsSet set;
    set.SetDisplacements(displacements);
    return set;
}

} // namespace

TEST(ImportedMerge, AssessedElementsTakeEveryMatchStrictlyWithinAMillimetre)
{
    // A generic building across polyline 1 (along x), a generic utility across polyline 2
    // (along x at y = 100), and a rail track whose results are set by hand.
    GroundelData m;
    m.SetPolyline(1, Polyline({{0.0, 0.0, 0.0}, {20.0, 0.0, 0.0}}));
    m.SetPolyline(2, Polyline({{0.0, 100.0, 0.0}, {20.0, 100.0, 0.0}}));
    CGenericBuilding building;
    building.SetPolyline(1);
    building.SetLength(8.0);
    building.SetDispPoints(5);
    building.SetLOverH({1.0});
    m.SetGenericBuilding(1, building);
    CGenericUtility utility;
    utility.SetPolyline(2);
    utility.SetLength(8.0);
    utility.SetDispPoints(5);
    m.SetGenericUtility(1, utility);
    m.ResizeResultsAndSetupTransects();
    CRailTrack track;
    CRailTrack::SRailResult rail;
    rail.m_CantPoints[1].SetPoint(50.0, 0.0, 0.0);
    rail.m_TwistPoints[1][1][0].SetPoint(60.0, 0.0, 0.0); // examined whatever its valid flag says
    track.SetResults(0, {rail});
    m.SetRailTrack(1, track);

    // Transect 2's middle point is (10, 0, 0), on both its horizontal and vertical lists.
    m.SetImportedDisplacementsSet(1, SetOf({
                                         {{10.0, 0.0, 0.0005}, {1.0, 2.0, 3.0}},     // matches
                                         {{10.0, 0.0, -0.0009}, {10.0, 20.0, 30.0}}, // matches as well
                                         {{10.0, 0.0, 0.001}, {5.0, 5.0, 5.0}},      // a millimetre off
                                         {{10.0, 102.0, 0.0}, {1.0, 1.0, 1.0}},      // the utility
                                         {{50.0, 0.0, 0.0}, {0.0, 0.0, 1.0}},        // a cant point
                                         {{60.0, 0.0, 0.0}, {0.0, 0.0, 2.0}}, // a long-base twist point
                                     }));
    m.AddImportedDisplacementsToUtilsBuildsRails(0, 1);

    const CBuildingTransect& t = m.GetGenericBuilding(1).GetTransect(2);
    EXPECT_EQ(t.GetHorizontalMovementResult(0, 3).GetDisplacement(), Vec3<double>(11.0, 22.0, 33.0));
    EXPECT_EQ(t.GetHorizontalMovementResult(0, 3).GetImportMatch(), 4);
    EXPECT_EQ(t.GetVerticalMovementResult(0, 0, 3).GetDisplacement(), Vec3<double>(11.0, 22.0, 33.0));
    EXPECT_EQ(t.GetVerticalMovementResult(0, 0, 3).GetImportMatch(), 64);
    EXPECT_EQ(t.GetHorizontalMovementResult(0, 2).GetImportMatch(), 0);
    const GeoDispResult& pipe = m.GetGenericUtility(1).GetTransect(2).GetHorizontalMovementResult(0, 4);
    EXPECT_EQ(pipe.GetDisplacement(), Vec3<double>(1.0, 1.0, 1.0));
    EXPECT_EQ(pipe.GetImportMatch(), 16);
    const CRailTrack::SRailResult& merged = m.GetRailTrack(1).GetResult(0, 1);
    EXPECT_EQ(merged.m_CantPoints[1].GetImportMatch(), 128);
    EXPECT_EQ(merged.m_TwistPoints[1][1][0].GetZdisplacement(), 2.0);
    EXPECT_EQ(merged.m_TwistPoints[1][1][0].GetImportMatch(), 512);

    // The set keeps the marks: the horizontal list is examined after the vertical ones.
    std::vector<int> marks;
    for (const CImportedDisplacement& d : m.GetImportedDisplacementsSet(1).GetDisplacements())
        marks.push_back(d.GetImportMatch());
    EXPECT_EQ(marks, (std::vector<int>{4, 4, 0, 16, 128, 512}));

    // A stage index the elements hold nothing for changes nothing.
    m.AddImportedDisplacementsToUtilsBuildsRails(9, 1);
    EXPECT_EQ(t.GetHorizontalMovementResult(0, 3).GetDisplacement(), Vec3<double>(11.0, 22.0, 33.0));
}

TEST(ImportedMerge, TheSolverMatchesWithinThePreferencesToleranceAndMarksWhatTookIt)
{
    // No sources: the results are the imported displacements alone. Line 1 along x from 0 to
    // 20 with points every 5 m, a building and a utility on it.
    GroundelData model;
    model.SetDisplacementLine(1, Line({0.0, 0.0, 0.0}, {20.0, 0.0, 0.0}, 4));
    CSpecificBuilding building;
    building.SetLine(1);
    building.SetLineStart(0.0);
    building.SetLineEnd(20.0);
    model.SetSpecificBuilding(1, building);
    CSpecificUtility utility;
    utility.SetLine(1);
    utility.SetLineStart(0.0);
    utility.SetLineEnd(20.0);
    model.SetSpecificUtility(1, utility);
    model.SetImportedDisplacementsSet(1, SetOf({
                                             {{10.0, 0.0, 0.0015}, {0.001, 0.0, 0.002}}, // within 2 mm
                                             {{15.0, 0.0, 0.002}, {0.5, 0.5, 0.5}},      // exactly 2 mm off
                                         }));

    CSinkelGroundelPrefData preferences;
    ASSERT_EQ(preferences.GetImportedDispTolerance(), 0.002);
    ASSERT_TRUE(GroundelSolver(&model, &preferences, nullptr, {}).Solve());
    const GeoDispResult& matched = model.GetDisplacementLine(1).GetResultFromPosition(0, 2, 0);
    EXPECT_EQ(matched.GetDisplacement(), Vec3<double>(0.001, 0.0, 0.002));
    EXPECT_EQ(matched.GetImportMatch(), 1);
    EXPECT_EQ(model.GetDisplacementLine(1).GetResultFromPosition(0, 3, 0).GetImportMatch(), 0);
    EXPECT_EQ(model.GetSpecificUtility(1).GetHorizontalMovementResult(0, 3).GetImportMatch(), 8);
    EXPECT_EQ(model.GetSpecificBuilding(1).GetHorizontalMovementResult(0, 3).GetImportMatch(), 1);
    const GeoDispResult& vertical = model.GetSpecificBuilding(1).GetVerticalMovementResult(0, 0, 3);
    EXPECT_EQ(vertical.GetImportMatch(), 32);
    EXPECT_EQ(vertical.GetDisplacement(), Vec3<double>(0.001, 0.0, 0.002));
    const auto& set = model.GetImportedDisplacementsSet(1).GetDisplacements();
    EXPECT_EQ(set[0].GetImportMatch(), 32);
    EXPECT_EQ(set[1].GetImportMatch(), 0);

    // A tighter tolerance, read at the run: 1.5 mm is no longer close enough.
    preferences.SetImportedDispTolerance(0.001);
    ASSERT_TRUE(GroundelSolver(&model, &preferences, nullptr, {}).Solve());
    EXPECT_EQ(model.GetDisplacementLine(1).GetResultFromPosition(0, 2, 0).GetDisplacement(),
              Vec3<double>(0.0, 0.0, 0.0));
}

TEST(ImportedMerge, ASetActsInTheStagesThatListIt)
{
    GroundelData model;
    model.SetDisplacementPoint(1, Point(1.0, 2.0, 0.0));
    CStage first, second;
    second.GetImportedDisplacementSets().SetText("1");
    model.SetStage(1, first);
    model.SetStage(2, second);
    model.SetImportedDisplacementsSet(1, SetOf({{{1.0, 2.0, 0.0}, {0.0, 0.0, 0.004}}}));
    CSinkelGroundelPrefData preferences;
    ASSERT_TRUE(GroundelSolver(&model, &preferences, nullptr, {}).Solve());
    const auto& point = model.GetDisplacementPoint(1);
    EXPECT_EQ(point.GetResultFromPosition(0, 0, 0).GetZdisplacement(), 0.004); // the base takes every set
    EXPECT_EQ(point.GetResultFromPosition(1, 0, 0).GetZdisplacement(), 0.0);
    EXPECT_EQ(point.GetResultFromPosition(2, 0, 0).GetZdisplacement(), 0.004);
}
