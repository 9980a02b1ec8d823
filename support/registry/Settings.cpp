/*
 * Maps application settings to registry keys of the current user. Each call builds the key path
 * from the profile names and the section, opens the key, reads or writes one entry and lets the
 * key go, so no key stays open between calls. The only shared state is the pair of profile names,
 * guarded by its own mutex; a change to them applies from the next call on.
 */
#include "support/registry/Settings.h"

#include "support/install/Identification.h"
#include "support/registry/Registry.h"
#include "support/version/GeneratedVersion.h"
#include "support/version/VersionBlock.h"

#include <charconv>
#include <mutex>

namespace Helmid::Settings
{
namespace
{
struct ProfileNames
{
    std::mutex lock;
    std::string company;
    std::string application;
};

// Never freed, so settings can still be read or written while static objects are being destroyed.
ProfileNames& names()
{
    static ProfileNames* n = new ProfileNames;
    return *n;
}

std::string sectionKey(const std::string& section)
{
    return getProfileKey() + "\\" + section;
}

// An empty section is refused because it would address the top level of the settings file. A
// backslash in a section opens nested groups.
bool openSection(const std::string& section, Registry::CKey& key, bool create)
{
    return !section.empty() &&
           Registry::openKey(Registry::ERoot::CurrentUser, sectionKey(section), key, create);
}
} // namespace

// An empty argument brings back the default for that name.
void setProfileKey(const std::string& company, const std::string& application)
{
    std::lock_guard guard(names().lock);
    names().company = company;
    names().application = application;
}

std::string getProfileKey()
{
    std::string company;
    std::string application;
    {
        // The lock covers just the copying, so the fallbacks below run without it. Each name falls
        // back separately: the one set by the program, then the one from Util, then the built-in
        // constant.
        std::lock_guard guard(names().lock);
        company = names().company;
        application = names().application;
    }
    if (company.empty())
        company = Util::getCompanyName();
    if (company.empty())
        company = HELMID_COMPANY_NAME;
    if (application.empty())
        application = Util::getApplicationName();
    if (application.empty())
        application = HELMID_PRODUCT_NAME;
    return "Software\\" + company + "\\" + application;
}

std::string getProfileFile()
{
    std::string file;
    std::string group;
    return Registry::mapKeyPath(Registry::ERoot::CurrentUser, getProfileKey(), file, group) ? file
                                                                                            : std::string();
}

// A text must be a decimal number from end to end: "42" gives 42, while "42 mm", "+5" or a number
// too large for int gives the default.
int getProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    Registry::CKey key;
    if (!openSection(section, key, false))
        return defaultValue;
    std::uint32_t number = 0;
    if (Registry::readDWORD(key, entry, number))
        return static_cast<int>(number);
    std::string text;
    int value = 0;
    if (Registry::readString(key, entry, text))
    {
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size())
            return value;
    }
    return defaultValue;
}

bool writeProfileInt(const std::string& section, const std::string& entry, int value)
{
    Registry::CKey key;
    // Negative numbers survive the unsigned storage: -1 is stored as "dword:ffffffff", and the
    // cast in getProfileInt() turns it back into -1.
    return openSection(section, key, true) &&
           Registry::writeDWORD(key, entry, static_cast<std::uint32_t>(value));
}

std::string getProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue)
{
    Registry::CKey key;
    std::string text;
    if (openSection(section, key, false) && Registry::readString(key, entry, text))
        return text;
    return defaultValue;
}

bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    Registry::CKey key;
    return openSection(section, key, true) && Registry::writeString(key, entry, value);
}

bool getProfileBinary(const std::string& section, const std::string& entry, std::vector<unsigned char>& bytes)
{
    Registry::CKey key;
    return openSection(section, key, false) && Registry::readBinary(key, entry, bytes);
}

bool writeProfileBinary(const std::string& section, const std::string& entry,
                        const std::vector<unsigned char>& bytes)
{
    Registry::CKey key;
    return openSection(section, key, true) && Registry::writeBinary(key, entry, bytes);
}

bool deleteProfileEntry(const std::string& section, const std::string& entry)
{
    Registry::CKey key;
    return openSection(section, key, true) && Registry::deleteValue(key, entry);
}

bool deleteProfileSection(const std::string& section)
{
    // Without the test an empty section would map to the profile key itself, whose group is empty,
    // and deleteKey() would remove the whole settings file.
    return !section.empty() && Registry::deleteKey(Registry::ERoot::CurrentUser, sectionKey(section));
}

} // namespace Helmid::Settings
