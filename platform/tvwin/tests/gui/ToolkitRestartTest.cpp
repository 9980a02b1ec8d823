// The toolkit started twice in one process, as an embedding host or a test program that runs
// the program's sessions one after another does: what one start leaves behind must not reach
// into the next.

#include "tvwin/Help.h"
#include "tvwin/WindowTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace fs = std::filesystem;

namespace
{

bool StartToolkit()
{
    ::setenv("GDK_BACKEND", "x11", 0);
    static int argc = 1;
    static char name[] = "tvwin_gui_tests";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv);
}

// The first start opens a page with the desktop's opener, a child the toolkit watches, and
// hears of its failure when it ends; the second watches no child of its own, and a child that
// ends while it is up (started and waited for directly, as a batch run is) must not crash the
// process.
TEST(ToolkitRestart, AChildEndingInALaterStartIsNotHandedToTheEarlierStartsWatch)
{
    const fs::path bin = fs::temp_directory_path() / ("toolkit-restart-" + std::to_string(::getpid()));
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";

    ASSERT_TRUE(StartToolkit());
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
        EXPECT_TRUE(Tarvex::Help::OpenInBrowser("https://example.org/help.html"));
        for (int i = 0; i < 100 && prompts.MessageTexts().empty(); ++i)
        {
            Tarvex::TvWin::PumpEvents(100);
        }
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(prompts.MessageTexts().size(), 1u) << "the opener's end is heard in its own start";
    }
    wxEntryCleanup();
    fs::remove_all(bin);

    ASSERT_TRUE(StartToolkit());
    char sh[] = "sh";
    char dashC[] = "-c";
    char script[] = "exit 4";
    char* argv[] = {sh, dashC, script, nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4);
    Tarvex::TvWin::PumpEvents(100);
    wxEntryCleanup();
}

} // namespace
