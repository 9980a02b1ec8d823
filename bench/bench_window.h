#pragma once

// The program started in a benchmark's own process, as a user starts it on a model: a private
// home (its XDG folders) under the temporary folder, the model copied there and opened. Needs a
// display (run the benchmark under Xvfb).
#include "groundel/gui/app/GroundelApp.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

// The started program, or null (told on the standard output) when it did not start. `home` is
// the private home, for the benchmark to remove at its end.
inline CGroundelApp* StartProgram(const std::string& name, const char* model, std::filesystem::path& home)
{
    home = std::filesystem::temp_directory_path() / ("groundel-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 0);
    const std::filesystem::path copy = home / ("model" + std::filesystem::path(model).extension().string());
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(model, copy);

    auto* app = new CGroundelApp;
    wxApp::SetInstance(app);
    static std::string program = "groundel";
    static std::string file;
    file = copy.string();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    if (!wxEntryStart(argc, argv) || !app->CallOnInit() || !app->MainFrame())
    {
        std::printf("the program did not start (is there a display?)\n");
        return nullptr;
    }
    return app;
}

// Ticks every 10 ms and keeps the longest time between two ticks: the longest the window's
// thread was held. With GROUNDEL_BENCH_STACKS=<seconds>, a hold longer than that has the
// window's thread's stack written to the standard error every 20 ms while it lasts (the
// symbols a library exports; `addr2line` gives the rest), to see what a hold waits for where a
// profile of processor time shows nothing.
class CHoldTimer : public wxTimer
{
public:
    using Clock = std::chrono::steady_clock;
    CHoldTimer()
    {
        Start(10);
        if (const char* stacks = std::getenv("GROUNDEL_BENCH_STACKS"))
            WatchHolds(std::atof(stacks));
    }
    ~CHoldTimer() override
    {
        m_watching = false;
        if (m_watcher.joinable())
            m_watcher.join();
    }
    void Notify() override
    {
        const auto now = Clock::now();
        m_tick = now.time_since_epoch().count();
        if (m_ticked)
        {
            const double gap = std::chrono::duration<double>(now - m_last).count();
            m_longest = std::max(m_longest, gap);
            // Each hold longer than GROUNDEL_BENCH_HOLDS seconds, its start and end on the
            // monotonic clock, to find in a profile recorded with `perf record -k
            // CLOCK_MONOTONIC` what held the thread.
            static const char* const shown = std::getenv("GROUNDEL_BENCH_HOLDS");
            if (shown && gap > std::atof(shown))
                std::fprintf(stderr, "hold %.6f %.6f\n", std::chrono::duration<double>(m_last.time_since_epoch()).count(),
                             std::chrono::duration<double>(now.time_since_epoch()).count());
        }
        m_last = now;
        m_ticked = true;
    }
    // From now: a step that holds the thread before the first tick counts too.
    void Reset()
    {
        m_last = Clock::now();
        m_tick = m_last.time_since_epoch().count();
        m_ticked = true;
        m_longest = 0.0;
    }
    // From now, keeping the gap since the last tick: it counts in what follows.
    void KeepGap() { m_longest = 0.0; }
    double Longest() const { return m_longest; }
    // Since the last tick: a hold still going on.
    double OpenGap() const { return std::chrono::duration<double>(Clock::now() - m_last).count(); }

private:
    static void WriteStack(int)
    {
        void* frames[96];
        const int n = ::backtrace(frames, 96);
        static const char header[] = "stack of a hold:\n";
        [[maybe_unused]] const auto written = ::write(2, header, sizeof header - 1);
        ::backtrace_symbols_fd(frames, n, 2);
    }
    void WatchHolds(double seconds)
    {
        struct sigaction action = {};
        action.sa_handler = WriteStack;
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR2, &action, nullptr);
        void* warm[1];
        ::backtrace(warm, 1); // loads the unwinder now, not inside the handler
        m_tick = Clock::now().time_since_epoch().count();
        m_watching = true;
        m_watcher = std::thread(
            [this, window = ::pthread_self(), limit = std::chrono::duration<double>(seconds)]
            {
                while (m_watching)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    const Clock::time_point last{Clock::duration(m_tick.load())};
                    if (Clock::now() - last > limit)
                        ::pthread_kill(window, SIGUSR2);
                }
            });
    }
    std::atomic<Clock::rep> m_tick{0};
    std::atomic<bool> m_watching{false};
    std::thread m_watcher;

    Clock::time_point m_last;
    bool m_ticked = false;
    double m_longest = 0.0;
};
