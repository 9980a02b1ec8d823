/*
 * Turns the construction grid's axes and tick marks into global points for line drawing, two
 * points to a segment. The axis ends computed first are passed on to the segment builder, which
 * relies on their order.
 */
#include "groundel/view3d/core/ConstructionGrid3D.h"

#include "tvdata/geometry/Axis.h"
#include "vistane/core/grids/Grids.h"

namespace Groundel::View3D
{

// The order is X low, Y low, X high, Y high.
std::array<Vec3<double>, 4> ConstructionGridAxisEnds(const Tarvex::CGrids& grids, const Tarvex::Data::CUnit& units)
{
    const Tarvex::Data::CAxisTrans transform(grids.ConsGridAxis());
    const auto global = [&](int i, int j)
    {
        const Vec3<float> c = grids.ConsGridCoor(i, j, units);
        return transform.User2Global({c.x, c.y, c.z});
    };
    return {global(grids.ConsGridPtXLo(units), 0), global(0, grids.ConsGridPtYLo(units)),
            global(grids.ConsGridPtXHi(units), 0), global(0, grids.ConsGridPtYHi(units))};
}

std::vector<Vec3<double>> ConstructionGridSegments(const GridTickRows& ticks,
                                                   const std::array<Vec3<double>, 4>& axisEnds)
{
    std::vector<Vec3<double>> out;
    if (ticks.empty())
    {
        return out;
    }
    std::size_t marks = 0;
    for (const auto& row : ticks)
    {
        marks += row.size();
    }
    // Each tick gives two segments and the axes two more: 6 ticks reserve 28 points.
    out.reserve(marks * 4 + 4);
    for (const auto& row : ticks)
    {
        for (const GridTick& t : row)
        {
            out.insert(out.end(), {t[1], t[2], t[3], t[4]});
        }
    }
    // Y axis first, then X, each from low to high.
    out.insert(out.end(), {axisEnds[1], axisEnds[3], axisEnds[0], axisEnds[2]});
    return out;
}

double ConstructionGridElevation(const GridTickRows& ticks)
{
    return ticks.empty() || ticks.front().empty() ? 0.0 : ticks.front().front()[0].z;
}

} // namespace Groundel::View3D
