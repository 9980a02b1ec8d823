#include "polygon_measures.h"
#include "torsion_solver.h"

#include "section_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarvex::section_profiles;
using fixtures::Rectangle;
using fixtures::RegularPolygon;

namespace
{

constexpr double pi = std::numbers::pi;

// Composite 4-point Gauss-Legendre over [0, l] along the element, fine enough to serve as the
// reference for the closed forms.
template <typename F> double Integrate(const Point& P, double l, const Point& n, F f)
{
    static constexpr double xi[4] = {-0.861136311594053, -0.339981043584856, 0.339981043584856,
                                     0.861136311594053};
    static constexpr double w[4] = {0.347854845137454, 0.652145154862546, 0.652145154862546,
                                    0.347854845137454};
    const Point t(-n.y(), n.x());
    const int pieces = 4000;
    const double h = l / pieces;
    double sum = 0.0;
    for (int p = 0; p < pieces; ++p)
        for (int k = 0; k < 4; ++k)
            sum += w[k] * h / 2.0 * f(P + (p * h + h / 2.0 * (xi[k] + 1.0)) * t);
    return sum;
}

} // namespace

TEST(TorsionSolver, SquareAnywhereIsCutInto128ElementsPerSide)
{
    for (const auto& [side, x0, y0, clockwise] :
         {std::tuple{1.0, 0.0, 0.0, false}, std::tuple{2.5, 100.0, -40.0, true},
          std::tuple{0.01, 0.1, 0.3, false}})
    {
        const TorsionSolver solver({Rectangle(x0, y0, x0 + side, y0 + side, clockwise)});
        EXPECT_EQ(solver.NumElements(), 512);
        EXPECT_EQ(solver.NumBoundaries(), 1);
        EXPECT_NEAR(solver.Scale(), side, 1e-14 * side);
        EXPECT_EQ(solver.ElementOffsets(), (std::vector<std::int64_t>{0, 512}));
        EXPECT_GT(SignedArea(solver.Boundaries()[0]), 0.0) << "outer boundary ends counter-clockwise";
        for (const auto& e : solver.Elements())
        {
            EXPECT_NEAR(e.length, 1.0 / 128.0, 1e-15);
            EXPECT_NEAR(e.normal.norm(), 1.0, 1e-15);
            // The normal points out of the material: away from the centre of the unit box.
            EXPECT_GT((e.midpoint - Point(0.5, 0.5)).dot(e.normal), 0.0);
        }
    }
}

TEST(TorsionSolver, HolesEndClockwiseAndSidesScaleWithTheLongerBoxSide)
{
    const TorsionSolver solver({Rectangle(0, 0, 2, 1, true), Rectangle(0.5, 0.25, 1.5, 0.75)});
    EXPECT_DOUBLE_EQ(solver.Scale(), 2.0);
    EXPECT_GT(SignedArea(solver.Boundaries()[0]), 0.0);
    EXPECT_LT(SignedArea(solver.Boundaries()[1]), 0.0);
    // 2 x 1 outer: 128 + 64 + 128 + 64; 1 x 0.5 hole: 64 + 32 + 64 + 32.
    EXPECT_EQ(solver.ElementOffsets(), (std::vector<std::int64_t>{0, 384, 576}));
    EXPECT_NEAR(solver.HoleArea(1), 0.5 / 4.0, 1e-15);
    // On the hole the normal points into the hole, i.e. towards its centre.
    for (std::int64_t j = 384; j < 576; ++j)
        EXPECT_LT((solver.Elements()[j].midpoint - Point(0.5, 0.25)).dot(solver.Elements()[j].normal), 0.0);
}

TEST(TorsionSolver, ElementCountIsBoundedButEveryEdgeKeepsAnElement)
{
    const Section square{Rectangle(0, 0, 1, 1)};
    EXPECT_EQ(TorsionSolver(square, 100).NumElements(), 4 * 24); // density (100 - 4) / 4
    EXPECT_EQ(TorsionSolver(square, 512).NumElements(), 512);

    // 300 edges and a bound of 100: one element per edge.
    const TorsionSolver many({RegularPolygon(300, 1.0)}, 100);
    EXPECT_EQ(many.NumElements(), 300);

    // A long perimeter (a comb of 60 teeth, normalised perimeter about 120) stays within the
    // default bound.
    Polygon comb{Point(0, 0), Point(60, 0)};
    for (int i = 60; i > 0; --i)
    {
        comb.push_back(Point(i, 60));
        comb.push_back(Point(i - 0.5, 60));
        comb.push_back(Point(i - 0.5, 1));
        comb.push_back(Point(i - 1, 1));
    }
    const TorsionSolver capped({comb});
    EXPECT_LE(capped.NumElements(), TorsionSolver::default_max_elements);
    EXPECT_GT(capped.NumElements(), TorsionSolver::default_max_elements * 9 / 10);
}

