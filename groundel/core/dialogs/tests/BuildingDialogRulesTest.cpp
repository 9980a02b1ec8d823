/*
 * Exercises the specific and generic building dialog logic without a window. A test hands a stored
 * record, a model and a unit set to a dialog object, changes its public values as a user would,
 * and then reads either the failure of its check or the new record it builds. The helpers supply a
 * model with one displacement line numbered 1, buildings that refer to that line, and a unit set
 * in feet. Stored values are compared bit for bit wherever a conversion to the shown unit and back
 * could alter them.
 */
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace
{

using namespace Groundel::Dialogs;

// Changes the length unit only. The expectation on SetCurSel reports a failed selection, which
// would otherwise let the tests run on in the default unit.
Tarvex::Data::CUnit Feet()
{
    Tarvex::Data::CUnit units;
    EXPECT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "ft")));
    return units;
}

// One displacement line 30 m long in plan, rising 40 m (50 m long along its slope).
GroundelData ModelWithLine()
{
    GroundelData model;
    Tarvex::Data::CDisplacementLine line;
    line.SetStart({0, 0, 0});
    line.SetEnd({30, 0, 40});
    model.InsertDisplacementLine(1, line);
    return model;
}

// Line number 1 is the one ModelWithLine inserts, so the two helpers have to be changed together.
CSpecificBuilding Building(double start, double end)
{
    CSpecificBuilding b;
    b.SetLine(1);
    b.SetLineStart(start);
    b.SetLineEnd(end);
    return b;
}

// Stricter than ==, which treats 0.0 and -0.0 as equal, and than EXPECT_DOUBLE_EQ, which tolerates
// a few units in the last place.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// An end beyond the line's length is the analysis's to report (it names the building and the
// line); the dialog checks the distances only against each other.
TEST(SpecificBuildingDialog, AnEndBeyondTheLineIsLeftToTheAnalysis)
{
    const GroundelData model = ModelWithLine();
    const Tarvex::Data::CUnit metres;
    struct SCase
    {
        double start;
        double end;
        int line; // list position, 0-based
        std::optional<int> focus;
    };
    // The ends step past the plan length of 30 (30.001), lie between plan and slope length (45)
    // and exceed both (500); position 5 names nothing in a list of one line. Only 40 to 35 fails,
    // with the focus on the start box, while 5 to 5 shows that equal distances pass.
    const SCase cases[] = {
        {0, 30.0, 0, std::nullopt}, {0, 30.001, 0, std::nullopt}, {0, 45.0, 0, std::nullopt},
        {0, 500, 5, std::nullopt},  {40, 35, 0, kIdSbStart},       {5, 5, 0, std::nullopt},
    };
    for (const SCase& c : cases)
    {
        CSpecificBuildingDialogLogic d(1, Building(0, 10), model, metres);
        // The line is chosen before the distances are set, so that Check sees the distances of the
        // case whatever the choice does to them.
        d.ChooseLine(c.line);
        d.start = c.start;
        d.end = c.end;
        const auto failure = d.Check();
        ASSERT_EQ(failure.has_value(), c.focus.has_value()) << c.start << " " << c.end;
        if (c.focus)
        {
            EXPECT_EQ(failure->text,
                      "Start Distance Along Line must not be greater than End Distance Along Line.");
            EXPECT_EQ(failure->focusId, *c.focus);
        }
    }
}

