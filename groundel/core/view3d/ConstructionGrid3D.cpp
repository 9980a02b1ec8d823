/*
 * Works out the construction grid's axis ends, its line segments and its level for drawing. The
 * ends from ConstructionGridAxisEnds feed ConstructionGridSegments, which relies on their order.
 */
#include "groundel/core/view3d/ConstructionGrid3D.h"

#include "tvdata/geometry/Axis.h"
#include "vistane/core/grids/Grids.h"

namespace Groundel::View3D
{

std::array<Vec3<double>, 4> ConstructionGridAxisEnds(const Tarvex::CGrids& grids, const Tarvex::Data::CUnit& units)
{
    // Grid coordinates are in the axis's own system, so each end goes through this transform.
    const Tarvex::Data::CAxisTrans transform(grids.ConsGridAxis());
    const auto global = [&](int i, int j)
    {
        const Vec3<float> c = grids.ConsGridCoor(i, j, units);
        return transform.User2Global({c.x, c.y, c.z});
    };
    return {global(grids.ConsGridPtXLo(units), 0), global(0, grids.ConsGridPtYLo(units)),
            global(grids.ConsGridPtXHi(units), 0), global(0, grids.ConsGridPtYHi(units))};
}

void ConstructionGridSegments(const GridTickRows& ticks, const std::array<Vec3<double>, 4>& axisEnds,
                              const std::function<void(const Vec3<double>&, const Vec3<double>&)>& segment)
{
    if (ticks.empty())
    {
        return;
    }
    for (const auto& row : ticks)
    {
        for (const GridTick& t : row)
        {
            segment(t[1], t[2]);
            segment(t[3], t[4]);
        }
    }
    // Opposite ends sit two apart in the array, so 1 pairs with 3 and 0 with 2.
    segment(axisEnds[1], axisEnds[3]);
    segment(axisEnds[0], axisEnds[2]);
}

double ConstructionGridElevation(const GridTickRows& ticks)
{
    // An empty first row gives 0 even when later rows hold nodes.
    return ticks.empty() || ticks.front().empty() ? 0.0 : ticks.front().front()[0].z;
}

} // namespace Groundel::View3D
