/*
 * Feeds damaged, hand-built and misshapen data to CDataFile and expects a read either to throw
 * CDataFileException or to give back what is still readable. The sweep over truncations and
 * changed bytes starts from a sample model written to memory and reads each damaged copy as a
 * whole model. The Bytes builder assembles binary frames whose stated lengths or counts disagree
 * with their contents, and a table pairs them with the call that must refuse them. JSON texts go
 * straight into a CFile, while the last test works on disk through CFile::Load.
 */
#include "tvdata/fileio/DataFile.h"
#include "tvdata/tests/SampleModel.h"
#include "tvutil/tests/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace Tarvex;
using namespace Tarvex::FileIO;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;

namespace
{

std::vector<std::uint8_t> SampleBytes(int type)
{
    // The file is declared before the CDataFile that is given its address, so it is destroyed
    // after it.
    CFile file;
    CDataFile data(&file, type);
    sample::WriteModel(data, sample::MakeModel());
    return file.Data();
}

// Reads damaged bytes as the document would; only the layer's exception may come out.
void ReadDamaged(const std::vector<std::uint8_t>& bytes, int type)
{
    CFile file(bytes);
    CDataFile data(&file, type);
    // A read that succeeds is accepted too, since a changed byte may only alter a value. An
    // exception of another type passes this handler and makes GoogleTest fail the test.
    try
    {
        sample::ReadModel(data);
    }
    catch (const CDataFileException&)
    {
    }
}

// The parameter is the storage type handed to CDataFile, so a TEST_P body runs once on the binary
// form and once on the JSON form.
class Damaged : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(DataFile, Damaged, ::testing::Values(CDataFile::BinaryType, CDataFile::JsonType),
                         [](const auto& info)
                         { return info.param == CDataFile::JsonType ? "Json" : "Binary"; });

TEST_P(Damaged, EveryTruncationAndByteChangeEndsInTheLayersException)
{
    const std::vector<std::uint8_t> bytes = SampleBytes(GetParam());
    // Starts with an empty file and stops one byte short of the whole, so the undamaged data is
    // not among the cases.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ReadDamaged({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, GetParam());
    // Four values sit at the limits of signed and unsigned bytes; the letters are tags of the
    // binary form, so a change can also turn one element into another. With the truncations this
    // makes nine reads per byte: a sample of 1000 bytes is read 9000 times, so a larger sample
    // model slows the test quickly.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (int value : {0x00, 0x7f, 0x80, 0xff, int{'M'}, int{'E'}, int{'Z'}, int{'s'}})
        {
            std::vector<std::uint8_t> changed = bytes;
            changed[at] = static_cast<std::uint8_t>(value);
            ReadDamaged(changed, GetParam());
        }
}

TEST(DataFileDamaged, ModulesBeforeATruncationAndAfterABrokenRecordSurvive)
{
    const sample::Model model = sample::MakeModel();
    std::vector<std::uint8_t> bytes = SampleBytes(CDataFile::BinaryType);

    // Cut the file just after its second module: the first two read completely.
    CFile probe(bytes);
    // The walker only finds the offset at which to cut. Its second ReadHeader comes while the
    // records of the first module are still unread, and has to move past them to the next module.
    CDataFile walker(&probe);
    CProgTitles titles;
    ASSERT_TRUE(ReadTarvexHeader(walker, titles));
    CKeyParam header;
    ASSERT_TRUE(walker.ReadHeader(header));
    ASSERT_TRUE(walker.ReadHeader(header));
    const Key secondKey = header.GetKey();
    ASSERT_TRUE(walker.ReadToEnd(2));
    const std::uint64_t secondEnd = probe.GetPosition();
    {
        // Three bytes past the boundary leave the tag of the third module and two of its eight
        // length bytes, so the data ends inside a frame. The exact cut below ends between frames
        // and has to read as a shorter but complete file.
        CFile cut(std::vector<std::uint8_t>(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(secondEnd) + 3));
        CDataFile data(&cut);
        EXPECT_THROW(sample::ReadModel(data), CDataFileException) << "the cut third header";
        CFile exact(
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(secondEnd)));
        CDataFile exactData(&exact);
        sample::Model read = sample::ReadModel(exactData);
        EXPECT_EQ(read.modules.size(), 2u);
        EXPECT_EQ(read.modules.at(secondKey), model.modules.at(secondKey));
    }

