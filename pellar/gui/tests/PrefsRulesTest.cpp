// Preferences checks and values, and the new-model page's recent jobs.

#include "groundelcal/model/PrefData.h"
#include "pellar/gui/prefs/PreferencesRules.h"

#include <gtest/gtest.h>

using namespace Pellar;
using PreferencesChecks::Exchange;
using PreferencesChecks::SEditTexts;

namespace
{
// Texts that Exchange accepts as they stand, in the order interval, engineering, decimal,
// scientific, zero, undo steps. A test spoils one of them, so a fault can only come from that one.
SEditTexts GoodTexts()
{
    return {"10", "5", "5", "5", "1e-6", "1000"};
}
} // namespace

// Each row replaces one good text and expects the fault to name that edit. Text that is no number
// gets a different message from a number out of range: "x" asks for an integer, while "0" in edit
// 1 is told the limits 1 to 12.
TEST(PreferencesChecks, RefusesOutOfRangeEditsInExchangeOrder)
{
    struct Case
    {
        int edit;
        std::string text;
        int faultEdit;
        std::string message;
    };
    // The rows for edit 0 count on a default SPreferencesValues having backup on, since Exchange
    // ignores the interval otherwise. There 99999999999, too big for an int, must get the range
    // message and not wrap to some accepted number.
    const Case cases[] = {
        {1, "13", 1, "Please enter an integer between 1 and 12."},
        {1, "0", 1, "Please enter an integer between 1 and 12."},
        {2, "7", 2, "Please enter an integer between 0 and 6."},
        {3, "x", 3, "Please enter an integer."},
        {4, "0", 4, "Please enter a number between 1e-12 and 1000."},
        {4, "nan", 4, "Please enter a number."},
        {0, "0", 0, "Please enter an integer between 1 and 2147483647."},
        {0, "-5", 0, "Please enter an integer between 1 and 2147483647."},
        {0, "99999999999", 0, "Please enter an integer between 1 and 2147483647."},
        {5, "-1", 5, "Please enter a positive integer."},
    };
    for (const Case& c : cases)
    {
        SEditTexts texts = GoodTexts();
        // The position here is the edit number that the fault reports, so the order must stay in
        // step with the case table.
        std::string* fields[] = {&texts.saveValue, &texts.engSigFig, &texts.decDecPla,
                                 &texts.sciSigFig, &texts.zero,      &texts.undoSteps};
        *fields[c.edit] = c.text;
        SPreferencesValues values;
        // 3 differs from the good text "5". In the rows for edits 2 to 5 the engineering text is
        // valid, so a value written before the later fault was found would show up as 5.
        values.engSigFig = 3;
        const auto fault = Exchange(texts, values);
        ASSERT_TRUE(fault.has_value()) << c.text;
        EXPECT_EQ(fault->edit, c.faultEdit) << c.text;
        EXPECT_EQ(fault->message, c.message) << c.text;
        EXPECT_EQ(values.engSigFig, 3) << "a refused exchange changes nothing";
    }
}

// Only the spin button stops at an hour: a typed interval of any length is a timed backup.
TEST(PreferencesChecks, TakesAnyTypedBackupIntervalOfAMinuteOrMore)
{
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"60", 60}, {"61", 61}, {"90", 90}, {"1440", 1440}};
    for (const auto& [text, minutes] : cases)
    {
        SEditTexts texts = GoodTexts();
        texts.saveValue = text;
        SPreferencesValues values;
        // With backup off the interval would not be checked or taken, and the test would prove
        // nothing.
        values.save = true;
        ASSERT_FALSE(Exchange(texts, values).has_value()) << text;
        EXPECT_EQ(values.saveValue, minutes) << text;
    }
}

TEST(PreferencesChecks, AcceptsGoodTextsAndIgnoresIntervalWhileBackupIsOff)
{
    SPreferencesValues values;
    values.save = false;
    // The interval "0" would be refused with backup on. The "12", the first "0" after it and the
    // "1000" sit exactly on the limits named in the refusal messages, so this also shows that
    // those limits are inclusive.
    SEditTexts texts{"0", "12", "0", "6", "1000", "7"};
    ASSERT_FALSE(Exchange(texts, values).has_value());
    EXPECT_EQ(values.engSigFig, 12);
    EXPECT_EQ(values.decDecPla, 0);
    EXPECT_EQ(values.sciSigFig, 6);
    EXPECT_FLOAT_EQ(values.zero, 1000.0f);
    EXPECT_EQ(values.undoSteps, 7u);
}

