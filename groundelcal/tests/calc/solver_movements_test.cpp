// Movements stored at every kind of result point, against values worked out by hand from the
// tunnel trough, and the rules of storing them.
#include "solver_fixture.h"

#include "groundelcal/calc/GroundelCal.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <stdexcept>
#include <tuple>

using namespace SolverFixture;
using Tarvex::GroundelSolver;
using Tarvex::Data::CSinkelGroundelPrefData;
using Tarvex::Data::GeoDispResult;

namespace Tarvex
{
// The tests' window on the solver's loops.
class GroundelSolverProbe
{
public:
    // Hands an arbitrary item function to the solver's own family loop, under the
    // displacement-point code and stage 0, so a test can make chosen items fail without building a
    // model that fails. The item function receives item numbers counted from 1, not 0.
    static void RunFamily(GroundelSolver& solver, int n, const std::function<int(int)>& item)
    {
        solver.RunFamily(Progress::DisplacementPoints, 0, n, item);
    }
};
} // namespace Tarvex

namespace
{

// The trough and the one-point formulas give millimetres while results are stored in metres, so
// every formula value is multiplied by this before it is compared.
constexpr double kMm = 0.001;

// Runs the solver with default preferences, no progress handler and an empty cancel check. The
// results are written into the caller's model through the pointer, so a test reads them from the
// same object it passed in.
bool Solve(GroundelData& model)
{
    CSinkelGroundelPrefData preferences;
    GroundelSolver solver(&model, &preferences, nullptr, {});
    return solver.Solve();
}

// z and y displacements of the long tunnel's trough at offset t from its axis, metres.
void ExpectTrough(const GeoDispResult& r, double t)
{
    // Only the offset from the axis goes in, neither x nor depth, so this check suits points at
    // ground level along the tunnel's long middle part, where the movement along the axis is
    // expected to vanish.
    const STrough trough = LongTunnelTrough(t);
    EXPECT_NEAR(r.GetZdisplacement(), trough.settlement * kMm, 1e-12) << "t = " << t;
    EXPECT_NEAR(r.GetYdisplacement(), trough.across * kMm, 1e-12) << "t = " << t;
    EXPECT_NEAR(r.GetXdisplacement(), 0.0, 1e-12) << "t = " << t;
}

// Evaluates the base stage's formulas directly at p and packs the three displacements, in metres,
// into a result. The point, type, group and strains are left unset, so compare displacement
// components with it, never the whole result.
GeoDispResult Tun21(const GroundelData& model, const Vec3<double>& p)
{
    double v = 0.0, h[2] = {0.0, 0.0}, s[3] = {0.0, 0.0, 0.0};
    Tarvex::GroundelCal::tun21_(model, 0, p.x, p.y, p.z, 0, &v, h, s);
    GeoDispResult r;
    r.SetXdisplacement(h[0] * kMm);
    r.SetYdisplacement(h[1] * kMm);
    r.SetZdisplacement(v * kMm);
    return r;
}

} // namespace

