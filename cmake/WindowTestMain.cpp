// The main of every window-test program. A wx assertion is a fault of the program, not a
// question for whoever watches the screen: instead of wx's box (which would also stall a
// test under Xvfb until it timed out) each assertion becomes a failure of the test that
// raised it, with wx's file, line, condition and message. One raised outside any test (while
// the toolkit starts or stops) fails the program.
//
// GTK's criticals (a widget given a negative size, a call on the wrong kind of widget) and
// GObject's warnings (invalid casts) are the same kind of fault, found one layer lower, and fail
// the test that prints them in the same way. They are also kept in order, so that a test can
// name the window it checks (GroundelGuiTest::ToolkitFaults). GTK's plain warnings are left
// out, as some depend on the machine's themes and fonts. A critical that GTK's own code raises
// from its own main-loop work, with no call of wx or of ours below it (the file chooser prints
// dozens while a path is typed), is told apart by that stack, kept apart and not failed.

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace
{
std::atomic<int> g_assertionsOutsideTests{0};
std::atomic<int> g_toolkitFaultsOutsideTests{0};
std::atomic<std::size_t> g_toolkitOwnFaults{0};
std::mutex g_faultsMutex;
std::vector<std::string> g_faults;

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

// GLib's log interface, taken from the GLib that wx's GTK port has already loaded into the
// process: the build needs no GLib headers for it. The types and level bits are GLib's stable
// ABI. Every message, whether logged the old way or as structured fields, reaches the writer.
struct SLogField
{
    const char* key;
    const void* value;
    long length;
};
using GLogWriter = int (*)(int level, const SLogField* fields, std::size_t count, void* data);
using GLogSetWriter = void (*)(GLogWriter writer, void* data, void (*destroy)(void*));
constexpr int kLogLevelCritical = 1 << 3;
constexpr int kLogLevelWarning = 1 << 4;
GLogWriter g_glibDefaultWriter = nullptr;

bool IsToolkitFault(std::string_view domain, int level)
{
    if ((level & kLogLevelCritical) != 0)
    {
        return true;
    }
    return (level & kLogLevelWarning) != 0 && domain == "GLib-GObject";
}

bool InToolkitLibrary(const char* file)
{
    static constexpr std::string_view kLibraries[] = {"/libgtk-3.so", "/libgdk-3.so", "/libglib-2.0.so",
                                                      "/libgobject-2.0.so", "/libgio-2.0.so"};
    const std::string_view path = file != nullptr ? file : "";
    for (const std::string_view library : kLibraries)
    {
        if (path.find(library) != std::string_view::npos)
        {
            return true;
        }
    }
    return false;
}

// Whether the message comes from the toolkit's own work: below the logging call nothing but
// GTK and GLib down to the main loop's dispatch of one of their own sources (the file chooser's
// completion, run while the user types a path), no frame of wx or of ours. What a call of ours
// or of wx raises, however alike its text, has that caller on the stack.
bool RaisedByToolkitItself()
{
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    bool inToolkit = false;
    for (int i = 0; i < count; ++i)
    {
        Dl_info info{};
        if (::dladdr(frames[i], &info) == 0)
        {
            return false;
        }
        const bool toolkit = InToolkitLibrary(info.dli_fname);
        if (!inToolkit)
        {
            // This writer, then GLib's logging.
            inToolkit = toolkit;
            continue;
        }
        if (!toolkit)
        {
            return false;
        }
        if (info.dli_sname != nullptr && std::string_view(info.dli_sname) == "g_main_context_dispatch")
        {
            return true;
        }
    }
    return false;
}

std::string_view FieldText(const SLogField* fields, std::size_t count, std::string_view key)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (fields[i].key != nullptr && key == fields[i].key && fields[i].value != nullptr)
        {
            const char* text = static_cast<const char*>(fields[i].value);
            return fields[i].length < 0 ? std::string_view(text)
                                        : std::string_view(text, static_cast<std::size_t>(fields[i].length));
        }
    }
    return {};
}

int RecordToolkitFault(int level, const SLogField* fields, std::size_t count, void* data)
{
    const std::string_view domain = FieldText(fields, count, "GLIB_DOMAIN");
    if (IsToolkitFault(domain, level) && domain == "Gtk" && RaisedByToolkitItself())
    {
        // Not ours to mend: kept apart, and the text still printed.
        ++g_toolkitOwnFaults;
    }
    else if (IsToolkitFault(domain, level))
    {
        const std::string what = std::string(domain.empty() ? "GLib" : domain) +
                                 ((level & kLogLevelCritical) != 0 ? "-CRITICAL: " : "-WARNING: ") +
                                 std::string(FieldText(fields, count, "MESSAGE"));
        {
            std::lock_guard<std::mutex> lock(g_faultsMutex);
            g_faults.push_back(what);
        }
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        {
            ADD_FAILURE() << what;
        }
        else
        {
            ++g_toolkitFaultsOutsideTests;
        }
    }
    // The text still reaches the error output where GLib would have put it.
    return g_glibDefaultWriter(level, fields, count, data);
}

void CatchToolkitFaults()
{
    auto setWriter = reinterpret_cast<GLogSetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
    g_glibDefaultWriter = reinterpret_cast<GLogWriter>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
    if (setWriter != nullptr && g_glibDefaultWriter != nullptr)
    {
        setWriter(RecordToolkitFault, nullptr, nullptr);
    }
}

// wxDisableAsserts, or a toolkit that installs its own handler, would hide the next test's
// assertions: every test starts with this handler in place.
class CAssertionHandlerGuard : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { wxSetAssertHandler(FailOnAssertion); }
};
} // namespace

namespace GroundelGuiTest
{
std::size_t ToolkitFaultsSetAside()
{
    return g_toolkitOwnFaults.load();
}

std::vector<std::string> ToolkitFaults()
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    return g_faults;
}
} // namespace GroundelGuiTest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailOnAssertion);
    CatchToolkitFaults();
    ::testing::UnitTest::GetInstance()->listeners().Append(new CAssertionHandlerGuard);
    int result = RUN_ALL_TESTS();
    if (g_assertionsOutsideTests > 0)
    {
        std::fprintf(stderr, "%d wx assertion(s) outside any test\n", g_assertionsOutsideTests.load());
        result = 1;
    }
    if (g_toolkitFaultsOutsideTests > 0)
    {
        std::fprintf(stderr, "%d GTK critical(s) outside any test\n", g_toolkitFaultsOutsideTests.load());
        result = 1;
    }
    return result;
}
