// Picking in client pixels: the segment, point, quadrilateral and circle tests, the order of
// the hit list, and the selection's bookkeeping after deletes.

#include "groundel/core/view3d/Picking.h"
#include "groundel/core/view3d/Projection3D.h"

#include "examples/ExampleModels.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Groundel::View3D;

namespace
{

SScreenPoint P(double x, double y)
{
    return {x, y, 0.5};
}

// Every displacement record is drawn.
struct SAllDrawn : IDisplacementDisplay
{
    bool IsDrawn(int, int) const override { return true; }
};

// A cache of the twin-tunnel model in a plan projection: 1 model unit is 1 pixel, y downwards.
ScreenGeometryCache PlanCache(const GroundelData& model)
{
    ScreenGeometryCache cache;
    ProjectAll(model, [](const Vec3<double>& p) { return SScreenPoint{p.x, -p.y, 0.5}; }, cache);
    return cache;
}

} // namespace

TEST(SegmentNearPoint, MiddleHalfAndSixPixels)
{
    struct SCase
    {
        SScreenPoint a, b;
        SClientPoint cursor;
        bool hit;
    } cases[] = {
        // Diagonal: 8/sqrt(2) = 5.66 pixels away is near, 10/sqrt(2) = 7.07 is not.
        {P(0, 0), P(100, 100), {54, 46}, true},
        {P(0, 0), P(100, 100), {55, 45}, false},
        // Beside the first or last quarter nothing is hit, even on the segment.
        {P(0, 0), P(100, 100), {10, 10}, false},
        {P(0, 0), P(100, 100), {90, 90}, false},
        {P(0, 0), P(100, 100), {30, 30}, true},
        // Level on screen: measured across, 6.0 is near and 6.01 is not.
        {P(0, 0), P(100, 0), {50, 6}, true},
        {P(0, -0.01), P(100, -0.01), {50, 6}, false},
        // Upright on screen: measured across, within the middle half of its height.
        {P(50, 0), P(50, 100), {53, 50}, true},
        {P(50, 0), P(50, 100), {57, 50}, false},
        {P(50, 0), P(50, 100), {50, 10}, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(SegmentNearPoint(c.cursor, c.a, c.b), c.hit) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST(PickingShapes, ShrunkQuadAndCircleCountOnlyTheHalfAreaAboutTheCentre)
{
    // A 100-pixel square about (100, 100): the half-area square reaches 35.36 from the centre.
    const SScreenPoint q[] = {P(50, 50), P(150, 50), P(150, 150), P(50, 150)};
    EXPECT_TRUE(PointInShrunkQuad({130, 100}, q[0], q[1], q[2], q[3]));
    EXPECT_FALSE(PointInShrunkQuad({140, 100}, q[0], q[1], q[2], q[3]));
    EXPECT_FALSE(PointInShrunkQuad({100, 100}, q[0], q[1], q[2], P(NAN, 150)));

    SCircleOutline circle;
    circle.centre = P(100, 100);
    EllipseBezierPoints(circle.outline, {150, 50}, {150, 150}, {50, 150}, {50, 50});
    // The path runs through the side midpoints and closes on its first point.
    EXPECT_EQ(circle.outline[0], (SClientPoint{150, 100}));
    EXPECT_EQ(circle.outline[3], (SClientPoint{100, 150}));
    EXPECT_EQ(circle.outline[6], (SClientPoint{50, 100}));
    EXPECT_EQ(circle.outline[9], (SClientPoint{100, 50}));
    EXPECT_EQ(circle.outline[12], circle.outline[0]);
    std::array<SClientPoint, 13> inner{};
    ShrinkBezierCircle(circle.centre, circle.outline, 0.5, inner);
    const auto region = FlattenBezierOutline(inner);
    EXPECT_TRUE(region.PointInside(Vec2<double>(130, 100), true));  // inside 0.7071 r
    EXPECT_FALSE(region.PointInside(Vec2<double>(140, 100), true)); // in the circle, beyond 0.7071 r
    // The shrunk polygon keeps the centroid and has half the area.
    Tarvex::Data::CPolygon square(0.001);
    for (const SScreenPoint& p : q)
    {
        square.AddPoint({p.x, p.y});
    }
    const auto half = ShrinkPolygon(square, 0.5);
    EXPECT_NEAR(std::abs(half.Area()), std::abs(square.Area()) / 2.0, 1e-9);
    EXPECT_NEAR(half.Centroid().x, 100.0, 1e-9);
}

TEST(HitTest, FindsShownEntitiesInIndexThenKindOrder)
{
    auto example = Groundel::Examples::TwinTunnels();
    GroundelData& model = example.data;
    const ScreenGeometryCache cache = PlanCache(model);
    C3DSelection selection;
    SAllDrawn all;

    // Over the middle of the first tunnel's centre line: it is index 0, the zero-based position.
    EXPECT_TRUE(selection.HitTest(cache, {100, 8}, &model, all));
    ASSERT_FALSE(selection.m_vecHits.empty());
    EXPECT_EQ(selection.m_vecHits.front(), (SelectedEntity{0, kTunnel}));
    EXPECT_TRUE(selection.m_bHit);
    for (std::size_t i = 1; i < selection.m_vecHits.size(); ++i)
    {
        const auto& a = selection.m_vecHits[i - 1];
        const auto& b = selection.m_vecHits[i];
        EXPECT_TRUE(a.index < b.index || (a.index == b.index && a.kind < b.kind));
    }

    // A hidden tunnel is never hit.
    model.GetTunnel(1).SetShow(false);
    selection.HitTest(cache, {100, 8}, &model, all);
    for (const SelectedEntity& e : selection.m_vecHits)
    {
        EXPECT_NE(e, (SelectedEntity{0, kTunnel}));
    }

    // Far from everything, and without a model: nothing.
    EXPECT_FALSE(selection.HitTest(cache, {5000, 5000}, &model, all));
    EXPECT_FALSE(selection.m_bHit);
    EXPECT_FALSE(selection.HitTest(cache, {100, 8}, nullptr, all));
    EXPECT_TRUE(selection.m_vecHits.empty());
}

TEST(HitTest, PolylineNearSeveralSegmentsIsListedOnceAndStaleCacheIsSafe)
{
    auto example = Groundel::Examples::TwinTunnels();
    GroundelData& model = example.data;
    Tarvex::Data::CPolylinePlus zigzag("Zigzag");
    for (const Vec3<double>& p : {Vec3<double>{1000, 0, 0}, Vec3<double>{1010, 0, 0}, Vec3<double>{1000, 0, 0},
                                  Vec3<double>{1010, 0, 0}})
    {
        zigzag.AddPoint(p);
    }
    model.InsertPolyline(model.NumPolylines() + 1, zigzag);
    ScreenGeometryCache cache = PlanCache(model);
    C3DSelection selection;
    SAllDrawn all;
    ASSERT_TRUE(selection.HitTest(cache, {1005, 1}, &model, all));
    const int n = model.NumPolylines();
    EXPECT_EQ(std::count(selection.m_vecHits.begin(), selection.m_vecHits.end(), SelectedEntity{n, kPolyline}), 1);

    // A record added since the last frame has no cache entry yet: it is left out, not read.
    model.InsertPolyline(n + 1, zigzag);
    EXPECT_NO_THROW(selection.HitTest(cache, {1005, 1}, &model, all));
}

TEST(C3DSelection, DeleteBookkeeping)
{
    C3DSelection s;
    s.m_vecSelected = {{1, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}, {3, 1}};
    s.RenumberAfterDelete({2, 5}, 7);
    const std::vector<SelectedEntity> renumbered = {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {3, 1}};
    EXPECT_EQ(s.m_vecSelected, renumbered);

    s.RemoveEntities({9, 2}, 7);
    const std::vector<SelectedEntity> removed = {{1, 7}, {3, 7}, {4, 7}, {5, 7}, {3, 1}};
    EXPECT_EQ(s.m_vecSelected, removed);

    s.m_vecSelected = {{2, 0}, {1, 1}};
    s.OrderByKind();
    EXPECT_EQ(s.m_vecSelected, (std::vector<SelectedEntity>{{2, 0}, {1, 1}}));
    s.m_vecSelected = {{3, 7}, {1, 7}, {2, 0}};
    s.OrderByKind();
    EXPECT_EQ(s.m_vecSelected, (std::vector<SelectedEntity>{{2, 0}, {1, 7}, {3, 7}}));
}

TEST(Projection, CacheFollowsTheRecordCountsAndBuildingOutline)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& model = example.data;
    ScreenGeometryCache cache = PlanCache(model);
    EXPECT_EQ(cache.tunnels.size(), static_cast<std::size_t>(model.NumTunnels()));
    EXPECT_EQ(cache.polygonalExcavations.size(), static_cast<std::size_t>(model.NumPolygonalExcavations() + 1));
    EXPECT_EQ(cache.circularExcavations.size(), 2u);
    // The shaft's outline is the circle inscribed in its projected square: radius 5 about (140, -12).
    const SCircleOutline& shaft = cache.circularExcavations[1];
    EXPECT_EQ(shaft.outline[0], (SClientPoint{145, -12}));
    EXPECT_EQ(shaft.outline[12], shaft.outline[0]);
    // The building's house outline: base from its start to its end along its displacement line.
    const auto& house = cache.specificBuildings[1];
    EXPECT_NEAR(house[0].x, 0.0, 1e-3);   // 20 m along a line starting at x = -20
    EXPECT_NEAR(house[12].x, 45.0, 1e-3); // 65 m along it
    model.DeletePolyline(1);
    ProjectPolylines(model, [](const Vec3<double>& p) { return SScreenPoint{p.x, p.y, 0}; }, cache);
    EXPECT_EQ(cache.polylines.size(), static_cast<std::size_t>(model.NumPolylines() + 1));
}

// A grid's four corners follow its extrusion direction; any other direction refreshes corner 0
// only. A polygonal excavation without vertices has no outline and the largest depth.
TEST(Projection, GridCornersByExtrusionDirectionAndAnEmptyPolygon)
{
    struct SCase
    {
        int direction;
        std::array<Vec3<double>, 4> corners;
    };
    // First point (1, 2, 3), second point (11, 22, 33), extrusion 5.
    const std::vector<SCase> cases = {
        {0, {{{1, 2, 3}, {1, 22, 33}, {6, 22, 33}, {6, 2, 3}}}},
        {1, {{{1, 2, 3}, {11, 2, 33}, {11, 7, 33}, {1, 7, 3}}}},
        {2, {{{1, 2, 3}, {11, 22, 3}, {11, 22, 8}, {1, 2, 8}}}},
        {7, {{{1, 2, 3}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}}},
    };
    // Model x, y, z straight through, so every corner reads back as the model point.
    const Projector project = [](const Vec3<double>& p) { return SScreenPoint{p.x, p.y, p.z}; };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.direction);
        GroundelData model;
        Tarvex::Data::CDisplacementGrid grid("G");
        grid.SetStart({1, 2, 3});
        grid.SetEnd({11, 22, 33});
        grid.SetExtrusionDistance(5);
        grid.SetExtrusionDirection(c.direction);
        model.InsertDisplacementGrid(1, grid);
        ScreenGeometryCache cache;
        cache.displacementGrids.resize(2);
        cache.displacementGrids[1].fill(SScreenPoint{-1, -1, -1});
        ProjectDisplacementGrids(model, project, cache);
        ASSERT_EQ(cache.displacementGrids.size(), 2u);
        for (std::size_t k = 0; k < 4; ++k)
        {
            const SScreenPoint& got = cache.displacementGrids[1][k];
            EXPECT_EQ(Vec3<double>(got.x, got.y, got.depth), c.corners[k]) << "corner " << k;
        }
    }

    GroundelData model;
    model.InsertPolygonalExcavation(1, CPolygonalExcavation());
    ScreenGeometryCache cache;
    ProjectPolygonalExcavations(model, project, cache);
    ASSERT_EQ(cache.polygonalExcavations.size(), 2u);
    EXPECT_EQ(cache.polygonalExcavations[1].polygon.NumPoint(), 0);
    EXPECT_EQ(cache.polygonalExcavations[1].depth, std::numeric_limits<double>::max());
}
