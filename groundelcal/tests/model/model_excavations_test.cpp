// The model's ground-movement curve lists and its queries over excavations.
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using Tarvex::Data::CBasicList;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

// Builds a square with its lower left vertex at (x0, 0), going round clockwise. Coordinates, base
// levels and corners are separate lists numbered alike from 1; tests that need a side without a
// corner or base level shorten one of them afterwards.
CPolygonalExcavation Square(const std::string& name, double x0, double side, double baseLevel)
{
    CPolygonalExcavation e;
    e.SetName(name);
    const Vec2<double> points[] = {{x0, 0}, {x0, side}, {x0 + side, side}, {x0 + side, 0}};
    for (int i = 1; i <= 4; ++i)
    {
        e.SetCoord(i, points[i - 1]);
        e.SetBaseLevel(i, baseLevel);
        e.SetExcavationCorner(i, CExcavationCorner());
    }
    return e;
}

CCircularExcavation Shaft(const std::string& name, Vec2<double> centre, double diameter)
{
    CCircularExcavation c;
    c.SetName(name);
    c.SetCentre(centre);
    c.SetDiameter(diameter);
    c.SetBaseLevel(80.0);
    return c;
}

// Takes references that count from 0, while the model numbers its curves from 1: reference 4 means
// curve 5.
CExcavationCorner CornerWithCurves(int vertical, int horizontal)
{
    CExcavationCorner c;
    c.SetGMCurve(VERTICAL, vertical);
    c.SetGMCurve(HORIZONTAL, horizontal);
    return c;
}

// The texts are number lists such as "1, 2"; the word "all" selects excavations without naming
// their numbers.
CStage StageWith(const std::string& polygonal, const std::string& circular)
{
    CStage s;
    s.SetPolygonalExcavations(CBasicList(polygonal));
    s.SetCircularExcavations(CBasicList(circular));
    return s;
}

// An L with a re-entrant fourth vertex whose corner has a transition zone beside its next edge.
CPolygonalExcavation LWithTransitionZone(double fraction)
{
    CPolygonalExcavation l;
    // The outline runs anticlockwise. From (20, 10) to (10, 10) and on to (10, 20) it turns right,
    // against the general sense, and this makes vertex 4 the re-entrant one.
    const Vec2<double> points[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    for (int i = 1; i <= 6; ++i)
    {
        l.SetCoord(i, points[i - 1]);
        l.SetBaseLevel(i, 90.0);
        l.SetExcavationCorner(i, CExcavationCorner());
    }
    l.SetExcavationCorner(
        4, CExcavationCorner(false, true, 0, 0.67, 0.25, 0, 0, 0.67, 0.25, fraction, true, 0, 0));
    return l;
}

} // namespace

TEST(ModelCurves, NewModelHoldsTheStandardCurves)
{
    const GroundelData model;
    EXPECT_EQ(model.NumGMCurves(HORIZONTAL), 13);
    EXPECT_EQ(model.NumGMCurves(VERTICAL), 16);
    EXPECT_EQ(model.NumEditableGMCurves(HORIZONTAL), 0);
    EXPECT_EQ(model.NumEditableGMCurves(VERTICAL), 0);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_HORIZONTAL_GM_CURVES), 13);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_VERTICAL_GM_CURVES), 16);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_POLYGONAL_EXCAVATIONS), 0);
    // Excavations refer to curves by position, so the order of the standard list matters; this
    // fixes one position of it.
    EXPECT_EQ(model.GetGMCurve(VERTICAL, 15).GetName(),
              "Exc. in front of wall in clay (CIRIA C760 Fig. 6.15(c))");
    EXPECT_EQ(model.GetGMCurve(VERTICAL, 15).NumDataCoords(), 3);
    EXPECT_FALSE(model.AnyGMCurvesInUse(HORIZONTAL));
    EXPECT_FALSE(model.IsGMCurveTriangulationNeeded());

    // Copies and assignments carry the curves along.
    GroundelData copy = model;
    EXPECT_EQ(copy.GetGMCurves(VERTICAL), model.GetGMCurves(VERTICAL));
}

