#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvutil/util/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using namespace Tarvex::FileIO;
namespace fs = std::filesystem;

namespace
{

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// More than the loader takes in one piece, so that a bound on what it reads shows.
constexpr std::uint64_t kOnePieceOrSo = 9 * kMiB;

class CFolder
{
public:
    CFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "groundel-filecheck-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~CFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// `bytes`, then the file made `size` long (sparse: the rest costs no disk).
fs::path Make(const fs::path& path, const std::string& bytes, std::uint64_t size = 0)
{
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (size > bytes.size())
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << path;
        ::close(fd);
    }
    return path;
}

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// The magic and the header module of a binary file, or the header array of a JSON one; with
// `doubles`, a module whose body is that many doubles follows (a file of many pieces).
std::string ModelStart(int type, std::size_t doubles = 0)
{
    CFile memory;
    CDataFile file(&memory, type);
    Tarvex::WriteTarvexHeader(file, Tarvex::CProgTitles());
    if (doubles > 0)
    {
        file.WriteHeader(Tarvex::Data::CKeyParam(Tarvex::Data::Key::Tunnels, Tarvex::CVersion(1, 0), {}));
        file.WriteObjectStart();
        file.WriteDoubles(StorageName(0, 1823), std::vector<double>(doubles, 0.125));
        file.WriteObjectEnd();
        file.WriteArrayEnd();
        file.WriteEnd();
    }
    file.Close();
    return Text(memory.Data());
}

// The start of a binary file, a module to follow it, and that module without its closing 'Z'.
struct SFrames
{
    std::string header = ModelStart(CDataFile::BinaryType);
    std::string module = ModelStart(CDataFile::BinaryType, 10).substr(header.size());
    std::string noEnd = module.substr(0, module.size() - 1) + "E";
};

std::string Le64(std::uint64_t value)
{
    std::string bytes(8, '\0');
    codec::EncodeLE(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
    return bytes;
}

} // namespace

// Kind, size and first bytes are all a file costs before it is refused; only what the readers
// would refuse anyway is refused, and short files are left to them.
TEST(DataFileCheck, RefusesByKindSizeAndFirstBytes)
{
    CFolder folder;
    const std::string binary = ModelStart(CDataFile::BinaryType);
    struct SCase
    {
        const char* name;
        EDataForm form;
        std::string bytes;
        std::uint64_t size;     // sparse length, 0 for the bytes alone
        std::uint64_t maxBytes;
        EFileCheck result;
    };
    const std::vector<SCase> cases = {
        {"sparse zeros.gnd", EDataForm::Binary, "", 8 * kGiB, 16 * kGiB, EFileCheck::NotRecognised},
        {"zeros.gnd", EDataForm::Binary, std::string(4096, '\0'), 0, 16 * kGiB, EFileCheck::NotRecognised},
        {"sparse zeros.json", EDataForm::Json, "", 8 * kGiB, 16 * kGiB, EFileCheck::NotRecognised},
        {"text.json", EDataForm::Json, "hello", 0, kGiB, EFileCheck::NotRecognised},
        {"huge.gnd", EDataForm::Binary, binary, 8 * kGiB, kGiB, EFileCheck::TooLarge},
        {"huge.json", EDataForm::Json, "{", 8 * kGiB, kGiB, EFileCheck::TooLarge},
        {"model.gnd", EDataForm::Binary, binary, 0, kGiB, EFileCheck::Readable},
        {"model behind a header.gnd", EDataForm::Binary, binary, 2 * kGiB, 16 * kGiB, EFileCheck::Readable},
        {"model.json", EDataForm::Json, ModelStart(CDataFile::JsonType), 0, kGiB, EFileCheck::Readable},
        {"bom.json", EDataForm::Json, "\xef\xbb\xbf{}", 0, kGiB, EFileCheck::Readable},
        {"spaces.json", EDataForm::Json, "\n\t {}", 0, kGiB, EFileCheck::Readable},
        // Old files differ from ours in the ninth byte only; the reader tells them apart.
        {"old.gnd", EDataForm::Binary, "TVXDATA1A" + binary.substr(9), 0, kGiB, EFileCheck::Readable},
        // Shorter than the magic, or one byte of JSON: a file cut short is the reader's to say.
        {"short.gnd", EDataForm::Binary, "TVX", 0, kGiB, EFileCheck::Readable},
        {"short garbage.gnd", EDataForm::Binary, "junk", 0, kGiB, EFileCheck::Readable},
        {"one byte.json", EDataForm::Json, "x", 0, kGiB, EFileCheck::Readable},
        {"empty.gnd", EDataForm::Binary, "", 0, kGiB, EFileCheck::Readable},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = Make(folder.Path() / c.name, c.bytes, c.size);
        const SFileCheck check = CheckDataFile(path, c.form, c.maxBytes);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.size, fs::file_size(path));
        if (c.result == EFileCheck::TooLarge)
        {
            EXPECT_EQ(check.text, path.string() + " is too large to open as a model: it is 8.0 GB, and a model this "
                                                  "computer can hold takes at most 1.0 GB.");
        }
        else
        {
            EXPECT_EQ(check.text, "");
        }
    }
    // What is no regular file is refused in the words every reader uses; a missing file is the
    // caller's to report.
    const SFileCheck directory = CheckDataFile(folder.Path(), EDataForm::Binary, kGiB);
    EXPECT_EQ(directory.result, EFileCheck::NotRegular);
    EXPECT_EQ(directory.text, folder.Path().string() + " is not a regular file: it is a folder.");
    EXPECT_EQ(CheckDataFile(folder.Path() / "missing.gnd", EDataForm::Binary, kGiB).result, EFileCheck::Missing);
}

