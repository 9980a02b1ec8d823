// The main of every window-test program. A wx assertion is a fault of the program, not a
// question for whoever watches the screen: instead of wx's box (which would also stall a
// test under Xvfb until it timed out) each assertion becomes a failure of the test that
// raised it, with wx's file, line, condition and message. One raised outside any test (while
// the toolkit starts or stops) fails the program.

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<int> g_assertionsOutsideTests{0};

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

void FailOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    const std::string where = Utf8(file) + ":" + std::to_string(line);
    const std::string what =
        "wx assertion \"" + Utf8(condition) + "\" failed in " + Utf8(function) + "(): " + Utf8(message);
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    {
        ADD_FAILURE_AT(Utf8(file).c_str(), line) << what;
    }
    else
    {
        ++g_assertionsOutsideTests;
    }
}

// wxDisableAsserts, or a toolkit that installs its own handler, would hide the next test's
// assertions: every test starts with this handler in place.
class CAssertionHandlerGuard : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { wxSetAssertHandler(FailOnAssertion); }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailOnAssertion);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CAssertionHandlerGuard);
    int result = RUN_ALL_TESTS();
    if (g_assertionsOutsideTests > 0)
    {
        std::fprintf(stderr, "%d wx assertion(s) outside any test\n", g_assertionsOutsideTests.load());
        result = 1;
    }
    return result;
}
