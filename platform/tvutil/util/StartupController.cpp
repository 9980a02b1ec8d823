/*
 * Counts the live controllers of the process in one shared CCountedStart: the constructor calls
 * Up, the destructor calls Down, and the static getters read the record that start holds.
 */
#include "tvutil/util/StartupController.h"

#include "tvutil/util/CountedStart.h"

namespace Tarvex::TvUtil
{
namespace
{
struct STvUtilStart
{
    std::string applicationName;
    std::string module;
};

// Built on first use, so a controller of any library's static objects finds it ready.
CCountedStart<STvUtilStart>& TvUtilStart()
{
    static CCountedStart<STvUtilStart> start;
    return start;
}
} // namespace

CStartupController::CStartupController(const std::string& applicationName, const std::string& module)
{
    // The shared start is complete before this constructor ends, so for a static controller it is
    // destroyed later and Down still finds it.
    TvUtilStart().Up(applicationName, module);
}

CStartupController::~CStartupController()
{
    TvUtilStart().Down();
}

unsigned CStartupController::LiveCount()
{
    return TvUtilStart().Live();
}

std::string CStartupController::ApplicationName()
{
    // With no record the answer is an empty string.
    const STvUtilStart* started = TvUtilStart().Started();
    return started != nullptr ? started->applicationName : std::string();
}

std::string CStartupController::Module()
{
    const STvUtilStart* started = TvUtilStart().Started();
    return started != nullptr ? started->module : std::string();
}

} // namespace Tarvex::TvUtil
