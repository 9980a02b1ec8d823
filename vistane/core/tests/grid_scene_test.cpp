// A grid's arrays made from a copy, as a worker makes them: the same outlines, contours and
// deflected mesh the view drew from the model, whatever changes in the model afterwards; and
// the rule that keeps a build only while the view still shows what it was made from.

#include "vistane/core/view/GridScene.h"

#include "vistane/core/view/DisplacementRules.h"
#include "vistane/core/view/ViewMath.h"

#include "tvdata/model/DisplacementData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

using namespace Vistane;

namespace
{

// A grid along y from the origin at level z, extruded along x, with `displacement` at each
// node as its result at stage 1.
Tarvex::Data::CDisplacementGrid GridAlongY(double length, int intervals, double extrusion, int extrusionIntervals,
                                           double z,
                                           const std::function<Tarvex::Data::GeoDispResult(int, int, const Vec3<double>&)>& result)
{
    Tarvex::Data::CDisplacementGrid g;
    g.SetStart({0.0, 0.0, z});
    g.SetEnd({0.0, length, z});
    g.SetIntervalsAlongLine(intervals);
    g.SetIntervalsAlongExtrusion(extrusionIntervals);
    g.SetExtrusionDistance(extrusion);
    g.SetExtrusionDirection(0);
    g.ResizeResults(2);
    for (int i = 0; i < g.NumI(); ++i)
        for (int j = 0; j < g.NumJ(); ++j)
            g.SetResult(1, i, j, result(i, j, g.GetLocation(i, j)));
    return g;
}

// A 7 x 5 grid settling in a trough.
Tarvex::Data::CDisplacementGrid Trough()
{
    return GridAlongY(12.0, 6, 8.0, 4, 10.0,
                      [](int i, int j, const Vec3<double>& p)
                      {
                          Tarvex::Data::GeoDispResult r(p.x, p.y, p.z);
                          r.SetXdisplacement(0.001 * j);
                          r.SetYdisplacement(-0.002 * i);
                          r.SetZdisplacement(0.05 * std::exp(-(p.y - 6.0) * (p.y - 6.0) / 8.0));
                          return r;
                      });
}

SGridSceneKey Key(int grid, int stage)
{
    SGridSceneKey key;
    key.grid = grid;
    key.stage = stage;
    key.type = 5;
    key.undeflected = true;
    key.scale = {0.5, 0.5, 0.5};
    return key;
}

const SGridArray* Part(const SGridScene& scene, EGridPart part)
{
    for (const SGridArray& a : scene.arrays)
        if (a.part == part)
            return &a;
    return nullptr;
}

std::vector<float> Floats(std::initializer_list<Vec3<double>> points)
{
    std::vector<float> out;
    for (const auto& p : points)
        PutVertex(out, p);
    return out;
}

} // namespace

