/*
 * Checks how stage records and stage properties start out, empty themselves, turn into text and
 * survive storage. The round-trip cases run once for each storage form: they write a filled
 * record, read it back and compare the two with ==. The other storage cases write fields by hand
 * through a callback into a OneRecordFile and load them with ReadInto, which feeds the reader
 * layouts a round trip would not give it. In the binary ones the order of the Write calls is the
 * layout itself, so a call moved or dropped shifts all that follows.
 */
#include "groundelcal/sources/Stage.h"
#include "groundelcal/sources/StageProperty.h"
#include "../support/record_file.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

using namespace record_file;
using Tarvex::Data::CBasicList;
using Tarvex::Data::CUnit;

namespace
{

// The int parameter is the storage form, kBinary or kJson; each TEST_P body hands it to RoundTrip
// through GetParam, so one body covers both.
class StageRecordForms : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(StageRecords, StageRecordForms, ::testing::Values(kBinary, kJson), FormName);

// Changes the length unit only. The check inside is an EXPECT because gtest's ASSERT macros return
// without a value and cannot be used in a function that returns one.
CUnit LengthsInMillimetres()
{
    CUnit units;
    EXPECT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "mm")));
    return units;
}

} // namespace

TEST(StageRecord, NewStageAndEmpty)
{
    CStage s;
    EXPECT_EQ(s.GetName(), "Stage #");
    EXPECT_TRUE(s.GetEnabled());
    EXPECT_FALSE(s.AreSmoothedResultsCalculated());
    EXPECT_TRUE(s.GetTunnels().IsEmpty());

    s.SetName("Dig");
    s.SetEnabled(false);
    s.SetSmoothedResults(true);
    s.SetTunnels(CBasicList("1,2"));
    s.SetImportedDisplacementSets(CBasicList("all"));
    // Each field was moved off its starting value first, so that a reset shows. Enabled starts
    // true and was set false, so finding it still false proves that Empty did not touch it.
    s.Empty();
    EXPECT_EQ(s.GetName(), "Stage #");
    EXPECT_FALSE(s.GetEnabled()) << "Empty leaves Enabled alone";
    EXPECT_FALSE(s.AreSmoothedResultsCalculated());
    EXPECT_TRUE(s.GetTunnels().IsEmpty());
    EXPECT_TRUE(s.GetImportedDisplacementSets().IsEmpty());
}

TEST_P(StageRecordForms, StageRoundTripsEveryValue)
{
    CStage s;
    s.SetName("Excavate to formation");
    s.SetTunnels(CBasicList("1, 3-5"));
    s.SetPolygonalExcavations(CBasicList("ALL"));
    s.SetCircularExcavations(CBasicList("2"));
    s.SetImportedDisplacementSets(CBasicList("1-2"));
    // Both flags are the opposite of what a new stage holds, so a flag lost in storage would come
    // back at its default and break the comparison.
    s.SetEnabled(false);
    s.SetSmoothedResults(true);
    const CStage read = RoundTrip(s, GetParam(), 1); // the module's version is not the stage's
    EXPECT_EQ(read, s);
    EXPECT_TRUE(read.GetPolygonalExcavations().IsAll());
}

TEST(StageRecord, OldFormatNumbersLeaveTheLaterValuesAtTheirDefaults)
{
    // Number 1 holds the name and three lists, 2 adds the enabled flag and 3 adds a fourth list.
    // With v = 2, for example, the imported sets stay empty while Enabled is read as false.
    for (int v : {1, 2, 3})
    {
        SCOPED_TRACE(v);
        const OneRecordFile file(kBinary, 4,
                                 [v](CDataFile& w)
                                 {
                                     w.WriteInt(v);
                                     w.WriteString("Old stage");
                                     w.WriteString("1");
                                     w.WriteString("2");
                                     w.WriteString("3");
                                     // The fourth list sits before the flag although the flag came
                                     // in with a lower number, so these two conditions cannot be
                                     // put in numerical order.
                                     if (v >= 3)
                                         w.WriteString("4");
                                     if (v >= 2)
                                         w.WriteBool(false);
                                 });
        CStage s;
        file.ReadInto(s);
        EXPECT_EQ(s.GetName(), "Old stage");
        EXPECT_TRUE(s.GetCircularExcavations().IsIncluded(3));
        EXPECT_EQ(s.GetImportedDisplacementSets().IsEmpty(), v < 3);
        // At v = 1 no flag is written and the stage keeps the true it was built with; from 2 on,
        // the stored false replaces it.
        EXPECT_EQ(s.GetEnabled(), v < 2);
        EXPECT_FALSE(s.AreSmoothedResultsCalculated());
    }
}

