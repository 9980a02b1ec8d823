/*
 * Checks what the program decides around its start: the command line, the display test, full model
 * paths, backup places, number conversion, the system's name and the D-Bus service file. Most
 * tests run a table of inputs and name the failing row in the message. Tests that depend on a user
 * folder set its XDG variable to a scratch folder first and unset it afterwards.
 */
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/program/CommandLine.h"
#include "groundel/core/program/DBusActivation.h"
#include "groundel/core/program/Globals.h"
#include "groundel/core/program/OsRelease.h"
#include "groundel/testsupport/GroundelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

using namespace Groundel;

TEST(CommandLine, SwitchesTakeOneOrTwoDashesInAnyCase)
{
    // The rows pair both dash forms with mixed case. The last one has a register switch and a file
    // together: the command stays AppRegister, but the file name is still recorded.
    struct Case
    {
        std::vector<std::string> args;
        CCommandLineInfo::EShellCommand command;
        bool automation;
        std::string file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, false, ""},
        {{"m.gnd"}, CCommandLineInfo::FileOpen, false, "m.gnd"},
        {{"-Register"}, CCommandLineInfo::AppRegister, false, ""},
        {{"--REGSERVER"}, CCommandLineInfo::AppRegister, false, ""},
        {{"-unregister"}, CCommandLineInfo::AppUnregister, false, ""},
        {{"--UnRegServer"}, CCommandLineInfo::AppUnregister, false, ""},
        {{"-Automation"}, CCommandLineInfo::FileNew, true, ""},
        {{"--embedding"}, CCommandLineInfo::FileNew, true, ""},
        {{"/register"}, CCommandLineInfo::FileOpen, false, "/register"}, // a path, not a switch
        {{"--", "-odd.gnd"}, CCommandLineInfo::FileOpen, false, "-odd.gnd"},
        {{"-register", "m.gnd"}, CCommandLineInfo::AppRegister, false, "m.gnd"},
    };
    for (const Case& c : cases)
    {
        const CCommandLineInfo info = ParseCommandLine(c.args);
        const std::string where = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(info.shellCommand, c.command) << where;
        EXPECT_EQ(info.automation, c.automation) << where;
        // No row uses -nologo, so automation alone decides about the splash here.
        EXPECT_EQ(info.showSplash, !c.automation) << where;
        EXPECT_EQ(info.fileName, c.file) << where;
    }
    // An unknown switch is kept as typed, with its dash, and is not mistaken for a file.
    EXPECT_EQ(ParseCommandLine({"-bogus"}).unknown, std::vector<std::string>{"-bogus"});
}

TEST(CommandLine, OnlyACopyStartedForItsFileEndsWhenTheFileFails)
{
    // What the first copy passes, read back: the file is the file, and the copy ends with it.
    std::vector<std::string> passed = SecondInstanceArguments("-odd.gnd");
    // ParseCommandLine expects no program name, so the first element goes and "--forfile", "--",
    // "-odd.gnd" remain.
    passed.erase(passed.begin());
    const CCommandLineInfo second = ParseCommandLine(passed);
    EXPECT_EQ(second.fileName, "-odd.gnd");
    EXPECT_TRUE(second.unknown.empty());
    EXPECT_TRUE(EndsWhenItsFileFails(second));

    // A row ends with its file only if the command is FileOpen, automation is off, and either
    // forfile or nologo was given. With "-register" the command never becomes FileOpen, so even
    // forfile does not count there.
    const struct
    {
        std::vector<std::string> args;
        bool ends;
    } cases[] = {
        {{"m.gnd"}, false}, // started by the user: the Welcome screen follows a failed file
        {{"--ForFile", "m.gnd"}, true},
        {{"--forfile"}, false},                      // no file: a copy for a new document
        {{"--forfile", "-automation", "m.gnd"}, false}, // a client's copy ends by its client
        {{"--", "--forfile"}, false},                // a file of that name
        {{"--forfile", "-register", "m.gnd"}, false},
        {{"-nologo", "m.gnd"}, true}, // no Welcome screen to fall back on
        {{"-NoLogo"}, false},         // nothing to open: the empty window is what was asked for
        {{"-nologo", "-embedding", "m.gnd"}, false},
    };
    for (const auto& c : cases)
    {
        std::string where;
        for (const std::string& arg : c.args)
        {
            where += arg + " ";
        }
        EXPECT_EQ(EndsWhenItsFileFails(ParseCommandLine(c.args)), c.ends) << where;
    }
}

