// Queries over the transects of generic buildings: how many there are and where, the tables
// of displacements along them, combined segments, excavations crossed, grid snapping, and the
// group flags not covered with the per-record ones.
#include "groundelcal/model/GroundelData.h"

#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Tarvex::Data::CTableD;
using Tarvex::Data::GeoDispResult;

namespace
{

// A generic building on a straight polyline along x from the origin of length `length`.
GroundelData BuildingAlong(double length, double interval, double width = 8.0, int points = 5)
{
    GroundelData m;
    Tarvex::Data::CPolylinePlus p;
    p.SetPoints({{0.0, 0.0, 0.0}, {length, 0.0, 0.0}});
    m.SetPolyline(1, p);
    CGenericBuilding b;
    b.SetPolyline(1);
    b.SetInterval(interval);
    b.SetLength(width);
    b.SetDispPoints(points);
    b.SetLOverH({1.0, 2.0});
    m.SetGenericBuilding(1, b);
    return m;
}

} // namespace

TEST(TransectQueries, CountAndEndsOfTheTransectsLaidOut)
{
    struct Case
    {
        double length;
        int transects;
        int withEnds; // the stations answered with ends, one per interval begun
    };
    // 25 m at 10 m: chainages 0, 10, 20 (30 lies beyond the end) though a fourth station has
    // ends, at the polyline's end; 20 m: the last at the end.
    for (const Case c : {Case{25.0, 3, 4}, Case{20.0, 3, 3}, Case{0.0, 1, 1}, Case{5.0, 1, 2}})
    {
        GroundelData m = BuildingAlong(c.length, 10.0);
        EXPECT_EQ(m.NumGenericBuildingTransects(1), c.transects) << c.length;
        EXPECT_EQ(m.NumGenericBuildingTransects(-1), c.transects) << c.length;
        m.ResizeResultsAndSetupTransects();
        EXPECT_EQ(m.GetGenericBuilding(1).NumTransects(), c.transects) << c.length;
        Vec3<double> start, end;
        for (int t = 1; t <= c.withEnds; ++t)
        {
            ASSERT_TRUE(m.GetGenericBuildingTransectStartAndEnd(1, t, start, end)) << c.length << " " << t;
            // A polyline without length gives no direction: both ends lie on it.
            const double x = std::min(10.0 * (t - 1), c.length), half = c.length > 0.0 ? 4.0 : 0.0;
            EXPECT_EQ(start, Vec3<double>(x, -half, 0.0)) << c.length << " " << t;
            EXPECT_EQ(end, Vec3<double>(x, half, 0.0)) << c.length << " " << t;
        }
        EXPECT_FALSE(m.GetGenericBuildingTransectStartAndEnd(1, c.withEnds + 1, start, end)) << c.length;
        EXPECT_FALSE(m.GetGenericBuildingTransectStartAndEnd(1, 0, start, end));
        EXPECT_FALSE(m.GetGenericBuildingTransectStartAndEnd(2, 1, start, end));
    }

    // Ends of transect 3 of the 20 m polyline: 4 m right (-y) and 4 m left of its end point.
    GroundelData m = BuildingAlong(20.0, 10.0);
    Vec3<double> start, end;
    ASSERT_TRUE(m.GetGenericBuildingTransectStartAndEnd(1, 3, start, end));
    EXPECT_EQ(start, Vec3<double>(20.0, -4.0, 0.0));
    EXPECT_EQ(end, Vec3<double>(20.0, 4.0, 0.0));
    // The same as laying them out gives.
    m.ResizeResultsAndSetupTransects();
    ASSERT_EQ(m.GetGenericBuilding(1).NumTransects(), 3);
    EXPECT_EQ(m.GetGenericBuilding(1).GetTransect(3).GetPoint(0, 1), start);
    EXPECT_EQ(m.GetGenericBuilding(1).GetTransect(3).GetPoint(0, 5), end);

    // No interval, no transects; no polyline, no answer.
    GroundelData none = BuildingAlong(20.0, 0.0);
    EXPECT_EQ(none.NumGenericBuildingTransects(1), 0);
    EXPECT_FALSE(none.GetGenericBuildingTransectStartAndEnd(1, 1, start, end));
    none.GetGenericBuilding(1).SetPolyline(4);
    EXPECT_EQ(none.NumGenericBuildingTransects(-1), 0);
    EXPECT_EQ(none.BuildingHighestPolyline(), 4);
}