TEST(StagePropertyRecord, NewPropertyAppliesToNoStage)
{
    CStageProperty p;
    EXPECT_EQ(p.GetStage(), -1);
    EXPECT_EQ(p.GetElementType(), CStageProperty::TUNNEL);
    EXPECT_EQ(p.NumValues(), 0);
    // With all references included and a value present, only the stage of -1 can make the next two
    // checks fail.
    p.SetRefs(CBasicList("all"));
    p.SetValues({3.0});
    EXPECT_FALSE(p.AppliesTo(0, CStageProperty::TUNNEL, 1));
    EXPECT_FALSE(p.AppliesTo(-2, CStageProperty::TUNNEL, 1));
    p.SetStage(2);
    // Stage and element type must both match; 7 is covered because the references are "all".
    EXPECT_TRUE(p.AppliesTo(2, CStageProperty::TUNNEL, 7));
    EXPECT_FALSE(p.AppliesTo(2, CStageProperty::CIRCULAR_EXCAVATION, 7));

    p.Empty();
    EXPECT_EQ(p.GetStage(), -1);
    EXPECT_EQ(p.NumValues(), 1) << "Empty leaves the values";
}

TEST(StagePropertyRecord, ValuesAsTextSkipWhatIsNotWhollyANumber)
{
    const CUnit si;
    CStageProperty p;
    p.SetValuesAsString("1.5,x,2", si);
    EXPECT_EQ(p.GetValues(), (std::vector<double>{1.5, 2.0}));
    EXPECT_FALSE(CStageProperty::CheckValuesAsString("1.5,x,2"));

    struct Case
    {
        const char* text;
        bool valid;
        std::vector<double> values;
    };
    // The flag is the strict answer of CheckValuesAsString, the list is what SetValuesAsString
    // still keeps: "1,,2" is refused as a whole yet gives 1 and 2. A space before a number is
    // accepted, one after it is not. A comma always separates, so "1,5" is two values.
    const Case cases[] = {
        {"3", true, {3.0}},        {" 1e2, -4.25,+7", true, {100.0, -4.25, 7.0}},
        {"", false, {}},           {"1,,2", false, {1.0, 2.0}},
        {"2m", false, {}},         {"1,5 ", false, {1.0}}, // characters left over
        {"1,5", true, {1.0, 5.0}},
        {"inf", false, {}},        {"1,nan,-INF", false, {1.0}}, // never a non-finite value
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CStageProperty::CheckValuesAsString(c.text), c.valid) << c.text;
        // The same property serves every case, so an empty result also shows that old values are
        // replaced: "2m" must clear the 1 and 2 left by "1,,2".
        p.SetValuesAsString(c.text, si);
        EXPECT_EQ(p.GetValues(), c.values) << c.text;
    }
}

TEST(StagePropertyRecord, ValuesConvertToAndFromTheUsersUnits)
{
    const CUnit mm = LengthsInMillimetres();
    CStageProperty p;
    EXPECT_EQ(p.GetDimension(), Tarvex::dimLength);
    // Values are held in the base unit whatever the user types: 2500 mm is stored as 2.5.
    p.SetValuesAsString("2500,7000.75", mm);
    // Stops the test here if the count is wrong, since the indexing below would run past the end.
    ASSERT_EQ(p.NumValues(), 2);
    EXPECT_DOUBLE_EQ(p.GetValues()[0], 2.5);
    EXPECT_DOUBLE_EQ(p.GetValues()[1], 7.00075);

    std::string text;
    p.GetValuesAsString(text, mm);
    EXPECT_EQ(text, "2500.000,7000.750");
    const Tarvex::Util::CNumFormat noPlaces(Tarvex::Util::Decimal, 0, 0.0, true);
    // An explicit format overrides the three places used above; with none, 7000.75 rounds to 7001.
    p.GetValuesAsString(text, mm, &noPlaces);
    EXPECT_EQ(text, "2500,7001") << "no number ends in a point";
    std::vector<double> values;
    p.GetValues(values, CUnit());
    EXPECT_EQ(values, p.GetValues());
}

