/*
 * Exercises a building described by L/H values and a row of transects: its captions, its maxima
 * over transects and its storage. WithResults builds the two-transect sample shared by the query
 * test and the round trip. Stages, offsets and L/H indices in the result calls count from 0 and
 * transects from 1; in the queries for categories and combined segments, -1 leaves that position
 * open. Old and damaged records are written field by field, so the order of the Write calls is the
 * file layout itself.
 */
#include "groundelcal/damage/buildings/GenericBuilding.h"

#include "../support/record_file.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace record_file;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFileException;
using Tarvex::FileIO::JsonValue;

namespace
{

CBuildingDamageResult GenericResult(int category, double tensile = 0.0, bool startsCombination = true)
{
    CBuildingDamageResult r;
    r.SetDamageCategory(category);
    r.SetMaxTensileStrain(tensile);
    r.SetStartOfCombinedSegment(startsCombination);
    return r;
}

TEST(GenericBuilding, DefaultsAndLOverHTexts)
{
    CGenericBuilding b;
    EXPECT_EQ(b.GetName(), "Generic Building #");
    EXPECT_EQ(b.GetPolyline(), 1);
    EXPECT_EQ(b.GetInterval(), 10.0);
    EXPECT_EQ(b.GetLength(), 10.0);
    EXPECT_EQ(b.GetDispPoints(), 11);
    EXPECT_EQ(b.NumLOverH(), 0);
    EXPECT_EQ(b.NumTransects(), 0);
    EXPECT_EQ(b.GetReadVersion(), 7);
    EXPECT_TRUE(b.GetShow());
    EXPECT_FALSE(b.GetLabel());
    EXPECT_EQ(b.GetBuildingDamageProperties(), CBuildingDamageProperties());

    b.SetLOverH({0.5, 1.0, 2.0});
    std::string text;
    b.GetLOverH(text);
    EXPECT_EQ(text, "0.5,1,2");
    // This number counts from 1, unlike the index of GetLOverHDescription, where 0 is the first
    // value.
    EXPECT_EQ(b.StringifyLOverH(1), "0.5");
    EXPECT_EQ(CGenericBuilding("Hall").GetName(), "Hall");

    std::vector<double> defaults;
    CGenericBuilding::GetDefaultLOverH(defaults);
    // The steps are even on a log scale, 10^(-1 + i/10) for i from 0 to 20. The second is 0.1259,
    // which the text form shows rounded to two decimals as 0.13.
    ASSERT_EQ(defaults.size(), 21u); // ten steps a decade from 0.1 to 10
    EXPECT_DOUBLE_EQ(defaults.front(), 0.1);
    EXPECT_DOUBLE_EQ(defaults.back(), 10.0);
    CGenericBuilding::GetDefaultLOverH(text);
    EXPECT_EQ(text, "0.1,0.13,0.16,0.2,0.25,0.32,0.4,0.5,0.63,0.79,1,1.26,1.58,2,2.51,3.16,3.98,5.01,6.31,7.94,10");
}

TEST(GenericBuilding, LOverHChecksAndCaptions)
{
    CGenericBuilding b;
    // Zero is judged with a tolerance that lies between the two values tried: 1e-11 counts as
    // zero, 1e-9 does not.
    b.SetLOverH({1e-11, 2.0});
    EXPECT_TRUE(b.IsAnyLOverHZero());
    b.SetLOverH({1e-9, -0.5});
    EXPECT_FALSE(b.IsAnyLOverHZero());
    EXPECT_TRUE(b.IsAnyLOverHNegative());

    b.SetLOverH({0.5, 2.25});
    std::string text;
    // Index 0 is the first value but is captioned as 1. The two flags switch the "L/H" caption and
    // the running number separately.
    b.GetLOverHDescription(text, 0, true, true);
    EXPECT_EQ(text, "L/H 1: 0.500");
    b.GetLOverHDescription(text, 1, true, false);
    EXPECT_EQ(text, "L/H 2.250");
    std::vector<std::string> texts;
    b.GetLOverHDescriptions(texts, false, true);
    EXPECT_EQ(texts, (std::vector<std::string>{"1: 0.500", "2: 2.250"}));

    b.SetInterval(7.5);
    // Transect n stands at (n - 1) times the interval, so number 3 at 7.5 is at 15. The position
    // is computed: no transect has been added yet.
    EXPECT_EQ(b.GetTransectChainage(1), 0.0);
    EXPECT_EQ(b.GetTransectChainage(3), 15.0);
    Tarvex::Data::CUnit metres;
    b.SetInterval(10.0);
    b.GetTransectDescription(text, 2, metres, true, false);
    EXPECT_EQ(text, "Transect 10.000m");
    Tarvex::Data::CUnit millimetres;
    millimetres.SetCurSel(Tarvex::dimLength, 1);
    b.GetTransectDescription(text, 3, millimetres, true, true);
    EXPECT_EQ(text, "Transect 3: 20000.000mm");
    // The list version below, unlike the single description, needs stored transects: its length is
    // their count.
    b.AddTransect(CBuildingTransect());
    b.AddTransect(CBuildingTransect());
    b.GetTransectsDescriptions(texts, metres, false, false);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.000m", "10.000m"}));
}

// Two transects; per-segment results at stage 1, offset 0 for every L/H value.
CGenericBuilding WithResults()
{
    CGenericBuilding b;
    b.SetLOverH({0.5, 1.0, 2.0});
    CBuildingTransect first;
    first.SetBuildingDamageResults(1, false, 0, 0, {GenericResult(1, 0.001), GenericResult(2, 0.003)});
    first.SetBuildingDamageResults(1, false, 0, 1, {GenericResult(0, 0.002)});
    // The second segment's false flag marks it as joined to the first. It is the only such segment
    // in the sample, so the CombinedSegmentsExist answers depend on it.
    first.SetBuildingDamageResults(1, false, 0, 2, {GenericResult(3, 0.0005, true), GenericResult(0, 0.0001, false)});
    first.SetBuildingDamageResults(1, true, 0, 2, {GenericResult(4, 0.006)});
    b.AddTransect(first);
    CBuildingTransect second;
    // Stage 0 and offset 1 are places where the first transect has no results, so a query that
    // mixed up the transects would give a wrong answer.
    second.SetBuildingDamageResults(0, false, 1, 0, {GenericResult(2)});
    b.AddTransect(second);
    return b;
}

TEST(GenericBuilding, ResultsOverTransects)
{
    const CGenericBuilding b = WithResults();
    // The largest over the three L/H values is 0.003, from the first of them; the combined set is
    // kept apart and gives 0.006. The call with a height takes only L/H index 1 and so finds
    // 0.002.
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset(1, 1, 0, false), 0.003);
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset(1, 1, 0, true), 0.006);
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset_Height(1, 1, 0, 1, false), 0.002);
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset(0, 1, 0, false), 0.0);
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset(1, 2, 0, false), 0.0);
    EXPECT_EQ(b.GetMaximumTensileStrain_Offset_Height(1, 2, 0, 0, true), 0.0);

    // With the stage left open the worst category is 3, from the first transect. Stage 0 alone
    // leaves the second transect's 2, and the combined set has only the 4.
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(-1, false), 3);
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(0, false), 2);
    EXPECT_EQ(b.GetMaxBuildingDamageCategory(-1, true), 4);
    EXPECT_EQ(CGenericBuilding().GetMaxBuildingDamageCategory(-1, false), 0);

    EXPECT_TRUE(b.CombinedSegmentsExist(-1, -1, -1));
    EXPECT_TRUE(b.CombinedSegmentsExist(1, 1, 0));
    EXPECT_FALSE(b.CombinedSegmentsExist(-1, 2, -1));
    EXPECT_FALSE(b.CombinedSegmentsExist(0, -1, -1));
}

