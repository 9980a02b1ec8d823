#include "groundelcal/sources/curves/SurfacePolynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using Tarvex::Data::CSurfacePolynomial;
using P3 = Vec3<double>;

namespace
{

// z = 1 + x + 2y + xy through the corners of the unit square.
CSurfacePolynomial Bilinear()
{
    CSurfacePolynomial s;
    s.SetDataCoords({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 5}});
    return s;
}

} // namespace

TEST(SurfacePolynomial, DefaultRecordHasNoPolynomial)
{
    const CSurfacePolynomial s;
    EXPECT_EQ(s.GetName(), "");
    EXPECT_EQ(s.NumDataCoords(), 0);
    EXPECT_EQ(s.GetXOrder(), 1);
    EXPECT_EQ(s.GetYOrder(), 1);
    EXPECT_EQ(s.GetSigFigs(), 6);
    EXPECT_TRUE(s.GetCoeffs().empty());
    EXPECT_FALSE(s.IsPolynomialValid());
    EXPECT_EQ(s.GetPolynomialZ(2.0, 3.0), 0.0);
    EXPECT_TRUE(std::isnan(s.GetRSquared()));
}

TEST(SurfacePolynomial, ExactBilinearFit)
{
    CSurfacePolynomial s = Bilinear();
    ASSERT_EQ(s.CalculateCoeffs(), CSurfacePolynomial::SUCCESS);
    ASSERT_EQ(s.GetCoeffs().size(), 4u);
    const double expected[] = {1, 1, 2, 1}; // constant, x, y, xy
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(s.GetCoeffs()[static_cast<std::size_t>(k)], expected[k], 1e-12) << k;
    }
    EXPECT_NEAR(s.GetCoefficient(0, 1), 2.0, 1e-12);
    EXPECT_NEAR(s.GetCoefficient(1, 1), 1.0, 1e-12);
    EXPECT_TRUE(s.IsPolynomialValid());
    EXPECT_NEAR(s.GetPolynomialZ(2.0, 2.0), 11.0, 1e-12);
    EXPECT_NEAR(s.GetRSquared(), 1.0, 1e-12);
    // dz/dx = 1 + y, dz/dy = 2 + x.
    EXPECT_NEAR(s.GradientWRTX(2.0, 3.0), 4.0, 1e-12);
    EXPECT_NEAR(s.GradientWRTY(2.0, 3.0), 4.0, 1e-12);
    // At x = 0 only the x-power-1 terms remain: 1 * y^0 + 1 * y^1.
    EXPECT_NEAR(s.GradientWRTX(0.0, 5.0), 6.0, 1e-12);
}

