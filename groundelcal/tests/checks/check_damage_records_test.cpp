// The checks of buildings, utilities and rail tracks.
#include "check_fixtures.h"
#include "../support/model_fixtures.h"

#include <fmt/printf.h>

#include <cmath>

using namespace checks_test;
using namespace model_fixtures;
using Tarvex::Data::CBasicList;

namespace
{

// Runs each building, utility and rail-track check against a small model and compares the texts
// found, in order, and the code sent. A table row supplies a builder for the model, the check to
// call, its code and a function giving the expected texts; the parameterised test at the end feeds
// these to ExpectFindings. Some rows spell the texts out, while others ask the model's own
// validity or crossing queries for them, so those rows pin which texts appear and in what order
// but not their wording. Rows share no state, because the test starts from a new model each time.
struct SRecordCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // Receives a default-constructed model and may replace it outright by assignment, as several
    // rows do.
    std::function<void(GroundelData&)> build;
    FullCheck check;
    // Has to belong to the check in the same row; nothing here ties the two together.
    ECheckCode code;
    // The texts expected of the model as built; the model's own queries may supply some.
    std::function<Messages(const GroundelData&)> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails;
// without it the raw bytes of the struct would be dumped.
void PrintTo(const SRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

// The faults that a validity query lists for records 1..count, in order.
template <class Valid> Messages FaultsOf(int count, Valid valid)
{
    // One list passes through all the calls, so the query must append to it and leave earlier
    // texts in place.
    Messages texts;
    for (int i = 1; i <= count; ++i)
    {
        // The query's own return value is dropped; a record without faults simply adds nothing.
        valid(i, texts);
    }
    return texts;
}

// Sets the two twist bases and leaves the other settings at their defaults, so a row about bases
// is not disturbed by thresholds or limits.
CRailAcceptanceCriteria TwistBases(const std::string& name, double shortBase, double longBase)
{
    CRailAcceptanceCriteria c(name);
    c.SetBase(CRailAcceptanceCriteria::TWIST_SHORT, shortBase);
    c.SetBase(CRailAcceptanceCriteria::TWIST_LONG, longBase);
    return c;
}

// The building number is fixed in the text, so a row using it must put the building without
// offsets at position 1.
const std::string kDefaultOffset =
    "No vertical offset is input for Generic Building 1, hence default value of 0 is "
    "used.";

// Numbers go into the text unchanged, and stage 0 is a legitimate value: the row that uses this
// expects a text for Stage 0 as well as for Stage 1.
std::string TransectCrosses(int transect, int building, int stage)
{
    return fmt::sprintf("Transect %i of Generic Building %i crosses at least one excavation in Stage %i. Its "
                        "building damage results in that area should be treated with caution.",
                        transect, building, stage);
}

// The option is the word shown in the quoted setting name, here "Pullout" or "Strain"; the utility
// number is its position in the model.
std::string Continuous(const char* option, int utility)
{
    return fmt::sprintf(
        "\"Treat polyline segments as continuous - %s\" is \"Yes\" for Specific Utility %i. Results "
        "should be treated with caution as Groundel does not account for bends.",
        option, utility);
}

// Error checks come first and warning checks after them. The lambdas run inside the test body, not
// while the table is initialised, so they may use the string constants above and GoogleTest's
// EXPECT macros.
const SRecordCase kRecordCases[] = {
    {"BuildingFaultsThenTheRatio",
     [](GroundelData& m)
     {
         m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
         CSpecificBuilding nowhere = BuildingOn(3);
         CBuildingDamageProperties p = nowhere.GetBuildingDamageProperties();
         // Zero is the boundary value: the ratio must be strictly positive, so it counts as a
         // fault.
         p.SetEOverG(0.0);
         nowhere.SetBuildingDamageProperties(p);
         m.InsertSpecificBuilding(1, nowhere);
         m.InsertSpecificBuilding(2, BuildingOn(1));
         CSpecificBuilding notANumber = BuildingOn(1);
         // NaN compares false with everything, so a test written as "ratio <= 0" would let it
         // through. The expected text for building 3 demands that it is reported like zero.
         p.SetEOverG(std::nan(""));
         notANumber.SetBuildingDamageProperties(p);
         m.InsertSpecificBuilding(3, notANumber);
     },
     &GroundelData::BuildingErrors, CHECK_BUILDING_ERRORS,
     [](const GroundelData& m)
     {
         Messages texts;
         // Building 1 has both a bad line and a bad ratio. Its reference fault comes first, and
         // the ratio texts of buildings 1 and 3 follow together, not next to each building's other
         // faults.
         m.ValidSpecificBuilding(1, true, texts);
         // The expected text comes from the model itself, so a query that fell silent could go
         // unnoticed; the count makes that fail.
         EXPECT_EQ(texts.size(), 1u);
         texts.push_back("Specific Building 1's E/G must be positive");
         texts.push_back("Specific Building 3's E/G must be positive");
         return texts;
     }},
    {"SoundBuildings",
     [](GroundelData& m)
     {
         m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
         m.InsertSpecificBuilding(1, BuildingOn(1));
     },
     &GroundelData::BuildingErrors, CHECK_BUILDING_ERRORS, [](const GroundelData&) { return Messages{}; }},
    {"GenericBuildingFaults",
     [](GroundelData& m)
     {
         // This assignment replaces the whole model, so it must come before the inserts or they
         // would be lost.
         m = ModelWithPolyline();
         m.InsertGenericBuilding(1, GenericBuildingOn(3));
         m.InsertGenericBuilding(2, GenericBuildingOn(1));
         m.InsertGenericBuilding(3, GenericBuildingOn(1, -1.0));
     },
     &GroundelData::GenericBuildingErrors, CHECK_GENERIC_BUILDING_ERRORS,
     [](const GroundelData& m)
     { return FaultsOf(3, [&](int i, Messages& t) { m.ValidGenericBuilding(i, true, t); }); }},
    {"UtilityFaults",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         // Set after the assignment above, which would otherwise discard this line.
         m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
         m.InsertSpecificUtility(1, UtilityOnLine(1));
         m.InsertSpecificUtility(2, UtilityOnLine(2));
         m.InsertSpecificUtility(3, UtilityOnLine(1, 8, 2));
     },
     &GroundelData::UtilityErrors, CHECK_UTILITY_ERRORS,
     [](const GroundelData& m)
     { return FaultsOf(3, [&](int i, Messages& t) { m.ValidSpecificUtility(i, true, t); }); }},
    {"GenericUtilityFaults",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         m.InsertGenericUtility(1, GenericUtilityOn(2));
         m.InsertGenericUtility(2, GenericUtilityOn(1));
     },
     &GroundelData::GenericUtilityErrors, CHECK_GENERIC_UTILITY_ERRORS,
     [](const GroundelData& m)
     { return FaultsOf(2, [&](int i, Messages& t) { m.ValidGenericUtility(i, true, t); }); }},
    {"RailTrackFaultsWithTheirCriteria",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         m.InsertRailTrack(1, TrackOn(1));
         CRailTrack noCriteria = TrackOn(1);
         // Track 2 differs from track 1 in this criteria number alone, so a text that it gets and
         // track 1 does not is due to the criteria.
         noCriteria.SetCriteria(4);
         m.InsertRailTrack(2, noCriteria);
         m.InsertRailTrack(3, TrackOn(1, 6, 5));
     },
     &GroundelData::RailTrackErrors, CHECK_RAIL_TRACK_ERRORS,
     [](const GroundelData& m)
     {
         const Messages texts = FaultsOf(3, [&](int i, Messages& t) { m.ValidRailTrack(i, true, t, true); });
         // Three tracks but two texts, so at least one track passes. The fixed count also keeps
         // the comparison from succeeding with an empty list on both sides.
         EXPECT_EQ(texts.size(), 2u);
         return texts;
     }},

    {"BuildingOverAnExcavation",
     [](GroundelData& m)
     {
         m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
         m.SetDisplacementLine(2, Line({0, 50, 0}, {10, 50, 0}, 10));
         m.InsertSpecificBuilding(1, BuildingOn(2));
         m.InsertSpecificBuilding(2, BuildingOn(1));
         m.InsertCircularExcavation(1, Shaft("C", {5, 0}, 2));
     },
     &GroundelData::BuildingWarnings, CHECK_BUILDING_WARNINGS,
     [](const GroundelData&) { return Messages{"Specific Building 2 crosses an excavation."}; }},
    {"GenericBuildingsWithoutOffsetsAndOverAShaft",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         CGenericBuilding noOffsets = GenericBuildingOn(1);
         CBuildingDamageProperties properties = noOffsets.GetBuildingDamageProperties();
         // An empty list of offsets is what triggers the default-offset text for building 1.
         properties.SetVerticalOffsets({});
         noOffsets.SetBuildingDamageProperties(properties);
         m.InsertGenericBuilding(1, noOffsets);
         m.InsertGenericBuilding(2, GenericBuildingOn(1)); // transects every 2.5 from (0, 0)
         // With diameter 1 the shaft covers x from 4.5 to 5.5. Of the transects at 0, 2.5, 5 and
         // 7.5 it meets just the one at 5, which is the third.
         m.InsertCircularExcavation(1, Shaft("C", {5, 0}, 1));
         CStage withShaft;
         withShaft.SetCircularExcavations(CBasicList("1"));
         m.InsertStage(1, withShaft);
         CStage withoutShaft;
         withoutShaft.SetCircularExcavations(CBasicList(""));
         m.InsertStage(2, withoutShaft);
         // Comes last because the transects are set up from the buildings, shaft and stages
         // inserted above.
         m.ResizeResultsAndSetupTransects();
     },
     &GroundelData::GenericBuildingWarnings, CHECK_GENERIC_BUILDING_WARNINGS,
     [](const GroundelData&) {
         // Building 1's text precedes those of building 2, whose transect is reported once per
         // stage concerned; no text is expected for Stage 2.
         return Messages{kDefaultOffset, TransectCrosses(3, 2, 0), TransectCrosses(3, 2, 1)};
     }},
    {"UtilitiesOverAnExcavationOrOnPolylines",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         m.SetDisplacementLine(1, Line({0, 0, 0}, {10, 0, 0}, 10));
         CSpecificUtility onLine = UtilityOnLine(1);
         onLine.SetPolySegContinuousPullouts(true); // no polyline, no bends
         m.InsertSpecificUtility(1, onLine);
         CSpecificUtility bends = UtilityOnPolyline(1);
         bends.SetPolySegContinuousPullouts(true);
         bends.SetPolySegContinuousStrains(true);
         m.InsertSpecificUtility(2, bends);
         CSpecificUtility strains = UtilityOnPolyline(1);
         // Switched off explicitly, so utility 3 yields the Strain text without the Pullout one
         // that utility 2 also gets.
         strains.SetPolySegContinuousPullouts(false);
         strains.SetPolySegContinuousStrains(true);
         m.InsertSpecificUtility(3, strains);
         m.InsertCircularExcavation(1, Shaft("C", {5, 0}, 2));
     },
     &GroundelData::UtilityWarnings, CHECK_UTILITY_WARNINGS,
     [](const GroundelData& m)
     {
         Messages texts;
         EXPECT_TRUE(m.UtilityCrossesExcavation(1, texts));
         // For each utility the crossing text comes first, then Pullout, then Strain, before the
         // next utility begins.
         m.UtilityCrossesExcavation(2, texts);
         texts.push_back(Continuous("Pullout", 2));
         texts.push_back(Continuous("Strain", 2));
         m.UtilityCrossesExcavation(3, texts);
         texts.push_back(Continuous("Strain", 3));
         return texts;
     }},
    {"TwistBasesOfSharedCriteriaToldOnce",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         // Equal bases are reported too, since the rule is "at least as long": 10 against 10
         // already fails, while 3.5 against 10 in the next criteria passes.
         m.SetRailAcceptanceCriteria(1, TwistBases("Equal", 10, 10));
         m.SetRailAcceptanceCriteria(2, TwistBases("Usual", 3.5, 10));
         CRailAcceptanceCriteria unused = TwistBases("Long twist unused", 12, 10);
         // Threshold and limit are both switched off, so the long twist is unused and a short base
         // of 12 against 10 draws no text.
         unused.SetThresholdUsed(CRailAcceptanceCriteria::TWIST_LONG, false);
         unused.SetLimitUsed(CRailAcceptanceCriteria::TWIST_LONG, false);
         m.SetRailAcceptanceCriteria(3, unused);
         // Criteria 1 is used by two tracks but told once. Number 7 matches none of the criteria
         // set here and must pass without a text.
         for (const int criteria : {1, 2, 1, 3, 7})
         {
             CRailTrack t = TrackOn(1, 0, 1);
             t.SetCriteria(criteria);
             // Inserting at the count plus one appends, whatever the model already holds.
             m.InsertRailTrack(m.NumRailTracks() + 1, t);
         }
     },
     &GroundelData::RailTrackWarnings, CHECK_RAIL_TRACK_WARNINGS,
     [](const GroundelData&)
     {
         return Messages{
             "Rail Acceptance Criteria 1 (name \"Equal\") is referred to by at least one Rail Track. Its "
             "short base for twist calculations is specified to be at least as long as its the long "
             "base. This is probably not intended."};
     }},
    {"ThresholdsAboveTheirLimitsToldPerCriterion",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         CRailAcceptanceCriteria cant("Cant reversed");
         cant.SetThresholdValue(CRailAcceptanceCriteria::CANT, 0.04);
         cant.SetLimitValue(CRailAcceptanceCriteria::CANT, 0.03);
         // The limit is left at its default, which the expected text gives as 30 mm; changing that
         // default would change this row. Values are set in metres and told in millimetres, so
         // 0.05 becomes 50 mm.
         cant.SetThresholdValue(CRailAcceptanceCriteria::TWIST_LONG, 0.05);
         m.SetRailAcceptanceCriteria(1, cant);
         // Equal values, or a limit switched off, leave every category reachable.
         CRailAcceptanceCriteria fine("Fine");
         // Matches the default Cant limit, so threshold and limit are equal and no text is due.
         fine.SetThresholdValue(CRailAcceptanceCriteria::CANT, 0.03);
         fine.SetThresholdValue(CRailAcceptanceCriteria::TWIST_SHORT, 0.05);
         fine.SetLimitUsed(CRailAcceptanceCriteria::TWIST_SHORT, false);
         m.SetRailAcceptanceCriteria(2, fine);
         for (const int criteria : {1, 2, 1})
         {
             CRailTrack t = TrackOn(1, 0, 1);
             t.SetCriteria(criteria);
             m.InsertRailTrack(m.NumRailTracks() + 1, t);
         }
     },
     &GroundelData::RailTrackWarnings, CHECK_RAIL_TRACK_WARNINGS,
     [](const GroundelData&)
     {
         const std::string intro =
             "Rail Acceptance Criteria 1 (name \"Cant reversed\") is referred to by at least one Rail Track. Its ";
         const std::string outro = ", so no point can reach the threshold's damage category. This is probably "
                                   "not intended.";
         // One criteria gives one text per reversed pair, Cant before the long twist, and the
         // second track using it adds none.
         return Messages{intro + "Cant threshold (40 mm) is greater than its Cant limit (30 mm)" + outro,
                         intro + "Twist (long base) threshold (50 mm) is greater than its Twist (long base) limit "
                                 "(30 mm)" + outro};
     }},
    {"RailTrackOverAnExcavation",
     [](GroundelData& m)
     {
         m = ModelWithPolyline();
         m.InsertRailTrack(1, TrackOn(1));
         m.InsertCircularExcavation(1, Shaft("C", {5, 0}, 4));
     },
     &GroundelData::RailTrackWarnings, CHECK_RAIL_TRACK_WARNINGS,
     [](const GroundelData& m)
     {
         Messages texts;
         // Guards against a query that finds no crossing, which would leave an empty list to
         // compare with.
         EXPECT_TRUE(m.RailTrackCrossesExcavation(1, texts));
         return texts;
     }},
};

class DamageRecordCheck : public ::testing::TestWithParam<SRecordCase>
{
};

TEST_P(DamageRecordCheck, FindsTheTextsInOrder)
{
    const SRecordCase& c = GetParam();
    GroundelData model;
    // The model must be complete before c.expected runs, since that function may query it.
    c.build(model);
    ExpectFindings(model, c.check, c.code, c.expected(model));
}

// The generator lambda names each test after its row, so a failing case can be picked out by name
// rather than by index.
INSTANTIATE_TEST_SUITE_P(Checks, DamageRecordCheck, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
