// Excavation movements at single points. The curves are linear in the distance behind the wall
// (horizontal 1 - 0.5 X, vertical 0.5 - 0.25 X per cent of the depth H, X = d / H), so that
// every expectation is a hand calculation: movement = value / 100 * H * 1000 mm.
#include "formula_probe.h"

#include "groundelcal/calc/CornerFactors.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

// Adds a user curve c0 + c1 X over 0 <= X, Y <= 2 and returns its 0-based position.
int AddCurve(GroundelData& model, EDirection direction, double c0, double c1)
{
    CGMCurve curve(true, direction, CGMCurve::POLYNOMIAL, "linear");
    curve.SetDataCoords(
        {{0.0, 0.0, c0}, {2.0, 0.0, c0 + 2.0 * c1}, {0.0, 2.0, c0}, {2.0, 2.0, c0 + 2.0 * c1}});
    curve.SetXOrder(1);
    curve.SetYOrder(0);
    curve.SetCoeffs({c0, c1});
    const int number = model.NumGMCurves(direction) + 1;
    model.SetGMCurve(direction, number, curve);
    return number - 1;
}

struct SCornerSettings
{
    bool arc = false;
    bool stiffened = false;
    bool linear = true;
    double previousD = 0.0;
    double nextD = 0.0;
    double previousZone = 0.0;
    double nextZone = 0.0;
};

// A model whose curves are the two linear ones, and a builder of excavations that use them.
class ExcavationModel
{
public:
    ExcavationModel()
    {
        m_horizontal = AddCurve(model, HORIZONTAL, 1.0, -0.5);
        m_vertical = AddCurve(model, VERTICAL, 0.5, -0.25);
    }

    // The curves (0-based positions) that the excavations made from here on use.
    void UseCurves(int horizontal, int vertical)
    {
        m_horizontal = horizontal;
        m_vertical = vertical;
    }

    CExcavationCorner Corner(const SCornerSettings& c) const
    {
        return CExcavationCorner(c.stiffened, c.linear, c.previousD, 0.67, 0.25, c.previousZone, c.nextD,
                                 0.67, 0.25, c.nextZone, c.arc, m_vertical, m_horizontal);
    }

    // Surface level 100, base level `base` at every vertex, corners as given (the first
    // settings for every vertex not listed).
    CPolygonalExcavation Polygon(const std::vector<Vec2<double>>& vertices,
                                 std::vector<SCornerSettings> corners, double base = 90.0) const
    {
        CPolygonalExcavation e;
        e.SetSurfaceLevel(100.0);
        corners.resize(vertices.size(), corners.front());
        for (std::size_t v = 0; v < vertices.size(); ++v)
        {
            e.SetCoord(static_cast<int>(v) + 1, vertices[v]);
            e.SetBaseLevel(static_cast<int>(v) + 1, base);
            e.SetExcavationCorner(static_cast<int>(v) + 1, Corner(corners[v]));
        }
        return e;
    }

    // A shaft of 10 m diameter at the origin, surface 100, base 80.
    CCircularExcavation Shaft() const
    {
        CCircularExcavation c;
        c.SetSurfaceLevel(100.0);
        c.SetDiameter(10.0);
        c.SetBaseLevel(80.0);
        c.SetGMCurve(HORIZONTAL, m_horizontal);
        c.SetGMCurve(VERTICAL, m_vertical);
        return c;
    }

    GroundelData model;

private:
    int m_horizontal = 0;
    int m_vertical = 0;
};

// The clockwise 20 m square with its corner at the origin; sides 10 m deep.
const std::vector<Vec2<double>> kSquare = {{0.0, 0.0}, {0.0, 20.0}, {20.0, 20.0}, {20.0, 0.0}};

SPointResult At(const GroundelData& model, double x, double y, int stage = 0)
{
    return PointResult(model, stage, x, y, 100.0);
}

TEST(FormulaExcavation, SquareWallAndCornerWithoutArcs)
{
    ExcavationModel m;
    m.model.SetPolygonalExcavation(1, m.Polygon(kSquare, {SCornerSettings{}}));
    // 5 m behind the middle of the west side: H = 10, X = 0.5; moved east, towards the pit.
    ExpectMovement(At(m.model, -5.0, 10.0), 75.0, 0.0, 37.5);
    // On the perpendicular through a corner without an arc: half of that side's movement.
    ExpectMovement(At(m.model, -5.0, 20.0), 37.5, 0.0, 18.75);
    // In the wedge beyond that corner: nothing.
    ExpectNothing(At(m.model, -5.0, 25.0));
    // Inside the pit above its base no excavation moves the point.
    ExpectNothing(At(m.model, 10.0, 10.0));
}