TEST(StagePropertyRecord, ElementTypeTexts)
{
    EXPECT_EQ(CStageProperty::GetElementTypeFromCStr("Tunnel"), CStageProperty::TUNNEL);
    EXPECT_EQ(CStageProperty::GetElementTypeFromCStr("Circular Excavation"),
              CStageProperty::CIRCULAR_EXCAVATION);
    EXPECT_EQ(CStageProperty::GetElementTypeFromCStr("Polygonal Excavation"),
              CStageProperty::POLYGONAL_EXCAVATION);
    // Matching is case-sensitive, and text that matches no type falls back to the polygonal one.
    EXPECT_EQ(CStageProperty::GetElementTypeFromCStr("tunnel"), CStageProperty::POLYGONAL_EXCAVATION);
    EXPECT_EQ(CStageProperty::GetElementTypeStr(CStageProperty::CIRCULAR_EXCAVATION), "Circular Excavation");
    EXPECT_EQ(CStageProperty::GetTunnelPropertyFromCStr("anything"), CStageProperty::DIAMETER);
    EXPECT_EQ(CStageProperty::GetExcavationPropertyFromCStr(""), CStageProperty::BASE_LEVELS);
}

TEST_P(StageRecordForms, StagePropertyRoundTripsEveryValue)
{
    CStageProperty p;
    p.SetStage(3);
    p.SetElementType(CStageProperty::POLYGONAL_EXCAVATION);
    p.SetRefs(CBasicList("2,4-6"));
    // A third has no finite decimal form, so it tests whether the text form keeps enough digits.
    p.SetValues({-10.5, -11.25, 1.0 / 3.0});
    EXPECT_EQ(RoundTrip(p, GetParam(), 1), p);

    // An empty value list has to survive as well.
    p.SetValues({});
    p.SetElementType(CStageProperty::CIRCULAR_EXCAVATION);
    EXPECT_EQ(RoundTrip(p, GetParam(), 1), p);
}

TEST(StagePropertyRecord, BinaryCountBeyondTheDataFailsBeforeAnythingIsSized)
{
    const OneRecordFile file(kBinary, 1,
                             [](CDataFile& w)
                             {
                                 w.WriteInt(1);
                                 w.WriteInt(1);
                                 w.WriteInt(CStageProperty::TUNNEL);
                                 w.WriteString("1");
                                 w.WriteInt(0);
                                 w.WriteInt(0);
                                 // Claims 1,073,741,824 doubles, 8 GiB, while a single one
                                 // follows. The reader has to compare the count with the data left
                                 // before it allocates; a std::bad_alloc would not satisfy the
                                 // EXPECT_THROW below.
                                 w.WriteInt(1 << 30);
                                 w.WriteDouble(5.0);
                             });
    CStageProperty p;
    EXPECT_THROW(file.ReadInto(p), Tarvex::FileIO::CDataFileException);
}

TEST(StagePropertyRecord, JsonValuesMayBeWrappedAndUnknownElementTextIsPolygonal)
{
    const OneRecordFile file(kJson, 1,
                             [](CDataFile& w)
                             {
                                 w.WriteObjectStart(1621);
                                 w.WriteInt(Tarvex::StorageName(0, 1618), 2);
                                 w.WriteString(Tarvex::StorageName(0, 308), "Shaft");
                                 w.WriteArrayStart(1778);
                                 // The first value is written under a name and the second without
                                 // one; both must be read, in order.
                                 w.WriteDouble(Tarvex::StorageName(2, 1), 4.0);
                                 w.WriteDouble(6.0);
                                 w.WriteArrayEnd();
                                 w.WriteObjectEnd();
                             });
    CStageProperty p;
    file.ReadInto(p);
    EXPECT_EQ(p.GetStage(), 2);
    EXPECT_EQ(p.GetElementType(), CStageProperty::POLYGONAL_EXCAVATION);
    EXPECT_EQ(p.GetValues(), (std::vector<double>{4.0, 6.0}));
}
