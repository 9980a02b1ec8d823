// What the view draws for displacement data: values and deflections by result type, labels,
// grid nodes, background anchors and the extent of the data.

#include "vistane/core/view/DisplacementRules.h"

#include "tvdata/model/ResultLimits.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vistane;
using namespace Tarvex::Data;

TEST(DisplacementRules, ValueAndDeflectionByResultType)
{
    // The components make whole-number triangles: 3, 4 gives 5 for the horizontal value, and 5, 12
    // gives 13 for the resultant.
    const Vec3<double> d(0.003, 0.004, -0.012);
    const struct
    {
        int type;
        double value;
        Vec3<double> deflection;
    } cases[] = {
        {1, 0.013, {0.03, 0.04, 0.12}}, {2, 0.005, {0.03, 0.04, 0.0}}, {3, 0.003, {0.03, 0.0, 0.0}},
        {4, 0.004, {0.0, 0.04, 0.0}},   {5, -0.012, {0.0, 0.0, 0.12}},
    };
    for (const auto& c : cases)
    {
        // The factor of 10 scales only the deflection. Its z is also turned round, so -0.012 is
        // drawn as +0.12 while the value keeps its sign.
        const SDisplayedResult shown = DisplayedResult(d, c.type, 10.0);
        EXPECT_TRUE(shown.hasValue) << c.type;
        EXPECT_NEAR(shown.value, c.value, 1e-12) << c.type;
        EXPECT_NEAR(shown.deflection.x, c.deflection.x, 1e-12) << c.type;
        EXPECT_NEAR(shown.deflection.y, c.deflection.y, 1e-12) << c.type;
        EXPECT_NEAR(shown.deflection.z, c.deflection.z, 1e-12) << c.type;
    }
    // These types give neither a value nor a deflection, so a caller has to look at hasValue
    // before it uses the value.
    for (int type : {0, 6, 9, 12})
    {
        const SDisplayedResult shown = DisplayedResult(d, type, 10.0);
        EXPECT_FALSE(shown.hasValue) << type;
        EXPECT_EQ(shown.deflection, Vec3<double>()) << type;
    }
}

TEST(DisplacementRules, UnitDimensionOfAResultType)
{
    // Having a dimension does not mean that a type is drawn: type 9 returns 6 here, yet
    // DisplayedResult gives it no value.
    EXPECT_EQ(ResultDimension(1), 6);
    EXPECT_EQ(ResultDimension(5), 6);
    EXPECT_EQ(ResultDimension(9), 6);
    EXPECT_EQ(ResultDimension(10), 7);
    EXPECT_EQ(ResultDimension(12), 13);
    EXPECT_EQ(ResultDimension(0), 0);
}

TEST(DisplacementRules, TitleNamesTheQuantityTheViewDraws)
{
    // The title of each stored type names what DisplayedResult takes for that type, so the
    // settings sheet, the legend and the drawing agree on one stored value.
    const Vec3<double> d(0.003, 0.004, -0.012);
    const struct
    {
        int type;
        const char* title;
        double value;
    } cases[] = {{1, "Resultant Displacement", 0.013}, {2, "Horizontal Displacement", 0.005},
                 {3, "X Displacement", 0.003},         {4, "Y Displacement", 0.004},
                 {5, "Z Displacement", -0.012}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ResultTypeTitle(c.type), c.title);
        // The factor is 1 here and 10 in the test above, with the same values expected, so the
        // value must not depend on the deflection scale.
        EXPECT_NEAR(DisplayedResult(d, c.type, 1.0).value, c.value, 1e-12) << c.title;
        EXPECT_EQ(ResultDimension(c.type), 6) << c.title;
    }
    EXPECT_EQ(ResultTypeTitle(0), "None");
    EXPECT_EQ(ResultTypeTitle(12), "Strain - Vertical");
    // A number without a title of its own falls back to "Result" and the number, so the text is
    // not empty.
    EXPECT_EQ(ResultTypeTitle(40), "Result 40");
}

