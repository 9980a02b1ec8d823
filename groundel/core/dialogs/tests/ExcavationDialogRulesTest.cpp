/*
 * Pins down the rules behind the excavation dialogs on plain data: pairing of vertical and
 * horizontal curves, copy names, perimeter and level checks, the corner grid, the working list and
 * the sketch. Most tests build a polygon with Outline, pass it to a rule function and compare the
 * returned plan, failure or row. Check functions return nothing when the values pass, and
 * otherwise a message with the control to focus. Corner and side numbers start at 1, while the
 * working list's current index starts at 0.
 */
#include "groundel/core/dialogs/ExcavationDialogRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Groundel::Dialogs;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Gives every corner a vertex, a base level of -5 and a default corner record, so the three
// parallel lists have equal length. Tests that need other levels or curves overwrite them
// afterwards.
CPolygonalExcavation Outline(const std::vector<Vec2<double>>& points)
{
    CPolygonalExcavation e;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const int n = static_cast<int>(i) + 1;
        e.SetCoord(n, points[i]);
        e.SetBaseLevel(n, -5.0);
        e.SetExcavationCorner(n, CExcavationCorner());
    }
    return e;
}

TEST(ExcavationCurvePairing, QuestionAndPartnerForEachKindOfChange)
{
    struct Case
    {
        Tarvex::GeoGlobal::EDirection changed;
        int position;
        // The curve position the other direction holds before the change.
        int storedPartner;
        const char* question; // nullptr: none
        // The position the other direction must hold afterwards; 0 is no curve.
        int partner;
    };
    const Case cases[] = {
        {VERTICAL, 8, 0, kCiriaToCiria, 7},    // C760 vertical pairs with horizontal one lower
        {VERTICAL, 3, 12, kCiriaToCiria, 3},   // C580 pairs with the same number
        {HORIZONTAL, 7, 0, kCiriaToCiria, 8},
        {VERTICAL, 16, 3, kCiriaToOther, 0},   // user-defined against a CIRIA partner
        {VERTICAL, 7, 3, kCiriaToOther, 0},    // CIRIA sand curve has no partner
        {VERTICAL, 16, 13, nullptr, 13},       // user-defined on both sides: no question
        {VERTICAL, 0, 0, nullptr, 0},
        {HORIZONTAL, 14, 5, kCiriaToOther, 0}, // user-defined horizontal, vertical was CIRIA
        {VERTICAL, 500, 2, kCiriaToOther, 0},  // a position past the list is no CIRIA curve
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.changed << " " << c.position << " " << c.storedPartner);
        const auto pairing = PairCurveChange(c.changed, c.position, c.storedPartner);
        EXPECT_EQ(pairing.partner, c.partner);
        if (c.question == nullptr)
        {
            EXPECT_TRUE(pairing.question.empty());
        }
        else
        {
            // This compares addresses, not text, which works because the table holds the same
            // constants. The question itself is searched only for the phrase naming its kind, as
            // the rest of the wording depends on the direction changed.
            const char* kind = c.question == kCiriaToCiria ? "curve to a CIRIA curve" : "curve to a non-CIRIA curve";
            EXPECT_NE(pairing.question.find(kind), std::string::npos);
        }
    }
}

TEST(ExcavationCurvePairing, MessagesNameTheChangedDirectionFirst)
{
    const auto fromHorizontal = PairCurveChange(HORIZONTAL, 7, 0).question;
    EXPECT_NE(fromHorizontal.find("Setting the horizontal curve to a CIRIA curve will therefore force the vertical "
                                  "curve to be reset to the appropriate CIRIA vertical curve."),
              std::string::npos);
    const auto fromVertical = PairCurveChange(VERTICAL, 16, 3).question;
    EXPECT_NE(fromVertical.find("Setting the vertical curve to a non-CIRIA curve will therefore force the horizontal "
                                "curve to be reset to 'No horizontal movement'."),
              std::string::npos);
}

TEST(ExcavationCurvePairing, PastedRows)
{
    // Arguments are the vertical position, then the horizontal one. 9 with 8 is a proper pair by
    // the one-lower rule, and 7 with 0 is fine because the sand curve has no partner. 2 with 5 is
    // a mismatch, and 16 with 3 mixes user-defined with CIRIA.
    EXPECT_TRUE(BreaksCiriaPair(2, 5));
    EXPECT_TRUE(BreaksCiriaPair(16, 3));
    EXPECT_FALSE(BreaksCiriaPair(9, 8));
    EXPECT_FALSE(BreaksCiriaPair(7, 0));
    EXPECT_FALSE(BreaksCiriaPair(16, 13));
    EXPECT_FALSE(BreaksCiriaPair(0, 0));
}

