// The excavation checks: curve pairs and references, levels and diameters (errors); several,
// meeting and re-entrant excavations, and the reach of their curves (warnings).
#include "check_fixtures.h"

using namespace checks_test;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

// Checks the errors and warnings raised for polygonal and circular excavations: curve pairs,
// missing or incomplete curves, levels, diameters, overlaps, re-entrant corners and points beyond
// the reach of a curve. Small builders assign curve numbers to sides and shafts, always vertical
// first, and text helpers assemble the long warnings. One table feeds the error check and another
// the warning check, and ExpectFindings compares texts and order. Many expected values rest on the
// fixtures' surface level of 100.
CExcavationCorner Curves(int vertical, int horizontal)
{
    CExcavationCorner c;
    c.SetGMCurve(VERTICAL, vertical);
    c.SetGMCurve(HORIZONTAL, horizontal);
    return c;
}

// Every shaft made here has its centre at the origin and diameter 4, so several in one model
// coincide. That does not matter to the error check, which looks at each on its own.
CCircularExcavation ShaftWithCurves(const std::string& name, int vertical, int horizontal)
{
    CCircularExcavation c = Shaft(name, {0, 0}, 4);
    c.SetGMCurve(VERTICAL, vertical);
    c.SetGMCurve(HORIZONTAL, horizontal);
    return c;
}

// A user curve of one data point, appended to the vertical list at position 16.
void AddIncompleteVerticalCurve(GroundelData& m)
{
    CGMCurve curve(true, VERTICAL);
    // A single point is one short of the two that a curve needs, so the curve exists but is
    // incomplete.
    curve.SetDataCoords({{0, 0, 1}});
    m.InsertGMCurve(VERTICAL, m.NumGMCurves(VERTICAL) + 1, curve);
}

// Works on its own copy and returns it, so the polygon passed in stays unchanged. Sides are
// numbered from 1.
CPolygonalExcavation WithAllSides(CPolygonalExcavation e, const CExcavationCorner& corner)
{
    for (int side = 1; side <= e.NumExcavationCorners(); ++side)
    {
        e.SetExcavationCorner(side, corner);
    }
    return e;
}

// Ends in a space because the rows append the sentence naming the side or shaft that fails.
const std::string kPairs = "CIRIA ground movement curves must be applied in pairs. ";
const std::string kAllowAbove = "The surface level should be greater than the level up to which, the surface "
                                "movement curves are applied.";

