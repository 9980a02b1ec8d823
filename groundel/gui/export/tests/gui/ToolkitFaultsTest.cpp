// The window tests' main fails a test on every GTK critical except those GTK's own code raises
// from its own main-loop work (the file chooser prints dozens while a path is typed): they are
// told apart by where they come from, not by their text, so the same critical raised by a call
// of ours still fails.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace GroundelGuiTest
{
std::vector<std::string> ToolkitFaults(); // kept by the window tests' main
std::size_t ToolkitFaultsSetAside();      // GTK's own, seen and not failed
} // namespace GroundelGuiTest

namespace
{

using IterFirst = int (*)(void*, void*);
using IdleAdd = unsigned (*)(int (*)(void*), void*);

IterFirst TreeModelIterFirst()
{
    return reinterpret_cast<IterFirst>(::dlsym(RTLD_DEFAULT, "gtk_tree_model_get_iter_first"));
}

} // namespace

TEST(ToolkitFaults, GtksOwnCriticalsAreSetAsideAndTheSameFromUsFail)
{
    const IterFirst iterFirst = TreeModelIterFirst();
    const auto idleAdd = reinterpret_cast<IdleAdd>(::dlsym(RTLD_DEFAULT, "g_idle_add"));
    ASSERT_NE(iterFirst, nullptr);
    ASSERT_NE(idleAdd, nullptr);
    const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();
    const std::size_t setAsideBefore = GroundelGuiTest::ToolkitFaultsSetAside();

    // GTK's own work, as the file chooser's completion runs: the main loop calls GTK with no
    // model, and nothing of wx or of ours lies between. (An idle source that returns false runs
    // once.)
    idleAdd(reinterpret_cast<int (*)(void*)>(iterFirst), nullptr);
    for (int i = 0; i < 50 && GroundelGuiTest::ToolkitFaultsSetAside() == setAsideBefore; ++i)
    {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSetAside(), setAsideBefore + 1);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaults().size(), faultsBefore);

    // The same critical from a call of ours fails the test, and from a wx event handler too.
    EXPECT_NONFATAL_FAILURE(TreeModelIterFirst()(nullptr, nullptr), "gtk_tree_model_get_iter_first");
    bool called = false;
    wxTheApp->CallAfter(
        [&]
        {
            called = true;
            EXPECT_NONFATAL_FAILURE(TreeModelIterFirst()(nullptr, nullptr), "gtk_tree_model_get_iter_first");
        });
    for (int i = 0; i < 50 && !called; ++i)
    {
        wxYield();
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaults().size(), faultsBefore + 2);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSetAside(), setAsideBefore + 1);
}
