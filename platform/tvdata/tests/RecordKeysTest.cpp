/*
 * Checks the lookups that tie keys, versions and JSON names to their texts. The key and name tests
 * walk a whole range of entries, collecting values and texts in sets to catch duplicates and
 * looking each text up again to reach the entry it came from. The header and version tests work on
 * single values, unregistered and malformed ones included.
 */
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tarvex;
using namespace Tarvex::Data;

namespace
{

TEST(RecordKeys, ValuesAndDescriptionsAreUniqueAndFindEachOther)
{
    std::set<std::int32_t> values;
    std::set<std::string> descriptions;
    for (Key key : RegisteredKeys())
    {
        const CKeyParam& info = KeyInfo(key);
        EXPECT_NE(info.Identifier(), 0);
        EXPECT_EQ(info.GetKey(), key);
        EXPECT_TRUE(values.insert(KeyValue(key)).second) << KeyValue(key);
        EXPECT_TRUE(descriptions.insert(info.Description()).second) << info.Description();
        EXPECT_EQ(KeyFromDescription(info.Description()).GetKey(), key);
    }
    EXPECT_EQ(KeyValue(Key::RailTracks), 202270);
    EXPECT_EQ(KeyInfo(Key::Mines).Description(), "Mine Seams");
    EXPECT_EQ(KeyInfo(Key::ReEntrantCornerOptions).Description(), "ReEntrantCornerOptions");
    // An unregistered value yields an entry with identifier 0 rather than an error, which callers
    // can test for.
    EXPECT_EQ(KeyInfo(Key(123)).Identifier(), 0);
    EXPECT_EQ(KeyFromDescription("tunnels").Identifier(), 0) << "exact comparison";
}

// Two static functions are enough for the RecordWithKey concept; no base class is needed.
struct Keyed
{
    static CVersion Version() { return {2, 1}; }
    static Key KeyID() { return Key::UtilityDimensions; }
};
static_assert(RecordWithKey<Keyed>);

TEST(RecordKeys, HeaderHelperTakesTheRegisteredHeader)
{
    CKeyParam header = RecordHeader<Keyed>();
    EXPECT_EQ(header.GetKey(), Key::UtilityDimensions);
    EXPECT_EQ(header.Description(), "Utility Dimensions");
    EXPECT_EQ(header.Identifier(), KeyInfo(Key::UtilityDimensions).Identifier());
    EXPECT_EQ(header.Version(), CVersion(2, 1));
    EXPECT_EQ(header.Count(), 1);
    EXPECT_EQ(CKeyParam(Key::None, CVersion(1, 1), "t").Identifier(), 0);
}

TEST(Version, ComparesPartByPartAndFormats)
{
    // The first part that differs decides: 1 against 2 in second place outweighs the 9.9 behind
    // it.
    EXPECT_LT(CVersion(20, 1, 9, 9), CVersion(20, 2));
    EXPECT_LT(CVersion(20, 2, 0, 9), CVersion(20, 2, 1, 0));
    EXPECT_EQ(CVersion(20, 2, 0, 0), CVersion(20, 2));
    EXPECT_EQ(CVersion().Major(), 1);
    EXPECT_EQ(CVersion(20, 2, 1, 14).Version(3), "20.2.1");
    EXPECT_EQ(CVersion(20, 2, 1, 14).Version(), "20.2.1.14");
    EXPECT_EQ(CVersion::Parse("20.0.1.14"), CVersion(20, 0, 1, 14));
    EXPECT_EQ(CVersion::Parse("7"), CVersion(7, 0, 0, 0));
    for (const char* bad : {"", "1.", ".1", "1.2.3.4.5", "1,2", "a.b", "1. 2"})
        EXPECT_FALSE(CVersion::Parse(bad)) << bad;
}

TEST(JsonNames, NamesAreUniqueAndReadBack)
{
    std::set<std::string> seen;
    for (JsonNameID id = 1; id < 4000; ++id)
    {
        std::string name = JsonName(id);
        EXPECT_TRUE(seen.insert(name).second) << id << " " << name;
        EXPECT_EQ(JsonNameIDFromName(name), id) << name;
        EXPECT_EQ(name.find('$'), std::string::npos) << "the plain-value prefix";
    }
    // The fallback name of 1229 reads back as 1229 only if it is also the name in use; otherwise
    // the lookup must find nothing, which value_or turns into 0.
    EXPECT_EQ(JsonNameIDFromName(JsonFallbackName(1229)).value_or(0), JsonName(1229) == JsonFallbackName(1229) ? 1229 : 0);
    EXPECT_FALSE(JsonNameIDFromName("no such name"));
}

} // namespace