TEST(ModelCurves, CollectionGrowsWithDefaultCurves)
{
    GroundelData model;
    CGMCurve user(true, VERTICAL, CGMCurve::LINEAR, "User");
    // The list has 16 curves, so 17 and 18 are created as padding. They are editable like the
    // given one, which makes 3.
    model.SetGMCurve(VERTICAL, 19, user);
    ASSERT_EQ(model.NumGMCurves(VERTICAL), 19);
    EXPECT_EQ(model.NumEditableGMCurves(VERTICAL), 3);
    const CGMCurve& padding = model.GetGMCurve(VERTICAL, 17);
    EXPECT_TRUE(padding.GetEditable());
    // A default curve is horizontal, and growing the vertical list does not change that, so the
    // list a curve is in does not guarantee its direction.
    EXPECT_EQ(padding.GetDirection(), HORIZONTAL);
    EXPECT_EQ(padding.GetInterpolationMethod(), CGMCurve::POLYNOMIAL);
    EXPECT_EQ(padding.GetName(), "");
    EXPECT_EQ(model.GetGMCurve(VERTICAL, 19).GetName(), "User");

    // Both ends are included: with 17 and 18 gone, curve 19 moves down to 17. The insertion at 1
    // then brings the count to 18.
    model.DeleteGMCurve(VERTICAL, 17, 18);
    EXPECT_EQ(model.GetGMCurve(VERTICAL, 17).GetName(), "User");
    model.InsertGMCurve(VERTICAL, 1, user);
    EXPECT_EQ(model.GetGMCurve(VERTICAL, 1).GetName(), "User");
    model.SetGMCurves(VERTICAL, model.GetGMCurves(VERTICAL));
    EXPECT_EQ(model.NumGMCurves(VERTICAL), 18);
    EXPECT_EQ(model.NumGMCurves(HORIZONTAL), 13) << "the other direction is untouched";
}

TEST(ModelCurves, CurvesInUseAreFoundWithTheirUsers)
{
    GroundelData model;
    model.SetPolygonalExcavation(1, Square("First", 0, 10, 90));
    CPolygonalExcavation second = Square("Second", 50, 10, 90);
    // Reference 2 is vertical curve 3 and reference 4 horizontal curve 5, so this corner no longer
    // uses curve 1 in either direction.
    second.SetExcavationCorner(3, CornerWithCurves(2, 4));
    model.SetPolygonalExcavation(2, second);
    CCircularExcavation shaft = Shaft("Shaft", {100, 0}, 6);
    shaft.SetGMCurve(VERTICAL, 0);
    shaft.SetGMCurve(HORIZONTAL, 6);
    model.SetCircularExcavation(1, shaft);

    // The query replaces what the caller's list held; old entries must be gone even when no user
    // is found, as with curve 2 below.
    std::vector<std::string> users = {"stale"};
    EXPECT_TRUE(model.IsGMCurveInUse(HORIZONTAL, 5, users));
    EXPECT_EQ(users, std::vector<std::string>{"XP2 : Second (Side 3)"});
    EXPECT_TRUE(model.IsGMCurveInUse(VERTICAL, 1, users));
    // Eight users of vertical curve 1: four sides of First, the three sides of Second that kept
    // reference 0, and the shaft. Polygonal excavations come before circular ones.
    ASSERT_EQ(users.size(), 8u);
    EXPECT_EQ(users.front(), "XP1 : First (Side 1)");
    EXPECT_EQ(users.back(), "XC1 : Shaft");
    EXPECT_FALSE(model.IsGMCurveInUse(HORIZONTAL, 2, users));
    EXPECT_TRUE(users.empty());
    EXPECT_TRUE(model.IsGMCurveInUse(HORIZONTAL, 7));
    EXPECT_TRUE(model.AnyGMCurvesInUse(VERTICAL));

    // Only a linear curve that is read over its triangles, and is in use, needs triangulating.
    CGMCurve linear(true, HORIZONTAL, CGMCurve::LINEAR, "Linear");
    // Curve 14 is the first after the 13 standard ones. Nothing refers to it yet, so it needs no
    // triangles although it is linear.
    model.SetGMCurve(HORIZONTAL, 14, linear);
    EXPECT_FALSE(model.IsGMCurveTriangulationNeeded());
    shaft.SetGMCurve(HORIZONTAL, 13);
    model.SetCircularExcavation(1, shaft);
    EXPECT_TRUE(model.IsGMCurveTriangulationNeeded());
    // A curve for the surface only is not read over triangles, so being linear and in use is no
    // longer enough.
    linear.SetSurfaceOnly(true);
    model.SetGMCurve(HORIZONTAL, 14, linear);
    EXPECT_FALSE(model.IsGMCurveTriangulationNeeded());
}

