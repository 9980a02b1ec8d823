/*
 * Builds small surface-only curves and checks the line graph made from them. Slot 0 holds the data
 * points, and slot 1 holds the fit when the curve has valid coefficients, so CalculateCoeffs has
 * to succeed before the graph is built. The subtitle tells which case applies: the polynomial
 * orders, linear interpolation or no fit. A null curve, as ChartCurve returns for a number outside
 * the list, must leave the graph empty.
 */
#include "groundel/core/charts/GMCurveLineChart.h"

#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Charts;
using Tarvex::GeoGlobal::HORIZONTAL;

// The y order is 0 because these curves vary with x alone; the z of each data point becomes the
// ordinate of the graph.
CGMCurve SurfaceCurve(CGMCurve::EInterpolationMethod method, std::vector<Vec3<double>> points)
{
    CGMCurve c(true, HORIZONTAL, method, "Surface");
    c.SetSurfaceOnly(true);
    c.SetXOrder(2);
    c.SetYOrder(0);
    c.SetDataCoords(points);
    return c;
}

TEST(GMCurveLineChart, DataAndFitCurvesFollowTheFit)
{
    // The points lie on z = x squared, so an order 2 fit meets them exactly and its last point
    // must be (3, 9).
    CGMCurve fitted = SurfaceCurve(CGMCurve::POLYNOMIAL, {{0, 0, 0}, {1, 0, 1}, {2, 0, 4}, {3, 0, 9}});
    ASSERT_EQ(fitted.CalculateCoeffs(), CGMCurve::SUCCESS);
    Tarvex::Data::CGraphData graph;
    Tarvex::Data::CGraphStyle style;
    BuildCurveLineGraph(&fitted, graph, &style);
    EXPECT_EQ(graph.GetTitle(), "Surface");
    EXPECT_EQ(graph.GetSubTitle().rfind("Polynomial x order: 2; Polynomial y order: 0; Coefficient of determination: ", 0), 0u);
    ASSERT_EQ(graph.NumCurve(), 2);
    EXPECT_EQ(graph.Curve(0)->NumPoint(), 4);
    EXPECT_EQ(graph.Curve(0)->GetY(3), 9);
    ASSERT_EQ(graph.Curve(1)->NumPoint(), kCurveFitPoints);
    EXPECT_DOUBLE_EQ(graph.Curve(1)->GetX(999), 3.0);
    EXPECT_NEAR(graph.Curve(1)->GetY(999), 9.0, 1e-9);
    EXPECT_EQ(style.Abscissa().GetLabel(), fitted.GetXTitle());

    // Linear now: the fit stays only while valid coefficients are held, and the subtitle says so.
    CGMCurve linear = fitted;
    linear.SetInterpolationMethod(CGMCurve::LINEAR);
    BuildCurveLineGraph(&linear, graph, nullptr);
    EXPECT_EQ(graph.GetSubTitle(), kCurveLinear);
    // CalculateCoeffs is not called for this curve, so only the data curve is drawn.
    CGMCurve unfitted = SurfaceCurve(CGMCurve::POLYNOMIAL, {{2, 0, 1}, {2, 0, 3}});
    BuildCurveLineGraph(&unfitted, graph, nullptr);
    EXPECT_EQ(graph.GetSubTitle(), kCurveNoFit);
    EXPECT_EQ(graph.NumCurve(), 1);
}

TEST(GMCurveLineChart, SameXGivesThousandPointsThereAndNoPointsAnEmptyCurve)
{
    CGMCurve flat = SurfaceCurve(CGMCurve::POLYNOMIAL, {{2, 0, 1}, {2, 0, 3}});
    // Both points share x = 2, which cannot fix a slope; order 0 asks for a constant only, and
    // that can be solved.
    flat.SetXOrder(0);
    ASSERT_EQ(flat.CalculateCoeffs(), CGMCurve::SUCCESS);
    Tarvex::Data::CGraphData graph;
    BuildCurveLineGraph(&flat, graph, nullptr);
    ASSERT_EQ(graph.NumCurve(), 2);
    EXPECT_EQ(graph.Curve(1)->GetX(0), 2.0);
    EXPECT_EQ(graph.Curve(1)->GetX(999), 2.0);

    CGMCurve empty = SurfaceCurve(CGMCurve::LINEAR, {});
    BuildCurveLineGraph(&empty, graph, nullptr);
    ASSERT_GE(graph.NumCurve(), 1);
    EXPECT_EQ(graph.Curve(0)->NumPoint(), 0);
}

TEST(GMCurveLineChart, ACurveNumberPastTheListShowsNothing)
{
    GroundelData model;
    // A new model already has horizontal curves, and they are selected from 0, so n - 1 is the
    // last valid number and n is one too many.
    const int n = model.NumGMCurves(HORIZONTAL);
    EXPECT_NE(ChartCurve(model, 0, n - 1), nullptr);
    EXPECT_EQ(ChartCurve(model, 0, n), nullptr);
    EXPECT_EQ(ChartCurve(model, 0, -1), nullptr);
    Tarvex::Data::CGraphData graph;
    // Fills the graph first, so that the next call has a curve and a title to clear.
    BuildCurveLineGraph(ChartCurve(model, 0, 0), graph, nullptr);
    BuildCurveLineGraph(ChartCurve(model, 0, n + 3), graph, nullptr);
    EXPECT_EQ(graph.NumCurve(), 0);
    EXPECT_EQ(graph.GetTitle(), "");
}

} // namespace
