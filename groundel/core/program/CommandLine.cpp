/*
 * Turns the program's arguments into a CCommandLineInfo and answers start-up questions from it or
 * from the environment. Parsing is a single pass in which later switches can overwrite what
 * earlier arguments set, while a file name only fills an empty place. The path and display helpers
 * keep no state and report failure through their return value, so they can run before any window
 * exists.
 */
#include "groundel/core/program/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Groundel
{

namespace
{
std::string LowerOption(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLineInfo info;
    bool filesOnly = false;
    for (const std::string& argument : arguments)
    {
        // Only the first "--" is swallowed; a second one is taken as a file name, as is a lone
        // "-".
        if (!filesOnly && argument == "--")
        {
            filesOnly = true;
            continue;
        }
        if (!filesOnly && argument.size() > 1 && argument[0] == '-')
        {
            // Two dashes or one are cut off before the comparison: "--RegServer" and "-regserver"
            // both give "regserver".
            const std::string word = LowerOption(argument.substr(argument[1] == '-' ? 2 : 1));
            if (word == "register" || word == "regserver")
            {
                info.shellCommand = CCommandLineInfo::AppRegister;
            }
            else if (word == "unregister" || word == "unregserver")
            {
                info.shellCommand = CCommandLineInfo::AppUnregister;
            }
            else if (word == "automation" || word == "embedding")
            {
                info.automation = true;
                info.showSplash = false;
            }
            else if (word == "forfile")
            {
                info.forFile = true;
            }
            else if (word == "nologo")
            {
                info.showSplash = false;
            }
            else
            {
                info.unknown.push_back(argument);
            }
            continue;
        }
        // The first file counts, as it did; a register or unregister switch wins over it.
        if (info.fileName.empty())
        {
            info.fileName = argument;
            // Only the default command changes to FileOpen, so "-register m.gnd" stays
            // AppRegister; in the other order the switch overwrites FileOpen later.
            if (info.shellCommand == CCommandLineInfo::FileNew)
            {
                info.shellCommand = CCommandLineInfo::FileOpen;
            }
        }
    }
    return info;
}

bool EndsWhenItsFileFails(const CCommandLineInfo& info)
{
    // Automation also clears showSplash, so it has to be excluded by itself here.
    return (info.forFile || !info.showSplash) && info.shellCommand == CCommandLineInfo::FileOpen &&
           !info.automation;
}

bool IsTestList(const std::string& fileName)
{
    return std::filesystem::path(fileName).extension() == ".gnt";
}

std::string FullModelPath(const std::string& fileName)
{
    if (fileName.empty())
    {
        return fileName;
    }
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(fileName, error);
    // Dots are folded by text alone: "/data/./a/site.gnd" becomes "/data/a/site.gnd" and links are
    // not resolved.
    return error ? fileName : full.lexically_normal().string();
}

std::string MissingDisplay(const char* backend, const char* display)
{
    const std::string backends = backend ? LowerOption(backend) : std::string();
    // Without a comma find gives npos and the whole text is kept; "X11,wayland" gives "x11".
    const std::string first = backends.substr(0, backends.find(','));
    if (!first.empty() && first != "x11" && first != "*")
    {
        return {};
    }
    if (display == nullptr || *display == '\0')
    {
        return "DISPLAY is not set";
    }
    return {};
}

std::string NoDisplayMessage(const std::string& reason)
{
    return "groundel needs an X display: " + reason +
           ". Start it in a desktop session, or under a virtual display (xvfb-run groundel ...).";
}

} // namespace Groundel
