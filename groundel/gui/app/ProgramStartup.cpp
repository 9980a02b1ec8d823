#include "groundel/gui/app/ProgramStartup.h"

#include "support/version/VersionBlock.h"

namespace Groundel
{

CStartupController::CStartupController(const std::string& applicationName, const std::string& module)
    : m_tvUtil(applicationName, module), m_tvWin(nullptr, applicationName, module, 1),
      m_pellar(nullptr, applicationName, module), m_vistane(nullptr, applicationName, module)
{
}

CStartupController::~CStartupController()
{
    // The program's copy was started after this controller was built.
    if (Helmid::CVersionBlock::isLibraryInitialised())
    {
        Helmid::CVersionBlock::uninitialise();
    }
}

} // namespace Groundel
