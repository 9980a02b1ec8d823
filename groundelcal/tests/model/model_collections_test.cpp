/*
 * Checks how GroundelData keeps numbered records of several kinds and how the RecordCollection
 * template stores and moves them. Numbers start at 1, and storing a record past the end fills the
 * gap with default records of that kind. The model tests set records in one GroundelData and read
 * them back by number, from the same model or from a copy, a clone or an assigned model. The
 * template test uses a record that counts its own copies and moves in static counters, which
 * outlive the records, so a copy count means something only after a reset.
 */
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/RecordCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

CRailTrack TrackOnPolyline(int polyline)
{
    CRailTrack t;
    t.SetPolyline(polyline);
    return t;
}

} // namespace

TEST(DamageCollections, NewModelHoldsOnlyTheBurlandStrainSet)
{
    const GroundelData model;
    ASSERT_EQ(model.NumDamageCategoryStrains(), 1);
    const CDamageCategoryStrains& set = model.GetDamageCategoryStrains(1);
    EXPECT_EQ(set.GetName(), "Burland Strain Limits");
    const double limits[] = {0.0, 0.0005, 0.00075, 0.0015, 0.003};
    for (int c = 0; c < 5; ++c)
        EXPECT_DOUBLE_EQ(set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c)),
                         limits[c]);
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_DAMAGE_CATEGORY_STRAINS), 1);
    for (int id : {20, 22, 24, 25, 27, 28, 29, 30})
        EXPECT_EQ(model.NumRecord(id), 0) << id;
    EXPECT_EQ(model.NumUtilityDimensions(), 0);
    EXPECT_EQ(model.NumAcceptanceCriteria(), 0);
}

TEST(DamageCollections, GrowthMakesTheKindsDefaultRecords)
{
    GroundelData model;
    CUtilityDimension d;
    d.SetName("mine");
    // Storing at 3 in an empty collection makes records 1 and 2 on the way; only record 3 gets the
    // given value.
    model.SetUtilityDimension(3, d);
    ASSERT_EQ(model.NumUtilityDimensions(), 3);
    EXPECT_EQ(model.GetUtilityDimension(1).GetName(), "Utility Dimension #");
    EXPECT_TRUE(model.GetUtilityDimension(1).GetEditable());
    EXPECT_DOUBLE_EQ(model.GetUtilityDimension(2).GetInternalDiameter(), 1.0);
    EXPECT_DOUBLE_EQ(model.GetUtilityDimension(2).GetWallThickness(), 0.005);
    EXPECT_EQ(model.GetUtilityDimension(3).GetName(), "mine");
    EXPECT_EQ(model.NumEditableUtilityDimensions(), 3);
    EXPECT_EQ(model.NumStandardUtilityDimensions(), 0);

    model.InsertAcceptanceCriteria(1, 2);
    model.InsertRailAcceptanceCriteria(1, 1);
    model.InsertSpecificUtility(1, 1);
    model.InsertGenericUtility(1, 1);
    model.InsertGenericBuilding(1, 1);
    // A new model already holds strain set 1, so storing at 3 pads only number 2, which is why
    // number 2 is read below.
    model.SetDamageCategoryStrains(3, CDamageCategoryStrains());
    EXPECT_EQ(model.GetAcceptanceCriteria(2).GetName(), "Acceptance Criteria #");
    EXPECT_EQ(model.GetRailAcceptanceCriteria(1).GetName(), "Rail Acceptance Criteria #");
    EXPECT_EQ(model.GetSpecificUtility(1).GetName(), "Specific Utility #");
    EXPECT_EQ(model.GetGenericUtility(1).GetName(), "Generic Utility #");
    EXPECT_EQ(model.GetGenericBuilding(1).GetName(), "Generic Building #");
    EXPECT_EQ(model.GetDamageCategoryStrains(2).GetName(), "Damage Category Strains #");
    EXPECT_EQ(model.NumRecord(GroundelData::MOD_ACCEPTANCE_CRITERIA), 2);
}