TEST(ExcavationCurvePairing, CurveGridRowsAndSetAll)
{
    auto e = Outline({{0, 0}, {10, 0}, {10, 10}});
    CExcavationCorner ciria;
    ciria.SetGMCurve(VERTICAL, 3);
    ciria.SetGMCurve(HORIZONTAL, 3);
    e.SetExcavationCorner(2, ciria);

    // One row: a user-defined vertical curve where the horizontal one is CIRIA.
    const auto one = PlanCurveGridChange(e, VERTICAL, 16, 2, false);
    // Side 2 holds horizontal curve 3, which cannot stay beside the user-defined 16. The plan
    // therefore lists that side alone, as vertical 16 and horizontal 0.
    EXPECT_NE(one.question.find("to a non-CIRIA curve"), std::string::npos);
    ASSERT_EQ(one.sides.size(), 1u);
    EXPECT_EQ(one.sides[0].first, 2);
    EXPECT_EQ(one.sides[0].second, std::make_pair(16, 0));

    // Set All to a CIRIA vertical curve: one question, every side gets the pair.
    const auto all = PlanCurveGridChange(e, VERTICAL, 9, 1, true);
    EXPECT_NE(all.question.find("to a CIRIA curve"), std::string::npos);
    ASSERT_EQ(all.sides.size(), 3u);
    for (const auto& side : all.sides)
    {
        // Sides 1 and 3 had no curves and side 2 had 3 and 3, yet all get vertical 9 with its
        // partner, horizontal 8. The side number passed does not limit a Set All.
        EXPECT_EQ(side.second, std::make_pair(9, 8));
    }
    // A user-defined curve agrees with sides without CIRIA curves: no question.
    const auto quiet = PlanCurveGridChange(Outline({{0, 0}, {1, 0}, {1, 1}}), HORIZONTAL, 14, 1, true);
    EXPECT_TRUE(quiet.question.empty());
    EXPECT_EQ(quiet.sides.size(), 3u);
    // Set All on a single side changes nothing.
    EXPECT_FALSE(PlanCurveGridChange(Outline({{0, 0}}), VERTICAL, 9, 1, true).considered);

    // One differing side is enough for false: side 2 has vertical curve 3.
    EXPECT_FALSE(AllSidesHaveCurve(e, VERTICAL, 0));
    EXPECT_TRUE(AllSidesHaveCurve(Outline({{0, 0}, {1, 0}, {1, 1}}), VERTICAL, 0));
}

TEST(ExcavationNames, CopyNamesSkipTakenOnesWhateverTheCase)
{
    EXPECT_EQ(MakeCopyName({"A"}, "A"), "Copy of A");
    // The first copy carries no number and counting starts at 2, so with both of those names taken
    // the next free one is 3.
    EXPECT_EQ(MakeCopyName({"A", "Copy of A", "Copy 2 of A"}, "A"), "Copy 3 of A");
    EXPECT_EQ(MakeCopyName({"A", "copy of a"}, "A"), "Copy 2 of A");
    EXPECT_TRUE(NameInUse({"Pit", "Shaft"}, "SHAFT"));
    EXPECT_FALSE(NameInUse({"Pit", "Shaft"}, "PIT", 0)); // renaming to its own name
    // Whole names are compared, so a shared beginning is no clash.
    EXPECT_FALSE(NameInUse({"Pit"}, "Pits"));
}