TEST(CommandLine, TheX11BackendWithoutDisplayIsToldBeforeTheToolkitStarts)
{
    // A null pointer stands for a variable that is not set; an empty DISPLAY counts the same. Only
    // the first backend in the list matters: "X11,wayland" needs a display, "wayland,x11" does
    // not.
    const struct
    {
        const char* backend;
        const char* display;
        bool missing;
    } cases[] = {
        {"x11", nullptr, true},  {"x11", "", true},       {nullptr, nullptr, true}, {"X11,wayland", nullptr, true},
        {"*", nullptr, true},    {"x11", ":121", false},  {"x11", "host:0.0", false},
        {"wayland", nullptr, false}, // the toolkit judges other backends itself
        {"wayland,x11", nullptr, false},
    };
    for (const auto& c : cases)
    {
        const std::string why = MissingDisplay(c.backend, c.display);
        EXPECT_EQ(!why.empty(), c.missing) << (c.backend ? c.backend : "(unset)") << " " << (c.display ? c.display : "(unset)");
    }
    // Finding the text at position 0 checks the beginning only and leaves the advice after it free
    // to change.
    EXPECT_EQ(NoDisplayMessage(MissingDisplay("x11", nullptr)).rfind("groundel needs an X display: DISPLAY is not set", 0),
              0u);
}

TEST(CommandLine, OnlyLowerCaseGntIsATestList)
{
    EXPECT_TRUE(IsTestList("/tests/all.gnt"));
    EXPECT_FALSE(IsTestList("/tests/ALL.GNT"));
    // Only the last extension counts, which is ".gnd" here; a bare "gnt" has no dot and so no
    // extension at all.
    EXPECT_FALSE(IsTestList("/tests/all.gnt.gnd"));
    EXPECT_FALSE(IsTestList("gnt"));
}

TEST(CommandLine, AModelIsKeptByItsFullPath)
{
    const std::filesystem::path here = std::filesystem::current_path();
    // The "models" folder need not exist, because the dots are folded in the text without looking
    // at the disk.
    EXPECT_EQ(FullModelPath("models/../site.gnd"), (here / "site.gnd").string());
    EXPECT_EQ(FullModelPath("/data/./a/site.gnd"), "/data/a/site.gnd");
    EXPECT_EQ(FullModelPath(""), "");
}

TEST(BackupPaths, StemTagAndExtension)
{
    const std::filesystem::path folder = "/b";
    // Only the last extension is split off, so "a.tar.json" keeps "a.tar" as its stem. A name with
    // no extension, or with just a dot at the end, gets ".gnd".
    struct Case
    {
        const char* source;
        const char* manual;
        const char* automatic;
    } cases[] = {
        {"/Models/Site A.gnd", "/b/Site A_M.gnd", "/b/Site A_bak.gnd"},
        {"/m/a.tar.json", "/b/a.tar_M.json", "/b/a.tar_bak.json"},
        {"/m/noext", "/b/noext_M.gnd", "/b/noext_bak.gnd"},
        {"/m/dot.", "/b/dot_M.gnd", "/b/dot_bak.gnd"},
        {"Untitled1", "/b/Untitled1_M.gnd", "/b/Untitled1_bak.gnd"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ManualBackupPath(folder, c.source), std::filesystem::path(c.manual)) << c.source;
        EXPECT_EQ(AutoBackupPath(folder, c.source), std::filesystem::path(c.automatic)) << c.source;
    }
}

TEST(BackupPaths, SameNameInTwoFoldersGetsTwoSubfolders)
{
    const std::filesystem::path root = "/b";
    const auto a = BackupSubfolder(root, "/x/site.gnd", false);
    const auto b = BackupSubfolder(root, "/y/site.gnd", false);
    // Both files are called site.gnd, so the subfolder must depend on the whole path; otherwise
    // their backups would overwrite each other.
    EXPECT_NE(a, b);
    // Another spelling of the same path must lead back to the same subfolder.
    EXPECT_EQ(a, BackupSubfolder(root, "/x/./site.gnd", false));
    EXPECT_EQ(a.parent_path(), root);
    // The names differ by the leading slash and the flag; the two must not end up sharing a
    // subfolder.
    EXPECT_NE(BackupSubfolder(root, "Untitled1", true), BackupSubfolder(root, "/Untitled1", false));
}