TEST(ElementIntegrals, ClosedFormsMatchQuadrature)
{
    const Point P(0.2, 0.1);
    const Point n = Point(1.0, -2.0).normalized();
    const double l = 0.05;
    const Point t(-n.y(), n.x());
    const Point onElement = P + (l / 2) * t;
    EXPECT_EQ(IntegrateElementAnalytic(P, onElement, l, n).H, 0.0);
    EXPECT_NEAR(IntegrateElementAnalytic(P, onElement, l, n).G, l / (2 * pi) * (std::log(l / 2) - 1), 1e-16);

    const Point points[] = {
        P + 1.5 * l * t,                // on the element's line, beyond its end
        P - 0.5 * l * t,                // on the line, before its start
        P + 0.3 * l * t + 0.2 * l * n,  // close, outside the material
        P + 0.7 * l * t - 0.05 * l * n, // very close, inside
        P + 3.0 * t - 2.0 * n,          // far
        // Nearly on the line, as the neighbours of small elements on a gently curved boundary
        // are: their (small) share must not be dropped.
        P + 1.5 * l * t + 1e-5 * l * n,
        P - 0.5 * l * t - 1e-4 * l * n,
    };
    for (const Point& X : points)
    {
        const ElementIntegrals gh = IntegrateElementAnalytic(P, X, l, n);
        const double G =
            Integrate(P, l, n, [&](const Point& Y) { return std::log((Y - X).norm()) / (2 * pi); });
        const double H = Integrate(
            P, l, n, [&](const Point& Y) { return (Y - X).dot(n) / (Y - X).squaredNorm() / (2 * pi); });
        EXPECT_NEAR(gh.G, G, 1e-10 * l) << X.transpose();
        EXPECT_NEAR(gh.H, H, 1e-6 * std::abs(H) + 1e-14) << X.transpose();
        EXPECT_EQ(IntegrateElementAnalytic(P, X, l, n, false).G, 0.0);
    }

    // The source term away from the element, where four Gauss points suffice.
    const Point X = P + 0.5 * l * t - 2.0 * l * n;
    const double particular = Integrate(
        P, l, n,
        [&](const Point& Y) { return (1.0 - std::log((Y - X).squaredNorm())) * (Y - X).dot(n) / (8 * pi); });
    EXPECT_NEAR(IntegrateParticularTerm(P, X, l, n), particular, 1e-6 * std::abs(particular));
}

TEST(TorsionSolver, ConstantBoundaryValuesGiveNoFlux)
{
    // phi = 1 everywhere is harmonic with zero normal derivative; a free term that is not
    // one half at every collocation point breaks this next to the corners.
    TorsionSolver solver({Rectangle(0, 0, 1, 1), Rectangle(0.3, 0.2, 0.6, 0.7)});
    solver.ClearSystem(false);
    solver.SetBoundaryValue(0, 1.0);
    solver.SetBoundaryValue(1, 1.0);
    solver.AssembleSystem(false);
    solver.SolveSystem();
    for (std::int64_t k = 0; k < 2; ++k)
        EXPECT_LT(solver.BoundarySolution(k).cwiseAbs().maxCoeff(), 1e-9) << "boundary " << k;
    EXPECT_TRUE((solver.BoundaryValues(1).array() == 1.0).all());
}

TEST(TorsionSolver, FactorisationIsReusedAcrossLoadCases)
{
    TorsionSolver solver({Rectangle(0, 0, 1, 1), Rectangle(0.25, 0.25, 0.75, 0.75)});
    const auto solveHoleCase = [&](bool force)
    {
        solver.ClearSystem(force);
        solver.SetBoundaryValue(1, 1.0);
        solver.AssembleSystem(false);
        solver.SolveSystem();
        return Eigen::VectorXd(solver.BoundarySolution(0));
    };
    const Eigen::VectorXd first = solveHoleCase(false);
    const Eigen::VectorXd reused = solveHoleCase(false);
    const Eigen::VectorXd rebuilt = solveHoleCase(true);
    EXPECT_LT((first - reused).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((first - rebuilt).cwiseAbs().maxCoeff(), 1e-12);
    // Harmonic, 1 on the hole and 0 outside: the flux leaves through the outer boundary.
    EXPECT_LT(first.maxCoeff(), 0.0);
}

TEST(AreaMoments, SumToThePolarMomentAndTheEnclosedAreas)
{
    TorsionSolver solver({Rectangle(0, 0, 1, 1), Rectangle(0.25, 0.25, 0.75, 0.75)});
    IntegrateAreaMoments(solver);
    double ip = 0.0, outerS2 = 0.0, holeS2 = 0.0;
    for (std::int64_t j = 0; j < solver.NumElements(); ++j)
    {
        const auto& e = solver.Elements()[j];
        ip += e.s3;
        (j < solver.ElementOffsets()[1] ? outerS2 : holeS2) += e.s2;
    }
    EXPECT_NEAR(ip, (1.0 - std::pow(0.5, 4)) / 6.0, 1e-14);
    EXPECT_NEAR(outerS2, 1.0, 1e-14);
    EXPECT_NEAR(holeS2, -0.25, 1e-14);
}