TEST(GridScene, ABuildIsKeptOnlyWhileTheViewWantsWhatItWasMadeFrom)
{
    const SGridSceneKey first = Key(1, 1);
    // Each a change that comes while the first build runs.
    SGridSceneKey stage = first, type = first, settings = first, model = first;
    stage.stage = 2;
    type.type = 1;
    settings.fill = true;
    model.dataChange = 1;
    for (const SGridSceneKey& changed : {stage, type, settings, model})
    {
        CGridSceneKeeper keeper;
        ASSERT_TRUE(keeper.Want(first));
        EXPECT_FALSE(keeper.Want(first)) << "one build per key";
        EXPECT_TRUE(keeper.Pending());
        EXPECT_TRUE(keeper.Want(changed)) << "the change needs a build of its own";
        EXPECT_FALSE(keeper.Offer(SGridScene{first, {}})) << "the first build came too late";
        EXPECT_EQ(keeper.Kept(first), nullptr);
        EXPECT_TRUE(keeper.Pending());
        EXPECT_TRUE(keeper.Offer(SGridScene{changed, {}}));
        ASSERT_NE(keeper.Kept(changed), nullptr);
        EXPECT_FALSE(keeper.Pending());
        EXPECT_FALSE(keeper.Want(changed)) << "kept arrays are drawn again, not made again";
    }

    // Grids are kept apart; a grid the view no longer draws takes no build, and a build that
    // ended without arrays may be asked for again.
    CGridSceneKeeper keeper;
    ASSERT_TRUE(keeper.Want(Key(1, 1)));
    ASSERT_TRUE(keeper.Want(Key(2, 1)));
    EXPECT_TRUE(keeper.Offer(SGridScene{Key(2, 1), {}}));
    EXPECT_TRUE(keeper.Pending()) << "grid 1 still waits";
    keeper.Unwant();
    EXPECT_FALSE(keeper.Pending());
    EXPECT_FALSE(keeper.Offer(SGridScene{Key(1, 1), {}})) << "grid 1 is not drawn any more";
    EXPECT_TRUE(keeper.Want(Key(1, 1))) << "drawn again: its build was dropped, so it is made again";
    keeper.Abandon(1);
    EXPECT_TRUE(keeper.Want(Key(1, 1)));

    // A failed build is not asked for again (it would fail on every paint), is not waited for,
    // and keeps its reason while the view wants that key; another key is made again.
    keeper.Fail(1, "not enough memory");
    EXPECT_FALSE(keeper.Want(Key(1, 1)));
    EXPECT_FALSE(keeper.Pending());
    ASSERT_NE(keeper.Failure(1), nullptr);
    EXPECT_EQ(*keeper.Failure(1), "not enough memory");
    EXPECT_EQ(keeper.Failure(2), nullptr);
    EXPECT_TRUE(keeper.Want(Key(1, 2))) << "another stage is made again";
    EXPECT_EQ(keeper.Failure(1), nullptr) << "the reason was the other key's";

    // A zoom asks for the grid at another size: the former size stands in until it comes; any
    // other change has nothing to stand in.
    CGridSceneKeeper zoomed;
    SGridSceneKey small = Key(1, 1), large = Key(1, 1), otherStage = Key(1, 2);
    small.screenCells = {256, 256};
    large.screenCells = {1024, 512};
    otherStage.screenCells = large.screenCells;
    ASSERT_TRUE(zoomed.Want(small));
    EXPECT_EQ(zoomed.Standing(small), nullptr) << "nothing made yet";
    ASSERT_TRUE(zoomed.Offer(SGridScene{small, {}}));
    ASSERT_TRUE(zoomed.Want(large));
    EXPECT_EQ(zoomed.Kept(large), nullptr);
    ASSERT_NE(zoomed.Standing(large), nullptr);
    EXPECT_EQ(zoomed.Standing(large)->key, small);
    EXPECT_EQ(zoomed.Standing(otherStage), nullptr);
    EXPECT_TRUE(zoomed.Offer(SGridScene{large, {}}));
    EXPECT_NE(zoomed.Kept(large), nullptr);
}

// A grid of the largest int of rows (read from a file; its analysis is refused) is copied and
// drawn as its outline, one cell through its four corners, with no array sized from its count.
TEST(GridScene, AGridOfMoreNodesThanAViewWalksIsItsOutline)
{
    Tarvex::Data::CDisplacementGrid grid = Trough();
    grid.SetIntervalsAlongLine(std::numeric_limits<int>::max());
    SGridSceneKey key = Key(1, 1);
    key.nodes = true;
    key.contoured = true;
    key.deflected = true;
    const SGridSceneInput in = GridSceneInput(grid, key);
    EXPECT_EQ(in.shape.a, 2);
    EXPECT_EQ(in.shape.c, 2);
    ASSERT_EQ(in.nodes.size(), 4u);
    EXPECT_EQ(in.nodes[0], grid.GetLocation(0, 0));
    EXPECT_EQ(in.nodes[3], grid.GetLocation(grid.NumI() - 1, grid.NumJ() - 1));
    EXPECT_TRUE(in.values.empty());
    EXPECT_TRUE(in.moved.empty());

    const std::optional<SGridScene> scene = BuildGridScene(in, 1);
    ASSERT_TRUE(scene.has_value());
    const SGridArray* outline = Part(*scene, EGridPart::Outline);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Vertices(), 8u) << "the four sides of the one cell";
}

