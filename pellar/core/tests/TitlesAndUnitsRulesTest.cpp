// The Units dialog's rows and presets, and the titles rules.

#include "pellar/core/prefs/TitlesRules.h"
#include "pellar/core/prefs/UnitsRules.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Pellar;

TEST(UnitsDialogModel, ShowsSwitchedOnRowsInFixedOrderWithConversionTexts)
{
    CUnitsDialogModel model;
    Tarvex::Data::CUnit units;
    units.SetCurSel(Tarvex::dimForce, 1); // kN
    // The flags switch on Force, Stress and Strain only, and Rows() holds just those three. A row
    // index therefore counts the rows shown, not the dimensions.
    model.Initialise({false, true, false, false, true, false, false, true}, units);
    ASSERT_EQ(model.Rows().size(), 3u);
    EXPECT_EQ(model.Rows()[0].label, "Force");
    EXPECT_EQ(model.Rows()[1].label, "Stress");
    EXPECT_EQ(model.Rows()[2].label, "Strain");
    EXPECT_EQ(model.Rows()[0].conversion, "0.001 per N");
    EXPECT_EQ(model.Rows()[2].conversion, "1") << "strain has no per suffix";

    // Takes a row and a position in its list of units. The row's text changes at once, while
    // Units() changes only at Commit.
    model.Select(1, 1); // kPa
    EXPECT_EQ(model.Rows()[1].conversion, "0.001 per N/m\u00B2");
    EXPECT_EQ(model.Units().GetCurSel(Tarvex::dimStress), 0) << "the unit set waits for OK";
    model.Commit();
    EXPECT_EQ(model.Units().GetCurSel(Tarvex::dimStress), 1);
    EXPECT_EQ(units.GetCurSel(Tarvex::dimStress), 0) << "the caller's set is a copy";
}

TEST(UnitsDialogModel, PresetsMatchNamesExactly)
{
    CUnitsDialogModel model;
    model.Initialise({true, true, true, true, true, true, true, true}, Tarvex::Data::CUnit());
    model.ApplyPreset("kip-in");
    model.Commit();
    const Tarvex::Data::CUnit& u = model.Units();
    EXPECT_EQ(u.UnitString(Tarvex::dimLength), "in");
    EXPECT_EQ(u.UnitString(Tarvex::dimDisplacement), "in");
    EXPECT_EQ(u.UnitString(Tarvex::dimStress), "kip/in\u00B2");
    // The preset goes by inches for lengths and stress, yet mass and acceleration stay in
    // foot-based units.
    EXPECT_EQ(u.UnitString(Tarvex::dimMass), "slug");
    EXPECT_EQ(u.UnitString(Tarvex::dimAcceleration), "ft/s\u00B2");
    model.ApplyPreset("kip-ft");
    model.Commit();
    EXPECT_EQ(model.Units().UnitString(Tarvex::dimLength), "ft");
    model.ApplyPreset("kN-m");
    model.Commit();
    EXPECT_EQ(model.Units().UnitString(Tarvex::dimDisplacement), "mm");
    EXPECT_EQ(model.Units().UnitString(Tarvex::dimStress), "kPa");
    model.ApplyPreset("no such preset");
    // An unknown name leaves the selections of kN-m in place. The check reads the row because
    // nothing has been committed since.
    EXPECT_EQ(model.Rows()[0].names[static_cast<std::size_t>(model.Rows()[0].selection)], "mm");
}

TEST(TitlesRules, CheckDateIsInTheCLocale)
{
    // Months count from 0, so 2 is March. Noon keeps the date clear of midnight, and tm_isdst of
    // -1 lets mktime work out daylight saving itself.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    EXPECT_EQ(TitlesRules::FormatCheckDate(std::mktime(&when)), "07-Mar-2026");
    // Today's date changes, so only the length is checked: two digits, three letters, four digits
    // and two hyphens make 11.
    EXPECT_EQ(TitlesRules::TodayCheckDate().size(), 11u);
}

TEST(TitlesRules, CheckerMarkReplacesAnEarlierMark)
{
    EXPECT_EQ(TitlesRules::TitleWithChecker("Station", "AB"), "Station [ Checked AB ]");
    EXPECT_EQ(TitlesRules::TitleWithChecker("Station [ Checked AB ]", "CD"), "Station [ Checked CD ]");
    // Empty initials take the old mark away together with the space before it.
    EXPECT_EQ(TitlesRules::TitleWithChecker("Station [ Checked AB ]", ""), "Station");
    EXPECT_EQ(TitlesRules::TitleWithChecker("Station", ""), "Station");
    // A name with dots gives the first letter of each part; one without dots gives its first two
    // letters, in capitals.
    EXPECT_EQ(TitlesRules::InitialsOf("jane.q.doe"), "JQD");
    EXPECT_EQ(TitlesRules::InitialsOf("root"), "RO");
}