// Within a row, the texts for polygonal excavations come before those for circular ones.
const SModelCase kErrorCases[] = {
    {"CiriaCurvesComeInPairs",
     [](GroundelData& m)
     {
         CPolygonalExcavation e = Square("P", {0, 0}, 10);
         e.SetExcavationCorner(1, Curves(7, 0)); // vertical 7 has no partner
         e.SetExcavationCorner(2, Curves(7, 5)); // horizontal 5 needs vertical 5
         // Neither number calls for a partner, so 9 with 8 passes although the two differ.
         e.SetExcavationCorner(3, Curves(9, 8));
         e.SetExcavationCorner(4, Curves(5, 0)); // vertical 5 needs horizontal 5
         m.InsertPolygonalExcavation(1, e);
         m.InsertCircularExcavation(1, ShaftWithCurves("C1", 1, 1));
         // Horizontal 3 is paired with vertical 0 and fails, whereas C1 with 1 and 1 passes.
         m.InsertCircularExcavation(2, ShaftWithCurves("C2", 0, 3));
     },
     {kPairs + "Side 2 of Polygonal Excavation 1 fails this requirement.",
      kPairs + "Side 4 of Polygonal Excavation 1 fails this requirement.",
      kPairs + "Circular Excavation 2 fails this requirement."}},
    {"CurvesThatDoNotExistOrAreIncomplete",
     [](GroundelData& m)
     {
         // The curve has to be in the list before anything refers to 16; otherwise it would be
         // reported as missing rather than incomplete.
         AddIncompleteVerticalCurve(m);
         CPolygonalExcavation e = Polygon("Tri", {{0, 0}, {0, 10}, {10, 0}});
         e.SetExcavationCorner(1, Curves(-1, 0));
         // Two faults on one side: the missing horizontal curve is told before the incomplete
         // vertical one, so existence is settled for both directions first.
         e.SetExcavationCorner(3, Curves(16, 13)); // 13 is the size of the horizontal list
         m.InsertPolygonalExcavation(1, e);
         // Repeats the pattern of side 3 for a shaft, with 20 well past the end of the horizontal
         // list.
         m.InsertCircularExcavation(1, ShaftWithCurves("Shaft", 16, 20));
     },
     {"A vertical ground movement curve does not exist for side 1 of polygonal excavation XP1 : Tri.",
      "A horizontal ground movement curve does not exist for side 3 of polygonal excavation XP1 : Tri.",
      "The vertical ground movement curve defined for side 3 of polygonal excavation XP1 : Tri is "
      "incomplete. It "
      "should have atleast two coordinates.",
      "A horizontal ground movement curve does not exist for circular excavation XC1 : Shaft.",
      "The vertical ground movement curve defined for circular excavation XC1 : Shaft is incomplete. It "
      "should "
      "have atleast two coordinates."}},
    {"LevelsAndDiameters",
     [](GroundelData& m)
     {
         // The base level of 101 lies above the surface level of 100, which is the fault expected.
         m.InsertPolygonalExcavation(1, Polygon("Deep", {{0, 0}, {0, 10}, {10, 0}}, 101.0));
         // Curve 1 acts at the surface, which is what makes the level option matter; the third
         // polygon shows the option without such a curve.
         CPolygonalExcavation allow = WithAllSides(Square("Allow", {50, 0}, 10), Curves(1, 1));
         allow.SetAllowGMCalcnToLevel(true);
         // The level of 101 is above the surface at 100, so the surface is not greater than it and
         // the text is due.
         allow.SetAllowGMCalcnToLevelValue(101.0);
         m.InsertPolygonalExcavation(2, allow);
         // The same option without a surface-only curve is not reported.
         CPolygonalExcavation plain = Square("Plain", {100, 0}, 10);
         plain.SetAllowGMCalcnToLevel(true);
         plain.SetAllowGMCalcnToLevelValue(101.0);
         m.InsertPolygonalExcavation(3, plain);
         m.InsertCircularExcavation(1, Shaft("Zero", {0, 50}, 0.0));
         m.InsertCircularExcavation(2, Shaft("Negative", {0, 60}, -2.0));
         // Close enough to zero to count as zero and also below it, so this diameter draws both
         // texts, zero first.
         m.InsertCircularExcavation(3, Shaft("Tiny", {0, 70}, -1e-11));
         CCircularExcavation deep = Shaft("Deep", {0, 80}, 4.0);
         deep.SetBaseLevel(120.0);
         m.InsertCircularExcavation(4, deep);
         CCircularExcavation shaftAllow = ShaftWithCurves("Allow", 1, 1);
         shaftAllow.SetAllowGMCalcnToLevel(true);
         // Same fault as polygon 2, now on a shaft: 150 against a surface level of 100.
         shaftAllow.SetAllowGMCalcnToLevelValue(150.0);
         m.InsertCircularExcavation(5, shaftAllow);
     },
     {"Polygonal Excavation 1 : Deep - The surface level of the excavation must not be lower than the base "
      "level.",
      "Polygonal Excavation 2 : Allow - " + kAllowAbove,
      "Circular Excavation 1 : Zero - Diameter cannot be zero. ",
      "Circular Excavation 2 : Negative - Diameter cannot be negative. ",
      "Circular Excavation 3 : Tiny - Diameter cannot be zero. ",
      "Circular Excavation 3 : Tiny - Diameter cannot be negative. ",
      "Circular Excavation 4 : Deep - The surface level of the excavation must not be lower than the base "
      "level. ",
      "Circular Excavation 5 : Allow - " + kAllowAbove}},
    {"SoundExcavations",
     [](GroundelData& m)
     {
         m.InsertPolygonalExcavation(1, WithAllSides(Square("P", {0, 0}, 10), Curves(3, 3)));
         // Vertical 15 without a horizontal partner is sound, unlike vertical 5 in the first row.
         m.InsertCircularExcavation(1, ShaftWithCurves("C", 15, 0));
     },
     {}},
};

// Part of the compared text, double spaces included, so tidying the spacing would make the rows
// fail.
const std::string kMultiple = "Multiple excavations have been specified.  Displacements resulting from each  "
                              "excavation are summed with no "
                              "account taken of the interactions between excavations (e.g. overlapping zones "
                              "of influence or 'shielding' of "
                              "one excavation by another).";
// The list of polygons is fixed at "1", so this fits a model whose sole re-entrant polygon is the
// first.
const std::string kReEntrantMessage =
    "The following polygonal excavations have one or more re-entrant corners: 1. The use of re-entrant "
    "corners "
    "is permitted but not recommended.\n\nCIRIA C580/C760, on which Groundel's method for modelling ground "
    "movements behind walls of excavations is based, considers only movements for points lying at right "
    "angles "
    "behind single walls.  It does not consider how movements should be calculated within the zone of "
    "influence "
    "of re-entrant corners, i.e. where movements would be influenced by two walls adjacent to the re-entrant "
    "corner.  By default, Groundel will merely sum the effects from both walls, making no allowance for "
    "interaction or stiffening of the corner. Please refer to help manual for artificial smoothing "
    "options.\n\nRe-entrant corners should be used with caution.  Results in their vicinity should be "
    "validated "
    "independently.";
