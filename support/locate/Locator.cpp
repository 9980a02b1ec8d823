/*
 * Answers where the program's folders and files are. getLocation tidies what computeLocation
 * derives, and computeLocation builds many locations from others by calling getLocation again,
 * starting from the module path, then the program folder, then the base. findDomainSettings first
 * asks readRemoteConfigurable, which brings the user's registry copy up to date before reading it.
 * CRedirections finds the support sub-folders and remembers them under its own lock, while the
 * module path is cached in the shared library state under cacheLock.
 */
#include "support/locate/Locator.h"

#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/install/Identification.h"
#include "support/registry/Registry.h"
#include "support/version/LibraryState.h"
#include "support/version/VersionBlock.h"

#include <cstdlib>
#include <mutex>

namespace Helmid::Locator
{
namespace
{
std::string special(Util::ESpecialFolder folder)
{
    return Util::getSpecialFolder(folder, true);
}

std::string moduleFile()
{
    auto& s = detail::state();
    std::lock_guard lock(s.cacheLock);
    // moduleFileFor records which module the cached path was made for, so a change of
    // hCurrentModule causes a new lookup. With no current module the executable's path is used.
    if (s.moduleFile.empty() || s.moduleFileFor != s.hCurrentModule)
    {
        s.moduleFileFor = s.hCurrentModule;
        s.moduleFile = s.hCurrentModule.empty() ? Util::getExecutablePath() : s.hCurrentModule;
    }
    return s.moduleFile;
}

std::string logBaseName()
{
    const std::string module = moduleFile();
    const std::string longForm = Util::getLongPathName(module);
    // When no long form can be had, the module path as it stands supplies the name.
    return HelmidFile::getFileName(longForm.empty() ? module : longForm);
}

// Gives the raw path, which may still hold "../" or lack the closing slash; getLocation finishes
// it. Cases may refer to other locations but must not form a circle. moduleFile drops cacheLock
// before it returns, so this recursion never runs with that lock held.
std::string computeLocation(int where)
{
    switch (where)
    {
    case LOCATION_DIR_PROGRAM:
        return HelmidFile::getDirectory(moduleFile());
    case LOCATION_DIR_BASE:
    {
        const std::string program = getLocation(LOCATION_DIR_PROGRAM);
        const std::string longForm = HelmidFile::addTrailingBackslash(Util::getLongPathName(program));
        const std::string suffix = "Components/";
        // Comparing a tail as long as the suffix makes this an ends-with test that ignores case. A
        // program in /opt/app/Components/ yields /opt/app/Components/../, which getLocation then
        // passes through getFullPath.
        if (longForm.size() >= suffix.size() &&
            Util::startsWithNoCase(std::string_view(longForm).substr(longForm.size() - suffix.size()),
                                   suffix))
            return program + "../";
        return program;
    }
    case LOCATION_DIR_HELPDOCS:
        return Support::File::getRedirections().locate("HelpDocs/");
    case LOCATION_DIR_DOMAINSETTINGS:
        return findDomainSettings();
    case LOCATION_DIR_TEMP:
        return findTempFolder();
    case LOCATION_DIR_USERAPPDATA:
        return special(Util::ESpecialFolder::UserAppData);
    case LOCATION_DIR_USERLOCALAPPDATA:
        return special(Util::ESpecialFolder::UserLocalAppData);
    case LOCATION_DIR_USERTARVEXDATA:
        // getLocation returns folders with their closing slash, so names are appended directly
        // here and in the cases below.
        return getLocation(LOCATION_DIR_USERAPPDATA) + "Tarvex";
    case LOCATION_DIR_USERLOCALTARVEXDATA:
        return getLocation(LOCATION_DIR_USERLOCALAPPDATA) + "Tarvex";
    case LOCATION_DIR_USERDRAFTERYDATA:
        return getLocation(LOCATION_DIR_USERAPPDATA) + "Draftery";
    // The three codes share one answer here.
    case LOCATION_DIR_COMMONTARVEXFILES:
    case LOCATION_DIR_COMMONTARVEXFILES6432:
    case LOCATION_DIR_COMMONTARVEXFILESX86:
        return getLocation(LOCATION_DIR_COMMONFILES) + "Tarvex";
    case LOCATION_DIR_WINDOWS:
        return special(Util::ESpecialFolder::Windows);
    case LOCATION_DIR_SYSTEM:
        return special(Util::ESpecialFolder::System);
    case LOCATION_DIR_COMMONFILES:
        return special(Util::ESpecialFolder::ProgramFilesCommon);
    case LOCATION_DIR_PROGRAMFILES:
        return special(Util::ESpecialFolder::ProgramFiles);
    case LOCATION_DIR_COMMONAPPDATA:
        return special(Util::ESpecialFolder::CommonAppData);
    case LOCATION_DIR_COMMONTARVEXDATA:
        return getLocation(LOCATION_DIR_COMMONAPPDATA) + "Tarvex";
    case LOCATION_DIR_DOCUMENTS:
        return special(Util::ESpecialFolder::Documents);
    case LOCATION_FILE_DRAFTERYHELP:
        return getLocation(LOCATION_DIR_HELPDOCS) + "Draftery.hlp";
    case LOCATION_FILE_WORKINGLOG:
    case LOCATION_FILE_LOG:
        return Prerelease::getWorkingLogPath(logBaseName());
    case LOCATION_FILE_FINALLOG:
        return Prerelease::getFinalLogPath(logBaseName());
    case LOCATION_FILE_MODULE:
        return moduleFile();
    case LOCATION_FILE_DOMAINSETTINGS:
        return getLocation(LOCATION_DIR_DOMAINSETTINGS) + "DomainSettings.txt";
    case LOCATION_FILE_STANDARDSETTINGS:
        return Support::File::getRedirections().locate("support/") + "StandardSettings.txt";
    default:
        // Reached for a code outside the enumeration; the empty text passes through getLocation
        // unchanged.
        HELMID_ASSERT(false);
        return {};
    }
}
} // namespace

std::string getLocation(int where)
{
    HELMID_ASSERT_TEXT((where != LOCATION_DIRS) && (where != LOCATION_FILES),
                       "(iWhere != LOCATION_DIRS) && (iWhere != LOCATION_FILES)");
    // The two separators name no place and give an empty text.
    if (where == LOCATION_DIRS || where == LOCATION_FILES)
        return {};
    std::string result = computeLocation(where);
    // An empty result stays empty, so callers can still tell that nothing was found.
    if (!result.empty())
    {
        result = HelmidFile::getFullPath(result);
        // The order of ELocation decides this: a new folder code has to stay below LOCATION_FILES
        // to get its slash.
        if (where < LOCATION_FILES)
            result = HelmidFile::addTrailingBackslash(result);
    }
    return result;
}

std::string findTempFolder()
{
    std::vector<std::string> candidates;
    for (const char* variable : {"TMPDIR", "TEMP", "TMP"})
    {
        // A variable that is unset or empty adds no candidate.
        if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0')
            candidates.push_back(value);
    }
    candidates.push_back("/tmp/");
    candidates.push_back("/var/tmp/");
    for (const auto& candidate : candidates)
    {
        if (HelmidFile::directoryWritable(candidate))
            return HelmidFile::addTrailingBackslash(candidate);
    }
    return {};
}

std::string findDomainSettings()
{
    std::vector<std::string> candidates;
    std::string remote;
    // Only an absolute folder is taken: a relative one would depend on the current folder.
    if (readRemoteConfigurable("Domain Settings", remote) && !remote.empty() && remote[0] == '/')
        candidates.push_back(remote);
    const std::string fallback = HELMID_DOMAIN_SETTINGS_FALLBACK;
    // This asks for CVersionBlock's own name, not the identified one that Util::getApplicationName
    // prefers.
    if (!fallback.empty() && CVersionBlock::getApplicationName() != "Postwick")
        candidates.push_back(fallback);
    const std::string base = getLocation(LOCATION_DIR_BASE);
    candidates.push_back(base + "../DomainSettings");
    candidates.push_back(base + "../../DomainSettings");
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const bool found = HelmidFile::directoryExists(candidates[i]);
        Prerelease::trace("Testing for DomainSettings: %d: \"%s\", bFound = %d\n", static_cast<int>(i),
                          candidates[i].c_str(), found ? 1 : 0);
        if (found)
            return candidates[i];
    }
    // The two folders under the base are always added, so the list is never empty here.
    return candidates.back();
}

