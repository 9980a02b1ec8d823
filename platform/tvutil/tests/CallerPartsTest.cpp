// Parts shared between the caller and helpers: each part runs once, whoever takes it, and the
// caller never waits for a helper that has not begun.
#include "tvutil/util/CallerParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

using Tarvex::TvUtil::RunParts;

TEST(CallerParts, TheCallerDoesEveryPartWhileNoHelperHasBegun)
{
    // Helpers held back until the call has returned, as a machine too busy to run them would:
    // a caller that waited for them would never return.
    std::vector<std::function<void()>> heldBack;
    std::vector<int> runs(9, 0);
    const auto caller = std::this_thread::get_id();
    bool otherThread = false;
    RunParts(static_cast<int>(runs.size()), 4,
             [&](int p)
             {
                 ++runs[static_cast<std::size_t>(p)];
                 otherThread = otherThread || std::this_thread::get_id() != caller;
             },
             [&](std::function<void()> task) { heldBack.push_back(std::move(task)); });
    EXPECT_EQ(heldBack.size(), 4u);
    EXPECT_EQ(runs, std::vector<int>(9, 1));
    EXPECT_FALSE(otherThread);
    // Late helpers find nothing left and do not call the body, which has gone by now.
    for (auto& task : heldBack)
        task();
    EXPECT_EQ(runs, std::vector<int>(9, 1));
}

TEST(CallerParts, EveryPartRunsOnceOnThreadsOrWhenNoneCanStart)
{
    struct SCase
    {
        int parts;
        unsigned helpers;
        bool startFails;
    };
    for (const SCase c : {SCase{0, 3, false}, SCase{1, 8, false}, SCase{7, 0, false}, SCase{1000, 6, false},
                          SCase{50, 30, false}, SCase{20, 4, true}})
    {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.parts));
        const auto body = [&](int p) { ++runs[static_cast<std::size_t>(p)]; };
        if (c.startFails)
            RunParts(c.parts, c.helpers, body, [](std::function<void()>) { throw std::system_error({}, "no threads"); });
        else
            RunParts(c.parts, c.helpers, body);
        for (int p = 0; p < c.parts; ++p)
            EXPECT_EQ(runs[static_cast<std::size_t>(p)].load(), 1) << c.parts << " parts, part " << p;
    }
}
