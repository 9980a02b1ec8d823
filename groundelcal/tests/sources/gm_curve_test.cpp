#include "groundelcal/sources/curves/GMCurve.h"
#include "groundelcal/sources/curves/StandardGMCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

CGMCurve LinearCurve(std::vector<Vec3<double>> points, bool surfaceOnly)
{
    CGMCurve curve(true, VERTICAL, CGMCurve::LINEAR, "test");
    curve.SetDataCoords(points);
    curve.SetSurfaceOnly(surfaceOnly);
    curve.Triangulate();
    return curve;
}

double Z(const CGMCurve& curve, double x, double y = 0.0)
{
    bool flag = false;
    return curve.GetZ(x, y, flag);
}

} // namespace

TEST(GMCurve, DefaultsAndPolynomialEvaluation)
{
    CGMCurve curve;
    EXPECT_TRUE(curve.GetEditable());
    EXPECT_EQ(curve.GetDirection(), HORIZONTAL);
    EXPECT_EQ(curve.GetInterpolationMethod(), CGMCurve::POLYNOMIAL);
    EXPECT_FALSE(curve.GetSurfaceOnly());
    EXPECT_EQ(curve.GetName(), "");

    curve.SetDataCoords({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 5}});
    curve.CalculateCoeffs();
    bool flag = false;
    EXPECT_NEAR(curve.GetZ(2, 2, flag), 11.0, 1e-12);
    EXPECT_TRUE(flag);
}

TEST(GMCurve, SurfaceOnlyLinearInterpolationAlongX)
{
    const CGMCurve curve = LinearCurve({{0.5, 0, 2}, {1.0, 0, 4}}, true);
    EXPECT_DOUBLE_EQ(Z(curve, 0.75), 3.0);
    EXPECT_DOUBLE_EQ(Z(curve, 0.2), 2.0);      // before the first point: its value
    EXPECT_DOUBLE_EQ(Z(curve, 3.0), 4.0);      // after the last
    EXPECT_DOUBLE_EQ(Z(curve, 0.5, 7.0), 2.0); // y plays no part
    bool flag = false;
    curve.GetZ(0.75, 0, flag);
    EXPECT_TRUE(flag);

    // Points that share an x are averaged, both at that x and as a bracket.
    const CGMCurve pair = LinearCurve({{1, 0, 1}, {1, 0, 3}, {2, 0, 4}, {0, 0, 0}}, true);
    EXPECT_DOUBLE_EQ(Z(pair, 1.0), 2.0);
    EXPECT_DOUBLE_EQ(Z(pair, 1.5), 3.0);
    EXPECT_DOUBLE_EQ(Z(pair, 0.5), 1.0);
    // Points out of order: the nearest x on each side brackets the value.
    const CGMCurve unordered = LinearCurve({{3, 0, 30}, {0, 0, 0}, {2, 0, 20}, {1, 0, 10}}, true);
    EXPECT_DOUBLE_EQ(Z(unordered, 1.25), 12.5);

    EXPECT_DOUBLE_EQ(Z(LinearCurve({{1, 0, 7}}, true), 5.0), 7.0);
    EXPECT_DOUBLE_EQ(Z(LinearCurve({}, true), 5.0), 0.0);
}

TEST(GMCurve, TriangulatedInterpolation)
{
    // A plane z = x + 2y sampled on a grid is reproduced inside the hull and nothing is given
    // outside it.
    std::vector<Vec3<double>> points;
    for (double x : {0.0, 0.5, 1.0, 2.0})
    {
        for (double y : {0.0, 1.0})
        {
            points.emplace_back(x, y, x + 2 * y);
        }
    }
    const CGMCurve curve = LinearCurve(points, false);
    ASSERT_EQ(curve.GetDelaunayTriangles().size(), 6u);
    EXPECT_NEAR(Z(curve, 0.3, 0.4), 1.1, 1e-12);
    EXPECT_NEAR(Z(curve, 1.7, 0.9), 3.5, 1e-12);
    EXPECT_NEAR(Z(curve, 2.0, 1.0), 4.0, 1e-12);
    EXPECT_EQ(Z(curve, 1.0, 1.5), 0.0);
    bool flag = true;
    curve.GetZ(0.3, 0.4, flag);
    EXPECT_FALSE(flag);

    // A surface-only curve with triangles starts from its value along x, and triangles that
    // hold the point replace it.
    CGMCurve both = curve;
    both.SetSurfaceOnly(true);
    EXPECT_NEAR(Z(both, 0.3, 0.4), 1.1, 1e-12);
    EXPECT_NEAR(Z(both, 0.75, 5.0), 1.75, 1e-12); // mean of z at x = 0.5 and 1.0, interpolated
}