TEST(FormulaExcavation, ConvexCornerWithArc)
{
    ExcavationModel m;
    m.model.SetPolygonalExcavation(1, m.Polygon(kSquare, {SCornerSettings{.arc = true}}));
    // On the bisector: half of each side's movement at the distance r = sqrt 50 from the
    // corner (64.645 mm horizontal, 32.322 mm vertical), each towards its own side.
    const double half = 32.32233047033632;
    ExpectMovement(At(m.model, -5.0, 25.0), half, -half, 32.32233047033632);
    // On the extension of the side's normal: that side's full movement.
    ExpectMovement(At(m.model, -5.0, 20.0), 75.0, 0.0, 37.5);
}

TEST(FormulaExcavation, StiffenedCorner)
{
    struct Case
    {
        const char* name;
        SCornerSettings first;  // corner at the origin (start of the west side)
        SCornerSettings second; // corner at (0, 20) (its end)
        double y;
        double factor;
    };
    const SCornerSettings plain;
    const SCornerSettings start{.stiffened = true, .nextD = 4.0};
    const SCornerSettings startQuadratic{.stiffened = true, .linear = false, .nextD = 4.0};
    const SCornerSettings end{.stiffened = true, .previousD = 4.0};
    const SCornerSettings wide{.stiffened = true, .nextD = 30.0};
    // p1* = 0.67 at a 90 degree corner; 4 m of stiffened wall.
    const Case cases[] = {
        {"linear, 2 m", start, plain, 2.0, 0.835},
        {"quadratic, 2 m", startQuadratic, plain, 2.0, 0.9175},
        {"linear, 0.5 m", start, plain, 0.5, 0.71125},
        {"quadratic, 0.5 m", startQuadratic, plain, 0.5, 0.74734375},
        {"4 m along", start, plain, 4.0, 1.0},
        {"beyond the stiffened length", start, plain, 6.0, 1.0},
        {"end corner, 2 m before it", plain, end, 18.0, 0.835},
        {"length capped at half the side", wide, plain, 5.0, 0.835},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExcavationModel m;
        m.model.SetPolygonalExcavation(1, m.Polygon(kSquare, {c.first, c.second, plain, plain}));
        ExpectMovement(At(m.model, -5.0, c.y), 75.0 * c.factor, 0.0, 37.5 * c.factor);
    }
}

TEST(FormulaExcavation, CollinearAndZeroLengthSides)
{
    ExcavationModel m;
    // The west side split in two: half from each part on the perpendicular through the split.
    m.model.SetPolygonalExcavation(
        1, m.Polygon({{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}, {20.0, 20.0}, {20.0, 0.0}}, {SCornerSettings{}}));
    ExpectMovement(At(m.model, -5.0, 10.0), 75.0, 0.0, 37.5);

    // A repeated vertex leaves the corner logic of its neighbours as for the square.
    ExcavationModel square;
    square.model.SetPolygonalExcavation(1, square.Polygon(kSquare, {SCornerSettings{.arc = true}}));
    ExcavationModel repeated;
    repeated.model.SetPolygonalExcavation(
        1, repeated.Polygon({{0.0, 0.0}, {0.0, 20.0}, {0.0, 20.0}, {20.0, 20.0}, {20.0, 0.0}},
                            {SCornerSettings{.arc = true}}));
    for (const Vec2<double>& p :
         {Vec2<double>(-5.0, 25.0), Vec2<double>(-5.0, 10.0), Vec2<double>(8.0, 23.0)})
    {
        const SPointResult a = At(square.model, p.x, p.y);
        const SPointResult b = At(repeated.model, p.x, p.y);
        ExpectMovement(b, a.dx, a.dy, a.dz);
    }
}

// A clockwise outline with one re-entrant vertex B = (0, 0) whose exterior angle is 135
// degrees: side AB runs north from (0, -20), side BC north-west to (-10, 10).
const std::vector<Vec2<double>> kReEntrant = {
    {0.0, -20.0}, {0.0, 0.0}, {-10.0, 10.0}, {20.0, 40.0}, {20.0, -20.0}};

