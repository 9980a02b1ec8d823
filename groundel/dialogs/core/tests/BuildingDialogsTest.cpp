/*
 * Checks how the building dialogs' logic classes treat typed and stored values, without opening a
 * window. Each test builds a small model and a building with the helpers below, hands them to a
 * dialog logic object together with a unit set, then either asks Check() for the first failure or
 * reads the resulting building back. One test covers the limit set by the displacement line's
 * length, the other the trip from stored metres to displayed feet and back.
 */
#include "groundel/dialogs/core/BuildingDialogs.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace Groundel::Dialogs;

// A default unit set with just its length switched to feet. The EXPECT makes a failed unit lookup
// show up here and not as a puzzling conversion result later.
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
    // The 3-4-5 proportions keep the two lengths apart: 30 m in plan, but sqrt(30² + 40²) = 50 m
    // along the slope.
    line.SetEnd({30, 0, 40});
    model.InsertDisplacementLine(1, line);
    return model;
}

CSpecificBuilding Building(double start, double end)
{
    CSpecificBuilding b;
    b.SetLine(1);
    b.SetLineStart(start);
    b.SetLineEnd(end);
    return b;
}

bool SameBits(double a, double b)
{
    // Comparing the bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// The dialog refuses what the analysis would refuse: an end beyond the line's plan length.
TEST(SpecificBuildingDialog, AnEndBeyondTheLineIsRefusedWhereItIsTyped)
{
    const GroundelData model = ModelWithLine();
    const Tarvex::Data::CUnit metres;
    struct SCase
    {
        double end;
        bool refused;
    };
    // An end equal to the limit passes, and 30.001 is already too far. The 45 m case tells the two
    // lengths apart: it would fit the 50 m slope length but exceeds the 30 m in plan.
    for (const SCase c : {SCase{30.0, false}, SCase{29.5, false}, SCase{30.001, true}, SCase{45.0, true}})
    {
        CSpecificBuildingDialogLogic d(1, Building(0, 10), model, metres);
        d.end = c.end;
        const auto failure = d.Check();
        ASSERT_EQ(failure.has_value(), c.refused) << c.end;
        if (c.refused)
        {
            EXPECT_EQ(failure->text, "End Distance Along Line must not be greater than Line Length.");
            EXPECT_EQ(failure->focusId, kIdSbEnd);
        }
    }
    // A line the model does not hold is the analysis's to report; start after end still comes first.
    CSpecificBuildingDialogLogic missing(1, Building(0, 10), model, metres);
    missing.ChooseLine(5);
    missing.end = 500;
    EXPECT_FALSE(missing.Check());
    CSpecificBuildingDialogLogic reversed(1, Building(0, 10), model, metres);
    // Both values also lie beyond the 30 m line, so the focus on the start box shows which check
    // ran first.
    reversed.start = 40;
    reversed.end = 35;
    ASSERT_TRUE(reversed.Check());
    EXPECT_EQ(reversed.Check()->focusId, kIdSbStart);
}

// OK on an unchanged imperial dialog leaves every stored value bit for bit as it was.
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
    // p is a copy, so the edits above reach the building through this call.
    b.SetBuildingDamageProperties(p);
    // Guards the premise: if 0.1 survived the trip through feet exactly, the comparisons below
    // would pass even with a careless conversion.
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
    EXPECT_TRUE(kept.GetBuildingDamageProperties() == b.GetBuildingDamageProperties());

    CGenericBuilding g;
    g.SetInterval(0.1);
    g.SetLength(0.1);
    const CGenericBuilding keptGeneric = CGenericBuildingDialogLogic(1, g, model, feet).GetGenericBuilding();
    EXPECT_TRUE(SameBits(keptGeneric.GetInterval(), 0.1));
    EXPECT_TRUE(SameBits(keptGeneric.GetLength(), 0.1));

    // An edited value is converted as typed.
    CSpecificBuildingDialogLogic edited(1, b, model, feet);
    // Typed in feet: 10 × 0.3048 = 3.048 m.
    edited.height = 10;
    EXPECT_DOUBLE_EQ(edited.GetSpecificBuilding().GetHeight(), 3.048);
}
