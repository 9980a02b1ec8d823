#include "torsion_solver.h"

#include "polygon_measures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tarvex::section_profiles
{

namespace
{

constexpr double pi = std::numbers::pi;

// t ln|t|, continued by its limit 0 at t = 0 (a collocation point at an element's end).
double XLogAbsX(double t)
{
    return t == 0.0 ? 0.0 : t * std::log(std::abs(t));
}

// Elements of an edge of normalised length d at the given density; none for a degenerate
// (zero or non-finite) edge, at least one otherwise.
std::int64_t ElementsOnEdge(double d, double density)
{
    if (!(d > 0.0) || !std::isfinite(d))
        return 0;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(density * d)));
}

} // namespace

ElementIntegrals IntegrateElementAnalytic(const Point& P, const Point& X, double l, const Point& n,
                                          bool with_g)
{
    ElementIntegrals result;
    const double dx = P.x() - X.x();
    const double dy = P.y() - X.y();
    const double r2 = dx * dx + dy * dy;
    const double s = n.x() * dy - n.y() * dx; // tangential offset of the start from X
    const double o = s / l;
    const double normal_offset = dx * n.x() + dy * n.y();
    const double h = std::abs(normal_offset); // distance from X to the element's line
    // "On the line" is judged relative to the element: an absolute test would take the
    // neighbours of small elements on a gently curved boundary for collinear and drop their
    // double-layer share, which on a circle is as large as any other element's. Where a
    // straight side runs into finely faceted rounded corners those dropped shares no longer
    // cancel, and J of a hollow section drifts by tenths of a percent as the faceting gets finer.
    if (h <= 1e-10 * l)
    {
        // X on the element's line (its own midpoint included): no double-layer contribution.
        if (with_g)
            result.G = l / (2.0 * pi) * (XLogAbsX(o + 1.0) + std::log(l) - XLogAbsX(o) - 1.0);
        return result;
    }
    // The angle the element subtends at X, free of the cancellation of two nearly equal
    // arctangents when X is close to the line.
    const double theta = std::atan2(h * l, s * (s + l) + h * h);
    if (with_g)
        result.G = l / (4.0 * pi) *
                   ((o + 1.0) * std::log(std::abs(2.0 * s / l + 1.0 + r2 / (l * l))) +
                    2.0 * (std::log(l) - 1.0) - o * std::log(r2 / (l * l)) + 2.0 * theta * h / l);
    result.H = std::copysign(theta / (2.0 * pi), normal_offset);
    return result;
}

double IntegrateParticularTerm(const Point& P, const Point& X, double l, const Point& n)
{
    static constexpr double xi[4] = {-0.861136311594053, -0.339981043584856, 0.339981043584856,
                                     0.861136311594053};
    static constexpr double weight[4] = {0.347854845137454, 0.652145154862546, 0.652145154862546,
                                         0.347854845137454};
    const Point t(-n.y(), n.x());
    double sum = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        const Point Y = P + (l / 2.0) * (xi[k] + 1.0) * t;
        const Point r = Y - X;
        const double r2 = r.squaredNorm();
        if (r2 > 0.0) // the integrand vanishes like r ln r as Y reaches X
            sum += weight[k] * (l / (16.0 * pi)) * (1.0 - std::log(r2)) * r.dot(n);
    }
    return sum;
}

TorsionSolver::TorsionSolver(const Section& section, std::int64_t max_elements, double density)
    : m_boundaries(section)
{
    SetUpBoundaries(m_boundaries, max_elements, density);
}

double TorsionSolver::HoleArea(std::int64_t k) const
{
    return std::abs(SignedArea(m_boundaries[k]));
}

const Point& TorsionSolver::ElementEnd(std::int64_t j) const
{
    const std::int64_t k = m_boundary_of_element[j];
    const std::int64_t next = j + 1 < m_element_offsets[k + 1] ? j + 1 : m_element_offsets[k];
    return m_elements[next].start;
}

