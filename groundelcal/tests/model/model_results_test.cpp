// Sizing, testing and deleting the model's results; what can be drawn, charted and shown.
#include "groundelcal/model/GroundelData.h"
#include "../support/model_fixtures.h"

#include <gtest/gtest.h>

using namespace model_fixtures;
using Tarvex::Data::CBasicList;
using Tarvex::Data::GeoDispResult;

namespace
{

void SetStagesAndSmoothing(GroundelData& m, int stages, bool smoothing)
{
    // The new stages follow stage 0, so the model ends up with one stage more than the number
    // passed in.
    m.InsertStage(1, stages);
    CReEntrantCornerOptions options;
    options.SetReEntrantCornerSmoothing(smoothing);
    m.SetReEntrantCornerOptions(options);
}

// One record of every kind that holds results, all valid, on line 1 and polyline 1.
GroundelData ModelWithEveryKind()
{
    // Sizing skips records that cannot be analysed, so all of these must be valid, with stretches
    // that stay within the 10 m of the line.
    GroundelData m = ModelWithPolyline();
    m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
    m.SetSpecificBuilding(1, BuildingOn(1, 0, 10));
    m.SetGenericBuilding(1, GenericBuildingOn(1));
    m.SetSpecificUtility(1, UtilityOnLine(1, 0, 10));
    m.SetGenericUtility(1, GenericUtilityOn(1));
    m.SetRailTrack(1, TrackOn(1, 0, 10));
    return m;
}

} // namespace

TEST(ModelResults, EveryStoreIsSizedForTheStagesItHolds)
{
    // Displacement data and transects hold every analysis stage index (n + 1, or 2n + 2 with
    // smoothing); specific buildings, specific utilities and rail tracks start with one entry
    // per stage (n, or 2n) and grow when the analysis stores the last index.
    const struct
    {
        bool smoothing;
        int indices, entries;
    } cases[] = {{false, 4, 3}, {true, 8, 6}};
    for (const auto& c : cases)
    {
        GroundelData m = ModelWithEveryKind();
        // The stages and the smoothing option must be set before the stores are sized, as both
        // decide the number of entries. Three stages give 4 indices and 3 entries, or 8 and 6 with
        // smoothing.
        SetStagesAndSmoothing(m, 3, c.smoothing);
        Tarvex::Data::CDisplacementPoint idle;
        // A point that is switched off is given no result stages at all.
        idle.SetCalculate(false);
        m.SetDisplacementPoint(1, idle);
        m.ResizeResultsAndSetupTransects();

        EXPECT_EQ(m.GetDisplacementLine(1).NumResultStages(), c.indices);
        EXPECT_EQ(m.GetDisplacementPoint(1).NumResultStages(), 0);
        const CSpecificBuilding& b = m.GetSpecificBuilding(1);
        // The 10 m stretch is split into 10 intervals, which makes 11 points with both ends. The
        // last allotted index has them, and asking one index further returns 0 instead of failing.
        EXPECT_EQ(b.NumHorizontalMovementResults(c.entries - 1), 11);
        EXPECT_EQ(b.NumVerticalMovementResults(c.entries - 1, 0), 11);
        EXPECT_EQ(b.NumHorizontalMovementResults(c.entries), 0);
        EXPECT_EQ(b.NumVerticalMovementResults(c.entries, 0), 0);
        EXPECT_EQ(m.GetSpecificUtility(1).NumHorizontalMovementResults(c.entries - 1), 11);
        EXPECT_EQ(m.GetSpecificUtility(1).NumHorizontalMovementResults(c.entries), 0);
        EXPECT_EQ(m.GetRailTrack(1).GetResults().size(), static_cast<std::size_t>(c.entries));
        // Transects cover the full range of indices from the start, so the last one already has
        // its points.
        EXPECT_EQ(m.GetGenericBuilding(1).GetTransect(1).NumberOfPoints(c.indices - 1), 5);
        EXPECT_EQ(m.GetGenericUtility(1).GetTransect(5).NumberOfPoints(c.indices - 1), 5);

        // The last stage index the analysis computes is stored all the same.
        const int last = c.indices - 1;
        CSpecificBuilding& grown = m.GetSpecificBuilding(1);
        // Without smoothing, index 3 follows directly on 0 to 2. With smoothing, index 7 skips
        // over 6, so the store has to grow by more than one entry.
        grown.SetHorizontalMovementResult(last, 11, GeoDispResult());
        grown.SetVerticalMovementResult(last, 0, 11, GeoDispResult());
        EXPECT_EQ(grown.NumHorizontalMovementResults(last), 11);
        EXPECT_EQ(grown.NumVerticalMovementResults(last, 0), 11);
        m.GetSpecificUtility(1).SetHorizontalMovementResult(last, 11, GeoDispResult());
        EXPECT_EQ(m.GetSpecificUtility(1).NumHorizontalMovementResults(last), 11);
    }
}

