// The movements that the excavations cause at a point belong to the point-movement
// calculation, which is not part of this library yet. Until it arrives these say so loudly
// rather than return no movement as if the excavation moved nothing.
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <stdexcept>

void CPolygonalExcavation::PointMovementsAndStrains(const GroundelData& /*model*/, int /*stage*/,
                                                    int /*number*/, const Vec3<double>& /*point*/,
                                                    double* /*movement*/, double* /*strain*/) const
{
    throw std::logic_error("polygonal excavation movements are not available");
}

void CCircularExcavation::PointMovementsAndStrains(const GroundelData& /*model*/, int /*stage*/,
                                                   int /*number*/, const Vec3<double>& /*point*/,
                                                   double* /*movement*/, double* /*strain*/) const
{
    throw std::logic_error("circular excavation movements are not available");
}