TEST(FormulaExcavation, ReEntrantTransitionZonesInSmoothedStagesOnly)
{
    struct Case
    {
        const char* name;
        bool stiffened;
        Vec2<double> point;
        double dx, dy, dz; // what the zone adds
    };
    // Zone beside AB at (-1, -2): psi = 108.43 degrees, gamma = 45, weight 1 - 18.43 / 45 =
    // 0.59033; BC's movement at r = sqrt 5 (88.820 and 44.410 mm) along BC's inward normal
    // (1, 1) / sqrt 2. Stiffened, the weight is further scaled by p1(135) = 0.835.
    // Zone beside BC at (-4, 2): psi = 116.57, weight 0.40967; AB's movement at r = sqrt 20.
    const Case cases[] = {
        {"beside AB", false, {-1.0, -2.0}, 37.07594696203761, 37.07594696203761, 26.216653515769575},
        {"beside AB, stiffened",
         true,
         {-1.0, -2.0},
         30.958415713301402,
         30.958415713301402,
         21.89090568566759},
        {"beside BC", false, {-4.0, 2.0}, 31.80615322209705, 0.0, 15.903076611048524},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExcavationModel m;
        const SCornerSettings plain;
        const SCornerSettings zones{.stiffened = c.stiffened, .previousZone = 1.0, .nextZone = 1.0};
        m.model.SetPolygonalExcavation(1, m.Polygon(kReEntrant, {plain, zones, plain, plain, plain}));
        // No construction stages: index 1 is the smoothed base model.
        const SPointResult base = At(m.model, c.point.x, c.point.y, 0);
        const SPointResult smoothed = At(m.model, c.point.x, c.point.y, 1);
        ExpectMovement({smoothed.dx - base.dx, smoothed.dy - base.dy, smoothed.dz - base.dz}, c.dx, c.dy,
                       c.dz);
    }
    // Beside AB the base model has AB's own wall movement only (d = 1 m).
    ExcavationModel m;
    m.model.SetPolygonalExcavation(1, m.Polygon(kReEntrant, {SCornerSettings{.previousZone = 1.0}}));
    ExpectMovement(At(m.model, -1.0, -2.0, 0), 95.0, 0.0, 47.5);
}

TEST(FormulaExcavation, MirroredOutlineGivesMirroredMovements)
{
    // The re-entrant outline with arcs, stiffening and transition zones, and its mirror image
    // in the y axis, which runs anticlockwise.
    ExcavationModel m;
    const SCornerSettings c{
        .arc = true, .stiffened = true, .previousD = 3.0, .nextD = 3.0, .previousZone = 0.6, .nextZone = 0.8};
    std::vector<Vec2<double>> mirrored;
    for (const Vec2<double>& p : kReEntrant)
    {
        mirrored.emplace_back(-p.x, p.y);
    }
    m.model.SetPolygonalExcavation(1, m.Polygon(kReEntrant, {c}));
    ExcavationModel n;
    n.model.SetPolygonalExcavation(1, n.Polygon(mirrored, {c}));
    ASSERT_TRUE(m.model.GetPolygonalExcavation(1).GetPolygon().IsClockwise());
    ASSERT_FALSE(n.model.GetPolygonalExcavation(1).GetPolygon().IsClockwise());
    int moved = 0;
    for (double x = -35.0; x <= 35.0; x += 1.7)
    {
        for (double y = -35.0; y <= 55.0; y += 1.3)
        {
            for (int stage : {0, 1})
            {
                const SPointResult a = At(m.model, x, y, stage);
                const SPointResult b = At(n.model, -x, y, stage);
                EXPECT_NEAR(b.dx, -a.dx, 1e-9) << x << ", " << y;
                EXPECT_NEAR(b.dy, a.dy, 1e-9) << x << ", " << y;
                EXPECT_NEAR(b.dz, a.dz, 1e-9) << x << ", " << y;
                moved += a.dz != 0.0;
            }
        }
    }
    EXPECT_GT(moved, 500);
}

