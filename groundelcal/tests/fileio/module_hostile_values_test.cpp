// A value a record reader cannot take never shortens the model unseen: every integer a sample
// file stores, set in turn to numbers beyond its field (2^63, 1e300, a count larger than the
// file, a negative count...), either opens with every record of every module kept, or is
// refused with a message that names the module, the record and the field. The same in both
// forms, and for the two files the fuzzers found.

#include "examples/ExampleModels.h"
#include "groundelcal/fileio/ModelFile.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/BinaryCodec.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using Groundel::ModelFile::Reports;
using nlohmann::ordered_json;

struct SOpened
{
    bool complete = false;
    Reports messages;
    std::map<std::string, std::size_t> records; // per module description
};

SOpened OpenBytes(const Bytes& bytes, bool json)
{
    Tarvex::FileIO::CFile memory(bytes);
    std::unique_ptr<Tarvex::FileIO::CDataFile> file;
    if (json)
        file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(&memory, nullptr);
    else
        file = std::make_unique<Tarvex::FileIO::CDataFile>(&memory);
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    const Groundel::ModelFile::SModel model{data, history, units};
    SOpened opened;
    opened.complete = Groundel::ModelFile::Open(*file, model, opened.messages);
    for (const auto& [module, text] : Groundel::ModelFile::ModuleTexts(model))
    {
        const ordered_json records = ordered_json::parse(text);
        opened.records[module] = records.is_array() ? records.size() : 1;
    }
    return opened;
}

Bytes Encoded(Groundel::Examples::SExample& example, bool json)
{
    Tarvex::FileIO::CFile memory;
    Reports messages;
    EXPECT_TRUE(Groundel::ModelFile::Encode(memory, json ? "sample.json" : "sample.gnd", example.Model(), messages));
    return memory.Data();
}

// What an open of a changed file must come to: every record of the file kept, or the value
// refused by name.
void ExpectKeptOrRefusedByName(const SOpened& opened, const SOpened& whole, const std::string& what)
{
    ASSERT_TRUE(opened.complete) << what;
    bool refused = false;
    for (const auto& message : opened.messages)
    {
        if (message.valueRefused)
        {
            refused = true;
            EXPECT_EQ(message.text.rfind("Error reading data - ", 0), 0u) << what;
            // "Record 2, field ..." in a module of records; "Field ..." in one of a single record.
            EXPECT_TRUE(message.reason.rfind("Record ", 0) == 0 || message.reason.rfind("Field \"", 0) == 0)
                << what << ": " << message.reason;
            EXPECT_NE(message.reason.find("ield \""), std::string::npos) << what << ": " << message.reason;
        }
    }
    if (refused)
        return;
    for (const auto& message : opened.messages)
        EXPECT_NE(message.text.rfind("Error reading data", 0), 0u) << what << ": " << message.Shown() << " ("
                                                                     << message.detail << ")";
    EXPECT_EQ(opened.records, whole.records) << what;
}

// ---- the JSON form: every integer of every module

void CollectIntegers(const ordered_json& value, const ordered_json::json_pointer& at,
                     std::vector<ordered_json::json_pointer>& found)
{
    if (value.is_number_integer())
        found.push_back(at);
    else if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it)
            CollectIntegers(it.value(), at / it.key(), found);
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
            CollectIntegers(value[i], at / i, found);
}