TEST(GenericBuilding, MovementResultsPerTransect)
{
    CGenericBuilding b;
    b.SetDispPoints(3);
    CBuildingTransect t;
    t.AddResult(0, GeoDispResult(0, 0, 0));
    t.AddResult(0, GeoDispResult(10, 0, 0));
    GeoDispResult moved(5, 0, 0);
    moved.SetDisplacement({0.02, 0.0, -0.04});
    t.SetHorizontalMovementResult(0, 2, moved);
    t.SetVerticalMovementResult(0, 1, 1, moved);
    b.AddTransect(t);
    // The only point stored here moved down, so maximum and minimum are both -0.04. A search that
    // started from 0 would report 0 as the maximum.
    EXPECT_EQ(b.GetMaxDisplacementVertical(0, 1, 1), -0.04);
    EXPECT_EQ(b.GetMinDisplacementVertical(0, 1, 1), -0.04);
    EXPECT_DOUBLE_EQ(b.GetMaxDisplacementHorizontal(0, 1, 0), 0.02);
    EXPECT_DOUBLE_EQ(b.GetMinDisplacementHorizontal(0, 1, 0), 0.0);

    // The horizontal stores follow this call too: stage 2 appears with the three display points,
    // and stage 0 grows from two points to three.
    b.ResizeVerticalMovementResults(3);
    EXPECT_EQ(b.GetTransect(1).NumHorizontalMovementResults(2), 3);
    EXPECT_EQ(b.GetTransect(1).NumHorizontalMovementResults(0), 3);

    CBuildingTransect named;
    named.SetName("replaced");
    b.SetTransect(1, named);
    EXPECT_EQ(b.GetTransect(1).GetName(), "replaced");
    b.DeleteTransects();
    EXPECT_EQ(b.NumTransects(), 0);
}

