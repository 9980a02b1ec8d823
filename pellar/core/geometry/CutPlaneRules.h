#pragma once

// The arithmetic of the import-geometry dialog, apart from its window: where the first cut
// goes, how big the base grid is, where the posts stand and the cut plane's triangles.

#include <glm/glm.hpp>

#include <vector>

namespace Pellar::CutPlane
{

struct SExtent
{
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
};

// Data to view coordinates: (p - centre) * scale per axis.
struct SViewMap
{
    glm::vec3 centre{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 ToView(double x, double y, double z) const;
};

// The first cut line, across the longer plan side at its middle.
void InitialCut(const SExtent& e, double& startX, double& startY, double& endX, double& endY);

// The base grid: CreateGridMesh(size, 100, 10) scaled by `unit` in plan. The size is the
// smallest multiple of 100 not below twice the half extent; the unit grows by tens so that no
// axis has more than 2,000 lines.
struct SGridPlan
{
    unsigned size = 0;
    float unit = 1.0f;
    double Size() const { return static_cast<double>(size) * unit; }
};
SGridPlan GridPlan(double halfExtent);
inline constexpr double kMaxGridLines = 2000.0;

// The transform of a unit cylinder that makes it the post at data (x, y).
glm::mat4 PostTransform(const SViewMap& map, const SExtent& e, float halfExtent, double x, double y);

// Twelve view points, four triangles: the vertical rectangle from start to end between the
// extent's levels, facing both ways.
std::vector<glm::vec3> CutPlaneVertices(const SViewMap& map, const SExtent& e, double startX, double startY,
                                        double endX, double endY);

// A tolerance the dialog accepts.
inline constexpr double kMinTolerance = 0.1;
inline constexpr double kMaxTolerance = 10.0;

} // namespace Pellar::CutPlane