TEST(GridScene, ASideIsDrawnInAsManyCellsAsItSpansPixels)
{
    struct SCase
    {
        double pixels;
        int cells;
    };
    for (const SCase& c : {SCase{-1.0, 0}, SCase{std::nan(""), 0}, SCase{2e9, 0}, SCase{0.0, 64}, SCase{64.0, 64},
                           SCase{64.5, 128}, SCase{500.0, 512}, SCase{1024.0, 1024}, SCase{1500.0, 2048}})
        EXPECT_EQ(ScreenCells(c.pixels), c.cells) << c.pixels;
}

namespace
{
// A 800 x 400 cell grid over 400 x 200 m whose value waves across it.
Tarvex::Data::CDisplacementGrid Waves()
{
    return GridAlongY(200.0, 400, 400.0, 800, 0.0,
                      [](int, int, const Vec3<double>& p)
                      {
                          Tarvex::Data::GeoDispResult r(p.x, p.y, p.z);
                          r.SetZdisplacement(0.05 * std::sin(p.x / 37.0) * std::cos(p.y / 23.0));
                          return r;
                      });
}

// The bands as a picture of w x h pixels over the plan extent: each pixel the level of the band
// whose triangles cover its centre, -1 where none does.
std::vector<double> BandPicture(const SGridScene& scene, double width, double height, int w, int h)
{
    std::vector<double> picture(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1.0);
    for (const SGridArray& band : scene.arrays)
    {
        if (band.part != EGridPart::Contours)
            continue;
        for (std::size_t t = 0; t + 8 < band.xyz.size(); t += 9)
        {
            double x[3], y[3];
            for (int v = 0; v < 3; ++v)
            {
                x[v] = band.xyz[t + 3 * v] / width * w;
                y[v] = band.xyz[t + 3 * v + 1] / height * h;
            }
            const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            if (area == 0.0)
                continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
            for (int py = y0; py <= y1; ++py)
                for (int px = x0; px <= x1; ++px)
                {
                    const double cx = px + 0.5, cy = py + 0.5;
                    const double a = ((x[1] - cx) * (y[2] - cy) - (x[2] - cx) * (y[1] - cy)) / area;
                    const double b = ((x[2] - cx) * (y[0] - cy) - (x[0] - cx) * (y[2] - cy)) / area;
                    if (a >= 0 && b >= 0 && a + b <= 1)
                        picture[static_cast<std::size_t>(py) * w + px] = band.level;
                }
        }
    }
    return picture;
}
} // namespace