TEST(TransectQueries, TablesOfDisplacementsAlongATransect)
{
    GroundelData m = BuildingAlong(20.0, 10.0);
    m.ResizeResultsAndSetupTransects();
    CBuildingTransect& t = m.GetGenericBuilding(1).GetTransect(2);
    // Points from y = -4 to 4 every 2 m: settlement 1..5 mm, movement (0, -1, 1, 0, 3) mm in y.
    const double dy[] = {0.0, -1.0, 1.0, 0.0, 3.0};
    for (int p = 1; p <= 5; ++p)
    {
        t.GetVerticalMovementResult(0, 0, p).SetZdisplacement(0.001 * p);
        t.GetHorizontalMovementResult(0, p).SetYdisplacement(0.001 * dy[p - 1]);
        t.GetHorizontalMovementResult(0, p).SetXdisplacement(0.5); // across the transect: left out
    }
    CTableD vertical;
    m.GetVerticalDisplacementsWRTTransect(0, 1, 2, 0, vertical);
    ASSERT_EQ(vertical.NumPoint(), 5);
    for (int r = 0; r < 5; ++r)
    {
        EXPECT_DOUBLE_EQ(vertical.GetX(r), 2.0 * r);
        EXPECT_DOUBLE_EQ(vertical.GetY(r), 0.001 * (r + 1));
    }
    CTableD horizontal;
    std::string message;
    m.GetHorizontalDisplacementsWRTTransect(0, 1, 2, horizontal, &message);
    ASSERT_EQ(horizontal.NumPoint(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_DOUBLE_EQ(horizontal.GetY(r), 0.001 * dy[r]);
    EXPECT_TRUE(message.empty());

    // A stage without points: the text comes back, the table cannot be made.
    EXPECT_THROW(m.GetHorizontalDisplacementsWRTTransect(7, 1, 2, horizontal, &message),
                 Tarvex::Util::CRange<double>);
    EXPECT_EQ(message, "cSplieHDispTemp.NumPoint() == 0 for Stage 7, Specific Building 1, Transect 2");
    EXPECT_THROW(m.GetVerticalDisplacementsWRTTransect(7, 1, 2, 0, vertical), Tarvex::Util::CRange<double>);
}

TEST(TransectQueries, GenericBuildingsWithCombinedSegments)
{
    // Combined-segment results alone are no combination: a segment must join the one before.
    CBuildingDamageResult alone, joined;
    joined.SetStartOfCombinedSegment(false);
    struct Case
    {
        bool combinedSet, join, shown;
        bool any;
    };
    for (const Case c : {Case{true, false, true, false}, Case{false, true, true, true},
                         Case{false, true, false, true}})
    {
        GroundelData m = BuildingAlong(20.0, 10.0);
        m.ResizeResultsAndSetupTransects();
        CBuildingTransect& t = m.GetGenericBuilding(1).GetTransect(2);
        if (c.combinedSet)
            t.SetBuildingDamageResults(0, true, 0, 0, {alone, alone});
        if (c.join)
            t.SetBuildingDamageResults(0, false, 0, 0, {alone, joined});
        m.GetGenericBuilding(1).SetShow(c.shown);
        EXPECT_EQ(m.GetGenericBuildingsWithCombinedSegmentsVisible(false), c.any) << c.combinedSet << c.shown;
        EXPECT_EQ(m.GetGenericBuildingsWithCombinedSegmentsVisible(true), c.any) << c.combinedSet << c.shown;
    }
}

TEST(TransectQueries, CombinedSegmentsAreSeparatedAgain)
{
    GroundelData m = BuildingAlong(20.0, 10.0);
    m.ResizeResultsAndSetupTransects();
    CBuildingTransect& t = m.GetGenericBuilding(1).GetTransect(1);
    CBuildingDamageResult joined;
    joined.SetStartOfCombinedSegment(false);
    for (int lh = 0; lh < 2; ++lh)
        t.SetBuildingDamageResults(0, false, 0, lh, {joined, joined, joined});
    EXPECT_TRUE(m.CombinedSegmentsExist_GenericBuilding(0, 1, 1, 0));
    EXPECT_TRUE(m.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1));
    EXPECT_FALSE(m.CombinedSegmentsExist_GenericBuilding(0, 1, 2, 0));

    m.CombinedSegmentsSeparate_GenericBuilding(-1, 1, -1, -1);
    EXPECT_FALSE(m.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1));
    for (int lh = 0; lh < 2; ++lh)
        for (int s = 1; s <= 3; ++s)
            EXPECT_TRUE(t.GetBuildingDamageResult(0, false, 0, lh, s).GetStartOfCombinedSegment());
}

