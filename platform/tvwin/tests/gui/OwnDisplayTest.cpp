// The display each window-test suite runs on, as the programs a test starts meet it: each one
// opens it afresh, often just after the one before it left.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{

// This suite starts no toolkit, so the process holds no connection of its own: each close below
// leaves the server without a client, as a program a test started does when it ends.
TEST(OwnDisplay, OpensForEachProgramStartedAfterTheLastOneLeft)
{
    const char* name = std::getenv("DISPLAY");
    ASSERT_NE(name, nullptr);
    int refused = 0;
    for (int i = 0; i < 200; ++i)
    {
        Display* display = ::XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            ++refused;
            continue;
        }
        ::XCloseDisplay(display);
    }
    EXPECT_EQ(refused, 0) << "of 200 opens of " << name;
}

} // namespace
