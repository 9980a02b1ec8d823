/*
 * Checks the diagnostic log by its effects on disk. The tests initialise the library for a made-up
 * module, write entries through Prerelease, and read back the names, bytes and permissions of the
 * files that result. Tracing has to be switched on by startDiagnostics after
 * CVersionBlock::initialise, while uninitialise decides what becomes of the working log. Files
 * that must be found in place, such as old logs or a planted link, are therefore created before
 * the call under test.
 */
#include "SupportFixture.h"

#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"

#include <sys/stat.h>
#include <thread>

namespace
{
using namespace Helmid;
using Diagnostics = SupportTest;

// Gives a time as fourteen digits in UTC, so 0 becomes "19700101000000". The housekeeping test
// builds log names from it.
std::string stampOf(std::time_t when)
{
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
    return text;
}

std::size_t countStarting(const std::vector<std::string>& lines, const std::string& prefix)
{
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// Initialising alone does not switch tracing on. Not even the Tarvex folder may appear, so both
// trace calls have to give up before they touch the disk.
TEST_F(Diagnostics, NothingIsWrittenWhileDiagnosticsAreOff)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Quiet"), false, false);
    Prerelease::trace("hello %d\n", 1);
    Prerelease::traceText("hello");
    EXPECT_FALSE(std::filesystem::exists(path("state/Tarvex")));
}

TEST_F(Diagnostics, FirstEntryBringsTheHeaderLaterOnesOnlyAppend)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "LogTest"), false, false);
    Prerelease::startDiagnostics();
    // The two line ends at the close of the format must not show up as blank lines: the entry is
    // expected to take exactly one line of the log.
    Prerelease::trace("first %s\n\n", "entry");
    // A line break inside the text is kept. The entry becomes two lines, and the time stamp stands
    // on the first of them alone.
    Prerelease::traceText("second\nline");

    const std::string log = Locator::getLocation(Locator::LOCATION_FILE_LOG);
    EXPECT_EQ(HelmidFile::getDirectory(log), path("state/Tarvex/Diagnostics/"));
    // The name starts with the module's name and the machine's start stamp and ends with the
    // process id, so two running processes do not share a log.
    EXPECT_TRUE(
        HelmidFile::getFileName(log).starts_with("LogTest." + Prerelease::getMachineStartStamp() + "_"));
    EXPECT_TRUE(log.ends_with("_" + std::to_string(::getpid()) + ".log"));

    const std::string bytes = readBytes(log);
    ASSERT_GE(bytes.size(), 2u);
    // The byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const auto lines = HelmidFile::readTextLines(log);
    // Stops the test before lines[0] and lines[1] are read from a log that is too short.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_TRUE(lines[0].starts_with("Diagnostics started (LOCAL time): "));
    EXPECT_TRUE(lines[1].starts_with("UTC time: "));
    EXPECT_EQ(countStarting(lines, "::HostName="), 1u);
    EXPECT_EQ(countStarting(lines, "PathLocation::LOCATION_FILE_MODULE=" + path("bin/LogTest")), 1u);
    EXPECT_EQ(countStarting(lines, "PathLocation::LOCATION_DIR_USERTARVEXDATA=" + path("config/Tarvex/")),
              1u);
    EXPECT_EQ(countStarting(lines, "Diagnostics started"), 1u);

    // This line closes the header. Counting from it to the end shows that nothing but the entries
    // follows, however many locations the header lists.
    const auto separator = std::find(lines.begin(), lines.end(), ":-------------------------");
    ASSERT_NE(separator, lines.end());
    ASSERT_EQ(lines.end() - separator, 5); // separator, ":", the two entries (one spans two lines)
    EXPECT_EQ(*(separator + 1), ":");
    EXPECT_TRUE(std::regex_match(*(separator + 2), std::regex(R"(\[\d\d:\d\d:\d\d\] first entry)")));
    EXPECT_TRUE(std::regex_match(*(separator + 3), std::regex(R"(\[\d\d:\d\d:\d\d\] second)")));
    EXPECT_EQ(*(separator + 4), "line");
    // The length is given because the text holds zero bytes; without it the string would end after
    // the "e".
    EXPECT_NE(bytes.find(std::string("e\0\r\0\n\0", 6)), std::string::npos); // CR LF line ends

    struct stat st
    {
    };
    ASSERT_EQ(::stat(Prerelease::getDiagnosticsFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // The mask looks at the group and other bits only, so the owner's own bits are left open.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

// Four threads race to write the first entry. Whichever wins, the header must appear once, and 4
// times 50 entries must all arrive.
TEST_F(Diagnostics, ConcurrentEntriesShareOneHeaderAndLoseNothing)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Threads"), false, false);
    Prerelease::startDiagnostics();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 50; ++i)
                    Prerelease::trace("thread %d entry %d\n", t, i);
            });
    for (auto& thread : threads)
        thread.join();
    const auto lines = HelmidFile::readTextLines(Locator::getLocation(Locator::LOCATION_FILE_LOG));
    EXPECT_EQ(countStarting(lines, "Diagnostics started"), 1u);
    // The bracket that closes the time stamp has to stand right before the text. Two entries run
    // together on one line would count once and bring the total below 200.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("] thread ") != std::string::npos; }),
              200);
}

