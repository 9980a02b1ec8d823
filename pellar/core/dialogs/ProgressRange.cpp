/*
 * Keeps a progress position within bounds fixed at construction, whether it is stepped or set
 * directly.
 */
#include "pellar/core/dialogs/ProgressRange.h"

#include <algorithm>
#include <cstdint>

namespace Pellar
{

// An upper bound below the lower one is raised to it, giving a span of 0.
CProgressRange::CProgressRange(int lower, int upper, int step)
    : m_lower(lower), m_upper(std::max(lower, upper)), m_step(step), m_pos(lower)
{
}

int CProgressRange::SetStep(int step)
{
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressRange::StepIt()
{
    const int previous = m_pos;
    // Computed wide, so a large step near INT_MAX cannot overflow.
    const std::int64_t next = static_cast<std::int64_t>(m_pos) + m_step;
    // With bounds 0 to 10 and step 4, 8 goes to 0, not 2.
    if (next > m_upper || next < m_lower)
    {
        m_pos = m_lower;
    }
    else
    {
        m_pos = static_cast<int>(next);
    }
    return previous;
}

int CProgressRange::SetPos(int pos)
{
    const int previous = m_pos;
    m_pos = std::clamp(pos, m_lower, m_upper);
    return previous;
}

} // namespace Pellar
