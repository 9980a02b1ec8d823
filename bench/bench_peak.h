#pragma once

// Time and peak resident memory of the steps of a benchmark that runs each size in a process
// of its own: the peak is reset before a step and read after it.
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

// A memory field of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
inline double StatusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
    {
        if (line.compare(0, n, field) == 0)
        {
            return std::stod(line.substr(n + 1)) / 1024.0;
        }
    }
    return 0.0;
}

// Starts a new peak: from here VmHWM counts from the resident memory now.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

using BenchClock = std::chrono::steady_clock;

inline double Since(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// Seconds of processor time this thread has used: the machine may be shared, and wall time
// then says more about the others (and the disk) than about us.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
