// The choice and results dialogs of the sibling-product import, without windows.

#include "groundel/core/dialogs/SiblingImportDialogRules.h"

#include <gtest/gtest.h>

using namespace Groundel::Dialogs;

// The title names the other program, so "Groundel" gives "Sinkel Import", and an unknown name
// gives plain "Import".
TEST(SinkelGroundelImportRules, TitleEnablingAndMixedModes)
{
    EXPECT_EQ(CSinkelGroundelImportRules::Title("Groundel"), "Sinkel Import");
    EXPECT_EQ(CSinkelGroundelImportRules::Title("Sinkel"), "Groundel Import");
    EXPECT_EQ(CSinkelGroundelImportRules::Title("x"), "Import");

    // A file with background only, into a model without DXF data.
    SSinkelGroundelImportSelections s;
    s.m_bBackgroundAvailable = s.m_bImportBackground = true;
    auto e = CSinkelGroundelImportRules::Enabled({}, s);
    EXPECT_TRUE(e.ok && e.background);
    EXPECT_FALSE(e.locations || e.imported || e.results || e.backgroundModes);
    // The second flag of the first argument is what opens the background modes; the selections are
    // the same as before.
    e = CSinkelGroundelImportRules::Enabled({false, true, false}, s);
    EXPECT_TRUE(e.backgroundModes);
    // With its only import unticked there is nothing left to do, so OK is disabled.
    s.m_bImportBackground = false;
    EXPECT_FALSE(CSinkelGroundelImportRules::Enabled({}, s).ok);

    SSinkelGroundelImportSelections both;
    both.m_bImportImported = both.m_bImportResults = true;
    both.m_iImportedMode = 0;
    both.m_iResultsMode = 1;
    std::string message;
    EXPECT_FALSE(CSinkelGroundelImportRules::CheckOK(both, message));
    EXPECT_EQ(message, kMixedModes);
    // Differing modes matter only while both imports are ticked, so dropping the results makes 0
    // against 1 acceptable.
    both.m_bImportResults = false;
    EXPECT_TRUE(CSinkelGroundelImportRules::CheckOK(both, message));
    const auto modes = CSinkelGroundelImportRules::Enabled({false, false, true}, both);
    EXPECT_TRUE(modes.importedModes);
    EXPECT_FALSE(modes.resultsModes);
}

TEST(SinkelResultsImportRules, OpensOnTheLastStepAndGreysItForImmediate)
{
    const std::vector<std::string> steps(11, "step");
    // The preset has no effect, even outside the list: eleven steps open on index 10 each time.
    for (int preset : {0, 4, 10, 55, -3})
    {
        CSinkelResultsImportRules rules(steps, 0, preset);
        EXPECT_EQ(rules.step, 10) << preset;
        EXPECT_FALSE(rules.TimeStepEnabled());
        rules.kind = 3;
        EXPECT_TRUE(rules.TimeStepEnabled());
    }
    // With no steps the position is -1 and the step box stays disabled, although the kind is not
    // 0.
    CSinkelResultsImportRules none({}, 1, 0);
    EXPECT_EQ(none.step, -1);
    EXPECT_FALSE(none.TimeStepEnabled());
    EXPECT_EQ(CSinkelResultsImportRules::ResultNames()[3], "Total Consolidation");
}
