#pragma once

// Time and peak resident memory of the steps of a benchmark that runs each size in a process
// of its own: the peak is reset before a step and read after it.
#include <chrono>
#include <cstring>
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
