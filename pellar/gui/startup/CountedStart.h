#pragma once

// The start rule the libraries share: the first controller of the process starts the
// library's own copy of the support library and the controller of the library below it, the
// last one stops them in the reverse order. Include it from a .cpp only: the support calls
// must bind to the including library's own copy.

#include "support/version/VersionBlock.h"

#include <memory>
#include <string>

namespace Pellar
{

template <typename Below> class CCountedStart
{
public:
    template <typename... Args>
    void Up(const std::string& applicationName, const std::string& module, Args&&... below)
    {
        if (m_live++ == 0)
        {
            // The program's copy installs the crash handler; a library's copy never does.
            Helmid::CVersionBlock::initialise(applicationName, module, false, false);
            m_below = std::make_unique<Below>(std::forward<Args>(below)...);
        }
    }

    void Down()
    {
        if (m_live > 0 && --m_live == 0)
        {
            m_below.reset();
            Helmid::CVersionBlock::uninitialise();
        }
    }

    unsigned Live() const { return m_live; }

private:
    unsigned m_live = 0;
    std::unique_ptr<Below> m_below;
};

} // namespace Pellar
