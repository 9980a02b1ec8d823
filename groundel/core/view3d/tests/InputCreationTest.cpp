// Pointer input and the records it creates: the plane point and its 0.1 step, the hit tests of
// entry mode, the release table, names, rounding, the tunnels of a multi-point entry, the
// re-entrant warning and what the document and the views are told.

#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "groundel/core/view3d/InputGeometry.h"
#include "groundel/core/view3d/InputModes.h"
#include "groundel/core/view3d/InputPointer.h"
#include "groundel/core/view3d/tests/InputTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Groundel::View3D;
using namespace Groundel::View3D::Testing;

namespace
{

const Tarvex::Data::CAxis kGlobal("", Tarvex::Data::CAxis::Cartesian, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});

// Plan projection: one metre is ten pixels, y downwards.
SClientPoint ToClient(const Vec3<double>& p)
{
    return {static_cast<int>(std::lround(p.x * 10)), static_cast<int>(std::lround(-p.y * 10))};
}

struct SAllDrawnCreation : IDisplacementDisplay
{
    bool IsDrawn(int, int) const override { return true; }
};

struct SFixture
{
    CFakeDocument doc;
    CFakeDialogs dialogs;
    CEntityCreator creator{doc, dialogs};
    CPointerInput input;
    SFixture() { dialogs.model = &doc.model; }

    EReleaseEffect Click(int mode, Vec3<double> p, bool shift = false)
    {
        SRelease r;
        r.mode = mode;
        r.point = p;
        r.client = ToClient(p);
        r.shift = shift;
        return input.Release(r, ToClient, creator);
    }
};

} // namespace

TEST(InputGeometry, SinglePrecisionStepAndPlanePoint)
{
    EXPECT_EQ(RoundToInputStep(1.2), 1.2000000178813934);
    EXPECT_EQ(RoundToInputStep(-1.26), -13 * static_cast<double>(0.1f));
    EXPECT_EQ(RoundToInputStep(0.04), 0.0);

    const auto p = ClientToConstructionPlane({10.04, 20.0, 50.0}, {10.04, 20.0, -50.0}, kGlobal);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 100 * static_cast<double>(0.1f));
    EXPECT_EQ(p->y, 200 * static_cast<double>(0.1f));
    EXPECT_EQ(p->z, 0.0);
    // Edge-on: the ray runs in the plane and meets it nowhere; no NaN reaches a record.
    EXPECT_FALSE(ClientToConstructionPlane({0, 0, 0}, {10, 5, 0}, kGlobal));
    const double nan = std::nan("");
    EXPECT_FALSE(ClientToConstructionPlane({nan, 0, 1}, {0, 0, -1}, kGlobal));
}

TEST(InputGeometry, LineAndPolylineHits)
{
    GroundelData m;
    ScreenGeometryCache cache;
    cache.displacementLines = {{}, {SScreenPoint{0, 0, 0}, {100, 0, 0}}, {SScreenPoint{0, 4, 0}, {100, 4, 0}},
                               {SScreenPoint{200, 0, 0}, {200, 100, 0}}};
    SAllDrawnCreation drawn;
    EXPECT_EQ(HitDisplacementLine({50, 3}, cache, drawn), 1); // the lower number wins
    EXPECT_EQ(HitDisplacementLine({50, 10}, cache, drawn), 2);
    EXPECT_EQ(HitDisplacementLine({205, 99}, cache, drawn), 3); // upright lines have no gap
    EXPECT_EQ(HitDisplacementLine({150, 50}, cache, drawn), 0);

    cache.polylines = {{},
                       {SScreenPoint{0, 0, 0}, {100, 10, 0}},
                       {SScreenPoint{0, 3, 0}, {100, 13, 0}},
                       {SScreenPoint{300, 0, 0}, {300, 100, 0}},
                       {SScreenPoint{0, 40, 0}, {100, 40, 0}}};
    const auto shown = [](int) { return true; };
    EXPECT_EQ(HitPolyline({50, 7}, cache, shown), 2); // the higher number wins
    EXPECT_EQ(HitPolyline({10, 1}, cache, shown), 0); // beside the middle half
    EXPECT_EQ(HitPolyline({300, 50}, cache, shown), 0); // upright: never hit
    EXPECT_EQ(HitPolyline({50, 40}, cache, shown), 4); // level: only on its own row
    EXPECT_EQ(HitPolyline({50, 41}, cache, shown), 0);
    EXPECT_EQ(HitPolyline({50, 7}, cache, [](int n) { return n != 2; }), 1);
}

