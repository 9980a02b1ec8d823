/*
 * These tests write values and modules through a CDataFile into a CFile held in memory, then check
 * the bytes or read them back through a second CDataFile. A module is written as a header, its
 * records, and then the ends of the array and the module; reading follows the same order, with a
 * header read first and the records after it. SRoundTrip carries the bytes from writer to reader,
 * and the BothForms tests run the same body once for binary and once for JSON. Other JSON tests
 * start from a text written by hand, so that reading is checked apart from writing.
 * WriteEveryShape supplies one set of JSON content to the two tests that compare the written text
 * byte for byte.
 */
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvdata/tests/SampleModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sys/resource.h>
#include <limits>

using namespace Tarvex;
using namespace Tarvex::FileIO;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;

namespace
{

// Writes with one data file and reads back with a fresh one over a copy of the bytes, as a
// saved and reopened file would be.
struct SRoundTrip
{
    // The order of these members matters: the writer takes the address of `written` and the value
    // of `type` while it is constructed, so both stand before it. The reader is declared after the
    // file it points into, so it is destroyed first.
    int type;
    CFile written;
    CDataFile writer{&written, type};
    std::unique_ptr<CFile> readFile;
    std::unique_ptr<CDataFile> reader;

    explicit SRoundTrip(int fileType) : type(fileType) {}

