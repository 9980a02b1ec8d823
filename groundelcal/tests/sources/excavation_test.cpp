/*
 * Checks the rules that polygonal and circular excavations keep: how their 1-based lists grow and
 * shrink, which points count as inside, and how a curve of movement ratios becomes millimetres and
 * strain. The polygonal cases build their outlines through one helper, then edit copies or query
 * the result. The movement cases go through a small subclass that opens up the shared arithmetic,
 * and feed it hand-made curves whose values can be worked out on paper. Each test builds its own
 * excavations, so none depends on another having run.
 */
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <gtest/gtest.h>

using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

CPolygonalExcavation Polygon(const std::vector<Vec2<double>>& points, std::vector<double> levels)
{
    CPolygonalExcavation e;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // SetCoord takes an existing vertex or the one straight after the last and ignores other
        // positions, so the vertices must be added in ascending order from 1.
        e.SetCoord(static_cast<int>(i) + 1, points[i]);
        e.SetExcavationCorner(static_cast<int>(i) + 1, CExcavationCorner());
    }
    e.SetBaseLevels(levels);
    return e;
}

// An anticlockwise L whose fourth vertex, (1, 1), is re-entrant.
CPolygonalExcavation LShape()
{
    return Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {90, 90, 90, 90, 90, 90});
}

// With an outline such as 1, 2, 3, 4, 5 along x, this list shows which vertices survived an edit
// and in what order.
std::vector<double> Xs(const CPolygonalExcavation& e)
{
    std::vector<double> xs;
    for (int i = 1; i <= e.NumCoords(); ++i)
    {
        xs.push_back(e.GetCoord(i).x);
    }
    return xs;
}

} // namespace

TEST(ExcavationCorner, DefaultsAndFullConstructor)
{
    const CExcavationCorner c;
    EXPECT_FALSE(c.GetStiffened());
    EXPECT_TRUE(c.GetArcEnabled());
    EXPECT_TRUE(c.IsLinearStiffening());
    EXPECT_EQ(c.GetPreviousEdge_d(), 0.0);
    EXPECT_EQ(c.GetNextEdge_d(), 0.0);
    EXPECT_EQ(c.GetPreviousEdge_p1Star(), 0.67);
    EXPECT_EQ(c.GetNextEdge_p1Star(), 0.67);
    EXPECT_EQ(c.GetPreviousEdge_p2Star(), 0.25);
    EXPECT_EQ(c.GetNextEdge_p2Star(), 0.25);
    EXPECT_EQ(c.GetPreviousEdge_TransitionZoneFraction(), 0.0);
    EXPECT_EQ(c.GetNextEdge_TransitionZoneFraction(), 0.0);
    EXPECT_EQ(c.GetGMCurve(HORIZONTAL), 0);
    EXPECT_EQ(c.GetGMCurve(VERTICAL), 0);

    // The numbers 1 to 10 are all different, so two swapped arguments would show: 1 to 4 belong to
    // the previous edge, 5 to 8 to the next, and the vertical curve comes before the horizontal
    // one.
    const CExcavationCorner f(true, false, 1, 2, 3, 4, 5, 6, 7, 8, false, 9, 10);
    EXPECT_TRUE(f.GetStiffened());
    EXPECT_FALSE(f.IsLinearStiffening());
    EXPECT_FALSE(f.GetArcEnabled());
    const double values[] = {f.GetPreviousEdge_d(),      f.GetPreviousEdge_p1Star(),
                             f.GetPreviousEdge_p2Star(), f.GetPreviousEdge_TransitionZoneFraction(),
                             f.GetNextEdge_d(),          f.GetNextEdge_p1Star(),
                             f.GetNextEdge_p2Star(),     f.GetNextEdge_TransitionZoneFraction()};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(values[k], k + 1.0);
    }
    EXPECT_EQ(f.GetGMCurve(VERTICAL), 9);
    EXPECT_EQ(f.GetGMCurve(HORIZONTAL), 10);
    EXPECT_EQ(f.GetGMCurve(7), 10); // any direction but vertical is horizontal

    // Each value in f differs from its default, so equality with c shows that Empty resets them
    // all.
    CExcavationCorner e = f;
    e.Empty();
    EXPECT_EQ(e, c);
}