TEST(SolverMovements, DisplacementItemsGetTheTroughAtTheirPoints)
{
    GroundelData model = MixedModel();
    ASSERT_TRUE(Solve(model));

    // Point 1 on the axis: the full trough; type 1, group 1, the item's name.
    const GeoDispResult& point = model.GetDisplacementPoint(1).GetResultFromPosition(0, 0, 0);
    ExpectTrough(point, 0.0);
    EXPECT_EQ(point.GetPointType(), 1);
    // Group numbers run on through the kinds of item: points first, then lines, polylines and
    // grids. With one point, two lines and one polyline, grid 1 gets 1 + 2 + 1 + 1 = 5, as checked
    // further down. Adding an item to the mixed model shifts the groups of the kinds after it.
    EXPECT_EQ(point.GetPointGroup(), 1);
    EXPECT_EQ(point.GetName(), model.GetDisplacementPoint(1).GetName());

    // Line 1 across the axis: 5 results at y = -10, -5 ... 10; group 1 + 1.
    const auto& line = model.GetDisplacementLine(1);
    EXPECT_EQ(line.NumResults(0), 5);
    for (int j = 0; j <= 4; ++j)
    {
        const GeoDispResult& r = line.GetResultFromPosition(0, j, 0);
        EXPECT_EQ(r.GetPoint(), Vec3<double>(500.0, -10.0 + 5.0 * j, 0.0));
        ExpectTrough(r, -10.0 + 5.0 * j);
        EXPECT_EQ(r.GetPointType(), 2);
        EXPECT_EQ(r.GetPointGroup(), 2);
    }
    // Result 2 lies at y = 0. The ground on both sides moves towards the axis, so neighbouring
    // points of the line close up and the strain there is negative.
    EXPECT_LT(line.GetResultFromPosition(0, 2, 0).GetMinorPrincipalStrain(),
              0.0); // compression across the axis

    // Line 2 is vertical: displacements along it from the formulas, no strains.
    const auto& vertical = model.GetDisplacementLine(2);
    // The points go down from z = 0 to z = -10 at a fixed offset of 5 m. The trough helper takes
    // no depth, so each point is compared with the one-point formula evaluated at its own z.
    for (int j = 0; j <= 2; ++j)
    {
        const GeoDispResult& r = vertical.GetResultFromPosition(0, j, 0);
        double out[4];
        Tarvex::GroundelCal::tun28_(model, 0, 500.0, 5.0, -5.0 * j, 0, 0.0, 0.0, out);
        EXPECT_DOUBLE_EQ(r.GetZdisplacement(), out[2] * kMm);
        EXPECT_DOUBLE_EQ(r.GetYdisplacement(), out[1] * kMm);
        EXPECT_EQ(r.GetMajorPrincipalStrain(), 0.0);
        EXPECT_EQ(r.GetMinorPrincipalStrain(), 0.0);
    }

    // Polyline 1 along y at x = 400, 4 intervals over its 20 m; group 1 + 2 + 1.
    for (int j = 0; j <= 4; ++j)
    {
        const GeoDispResult& r = model.GetDisplacementPolyline(1).GetResultFromPosition(0, j, 0);
        EXPECT_EQ(r.GetPoint(), Vec3<double>(400.0, -10.0 + 5.0 * j, 0.0));
        ExpectTrough(r, -10.0 + 5.0 * j);
        EXPECT_EQ(r.GetPointType(), 4);
        EXPECT_EQ(r.GetPointGroup(), 4);
    }

    // Grid 1: rows along the line (x 450..460), columns along the y extrusion (y -10..10).
    const auto& grid = model.GetDisplacementGrid(1);
    // The first position index steps along the line and the second along the extrusion, so result
    // (2, 4) lies at (460, 10, 0). Swapping the two would still give 15 results, which is why each
    // place is checked as well.
    EXPECT_EQ(grid.NumResults(0), 3 * 5);
    for (int i = 0; i <= 2; ++i)
    {
        for (int j = 0; j <= 4; ++j)
        {
            const GeoDispResult& r = grid.GetResultFromPosition(0, i, j);
            EXPECT_EQ(r.GetPoint(), Vec3<double>(450.0 + 5.0 * i, -10.0 + 5.0 * j, 0.0));
            ExpectTrough(r, -10.0 + 5.0 * j);
            EXPECT_EQ(r.GetPointType(), 3);
            EXPECT_EQ(r.GetPointGroup(), 5);
        }
    }
}