// A file whose bytes can all be read is loaded whole, byte for byte, over many pieces.
TEST(DataFileLoad, ReadableFilesLoadWhole)
{
    CFolder folder;
    for (const int type : {CDataFile::BinaryType, CDataFile::JsonType})
    {
        const std::string bytes = ModelStart(type, 3'000'000);
        ASSERT_GT(bytes.size(), 2 * kOnePieceOrSo);
        const EDataForm form = type == CDataFile::JsonType ? EDataForm::Json : EDataForm::Binary;
        const fs::path path = Make(folder.Path() / (type == CDataFile::JsonType ? "big.json" : "big.gnd"), bytes);
        EXPECT_TRUE(Text(CFile::Load(path, form, kGiB)->Data()) == bytes) << type;
    }
}

// Reading ends with the piece that holds the point no reader gets past: what a file of many
// gigabytes behind a good start costs is one piece, and the bytes kept are the file's own.
TEST(DataFileLoad, EndsWithThePieceNoReaderGetsPast)
{
    CFolder folder;
    const auto [header, module, noEnd] = SFrames();
    struct SCase
    {
        const char* name;
        EDataForm form;
        std::string bytes;
        std::uint64_t size;
    };
    const std::vector<SCase> cases = {
        {"zeros behind a header.gnd", EDataForm::Binary, header, 8 * kGiB},
        {"a frame longer than the file.gnd", EDataForm::Binary, header + "M" + Le64(std::uint64_t{1} << 62), 4 * kGiB},
        {"a frame without its end.gnd", EDataForm::Binary, header + module + noEnd + module, 4 * kGiB},
        {"no magic.gnd", EDataForm::Binary, "JUNKJUNKJUNK", 4 * kGiB},
        {"zeros behind a brace.json", EDataForm::Json, "{", 8 * kGiB},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = Make(folder.Path() / c.name, c.bytes, c.size);
        const std::unique_ptr<CFile> loaded = CFile::Load(path, c.form, 16 * kGiB);
        EXPECT_LE(loaded->GetLength(), kOnePieceOrSo);
        ASSERT_GE(loaded->GetLength(), c.bytes.size());
        EXPECT_EQ(Text(loaded->Data()).substr(0, c.bytes.size()), c.bytes);
        fs::remove(path);
    }
    // Larger than the limit: refused with the reason before anything is read.
    const fs::path huge = Make(folder.Path() / "huge.gnd", header, 8 * kGiB);
    try
    {
        CFile::Load(huge, EDataForm::Binary, kGiB);
        ADD_FAILURE() << "loaded";
    }
    catch (const CDataFileException& e)
    {
        EXPECT_EQ(std::string(e.what()), TooLargeText(huge, 8 * kGiB, kGiB));
    }
}