TEST(GMCurve, ManyTrianglesAnswerAsEachTriangleInTurnWould)
{
    // A curve of 12 x 9 points on an uneven grid; points at vertices, on shared edges, inside
    // the hull, just outside it (within the edges' tolerance and beyond) and far away take the
    // value that testing every triangle in order gives, to the bit.
    std::vector<Vec3<double>> points;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
        {
            const double x = 0.25 * i + 0.01 * (j % 3);
            const double y = 0.3 * j + 0.02 * (i % 2);
            points.emplace_back(x, y, std::sin(3.0 * x) + y * y - 0.5 * x * y);
        }
    const CGMCurve curve = LinearCurve(points, false);
    ASSERT_GT(curve.GetDelaunayTriangles().size(), 150u);
    const auto expected = [&curve](double x, double y)
    {
        double value = 0.0;
        for (const CGMCurve::SDelaunayTriangle& t : curve.GetDelaunayTriangles())
        {
            const auto& polygon = t.m_polygon;
            if (!polygon.PointInside(Vec2<double>(x, y), true))
                continue;
            const double x1 = polygon.Point(0).x, y1 = polygon.Point(0).y;
            const double x2 = polygon.Point(1).x, y2 = polygon.Point(1).y;
            const double x3 = polygon.Point(2).x, y3 = polygon.Point(2).y;
            const double d = (y2 - y3) * x1 - (x2 - x3) * y1 + (x2 * y3 - x3 * y2);
            const double l1 = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / d;
            const double l2 = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / d;
            value = l1 * t.m_z1 + l2 * t.m_z2 + (1.0 - l1 - l2) * t.m_z3;
        }
        return value;
    };
    std::vector<Vec2<double>> queries = {{-5.0, 1.0}, {1.0, 40.0}, {-0.0005, 1.0}, {-0.0015, 1.0}, {1.3, -0.0009}};
    for (const Vec3<double>& p : points)
        queries.emplace_back(p.x, p.y);
    for (int k = 0; k < 400; ++k)
        queries.emplace_back(-0.2 + 0.0093 * k, -0.2 + 0.0071 * ((k * 37) % 400));
    int inside = 0;
    for (const Vec2<double>& q : queries)
    {
        const double z = Z(curve, q.x, q.y);
        EXPECT_EQ(z, expected(q.x, q.y)) << q.x << ", " << q.y;
        inside += z != 0.0;
    }
    EXPECT_GT(inside, 300);
    EXPECT_NE(Z(curve, -0.0005, 1.0), 0.0); // within the tolerance of the hull's edge
    EXPECT_EQ(Z(curve, -0.0015, 1.0), 0.0);
}

TEST(GMCurve, TriangleVerticesTakeTheLastMatchingPoint)
{
    CGMCurve curve = LinearCurve({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 4}}, false);
    ASSERT_EQ(curve.GetDelaunayTriangles().size(), 1u);
    const CGMCurve::SDelaunayTriangle& t = curve.GetDelaunayTriangles().front();
    double zAtOrigin = 0.0;
    const double zs[] = {t.m_z1, t.m_z2, t.m_z3};
    for (int k = 0; k < 3; ++k)
    {
        if (t.m_polygon.Point(k) == Vec2<double>(0, 0))
        {
            zAtOrigin = zs[k];
        }
    }
    EXPECT_EQ(zAtOrigin, 4.0);
    // Collinear points give no triangle and so no value.
    EXPECT_TRUE(LinearCurve({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, false).GetDelaunayTriangles().empty());
}

TEST(GMCurve, CopyNamesIgnoreCase)
{
    std::map<int, CGMCurve> curves;
    curves[0].SetName("Curve A");
    EXPECT_TRUE(CGMCurve::NameExists("curve a", curves));
    EXPECT_FALSE(CGMCurve::NameExists("Curve B", curves));
    EXPECT_EQ(CGMCurve::CopyName("Curve A", curves), "Copy of Curve A");
    curves[1].SetName("copy OF curve a");
    curves[2].SetName("Copy 2 of Curve A");
    EXPECT_EQ(CGMCurve::CopyName("Curve A", curves), "Copy 3 of Curve A");
}

TEST(GMCurve, StandardPartners)
{
    for (int v = 0; v < CGMCurve::NUM_STD_VERT_CURVES; ++v)
    {
        const auto vert = static_cast<CGMCurve::EStdVertCurve>(v);
        const int expected = (v >= 1 && v <= 6) ? v : (v >= 8 && v <= 13) ? v - 1 : 0;
        EXPECT_EQ(CGMCurve::GetHorzStdPartnerCurve(vert), expected) << v;
        EXPECT_EQ(CGMCurve::HasHorzStdPartnerCurve(vert), expected != 0) << v;
    }
    for (int h = 0; h < CGMCurve::NUM_STD_HORZ_CURVES; ++h)
    {
        const auto horz = static_cast<CGMCurve::EStdHorzCurve>(h);
        const int expected = (h >= 1 && h <= 6) ? h : (h >= 7) ? h + 1 : 0;
        EXPECT_EQ(CGMCurve::GetVertStdPartnerCurve(horz), expected) << h;
        EXPECT_EQ(CGMCurve::HasVertStdPartnerCurve(horz), expected != 0) << h;
        // Partners pair both ways.
        if (expected != 0)
        {
            EXPECT_EQ(CGMCurve::GetHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(expected)), h);
        }
    }
}

