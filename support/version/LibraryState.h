#pragma once

#include "support/file/Process.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The state of this copy of the support library. Every deliverable links its own copy, and
// the library's symbols are hidden, so each deliverable sees only its own.
namespace Helmid
{
class CMiniDumper;
namespace Installation
{
class CIdentification;
}
} // namespace Helmid

namespace Helmid::detail
{

struct LibraryState
{
    bool bLibraryInitialised = false;
    std::string hCurrentModule;
    std::string sApplicationName;
    std::shared_ptr<CMiniDumper> crashHandler;
    std::atomic<bool> bAssertions{false};
    std::atomic<bool> bLogHousekeeping{false};

    std::mutex identificationLock;
    std::shared_ptr<Installation::CIdentification> identification;

    std::atomic<bool> bConsoleEcho{false};
    std::atomic<bool> bFileLogging{false};
    std::unique_ptr<CGUIConsole> console;
    std::recursive_mutex diagnosticsLock;

    std::mutex cacheLock;
    std::map<std::string, std::string> workingLogPaths;
    std::map<std::string, std::string> finalLogPaths;
    std::string moduleFileFor;
    std::string moduleFile;
};

// Created on first use and never destroyed, so that nothing that runs late at exit (a
// crash, a trace from a static destructor) finds it gone.
LibraryState& state();

} // namespace Helmid::detail