TEST(ModelCurves, ReferencesFollowTheirCurvesWhenTheListChanges)
{
    GroundelData model;
    CPolygonalExcavation e = Square("Pit", 0, 10, 90);
    e.SetExcavationCorner(1, CornerWithCurves(3, 13));
    e.SetExcavationCorner(2, CornerWithCurves(3, 14));
    e.SetExcavationCorner(3, CornerWithCurves(3, 15));
    // The -1 deletes corner 4 alone, leaving three corners for four vertices.
    e.DeleteExcavationCorner(4, -1); // a side without its corner
    model.SetPolygonalExcavation(1, e);
    CCircularExcavation shaft = Shaft("Shaft", {100, 0}, 6);
    shaft.SetGMCurve(HORIZONTAL, 15);
    shaft.SetGMCurve(VERTICAL, 15);
    model.SetCircularExcavation(1, shaft);

    // The new horizontal list keeps the old positions 0 to 13 and 15: curve 14 was deleted.
    std::map<int, CGMCurve> kept;
    for (int position : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
    {
        kept[position] = CGMCurve();
    }
    // Keys are old positions, and the new position of a curve is the rank of its key. Key 13 has
    // thirteen keys below it and stays 13; key 15 has fourteen, because 14 is missing, and becomes
    // 14. A reference to the missing 14 falls back to 0.
    model.AdjustGMCurveIndicesOfExcavations(kept, HORIZONTAL);
    const CPolygonalExcavation& adjusted = model.GetPolygonalExcavation(1);
    // The adjustment brings the corner list up to the number of vertices; the added corner 4 holds
    // reference 0.
    ASSERT_EQ(adjusted.NumExcavationCorners(), 4);
    EXPECT_EQ(adjusted.GetExcavationCorner(1).GetGMCurve(HORIZONTAL), 13);
    EXPECT_EQ(adjusted.GetExcavationCorner(2).GetGMCurve(HORIZONTAL), 0);
    EXPECT_EQ(adjusted.GetExcavationCorner(3).GetGMCurve(HORIZONTAL), 14);
    EXPECT_EQ(adjusted.GetExcavationCorner(4).GetGMCurve(HORIZONTAL), 0);
    EXPECT_EQ(adjusted.GetExcavationCorner(1).GetGMCurve(VERTICAL), 3) << "the other direction stays";
    EXPECT_EQ(model.GetCircularExcavation(1).GetGMCurve(HORIZONTAL), 14);
    EXPECT_EQ(model.GetCircularExcavation(1).GetGMCurve(VERTICAL), 15);

    // Deleting standard vertical curve 3 and adding a user curve at the end: the user curve at
    // old position 15 moves down one, and those on the deleted curve fall back to curve 0.
    std::map<int, CGMCurve> vertical;
    for (int position = 0; position <= 16; ++position)
    {
        vertical[position] = CGMCurve();
    }
    vertical.erase(3);
    // Key 40 is above the old positions, so it sorts last and shifts none of them. It stands for
    // an added curve, to which no reference points yet.
    vertical[40] = CGMCurve(true, VERTICAL, CGMCurve::LINEAR, "New");
    model.AdjustGMCurveIndicesOfExcavations(vertical, VERTICAL);
    EXPECT_EQ(model.GetPolygonalExcavation(1).GetExcavationCorner(1).GetGMCurve(VERTICAL), 0);
    EXPECT_EQ(model.GetCircularExcavation(1).GetGMCurve(VERTICAL), 14);
    EXPECT_EQ(model.GetCircularExcavation(1).GetGMCurve(HORIZONTAL), 14) << "the other direction stays";
}

TEST(ModelCurves, CornersBeyondTheOutlineFollowTheirCurvesToo)
{
    // A triangle that still holds the corner of a fourth side: the corner counts as a user of
    // its curve, so its reference must not go stale when the list changes.
    GroundelData model;
    CPolygonalExcavation e;
    const Vec2<double> points[] = {{0, 0}, {0, 10}, {10, 0}};
    for (int i = 1; i <= 3; ++i)
    {
        e.SetCoord(i, points[i - 1]);
        e.SetExcavationCorner(i, CornerWithCurves(0, 1));
    }
    // Reference 15 is curve 16. The usage query goes by the reference alone: this model has only
    // 13 horizontal curves, yet 16 counts as in use.
    e.SetExcavationCorner(4, CornerWithCurves(0, 15));
    model.SetPolygonalExcavation(1, e);
    ASSERT_TRUE(model.IsGMCurveInUse(HORIZONTAL, 16));

    std::map<int, CGMCurve> kept;
    for (int position = 0; position <= 15; ++position)
    {
        kept[position] = CGMCurve();
    }
    kept.erase(14);
    model.AdjustGMCurveIndicesOfExcavations(kept, HORIZONTAL);
    // With key 14 gone, key 15 has rank 14, so the corner now uses curve 15 and no longer 16. A
    // pass limited to the three vertices would have left the reference at 15.
    EXPECT_EQ(model.GetPolygonalExcavation(1).GetExcavationCorner(4).GetGMCurve(HORIZONTAL), 14);
    EXPECT_FALSE(model.IsGMCurveInUse(HORIZONTAL, 16));
    EXPECT_TRUE(model.IsGMCurveInUse(HORIZONTAL, 15));
}

TEST(ModelExcavations, ShapeNeutralAccess)
{
    GroundelData model;
    model.SetPolygonalExcavation(2, Square("Pit", 0, 10, 90));
    model.SetCircularExcavation(1, Shaft("Shaft", {0, 0}, 4));
    EXPECT_EQ(model.NumExcavations(), 3);
    EXPECT_EQ(model.NumExcavations(CExcavation::POLYGONAL), 2);
    EXPECT_EQ(model.NumExcavations(CExcavation::CIRCULAR), 1);
    // A value that is neither shape gives a count of 0 and a null pointer, so callers that cast a
    // number to a shape have to check before using the result.
    EXPECT_EQ(model.NumExcavations(static_cast<CExcavation::EShape>(2)), 0);
    EXPECT_EQ(model.GetExcavation(static_cast<CExcavation::EShape>(2), 1), nullptr);
    EXPECT_EQ(model.GetExcavation(CExcavation::POLYGONAL, 2)->GetName(), "Pit");
    EXPECT_EQ(model.GetExcavation(CExcavation::CIRCULAR, 1)->GetPrefix(), "CE");
    EXPECT_EQ(model.GetPolygonalExcavation(1).NumCoords(), 0) << "growth adds default records";
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_CIRCULAR_EXCAVATIONS), 1);
    model.DeletePolygonalExcavation(1, 5);
    EXPECT_EQ(model.NumPolygonalExcavations(), 0);
}

