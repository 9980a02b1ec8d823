// The report's building summaries: which segment is critical when values tie, and what a
// building without results gives.

#include "groundel/testsupport/ExportTestSupport.h"

#include "groundelcal/damage/buildings/BuildingSummary.h"

using namespace ExportTest;
using Groundel::Export::CExporterBDA;
using Groundel::Export::SExportDocument;
using Tarvex::GeoGlobal::Hogging;
using Tarvex::GeoGlobal::Sagging;

namespace
{

std::vector<GroundelBuildingSummary> Summaries(GroundelData& data)
{
    const Tarvex::Data::CUnit units;
    const SExportDocument doc{&data, &units, "/models/Site.gnd", "Site.gnd"};
    CExporterBDA exporter(&doc);
    std::vector<GroundelBuildingSummary> summaries;
    std::string log;
    exporter.CollectBuildingSummaries(0, summaries, log);
    return summaries;
}

// A segment with only a settlement, a tensile strain and a curvature kind; no slope anywhere.
CBuildingDamageResult Settled(double start, double settlement, double tensile,
                              Tarvex::GeoGlobal::ECurvature curvature = Sagging)
{
    return Segment(start, start + 5.0, curvature, 0.0001, 0.0, settlement, 0.0, tensile);
}

CSpecificBuilding Sub(const std::string& sub, std::vector<std::vector<CBuildingDamageResult>> offsets)
{
    CSpecificBuilding b = Building("Tie", sub, false);
    for (std::size_t o = 0; o < offsets.size(); ++o)
    {
        b.SetBuildingDamageResults(0, false, static_cast<int>(o), offsets[o]);
    }
    return b;
}

void ExpectEmpty(const CCriticalSegmentInformation& info, const std::string& what)
{
    EXPECT_EQ(info.GetCriticalSubBuilding(), "") << what;
    EXPECT_EQ(info.GetCriticalCurvature(), CCriticalSegmentInformation().GetCriticalCurvature()) << what;
    EXPECT_EQ(info.GetCriticalSegment(), -1) << what;
    EXPECT_EQ(info.GetCriticalVerticalOffset(), -1) << what;
    EXPECT_EQ(info.GetMaxSettlement(), -1) << what;
    EXPECT_EQ(info.GetDamageCategory(), -1) << what;
}

} // namespace

TEST(BuildingSummaries, TiesKeepTheEarliestBuildingOffsetAndSegmentAndZeroIsNeverCritical)
{
    // The largest settlement, 20 mm, is met five times: at segments 2 and 3 of offset 0 and at
    // segment 1 of offset 1 of the first sub-building, and twice in the second. The first of
    // them in building, offset, segment order is critical. The second sub-building's larger
    // tensile strain takes that parameter.
    GroundelData data = Model(
        {Sub("First", {{Settled(0, -0.01, 0.001), Settled(5, -0.02, 0.001), Settled(10, 0.02, 0.001)},
                       {Settled(0, -0.02, 0.001)}}),
         Sub("Second", {{Settled(0, -0.02, 0.003, Hogging)}, {Settled(0, 0.02, 0.001)}})});
    const auto summaries = Summaries(data);
    ASSERT_EQ(summaries.size(), 1u);
    const GroundelBuildingSummary& tie = summaries[0];
    EXPECT_EQ(tie.GetLog(), "");

    const CCriticalSegmentInformation settlement = tie.GetCriticalSegInfo(GroundelBuildingSummary::MaxSettlement);
    EXPECT_EQ(settlement.GetCriticalSubBuilding(), "First");
    EXPECT_EQ(settlement.GetCriticalVerticalOffset(), 0);
    EXPECT_EQ(settlement.GetCriticalSegment(), 2);
    EXPECT_EQ(settlement.GetStart(), 5.0);
    EXPECT_EQ(settlement.GetMaxSettlement(), 0.02);

    const CCriticalSegmentInformation tensile = tie.GetCriticalSegInfo(GroundelBuildingSummary::MaxTensileStrain);
    EXPECT_EQ(tensile.GetCriticalSubBuilding(), "Second");
    EXPECT_EQ(tensile.GetCriticalSegment(), 1);
    EXPECT_EQ(tensile.GetMaxTensileStrain(), 0.003);
    EXPECT_EQ(tensile.GetCriticalCurvature(), "Hogging");

    ExpectEmpty(tie.GetCriticalSegInfo(GroundelBuildingSummary::MaxSlope), "a slope of 0 is never critical");
}