TEST(SolverMovements, AssessedElementsGetTheirPointsMovements)
{
    GroundelData model = MixedModel();
    ASSERT_TRUE(Solve(model));
    const auto& line = model.GetDisplacementLine(1);

    // The specific building and utility on line 1: copies of its results; the building's
    // second vertical offset raises the line by 2 m.
    const CSpecificBuilding& building = model.GetSpecificBuilding(1);
    const CSpecificUtility& utility = model.GetSpecificUtility(1);
    // Lines number their results from 0 but assessed elements number theirs from 1, hence j
    // against j + 1 throughout this loop.
    for (int j = 0; j <= 4; ++j)
    {
        const GeoDispResult& onLine = line.GetResultFromPosition(0, j, 0);
        EXPECT_EQ(building.GetHorizontalMovementResult(0, j + 1), onLine);
        // Only place and displacement are compared at the first vertical offset, whereas the
        // horizontal lists have to equal the line's results as a whole.
        const GeoDispResult& level = building.GetVerticalMovementResult(0, 0, j + 1);
        EXPECT_EQ(level.GetPoint(), onLine.GetPoint());
        EXPECT_EQ(level.GetDisplacement(), onLine.GetDisplacement());
        EXPECT_EQ(utility.GetHorizontalMovementResult(0, j + 1), onLine);
        // At the raised level the line's own results no longer apply, because the point has moved
        // from z = 0 to z = 2. The expected settlement is therefore computed afresh at the raised
        // place.
        const GeoDispResult& raised = building.GetVerticalMovementResult(0, 1, j + 1);
        const Vec3<double> at(500.0, -10.0 + 5.0 * j, 2.0);
        EXPECT_EQ(raised.GetPoint(), at);
        EXPECT_DOUBLE_EQ(raised.GetZdisplacement(), Tun21(model, at).GetZdisplacement());
    }

    // Generic building and utility on polyline 2 (along x at y = 3): three transects, each of
    // 5 points from 4 m right of the polyline (y = -1) to 4 m left (y = 7).
    const CGenericBuilding& generic = model.GetGenericBuilding(1);
    const CGenericUtility& pipe = model.GetGenericUtility(1);
    ASSERT_EQ(generic.NumTransects(), 3);
    ASSERT_EQ(pipe.NumTransects(), 3);
    // Transects and their points both count from 1: transect 2, point 3 lies at x = 290 + 20 = 310
    // and y = -1 + 4 = 3, which is on the polyline itself.
    for (int t = 1; t <= 3; ++t)
    {
        for (int p = 1; p <= 5; ++p)
        {
            const double y = -1.0 + 2.0 * (p - 1);
            const Vec3<double> at(290.0 + 10.0 * t, y, 0.0);
            const GeoDispResult& h = generic.GetTransect(t).GetHorizontalMovementResult(0, p);
            EXPECT_EQ(h.GetPoint(), at);
            ExpectTrough(h, y);
            // The building's first vertical level and the utility are compared with h as whole
            // results, so the place and trough checks made on h hold for them too.
            EXPECT_EQ(generic.GetTransect(t).GetVerticalMovementResult(0, 0, p), h);
            EXPECT_EQ(pipe.GetTransect(t).GetHorizontalMovementResult(0, p), h);
        }
    }

    // The rail track's cant points, 0.75 m either side of polyline 2, every 5 m.
    const CRailTrack& track = model.GetRailTrack(1);
    ASSERT_EQ(track.NumResults(0), 5);
    // Index 0 is the left-hand cant point and index 1 the right-hand one. The polyline runs along
    // x at y = 3, so left is 3 + 0.75 = 3.75 and right is 3 - 0.75 = 2.25.
    for (int k = 1; k <= 5; ++k)
    {
        const CRailTrack::SRailResult& r = track.GetResult(0, k);
        EXPECT_EQ(r.m_CantPoints[0].GetPoint(), Vec3<double>(300.0 + 5.0 * (k - 1), 3.75, 0.0));
        ExpectTrough(r.m_CantPoints[0], 3.75);
        ExpectTrough(r.m_CantPoints[1], 2.25);
    }
}

