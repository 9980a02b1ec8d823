#pragma once

// The drawing of a displacement grid as vertex arrays, for a display list to take in one call
// per colour instead of a begin/end pair per cell: a grid of a million points otherwise keeps
// the window busy for seconds each time the lists are recorded. The arrays hold the same
// segments and polygons (polygons as fans of triangles) in the order the cells gave them,
// already multiplied by the axis scale factors, in single precision as OpenGL keeps them.

#include "tvdata/geometry/Vec.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vistane
{

// Rows of cells a thread takes at a time.
constexpr int kGridRowsPerPart = 16;
// Appends p in single precision, xyz.
void PutVertex(std::vector<float>& out, const Vec3<double>& p);

// Node (j, m) of an a x c grid is nodes[j * c + m].
struct SGridShape
{
    int a = 0;
    int c = 0;
};

// The four sides of every cell, as the loop P(j, m), P(j + 1, m), P(j + 1, m + 1), P(j, m + 1)
// drew them: eight vertices (four segments) per cell, xyz each. `nodes` are scaled already.
// Nothing when `cancel` is set before the end.
std::vector<float> CellOutlineSegments(const std::vector<Vec3<double>>& nodes, SGridShape shape,
                                       unsigned threads = 0, const std::atomic<bool>* cancel = nullptr);

struct SGridContourInput
{
    SGridShape shape;
    std::vector<Vec3<double>> nodes; // as stored (not scaled)
    std::vector<double> values;      // the shown value per node
    std::vector<char> valid;         // whether a node may be drawn (outside excavations)
    std::vector<double> levels;
    double interval = 0.0;
    bool fill = false;
    double scale[3] = {1.0, 1.0, 1.0};
};

// What the contours of one level give over the whole grid: triangles (filled) or segments
// (lines), xyz each, scaled.
struct SLevelArrays
{
    double level = 0.0;
    std::vector<float> vertices;
};

// Contours of every cell whose four nodes are valid, level by level; a cell whose values are
// all zero is filled whole in the band from zero. Nothing when `cancel` is set before the end.
// `progress` hears the share of rows done, 0 to 100, now and then.
bool ContourArrays(const SGridContourInput& input, std::vector<SLevelArrays>& out, unsigned threads = 0,
                   const std::atomic<bool>* cancel = nullptr, const std::function<void(int)>& progress = {});

} // namespace Vistane