// A grid of cells smaller than a pixel is made as the screen shows it: its 800 x 400 cells on
// 128 x 64 pixels are drawn as 128 x 64 cells, whose outline spans the same corners and whose
// bands make the same picture at that size (but for pixels on a band's edge).
TEST(GridScene, AGridOfCellsSmallerThanAPixelIsDrawnAtScreenResolution)
{
    const Tarvex::Data::CDisplacementGrid grid = Waves();
    SGridSceneKey key = Key(1, 1);
    key.scale = {1.0, 1.0, 1.0};
    key.contoured = true;
    key.fill = true;
    key.lo = -0.05, key.hi = 0.05, key.interval = 0.01;
    SGridSceneInput full = GridSceneInput(grid, key);
    for (double level = -0.05; level < 0.0501; level += 0.01)
        full.levels.push_back(level);
    full.interval = 0.01;
    EXPECT_FALSE(AtScreenResolution(full)) << "every cell is drawn where no span is known";

    SGridSceneInput screen = full;
    screen.key.screenCells = {ScreenCells(50.0), ScreenCells(120.0)}; // 64 rows, 128 columns
    const std::optional<SGridSceneInput> sampled = AtScreenResolution(screen);
    ASSERT_TRUE(sampled);
    EXPECT_EQ(sampled->shape.a, 65);
    EXPECT_EQ(sampled->shape.c, 129);
    ASSERT_EQ(sampled->nodes.size(), 65u * 129u);
    ASSERT_EQ(sampled->values.size(), 65u * 129u);
    EXPECT_EQ(sampled->nodes.front(), grid.GetLocation(0, 0));
    EXPECT_EQ(sampled->nodes.back(), grid.GetLocation(grid.NumI() - 1, grid.NumJ() - 1));
    // Row 32 of 64 is row 200 of 400; column 64 of 128 is column 400 of 800: nodes of the grid.
    const std::size_t middle = 32u * 129u + 64u;
    EXPECT_NEAR(sampled->nodes[middle].x, grid.GetLocation(200, 400).x, 1e-9);
    EXPECT_NEAR(sampled->nodes[middle].y, grid.GetLocation(200, 400).y, 1e-9);
    EXPECT_NEAR(sampled->values[middle], full.values[200u * 801u + 400u], 1e-12);

    const std::optional<SGridScene> fine = BuildGridScene(full, 2);
    const std::optional<SGridScene> coarse = BuildGridScene(screen, 2);
    ASSERT_TRUE(fine && coarse);
    EXPECT_EQ(coarse->key, screen.key);
    const SGridArray* fineOutline = Part(*fine, EGridPart::Outline);
    const SGridArray* coarseOutline = Part(*coarse, EGridPart::Outline);
    ASSERT_TRUE(fineOutline && coarseOutline);
    EXPECT_EQ(coarseOutline->Vertices(), 8u * 64u * 128u) << "the four sides of each cell drawn";
    const auto box = [](const SGridArray& a)
    {
        std::array<float, 4> b{1e30f, 1e30f, -1e30f, -1e30f};
        for (std::size_t k = 0; k + 2 < a.xyz.size(); k += 3)
            b = {std::min(b[0], a.xyz[k]), std::min(b[1], a.xyz[k + 1]), std::max(b[2], a.xyz[k]),
                 std::max(b[3], a.xyz[k + 1])};
        return b;
    };
    EXPECT_EQ(box(*coarseOutline), box(*fineOutline));

    std::size_t fineVertices = 0, coarseVertices = 0;
    for (const SGridArray& a : fine->arrays)
        fineVertices += a.part == EGridPart::Contours ? a.Vertices() : 0;
    for (const SGridArray& a : coarse->arrays)
        coarseVertices += a.part == EGridPart::Contours ? a.Vertices() : 0;
    EXPECT_LT(coarseVertices * 20, fineVertices) << "a fraction of the triangles";
    const std::vector<double> finePicture = BandPicture(*fine, 400.0, 200.0, 128, 64);
    const std::vector<double> coarsePicture = BandPicture(*coarse, 400.0, 200.0, 128, 64);
    std::size_t differ = 0;
    for (std::size_t k = 0; k < finePicture.size(); ++k)
    {
        ASSERT_GE(finePicture[k], -0.06) << "every pixel is in a band";
        differ += std::fabs(finePicture[k] - coarsePicture[k]) > 1e-9 ? 1 : 0;
    }
    EXPECT_LT(differ, finePicture.size() / 50) << "only pixels on a band's edge may differ";

    // Node marks and the deflected mesh show every node where it is.
    for (bool SGridSceneKey::*flag : {&SGridSceneKey::nodes, &SGridSceneKey::deflected})
    {
        SGridSceneInput each = screen;
        each.key.*flag = true;
        EXPECT_FALSE(AtScreenResolution(each));
    }
}

