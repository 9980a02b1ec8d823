#pragma once

// The utility library's start and stop. It holds no resources of its own today; the program
// brings it up first and takes it down last, so the name and module it was given are the
// ones every later library sees.

#include <string>

namespace Tarvex::TvUtil
{

class CStartupController
{
public:
    CStartupController(const std::string& applicationName, const std::string& module);
    virtual ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;

    // Live controllers of the process, and what the first of them was given.
    static unsigned LiveCount();
    static std::string ApplicationName();
    static std::string Module();
};

} // namespace Tarvex::TvUtil
