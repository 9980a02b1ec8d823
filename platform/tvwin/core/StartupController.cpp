#include "tvwin/core/StartupController.h"

namespace Tarvex::TvWin
{
namespace
{
struct SStartState
{
    unsigned live = 0;
    std::optional<std::string> identifier;
    std::string applicationName;
    int flags = 0;
};

SStartState& State()
{
    static SStartState state;
    return state;
}
} // namespace

CStartupController::CStartupController(const char* identifier, const std::string& applicationName,
                                       const std::string& /*module*/, int flags)
{
    SStartState& state = State();
    if (state.live++ == 0)
    {
        state.identifier = identifier != nullptr ? std::optional<std::string>(identifier) : std::nullopt;
        state.applicationName = applicationName;
        state.flags = flags;
    }
}

CStartupController::~CStartupController()
{
    SStartState& state = State();
    if (state.live > 0 && --state.live == 0)
    {
        state = SStartState{};
    }
}

unsigned CStartupController::LiveCount()
{
    return State().live;
}

std::optional<std::string> CStartupController::Identifier()
{
    return State().identifier;
}

std::string CStartupController::ApplicationName()
{
    return State().applicationName;
}

int CStartupController::Flags()
{
    return State().flags;
}

} // namespace Tarvex::TvWin