TEST(DamageCollections, CopiesAndAssignmentsAreCompleteAndIndependent)
{
    GroundelData source;
    source.SetRailTrack(1, TrackOnPolyline(2));
    source.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria("rail"));
    CUtilityCalculationOptions options;
    options.SetNeglectBenificialContribution(true);
    source.SetUtilityCalcOptions(options);

    GroundelData copy(source);
    std::unique_ptr<GroundelData> clone(source.Clone());
    // This model starts with its own strain set, so the count of 1 checked below shows that
    // assignment replaces the records and does not append to them.
    GroundelData assigned;
    assigned = source;
    for (const GroundelData* m : {&copy, clone.get(), &assigned})
    {
        ASSERT_EQ(m->NumRailTracks(), 1);
        EXPECT_EQ(m->GetRailTrack(1).GetPolyline(), 2);
        EXPECT_EQ(m->NumRailAcceptanceCriteria(), 1);
        EXPECT_TRUE(m->GetUtilityCalcOptions().GetNeglectBenificialContribution());
        EXPECT_EQ(m->NumDamageCategoryStrains(), 1);
        EXPECT_EQ(m->NumGMCurves(Tarvex::GeoGlobal::HORIZONTAL),
                  source.NumGMCurves(Tarvex::GeoGlobal::HORIZONTAL));
    }
    // The change goes through the reference into the copy's own record; a track shared between the
    // two models would read 5 in the source as well.
    copy.GetRailTrack(1).SetPolyline(5);
    EXPECT_EQ(source.GetRailTrack(1).GetPolyline(), 2);
}

namespace
{

// A record that counts how often records were copied and moved.
struct SCountedRecord
{
    // Shared by all instances, so the counts include temporaries and records already destroyed.
    static inline int copies = 0;
    static inline int moves = 0;
    int value = 0;
    SCountedRecord() = default;
    explicit SCountedRecord(int v) : value(v) {}
    SCountedRecord(const SCountedRecord& other) : value(other.value) { ++copies; }
    SCountedRecord& operator=(const SCountedRecord& other)
    {
        value = other.value;
        ++copies;
        return *this;
    }
    // The noexcept matters: std::vector moves copyable elements on reallocation only if their move
    // constructor cannot throw, and copies them otherwise.
    SCountedRecord(SCountedRecord&& other) noexcept : value(other.value) { ++moves; }
    SCountedRecord& operator=(SCountedRecord&& other) noexcept
    {
        value = other.value;
        ++moves;
        return *this;
    }
};

} // namespace

TEST(RecordCollections, AppendingCopiesEachGivenRecordOnceAndGrowthNone)
{
    // A reader appends record after record: growing the collection must move the records
    // already there, never copy them, and move each only a few times on average, or reading
    // n records costs n^2.
    RecordCollection<SCountedRecord> records;
    SCountedRecord::copies = SCountedRecord::moves = 0;
    for (int i = 1; i <= 2000; ++i)
    {
        // A named record is an lvalue, so it has to be copied in: 2000 appends give 2000 copies,
        // and any further copy would come from growth.
        SCountedRecord record(i);
        records.Set(records.Num() + 1, record);
    }
    EXPECT_EQ(SCountedRecord::copies, 2000);
    SCountedRecord::copies = 0;
    for (int i = 2001; i <= 4000; ++i)
        records.Set(records.Num() + 1, SCountedRecord(i));
    EXPECT_EQ(SCountedRecord::copies, 0);
    // The moves were not reset between the loops, so the limit of 40000 covers all 4000 appends,
    // or ten moves a record. Moving every record at each append would take about 4000 * 3999 / 2
    // moves.
    EXPECT_LT(SCountedRecord::moves, 10 * 4000); // growth by one slot at a time: about 8 million
    ASSERT_EQ(records.Num(), 4000);
    for (int i = 1; i <= 4000; ++i)
        ASSERT_EQ(records.Get(i).value, i);

    // A record of the collection itself, set far past the end: the copy is taken before the
    // growth moves the records, so it is the record's value that lands, not a moved-from one.
    records.Set(4003, records.Get(7));
    ASSERT_EQ(records.Num(), 4003);
    EXPECT_EQ(records.Get(4003).value, 7);
    EXPECT_EQ(records.Get(7).value, 7);
    EXPECT_EQ(records.Get(4001).value, 0);
    records.Set(4010, std::move(records.Get(8)));
    EXPECT_EQ(records.Get(4010).value, 8);

    // Setting the whole collection from a vector given away takes it without copying.
    std::vector<SCountedRecord> replacement(3);
    // Storing record 7 at 4003 from an lvalue counted a copy, so the counter starts again here.
    SCountedRecord::copies = 0;
    records.SetAll(std::move(replacement));
    EXPECT_EQ(records.Num(), 3);
    EXPECT_EQ(SCountedRecord::copies, 0);
}