TEST(FormulaExcavation, Shaft)
{
    ExcavationModel m;
    m.model.SetCircularExcavation(1, m.Shaft());
    for (int s = 1; s <= 2; ++s)
    {
        CStage stage;
        stage.SetCircularExcavations(Tarvex::Data::CBasicList("1"));
        m.model.SetStage(s, stage);
    }
    CStageProperty p;
    p.SetStage(2);
    p.SetElementType(CStageProperty::CIRCULAR_EXCAVATION);
    p.SetRefs(Tarvex::Data::CBasicList("1"));
    p.SetValues({85.0, 80.0});
    m.model.SetStageProperty(1, p);

    // 10 m east of the centre: d = 5, H = 20; moved west.
    ExpectMovement(At(m.model, 10.0, 0.0), -175.0, 0.0, 87.5);
    ExpectMovement(At(m.model, 0.0, -10.0, 1), 0.0, 175.0, 87.5);
    // The base raised to 85 in stage 2 only.
    ExpectMovement(At(m.model, 10.0, 0.0, 2), -125.0, 0.0, 62.5);
    // On the wall the point is outside, at d = 0.
    ExpectMovement(At(m.model, 5.0, 0.0), -200.0, 0.0, 100.0);
    // Within the wall: nothing, whatever the depth.
    ExpectNothing(At(m.model, 2.0, 0.0));
    ExpectNothing(PointResult(m.model, 0, 2.0, 0.0, 50.0, 1));
}

TEST(FormulaExcavation, NoDepthNoMovement)
{
    // Base at the surface level, or above it: no depth, no movement (the curves are scaled by
    // the depth).
    for (double base : {100.0, 104.0})
    {
        SCOPED_TRACE(base);
        ExcavationModel m;
        m.model.SetPolygonalExcavation(1, m.Polygon(kSquare, {SCornerSettings{.arc = true}}, base));
        CCircularExcavation shaft = m.Shaft();
        shaft.SetCentre({60.0, 60.0});
        shaft.SetBaseLevel(base);
        m.model.SetCircularExcavation(1, shaft);
        for (const Vec2<double>& p :
             {Vec2<double>(-5.0, 10.0), Vec2<double>(-5.0, 25.0), Vec2<double>(70.0, 60.0)})
        {
            ExpectNothing(At(m.model, p.x, p.y));
        }
    }
}

TEST(FormulaExcavation, CurvesThatAreNotThereMoveNothing)
{
    ExcavationModel m;
    CPolygonalExcavation e = m.Polygon(kSquare, {SCornerSettings{}});
    CExcavationCorner corner = e.GetExcavationCorner(1);
    corner.SetGMCurve(HORIZONTAL, 99);
    corner.SetGMCurve(VERTICAL, -3);
    e.SetExcavationCorner(1, corner);
    m.model.SetPolygonalExcavation(1, e);
    ExpectNothing(At(m.model, -5.0, 10.0));
    // Fewer corner records than vertices: the missing ones are default corners, whose curves
    // are the standard no-movement ones.
    e = m.Polygon(kSquare, {SCornerSettings{}});
    e.DeleteExcavationCorner(1, -1);
    m.model.SetPolygonalExcavation(1, e);
    ExpectMovement(At(m.model, -5.0, 10.0), 75.0, 0.0, 37.5); // the west side's curves are now corner 2's
    ExpectNothing(At(m.model, 10.0, -5.0));                   // vertex 4 has no record
}

// The re-entrant outline with arcs, stiffening and zones; its anticlockwise mirror image moved
// aside, deeper, with plain corners after the first; the square moved aside, pushing the other
// way, with arcs; a shaft. Without `arcs`, no corner has one. Gives the mirror image's outline.
std::vector<Vec2<double>> AddMixedExcavations(ExcavationModel& m, bool arcs = true)
{
    const SCornerSettings c{
        .arc = arcs, .stiffened = true, .previousD = 3.0, .nextD = 3.0, .previousZone = 0.6, .nextZone = 0.8};
    m.model.SetPolygonalExcavation(1, m.Polygon(kReEntrant, {c}));
    std::vector<Vec2<double>> mirrored;
    for (const Vec2<double>& p : kReEntrant)
        mirrored.emplace_back(-p.x - 70.0, p.y);
    m.model.SetPolygonalExcavation(2, m.Polygon(mirrored, {c, SCornerSettings{}}, 85.0));
    CPolygonalExcavation square = m.Polygon(kSquare, {SCornerSettings{.arc = arcs}});
    square.SetContribution(CExcavation::NEGATIVE);
    for (int v = 1; v <= square.NumCoords(); ++v)
        square.SetCoord(v, square.GetCoord(v) + Vec2<double>(30.0, -60.0));
    m.model.SetPolygonalExcavation(3, square);
    CCircularExcavation shaft = m.Shaft();
    shaft.SetCentre({60.0, 60.0});
    m.model.SetCircularExcavation(1, shaft);
    return mirrored;
}

