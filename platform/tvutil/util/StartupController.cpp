#include "tvutil/util/StartupController.h"

namespace Tarvex::TvUtil
{
namespace
{
struct SStartState
{
    unsigned live = 0;
    std::string applicationName;
    std::string module;
};

SStartState& State()
{
    static SStartState state;
    return state;
}
} // namespace

CStartupController::CStartupController(const std::string& applicationName, const std::string& module)
{
    SStartState& state = State();
    if (state.live++ == 0)
    {
        state.applicationName = applicationName;
        state.module = module;
    }
}

CStartupController::~CStartupController()
{
    SStartState& state = State();
    if (state.live > 0 && --state.live == 0)
    {
        state.applicationName.clear();
        state.module.clear();
    }
}

unsigned CStartupController::LiveCount()
{
    return State().live;
}

std::string CStartupController::ApplicationName()
{
    return State().applicationName;
}

std::string CStartupController::Module()
{
    return State().module;
}

} // namespace Tarvex::TvUtil
