/*
 * Embeds a version block in the binary, reads such blocks back from files, and starts and stops
 * the library around them. Reading goes from path to raw text (an ELF section or a plain text
 * file), then to a parsed buffer, which the getters query through a cache. CVersionBlock holds one
 * such buffer for the running module, CVersionBlockDynamic one for a file of the caller's choice.
 * initialise has to load the version information before it looks at the prerelease flag or the
 * startup switches, as the switches are stored under the company and product names from that
 * block.
 */
#include "support/version/VersionBlock.h"

#include "support/crash/MiniDumper.h"
#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/install/Identification.h"
#include "support/locate/Locator.h"
#include "support/registry/Registry.h"
#include "support/version/GeneratedVersion.h"
#include "support/version/LibraryState.h"

#include <charconv>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The version block of every binary that links this library. Kept even though nothing
// refers to it: it is read back from the file by name.
extern "C" __attribute__((used, section(".helmid_version"))) const char helmid_version_block[] =
    "[VersionInfo]\n"
    "CompanyName=" HELMID_COMPANY_NAME "\n"
    "ProductName=" HELMID_PRODUCT_NAME "\n"
    "FileVersion=" HELMID_VERSION_TEXT "\n"
    "ProductVersion=" HELMID_VERSION_TEXT "\n"
    "SpecialBuild=" HELMID_SPECIAL_BUILD "\n"
    "FileFlags=" HELMID_FILE_FLAGS "\n"
    "FileFlagsMask=0x3f\n";

