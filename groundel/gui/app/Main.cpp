#include "groundel/gui/app/GroundelApp.h"
#include "groundel/core/program/CommandLine.h"
#include "groundel/core/program/DBusActivation.h"

#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// The toolkit's own messages until the program has its windows, and for good in automation:
// without a display (or for a client, who sees no window) a message box is no way to say
// anything.
class CErrorOutputLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message)
        {
            std::cerr << "groundel: " << text.utf8_string() << std::endl;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Removing the automation server needs no window, nor does a registration that succeeds:
    // both run without a display. A failed registration goes on to the application, which
    // shows why.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Groundel::CCommandLineInfo info = Groundel::ParseCommandLine(arguments);
    if (info.shellCommand == Groundel::CCommandLineInfo::AppUnregister)
    {
        Groundel::UnregisterServer();
        return 0;
    }
    if (info.shellCommand == Groundel::CCommandLineInfo::AppRegister)
    {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error && Groundel::RegisterServer(self))
        {
            return 0;
        }
    }

    // The regression batch opens no window: it runs without the toolkit, so that a machine
    // without a display (a build server) can run it.
    if (info.shellCommand == Groundel::CCommandLineInfo::FileOpen && Groundel::IsTestList(info.fileName))
    {
        return CGroundelApp::RunTestBatch(info.fileName);
    }

    // Every GL view needs GLX, which Debian's GLEW alone provides: run on X11 (or XWayland)
    // unless the user chose a backend.
    ::setenv("GDK_BACKEND", "x11", 0);
    // Every other mode, automation too, runs in the toolkit, which cannot start without a
    // display: say so plainly instead of letting it fail.
    if (const std::string missing = Groundel::MissingDisplay(std::getenv("GDK_BACKEND"), std::getenv("DISPLAY"));
        !missing.empty())
    {
        std::cerr << Groundel::NoDisplayMessage(missing) << std::endl;
        return 1;
    }
    // The solver's threads wait for work passively between loops rather than spinning, which
    // costs the stores between loops (and the user's other programs) CPU. A user's own choice stays.
    ::setenv("OMP_WAIT_POLICY", "passive", 0);
    delete wxLog::SetActiveTarget(new CErrorOutputLog);
    wxApp::SetInstance(new CGroundelApp);
    const int status = wxEntry(argc, argv);
    if (!CGroundelApp::ToolkitStarted())
    {
        const char* display = std::getenv("DISPLAY");
        std::cerr << Groundel::NoDisplayMessage(std::string("the display \"") + (display ? display : "") +
                                                "\" could not be opened")
                  << std::endl;
        return 1;
    }
    return status;
}