std::string getRemoteConfigurableKey(const std::string& application)
{
    // For "Postwick" the key is Software\Tarvex\Postwick\Remote Configurable.
    const std::string name = application.empty() ? Util::getApplicationName() : application;
    return "Software\\Tarvex\\" + name + "\\Remote Configurable";
}

bool readRemoteConfigurable(const std::string& valueName, std::string& text, const std::string& application)
{
    using namespace Registry;
    const std::string key = getRemoteConfigurableKey(application);
    const std::string stamps = key + "\\Stamps";
    std::string machineStamp;
    std::string machineValue;
    // Both the stamp and the value must be readable on the machine side; a machine value without a
    // stamp is never copied.
    if (readStringValue(ERoot::LocalMachine, stamps, valueName, machineStamp) &&
        readStringValue(ERoot::LocalMachine, key, valueName, machineValue))
    {
        std::string userStamp;
        // A user without a stamp, or with "6" against the machine's "7", gets the copy. With equal
        // stamps the user's value is left alone, so a change made there lasts until the machine's
        // stamp changes.
        if (!readStringValue(ERoot::CurrentUser, stamps, valueName, userStamp) || userStamp != machineStamp)
        {
            CKey userKey;
            if (openKey(ERoot::CurrentUser, key, userKey, true))
            {
                // The value is written before the stamp: if the program ends in between, the
                // stamps still differ and the next call copies again.
                writeString(userKey, valueName, machineValue);
                closeKey(userKey);
            }
            CKey stampKey;
            if (openKey(ERoot::CurrentUser, stamps, stampKey, true))
            {
                writeString(stampKey, valueName, machineStamp);
                closeKey(stampKey);
            }
        }
    }
    // The answer comes from the user's copy alone, so a value without a stamp on the machine is
    // not seen here.
    return readStringValue(ERoot::CurrentUser, key, valueName, text);
}