TEST(ModelExcavations, ClearingMeetingsEmptiesEveryExcavationOfBothShapes)
{
    GroundelData model;
    CPolygonalExcavation pit = Square("Pit", 0, 10, 90);
    // Meetings are entered by hand here, as a shape and a number within it, and each excavation
    // keeps its own record of them: second meets pit, and pit meets both second and the shaft.
    pit.SetIntersectsExcavation(CExcavation::POLYGONAL, 2);
    pit.SetIntersectsExcavation(CExcavation::CIRCULAR, 1);
    CPolygonalExcavation second = Square("Second", 5, 10, 90);
    second.SetIntersectsExcavation(CExcavation::POLYGONAL, 1);
    CCircularExcavation shaft = Shaft("Shaft", {0, 0}, 4);
    shaft.SetIntersectsExcavation(CExcavation::POLYGONAL, 1);
    model.SetPolygonalExcavations({pit, second});
    model.SetCircularExcavation(1, shaft);

    model.ClearIntersectingExcavations();
    for (int shape : {CExcavation::POLYGONAL, CExcavation::CIRCULAR})
    {
        for (int i = 1; i <= model.NumExcavations(static_cast<CExcavation::EShape>(shape)); ++i)
        {
            const CExcavation* e = model.GetExcavation(static_cast<CExcavation::EShape>(shape), i);
            EXPECT_EQ(e->NumIntersectingExcavations(CExcavation::POLYGONAL), 0) << shape << " " << i;
            EXPECT_EQ(e->NumIntersectingExcavations(CExcavation::CIRCULAR), 0) << shape << " " << i;
        }
    }
    EXPECT_EQ(model.GetPolygonalExcavation(2).GetName(), "Second") << "the records themselves stay";
}