// Checks both directions: off is stored as interval 0 whatever the values hold, here 25, and is
// loaded as 0 too.
TEST(PreferencesValues, StoreDataWritesZeroIntervalWhenBackupIsOff)
{
    Tarvex::Data::CPrefData prefs;
    SPreferencesValues values;
    values.save = false;
    values.saveValue = 25;
    values.decDecPla = 2;
    values.jsonLossless = true;
    StorePreferencesValues(values, prefs);
    EXPECT_EQ(prefs.GetSaveValue(), 0);
    EXPECT_FALSE(prefs.GetSave());
    EXPECT_EQ(prefs.DecDecPla(), 2);
    EXPECT_TRUE(prefs.GetJSONLossless());

    prefs.SetSave(false);
    // Set directly, bypassing StorePreferencesValues, so the preferences hold an interval of 30
    // although backup is off; loading must still give 0.
    prefs.SetSaveValue(30);
    const SPreferencesValues loaded = PreferencesValuesOf(prefs);
    EXPECT_EQ(loaded.saveValue, 0);
}

// The first five settings are the user's own choices and must come through unchanged. The rest
// start away from their defaults, so the reset is visible: engSigFig goes from 9 to 5, undoSteps
// from 3 to 1000, and backup comes back on together with its interval of 10.
TEST(PreferencesValues, RestoreDefaultsKeepsJsonLogsInstanceAndAutoplay)
{
    SPreferencesValues values;
    values.jsonLossless = true;
    values.jsonDimensions = true;
    values.sendLogs = true;
    values.openFileNewInstance = false;
    values.autoplay = false;
    values.engSigFig = 9;
    values.save = false;
    values.saveValue = 0;
    values.undoSteps = 3;
    values.RestoreDefaults();
    EXPECT_TRUE(values.jsonLossless);
    EXPECT_TRUE(values.jsonDimensions);
    EXPECT_TRUE(values.sendLogs);
    EXPECT_FALSE(values.openFileNewInstance);
    EXPECT_FALSE(values.autoplay);
    EXPECT_EQ(values.engSigFig, 5);
    EXPECT_TRUE(values.save);
    EXPECT_EQ(values.saveValue, 10);
    EXPECT_EQ(values.undoSteps, 1000u);
}

// The same reset applied to the stored preferences. It also turns undo and the welcome setting
// back on, while the JSON and new-instance choices stay.
TEST(PreferencesValues, RestoreDefaultPreferencesActsOnThePreferencesThemselves)
{
    Tarvex::Data::CPrefData prefs;
    prefs.SetDecDecPla(2);
    prefs.SetEngSigFig(11);
    prefs.SetZero(1e-3f);
    prefs.SetSave(false);
    prefs.SetSaveValue(0);
    prefs.SetUndo(false);
    prefs.SetUndoSteps(7);
    prefs.SetWelcome(false);
    prefs.SetJSONLossless(true);
    prefs.SetOpenFileNewInstance(false);
    RestoreDefaultPreferences(prefs);
    EXPECT_EQ(prefs.DecDecPla(), 5);
    EXPECT_EQ(prefs.EngSigFig(), 5);
    EXPECT_FLOAT_EQ(prefs.Zero(), 1e-6f);
    EXPECT_TRUE(prefs.GetSave());
    EXPECT_EQ(prefs.GetSaveValue(), 10);
    EXPECT_TRUE(prefs.GetUndo());
    EXPECT_EQ(prefs.GetUndoSteps(), 1000u);
    EXPECT_TRUE(prefs.GetWelcome());
    EXPECT_TRUE(prefs.GetJSONLossless()) << "the user's own choices stay";
    EXPECT_FALSE(prefs.GetOpenFileNewInstance());
}

#include "pellar/gui/prefs/NewTitle.h"

// With ten kept, inserting 0 to 11 drops 0 and 1 and leaves 11 down to 2.
TEST(RecentJobs, NewestFirstWithoutDuplicatesAndAtMostTen)
{
    CRecentJobs jobs;
    for (int i = 0; i < 12; ++i)
    {
        jobs.InsertJob({std::to_string(i), "Job " + std::to_string(i), ""});
    }
    ASSERT_EQ(jobs.Jobs().size(), CRecentJobs::kMaxJobs);
    EXPECT_EQ(jobs.Jobs().front().number, "11");
    // Number 5 is still in the list, so this insert must move it to the front with its new texts
    // and leave the size alone. The number alone decides what counts as a duplicate: the name and
    // the third text both differ here.
    jobs.InsertJob({"5", "Renamed", "x"});
    EXPECT_EQ(jobs.Jobs().size(), CRecentJobs::kMaxJobs);
    EXPECT_EQ(jobs.Jobs().front(), (CRecentJobs::SJob{"5", "Renamed", "x"}));
    EXPECT_EQ(std::count_if(jobs.Jobs().begin(), jobs.Jobs().end(), [](const auto& j) { return j.number == "5"; }), 1);
    jobs.InsertJob({"", "", ""});
    EXPECT_EQ(jobs.Jobs().front().number, "5") << "an empty job is not remembered";
}