// Points on a grid at and below the surface level (100), below the bases and above the
// surface; and on the lines that bound the walls' strips, wedges and zones, where a wall's own
// frame decides what moves: at the corners, on the lines through them square to each side and
// on the sides' extensions, at distances along and out from the side (the slanting sides put
// these places where rounding is closest to the lines).
std::vector<Vec3<double>> PointsAround(const std::vector<std::vector<Vec2<double>>>& outlines)
{
    std::vector<Vec3<double>> points;
    for (double x = -110.0; x <= 110.0; x += 2.3)
        for (double y = -100.0; y <= 110.0; y += 2.9)
            for (double z : {100.0, 96.5, 80.0, 104.0})
                points.emplace_back(x, y, z);
    for (const std::vector<Vec2<double>>& outline : outlines)
    {
        for (std::size_t v = 0; v < outline.size(); ++v)
        {
            const Vec2<double> a = outline[v];
            const Vec2<double> b = outline[(v + 1) % outline.size()];
            const double length = (b - a).Length();
            const Vec2<double> u = (b - a) / length;
            const Vec2<double> normal(u.y, -u.x);
            for (double along : {0.0, length, -3.0, length + 3.0, length / 3.0})
                for (double out : {0.0, 1.7, -1.7, 5.3, -12.1})
                {
                    const Vec2<double> q = a + u * along + normal * out;
                    points.emplace_back(q.x, q.y, 100.0);
                }
        }
    }
    return points;
}

TEST(FormulaExcavation, ManyPointsAgreeWithOnePointAtATime)
{
    // The re-entrant outline with arcs, stiffening and zones, its anticlockwise mirror image
    // moved aside, a square that pushes the other way, a shaft and a tunnel beneath them all;
    // the base model and the smoothed one; points at and below the surface, below the bases and
    // above the surface, inside the pits and beyond every curve's reach.
    ExcavationModel m;
    const std::vector<Vec2<double>> mirrored = AddMixedExcavations(m);
    GeoTunnel tunnel;
    tunnel.SetXCentreLine1(-100.0);
    tunnel.SetXCentreLine2(100.0);
    tunnel.SetZCentreLine1(75.0);
    tunnel.SetZCentreLine2(75.0);
    tunnel.SetGroundLevel1(100.0);
    tunnel.SetGroundLevel2(100.0);
    tunnel.SetDiameter(6.0);
    tunnel.SetPercentLoss(1.0);
    tunnel.SetSoilType(GeoTunnel::COHESIVE);
    tunnel.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    m.model.SetTunnel(1, tunnel);

    std::vector<Vec3<double>> points = PointsAround({kReEntrant, mirrored});
    // Just within the reach of the square's south wall and of the shaft (H X = 20 m and 40 m).
    points.emplace_back(40.0, -79.0, 100.0);
    points.emplace_back(104.0, 60.0, 100.0);
    const std::vector<int> types(points.size(), 0);
    for (int stage : {0, 1})
    {
        const std::vector<SPointResult> many = ManyPointResults(m.model, stage, points, types);
        int moved = 0;
        for (std::size_t j = 0; j < points.size(); ++j)
        {
            const Vec3<double>& p = points[j];
            const SPointResult one = PointResult(m.model, stage, p.x, p.y, p.z, 0);
            ASSERT_TRUE(Agrees(many[j], one))
                << "stage " << stage << " point (" << p.x << ", " << p.y << ", " << p.z << ")";
            moved += one.dx != 0.0;
        }
        EXPECT_GT(moved, static_cast<int>(points.size()) / 4);
        // The square's south wall 19 m away (X = 1.9, pushing away from the pit), and the shaft
        // 39 m from its side (X = 1.95), less the tunnel's part there.
        const auto excavationPart = [&](std::size_t j)
        {
            GroundelData tunnelOnly;
            tunnelOnly.SetTunnel(1, tunnel);
            const SPointResult t = PointResult(tunnelOnly, stage, points[j].x, points[j].y, points[j].z);
            return SPointResult{many[j].dx - t.dx, many[j].dy - t.dy, many[j].dz - t.dz};
        };
        const std::size_t last = points.size() - 1;
        const SPointResult wall = excavationPart(last - 1);
        EXPECT_NEAR(wall.dy, -5.0, 1e-9);
        EXPECT_NEAR(wall.dz, -2.5, 1e-9);
        const SPointResult nearShaft = excavationPart(last);
        EXPECT_NEAR(nearShaft.dx, -5.0, 1e-9);
        EXPECT_NEAR(nearShaft.dz, 2.5, 1e-9);
    }
}