TEST(ModelExcavations, PointInsideAnExcavationOfAStage)
{
    GroundelData model;
    model.SetPolygonalExcavation(1, Square("A", 0, 10, 90));
    model.SetPolygonalExcavation(2, Square("B", 20, 10, 90));
    model.SetCircularExcavation(1, Shaft("C", {50, 5}, 4));
    model.SetStage(1, StageWith("1", ""));
    model.SetStage(2, StageWith("2", "1"));
    CReEntrantCornerOptions smoothing;
    smoothing.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(smoothing);

    // The square bases are at 90, so z = 95 is inside A and B and z = 89 is below A. The shaft has
    // radius 2 round (50, 5); its point is 1 off centre and far below the base at 80, but still
    // inside.
    const Vec3<double> inA(5, 5, 95), inB(25, 5, 95), inC(50, 6, -40), belowA(5, 5, 89);
    struct Case
    {
        int stage;
        bool a, b, c;
    };
    // n = 2: index 0 and index 3 (smoothed base) hold every excavation; index 5 is the
    // smoothed twin of stage 2.
    for (const Case& k : {Case{0, true, true, true}, Case{1, true, false, false}, Case{2, false, true, true},
                          Case{3, true, true, true}, Case{4, true, false, false}, Case{5, false, true, true}})
    {
        EXPECT_EQ(model.IsPointInAnyExcavation(inA, k.stage), k.a) << k.stage;
        EXPECT_EQ(model.IsPointInAnyExcavation(inB, k.stage), k.b) << k.stage;
        EXPECT_EQ(model.IsPointInAnyExcavation(inC, k.stage), k.c) << k.stage << " (a shaft holds any depth)";
        EXPECT_FALSE(model.IsPointInAnyExcavation(belowA, k.stage)) << k.stage;
    }
    EXPECT_FALSE(model.IsPointInAnyExcavation({15, 5, 95}, 0));
}

TEST(ModelExcavations, SurfaceCurvesAndStiffenedCorners)
{
    GroundelData model;
    CPolygonalExcavation pit = Square("Pit", 0, 10, 90);
    model.SetPolygonalExcavation(1, pit);
    EXPECT_FALSE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(CExcavation::POLYGONAL, 1));
    EXPECT_FALSE(model.IsAnyPolygonalExcavationCornerStiffened());

    // One corner with a surface-only curve is enough; the other three still refer to curve 1 in
    // each direction.
    pit.SetExcavationCorner(4, CornerWithCurves(0, CGMCurve::STD_HORZ_C580_SECANT_PILE));
    model.SetPolygonalExcavation(1, pit);
    EXPECT_TRUE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(CExcavation::POLYGONAL, 1));
    // References to curves that do not exist are no curves at all.
    pit.SetExcavationCorner(4, CornerWithCurves(99, -1));
    // This overload judges the excavation it is given. The model's record 1 still has the secant
    // pile curve, so reading that one instead would give true.
    EXPECT_FALSE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(pit));

    CCircularExcavation shaft = Shaft("Shaft", {0, 0}, 4);
    model.SetCircularExcavation(1, shaft);
    EXPECT_FALSE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(CExcavation::CIRCULAR, 1));
    shaft.SetGMCurve(VERTICAL, CGMCurve::STD_VERT_C760_SAND);
    EXPECT_TRUE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(shaft));
    EXPECT_FALSE(model.IsThereAnyCurveWith_SurfaceMovementsOnly(static_cast<CExcavation::EShape>(5), 1));

    pit.SetExcavationCorner(2, CExcavationCorner(true, true, 1, 0.67, 0.25, 0, 1, 0.67, 0.25, 0, true, 0, 0));
    model.SetPolygonalExcavation(1, pit);
    EXPECT_TRUE(model.IsAnyPolygonalExcavationCornerStiffened());
}