const std::string kExample =
    "  An example of such a combination, for which displacements will not be calculated "
    "is ";

// One of the reach texts: what the curve reaches, then the example and the count of others.
std::string Reach(const std::string& reaches, const std::string& example, int others)
{
    return "If an embedded wall excavation is assigned a " + reaches + " Others are ignored." + kExample +
           example + ". This is an example only. There are " + std::to_string(others) + " others.";
}

std::string SurfaceReach(const std::string& example, int others)
{
    return Reach(
        "'surface' ground movement curve then displacements induced by it can only be calculated for "
        "those points that are level with the embedded wall excavation's 'surface level'.",
        example, others);
}

// For a surface curve on an excavation with the level option on: its reach then extends from the
// surface down to the given level.
std::string AllowReach(const std::string& example, int others)
{
    return Reach(
        "'surface' ground movement curve and if the 'allow movement calculation to level' option is "
        "checked for the excavation then displacements induced by it are calculated for points at the "
        "surface, and points below the surface to the level specified.",
        example, others);
}

// For curves that reach the surface level and everything below it, so that just points above the
// surface are left out.
std::string SubSurfaceReach(const std::string& example, int others)
{
    return Reach(
        "'sub-surface' ground movement curve then displacements induced by it can only be calculated for "
        "those points that are level with or below the embedded wall excavation's 'surface level'.",
        example, others);
}

