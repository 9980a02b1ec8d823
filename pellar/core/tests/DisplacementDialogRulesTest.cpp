// The displacement dialogs' rules: what they show, the checks of OK in order, and the records
// they give back.

#include "pellar/core/dialogs/DisplacementDialogRules.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <gtest/gtest.h>

using namespace Pellar;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPoint;
using Tarvex::Data::CDisplacementPolyline;
using Tarvex::Data::CPolylinePlus;

namespace
{

// Only the length unit is changed; the records themselves stay in metres.
Tarvex::Data::CUnit Millimetres()
{
    Tarvex::Data::CUnit units;
    units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "mm"));
    return units;
}

} // namespace

TEST(DisplacementDialogRules, PointRoundTripsInTheUsersUnitAndKeepsItsFlags)
{
    const auto units = Millimetres();
    CDisplacementDialogRules rules(EDisplacementKind::Point, units, true, false);
    CDisplacementPoint p("Monitor");
    p.SetPoint({1000, 2000, 5});
    p.SetShow(false);
    p.SetLabel(true);
    SDisplacementFields f = rules.FieldsOf(p);
    // 1000 m is shown as 1000000 mm, without grouping or an exponent.
    EXPECT_EQ(f.x1, "1000000");
    EXPECT_EQ(f.y1, "2000000");
    EXPECT_EQ(f.z1, "5000");
    EXPECT_EQ(rules.GeometryTitle(), "Geometry [mm]");
    EXPECT_TRUE(rules.Check(f).ok);
    // The original record goes in with the fields because show and label have no box in the
    // dialog; they can only come from the record.
    const CDisplacementPoint back = rules.Point(p, f);
    EXPECT_EQ(back.GetPoint(), p.GetPoint());
    EXPECT_FALSE(back.GetShow()) << "show and label flags survive the dialog";
    EXPECT_TRUE(back.GetLabel());
    // The fields hold choices as numbers: 0 turns calculation off, and surface 1 is the subsurface
    // type.
    f.calculate = 0;
    f.surface = 1;
    // Characters that look like markup must come back in the name exactly as typed.
    f.name = "<b>Renamed</b> & co";
    const CDisplacementPoint edited = rules.Point(p, f);
    EXPECT_FALSE(edited.GetCalculate());
    EXPECT_EQ(edited.GetSurfaceType(), Tarvex::Data::CDisplacementData::SubSurface);
    EXPECT_EQ(edited.GetName(), "<b>Renamed</b> & co");
}

TEST(DisplacementDialogRules, FeetShowRoundedAndUntouchedValuesKeepTheirBits)
{
    Tarvex::Data::CUnit units;
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "ft")));
    CDisplacementDialogRules rules(EDisplacementKind::Grid, units, true, false);
    CDisplacementGrid g("Site");
    g.SetStart({10.0, -0.1234567891, 0.0});
    g.SetEnd({1e6, 3.0, -20.0});
    g.SetExtrusionDistance(7.0);
    SDisplacementFields f = rules.FieldsOf(g);
    // Values are rounded to five decimals and lose their trailing zeros: 10 m is 32.808398... ft,
    // which rounds to 32.80840 and shows as 32.8084.
    EXPECT_EQ(f.x1, "32.8084") << "not 32.808398950131235";
    EXPECT_EQ(f.y1, "-0.40504");
    EXPECT_EQ(f.z1, "0");
    EXPECT_EQ(f.x2, "3280839.89501");
    EXPECT_EQ(f.z2, "-65.6168");
    EXPECT_EQ(f.extrusion, "22.96588");

    // Converting the shown text back would move the point, as 32.8084 ft is about 10.0000003 m. A
    // box whose text is unchanged must therefore keep the record's value instead.
    const CDisplacementGrid same = rules.Grid(g, f);
    EXPECT_EQ(same.GetStart(), g.GetStart()) << "OK on untouched boxes changes nothing";
    EXPECT_EQ(same.GetEnd(), g.GetEnd());
    EXPECT_EQ(same.GetExtrusionDistance(), 7.0);

    // Only these two boxes are edited, so they alone are converted, 20 ft to 6.096 m, while the
    // start's y keeps its exact bits.
    f.x1 = "20";
    f.extrusion = "10";
    const CDisplacementGrid edited = rules.Grid(g, f);
    EXPECT_DOUBLE_EQ(edited.GetStart().x, 20 * 0.3048);
    EXPECT_DOUBLE_EQ(edited.GetExtrusionDistance(), 10 * 0.3048);
    EXPECT_EQ(edited.GetStart().y, g.GetStart().y);
}