TEST(TransectQueries, OneWarningPerTransectInAnExcavation)
{
    GroundelData m = BuildingAlong(20.0, 10.0);
    m.ResizeResultsAndSetupTransects();
    CCircularExcavation shaft; // takes in transects 1 and 2 (x = 0 and 10), not 3 (x = 20)
    shaft.SetCentre({5.0, 0.0});
    shaft.SetDiameter(12.0);
    m.SetCircularExcavation(1, shaft);
    std::vector<std::string> texts;
    EXPECT_TRUE(m.GenericBuildingCrossesExcavation(0, 1, texts));
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Transect 1 of Generic Building 1 crosses at least one excavation in Stage 0. Its building "
                  "damage results in that area should be treated with caution.",
                  "Transect 2 of Generic Building 1 crosses at least one excavation in Stage 0. Its building "
                  "damage results in that area should be treated with caution."}));
    shaft.SetCentre({500.0, 500.0});
    m.SetCircularExcavation(1, shaft);
    texts.clear();
    EXPECT_FALSE(m.GenericBuildingCrossesExcavation(0, 1, texts));
    EXPECT_TRUE(texts.empty());
}

TEST(TransectQueries, MovingATransectAndSnappingToTheGrid)
{
    GroundelData m = BuildingAlong(20.0, 10.0);
    m.SetStage(1, CStage());
    m.ResizeResultsAndSetupTransects();
    CBuildingTransect& t = m.GetGenericBuilding(1).GetTransect(1);
    EXPECT_FALSE(m.MoveBy(t, 5, {1.0, 0.0, 0.0}));
    EXPECT_TRUE(m.MoveBy(t, 0, {1.0, 0.0, 0.0}));
    EXPECT_EQ(t.GetPoint(0, 1), Vec3<double>(1.0, -4.0, 0.0));
    EXPECT_EQ(t.GetPoint(1, 1), Vec3<double>(1.0, -4.0, 0.0));

    const Tarvex::Data::CUnit unit;
    EXPECT_EQ(m.GetGridSnapPoint({2.5, -2.5, 7.0}, unit), Vec3<double>(3.0, -2.0, 7.0));
    EXPECT_EQ(m.GetGridSnapPoint({0.4, 1.6, 0.0}, unit), Vec3<double>(0.0, 2.0, 0.0));
}

TEST(GroupDisplayFlags, WhatTheGroupQueriesConsult)
{
    GroundelData background;
    background.GetGraphicSettings().SetBackgroundData(1);
    EXPECT_TRUE(background.GetAnythingVisible());
    EXPECT_FALSE(background.GetAnythingLabelled());

    // Mines are drawn and labelled in the views, so a shown or labelled mine is something.
    GroundelData mine;
    mine.SetMine(1, GeoMine());
    mine.GetMine(1).SetShow(true);
    mine.GetMine(1).SetLabel(false);
    EXPECT_TRUE(mine.GetAnythingVisible());
    EXPECT_FALSE(mine.GetAnythingLabelled());
    mine.GetMine(1).SetShow(false);
    mine.GetMine(1).SetLabel(true);
    EXPECT_FALSE(mine.GetAnythingVisible());
    EXPECT_TRUE(mine.GetAnythingLabelled());

    GroundelData tunnels;
    for (int i = 1; i <= 3; ++i)
        tunnels.SetTunnel(i, GeoTunnel());
    tunnels.SetTunnelsVisible(false);
    tunnels.GetTunnel(2).SetShow(true);
    EXPECT_TRUE(tunnels.GetTunnelsVisible(false));
    EXPECT_FALSE(tunnels.GetTunnelsVisible(true));

    GroundelData generic = BuildingAlong(20.0, 10.0); // no transects yet
    EXPECT_FALSE(generic.GetGenericBuildingsWithCombinedSegmentsVisible(true));
    EXPECT_FALSE(generic.GetGenericBuildingsWithCombinedSegmentsVisible(false));
    generic.SetBuildingsLabelled(true);
    EXPECT_TRUE(generic.GetGenericBuilding(1).GetLabel());
}