TEST(HostileValues, EveryIntegerOfAJsonFileKeptOrRefusedByName)
{
    const ordered_json hostile[] = {ordered_json(std::uint64_t{1} << 63), ordered_json(1e300),
                                    ordered_json(std::int64_t{-2147483649}), ordered_json(2147483647),
                                    ordered_json(-1)};
    for (Groundel::Examples::SExample& example : Groundel::Examples::All())
    {
        const Bytes bytes = Encoded(example, true);
        const SOpened whole = OpenBytes(bytes, true);
        ASSERT_TRUE(whole.messages.empty());
        const ordered_json document = ordered_json::parse(bytes.begin(), bytes.end());
        std::vector<ordered_json::json_pointer> integers;
        for (auto it = document.begin(); it != document.end(); ++it)
            if (it.key() != "FileHeader")
                CollectIntegers(it.value(), ordered_json::json_pointer("/" + it.key()), integers);
        ASSERT_GT(integers.size(), 50u);
        for (const auto& at : integers)
        {
            for (const ordered_json& value : hostile)
            {
                ordered_json changed = document;
                changed[at] = value;
                const std::string text = changed.dump(1, '\t');
                const SOpened opened = OpenBytes(Bytes(text.begin(), text.end()), true);
                ExpectKeptOrRefusedByName(opened, whole,
                                          example.name + ".json " + at.to_string() + " = " + value.dump());
            }
        }
    }
}

// ---- the binary form: every stored int, in place (a negative number, the largest int) and as
// a 64-bit value beyond 32 bits (the frames around it grown by the four bytes more)

struct SIntAt
{
    std::size_t offset;               // of the tag
    std::vector<std::size_t> frames;  // the starts of the frames around it
};

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return Tarvex::FileIO::codec::DecodeLE<std::uint32_t>(b.data() + at);
}

// The ints of the body of the frame that starts at `start`, and of the frames inside it.
void FrameInts(const Bytes& b, std::size_t start, std::vector<std::size_t> frames, std::vector<SIntAt>& found)
{
    using namespace Tarvex::FileIO::codec;
    const std::size_t end = start + 9 + DecodeLE<std::uint64_t>(b.data() + start + 1);
    frames.push_back(start);
    std::size_t at = start + 9 + 8;                  // identifier, key
    at += 4 + U32(b, at);                            // name
    at += 4 + U32(b, at);                            // description
    at += 4 + 16;                                    // count, version
    at += 4 + U32(b, at);                            // text
    while (at < end - 1)
    {
        switch (b[at])
        {
        case TagInt: found.push_back({at, frames}); at += 5; break;
        case TagInt64: at += 9; break;
        case TagChar: at += 2; break;
        case TagFloat: at += 5; break;
        case TagDouble: at += 9; break;
        case TagString: at += 5 + U32(b, at + 1); break;
        case TagVec2F: at += 9; break;
        case TagVec3F: at += 13; break;
        case TagVec2D: at += 17; break;
        case TagVec3D: at += 25; break;
        case TagList: at += 5 + 4 * std::size_t{U32(b, at + 1)}; break;
        case TagDoubles: at += 5 + 8 * std::size_t{U32(b, at + 1)}; break;
        case TagRecordEnd: at += 1; break;
        case TagFrame:
        {
            FrameInts(b, at, frames, found);
            at += 9 + DecodeLE<std::uint64_t>(b.data() + at + 1);
            break;
        }
        default: FAIL() << "unknown tag at " << at; return;
        }
    }
}

Bytes WithInt(const Bytes& b, const SIntAt& at, std::int32_t value)
{
    Bytes changed = b;
    Tarvex::FileIO::codec::EncodeLE(changed.data() + at.offset + 1, value);
    return changed;
}

Bytes WithInt64(const Bytes& b, const SIntAt& at, std::int64_t value)
{
    using namespace Tarvex::FileIO::codec;
    Bytes changed(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at.offset));
    changed.push_back(TagInt64);
    changed.resize(changed.size() + 8);
    EncodeLE(changed.data() + at.offset + 1, value);
    changed.insert(changed.end(), b.begin() + static_cast<std::ptrdiff_t>(at.offset + 5), b.end());
    for (std::size_t frame : at.frames)
        EncodeLE(changed.data() + frame + 1, DecodeLE<std::uint64_t>(changed.data() + frame + 1) + 4);
    return changed;
}