TEST(PolygonalExcavation, ListEditsAndTheirEndConventions)
{
    const CPolygonalExcavation base = Polygon({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {1, 2, 3, 4, 5});

    struct VertexCase
    {
        int first;
        // One past the last vertex removed: 2 to 4 takes vertices 2 and 3 and leaves 1, 4, 5. An
        // end at or before first removes nothing, one past the list stops at its end, and -1
        // removes the single vertex at first.
        int end;
        std::vector<double> xs;
    };
    for (const VertexCase& c :
         {VertexCase{2, 4, {1, 4, 5}}, VertexCase{2, 2, {1, 2, 3, 4, 5}}, VertexCase{2, -1, {1, 3, 4, 5}},
          VertexCase{2, 1, {1, 2, 3, 4, 5}}, VertexCase{4, 99, {1, 2, 3}}})
    {
        CPolygonalExcavation e = base;
        e.DeleteCoord(c.first, c.end);
        EXPECT_EQ(Xs(e), c.xs) << c.first << ", " << c.end;
    }

    struct LevelCase
    {
        int first;
        // Inclusive, unlike the vertex version: 2 to 4 takes 2, 3 and 4, and 2 to 2 takes one
        // entry where DeleteCoord takes none. A last below first removes nothing, except that -1
        // still means one entry.
        int last;
        std::vector<double> levels;
    };
    for (const LevelCase& c :
         {LevelCase{2, 4, {1, 5}}, LevelCase{2, 2, {1, 3, 4, 5}}, LevelCase{2, -1, {1, 3, 4, 5}},
          LevelCase{3, 2, {1, 2, 3, 4, 5}}, LevelCase{4, 99, {1, 2, 3}}})
    {
        CPolygonalExcavation e = base;
        e.DeleteBaseLevel(c.first, c.last);
        EXPECT_EQ(e.GetBaseLevels(), c.levels) << c.first << ", " << c.last;
        e = base;
        e.DeleteExcavationCorner(c.first, c.last);
        // The corners in base are all defaults and cannot be told apart, so only their number is
        // compared.
        EXPECT_EQ(e.NumExcavationCorners(), static_cast<int>(c.levels.size())) << c.first << ", " << c.last;
    }

    CPolygonalExcavation e = Polygon({{0, 0}, {1, 0}}, {95, 96});
    // Setting a level past the end pads the gap with zeros: two levels become five, with positions
    // 3 and 4 at 0.
    e.SetBaseLevel(5, 10.0);
    EXPECT_EQ(e.GetBaseLevels(), (std::vector<double>{95, 96, 0, 0, 10}));
    // The type of the second argument decides what is inserted: the integer 2 is a count of zero
    // levels, while 7.5 below is a level itself.
    e.InsertBaseLevel(1, 2);
    e.InsertBaseLevel(8, 7.5); // count + 1 appends
    EXPECT_EQ(e.GetBaseLevels(), (std::vector<double>{0, 0, 95, 96, 0, 0, 10, 7.5}));
    EXPECT_THROW(e.GetBaseLevel(9), std::out_of_range);

    const CExcavationCorner stiff(true, true, 1, 0.5, 0.25, 0, 1, 0.5, 0.25, 0, true, 3, 4);
    // The list holds two default corners here, so setting the fourth also creates a default third.
    e.SetExcavationCorner(4, stiff);
    EXPECT_EQ(e.NumExcavationCorners(), 4);
    EXPECT_FALSE(e.GetExcavationCorner(3).GetStiffened());
    EXPECT_TRUE(e.GetExcavationCornerRef(4).GetStiffened());
    // The stiffened corner goes in front, then two default ones go before it, which moves it to
    // position 3 and brings the count from 4 to 7.
    e.InsertExcavationCorner(1, stiff);
    e.InsertExcavationCorner(1, 2);
    EXPECT_EQ(e.NumExcavationCorners(), 7);
    EXPECT_TRUE(e.GetExcavationCorner(3).GetStiffened());
    EXPECT_FALSE(e.GetExcavationCorner(2).GetStiffened());
    EXPECT_THROW(e.GetExcavationCorner(8), std::out_of_range);

    e.InsertCoord(2, 1);
    EXPECT_EQ(e.GetCoord(2), Vec2<double>(0, 0));
    EXPECT_EQ(e.GetCoord(3), Vec2<double>(1, 0));
    e.SetCoord(9, Vec2<double>(5, 5)); // neither an existing vertex nor the next: ignored
    EXPECT_EQ(e.NumCoords(), 3);
}

TEST(PolygonalExcavation, GeometryAndPointInside)
{
    // The deepest and shallowest levels sit at vertices 2 and 4, so a result taken from the first
    // or last entry alone could not satisfy both the minimum and the maximum below.
    const CPolygonalExcavation e = Polygon({{0, 0}, {0, 10}, {20, 10}, {20, 0}}, {92, 90, 91, 95});
    EXPECT_EQ(e.GetShape(), CExcavation::POLYGONAL);
    EXPECT_EQ(e.GetPrefix(), "PE");
    EXPECT_EQ(e.GetXMin(), 0.0);
    EXPECT_EQ(e.GetXMax(), 20.0);
    EXPECT_EQ(e.GetYMax(), 10.0);
    EXPECT_EQ(e.GetCentroid(), Vec2<double>(10, 5));
    EXPECT_EQ(e.GetMinBaseLevel(), 90.0);
    EXPECT_EQ(e.GetZMin(), 90.0);
    EXPECT_EQ(e.GetMaxBaseLevel(), 95.0);
    EXPECT_EQ(e.GetZMax(), 100.0);                     // the surface level
    EXPECT_EQ(e.GetEdge(4).End(), Vec2<double>(0, 0)); // the last side closes the outline

    struct Case
    {
        Vec3<double> point;
        bool inside;
    };
    // A point must lie strictly within the outline and strictly above the lowest base level, 90
    // here, whichever vertex it is near. The surface level of 100 is no upper limit, so z = 120
    // still counts as inside.
    for (const Case& c : {Case{{5, 5, 95}, true}, Case{{5, 5, 90.001}, true}, Case{{5, 5, 90}, false},
                          Case{{5, 5, 80}, false}, Case{{0, 5, 95}, false}, Case{{25, 5, 95}, false},
                          Case{{5, 5, 120}, true}})
    {
        EXPECT_EQ(e.IsPointInExcavation(c.point), c.inside) << c.point.x << ", " << c.point.z;
    }
}

TEST(PolygonalExcavation, ReEntrantCornersAndClockwiseNumbering)
{
    CPolygonalExcavation l = LShape();
    // The stale 42 shows that the output list is cleared before it is filled.
    std::vector<int> corners = {42};
    EXPECT_TRUE(l.GetReEntrantCorners(corners));
    // Vertex 4 is reported as 3, a zero-based index, whereas GetStiffenedReEntrantCorners below
    // reports the same vertex as 4. Results of the two calls cannot be mixed without converting.
    EXPECT_EQ(corners, std::vector<int>{3});
    EXPECT_FALSE(l.GetStiffenedReEntrantCorners(corners));
    EXPECT_TRUE(corners.empty());
    l.SetExcavationCorner(4, CExcavationCorner(true, true, 0, 0.67, 0.25, 0, 0, 0.67, 0.25, 0, true, 0, 0));
    EXPECT_TRUE(l.GetStiffenedReEntrantCorners(corners));
    EXPECT_EQ(corners, std::vector<int>{4});
    // A corner list shorter than the outline is not read past.
    l.DeleteExcavationCorner(3, -1);
    // The call before removed one corner and moved the stiffened one from position 4 to 3. This
    // one cuts the list to two corners for six vertices.
    l.DeleteExcavationCorner(3, 99);
    EXPECT_FALSE(l.GetStiffenedReEntrantCorners(corners));

    const CPolygonalExcavation square = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 2, 3, 4});
    EXPECT_FALSE(square.GetReEntrantCorners(corners));
    CPolygonalExcavation turned = square;
    // The square runs anticlockwise, so its order is reversed and the levels move with their
    // vertices: (0, 1) goes from fourth to first and keeps level 4. A second call changes nothing
    // because the outline is already clockwise.
    turned.NumberClockwise();
    EXPECT_TRUE(turned.GetPolygon().IsClockwise());
    EXPECT_EQ(Xs(turned), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(turned.GetCoord(1), Vec2<double>(0, 1));
    EXPECT_EQ(turned.GetBaseLevels(), (std::vector<double>{4, 3, 2, 1}));
    CPolygonalExcavation again = turned;
    again.NumberClockwise();
    EXPECT_EQ(again.GetBaseLevels(), turned.GetBaseLevels());

    // Outside angle at a vertex: 270 at a convex corner, below 180 at a re-entrant one.
    EXPECT_DOUBLE_EQ(CPolygonalExcavation::calcExteriorAngle({0, 1}, {1, 0}, true), 270.0);
    EXPECT_DOUBLE_EQ(CPolygonalExcavation::calcExteriorAngle({1, 0}, {0, 1}, false), 270.0);
    // The same turn as at vertex 4 of the L, from (-1, 0) to (0, 1). The angle is 180 plus the
    // turn towards the interior, so this right turn on an anticlockwise outline gives 180 - 90,
    // and the 45 degree left turn below gives 225.
    EXPECT_DOUBLE_EQ(CPolygonalExcavation::calcExteriorAngle({-1, 0}, {0, 1}, false), 90.0);
    EXPECT_DOUBLE_EQ(CPolygonalExcavation::calcExteriorAngle({1, 0}, {1, 0}, true), 180.0);
    EXPECT_NEAR(CPolygonalExcavation::calcExteriorAngle({1, 0}, {1, 1}, false), 225.0, 1e-12);
}