std::string getUserStateFolder()
{
    // No location code exists for this folder, so the closing slash is added here rather than by
    // getLocation.
    return HelmidFile::addTrailingBackslash(special(Util::ESpecialFolder::UserState) + "Tarvex");
}

std::string getUserCacheFolder()
{
    return HelmidFile::addTrailingBackslash(special(Util::ESpecialFolder::UserCache) + "Tarvex");
}

} // namespace Helmid::Locator

namespace Helmid::Support::File
{

// Holds an identification of its own, so releasing the shared one does not affect the redirections
// key.
CRedirections::CRedirections()
    : m_pIdentification(std::make_unique<Installation::CIdentification>(std::string()))
{
}

// Defined here because the header only declares CIdentification, and unique_ptr needs the complete
// type to delete it.
CRedirections::~CRedirections() = default;

std::string CRedirections::getRedirectionsKey() const
{
    const std::string product =
        m_pIdentification->isValid() ? m_pIdentification->getProductName() : Util::getProductName();
    return "Software\\" + Util::getCompanyName() + "\\" + product + "\\Directory Redirections";
}

std::string CRedirections::readRedirection(const std::string& keyPath, const std::string& name) const
{
    HELMID_ASSERT_TEXT(name.find('\\') == std::string::npos, "sRedirectionKey.Find(_T('\\\\')) == -1");
    std::string folder;
    // Only the machine's registry is read. A redirection to a folder that does not exist counts as
    // none, and locate then uses the base.
    if (Registry::readStringValue(Registry::ERoot::LocalMachine, keyPath, name, folder) &&
        HelmidFile::directoryExists(folder))
        return HelmidFile::addTrailingBackslash(folder);
    return {};
}

std::string CRedirections::locate(const std::string& subFolder)
{
    std::string key = subFolder;
    // "HelpDocs/" and "HelpDocs" become one key, and the map also ignores case, so both spellings
    // share one cache entry.
    while (!key.empty() && (key.back() == '/' || key.back() == '\\'))
        key.pop_back();
    // Held through the registry read and the base lookup. std::mutex does not recurse, so finding
    // LOCATION_DIR_BASE must never lead back to locate.
    std::lock_guard guard(m_lock);
    auto it = m_cache.find(key);
    if (it == m_cache.end())
    {
        std::string folder = readRedirection(getRedirectionsKey(), key);
        if (folder.empty())
        {
            // The base is fetched once, and only when some sub-folder has no redirection.
            if (m_sBase.empty())
                m_sBase = Locator::getLocation(Locator::LOCATION_DIR_BASE);
            folder = m_sBase + key + "/";
        }
        it = m_cache.emplace(key, folder).first;
    }
    return it->second;
}

CRedirections& getRedirections()
{
    static std::mutex lock;
    static CRedirections* redirections = nullptr;
    std::lock_guard guard(lock);
    if (redirections == nullptr)
        redirections = new CRedirections;
    return *redirections;
}

} // namespace Helmid::Support::File
