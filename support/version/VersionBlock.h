#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Helmid
{

// A module is named by its file: the program passes its executable's path
// (Helmid::Util::getExecutablePath()), and every copy of the library derives its log, dump
// and installation names from it.
using ModuleHandle = std::string;

using VersionNumbers = std::vector<std::uint16_t>;

// Version information of a file. Programs and libraries carry it in an ELF section
// (".helmid_version", written from the project version at build time); other files such as
// application.avf are plain text in the same form:
//   [VersionInfo]
//   ProductName=Groundel
//   FileVersion=20.2.0.0
//   ...
// FileVersion and ProductVersion also give the four version numbers; FileFlags and
// FileFlagsMask are numbers in which 0x2 marks a pre-release build.
class CVersionBase
{
public:
    static constexpr std::uint32_t VS_FF_PRERELEASE = 0x2;

    struct SVersionBuffer
    {
        std::map<std::string, std::string> strings;
        VersionNumbers fileVersion;
        VersionNumbers productVersion;
        std::uint32_t fileFlags = 0;
        std::uint32_t fileFlagsMask = 0;
    };
    using StringCache = std::map<std::string, std::string>;

    // Null when the file has no version information.
    static std::unique_ptr<SVersionBuffer> loadVersionBuffer(const std::string& path);
    // Parses the text form; null when it does not start with "[VersionInfo]".
    static std::unique_ptr<SVersionBuffer> parseVersionText(const std::string& text);
    static std::string getStringValue(const SVersionBuffer* buffer, const std::string& name,
                                      StringCache& cache);
    static VersionNumbers getFileVersion(const SVersionBuffer* buffer);
    static VersionNumbers getProductVersion(const SVersionBuffer* buffer);
    // "%d.%d.%d.%d", or empty unless there are four numbers.
    static std::string formatVersion(const VersionNumbers& numbers);
};

// The version information of any file, read once at construction.
class CVersionBlockDynamic : public CVersionBase
{
public:
    explicit CVersionBlockDynamic(const std::string& path);
    virtual ~CVersionBlockDynamic();
    CVersionBlockDynamic(const CVersionBlockDynamic&) = delete;
    CVersionBlockDynamic& operator=(const CVersionBlockDynamic&) = delete;

    bool isValid() const { return m_bValid; }
    std::string getStringValue(const std::string& name);
    VersionNumbers getFileVersion() const;
    VersionNumbers getProductVersion() const;

private:
    std::unique_ptr<SVersionBuffer> m_pVersionBuffer;
    bool m_bValid = false;
    StringCache m_cache;
};

// The running program's version block and the start and stop of this copy of the library.
class CVersionBlock
{
public:
    CVersionBlock() = delete;

    // Starts this copy: remembers the name and the module, optionally installs the crash
    // handler, reads the module's version block and starts diagnostics for a pre-release
    // build or when the user's "DebugStartup" switch is on.
    static void initialise(const std::string& applicationName, const ModuleHandle& module,
                           bool installCrashHandler, bool logHousekeeping);
    static void uninitialise();

    static std::string getApplicationName();
    static ModuleHandle getModuleHandle();
    static bool isLibraryInitialised();

    static bool loadVersionInfo();
    static bool isLoaded();
    static std::string getStringValue(const std::string& name);
    static VersionNumbers getFileVersion();
    static bool isPrerelease();
    static void freeVersionInfo();
};

namespace Util
{
std::string getCompanyName();
std::string getProductName();
} // namespace Util

namespace Prerelease
{
// The per-user switches, on only when stored as a number (DWORD) equal to 1 under the
// program's own settings key ("Software\<company>\<product>").
bool readStartupFlag(const std::string& valueName);
bool isAssertStartup();
bool isDebugStartup();
bool assertionsEnabled();
void enableAssertions();
} // namespace Prerelease

} // namespace Helmid
