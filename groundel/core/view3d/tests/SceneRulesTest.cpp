// The 3D view's decisions without a window: hints, camera scale, extents, symbol geometry,
// the construction-grid fit and the results colours of the assets.

#include "groundel/core/view3d/ConstructionGrid3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "tvutil/units/Unit.h"
#include "vistane/core/grids/Grids.h"

#include "examples/ExampleModels.h"
#include "SolveModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Groundel::View3D;

TEST(ViewHints, EachHintsAction)
{
    const struct
    {
        long hint;
        EHintAction action;
    } cases[] = {
        {0, EHintAction::Ignore},        {1, EHintAction::Ignore},          {16, EHintAction::Ignore},
        {154, EHintAction::Ignore},      {200040, EHintAction::Ignore},     {32850, EHintAction::Ignore},
        {12, EHintAction::Refresh},      {30, EHintAction::Refresh},        {156, EHintAction::Refresh},
        {200030, EHintAction::Refresh},  {32848, EHintAction::Refresh},     {31, EHintAction::Stages},
        {155, EHintAction::Title},       {32847, EHintAction::AnalysisStarted},
        {152, EHintAction::ResultsDeleted},
        // Mines edited and a run aborted or failed change the picture too.
        {13, EHintAction::Refresh},      {32849, EHintAction::Refresh},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ClassifyHint(c.hint), c.action) << c.hint;
    }
    EXPECT_TRUE(RefreshesStageBar(154));
    EXPECT_TRUE(RefreshesStageBar(156));
    EXPECT_FALSE(RefreshesStageBar(31));
}

TEST(ModelScale, LongestSideSpansFourUnitsAndDegenerateBoxesStayFinite)
{
    EXPECT_DOUBLE_EQ(ModelScale({0, 0, 0}, {8, 2, 1}), 0.5);
    // A flat box: the infinite factor of z is left out by the smallest.
    EXPECT_DOUBLE_EQ(ModelScale({0, 0, 5}, {16, 4, 5}), 0.25);

    const struct
    {
        Vec3<float> min, max;
    } degenerate[] = {
        {{0, 0, 0}, {0, 0, 0}},                                   // one point
        {{3, 4, 5}, {3, 4, 5}},                                   // one point elsewhere
        {{0, 0, 0}, {0, 0, 10}},                                  // an upright line
    };
    for (auto c : degenerate)
    {
        MakeScalable(c.min, c.max);
        const double s = ModelScale(c.min, c.max);
        EXPECT_TRUE(std::isfinite(s) && s > 0.0) << s;
    }
    Vec3<float> min, max;
    EmptyBox(min, max); // nothing shown
    MakeScalable(min, max);
    EXPECT_DOUBLE_EQ(ModelScale(min, max), 4.0);
    EXPECT_FLOAT_EQ(min.x, -0.5f);
    EXPECT_FLOAT_EQ(max.z, 0.5f);
    // A real box is left as it is.
    min = {0, 0, -10};
    max = {100, 20, 0};
    MakeScalable(min, max);
    EXPECT_FLOAT_EQ(max.x, 100.0f);
}

TEST(ExtentOfAssets, ShownRecordsOnlyAndBadRecordsSkipped)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    Vec3<float> min, max;
    EmptyBox(min, max);
    // Stage 0: no excavation takes part; the assets and polylines still count.
    ASSERT_TRUE(ExtentOfAssets(m, 0, min, max));
    EXPECT_LE(min.x, -50.0f); // the branch line's start
    EXPECT_GE(max.y, 120.0f);
    EmptyBox(min, max);
    ExtentOfAssets(m, 4, min, max);
    EXPECT_LE(min.z, 100.0f - 22.0f + 0.01f); // the shaft's base in the last stage (ground at +100)

    // A building on a line that does not exist, and a polyline holding a NaN point, are left out.
    m.SetPolylinesVisible(false);
    m.SetRailTracksVisible(false);
    m.SetGenericUtilitiesVisible(false);
    m.SetSpecificUtilitiesVisible(false);
    m.SetPolygonalExcavationsVisible(false);
    m.SetCircularExcavationsVisible(false);
    m.GetSpecificBuilding(1).SetLine(99);
    EmptyBox(min, max);
    EXPECT_FALSE(ExtentOfAssets(m, 0, min, max));
    m.SetPolylinesVisible(true);
    for (auto& p : m.GetPolylines())
    {
        p.Point(0) = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
    }
    EmptyBox(min, max);
    ExtentOfAssets(m, 0, min, max);
    EXPECT_TRUE(std::isfinite(min.x) && std::isfinite(max.x));
}

