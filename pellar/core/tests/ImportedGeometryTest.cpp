/*
 * Exercises cutting imported triangle surfaces with a vertical plane, thinning the profiles that
 * result, and the arithmetic behind the cut-plane view. Most tests put small meshes straight into
 * m_meshes, call CalculateBounds, set a cut line in plan and let GeneratePolylines fill m_sections
 * and m_profiles, whose entries match by index. The GetCutPlane test answers the dialog through
 * the shared GeometryPrompts hooks, which it has to put back afterwards. The CutPlaneRules tests
 * need no mesh: they pass numbers in and compare the numbers that come out.
 */
#include "pellar/core/geometry/CutPlaneRules.h"
#include "pellar/core/geometry/GeometryPrompts.h"
#include "pellar/core/geometry/ImportedGeometry.h"
#include "tvdata/geometry/PolygonOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

using namespace Pellar;
using Tarvex::Data::CPolyline;

namespace
{

// A planar square 0..100 in plan, z = 10 + 0.1 x + 0.1 y, split along its diagonal.
LandXMLData::ImportedMesh Square(const std::string& name, double z0, double slope)
{
    LandXMLData::ImportedMesh m;
    m.name = name;
    for (auto [id, x, y] : {std::tuple{1, 0.0, 0.0}, {2, 100.0, 0.0}, {3, 100.0, 100.0}, {4, 0.0, 100.0}})
    {
        m.points[id] = {x, y, z0 + slope * (x + y)};
    }
    // Both faces share the edge from 1 to 3, the diagonal y = x, so a cut along y = 50 passes from
    // one face into the other at x = 50.
    m.faces = {{1, 2, 3}, {1, 3, 4}};
    return m;
}

// Ground climbs from level 10 at the origin to 30 at (100, 100) while Rock lies flat at -5, so the
// joint bounds are 0..100 in plan and -5..30 in level. The meshes are assigned directly, so the
// bounds have to be worked out here before a test checks a cut against them.
CImportedGeometry TwoSquares()
{
    CImportedGeometry g;
    g.m_meshes = {Square("Ground", 10, 0.1), Square("Rock", -5, 0)};
    g.CalculateBounds();
    return g;
}

CPolyline Line(std::initializer_list<std::pair<double, double>> pts)
{
    CPolyline p(std::string(), 0);
    for (auto [x, y] : pts)
    {
        p.AddPoint({x, y, 0});
    }
    return p;
}

} // namespace

TEST(ImportedGeometry, CutThroughTwoSurfacesGivesSectionsAndProfiles)
{
    CImportedGeometry g = TwoSquares();
    g.SetCutPlane(0, 50, 100, 50);
    ASSERT_TRUE(g.CheckCutPlane());
    ASSERT_TRUE(g.GeneratePolylines());
    ASSERT_EQ(g.NumPolylines(), 2u);
    const CPolyline& section = g.m_sections[0];
    EXPECT_EQ(section.Name(), "Ground");
    EXPECT_EQ(g.m_profiles[1].Name(), "Rock");
    ASSERT_EQ(section.NumPoint(), 3) << "entry and exit of two triangles meeting at x = 50: one crossing there";
    // On the shared diagonal the level is 10 + 0.1 * (50 + 50) = 20.
    EXPECT_NEAR(section.Point(1).x, 50, 1e-9);
    EXPECT_NEAR(section.Point(1).z, 20, 1e-9);
    // A profile is the section unrolled: x holds the distance along the cut and y the level. The
    // cut starts at (0, 50), level 10 + 0.1 * 50 = 15, and ends at (100, 50), level 10 + 0.1 * 150
    // = 25.
    const CPolyline& profile = g.m_profiles[0];
    ASSERT_EQ(profile.NumPoint(), 3) << "the end point is kept";
    EXPECT_NEAR(profile.Point(0).y, 15, 1e-9);
    EXPECT_NEAR(profile.Point(2).x, 100, 1e-9);
    EXPECT_NEAR(profile.Point(2).y, 25, 1e-9);

    // Copied before the second cut, because appending to m_profiles may move its elements and
    // leave the reference `profile` dangling.
    const auto firstProfile = profile.Points();
    // The second cut runs along x = 50. Its results follow the two of the first cut, so index 2 is
    // Ground again and index 3 is Rock.
    g.SetCutPlane(50, 0, 50, 100);
    ASSERT_TRUE(g.GeneratePolylines());
    ASSERT_EQ(g.NumPolylines(), 4u) << "a second cut appends its sections and profiles";
    EXPECT_EQ(g.m_sections.size(), 4u);
    EXPECT_EQ(g.m_profiles[2].Name(), "Ground");
    EXPECT_EQ(g.m_profiles[0].Points(), firstProfile) << "earlier profiles stay as they were made";
    EXPECT_NEAR(g.m_sections[2].Point(0).x, 50, 1e-9);

    // The return value tells whether any polylines are held, not whether this cut made some: it
    // meets nothing, yet the four earlier ones keep the answer true.
    g.SetCutPlane(500, 500, 600, 600);
    EXPECT_TRUE(g.GeneratePolylines()) << "profiles of earlier cuts remain";
    EXPECT_EQ(g.NumPolylines(), 4u);
}

