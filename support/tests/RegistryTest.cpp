/*
 * Checks the registry-style keys and the profile settings against real files below the fixture's
 * temporary folder. The tests write through an open key or the profile functions and read back
 * through the same interface, in some cases after closing and reopening the key. Keys of one
 * company and product share a single settings.ini, with the rest of the key path as the group
 * inside it. SetUp must have redirected the XDG folders before a key is opened, and path() builds
 * the expected file names from the same root.
 */
#include "SupportFixture.h"

#include "support/file/FileUtil.h"
#include "support/registry/Registry.h"
#include "support/registry/Settings.h"

#include <sys/stat.h>

namespace
{
using namespace Helmid::Registry;
using Registry = SupportTest;

TEST_F(Registry, KeyPathsMapToFilesAndGroups)
{
    std::string file, group;
    // The leading Software is dropped, the next two names become folders, and the names after them
    // are joined with / to form the group.
    ASSERT_TRUE(mapKeyPath(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Remote Configurable\\Stamps",
                           file, group));
    EXPECT_EQ(file, path("config/Tarvex/Groundel/settings.ini"));
    EXPECT_EQ(group, "Remote Configurable/Stamps");
    // LocalMachine maps below the folder that SetUp puts in XDG_CONFIG_DIRS, CurrentUser below
    // XDG_CONFIG_HOME. A path that ends at the product is accepted and gives an empty group.
    ASSERT_TRUE(mapKeyPath(ERoot::LocalMachine, "Software\\Tarvex\\Groundel", file, group));
    EXPECT_EQ(file, path("machine/Tarvex/Groundel/settings.ini"));
    EXPECT_EQ(group, "");
    // A company without a product does not name a file, so the mapping is refused.
    EXPECT_FALSE(mapKeyPath(ERoot::CurrentUser, "Software\\Tarvex", file, group));
    // A / inside a name becomes %2F and the name .. becomes %2E., so a key name can neither add a
    // folder level nor climb to the parent folder.
    ASSERT_TRUE(mapKeyPath(ERoot::CurrentUser, "Software\\Tar/vex\\..\\a/b", file, group));
    EXPECT_EQ(file, path("config/Tar%2Fvex/%2E./settings.ini"));
    EXPECT_EQ(group, "a%2Fb");
}

TEST_F(Registry, ValuesKeepTheirTypes)
{
    CKey key;
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Types", key, true));
    ASSERT_TRUE(writeDWORD(key, "Number", 42));
    ASSERT_TRUE(writeString(key, "Text", "1"));
    // This text looks like a number written out with its type. It must come back as text, so the
    // stored form has to tell the two apart.
    ASSERT_TRUE(writeString(key, "Tricky", "dword:00000001"));
    ASSERT_TRUE(writeString(key, "Path", "$HOME/x", EValueType::ExpandString));
    // The backslash and the line break inside the entries would split or garble the list if they
    // were stored unescaped.
    ASSERT_TRUE(writeMultiString(key, "List", {"a", "b\\c", "d\ne"}));
    ASSERT_TRUE(writeBinary(key, "Bytes", {0x00, 0xFF, 0x10}));
    closeKey(key);

    // Reopened without the create flag, so this succeeds only if the writes above really made the
    // key.
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Types", key, false));
    std::uint32_t number = 0;
    EXPECT_TRUE(readDWORD(key, "Number", number));
    EXPECT_EQ(number, 42u);
    EXPECT_FALSE(readDWORD(key, "Text", number)); // a text "1" is not a number
    EXPECT_FALSE(readDWORD(key, "Tricky", number));
    std::string text;
    EXPECT_TRUE(readString(key, "Tricky", text));
    EXPECT_EQ(text, "dword:00000001");
    EXPECT_TRUE(readString(key, "Path", text));
    EXPECT_EQ(text, "$HOME/x"); // never expanded
    EXPECT_EQ(getValueType(key, "Path"), EValueType::ExpandString);
    EXPECT_FALSE(readString(key, "Number", text));
    std::vector<std::string> list;
    EXPECT_TRUE(readMultiString(key, "List", list));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b\\c", "d\ne"}));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(readBinary(key, "Bytes", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(getValueType(key, "Missing"), EValueType::None);
    // Starts as true so that the false further down proves that readBool stored a result: a number
    // other than 1 reads successfully as off, while a text is not read at all.
    bool flag = true;
    EXPECT_FALSE(readBool(key, "Text", flag));
    EXPECT_TRUE(readBool(key, "Number", flag));
    EXPECT_FALSE(flag); // 42 is not 1

    // The key is still open at this point. A failed open must leave it closed, which is why the
    // write after it is refused.
    EXPECT_FALSE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Nowhere", key, false));
    EXPECT_FALSE(writeDWORD(key, "x", 1)); // not open
}

TEST_F(Registry, NamesWithSlashesStayFlat)
{
    CKey key;
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Units/Profile", key, true));
    ASSERT_TRUE(writeString(key, "m/s", "speed"));
    // The percent sign introduces escapes such as %2F, so a name containing one must survive the
    // round trip too.
    ASSERT_TRUE(writeString(key, "100%", "all"));
    closeKey(key);
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Units/Profile", key, false));
    std::string text;
    EXPECT_TRUE(readString(key, "m/s", text));
    EXPECT_EQ(text, "speed");
    EXPECT_TRUE(readString(key, "100%", text));
    EXPECT_EQ(text, "all");
    auto names = listValueNames(key);
    // Sorted first so that the check does not depend on the order in which the names are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"100%", "m/s"}));
    CKey parent;
    // Units/Profile is one name, not Profile below Units, so no key called Units may have come
    // into being.
    EXPECT_FALSE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\Units", parent, false));
}

TEST_F(Registry, KeysOpenSideBySideLoseNoWrites)
{
    CKey first, second;
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\A", first, true));
    ASSERT_TRUE(openKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\B", second, true));
    // Both keys live in the same file. If each kept its own copy and wrote it back whole, the
    // write of z would wipe out y.
    ASSERT_TRUE(writeDWORD(first, "x", 1));
    ASSERT_TRUE(writeDWORD(second, "y", 2));
    ASSERT_TRUE(writeDWORD(first, "z", 3));
    std::uint32_t value = 0;
    EXPECT_TRUE(readDWORD(second, "y", value));
    EXPECT_TRUE(readDWORD(first, "x", value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(deleteValue(first, "x"));
    EXPECT_FALSE(readDWORD(first, "x", value));
    EXPECT_TRUE(deleteKey(ERoot::CurrentUser, "Software\\Tarvex\\Groundel\\B"));
    // The second key was open while its group was deleted. It must see the deletion, and the value
    // z of the first key must remain.
    EXPECT_FALSE(readDWORD(second, "y", value));
    EXPECT_TRUE(readDWORD(first, "z", value));
}

TEST_F(Registry, ProfileLivesInThePrivateUserFolder)
{
    using namespace Helmid::Settings;
    EXPECT_EQ(getProfileFile(), path("config/Tarvex/Groundel/settings.ini"));
    EXPECT_EQ(getProfileInt("Preferences", "Undo", 7), 7);
    EXPECT_EQ(getProfileString("Preferences", "Name", "none"), "none");

    // A negative number must keep its sign: as an unsigned 32-bit value, -3 would read as
    // 4294967293.
    ASSERT_TRUE(writeProfileInt("Preferences", "Undo", -3));
    ASSERT_TRUE(writeProfileString("Recent File List", "File1", "/home/u/model a.gnd"));
    ASSERT_TRUE(writeProfileBinary("TarvexPlot", "LineColours", {1, 2, 3}));
    EXPECT_EQ(getProfileInt("Preferences", "Undo", 7), -3);
    EXPECT_EQ(getProfileString("Recent File List", "File1"), "/home/u/model a.gnd");
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(getProfileBinary("TarvexPlot", "LineColours", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3}));

    // A hand-edited plain number is read as well; other text falls back to the default.
    ASSERT_TRUE(writeProfileString("Preferences", "Steps", "250"));
    // Digits followed by other text are refused as a whole. The result is the default 9, not 25.
    ASSERT_TRUE(writeProfileString("Preferences", "Bad", "25x"));
    EXPECT_EQ(getProfileInt("Preferences", "Steps", 0), 250);
    EXPECT_EQ(getProfileInt("Preferences", "Bad", 9), 9);

    EXPECT_TRUE(deleteProfileEntry("Preferences", "Undo"));
    EXPECT_EQ(getProfileInt("Preferences", "Undo", 7), 7);
    EXPECT_TRUE(deleteProfileSection("Recent File List"));
    EXPECT_EQ(getProfileString("Recent File List", "File1", "gone"), "gone");

    struct stat st
    {
    };
    ASSERT_EQ(::stat(getProfileFile().c_str(), &st), 0);
    // No permission bit may be set for the group or for others.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    ASSERT_EQ(::stat(path("config/Tarvex/Groundel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