TEST(GridScene, TheCopyAloneGivesWhatTheModelGave)
{
    const Tarvex::Data::CDisplacementGrid grid = Trough();
    SGridSceneKey key = Key(1, 1);
    key.nodes = true;
    key.contoured = true;
    key.lo = 0.0, key.hi = 0.06, key.interval = 0.01;
    SGridSceneInput in = GridSceneInput(grid, key);
    for (double level = 0.0; level < 0.06; level += 0.01)
        in.levels.push_back(level);
    in.interval = 0.01;
    // Cells near x = 4 may not be drawn, as an excavation there would say.
    in.drawable = [](const Vec3<double>& p) { return std::abs(p.x - 4.0) > 1.0 || p.y < 5.0; };
    EXPECT_TRUE(in.nodes.empty()) << "the window's thread copies the geometry, not every node";

    // The model changes after the copy: the build does not see it.
    Tarvex::Data::CDisplacementGrid edited = grid;
    edited.SetExtrusionDistance(80.0);
    edited.DeleteResults();

    const std::optional<SGridScene> scene = BuildGridScene(in, 2);
    ASSERT_TRUE(scene.has_value());
    EXPECT_EQ(scene->key, key);

    // The outline and the node marks: the scaled nodes, as the loops drew them.
    std::vector<Vec3<double>> scaled;
    SGridContourInput contour;
    contour.shape = {grid.NumI(), grid.NumJ()};
    for (const Vec3<double>& p : GridNodes(grid))
    {
        scaled.push_back({p.x * 0.5, p.y * 0.5, p.z * 0.5});
        contour.nodes.push_back(p);
        contour.valid.push_back(in.drawable(p));
    }
    ASSERT_NE(Part(*scene, EGridPart::Outline), nullptr);
    EXPECT_EQ(Part(*scene, EGridPart::Outline)->xyz, CellOutlineSegments(scaled, contour.shape, 1));
    ASSERT_NE(Part(*scene, EGridPart::Nodes), nullptr);
    EXPECT_EQ(Part(*scene, EGridPart::Nodes)->xyz.size(), scaled.size() * 3);
    EXPECT_EQ(Part(*scene, EGridPart::Nodes)->primitive, 1);

    // The contours: those of the values the results show, cell by cell, skipping the cells
    // that may not be drawn.
    grid.ForEachResult(1, [&](const Tarvex::Data::GeoDispResult& r)
                       { contour.values.push_back(DisplayedResult(r, 5, 0.0).value); });
    contour.levels = in.levels;
    contour.interval = 0.01;
    contour.scale[0] = contour.scale[1] = contour.scale[2] = 0.5;
    std::vector<SLevelArrays> expected;
    ASSERT_TRUE(ContourArrays(contour, expected, 1));
    std::vector<SLevelArrays> everywhere;
    contour.valid.assign(contour.valid.size(), 1);
    ASSERT_TRUE(ContourArrays(contour, everywhere, 1));
    std::size_t band = 0, drawn = 0, all = 0;
    for (const SGridArray& a : scene->arrays)
    {
        if (a.part != EGridPart::Contours)
            continue;
        ASSERT_LT(band, expected.size());
        EXPECT_EQ(a.level, expected[band].level);
        EXPECT_EQ(a.xyz, expected[band].vertices);
        EXPECT_EQ(a.primitive, 2);
        drawn += a.xyz.size();
        all += everywhere[band].vertices.size();
        ++band;
    }
    EXPECT_EQ(band, in.levels.size());
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, all) << "the cells that may not be drawn give nothing";
}