TEST(ModelResults, BuildingsThatCannotBeAnalysedAreNotSized)
{
    // The rows are a stretch of zero length, an end at 10.5 beyond the 10 m line, and a valid
    // stretch without any vertical offsets.
    const struct
    {
        double start, end;
        bool offsets;
    } cases[] = {{5, 5, true}, {0, 10.5, true}, {0, 10, false}};
    for (const auto& c : cases)
    {
        GroundelData m = ModelWithEveryKind();
        CSpecificBuilding b = BuildingOn(1, c.start, c.end);
        if (!c.offsets)
        {
            CBuildingDamageProperties p = b.GetBuildingDamageProperties();
            p.SetVerticalOffsets({});
            b.SetBuildingDamageProperties(p);
        }
        m.SetSpecificBuilding(1, b);
        m.GetGenericBuilding(1).SetLOverH({}); // invalid: no transects
        m.ResizeResultsAndSetupTransects();
        // A sized building would have 11 results at index 0, so zero here shows that it was passed
        // over.
        EXPECT_EQ(m.GetSpecificBuilding(1).NumHorizontalMovementResults(0), 0);
        EXPECT_EQ(m.GetGenericBuilding(1).NumTransects(), 0);
    }
}

TEST(ModelResults, DeletingResultsLeavesNoneOfAnyKind)
{
    GroundelData m = ModelWithEveryKind();
    SetStagesAndSmoothing(m, 1, false);
    // Valid records alone do not count as results.
    EXPECT_FALSE(m.ResultsExist(-1));
    // Sizing comes first so that each store and transect exists before a result is put into it.
    m.ResizeResultsAndSetupTransects();
    m.GetDisplacementLine(1).SetResult(1, 0, 0, GeoDispResult());
    m.GetSpecificBuilding(1).SetBuildingDamageResults(1, true, 0, {CBuildingDamageResult()});
    m.GetGenericBuilding(1).GetTransect(1).SetBuildingDamageResults(0, false, 0, 0,
                                                                    {CBuildingDamageResult()});
    m.GetSpecificUtility(1).SetUtilityStrain(1, 1, CUtilityStrain());
    m.GetGenericUtility(1).GetTransect(1).SetUtilityStrain(0, 1, CUtilityStrain());
    EXPECT_TRUE(m.ResultsExist(-1));
    EXPECT_TRUE(m.ChartsExist());

    m.DeleteResults();
    EXPECT_FALSE(m.ResultsExist(-1));
    // Combined results (true) and segment results (false) are asked for separately, so both flags
    // appear in these checks.
    EXPECT_FALSE(m.SpecificBuildingDamageResultsExist(-1, -1, true));
    EXPECT_FALSE(m.GenericBuildingDamageResultsExist(-1, -1, false));
    EXPECT_FALSE(m.ChartsExist());
    std::set<Tarvex::GeoGlobal::EResultType> types;
    m.ResultsTypes(types);
    // Locations do not depend on results and remain the one type on offer.
    EXPECT_EQ(types, std::set<Tarvex::GeoGlobal::EResultType>{Tarvex::GeoGlobal::RT_Locations});
}

