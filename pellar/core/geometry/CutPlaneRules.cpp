/*
 * Works out the default cut line, the base grid, the post transforms and the cut plane's
 * triangles. InitialCut and GridPlan stay in data coordinates, while PostTransform and
 * CutPlaneVertices apply the centring and scaling of SViewMap. The functions share no state, so
 * callers pass in everything they need.
 */
#include "pellar/core/geometry/CutPlaneRules.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Pellar::CutPlane
{

glm::vec3 SViewMap::ToView(double x, double y, double z) const
{
    return {(static_cast<float>(x) - centre.x) * scale.x, (static_cast<float>(y) - centre.y) * scale.y,
            (static_cast<float>(z) - centre.z) * scale.z};
}

void InitialCut(const SExtent& e, double& startX, double& startY, double& endX, double& endY)
{
    const double midX = e.minX + (e.maxX - e.minX) / 2;
    const double midY = e.minY + (e.maxY - e.minY) / 2;
    // The comparison is strict, so a square extent takes the other branch. A 10 by 40 extent from
    // the origin gives (0, 20) to (10, 20).
    if (e.maxY - e.minY > e.maxX - e.minX)
    {
        startX = e.minX;
        startY = midY;
        endX = e.maxX;
        endY = midY;
    }
    else
    {
        startX = midX;
        startY = e.minY;
        endX = midX;
        endY = e.maxY;
    }
}

SGridPlan GridPlan(double halfExtent)
{
    double n = std::ceil(std::max(0.0, 2.0 * halfExtent) / 100.0) * 100.0;
    if (!std::isfinite(n))
    {
        n = 0.0;
    }
    double unit = 1.0;
    // A half extent of 12,500 gives n = 25,000; 2,500 lines are too many, so unit becomes 10 and
    // size 2,500.
    while (n / (10.0 * unit) > kMaxGridLines)
    {
        unit *= 10.0;
    }
    SGridPlan plan;
    plan.size = static_cast<unsigned>(std::ceil(n / unit));
    plan.unit = static_cast<float>(unit);
    return plan;
}

glm::mat4 PostTransform(const SViewMap& map, const SExtent& e, float halfExtent, double x, double y)
{
    const glm::vec3 p((static_cast<float>(x) - map.centre.x) * map.scale.x,
                      (static_cast<float>(y) - map.centre.y) * map.scale.y, 0.0f);
    const float r = halfExtent / 15.0f * map.scale.z;
    const float h = std::max(halfExtent / 5.0f, static_cast<float>(2.0 * (e.maxZ - e.minZ))) * map.scale.z;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    // Scaling only these columns leaves the translation in m[3] as it is.
    m[0] *= r;
    m[1] *= r;
    m[2] *= h;
    return m;
}

std::vector<glm::vec3> CutPlaneVertices(const SViewMap& map, const SExtent& e, double startX, double startY,
                                        double endX, double endY)
{
    const glm::vec3 sT = map.ToView(startX, startY, e.maxZ);
    const glm::vec3 sB = map.ToView(startX, startY, e.minZ);
    const glm::vec3 eT = map.ToView(endX, endY, e.maxZ);
    const glm::vec3 eB = map.ToView(endX, endY, e.minZ);
    // The second pair swaps two corners of each triangle, which reverses its winding.
    return {sT, eT, sB, sB, eT, eB, eT, sT, sB, eT, sB, eB};
}

} // namespace Pellar::CutPlane