TEST(InputGeometry, BandOffsetsAndCircleSquare)
{
    EXPECT_EQ(LineRubberBandOffset(10, 0), (SClientPoint{0, 1}));
    EXPECT_EQ(LineRubberBandOffset(0, 10), (SClientPoint{-1, 0}));
    EXPECT_EQ(LineRubberBandOffset(10, 5), (SClientPoint{0, 1}));
    EXPECT_EQ(LineRubberBandOffset(5, 10), (SClientPoint{1, 0}));
    EXPECT_EQ(LineRubberBandOffset(0, 0), (SClientPoint{0, 0}));
    EXPECT_FALSE(CircleBandSquare({1, 1, 0}, {1, 1, 5}));
    const auto square = CircleBandSquare({0, 0, 2}, {3, 0, 0});
    ASSERT_TRUE(square);
    EXPECT_EQ((*square)[0].x, 3.0);
    EXPECT_EQ(std::abs((*square)[0].y), 3.0);
    EXPECT_EQ((*square)[2].x, -3.0);
    EXPECT_EQ((*square)[0].z, 2.0);
    // The radius tip measures in plan only, in the length unit.
    EXPECT_EQ(CircleRadiusTip({0, 0, 2}, {3, 4, 0}, 1000.0, "mm"), "5000.000000 mm");
}

TEST(InputCreation, CircleFromTwoClicks)
{
    SFixture f;
    f.doc.model.InsertCircularExcavation(1, CCircularExcavation());
    EXPECT_EQ(f.Click(kModeCircularExcavation, {10, 20, 0}), EReleaseEffect::BaseOnly);
    EXPECT_EQ(f.Click(kModeCircularExcavation, {13, 20, 0}), EReleaseEffect::Redraw);
    ASSERT_EQ(f.doc.model.NumCircularExcavations(), 2);
    const CCircularExcavation& c = f.doc.model.GetCircularExcavation(2);
    EXPECT_EQ(c.GetName(), "Circular Excavation 2");
    EXPECT_EQ(c.GetDiameter(), 6.0);
    EXPECT_EQ(c.GetCentre().x, 10.0);
    EXPECT_EQ(c.GetSurfaceLevel(), 100.0) << "on the ground of the model's excavations, not the plane at 0";
    EXPECT_EQ(c.GetBaseLevel(), 90.0);
    EXPECT_EQ(f.dialogs.recordNumber, 2);
    EXPECT_TRUE(f.doc.modified);
    EXPECT_EQ(f.doc.explorer, std::vector<int>{15});
    EXPECT_EQ(f.doc.hints, (std::vector<std::pair<long, bool>>{{15, false}}));
    EXPECT_FALSE(f.input.m_bCircleCentreSet);

    // A rim on the centre's pixel starts the circle again; a zero radius makes nothing.
    f.Click(kModeCircularExcavation, {5, 5, 0});
    EXPECT_EQ(f.Click(kModeCircularExcavation, {5.1, 5, 0}), EReleaseEffect::BaseOnly);
    EXPECT_FALSE(f.input.m_bCircleCentreSet);
    EXPECT_FALSE(f.creator.CreateCircularExcavation({5, 5, 0}, {5, 5, 0}));
    EXPECT_EQ(f.doc.model.NumCircularExcavations(), 2);
}

