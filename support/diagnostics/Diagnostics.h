#pragma once

#include <ctime>
#include <string>
#include <vector>

// The trace facility. Off in a normal release run; started by a pre-release build or the
// user's "DebugStartup" switch. While it runs, every entry is time-stamped and goes to
// standard output and to a working log in the user's private diagnostics folder
// ($XDG_STATE_HOME/Tarvex/Diagnostics/, 0700). Logs are UTF-16LE with a byte-order mark and
// CR LF line ends; a new log opens with a header describing the machine.
namespace Helmid::Prerelease
{

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceText(const std::string& text);

void startDiagnostics();
void stopDiagnostics();
bool isLoggingToFile();
bool isEchoingToConsole();
void setLogHousekeeping(bool housekeeping);

std::string getDiagnosticsFolder();
// Creates the folder private to the user; false when it cannot be made safe.
bool ensureDiagnosticsFolder();

// <folder><base>.<machine start>_<now UTC>_<pid>.log, fixed at first use for each base name.
std::string getWorkingLogPath(const std::string& baseName);
// <folder><base>.log
std::string getFinalLogPath(const std::string& baseName);

// Appends one entry ("[HH:MM:SS] text", trailing line feeds removed) to the log; a new log
// is created exclusively (never through a link) with the header first. Retries up to 100
// times, 10 ms apart, then drops the entry; true when it was written.
bool writeLogEntry(const std::string& path, const std::string& text);
std::vector<std::string> buildLogHeader();
std::string getProcessorLine();

// The machine's last start (UTC seconds); raises Helmid::CGenericException when unknown.
std::time_t getMachineStartTime();
// That time as UTC "%Y%m%d%H%M%S".
std::string getMachineStartStamp();

// Deletes this program's logs written before the machine's last start; the final log and
// logs of this start stay.
void deleteOldLogs();
// Moves the working log over the final log.
void finaliseLog();

} // namespace Helmid::Prerelease
