/*
 * Stores typed values as tagged text in settings files. A key path is split into a file and a
 * group, and an open key carries only those names, so reads, writes and listings load the file
 * afresh. Reads hold one process-wide mutex; writes hold it together with a lock on a neighbouring
 * file, which also holds back other processes running this code. On the way back the tag is split
 * off, and a value of the wrong type is refused. The mutex is not recursive, so a function that
 * holds it must not call another that takes it.
 */
#include "support/registry/Registry.h"

#include "support/file/FileUtil.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace Helmid::Registry
{
namespace
{
constexpr const char* kFileName = "settings.ini";

// wxWidgets objects are not meant to be shared between threads; one lock covers them all.
std::mutex& configLock()
{
    // Allocated once and never freed, so code that still runs while the program exits finds a live
    // mutex.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

std::string utf8(const wxString& text)
{
    // The buffer may point into text, so the bytes are copied out, by length, which also keeps
    // embedded zeros.
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Loads the file into memory; changes stay there until Flush(). The global file name is empty, so
// no system-wide file is mixed in.
std::unique_ptr<wxFileConfig> openConfig(const std::string& file)
{
    wxLogNull quiet;
    auto config = std::make_unique<wxFileConfig>(wxString(), wxString(), wx(file), wxString(),
                                                 wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
    // With expansion on, wxWidgets would replace a stored "$HOME" on reading; here it comes back
    // as written.
    config->SetExpandEnvVars(false);
    // Files that Flush() creates get no permissions for group or others.
    config->SetUmask(0077);
    return config;
}

// The leading slash makes the path absolute. The group was escaped when the key was mapped, so
// only the name is escaped here: group "Units" and name "a/b" give "/Units/a%2Fb".
wxString entryPath(const CKey& key, const std::string& name)
{
    return wx("/" + (key.getGroup().empty() ? std::string() : key.getGroup() + "/") + escapeName(name));
}

// Gives the stored text with its tag still on. raw keeps its old content when the key is closed,
// the name is empty or the entry is missing.
bool readRaw(const CKey& key, const std::string& name, std::string& raw)
{
    if (!key.isOpen() || name.empty())
        return false;
    std::lock_guard lock(configLock());
    auto config = openConfig(key.getFile());
    wxString value;
    wxLogNull quiet;
    if (!config->Read(entryPath(key, name), &value))
        return false;
    raw = utf8(value);
    return true;
}

// Serialises writers of one file, within this process and across processes.
class CWriteLock
{
public:
    explicit CWriteLock(const std::string& file) : m_lock(configLock())
    {
        // The lock sits on a separate file because deleteKey() unlinks the settings file, and a
        // lock on a removed file would not hold back a writer that creates a new one. If the open
        // fails, m_fd stays negative and only the mutex is held.
        m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~CWriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CWriteLock(const CWriteLock&) = delete;
    CWriteLock& operator=(const CWriteLock&) = delete;

private:
    // Taken before the constructor body and released after the destructor body, so the mutex
    // encloses the file lock.
    std::lock_guard<std::mutex> m_lock;
    int m_fd = -1;
};

// Loads, changes and writes back as one step. The lock must come before openConfig(): Flush()
// writes out what was loaded there and could otherwise undo what another process wrote in between.
// A change that returns false ends the call without a Flush().
template <typename Change> bool changeFile(const CKey& key, Change change)
{
    if (!key.isOpen() || !key.isWritable())
        return false;
    CWriteLock lock(key.getFile());
    auto config = openConfig(key.getFile());
    wxLogNull quiet;
    if (!change(*config))
        return false;
    return config->Flush();
}

bool writeRaw(CKey& key, const std::string& name, const std::string& raw)
{
    // An empty name would leave a path that ends at the group and names no entry.
    if (name.empty())
        return false;
    const wxString path = entryPath(key, name);
    return changeFile(key, [&](wxFileConfig& config) { return config.Write(path, wx(raw)); });
}

// No tag is the beginning of another, so the order of the search does not matter.
constexpr std::string_view kTags[] = {"sz:", "expand_sz:", "multi_sz:", "dword:", "hex:"};

// "dword:0000002a" gives DWord with the payload "0000002a"; "metres" has no tag and is a String
// with the whole text as payload.
EValueType classify(const std::string& raw, std::string& payload)
{
    for (const auto tag : kTags)
    {
        if (raw.starts_with(tag))
        {
            payload = raw.substr(tag.size());
            if (tag == "sz:")
                return EValueType::String;
            if (tag == "expand_sz:")
                return EValueType::ExpandString;
            if (tag == "multi_sz:")
                return EValueType::MultiString;
            if (tag == "dword:")
                return EValueType::DWord;
            // Only "hex:" is left here. A tag added to kTags needs its own branch above, or its
            // values would be taken for bytes.
            return EValueType::Binary;
        }
    }
    payload = raw;
    return EValueType::String;
}

// A bare newline ends an item in the stored list, so one inside an item becomes a backslash and
// "n". Backslashes are doubled so that readMultiString() can tell the two apart.
std::string escapeItem(const std::string& item)
{
    std::string out;
    for (const char c : item)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
} // namespace

// The percent sign is escaped too, so that unescapeName() restores a name such as "a%2Fb" exactly.
// Names of only dots are changed because ".." means the parent in a folder path and in a wxConfig
// path alike; it becomes "%2E.".
std::string escapeName(std::string_view name)
{
    std::string out;
    const bool onlyDots = !name.empty() && name.find_first_not_of('.') == std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const char c = name[i];
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else if (c == '.' && i == 0 && onlyDots)
            out += "%2E";
        else
            out += c;
    }
    return out;
}

std::string unescapeName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '%' && i + 2 < name.size())
        {
            unsigned value = 0;
            // Both characters must be hex digits: "%2F" becomes "/", while "%2x" stops after one
            // digit and is copied unchanged, as is a "%" with fewer than two characters after it.
            const auto result = std::from_chars(name.data() + i + 1, name.data() + i + 3, value, 16);
            if (result.ec == std::errc() && result.ptr == name.data() + i + 3)
            {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

std::string getRootFolder(ERoot root)
{
    if (root == ERoot::CurrentUser)
        return Util::getSpecialFolder(Util::ESpecialFolder::UserAppData, false);
    std::string dirs;
    if (const char* value = std::getenv("XDG_CONFIG_DIRS"); value != nullptr)
        dirs = value;
    // "/opt/conf:/etc/xdg" gives "/opt/conf". An unset variable, or a first folder that is empty
    // or relative, gives the fixed default.
    const std::string first = dirs.substr(0, dirs.find(':'));
    return !first.empty() && first[0] == '/' ? first : std::string("/etc/xdg");
}

// "Software\Tarvex\Groundel\Units\Length" gives the file <root>/Tarvex/Groundel/settings.ini and
// the group "Units/Length". Empty parts are dropped, so doubled or trailing backslashes change
// nothing. file and group are set only on success.
bool mapKeyPath(ERoot root, const std::string& keyPath, std::string& file, std::string& group)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= keyPath.size())
    {
        auto end = keyPath.find('\\', start);
        if (end == std::string::npos)
            end = keyPath.size();
        if (end > start)
            parts.push_back(keyPath.substr(start, end - start));
        start = end + 1;
    }
    // The prefix test and the length together match the whole word in any case; "SoftwareX" stays
    // and counts as the company.
    if (!parts.empty() && Util::startsWithNoCase(parts[0], "Software") && parts[0].size() == 8)
        parts.erase(parts.begin());
    if (parts.size() < 2)
        return false;
    const std::string base = getRootFolder(root);
    if (base.empty())
        return false;
    file = base + "/" + escapeName(parts[0]) + "/" + escapeName(parts[1]) + "/" + kFileName;
    group.clear();
    for (std::size_t i = 2; i < parts.size(); ++i)
        group += (group.empty() ? "" : "/") + escapeName(parts[i]);
    return true;
}

bool openKey(ERoot root, const std::string& keyPath, CKey& key, bool create, unsigned /*options*/)
{
    // Cleared first, so a failed open leaves the key closed.
    key = CKey();
    std::string file;
    std::string group;
    if (!mapKeyPath(root, keyPath, file, group))
        return false;
    if (create)
    {
        // Only the folder is made here; the file itself comes with the first Flush().
        const std::string folder = HelmidFile::getDirectory(file);
        const bool ready = root == ERoot::CurrentUser ? HelmidFile::ensurePrivateDirectory(folder)
                                                      : HelmidFile::RecursiveCreateDirectory(folder, 0755);
        if (!ready)
            return false;
    }
    else
    {
        if (!HelmidFile::fileExists(file))
            return false;
        if (!group.empty())
        {
            std::lock_guard lock(configLock());
            auto config = openConfig(file);
            if (!config->HasGroup(wx("/" + group)))
                return false;
        }
    }
    key.m_sFile = file;
    key.m_sGroup = group;
    key.m_bOpen = true;
    key.m_bWritable = create;
    return true;
}

// A key holds no handle, so closing just clears it, and closing it again returns false.
bool closeKey(CKey& key)
{
    const bool wasOpen = key.m_bOpen;
    key = CKey();
    return wasOpen;
}

EValueType getValueType(const CKey& key, const std::string& name)
{
    std::string raw;
    std::string payload;
    return readRaw(key, name, raw) ? classify(raw, payload) : EValueType::None;
}

bool readDWORD(const CKey& key, const std::string& name, std::uint32_t& value)
{
    std::string raw;
    std::string payload;
    if (!readRaw(key, name, raw) || classify(raw, payload) != EValueType::DWord || payload.empty())
        return false;
    std::uint32_t parsed = 0;
    const auto result = std::from_chars(payload.data(), payload.data() + payload.size(), parsed, 16);
    // The whole payload must be hex digits that fit 32 bits; a stray character stops the parse
    // early and a larger number is an error. value is untouched in both cases.
    if (result.ec != std::errc() || result.ptr != payload.data() + payload.size())
        return false;
    value = parsed;
    return true;
}

bool readString(const CKey& key, const std::string& name, std::string& text)
{
    std::string raw;
    std::string payload;
    if (!readRaw(key, name, raw))
        return false;
    const EValueType type = classify(raw, payload);
    if (type != EValueType::String && type != EValueType::ExpandString)
        return false;
    // As stored, cut at the first terminator.
    text = payload.substr(0, payload.find('\0'));
    return true;
}

bool readMultiString(const CKey& key, const std::string& name, std::vector<std::string>& list)
{
    std::string raw;
    std::string payload;
    if (!readRaw(key, name, raw) || classify(raw, payload) != EValueType::MultiString)
        return false;
    list.clear();
    std::string item;
    for (std::size_t i = 0; i < payload.size(); ++i)
    {
        if (payload[i] == '\\' && i + 1 < payload.size())
        {
            // After a backslash "n" stands for a newline and any other character for itself, so a
            // doubled backslash gives one.
            item += payload[i + 1] == 'n' ? '\n' : payload[i + 1];
            ++i;
        }
        else if (payload[i] == '\n')
        {
            if (item.empty())
                return true; // an empty string ends the list
            list.push_back(std::move(item));
            item.clear();
        }
        else
            item += payload[i];
    }
    // A last item without its closing newline still counts.
    if (!item.empty())
        list.push_back(std::move(item));
    return true;
}

// Two digits make one byte, so an odd count is refused. The bytes are gathered in a local vector,
// so a bad digit halfway leaves the caller's as it was. A bare "hex:" is a valid empty value.
bool readBinary(const CKey& key, const std::string& name, std::vector<unsigned char>& bytes)
{
    std::string raw;
    std::string payload;
    if (!readRaw(key, name, raw) || classify(raw, payload) != EValueType::Binary || payload.size() % 2 != 0)
        return false;
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < payload.size(); i += 2)
    {
        unsigned value = 0;
        const auto result = std::from_chars(payload.data() + i, payload.data() + i + 2, value, 16);
        if (result.ec != std::errc() || result.ptr != payload.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    bytes = std::move(out);
    return true;
}

bool readBool(const CKey& key, const std::string& name, bool& value)
{
    std::uint32_t number = 0;
    if (!readDWORD(key, name, number))
        return false;
    value = number == 1;
    return true;
}

bool writeString(CKey& key, const std::string& name, const std::string& text, EValueType type)
{
    std::string raw;
    if (type == EValueType::ExpandString)
        raw = "expand_sz:" + text;
    else
    {
        std::string payload;
        // A text that looks tagged gets "sz:" in front: "dword:1" is stored as "sz:dword:1".
        // classify() calls "sz:..." a String, so that case needs its own test, or reading would
        // strip the prefix from the user's text.
        const bool tagged = classify(text, payload) != EValueType::String || text.starts_with("sz:");
        raw = tagged ? "sz:" + text : text;
    }
    return writeRaw(key, name, raw);
}

bool writeDWORD(CKey& key, const std::string& name, std::uint32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    std::string hex(digits, result.ptr);
    // A 32-bit value has at most 8 hex digits, so the padding cannot go below zero: 42 gives "2a"
    // with six zeros in front.
    return writeRaw(key, name, "dword:" + std::string(8 - hex.size(), '0') + hex);
}

bool writeMultiString(CKey& key, const std::string& name, const std::vector<std::string>& list)
{
    std::string raw = "multi_sz:";
    for (const auto& item : list)
    {
        if (item.empty())
            break; // an empty string would end the list on reading
        raw += escapeItem(item) + "\n";
    }
    return writeRaw(key, name, raw);
}

bool writeBinary(CKey& key, const std::string& name, const std::vector<unsigned char>& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string raw = "hex:";
    for (const unsigned char b : bytes)
    {
        raw += kHex[b >> 4];
        raw += kHex[b & 0xF];
    }
    return writeRaw(key, name, raw);
}

bool deleteValue(CKey& key, const std::string& name)
{
    const wxString path = entryPath(key, name);
    // The false keeps the group when its last entry goes.
    return changeFile(key, [&](wxFileConfig& config) { return config.DeleteEntry(path, false); });
}

bool deleteKey(ERoot root, const std::string& keyPath)
{
    CKey key;
    // Opened with create because changeFile() refuses a key that is not writable.
    if (!openKey(root, keyPath, key, true))
        return false;
    const std::string group = key.getGroup();
    if (group.empty())
    {
        const std::string file = key.getFile();
        CWriteLock lock(file);
        // A key without a group is the whole file, so the file is removed; one that is already
        // missing counts as deleted.
        return ::unlink(file.c_str()) == 0 || errno == ENOENT;
    }
    return changeFile(key, [&](wxFileConfig& config) { return config.DeleteGroup(wx("/" + group)); });
}

namespace
{
template <bool Groups> std::vector<std::string> listNames(const CKey& key)
{
    std::vector<std::string> names;
    if (!key.isOpen())
        return names;
    std::lock_guard lock(configLock());
    auto config = openConfig(key.getFile());
    wxLogNull quiet;
    // The enumeration below goes by the current path and lists that level only, so the path must
    // be set first.
    config->SetPath(wx("/" + key.getGroup()));
    wxString name;
    long index = 0;
    bool more = Groups ? config->GetFirstGroup(name, index) : config->GetFirstEntry(name, index);
    while (more)
    {
        names.push_back(unescapeName(utf8(name)));
        more = Groups ? config->GetNextGroup(name, index) : config->GetNextEntry(name, index);
    }
    return names;
}
} // namespace

std::vector<std::string> listValueNames(const CKey& key)
{
    return listNames<false>(key);
}

std::vector<std::string> listSubKeys(const CKey& key)
{
    return listNames<true>(key);
}

bool readStringValue(ERoot root, const std::string& keyPath, const std::string& name, std::string& text)
{
    CKey key;
    if (!openKey(root, keyPath, key, false))
        return false;
    const bool read = readString(key, name, text);
    closeKey(key);
    return read;
}

} // namespace Helmid::Registry