TEST(InputCreation, ThreeTunnelPointsMakeTwoTunnels)
{
    SFixture f;
    for (int i = 0; i < 4; ++i)
    {
        f.doc.model.InsertTunnel(i + 1, GeoTunnel());
    }
    // The user moves the start in the dialog: only the first tunnel's start follows.
    f.dialogs.editTunnel = [](GeoTunnel& t) { t.SetXCentreLine1(-1.0); };
    EXPECT_EQ(f.Click(kModeTunnel, {0, 0, 0}), EReleaseEffect::BaseOnly);
    f.Click(kModeTunnel, {10.0004, 0, 0});
    f.Click(kModeTunnel, {10, 20, 0});
    ASSERT_TRUE(f.input.DoubleClick(kModeTunnel, f.creator));
    EXPECT_EQ(f.dialogs.tunnelRef, "5 - 6");
    EXPECT_FALSE(f.dialogs.tunnelNameEditable);
    ASSERT_EQ(f.doc.model.NumTunnels(), 6);
    const GeoTunnel& a = f.doc.model.GetTunnel(5);
    const GeoTunnel& b = f.doc.model.GetTunnel(6);
    EXPECT_EQ(a.GetName(), "Tunnel 5");
    EXPECT_EQ(b.GetName(), "Tunnel 6");
    EXPECT_EQ(a.GetXCentreLine1(), -1.0);
    EXPECT_EQ(a.GetXCentreLine2(), 10.0); // rounded to 3 places
    EXPECT_EQ(b.GetXCentreLine1(), 10.0);
    EXPECT_EQ(b.GetYCentreLine2(), 20.0);
    EXPECT_EQ(f.input.m_tunnelElement.NumPoint(), 0);
    EXPECT_EQ(f.doc.hints, (std::vector<std::pair<long, bool>>{{12, false}}));

    // Two points: one tunnel, named by its number, the dialog's own reference.
    f.Click(kModeTunnel, {0, 0, 0});
    f.Click(kModeTunnel, {0, 5, 0});
    f.input.DoubleClick(kModeTunnel, f.creator);
    EXPECT_EQ(f.dialogs.tunnelRef, "");
    EXPECT_EQ(f.doc.model.GetTunnel(7).GetName(), "Tunnel 7");
    // One point is not enough.
    f.Click(kModeTunnel, {0, 0, 0});
    EXPECT_FALSE(f.input.DoubleClick(kModeTunnel, f.creator));
}

// Each drawing is one Undo step of its own, after the steps the tables logged before it; the
// segments of one drawing go together, and Redo brings them back as they were.
TEST(InputUndo, EachDrawingIsOneStep)
{
    SFixture f;
    GeoTunnel earlier;
    earlier.SetName("From the table");
    Groundel::Tables::UndoableSetTunnel(f.doc.undo, f.doc.model.GetTunnels(), 1, earlier);
    const auto names = [&f]
    {
        std::vector<std::string> n;
        for (const GeoTunnel& t : f.doc.model.GetTunnels())
        {
            n.push_back(t.GetName());
        }
        return n;
    };
    const auto draw = [&f](std::vector<Vec3<double>> points)
    {
        for (const auto& p : points)
        {
            f.Click(kModeTunnel, p);
        }
        return f.input.DoubleClick(kModeTunnel, f.creator);
    };
    ASSERT_TRUE(draw({{0, 0, 0}, {10, 0, 0}}));
    ASSERT_TRUE(draw({{0, 5, 0}, {10, 5, 0}, {10, 15, 0}}));
    f.Click(kModePolyline, {0, 0, 0});
    f.Click(kModePolyline, {0, 10, 0});
    ASSERT_TRUE(f.input.DoubleClick(kModePolyline, f.creator));
    const std::vector<std::string> drawn{"From the table", "Tunnel 2", "Tunnel 3", "Tunnel 4"};
    ASSERT_EQ(names(), drawn);
    ASSERT_EQ(f.doc.model.NumPolylines(), 1);

    f.doc.undo.Undo();
    EXPECT_EQ(f.doc.model.NumPolylines(), 0);
    EXPECT_EQ(names(), drawn);
    f.doc.undo.Undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"From the table", "Tunnel 2"}));
    f.doc.undo.Undo();
    EXPECT_EQ(names(), std::vector<std::string>{"From the table"});
    EXPECT_TRUE(f.doc.undo.CanUndo()); // the table's step is still there, untouched
    f.doc.undo.Redo();
    f.doc.undo.Redo();
    f.doc.undo.Redo();
    EXPECT_EQ(names(), drawn);
    EXPECT_EQ(f.doc.model.GetTunnel(4).GetYCentreLine2(), 15.0);
    EXPECT_EQ(f.doc.model.NumPolylines(), 1);
    EXPECT_FALSE(f.doc.undo.CanRedo());

    // A cancelled dialog logs nothing.
    f.dialogs.cancel = true;
    const int entries = f.doc.undo.NumEntries();
    draw({{0, 0, 0}, {0, 20, 0}});
    EXPECT_FALSE(f.creator.CreateDisplacementPoint({1, 1, 0}));
    EXPECT_EQ(f.doc.undo.NumEntries(), entries);
    EXPECT_EQ(names(), drawn);
}

