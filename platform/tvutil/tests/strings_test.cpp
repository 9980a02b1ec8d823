#include "tvutil/strings/ServeString.h"
#include "tvutil/strings/TextTables.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Tarvex::Strings;

TEST(ServeString, LoadsBuiltInTextsExactly)
{
    EXPECT_EQ(ServeString(3886), "Base Model");
    EXPECT_EQ(ServeString(3558), "Tunnel %i is vertical.  Vertical tunnels cannot be analysed.");
    EXPECT_EQ(ServeString(24), "No vertical offsets input for %s building %i.\n");
    EXPECT_EQ(ServeString(101), "\"%s %i\"");
    EXPECT_EQ(ServeString(3820), "0 (Negligible)");
    EXPECT_EQ(ServeString(3824), "4 (Severe)");
}

TEST(ServeString, CurrentLanguageFirstThenNeutralAndLanguageRestored)
{
    // The test runs on a thread of its own, so the language it sets cannot leak.
    std::thread([] {
        SetThreadLanguage(0x0407);
        RegisterString(0x0407, 3886, "Basismodell");
        EXPECT_EQ(ServeString(3886), "Basismodell");
        EXPECT_EQ(GetThreadLanguage(), 0x0407u);

        // Only among the neutral texts: found, and the thread's language is back afterwards.
        EXPECT_EQ(ServeString(3810), "Hogging");
        EXPECT_EQ(GetThreadLanguage(), 0x0407u);

        // Nowhere: empty.
        EXPECT_EQ(ServeString(987654), "");
        EXPECT_EQ(GetThreadLanguage(), 0x0407u);
    }).join();
    // Another thread still sees the neutral text.
    EXPECT_EQ(ServeString(3886), "Base Model");
}

TEST(TextTables, ModuleDescriptionsMapBothWays)
{
    EXPECT_EQ(ModuleDescription(202270), "Rail Track");
    EXPECT_EQ(ModuleDescription(10), "File history");
    EXPECT_EQ(ModuleKey("ReEntrantCornerOptions"), 202290);
    EXPECT_EQ(ModuleKey("rail track"), 0); // exact comparison
    EXPECT_EQ(ModuleDescription(4), "");
    EXPECT_EQ(kModuleDescriptions.size(), 35u);
    EXPECT_STREQ(kStdVertGMCurveNames[15], "Exc. in front of wall in sand (CIRIA C760 Fig. 6.16)");
}