TEST(SolverMovements, StoringRules)
{
    GroundelData model;
    model.SetTunnel(1, LongTunnel());
    // Offsets where the settlement is 1e-11 mm and 1e-9 mm (Smax = 17.443 mm, i = 9.7 m).
    const double smax = LongTunnelTrough(0.0).settlement;
    // The trough is a Gaussian curve, s = Smax * exp(-t^2 / (2 i^2)), solved here for t. The two
    // settlements lie on either side of the storing threshold of 1e-10 mm: 1e-11 mm is reached
    // about 72.8 m from the axis and 1e-9 mm about 66.6 m from it.
    const double tiny = 9.7 * std::sqrt(2.0 * std::log(smax / 1e-11));
    const double small = 9.7 * std::sqrt(2.0 * std::log(smax / 1e-9));
    model.SetDisplacementPoint(1, Point(500.0, tiny, 0.0));
    model.SetDisplacementPoint(2, Point(500.0, small, 0.0));
    // A point inside a shaft of the base model gets no movement.
    model.SetDisplacementPoint(3, Point(600.0, 0.0, 0.0));
    // Point 3 sits at the centre of this shaft, while the other two points are more than 100 m
    // from it and test the threshold alone.
    CCircularExcavation shaft;
    shaft.SetCentre({600.0, 0.0});
    shaft.SetDiameter(10.0);
    model.SetCircularExcavation(1, shaft);
    ASSERT_TRUE(Solve(model));

    // Below the threshold the stored value is exactly zero and not merely small, so equality is
    // tested.
    const GeoDispResult& below = model.GetDisplacementPoint(1).GetResultFromPosition(0, 0, 0);
    EXPECT_EQ(below.GetZdisplacement(), 0.0);
    EXPECT_EQ(below.GetYdisplacement(), 0.0);
    EXPECT_EQ(below.GetMinorPrincipalStrain(), 0.0);
    const GeoDispResult& above = model.GetDisplacementPoint(2).GetResultFromPosition(0, 0, 0);
    // 1e-9 mm is 1e-12 m. The tolerance must be far smaller than that, since with the 1e-12 used
    // for the trough checks a stored zero would pass as well.
    EXPECT_NEAR(above.GetZdisplacement(), 1e-12, 1e-15);

    // A point inside an excavation still has a result that records its place; only its movement
    // and strains are zero. The number of results therefore does not depend on where the
    // excavations are.
    const GeoDispResult& inside = model.GetDisplacementPoint(3).GetResultFromPosition(0, 0, 0);
    EXPECT_EQ(inside.GetPoint(), Vec3<double>(600.0, 0.0, 0.0));
    EXPECT_EQ(inside.GetDisplacement(), Vec3<double>(0.0, 0.0, 0.0));
    EXPECT_EQ(inside.GetMajorPrincipalStrain(), 0.0);
    EXPECT_EQ(inside.GetPrincipalStrainAngle(), 0.0);
}

