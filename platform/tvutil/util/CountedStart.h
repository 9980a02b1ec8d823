#pragma once

// The start rule of every library's start-up controller: the first controller of the process
// starts what the library keeps while it runs, built from that controller's arguments; the
// last one stops it, and a later one starts it again. Later controllers' arguments are not
// used: what the first was given is what every caller sees.

#include <optional>
#include <type_traits>
#include <utility>

namespace Tarvex::TvUtil
{

template <typename Running> class CCountedStart
{
public:
    CCountedStart() = default;
    CCountedStart(const CCountedStart&) = delete;
    CCountedStart& operator=(const CCountedStart&) = delete;

    template <typename... Args> void Up(Args&&... args)
    {
        // Counted only once started: a start that throws leaves nothing to stop.
        if (m_live == 0)
        {
            // A plain struct is built with braces: parentheses around an aggregate's members
            // are a C++20 rule that not every compiler the project builds with has.
            if constexpr (std::is_constructible_v<Running, Args&&...>)
            {
                m_running.emplace(std::forward<Args>(args)...);
            }
            else
            {
                m_running.emplace(Running{std::forward<Args>(args)...});
            }
        }
        ++m_live;
    }

    void Down()
    {
        if (m_live > 0 && --m_live == 0)
        {
            m_running.reset();
        }
    }

    unsigned Live() const { return m_live; }
    // What the first controller started; null while none is live.
    const Running* Started() const { return m_running ? &*m_running : nullptr; }

private:
    unsigned m_live = 0;
    std::optional<Running> m_running;
};

} // namespace Tarvex::TvUtil