TEST_F(Diagnostics, LogIsNeverWrittenThroughALink)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Linked"), false, false);
    const std::string log = Locator::getLocation(Locator::LOCATION_FILE_LOG);
    // The folder must exist before the link can be planted in it under the log's name.
    ASSERT_TRUE(Prerelease::ensureDiagnosticsFolder());
    const std::string victim = path("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, log);
    // The write has to report failure instead of following the link, and the file behind the link
    // must keep its content.
    EXPECT_FALSE(Prerelease::writeLogEntry(log, "planted"));
    EXPECT_EQ(readBytes(victim), "keep");
}

TEST_F(Diagnostics, HousekeepingRemovesOnlyLogsOfEarlierMachineStarts)
{
    const std::time_t machineStart = Prerelease::getMachineStartTime();
    const std::string folder = path("state/Tarvex/Diagnostics/");
    ASSERT_TRUE(HelmidFile::ensurePrivateDirectory(folder));
    // 86400 seconds are one day, so this log belongs to an earlier machine start. Its second stamp
    // equals that of the next file, so the first stamp has to decide which of them goes.
    const std::string before = folder + "Keeper." + stampOf(machineStart - 86400) + "_20000101000000_1.log";
    const std::string since = folder + "Keeper." + stampOf(machineStart) + "_20000101000000_2.log";
    const std::string finalLog = folder + "Keeper.log";
    // As old as the removed log, but of a program whose name merely begins with "Keeper". Matching
    // by that prefix without the dot would delete it.
    const std::string other =
        folder + "KeeperTool." + stampOf(machineStart - 86400) + "_20000101000000_3.log";
    // Has the right name and ending but no stamp, so its age cannot be told and it stays.
    const std::string odd = folder + "Keeper.notes.log";
    for (const auto& file : {before, since, finalLog, other, odd})
        std::ofstream(file) << "x";

    // The last argument asks for housekeeping. The files are planted beforehand, as the check for
    // old logs follows startDiagnostics.
    CVersionBlock::initialise("Groundel", writeModule("bin", "Keeper"), false, true);
    Prerelease::startDiagnostics();
    EXPECT_FALSE(HelmidFile::fileExists(before));
    EXPECT_TRUE(HelmidFile::fileExists(since));
    EXPECT_TRUE(HelmidFile::fileExists(finalLog));
    EXPECT_TRUE(HelmidFile::fileExists(other));
    EXPECT_TRUE(HelmidFile::fileExists(odd));

    // Stopping with housekeeping puts the working log in the final log's place.
    Prerelease::traceText("last words");
    // Asked for while the library is still initialised, since the path is needed after it has
    // stopped.
    const std::string working = Locator::getLocation(Locator::LOCATION_FILE_WORKINGLOG);
    CVersionBlock::uninitialise();
    EXPECT_FALSE(HelmidFile::fileExists(working));
    // The final log held a planted "x" until now. Finding the last entry at its end shows that an
    // existing final log does not prevent the move.
    const auto lines = HelmidFile::readTextLines(finalLog);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with("] last words"));
}

TEST_F(Diagnostics, WithoutHousekeepingTheWorkingLogKeepsItsName)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Plain"), false, false);
    Prerelease::startDiagnostics();
    Prerelease::traceText("entry");
    const std::string working = Locator::getLocation(Locator::LOCATION_FILE_WORKINGLOG);
    // With housekeeping off, stopping neither renames the working log nor creates a final one.
    CVersionBlock::uninitialise();
    EXPECT_TRUE(HelmidFile::fileExists(working));
    EXPECT_FALSE(HelmidFile::fileExists(path("state/Tarvex/Diagnostics/Plain.log")));
}

} // namespace