namespace Helmid
{
namespace detail
{
LibraryState& state()
{
    // Initialisation of a local static happens once even if several threads arrive together.
    static LibraryState* s = new LibraryState;
    return *s;
}
} // namespace detail

namespace
{
// 64 KiB, used as the limit for the section name table, the version section and plain text files,
// so a damaged size field cannot cause a huge allocation.
constexpr std::size_t kMaxBlock = 64 * 1024;
constexpr const char* kSectionName = ".helmid_version";

// A short read counts as a failure, so callers get all the bytes or none. pread takes its own
// offset, so the calls do not depend on each other's file position.
bool readAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    return ::pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Finds the version section by name and returns its text, or an empty string if something does not
// add up. One template serves 32-bit and 64-bit files, which differ only in their header types.
// Offsets and sizes from the file are checked against its length before use.
template <typename Ehdr, typename Shdr> std::string readElfSection(int fd, off_t fileSize)
{
    Ehdr header{};
    // The table is read as an array of Shdr, so the entry size must match exactly. This also turns
    // away files of the other byte order, where a 64 would read as 16384.
    if (!readAt(fd, &header, sizeof header, 0) || header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return {};
    // Compares with the space left after the offset instead of adding to the offset, which could
    // overflow. In a file of 10000 bytes with the table at 9000, 30 entries of 64 bytes need 1920
    // but only 1000 are left, so it is refused.
    if (header.e_shoff == 0 || header.e_shoff > static_cast<std::uint64_t>(fileSize) ||
        static_cast<std::uint64_t>(header.e_shnum) * sizeof(Shdr) >
            static_cast<std::uint64_t>(fileSize) - header.e_shoff)
        return {};
    std::vector<Shdr> sections(header.e_shnum);
    if (!readAt(fd, sections.data(), sections.size() * sizeof(Shdr), static_cast<off_t>(header.e_shoff)))
        return {};
    const Shdr& names = sections[header.e_shstrndx];
    if (names.sh_offset > static_cast<std::uint64_t>(fileSize) || names.sh_size > kMaxBlock ||
        names.sh_size > static_cast<std::uint64_t>(fileSize) - names.sh_offset)
        return {};
    std::string table(names.sh_size, '\0');
    if (!readAt(fd, table.data(), table.size(), static_cast<off_t>(names.sh_offset)))
        return {};
    for (const Shdr& section : sections)
    {
        // The offset is checked first, so the comparison starts inside the table. It also ends
        // there, because a std::string keeps a zero after its last byte even if the table lacks
        // one.
        if (section.sh_name >= table.size() ||
            std::strcmp(table.c_str() + section.sh_name, kSectionName) != 0)
            continue;
        // A NOBITS section occupies no bytes in the file, so its offset and size would point at
        // unrelated data.
        if (section.sh_type == SHT_NOBITS || section.sh_offset > static_cast<std::uint64_t>(fileSize) ||
            section.sh_size > static_cast<std::uint64_t>(fileSize) - section.sh_offset)
            return {};
        std::string content(std::min<std::uint64_t>(section.sh_size, kMaxBlock), '\0');
        if (!readAt(fd, content.data(), content.size(), static_cast<off_t>(section.sh_offset)))
            return {};
        // Only the first block counts when several objects brought one.
        content.resize(std::strlen(content.c_str()));
        return content;
    }
    return {};
}

std::string readVersionText(const std::string& path)
{
    // O_NONBLOCK keeps the open from hanging on a named pipe; the regular file check below then
    // drops it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::string text;
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    {
        unsigned char ident[EI_NIDENT] = {};
        // A file shorter than the ident bytes fails this read and is treated as text, as is one
        // without the ELF signature.
        if (readAt(fd, ident, sizeof ident, 0) && std::memcmp(ident, ELFMAG, SELFMAG) == 0)
        {
            if (ident[EI_CLASS] == ELFCLASS64)
                text = readElfSection<Elf64_Ehdr, Elf64_Shdr>(fd, st.st_size);
            else if (ident[EI_CLASS] == ELFCLASS32)
                text = readElfSection<Elf32_Ehdr, Elf32_Shdr>(fd, st.st_size);
        }
        else
        {
            // Longer text files are cut at the limit, so entries beyond the first 64 KiB are not
            // seen.
            text.resize(static_cast<std::size_t>(std::min<off_t>(st.st_size, kMaxBlock)));
            if (!readAt(fd, text.data(), text.size(), 0))
                text.clear();
        }
    }
    ::close(fd);
    return text;
}

VersionNumbers parseNumbers(const std::string& text)
{
    VersionNumbers numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    // Reading stops at five, not four, so that 1.2.3.4.5 ends with a count that the final check
    // refuses.
    while (p < end && numbers.size() < 5)
    {
        unsigned value = 0;
        // Reading into an unsigned value makes from_chars refuse a minus sign, and it skips no
        // leading spaces. The bound 0xFFFF is what a 16-bit entry can hold, so 70000 is refused
        // instead of wrapping.
        const auto result = std::from_chars(p, end, value);
        if (result.ec != std::errc() || value > 0xFFFF)
            return {};
        numbers.push_back(static_cast<std::uint16_t>(value));
        p = result.ptr;
        if (p < end && (*p == '.' || *p == ','))
            ++p;
        else
            break;
    }
    if (p != end || numbers.size() != 4)
        return {};
    return numbers;
}

std::uint32_t parseFlags(const std::string& text)
{
    std::uint32_t value = 0;
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2), base = 16;
    // The result is not checked because value stays 0 when there are no digits or the number is
    // too large. The text 0x3f gives 63.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return value;
}

// The cache holds strings from the buffer, so the two must be replaced and cleared together.
struct StaticBlock
{
    bool m_bInitialised = false;
    std::unique_ptr<CVersionBase::SVersionBuffer> buffer;
    bool bPrerelease = false;
    CVersionBase::StringCache cache;
};

StaticBlock& staticBlock()
{
    // Allocated and never freed, so that a call late at exit still finds it.
    static StaticBlock* block = new StaticBlock;
    return *block;
}
} // namespace

// Parses the text line by line into a new buffer that the caller owns. Null means that no
// [VersionInfo] header came first; a header without entries still gives a buffer.
std::unique_ptr<CVersionBase::SVersionBuffer> CVersionBase::parseVersionText(const std::string& text)
{
    std::size_t pos = 0;
    bool started = false;
    auto buffer = std::make_unique<SVersionBuffer>();
    while (pos < text.size())
    {
        auto end = text.find('\n', pos);
        // The last line may lack its line break.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!started)
        {
            // Until the header is found, a UTF-8 byte order mark is stripped and empty lines are
            // skipped. The first other line must be the header exactly.
            if (line.starts_with("\xEF\xBB\xBF"))
                line.erase(0, 3);
            if (line.empty())
                continue;
            if (line != "[VersionInfo]")
                return nullptr;
            started = true;
            continue;
        }
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || eq == 0)
            continue;
        const std::string name = line.substr(0, eq);
        // The value is everything after the first equals sign, spaces included, so A=b=c gives the
        // value b=c.
        const std::string value = line.substr(eq + 1);
        // The two flag entries are kept as numbers only and cannot be asked for by name as
        // strings.
        if (name == "FileFlags")
            buffer->fileFlags = parseFlags(value);
        else if (name == "FileFlagsMask")
            buffer->fileFlagsMask = parseFlags(value);
        else
        {
            if (name == "FileVersion")
                buffer->fileVersion = parseNumbers(value);
            else if (name == "ProductVersion")
                buffer->productVersion = parseNumbers(value);
            // Versions are stored as text as well, so a malformed one still reads back by name
            // while its numbers stay empty. If a name is repeated, the last value wins.
            buffer->strings[name] = value;
        }
    }
    return started ? std::move(buffer) : nullptr;
}