TEST(GMCurve, TextsAndTitles)
{
    EXPECT_EQ(CGMCurve::GetInterpolationMethodFromCStr("Linear Interpolation"), CGMCurve::LINEAR);
    EXPECT_EQ(CGMCurve::GetInterpolationMethodFromCStr("linear interpolation"), CGMCurve::POLYNOMIAL);
    EXPECT_EQ(CGMCurve::GetDirectionFromCStr("Vertical"), VERTICAL);
    EXPECT_EQ(CGMCurve::GetDirectionFromCStr("vertical"), HORIZONTAL);

    const CGMCurve horz(true, HORIZONTAL);
    const CGMCurve vert(true, VERTICAL);
    EXPECT_EQ(horz.GetXTitle(), "Distance from wall / wall depth or max. excavation depth (x)");
    EXPECT_EQ(vert.GetYTitle(), "Depth / wall depth or max. excavation depth (y)");
    EXPECT_EQ(horz.GetZTitle(), "Horizontal movement / wall depth or max. excavation depth (z) (%)");
    EXPECT_EQ(vert.GetZTitle(), "Settlement / wall depth or max. excavation depth (z) (%)");
}

TEST(StandardGMCurves, ListsAndData)
{
    const auto lists = MakeStandardGMCurves();
    const auto& horz = lists[HORIZONTAL];
    const auto& vert = lists[VERTICAL];
    ASSERT_EQ(horz.size(), 13u);
    ASSERT_EQ(vert.size(), 16u);
    for (std::size_t i = 0; i < horz.size(); ++i)
    {
        EXPECT_EQ(horz[i].GetName(), CGMCurve::STD_HORZ_GM_CURVE_NAMES[i]);
        EXPECT_FALSE(horz[i].GetEditable());
        EXPECT_EQ(horz[i].GetDirection(), HORIZONTAL);
        EXPECT_TRUE(horz[i].IsPolynomialValid()) << i;
        EXPECT_EQ(horz[i].GetSurfaceOnly(), i != 0) << i;
    }
    for (std::size_t i = 0; i < vert.size(); ++i)
    {
        EXPECT_EQ(vert[i].GetName(), CGMCurve::STD_VERT_GM_CURVE_NAMES[i]);
        EXPECT_FALSE(vert[i].GetEditable());
        EXPECT_EQ(vert[i].GetDirection(), VERTICAL);
        EXPECT_EQ(vert[i].GetSurfaceOnly(), i != 0) << i;
    }
    EXPECT_EQ(horz[0].GetName(), "No horizontal ground movement");
    EXPECT_EQ(vert[15].GetName(), "Exc. in front of wall in sand (CIRIA C760 Fig. 6.16)");

    // The C580 and C760 versions of a case share points and fit.
    EXPECT_EQ(horz[1].GetDataCoords(), horz[7].GetDataCoords());
    EXPECT_EQ(horz[1].GetCoeffs(), horz[7].GetCoeffs());
    EXPECT_EQ(vert[7].GetDataCoords(), vert[15].GetDataCoords());
    EXPECT_NE(vert[7].GetName(), vert[15].GetName());
    EXPECT_EQ(vert[3].GetDataCoords(), vert[11].GetDataCoords());

    const CGMCurve& clay = vert[14];
    EXPECT_EQ(clay.NumDataCoords(), 3);
    EXPECT_EQ(clay.GetInterpolationMethod(), CGMCurve::LINEAR);
    EXPECT_EQ(vert[7].GetInterpolationMethod(), CGMCurve::LINEAR);
    EXPECT_EQ(vert[7].NumDataCoords(), 21);
    EXPECT_DOUBLE_EQ(Z(clay, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(Z(clay, 2.125), 0.5);

    // Digitised abscissae are the decimal values, not running sums.
    EXPECT_EQ(horz[1].GetDataCoord(4).x, 0.15);
    EXPECT_EQ(vert[5].GetDataCoord(4).x, 0.3);
    EXPECT_EQ(vert[5].NumDataCoords(), 41);
    EXPECT_EQ(vert[13].NumDataCoords(), 36);
    EXPECT_EQ(vert[13].GetMaxDataX(), 3.5);

    // A two-point curve is fitted exactly: 0.15 % at the wall to nothing at 4 H.
    EXPECT_NEAR(Z(horz[5], 2.0), 0.075, 1e-12);
    EXPECT_NEAR(Z(vert[1], 1.0), 0.02, 1e-12);
    // The no-movement curves give nothing anywhere.
    EXPECT_NEAR(Z(horz[0], 0.7, 0.3), 0.0, 1e-15);
    EXPECT_NEAR(Z(vert[0], 0.7, 0.3), 0.0, 1e-15);
    // The cubic through the digitised C580 curve stays close to its points.
    EXPECT_NEAR(Z(horz[1], 0.4), 0.025, 5e-4);
    EXPECT_GT(horz[1].GetRSquared(), 0.999);
}
