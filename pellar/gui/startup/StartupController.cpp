/*
 * Ties each controller's lifetime to one process-wide counted start, which its constructor raises
 * and its destructor lowers.
 */
#include "pellar/gui/startup/StartupController.h"

#include "pellar/gui/startup/CountedStart.h"
#include "tvwin/core/StartupController.h"

namespace Pellar
{
namespace
{
CCountedStart<Tarvex::TvWin::CStartupController> g_start;
} // namespace

CStartupController::CStartupController(const char* identifier, const std::string& applicationName,
                                       const std::string& module)
{
    // The first two arguments start the support copy; the rest go to the window library's
    // controller.
    g_start.Up(applicationName, module, identifier, applicationName, module, 1);
}

CStartupController::~CStartupController()
{
    g_start.Down();
}

unsigned CStartupController::LiveCount()
{
    return g_start.Live();
}

bool CStartupController::SupportStarted()
{
    return Helmid::CVersionBlock::isLibraryInitialised();
}

} // namespace Pellar
