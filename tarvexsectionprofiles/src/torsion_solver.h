#pragma once

#include "tarvex/section_profiles/polygon.h"

#include <Eigen/Dense>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvex::section_profiles
{

// Boundary-element model of the Prandtl stress function of one section (Laplacian -2 inside,
// prescribed constant values on each boundary), in coordinates scaled into the unit box.
// Straight constant elements; collocation at element midpoints; kernel (1/2 pi) ln r.
class TorsionSolver
{
public:
    // Elements per unit of normalised boundary length.
    static constexpr double elements_per_unit_length = 128.0;
    // Bound on the element count (the system is N x N): a section with a longer normalised
    // perimeter gets a lower density, but every edge keeps at least one element.
    static constexpr std::int64_t default_max_elements = 4096;

    struct Element
    {
        Point start;
        Point midpoint; // collocation point
        Point normal;   // unit, out of the material
        double length = 0.0;
        // Area-moment integrals (filled by IntegrateAreaMoments).
        double s1 = 0.0;
        double s2 = 0.0;
        double s3 = 0.0;
    };

    explicit TorsionSolver(const Section& section, std::int64_t max_elements = default_max_elements,
                           double density = elements_per_unit_length);
    TorsionSolver(const TorsionSolver&) = delete; // the factorisation refers to the matrix
    TorsionSolver& operator=(const TorsionSolver&) = delete;

    std::int64_t NumBoundaries() const { return m_B; }
    std::int64_t NumElements() const { return m_N; }
    double Scale() const { return m_L; }
    double InverseScale() const { return 1.0 / m_L; }
    double HoleArea(std::int64_t k) const;

    const Section& Boundaries() const { return m_boundaries; }
    const Point& Centroid() const { return m_centroid; }
    const std::vector<std::int64_t>& ElementOffsets() const { return m_element_offsets; }
    const std::vector<Element>& Elements() const { return m_elements; }
    std::vector<Element>& Elements() { return m_elements; }
    // The start of the element after j on its boundary (wrapping to the boundary's first).
    const Point& ElementEnd(std::int64_t j) const;

    // Zeroes b and u; the matrix too (dropping its factorisation) before the first
    // factorisation or when forced.
    void ClearSystem(bool force);
    // u = value on every element of boundary k.
    void SetBoundaryValue(std::int64_t k, double value);
    // Builds b for the current u, with the source term when particular, and A while it is
    // not yet factorised.
    void AssembleSystem(bool particular);
    // Factorises A when needed; x = the normal derivative of the stress function per element.
    void SolveSystem();

    auto BoundaryValues(std::int64_t k) const { return m_u.segment(m_element_offsets[k], ElementCount(k)); }
    auto BoundarySolution(std::int64_t k) const { return m_x.segment(m_element_offsets[k], ElementCount(k)); }

private:
    void SetUpBoundaries(Section& boundaries, std::int64_t max_elements, double density);
    void DiscretiseBoundaries(double density);
    std::int64_t ElementCount(std::int64_t k) const
    {
        return m_element_offsets[k + 1] - m_element_offsets[k];
    }
    auto BoundaryValuesMutable(std::int64_t k) { return m_u.segment(m_element_offsets[k], ElementCount(k)); }

    double m_L = 0.0;
    std::int64_t m_N = 0;
    std::int64_t m_B = 0;
    std::vector<std::int64_t> m_element_offsets;
    Section m_boundaries;
    Point m_centroid = Point::Zero();
    std::vector<std::vector<Point>> m_edge_normals;
    std::vector<Element> m_elements;
    std::vector<std::int64_t> m_elements_per_boundary;
    std::vector<std::int64_t> m_boundary_of_element;

    Eigen::MatrixXd m_A;
    Eigen::VectorXd m_b;
    Eigen::VectorXd m_u;
    Eigen::VectorXd m_x;
    // Factorised in place: the matrix is not needed again once factorised, and at the
    // element bound it is the largest allocation by far.
    std::optional<Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>>> m_lu;
};

struct ElementIntegrals
{
    double G = 0.0; // integral of the kernel over the element
    double H = 0.0; // integral of its derivative along the element's normal
};

// Closed forms of G and H for element start P, collocation point X, length l, unit normal n.
ElementIntegrals IntegrateElementAnalytic(const Point& P, const Point& X, double l, const Point& n,
                                          bool with_g = true);
// Boundary form of the domain term of the source -2 over one element.
double IntegrateParticularTerm(const Point& P, const Point& X, double l, const Point& n);

struct HoleConstants
{
    Eigen::VectorXd Q;         // normal derivative of the combined stress function, per element
    Eigen::VectorXd U;         // its boundary values, per element
    double hole_term = 0.0;    // 2 sum of (hole value x hole area)
    Eigen::VectorXd constants; // the stress function's value on each hole
};

// Per load case d, the solution and boundary values on every element (element order).
struct LoadCases
{
    std::vector<Eigen::VectorXd> solution;
    std::vector<Eigen::VectorXd> values;
};

// One load case per boundary; A is factorised by the first and reused.
LoadCases SolveLoadCases(TorsionSolver& solver);
HoleConstants SolveHoleConstants(const TorsionSolver& solver, const LoadCases& cases);
void IntegrateAreaMoments(TorsionSolver& solver);
double ComputeTorsionConstant(TorsionSolver& solver);

} // namespace tarvex::section_profiles