TEST(DisplacementRules, LabelsFollowTheLabelMode)
{
    // Mode 0 gives the name alone, mode 1 the prefix and number, and mode 2 both, joined by a
    // colon.
    EXPECT_EQ(RecordLabel(0, "DP", 3, "MP3 shaft"), "MP3 shaft");
    EXPECT_EQ(RecordLabel(1, "DP", 3, "MP3 shaft"), "DP3");
    EXPECT_EQ(RecordLabel(2, "DG", 1, "Site grid"), "DG1 : Site grid");
    EXPECT_EQ(PolylineLabel(1, 2, "Gas"), "PLL2");
    EXPECT_EQ(PolylineLabel(2, 2, "Gas"), "PL2 : Gas");
    // A percent sign in a name would be taken as a conversion if the name were ever passed as a
    // printf format.
    EXPECT_EQ(RecordLabel(0, "DP", 1, "100% settled"), "100% settled") << "names are text, not formats";
}

TEST(DisplacementRules, GridNodesRunAlongTheExtrusionFastest)
{
    CDisplacementGrid grid;
    grid.SetStart({0, 0, 5});
    grid.SetEnd({10, 0, 5});
    grid.SetIntervalsAlongLine(2);
    grid.SetIntervalsAlongExtrusion(1);
    grid.SetExtrusionDistance(4);
    grid.SetExtrusionDirection(1);
    // Two intervals along the line and one along the extrusion make 3 x 2 = 6 nodes. Node (i, j)
    // sits at i * 2 + j, so (1, 0) is at index 2.
    const auto nodes = GridNodes(grid);
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes[0], grid.GetLocation(0, 0));
    EXPECT_EQ(nodes[1], grid.GetLocation(0, 1));
    EXPECT_EQ(nodes[2], grid.GetLocation(1, 0));
}

// A count a file gives (up to the largest int, and a grid's product of two) is drawn node by
// node only within what the tables take and what this computer holds as results.
TEST(DisplacementRules, ItemsDrawnNodeByNodeAndAsOutlines)
{
    // While this object lives, the result limit is fixed at a million points, so the products
    // below do not depend on the computer running the test.
    const Tarvex::Data::CResultPointLimitOverride limit(1'000'000);
    struct SCase
    {
        std::uint64_t along, across;
        bool nodeByNode;
    };
    // Held in 64 bits so that adding one below does not overflow an int.
    const std::uint64_t most = std::numeric_limits<int>::max();
    // The product counts as well as each factor: 1000 x 1000 just meets the million, while 1000 x
    // 1001 = 1,001,000 passes it.
    for (const SCase& c : {SCase{0, 1, true}, SCase{11, 1, true}, SCase{kMostDrawnLocations, 1, true},
                           SCase{kMostDrawnLocations + 1, 1, false}, SCase{most + 1, 1, false},
                           SCase{1000, 1000, true}, SCase{1000, 1001, false}, SCase{1, most + 1, false}})
        EXPECT_EQ(DrawnNodeByNode(c.along, c.across), c.nodeByNode) << c.along << " x " << c.across;

    CDisplacementLine line;
    // A line has one more point than it has intervals, so this count must be widened before the
    // one is added.
    line.SetIntervalsAlongLine(std::numeric_limits<int>::max());
    EXPECT_FALSE(DrawnNodeByNode(line));
    line.SetIntervalsAlongLine(99999);
    EXPECT_TRUE(DrawnNodeByNode(line));
    CDisplacementGrid grid;
    grid.SetIntervalsAlongLine(std::numeric_limits<int>::max());
    EXPECT_FALSE(DrawnNodeByNode(grid));
    EXPECT_TRUE(GridNodes(grid).empty()) << "no node table is sized from the count";
}

