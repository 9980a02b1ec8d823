/*
 * Covers starting a detached program and the application commands around it: second copies, the
 * open and welcome dialogs, recent files, the start dialog's flag and the folder picker. The
 * launch test starts a real shell and waits for the file it writes. Tests of stored settings point
 * XDG_CONFIG_HOME at a scratch folder before the first load or save and unset it at the end, since
 * the environment is shared by the whole process.
 */
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/program/Launch.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/testsupport/GroundelTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Groundel;

TEST(LaunchDetached, ArgumentsArriveWholeAndNoOpenFileIsInherited)
{
    GroundelTest::CScratch scratch("launch");
    const std::string out = (scratch / "out").string();
    // A descriptor this process holds without close-on-exec, as toolkits leave some.
    // (Numbered high, so that the child's own next descriptor cannot take its number.)
    const int opened = ::open("/dev/null", O_RDONLY);
    // F_DUPFD gives the lowest free number from 200 up and leaves close-on-exec unset, which is
    // the state under test.
    const int leaked = ::fcntl(opened, F_DUPFD, 200);
    ::close(opened);
    ASSERT_GE(leaked, 200);
    // Blanks, a semicolon, $( ) and quotes would be split or expanded if the launch passed its
    // arguments through a shell.
    const std::string odd = "a file; with $(shell) \"quotes\" and blanks.gnd";
    // The word after the script becomes $0, so the odd name is $1 and the output path $2. The
    // script writes to a temporary name and renames it at the end; the output file therefore
    // exists only once it is complete.
    ASSERT_TRUE(LaunchDetached({"/bin/sh", "-c", "printf '%s\\n' \"$1\" > \"$2.tmp\"; ls /proc/self/fd >> \"$2.tmp\"; "
                                                 "mv \"$2.tmp\" \"$2\"",
                                "sh", odd, out}));
    // LaunchDetached returns when the shell has started, not when it is done, so the result is
    // awaited for up to 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string text = GroundelTest::ReadBytes(out);
    ::close(leaked);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, text.find('\n')), odd);
    // ls writes one number per line into a file; the line breaks on both sides keep 200 from
    // matching inside a longer number.
    EXPECT_EQ(text.find("\n" + std::to_string(leaked) + "\n"), std::string::npos) << text;
}

TEST(LaunchDetached, RefusesWhatItCannotStart)
{
    EXPECT_FALSE(LaunchDetached({}));
    // This one fails in the PATH lookup, before any fork. The path with slashes below skips the
    // lookup and fails at exec, so it tests the error number coming back through the pipe.
    EXPECT_FALSE(LaunchDetached({"no-such-program-anywhere"}));
    EXPECT_EQ(ResolveProgram("sh").front(), '/');
    EXPECT_FALSE(LaunchDetached({"/nonexistent/program"}));
}

TEST(SecondInstance, ThisProgramThenTheFileAfterTheEndOfSwitches)
{
    const auto arguments = SecondInstanceArguments("-odd.gnd");
    // The "--" has to stand before the file, or "-odd.gnd" would be read as an unknown switch by
    // the copy that receives it.
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0].front(), '/');
    EXPECT_EQ(arguments[1], "--forfile");
    EXPECT_EQ(arguments[2], "--");
    EXPECT_EQ(arguments[3], "-odd.gnd");
    // Without a file only the program itself is passed, with no --forfile, so the copy starts as
    // an ordinary one.
    EXPECT_EQ(SecondInstanceArguments({}).size(), 1u);
}

TEST(OpenDialog, StartsInTheLastFilesFolder)
{
    GroundelTest::CScratch scratch("opendialog");
    const auto request = OpenFileRequest((scratch / "site.gnd").string());
    EXPECT_EQ(request.folder, scratch.Root().string());
    // A path that is itself a folder is used as it is, not replaced by its parent.
    EXPECT_EQ(OpenFileRequest(scratch.Root().string()).folder, scratch.Root().string());
    EXPECT_EQ(OpenFileRequest({}).folder, "");
    EXPECT_EQ(request.filter, "Groundel Data Files (*.gnd)|*.gnd|Json Data Files (*.json)|*.json|"
                              "Quarnet Data Files (*.qnd)|*.qnd|All Files (*.*)|*.*");
    EXPECT_TRUE(request.mustExist);
}

