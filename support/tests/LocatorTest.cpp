/*
 * Checks how folders are found from the module's place, the environment and the registry. The
 * tests create real folders, since several lookups accept a candidate only if it exists or can be
 * written to. Values meant for the whole machine are written under the LocalMachine root and read
 * back through the locator, which keeps a copy for the user. A stamp stored beside such a value
 * decides when that copy is renewed, so the tests change value and stamp together.
 */
#include "SupportFixture.h"

#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"
#include "support/registry/Registry.h"

namespace
{
using namespace Helmid;
using namespace Helmid::Locator;
using Locations = SupportTest;

// A failed ASSERT returns from this helper alone; the calling test goes on with its next
// statement.
void writeMachineString(const std::string& key, const std::string& name, const std::string& value)
{
    Registry::CKey handle;
    ASSERT_TRUE(Registry::openKey(Registry::ERoot::LocalMachine, key, handle, true));
    ASSERT_TRUE(Registry::writeString(handle, name, value));
}

TEST_F(Locations, FoldersFollowTheModuleAndTheXdgFolders)
{
    CVersionBlock::initialise("Groundel", writeModule("opt/bin", "Groundel"), false, false);
    EXPECT_EQ(getLocation(LOCATION_FILE_MODULE), path("opt/bin/Groundel"));
    EXPECT_EQ(getLocation(LOCATION_DIR_PROGRAM), path("opt/bin/"));
    // For an ordinary folder the base is the program's own folder; the test of the Components
    // folder shows the exception.
    EXPECT_EQ(getLocation(LOCATION_DIR_BASE), path("opt/bin/"));
    EXPECT_EQ(getLocation(LOCATION_DIR_USERTARVEXDATA), path("config/Tarvex/"));
    EXPECT_EQ(getLocation(LOCATION_DIR_USERLOCALTARVEXDATA), path("data/Tarvex/"));
    EXPECT_EQ(getLocation(LOCATION_FILE_FINALLOG), path("state/Tarvex/Diagnostics/Groundel.log"));
    EXPECT_EQ(getLocation(LOCATION_FILE_STANDARDSETTINGS), path("opt/bin/support/StandardSettings.txt"));
    EXPECT_EQ(getUserCacheFolder(), path("cache/Tarvex/"));
}

TEST_F(Locations, SeparatorCodesAndUnknownCodesGiveNothingAndAreReported)
{
    // Switched on first so that the bad codes below are reported as boxes, which the test then
    // counts.
    Prerelease::enableAssertions();
    for (const int code : {0, 21, 99})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(getLocation(code), "");
    }
    EXPECT_EQ(boxes().size(), 3u); // one report per code
}

TEST_F(Locations, ComponentsFolderHasItsBaseOneLevelUp)
{
    const std::string module = writeModule("suite/Components", "Groundel");
    CVersionBlock::initialise("Groundel", module, false, false);
    EXPECT_EQ(getLocation(LOCATION_DIR_BASE), path("suite/"));

    Support::File::CRedirections redirections;
    // Without a redirection, the name is taken relative to the base folder.
    EXPECT_EQ(redirections.locate("HelpDocs/"), path("suite/HelpDocs/"));

    // A redirection counts only when it names an existing folder.
    std::filesystem::create_directories(path("shared/help"));
    const std::string key = redirections.getRedirectionsKey();
    EXPECT_EQ(key, "Software\\Tarvex\\Groundel\\Directory Redirections");
    // This folder does not exist, so "support" must fall back to the base folder below.
    writeMachineString(key, "support", path("missing"));
    writeMachineString(key, "HelpDocs", path("shared/help"));
    // A new object, as the first one has already looked up "HelpDocs" and may hold on to its
    // answer.
    Support::File::CRedirections fresh;
    EXPECT_EQ(fresh.locate("HelpDocs/"), path("shared/help/"));
    EXPECT_EQ(fresh.locate("helpdocs"), path("shared/help/")); // one cache entry, any case
    EXPECT_EQ(fresh.locate("support/"), path("suite/support/"));
}