TEST(PolygonalExcavation, EmptyKeepsCornersAndSharedPart)
{
    CPolygonalExcavation e = LShape();
    e.SetName("Pit");
    e.SetSurfaceLevel(50.0);
    // Only the outline and its levels go. Code that refills the excavation still finds the six old
    // corners and must replace or delete them itself.
    e.Empty();
    EXPECT_EQ(e.NumCoords(), 0);
    EXPECT_EQ(e.NumBaseLevels(), 0);
    EXPECT_EQ(e.NumExcavationCorners(), 6);
    EXPECT_EQ(e.GetSurfaceLevel(), 50.0);
    EXPECT_EQ(e.GetName(), "Pit");
}

TEST(CircularExcavation, DefaultsGeometryAndPointInside)
{
    CCircularExcavation c;
    EXPECT_EQ(c.GetDiameter(), 2.0);
    EXPECT_EQ(c.GetBaseLevel(), 0.0);
    EXPECT_EQ(c.GetCentre(), Vec2<double>(0, 0));
    EXPECT_EQ(c.GetSurfaceLevel(), 100.0);
    EXPECT_EQ(c.GetPrefix(), "CE");
    EXPECT_EQ(c.GetShape(), CExcavation::CIRCULAR);

    c.SetCentre({10, 20});
    c.SetDiameter(10);
    c.SetBaseLevel(80);
    c.SetGMCurve(VERTICAL, 3);
    // As with corners, a direction other than vertical is stored as horizontal.
    c.SetGMCurve(5, 4);
    EXPECT_EQ(c.GetGMCurve(VERTICAL), 3);
    EXPECT_EQ(c.GetGMCurve(HORIZONTAL), 4);
    EXPECT_EQ(c.GetXMin(), 5.0);
    EXPECT_EQ(c.GetYMax(), 25.0);
    EXPECT_EQ(c.GetCentroid(), Vec2<double>(10, 20));
    EXPECT_EQ(c.GetZMin(), 80.0);
    EXPECT_EQ(c.GetMaxBaseLevel(), 80.0);

    EXPECT_TRUE(c.IsPointInExcavation({12, 20, 95}));
    EXPECT_TRUE(c.IsPointInExcavation({12, 20, -500})); // any depth, below the base too
    EXPECT_FALSE(c.IsPointInExcavation({15, 20, 95}));  // on the wall
    EXPECT_FALSE(c.IsPointInExcavation({16, 20, 95}));

    // Back to the default diameter of 2, not to zero.
    c.Empty();
    EXPECT_EQ(c.GetDiameter(), 2.0);
    EXPECT_EQ(c.GetGMCurve(VERTICAL), 0);
}