TEST(ExcavationPerimeter, CornerCountCrossingAndStiffening)
{
    const auto square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(CheckPerimeter(square, true));
    EXPECT_FALSE(CheckPerimeter(square, false));

    const auto two = Outline({{0, 0}, {10, 0}});
    // Two corners enclose no area, so this failure does not depend on smoothing, unlike the
    // crossing and stiffening checks below.
    for (bool smoothing : {true, false})
    {
        const auto failure = CheckPerimeter(two, smoothing);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text, kPerimeterTooShort);
        EXPECT_EQ(failure->focusId, kIdGridFrame);
    }

    // A bow tie: wall 1 (corners 1-2) crosses wall 3 (corners 3-4).
    const auto bowTie = Outline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    // Wall 1 runs from (0, 0) to (10, 10) and wall 3 from (10, 0) to (0, 10); they meet at (5, 5),
    // inside both.
    const auto crossing = CheckPerimeter(bowTie, true);
    ASSERT_TRUE(crossing);
    EXPECT_EQ(crossing->text, "Coordinates 1 and 2 define a wall that crosses another that is defined by coordinates "
                              "3 and 4.  Excavations must be discrete areas with boundary intersections at corners "
                              "only.");
    EXPECT_FALSE(CheckPerimeter(bowTie, false)); // without smoothing walls are not tested

    // The last wall runs back to corner 1.
    const auto lastWall = Outline({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 5}});
    // Wall 5 goes from (20, 5) to (0, 0) and cuts wall 2, the line x = 10, at y = 2.5. A loop that
    // stopped at wall 4 would miss it.
    const auto last = CheckPerimeter(lastWall, true);
    ASSERT_TRUE(last);
    EXPECT_NE(last->text.find("Coordinates 2 and 3 define a wall that crosses another that is defined by coordinates "
                              "5 and 1."),
              std::string::npos);

    // Walls meeting only at a shared corner pass (a pinched outline touching at (5, 5)).
    const auto touching = Outline({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    EXPECT_FALSE(CheckPerimeter(touching, true));

    auto ell = Outline({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
    // Corner 4 at (5, 5) is the re-entrant one. That alone only calls for a warning; it becomes a
    // failure once the corner is stiffened.
    EXPECT_TRUE(NeedsReEntrantWarning(ell));
    EXPECT_FALSE(NeedsReEntrantWarning(square));
    EXPECT_FALSE(CheckPerimeter(ell, false));
    CExcavationCorner stiff(true, true, 0, 0.67, 0.25, 0, 0, 0.67, 0.25, 0, true, 0, 0);
    ell.SetExcavationCorner(4, stiff);
    const auto stiffened = CheckPerimeter(ell, false);
    ASSERT_TRUE(stiffened);
    EXPECT_EQ(stiffened->text, "Corner stiffening cannot be applied to re-entrant corners.  Please corrrect corner(s) 4.");
    // The stiffening rule applies only with smoothing off, the reverse of the crossing rule.
    EXPECT_FALSE(CheckPerimeter(ell, true));
}

TEST(ExcavationLevels, EqualPassesAndBothFailuresAreReported)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        // In order: surface level, base level, whether a surface-only curve exists, whether its
        // level is applied, and that level.
        SLevelValues values;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{0, 0, false, false, 0}, {}},
        {{-0.001, 0, false, false, 0}, {kSurfaceBelowBase}},
        {{0, -5, true, true, 0}, {}},
        {{0, -5, true, true, 0.5}, {kSurfaceCurveLevelAbove}},
        {{0, -5, false, true, 0.5}, {}}, // no surface-only curve: the level is not used
        {{0, -5, true, false, 0.5}, {}},
        {{-6, -5, true, true, 1}, {kSurfaceBelowBase, kSurfaceCurveLevelAbove}},
        {{nan, -5, false, false, 0}, {kSurfaceBelowBase}},
    };
    // The NaN case matters because comparisons such as "less than" are false for NaN: a plain test
    // for surface below base would let it pass. The check has to accept only a surface known to be
    // at or above the base.
    for (const auto& c : cases)
    {
        const auto failures = CheckLevels(c.values, kIdPolySurfaceLevel, kIdPolySurfaceCurveLevel);
        // The loop indexes both lists by the same i, so a size mismatch must stop the test first.
        ASSERT_EQ(failures.size(), c.texts.size());
        for (std::size_t i = 0; i < failures.size(); ++i)
        {
            EXPECT_EQ(failures[i].text, c.texts[i]);
        }
    }
    // The caller passes the control ids, so each failure points at the field of its own dialog;
    // the circular test below expects a different surface level id.
    const auto both = CheckLevels({-6, -5, true, true, 1}, kIdPolySurfaceLevel, kIdPolySurfaceCurveLevel);
    EXPECT_EQ(both[0].focusId, kIdPolySurfaceLevel);
    EXPECT_EQ(both[1].focusId, kIdPolySurfaceCurveLevel);
}

