// The preferences: defaults, copies, number formats and their keeping in the settings file.
#include "groundelcal/model/PrefData.h"

#include "support/registry/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using Tarvex::Data::CPrefData;
using Tarvex::Data::CSinkelGroundelPrefData;
namespace Settings = Helmid::Settings;

namespace
{

// Each test keeps its settings in a folder of its own.
class Preferences : public ::testing::Test
{
protected:
    // Gives the settings code a fresh, empty folder through XDG_CONFIG_HOME, so that no entry left
    // by another test or by the user's own settings can satisfy an expectation.
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, which is why this is a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/groundel-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the environment changes.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    // Puts the variable back before deleting the folder. An empty m_old stands for "was not set",
    // so a variable that was set to an empty string ends up unset as well.
    void TearDown() override
    {
        if (m_old.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        std::filesystem::remove_all(m_folder);
    }

    std::string m_folder;
    std::string m_old;
};

} // namespace

TEST_F(Preferences, DefaultsAndResetLeaveTheZeroThreshold)
{
    CSinkelGroundelPrefData p;
    EXPECT_EQ(p.GetImportedDispTolerance(), 0.002);
    EXPECT_EQ(p.GetSectionName(), "Preferences");
    EXPECT_EQ(p.Format(), Tarvex::Util::Decimal);
    EXPECT_EQ(p.DecDecPla(), 5);
    EXPECT_EQ(p.EngSigFig(), 5);
    EXPECT_EQ(p.SciSigFig(), 5);
    EXPECT_TRUE(p.GetWelcome() && p.GetSave() && p.GetWizard() && p.GetUndo() && p.GetOpenFileNewInstance());
    EXPECT_FALSE(p.GetSaveFileAfterAnalysis() || p.GetJSONLossless() || p.GetJSONDimensions());
    EXPECT_EQ(p.GetSaveValue(), 10);
    EXPECT_EQ(p.GetUndoSteps(), 1000u);

    // Each of these three values differs from its default, so the checks after Reset can tell a
    // restored value from an untouched one: the decimal places go from 2 back to 5, while the
    // threshold stays at 1e-5.
    p.SetZero(1e-5f);
    p.SetDecDecPla(2);
    p.SetImportedDispTolerance(-1.0);
    p.Reset();
    EXPECT_EQ(p.Zero(), 1e-5f);
    EXPECT_EQ(p.DecDecPla(), 5);
    EXPECT_EQ(p.GetImportedDispTolerance(), 0.002);
}

// Assignment is partial, and both directions are checked: the source has undo off and the target
// has save off, and neither flag crosses over, while the 3 engineering figures do.
TEST_F(Preferences, AssignmentCopiesTheNumberFormatAndTheTolerance)
{
    CPrefData source;
    source.SetEngSigFig(3);
    source.SetUndo(false);
    CPrefData target;
    target.SetSave(false);
    target = source;
    EXPECT_EQ(target.EngSigFig(), 3);
    EXPECT_TRUE(target.GetUndo());  // not copied
    EXPECT_FALSE(target.GetSave()); // kept

    CSinkelGroundelPrefData a, b;
    a.SetImportedDispTolerance(0.01);
    b = a;
    EXPECT_EQ(b.GetImportedDispTolerance(), 0.01);
}

TEST_F(Preferences, NumberFormatsOfEachKind)
{
    CPrefData p;
    p.SetZero(1e-7f);
    struct Case
    {
        int kind;
        int digits;
        bool forced;
    };
    // Kind 1 takes its digits from the engineering figures, 2 from the decimal places and 3 from
    // the scientific figures. Of the three, just the decimal format forces the decimals.
    for (const Case c : {Case{1, 5, false}, Case{2, 5, true}, Case{3, 5, false}})
    {
        const Tarvex::Util::CNumFormat f = p.NumFormat(c.kind);
        EXPECT_EQ(f.Format(), c.kind);
        EXPECT_EQ(f.ForceDec(), c.forced) << c.kind;
        const int digits = c.kind == 1 ? f.EngSigFig() : c.kind == 2 ? f.DecDecPla() : f.SciSigFig();
        EXPECT_EQ(digits, c.digits) << c.kind;
        // The threshold is a float widened to double, which is not the same number as the double
        // 1e-7, so the expected value has to go through float too.
        EXPECT_EQ(f.Zero(), static_cast<double>(1e-7f));
    }
}

TEST_F(Preferences, SavedAndRestoredThroughTheSettingsFile)
{
    CSinkelGroundelPrefData saved;
    saved.SetZero(1e-7f);
    saved.SetUndoSteps(42);
    saved.SetWelcome(false);
    saved.SetJSONLossless(true);
    saved.SetImportedDispTolerance(0.0037);
    saved.SetSaveValue(25);
    saved.SaveToRegistry();
    EXPECT_EQ(Settings::getProfileString("Preferences", "Numeric Format"), "DECIMAL");
    // The welcome flag is kept under another section. The fallback of 1 means that a 0 can come
    // only from a stored entry.
    EXPECT_EQ(Settings::getProfileInt("Tip", "StartUp", 1), 0);

    CSinkelGroundelPrefData restored;
    // Starts away from Decimal, so that the check below fails if restoring leaves the format
    // alone.
    restored.SetFormat(Tarvex::Util::Scientific);
    restored.RestoreFromRegistry();
    EXPECT_EQ(restored.Format(), Tarvex::Util::Decimal);
    EXPECT_EQ(restored.Zero(), 1e-7f); // single precision only
    EXPECT_EQ(restored.GetUndoSteps(), 42u);
    EXPECT_FALSE(restored.GetWelcome());
    EXPECT_TRUE(restored.GetJSONLossless());
    EXPECT_EQ(restored.GetImportedDispTolerance(), 0.0037);
    EXPECT_EQ(restored.GetSaveValue(), 25);
}

TEST_F(Preferences, TimedBackupIntervalRules)
{
    // Backup off: the interval reads as 0 whatever is stored, and is saved as 0.
    Settings::writeProfileInt("Preferences", "Save", 0);
    Settings::writeProfileInt("Preferences", "Timed Backup Interval", 30);
    Settings::writeProfileString("Preferences", "Numeric Format", "SCIENTIFIC");
    CSinkelGroundelPrefData p;
    p.RestoreFromRegistry();
    EXPECT_FALSE(p.GetSave());
    EXPECT_EQ(p.GetSaveValue(), 0);
    EXPECT_EQ(p.Format(), Tarvex::Util::Decimal);
    p.SetSaveValue(30);
    p.SaveToRegistry();
    // The object holds 30 at this point, yet 0 is written because backup is off. The fallback of
    // -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(Settings::getProfileInt("Preferences", "Timed Backup Interval", -1), 0);

    // Backup on with no interval stored: 10 minutes.
    Settings::writeProfileInt("Preferences", "Save", 1);
    // The save above stored an interval of 0, so the entry has to go before the case of no stored
    // interval can be tried. The 3 set next shows that the 10 is not a leftover in the object.
    Settings::deleteProfileEntry("Preferences", "Timed Backup Interval");
    p.SetSaveValue(3);
    p.RestoreFromRegistry();
    EXPECT_TRUE(p.GetSave());
    EXPECT_EQ(p.GetSaveValue(), 10);
}