TEST(BuildingDialogs, AnUnchangedImperialDialogKeepsTheStoredValues)
{
    const GroundelData model = ModelWithLine();
    const Tarvex::Data::CUnit feet = Feet();
    CSpecificBuilding b = Building(0.1, 0.7);
    b.SetHeight(0.1);
    CBuildingDamageProperties p = b.GetBuildingDamageProperties();
    p.SetDefaultProperties(false);
    p.SetI(Tarvex::GeoGlobal::Hogging, 0.1);
    p.SetVerticalOffsets({0.1, -1.1});
    p.SetEndVDispSensitivity(0.1);
    b.SetBuildingDamageProperties(p);
    // Guards the test itself: if this round trip were exact, the comparisons below would pass even
    // for a dialog that converted every value back.
    ASSERT_FALSE(SameBits(0.1 * feet.Conversion(Tarvex::dimLength) / feet.Conversion(Tarvex::dimLength), 0.1))
        << "0.1 m is one of the values that feet and back does not give bit for bit";
    const CSpecificBuilding kept = CSpecificBuildingDialogLogic(1, b, model, feet).GetSpecificBuilding();
    EXPECT_TRUE(SameBits(kept.GetLineStart(), 0.1));
    EXPECT_TRUE(SameBits(kept.GetLineEnd(), 0.7));
    EXPECT_TRUE(SameBits(kept.GetHeight(), 0.1));
    std::vector<double> offsets;
    kept.GetBuildingDamageProperties().GetVerticalOffsets(offsets);
    EXPECT_EQ(offsets, (std::vector<double>{0.1, -1.1}));
    EXPECT_TRUE(SameBits(kept.GetBuildingDamageProperties().GetI(Tarvex::GeoGlobal::Hogging, 0.1), 0.1));
    // The whole comparison also covers the properties not read singly above, such as the end
    // displacement sensitivity.
    EXPECT_TRUE(kept.GetBuildingDamageProperties() == b.GetBuildingDamageProperties());

    CGenericBuilding g;
    g.SetInterval(0.1);
    g.SetLength(0.1);
    const CGenericBuilding keptGeneric = CGenericBuildingDialogLogic(1, g, model, feet).GetGenericBuilding();
    EXPECT_TRUE(SameBits(keptGeneric.GetInterval(), 0.1));
    EXPECT_TRUE(SameBits(keptGeneric.GetLength(), 0.1));

    // An edited value is converted as typed.
    CSpecificBuildingDialogLogic edited(1, b, model, feet);
    // 10 ft times 0.3048 is 3.048 m; the tolerant comparison allows for rounding in the
    // conversion.
    edited.height = 10;
    EXPECT_DOUBLE_EQ(edited.GetSpecificBuilding().GetHeight(), 3.048);
}

// Each dialog builds a new record from its values: a hidden, labelled building with results
// comes back shown, not labelled and without them, while every value it shows survives; OK on
// a dialog left as it opened is told apart from an edit.
TEST(BuildingDialogs, DialogsBuildANewRecordFromWhatTheyShow)
{
    const GroundelData model = ModelWithLine();
    const Tarvex::Data::CUnit metres;

    CSpecificBuilding s = Building(2, 9);
    s.SetName("Hall");
    s.SetShow(false);
    s.SetLabel(true);
    CSpecificBuildingDialogLogic sd(1, s, model, metres);
    // Unedited looks at the shown values, not at the record: the result below differs in its show
    // and label switches, yet the dialog counts as untouched.
    EXPECT_TRUE(sd.Unedited());
    const CSpecificBuilding sb = sd.GetSpecificBuilding();
    EXPECT_TRUE(sb.GetShow());
    EXPECT_FALSE(sb.GetLabel());
    EXPECT_EQ(sb.GetName(), "Hall");
    EXPECT_EQ(sb.GetLineEnd(), 9);
    sd.subName = "East";
    EXPECT_FALSE(sd.Unedited());

    CGenericBuilding g("Estate");
    g.SetShow(false);
    g.SetLabel(true);
    // One third has no exact decimal text, so getting it back exactly proves that the stored list
    // was kept and the shown text was not parsed.
    g.SetLOverH({1.0 / 3.0, 2});
    g.AddTransect(CBuildingTransect());
    CGenericBuildingDialogLogic gd(1, g, model, metres);
    EXPECT_TRUE(gd.Unedited());
    const CGenericBuilding gb = gd.GetGenericBuilding();
    EXPECT_TRUE(gb.GetShow());
    EXPECT_FALSE(gb.GetLabel());
    EXPECT_EQ(gb.NumTransects(), 0);
    EXPECT_EQ(gb.GetName(), "Estate");
    std::vector<double> lOverH;
    gb.GetLOverH(lOverH);
    EXPECT_EQ(lOverH, (std::vector<double>{1.0 / 3.0, 2})) << "an L/H text left as shown keeps its values exactly";
    // Clearing the text is an edit that gives an empty list, not a return to the stored one. The
    // vector still holds two values here, so the read must also replace its contents.
    gd.lOverH = "";
    gd.GetGenericBuilding().GetLOverH(lOverH);
    EXPECT_TRUE(lOverH.empty());
    EXPECT_FALSE(gd.Unedited());
}
