/*
 * Writes time-stamped entries to the console and to a log file, and looks after those files over a
 * run. trace formats its arguments for traceText, which echoes the text and has writeLogEntry
 * append it; the first entry that finds no file creates it with a header. startDiagnostics
 * switches the outputs on, and stopDiagnostics switches the file off before a working log is
 * renamed to its final name. Switches, console and path caches live in detail::state():
 * diagnosticsLock covers output and the console, cacheLock the cached paths. Working log names
 * carry the machine's start time, by which deleteOldLogs recognises earlier boots.
 */
#include "support/diagnostics/Diagnostics.h"

#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Exceptions.h"
#include "support/file/FileUtil.h"
#include "support/file/Process.h"
#include "support/locate/Locator.h"
#include "support/version/LibraryState.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Helmid::Prerelease
{
namespace
{
std::string formatTime(const char* format, std::time_t when, bool utc)
{
    std::tm parts{};
    if (utc)
        ::gmtime_r(&when, &parts);
    else
        ::localtime_r(&when, &parts);
    char buffer[129];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    // strftime returns 0 when the result does not fit the buffer, which gives an empty string here
    // rather than unfinished text.
    return std::string(buffer, n);
}

std::string utcStamp(std::time_t when)
{
    return formatTime("%Y%m%d%H%M%S", when, true);
}

std::string stripLineFeeds(std::string text)
{
    // Only line ends at the very end go; breaks inside the text stay, so one entry can still span
    // several lines.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The first line "key: value" or "key=value" of a file whose key matches.
std::string readKeyed(const char* file, const std::string& key, char separator)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        // Splits at the first separator only, so a value may contain it again. In "cpu MHz\t\t:
        // 2400.000" the tabs before the colon are trimmed from the name, or it would not equal the
        // key.
        const auto pos = line.find(separator);
        if (pos == std::string::npos)
            continue;
        std::string name = line.substr(0, pos);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name != key)
            continue;
        std::string value = line.substr(pos + 1);
        // For a value of blanks alone the search yields npos, and the erase then empties the
        // string.
        value.erase(0, value.find_first_not_of(" \t"));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

std::string readFirstLine(const char* file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isRegularFileOfOurs(const std::string& path)
{
    struct stat st
    {
    };
    // lstat looks at the link itself, so a symbolic link is refused, as is a file of another user.
    // The callers ask this before they unlink or rename a log.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

void trace(const char* format, ...)
{
    if (!isLoggingToFile() && !isEchoingToConsole())
        return;
    va_list args;
    va_start(args, format);
    // The measuring call uses up its argument list, so it gets a copy and the real formatting
    // below keeps the original.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0)
    {
        // One byte more than the text, because vsnprintf also writes a terminating null; the
        // second resize drops it again.
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(size));
    }
    va_end(args);
    traceText(text);
}

void traceText(const std::string& text)
{
    auto& s = detail::state();
    if (!s.bFileLogging && !s.bConsoleEcho)
        return;
    const std::string entry = formatTime("[%H:%M:%S]", std::time(nullptr), false) + " " + text;
    if (s.bConsoleEcho)
    {
        // The lock is confined to this block because writeLogEntry takes the same one further
        // down.
        std::lock_guard lock(s.diagnosticsLock);
        std::fwrite(entry.data(), 1, entry.size(), stdout);
        std::fflush(stdout);
    }
    if (s.bFileLogging)
    {
        if (!HelmidFile::directoryExists(getDiagnosticsFolder()) && !ensureDiagnosticsFolder())
        {
            // The report comes back into traceText and fails on the folder again; the second
            // reportAssertion on this thread returns at once, which ends the recursion.
            HELMID_ASSERT_TEXT(false, "HelmidFile::RecursiveCreateDirectory(sDirectory)");
            return;
        }
        // Passes the bare text, not entry: writeLogEntry puts its own time stamp in front.
        writeLogEntry(Locator::getLocation(Locator::LOCATION_FILE_LOG), text);
    }
}

void startDiagnostics()
{
    auto& s = detail::state();
    const std::string log = Locator::getLocation(Locator::LOCATION_FILE_LOG);
    // With the old file gone, the next entry creates a new one and so writes a fresh header.
    if (!log.empty() && isRegularFileOfOurs(log))
        ::unlink(log.c_str());
    {
        std::lock_guard lock(s.diagnosticsLock);
        if (!s.console)
            s.console = std::make_unique<CGUIConsole>();
    }
    // The switches are on before the clean-up, so a log that cannot be deleted there is reported
    // and traced.
    s.bConsoleEcho = true;
    s.bFileLogging = true;
    s.bAssertions = true;
    if (s.bLogHousekeeping)
        deleteOldLogs();
}

void stopDiagnostics()
{
    auto& s = detail::state();
    {
        std::lock_guard lock(s.diagnosticsLock);
        s.console.reset();
    }
    // Cleared before the rename, so that a later trace, including the report of a failed rename,
    // does not create a new file under the working name.
    s.bFileLogging = false;
    if (s.bLogHousekeeping)
        finaliseLog();
}

bool isLoggingToFile()
{
    return detail::state().bFileLogging;
}

bool isEchoingToConsole()
{
    return detail::state().bConsoleEcho;
}

void setLogHousekeeping(bool housekeeping)
{
    detail::state().bLogHousekeeping = housekeeping;
}

std::string getDiagnosticsFolder()
{
    // Ends in a slash; the path builders append file names to it directly.
    return Locator::getUserStateFolder() + "Diagnostics/";
}

bool ensureDiagnosticsFolder()
{
    return HelmidFile::ensurePrivateDirectory(getDiagnosticsFolder());
}

// Builds <folder><baseName>.<machine start>_<now>_<pid>.log once per base name. The cache is
// needed because the current time is part of the name: without it, each call in a later second
// would name another file.
std::string getWorkingLogPath(const std::string& baseName)
{
    auto& s = detail::state();
    {
        std::lock_guard lock(s.cacheLock);
        if (const auto it = s.workingLogPaths.find(baseName); it != s.workingLogPaths.end())
            return it->second;
    }
    std::string machineStart;
    try
    {
        machineStart = getMachineStartStamp();
    }
    catch (const CExceptionBase&)
    {
        // Without the machine's start the log still gets a name; only its clean-up is lost.
        machineStart = "00000000000000";
    }
    const std::string path = getDiagnosticsFolder() + baseName + "." + machineStart + "_" +
                             utcStamp(std::time(nullptr)) + "_" + std::to_string(::getpid()) + ".log";
    // The lock was free while the path was built, so two threads may both arrive here with
    // different times. emplace keeps the first path and both get that one.
    std::lock_guard lock(s.cacheLock);
    return s.workingLogPaths.emplace(baseName, path).first->second;
}

// Unlike the working name, this one has neither time nor process id, so successive runs share a
// single final log per base name.
std::string getFinalLogPath(const std::string& baseName)
{
    auto& s = detail::state();
    std::lock_guard lock(s.cacheLock);
    const auto it = s.finalLogPaths.find(baseName);
    if (it != s.finalLogPaths.end())
        return it->second;
    return s.finalLogPaths.emplace(baseName, getDiagnosticsFolder() + baseName + ".log").first->second;
}

bool writeLogEntry(const std::string& path, const std::string& text)
{
    auto& s = detail::state();
    const std::string entry =
        formatTime("[%H:%M:%S]", std::time(nullptr), false) + " " + stripLineFeeds(text);
    // Up to 100 tries with 10 ms pauses, so a caller can be held for about a second before false
    // is returned. The pause lies outside the lock, which lets other threads write meanwhile.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        {
            std::lock_guard lock(s.diagnosticsLock);
            // Opened without O_CREAT first, since only a newly created file gets the header.
            // O_NOFOLLOW makes a symbolic link at this path fail on every try.
            int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
            std::string bytes;
            if (fd >= 0)
                bytes = HelmidFile::encodeLines({entry}, false);
            else if (errno == ENOENT)
            {
                // O_EXCL settles a race with another process: if it created the file in between,
                // this open fails and the next try appends without a second header.
                fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0600);
                if (fd >= 0)
                {
                    // The header is built while diagnosticsLock is held; anything added to
                    // buildLogHeader that traces would come back for the same lock.
                    auto lines = buildLogHeader();
                    lines.push_back(entry);
                    bytes = HelmidFile::encodeLines(lines, true);
                }
            }
            if (fd >= 0)
            {
                const bool written = HelmidFile::writeAllBytes(fd, bytes);
                const bool closed = ::close(fd) == 0;
                if (written && closed)
                    return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> buildLogHeader()
{
    std::vector<std::string> lines;
    const std::time_t now = std::time(nullptr);
    lines.push_back("Diagnostics started (LOCAL time): " + formatTime("%c", now, false));
    lines.push_back("UTC time: " + formatTime("%c", now, true));

    ::tzset();
    std::tm local{};
    ::localtime_r(&now, &local);
    // timezone counts seconds west of UTC, so a zone one hour east has -3600, which becomes -60
    // and prints as "-1.0 (-60)". It is set by the tzset call above; localtime_r alone need not
    // set it.
    const long standardBias = ::timezone / 60; // minutes west of UTC, as the platform counts
    if (local.tm_isdst > 0)
    {
        // tm_gmtoff counts seconds east, the opposite sense, hence the minus: 7200 becomes -120
        // and prints as "-2.0".
        const long daylightBias = -local.tm_gmtoff / 60;
        lines.push_back(std::string("DST active. Timezone: ") + ::tzname[1]);
        lines.push_back(std::string("Standard Timezone name: ") + ::tzname[0]);
        lines.push_back(fmt::sprintf("Standard bias: %.1f", standardBias / 60.0));
        lines.push_back(fmt::sprintf("Daylight bias: %.1f", daylightBias / 60.0));
    }
    else
    {
        lines.push_back(std::string("Timezone name: ") + ::tzname[0] + " no DST");
        lines.push_back(
            fmt::sprintf("Standard bias: %.1f (%d)", standardBias / 60.0, static_cast<int>(standardBias)));
    }

    lines.push_back("::HostName=" + Util::getComputerName());

    auto addValue = [&lines](const char* group, const char* name, const std::string& value)
    {
        // Values that could not be read leave no line at all, so a reader of the log must not
        // count on each name being present.
        if (!value.empty())
            lines.push_back(fmt::sprintf("%s::%s=%s", group, name, value));
    };
    utsname system{};
    const bool haveSystem = ::uname(&system) == 0;
    addValue("OS", "ProductName", readKeyed("/etc/os-release", "PRETTY_NAME", '='));
    addValue("OS", "CurrentVersion", haveSystem ? system.release : "");
    addValue("OS", "CurrentBuildNumber", haveSystem ? system.version : "");
    addValue("Hardware", "SystemBiosDate", readFirstLine("/sys/class/dmi/id/bios_date"));
    if (const std::string bios = readFirstLine("/sys/class/dmi/id/bios_version"); !bios.empty())
        lines.push_back(fmt::sprintf("%s::%s (%d)=%s", "Hardware", "SystemBiosVersion", 0, bios));

    lines.push_back(getProcessorLine());
    lines.push_back(fmt::sprintf("PathLocation::%s=%s", "LOCATION_FILE_MODULE",
                                 Locator::getLocation(Locator::LOCATION_FILE_MODULE)));
    lines.push_back(fmt::sprintf("PathLocation::%s=%s", "LOCATION_DIR_PROGRAM",
                                 Locator::getLocation(Locator::LOCATION_DIR_PROGRAM)));
    lines.push_back(fmt::sprintf("PathLocation::%s=%s", "LOCATION_DIR_USERTARVEXDATA",
                                 Locator::getLocation(Locator::LOCATION_DIR_USERTARVEXDATA)));
    lines.push_back(":-------------------------");
    lines.push_back(":");
    return lines;
}

std::string getProcessorLine()
{
    const std::string speed = readKeyed("/proc/cpuinfo", "cpu MHz", ':');
    const std::string vendor = readKeyed("/proc/cpuinfo", "vendor_id", ':');
    const std::string identifier = readKeyed("/proc/cpuinfo", "model name", ':');
    // All three values are required, and they come from the first processor listed, as readKeyed
    // stops at its first match. A cpuinfo without one of these keys gives an empty line text.
    if (speed.empty() || vendor.empty() || identifier.empty())
        return {};
    int megahertz = 0;
    try
    {
        // The cast cuts off the fraction: "2399.998" becomes 2399.
        megahertz = static_cast<int>(std::stod(speed));
    }
    catch (const std::exception&)
    {
        return {};
    }
    return fmt::sprintf("Hardware::id= %d MHz, %s, %s", megahertz, vendor, identifier);
}

std::time_t getMachineStartTime()
{
    const std::string value = readKeyed("/proc/stat", "btime", ' ');
    long long seconds = 0;
    try
    {
        std::size_t used = 0;
        seconds = std::stoll(value, &used);
        // The whole value must be a positive number; trailing characters count as failure. A
        // missing btime line gives an empty string, for which stoll throws, so each of these cases
        // ends in the exception below.
        if (used != value.size() || seconds <= 0)
            seconds = 0;
    }
    catch (const std::exception&)
    {
        seconds = 0;
    }
    if (seconds == 0)
        throw CGenericException("Unable to retrieve net statistics", "");
    return static_cast<std::time_t>(seconds);
}

std::string getMachineStartStamp()
{
    static std::string stamp; // the kernel's figure wobbles by a second; keep the first one
    static std::mutex lock;
    std::lock_guard guard(lock);
    // If the start time cannot be read, the exception passes through and stamp stays empty, so the
    // next call tries again.
    if (stamp.empty())
        stamp = utcStamp(getMachineStartTime());
    return stamp;
}

void deleteOldLogs()
{
    const std::string module = Locator::getLocation(Locator::LOCATION_FILE_MODULE);
    const std::string longForm = Util::getLongPathName(module);
    const std::string base = HelmidFile::getFileName(longForm.empty() ? module : longForm);
    std::time_t machineStart = 0;
    try
    {
        machineStart = getMachineStartTime();
    }
    catch (const CExceptionBase&)
    {
        return; // without the machine's start no log can be told old
    }
    const std::string finalLog = getFinalLogPath(base);
    std::set<std::string> logs;
    Util::listFiles(getDiagnosticsFolder() + "*.log", logs);
    for (const auto& log : logs)
    {
        const std::string name = HelmidFile::getFileName(log);
        // The final log is <base>.log and so matches the prefix too; it has to be excluded by its
        // full path. The prefix test also ensures that the substr below starts within the name.
        if (!Util::startsWithNoCase(name, base + ".") || ::strcasecmp(log.c_str(), finalLog.c_str()) == 0)
            continue;
        // The machine start stamp follows the base name; a log with none is not ours to judge.
        const std::string stamp = name.substr(base.size() + 1, 14);
        // Zeroed because strptime fills only the fields it parses, and timegm reads the others as
        // well.
        std::tm parts{};
        if (stamp.size() != 14 || stamp.find_first_not_of("0123456789") != std::string::npos ||
            ::strptime(stamp.c_str(), "%Y%m%d%H%M%S", &parts) == nullptr)
            continue;
        // The stamp was written in UTC, so timegm is the matching inverse; mktime would shift it
        // by the local offset.
        const std::time_t written = ::timegm(&parts);
        // A minute's slack absorbs small changes in the reported start time. With a machine start
        // of 1000, a stamp of 940 is kept and 939 is deleted; logs of the current boot carry about
        // the same time and stay.
        if (written + 60 >= machineStart)
            continue;
        if (isRegularFileOfOurs(log))
        {
            const bool deleted = ::unlink(log.c_str()) == 0;
            HELMID_ASSERT_TEXT(deleted, "::DeleteFile(sLogPath)");
        }
    }
}

void finaliseLog()
{
    const std::string working = Locator::getLocation(Locator::LOCATION_FILE_WORKINGLOG);
    const std::string finalLog = Locator::getLocation(Locator::LOCATION_FILE_FINALLOG);
    // A run that wrote no entry has no working log; that is no failure, and an earlier final log
    // stays as it is.
    if (!isRegularFileOfOurs(working))
        return;
    // The rename replaces a final log of an earlier run in one step.
    const bool moved = ::rename(working.c_str(), finalLog.c_str()) == 0;
    HELMID_ASSERT_TEXT(moved, "::MoveFile(sWorkingLog, sFinalLog)");
}

} // namespace Helmid::Prerelease
