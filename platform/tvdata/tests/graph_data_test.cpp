// The graph model: curve slots that may stay empty, and points ordered by abscissa.

#include "tvdata/graph/GraphData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tarvex::Data;

TEST(GraphData, SlotsMayBeEmptyAndDeletingMovesLaterSlotsDown)
{
    CGraphData graph;
    CCurveData curve;
    curve.SetName("Limit");
    // Setting slot 2 of an empty graph makes slots 0 to 2, the first two without a curve.
    graph.SetCurve(2, curve);
    graph.SetCurve(-1, curve); // ignored
    EXPECT_EQ(graph.NumCurve(), 3);
    EXPECT_EQ(graph.Curve(0), nullptr);
    EXPECT_EQ(graph.Curve(7), nullptr);
    ASSERT_NE(graph.Curve(2), nullptr);
    EXPECT_EQ(graph.Curve(2)->GetName(), "Limit");
    // The second argument is a count: one slot goes, so "Limit" moves from 2 to 1.
    graph.DeleteCurve(0, 1);
    EXPECT_EQ(graph.Curve(1)->GetName(), "Limit");
    // Without a count, both slots still left go.
    graph.DeleteCurve(0);
    EXPECT_EQ(graph.NumCurve(), 0);
    graph.DeleteCurve(4); // nothing there
    CBkCurve background;
    background.SetLabelPosition(CBkCurve::LAB_END);
    graph.SetBkCurve(0, background);
    EXPECT_EQ(graph.BkCurve(0)->GetLabelPosition(), CBkCurve::LAB_END);
}

TEST(GraphData, SortOrdersByAbscissaAndPutsPointsWithoutOneLast)
{
    CCurveData curve;
    curve.AddPoint(3, 30);
    curve.AddPoint(std::nan(""), 99);
    curve.AddPoint(1, 10);
    curve.AddPoint(1, 11);
    curve.Sort();
    EXPECT_EQ(curve.GetY(0), 10);
    EXPECT_EQ(curve.GetY(1), 11); // equal abscissae keep their order
    EXPECT_EQ(curve.GetY(2), 30);
    EXPECT_EQ(curve.GetY(3), 99);
    // The count may run past the end: only three points follow index 0, and they go.
    curve.DeletePoint(1, 10);
    EXPECT_EQ(curve.NumPoint(), 1);
}

TEST(GraphData, ColoursAreWindowsColourValues)
{
    // Red sits in the lowest byte and blue in the third: 238 is 0xEE, 221 is 0xDD.
    EXPECT_EQ(MakeColour(238, 0, 0), 0x0000EEu);
    EXPECT_EQ(MakeColour(0, 0, 221), 0xDD0000u);
    EXPECT_EQ(GreenOf(MakeColour(0, 100, 0)), 100);
}
