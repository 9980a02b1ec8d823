/*
 * Checks how ValidateCurve judges a ground movement curve: a false result means the curve passes,
 * otherwise the result is the text of the complaint. Each case builds a fresh curve through one
 * helper and varies only the method, the surface-only switch and the points.
 */
#include "groundel/core/dialogs/GMCurveChecks.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

CGMCurve Curve(CGMCurve::EInterpolationMethod method, bool surfaceOnly, const std::vector<Vec3<double>>& points)
{
    CGMCurve curve(true, Tarvex::GeoGlobal::VERTICAL, method, "c");
    curve.SetSurfaceOnly(surfaceOnly);
    curve.SetDataCoords(points);
    return curve;
}

TEST(GMCurveChecks, PointCountsFitAndNonFiniteRows)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Vec3<double>> three = {{0, 0, 0.1}, {1, 0, 0.05}, {2, 0, 0}};
    EXPECT_FALSE(Groundel::ValidateCurve(Curve(CGMCurve::LINEAR, false, three)));
    EXPECT_EQ(Groundel::ValidateCurve(Curve(CGMCurve::LINEAR, false, {{0, 0, 0}, {1, 0, 0}})),
              Groundel::kCurveTooFewPoints);
    // Surface only lowers the linear minimum from three points to two: the same two points fail
    // above with the switch off.
    EXPECT_FALSE(Groundel::ValidateCurve(Curve(CGMCurve::LINEAR, true, {{0, 0, 0}, {1, 0, 0}})));
    EXPECT_EQ(Groundel::ValidateCurve(Curve(CGMCurve::LINEAR, true, {{0, 0, 0}})), Groundel::kCurveTooFewPoints);

    // An inserted row that was never filled names its row, for a linear curve too.
    auto withGap = three;
    // The gap goes in at index 1 and is reported as row 2, because the message counts rows from
    // one.
    withGap.insert(withGap.begin() + 1, Vec3<double>(nan, nan, nan));
    EXPECT_EQ(Groundel::ValidateCurve(Curve(CGMCurve::LINEAR, false, withGap)),
              "Row 2 of the coordinates is not complete: every x, y and z value must be a number.");
    withGap[1] = {1.5, std::numeric_limits<double>::infinity(), 0};
    EXPECT_TRUE(Groundel::ValidateCurve(Curve(CGMCurve::POLYNOMIAL, false, withGap)));

    // A polynomial that cannot be fitted to its points.
    EXPECT_EQ(Groundel::ValidateCurve(Curve(CGMCurve::POLYNOMIAL, true, {{0, 0, 0}})), Groundel::kCurveNotFittable);
}

} // namespace
