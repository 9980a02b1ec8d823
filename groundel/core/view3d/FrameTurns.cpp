/*
 * Spreads a run of display lists over several timed turns. Begin loads the lists, Run calls them
 * from m_next on, and Pause records the context's use count that Intact compares before the next
 * turn.
 */
#include "groundel/core/view3d/FrameTurns.h"

#include <chrono>
#include <utility>

namespace Groundel::View3D
{

double CFrameTurns::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CFrameTurns::CFrameTurns(double turnSeconds, Clock clock) : m_turnSeconds(turnSeconds), m_clock(std::move(clock))
{
}

void CFrameTurns::Begin(std::vector<unsigned> lists, int width, int height)
{
    m_lists = std::move(lists);
    m_next = 0;
    m_width = width;
    m_height = height;
    m_active = true;
}

bool CFrameTurns::Run(double turnStart, bool progress, const std::function<void(unsigned)>& call)
{
    if (!m_active)
    {
        return true;
    }
    bool called = false;
    while (m_next < m_lists.size())
    {
        // The clock is read before a list, not during it, so one slow list can overrun the share.
        if ((called || !progress) && m_clock() - turnStart >= m_turnSeconds)
        {
            return false;
        }
        // The index moves on before the call, so no list is called twice in a frame.
        call(m_lists[m_next++]);
        called = true;
    }
    return true;
}

bool CFrameTurns::Intact(std::uint64_t uses, int width, int height) const
{
    return m_active && uses == m_uses && width == m_width && height == m_height;
}

void CFrameTurns::End()
{
    m_active = false;
    m_lists.clear();
    m_next = 0;
}

} // namespace Groundel::View3D