TEST(ModelResults, WhichResultsCount)
{
    // The base model's results count for every stage asked about.
    GroundelData m;
    SetStagesAndSmoothing(m, 3, false);
    m.SetDisplacementPoint(1, Tarvex::Data::CDisplacementPoint());
    m.GetDisplacementPoint(1).SetResult(1, 0, 0, GeoDispResult());
    EXPECT_TRUE(m.ResultsExist(2));
    EXPECT_FALSE(m.ChartsExist()); // a point alone is not charted

    // Only the combined results of one specific building.
    GroundelData b;
    b.SetSpecificBuilding(1, BuildingOn(1));
    // The flag true stores the results as combined ones, so the query for the other sort further
    // down finds nothing.
    b.GetSpecificBuilding(1).SetBuildingDamageResults(0, true, 0, {CBuildingDamageResult()});
    EXPECT_TRUE(b.ResultsExist(-1));
    EXPECT_TRUE(b.SpecificBuildingDamageResultsExist(0, 1, true));
    EXPECT_FALSE(b.SpecificBuildingDamageResultsExist(0, 1, false));
    // With a single building, "all" and "any" agree. After the deletion even "any" is false.
    EXPECT_TRUE(b.GetSpecificBuildingsWithCombinedSegmentsVisible(true));
    b.DeleteResults();
    EXPECT_FALSE(b.ResultsExist(-1));
    EXPECT_FALSE(b.GetSpecificBuildingsWithCombinedSegmentsVisible(false));
}

TEST(ModelResults, CombinedSegmentsCountWhetherTheirBuildingIsShownOrNot)
{
    // The last two fields are the expected answers to "does any building have combined segments"
    // and "do all of them".
    struct Case
    {
        bool holderShown;
        bool otherHolds;
        bool any, every;
    };
    // The first two rows differ only in whether the holder is shown, and their answers are the
    // same. In the third the holder is hidden and still counts towards "all".
    for (const Case c : {Case{true, false, true, false}, Case{false, false, true, false},
                         Case{false, true, true, true}})
    {
        GroundelData m;
        m.SetSpecificBuilding(1, BuildingOn(1));
        m.SetSpecificBuilding(2, BuildingOn(1));
        m.GetSpecificBuilding(1).SetBuildingDamageResults(0, true, 0, {CBuildingDamageResult()});
        m.GetSpecificBuilding(1).SetShow(c.holderShown);
        if (c.otherHolds)
            m.GetSpecificBuilding(2).SetBuildingDamageResults(0, true, 0, {CBuildingDamageResult()});
        EXPECT_EQ(m.GetSpecificBuildingsWithCombinedSegmentsVisible(false), c.any) << c.holderShown;
        EXPECT_EQ(m.GetSpecificBuildingsWithCombinedSegmentsVisible(true), c.every) << c.holderShown;
    }
}