// CheckCutPlane judges the midpoint of the cut line against the bounds, so a line that partly
// crosses the data can still be turned down. With no earlier cuts held, a miss also makes
// GeneratePolylines return false.
TEST(ImportedGeometry, CutPlaneMustHaveItsMiddleOverTheData)
{
    CImportedGeometry g = TwoSquares();
    g.SetCutPlane(50, 50, 250, 50); // reaches into the data, middle at x = 150
    EXPECT_FALSE(g.CheckCutPlane());
    g.SetCutPlane(500, 500, 600, 600);
    EXPECT_FALSE(g.CheckCutPlane());
    EXPECT_FALSE(g.GeneratePolylines()) << "a cut that misses every surface";
    EXPECT_EQ(g.NumPolylines(), 0u);
}

// One sound pair of faces is mixed with three bad ones: a face standing on edge, a face naming a
// point that does not exist, and a face with a NaN corner. The cut along y = 50 must still succeed
// and yield finite levels from the sound pair.
TEST(ImportedGeometry, FacesThatCannotBeCutAreSkipped)
{
    CImportedGeometry g;
    LandXMLData::ImportedMesh m = Square("S", 0, 0.1);
    m.points[5] = {50, 50, 0};
    m.points[6] = {50, 50, 10}; // a vertical face: no level over a point
    m.faces.push_back({5, 6, 2});
    m.faces.push_back({1, 2, 77}); // dangling id
    m.points[8] = {std::nan(""), 0, 0};
    m.faces.push_back({8, 2, 3});
    g.m_meshes = {m};
    g.CalculateBounds();
    g.SetCutPlane(0, 50, 100, 50);
    ASSERT_TRUE(g.GeneratePolylines());
    for (const auto& p : g.m_sections[0].Points())
    {
        EXPECT_TRUE(std::isfinite(p.z));
    }
    // Four corners plus ids 5, 6 and 8 make seven. Looking up the absent id 77 with operator[] on
    // a map would have added an eighth.
    EXPECT_EQ(g.m_meshes[0].points.size(), 7u) << "lookups never insert";
}