TEST(SolverMovements, GridPointsGetWhatPointsAtTheirPlacesGet)
{
    // Grids along each axis (a direction other than 0 and 1 is vertical), with points inside a
    // shaft and far enough out that components fall below the storing threshold: every grid
    // result equals a displacement point's result at its place, the displacements bit for bit
    // (a lone point's principal strains come from the one-point routine, which agrees with the
    // vectors' to rounding).
    for (int direction : {0, 1, 2, 5})
    {
        GroundelData model;
        model.SetTunnel(1, LongTunnel());
        CCircularExcavation shaft;
        shaft.SetCentre({500.0, 0.0});
        shaft.SetDiameter(10.0);
        model.SetCircularExcavation(1, shaft);
        Tarvex::Data::CDisplacementGrid grid;
        // Both layouts have a 5 m spacing and 41 by 5 results. For direction 1 the short 20 m line
        // runs along x and is extruded 200 m along y; for the others the 200 m line runs along y
        // and is extruded 20 m. Either way the grid passes over the shaft at (500, 0) and reaches
        // 100 m from the tunnel axis.
        const bool alongY = direction == 1;
        grid.SetStart(alongY ? Vec3<double>(490.0, -100.0, 0.0) : Vec3<double>(500.0, -100.0, 0.0));
        grid.SetEnd(alongY ? Vec3<double>(510.0, -100.0, 0.0) : Vec3<double>(500.0, 100.0, 0.0));
        grid.SetIntervalsAlongLine(alongY ? 4 : 40);
        grid.SetIntervalsAlongExtrusion(alongY ? 40 : 4);
        grid.SetExtrusionDistance(alongY ? 200.0 : 20.0);
        grid.SetExtrusionDirection(direction);
        model.SetDisplacementGrid(1, grid);
        ASSERT_TRUE(Solve(model));

        // A second model with the same tunnel and shaft but single points in place of the grid.
        GroundelData points;
        points.SetTunnel(1, LongTunnel());
        points.SetCircularExcavation(1, shaft);
        const auto& results = model.GetDisplacementGrid(1);
        const int rows = grid.GetIntervalsAlongLine() + 1;
        const int columns = grid.GetIntervalsAlongExtrusion() + 1;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
            {
                // The places are read back from the grid's results and not worked out again, so
                // both models evaluate exactly the same coordinates and the displacements can be
                // compared without a tolerance. Point numbers start at 1 and run row by row: with
                // 5 columns, row 2, column 3 becomes point 14.
                const Vec3<double> at = results.GetResultFromPosition(0, i, j).GetPoint();
                points.SetDisplacementPoint(i * columns + j + 1, Point(at.x, at.y, at.z));
            }
        ASSERT_TRUE(Solve(points));
        // These counters show that the grid really met the special cases. Without them the
        // comparison could pass on a grid that has no point in the shaft or beyond the threshold.
        int inside = 0, cut = 0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
            {
                const GeoDispResult& r = results.GetResultFromPosition(0, i, j);
                const GeoDispResult& p =
                    points.GetDisplacementPoint(i * columns + j + 1).GetResultFromPosition(0, 0, 0);
                EXPECT_EQ(r.GetPoint(), p.GetPoint());
                // Directions 2 and 5 share the last branch because both extrude upwards from the
                // line.
                const Vec3<double> expected =
                    direction == 0   ? Vec3<double>(500.0 + 5.0 * j, -100.0 + 5.0 * i, 0.0)
                    : direction == 1 ? Vec3<double>(490.0 + 5.0 * i, -100.0 + 5.0 * j, 0.0)
                                     : Vec3<double>(500.0, -100.0 + 5.0 * i, 5.0 * j);
                EXPECT_NEAR(r.GetXpoint(), expected.x, 1e-9);
                EXPECT_NEAR(r.GetYpoint(), expected.y, 1e-9);
                EXPECT_NEAR(r.GetZpoint(), expected.z, 1e-9);
                EXPECT_EQ(r.GetDisplacement(), p.GetDisplacement())
                    << "direction " << direction << ", " << i << ", " << j;
                // The tolerance is relative to the point's value, so where that is zero, as inside
                // the shaft, the grid's strain has to be exactly zero too.
                const auto close = [](double a, double b)
                { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
                EXPECT_TRUE(close(r.GetMajorPrincipalStrain(), p.GetMajorPrincipalStrain()));
                EXPECT_TRUE(close(r.GetMinorPrincipalStrain(), p.GetMinorPrincipalStrain()));
                EXPECT_TRUE(close(r.GetPrincipalStrainAngle(), p.GetPrincipalStrainAngle()));
                EXPECT_EQ(r.GetPointType(), GeoDispResult::GridPointType);
                // The grid is the only displacement item in its model, so its group is plainly 1.
                EXPECT_EQ(r.GetPointGroup(), 1);
                EXPECT_EQ(r.GetImportMatch(), 0);
                inside += model.IsPointInAnyExcavation(r.GetPoint(), 0);
                // A zero settlement inside the shaft has another cause and is left out. The
                // tunnel's settlement at ground level drops below 1e-10 mm some 69.8 m from the
                // axis, so the outer part of a grid reaching 100 m is cut.
                cut += r.GetZdisplacement() == 0.0 && !model.IsPointInAnyExcavation(r.GetPoint(), 0);
            }
        // The vertical grids rise above ground level, so the test demands inside points of the
        // horizontal directions only.
        if (direction == 0 || direction == 1)
        {
            EXPECT_GT(inside, 0) << direction;
        }
        EXPECT_GT(cut, 0) << direction;
    }
}

TEST(SolverMovements, EveryStageItemsMoveWithThatStagesExcavations)
{
    // The mixed model with a shaft of stage 2 only, near the point, the lines, the polyline
    // and the grid: in every stage each of their results is the one-point formulas' at its
    // place for that stage, and the shaft changes them in stage 2.
    GroundelData model = MixedModel();
    // The shaft covers y = 35 to 45 while the items compared below stay within 10 m of the axis,
    // so no result falls inside it and the zeroing of inside points plays no part.
    CCircularExcavation shaft;
    shaft.SetCentre({450.0, 40.0});
    shaft.SetDiameter(10.0);
    shaft.SetSurfaceLevel(0.0);
    shaft.SetBaseLevel(-20.0);
    shaft.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, CGMCurve::STD_HORZ_C580_HIGH_STIFFNESS_CLAY);
    shaft.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, CGMCurve::STD_VERT_C580_CONTIGUOUS_PILE);
    model.SetCircularExcavation(1, shaft);
    // The two stages differ in nothing but this list: empty in stage 1, shaft 1 in stage 2. A
    // difference between their results can then come only from the shaft.
    for (int s = 1; s <= 2; ++s)
    {
        CStage stage;
        stage.SetCircularExcavations(Tarvex::Data::CBasicList(s == 2 ? "1" : ""));
        model.SetStage(s, stage);
    }
    ASSERT_TRUE(Solve(model));

    // Each item with its results' rows and columns.
    const std::vector<std::tuple<const Tarvex::Data::CDisplacementData*, int, int>> items = {
        {&model.GetDisplacementPoint(1), 1, 1},
        {&model.GetDisplacementLine(1), 5, 1},
        {&model.GetDisplacementLine(2), 3, 1},
        {&model.GetDisplacementPolyline(1), 5, 1},
        {&model.GetDisplacementGrid(1), 3, 5}};
    int changed = 0;
    for (int stage = 0; stage <= 2; ++stage)
    {
        for (const auto& [item, rows, columns] : items)
        {
            ASSERT_EQ(item->NumResults(stage), rows * columns);
            // Points, lines and polylines keep their results down the rows in column 0; only the
            // grid uses more than one column.
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < columns; ++j)
                {
                    const GeoDispResult& r = item->GetResultFromPosition(stage, i, j);
                    const Vec3<double> p = r.GetPoint();
                    double out[4];
                    Tarvex::GroundelCal::tun28_(model, stage, p.x, p.y, p.z, 0, 0.0, 0.0, out);
                    const double got[3] = {r.GetXdisplacement(), r.GetYdisplacement(), r.GetZdisplacement()};
                    for (int c = 0; c < 3; ++c)
                    {
                        // The threshold acts on each component by itself and in millimetres,
                        // before the change to metres: 2e-10 mm is stored as 2e-13 m, while 5e-11
                        // mm becomes zero even if the other components are large. The relative
                        // tolerance in the next check then demands an exact zero.
                        const double expected = std::fabs(out[c]) > 1e-10 ? out[c] * kMm : 0.0;
                        EXPECT_NEAR(got[c], expected, 1e-12 * std::fabs(expected))
                            << "stage " << stage << " point (" << p.x << ", " << p.y << ", " << p.z << ") "
                            << c;
                    }
                    if (stage == 2)
                    {
                        const GeoDispResult& before = item->GetResultFromPosition(1, i, j);
                        // Counts the results that stage 2 moves by more than 1e-6 m from where
                        // stage 1 left them.
                        changed += (before.GetDisplacement() - r.GetDisplacement()).Length() > 1e-6;
                    }
                }
        }
    }
    // The items hold 1 + 5 + 3 + 5 + 15 = 29 results in a stage. Requiring more than 20 changed
    // ones shows that the shaft reaches most of them, so a solver that ignored the stage lists
    // could not pass.
    EXPECT_GT(changed, 20);
}