// When several warnings apply, the general one about multiple excavations comes first, then one
// text per excavation that meets another.
const SModelCase kWarningCases[] = {
    {"SingleConvexExcavation",
     [](GroundelData& m) {
         m.InsertPolygonalExcavation(1, Square("P", {0, 0}, 4));
     },
     {}},
    {"PolygonAndShaftApart",
     [](GroundelData& m)
     {
         m.InsertPolygonalExcavation(1, Square("P", {0, 0}, 4));
         // One polygon and one shaft already make "multiple"; the count runs over both kinds.
         m.InsertCircularExcavation(1, Shaft("C", {50, 50}, 4));
     },
     {kMultiple}},
    {"ShaftsWhoseWallsTouchAreApart",
     [](GroundelData& m)
     {
         m.InsertCircularExcavation(1, Shaft("A", {0, 0}, 10));
         // Radii of 5 and 5 with centres 10 apart: the walls touch at one point, which does not
         // count as meeting.
         m.InsertCircularExcavation(2, Shaft("B", {10, 0}, 10));
     },
     {kMultiple}},
    {"OverlappingShafts",
     [](GroundelData& m)
     {
         m.InsertCircularExcavation(1, Shaft("A", {0, 0}, 10));
         // The centres are 9.99 apart, less than the 10 of the two radii, so the shafts overlap.
         // Each shaft reports the pair from its own side, giving two texts.
         m.InsertCircularExcavation(2, Shaft("B", {9.99, 0}, 10));
     },
     {kMultiple, "Embedded Wall Excavation CE1 : A intersects  CE2 : B.",
      "Embedded Wall Excavation CE2 : B intersects  CE1 : A."}},
    {"SquareAroundASmallShaft",
     [](GroundelData& m)
     {
         // The square runs from -2 to 2 and the shaft, of radius 1, sits inside without reaching a
         // wall. No intersection is expected.
         m.InsertPolygonalExcavation(1, Square("P", {-2, -2}, 4));
         m.InsertCircularExcavation(1, Shaft("C", {0, 0}, 2));
     },
     {kMultiple}},
    {"ThreePolygonsAndAShaftOnASide",
     [](GroundelData& m)
     {
         m.InsertPolygonalExcavation(1, Square("A", {0, 0}, 10));
         m.InsertPolygonalExcavation(2, Square("B", {5, 5}, 10));
         // C spans 3 to 7, wholly inside A at 0 to 10, and is still told as intersecting it,
         // unlike the shaft inside a square in the row before. Its corner at (7, 7) also lies
         // within B.
         m.InsertPolygonalExcavation(3, Square("C", {3, 3}, 4));
         m.InsertCircularExcavation(1, Shaft("S", {0, 5}, 2)); // its centre lies on a side of A
     },
     {kMultiple, "Embedded Wall Excavation PE1 : A intersects  PE2 : B,  PE3 : C, and  CE1 : S.",
      "Embedded Wall Excavation PE2 : B intersects  PE1 : A, and  PE3 : C.",
      "Embedded Wall Excavation PE3 : C intersects  PE1 : A, and  PE2 : B.",
      "Embedded Wall Excavation CE1 : S intersects  PE1 : A."}},
    {"ReEntrantCornerAlone",
     [](GroundelData& m) {
         // The corner at (10, 10) turns inwards and is the re-entrant one. A single excavation, so
         // the text about multiple excavations is absent.
         m.InsertPolygonalExcavation(1,
                                     Polygon("L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}));
     },
     {kReEntrantMessage}},
    {"SurfaceCurveReachesOnlyTheSurfaceLevel",
     [](GroundelData& m)
     {
         m.InsertCircularExcavation(1, ShaftWithCurves("C", 0, 1)); // horizontal 1 is surface-only
         // Off the surface level by 0.00005, which still counts as level. The next point, 0.0002
         // off, does not and becomes the example; the two deeper points are the "2 others".
         m.InsertDisplacementPoint(1, Point({20, 0, 99.99995}));
         m.InsertDisplacementPoint(2, Point({20, 0, 99.9998}));
         m.InsertDisplacementPoint(3, Point({20, 0, 99}));
         m.InsertDisplacementPoint(4, Point({20, 0, 95}));
     },
     {SurfaceReach("Excavation XC1/Point 2/Horizontal", 2)}},
    {"EverySideAndDirectionCounts",
     [](GroundelData& m)
     {
         // Point 2 is below the surface, out of reach of four sides in two directions: 4 x 2 = 8
         // combinations, one as the example and 7 others. Point 1 is level with the surface and
         // adds none.
         m.InsertPolygonalExcavation(1, WithAllSides(Square("P", {0, 0}, 10), Curves(1, 1)));
         m.InsertDisplacementPoint(1, Point({20, 0, 100}));
         m.InsertDisplacementPoint(2, Point({20, 0, 99}));
     },
     {SurfaceReach("Excavation XP1/Side 1/Point 2/Horizontal", 7)}},
    {"AllowedLevelsAndSubSurfaceCurves",
     [](GroundelData& m)
     {
         CCircularExcavation c = ShaftWithCurves("C", 0, 1);
         c.SetAllowGMCalcnToLevel(true);
         // Extends the horizontal curve's reach from the surface at 100 down to 90.
         c.SetAllowGMCalcnToLevelValue(90.0);
         m.InsertCircularExcavation(1, c);
         Tarvex::Data::CDisplacementGrid ignored;
         ignored.SetStart({0, 0, 500});
         ignored.SetEnd({10, 0, 500});
         // Not calculated, so the grid must be skipped; at level 500 it would otherwise be out of
         // reach and add to the counts.
         ignored.SetCalculate(false);
         m.InsertDisplacementGrid(1, ignored);
         Tarvex::Data::CDisplacementLine line;
         // The line runs between levels 95 and 100, inside the reach of both curves, so it draws
         // no text.
         line.SetStart({20, 0, 95});
         line.SetEnd({30, 0, 100});
         m.InsertDisplacementLine(1, line);
         // At 85 the point is below the allowed 90, so the horizontal curve misses it, while the
         // sub-surface vertical curve still reaches it.
         m.InsertDisplacementPoint(1, Point({20, 0, 85}));
         // Above the surface, so both curves miss it. Horizontal thus has points 1 and 2, one
         // example and 1 other; vertical has just this point and 0 others.
         m.InsertDisplacementPoint(2, Point({20, 0, 100.5}));
     },
     {AllowReach("Excavation XC1/Point 1/Horizontal", 1),
      SubSurfaceReach("Excavation XC1/Point 2/Vertical", 0)}},
};

// Errors and warnings have a fixture class each, so the two tables run as separate suites.
class ExcavationErrorCheck : public ::testing::TestWithParam<SModelCase>
{
};

class ExcavationWarningCheck : public ::testing::TestWithParam<SModelCase>
{
};

TEST_P(ExcavationErrorCheck, FindsTheTextsInOrder)
{
    ExpectFindings(GetParam(), &GroundelData::ExcavationErrors, CHECK_EXCAVATION_ERRORS);
}

TEST_P(ExcavationWarningCheck, FindsTheTextsInOrder)
{
    ExpectFindings(GetParam(), &GroundelData::ExcavationWarnings, CHECK_EXCAVATION_WARNINGS);
}

// CaseName supplies the test names for both tables.
INSTANTIATE_TEST_SUITE_P(Checks, ExcavationErrorCheck, ::testing::ValuesIn(kErrorCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Checks, ExcavationWarningCheck, ::testing::ValuesIn(kWarningCases), CaseName);

} // namespace
