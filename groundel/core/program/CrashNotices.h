#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tarvex::TvWin
{
class IPromptService;
}

namespace Groundel
{

// One dump of an earlier crash that no sender took: the question and where it lies.
struct SCrashNotice
{
    std::string caption; // the executable's name
    std::string text;    // the Yes/No question
    std::string folder;  // what to open on Yes
};

// A crash cannot ask anything while the process dies, so its dump is told at the next start:
// one Yes/No question per dump, and on Yes `openFolder` opens its folder in the desktop's
// file manager.
void TellOfCrashDumps(const std::vector<SCrashNotice>& notices, Tarvex::TvWin::IPromptService& prompts,
                      const std::function<bool(const std::string&)>& openFolder);

} // namespace Groundel