    // Closes the writer before the bytes are copied, because an unfinished structure has to fail
    // here and not show up later as a puzzling read error. The reader works on its own copy, so
    // nothing the writer still holds in memory can help it. The reference stays valid while the
    // trip lives and Read is not called again.
    const CDataFile& Read()
    {
        writer.Close();
        readFile = std::make_unique<CFile>(written.Data());
        reader = std::make_unique<CDataFile>(readFile.get(), type);
        return *reader;
    }
    // Built from the two ends of the byte buffer, not from a C string, so a NUL among the bytes
    // does not cut the text short.
    std::string Text() const { return std::string(written.Data().begin(), written.Data().end()); }
};

class BothForms : public ::testing::TestWithParam<int>
{
};

// The generator gives the two instances readable names, so a failure is reported as ending in
// /Json or /Binary and not in a bare index.
INSTANTIATE_TEST_SUITE_P(DataFile, BothForms, ::testing::Values(CDataFile::BinaryType, CDataFile::JsonType),
                         [](const auto& info)
                         { return info.param == CDataFile::JsonType ? "Json" : "Binary"; });

TEST_P(BothForms, SampleModelRoundTrips)
{
    SRoundTrip trip(GetParam());
    const sample::Model model = sample::MakeModel();
    sample::WriteModel(trip.writer, model);
    sample::Model read = sample::ReadModel(trip.Read());
    EXPECT_EQ(read, model);
    EXPECT_EQ(read.failedModules, 0);
    EXPECT_EQ(read.unknownModules, 0);
}

// Writes plain and named values mixed together, then reads them back in exactly the order of the
// writes. The binary form is read in sequence, so adding, removing or moving a write means doing
// the same to its read below. In JSON the named values are found by name and the plain ones by
// position.
TEST_P(BothForms, EveryValueKindKeepsItsValueAtItsLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The values that plain equality would let slip are here on purpose: -0.0 equals 0.0 and a NaN
    // equals nothing, so the checks below compare sign bits as well. 1e-310 is below the smallest
    // normal double and would become zero if subnormals were flushed.
    const std::vector<double> doubles = {
        0.1, -0.0, 1e-310, std::numeric_limits<double>::max(), inf, -inf, nan, -nan, 123456789.123456789};
    // The explicit length 10 counts three letters, the NUL and six letters; without it the string
    // would end at the NUL. The last text holds UTF-8 characters of two and three bytes.
    const std::vector<std::string> texts = {"", "plain", std::string("nul\0inside", 10),
                                            "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"};

    SRoundTrip trip(GetParam());
    CDataFile& w = trip.writer;
    w.WriteObjectStart(1);
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Each int is written twice, once plain and once named. The names are 20 to 23, clear of the
    // 12 to 19 used below, so no member name occurs twice in the JSON object.
    for (std::size_t i = 0; i < ints.size(); ++i)
    {
        w.WriteInt(ints[i]);
        w.WriteInt(StorageName(0, 20 + static_cast<int>(i)), ints[i]);
    }
    w.WriteInt64(std::numeric_limits<std::int64_t>::min());
    w.WriteInt64(StorageName(0, 12), std::numeric_limits<std::int64_t>::max());
    for (char c : {'\0', 'A', '\x7f', '\xff'})
        w.WriteChar(c);
    // -1e-40f is below the smallest normal float, so it tests that a float keeps its subnormal
    // range too.
    for (float v : {0.1f, -1e-40f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()})
        w.WriteFloat(v, 0);
    for (double v : doubles)
        w.WriteDouble(v, 0);
    w.WriteDouble(StorageName(2, 13), 2.5);
    for (const std::string& t : texts)
        w.WriteString(t);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteBool(StorageName(0, 14), true, "On", "Off");
    w.WriteVdouble2({1.0 / 3, -2});
    w.WriteVdouble3(StorageName(2, 15), {1, 2, 1e300});
    w.WriteVsingle2({0.1f, 0.2f});
    w.WriteVsingle3(StorageName(0, 16), {1, 2, 3});
    w.WriteList({});
    w.WriteList(StorageName(0, 17), {-3, 0, 2147483647});
    w.WriteDoubles(StorageName(0, 18), doubles);
    w.WriteDoubles(StorageName(0, 19), {});
    w.WriteObjectEnd();

    const CDataFile& r = trip.Read();
    // In JSON the values lie inside object 1, which has to be entered before they can be found.
    // The binary reader goes straight to the first value.
    if (r.IsJson())
        r.SelectCurrentObject(1);
    for (std::size_t i = 0; i < ints.size(); ++i)
    {
        EXPECT_EQ(r.ReadInt(), ints[i]);
        EXPECT_EQ(r.ReadInt(StorageName(0, 20 + static_cast<int>(i))), ints[i]);
    }
    EXPECT_EQ(r.ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.ReadInt64(StorageName(0, 12)), std::numeric_limits<std::int64_t>::max());
    for (char c : {'\0', 'A', '\x7f', '\xff'})
        EXPECT_EQ(r.ReadChar(), c);
    for (float v : {0.1f, -1e-40f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(r.ReadFloat(0), v);
    for (double v : doubles)
    {
        double read = r.ReadDouble(0);
        // A NaN differs from itself, so EXPECT_EQ would fail even on a perfect round trip. The
        // sign is compared separately because nan and -nan are both in the list.
        if (std::isnan(v))
        {
            EXPECT_TRUE(std::isnan(read));
            EXPECT_EQ(std::signbit(read), std::signbit(v));
        }
        else
        {
            EXPECT_EQ(read, v);
            EXPECT_EQ(std::signbit(read), std::signbit(v)) << v;
        }
    }
    EXPECT_EQ(r.ReadDouble(StorageName(2, 13)), 2.5);
    for (const std::string& t : texts)
        EXPECT_EQ(r.ReadString(), t);
    EXPECT_TRUE(r.ReadBool());
    // The default passed is the opposite of the value written, so a reader that fell back on its
    // default would be caught.
    EXPECT_FALSE(r.ReadBool(true));
    // Written with "On" and "Off" but read with "ON" and "OFF": the case of the texts must not
    // matter. With false as the default, an unrecognised text would fail this check.
    EXPECT_TRUE(r.ReadBool(StorageName(0, 14), false, "ON", "OFF"));
    Vec2<double> v2 = r.ReadVdouble2();
    EXPECT_EQ(v2.x, 1.0 / 3);
    EXPECT_EQ(v2.y, -2);
    Vec3<double> v3 = r.ReadVdouble3(StorageName(2, 15));
    EXPECT_EQ(v3.z, 1e300);
    Vec2<float> f2 = r.ReadVsingle2();
    EXPECT_EQ(f2.x, 0.1f);
    EXPECT_EQ(f2.y, 0.2f);
    Vec3<float> f3 = r.ReadVsingle3(StorageName(0, 16));
    EXPECT_EQ(f3.z, 3.0f);
    EXPECT_TRUE(r.ReadList().empty());
    EXPECT_EQ(r.ReadList(StorageName(0, 17)), (std::vector<int>{-3, 0, 2147483647}));
    // Starts with one element to show that ReadDoubles replaces what the vector holds and does not
    // append to it; appending would give ten values, not nine.
    std::vector<double> run{7.0};
    r.ReadDoubles(StorageName(0, 18), run);
    ASSERT_EQ(run.size(), doubles.size());
    for (std::size_t i = 0; i < doubles.size(); ++i)
    {
        EXPECT_TRUE(run[i] == doubles[i] || (std::isnan(run[i]) && std::isnan(doubles[i]))) << i;
        EXPECT_EQ(std::signbit(run[i]), std::signbit(doubles[i])) << i;
    }
    // The vector still holds the nine values of the read before, so an empty run has to clear it.
    r.ReadDoubles(StorageName(0, 19), run);
    EXPECT_TRUE(run.empty());
}

TEST_P(BothForms, AReaderFindsEveryModuleWhateverItLeavesUnread)
{
    // Three modules: the reader takes one value of the first, nothing of the second (a module
    // it does not know), and all of the third.
    SRoundTrip trip(GetParam());
    CDataFile& w = trip.writer;
    // Writes one module whose records hold named values, a run of doubles and a nested array, so
    // that skipping has to get past several kinds of content. The object end and WriteEnd close a
    // record; WriteArrayEnd(0) and the last WriteEnd close the array of records and the module.
    auto module = [&](Key key, int records)
    {
        CKeyParam header(key, CVersion(5, 0), "text");
        header.SetCount(records);
        w.WriteHeader(header);
        for (int i = 0; i < records; ++i)
        {
            w.WriteObjectStart(1);
            w.WriteInt(StorageName(0, 2), i);
            w.WriteString(StorageName(0, 3), "rest of the record");
            w.WriteDoubles(StorageName(0, 5), std::vector<double>{0.5, 1.5, 2.5});
            w.WriteArrayStart(4);
            w.WriteDouble(1.5);
            w.WriteArrayEnd();
            w.WriteObjectEnd();
            w.WriteEnd();
        }
        w.WriteArrayEnd(0);
        w.WriteEnd();
    };
    module(Key::Tunnels, 3);
    // A key with no registered name. Binary gives the number back, while JSON cannot trace the
    // name to a key and reports identifier 0.
    module(Key(999999), 2);
    module(Key::Stages, 2);

    const CDataFile& r = trip.Read();
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(header.GetKey(), Key::Tunnels);
    EXPECT_EQ(header.Description(), "Tunnels");
    EXPECT_EQ(header.Count(), 3);
    // Version and text are checked for binary alone. A module's JSON is its name and the array of
    // its records, with no place for a version.
    if (r.IsBinary())
    {
        EXPECT_EQ(header.Version(), CVersion(5, 0));
        EXPECT_EQ(header.Text(), "text");
        EXPECT_EQ(r.Version(), 5);
        EXPECT_EQ(r.ReadInt(StorageName(0, 2)), 0);
    }
    // The reader is still inside the first module here, after one value in binary and none in
    // JSON. ReadHeader itself has to pass over the rest to reach the second module.
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(header.Count(), 2);
    if (r.IsBinary())
    {
        EXPECT_EQ(header.GetKey(), Key(999999));
    }
    else
    {
        EXPECT_EQ(header.Identifier(), 0) << "an unregistered module name";
    }
    // The second module is left by an explicit skip, where the first was left by the next
    // ReadHeader. Both ways must end at the same place, in front of the following header.
    ASSERT_TRUE(r.ReadToEnd(2));
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(header.GetKey(), Key::Stages);
    for (int i = 0; i < 2; ++i)
    {
        // After ReadHeader the current JSON value is the module's array, so record i is picked by
        // its index. In binary the reader already stands at the record.
        if (r.IsJson())
            r.SetCurrentRJObject(r.GetCurrentRJObject()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(r.ReadInt(StorageName(0, 2)), i);
        // Goes back from the record to the array; without this the next index would be applied to
        // the record itself.
        if (r.IsJson())
            r.FinishCurrentObject();
        else
            EXPECT_TRUE(r.ReadEnd()) << "passes over the values left unread";
    }
    // Once both records are passed, binary stands at the module's end mark, which JSON does not
    // have. ReadHeader must then report that no module follows, and not an error.
    EXPECT_EQ(r.PeekModuleEnd(), r.IsBinary());
    EXPECT_FALSE(r.ReadHeader(header));
}

// Each module holds two records, with the values 1 and 2 in the first and 3 in the second. A step
// that read too far would lose the value 3 or the header of the second module, and the reads
// between the steps would show it.
TEST(DataFileBinary, ElementEndStepStopsOnlyAtEnds)
{
    SRoundTrip trip(CDataFile::BinaryType);
    CDataFile& w = trip.writer;
    for (Key key : {Key::Mines, Key::Stages})
    {
        CKeyParam header(key, CVersion(1, 0), {});
        header.SetCount(2);
        w.WriteHeader(header);
        w.WriteInt(1);
        w.WriteInt(2);
        w.WriteEnd();
        w.WriteInt(3);
        w.WriteEnd();
        w.WriteArrayEnd(0);
        w.WriteEnd();
    }
    const CDataFile& r = trip.Read();
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(r.ReadInt(), 1);
    ReadToElementEnd(r); // inside a record: nothing is read
    EXPECT_EQ(r.ReadInt(), 2);
    ReadToElementEnd(r); // at a record end: only that
    EXPECT_FALSE(r.PeekModuleEnd());
    EXPECT_EQ(r.ReadInt(), 3);
    ReadToElementEnd(r); // at a record end that is also the module end: both
    // False because the step before has already consumed the module end, not because the module
    // goes on.
    EXPECT_FALSE(r.PeekModuleEnd());
    EXPECT_TRUE(r.ReadToEnd(2)) << "a second skip to the module end reads nothing";
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(header.GetKey(), Key::Stages);
    EXPECT_EQ(r.ReadInt(), 1);
}

// The outer module has version 6.0 and the record inside it 2.3. Version() must give 6, then 2
// while the inner record is open, then 6 again; otherwise the values after the inner record would
// be read by the rules of the wrong version.
TEST(DataFileBinary, ARecordWithItsOwnHeaderKeepsTheModulesVersion)
{
    SRoundTrip trip(CDataFile::BinaryType);
    CDataFile& w = trip.writer;
    w.WriteHeader(CKeyParam(Key::VerticalGMCurves, CVersion(6, 0), {}));
    w.WriteInt(1);
    // The argument true marks a header that belongs to a record inside the open module. Without
    // it, WriteHeader throws while a module is open.
    w.WriteHeader(CKeyParam(Key::SurfacePolynomial, CVersion(2, 3), {}), true);
    w.WriteString("inner");
    w.WriteArrayStart(1387);
    w.WriteEnd(true); // inside an array: a record end, not the end of the inner record
    w.WriteArrayEnd();
    w.WriteEnd(true);
    w.WriteInt(2);
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    const CDataFile& r = trip.Read();
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(r.ReadInt(), 1);
    CKeyParam inner;
    ASSERT_TRUE(r.ReadHeader(inner, true));
    EXPECT_EQ(inner.GetKey(), Key::SurfacePolynomial);
    EXPECT_EQ(r.Version(), 2);
    // The check compares the minor number too: a reader that knows versions up to 2.2 must refuse
    // a 2.3 record, though both have major version 2.
    EXPECT_THROW(r.CheckVersion(CVersion(2, 2)), CDataFileException);
    EXPECT_NO_THROW(r.CheckVersion(CVersion(2, 3)));
    // Neither the string nor the array has been read, and the array contains an end mark of its
    // own. The skip has to count that nesting; stopping at the inner mark would make the version
    // and the int below come out wrong.
    EXPECT_TRUE(r.ReadEnd(true)) << "passes over the unread rest of the inner record";
    EXPECT_EQ(r.Version(), 6);
    EXPECT_EQ(r.ReadInt(), 2);
}

// The raw functions report a value of another kind by returning false and leaving the file
// position where it was, so a caller can try one kind after another.
TEST(DataFileBinary, RawValuesCanBePeekedAndPutBack)
{
    CFile file;
    ASSERT_TRUE(WriteIntToFile(file, 42));
    ASSERT_TRUE(WriteStringToFile(file, "Surface polynomial"));
    ASSERT_TRUE(WriteFloatToFile(file, 1.5f));
    file.SeekToBegin();
    int i = 0;
    std::string text;
    float f = 0;
    EXPECT_FALSE(ReadStringFromFile(file, text)) << "an int stands first";
    // The position is back at 0 after the failed string read, which is what lets ReadIntFromFile
    // find the 42.
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_TRUE(ReadIntFromFile(file, i));
    ASSERT_TRUE(ReadStringFromFile(file, text));
    EXPECT_EQ(text, "Surface polynomial");
    ASSERT_TRUE(ReadFloatFromFile(file, f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(ReadIntFromFile(file, i)) << "end of file";
    file.Seek(0);
    // A CDataFile reads the int that the raw function wrote, so the two must keep to one encoding.
    CDataFile data(&file);
    EXPECT_EQ(data.ReadInt(), 42);
}

// Three misuses must throw: ending an object that was not started, starting a module inside an
// open one, and closing the file with a module open. The final Close shows that the refused calls
// left the structure as it was, since the two ends of the first module are enough to finish it.
TEST(DataFileBinary, WritingStructureThatDoesNotCloseFails)
{
    CFile file;
    CDataFile w(&file);
    EXPECT_THROW(w.WriteObjectEnd(), CDataFileException);
    w.WriteHeader(CKeyParam(Key::Tunnels, CVersion(1, 0), {}));
    EXPECT_THROW(w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {})), CDataFileException);
    EXPECT_THROW(w.Close(), CDataFileException);
    w.WriteArrayEnd(0);
    w.WriteEnd();
    EXPECT_NO_THROW(w.Close());
}

TEST_P(BothForms, FileHeaderRoundTripsAndForeignFilesAreRefused)
{
    SRoundTrip trip(GetParam());
    CProgTitles titles("Groundel", CVersion(20, 2, 3, 4), CVersion(20, 1, 1, 8));
    WriteTarvexHeader(trip.writer, titles);
    const CDataFile& r = trip.Read();
    if (r.IsBinary())
    {
        EXPECT_EQ(trip.written.Data().at(8), 'U') << "the ninth character marks a text-as-UTF-8 file";
    }
    CProgTitles read("", CVersion(), CVersion());
    ASSERT_TRUE(ReadTarvexHeader(r, read));
    EXPECT_EQ(read, titles);
    CKeyParam header;
    EXPECT_FALSE(r.ReadHeader(header)) << "the header is not a module";

    // These are an empty file, a foreign text, valid JSON without the file header, and a text with
    // a nine-character mark ending in the U checked above. The last one shows that a matching
    // start is not enough in binary.
    for (std::string foreign :
         {std::string(""), std::string("PK\3\4 a zip file"), std::string("{\"other\": [1]}"),
          std::string("TVXDATA1U\x4d\xff\xff\xff\xff\xff\xff\xff\x7f")})
    {
        CFile file(foreign);
        CDataFile data(&file, GetParam());
        CProgTitles untouched;
        // Starts as true, so the test passes only if the header read returns false or throws
        // CDataFileException. The CDataFile is constructed outside the try block, so the
        // constructor itself must not throw on foreign content.
        bool ok = true;
        try
        {
            ok = ReadTarvexHeader(data, untouched);
        }
        catch (const CDataFileException&)
        {
            ok = false; // a JSON text that does not parse fails in the parser
        }
        EXPECT_FALSE(ok) << foreign;
        // A refused file must leave the caller's titles at their defaults, not partly filled in.
        EXPECT_EQ(untouched, CProgTitles());
    }
}

// Checks the text with the JSON library first and through the reader afterwards, so an error made
// alike in writing and reading cannot hide. Plain values get the name $ and their position, here
// $0, and a name used a second time in one object gets #2 added.
TEST(DataFileJson, TextUsesNamesPositionsAndOptions)
{
    SRoundTrip trip(CDataFile::JsonType);
    CDataFile& w = trip.writer;
    w.SetLossless(false);
    // With dimensions on, the double stored with dimension 2 becomes an object with Value and
    // Dimension, while the one with dimension 0 stays a bare number.
    w.SetDimensions(true);
    w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    w.WriteObjectStart(1618);
    w.WriteInt(4);
    w.WriteString(StorageName(0, 1229), "Stage 1");
    w.WriteString(StorageName(0, 1229), "again");
    w.WriteDouble(StorageName(2, 235), 0.1 + 0.2);
    w.WriteDouble(StorageName(0, 1355), 1.0 / 3);
    w.WriteBool(1565, true, "YES", "NO");
    w.WriteObjectEnd();
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    const CDataFile& r = trip.Read();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(trip.Text());
    const auto& stage = json.at("Stages").at(0);
    EXPECT_EQ(stage.at("$0"), 4);
    EXPECT_EQ(stage.at(JsonName(1229)), "Stage 1");
    EXPECT_EQ(stage.at(JsonName(1229) + "#2"), "again");
    EXPECT_EQ(stage.at(JsonName(235)).at("Value").get<double>(), 0.1 + 0.2) << "a number of every digit";
    EXPECT_EQ(stage.at(JsonName(235)).at("Dimension"), 2);
    EXPECT_EQ(stage.at(JsonName(1355)).get<double>(), 1.0 / 3);
    EXPECT_EQ(stage.at(JsonName(1565)), "YES");

    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    // Makes the first record of the module's array current, so the named reads below look inside
    // that record.
    r.SetBaseArrayRJItem();
    EXPECT_EQ(r.ReadString(StorageName(0, 1229)), "Stage 1");
    EXPECT_EQ(r.ReadInt(), 4) << "plain values are read by position, whatever was read by name";
    // The written sum is one unit in the last place above 0.3, which is within the tolerance of
    // EXPECT_DOUBLE_EQ. The exact value was checked above in the text.
    EXPECT_DOUBLE_EQ(r.ReadDouble(StorageName(2, 235)), 0.3);
    EXPECT_TRUE(r.ReadBool(StorageName(0, 1565)));
}

// In this mode a double is stored as a JSON string with as many digits as it takes to get the same
// value back: seventeen for 0.1 + 0.2, but one for -1e300. The reads therefore compare exactly,
// without a tolerance.
TEST(DataFileJson, LosslessDoublesAreStringsOfTheirDigits)
{
    SRoundTrip trip(CDataFile::JsonType);
    CDataFile& w = trip.writer;
    w.SetLossless(true);
    w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    w.WriteObjectStart(1618);
    w.WriteDouble(StorageName(2, 235), 0.1 + 0.2);
    w.WriteDouble(StorageName(0, 1355), -1e300);
    w.WriteObjectEnd();
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    const CDataFile& r = trip.Read();
    const auto stage = nlohmann::ordered_json::parse(trip.Text()).at("Stages").at(0);
    EXPECT_EQ(stage.at(JsonName(235)), "0.30000000000000004");
    EXPECT_EQ(stage.at(JsonName(1355)), "-1e+300");
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    r.SetBaseArrayRJItem();
    EXPECT_EQ(r.ReadDouble(StorageName(2, 235)), 0.1 + 0.2);
    EXPECT_EQ(r.ReadDouble(StorageName(0, 1355)), -1e300);
}

TEST(DataFileJson, AbsentMembersLeaveDefaultsAndWrongKindsFail)
{
    // Numbers such as 77 appear under the name id77, while 1229 and 235 are spelled through
    // JsonName so that the text follows the name table.
    CFile file(std::string(R"({"M": [{"a": "x"}], ")") + JsonName(1229) + R"(": 5, "id77": [1, "two"], ")" +
               JsonName(235) + R"(": {"Value": "Infinity"}, "id78": 1e20, "id79": 2.5})");
    CDataFile r(&file, CDataFile::JsonType);

    // The same absent member is read in two ways. A Storage brings its own default and keeps 7.5;
    // a bare StorageName has nothing to fall back on, so the read throws.
    Storage<double> kept(StorageName(2, 9999), 7.5);
    r.ReadDouble(kept);
    EXPECT_EQ(kept.Get(), 7.5);
    EXPECT_THROW(r.ReadDouble(StorageName(2, 9999)), CDataFileException);
    // A selection that fails must not move the reader. The read of 5 below would not find its
    // member if either of these had changed the current object.
    EXPECT_FALSE(r.SelectCurrentObject(9999));
    EXPECT_FALSE(r.SelectCurrentArray(1229)) << "a number is not an array";
    EXPECT_TRUE(std::isinf(r.ReadDouble(StorageName(2, 235))));
    EXPECT_EQ(r.ReadInt(StorageName(0, 1229)), 5) << "the top object stays current";

    EXPECT_THROW(r.ReadString(StorageName(0, 1229)), CDataFileException);
    EXPECT_THROW(r.ReadInt(StorageName(0, 78)), CDataFileException) << "beyond 32 bits";
    EXPECT_THROW(r.ReadInt(StorageName(0, 79)), CDataFileException) << "not whole";
    // The first element is a valid int and the second is a text, so the list fails as a whole and
    // is not returned shortened.
    EXPECT_THROW(r.ReadList(StorageName(0, 77)), CDataFileException);
    std::vector<double> run;
    EXPECT_THROW(r.ReadDoubles(StorageName(0, 1229), run), CDataFileException) << "a number is no list";
    EXPECT_THROW(r.ReadVdouble2(StorageName(0, 77)), CDataFileException);
    EXPECT_THROW(r.ReadInt(), CDataFileException) << "no plain value there";

    // Inside an array plain reads take the elements in turn: 1 is read as an int, and "two" fails
    // as a double.
    ASSERT_TRUE(r.SelectCurrentArray(77));
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_THROW(r.ReadDouble(), CDataFileException);
    EXPECT_THROW(r.ReadDouble(), CDataFileException) << "past the last element";
    r.FinishCurrentArray();
    // The first call left the array; this one has nothing to leave and must keep the top object
    // current.
    r.FinishCurrentArray();
    EXPECT_EQ(r.ReadInt(StorageName(0, 1229)), 5) << "finishing at the top does nothing";
}

TEST(DataFileJson, BooleansAcceptTheirTextsAndOtherwiseTheDefault)
{
    struct Case
    {
        const char* json;
        bool defaultValue;
        bool expected;
    };
    // Where the value is recognised, the default is the opposite of the expected result, so a
    // fallback cannot pass for a correct read. The two "maybe" rows expect whatever default they
    // were given. A number counts as true when it is not zero, as with 2.
    const Case cases[] = {
        {R"("YES")", false, true}, {R"("y")", false, true},    {R"("No")", true, false},
        {R"("N")", true, false},   {R"("maybe")", true, true}, {R"("maybe")", false, false},
        {"true", false, true},     {"0", true, false},         {"2", false, true},
    };
    for (const Case& c : cases)
    {
        CFile file(std::string(R"({"id5": )") + c.json + "}");
        CDataFile r(&file, CDataFile::JsonType);
        EXPECT_EQ(r.ReadBool(StorageName(0, 5), c.defaultValue), c.expected) << c.json;
        // Starts at the wrong value so that ReadJsonBool has to store the right one and not just
        // return true.
        bool decorated = !c.expected;
        CFile again(std::string(R"({"id5": )") + c.json + "}");
        CDataFile r2(&again, CDataFile::JsonType);
        // The unrecognised text is left out here because this call takes no default to compare
        // with.
        if (std::string(c.json).find("maybe") == std::string::npos)
        {
            EXPECT_TRUE(Data::JSONDecorator::ReadJsonBool(r2, 5, decorated));
            EXPECT_EQ(decorated, c.expected) << c.json;
        }
    }
    CFile empty(std::string("{}"));
    CDataFile r(&empty, CDataFile::JsonType);
    bool untouched = true;
    // An absent member gives false and leaves the variable as it was, so the caller can put a
    // default in it beforehand.
    EXPECT_FALSE(Data::JSONDecorator::ReadJsonBool(r, 5, untouched));
    EXPECT_TRUE(untouched);
}

TEST(DataFileJson, NumbersOutOfTheValueTree)
{
    using nlohmann::ordered_json;
    struct Case
    {
        ordered_json json;
        double expected; // NaN stands for "unchanged" when `unchanged` is set
        bool unchanged;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A text is read as far as it forms a number, so "12.5kN" gives 12.5 and "abc" gives 0. The
    // integer 5000000000 is beyond 32 bits and changes nothing, while the same amount as a
    // floating number is accepted. Null, an array and an object leave the value as it was.
    const Case cases[] = {
        {"Infinity", inf, false},
        {"<I>", inf, false},
        {"-1.#INF0", -inf, false},
        {"infinity", 0, false}, // the special texts are compared exactly; strtod reads "inf" though
        {"abc", 0, false},
        {"12.5kN", 12.5, false},
        {2147483647, 2147483647.0, false},
        {ordered_json(5000000000LL), 0, true},
        {5000000000.0, 5e9, false},
        {true, 1, false},
        {false, 0, false},
        {nullptr, 0, true},
        {ordered_json::array({1}), 0, true},
        {ordered_json{{"Value", 3}}, 0, true},
    };
    for (const Case& c : cases)
    {
        // -42 is no row's expected result, so a value left alone can be told from one set to 0.
        double value = -42;
        JsonValueToDouble(value, c.json);
        if (c.unchanged)
            EXPECT_EQ(value, -42) << c.json.dump();
        else if (c.json == "infinity")
            EXPECT_TRUE(std::isinf(value)) << "strtod's own reading";
        else
            EXPECT_EQ(value, c.expected) << c.json.dump();
    }
    // The sign of a NaN cannot be seen by comparison, so the texts without and with a minus are
    // tested in two loops that check the sign bit. The result is returned and stored, and the
    // checks use both.
    for (const char* text : {"NaN", "1.#QNAN", "<N>"})
    {
        double value = 0;
        EXPECT_TRUE(std::isnan(JsonValueToDouble(value, ordered_json(text))));
        EXPECT_FALSE(std::signbit(value));
    }
    for (const char* text : {"-NaN", "-1.#QNAN", "-<N>"})
    {
        double value = 0;
        EXPECT_TRUE(std::isnan(JsonValueToDouble(value, ordered_json(text))));
        EXPECT_TRUE(std::signbit(value));
    }
    // One variable runs through the three calls. The first sets it to 3, the second finds no
    // "Value" member and returns that same 3, and the third converts the bare number 8 directly.
    double value = -1;
    EXPECT_EQ(JsonValueMemberToDouble(value, ordered_json{{"Unit", 1}, {"Value", 3}}), 3);
    EXPECT_EQ(JsonValueMemberToDouble(value, ordered_json{{"value", 4}}), 3)
        << "member names are case-sensitive";
    EXPECT_EQ(JsonValueMemberToDouble(value, ordered_json(8)), 8);
}

// Stands four levels deep, in the module array, its first record, id1 and id2, as a reader would
// be when a failure interrupts it. The skip must undo all the inner levels at once, or the next
// module would be looked for in the wrong place.
TEST(DataFileJson, ModuleSkipAfterAFailureReturnsToTheModuleArray)
{
    CFile file(std::string(R"({"Tunnels": [{"id1": {"id2": [1]}}], "Stages": [{"id3": 9}]})"));
    CDataFile r(&file, CDataFile::JsonType);
    const auto& root = r.GetCurrentRJObject();
    ASSERT_TRUE(r.SetCurrentRJArray(root.at("Tunnels")));
    r.SetBaseArrayRJItem();
    ASSERT_TRUE(r.SelectCurrentObject(1));
    ASSERT_TRUE(r.SelectCurrentArray(2));
    // The function is given the file and not the reader, yet it is the reader's current value that
    // moves.
    EXPECT_TRUE(_ReadToEnd(r.File(), 2));
    EXPECT_TRUE(r.GetCurrentRJObject().is_array());
    // Compares addresses, because an equal copy of the array would not show that the reader is
    // back at the same place in the tree.
    EXPECT_EQ(&r.GetCurrentRJObject(), &root.at("Tunnels"));
    r.FinishCurrentArray();
    ASSERT_TRUE(r.SetCurrentRJArray(root.at("Stages")));
    r.SetBaseArrayRJItem();
    EXPECT_EQ(r.ReadInt(StorageName(0, 3)), 9);
}

// A module's records are parsed as they are come to, and one no read is in any more is let go
// when the next is parsed: read again, it is parsed again; a record a read is still in stays.
TEST(DataFileJson, RecordsAreParsedWhenReadAndLetGoOnceLeft)
{
    CFile file(std::string(R"({"Stages": [{"id5": 1, "id6": [1, 2]}, {"id5": 2}, {"id5": 3, "id6": {"id7": [4]}}]})"));
    CDataFile r(&file, CDataFile::JsonType);
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    EXPECT_EQ(header.Count(), 3);
    // Held by reference, so that indexing it goes to the module's own array, where the elements
    // are parsed and let go, and not to a copy.
    const JsonValue& records = r.GetCurrentRJObject();
    // The first record is entered here and not left until the end, which makes it the record that
    // must stay while others come and go.
    r.SetBaseArrayRJItem();
    const JsonValue& base = r.GetCurrentRJObject();
    // Enters record k, reads one value and leaves it again. Leaving is what allows the record to
    // be let go at the next parse, so a reference into it must not be kept after the call.
    auto readRecord = [&](std::size_t k)
    {
        r.SetCurrentRJObject(records[k]);
        const int value = r.ReadInt(StorageName(0, 5));
        r.FinishCurrentObject();
        return value;
    };
    EXPECT_EQ(readRecord(1), 2);
    EXPECT_EQ(readRecord(2), 3);
    // An element that is not parsed at the moment is held as a binary value in its place in the
    // array, which is how the test can see that it was let go.
    EXPECT_TRUE(records[1].is_binary()) << "left, and let go when the next was parsed";
    EXPECT_EQ(readRecord(1), 2);
    EXPECT_EQ(base.at("id6").size(), 2u) << "the base record is still being read";
    EXPECT_EQ(r.ReadInt(StorageName(0, 5)), 1);
    r.FinishCurrentObject();

    // A text let go before its records were read fails their reading, in the layer's own words.
    file.Detach();
    // Record 2 was let go when record 1 was parsed again, so it needs the text once more, and the
    // text is gone.
    EXPECT_THROW(readRecord(2), CDataFileException);
}

// A large file's records are parsed ahead on several threads: each record read is its own, in
// the order of the text, past records passed over, and back at ones read before, in two modules.
TEST(DataFileJson, RecordsParsedAheadAreEachTheirOwn)
{
    // The filler alone makes 3001 times 2000 bytes, about 6 million, which is over the 5 MiB
    // asserted below.
    const std::string filler(2000, 'x');
    std::string text = "{";
    const int counts[] = {3001, 7};
    for (int module = 0; module < 2; ++module)
    {
        text += module == 0 ? R"("Stages": [)" : R"(, "Tunnels": [)";
        // The numbers tell the records apart: id5 counts from 0 in the first module and from 1000
        // in the second, and id8 is the negative index. A record taken from a wrong place or
        // module gives a wrong number.
        for (int k = 0; k < counts[module]; ++k)
            text += std::string(k == 0 ? "" : ",") + R"({"id5": )" + std::to_string(k + 1000 * module) +
                    R"(, "id6": ")" + filler + R"(", "id7": {"id8": )" + std::to_string(-k) + "}}";
        text += "]";
    }
    text += "}";
    ASSERT_GT(text.size(), std::size_t{5} << 20) << "large enough to be parsed ahead";
    CFile file(std::move(text));
    CDataFile r(&file, CDataFile::JsonType);
    CKeyParam header;
    ASSERT_TRUE(r.ReadHeader(header));
    const JsonValue& records = r.GetCurrentRJObject();
    // Returns the record's number, or -1 if its other members do not belong to it.
    auto readRecord = [&](const JsonValue& module, std::size_t k)
    {
        r.SetCurrentRJObject(module[k]);
        const int number = r.ReadInt(StorageName(0, 5));
        // Object 7 is entered only if the filler text matched, and it is left again only in that
        // case, so entering and leaving stay in balance when a check fails.
        bool rest = r.ReadString(StorageName(0, 6)) == filler && r.SelectCurrentObject(7);
        if (rest)
        {
            rest = r.ReadInt(StorageName(0, 8)) == -static_cast<int>(k);
            r.FinishCurrentObject();
        }
        r.FinishCurrentObject();
        return rest ? number : -1;
    };
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < 1000; ++k)
        order.push_back(k);
    // The step goes from 1 to 5 with the index, giving 1500, 1501, 1503, 1507, 1510 and so on, so
    // records parsed ahead are partly skipped and not just taken in turn.
    for (std::size_t k = 1500; k < 3001; k += 1 + k % 5) // some passed over
        order.push_back(k);
    for (std::size_t k : {10, 11, 2999, 3000}) // back at records read before
        order.push_back(k);
    for (std::size_t k : order)
        ASSERT_EQ(readRecord(records, k), static_cast<int>(k)) << "record " << k;
    // Leaves the first module; the second has its own array, fetched after its header is read.
    r.ReadToEnd(2);
    ASSERT_TRUE(r.ReadHeader(header));
    const JsonValue& tunnels = r.GetCurrentRJObject();
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(readRecord(tunnels, k), static_cast<int>(1000 + k)) << "record " << k;
}

// Reading a large file's records one at a time holds the text and a record's document or a few
// (parsed ahead), not a document of the whole text, which for results takes about as much
// again as the text.
TEST(DataFileJson, AFilesRecordsAreReadInLittleMoreThanItsText)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#endif
#endif
    // Runs in the child process of a death test and tells the result by exit code: 0 for success,
    // 1 for records read wrongly and 2 for too much memory. A process of its own matters because
    // the peak that getrusage reports does not fall again.
    const auto readAll = []
    {
        std::string record = R"({"id5": 7, "id6": [)";
        for (int k = 0; k < 4000; ++k)
            record += "0.1234567890123456" + std::to_string(k % 10) + ",";
        // Turns the comma after the last number into the closing bracket.
        record.back() = ']';
        record += "}";
        std::vector<std::uint8_t> text;
        // A record has 4000 numbers of 20 characters with their commas, 80020 bytes in all, so 48
        // MiB holds 628 records.
        const std::size_t records = (std::size_t{48} << 20) / record.size();
        // One separator for each record, and 64 bytes for the opening and closing. If the vector
        // had to grow, old and new block would exist together and raise the peak before the
        // measurement starts.
        text.reserve(records * (record.size() + 1) + 64);
        const std::string_view start = R"({"Stages": [)";
        text.insert(text.end(), start.begin(), start.end());
        for (std::size_t k = 0; k < records; ++k)
        {
            text.insert(text.end(), record.begin(), record.end());
            text.push_back(k + 1 < records ? ',' : ']');
        }
        text.push_back('}');
        const double textMiB = static_cast<double>(text.size()) / (1 << 20);
        rusage use{};
        ::getrusage(RUSAGE_SELF, &use);
        // On Linux ru_maxrss is in KiB, so this is MiB. It is taken after the text is built, and
        // the text is then moved into the file, so the text itself does not count as added memory.
        const double before = static_cast<double>(use.ru_maxrss) / 1024;
        CFile file(std::move(text));
        CDataFile r(&file, CDataFile::JsonType);
        CKeyParam header;
        std::size_t read = 0;
        if (r.ReadHeader(header))
        {
            // The first records passed over, then read after all the others.
            const JsonValue& elements = r.GetCurrentRJObject();
            // With 628 records the reading starts at record 209 and comes round to record 0 after
            // 419 of them, so going back in the text is covered as well.
            for (std::size_t n = 0; n < elements.size(); ++n)
            {
                r.SetCurrentRJObject(elements[(n + records / 3) % records]);
                std::vector<double> values;
                r.ReadDoubles(StorageName(0, 6), values);
                read += r.ReadInt(StorageName(0, 5)) == 7 && values.size() == 4000 && values[9] == 0.12345678901234569
                            ? 1
                            : 0;
                r.FinishCurrentObject();
            }
        }
        ::getrusage(RUSAGE_SELF, &use);
        const double added = static_cast<double>(use.ru_maxrss) / 1024 - before;
        // The bound is about 19 MiB for this text. That leaves room for a few records parsed ahead
        // but not for a document of the whole text, which would need about as much as the text.
        std::_Exit(read != records ? 1 : added > 0.4 * textMiB ? 2 : 0);
    };
    EXPECT_EXIT(readAll(), ::testing::ExitedWithCode(0), "");
}

// The text is written as values come, never as a document; it must be, byte for byte, the
// library's tab-indented dump of what it holds, which is what files were written as before.
void WriteEveryShape(CDataFile& w)
{
    // Covers both zeros, the largest double and the smallest subnormal, the sizes around which a
    // printed number may change from plain digits to an exponent, and two values that JSON has no
    // number for.
    const double doubles[] = {0.0, -0.0, 0.1 + 0.2, 1.0 / 3, 1e16, 1e15, 1e-5, 1e-4, 5e-324,
                              std::numeric_limits<double>::max(), -123456789.125, 1e300,
                              std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    WriteTarvexHeader(w, CProgTitles());
    w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    w.WriteObjectStart();
    for (double d : doubles)
    {
        w.WriteDouble(d);
        w.WriteDouble(StorageName(2, 235), d);
        w.WriteFloat(static_cast<float>(d));
    }
    w.WriteDoubles(StorageName(0, 1355), doubles);
    w.WriteDoubles(StorageName(0, 1356), {});
    w.WriteInt(std::numeric_limits<int>::min());
    w.WriteInt64(std::numeric_limits<std::int64_t>::max());
    w.WriteChar('\xFF');
    w.WriteBool(1565, true, "YES", "NO");
    // The third and fourth texts are not valid UTF-8: one has bytes that cannot occur there, the
    // other stops after two bytes of a three-byte character. All five use the same number, so the
    // numbering of repeated names is tested too.
    for (std::string_view text : {std::string_view("quote \" backslash \\ slash / tab \t cr \r"),
                                  std::string_view("\x01\x1F\x7F é € 😀"), std::string_view("bad \xC0\xAF\xFF end"),
                                  std::string_view("cut \xE2\x82", 6), std::string_view()})
        w.WriteString(StorageName(0, 1229), text);
    w.WriteList(StorageName(0, 77), {});
    w.WriteList(StorageName(0, 78), {1, -2, 3});
    w.WriteVdouble3(StorageName(0, 79), {1.5, -0.0, 1e-7});
    w.WriteVsingle2(StorageName(0, 80), {0.1f, 3.4e38f});
    w.WriteObjectStart(81);
    w.WriteObjectEnd();
    // An array in an array with an object inside it, where the inner levels have no name. Each
    // start has its end below, innermost first.
    w.WriteArrayStart(82);
    w.WriteArrayStart();
    w.WriteObjectStart();
    w.WriteInt(StorageName(0, 83), 1);
    w.WriteObjectEnd();
    w.WriteArrayEnd();
    w.WriteArrayEnd();
    w.WriteObjectEnd();
    w.WriteEnd();
    w.WriteArrayEnd();
    w.WriteEnd();
    // A module written again at once goes on in its array; an empty module stays empty.
    w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    w.WriteObjectStart();
    w.WriteObjectEnd();
    w.WriteArrayEnd();
    w.WriteEnd();
    w.WriteHeader(CKeyParam(Key::Tunnels, CVersion(1, 0), {}));
    w.WriteArrayEnd();
    w.WriteEnd();
}

TEST(DataFileJson, TheTextIsTheLibrarysDumpOfIt)
{
    // Runs the four combinations of the two options, since both change how a double is written.
    for (bool dimensions : {false, true})
    {
        for (bool lossless : {true, false})
        {
            CFile file;
            CDataFile w(&file, CDataFile::JsonType);
            w.SetDimensions(dimensions);
            w.SetLossless(lossless);
            WriteEveryShape(w);
            w.Close();
            const std::string text(file.Data().begin(), file.Data().end());
            // The parser refuses invalid UTF-8, so the writer must already have replaced the bad
            // bytes of the test texts. The ordered type keeps the members in the order of the
            // text; a sorted one would make the dump differ.
            const auto json = nlohmann::ordered_json::parse(text);
            EXPECT_EQ(text, json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n");
            // The second Stages header came directly after the first module's end, so its record
            // joins the first one in a single array.
            EXPECT_EQ(json.at("Stages").size(), 2u);
            EXPECT_TRUE(json.at("Tunnels").empty());
        }
    }
    // A file with just an empty module is compared with a literal text, which fixes the layout
    // independently of the library's dump.
    CFile empty;
    CDataFile nothing(&empty, CDataFile::JsonType);
    nothing.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    nothing.WriteArrayEnd();
    nothing.WriteEnd();
    nothing.Close();
    EXPECT_EQ(std::string(empty.Data().begin(), empty.Data().end()), "{\n\t\"Stages\": []\n}\n");
}

TEST(DataFileJson, ASinkTakesTheTextInPiecesUntilItRefusesOne)
{
    // Large enough for several pieces.
    std::vector<double> many(400000);
    for (std::size_t k = 0; k < many.size(); ++k)
        many[k] = 1.0 / static_cast<double>(k + 3);
    // The same writing is done once into memory and then into the sinks, so the gathered pieces
    // can be compared with a complete text.
    auto write = [&](CDataFile& w)
    {
        WriteEveryShape(w);
        w.WriteHeader(CKeyParam(Key::Grids, CVersion(1, 0), {}));
        w.WriteObjectStart();
        w.WriteDoubles(StorageName(0, 1355), many);
        w.WriteObjectEnd();
        w.WriteArrayEnd();
        w.WriteEnd();
        w.Close();
    };
    CFile whole;
    CDataFile inMemory(&whole, CDataFile::JsonType);
    write(inMemory);

    // The piece counter starts at 0 and goes up, so -1 refuses nothing and 1 refuses the second
    // piece.
    for (int refuseAt : {-1, 1})
    {
        std::string gathered;
        int pieces = 0;
        CFile untouched(std::string_view("old"));
        CDataFile streamed(&untouched, CDataFile::JsonType);
        streamed.SetTextSink(
            [&](std::string_view piece)
            {
                // The counter goes up for a refused piece as well. With refuseAt 1 the first piece
                // is gathered and the second refused, so the count must stay at 2 although the
                // writing goes on to its Close.
                if (pieces++ == refuseAt)
                    return false;
                gathered += piece;
                return true;
            });
        write(streamed);
        if (refuseAt < 0)
        {
            EXPECT_GT(pieces, 2);
            EXPECT_EQ(gathered, std::string(whole.Data().begin(), whole.Data().end()));
        }
        else
        {
            EXPECT_EQ(pieces, refuseAt + 1) << "nothing is offered after a refused piece";
            // What was taken before the refusal must be the exact start of the full text.
            EXPECT_EQ(gathered, std::string(whole.Data().begin(), whole.Data().begin() + gathered.size()));
        }
        EXPECT_TRUE(untouched.Data().empty()) << "the text goes to the sink, not into the file";
    }
}

TEST(DataFileJson, AModuleWrittenTwiceApartIsRefused)
{
    CFile file;
    CDataFile w(&file, CDataFile::JsonType);
    // Closes both modules properly, so the exception below comes from the repeated key alone.
    // Stages is no longer the last module by then, and its array cannot be continued; written
    // again directly after itself it would be accepted, as WriteEveryShape shows.
    for (Key key : {Key::Stages, Key::Tunnels})
    {
        w.WriteHeader(CKeyParam(key, CVersion(1, 0), {}));
        w.WriteArrayEnd();
        w.WriteEnd();
    }
    EXPECT_THROW(w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {})), CDataFileException);
}

TEST(DataFile, CopiesShareTheFileAndTheOptions)
{
    CFile file;
    CDataFile json(&file, CDataFile::JsonType);
    // Both options are set before the copy is made, since the test is about what the copy takes
    // over.
    json.SetLossless(false);
    json.SetDimensions(true);
    CDataFile copy(json);
    EXPECT_TRUE(copy.IsJson());
    EXPECT_FALSE(copy.GetLossless());
    EXPECT_TRUE(copy.GetDimensions());
    EXPECT_EQ(&copy.File(), &file);
    // A type that is neither binary nor JSON is refused at construction with a standard exception,
    // not with CDataFileException.
    EXPECT_THROW({ CDataFile wrongType(&file, 2); }, std::invalid_argument);
    // With no file given, the data file has one of its own to write to. The form is binary by
    // default, where an int takes five bytes.
    CDataFile own(nullptr);
    own.WriteInt(1);
    EXPECT_EQ(own.File().GetLength(), 5u);
}

} // namespace