TEST(SurfacePolynomial, LeastSquaresLineAndRSquared)
{
    // Best line through (0, 0), (1, 1), (2, 1): z = 1/6 + x/2, residuals -1/6, 1/3, -1/6, so
    // SSres = 1/6 against SStot = 2/3 and R^2 = 0.75.
    CSurfacePolynomial s;
    s.SetDataCoords({{0, 0, 0}, {1, 0, 1}, {2, 0, 1}});
    const int yOrder = 0;
    s.SetYOrder(yOrder);
    ASSERT_EQ(s.CalculateCoeffs(), CSurfacePolynomial::SUCCESS);
    ASSERT_EQ(s.GetCoeffs().size(), 2u);
    EXPECT_NEAR(s.GetCoeffs()[0], 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(s.GetCoeffs()[1], 0.5, 1e-12);
    EXPECT_NEAR(s.GetRSquared(), 0.75, 1e-12);
}

TEST(SurfacePolynomial, FitsThatCannotBeMadeLeaveNoCoefficients)
{
    struct Case
    {
        const char* what;
        std::vector<P3> points;
        int xOrder;
        int yOrder;
        CSurfacePolynomial::ECalcResultCode code;
    };
    const Case cases[] = {
        {"one point", {{0, 0, 1}}, 1, 1, CSurfacePolynomial::TOO_FEW_POINTS},
        {"y order too high", {{0, 0, 1}, {1, 0, 2}}, 0, 2, CSurfacePolynomial::TOO_FEW_POINTS},
        {"all on y = 0", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, 1, 1, CSurfacePolynomial::RANK_DEFICIENT},
        {"repeated points", {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, 1, 0, CSurfacePolynomial::RANK_DEFICIENT},
        {"negative order", {{0, 0, 1}, {1, 0, 2}}, -1, 0, CSurfacePolynomial::TOO_FEW_POINTS},
    };
    for (const Case& c : cases)
    {
        std::vector<double> coeffs = {9.0};
        EXPECT_EQ(CSurfacePolynomial::CalculateCoeffs(c.points, c.xOrder, c.yOrder, coeffs), c.code)
            << c.what;
        EXPECT_TRUE(coeffs.empty()) << c.what;
        EXPECT_EQ(CSurfacePolynomial::GetPolynomialZ(coeffs, 1.0, 1.0, c.xOrder), 0.0) << c.what;
    }
}

TEST(SurfacePolynomial, MixedOrdersRecoverAnExactSurface)
{
    // z = 1 + 2x + 0.5x^2 - y + 3xy - x^2y sampled on a 4 x 3 grid: x order 2, y order 1.
    const std::vector<double> truth = {1, 2, 0.5, -1, 3, -1};
    std::vector<P3> points;
    for (double x : {-1.0, 0.0, 1.5, 2.0})
    {
        for (double y : {0.0, 1.0, 2.5})
        {
            points.emplace_back(x, y, CSurfacePolynomial::GetPolynomialZ(truth, x, y, 2));
        }
    }
    std::vector<double> coeffs;
    ASSERT_EQ(CSurfacePolynomial::CalculateCoeffs(points, 2, 1, coeffs), CSurfacePolynomial::SUCCESS);
    ASSERT_EQ(coeffs.size(), truth.size());
    for (std::size_t k = 0; k < truth.size(); ++k)
    {
        EXPECT_NEAR(coeffs[k], truth[k], 1e-9) << k;
    }
    EXPECT_NEAR(CSurfacePolynomial::GetRSquared(points, coeffs, 2), 1.0, 1e-12);
}

TEST(SurfacePolynomial, ValuesAreTheSumOfPowersBitForBit)
{
    // The sum of c_k x^i y^j with every power from pow, in the same order, for bases that
    // include zeros of either sign, infinities and a NaN: the value is the same to the bit.
    const std::vector<double> coeffs = {0.7, -1.3, 2.9, 0.11, -4.0, 1e-3, 3.3, -0.25, 6.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double bases[] = {0.0, -0.0, 1.0, -1.0, 0.37, -2.6, 1e-200, 7.5e150, inf, -inf, nan};
    for (int xOrder : {0, 1, 2, 8})
        for (double x : bases)
            for (double y : bases)
            {
                const std::size_t d = static_cast<std::size_t>(xOrder) + 1;
                double expected = 0.0;
                for (std::size_t k = coeffs.size(); k-- > 0;)
                    expected += coeffs[k] * std::pow(x, static_cast<double>(k % d)) *
                                std::pow(y, static_cast<double>(k / d));
                const double z = CSurfacePolynomial::GetPolynomialZ(coeffs, x, y, xOrder);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(z), std::bit_cast<std::uint64_t>(expected))
                    << "x order " << xOrder << ", x " << x << ", y " << y << ": " << z << " against "
                    << expected;
            }
}

TEST(SurfacePolynomial, OrdersBeyondAnyMeaningfulFitAreRefused)
{
    // A stored record may ask for any orders; one that would take hours to fit is refused.
    std::vector<P3> points;
    for (int i = 0; i < 1100; ++i)
    {
        points.emplace_back(i * 0.001, 0.0, 1.0);
    }
    std::vector<double> coeffs;
    EXPECT_EQ(CSurfacePolynomial::CalculateCoeffs(points, 1099, 0, coeffs),
              CSurfacePolynomial::RANK_DEFICIENT);
    EXPECT_TRUE(coeffs.empty());
}

TEST(SurfacePolynomial, ExtremesFollowEveryEditOfThePoints)
{
    // After each kind of edit the extremes are those of the points as they now stand: from the
    // first point on, a later point that is not a number not counting.
    const auto expectExtremes = [](const CSurfacePolynomial& s, const char* after)
    {
        const std::vector<P3>& p = s.GetDataCoords();
        double e[6];
        std::fill(std::begin(e), std::end(e), std::numeric_limits<double>::quiet_NaN());
        if (!p.empty())
        {
            e[0] = e[1] = p[0].x;
            e[2] = e[3] = p[0].y;
            e[4] = e[5] = p[0].z;
        }
        for (const P3& q : p)
        {
            const double c[3] = {q.x, q.y, q.z};
            for (int k = 0; k < 3; ++k)
            {
                e[2 * k] = std::min(e[2 * k], c[k]);
                e[2 * k + 1] = std::max(e[2 * k + 1], c[k]);
            }
        }
        const double got[6] = {s.GetMinDataX(), s.GetMaxDataX(), s.GetMinDataY(),
                               s.GetMaxDataY(), s.GetMinDataZ(), s.GetMaxDataZ()};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(e[k]))
                << after << ", extreme " << k << ": " << got[k] << " against " << e[k];
    };
    CSurfacePolynomial s;
    expectExtremes(s, "nothing");
    s.SetDataCoord(3, P3(4, -1, 2)); // two NaN points first: every extreme is NaN
    expectExtremes(s, "a point after a gap");
    s.SetDataCoord(1, P3(1, 5, -3));
    expectExtremes(s, "the first point replaced");
    s.SetDataCoord(4, P3(-2, 0, 9));
    expectExtremes(s, "a point appended");
    s.SetDataCoord(4, P3(0, 0, 0));
    expectExtremes(s, "the largest z replaced by a smaller one");
    s.InsertDataCoord(1, 1);
    expectExtremes(s, "a NaN point inserted first");
    s.DeleteDataCoord(1, -1);
    expectExtremes(s, "the NaN point deleted");
    s.DeleteDataCoord(2, 3);
    expectExtremes(s, "points deleted");
    s.SetDataCoords({{7, 7, 7}, {-7, 8, 0}});
    expectExtremes(s, "all points set");
    const CSurfacePolynomial copy = s;
    expectExtremes(copy, "a copy");
    EXPECT_EQ(copy.GetMinDataX(), -7.0);
    EXPECT_EQ(copy.GetMaxDataY(), 8.0);
    s.SetDataCoords({});
    expectExtremes(s, "no points");
    // Extremes take no part in comparisons: they follow from the points.
    EXPECT_EQ(CSurfacePolynomial(), s);
}

TEST(SurfacePolynomial, PointListEdits)
{
    CSurfacePolynomial s;
    s.SetDataCoord(1, P3(1, 1, 1));
    s.SetDataCoord(2, Vec3<float>(2, 2, 2));
    s.SetDataCoord(5, P3(5, 5, 5));
    ASSERT_EQ(s.NumDataCoords(), 5);
    EXPECT_TRUE(std::isnan(s.GetDataCoord(3).x) && std::isnan(s.GetDataCoord(4).z));
    EXPECT_EQ(s.GetDataCoord(5), P3(5, 5, 5));
    EXPECT_EQ(s.GetMinDataX(), 1.0); // NaN points do not win
    EXPECT_EQ(s.GetMaxDataZ(), 5.0);
    EXPECT_THROW(s.GetDataCoord(6), std::out_of_range);

    s.InsertDataCoord(1, 2);
    EXPECT_EQ(s.NumDataCoords(), 7);
    EXPECT_TRUE(std::isnan(s.GetDataCoord(1).y));
    EXPECT_EQ(s.GetDataCoord(3), P3(1, 1, 1));
    s.InsertDataCoord(8, 1); // count + 1 appends
    EXPECT_TRUE(std::isnan(s.GetDataCoord(8).x));

    struct Case
    {
        int first;
        int last;
        int left;
    };
    for (const Case c : {Case{2, -1, 4}, Case{3, 2, 5}, Case{2, 99, 1}, Case{0, 3, 5}})
    {
        CSurfacePolynomial t;
        t.SetDataCoords({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
        t.DeleteDataCoord(c.first, c.last);
        EXPECT_EQ(t.NumDataCoords(), c.left) << c.first << ", " << c.last;
    }
}

TEST(SurfacePolynomial, EquationText)
{
    // z = 2x^2 - 3x + 0.5 (y order 0), written highest term first.
    std::string text;
    CSurfacePolynomial::StringifyEquation({0.5, -3.0, 2.0}, 3, true, 2, text);
    EXPECT_EQ(text, "2.00E+00x<sup>2</sup> - 3.00E+00x + 5.00E-01");
    CSurfacePolynomial::StringifyEquation({0.5, -3.0, 2.0}, 3, false, 2, text);
    EXPECT_EQ(text, "2.00E+00(x^2) - 3.00E+00x + 5.00E-01");
    // A negative leading term takes a bare sign; zero coefficients are written; y powers
    // follow x powers.
    CSurfacePolynomial::StringifyEquation({0.0, 1.0, 4.0, -1.5}, 2, false, 1, text);
    EXPECT_EQ(text, "-1.5E+00xy + 4.0E+00y + 1.0E+00x + 0.0E+00");
    CSurfacePolynomial::StringifyEquation({1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 1, true, 1, text);
    EXPECT_EQ(text, "6E+00xy<sup>2</sup> + 5E+00y<sup>2</sup> + 4E+00xy + 3E+00y + 2E+00x + 1E+00");
    CSurfacePolynomial::StringifyEquation({}, 3, true, 1, text);
    EXPECT_EQ(text, "");
    // A negative coefficient that the format writes as zero is written without a sign.
    CSurfacePolynomial::StringifyEquation({1.0, 2.0, 3.0, -1e-320}, 3, false, 1, text);
    EXPECT_EQ(text.rfind("-", 0), std::string::npos) << text;

    CSurfacePolynomial s = Bilinear();
    s.CalculateCoeffs();
    s.StringifyRSquared(text);
    EXPECT_EQ(text, "1.00000E+00");

    // Points that all have the same z leave R² without a value: shown as none, never "NaN".
    CSurfacePolynomial flat;
    flat.SetDataCoords({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}});
    ASSERT_EQ(flat.CalculateCoeffs(), CSurfacePolynomial::SUCCESS);
    flat.StringifyRSquared(text);
    EXPECT_EQ(text, "-");
    CSurfacePolynomial::StringifyRSquared(std::numeric_limits<double>::quiet_NaN(), 6, text);
    EXPECT_EQ(text, "-");
}