TEST(Excavation, SharedPartAndIntersectingSets)
{
    CCircularExcavation c;
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.GetContribution(), CExcavation::POSITIVE);
    EXPECT_TRUE(c.GetShow());
    EXPECT_FALSE(c.GetLabel());
    EXPECT_FALSE(c.GetAllowGMCalcnToLevel());
    EXPECT_EQ(c.GetAllowGMCalcnToLevelValue(), 0.0);

    EXPECT_EQ(CExcavation::GetContributionFromCStr("Positive"), CExcavation::POSITIVE);
    // Only the exact text "Positive" gives POSITIVE; a difference in case is enough to make the
    // contribution negative.
    EXPECT_EQ(CExcavation::GetContributionFromCStr("positive"), CExcavation::NEGATIVE);
    EXPECT_EQ(CExcavation::GetContributionFromCStr("Negative"), CExcavation::NEGATIVE);

    // Numbers are kept per shape, without duplicates and in ascending order, so adding 7, 2, 7
    // leaves 2 and 7. Positions count from 1, and one outside the list yields 0 instead of
    // throwing as the level and corner getters do.
    c.SetIntersectsExcavation(CExcavation::POLYGONAL, 7);
    c.SetIntersectsExcavation(CExcavation::POLYGONAL, 2);
    c.SetIntersectsExcavation(CExcavation::POLYGONAL, 7);
    c.SetIntersectsExcavation(CExcavation::CIRCULAR, 4);
    EXPECT_EQ(c.NumIntersectingExcavations(CExcavation::POLYGONAL), 2);
    EXPECT_EQ(c.GetIntersectingExcavation(CExcavation::POLYGONAL, 1), 2);
    EXPECT_EQ(c.GetIntersectingExcavation(CExcavation::POLYGONAL, 2), 7);
    EXPECT_EQ(c.GetIntersectingExcavation(CExcavation::POLYGONAL, 3), 0);
    EXPECT_EQ(c.GetIntersectingExcavation(CExcavation::POLYGONAL, 0), 0);
    EXPECT_EQ(c.GetIntersectsExcavation(CExcavation::CIRCULAR, 4), 1);
    EXPECT_EQ(c.GetIntersectsExcavation(CExcavation::CIRCULAR, 7), 0);

    const CCircularExcavation copy = c;
    EXPECT_EQ(copy.NumIntersectingExcavations(CExcavation::CIRCULAR), 1);
    c.ClearIntersectingExcavations();
    EXPECT_EQ(c.NumIntersectingExcavations(CExcavation::POLYGONAL), 0);
    EXPECT_EQ(c.NumIntersectingExcavations(CExcavation::CIRCULAR), 0);
}