TEST(DisplacementRules, BackgroundPolylineNumberAnchors)
{
    // Differs from every point used below, so a result of (7, 7, 7) can only be the fallback.
    const Vec3<double> previous(7, 7, 7);
    const std::vector<Vec3<double>> four = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const std::vector<Vec3<double>> five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The anchor is point n / 2 in whole numbers, counted from one: 4 / 2 and 5 / 2 both give
    // point 2.
    EXPECT_EQ(BackgroundPolylineAnchor(four, previous), Vec3<double>(1, 0, 0)) << "point 2 of 4";
    EXPECT_EQ(BackgroundPolylineAnchor(five, previous), Vec3<double>(1, 0, 0)) << "point 2 of 5";
    // Two points are a case apart: the anchor is their midpoint, not point 1 as the halving would
    // give.
    EXPECT_EQ(BackgroundPolylineAnchor({{0, 0, 0}, {2, 4, 0}}, previous), Vec3<double>(1, 2, 0));
    EXPECT_EQ(BackgroundPolylineAnchor({{3, 3, 3}}, previous), Vec3<double>(3, 3, 3));
    // With no points there is nothing to anchor to, so the previous anchor is handed back.
    EXPECT_EQ(BackgroundPolylineAnchor({}, previous), previous);
}

TEST(DisplacementRules, ExtentOfTheDataShown)
{
    SinkelGroundelData model;
    CGraphicSettings settings;
    // Minimum and maximum start inside out on each call, so the first coordinate taken in replaces
    // both. Model and settings are captured by reference, so each call sees the changes made since
    // the last one.
    const auto extent = [&](Vec3<float>& min, Vec3<float>& max) {
        const float big = std::numeric_limits<float>::max();
        min = {big, big, big};
        max = {-big, -big, -big};
        return ExtentOfData(model, settings, min, max);
    };
    Vec3<float> min;
    Vec3<float> max;
    EXPECT_FALSE(extent(min, max));

    CImportedDisplacementsSet set;
    set.AddDisplacement(CImportedDisplacement({10, 20, 30}, {1, 1, 1}));
    model.SetImportedDisplacementsSet(1, set);
    settings.SetResultType(0);
    settings.SetDeflected(0);
    EXPECT_TRUE(extent(min, max)) << "result type none: by position";
    EXPECT_EQ(max, Vec3<float>(10, 20, 30));
    settings.SetResultType(1);
    EXPECT_FALSE(extent(min, max)) << "a result type without the deflected option: not at all";
    settings.SetDeflected(1);
    EXPECT_TRUE(extent(min, max));
    // The displacement of (1, 1, 1) is added in x and y but taken from z, 30 - 1 = 29, in line
    // with the reversed z of the drawn deflection.
    EXPECT_EQ(max, Vec3<float>(11, 21, 29));

    CDXFLWPolyline empty;
    empty.m_elevation = -40;
    model.GetDXFData().m_lwPolylines.push_back(empty);
    // The background switch is set in the model's own settings, not in the local ones passed to
    // ExtentOfData.
    model.GetGraphicSettings().SetBackgroundData(1);
    // This shuts out the imported displacement again, as result type 1 is still set, so the next
    // result depends on the polyline alone.
    settings.SetDeflected(0);
    EXPECT_FALSE(extent(min, max)) << "an empty light-weight polyline counts for nothing";
    // The limits can therefore change even when the function returns false; a caller must not take
    // false to mean that they were left alone.
    EXPECT_EQ(min.z, -40.0f) << "but its elevation is in the z range";

    CDisplacementPoint point;
    point.SetPoint({-5, -6, -7});
    model.SetDisplacementPoint(1, point);
    EXPECT_TRUE(extent(min, max));
    EXPECT_EQ(min.x, -5.0f);
    point.SetShow(false);
    // The changed point is set again under number 1, replacing the shown one; with it hidden,
    // nothing counts towards the extent.
    model.SetDisplacementPoint(1, point);
    EXPECT_FALSE(extent(min, max));
}