TEST(HostileValues, EveryIntOfABinaryFileKeptOrRefusedByName)
{
    constexpr std::int64_t kBeyond[] = {std::int64_t{1} << 31, std::numeric_limits<std::int64_t>::min()};
    constexpr std::int32_t kInPlace[] = {-1, std::numeric_limits<std::int32_t>::max()};
    for (Groundel::Examples::SExample& example : Groundel::Examples::All())
    {
        const Bytes bytes = Encoded(example, false);
        const SOpened whole = OpenBytes(bytes, false);
        ASSERT_TRUE(whole.messages.empty());
        std::vector<SIntAt> ints;
        for (std::size_t at = Tarvex::FileIO::codec::kMagic.size(); at < bytes.size();
             at += 9 + Tarvex::FileIO::codec::DecodeLE<std::uint64_t>(bytes.data() + at + 1))
        {
            ASSERT_EQ(bytes[at], Tarvex::FileIO::codec::TagFrame);
            if (at > Tarvex::FileIO::codec::kMagic.size()) // not the file header
                FrameInts(bytes, at, {}, ints);
        }
        ASSERT_GT(ints.size(), 50u);
        for (const SIntAt& at : ints)
        {
            const std::string where = example.name + ".gnd int at " + std::to_string(at.offset);
            for (std::int32_t value : kInPlace)
                ExpectKeptOrRefusedByName(OpenBytes(WithInt(bytes, at, value), false), whole,
                                          where + " = " + std::to_string(value));
            for (std::int64_t value : kBeyond)
                ExpectKeptOrRefusedByName(OpenBytes(WithInt64(bytes, at, value), false), whole,
                                          where + " = " + std::to_string(value));
        }
    }
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two files the fuzzers found: the station box with its first displacement line's number
// of intervals stored as 2^63 (JSON) and as the smallest 64-bit number (binary).
TEST(HostileValues, TheFilesFoundAreRefusedByName)
{
    const std::filesystem::path folder = std::filesystem::path(GROUNDEL_FUZZ_DATA_DIR) / "module";
    for (const auto& [file, json, value] :
         {std::tuple{"bad-count-json-1.json", true, "9223372036854775808"},
          std::tuple{"bad-count-gnd-1.gnd", false, "-9223372036854775808"}})
    {
        const SOpened opened = OpenBytes(ReadFile(folder / file), json);
        ASSERT_EQ(opened.messages.size(), 1u) << file;
        EXPECT_TRUE(opened.messages[0].valueRefused) << file;
        EXPECT_EQ(opened.messages[0].Shown(),
                  std::string("Error reading data - Displacement Lines\nRecord 1, field \"Intervals\": ") + value +
                      " is not a whole number from -2147483648 to 2147483647.")
            << file;
    }
}

// A record a module cannot read ends its module, as any fault of a module does; the message
// names the record (and the field where the fault is one), not only the module. The units are
// the first module, so every module after them is read whole.
TEST(HostileValues, ARecordTheModuleCannotReadIsNamed)
{
    Groundel::Examples::SExample example = Groundel::Examples::All().front();
    const Bytes whole = Encoded(example, true);
    const SOpened intact = OpenBytes(whole, true);
    for (const auto& [stray, expected] :
         {std::pair{R"({"id9301": 13})", "Record 13: JSON member \"id9302\" missing."},
          std::pair{R"({"id9301": "x", "id9302": "-"})",
                    "Record 13: JSON value of kind string where an integer was expected."},
          std::pair{R"(5)", "Record 13: No further value in the JSON data."}})
    {
        ordered_json file = ordered_json::parse(std::string(whole.begin(), whole.end()));
        file["Units"].insert(file["Units"].begin() + 12, ordered_json::parse(stray));
        const std::string text = file.dump();
        const SOpened opened = OpenBytes(Bytes(text.begin(), text.end()), true);
        ASSERT_EQ(opened.messages.size(), 1u) << stray;
        EXPECT_EQ(opened.messages[0].Shown(), std::string("Error reading data - Units\n") + expected) << stray;
        EXPECT_FALSE(opened.messages[0].valueRefused) << stray;
        for (const auto& [module, records] : intact.records)
        {
            if (module != "Units")
                EXPECT_EQ(opened.records.at(module), records) << stray << " " << module;
        }
    }
}

} // namespace
