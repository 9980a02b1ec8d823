#include "tarvex/section_profiles/torsion.h"

#include "torsion_solver.h"

#include <Eigen/LU>

#include <cmath>
#include <limits>
#include <new>

namespace tarvex::section_profiles
{

namespace
{

constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Length-weighted integral over the elements of boundary k of a per-element vector.
double BoundaryIntegral(const TorsionSolver& solver, const Eigen::VectorXd& values, std::int64_t k)
{
    const auto& offsets = solver.ElementOffsets();
    double sum = 0.0;
    for (std::int64_t j = offsets[k]; j < offsets[k + 1]; ++j)
        sum += solver.Elements()[j].length * values[j];
    return sum;
}

} // namespace

// The stress function is phi = phi0 + sum over holes of c_k phi_k: phi0 solves the source
// case with 0 on every boundary, phi_k is harmonic with 1 on hole k and 0 elsewhere, so phi
// equals c_k on hole k. Warping is single-valued around a hole when the circulation of the
// shear stress equals twice the hole's area; with the normal pointing out of the material
// (into the hole) that reads  integral over hole r of d(phi)/dn ds = 2 A_r,  one equation per
// hole:  sum_s c_s integral_r(q_s) = 2 A_r - integral_r(q_0).
HoleConstants SolveHoleConstants(const TorsionSolver& solver, const LoadCases& cases)
{
    HoleConstants result;
    result.Q = cases.solution[0];
    result.U = cases.values[0];
    const std::int64_t holes = solver.NumBoundaries() - 1;
    if (holes <= 0)
        return result;

    Eigen::MatrixXd M(holes, holes);
    Eigen::VectorXd rhs(holes);
    for (std::int64_t r = 1; r <= holes; ++r)
    {
        for (std::int64_t s = 1; s <= holes; ++s)
            M(r - 1, s - 1) = BoundaryIntegral(solver, cases.solution[s], r);
        rhs[r - 1] = 2.0 * solver.HoleArea(r) - BoundaryIntegral(solver, cases.solution[0], r);
    }
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(M);
    // A hole that lost its elements (simplified away) leaves M singular; the full-pivot
    // solve would quietly zero that constant, so say plainly that there is no answer.
    result.constants =
        lu.isInvertible() ? Eigen::VectorXd(lu.inverse() * rhs) : Eigen::VectorXd::Constant(holes, quiet_nan);

    for (std::int64_t k = 1; k <= holes; ++k)
    {
        const double c = result.constants[k - 1];
        result.Q += c * cases.solution[k];
        result.U += c * cases.values[k];
        result.hole_term += 2.0 * c * solver.HoleArea(k);
    }
    return result;
}

void IntegrateAreaMoments(TorsionSolver& solver)
{
    const Point& C = solver.Centroid();
    auto& elements = solver.Elements();
    for (std::size_t j = 0; j < elements.size(); ++j)
    {
        TorsionSolver::Element& e = elements[j];
        const Point& P = e.start;
        const Point& E = solver.ElementEnd(static_cast<std::int64_t>(j));
        const Point M = (P + E) / 2.0;
        const auto f1 = [&](const Point& Z) { return (Z - C).squaredNorm() / 4.0; };
        const auto f2 = [&](const Point& Z) { return (Z - C).dot(e.normal) / 2.0; };
        const auto f3 = [&](const Point& Z)
        {
            const Point d = Z - C;
            return d.x() * d.x() * d.y() + d.y() * d.y() * d.y() / 3.0;
        };
        // Simpson's rule, exact for these cubics along a straight element.
        e.s1 = e.length / 6.0 * (f1(P) + 4.0 * f1(M) + f1(E));
        e.s2 = e.length / 6.0 * (f2(P) + 4.0 * f2(M) + f2(E));
        e.s3 = e.length / 6.0 * (f3(P) + 4.0 * f3(M) + f3(E)) * e.normal.y();
    }
}

// With v = |Z - C|^2 / 4 (Laplacian 1), Green's identity turns the integral of phi over the
// section into boundary terms:  int phi dA = sum(U S2) - sum(Q S1) - Ip / 2,  where the sum
// of S3 is the polar moment Ip. Then J = 2 int phi dA + 2 sum(c_k A_k).
LoadCases SolveLoadCases(TorsionSolver& solver)
{
    const std::int64_t B = solver.NumBoundaries();
    LoadCases cases;
    for (std::int64_t d = 0; d < B; ++d)
    {
        // Case 0: the source term with 0 on every boundary; case d: harmonic, 1 on boundary d.
        solver.ClearSystem(false);
        if (d > 0)
            solver.SetBoundaryValue(d, 1.0);
        solver.AssembleSystem(d == 0);
        solver.SolveSystem();
        Eigen::VectorXd x(solver.NumElements()), u(solver.NumElements());
        for (std::int64_t k = 0; k < B; ++k)
        {
            const std::int64_t offset = solver.ElementOffsets()[k];
            x.segment(offset, solver.BoundarySolution(k).size()) = solver.BoundarySolution(k);
            u.segment(offset, solver.BoundaryValues(k).size()) = solver.BoundaryValues(k);
        }
        cases.solution.push_back(std::move(x));
        cases.values.push_back(std::move(u));
    }
    return cases;
}

double ComputeTorsionConstant(TorsionSolver& solver)
{
    const LoadCases cases = SolveLoadCases(solver);
    const HoleConstants holes = SolveHoleConstants(solver, cases);
    IntegrateAreaMoments(solver);

    double Ip = 0.0;
    double g = 0.0;
    const auto& elements = solver.Elements();
    for (std::size_t j = 0; j < elements.size(); ++j)
    {
        Ip += elements[j].s3;
        g += holes.Q[j] * elements[j].s1 - holes.U[j] * elements[j].s2;
    }
    const double scale = solver.Scale();
    return (-2.0 * g - Ip + holes.hole_term) * scale * scale * scale * scale;
}

double TorsionConstant(const Section& section)
{
    if (section.empty())
        return 0.0;
    for (const Polygon& polygon : section)
        if (polygon.size() < 3)
            return 0.0;
    try
    {
        TorsionSolver solver(section);
        // No usable outer boundary: nothing to scale by, nothing to solve.
        if (!(solver.Scale() > 0.0) || !std::isfinite(solver.Scale()) || solver.NumElements() == 0)
            return quiet_nan;
        return ComputeTorsionConstant(solver);
    }
    catch (const std::bad_alloc&)
    {
        // Only a polygon with more edges than the element bound can get here.
        return quiet_nan;
    }
}

} // namespace tarvex::section_profiles