TEST(ModelExcavations, SmoothingMattersOnlyAtReEntrantCornersWithTransitionZones)
{
    GroundelData model;
    model.SetPolygonalExcavation(1, Square("Plain", 100, 10, 90));
    model.SetPolygonalExcavation(2, LWithTransitionZone(0.5));
    model.SetStage(1, StageWith("1", ""));
    model.SetStage(2, StageWith("1, 2", ""));
    model.SetStage(3, StageWith("", "1"));
    model.SetStage(4, StageWith("all", ""));
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForStage(2)) << "smoothing is off";

    CReEntrantCornerOptions smoothing;
    smoothing.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(smoothing);
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForStage(1));
    EXPECT_TRUE(model.IsSmoothingOptionRelevantForStage(2));
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForStage(3));
    EXPECT_TRUE(model.IsSmoothingOptionRelevantForStage(4));
    // Only stored stages count here: the base index 0 gives false although the L is in the model,
    // and so does 5, one past the four stages.
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForStage(0));
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForStage(5));
    // Excavation 7 does not exist and is passed over.
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForExcavationList({1, 7}));

    // A re-entrant corner whose zone is empty, or which has no corner record, changes nothing.
    model.SetPolygonalExcavation(2, LWithTransitionZone(0.0));
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForExcavationList({2}));
    CPolygonalExcavation shortLists = LWithTransitionZone(0.5);
    // Two corners remain for six vertices, so the re-entrant vertex 4 has no corner record that
    // could hold a zone.
    shortLists.DeleteExcavationCorner(3, 6);
    model.SetPolygonalExcavation(2, shortLists);
    EXPECT_FALSE(model.IsSmoothingOptionRelevantForExcavationList({2}));
}

TEST(ModelExcavations, StageDependentBaseLevels)
{
    GroundelData model;
    CPolygonalExcavation pit = Square("Pit", 0, 10, 90);
    pit.SetBaseLevel(2, 88.0);
    // Levels 90 and 88 remain. A vertex beyond the list takes the last one, so vertex 4 reads 88.
    pit.DeleteBaseLevel(3, 4);
    model.SetPolygonalExcavation(1, pit);
    model.SetCircularExcavation(1, Shaft("Shaft", {50, 0}, 10));
    model.SetStage(1, StageWith("", "1"));
    model.SetStage(2, StageWith("1", "1"));
    CStageProperty property;
    property.SetStage(2);
    property.SetElementType(CStageProperty::CIRCULAR_EXCAVATION);
    property.SetRefs(CBasicList("1"));
    // Values are matched to the listed excavations in order, so shaft 1 takes the first, 85, in
    // stage 2 in place of its own 80.
    property.SetValues({85.0, 80.0});
    model.SetStageProperty(1, property);

    using P = CStageProperty;
    EXPECT_EQ(model.GetStageDependentProperty(0, P::POLYGONAL_EXCAVATION, 1, 0, 2), 88.0);
    EXPECT_EQ(model.GetStageDependentProperty(0, P::POLYGONAL_EXCAVATION, 1, 0, 4), 88.0) << "the last level";
    // Absence gives 0, which is also a possible level, so the result alone does not tell whether
    // the excavation is in the stage.
    EXPECT_EQ(model.GetStageDependentProperty(1, P::POLYGONAL_EXCAVATION, 1, 0, 1), 0.0) << "not in stage 1";
    EXPECT_EQ(model.GetStageDependentProperty(1, P::CIRCULAR_EXCAVATION, 1, 0, 1), 80.0);
    EXPECT_EQ(model.GetStageDependentProperty(2, P::CIRCULAR_EXCAVATION, 1, 0, 1), 85.0) << "stage property";
    EXPECT_EQ(model.GetStageDependentProperty(0, P::CIRCULAR_EXCAVATION, 1, 0, 1), 80.0);
}