TEST(DisplacementDialogRules, MiningHidesTheSurfaceRowAndFreezesLevels)
{
    const Tarvex::Data::CUnit units;
    struct SCase
    {
        bool surfaceVariant, mining, shown;
    };
    // The surface row and the levels go away only when both flags are set; either one alone leaves
    // them in place.
    for (const SCase& c : {SCase{true, true, false}, SCase{true, false, true}, SCase{false, true, true}})
    {
        CDisplacementDialogRules rules(EDisplacementKind::Line, units, c.surfaceVariant, c.mining);
        EXPECT_EQ(rules.SurfaceRowShown(), c.shown);
        EXPECT_EQ(rules.LevelsEnabled(), c.shown);
    }
    // A disabled level is not checked and keeps the record's value.
    CDisplacementDialogRules rules(EDisplacementKind::Point, units, true, true);
    CDisplacementPoint p;
    p.SetPoint({1, 2, 3});
    SDisplacementFields f = rules.FieldsOf(p);
    // An empty text would not pass as a number, so this shows that the check skips a disabled
    // level and that the record's 3 is kept.
    f.z1 = "";
    EXPECT_TRUE(rules.Check(f).ok);
    EXPECT_EQ(rules.Point(p, f).GetPoint().z, 3);
}

TEST(DisplacementDialogRules, ChecksOfOkComeInOrderWithTheirControls)
{
    const Tarvex::Data::CUnit units;
    CDisplacementDialogRules grid(EDisplacementKind::Grid, units, true, false);
    // The fields of a default grid must pass first, so that each refusal below is due to the one
    // change made to them.
    const SDisplacementFields good = grid.FieldsOf(CDisplacementGrid());
    ASSERT_TRUE(grid.Check(good).ok);
    struct SCase
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SDisplacementFields&);
        const char* message;
        int control;
    };
    // The first case breaks two rules at once and expects the interval message, which fixes the
    // order of the checks. A count too large for an int still reports too many, not a bad number.
    // An extrusion distance of 0.00005 counts as zero with either sign.
    const SCase cases[] = {
        {"zero intervals before a zero distance",
         [](SDisplacementFields& f) {
             f.intervals = "0";
             f.extrusion = "0";
         },
         kLineIntervalsTooFew, kIdDispIntervals},
        {"too many intervals", [](SDisplacementFields& f) { f.intervals = "100000"; }, kIntervalsTooMany,
         kIdDispIntervals},
        {"a count too large for an int", [](SDisplacementFields& f) { f.intervals = "99999999999"; },
         kIntervalsTooMany, kIdDispIntervals},
        {"a count that is no number", [](SDisplacementFields& f) { f.intervals = "ten"; }, kNotAnInteger,
         kIdDispIntervals},
        {"tiny distance", [](SDisplacementFields& f) { f.extrusion = "0.00005"; }, kExtrusionZero, kIdDispExtrusion},
        {"negative tiny distance", [](SDisplacementFields& f) { f.extrusion = "-0.00005"; }, kExtrusionZero,
         kIdDispExtrusion},
        {"no extrusion intervals", [](SDisplacementFields& f) { f.extrusionIntervals = "0"; },
         kExtrusionIntervalsTooFew, kIdDispExtrusionIntervals},
        {"too many extrusion intervals", [](SDisplacementFields& f) { f.extrusionIntervals = "100000"; },
         kIntervalsTooMany, kIdDispExtrusionIntervals},
        {"a coordinate that is no number", [](SDisplacementFields& f) { f.y2 = "1,5"; }, kNotANumber, kIdDispY2},
    };
    for (const SCase& c : cases)
    {
        // Each case starts from a new copy, so an earlier change cannot cause a later refusal.
        SDisplacementFields f = good;
        c.change(f);
        const SDisplacementCheck check = grid.Check(f);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
        EXPECT_EQ(check.control, c.control) << c.what;
    }
    // A negative distance is valid; only its size is tested against zero.
    SDisplacementFields negative = good;
    negative.extrusion = "-5";
    EXPECT_TRUE(grid.Check(negative).ok);

    CDisplacementDialogRules line(EDisplacementKind::Line, units, true, false);
    SDisplacementFields f = line.FieldsOf(CDisplacementLine());
    f.intervals = "0";
    EXPECT_EQ(line.Check(f).message, kLineIntervalsTooFew);
    // 99999 is the largest count accepted, as 100000 was refused above.
    f.intervals = "99999";
    EXPECT_TRUE(line.Check(f).ok);
}

