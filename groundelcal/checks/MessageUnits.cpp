/*
 * Keeps one length unit per thread, which scopes swap in and put back in nested order, and writes
 * metre lengths out in it.
 */
#include "groundelcal/checks/MessageUnits.h"

#include <fmt/printf.h>

#include <utility>

namespace
{
thread_local SMessageLengthUnit t_unit;
} // namespace

CMessageLengthScope::CMessageLengthScope(SMessageLengthUnit unit) : m_before(std::exchange(t_unit, std::move(unit))) {}

CMessageLengthScope::~CMessageLengthScope()
{
    t_unit = std::move(m_before);
}

std::string MessageLength(double metres)
{
    return fmt::sprintf("%G %s", metres * t_unit.perMetre, t_unit.name);
}