TEST(WelcomeDialog, ListsTheFirstFourRecentFilesByNumber)
{
    // Numbers 2 and 4 are empty and are left out, and number 5 lies beyond the first four, so two
    // entries remain.
    const auto entries = WelcomeRecentFiles([](int number) -> std::string {
        switch (number)
        {
        case 1: return "/m/a.gnd";
        case 3: return "/n/c.gnd";
        case 5: return "/n/e.gnd";
        default: return "";
        }
    });
    ASSERT_EQ(entries.size(), 2u);
    // The index counts from zero and keeps the place in the stored list: file number 3 has index 2
    // although it is the second entry shown.
    EXPECT_EQ(entries[1].index, 2);
    EXPECT_EQ(entries[1].path, "/n/c.gnd");
    EXPECT_EQ(entries[1].name, "c.gnd");
}

TEST(WelcomeDialog, RecentChoiceFallsBackSafely)
{
    GroundelTest::CScratch scratch("recent");
    GroundelTest::WriteBytes(scratch / "here.gnd", "x");
    EXPECT_EQ(ResolveRecentChoice(""), ERecentChoice::Open);
    // A folder exists but is no file to load, so the choice falls back to Open, just as an empty
    // one does.
    EXPECT_EQ(ResolveRecentChoice(scratch.Root().string()), ERecentChoice::Open);
    EXPECT_EQ(ResolveRecentChoice((scratch / "here.gnd").string()), ERecentChoice::OpenFile);
    EXPECT_EQ(ResolveRecentChoice((scratch / "gone.gnd").string()), ERecentChoice::Missing);
    EXPECT_EQ(MissingFileText("/x/gone.gnd"), "File /x/gone.gnd no longer exists");
}

TEST(RecentFiles, NewestFirstAtMostTwelve)
{
    std::vector<std::string> files;
    // Fourteen names, 0 to 13, overfill the list by two, which leaves 13 down to 2. Adding 5 again
    // then moves it to the front instead of making a second row, so 13 comes next and the size
    // stays twelve.
    for (int i = 0; i < 14; ++i)
    {
        files = AddRecentFile(files, "/m/" + std::to_string(i) + ".gnd");
    }
    files = AddRecentFile(files, "/m/5.gnd");
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(files[0], "/m/5.gnd");
    EXPECT_EQ(files[1], "/m/13.gnd");
    EXPECT_EQ(std::count(files.begin(), files.end(), "/m/5.gnd"), 1);
}

TEST(RecentFiles, OneRowPerFileHoweverItIsSpelled)
{
    GroundelTest::CScratch scratch("recentspelling");
    const std::filesystem::path file = scratch.Root() / "models" / "site.gnd";
    std::filesystem::create_directories(file.parent_path());
    GroundelTest::WriteBytes(file, "x");
    const std::string absolute = RecentFilePath(file.string());
    EXPECT_TRUE(std::filesystem::path(absolute).is_absolute());
    std::vector<std::string> files = AddRecentFile({}, file.string());
    // The same file through "." and through "..": both must fold into the row that is already
    // there.
    files = AddRecentFile(files, (file.parent_path() / "." / "site.gnd").string());
    files = AddRecentFile(files, (file.parent_path() / ".." / "models" / "site.gnd").string());
    const std::filesystem::path before = std::filesystem::current_path();
    // A bare name depends on the current folder, which belongs to the whole process and so is put
    // back right after the call.
    std::filesystem::current_path(file.parent_path());
    files = AddRecentFile(files, "site.gnd");
    std::filesystem::current_path(before);
    EXPECT_EQ(files, std::vector<std::string>{absolute});
}