TEST(ExcavationLevels, CircularDiameterAfterLevels)
{
    const SLevelValues fine{3, 0, false, false, 0};
    EXPECT_TRUE(CheckCircularValues(fine, 2).empty());
    EXPECT_EQ(CheckCircularValues(fine, 0).at(0).text, kDiameterZero);
    EXPECT_EQ(CheckCircularValues(fine, -1).at(0).text, kDiameterNegative);
    // Infinity is refused with the zero-diameter message, though it is neither zero nor negative.
    EXPECT_EQ(CheckCircularValues(fine, std::numeric_limits<double>::infinity()).at(0).text, kDiameterZero);
    const auto levels = CheckCircularValues({0, 3, false, false, 0}, 0);
    ASSERT_EQ(levels.size(), 1u); // a level failure ends the checks
    EXPECT_EQ(levels[0].text, kSurfaceBelowBase);
    EXPECT_EQ(levels[0].focusId, kIdCircSurfaceLevel);
}

TEST(ExcavationCornerGrid, FieldsFollowSmoothing)
{
    const auto off = CornerFields(false);
    EXPECT_EQ(off.count, 12);
    // Column 0 means the column is absent. With smoothing on, the previous edge's fraction takes
    // column 10 and pushes the next edge's d to 11; the second fraction comes last, giving 12 + 2
    // = 14.
    EXPECT_EQ(off.prevFraction, 0);
    EXPECT_EQ(off.nextD, 10);
    const auto on = CornerFields(true);
    EXPECT_EQ(on.count, 14);
    EXPECT_EQ(on.prevFraction, 10);
    EXPECT_EQ(on.nextD, 11);
    EXPECT_EQ(on.nextFraction, 14);
}

TEST(ExcavationCornerGrid, ValueBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values are checked as shown, in per cent, and both limits are allowed: 100 passes and
    // 100.001 does not. NaN is refused for percentages and distances alike.
    EXPECT_FALSE(CornerValueError(ECornerValue::kP1Star, 100));
    EXPECT_EQ(*CornerValueError(ECornerValue::kP1Star, 100.001), "p1* values must be between 0% and 100%");
    EXPECT_FALSE(CornerValueError(ECornerValue::kP2Star, 0));
    EXPECT_EQ(*CornerValueError(ECornerValue::kP2Star, -0.1), "p2* values must be between 0% and 100%");
    EXPECT_EQ(*CornerValueError(ECornerValue::kTransitionFraction, 101),
              "Transition zone fraction values must be between 0% and 100%");
    EXPECT_FALSE(CornerValueError(ECornerValue::kD, 0));
    EXPECT_EQ(*CornerValueError(ECornerValue::kD, -0.001), "d values must not be negative");
    EXPECT_TRUE(CornerValueError(ECornerValue::kD, nan));
    EXPECT_TRUE(CornerValueError(ECornerValue::kP1Star, nan));
}

