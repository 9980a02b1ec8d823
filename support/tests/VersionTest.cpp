/*
 * Covers the version block from reading it out of a file to what the library does with it at
 * startup: prerelease diagnostics, registry switches, assertions and the product name taken from
 * an application file. Modules are small text files from writeModule, passed to initialise in
 * place of a binary. Since the library state belongs to the process, a test that starts the
 * library twice either stops it in between or checks the assertions that this raises. The fixture
 * stops whatever is still running at the end.
 */
#include "SupportFixture.h"

#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/install/Identification.h"
#include "support/registry/Registry.h"
#include "support/version/GeneratedVersion.h"

namespace
{
using namespace Helmid;
using Version = SupportTest;

TEST_F(Version, ProgramsCarryTheirVersionBlock)
{
    // Reads the test program's own file, so this takes the ELF section route, while the modules
    // made by writeModule take the plain text route.
    CVersionBlockDynamic self(Util::getExecutablePath());
    ASSERT_TRUE(self.isValid());
    EXPECT_EQ(CVersionBase::formatVersion(self.getFileVersion()), HELMID_VERSION_TEXT);
    EXPECT_EQ(self.getStringValue("ProductName"), HELMID_PRODUCT_NAME);
    EXPECT_EQ(self.getStringValue("Missing"), "");

    CVersionBlockDynamic text(writeModule("bin", "Tool"));
    ASSERT_TRUE(text.isValid());
    EXPECT_EQ(text.getFileVersion(), (VersionNumbers{1, 2, 3, 4}));
    EXPECT_EQ(text.getProductVersion(), (VersionNumbers{7, 4, 11, 305}));

    std::ofstream(path("plain.txt")) << "ProductName=Fake\n";
    // Three ways to have no block: a text without the [VersionInfo] header, no file at all, and a
    // program without the section. In each case the getters give empty results.
    for (const std::string& file : {path("plain.txt"), path("missing"), std::string("/bin/true")})
    {
        SCOPED_TRACE(file);
        CVersionBlockDynamic none(file);
        EXPECT_FALSE(none.isValid());
        EXPECT_TRUE(none.getFileVersion().empty());
        EXPECT_EQ(none.getStringValue("ProductName"), "");
    }
}

TEST_F(Version, MalformedVersionNumbersAreNotNumbers)
{
    // In turn: too few numbers, too many, one above 65535, a letter, and a sign. The header is
    // valid, so the text still parses and only the version stays empty.
    for (const char* version : {"1.2.3", "1.2.3.4.5", "1.2.3.70000", "1.2.3.x", "-1.2.3.4"})
    {
        SCOPED_TRACE(version);
        auto buffer =
            CVersionBase::parseVersionText(std::string("[VersionInfo]\nFileVersion=") + version + "\n");
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(CVersionBase::getFileVersion(buffer.get()).empty());
    }
}

TEST_F(Version, StartupSwitchIsOnOnlyForTheNumberOne)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "SwitchTest"), false, false);
    EXPECT_FALSE(Prerelease::isAssertStartup()); // no key at all

    Registry::CKey key;
    // Company and product must equal those in the module's version block, because the switch is
    // looked up under these two names.
    ASSERT_TRUE(Registry::openKey(Registry::ERoot::CurrentUser, "Software\\Tarvex\\Groundel", key, true));
    struct Case
    {
        const char* what;
        bool asNumber;
        std::uint32_t number;
        bool on;
    };
    // The number 2 is read but counts as off. The text 1 is refused for its type, although it
    // shows the same digit as the case that is on.
    for (const Case& c : {Case{"number 1", true, 1, true}, Case{"number 2", true, 2, false},
                          Case{"number 0", true, 0, false}, Case{"text 1", false, 1, false}})
    {
        SCOPED_TRACE(c.what);
        if (c.asNumber)
            Registry::writeDWORD(key, "AssertStartup", c.number);
        else
            Registry::writeString(key, "AssertStartup", std::to_string(c.number));
        EXPECT_EQ(Prerelease::isAssertStartup(), c.on);
    }
}

TEST_F(Version, DiagnosticsStartForPrereleaseBuildsOrOnRequest)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Release"), false, false);
    EXPECT_FALSE(CVersionBlock::isPrerelease());
    EXPECT_FALSE(Prerelease::isLoggingToFile());
    CVersionBlock::uninitialise();

    // The flag 0x2 marks the prerelease build. It counts because writeModule also sets the mask to
    // 0x3f, which includes that bit.
    CVersionBlock::initialise("Groundel", writeModule("bin", "Prerelease", "0x2"), false, false);
    EXPECT_TRUE(CVersionBlock::isPrerelease());
    EXPECT_TRUE(Prerelease::isLoggingToFile());
    EXPECT_TRUE(Prerelease::assertionsEnabled());
    CVersionBlock::uninitialise();
    EXPECT_FALSE(Prerelease::isLoggingToFile());
    EXPECT_TRUE(Prerelease::assertionsEnabled()); // kept after the stop
}

