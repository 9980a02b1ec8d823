#pragma once

// The program's command line: the switches of the Windows program's shell commands, taken
// with "-" or "--" in front and in any case; everything else is a file ("/x" is a path).

#include <string>
#include <vector>

namespace Groundel
{

struct CCommandLineInfo
{
    enum EShellCommand
    {
        FileNew,
        FileOpen,
        AppRegister,
        AppUnregister,
    };
    EShellCommand shellCommand = FileNew;
    bool automation = false; // "automation" or "embedding"
    bool showSplash = true;
    // "forfile": started by another copy of the program to open `fileName` in a window of
    // its own, and for nothing else.
    bool forFile = false;
    std::string fileName;
    // Switches nobody knows, kept for the message that says so.
    std::vector<std::string> unknown;
};

// `arguments` without the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);

// A run that shows no Welcome screen has nothing left to do once its file has failed to open:
// a copy started only for its file, and a start without the splash ("-nologo"), end after the
// message. Automation ends by its client.
bool EndsWhenItsFileFails(const CCommandLineInfo& info);

// A test list runs the regression batch: extension exactly ".gnt" (".GNT" is a data file).
bool IsTestList(const std::string& fileName);
// A model named relative to the folder the program started in, by its full path: the recent-file
// list and the titles must still find it from anywhere else. Empty stays empty.
std::string FullModelPath(const std::string& fileName);

// Why the windowing toolkit cannot start, told before it tries (it would report that only as a
// message box it cannot show): the X11 backend (`backend` unset, or naming x11 first) with no
// DISPLAY. Empty when nothing is known to be missing; the toolkit then has its own say.
std::string MissingDisplay(const char* backend, const char* display);
// The first line of what the program writes to its error output when there is no display.
std::string NoDisplayMessage(const std::string& reason);

} // namespace Groundel
