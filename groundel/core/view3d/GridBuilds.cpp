/*
 * Supplies a grid build with a point filter that owns its data, and with the texts for its
 * progress or failure.
 */
#include "groundel/core/view3d/GridBuilds.h"

#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Groundel::View3D
{

std::function<bool(const Vec3<double>&)> OutsideExcavationsRule(const GroundelData& model, int stage)
{
    struct SExcavations
    {
        std::vector<CPolygonalExcavation> polygonal;
        std::vector<CCircularExcavation> circular;
    };
    // The returned function holds this through a shared pointer, so copying the function doesn't
    // copy the excavations, and they live as long as any copy of it.
    auto copy = std::make_shared<SExcavations>();
    for (int i = 1; i <= model.NumPolygonalExcavations(); ++i)
        if (model.IsPolygonalExcavationInStage(i, stage))
            copy->polygonal.push_back(model.GetPolygonalExcavation(i));
    for (int i = 1; i <= model.NumCircularExcavations(); ++i)
        if (model.IsCircularExcavationInStage(i, stage))
            copy->circular.push_back(model.GetCircularExcavation(i));
    // With no excavation in the stage every point passes, without a search per point.
    if (copy->polygonal.empty() && copy->circular.empty())
        return [](const Vec3<double>&) { return true; };
    return [copy](const Vec3<double>& p)
    {
        const auto inside = [&p](const auto& e) { return e.IsPointInExcavation(p); };
        return std::none_of(copy->polygonal.begin(), copy->polygonal.end(), inside) &&
               std::none_of(copy->circular.begin(), copy->circular.end(), inside);
    };
}

std::string GridBuildStatus(int grid, int built, int uploaded)
{
    // Integer arithmetic drops fractions: built 55 shows 49 before uploading starts, uploaded 0
    // shows 90 and uploaded 55 shows 95. Clamping keeps the result within 0 to 100.
    const int percent =
        uploaded < 0 ? std::clamp(built, 0, 100) * 9 / 10 : 90 + std::clamp(uploaded, 0, 100) / 10;
    return fmt::sprintf("Building 3D grid %i: %i%%", grid, percent);
}

std::string GridFailureStatus(int grid, const std::string& reason)
{
    return fmt::sprintf("3D grid %i could not be drawn: %s", grid, reason);
}

} // namespace Groundel::View3D