// Point ids need not run densely: ids spread over the whole int range, negative ones among
// them, find their points as ids 1 to 4 do, in the bounds and in the cut.
TEST(ImportedGeometry, ScatteredPointIdsBoundAndCutAsDenseOnesDo)
{
    // Rebuilds the square with ids[k] in place of id k + 1, both in the points and in the faces,
    // then returns its bounds and first section. The geometry is the same for each set of ids, so
    // the results can be compared exactly, without a tolerance.
    const auto cut = [](const std::array<int, 4>& ids) {
        LandXMLData::ImportedMesh square = Square("S", 10, 0.1);
        LandXMLData::ImportedMesh renamed;
        renamed.name = square.name;
        for (int k = 0; k < 4; ++k)
        {
            renamed.points[ids[static_cast<std::size_t>(k)]] = square.points.at(k + 1);
        }
        for (const auto& f : square.faces)
        {
            renamed.faces.push_back({ids[static_cast<std::size_t>(f[0] - 1)], ids[static_cast<std::size_t>(f[1] - 1)],
                                     ids[static_cast<std::size_t>(f[2] - 1)]});
        }
        renamed.faces.push_back({ids[0], ids[1], 12345}); // a dangling id between them
        CImportedGeometry g;
        g.m_meshes = {renamed};
        g.CalculateBounds();
        g.SetCutPlane(0, 30, 100, 70);
        EXPECT_TRUE(g.GeneratePolylines());
        return std::tuple{std::array{g.m_dMinX, g.m_dMaxX, g.m_dMinY, g.m_dMaxY, g.m_dMinZ, g.m_dMaxZ},
                          g.m_sections.empty() ? std::vector<Vec3<double>>() : g.m_sections[0].Points()};
    };
    const auto dense = cut({1, 2, 3, 4});
    // The top level is 10 + 0.1 * (100 + 100) = 30, at the corner (100, 100).
    EXPECT_EQ(std::get<0>(dense), (std::array<double, 6>{0, 100, 0, 100, 10, 30}));
    ASSERT_FALSE(std::get<1>(dense).empty());
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and
    // std::array deduces its type only from elements of one type. The last set reverses the ids,
    // so the points come in the opposite key order.
    for (const auto& ids : {std::array{-2147483647 - 1, 5, 2147483647, 70000}, std::array{1000000, 7, -3, 1},
                            std::array{4, 3, 2, 1}})
    {
        EXPECT_EQ(cut(ids), dense) << ids[0] << " " << ids[1] << " " << ids[2] << " " << ids[3];
    }
}

// Faces far from the cut are passed over before their polygon is built; those it meets, however
// it meets them, still give their piece.
TEST(ImportedGeometry, CutsMeetTheFacesTheyCross)
{
    // The face is a right triangle whose level is 0.1 * x and whose long side is x + y = 100. The
    // cut along y = 10 therefore leaves it at x = 90, level 9, and the one ending at x = 25 stops
    // at level 2.5. The last cut follows x + y = 100.5: its bounding box overlaps that of the
    // face, so comparing boxes alone cannot rule it out.
    const struct
    {
        const char* what;
        double x1, y1, x2, y2;
        std::vector<Vec3<double>> section;
    } cases[] = {
        {"wholly inside one face", 10, 10, 20, 10, {{10, 10, 1}, {20, 10, 2}}},
        {"reaching far beyond the face on both sides", -1e6, 10, 1e6, 10, {{0, 10, 0}, {90, 10, 9}}},
        {"ending inside the face", -50, 50, 25, 50, {{0, 50, 0}, {25, 50, 2.5}}},
        {"passing beside the long side", 0, 100.5, 100.5, 0, {}},
    };
    for (const auto& c : cases)
    {
        LandXMLData::ImportedMesh m;
        m.name = "T";
        m.points = {{0, {0, 0, 0}}, {1, {100, 0, 10}}, {2, {0, 100, 0}}};
        m.faces = {{0, 1, 2}};
        CImportedGeometry g;
        g.m_meshes = {m};
        g.CalculateBounds();
        g.SetCutPlane(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(g.GeneratePolylines(), !c.section.empty()) << c.what;
        // A cut that meets nothing leaves m_sections empty, so element 0 may be read only after
        // this check.
        const auto got = g.m_sections.empty() ? std::vector<Vec3<double>>() : g.m_sections[0].Points();
        ASSERT_EQ(got.size(), c.section.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].x, c.section[i].x, 1e-6) << c.what << " point " << i;
            EXPECT_NEAR(got[i].y, c.section[i].y, 1e-6) << c.what << " point " << i;
            EXPECT_NEAR(got[i].z, c.section[i].z, 1e-6) << c.what << " point " << i;
        }
    }
}