TEST(FormulaExcavation, LanesGiveTheOnePointMovementsOnEveryInstructionSet)
{
    // The excavations alone. Without arcs, and with curves linear in the distance, the lanes
    // take the one-point operations in their order: the same bits, at every point of the base
    // stage, and to 1e-12 in the smoothed one, whose transition zones take a vector
    // arctangent. With arcs (whose wedges take one too), the standard curves (powers of X up to
    // 4, surface-only, one read from its data points alone), a curve of X and depth to the
    // powers 3 and 2 read at every depth, and walls that move the ground down to a level below
    // the surface: to 1e-12.
    ExcavationModel linear;
    const std::vector<Vec2<double>> mirrored = AddMixedExcavations(linear, false);
    const std::vector<Vec3<double>> points = PointsAround({kReEntrant, mirrored});

    ExcavationModel curved;
    CGMCurve surface(true, HORIZONTAL, CGMCurve::POLYNOMIAL, "x and depth");
    std::vector<Vec3<double>> data;
    for (double x : {0.0, 0.5, 1.0, 2.0})
        for (double y : {0.0, 0.4, 1.5})
            data.emplace_back(x, y, 0.0);
    surface.SetDataCoords(data);
    surface.SetXOrder(3);
    surface.SetYOrder(2);
    surface.SetCoeffs({1.0, -0.9, 0.3, -0.03, 0.2, -0.1, 0.02, 0.001, -0.05, 0.01, 0.002, -0.0003});
    curved.model.SetGMCurve(HORIZONTAL, curved.model.NumGMCurves(HORIZONTAL) + 1, surface);
    const int xAndDepth = curved.model.NumGMCurves(HORIZONTAL) - 1;
    curved.UseCurves(CGMCurve::STD_HORZ_C580_CONTIGUOUS_PILE, CGMCurve::STD_VERT_C580_HIGH_STIFFNESS_CLAY);
    AddMixedExcavations(curved);
    CPolygonalExcavation first = curved.model.GetPolygonalExcavation(1);
    first.SetAllowGMCalcnToLevel(true);
    first.SetAllowGMCalcnToLevelValue(95.0);
    curved.model.SetPolygonalExcavation(1, first);
    CPolygonalExcavation square = curved.model.GetPolygonalExcavation(3);
    for (int v = 1; v <= square.NumExcavationCorners(); ++v)
    {
        CExcavationCorner corner = square.GetExcavationCornerRef(v);
        corner.SetGMCurve(HORIZONTAL, xAndDepth);
        corner.SetGMCurve(VERTICAL, CGMCurve::STD_VERT_C580_SAND);
        square.SetExcavationCorner(v, corner);
    }
    curved.model.SetPolygonalExcavation(3, square);
    CCircularExcavation shaft = curved.model.GetCircularExcavation(1);
    shaft.SetGMCurve(HORIZONTAL, CGMCurve::STD_HORZ_C580_SECANT_PILE);
    shaft.SetGMCurve(VERTICAL, CGMCurve::STD_VERT_C580_PLANAR_DIAPHRAGM);
    shaft.SetAllowGMCalcnToLevel(true);
    shaft.SetAllowGMCalcnToLevelValue(90.0);
    curved.model.SetCircularExcavation(1, shaft);

    const std::vector<int> types(points.size(), 0);
    const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
    for (int64_t target : targets)
    {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        for (int stage : {0, 1})
        {
            const std::vector<SPointResult> many = ManyPointResults(linear.model, stage, points, types);
            const std::vector<SPointResult> manyCurved = ManyPointResults(curved.model, stage, points, types);
            int moved = 0, movedBelow = 0;
            for (std::size_t j = 0; j < points.size(); ++j)
            {
                const Vec3<double>& p = points[j];
                const SPointResult one = PointResult(linear.model, stage, p.x, p.y, p.z, 0);
                if (stage == 0)
                    ASSERT_TRUE(many[j].dx == one.dx && many[j].dy == one.dy && many[j].dz == one.dz)
                        << "point (" << p.x << ", " << p.y << ", " << p.z << ")"
                        << ::testing::PrintToString(Agrees(many[j], one).message());
                else
                    ASSERT_TRUE(Agrees(many[j], one))
                        << "point (" << p.x << ", " << p.y << ", " << p.z << ")";
                const SPointResult oneCurved = PointResult(curved.model, stage, p.x, p.y, p.z, 0);
                ASSERT_TRUE(Agrees(manyCurved[j], oneCurved))
                    << "stage " << stage << " point (" << p.x << ", " << p.y << ", " << p.z << ")";
                moved += oneCurved.dx != 0.0;
                movedBelow += p.z < 100.0 && oneCurved.dz != 0.0;
            }
            EXPECT_GT(moved, static_cast<int>(points.size()) / 8);
            EXPECT_GT(movedBelow, 100);
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(FormulaExcavation, CornerFactors)
{
    using Tarvex::Calc_p1;
    using Tarvex::Calc_p2;
    using Tarvex::Calc_pa_or_pb;
    EXPECT_DOUBLE_EQ(Calc_p1(90.0, 0.67), 0.67);
    EXPECT_DOUBLE_EQ(Calc_p1(45.0, 0.67), 0.335);
    EXPECT_DOUBLE_EQ(Calc_p1(135.0, 0.67), 0.835);
    EXPECT_EQ(Calc_p1(-5.0, 0.67), 0.0);
    EXPECT_EQ(Calc_p1(200.0, 0.67), 1.0);
    EXPECT_DOUBLE_EQ(Calc_p2(0.335, 0.67, 0.25), 0.125);
    EXPECT_DOUBLE_EQ(Calc_p2(0.835, 0.67, 0.25), 0.375);
    EXPECT_DOUBLE_EQ(Calc_pa_or_pb(90.0, 1.0, 0.5, 22.5), 0.75);
    EXPECT_DOUBLE_EQ(Calc_pa_or_pb(90.0, 1.0, 0.5, 67.5), 0.25);
    EXPECT_EQ(Calc_pa_or_pb(90.0, 1.0, 0.5, 95.0), 0.0);
    // Intervals too narrow to interpolate in are steps, read at their end, not errors.
    EXPECT_EQ(Calc_p2(0.0, 0.0, 0.25), 0.25);
    EXPECT_EQ(Calc_p2(1.0 - 5e-12, 1.0 - 1e-11, 0.25), 0.5);
    EXPECT_EQ(Calc_pa_or_pb(180.0 - 1e-10, 1.0, 0.5, 0.0), 0.5);
    EXPECT_EQ(Calc_pa_or_pb(180.0, 1.0, 0.5, 0.0), 0.0);
}

} // namespace

TEST(FormulaExcavation, WallPointsPicksEveryPointAWallMayMove)
{
    // A wall from (0, 0) along x over 10 m, the next side going on from (10, 0) along -y, the
    // outline turning clockwise (outside is y >= 0), with an arc at the corner. Expected:
    // the strip and its edges, the wedge beyond the corner, and places that are not numbers
    // or are infinite (left to the exact test); not the points behind the wall, before its
    // start, past the wedge, or in the padding past n.
    Tarvex::Simd::SWallReach wall;
    wall.uX = 1.0;
    wall.L = 10.0;
    wall.pkX = 10.0;
    wall.u2Y = -1.0;
    wall.L2 = 10.0;
    wall.cw = true;
    wall.arc = true;
    struct SCase
    {
        double x, y;
        bool taken;
    };
    const double nan = std::nan("");
    const std::vector<SCase> cases = {
        {5.0, 3.0, true},   {0.0, 0.0, true},   {10.0, 7.0, true},  {0.0, 2.0, true}, {13.0, 4.0, true},
        {5.0, -3.0, false}, {-2.0, 4.0, false}, {13.0, -4.0, false}, {nan, 1.0, true}, {1.0, HUGE_VAL, true},
        {-3.0, 0.0, false}, {2.0, 0.0, true}};
    std::vector<double> x, y;
    for (const SCase& c : cases)
    {
        x.push_back(c.x);
        y.push_back(c.y);
    }
    // Padding that would be taken, were it looked at.
    x.resize(16, 5.0);
    y.resize(16, 3.0);
    std::vector<std::uint32_t> taken(16, 99);
    const std::size_t count = Tarvex::Simd::WallPoints(wall, cases.size(), x.data(), y.data(), taken.data());
    std::vector<std::uint32_t> expected;
    for (std::size_t k = 0; k < cases.size(); ++k)
        if (cases[k].taken)
            expected.push_back(static_cast<std::uint32_t>(k));
    EXPECT_EQ(std::vector<std::uint32_t>(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(count)),
              expected);
}

TEST(FormulaExcavation, APointInsideOneExcavationTakesNoneFromAnother)
{
    // The square pit and a shaft 15 m from its east wall, within each other's reach: points in
    // the pit, in the shaft, on their outlines, between them and around; many points at once
    // against one at a time. A point inside either moves with neither.
    ExcavationModel m;
    m.model.SetPolygonalExcavation(1, m.Polygon(kSquare, {SCornerSettings{.arc = true}}));
    CCircularExcavation shaft = m.Shaft();
    shaft.SetCentre({40.0, 10.0});
    m.model.SetCircularExcavation(1, shaft);
    std::vector<Vec3<double>> points;
    for (double x = -12.0; x <= 58.0; x += 2.5)
        for (double y = -12.0; y <= 32.0; y += 2.5)
            points.emplace_back(x, y, 100.0);
    for (const Vec2<double>& v : kSquare)
        points.emplace_back(v.x, v.y, 100.0);
    points.emplace_back(35.0, 10.0, 100.0);
    points.emplace_back(20.0, 10.0, 100.0);
    const std::vector<int> types(points.size(), 0);
    const std::vector<SPointResult> many = ManyPointResults(m.model, 0, points, types);
    int inside = 0;
    for (std::size_t j = 0; j < points.size(); ++j)
    {
        const Vec3<double>& p = points[j];
        const SPointResult one = PointResult(m.model, 0, p.x, p.y, p.z, 0);
        ASSERT_TRUE(Agrees(many[j], one)) << "point (" << p.x << ", " << p.y << ")";
        const bool inPit = p.x > 0.0 && p.x < 20.0 && p.y > 0.0 && p.y < 20.0;
        const bool inShaft = (Vec2<double>(p.x, p.y) - Vec2<double>(40.0, 10.0)).Length() < 5.0;
        if (inPit || inShaft)
        {
            ++inside;
            EXPECT_EQ(many[j].dx, 0.0) << "point (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_GT(inside, 40);
}

TEST(FormulaExcavation, InsideOnVectorsIsInsideAnyExcavationOfTheStage)
{
    // The re-entrant pit (stage 1 only), the square moved aside (both stages), a shaft in
    // both stages; points over all three at the surface, below the pit's base and above the
    // surface, with the pit's corners and points on its sides among them. Every stage must
    // agree with the model's own test, point by point.
    ExcavationModel m;
    m.model.SetPolygonalExcavation(1, m.Polygon(kReEntrant, {SCornerSettings{}}));
    CPolygonalExcavation square = m.Polygon(kSquare, {SCornerSettings{}});
    for (int v = 1; v <= square.NumCoords(); ++v)
        square.SetCoord(v, square.GetCoord(v) + Vec2<double>(30.0, 0.0));
    m.model.SetPolygonalExcavation(2, square);
    CCircularExcavation shaft = m.Shaft();
    shaft.SetCentre({40.0, 30.0});
    m.model.SetCircularExcavation(1, shaft);
    for (int s = 1; s <= 2; ++s)
    {
        CStage stage;
        stage.SetPolygonalExcavations(Tarvex::Data::CBasicList(s == 1 ? "1-2" : "2"));
        stage.SetCircularExcavations(Tarvex::Data::CBasicList("1"));
        m.model.SetStage(s, stage);
    }
    std::vector<Vec3<double>> points;
    for (double x = -14.0; x <= 52.0; x += 1.9)
        for (double y = -24.0; y <= 44.0; y += 2.3)
            for (double z : {100.0, 85.0, 104.0})
                points.emplace_back(x, y, z);
    for (const Vec2<double>& v : kReEntrant)
    {
        points.emplace_back(v.x, v.y, 100.0);
        points.emplace_back(v.x, v.y + 0.5, 100.0);
    }
    points.emplace_back(5.0, 25.0, 100.0);  // on the slanting side from (-10, 10) to (20, 40)
    points.emplace_back(45.0, 30.0, 100.0); // on the shaft's side
    for (int stage : {0, 1, 2})
    {
        std::vector<char> inside(points.size(), 7);
        const Tarvex::GroundelCal::CStageSources sources(m.model, stage);
        Tarvex::GroundelCal::InsideExcavations(sources, points.size(), points.data(), inside.data());
        int count = 0;
        for (std::size_t j = 0; j < points.size(); ++j)
        {
            const bool expected = m.model.IsPointInAnyExcavation(points[j], stage);
            EXPECT_EQ(inside[j], expected ? 1 : 0) << "stage " << stage << " point (" << points[j].x << ", "
                                                   << points[j].y << ", " << points[j].z << ")";
            count += expected;
        }
        EXPECT_GT(count, 10) << stage;
    }
}