// A circle and an outline drawn after a table edit are one step each: Undo takes the newest
// away first and leaves the table's step, Redo brings both back as they were drawn.
TEST(InputUndo, DrawnExcavationsAreOneStepEach)
{
    SFixture f;
    Groundel::Tables::UndoableSetTunnel(f.doc.undo, f.doc.model.GetTunnels(), 1, GeoTunnel());
    f.Click(kModeCircularExcavation, {10, 20, 0});
    f.Click(kModeCircularExcavation, {13, 20, 0});
    ASSERT_EQ(f.doc.model.NumCircularExcavations(), 1);
    for (Vec3<double> p : {Vec3<double>{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}})
    {
        f.Click(kModePolygonalExcavation, p);
    }
    ASSERT_TRUE(f.input.DoubleClick(kModePolygonalExcavation, f.creator));
    ASSERT_EQ(f.doc.model.NumPolygonalExcavations(), 1);

    f.doc.undo.Undo();
    EXPECT_EQ(f.doc.model.NumPolygonalExcavations(), 0);
    EXPECT_EQ(f.doc.model.NumCircularExcavations(), 1);
    f.doc.undo.Undo();
    EXPECT_EQ(f.doc.model.NumCircularExcavations(), 0);
    EXPECT_EQ(f.doc.model.NumTunnels(), 1);
    EXPECT_TRUE(f.doc.undo.CanUndo()); // the table's step is still there, untouched
    f.doc.undo.Redo();
    f.doc.undo.Redo();
    ASSERT_EQ(f.doc.model.NumCircularExcavations(), 1);
    EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetName(), "Circular Excavation 1");
    EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetDiameter(), 6.0);
    ASSERT_EQ(f.doc.model.NumPolygonalExcavations(), 1);
    EXPECT_EQ(f.doc.model.GetPolygonalExcavation(1).GetName(), "Polygonal Excavation 1");
    EXPECT_EQ(f.doc.model.GetPolygonalExcavation(1).NumCoords(), 4);
    EXPECT_FALSE(f.doc.undo.CanRedo());
}

TEST(InputCreation, RepeatedPointsShiftDeletesAndEscSteps)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    SFixture f;
    f.Click(kModePolyline, {0, 0, 0});
    f.Click(kModePolyline, {10, 0, 0});
    f.Click(kModePolyline, {10, 0, 0});
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"This point already exists."});
    EXPECT_EQ(f.input.m_polylineElement.NumPoint(), 2);
    // Shift on a vertex's pixel takes it away instead.
    f.Click(kModePolyline, {10, 0, 0}, true);
    EXPECT_EQ(f.input.m_polylineElement.NumPoint(), 1);
    f.Click(kModePolyline, {5, 5, 0});
    f.input.Escape(kModePolyline);
    EXPECT_EQ(f.input.m_polylineElement.NumPoint(), 1);
    EXPECT_EQ(f.input.m_vecLastPoint.x, 0.0);
    f.input.Escape(kModePolyline);
    EXPECT_EQ(f.input.m_polylineElement.NumPoint(), 0);
    EXPECT_FALSE(f.input.m_polylineElement.ToBeErased());

    // A click off the plane enters nothing.
    SRelease miss;
    miss.mode = kModeDisplacementPoint;
    EXPECT_EQ(f.input.Release(miss, ToClient, f.creator), EReleaseEffect::BaseOnly);
    EXPECT_EQ(f.doc.model.NumDisplacementPoints(false), 0);
}

