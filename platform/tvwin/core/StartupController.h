#pragma once

// The window library's start and stop, reference counted over the process like the
// libraries above it: the first controller starts, the last one stops, and a later one
// starts again.

#include <optional>
#include <string>

namespace Tarvex::TvWin
{

class CStartupController
{
public:
    // `identifier` may be null; it is kept as given. `flags` is the caller's option word.
    CStartupController(const char* identifier, const std::string& applicationName, const std::string& module,
                       int flags);
    virtual ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;

    static unsigned LiveCount();
    // What the controller that started the library was given (empty when stopped).
    static std::optional<std::string> Identifier();
    static std::string ApplicationName();
    static int Flags();
};

} // namespace Tarvex::TvWin
