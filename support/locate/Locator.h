#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>

namespace Helmid::Installation
{
class CIdentification;
}

namespace Helmid::Locator
{

// Location codes. Codes below LOCATION_FILES are folders and come back ending in "/";
// codes above it are files. LOCATION_DIRS and LOCATION_FILES only separate the groups.
enum ELocation
{
    LOCATION_DIRS = 0,
    LOCATION_DIR_PROGRAM = 1,
    LOCATION_DIR_BASE = 2,
    LOCATION_DIR_HELPDOCS = 3,
    LOCATION_DIR_DOMAINSETTINGS = 4,
    LOCATION_DIR_TEMP = 5,
    LOCATION_DIR_USERAPPDATA = 6,
    LOCATION_DIR_USERLOCALAPPDATA = 7,
    LOCATION_DIR_USERTARVEXDATA = 8,
    LOCATION_DIR_USERLOCALTARVEXDATA = 9,
    LOCATION_DIR_USERDRAFTERYDATA = 10,
    LOCATION_DIR_COMMONTARVEXFILES = 11,
    LOCATION_DIR_COMMONTARVEXFILES6432 = 12,
    LOCATION_DIR_COMMONTARVEXFILESX86 = 13,
    LOCATION_DIR_WINDOWS = 14,
    LOCATION_DIR_SYSTEM = 15,
    LOCATION_DIR_COMMONFILES = 16,
    LOCATION_DIR_PROGRAMFILES = 17,
    LOCATION_DIR_COMMONAPPDATA = 18,
    LOCATION_DIR_COMMONTARVEXDATA = 19,
    LOCATION_DIR_DOCUMENTS = 20,
    LOCATION_FILES = 21,
    LOCATION_FILE_DRAFTERYHELP = 22,
    LOCATION_FILE_WORKINGLOG = 23,
    LOCATION_FILE_FINALLOG = 24,
    LOCATION_FILE_LOG = 25,
    LOCATION_FILE_MODULE = 26,
    LOCATION_FILE_DOMAINSETTINGS = 27,
    LOCATION_FILE_STANDARDSETTINGS = 28,
};

std::string getLocation(int where);

// The first existing of: the remote-configurable "Domain Settings" folder, the configured
// fallback (not for "Postwick"), <base>/../DomainSettings and <base>/../../DomainSettings;
// the last of them when none exists. The folder's contents are outside data: this only
// locates them, and a missing folder is no error.
std::string findDomainSettings();
// The first writable of TMPDIR, TEMP, TMP, /tmp/ and /var/tmp/; empty when none is.
std::string findTempFolder();

std::string getRemoteConfigurableKey(const std::string& application = {});
// Copies the machine's value into the user's settings whenever the machine's stamp for it
// changed, then reads the user's copy.
bool readRemoteConfigurable(const std::string& valueName, std::string& text,
                            const std::string& application = {});

// The user's private folders for the maker's files that are not settings: state (logs,
// dumps, report queue) and caches. Both honour XDG_STATE_HOME and XDG_CACHE_HOME and are
// created 0700 when asked for.
std::string getUserStateFolder();
std::string getUserCacheFolder();

} // namespace Helmid::Locator

namespace Helmid::Support::File
{

// Where the support sub-folders (help, support files) are: a machine-wide redirection
// ("Software\<company>\<product>\Directory Redirections") naming an existing folder, else the
// sub-folder of the installation base. Answers are kept for the life of the process.
class CRedirections
{
public:
    CRedirections();
    ~CRedirections();
    CRedirections(const CRedirections&) = delete;
    CRedirections& operator=(const CRedirections&) = delete;

    std::string getRedirectionsKey() const;
    std::string readRedirection(const std::string& keyPath, const std::string& name) const;
    std::string locate(const std::string& subFolder);

private:
    struct SNoCase
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return ::strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };
    std::mutex m_lock;
    std::map<std::string, std::string, SNoCase> m_cache;
    std::string m_sBase;
    std::unique_ptr<Installation::CIdentification> m_pIdentification;
};

CRedirections& getRedirections();

} // namespace Helmid::Support::File