TEST(ModelResults, WhatCanBeDrawn)
{
    GroundelData tunnels;
    EXPECT_FALSE(tunnels.GraphicalDataExists());
    // An excavation with default values is enough; its size plays no part in this answer.
    tunnels.SetCircularExcavation(1, CCircularExcavation());
    EXPECT_TRUE(tunnels.GraphicalDataExists());

    GroundelData mines;
    mines.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
    // In a mine problem a tunnel does not count as something to draw, whereas a polyline does.
    mines.SetTunnel(1, GeoTunnel());
    EXPECT_FALSE(mines.GraphicalDataExists());
    mines.SetPolyline(1, Polyline({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(mines.GraphicalDataExists());

    GroundelData m;
    m.InsertStage(1, 1);
    CCircularExcavation shaft;
    // The shaft has a radius of 5 about the origin. The point (1, 1) is about 1.4 from the centre
    // and so inside it, while (20, 0) is well outside.
    shaft.SetCentre({0, 0});
    shaft.SetDiameter(10);
    m.SetCircularExcavation(1, shaft);
    EXPECT_FALSE(m.IsPointValidForPlotting({1, 1, 0}, 0));
    EXPECT_TRUE(m.IsPointValidForPlotting({1, 1, 0}, 1)); // stage 1 does not hold the shaft
    EXPECT_TRUE(m.IsPointValidForPlotting({20, 0, 0}, 0));
}

TEST(ModelResults, ImportedSetsOfAStage)
{
    GroundelData m;
    // Two stages and stage 0 make indices 0 to 2, and smoothing repeats them as 3 to 5. Index 3
    // therefore answers like stage 0 and index 4 like stage 1.
    SetStagesAndSmoothing(m, 2, true);
    for (int i = 1; i <= 3; ++i)
        m.SetImportedDisplacementsSet(i, Tarvex::Data::CImportedDisplacementsSet());
    CStage first;
    first.SetImportedDisplacementSets(CBasicList("3, 1"));
    m.SetStage(1, first);
    // Stage 0 takes every set without having a list of its own.
    EXPECT_EQ(m.ImportedSetsToInclude(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.ImportedSetsToInclude(3), (std::vector<int>{1, 2, 3}));
    // The list was given as "3, 1" but comes back in ascending order.
    EXPECT_EQ(m.ImportedSetsToInclude(1), (std::vector<int>{1, 3}));
    EXPECT_EQ(m.ImportedSetsToInclude(4), (std::vector<int>{1, 3}));
    // Stage 2 has no list and so takes no sets. Index 9 is past the last one, 5, and also gives an
    // empty answer.
    EXPECT_TRUE(m.ImportedSetsToInclude(2).empty());
    EXPECT_TRUE(m.ImportedSetsToInclude(9).empty());
}

TEST(ModelVisibility, FlagsOfOneRecordAndOfAKind)
{
    GroundelData m;
    EXPECT_FALSE(m.AreTunnelsVisible());
    // With no tunnels, "all visible" is false too, not true by default.
    EXPECT_FALSE(m.GetTunnelsVisible(true));
    m.SetTunnel(1, GeoTunnel());
    // Visibility is addressed from 0 but records from 1, so index 0 here is tunnel 1.
    m.SetTunnelVisibility(0, false);
    EXPECT_FALSE(m.GetTunnelVisibility(0));
    EXPECT_FALSE(m.GetTunnel(1).GetShow());

    CCircularExcavation shown;
    CPolygonalExcavation hidden;
    hidden.SetShow(false);
    m.SetCircularExcavation(1, shown);
    m.SetPolygonalExcavation(1, hidden);
    // One shown excavation of either kind is enough, even with the polygonal one hidden.
    EXPECT_TRUE(m.AreExcavationsVisible());
    EXPECT_FALSE(m.ArePolygonalExcavationsVisible());
    EXPECT_TRUE(m.GetAnythingVisible());

    // Only the circular excavation is labelled, so "any" holds and "all" fails until the call for
    // both kinds labels the polygonal one as well.
    m.SetCircularExcavationLabelling(0, true);
    EXPECT_TRUE(m.GetExcavationsLabelled(false));
    EXPECT_FALSE(m.GetExcavationsLabelled(true));
    m.SetExcavationsLabelled(true);
    EXPECT_TRUE(m.GetExcavationsLabelled(true));
    EXPECT_TRUE(m.GetAnythingLabelled());

    // "All" of both kinds needs records of both.
    m.SetSpecificBuilding(1, BuildingOn(1));
    // There is no generic building, so "all" stays false although the only building there is has
    // its label on.
    m.SetBuildingsLabelled(true);
    EXPECT_FALSE(m.GetBuildingsLabelled(true));
    EXPECT_TRUE(m.GetBuildingsLabelled(false));

    m.SetRailTrack(1, TrackOn(1));
    m.SetRailTrack(2, TrackOn(1));
    // All tracks are hidden first and then index 1, which is track 2, is shown again. That leaves
    // a mixed state in which "any" and "all" differ.
    m.SetRailTracksVisible(false);
    m.SetRailTrackVisibility(1, true);
    EXPECT_TRUE(m.GetRailTracksVisible(false));
    EXPECT_FALSE(m.GetRailTracksVisible(true));
}
