// The program as a user starts it: on a sample model, under a virtual X display.

#include "groundel/gui/app/GroundelApp.h"
#include "TestPaths.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/testsupport/GuiTestSupport.h"

#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/outputs/TemplateTable.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

using GroundelGuiTest::FilesBelow;
using GroundelGuiTest::PumpEvents;

TEST(StartupWindow, OpensTheStationBoxShowsItAndClosesWithoutBackups)
{
    const fs::path home = fs::temp_directory_path() / ("groundel-gui-" + std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 0);
    const std::string model = std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd";
    const fs::path backups = home / "state" / "groundel" / "backups";

    auto* app = new CGroundelApp;
    wxApp::SetInstance(app);
    int argc = 2;
    char program[] = "groundel";
    std::string file = model;
    char* argv[] = {program, file.data(), nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(app->CallOnInit());

    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    PumpEvents({}, 1500);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "station-box.gnd - Tarvex Groundel 20.2");
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_GT(doc->Data().NumPolygonalExcavations(), 0);
    EXPECT_EQ(FilesBelow(backups), 1); // the manual backup the file was read from
    // A slot that names no view opens nothing (every chart kind has its view now).
    EXPECT_FALSE(frame->OpenSlot(Groundel::SlotOfView("CViewNoSuchChart")));
    EXPECT_TRUE(frame->OpenSlot(1));

    // The picture of the main frame as the screen shows it.
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(frame, "startup-station-box.png").IsOk());

    frame->Close(true);
    PumpEvents([&] { return wxTheApp->GetTopWindow() == nullptr; }, 3000);
    EXPECT_EQ(app->OnExit(), 0);
    wxEntryCleanup();
    EXPECT_EQ(FilesBelow(backups), 0);
    fs::remove_all(home);
}

// The program itself, started as the desktop starts it and stopped as a session stops it.
TEST(StartupProgram, StopsCleanlyAndLeavesNoBackups)
{
    const fs::path home = fs::temp_directory_path() / ("groundel-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const std::string state = "XDG_STATE_HOME=" + (home / "state").string();
    const std::string config = "XDG_CONFIG_HOME=" + (home / "config").string();
    const std::string data = "XDG_DATA_HOME=" + (home / "data").string();
    const std::string model = std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::putenv(const_cast<char*>(state.c_str()));
        ::putenv(const_cast<char*>(config.c_str()));
        ::putenv(const_cast<char*>(data.c_str()));
        ::execl(GROUNDEL_PROGRAM, "groundel", model.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const fs::path backups = home / "state" / "groundel" / "backups";
    // Up to 30 s: a sanitizer build on a busy machine takes several seconds to start.
    for (int i = 0; i < 1500 && FilesBelow(backups) == 0; ++i)
    {
        wxMilliSleep(20);
    }
    EXPECT_EQ(FilesBelow(backups), 1);
    wxMilliSleep(500);
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FilesBelow(backups), 0);
    fs::remove_all(home);
}

namespace
{
// Starts the program with `arguments` (after its own path) on a home of its own holding a copy
// of a model cut short, then answers with Return until the program ends, for up to a minute (a
// loaded machine takes seconds to get the box up). A program that went on to its Welcome screen
// would take Return there as New and stay; one left with an empty window stays too.
void ExpectEndsAfterRefusingACutFile(const std::string& tag, const std::function<std::vector<std::string>(const fs::path&)>& arguments)
{
    const fs::path home = fs::temp_directory_path() / ("groundel-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path cut = home / "cut.gnd";
    {
        std::ifstream whole(std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 2000u);
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 2000);
    }
    const std::string state = "XDG_STATE_HOME=" + (home / "state").string();
    const std::string config = "XDG_CONFIG_HOME=" + (home / "config").string();
    const std::string data = "XDG_DATA_HOME=" + (home / "data").string();
    std::vector<std::string> argv0 = arguments(cut);
    argv0.insert(argv0.begin(), GROUNDEL_PROGRAM);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::putenv(const_cast<char*>(state.c_str()));
        ::putenv(const_cast<char*>(config.c_str()));
        ::putenv(const_cast<char*>(data.c_str()));
        std::vector<char*> argv;
        for (std::string& argument : argv0)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(GROUNDEL_PROGRAM, argv.data());
        ::_exit(127);
    }
    wxUIActionSimulator keys;
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 120 && ended == 0; ++i)
    {
        wxMilliSleep(500);
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
        {
            keys.Char(WXK_RETURN);
        }
    }
    if (ended == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the program was still running a minute after it was started";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an orderly end";
    EXPECT_EQ(FilesBelow(home / "state" / "groundel" / "backups"), 0);
    fs::remove_all(home);
}
} // namespace

// The copy that Open starts (one document per program) for a file cut short: one refusal, and
// once it has been answered the copy is gone, with no Welcome screen or new document left.
TEST(SecondCopyProgram, EndsAfterRefusingTheFileItWasStartedFor)
{
    ExpectEndsAfterRefusingACutFile("second",
                                    [](const fs::path& cut)
                                    {
                                        // As the first copy passes them, without its own path.
                                        std::vector<std::string> arguments = Groundel::SecondInstanceArguments(cut.string());
                                        arguments.erase(arguments.begin());
                                        return arguments;
                                    });
}

// Started without the splash for a file that cannot be opened: no Welcome screen follows, and
// the program does not stay behind as an empty window either.
TEST(NoLogoProgram, EndsAfterRefusingItsFile)
{
    ExpectEndsAfterRefusingACutFile("nologo", [](const fs::path& cut)
                                    { return std::vector<std::string>{"-nologo", cut.string()}; });
}