TEST(SolverMovements, ItemsOnMissingOrUncalculatedLinesAreSkippedWithoutChecks)
{
    GroundelData model = MixedModel();
    model.GetSpecificBuilding(1).SetLine(7);          // no such line
    // Utility 1 still refers to an existing line, but that line now has no results to copy from.
    model.GetDisplacementLine(1).SetCalculate(false); // the utility's line is not computed
    CSpecificUtility onPolyline;
    onPolyline.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_POLYLINE);
    onPolyline.SetDisplacementPolyline(3); // no such polyline
    model.SetSpecificUtility(2, onPolyline);
    Tarvex::Data::CDisplacementPolyline nowhere;
    nowhere.SetPolyline(9); // refers to no plan polyline
    model.SetDisplacementPolyline(2, nowhere);

    // The run still succeeds: a broken reference leaves its own item without results and does not
    // fail the whole solve.
    ASSERT_TRUE(Solve(model));
    EXPECT_EQ(model.GetSpecificBuilding(1).NumHorizontalMovementResults(0), 0);
    EXPECT_EQ(model.GetSpecificUtility(1).NumHorizontalMovementResults(0), 0);
    EXPECT_EQ(model.GetSpecificUtility(2).NumHorizontalMovementResults(0), 0);
    EXPECT_EQ(model.GetDisplacementPolyline(2).NumResults(0), 0);
    // The sound polyline next to the broken one keeps its full set of results.
    EXPECT_EQ(model.GetDisplacementPolyline(1).NumResults(0), 5);
}