    // A value of the wrong kind inside the first module: that module stops, the others read.
    const std::string name = model.modules.begin()->second.front().name;
    // The name is located by its bytes, so its first occurrence has to be the text of that record.
    // In front of the characters stand a one-byte tag and a four-byte length, which is why the tag
    // lies at at - 5.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end(),
                          [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    ASSERT_NE(at, bytes.end());
    *(at - 5) = 'i'; // the text's tag
    CFile file(bytes);
    CDataFile data(&file);
    sample::Model read = sample::ReadModel(data);
    // Damage inside a module is counted rather than thrown, because the frame's length still tells
    // where the next module starts.
    EXPECT_EQ(read.failedModules, 1);
    EXPECT_TRUE(read.modules.begin()->second.empty());
    for (auto it = std::next(model.modules.begin()); it != model.modules.end(); ++it)
        EXPECT_EQ(read.modules.at(it->first), it->second);
}

// Hand-made binary data with hostile lengths and counts.
class Bytes
{
public:
    // The builder methods return the object by reference, so a chain that starts from a temporary
    // has to be copied within the same statement, as the case table does.
    Bytes& Tag(char tag)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(tag));
        return *this;
    }
    // Appends the value in the byte order of the machine. The width follows from T, so callers
    // name the type where a literal would give another one: Raw<std::uint32_t>(3) adds four bytes.
    template <class T> Bytes& Raw(T value)
    {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        m_bytes.insert(m_bytes.end(), b, b + sizeof(T));
        return *this;
    }
    // A module frame whose stated length is `length` (the real one when 0), with a header of
    // `count` records and the body given.
    Bytes& Module(const Bytes& body, std::int32_t count = 1, std::uint64_t length = 0)
    {
        Bytes header;
        header.Raw<std::int32_t>(1).Raw<std::int32_t>(202010).Raw<std::uint32_t>(0).Raw<std::uint32_t>(0);
        header.Raw(count);
        for (int i = 0; i < 4; ++i)
            header.Raw<std::int32_t>(1);
        header.Raw<std::uint32_t>(0);
        // The length covers the 40-byte header, the body and the closing 'Z', but not the 'M' or
        // the length field itself. A body of one tag therefore gives 40 + 1 + 1 = 42.
        std::uint64_t real = header.m_bytes.size() + body.m_bytes.size() + 1;
        Tag('M').Raw<std::uint64_t>(length == 0 ? real : length);
        m_bytes.insert(m_bytes.end(), header.m_bytes.begin(), header.m_bytes.end());
        m_bytes.insert(m_bytes.end(), body.m_bytes.begin(), body.m_bytes.end());
        return Tag('Z');
    }
    std::vector<std::uint8_t> m_bytes;
};

// EXPECT_THROW accepts CDataFileException alone, so a std::bad_alloc or std::length_error from
// sizing a container by the stated number fails the case.
TEST(DataFileDamaged, HostileLengthsAndCountsAreRefusedBeforeAnythingIsSized)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<void(const CDataFile&)> read;
    };
    auto readString = [](const CDataFile& f) { f.ReadString(); };
    auto readList = [](const CDataFile& f) { f.ReadList(); };
    auto readCount = [](const CDataFile& f) { f.ReadCount(); };
    auto readHeader = [](const CDataFile& f)
    {
        CKeyParam header;
        f.ReadHeader(header);
    };
    // Wraps a read so that it starts behind a module header, where the module's end limits it as
    // well as the file's. The inner function is captured by value because the returned lambda
    // outlives the parameter.
    auto inModule = [](std::function<void(const CDataFile&)> inner)
    {
        return [inner](const CDataFile& f)
        {
            CKeyParam header;
            ASSERT_TRUE(f.ReadHeader(header));
            inner(f);
        };
    };
    std::vector<Case> cases;
    cases.push_back({"text of 4 GiB", Bytes().Tag('s').Raw<std::uint32_t>(0xffffffff), readString});
    cases.push_back({"list of 4 G items",
                     Bytes().Tag('L').Raw<std::uint32_t>(0xffffffff).Raw<std::int32_t>(1), readList});
    cases.push_back({"negative count", Bytes().Tag('i').Raw<std::int32_t>(-1), readCount});
    cases.push_back({"count beyond the data", Bytes().Tag('i').Raw<std::int32_t>(1000).Tag('E'), readCount});
    cases.push_back(
        {"module longer than the file", Bytes().Module(Bytes().Tag('E'), 1, 1LL << 62), readHeader});
    // The stated length is 2^64 - 2. Added to offset 9, just behind the length field, it wraps to
    // 7, which a plain comparison of the end with the file size would accept.
    cases.push_back(
        {"module length wraps around", Bytes().Module(Bytes().Tag('E'), 1, ~std::uint64_t{1}), readHeader});
    cases.push_back({"module too short for its header", Bytes().Module(Bytes(), 1, 3), readHeader});
    cases.push_back({"negative record count", Bytes().Module(Bytes().Tag('E'), -5), readHeader});
    cases.push_back(
        {"record count beyond the module", Bytes().Module(Bytes().Tag('E'), 1 << 30), readHeader});
    // A double needs eight bytes, but only four and the closing 'Z' follow its tag.
    cases.push_back({"value reaching into the module end",
                     Bytes().Module(Bytes().Tag('d').Raw<std::uint32_t>(0)),
                     inModule([](const CDataFile& f) { f.ReadDouble(); })});
    // The text claims three bytes while the module has only its 'Z' left. The tags after the
    // module make the file itself long enough, so only the module's limit can refuse the read.
    cases.push_back({"text reaching past the module",
                     Bytes().Module(Bytes().Tag('s').Raw<std::uint32_t>(3)).Tag('E').Tag('E').Tag('E'),
                     inModule(readString)});
    // The inner module states 500 bytes, while the outer one holds 91 in all.
    cases.push_back({"inner header longer than its module", Bytes().Module(Bytes().Module(Bytes(), 0, 500)),
                     inModule(
                         [](const CDataFile& f)
                         {
                             CKeyParam header;
                             f.ReadHeader(header, true);
                         })});
    cases.push_back({"unknown data while skipping", Bytes().Module(Bytes().Tag('?').Tag('E')),
                     inModule([](const CDataFile& f) { f.ReadEnd(); })});
    for (const Case& c : cases)
    {
        CFile file(c.bytes.m_bytes);
        CDataFile data(&file);
        EXPECT_THROW(c.read(data), CDataFileException) << c.what;
    }
}

