/*
 * Checks the helpers that read values whose stored type has changed, those for vectors of single
 * floats, and how a JSON data file takes its options from the preferences. The helper tests run
 * once in binary and once in JSON: they write through the fixture's writer, call Read, then take
 * the values back in the order written. The preferences test uses files of its own and parses the
 * finished text.
 */
#include "pellar/core/fileio/DataFileHelpers.h"
#include "pellar/core/fileio/JSONDataFile.h"

#include "DataFileRoundTrip.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Tarvex;
using namespace Tarvex::FileIO;

namespace
{

struct Prefs : Data::IJSONPrefData
{
    bool lossless;
    bool dimensions;
    Prefs(bool l, bool d) : lossless(l), dimensions(d) {}
    bool GetJSONLossless() const override { return lossless; }
    bool GetJSONDimensions() const override { return dimensions; }
};

// Adds nothing to the fixture, but gives these tests a suite name of their own to instantiate.
class Helpers : public DataFileRoundTrip
{
};

INSTANTIATE_TEST_SUITE_P(DataFile, Helpers, DATA_FILE_FORMS);

TEST_P(Helpers, OldFormsAreReadBeforeTheChangeAndNewFormsFromIt)
{
    writer->WriteFloat(0.1f, 0);
    writer->WriteDouble(0.1, 0);
    writer->WriteInt(2);
    writer->WriteBool(false, "N", "N");
    writer->WriteInt(0);
    writer->WriteString("Y");
    const CDataFile& r = Read();
    // The second number is the file's version and the third the one that changed the type. Version
    // 3 is before 4, so a float is read, and 0.1f widened differs from 0.1, which shows which form
    // was used.
    EXPECT_EQ(ReadFloatNowDoubleFromFile(r, 3, 4), static_cast<double>(0.1f));
    EXPECT_EQ(ReadFloatNowDoubleFromFile(r, 4, 4), 0.1);
    // Before the change any whole number but 0 is true, so 2 is enough.
    EXPECT_TRUE(ReadBoolWasInt(r, 1, 2));
    EXPECT_FALSE(ReadBoolWasInt(r, 2, 2)) << "the text N";
    EXPECT_FALSE(ReadBoolWasInt(r, 0, 2));
    // From the change on, the value is a text, so a plain string "Y" reads as true.
    EXPECT_TRUE(ReadBoolWasInt(r, 5, 2));
}

TEST_P(Helpers, SingleVectorsAreSeparateFloatsInComponentOrder)
{
    WriteVsingle2ToFile(*writer, {1.5f, -2.25f});
    WriteVsingle3ToFile(*writer, {0.1f, 0.2f, 0.3f});
    WriteVsingle2ToFile(*writer, {7, 8});
    const CDataFile& r = Read();
    Vec2<float> v2{};
    ReadVsingle2FromFile(r, &v2);
    EXPECT_EQ(v2.x, 1.5f);
    EXPECT_EQ(v2.y, -2.25f);
    Vec3<float> v3{};
    ReadVsingle3FromFile(r, &v3);
    EXPECT_EQ(v3.x, 0.1f);
    EXPECT_EQ(v3.z, 0.3f);
    EXPECT_EQ(r.ReadFloat(0), 7.0f) << "one float, not a pair";
    EXPECT_EQ(r.ReadFloat(0), 8.0f);
}

TEST(JSONDataFile, TakesItsOptionsFromThePreferences)
{
    CFile file;
    Prefs prefs(true, false);
    CJSONDataFile json(&file, &prefs);
    EXPECT_TRUE(json.IsJson());
    EXPECT_EQ(json.FileType(), CDataFile::JsonType);
    EXPECT_TRUE(json.GetLossless());
    EXPECT_FALSE(json.GetDimensions());
    // The copy is given no preferences, so it must take both options from the original.
    CJSONDataFile copy(json);
    EXPECT_TRUE(copy.GetLossless());
    EXPECT_FALSE(copy.GetDimensions());
    for (auto [l, d] : {std::pair{false, true}, std::pair{false, false}})
    {
        Prefs other(l, d);
        EXPECT_TRUE(CJSONDataFile(&file, &other).IsJson());
    }

    // Lossless without dimensions: the number's every digit as a text, with no unit object.
    json.WriteDouble(StorageName(2, 235), 0.1 + 0.2);
    json.Close();
    // The ordered parser keeps the order of writing, so begin() is the value just written and its
    // key need not be known.
    auto text = nlohmann::ordered_json::parse(file.Data());
    EXPECT_EQ(*text.begin(), "0.30000000000000004");

    // Not lossless, with dimensions: a number of the same digits in its unit object.
    CFile other;
    Prefs plain(false, true);
    CJSONDataFile json2(&other, &plain);
    json2.WriteDouble(StorageName(2, 235), 0.1 + 0.2);
    json2.Close();
    auto text2 = nlohmann::ordered_json::parse(other.Data());
    EXPECT_EQ(text2.begin()->at("Value").get<double>(), 0.1 + 0.2);
    EXPECT_EQ(text2.begin()->at("Dimension"), 2);
}

} // namespace