TEST(GenericBuilding, RoundTripKeepsTransectsAndResultsInBothForms)
{
    CGenericBuilding b = WithResults();
    b.SetName("Terrace");
    b.SetPolyline(4);
    b.SetInterval(2.5);
    b.SetLength(12.0);
    b.SetDispPoints(7);
    b.SetShow(false);
    b.SetLabel(true);
    CBuildingDamageProperties properties;
    properties.SetVerticalOffsets({0.0, 2.0});
    properties.SetEOverG(3.0);
    b.SetBuildingDamageProperties(properties);
    // A result at stage 2 makes this store longer than the transect's damage store, which ends at
    // stage 0. The reader evens the lengths out, hence the adjustments to the expected building
    // below.
    b.GetTransect(2).AddResult(2, GeoDispResult(1, 2, 3));
    b.GetTransect(2).SetPolylineIntersection({4, 5, 6});
    for (int form : {kBinary, kJson})
    {
        CGenericBuilding read = RoundTrip(b, form);
        EXPECT_EQ(read.GetName(), "Terrace");
        EXPECT_EQ(read.GetBuildingDamageProperties(), properties);
        EXPECT_EQ(read.NumTransects(), 2);
        EXPECT_EQ(read.GetMaximumTensileStrain_Offset(1, 1, 0, true), 0.006) << "form " << form;
        EXPECT_EQ(read.GetTransect(2).GetX(2, 1), 1.0);
        // The transects come back with an entry per stored stage in every store.
        CGenericBuilding expected = b;
        CBuildingTransect& second = expected.GetTransect(2);
        for (int stage = 0; stage < 3; ++stage)
        {
            // Called for the side effect only: asking for a stage that is missing creates its
            // entry.
            second.GetBuildingDamageResults(stage, false, -1, -1);
            second.GetBuildingDamageResults(stage, true, -1, -1);
        }
        second.ResizeVerticalMovementResults(3, 0, 0);
        CBuildingTransect& first = expected.GetTransect(1);
        // The first transect has damage results up to stage 1, so its movement stores need two
        // stage entries and no points.
        first.ResizeHorizontalMovementResults(2, 0);
        first.ResizeVerticalMovementResults(2, 0, 0);
        EXPECT_EQ(read, expected) << "form " << form;
    }
}

TEST(GenericBuilding, DefaultBuildingWritesItsDefaults)
{
    const CGenericBuilding b;
    CDataFile out(nullptr, kJson);
    out.WriteHeader(Tarvex::Data::CKeyParam(Tarvex::Data::Key::GenericBuildings, Tarvex::CVersion(7, 1), {}));
    b.Write(out);
    // The record, the module's array and the document are closed in that order; until then the
    // text is not complete JSON and cannot be parsed.
    out.WriteEnd();
    out.WriteArrayEnd();
    out.WriteEnd();
    out.Close();
    const JsonValue doc = JsonValue::parse(out.File().Data());
    const JsonValue& record = doc.begin()->at(0);
    EXPECT_EQ(record.at(Tarvex::JsonName(1399)), 1);
    EXPECT_EQ(record.at(Tarvex::JsonName(1005)), 10.0);
    EXPECT_EQ(record.at(Tarvex::JsonName(1087)), 10.0);
    EXPECT_EQ(record.at(Tarvex::JsonName(1275)), 11);
    // An empty list is still written: at() throws if the name is missing.
    EXPECT_TRUE(record.at(Tarvex::JsonName(1134)).empty());
    EXPECT_TRUE(record.contains(Tarvex::JsonName(78)));
    EXPECT_TRUE(record.at(Tarvex::JsonName(1716)).empty());
    EXPECT_EQ(record.at(Tarvex::JsonName(1565)), "YES");
    EXPECT_EQ(record.at(Tarvex::JsonName(1068)), "NO");
}

TEST(GenericBuilding, JsonLOverHTakesNumbersAndValueObjects)
{
    JsonValue record;
    record[Tarvex::JsonName(1134)] = {2.0, {{"Value", 4.0}}, "text", nullptr};
    CGenericBuilding b;
    ReadModule(JsonModule(JsonValue::array({record})), kJson, [&](const CDataFile& f, int) { b.Read(f); });
    std::vector<double> values;
    b.GetLOverH(values);
    // Elements that are neither a number nor a value object count as 0 and keep their place, so
    // the list stays four long.
    EXPECT_EQ(values, (std::vector<double>{2.0, 4.0, 0.0, 0.0}));
    EXPECT_EQ(b.GetDispPoints(), 11); // absent values keep the defaults
}

