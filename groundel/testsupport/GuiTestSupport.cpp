/*
 * Helps GUI tests drive the program in two ways: inside the test process, by sending a session a
 * command and finding the view it opened, and as a child process with a chosen display and
 * redirected output. It also writes a large model whose grid results are filled in directly,
 * without a solver run.
 */
#include "GuiTestSupport.h"

#include "TestPaths.h"

#include "examples/ExampleModels.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundel/gui/tables/TableGridView.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace GroundelGuiTest
{

std::filesystem::path ScreenshotDir()
{
    return GROUNDEL_SCREENSHOT_DIR;
}

std::string ExampleModel(const std::string& file)
{
    return (std::filesystem::path(GROUNDEL_EXAMPLES_DIR) / file).string();
}

Groundel::Tables::CTableGridView* OpenTableByCommand(const CProgramSession& session, int command,
                                                     const char* viewClass)
{
    session.Command(Groundel::Cmd::WxId(command));
    PumpEvents({}, 600);
    return dynamic_cast<Groundel::Tables::CTableGridView*>(
        session.Doc()->Views().FindSlot(Groundel::SlotOfView(viewClass)));
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path WriteBigSiteModel(const std::filesystem::path& folder, int side)
{
    const std::filesystem::path path = folder / "big-site.gnd";
    Groundel::Examples::SExample site = Groundel::Examples::LargeSite(side, 100);
    Tarvex::Data::CDisplacementGrid grid = site.data.GetDisplacementGrid(1);
    grid.ResizeResults(2);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < side; ++i)
        {
            Tarvex::Data::GeoDispResult* row = grid.ResultRow(s, i, side);
            for (int j = 0; j < side; ++j)
            {
                row[j].SetName(grid.GetName());
                row[j].SetPointType(Tarvex::Data::GeoDispResult::GridPointType);
                row[j].SetPoint(grid.GetLocation(i, j));
                // Simple multiples of the indices: the vertical part is -1e-5 throughout the first
                // result set and -2e-5 throughout the second.
                row[j].SetDisplacement({1e-6 * j, -1e-6 * i, -1e-5 * (s + 1)});
            }
        }
    // `grid` is a copy, so the results reach the model only by setting it back.
    site.data.SetDisplacementGrid(1, grid);
    std::vector<std::string> messages;
    // A failed save gives an empty path, and the messages are dropped.
    if (!Groundel::ModelFile::Save(path, site.Model(), messages))
        return {};
    return path;
}

int RunBatchWithoutDisplay(const std::filesystem::path& list, const std::filesystem::path& errors,
                           bool withStandardOutput)
{
    return RunProgramWithoutDisplay({list.string()}, errors, withStandardOutput);
}

int RunProgramWithoutDisplay(const std::vector<std::string>& arguments, const std::filesystem::path& errors,
                             bool withStandardOutput, const char* display)
{
    // The child gets this environment without a display, or with the one given.
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string_view text(*entry);
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))
        {
            environment.push_back(*entry);
        }
    }
    // Declared outside the `if` because the environment holds bare pointers: the string must live
    // until the spawn.
    std::string displayEntry = display ? std::string("DISPLAY=") + display : std::string();
    if (display)
    {
        environment.push_back(displayEntry.data());
    }
    // Both the environment and the argument list must end with a null pointer, which is how their
    // length is known.
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (withStandardOutput)
    {
        // The actions run in the order added, so descriptor 2 is already the errors file here.
        // Both streams then share one file and one write position, and neither overwrites the
        // other.
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv{const_cast<char*>(GROUNDEL_PROGRAM)};
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, GROUNDEL_PROGRAM, &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno; without a child there is
    // nothing to wait for.
    if (spawned != 0)
    {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, the same as one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace GroundelGuiTest