// Every record of a JSON file's "Stages", or the reading's refusal.
std::string ReadStages(CFile& file)
{
    CDataFile r(&file, CDataFile::JsonType);
    std::string seen;
    try
    {
        Tarvex::Data::CKeyParam header;
        while (r.ReadHeader(header))
        {
            const JsonValue& records = r.GetCurrentRJObject();
            for (std::size_t k = 0; k < records.size(); ++k)
            {
                r.SetCurrentRJObject(records[k]);
                seen += std::to_string(r.ReadInt(StorageName(0, 5))) + ":" +
                        std::to_string(r.ReadString(StorageName(0, 6)).size()) + " ";
                r.FinishCurrentObject();
            }
            r.ReadToEnd(2);
        }
    }
    catch (const CDataFileException& e)
    {
        seen += std::string("refused: ") + e.what();
    }
    return seen;
}

// A large JSON text is outlined while its pieces are read: it opens as the same text read whole
// does, records across the pieces, a value longer than the parse waits for at a time, and a
// fault in a later piece named as the whole text names it.
TEST(DataFileLoad, AJsonTextOutlinedAsItIsReadOpensAsTheWholeTextDoes)
{
    CFolder folder;
    // Record k is line k + 2, some 2 kB: 10000 of them take three pieces.
    const auto text = [](std::size_t longAt, const std::string& longValue, std::size_t changedAt,
                         const std::string& changed, const std::string& after)
    {
        std::string bytes = "{\"Stages\": [\n";
        for (std::size_t k = 0; k < 10000; ++k)
        {
            bytes += k == 0 ? "" : ",\n";
            bytes += "\t{\"id5\": " + (k == changedAt ? changed : std::to_string(k)) + ", \"id6\": \"" +
                     (k == longAt ? longValue : std::string(2000, 'x')) + "\"}";
        }
        return bytes + "\n]}" + after;
    };
    constexpr std::size_t kNone = ~std::size_t{0};
    struct SCase
    {
        const char* name;
        std::function<std::string()> bytes; // made one case at a time: each is some 20 MB
        const char* refusal;                // in what the refusal says; empty: read
    };
    const std::vector<SCase> cases = {
        {"whole", [&] { return text(kNone, {}, kNone, {}, "\n"); }, ""},
        {"a value longer than is waited for", [&] { return text(6000, std::string(3 * kMiB, 'y'), kNone, {}, ""); },
         ""},
        {"a broken number in the last piece", [&] { return text(kNone, {}, 9000, "1.e5", ""); }, "line 9002"},
        {"nested too deep in the last piece", [&] { return text(kNone, {}, 9500, std::string(600, '['), ""); },
         "deeper than 512"},
        {"more after the top value", [&] { return text(kNone, {}, kNone, {}, "\n{}"); }, "line 10003"},
        {"cut short", [&] { return text(kNone, {}, kNone, {}, "").substr(0, 19 * kMiB); }, "missing closing quote"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = c.bytes();
        ASSERT_GT(bytes.size(), 2 * kOnePieceOrSo);
        const fs::path path = Make(folder.Path() / "stages.json", bytes);
        const std::unique_ptr<CFile> loaded = CFile::Load(path, EDataForm::Json, kGiB);
        fs::remove(path);
        CFile whole(bytes);
        const std::string read = ReadStages(*loaded);
        EXPECT_EQ(read, ReadStages(whole));
        if (*c.refusal == '\0')
            EXPECT_EQ(read.find("refused"), std::string::npos) << read.substr(read.size() - 200);
        else
            EXPECT_NE(read.find(c.refusal), std::string::npos) << read.substr(0, 300);
    }
}

// A model under the limit that the memory left cannot take is refused by its size, in the
// check before the open and in the load itself, never as a file that could not be opened. The
// memory is made short for a child process only, whatever the computer has.
TEST(DataFileLoad, FileTheMemoryCannotTakeIsRefusedByItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#endif
#endif
    CFolder folder;
    const fs::path path = Make(folder.Path() / "larger than memory.json", "{", 30 * kGiB);
    const std::string refusal = CannotHoldText(path, 30 * kGiB);
    const auto refusedInLittleMemory = [&]
    {
        rlimit room{};
        room.rlim_cur = room.rlim_max = 4 * kGiB;
        ::setrlimit(RLIMIT_AS, &room);
        const SFileCheck check = CheckDataFile(path, EDataForm::Json, 64 * kGiB);
        bool loadRefused = false;
        try
        {
            CFile::Load(path, EDataForm::Json, 64 * kGiB);
        }
        catch (const CDataFileException& e)
        {
            loadRefused = e.what() == refusal;
        }
        std::_Exit(check.result == EFileCheck::TooLarge && check.text == refusal && loadRefused ? 0 : 1);
    };
    EXPECT_EXIT(refusedInLittleMemory(),
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(refusal, path.string() + " is too large to open as a model: it is 30.0 GB, and this computer cannot "
                                       "set aside that much memory for it now.");
}

// However the file comes in pieces, the extent ends at the same byte: one past the fault's
// piece, or never for a whole file.
TEST(DataFileLoad, ExtentEndsAtTheSameByteWhateverThePieces)
{
    const auto [header, module, noEnd] = SFrames();
    const std::string whole = header + module;
    struct SCase
    {
        const char* name;
        EDataForm form;
        std::string bytes;
        std::size_t fault; // the byte that shows the fault (a frame's nine head bytes are looked at
                           // together); npos: none
    };
    const std::vector<SCase> cases = {
        {"whole", EDataForm::Binary, whole, std::string::npos},
        {"old magic", EDataForm::Binary, "TVXDATA1A" + whole.substr(9), std::string::npos},
        {"zeros after the header", EDataForm::Binary, header + std::string(64, '\0'), header.size() + 8},
        {"no magic", EDataForm::Binary, std::string(64, 'x'), 8},
        {"frame of nothing", EDataForm::Binary, header + "M" + Le64(0) + module, header.size() + 8},
        {"frame past the end", EDataForm::Binary, header + "M" + Le64(1000) + std::string(100, 'x'),
         header.size() + 8},
        {"frame without its end", EDataForm::Binary, header + noEnd + module, header.size() + noEnd.size() - 1},
        {"json", EDataForm::Json, "{\"a\": [1, 2]}", std::string::npos},
        {"json with a NUL", EDataForm::Json, std::string("{\"a\": 1}\0xyz", 12), 9},
    };
    for (const SCase& c : cases)
    {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, c.bytes.size()})
        {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            CReadableExtent extent(c.form, c.bytes.size());
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
            std::size_t taken = 0;
            bool goesOn = true;
            while (goesOn && taken < c.bytes.size())
            {
                const std::size_t n = std::min(piece, c.bytes.size() - taken);
                goesOn = extent.Take(bytes + taken, n);
                taken += n;
            }
            if (c.fault == std::string::npos)
            {
                EXPECT_TRUE(goesOn);
            }
            else
            {
                EXPECT_FALSE(goesOn);
                EXPECT_GT(taken, c.fault);
                EXPECT_LE(taken, c.fault + piece);
            }
        }
    }
}