// A building or utility placed on a sloping line ends at the line's plan length, the length
// its data check allows, not at the longer length in space.
TEST(InputCreation, PlacedOnASlopingLineEndsAtItsPlanLength)
{
    SFixture f;
    GroundelData& m = f.doc.model;
    Tarvex::Data::CDisplacementLine line;
    line.SetStart({0, 0, 0});
    line.SetEnd({30, 40, 20});
    m.InsertDisplacementLine(1, line);
    SRelease onLine;
    onLine.hitLine = 1;
    for (int mode : {kModeSpecificBuilding, kModeSpecificUtility})
    {
        onLine.mode = mode;
        EXPECT_EQ(f.input.Release(onLine, ToClient, f.creator), EReleaseEffect::Redraw);
    }
    ASSERT_EQ(m.NumSpecificBuildings(), 1);
    ASSERT_EQ(m.NumSpecificUtilities(), 1);
    EXPECT_EQ(m.GetSpecificBuilding(1).GetLineEnd(), 50.0);
    EXPECT_EQ(m.GetSpecificUtility(1).GetLineEnd(), 50.0);
}

// The building and utility dialogs as their windows run them: opened on the placed record and
// closed with OK, nothing typed.
class CUntouchedRecordDialogs : public CFakeDialogs
{
public:
    std::optional<CSpecificBuilding> SpecificBuilding(int n, const CSpecificBuilding& b, const GroundelData& m,
                                                      const Tarvex::Data::CUnit& units) override
    {
        const Groundel::Dialogs::CSpecificBuildingDialogLogic logic(n, b, m, units);
        EXPECT_FALSE(logic.Check());
        return logic.GetSpecificBuilding();
    }
    std::optional<CSpecificUtility> SpecificUtility(int n, const CSpecificUtility& u, const GroundelData& m,
                                                    const Tarvex::Data::CUnit& units) override
    {
        const Groundel::Dialogs::CSpecificUtilityDialogLogic logic(n, u, m, units);
        EXPECT_FALSE(logic.Check());
        return logic.GetSpecificUtility();
    }
};

// Whatever the line's length, in either unit system, a building or a utility placed on it
// passes the data checks: it never ends past the line by a rounding.
TEST(InputCreation, PlacedOnAnyLineTheRecordsPassTheDataChecks)
{
    const Vec3<double> ends[] = {{79.0918453, 0, 0}, {10.0004, 7.0006, 0}, {3.3333333, 6.6666667, 2}, {1234.56789, 0, 0}};
    for (const char* unit : {"m", "ft"})
    {
        for (const Vec3<double>& end : ends)
        {
            CFakeDocument doc;
            ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, unit)));
            CUntouchedRecordDialogs dialogs;
            CEntityCreator creator{doc, dialogs};
            CPointerInput input;
            Tarvex::Data::CDisplacementLine line;
            line.SetStart({0, 0, 0});
            line.SetEnd(end);
            doc.model.InsertDisplacementLine(1, line);
            // What a utility refers to besides its line.
            doc.model.InsertUtilityDimensions(1, 1);
            doc.model.InsertAcceptanceCriteria(1, 1);
            SRelease onLine;
            onLine.hitLine = 1;
            for (int mode : {kModeSpecificBuilding, kModeSpecificUtility})
            {
                onLine.mode = mode;
                input.Release(onLine, ToClient, creator);
            }
            ASSERT_EQ(doc.model.NumSpecificBuildings(), 1);
            ASSERT_EQ(doc.model.NumSpecificUtilities(), 1);
            std::vector<std::string> messages;
            EXPECT_FALSE(doc.model.BuildingErrors(messages))
                << unit << " " << end.x << ": " << (messages.empty() ? "" : messages.front());
            EXPECT_FALSE(doc.model.UtilityErrors(messages))
                << unit << " " << end.x << ": " << (messages.empty() ? "" : messages.front());
            EXPECT_EQ(doc.model.GetSpecificBuilding(1).GetLineEnd(), doc.model.GetDisplacementLineLengthInPlan(1));
        }
    }
}