TEST(BuildingSymbol, PillarsAndBands)
{
    const struct
    {
        float f, u;
        bool drawn;
        int k, h;
        float a, g;
    } cases[] = {
        {20, 10, true, 3, 11, 0.1f, 0.25f},   // twice as long as high
        {40, 10, true, 5, 19, 0.1f, 0.25f},   // four times: 4 is even, so 5
        {60, 10, true, 7, 27, 0.1f, 0.25f},   // six times: 7
        {10, 20, true, 3, 11, 0.05f, 0.125f}, // twice as high as long
        {10, 10, true, 3, 11, 0.1f, 0.25f},   // as long as high: the second branch, same values
        {10, 4e-6f, false, 0, 0, 0.1f, 0.25f},
        {4e-6f, 10, false, 0, 0, 0.1f, 0.25f},
    };
    for (const auto& c : cases)
    {
        const SBuildingSymbol s = BuildingSymbolShape(c.f, c.u);
        EXPECT_EQ(s.drawn, c.drawn) << c.f << "/" << c.u;
        if (!c.drawn)
        {
            continue;
        }
        EXPECT_EQ(s.pillars, c.k) << c.f << "/" << c.u;
        EXPECT_EQ(s.divisions, c.h);
        EXPECT_FLOAT_EQ(s.a, c.a);
        EXPECT_FLOAT_EQ(s.g, c.g);
    }
    // Faces: base band, k pillars, top band and the gable; the ridge over the middle.
    const auto faces = BuildingSymbolFaces({0, 0, 0}, {40, 0, 0}, {0, 0, 10});
    EXPECT_EQ(faces.size(), 1u + 5u + 1u + 1u);
    EXPECT_TRUE(faces.back().triangle);
    const Vec3<float> ridge = BuildingRidge({0, 0, 0}, {40, 0, 0}, {0, 0, 10});
    EXPECT_FLOAT_EQ(ridge.x, 20.0f);
    EXPECT_FLOAT_EQ(ridge.z, 12.5f);
    // The outline: 13 points from the start round the house to the end.
    const auto outline = BuildingOutline({0, 0, 0}, {20, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(outline);
    EXPECT_FLOAT_EQ((*outline)[6].x, 10.0f);
    EXPECT_FLOAT_EQ((*outline)[6].z, 12.5f);
    EXPECT_FLOAT_EQ((*outline)[12].x, 20.0f);
    EXPECT_FALSE(BuildingOutline({0, 0, 0}, {0, 0, 0}, {0, 0, 10}));
}

TEST(AssetGeometry, SleevesTicksPipesAndRotation)
{
    // The sleeve is never thinner than 2.5 model units, nor than its pipe.
    EXPECT_DOUBLE_EQ(SleeveRadius(0.15), 2.5);
    EXPECT_DOUBLE_EQ(SleeveRadius(3.0), 3.0);
    EXPECT_EQ(RailTickChainages(0.0, 15.0), (std::vector<double>{0.0, 7.5, 15.0}));
    EXPECT_EQ(RailTickChainages(10.0, 12.0), (std::vector<double>{10.0}));
    EXPECT_TRUE(RailTickChainages(0.0, std::numeric_limits<double>::quiet_NaN()).empty());
    // Chainages a file gives far past the route's end (or before its start) walk no ticks there.
    EXPECT_EQ(RailTickChainages(0.0, 1e300, 15.0), (std::vector<double>{0.0, 7.5, 15.0}));
    EXPECT_EQ(RailTickChainages(-15.0, 10.0, 15.0), (std::vector<double>{0.0, 7.5}));
    EXPECT_TRUE(RailTickChainages(-1e300, 10.0, 15.0).empty());

    auto example = Groundel::Examples::StationBox();
    EXPECT_DOUBLE_EQ(PipeRadius(example.data, 99), 0.01); // missing dimension
    EXPECT_NEAR(PipeRadius(example.data, 1), (0.300 + 2 * 0.017) / 2.0, 1e-12);

    // Upright cylinders stay on the z axis, turned over when they point down.
    EXPECT_DOUBLE_EQ(RotationOntoZ({0, 0, 5}).degrees, 0.0);
    EXPECT_DOUBLE_EQ(RotationOntoZ({0, 0, -5}).degrees, 180.0);
    const SAxisRotation along = RotationOntoZ({10, 0, 0});
    EXPECT_DOUBLE_EQ(along.degrees, -90.0);
    EXPECT_DOUBLE_EQ(along.axis.y, -10.0);
    EXPECT_DOUBLE_EQ(RotationOntoZ({0, 0, 0}).degrees, 0.0);

    // A utility along a displacement polyline gets one pipe per polyline segment in its range.
    Tarvex::Data::CPolyline route;
    route.AddPoint({0, 0, 0});
    route.AddPoint({10, 0, 0});
    route.AddPoint({20, 0, 0});
    route.AddPoint({30, 0, 0});
    const auto part = PolylinePart(route, 5.0, 25.0);
    ASSERT_EQ(part.size(), 3u);
    EXPECT_DOUBLE_EQ(part.front().first.x, 5.0);
    EXPECT_DOUBLE_EQ(part.back().second.x, 25.0);
}

TEST(ConstructionGrid, FitsTheDataWithAMinimumOf16)
{
    SGridFit fit = FitConstructionGrid({0, 0, 0}, {10, 40, 0}, true);
    EXPECT_FLOAT_EQ(fit.max.x, 16.0f);
    EXPECT_TRUE(fit.defaultSpacing);
    fit = FitConstructionGrid({0, 0, 0}, {40, 10, 0}, true);
    EXPECT_FLOAT_EQ(fit.max.y, 26.0f); // the height gains 16
    fit = FitConstructionGrid({0, 0, 0}, {80, 40, 0}, true);
    EXPECT_FALSE(fit.defaultSpacing);
    EXPECT_FLOAT_EQ(fit.spacing.x, 2.0f);
    EXPECT_FLOAT_EQ(fit.spacing.y, 1.0f);
    EXPECT_TRUE(FitConstructionGrid({}, {}, false).reset);
}

TEST(ConstructionGrid, AFitSetsTheExtentsAndTheMetricSpacingOnly)
{
    struct SCase
    {
        Vec3<float> min, max;
        Vec2<float> extentMax;
        Vec2<float> spacing; // of the metric layout afterwards
    };
    const Vec2<float> standard = Tarvex::CGridLayoutData().Spacing();
    const SCase cases[] = {
        {{-30, 5, 0}, {-20, 60, 2}, {-14, 60}, standard},
        {{100, 200, 0}, {300, 210, 0}, {300, 226}, standard},
        {{100, 200, -3}, {180, 280, 4}, {180, 280}, {2, 2}},
    };
    for (const SCase& c : cases)
    {
        Tarvex::CGrids grids;
        ASSERT_TRUE(ApplyGridFit(FitConstructionGrid(c.min, c.max, true), grids));
        EXPECT_EQ(grids.GetConsGridOwnMinExt(), (Vec2<float>{c.min.x, c.min.y}));
        EXPECT_EQ(grids.GetConsGridOwnMaxExt(), c.extentMax);
        EXPECT_EQ(grids.Get_default_layout().Spacing(), c.spacing);
        EXPECT_EQ(grids.Get_default_layout_imperial().Spacing(), Tarvex::CGrids().Get_default_layout_imperial().Spacing());
    }
    // Nothing found leaves the grid as it was, for the document to reset.
    Tarvex::CGrids grids;
    grids.SetConsGridMaxExt({7, 7});
    EXPECT_FALSE(ApplyGridFit(FitConstructionGrid({}, {}, false), grids));
    EXPECT_EQ(grids.GetConsGridOwnMaxExt(), (Vec2<float>{7, 7}));
}

TEST(ConstructionGrid, TheFramedBoxHoldsTheGridAtItsElevation)
{
    Vec3<float> min, max;
    EmptyBox(min, max);
    GrowBoxByGrid(min, max, {-5, -5}, {21, 11}, 2.5f);
    EXPECT_EQ(min, (Vec3<float>{-5, -5, 2.5f}));
    EXPECT_EQ(max, (Vec3<float>{21, 11, 2.5f}));
    min = {0, -10, -8};
    max = {30, 4, 1};
    GrowBoxByGrid(min, max, {-5, -5}, {21, 11}, 2.5f);
    EXPECT_EQ(min, (Vec3<float>{-5, -10, -8}));
    EXPECT_EQ(max, (Vec3<float>{30, 11, 2.5f}));
}

TEST(ConstructionGrid, DrawnAsACrossAtEveryNodeAndTheTwoAxes)
{
    // Two rows of two marks: the arms of each mark, row by row, then x = 0 and y = 0.
    const auto mark = [](double x, double y)
    {
        return GridTick{{{x, y, 3}, {x - 0.1, y, 3}, {x + 0.1, y, 3}, {x, y + 0.1, 3}, {x, y - 0.1, 3}}};
    };
    const GridTickRows ticks = {{mark(0, 0), mark(1, 0)}, {mark(0, 1), mark(1, 1)}};
    const std::array<Vec3<double>, 4> axes = {{{-2, 0, 3}, {0, -4, 3}, {5, 0, 3}, {0, 6, 3}}};
    std::vector<Vec3<double>> v;
    const auto collect = [&v](const Vec3<double>& a, const Vec3<double>& b) { v.insert(v.end(), {a, b}); };
    ConstructionGridSegments(ticks, axes, collect);
    ASSERT_EQ(v.size(), 4u * 4u + 4u);
    EXPECT_EQ(v[4], (Vec3<double>{0.9, 0, 3})); // the second mark's arm along x
    EXPECT_EQ(v[7], (Vec3<double>{1, -0.1, 3}));
    EXPECT_EQ(v[16], axes[1]);
    EXPECT_EQ(v[17], axes[3]);
    EXPECT_EQ(v[18], axes[0]);
    EXPECT_EQ(v[19], axes[2]);
    EXPECT_DOUBLE_EQ(ConstructionGridElevation(ticks), 3.0);
    v.clear();
    ConstructionGridSegments({}, axes, collect);
    EXPECT_TRUE(v.empty());
    EXPECT_DOUBLE_EQ(ConstructionGridElevation({}), 0.0);

    // The axes run over the grid's index range on its plane.
    Tarvex::CGrids grids;
    const Tarvex::Data::CUnit units;
    grids.SetConsGridMinExt({-5, -5});
    grids.SetConsGridMaxExt({21, 11});
    const Vec2<float> s = grids.ConsGridLayout(units).Spacing();
    const double z = grids.ConsGridElevation();
    const auto ends = ConstructionGridAxisEnds(grids, units);
    EXPECT_NEAR(ends[0].x, grids.ConsGridPtXLo(units) * s.x, 1e-9);
    EXPECT_NEAR(ends[2].x, grids.ConsGridPtXHi(units) * s.x, 1e-9);
    EXPECT_NEAR(ends[1].y, grids.ConsGridPtYLo(units) * s.y, 1e-9);
    EXPECT_NEAR(ends[3].y, grids.ConsGridPtYHi(units) * s.y, 1e-9);
    EXPECT_LT(ends[0].x, 0.0);
    EXPECT_GT(ends[3].y, 0.0);
    for (const auto& e : ends)
    {
        EXPECT_NEAR(e.z, z, 1e-6);
    }
}

TEST(AssetColours, ByResultsOfTheShownStage)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    auto& settings = m.GetGraphicSettings();
    settings.SetBuildingDamageResultsFill(1);
    // Before an analysis: the plain colours.
    EXPECT_EQ(SpecificBuildingColour(m, settings, 1, 1), kBuildingColour);
    EXPECT_EQ(GenericBuildingColour(m, settings, 1, 1), kBuildingColour);
    EXPECT_EQ(RailTrackColour(m, settings, 1, 1), kBlack);
    settings.SetUtilityDamageResultType(3);
    EXPECT_FALSE(SpecificUtilitySleeve(m, settings, 1, 1));

    Solve(m);
    const int last = m.NumActualStages(true, false) - 1;
    ASSERT_TRUE(m.ResultsExist(last));
    const Colour worst = SpecificBuildingColour(m, settings, last, 1);
    EXPECT_NE(worst, kBuildingColour);
    EXPECT_NE(worst, kNoResultsOfItsOwn);
    EXPECT_TRUE(SpecificUtilitySleeve(m, settings, last, 1));

    // Results of their own at the shown stage, or the light grey: never the "pass" green for
    // an asset that was not assessed there.
    m.GetSpecificBuilding(1).DeleteResults(last);
    EXPECT_EQ(SpecificBuildingColour(m, settings, last, 1), kNoResultsOfItsOwn);
    m.DeleteGenericBDResults(last);
    EXPECT_EQ(GenericBuildingColour(m, settings, last, 1), kNoResultsOfItsOwn);
    settings.SetBuildingDamageResultsFill(0);
    EXPECT_EQ(SpecificBuildingColour(m, settings, last, 1), kBuildingColour);

    settings.SetRailDamageResultType(1);
    if (m.RailDamageResultsExist(last, -1))
    {
        const Colour rail = RailTrackColour(m, settings, last, 1);
        EXPECT_TRUE(rail == UtilityCategoryColour(0) || rail == UtilityCategoryColour(1) ||
                    rail == UtilityCategoryColour(2));
    }
    EXPECT_EQ(BuildingCategoryColour(4), Rgb(238, 0, 0));
    EXPECT_EQ(UtilityCategoryColour(1), Rgb(255, 165, 0));
}

// The corners an excavation is drawn with: numbered clockwise whichever way they were entered,
// each at its own base level (a stage property's level in the stage it names).
TEST(ExcavationCorners, ClockwiseWithEachCornersOwnBaseLevel)
{
    const Vec2<double> square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto levelOf = [](const Vec2<double>& p) { return -1.0 - p.x / 10.0 - 2.0 * p.y / 10.0; };
    const auto signedArea = [](const std::vector<SCorner>& c)
    {
        double area = 0.0;
        for (std::size_t k = 0; k < c.size(); ++k)
        {
            const Vec2<double>& a = c[k].plan;
            const Vec2<double>& b = c[(k + 1) % c.size()].plan;
            area += a.x * b.y - b.x * a.y;
        }
        return area / 2.0;
    };
    std::vector<double> areas;
    for (const bool reversed : {false, true})
    {
        CPolygonalExcavation e;
        for (int n = 1; n <= 4; ++n)
        {
            const Vec2<double> p = square[reversed ? 4 - n : n - 1];
            e.SetCoord(n, p);
            e.SetBaseLevel(n, levelOf(p));
        }
        GroundelData model;
        model.SetPolygonalExcavation(1, e);
        const std::vector<SCorner> corners = PolygonalExcavationCorners(model, 0, 1);
        ASSERT_EQ(corners.size(), 4u);
        for (const SCorner& c : corners)
        {
            EXPECT_DOUBLE_EQ(c.base, levelOf(c.plan)) << reversed << " at " << c.plan.x << "," << c.plan.y;
        }
        areas.push_back(signedArea(corners));
    }
    // One turning sense for both entries.
    EXPECT_DOUBLE_EQ(areas[0], areas[1]);
    EXPECT_DOUBLE_EQ(std::abs(areas[0]), 100.0);
}
