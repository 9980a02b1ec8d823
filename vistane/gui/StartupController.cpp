/*
 * Passes controller construction and destruction on to one counted start shared by the process, so
 * the live count follows Vistane's controllers; the application name and module go to Up twice, on
 * either side of the identifier.
 */
#include "vistane/gui/StartupController.h"

#include "pellar/gui/startup/CountedStart.h"
#include "pellar/gui/startup/StartupController.h"

namespace Vistane
{
namespace
{
Pellar::CCountedStart<Pellar::CStartupController> g_start;
} // namespace

CStartupController::CStartupController(const char* identifier, const std::string& applicationName,
                                       const std::string& module)
{
    g_start.Up(applicationName, module, identifier, applicationName, module);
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

} // namespace Vistane
