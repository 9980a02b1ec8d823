#pragma once

// Brings the libraries the program stands on up in order (utilities, windows, Pellar,
// Vistane) and down in the reverse order, with the program's own copy of the support
// library stopped before any of them.

#include "pellar/gui/startup/StartupController.h"
#include "tvutil/util/StartupController.h"
#include "tvwin/core/StartupController.h"
#include "vistane/gui/StartupController.h"

#include <string>

namespace Groundel
{

class CStartupController
{
public:
    CStartupController(const std::string& applicationName, const std::string& module);
    virtual ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;

private:
    Tarvex::TvUtil::CStartupController m_tvUtil;
    Tarvex::TvWin::CStartupController m_tvWin;
    Pellar::CStartupController m_pellar;
    Vistane::CStartupController m_vistane;
};

} // namespace Groundel
