// The help menu's pages: addresses built on the home page the settings give, opened through
// the one opener.
#include "tvwin/Help.h"

#include "support/registry/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

TEST(Help, PagesOpenBelowTheHomePageTheSettingsGive)
{
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "tvwin-help-test";
    // A run that was cut short may have left a stored HomePage here, and the first two pages below
    // expect the built-in address.
    std::filesystem::remove_all(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<std::string> opened;
    // The opener stands in for the browser and holds a reference to the local list, so it must be
    // reset before this test returns.
    Tarvex::Help::SetBrowserOpener(
        [&](const std::string& address)
        {
            opened.push_back(address);
            return true;
        });

    EXPECT_TRUE(Tarvex::Help::DoTarvexHome());
    EXPECT_TRUE(Tarvex::Help::DoDocumentation("groundel"));
    // The stored address has no slash at its end; the page path is still joined to it with exactly
    // one.
    Helmid::Settings::writeProfileString("Settings", "HomePage", "https://mirror.example.org/tarvex");
    EXPECT_TRUE(Tarvex::TvWeb::ConnectToTarvexHomePage("changelog/groundel/groundelChangeLog.htm"));
    // Only a web address moves the home page.
    Helmid::Settings::writeProfileString("Settings", "HomePage", "/usr/bin/xterm");
    // With a program path stored, the address comes from the built-in home page again, not from
    // the mirror set before.
    EXPECT_TRUE(Tarvex::Help::DoContactSupport());
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://www.tarvex.com/", "https://www.tarvex.com/groundel/documentation/",
                          "https://mirror.example.org/tarvex/changelog/groundel/groundelChangeLog.htm",
                          "https://www.tarvex.com/support/contact/"}));

    Tarvex::Help::SetBrowserOpener({});
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
}

} // namespace