namespace
{

// Exposes the movement arithmetic that the shapes share.
class Probe : public CCircularExcavation
{
public:
    using CExcavation::MovementAtDistance;
    using CExcavation::StrainAtDistance;
};

// 0.15 % of H at the wall falling linearly to nothing at 4 H, at the surface only.
CGMCurve SurfaceCurve()
{
    CGMCurve curve(false, HORIZONTAL, CGMCurve::POLYNOMIAL, "surface");
    // Each point is distance / H, depth / H and movement as a percentage of H, where H is the wall
    // depth.
    curve.SetDataCoords({{0, 0, 0.15}, {4, 0, 0}});
    const int yOrder = 0;
    curve.SetYOrder(yOrder);
    curve.SetSurfaceOnly(true);
    curve.CalculateCoeffs();
    return curve;
}

// 1 % of H everywhere from 0.2 H to 1 H deep and up to 2 H behind the wall.
CGMCurve SubSurfaceCurve(CGMCurve::EInterpolationMethod method)
{
    CGMCurve curve(true, VERTICAL, method, "block");
    curve.SetDataCoords({{0, 0.2, 1}, {2, 0.2, 1}, {0, 1, 1}, {2, 1, 1}});
    // Both preparations are made so that one helper serves either method: the polynomial needs its
    // coefficients, linear interpolation its triangles.
    curve.CalculateCoeffs();
    curve.Triangulate();
    return curve;
}

} // namespace

