#include "SupportFixture.h"
#include "TestPaths.h"

#include "support/crash/MiniDumper.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"

#include <chrono>
#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

// Kept out of line and visible so that the dump's stack text can name it.
__attribute__((noinline)) void crashOnPurpose(volatile int* where)
{
    *where = 42;
}

namespace
{
using namespace Helmid;
using Crash = SupportTest;

// A page that may not be written: a real fault, and one that no sanitizer stops beforehand.
volatile int* forbiddenPage()
{
    static void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile int*>(page);
}

// Runs the library with its crash handler in a child process that then crashes; returns how
// the child ended.
int crashInChild(const std::string& module)
{
    forbiddenPage();
    const pid_t child = ::fork();
    if (child == 0)
    {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        CVersionBlock::initialise("Groundel", module, true, false);
        crashOnPurpose(forbiddenPage());
        ::_exit(0); // not reached
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::set<std::string> filesIn(const std::string& wildcard)
{
    std::set<std::string> files;
    Util::listFiles(wildcard, files);
    return files;
}

std::set<std::string> waitForFiles(const std::string& wildcard, std::size_t count)
{
    // Crashpost runs on its own after the crash; give it a generous while to file.
    for (int i = 0; i < 6000; ++i) // up to two minutes on a loaded machine
    {
        auto files = filesIn(wildcard);
        if (files.size() >= count)
            return files;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return filesIn(wildcard);
}

TEST_F(Crash, CrashWritesADumpAndFilesItWithTheSender)
{
    const std::string module = writeModule("app/bin", "CrashingApp");
    std::filesystem::create_symlink(CRASHPOST_PATH, path("app/bin/Crashpost"));

    const int status = crashInChild(module);
    // Ended by the signal; or, under a sanitizer whose handler came first, by that handler.
    if (WIFSIGNALED(status))
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    else
        EXPECT_NE(WEXITSTATUS(status), 0);

    const std::string queue = path("state/Tarvex/Crashpost/queue/");
    const auto reports = waitForFiles(queue + "*.report", 1);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = readBytes(*reports.begin());
    EXPECT_NE(report.find("Executable: " + module + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Original dump: " + path("state/Tarvex/Diagnostics/1.2.3.4_CrashingApp.dmp")),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos) << report;

    const auto dumps = filesIn(queue + "*.dmp");
    ASSERT_EQ(dumps.size(), 1u);
    const std::string dump = readBytes(*dumps.begin());
    EXPECT_TRUE(dump.starts_with("Crash dump\nExecutable: " + module + "\nVersion: 1.2.3.4\n")) << dump;
    char address[64];
    std::snprintf(address, sizeof address, "\nAddress: 0x%016lx\n",
                  reinterpret_cast<unsigned long>(forbiddenPage()));
    EXPECT_NE(dump.find(address), std::string::npos);
    EXPECT_NE(dump.find("\nFrames:\n#0 0x"), std::string::npos);
    EXPECT_NE(dump.find("\nModules:\n"), std::string::npos);
    EXPECT_NE(dump.find("support_tests"), std::string::npos); // the memory map names the program
    const auto stack = dump.find("\nStack:\n");
    ASSERT_NE(stack, std::string::npos);
    EXPECT_NE(dump.find("crashOnPurpose", stack), std::string::npos) << dump.substr(stack);

    // Filed, so gone from the diagnostics folder; the folder stays private.
    // The sender writes the report before it takes the dump away: wait for both.
    bool dumpTaken = false;
    for (int i = 0; i < 6000 && !dumpTaken; ++i)
    {
        dumpTaken = filesIn(path("state/Tarvex/Diagnostics/*.dmp")).empty();
        if (!dumpTaken)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(dumpTaken);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(queue.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Crash, WithoutASenderTheQuestionWaitsForTheNextStart)
{
    const std::string module = writeModule("bare/bin", "Lonely");
    const std::string folder = path("state/Tarvex/Diagnostics/");
    for (int crash = 0; crash < 2; ++crash)
    {
        const int status = crashInChild(module);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The second crash found the first dump in place and wrote beside it.
    const auto dumps = filesIn(folder + "*.dmp");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps.count(folder + "1.2.3.4_Lonely.dmp"), 1u);
    EXPECT_EQ(std::count_if(dumps.begin(), dumps.end(),
                            [](const std::string& dump) {
                                return std::regex_match(dump,
                                                        std::regex(".*/1\\.2\\.3\\.4_Lonely\\.[0-9]+\\.dmp"));
                            }),
              1);
    EXPECT_EQ(filesIn(folder + "*.pending").size(), 2u);

    CVersionBlock::initialise("Groundel", module, true, false);
    auto notices = CMiniDumper::takeCrashNotices();
    ASSERT_EQ(notices.size(), 2u);
    const auto found = std::find_if(notices.begin(), notices.end(),
                                    [&](const CMiniDumper::SCrashNotice& n)
                                    { return n.dumpPath == folder + "1.2.3.4_Lonely.dmp"; });
    ASSERT_NE(found, notices.end());
    const auto& notice = *found;
    EXPECT_EQ(notice.caption, "Lonely");
    EXPECT_EQ(notice.text,
              "An error occurred in \"Lonely\"\nand a diagnostic file has been saved to\n\"" + folder +
                  "1.2.3.4_Lonely.dmp\"\n\nWould you like to open the Tarvex diagnostic folder?");
    EXPECT_EQ(notice.folder, folder);
    EXPECT_TRUE(CMiniDumper::takeCrashNotices().empty()); // asked once
    EXPECT_TRUE(filesIn(folder + "*.pending").empty());
    EXPECT_EQ(filesIn(folder + "*.dmp").size(), 2u); // the dumps themselves stay
}

TEST_F(Crash, UninitialisePutsThePreviousSignalHandlingBack)
{
    struct sigaction mine = {};
    mine.sa_handler = [](int) {};
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGBUS, &mine, &before), 0);

    CVersionBlock::initialise("Groundel", writeModule("bin", "Restorer"), true, false);
    struct sigaction during = {};
    ::sigaction(SIGBUS, nullptr, &during);
    EXPECT_NE(during.sa_handler, mine.sa_handler);
    CVersionBlock::uninitialise();

    struct sigaction after = {};
    ::sigaction(SIGBUS, nullptr, &after);
    EXPECT_EQ(after.sa_handler, mine.sa_handler);
    ::sigaction(SIGBUS, &before, nullptr);
}

TEST_F(Crash, DumpOfAnUnversionedProgramSaysSo)
{
    std::ofstream(path("plain")) << "no version here";
    CVersionBlock::initialise("Groundel", writeModule("bin", "Any"), false, false);
    EXPECT_EQ(CMiniDumper::getDumpPath(path("plain")),
              path("state/Tarvex/Diagnostics/UnknownVersion_plain.dmp"));
    EXPECT_EQ(CMiniDumper::getDumpPath(path("bin/Any")), path("state/Tarvex/Diagnostics/1.2.3.4_Any.dmp"));
}

} // namespace