TEST(DisplacementDialogRules, GridAndLineRecordsCarryWhatWasEntered)
{
    const auto units = Millimetres();
    CDisplacementDialogRules rules(EDisplacementKind::Grid, units, true, false);
    CDisplacementGrid g("Site");
    g.SetLabel(true);
    SDisplacementFields f = rules.FieldsOf(g);
    // A new grid starts with direction 1, so the 2 set next is a real change.
    EXPECT_EQ(f.direction, 1);
    f.direction = 2;
    // Typed in millimetres, so 2500 must be stored as 2.5 m and the 500 below as 0.5 m.
    f.extrusion = "2500";
    f.extrusionIntervals = "4";
    f.x2 = "500";
    const CDisplacementGrid out = rules.Grid(g, f);
    EXPECT_EQ(out.GetExtrusionDirection(), 2);
    EXPECT_DOUBLE_EQ(out.GetExtrusionDistance(), 2.5);
    EXPECT_EQ(out.GetIntervalsAlongExtrusion(), 4);
    EXPECT_DOUBLE_EQ(out.GetEnd().x, 0.5);
    // The label flag has no field and is carried over from the original grid.
    EXPECT_TRUE(out.GetLabel());
    EXPECT_EQ(CDisplacementDialogRules::Directions(), (std::vector<std::string>{"Global X", "Global Y", "Global Z"}));

    CDisplacementDialogRules lineRules(EDisplacementKind::Line, units, true, false);
    CDisplacementLine l;
    SDisplacementFields lf = lineRules.FieldsOf(l);
    EXPECT_EQ(lf.interpolate, 1);
    lf.interpolate = 0;
    EXPECT_FALSE(lineRules.Line(l, lf).GetInterpolate_Imported_Displacement());
}

TEST(DisplacementDialogRules, PolylineListNamesNumbersAndSelectsNothingBeyondIt)
{
    std::vector<CPolylinePlus> polylines{CPolylinePlus("Kerb"), CPolylinePlus("")};
    // A polyline without a name is listed by its position counted from 1, so the second shows as
    // "2".
    EXPECT_EQ(CDisplacementDialogRules::PolylineNames(polylines), (std::vector<std::string>{"Kerb", "2"}));
    // With no polylines the list still has one entry, "1".
    EXPECT_EQ(CDisplacementDialogRules::PolylineNames({}), std::vector<std::string>{"1"});
    const Tarvex::Data::CUnit units;
    CDisplacementDialogRules rules(EDisplacementKind::Polyline, units, true, false);
    CDisplacementPolyline d;
    // Records count polylines from 1 and the list from 0, so polyline 2 is entry 1.
    d.SetPolyline(2);
    EXPECT_EQ(rules.FieldsOf(d, 2).polyline, 1);
    // Number 7 is past the two polylines, so nothing is selected. Writing the record back must
    // then keep 7 and not store a number made from -1.
    d.SetPolyline(7);
    SDisplacementFields f = rules.FieldsOf(d, 2);
    EXPECT_EQ(f.polyline, -1);
    EXPECT_EQ(rules.Polyline(d, f).GetPolyline(), 7) << "nothing chosen keeps the number";
    // The record still holds 7, which does not match the single entry of an empty list; only
    // number 1 does.
    EXPECT_EQ(rules.FieldsOf(d, 0).polyline, -1);
    d.SetPolyline(1);
    EXPECT_EQ(rules.FieldsOf(d, 0).polyline, 0) << "the single entry \"1\"";
    f.intervals = "0";
    EXPECT_EQ(rules.Check(f).message, kLineIntervalsTooFew);
}

TEST(GridSelection, ListsShownCalculatedGridsThenAll)
{
    Tarvex::Data::SinkelGroundelData model;
    CDisplacementGrid one("One"), two("Two"), three("Three"), hidden("Hidden");
    // Grid 1 is not calculated and grid 4 is not shown; either reason alone keeps a grid off the
    // list.
    one.SetCalculate(false);
    hidden.SetShow(false);
    model.SetDisplacementGrid(1, one);
    model.SetDisplacementGrid(2, two);
    model.SetDisplacementGrid(3, three);
    model.SetDisplacementGrid(4, hidden);
    const auto entries = GridSelectionEntries(model);
    ASSERT_EQ(entries.size(), 3u);
    // The text carries the grid's number and the value is one less, so grid 2 gives 1. The value
    // does not follow the entry's place in the list, which is 0 here.
    EXPECT_EQ(entries[0], (std::pair<std::string, int>{"Grid 2 : Two", 1}));
    EXPECT_EQ(entries[1], (std::pair<std::string, int>{"Grid 3 : Three", 2}));
    EXPECT_EQ(entries[2].first, "All");
}