TEST(Excavation, MovementAtDistance)
{
    const GroundelData model;
    Probe e;
    const CGMCurve surface = SurfaceCurve();
    // The line gives 0.15 * (1 - 0.5 / 4) = 0.13125 % of H, which is 13.125 mm.
    const double atHalf = 0.13125 / 100.0 * 10.0 * 1000.0; // X = 0.5 on a 10 m wall, in mm

    struct Case
    {
        const char* what;
        double d;
        double z;
        double expected;
    };
    // Depth z is in metres, positive downwards. A surface-only curve applies above the surface and
    // to less than 1 mm below it; at exactly 1 mm it gives nothing.
    for (const Case& c : {Case{"at the surface", 5, 0, atHalf}, Case{"above the surface", 5, -0.5, atHalf},
                          Case{"just below the surface", 5, 0.0009, atHalf}, Case{"1 mm down", 5, 0.001, 0.0},
                          Case{"at the wall", 0, 0, 15.0}, Case{"beyond the curve", 40.001, 0, 0.0}})
    {
        EXPECT_NEAR(e.MovementAtDistance(model, surface, 10.0, c.d, c.z), c.expected, 1e-9) << c.what;
    }

    // Allowed down to a level 10 m below the surface.
    e.SetSurfaceLevel(100.0);
    // Down to the level the surface value applies in full, without fading with depth. The limit
    // itself is included, but half a millimetre beyond it gives zero, so the 1 mm allowance does
    // not extend it.
    e.SetAllowGMCalcnToLevel(true);
    e.SetAllowGMCalcnToLevelValue(90.0);
    EXPECT_NEAR(e.MovementAtDistance(model, surface, 10.0, 5, 9.9), atHalf, 1e-9);
    EXPECT_NEAR(e.MovementAtDistance(model, surface, 10.0, 5, 10.0), atHalf, 1e-9);
    EXPECT_EQ(e.MovementAtDistance(model, surface, 10.0, 5, 10.0005), 0.0);
    EXPECT_EQ(e.MovementAtDistance(model, surface, 10.0, 5, 10.5), 0.0);

    // A sub-surface curve reaches between its smallest and largest depth ratio.
    for (CGMCurve::EInterpolationMethod method : {CGMCurve::POLYNOMIAL, CGMCurve::LINEAR})
    {
        const CGMCurve block = SubSurfaceCurve(method);
        // With H = 10 m the block reaches 20 m from the wall and from 2 m to 10 m deep, limits
        // included, and 1 % of H is 100 mm. Both methods must stop at the same limits.
        EXPECT_NEAR(e.MovementAtDistance(model, block, 10.0, 20.0, 5.0), 100.0, 1e-9) << method;
        EXPECT_EQ(e.MovementAtDistance(model, block, 10.0, 20.01, 5.0), 0.0) << method;
        EXPECT_EQ(e.MovementAtDistance(model, block, 10.0, 5.0, 10.01), 0.0) << method;
        EXPECT_EQ(e.MovementAtDistance(model, block, 10.0, 5.0, 1.99), 0.0) << method;
        EXPECT_NEAR(e.MovementAtDistance(model, block, 10.0, 5.0, 2.0), 100.0, 1e-9) << method;
    }

    // A negative contribution reverses the movement; a wall of no depth and a curve without
    // points move nothing.
    e.SetAllowGMCalcnToLevel(false);
    e.SetContribution(CExcavation::NEGATIVE);
    EXPECT_NEAR(e.MovementAtDistance(model, surface, 10.0, 5, 0), -atHalf, 1e-9);
    // With no wall depth the ratio d / H would be 0 / 0, so the result must be an exact zero and
    // not NaN.
    EXPECT_EQ(e.MovementAtDistance(model, surface, 0.0, 0.0, 0.0), 0.0);
    EXPECT_EQ(e.MovementAtDistance(model, CGMCurve(), 10.0, 1.0, 0.0), 0.0);
}

TEST(Excavation, StrainAtDistanceIsTheSlopeOfTheCurve)
{
    const GroundelData model;
    Probe e;
    const CGMCurve surface = SurfaceCurve();
    // Movement and distance both scale with H, so H cancels: the slope is -0.15 / 4 = -0.0375 %,
    // negative because movement falls away from the wall.
    EXPECT_NEAR(e.StrainAtDistance(model, surface, 10.0, 5.0, 0.0), -0.0375 / 100.0, 1e-12);
    EXPECT_EQ(e.StrainAtDistance(model, surface, 10.0, 5.0, 0.5), 0.0);
    e.SetContribution(CExcavation::NEGATIVE);
    EXPECT_NEAR(e.StrainAtDistance(model, surface, 10.0, 5.0, 0.0), 0.0375 / 100.0, 1e-12);
    // Switched on only after the check at 0.5 m, which would otherwise lie within the allowed 5 m
    // and give a strain.
    e.SetAllowGMCalcnToLevel(true);
    e.SetAllowGMCalcnToLevelValue(95.0);
    EXPECT_NE(e.StrainAtDistance(model, surface, 10.0, 5.0, 5.0), 0.0);
    EXPECT_EQ(e.StrainAtDistance(model, surface, 10.0, 5.0, 5.0005), 0.0) << "no 1 mm allowance here";
}
