#pragma once


#include "tvdata/geometry/Vec.h"

#include <cstddef>
#include <vector>

class CCircularExcavation;
class CExcavationCorner;
class CPolygonalExcavation;
class GroundelData;

namespace Tarvex
{

// The excavations of one stage, with everything that does not depend on the point found once:
// each excavation's base levels in the stage, its curves and their extents, how far from its
// outline it can move the ground at all; each wall's frame, its neighbours past sides of no
// length, its stiffening, arc and transition-zone factors. The movement at a point is then
// the one-point formulas' arithmetic, step for step. Many points at once take the same steps
// on vector lanes (ExcavationSimd.h): the same bits, but for the angles around corners and
// some powers of a curve's polynomial, which agree to a few units in the last place. Strains:
// the excavations give none.
class CExcavationTerms
{
public:
    // Every polygonal and circular excavation of the stage, in model order.
    CExcavationTerms(const GroundelData& model, int stage);
    // One excavation, whether or not the stage holds it.
    CExcavationTerms(const GroundelData& model, int stage, int number, const CPolygonalExcavation& excavation);
    CExcavationTerms(const GroundelData& model, int stage, int number, const CCircularExcavation& excavation);
    CExcavationTerms(const CExcavationTerms&) = delete;
    CExcavationTerms& operator=(const CExcavationTerms&) = delete;
    ~CExcavationTerms();

    bool Empty() const { return m_polygonal.empty() && m_circular.empty(); }
    // Whether the point lies inside one of the excavations (then none of them moves it).
    bool Inside(const Vec3<double>& point) const;
    // The same for points [0, n) given as coordinate arrays (padded to a multiple of
    // Simd::kPad): inside[j] 1 or 0.
    void Inside(std::size_t n, const double* x, const double* y, const double* z, char* inside) const;
    // Adds the movement (mm) of every excavation at the point, excavation by excavation.
    void AddMovements(const Vec3<double>& point, double* movement) const;
    // The same at points [0, n) given as coordinate arrays (padded to a multiple of
    // Simd::kPad), into the three displacement sums, except where a point lies inside an
    // excavation.
    void AddMovements(std::size_t n, const double* x, const double* y, const double* z, double* const* sums) const;

    struct SWall;
    struct SPolygonal;
    struct SCircular;
    struct SExtent;

private:
    // Inside(n, …) for points already known to lie within `extent`.
    void Inside(const SExtent& extent, std::size_t n, const double* x, const double* y, const double* z,
                char* inside) const;
    void AddPolygonal(const GroundelData& model, int stage, int number, const CPolygonalExcavation& excavation);
    void AddCircular(const GroundelData& model, int stage, int number, const CCircularExcavation& excavation);

    std::vector<SPolygonal> m_polygonal;
    std::vector<SCircular> m_circular;
};

} // namespace Tarvex