std::unique_ptr<CVersionBase::SVersionBuffer> CVersionBase::loadVersionBuffer(const std::string& path)
{
    if (path.empty())
        return nullptr;
    return parseVersionText(readVersionText(path));
}

// The cache is asked before the buffer, even when the buffer is null. Whoever drops or replaces a
// buffer must therefore clear its cache, or old values live on.
std::string CVersionBase::getStringValue(const SVersionBuffer* buffer, const std::string& name,
                                         StringCache& cache)
{
    if (const auto it = cache.find(name); it != cache.end())
        return it->second;
    if (buffer == nullptr)
        return {};
    const auto it = buffer->strings.find(name);
    // A missing name is not cached, so the cache contains just names that the buffer really has.
    if (it == buffer->strings.end())
        return {};
    cache[name] = it->second;
    return it->second;
}

VersionNumbers CVersionBase::getFileVersion(const SVersionBuffer* buffer)
{
    return buffer != nullptr ? buffer->fileVersion : VersionNumbers{};
}

VersionNumbers CVersionBase::getProductVersion(const SVersionBuffer* buffer)
{
    return buffer != nullptr ? buffer->productVersion : VersionNumbers{};
}

std::string CVersionBase::formatVersion(const VersionNumbers& numbers)
{
    // An empty list, as left by a missing or malformed version, is formatted as an empty string.
    if (numbers.size() != 4)
        return {};
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) +
           "." + std::to_string(numbers[3]);
}

// The validity is taken from the buffer just loaded, so the class must declare m_pVersionBuffer
// before m_bValid.
CVersionBlockDynamic::CVersionBlockDynamic(const std::string& path)
    : m_pVersionBuffer(loadVersionBuffer(path)), m_bValid(m_pVersionBuffer != nullptr)
{
}

CVersionBlockDynamic::~CVersionBlockDynamic() = default;

std::string CVersionBlockDynamic::getStringValue(const std::string& name)
{
    // The assertion only reports. With an invalid block the call goes on and returns an empty
    // string.
    HELMID_ASSERT(m_bValid);
    return CVersionBase::getStringValue(m_pVersionBuffer.get(), name, m_cache);
}

VersionNumbers CVersionBlockDynamic::getFileVersion() const
{
    HELMID_ASSERT(m_bValid);
    return CVersionBase::getFileVersion(m_pVersionBuffer.get());
}

VersionNumbers CVersionBlockDynamic::getProductVersion() const
{
    HELMID_ASSERT(m_bValid);
    return CVersionBase::getProductVersion(m_pVersionBuffer.get());
}

// Starts this copy of the library: stores name and module, loads the version block, then decides
// about diagnostics and assertions. A second call without uninitialise raises assertions but takes
// over with the new name and module.
void CVersionBlock::initialise(const std::string& sApplicationName, const ModuleHandle& module,
                               bool installCrashHandler, bool logHousekeeping)
{
    auto& s = detail::state();
    HELMID_ASSERT_TEXT(!s.bLibraryInitialised, "!G_bLibraryInitialised");
    HELMID_ASSERT_TEXT(!sApplicationName.empty(), "!CString(sApplicationName).IsEmpty()");

    s.sApplicationName = sApplicationName;
    s.hCurrentModule = module;
    // Set before the steps below, because getModuleHandle asserts that the library is initialised.
    s.bLibraryInitialised = true;

    if (installCrashHandler)
        CMiniDumper::createCrashHandler();

    // A module without a version block raises an assertion but does not stop the start. Without
    // company and product names both startup switches then read as off.
    if (!loadVersionInfo())
        HELMID_ASSERT_TEXT(false, "Helmid::CVersionBlock::initialise()");

    Prerelease::setLogHousekeeping(logHousekeeping);
    // The order matters for speed only: for a prerelease build the registry is not consulted.
    // Either reason alone is enough to start diagnostics.
    if (isPrerelease() || Prerelease::isDebugStartup())
        Prerelease::startDiagnostics();
    if (Prerelease::isAssertStartup())
        Prerelease::enableAssertions();
}

void CVersionBlock::uninitialise()
{
    auto& s = detail::state();
    HELMID_ASSERT_TEXT(!s.hCurrentModule.empty(), "G_hCurrentModule != NULL");
    HELMID_ASSERT_TEXT(s.bLibraryInitialised, "G_bLibraryInitialised");
    HELMID_ASSERT_TEXT(!s.sApplicationName.empty(), "!G_sApplicationName.IsEmpty()");

    // The handler and diagnostics are stopped first, while name, module and version block are
    // still set. The assertion flag is not reset here.
    s.crashHandler.reset();
    Prerelease::stopDiagnostics();
    freeVersionInfo();
    {
        // The identification has its own lock, so it is dropped under that lock here too.
        std::lock_guard lock(s.identificationLock);
        s.identification.reset();
    }
    s.sApplicationName.clear();
    s.hCurrentModule.clear();
    s.bLibraryInitialised = false;
}