TEST(DataFileDamaged, JsonOfTheWrongShapeEndsInTheLayersException)
{
    // The list mixes text that is not valid JSON, including a key with a byte that UTF-8 does not
    // allow, with valid JSON whose values have the wrong kind for a module or a text.
    for (const char* text :
         {"", "[1, 2]", "\"text\"", "{\"a\": ", "{\"a\": 1} trailing", "{\"\xff\": 1}",
          "{\"Tunnels\": [1, 2]}", "{\"Tunnels\": [{\"id1229\": 5}]}", "{\"Tunnels\": []}"})
    {
        // The braces matter: with parentheses this line would declare a function taking a
        // std::string_view.
        CFile file{std::string_view(text)};
        CDataFile data(&file, CDataFile::JsonType);
        try
        {
            CKeyParam header;
            while (data.ReadHeader(header))
            {
                data.SetBaseArrayRJItem();
                data.ReadString(StorageName(0, 1229));
            }
            // Reached when ReadHeader reports a normal end, which would mean that the malformed
            // text passed as a complete file.
            ADD_FAILURE() << "accepted " << text;
        }
        catch (const CDataFileException&)
        {
        }
    }
    // Deep nesting neither overflows the stack nor hangs, in the parser or in the reads.
    std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"id5\": ";
    for (int i = 0; i < 100000; ++i)
        deep += "{\"Value\": ";
    // The closing braces balance the text, so its depth is the only thing left to refuse.
    deep += "1" + std::string(100000, '}') + "}";
    CFile file{std::string_view(deep)};
    CDataFile data(&file, CDataFile::JsonType);
    EXPECT_THROW(data.ParseJson(), CDataFileException);
    // The 600 brackets stand inside a text and are never closed, so counting them as nesting would
    // show. The escaped quote behind them checks that the text is not taken to end there.
    CFile nested(std::string(R"({"id5": {"Value": {"Value": 1}}, "id6": ")") + std::string(600, '[') +
                 R"(\""})");
    CDataFile data2(&nested, CDataFile::JsonType);
    EXPECT_THROW(data2.ReadDouble(StorageName(0, 5)), CDataFileException) << "one level of Value only";
    // Read from the same object after the failed read above, so that failure must leave the other
    // values reachable.
    EXPECT_EQ(data2.ReadString(StorageName(0, 6)), std::string(600, '[') + "\"")
        << "brackets in texts do not count";
}

TEST(DataFileHostile, OnlyRegularFilesAreLoadedAndTheRefusalNamesThem)
{
    // The process id keeps test runs that share the temporary folder apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("datafile-special-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner scope destroys this object before the folder is removed.
        TvUtilTest::CSpecialFiles special(folder, ".json");
        for (const auto& file : special.Files())
        {
            // Opening something like a FIFO can block instead of failing, hence the time limit.
            // The lambda turns both outcomes into text, so one comparison checks that the load was
            // refused and how the refusal is worded.
            const std::string what = TvUtilTest::WithinSeconds(10, file.name,
                                                               [&]() -> std::string
                                                               {
                                                                   try
                                                                   {
                                                                       CFile::Load(file.path);
                                                                   }
                                                                   catch (const CDataFileException& e)
                                                                   {
                                                                       return e.what();
                                                                   }
                                                                   return "loaded";
                                                               });
            EXPECT_EQ(what, TvUtilTest::NotRegularText(file)) << file.name;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
