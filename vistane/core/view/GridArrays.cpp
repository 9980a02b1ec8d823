/*
 * Turns a grid of nodes into flat float arrays, either the sides of its cells or the contour
 * pieces of its values. Both ways cut the rows of cells into parts of kGridRowsPerPart for
 * ForEachPart and poll a shared cancel flag on the way. Outlines have a fixed size per row, so a
 * part writes straight to its own place in one array. Contours give an unknown number of vertices,
 * so a part fills vectors of its own, which are joined in part order afterwards. Either way the
 * order of the output does not depend on the number of threads.
 */
#include "vistane/core/view/GridArrays.h"

#include "vistane/core/view/ParallelParts.h"

#include "tvdata/geometry/Contour.h"

#include <algorithm>

namespace Vistane
{
void PutVertex(std::vector<float>& out, const Vec3<double>& p)
{
    out.push_back(static_cast<float>(p.x));
    out.push_back(static_cast<float>(p.y));
    out.push_back(static_cast<float>(p.z));
}

std::vector<float> CellOutlineSegments(const std::vector<Vec3<double>>& nodes, SGridShape shape,
                                       unsigned threads, const std::atomic<bool>* cancel)
{
    // Relaxed order is enough, as the flag only asks for a stop and no other data is read on the
    // strength of it.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const int a = shape.a, c = shape.c;
    std::vector<float> out;
    // Fewer than two nodes along a side make no cell, and a node array shorter than the shape
    // would be read past its end below.
    if (a < 2 || c < 2 || nodes.size() < static_cast<std::size_t>(a) * static_cast<std::size_t>(c))
        return out;
    const std::size_t perRow = static_cast<std::size_t>(c - 1) * 8 * 3;
    const auto node = [&](int j, int m) { return nodes[static_cast<std::size_t>(j) * c + m]; };
    // Rounds up, so that a short last part is not lost: a = 100 has 99 rows of cells, (99 + 15) /
    // 16 = 7 parts, and the last one holds rows 96 to 98.
    const int parts = (a - 1 + kGridRowsPerPart - 1) / kGridRowsPerPart;
    // The array grows a wave of parts at a time: a cancel is seen between waves, not only after
    // the whole array has been cleared in one go.
    constexpr int kPartsPerWave = 64;
    for (int wave = 0; wave < parts && !cancelled(); wave += kPartsPerWave)
    {
        const int waveEnd = std::min(parts, wave + kPartsPerWave);
        // The size changes only between calls of ForEachPart, because growing may move the storage
        // that the parts write to through raw pointers. The last part may be short, hence the
        // limit at a - 1 rows.
        out.resize(perRow * static_cast<std::size_t>(std::min(a - 1, waveEnd * kGridRowsPerPart)));
        ForEachPart(waveEnd - wave, threads,
                    [&](int index)
                    {
                        const int part = wave + index;
                        const int end = std::min(a - 1, (part + 1) * kGridRowsPerPart);
                        for (int j = part * kGridRowsPerPart; j < end; ++j)
                        {
                            // The start follows from the row number alone, so rows can be written
                            // in any order without locks. It holds only while each cell writes
                            // exactly 24 floats, the count in perRow.
                            float* o = out.data() + perRow * static_cast<std::size_t>(j);
                            for (int m = 0; m + 1 < c; ++m)
                            {
                                const Vec3<double> loop[4] = {node(j, m), node(j + 1, m), node(j + 1, m + 1),
                                                              node(j, m + 1)};
                                for (int s = 0; s < 4; ++s)
                                    for (const Vec3<double>& p : {loop[s], loop[(s + 1) % 4]})
                                    {
                                        *o++ = static_cast<float>(p.x);
                                        *o++ = static_cast<float>(p.y);
                                        *o++ = static_cast<float>(p.z);
                                    }
                            }
                        }
                    });
    }
    // A cancel leaves the later waves out, so what was made is dropped rather than returned as a
    // smaller grid.
    if (cancelled())
        return {};
    return out;
}

bool ContourArrays(const SGridContourInput& in, std::vector<SLevelArrays>& out, unsigned threads,
                   const std::atomic<bool>* cancel, const std::function<void(int)>& progress)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const int a = in.shape.a, c = in.shape.c;
    out.clear();
    // One entry per level, in the order of in.levels and even if it stays empty, so that out[l]
    // and the l-th vector of each part belong together.
    for (double level : in.levels)
        out.push_back({level, {}});
    const std::size_t count = static_cast<std::size_t>(std::max(a, 0)) * static_cast<std::size_t>(std::max(c, 0));
    // A grid without cells, or with arrays too short for its shape, is no failure: the result is
    // true with empty levels unless a cancel was asked for.
    if (a < 2 || c < 2 || in.nodes.size() < count || in.values.size() < count || in.valid.size() < count)
        return !cancelled();
    const auto node = [&](int j, int m) { return static_cast<std::size_t>(j) * c + m; };
    const auto scaled = [&](const Vec3<double>& p)
    { return Vec3<double>(p.x * in.scale[0], p.y * in.scale[1], p.z * in.scale[2]); };
    const int parts = (a - 1 + kGridRowsPerPart - 1) / kGridRowsPerPart;
    // Per part, per level.
    std::vector<std::vector<std::vector<float>>> partial(static_cast<std::size_t>(parts),
                                                         std::vector<std::vector<float>>(in.levels.size()));
    CPartProgress told(parts, progress);
    ForEachPart(parts, threads,
                [&](int part)
                {
                    if (cancelled())
                        return;
                    auto& mine = partial[static_cast<std::size_t>(part)];
                    std::vector<Tarvex::Data::ContourPolygon> pieces;
                    const int end = std::min(a - 1, (part + 1) * kGridRowsPerPart);
                    for (int j = part * kGridRowsPerPart; j < end; ++j)
                        for (int m = 0; m + 1 < c; ++m)
                        {
                            // The corners go round the cell, so neighbours in the array share a
                            // side. The fans below and the order of corners and v passed on depend
                            // on it.
                            const std::size_t k[4] = {node(j, m), node(j, m + 1), node(j + 1, m + 1), node(j + 1, m)};
                            if (!in.valid[k[0]] || !in.valid[k[3]] || !in.valid[k[2]] || !in.valid[k[1]])
                                continue;
                            const Vec3<double> corners[4] = {in.nodes[k[0]], in.nodes[k[1]], in.nodes[k[2]],
                                                             in.nodes[k[3]]};
                            const double v[4] = {in.values[k[0]], in.values[k[1]], in.values[k[2]], in.values[k[3]]};
                            for (std::size_t l = 0; l < in.levels.size(); ++l)
                            {
                                const double level = in.levels[l];
                                std::vector<float>& o = mine[l];
                                // A cell of zeros belongs to the one band that starts at or below
                                // zero and reaches above it: with an interval of 10 that is level
                                // 0, while level 10 goes on to the general routine. Filled, it
                                // becomes triangles (0, 1, 2) and (0, 2, 3); as lines it gives
                                // nothing, since a flat cell has no contour to trace.
                                if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && 0 <= level &&
                                    level < in.interval)
                                {
                                    if (in.fill)
                                        for (int t = 1; t + 1 < 4; ++t)
                                        {
                                            PutVertex(o, scaled(corners[0]));
                                            PutVertex(o, scaled(corners[t]));
                                            PutVertex(o, scaled(corners[t + 1]));
                                        }
                                    continue;
                                }
                                // The vector is reused to save allocations, so it must be emptied
                                // before each level or earlier pieces could be drawn again.
                                pieces.clear();
                                Tarvex::Data::GeoContour3DPlanarRectangle(pieces, corners, v, level, in.interval,
                                                                          in.fill);
                                for (const auto& piece : pieces)
                                {
                                    if (in.fill)
                                    {
                                        // A fan round the first point: five points give three
                                        // triangles. Writing t + 1 < size, not t < size - 1, keeps
                                        // an empty piece from wrapping the unsigned size.
                                        for (std::size_t t = 1; t + 1 < piece.size(); ++t)
                                        {
                                            PutVertex(o, scaled(piece[0]));
                                            PutVertex(o, scaled(piece[t]));
                                            PutVertex(o, scaled(piece[t + 1]));
                                        }
                                    }
                                    else if (piece.size() == 2)
                                    {
                                        PutVertex(o, scaled(piece[0]));
                                        PutVertex(o, scaled(piece[1]));
                                    }
                                }
                            }
                        }
                    told.PartDone();
                });
    if (cancelled())
        return false;
    // Joins level by level in part order. The total is reserved first to avoid regrowing, and each
    // part's vector is released once copied, so that not everything is held twice. A cancel here
    // returns false with `out` half filled, so the caller must not use it then.
    for (std::size_t l = 0; l < out.size(); ++l)
    {
        std::size_t total = 0;
        for (const auto& p : partial)
            total += p[l].size();
        out[l].vertices.reserve(total);
        for (auto& p : partial)
        {
            if (cancelled())
                return false;
            out[l].vertices.insert(out[l].vertices.end(), p[l].begin(), p[l].end());
            std::vector<float>().swap(p[l]);
        }
    }
    return true;
}

} // namespace Vistane
