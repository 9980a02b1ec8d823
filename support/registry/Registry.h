#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings that Windows keeps in the registry, kept in wxFileConfig files instead.
// A key path "Software\<company>\<product>\<rest...>" names the file
//   <root>/<company>/<product>/settings.ini
// and, inside it, the group <rest> (one level per key). The user's root is XDG_CONFIG_HOME
// (~/.config), the machine's the first folder of XDG_CONFIG_DIRS (/etc/xdg). Key and value
// names are kept as given; a "/" in a name is escaped, since wxConfig reads it as a path.
//
// Values keep their type: a number is stored as "dword:0000002a", a list of texts as
// "multi_sz:..." and bytes as "hex:..."; a plain text is stored as it is. Nothing read is ever
// expanded (no environment variables), so a value is only ever data.
namespace Helmid::Registry
{

enum class ERoot
{
    CurrentUser,
    LocalMachine,
};

enum class EValueType
{
    None,
    String,
    ExpandString,
    MultiString,
    DWord,
    Binary,
};

// An open key: the file and the group within it. Every read and write goes to the file, so
// keys opened side by side never overwrite each other's changes.
class CKey
{
public:
    bool isOpen() const { return m_bOpen; }
    bool isWritable() const { return m_bWritable; }
    const std::string& getFile() const { return m_sFile; }
    const std::string& getGroup() const { return m_sGroup; }

private:
    friend bool openKey(ERoot, const std::string&, CKey&, bool, unsigned);
    friend bool closeKey(CKey&);
    std::string m_sFile;
    std::string m_sGroup;
    bool m_bOpen = false;
    bool m_bWritable = false;
};

// Without create: opens an existing key for reading. With create: opens the key for writing,
// creating its folder (private to the user for the user's root) as needed. options is unused.
bool openKey(ERoot root, const std::string& keyPath, CKey& key, bool create, unsigned options = 0);
bool closeKey(CKey& key);

EValueType getValueType(const CKey& key, const std::string& name);
// Each is true only for a value of its own type.
bool readDWORD(const CKey& key, const std::string& name, std::uint32_t& value);
// A String or ExpandString value, not expanded.
bool readString(const CKey& key, const std::string& name, std::string& text);
bool readMultiString(const CKey& key, const std::string& name, std::vector<std::string>& list);
bool readBinary(const CKey& key, const std::string& name, std::vector<unsigned char>& bytes);
// A DWORD value; true exactly when it is 1.
bool readBool(const CKey& key, const std::string& name, bool& value);

bool writeString(CKey& key, const std::string& name, const std::string& text,
                 EValueType type = EValueType::String);
bool writeDWORD(CKey& key, const std::string& name, std::uint32_t value);
bool writeMultiString(CKey& key, const std::string& name, const std::vector<std::string>& list);
bool writeBinary(CKey& key, const std::string& name, const std::vector<unsigned char>& bytes);
bool deleteValue(CKey& key, const std::string& name);
// Removes a key with its values and sub-keys.
bool deleteKey(ERoot root, const std::string& keyPath);
// The names of the key's values and of its sub-keys.
std::vector<std::string> listValueNames(const CKey& key);
std::vector<std::string> listSubKeys(const CKey& key);

// Opens for reading, reads a text value, closes.
bool readStringValue(ERoot root, const std::string& keyPath, const std::string& name, std::string& text);

// Where a key lives; false for a path that names no company and product.
bool mapKeyPath(ERoot root, const std::string& keyPath, std::string& file, std::string& group);
std::string getRootFolder(ERoot root);

// "%" -> "%25", "/" -> "%2F", and a name of only dots has its first dot escaped ("%2E").
std::string escapeName(std::string_view name);
std::string unescapeName(std::string_view name);

} // namespace Helmid::Registry