void TorsionSolver::SetUpBoundaries(Section& boundaries, std::int64_t max_elements, double density)
{
    m_B = static_cast<std::int64_t>(boundaries.size());
    m_elements_per_boundary.assign(boundaries.size(), 0);

    for (std::size_t k = 0; k < boundaries.size(); ++k)
    {
        boundaries[k] = SimplifyPolygon(boundaries[k]);
        // Outer boundary counter-clockwise, holes clockwise: the material is on the left.
        if ((SignedArea(boundaries[k]) > 0.0) != (k == 0))
            std::reverse(boundaries[k].begin(), boundaries[k].end());
    }
    m_centroid = SectionCentroid(boundaries);

    std::array<double, 4> box{0.0, 0.0, 0.0, 0.0};
    if (!boundaries.empty() && !boundaries[0].empty())
        box = PolygonBoundingBox(boundaries[0]);
    m_L = std::max(box[3] - box[1], box[2] - box[0]);
    const Point origin(box[0], box[1]);
    for (Polygon& polygon : boundaries)
        for (Point& p : polygon)
            p = (p - origin) / m_L;
    m_centroid = (m_centroid - origin) / m_L;

    m_edge_normals.clear();
    double perimeter = 0.0;
    std::int64_t edges = 0;
    std::int64_t full_density_count = 0;
    for (const Polygon& polygon : boundaries)
    {
        const std::size_t n = polygon.size();
        std::vector<Point>& normals = m_edge_normals.emplace_back();
        for (std::size_t i = 0; i < n; ++i)
        {
            const Point e = polygon[(i + 1) % n] - polygon[i];
            const Point normal(e.y(), -e.x());
            const double e2 = e.squaredNorm();
            normals.push_back(e2 == 0.0 ? normal : Point(normal / std::sqrt(e2)));
            const double d = std::sqrt(e2);
            if (const std::int64_t m = ElementsOnEdge(d, density); m > 0)
            {
                perimeter += d;
                ++edges;
                full_density_count += m;
            }
        }
    }

    // Each edge gets at most density * d + 1 elements, so this density keeps the total within
    // the bound, unless the edges alone outnumber it.
    if (full_density_count > max_elements)
        density = std::max(0.0, static_cast<double>(max_elements - edges) / perimeter);
    DiscretiseBoundaries(density);

    m_A.resize(m_N, m_N); // zeroed by ClearSystem before the first assembly
    m_b.setZero(m_N);
    m_u.setZero(m_N);
    m_x.setZero(m_N);
}

void TorsionSolver::DiscretiseBoundaries(double density)
{
    m_elements.clear();
    m_element_offsets.clear();
    m_boundary_of_element.clear();
    m_N = 0;
    for (std::size_t k = 0; k < m_boundaries.size(); ++k)
    {
        const Polygon& polygon = m_boundaries[k];
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t a = (i + 1) % n;
            const Point e = polygon[a] - polygon[i];
            const std::int64_t m = ElementsOnEdge(e.norm(), density);
            const Point h = e / static_cast<double>(m);
            const double length = e.norm() / static_cast<double>(m);
            for (std::int64_t l = 0; l < m; ++l)
            {
                Element element;
                element.start = polygon[i] + static_cast<double>(l) * h;
                element.midpoint = element.start + h / 2.0;
                element.length = length;
                element.normal = m_edge_normals[k][i];
                m_elements.push_back(element);
                m_boundary_of_element.push_back(static_cast<std::int64_t>(k));
            }
            m_elements_per_boundary[k] += m;
        }
        m_element_offsets.push_back(m_N);
        m_N += m_elements_per_boundary[k];
    }
    m_element_offsets.push_back(m_N);
}

void TorsionSolver::ClearSystem(bool force)
{
    m_b.setZero();
    m_u.setZero();
    if (!m_lu || force)
    {
        m_lu.reset();
        m_A.setZero();
    }
}

void TorsionSolver::SetBoundaryValue(std::int64_t k, double value)
{
    BoundaryValuesMutable(k).setConstant(value);
}

// Green's identity at the collocation point X_i of each element, with q = d(phi)/dn out of
// the material and the source term turned into a boundary integral:
//     sum_j G_ij q_j = sum_j H_ij u_j - u_i / 2 + 2 sum_j P_ij,
// so x solves A x = b with A = G. A is built once (while not factorised); later load cases
// rebuild only b.
void TorsionSolver::AssembleSystem(bool particular)
{
    const bool factorised = m_lu.has_value();
    // Column by column, to write the column-major matrix in order; each b(i) still sums its
    // terms in element order.
    for (std::int64_t j = 0; j < m_N; ++j)
    {
        const Element& ej = m_elements[j];
        const double uj = m_u[j];
        if (factorised && uj == 0.0)
            continue; // nothing left to add from this element
        for (std::int64_t i = 0; i < m_N; ++i)
        {
            const ElementIntegrals gh =
                IntegrateElementAnalytic(ej.start, m_elements[i].midpoint, ej.length, ej.normal, !factorised);
            if (!factorised)
                m_A(i, j) = gh.G;
            m_b[i] += gh.H * uj;
        }
    }
    // Free term: every collocation point is an element midpoint, where the boundary is
    // straight, so half of a small circle around it lies in the material. (Coefficients taken
    // from the angles at the polygon's corners would break the constant solution: u = 1 on
    // every boundary must give q = 0.)
    for (std::int64_t i = 0; i < m_N; ++i)
        m_b[i] -= 0.5 * m_u[i];

    if (!particular)
        return;
    for (std::int64_t i = 0; i < m_N; ++i)
    {
        const Point& X = m_elements[i].midpoint;
        double sum = 0.0;
        for (std::int64_t j = 0; j < m_N; ++j)
            if (j != i) // on its own straight element (Y - X) . n vanishes
                sum += IntegrateParticularTerm(m_elements[j].start, X, m_elements[j].length,
                                               m_elements[j].normal);
        m_b[i] += 2.0 * sum;
    }
}

void TorsionSolver::SolveSystem()
{
    if (!m_lu)
        m_lu.emplace(m_A);
    m_x = m_lu->solve(m_b);
}

} // namespace tarvex::section_profiles
