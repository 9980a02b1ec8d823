#pragma once

// The start rule of a library that carries its own copy of the support library: the first
// controller of the process starts the including library's copy and then the controller of
// the library below, the last one stops them in the reverse order. Include it from a .cpp
// only: the support calls must bind to the including library's own copy.

#include "support/version/VersionBlock.h"
#include "tvutil/util/CountedStart.h"

#include <string>
#include <utility>

namespace Pellar
{

// The library's copy of the support library and the controller below, while they run.
template <typename Below> class CSupportedStart
{
public:
    template <typename... Args>
    CSupportedStart(const std::string& applicationName, const std::string& module, Args&&... below)
        : m_support(applicationName, module), m_below(std::forward<Args>(below)...)
    {
    }

private:
    struct SSupportCopy
    {
        SSupportCopy(const std::string& applicationName, const std::string& module)
        {
            // The program's copy installs the crash handler; a library's copy never does.
            Helmid::CVersionBlock::initialise(applicationName, module, false, false);
        }
        ~SSupportCopy() { Helmid::CVersionBlock::uninitialise(); }
        SSupportCopy(const SSupportCopy&) = delete;
        SSupportCopy& operator=(const SSupportCopy&) = delete;
    };

    // Declared first: started before the library below, stopped after it.
    SSupportCopy m_support;
    Below m_below;
};

// Up(applicationName, module, arguments of Below's controller...), Down(), Live().
template <typename Below> using CCountedStart = Tarvex::TvUtil::CCountedStart<CSupportedStart<Below>>;

} // namespace Pellar