std::string CVersionBlock::getApplicationName()
{
    return detail::state().sApplicationName;
}

ModuleHandle CVersionBlock::getModuleHandle()
{
    HELMID_ASSERT_TEXT(detail::state().bLibraryInitialised, "G_bLibraryInitialised");
    return detail::state().hCurrentModule;
}

bool CVersionBlock::isLibraryInitialised()
{
    return detail::state().bLibraryInitialised;
}

bool CVersionBlock::loadVersionInfo()
{
    auto& block = staticBlock();
    HELMID_ASSERT_TEXT(!block.m_bInitialised, "!m_bInitialised");
    // This replaces the old buffer even if loading fails, so a failed second load does not leave
    // the previous version in use.
    block.buffer = CVersionBase::loadVersionBuffer(Locator::getLocation(Locator::LOCATION_FILE_MODULE));
    block.m_bInitialised = block.buffer != nullptr;
    // Strings cached from a previous module would otherwise be returned for the new one.
    block.cache.clear();
    if (!block.m_bInitialised)
        return false;
    // The mask says which flags are meaningful, so the bit must be set in both. FileFlags 0x2 with
    // mask 0x3f counts as a prerelease; with mask 0x0 it would not.
    block.bPrerelease = (block.buffer->fileFlags & CVersionBase::VS_FF_PRERELEASE) != 0 &&
                        (block.buffer->fileFlagsMask & CVersionBase::VS_FF_PRERELEASE) != 0;
    return true;
}

bool CVersionBlock::isLoaded()
{
    return staticBlock().m_bInitialised;
}

std::string CVersionBlock::getStringValue(const std::string& name)
{
    auto& block = staticBlock();
    HELMID_ASSERT_TEXT(block.m_bInitialised, "m_bInitialised");
    return CVersionBase::getStringValue(block.buffer.get(), name, block.cache);
}

// Does not assert when nothing is loaded but returns an empty version, unlike getStringValue.
VersionNumbers CVersionBlock::getFileVersion()
{
    return CVersionBase::getFileVersion(staticBlock().buffer.get());
}

bool CVersionBlock::isPrerelease()
{
    auto& block = staticBlock();
    HELMID_ASSERT_TEXT(block.m_bInitialised, "m_bInitialised");
    // After a failed load bPrerelease may still hold the previous module's answer, so
    // m_bInitialised has to be tested with it.
    return block.m_bInitialised && block.bPrerelease;
}

void CVersionBlock::freeVersionInfo()
{
    // Asserts if nothing was loaded, so stopping after a start without a version block reports a
    // second time. The resets are harmless on an empty block.
    auto& block = staticBlock();
    HELMID_ASSERT_TEXT(block.m_bInitialised, "m_bInitialised");
    block.buffer.reset();
    block.cache.clear();
    block.bPrerelease = false;
    block.m_bInitialised = false;
}

namespace Util
{
std::string getCompanyName()
{
    // Asked first because getStringValue asserts on a block that is not loaded, and an empty name
    // is a normal answer here.
    return CVersionBlock::isLoaded() ? CVersionBlock::getStringValue("CompanyName") : std::string();
}

std::string getProductName()
{
    return CVersionBlock::isLoaded() ? CVersionBlock::getStringValue("ProductName") : std::string();
}
} // namespace Util

namespace Prerelease
{
// Reads a switch below Software\company\product of the current user. It is on only if the value is
// the number 1; a missing key or value, another number or a text all mean off.
bool readStartupFlag(const std::string& valueName)
{
    const std::string company = Util::getCompanyName();
    const std::string product = Util::getProductName();
    // With either name empty the path would lead to a different key, so nothing is looked up.
    if (company.empty() || product.empty())
        return false;
    Registry::CKey key;
    // Opened without the create flag, so that asking for a switch does not create the key.
    if (!Registry::openKey(Registry::ERoot::CurrentUser, "Software\\" + company + "\\" + product, key, false))
        return false;
    bool on = false;
    const bool read = Registry::readBool(key, valueName, on);
    Registry::closeKey(key);
    return read && on;
}

bool isAssertStartup()
{
    return readStartupFlag("AssertStartup");
}

bool isDebugStartup()
{
    return readStartupFlag("DebugStartup");
}

bool assertionsEnabled()
{
    // Relaxed order is enough, as the flag stands alone and no other data is handed over through
    // it.
    return detail::state().bAssertions.load(std::memory_order_relaxed);
}

void enableAssertions()
{
    detail::state().bAssertions = true;
}
} // namespace Prerelease

} // namespace Helmid