TEST(ImportedGeometry, ThinningRemovesNearlyStraightPointsAndKeepsTheEnd)
{
    // Degrees to radians, for the tangents below; the tolerance itself is given in degrees. A bend
    // of 3 degrees lies within a tolerance of 4 and its point may go, while one of 5 degrees
    // exceeds it and all four points stay.
    const double r = 3.141592653589793 / 180;
    const struct
    {
        const char* what;
        CPolyline line;
        double tolerance;
        int left;
    } cases[] = {
        {"straight, tolerance 0", Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), 0.0, 3},
        {"3 degree bend, tolerance 4", Line({{0, 0}, {10, 0}, {20, 0}, {30, 10 * std::tan(3 * r)}, {40, 20 * std::tan(3 * r)}}), 4.0, 3},
        {"5 degree bend, tolerance 4", Line({{0, 0}, {10, 0}, {20, 0}, {30, 10 * std::tan(5 * r)}}), 4.0, 4},
        {"three points", Line({{0, 0}, {1, 0}, {2, 0}}), 4.0, 3},
        // The walk ends once it has taken as many steps as the profile has points left.
        {"straight, 7 points", Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}), 0.0, 4},
        {"a bend kept among straight points",
         Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}}), 4.0, 5},
    };
    // Taken by value because ThinProfile edits the line in place and the table is const.
    for (auto c : cases)
    {
        const auto last = c.line.Point(c.line.NumPoint() - 1);
        CImportedGeometry::ThinProfile(c.line, c.tolerance);
        EXPECT_EQ(c.line.NumPoint(), c.left) << c.what;
        EXPECT_EQ(c.line.Point(c.line.NumPoint() - 1), last) << c.what;
        EXPECT_EQ(c.line.Point(1).y, 0.0) << c.what << ": the second point is never examined";
    }
}

// Values go to the nearest multiple of 0.05, and a half step goes away from zero: 12.337 / 0.05 =
// 246.74 becomes 247, giving 12.35, and -0.025 is half a step below zero, giving -0.05.
TEST(ImportedGeometry, EndsSnapToFiveHundredths)
{
    EXPECT_DOUBLE_EQ(CImportedGeometry::SnapToGrid(0.024), 0.0);
    EXPECT_DOUBLE_EQ(CImportedGeometry::SnapToGrid(12.337), 12.35);
    EXPECT_DOUBLE_EQ(CImportedGeometry::SnapToGrid(-0.025), -0.05);
    EXPECT_DOUBLE_EQ(CImportedGeometry::SnapToGrid(-0.024), 0.0);
}