TEST_F(Version, DebugStartupSwitchStartsDiagnostics)
{
    Registry::CKey key;
    ASSERT_TRUE(Registry::openKey(Registry::ERoot::CurrentUser, "Software\\Tarvex\\Groundel", key, true));
    // Must be written before initialise, which looks at the switch once during startup.
    Registry::writeDWORD(key, "DebugStartup", 1);
    CVersionBlock::initialise("Groundel", writeModule("bin", "Debug"), false, false);
    EXPECT_TRUE(Prerelease::isLoggingToFile());
}

TEST_F(Version, SecondInitialiseIsReportedAndTakesOver)
{
    // Assertions have to be on before the first start, or the second one would raise no boxes to
    // count.
    Prerelease::enableAssertions();
    CVersionBlock::initialise("First", writeModule("bin", "One"), false, false);
    EXPECT_TRUE(boxes().empty());
    CVersionBlock::initialise("Second", writeModule("bin", "Two"), false, false);
    // The library was started already, and so was its version block.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_NE(boxes()[0].first.find("Assertion : <!G_bLibraryInitialised>"), std::string::npos);
    EXPECT_NE(boxes()[1].first.find("Assertion : <!m_bInitialised>"), std::string::npos);
    // A failed assertion only reports. The second call still carries on and replaces name and
    // module.
    EXPECT_EQ(CVersionBlock::getApplicationName(), "Second");
    EXPECT_EQ(CVersionBlock::getModuleHandle(), path("bin/Two"));

    CVersionBlock::uninitialise();
    EXPECT_EQ(CVersionBlock::getApplicationName(), "");
    EXPECT_FALSE(CVersionBlock::isLoaded());
    // The product name comes from the loaded version block, so it is empty again once that is
    // freed.
    EXPECT_EQ(Util::getProductName(), "");
}

TEST_F(Version, InstallationIsIdentifiedByTheNearestApplicationFile)
{
    const std::string module = writeModule("install/bin", "Groundel");
    // Placed one folder above the module, to show that the search goes upwards when the module's
    // own folder has no such file.
    writeModule("install", "application.avf", "0x0", "Parent");
    Installation::CIdentification parentOnly(module);
    ASSERT_TRUE(parentOnly.isValid());
    EXPECT_EQ(parentOnly.getProductName(), "Parent");

    std::ofstream(path("install/bin/application.avf"))
        << "[VersionInfo]\nProductName=Postwick\nProductVersion=7.4.11.305\nFileVersion=7.4.11.305\n"
           "SpecialBuild=Beta\nPrivateBuild=nightly\n";
    // The same module is identified afresh. The file beside it now wins over the one in the parent
    // folder.
    Installation::CIdentification beside(module);
    ASSERT_TRUE(beside.isValid());
    EXPECT_EQ(beside.getProductName(), "Postwick");
    EXPECT_TRUE(beside.isPostwick());
    // The label keeps just the first two numbers of 7.4.11.305.
    EXPECT_EQ(beside.getVersionLabel(), "7.4");
    EXPECT_EQ(beside.getReleaseState(), Installation::RELEASE_STATE_BETA);
    EXPECT_EQ(beside.getPrivateBuild(), "nightly");

    Installation::CIdentification none(writeModule("elsewhere/bin", "Groundel"));
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getReleaseState(), Installation::RELEASE_STATE_UNKNOWN);

    using Installation::CIdentification;
    EXPECT_EQ(CIdentification::releaseStateFrom("Release"), Installation::RELEASE_STATE_RELEASE);
    // The release state is matched by exact spelling, so a lower-case r already makes it unknown.
    EXPECT_EQ(CIdentification::releaseStateFrom("release"), Installation::RELEASE_STATE_UNKNOWN);
    EXPECT_EQ(CIdentification::releaseStateFrom("Release Candidate"),
              Installation::RELEASE_STATE_RELEASE_CANDIDATE);
}

TEST_F(Version, ApplicationNameFallsBackToTheInitialisedName)
{
    CVersionBlock::initialise("Groundel", writeModule("plain/bin", "Groundel"), false, false);
    // No application file lies near this module, so the name given to initialise has to serve.
    EXPECT_EQ(Installation::getIdentifiedProductName(), "");
    EXPECT_EQ(Util::getApplicationName(), "Groundel");
    // Stopping drops the stored identification, which lets the next start find the application
    // file of another module.
    CVersionBlock::uninitialise();

    const std::string module = writeModule("suite/bin", "Groundel");
    // Here the application file sits beside the module, and its product name takes precedence over
    // the name passed to initialise.
    writeModule("suite/bin", "application.avf", "0x0", "Suite");
    CVersionBlock::initialise("Groundel", module, false, false);
    EXPECT_EQ(Util::getApplicationName(), "Suite");
}

} // namespace