TEST(BuildingSummaries, BuildingsWithoutResults)
{
    const std::string noResults = "All vertical displacements are less than the limit sensitivity.";

    GroundelData none = Model({});
    EXPECT_TRUE(Summaries(none).empty()) << "no specific buildings, no summary";

    GroundelData barn = Model({Building("Barn", "N", false), Building("Barn", "S", false), Building("Hall", "", true)});
    const auto summaries = Summaries(barn);
    ASSERT_EQ(summaries.size(), 2u) << "one summary a building";
    EXPECT_EQ(summaries[0].GetBuildingName(), "Barn");
    EXPECT_EQ(summaries[0].GetLog(), noResults);
    for (int p = 0; p < GroundelBuildingSummary::NumParameters; ++p)
    {
        ExpectEmpty(summaries[0].GetCriticalSegInfo(p), "parameter " + std::to_string(p));
    }
    EXPECT_EQ(summaries[1].GetLog(), "");
    EXPECT_EQ(summaries[1].GetCriticalSegInfo(GroundelBuildingSummary::MaxSettlement).GetCriticalSegment(), 2);

    // Only the second sub-building has results: every critical record names it. Its segments
    // are all sagging, so the hogging record stays empty; their curvatures are equal, so the
    // first segment is the critical one for sagging.
    GroundelData half = Model({Building("Tie", "Bare", false),
                               Sub("Settled", {{Settled(0, -0.01, 0.001), Settled(5, -0.012, 0.002)}})});
    const auto one = Summaries(half);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].GetLog(), "");
    const struct
    {
        GroundelBuildingSummary::EParameters parameter;
        int segment;
    } critical[] = {{GroundelBuildingSummary::MaxSettlement, 2},
                    {GroundelBuildingSummary::MaxTensileStrain, 2},
                    {GroundelBuildingSummary::MinRadiusOfCurvatureSagging, 1}};
    for (const auto& c : critical)
    {
        EXPECT_EQ(one[0].GetCriticalSegInfo(c.parameter).GetCriticalSubBuilding(), "Settled") << c.parameter;
        EXPECT_EQ(one[0].GetCriticalSegInfo(c.parameter).GetCriticalSegment(), c.segment) << c.parameter;
    }
    ExpectEmpty(one[0].GetCriticalSegInfo(GroundelBuildingSummary::MinRadiusOfCurvatureHogging), "hogging");
}

TEST(BuildingSummaries, AnInvalidSubBuildingStopsItsBuildingWithTheReasonAndNoValues)
{
    // The second sub-building lies on a line the model does not have. Its building shows the
    // reason in place of values even though its first sub-building has results; the next
    // building is summed up as usual.
    CSpecificBuilding stray = Building("Mill", "West", true);
    stray.SetLine(9);
    GroundelData data = Model({Building("Mill", "East", true), stray, Building("Hall", "", true)});
    const auto summaries = Summaries(data);
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].GetBuildingName(), "Mill");
    EXPECT_EQ(summaries[0].GetLog(), "Invalid Building - see list of warnings in Text Output.");
    for (int p = 0; p < GroundelBuildingSummary::NumParameters; ++p)
    {
        ExpectEmpty(summaries[0].GetCriticalSegInfo(p), "parameter " + std::to_string(p));
    }
    EXPECT_EQ(summaries[1].GetBuildingName(), "Hall");
    EXPECT_EQ(summaries[1].GetLog(), "");
    EXPECT_NE(summaries[1].GetCriticalSegInfo(GroundelBuildingSummary::MaxSettlement).GetCriticalSegment(), -1);
}
