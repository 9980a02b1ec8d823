/*
 * Holds what the window library was started with, in one counted start shared by the process. Each
 * controller calls Up when built and Down when destroyed, and the static getters read the values
 * through TvWinStarted.
 */
#include "tvwin/core/StartupController.h"

#include "tvutil/util/CountedStart.h"

namespace Tarvex::TvWin
{
namespace
{
struct STvWinStart
{
    std::optional<std::string> identifier;
    std::string applicationName;
    int flags = 0;
};

// Built on first use, so a controller of any library's static objects finds it ready.
TvUtil::CCountedStart<STvWinStart>& TvWinStart()
{
    static TvUtil::CCountedStart<STvWinStart> start;
    return start;
}

const STvWinStart& TvWinStarted()
{
    // Stands in when Started() gives null, so the getters return no identifier, an empty name and
    // flags 0. Being static, it can be returned by reference.
    static const STvWinStart stopped;
    const STvWinStart* started = TvWinStart().Started();
    return started != nullptr ? *started : stopped;
}
} // namespace

CStartupController::CStartupController(const char* identifier, const std::string& applicationName,
                                       const std::string& /*module*/, int flags)
{
    // A null identifier becomes nullopt, which keeps it distinct from an empty string.
    TvWinStart().Up(identifier != nullptr ? std::optional<std::string>(identifier) : std::nullopt, applicationName,
                    flags);
}

CStartupController::~CStartupController()
{
    TvWinStart().Down();
}

unsigned CStartupController::LiveCount()
{
    return TvWinStart().Live();
}

std::optional<std::string> CStartupController::Identifier()
{
    return TvWinStarted().identifier;
}

std::string CStartupController::ApplicationName()
{
    return TvWinStarted().applicationName;
}

int CStartupController::Flags()
{
    return TvWinStarted().flags;
}

} // namespace Tarvex::TvWin