TEST(ExcavationCornerGrid, RowsStayInStep)
{
    auto e = Outline({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    for (int n = 1; n <= 5; ++n)
    {
        e.SetBaseLevel(n, -n);
        // Coordinates, level and vertical curve all carry the corner's number, so a list that
        // slips out of step shows up as a wrong number.
        e.SetExcavationCorner(n, CExcavationCorner(n % 2 == 0, true, n, 0.5, 0.25, 0, 0, 0.67, 0.25, 0, true, n, 0));
    }
    // The arguments are the first and last row to delete. Rows 2 and 3 go, and old corner 4
    // becomes corner 2 in all three lists.
    DeleteCornerRows(e, 2, 3);
    ASSERT_EQ(e.NumCoords(), 3);
    ASSERT_EQ(e.NumBaseLevels(), 3);
    ASSERT_EQ(e.NumExcavationCorners(), 3);
    EXPECT_EQ(e.GetCoord(2).x, 4);
    EXPECT_EQ(e.GetBaseLevel(2), -4);
    EXPECT_EQ(e.GetExcavationCorner(2).GetGMCurve(VERTICAL), 4);

    // Two blank rows go in before row 1, with level 0 and default corners, so old corner 1 moves
    // to number 3.
    InsertCornerRows(e, 1, 2);
    ASSERT_EQ(e.NumCoords(), 5);
    EXPECT_EQ(e.GetBaseLevel(1), 0);
    EXPECT_EQ(e.GetExcavationCorner(2), CExcavationCorner());
    EXPECT_EQ(e.GetCoord(3).x, 1);
}

TEST(ExcavationCornerGrid, SaveKeepsCurvesAndHiddenFractions)
{
    auto e = Outline({{0, 0}, {10, 0}, {10, 10}});
    e.SetExcavationCorner(2, CExcavationCorner(false, true, 0, 0.67, 0.25, 0.3, 0, 0.67, 0.25, 0.4, true, 9, 8));
    const SCornerFactors factors{1000, 100}; // mm and per cent
    // Loading multiplies stored values by the factors: 10 m becomes 10000 mm and 0.67 becomes 67
    // per cent. Saving has to undo this.
    auto row = LoadCornerRow(e, 2, factors);
    EXPECT_DOUBLE_EQ(row.x, 10000);
    EXPECT_DOUBLE_EQ(row.prevP1, 67);
    row.stiffened = true;
    row.prevD = 2500;
    row.prevFraction = 99; // hidden: not stored with smoothing off
    // With smoothing off the fraction columns are not shown, so the stored 0.3 and 0.4 must
    // survive even though the row holds 99. The curves must survive too, which rules out replacing
    // the corner with a fresh record.
    SaveCornerRow(e, 2, row, false, factors);
    const auto saved = e.GetExcavationCorner(2);
    EXPECT_TRUE(saved.GetStiffened());
    EXPECT_DOUBLE_EQ(saved.GetPreviousEdge_d(), 2.5);
    EXPECT_DOUBLE_EQ(saved.GetPreviousEdge_TransitionZoneFraction(), 0.3);
    EXPECT_DOUBLE_EQ(saved.GetNextEdge_TransitionZoneFraction(), 0.4);
    EXPECT_EQ(saved.GetGMCurve(VERTICAL), 9);
    EXPECT_EQ(saved.GetGMCurve(HORIZONTAL), 8);

    // The same row with smoothing on does store its fraction: 99 / 100 = 0.99.
    SaveCornerRow(e, 2, row, true, factors);
    EXPECT_DOUBLE_EQ(e.GetExcavationCorner(2).GetPreviousEdge_TransitionZoneFraction(), 0.99);

    // The append row of an empty excavation creates vertex, level and corner 1.
    CPolygonalExcavation empty;
    SCornerRow first;
    first.x = 1000;
    first.baseLevel = -2000;
    SaveCornerRow(empty, 1, first, false, factors);
    EXPECT_EQ(empty.NumCoords(), 1);
    EXPECT_DOUBLE_EQ(empty.GetBaseLevel(1), -2);
    EXPECT_EQ(empty.NumExcavationCorners(), 1);
    EXPECT_EQ(empty.GetExcavationCorner(1).GetGMCurve(VERTICAL), 0);

    // A corner record missing from an old file loads as a default corner.
    CPolygonalExcavation old = Outline({{0, 0}, {1, 0}, {1, 1}});
    // Leaves three vertices with no corner records, so loading row 3 must not index into the empty
    // list.
    old.SetExcavationCorners({});
    const auto defaults = LoadCornerRow(old, 3, factors);
    EXPECT_EQ(defaults.arc, CExcavationCorner().GetArcEnabled());
    EXPECT_FALSE(defaults.stiffened);
    EXPECT_DOUBLE_EQ(defaults.nextP2, 25);
}

TEST(ExcavationWorkingList, DeclinedSaveRestoresTheWholeExcavation)
{
    auto a = Outline({{0, 0}, {10, 0}, {10, 10}});
    a.SetName("A");
    auto b = a;
    b.SetName("B");
    CExcavationWorkingList<CPolygonalExcavation> list;
    list.Init({a, b}, nullptr, 0, false);
    ASSERT_TRUE(list.HasCurrent());
    // One edit changes a single value and the next removes a corner. Restore has to undo both, so
    // it needs a full copy of the excavation as loaded.
    list.Current().SetSurfaceLevel(7);
    DeleteCornerRows(list.Current(), 1, 1); // a grid edit
    list.changed = true;
    list.Restore();
    EXPECT_EQ(list.Current().NumCoords(), 3);
    EXPECT_EQ(list.Current().GetSurfaceLevel(), a.GetSurfaceLevel());

    // The current excavation is "A". "b" clashes with "B" because letter case is ignored, but "a"
    // matches only its own name and is allowed.
    EXPECT_FALSE(list.RenameCurrent("b"));
    EXPECT_TRUE(list.RenameCurrent("a"));
    EXPECT_EQ(list.Current().GetName(), "a");

    // Single-excavation mode appends the given excavation as number n.
    auto drawn = a;
    drawn.SetName("Drawn");
    CExcavationWorkingList<CPolygonalExcavation> single;
    // The number 3 counts from 1, so the drawn excavation lands at index 2, after A and B.
    single.Init({a, b}, &drawn, 3, true);
    ASSERT_EQ(single.list.size(), 3u);
    EXPECT_EQ(single.current, 2);
    EXPECT_EQ(single.Current().GetName(), "Drawn");
}

TEST(ExcavationSketch, ExtentsOfDegenerateOutlinesAndClamping)
{
    CExcavationSketch sketch;
    const auto single = Outline({{100, 50}});
    sketch.SetUp(118, 100, &single);
    EXPECT_DOUBLE_EQ(sketch.XMax() - sketch.XMin(), 800);
    EXPECT_DOUBLE_EQ(sketch.YMax() - sketch.YMin(), 800);
    const auto centre = sketch.Map({100, 50});
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);

    const auto vertical = Outline({{5, 0}, {5, 20}, {5, 10}});
    sketch.SetUp(118, 100, &vertical);
    // All corners share x = 5, so the x extent is widened by half the y range of 20 each side: 5 -
    // 10 = -5 and 5 + 10 = 15.
    EXPECT_DOUBLE_EQ(sketch.XMin(), -5);
    EXPECT_DOUBLE_EQ(sketch.XMax(), 15);

    const auto square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    sketch.SetUp(118, 100, &square);
    // The smaller scale fills the height: 1000 logical units over 10 m.
    EXPECT_EQ(sketch.Map({10, 10}).y, 500);
    // The outline's centre (5, 5) maps to the origin and the scale is 100 units per metre, so a
    // corner 5 m away lies at 500.
    EXPECT_EQ(sketch.Map({10, 10}).x, 500);
    EXPECT_EQ(sketch.CornerRadius(), 12);
    EXPECT_EQ(sketch.HalfHeight(), 650);
    // The axis y = 0 lies 5 m below the centre, hence -500.
    EXPECT_EQ(sketch.XAxisY(), -500);
    EXPECT_FALSE(sketch.Map({1e300, -1e300}).x < 0);
    EXPECT_LT(sketch.Map({1e300, -1e300}).y, 0);

    // Without an excavation both axes return to 0 instead of keeping the square's -500.
    sketch.SetUp(118, 100, nullptr);
    EXPECT_EQ(sketch.XAxisY(), 0);
    EXPECT_EQ(sketch.YAxisX(), 0);
}

} // namespace

