// A displacement grid as vertex arrays: the same segments and polygons, cell by cell, as the
// begin/end pairs drew them, whatever the number of threads.

#include "vistane/core/view/GridArrays.h"

#include "tvdata/geometry/Contour.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vistane;

namespace
{

// A sloping, rippled grid of a x c nodes with a hole of invalid nodes and a patch of zeros.
SGridContourInput Ripple(int a, int c, bool fill)
{
    // Nodes are stored row by row, node (j, m) at j * c + m. The tests need each special region:
    // the 4 x 4 zero nodes make 3 x 3 cells with all corners zero, and the invalid disc around
    // (30, 20) lies inside the grid, so cells are skipped in mid-row.
    SGridContourInput in;
    in.shape = {a, c};
    for (int j = 0; j < a; ++j)
        for (int m = 0; m < c; ++m)
        {
            const double x = 3.0 * m, y = 2.0 * j;
            in.nodes.emplace_back(x, y, 0.1 * j);
            const bool zero = j < 4 && m < 4;
            in.values.push_back(zero ? 0.0 : std::sin(x / 9.0) * std::cos(y / 7.0) * 10.0);
            in.valid.push_back(std::hypot(x - 30.0, y - 20.0) > 6.0);
        }
    // Steps of 2.5 are exact in binary, so the loop reaches 10 and gives nine levels.
    for (double level = -10.0; level <= 10.0; level += 2.5)
        in.levels.push_back(level);
    in.interval = 2.5;
    in.fill = fill;
    in.scale[0] = in.scale[1] = in.scale[2] = 0.01;
    return in;
}

// What the cell loop drew, grouped by level in cell order.
std::vector<std::vector<float>> CellByCell(const SGridContourInput& in)
{
    // One list per level, filled in cell order. The comparison is element by element, so the order
    // of the vertices matters as much as their values.
    std::vector<std::vector<float>> out(in.levels.size());
    // Scales in double and narrows afterwards; the floats are compared exactly, so rounding in
    // another order could fail the test.
    const auto put = [&](std::vector<float>& o, const Vec3<double>& p)
    {
        o.push_back(static_cast<float>(p.x * in.scale[0]));
        o.push_back(static_cast<float>(p.y * in.scale[1]));
        o.push_back(static_cast<float>(p.z * in.scale[2]));
    };
    const int c = in.shape.c;
    for (int j = 0; j + 1 < in.shape.a; ++j)
        for (int m = 0; m + 1 < c; ++m)
        {
            // The corners go round the cell, not row by row: with c = 25 the first cell is 0, 1,
            // 26, 25. The triangle fans below rely on this order.
            const int k[4] = {j * c + m, j * c + m + 1, (j + 1) * c + m + 1, (j + 1) * c + m};
            // One invalid corner drops the whole cell.
            if (!in.valid[k[0]] || !in.valid[k[1]] || !in.valid[k[2]] || !in.valid[k[3]])
                continue;
            const Vec3<double> corners[4] = {in.nodes[k[0]], in.nodes[k[1]], in.nodes[k[2]], in.nodes[k[3]]};
            const double v[4] = {in.values[k[0]], in.values[k[1]], in.values[k[2]], in.values[k[3]]};
            for (std::size_t l = 0; l < in.levels.size(); ++l)
            {
                // A cell that is zero at all corners belongs to the one band that holds zero, here
                // level 0, since 0 <= 0 < 2.5. It is filled whole as two triangles and gives no
                // lines.
                if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && 0 <= in.levels[l] &&
                    in.levels[l] < in.interval)
                {
                    if (in.fill)
                        for (int t : {1, 2})
                            put(out[l], corners[0]), put(out[l], corners[t]), put(out[l], corners[t + 1]);
                    continue;
                }
                std::vector<Tarvex::Data::ContourPolygon> pieces;
                Tarvex::Data::GeoContour3DPlanarRectangle(pieces, corners, v, in.levels[l], in.interval, in.fill);
                for (const auto& piece : pieces)
                {
                    // A fan from the first point: a piece of five points gives three triangles,
                    // nine vertices.
                    if (in.fill)
                        for (std::size_t t = 1; t + 1 < piece.size(); ++t)
                            put(out[l], piece[0]), put(out[l], piece[t]), put(out[l], piece[t + 1]);
                    else if (piece.size() == 2)
                        put(out[l], piece[0]), put(out[l], piece[1]);
                }
            }
        }
    return out;
}

} // namespace

TEST(GridArrays, CellOutlinesAreTheLoopsSidesInOrder)
{
    const std::vector<Vec3<double>> nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
    // Each cell has four sides of two ends with three coordinates, 24 floats. The side shared by
    // both cells appears twice, once for each.
    const std::vector<float> expected = {
        // cell (0, 0): P(0,0) P(1,0) P(1,1) P(0,1), each side once
        0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0,
        // cell (0, 1)
        1, 0, 0, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 0, 0, 2, 0, 0, 1, 0, 0};
    EXPECT_EQ(CellOutlineSegments(nodes, {2, 3}, 1), expected);
    EXPECT_TRUE(CellOutlineSegments(nodes, {1, 6}).empty()) << "one row has no cells";
    // A 3 x 3 shape needs nine nodes and only six are given, so the size is checked before any
    // node is read.
    EXPECT_TRUE(CellOutlineSegments(nodes, {3, 3}).empty()) << "fewer nodes than the shape";

    // Many rows, split between threads: the same as one thread.
    std::vector<Vec3<double>> big;
    for (int j = 0; j < 70; ++j)
        for (int m = 0; m < 9; ++m)
            big.emplace_back(m, j, 0.5 * m);
    EXPECT_EQ(CellOutlineSegments(big, {70, 9}, 4), CellOutlineSegments(big, {70, 9}, 1));
    // 69 x 8 cells, each with 8 vertices of 3 floats, make 13,248 floats; this also rules out two
    // equal but empty results.
    EXPECT_EQ(CellOutlineSegments(big, {70, 9}, 4).size(), 69u * 8u * 8u * 3u);
}

TEST(GridArrays, ContoursAreTheCellsPiecesByLevel)
{
    for (bool fill : {false, true})
    {
        SCOPED_TRACE(fill ? "filled" : "lines");
        const SGridContourInput in = Ripple(60, 25, fill);
        const auto expected = CellByCell(in);
        // Both thread counts are held against the same single-threaded reference, so the split
        // must not alter the order within a level.
        for (unsigned threads : {1u, 3u})
        {
            std::vector<SLevelArrays> out;
            ASSERT_TRUE(ContourArrays(in, out, threads));
            ASSERT_EQ(out.size(), in.levels.size());
            std::size_t total = 0;
            for (std::size_t l = 0; l < out.size(); ++l)
            {
                EXPECT_EQ(out[l].level, in.levels[l]);
                EXPECT_EQ(out[l].vertices, expected[l]) << "level " << in.levels[l];
                total += out[l].vertices.size();
            }
            // Without this, two empty results would agree and the test would prove nothing.
            EXPECT_GT(total, 1000u);
        }
    }
    // The flag is already set before the call, so the result does not depend on timing.
    std::atomic<bool> cancel{true};
    std::vector<SLevelArrays> out;
    EXPECT_FALSE(ContourArrays(Ripple(20, 20, true), out, 2, &cancel));
}
