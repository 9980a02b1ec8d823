#pragma once

// Vistane's start and stop: its own copy of the support library and one Pellar controller,
// brought up by the first controller of the process and down by the last.

#include <string>

namespace Vistane
{

class CStartupController
{
public:
    // `identifier` may be null; it is passed on unchanged to Pellar's controller.
    CStartupController(const char* identifier, const std::string& applicationName, const std::string& module);
    virtual ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;

    static unsigned LiveCount();
    static bool SupportStarted();
};

} // namespace Vistane