TEST(InputCreation, DisplacementRecordsAndPlacedEntities)
{
    SFixture f;
    GroundelData& m = f.doc.model;
    f.Click(kModeDisplacementGrid, {0, 0, 1});
    f.Click(kModeDisplacementGrid, {20, 10, 1});
    ASSERT_EQ(m.NumDisplacementGrids(false), 1);
    const auto& g = m.GetDisplacementGrid(1);
    EXPECT_EQ(g.GetName(), "Displacement Grid 1");
    EXPECT_EQ(g.GetEnd().x, 20.0);
    EXPECT_EQ(g.GetEnd().y, 0.0);
    EXPECT_EQ(g.GetExtrusionDistance(), 10.0);
    EXPECT_EQ(g.GetIntervalsAlongLine(), 10);

    f.Click(kModeDisplacementLine, {0, 0, 0});
    f.Click(kModeDisplacementLine, {42.5, 0, 0});
    ASSERT_EQ(m.NumDisplacementLines(false), 1);
    EXPECT_EQ(m.GetDisplacementLine(1).GetName(), "Displacement Line 1");
    EXPECT_EQ(m.GetDisplacementLine(1).GetIntervalsAlongLine(), 2);
    // The explorer's leaves of grids, then of displacement data and of lines, show the counts.
    EXPECT_EQ(f.doc.explorer, (std::vector<int>{9, 5, 7}));

    SRelease onLine;
    onLine.mode = kModeSpecificBuilding;
    onLine.hitLine = 1;
    EXPECT_EQ(f.input.Release(onLine, ToClient, f.creator), EReleaseEffect::Redraw);
    ASSERT_EQ(m.NumSpecificBuildings(), 1);
    EXPECT_EQ(m.GetSpecificBuilding(1).GetName(), "Building 1");
    EXPECT_EQ(m.GetSpecificBuilding(1).GetLineEnd(), 42.5);
    onLine.mode = kModeSpecificUtility;
    f.input.Release(onLine, ToClient, f.creator);
    EXPECT_EQ(m.GetSpecificUtility(1).GetName(), "Utility 1");
    // Beside every line nothing happens.
    onLine.hitLine = 0;
    EXPECT_EQ(f.input.Release(onLine, ToClient, f.creator), EReleaseEffect::BaseOnly);

    f.Click(kModePolyline, {0, 0, 0});
    f.Click(kModePolyline, {1.23456, 2, 0});
    f.input.DoubleClick(kModePolyline, f.creator);
    ASSERT_EQ(m.NumPolylines(), 1);
    EXPECT_EQ(m.GetPolyline(1).GetName(), "Polyline 1");
    EXPECT_EQ(m.GetPolyline(1).Point(1).x, 1.235);
    SRelease onPolyline;
    onPolyline.hitPolyline = 1;
    for (int mode : {kModeGenericUtility, kModeGenericBuilding, kModeRailTrack, kModeDisplacementPolyline})
    {
        onPolyline.mode = mode;
        f.input.Release(onPolyline, ToClient, f.creator);
    }
    EXPECT_EQ(m.GetGenericUtility(1).GetName(), "Generic Utility 1");
    EXPECT_EQ(m.GetGenericBuilding(1).GetPolyline(), 1);
    EXPECT_EQ(m.GetRailTrack(1).GetName(), "Rail Track 1");
    EXPECT_EQ(m.GetDisplacementPolyline(1).GetName(), "Displacement Polyline 1");
    // Every creator tells the other views of its kind.
    std::vector<long> hints;
    for (const auto& h : f.doc.hints)
    {
        hints.push_back(h.first);
    }
    EXPECT_EQ(hints, (std::vector<long>{9, 5, 20, 27, 4, 28, 22, 30, 8}));
}

TEST(InputCreation, CancelLeavesTheModel)
{
    SFixture f;
    f.dialogs.cancel = true;
    f.Click(kModeDisplacementPoint, {1, 2, 3});
    f.Click(kModeTunnel, {0, 0, 0});
    f.Click(kModeTunnel, {5, 0, 0});
    f.input.DoubleClick(kModeTunnel, f.creator);
    EXPECT_EQ(f.doc.model.NumDisplacementPoints(false), 0);
    EXPECT_EQ(f.doc.model.NumTunnels(), 0);
    EXPECT_EQ(f.input.m_tunnelElement.NumPoint(), 0);
    EXPECT_FALSE(f.doc.modified);
    EXPECT_TRUE(f.doc.hints.empty());
}