// Old binary records: versions 2, 3 and 6 hold no transect geometry; 6 drops its transects;
// only versions above 5 hold show and label.
void WriteOldRecord(CDataFile& f, int version)
{
    // From version 5 on the record has no number of its own, and Read must take the module's.
    if (version < 5)
        f.WriteInt(version);
    f.WriteString("Old");
    f.WriteInt(3);
    if (version != 2 && version != 3 && version != 6)
    {
        f.WriteDouble(5.0);
        f.WriteDouble(20.0);
        f.WriteInt(9);
    }
    f.WriteInt(1);
    f.WriteDouble(1.5);
    if (version > 2)
    {
        CBuildingDamageProperties properties;
        // Differs from the default 2.6, so the test can tell a record that holds properties from
        // one that does not.
        properties.SetEOverG(9.0);
        properties.Write(f);
    }
    f.WriteInt(1);
    f.WriteInt(3);
    CBuildingTransect transect;
    transect.SetName("T");
    transect.Write(f);
    if (version > 5)
    {
        // Show off and label on, the reverse of a new building, so a flag left unread is noticed.
        f.WriteChar(0);
        f.WriteChar(1);
    }
}

struct OldCase
{
    // The remaining members say what Read must find in a record of this version; where one is
    // false, the test expects the values of a new building.
    int version;
    bool geometry;
    bool properties;
    int transects;
    bool flags;
};

class GenericBuildingOldVersions : public ::testing::TestWithParam<OldCase>
{
};

TEST_P(GenericBuildingOldVersions, ReadWhatTheVersionHolds)
{
    const OldCase& c = GetParam();
    // Records of version 5 and above take their version from the module.
    const int moduleVersion = c.version >= 5 ? c.version : 4;
    const Bytes bytes =
        WriteModule(kBinary, moduleVersion, 1, WithEnd([&](CDataFile& f, int) { WriteOldRecord(f, c.version); }),
                    Tarvex::Data::Key::GenericBuildings);
    CGenericBuilding b;
    ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { b.Read(f); });
    EXPECT_EQ(b.GetReadVersion(), c.version);
    EXPECT_EQ(b.GetName(), "Old");
    EXPECT_EQ(b.GetPolyline(), 3);
    EXPECT_EQ(b.GetInterval(), c.geometry ? 5.0 : 10.0);
    EXPECT_EQ(b.GetDispPoints(), c.geometry ? 9 : 11);
    EXPECT_EQ(b.GetLOverH(1), 1.5);
    EXPECT_EQ(b.GetBuildingDamageProperties().GetEOverG(), c.properties ? 9.0 : 2.6);
    EXPECT_EQ(b.NumTransects(), c.transects);
    EXPECT_EQ(b.GetShow(), !c.flags);
    EXPECT_EQ(b.GetLabel(), c.flags);
}

// What a record holds does not grow evenly: version 1 has the geometry, 2 and 3 lack it, 4 and 5
// have it, 6 lacks it and 7 has it again. In version 6 the transect is written but dropped, yet
// Read must still pass over its bytes, since show and label come after it.
INSTANTIATE_TEST_SUITE_P(Table, GenericBuildingOldVersions,
                         ::testing::Values(OldCase{1, true, false, 1, false}, OldCase{2, false, false, 1, false},
                                           OldCase{3, false, true, 1, false}, OldCase{4, true, true, 1, false},
                                           OldCase{5, true, true, 1, false}, OldCase{6, false, true, 0, true},
                                           OldCase{7, true, true, 1, true}));

TEST(GenericBuilding, DamagedBinaryRecordsAreReported)
{
    // A sound start of a record up to the display points, so each case below fails only at the
    // count or transect it damages.
    const auto head = [](CDataFile& f) {
        f.WriteString("B");
        f.WriteInt(1);
        f.WriteDouble(10.0);
        f.WriteDouble(10.0);
        f.WriteInt(11);
    };
    const std::vector<std::function<void(CDataFile&)>> damaged = {
        [&](CDataFile& f) { // a negative count of L/H values
            head(f);
            f.WriteInt(-2);
        },
        [&](CDataFile& f) { // more transects than the file can hold
            head(f);
            f.WriteInt(0);
            CBuildingDamageProperties().Write(f);
            f.WriteInt(1000000);
        },
        [&](CDataFile& f) { // a transect that breaks off
            head(f);
            f.WriteInt(0);
            CBuildingDamageProperties().Write(f);
            f.WriteInt(1);
            f.WriteInt(3);
            f.WriteInt(3);
            f.WriteDouble(1.0); // where the transect's name belongs
        },
    };
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        const Bytes bytes = WriteModule(kBinary, 7, 1, WithEnd([&](CDataFile& f, int) { damaged[i](f); }),
                                        Tarvex::Data::Key::GenericBuildings);
        CGenericBuilding b;
        // The exception type matters: a failure inside a nested transect must also reach the
        // caller as a CDataFileException.
        EXPECT_THROW(ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { b.Read(f); }), CDataFileException)
            << "case " << i;
    }
}

} // namespace
