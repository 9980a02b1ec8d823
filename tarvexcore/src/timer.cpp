/*
 * Measures time since construction or the last reset by subtracting a stored nanosecond count from
 * a fresh clock reading; each unit is a division of that difference.
 */
#include "tarvex/core/timer.h"

#include <chrono>

namespace tarvex::core
{

namespace
{

std::int64_t now_ns()
{
    // steady_clock never runs backwards, so a later reading cannot give a negative interval.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Timer::Timer() : m_start_ns(now_ns()) {}

void Timer::reset()
{
    m_start_ns = now_ns();
}

double Timer::elapsed_ns() const
{
    return static_cast<double>(now_ns() - m_start_ns);
}

double Timer::elapsed_ms() const
{
    return elapsed_ns() / 1e6;
}

double Timer::elapsed_s() const
{
    return elapsed_ns() / 1e9;
}

double Timer::elapsed_min() const
{
    return elapsed_ns() / 6e10;
}

double Timer::elapsed_h() const
{
    return elapsed_ns() / 3.6e12;
}

} // namespace tarvex::core