TEST(InputCreation, ReentrantPolygonWarnsFirst)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    SFixture f;
    // An L: one corner turns the other way.
    for (Vec3<double> p : {Vec3<double>{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 5, 0}, {5, 5, 0}, {5, 0, 0}})
    {
        f.Click(kModePolygonalExcavation, p);
    }
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    EXPECT_FALSE(f.creator.CreatePolygonalExcavation(f.input.m_polygonElement));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, std::string(kReentrantCorners) + kReentrantCornersAdvice);
    EXPECT_EQ(prompts.Records()[0].style, Tarvex::TvWin::kOkCancel | Tarvex::TvWin::kIconWarning);
    EXPECT_EQ(f.input.m_polygonElement.NumPoint(), 6); // kept for editing
    EXPECT_TRUE(f.dialogs.opened.empty());

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    EXPECT_TRUE(f.input.DoubleClick(kModePolygonalExcavation, f.creator));
    ASSERT_EQ(f.doc.model.NumPolygonalExcavations(), 1);
    const CPolygonalExcavation& e = f.doc.model.GetPolygonalExcavation(1);
    EXPECT_EQ(e.GetName(), "Polygonal Excavation 1");
    EXPECT_EQ(e.NumCoords(), 6);
    EXPECT_EQ(f.doc.hints, (std::vector<std::pair<long, bool>>{{0, true}}));
    EXPECT_EQ(f.input.m_polygonElement.NumPoint(), 0);
}

// An excavation drawn on the construction plane (level 0) stands on the ground the model's
// excavations use; in a model without any, on the level clicked.
TEST(InputCreation, DrawnExcavationsStandOnTheModelsGround)
{
    {
        SFixture f;
        f.Click(kModeCircularExcavation, {0, 0, 0});
        f.Click(kModeCircularExcavation, {2.5, 0, 0});
        ASSERT_EQ(f.doc.model.NumCircularExcavations(), 1);
        EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetSurfaceLevel(), 0.0);
        EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetBaseLevel(), -10.0);
    }
    SFixture f;
    CPolygonalExcavation existing;
    existing.SetSurfaceLevel(37.5);
    f.doc.model.InsertPolygonalExcavation(1, existing);
    for (Vec3<double> p : {Vec3<double>{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}})
    {
        f.Click(kModePolygonalExcavation, p);
    }
    ASSERT_TRUE(f.input.DoubleClick(kModePolygonalExcavation, f.creator));
    ASSERT_EQ(f.doc.model.NumPolygonalExcavations(), 2);
    const CPolygonalExcavation& e = f.doc.model.GetPolygonalExcavation(2);
    EXPECT_EQ(e.GetSurfaceLevel(), 37.5);
    ASSERT_EQ(e.NumBaseLevels(), 4);
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_EQ(e.GetBaseLevel(i), 27.5) << i;
    }
    f.Click(kModeCircularExcavation, {0, 0, 0});
    f.Click(kModeCircularExcavation, {2.5, 0, 0});
    ASSERT_EQ(f.doc.model.NumCircularExcavations(), 1);
    EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetSurfaceLevel(), 37.5);
    EXPECT_EQ(f.doc.model.GetCircularExcavation(1).GetBaseLevel(), 27.5);
}

// Every entity mode says how its entry ends; the drawn paths name the double-click.
TEST(InputHint, EveryEntityModeSaysHowItsEntryEnds)
{
    EXPECT_EQ(EntryHint(kModeTunnel), "Click to add points; double-click to finish the tunnel (2 points or more). "
                                      "Shift+click removes a point, Esc the last one.");
    EXPECT_NE(EntryHint(kModePolyline).find("double-click to finish the polyline"), std::string::npos);
    EXPECT_NE(EntryHint(kModePolygonalExcavation).find("Add Excavation"), std::string::npos);
    for (int mode = kModeTunnel; mode <= kModeRailTrack; ++mode)
    {
        EXPECT_FALSE(EntryHint(mode).empty()) << mode;
    }
    EXPECT_EQ(EntryHint(kModeSelect), "");
    EXPECT_EQ(EntryHint(kModeRotate), "");
}