TEST(BackupPaths, FolderIsPrivateUnderXdgState)
{
    GroundelTest::CScratch scratch("backupfolder");
    ::setenv("XDG_STATE_HOME", scratch.Root().c_str(), 1);
    // The call creates the folder as well as naming it, which the lstat below relies on. The
    // variable is needed only during this call.
    const std::filesystem::path folder = BackupFolder();
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(folder, scratch.Root() / "groundel" / "backups");
    struct stat info{};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    // The mask cuts off the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Globals, NumberHelpers)
{
    EXPECT_EQ(FormatDoubleForDisplay(0.1), "0.1");
    // Fourteen significant digits cannot write 1e20 in full, so the exponent form appears.
    EXPECT_EQ(FormatDoubleForDisplay(1e20), "1e+20");
    EXPECT_EQ(FormatDoubleForDisplay(-2.5), "-2.5");
    struct Case
    {
        const char* text;
        bool whole;
        double value;
    } cases[] = {{"", false, 0.0},   {"1.5e", false, 1.5}, {"2 ", false, 2.0},
                 {"3.25", true, 3.25}, {"  7", true, 7.0},  {"abc", false, 0.0},
                 {"+2.5", true, 2.5},  {"-4", true, -4.0},  {"+-5", false, 0.0}, {"++5", false, 0.0},
                 {"1e-400", true, 0.0}, {"0x10", true, 16.0}, {"1e999", true, HUGE_VAL}, {"3,5", false, 3.0}};
    for (const Case& c : cases)
    {
        // The start value matches no expected result, which shows that a number is stored even
        // when the text is refused: "1.5e" gives false and still 1.5, "abc" gives false and 0.
        double value = -99.0;
        EXPECT_EQ(ParseWholeDouble(c.text, &value), c.whole) << '"' << c.text << '"';
        // The comparison also holds for infinity, which "1e999" overflows to; "3,5" stops at the
        // comma with 3.
        EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(Globals::kModuleDescriptions.size(), 37u);
    EXPECT_EQ(Globals::kModuleDescriptions.front(), "Acceptance Criteria");
    EXPECT_EQ(Globals::kImageExtensions[2], ".wmf");
}

TEST(OsRelease, IdAndVersionIdJoined)
{
    // PRETTY_NAME contributes nothing; only lines that begin with the exact key are read.
    EXPECT_EQ(OsEventName("PRETTY_NAME=\"Debian GNU/Linux 12\"\nID=debian\nVERSION_ID=\"12\"\n"), "debian_12");
    EXPECT_EQ(OsEventName("ID=arch\n"), "arch");
    EXPECT_EQ(OsEventName("NAME=x\n"), "Not_determined");
    // The quote and the tab are dropped from the first line, giving "evilline". The line holding
    // break has no key and is passed over, and "1;rm" loses its semicolon to become "1rm".
    EXPECT_EQ(OsEventName("ID=\"evil\tline\nbreak\"\nVERSION_ID=1;rm\n"), "evilline_1rm");
}

TEST(DBusActivation, RegisterWritesAndUnregisterRemovesTheServiceFile)
{
    GroundelTest::CScratch scratch("dbus");
    ::setenv("XDG_DATA_HOME", scratch.Root().c_str(), 1);
    const std::filesystem::path file = scratch.Root() / "dbus-1" / "services" / "com.tarvex.Groundel.service";
    EXPECT_EQ(ServiceFilePath(), file);
    // The blank in the path tests the quoting: the Exec line must keep it as one argument.
    ASSERT_TRUE(RegisterServer("/opt/My Apps/groundel"));
    EXPECT_EQ(GroundelTest::ReadBytes(file),
              "[D-BUS Service]\nName=com.tarvex.Groundel\nExec=\"/opt/My Apps/groundel\" --automation\n");
    EXPECT_TRUE(UnregisterServer());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(UnregisterServer()); // nothing to remove is no failure
    // A data home that cannot hold the folder: registering fails.
    GroundelTest::WriteBytes(scratch.Root() / "plainfile", "x");
    ::setenv("XDG_DATA_HOME", (scratch.Root() / "plainfile").c_str(), 1);
    // The data home is now a plain file, so the folders below it cannot be created and
    // RegisterServer stops before writing.
    EXPECT_FALSE(RegisterServer("/usr/bin/groundel"));
    ::unsetenv("XDG_DATA_HOME");
}