TEST(StartDialog, DontShowIsTheInverseOfTheStoredShowFlag)
{
    GroundelTest::CScratch scratch("startdialog");
    ::setenv("XDG_CONFIG_HOME", scratch.Root().c_str(), 1);
    EXPECT_FALSE(StartDialogDontShow()); // nothing stored: the dialog shows
    SetStartDialogDontShow(true);
    EXPECT_TRUE(StartDialogDontShow());
    SetStartDialogDontShow(false);
    EXPECT_FALSE(StartDialogDontShow());
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(StartDialog, ItsChoiceSurvivesTheNextPreferencesSave)
{
    GroundelTest::CScratch scratch("startdialogprefs");
    ::setenv("XDG_CONFIG_HOME", scratch.Root().c_str(), 1);
    // This object keeps its own copy of the show flag, read before the dialog changes the stored
    // one. Saving it later would write the old value back unless FollowStartDialogChoice had
    // updated it first.
    Tarvex::Data::CSinkelGroundelPrefData preferences; // restored at start: show the welcome
    preferences.RestoreFromRegistry();
    ASSERT_TRUE(preferences.GetWelcome());
    SetStartDialogDontShow(true); // the dialog's OK with its box ticked
    FollowStartDialogChoice(preferences);
    EXPECT_FALSE(preferences.GetWelcome());
    preferences.SetDecDecPla(3); // any later edit of the preferences saves them all
    preferences.SaveToRegistry();
    EXPECT_TRUE(StartDialogDontShow());
    // The same path in the other direction, so that the flag is shown to follow both ways.
    SetStartDialogDontShow(false);
    FollowStartDialogChoice(preferences);
    preferences.SaveToRegistry();
    EXPECT_FALSE(StartDialogDontShow());
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(FolderPicker, TrimsSeparatorsAndKeepsChoicesBelowTheRoot)
{
    EXPECT_EQ(TrimFolder("/data/exports/"), "/data/exports");
    // The root is nothing but a separator and must not be trimmed to an empty text.
    EXPECT_EQ(TrimFolder("/"), "/");
    EXPECT_EQ(TrimFolder("/data//"), "/data");
    EXPECT_EQ(TrimFolder(""), "");

    // A folder counts as inside itself, a separator at the end of the root makes no difference,
    // and an empty root allows any folder.
    const std::pair<const char*, const char*> within[] = {
        {"/data/jobs", "/data/jobs"}, {"/data/jobs/a/b", "/data/jobs/"}, {"/anything", ""}, {"/x", "/"}};
    for (const auto& [folder, root] : within)
    {
        EXPECT_TRUE(FolderWithinRoot(folder, root)) << folder << " in " << root;
    }
    // "/data/jobs2" shares the root's letters but is a different folder, and "/data/jobs/../other"
    // leaves the root once its dots are resolved; a plain prefix test would accept both.
    const std::pair<const char*, const char*> outside[] = {
        {"/data/jobs2", "/data/jobs"}, {"/data", "/data/jobs"}, {"/data/jobs/../other", "/data/jobs"}};
    for (const auto& [folder, root] : outside)
    {
        EXPECT_FALSE(FolderWithinRoot(folder, root)) << folder << " in " << root;
    }
}

// Two copies of the program share one list: each writes its own changes over the list as the
// other left it, so neither loses the other's files.
TEST(RecentFiles, TwoProgramsKeepEachOthersFiles)
{
    GroundelTest::CScratch scratch("recenttwo");
    ::setenv("XDG_CONFIG_HOME", scratch.Root().c_str(), 1);
    SaveRecentFiles({"/m/old.gnd", "/m/gone.gnd"});
    CRecentFileChanges first;
    CRecentFileChanges second;
    first.Opened("/m/a.gnd");
    second.Opened("/m/b.gnd");
    second.Removed("/m/gone.gnd");
    // The second program saves first, giving b, old. The first then merges into the list as it is
    // now, not as it was at its own start, which gives a, b, old.
    SaveRecentFiles(second.MergedInto(LoadRecentFiles()));
    SaveRecentFiles(first.MergedInto(LoadRecentFiles()));
    EXPECT_EQ(LoadRecentFiles(), (std::vector<std::string>{"/m/a.gnd", "/m/b.gnd", "/m/old.gnd"}));

    // Opened after it was removed (or the other way round): the later change holds.
    CRecentFileChanges third;
    third.Removed("/m/a.gnd");
    third.Opened("/m/a.gnd");
    third.Opened("/m/c.gnd");
    third.Removed("/m/old.gnd");
    // The stored list is a, b, old: old is dropped, a survives because it was opened after its
    // removal, and c leads as the last one opened.
    EXPECT_EQ(third.MergedInto(LoadRecentFiles()), (std::vector<std::string>{"/m/c.gnd", "/m/a.gnd", "/m/b.gnd"}));
    EXPECT_TRUE(CRecentFileChanges().Empty());
    ::unsetenv("XDG_CONFIG_HOME");
}