// A row saved as it was loaded in feet keeps every stored value bit for bit.
TEST(ExcavationCornerGrid, AnUnchangedImperialRowKeepsTheStoredValues)
{
    // Values such as 0.1 and 0.0007 have no exact binary form, so converting them to feet and back
    // can change the last bit. Saving an untouched row must therefore keep the stored number, not
    // the converted one.
    auto e = Outline({{0.1, 0}, {10, 0.0007}, {10, 10}});
    e.SetBaseLevel(2, -0.1);
    e.SetExcavationCorner(2, CExcavationCorner(true, true, 0.1, 0.67, 0.25, 0.3, 0.0007, 0.67, 0.25, 0.4, true, 9, 8));
    const auto before = e;
    const SCornerFactors feet{1 / 0.3048, 100};
    for (int n = 1; n <= e.NumCoords(); ++n)
    {
        // Smoothing is on so that the fractions take part in the round trip too.
        SaveCornerRow(e, n, LoadCornerRow(e, n, feet), true, feet);
    }
    for (int n = 1; n <= e.NumCoords(); ++n)
    {
        // Exact equality is deliberate: EXPECT_DOUBLE_EQ tolerates a few units in the last place
        // and would hide the drift tested for here.
        EXPECT_EQ(e.GetCoord(n).x, before.GetCoord(n).x) << n;
        EXPECT_EQ(e.GetCoord(n).y, before.GetCoord(n).y) << n;
        EXPECT_EQ(e.GetBaseLevel(n), before.GetBaseLevel(n)) << n;
        EXPECT_EQ(e.GetExcavationCorner(n), before.GetExcavationCorner(n)) << n;
    }
    EXPECT_EQ(e.GetCoord(1).x, 0.1);
    EXPECT_EQ(e.GetExcavationCorner(2).GetPreviousEdge_d(), 0.1);
}