TEST_F(Locations, TemporaryFolderIsTheFirstWritableCandidate)
{
    std::filesystem::create_directories(path("tmp-a"));
    std::filesystem::create_directories(path("tmp-b"));
    struct Case
    {
        const char *tmpdir, *temp, *tmp, *expected;
    };
    // The order is TMPDIR, TEMP, TMP. In the second row TEMP names a missing folder, so the search
    // moves on to TMP; in the last row TMPDIR wins although TEMP is usable too.
    for (const Case& c :
         {Case{nullptr, nullptr, "tmp-b", "tmp-b/"}, Case{nullptr, "missing", "tmp-b", "tmp-b/"},
          Case{nullptr, "tmp-a", "tmp-b", "tmp-a/"}, Case{"tmp-b", "tmp-a", nullptr, "tmp-b/"}})
    {
        // A null entry removes the variable, so that no value from the row before can decide this
        // one.
        for (const auto& [name, value] : {std::pair{"TMPDIR", c.tmpdir}, {"TEMP", c.temp}, {"TMP", c.tmp}})
        {
            if (value)
                setenv(name, path(value).c_str(), 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(findTempFolder(), path(c.expected));
    }
    for (const char* name : {"TMPDIR", "TEMP", "TMP"})
        unsetenv(name);
    // With no variable set, the system's folders are tried, /tmp before /var/tmp.
    EXPECT_EQ(findTempFolder(), HelmidFile::directoryWritable("/tmp") ? "/tmp/" : "/var/tmp/");
}

TEST_F(Locations, RemoteConfigurableValueIsCopiedOnlyWhenItsStampChanges)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Groundel"), false, false);
    const std::string key = getRemoteConfigurableKey();
    EXPECT_EQ(key, "Software\\Tarvex\\Groundel\\Remote Configurable");
    std::string value;
    // With no value stored, the read reports failure.
    EXPECT_FALSE(readRemoteConfigurable("Domain Settings", value));

    writeMachineString(key, "Domain Settings", "/srv/one");
    // The stamp lies in the subkey "Stamps" under the same name as the value it belongs to.
    writeMachineString(key + "\\Stamps", "Domain Settings", "v1");
    ASSERT_TRUE(readRemoteConfigurable("Domain Settings", value));
    EXPECT_EQ(value, "/srv/one");

    // The user's own edit survives while the machine's stamp stays.
    Registry::CKey user;
    // The same key path under the CurrentUser root holds the user's copy, which is what the read
    // returns.
    ASSERT_TRUE(Registry::openKey(Registry::ERoot::CurrentUser, key, user, true));
    Registry::writeString(user, "Domain Settings", "/home/mine");
    ASSERT_TRUE(readRemoteConfigurable("Domain Settings", value));
    EXPECT_EQ(value, "/home/mine");

    writeMachineString(key, "Domain Settings", "/srv/two");
    // From "v1" to "v2": the changed stamp makes the machine's value replace the user's edit.
    writeMachineString(key + "\\Stamps", "Domain Settings", "v2");
    ASSERT_TRUE(readRemoteConfigurable("Domain Settings", value));
    EXPECT_EQ(value, "/srv/two");
}

TEST_F(Locations, DomainSettingsFolderIsOnlyLocated)
{
    CVersionBlock::initialise("Groundel", writeModule("app/base/bin", "Groundel"), false, false);
    // Nothing exists: the last candidate comes back, and that is no error.
    EXPECT_EQ(findDomainSettings(), path("app/base/bin/../../DomainSettings"));
    // The same folder as above, but here the ".." steps are resolved: "app/base/bin/../.." becomes
    // "app".
    EXPECT_EQ(getLocation(LOCATION_FILE_DOMAINSETTINGS), path("app/DomainSettings/DomainSettings.txt"));

    std::filesystem::create_directories(path("app/base/DomainSettings"));
    // The candidate one level above the program comes before the one two levels above, and is
    // returned with its ".." still in place.
    EXPECT_EQ(findDomainSettings(), path("app/base/bin/../DomainSettings"));

    // A relative remote folder would depend on the current folder: it is passed over.
    const std::string key = getRemoteConfigurableKey();
    writeMachineString(key, "Domain Settings", "DomainSettings");
    writeMachineString(key + "\\Stamps", "Domain Settings", "1");
    EXPECT_EQ(findDomainSettings(), path("app/base/bin/../DomainSettings"));

    std::filesystem::create_directories(path("net/domain"));
    writeMachineString(key, "Domain Settings", path("net/domain"));
    // The stamp has to move on from "1", or the relative folder copied before would stay in force.
    // An existing absolute folder then wins over the one near the program.
    writeMachineString(key + "\\Stamps", "Domain Settings", "2");
    EXPECT_EQ(findDomainSettings(), path("net/domain"));
}

} // namespace