TEST(ImportedGeometry, GetCutPlaneReportsEachOutcome)
{
    // The hooks set below capture locals by reference, so the saved ones must return before those
    // locals are gone.
    SGeometryPrompts saved = GeometryPrompts();
    std::vector<std::string> shown;
    GeometryPrompts().message = [&](const std::string& t) { shown.push_back(t); };
    const struct
    {
        const char* what;
        ECutPlaneAnswer answer;
        double startX, startY, endX, endY;
        bool result;
        std::string message;
    } cases[] = {
        {"OK over the data", ECutPlaneAnswer::Ok, 0, 50, 100, 50, true, ""},
        {"OK beside the data", ECutPlaneAnswer::Ok, 200, 50, 300, 50, false, kCutMissesData},
        {"Cancel", ECutPlaneAnswer::Cancel, 0, 0, 0, 0, false, kCutPlaneNeeded},
        {"view fails", ECutPlaneAnswer::Failed, 0, 0, 0, 0, false, "Unable to init glew"},
    };
    for (const auto& c : cases)
    {
        CImportedGeometry g = TwoSquares();
        SCutPlaneRequest seen;
        GeometryPrompts().cutPlane = [&](SCutPlaneRequest& r, std::string& error) {
            seen = r;
            if (c.answer == ECutPlaneAnswer::Failed)
            {
                // Throws a plain const char*, which a handler for std::exception would not catch.
                // GetCutPlane must turn it into a false result and show the text as its message.
                throw "Unable to init glew";
            }
            r.startX = c.startX;
            r.startY = c.startY;
            r.endX = c.endX;
            r.endY = c.endY;
            r.tolerance = 2.5;
            (void)error;
            return c.answer;
        };
        // The same outcome is asked for twice: the result must not depend on `quiet`, only whether
        // the message is shown.
        for (bool quiet : {false, true})
        {
            shown.clear();
            EXPECT_EQ(g.GetCutPlane(quiet), c.result) << c.what;
            EXPECT_EQ(shown, quiet || c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
                << c.what;
        }
        // The request is filled from the bounds: half of the 100 wide plan is 50, times the scale
        // of 0.1 is 5, and the middle level is (-5 + 30) / 2 = 12.5.
        EXPECT_EQ(seen.halfExtent, 50.0f);
        EXPECT_EQ(seen.scale, glm::vec3(0.1f));
        EXPECT_EQ(seen.scaledHalfExtent, 5.0f);
        EXPECT_EQ(seen.centre, glm::vec3(50, 50, 12.5f));
        EXPECT_EQ(seen.surfaces->size(), 2u);
        // An Ok answer stores the tolerance and the line even where the cut then misses the data
        // and the result is false. After Cancel the tolerance put in the request is dropped and
        // 4.0 stays.
        if (c.answer == ECutPlaneAnswer::Ok)
        {
            EXPECT_EQ(g.m_dTolerance, 2.5);
            EXPECT_EQ(g.m_cutLine.End(), Vec2<double>(c.endX, c.endY));
        }
        else
        {
            EXPECT_EQ(g.m_dTolerance, 4.0) << "unchanged";
        }
    }
    GeometryPrompts() = saved;
}

TEST(ImportedGeometry, LineIntersectGivesInsideLengthAndMiddleChainage)
{
    Tarvex::Data::CPolygon triangle(3, 0.001);
    triangle.SetPoint(0, {0, 0});
    triangle.SetPoint(1, {10, 0});
    triangle.SetPoint(2, {0, 10});
    triangle.MakeConforming(true);
    double first = 0, second = 0;
    ASSERT_TRUE(Tarvex::Data::LineIntersect(triangle, Tarvex::Data::CEdge({-5, 2}, {20, 2}), first, second));
    // At y = 2 the triangle spans x = 0 to 8, so the inside length is 8. Distances run from the
    // start of the edge at x = -5, so the middle of that piece is at (5 + 13) / 2 = 9.
    EXPECT_NEAR(first, 8, 1e-12);
    EXPECT_NEAR(second, 9, 1e-12) << "from 5 to 13 along the edge";
    EXPECT_FALSE(Tarvex::Data::LineIntersect(triangle, Tarvex::Data::CEdge({-5, 20}, {20, 20}), first, second));
    Tarvex::Data::CPolygon flat(3, 0.001);
    flat.SetPoint(1, {1, 1});
    flat.SetPoint(2, {2, 2});
    EXPECT_THROW(flat.MakeConforming(true), std::invalid_argument);
}

TEST(CutPlaneRules, FirstCutCrossesTheLongerSide)
{
    double sx, sy, ex, ey;
    // The cut is placed at the middle of the longer plan side and runs across the shorter one: for
    // 100 by 40 it stands at x = 50 and goes from y = 0 to y = 40.
    CutPlane::InitialCut({0, 0, 0, 100, 40, 0}, sx, sy, ex, ey);
    EXPECT_EQ((std::array{sx, sy, ex, ey}), (std::array{50.0, 0.0, 50.0, 40.0}));
    CutPlane::InitialCut({0, 0, 0, 40, 100, 0}, sx, sy, ex, ey);
    EXPECT_EQ((std::array{sx, sy, ex, ey}), (std::array{0.0, 50.0, 40.0, 50.0}));
    CutPlane::InitialCut({0, 0, 0, 40, 40, 0}, sx, sy, ex, ey);
    EXPECT_EQ((std::array{sx, sy, ex, ey}), (std::array{20.0, 0.0, 20.0, 40.0})) << "equal spans: the first form";
}

// The size is twice the half extent rounded up to a whole hundred, so 150 gives 300 but 151 gives
// 302 and then 400. Past a size of 20000 the unit grows as well, which keeps the count of lines,
// size / 10, within kMaxGridLines even for an extent of 5e11.
TEST(CutPlaneRules, GridSizeAndItsLineLimit)
{
    const struct
    {
        double halfExtent;
        double size;
        float unit;
    } cases[] = {{130, 300, 1}, {150, 300, 1}, {151, 400, 1}, {0, 0, 1}, {10000, 20000, 1}, {10001, 20100, 10}, {5e11, 1e12, 1e8f}};
    for (const auto& c : cases)
    {
        const CutPlane::SGridPlan plan = CutPlane::GridPlan(c.halfExtent);
        EXPECT_DOUBLE_EQ(plan.Size(), c.size) << c.halfExtent;
        EXPECT_EQ(plan.unit, c.unit) << c.halfExtent;
        EXPECT_LE(plan.size / 10.0, CutPlane::kMaxGridLines) << c.halfExtent;
    }
}

TEST(CutPlaneRules, PostsAndPlane)
{
    const CutPlane::SViewMap map{{50, 50, 10}, {0.1f, 0.1f, 0.1f}};
    const CutPlane::SExtent flat{0, 0, 10, 100, 100, 10};
    // The arguments after the extent are the half extent, 60, and the post's plan position, (70,
    // 30). Less the centre and times the scale this gives (70 - 50) * 0.1 = 2 and (30 - 50) * 0.1
    // = -2. glm stores matrices by column, so post[3] is the translation, and post[0].x and
    // post[2].z are the width and height factors.
    const glm::mat4 post = CutPlane::PostTransform(map, flat, 60, 70, 30);
    EXPECT_FLOAT_EQ(post[3].x, 2.0f);
    EXPECT_FLOAT_EQ(post[3].y, -2.0f);
    // 60 * 0.1 = 6 in view units, so the width is 6 / 15 = 0.4 and the height 6 / 5 = 1.2.
    EXPECT_FLOAT_EQ(post[0].x, 0.4f) << "diameter half extent / 15";
    EXPECT_FLOAT_EQ(post[2].z, 1.2f) << "flat data: height half extent / 5";
    const CutPlane::SExtent deep{0, 0, 0, 100, 100, 40};
    // With a depth of 40 the height follows the data instead of the half extent: 2 * 40 * 0.1 = 8.
    EXPECT_FLOAT_EQ(CutPlane::PostTransform(map, deep, 60, 0, 0)[2].z, 8.0f) << "twice the depth";

    const auto v = CutPlane::CutPlaneVertices(map, flat, 0, 50, 100, 50);
    ASSERT_EQ(v.size(), 12u);
    // The ends go through the same mapping as the posts: (0 - 50) * 0.1 = -5 and (100 - 50) * 0.1
    // = 5, with y = 50 on the centre.
    EXPECT_EQ(v[0], glm::vec3(-5, 0, 0));
    EXPECT_EQ(v[1], glm::vec3(5, 0, 0));
    for (const auto& p : v)
    {
        EXPECT_EQ(p.z, 0.0f) << "flat data gives a plane of no height";
    }
}