TEST(GridScene, TheDeflectedMeshIsTheCellsLoopsAndFaces)
{
    const Tarvex::Data::CDisplacementGrid grid = Trough();
    SGridSceneKey key = Key(1, 1);
    key.undeflected = false;
    key.deflected = true;
    key.filledPolygons = true;
    key.deflectionScale = 100.0;
    const SGridSceneInput in = GridSceneInput(grid, key);
    const std::optional<SGridScene> scene = BuildGridScene(in, 3);
    ASSERT_TRUE(scene.has_value());
    EXPECT_EQ(Part(*scene, EGridPart::Outline), nullptr);

    // Where the deflected drawing put each node: the scaled point moved by the result.
    std::vector<Vec3<double>> moved;
    grid.ForEachResult(1, [&](const Tarvex::Data::GeoDispResult& r)
                       { moved.push_back(r.GetPoint() * 0.5 + DisplayedResult(r, 5, 100.0).deflection); });
    const int c = grid.NumJ();
    const auto at = [&](int j, int m) { return moved[static_cast<std::size_t>(j * c + m)]; };
    const SGridArray* lines = Part(*scene, EGridPart::MeshLines);
    const SGridArray* faces = Part(*scene, EGridPart::MeshFaces);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(faces, nullptr);
    const std::size_t cells = static_cast<std::size_t>((grid.NumI() - 1) * (c - 1));
    ASSERT_EQ(lines->Vertices(), cells * 8);
    ASSERT_EQ(faces->Vertices(), cells * 6);
    ASSERT_EQ(faces->normals.size(), faces->xyz.size());
    // The second cell of the second row: its loop P Q R S, then its two triangles with the
    // normal of (R, P, Q).
    const Vec3<double> P = at(1, 1), Q = at(2, 1), R = at(2, 2), S = at(1, 2);
    const std::size_t cell = static_cast<std::size_t>(c - 1) + 1;
    const std::vector<float> loop(lines->xyz.begin() + static_cast<std::ptrdiff_t>(cell * 24),
                                  lines->xyz.begin() + static_cast<std::ptrdiff_t>(cell * 24 + 24));
    EXPECT_EQ(loop, Floats({P, Q, Q, R, R, S, S, P}));
    const std::vector<float> triangles(faces->xyz.begin() + static_cast<std::ptrdiff_t>(cell * 18),
                                       faces->xyz.begin() + static_cast<std::ptrdiff_t>(cell * 18 + 18));
    EXPECT_EQ(triangles, Floats({P, Q, R, P, R, S}));
    const Vec3<double> n = UnitSurfaceNormal(R, P, Q);
    const std::vector<float> normal(faces->normals.begin() + static_cast<std::ptrdiff_t>(cell * 18),
                                    faces->normals.begin() + static_cast<std::ptrdiff_t>(cell * 18 + 3));
    EXPECT_EQ(normal, Floats({n}));

    // A result type that shows nothing puts every node at the origin, as the view always did.
    SGridSceneKey none = key;
    none.type = 0;
    const std::optional<SGridScene> flat = BuildGridScene(GridSceneInput(grid, none));
    ASSERT_TRUE(flat.has_value());
    for (float v : Part(*flat, EGridPart::MeshLines)->xyz)
        ASSERT_EQ(v, 0.0f);
}

TEST(GridScene, ACancelledBuildGivesNothing)
{
    const Tarvex::Data::CDisplacementGrid grid = Trough();
    std::atomic<bool> cancel{true};
    std::vector<int> heard;
    EXPECT_FALSE(
        BuildGridScene(GridSceneInput(grid, Key(1, 1)), 1, &cancel, [&](int p) { heard.push_back(p); }));
    cancel = false;
    ASSERT_TRUE(
        BuildGridScene(GridSceneInput(grid, Key(1, 1)), 1, &cancel, [&](int p) { heard.push_back(p); }));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 100);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
}

TEST(GridScene, RunsEndOnWholePrimitives)
{
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(VertexRuns(10, 2, 4), (Runs{{0, 4}, {4, 4}, {8, 2}}));
    EXPECT_EQ(VertexRuns(12, 3, 4), (Runs{{0, 3}, {3, 3}, {6, 3}, {9, 3}}))
        << "a run never splits a triangle";
    EXPECT_EQ(VertexRuns(7, 3, 100), (Runs{{0, 6}})) << "a partial triangle is not drawn";
    EXPECT_EQ(VertexRuns(5, 3, 2), (Runs{{0, 3}})) << "a run holds one primitive at least";
    EXPECT_TRUE(VertexRuns(0, 1, 4).empty());
}
