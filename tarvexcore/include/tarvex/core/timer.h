#pragma once

#include <cstdint>

namespace tarvex::core
{

// A stopwatch on the monotonic clock, running from construction or the last reset.
class Timer
{
public:
    Timer();
    Timer(const Timer&) = default;
    Timer(Timer&&) noexcept = default;
    Timer& operator=(const Timer&) = default;
    Timer& operator=(Timer&&) noexcept = default;
    ~Timer() = default;

    void reset();

    double elapsed_ms() const;
    double elapsed_s() const;
    double elapsed_min() const;
    double elapsed_h() const;

private:
    double elapsed_ns() const;

    std::int64_t m_start_ns; // steady_clock ticks since its epoch, in nanoseconds
};

} // namespace tarvex::core