TEST(SolverMovements, OneThreadAndAllThreadsGiveIdenticalResults)
{
    GroundelData model = MixedModel();
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetStart({0.0, -60.0, 0.0});
    grid.SetEnd({999.0, -60.0, 0.0});
    grid.SetIntervalsAlongLine(90);
    grid.SetIntervalsAlongExtrusion(60);
    grid.SetExtrusionDistance(120.0);
    grid.SetExtrusionDirection(1);
    model.SetDisplacementGrid(2, grid);
    model.SetDisplacementLine(3, Line({-50.0, 7.0, 0.0}, {1050.0, 7.0, 0.0}, 700));
    // An empty stage doubles the work, as each item is then computed for the base and for stage 1.
    model.SetStage(1, CStage());

    // Copied after the last input is set and before either run, so both runs start from the same
    // data.
    GroundelData serial = model;
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    ASSERT_TRUE(Solve(serial));
    // At least four threads are requested even on a machine with fewer cores, so the second run is
    // not another one-thread run. The earlier setting is put back afterwards for the tests that
    // follow.
    omp_set_num_threads(std::max(threads, 4));
    ASSERT_TRUE(Solve(model));
    omp_set_num_threads(threads);
    const auto expected = AllResults(serial);
    // Grid 2 alone gives 91 * 61 = 5551 results in each of two stages. The bound keeps the
    // comparison below from passing on two short or empty lists.
    EXPECT_GT(expected.size(), 2u * 91 * 61);
    // Results are compared exactly and in order, so neither a value nor its position may depend on
    // how the items were shared among threads.
    EXPECT_EQ(AllResults(model), expected);
}

TEST(SolverMovements, AFailingItemIsSkippedAndReportedTheOthersRun)
{
    // The model stays empty because the items exist only as calls of the function below; the
    // messages get their item names from the family code and the number.
    GroundelData model;
    CSinkelGroundelPrefData preferences;
    GroundelSolver solver(&model, &preferences, nullptr, {});
    // Each item writes its own element, so threads need no lock. The elements must stay separate
    // objects: a vector of bool packs its flags into shared words, and concurrent writes would
    // then clash.
    std::vector<int> done(40, 0);
    Tarvex::GroundelSolverProbe::RunFamily(solver, 40,
                                           [&](int i)
                                           {
                                               // Two unrelated exception types are thrown, the
                                               // library's range error and a standard one, and
                                               // neither may end the loop or escape from it.
                                               if (i == 7)
                                                   throw Tarvex::Util::CRange<double>(0, 12.5);
                                               if (i == 9)
                                                   throw std::runtime_error("no room");
                                               done[static_cast<std::size_t>(i - 1)] = 1;
                                               return 1;
                                           });
    // 40 items less the two that throw, including the ones numbered after the failures.
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 38);
    ASSERT_EQ(solver.GetMessages().size(), 2u);
    std::vector<std::string> messages = solver.GetMessages();
    // Items may finish in any order, so the messages are sorted before they are checked one by
    // one.
    std::sort(messages.begin(), messages.end());
    // A search from the end limited to position 0 is a test of how the text begins, so whatever
    // the range error adds after these words is left open.
    EXPECT_EQ(messages[0].rfind("Stage 0, Displacement Point 7 was skipped: value out of range", 0), 0u)
        << messages[0];
    EXPECT_EQ(messages[1], "Stage 0, Displacement Point 9 was skipped: no room");
}
