#pragma once

// Pellar's start and stop: its own copy of the support library and the window library's
// controller, brought up by the first controller of the process and down by the last. The
// program holds one and Vistane another, so the count normally goes 1, 2 and back.

#include <string>

namespace Pellar
{

class CStartupController
{
public:
    // `identifier` may be null; it is only passed on. `module` is the program's executable:
    // every copy of the support library derives its names and folders from it.
    CStartupController(const char* identifier, const std::string& applicationName, const std::string& module);
    virtual ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;

    static unsigned LiveCount();
    // Whether Pellar's copy of the support library is running.
    static bool SupportStarted();
};

} // namespace Pellar
