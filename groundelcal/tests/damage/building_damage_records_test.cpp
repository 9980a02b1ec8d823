/*
 * Checks the value records behind building damage: strain limit sets, damage results, damage
 * properties and critical-segment summaries. The storage tests send an object through the
 * record_file helpers in binary or JSON form and compare what comes back with ==. For older
 * layouts the fields are written one by one, so the order of those Write calls is the layout being
 * pinned and must not be rearranged. Fields that a layout lacks are expected to keep the values of
 * a new object.
 */
#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "groundelcal/damage/buildings/BuildingDamageResult.h"
#include "groundelcal/damage/buildings/BuildingSummary.h"
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"

#include "../support/record_file.h"

#include "tvdata/fileio/JsonNames.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace record_file;
using Tarvex::GeoGlobal::ECurvature;

namespace
{

// ------------------------------------------------------------ damage-category strain sets

TEST(DamageCategoryStrains, NewSetHoldsTheStandardLimitsAndCategoryTexts)
{
    CDamageCategoryStrains set;
    EXPECT_EQ(set.GetName(), "Damage Category Strains #");
    // Indexed by the category's enum value, so the casts below need the five categories to be
    // numbered 0 to 4 from Negligible to Severe.
    const double expected[] = {0.0, 0.0005, 0.00075, 0.0015, 0.003};
    for (int c = 0; c < 5; ++c)
        EXPECT_DOUBLE_EQ(set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c)), expected[c]);
    EXPECT_EQ(CDamageCategoryStrains::GetDamageCategoryString(0), "0 (Negligible)");
    EXPECT_EQ(CDamageCategoryStrains::GetDamageCategoryString(4), "4 (Severe)");
    EXPECT_EQ(CDamageCategoryStrains::GetDamageCategoryString(5), "");
}

TEST(DamageCategoryStrains, RoundTripKeepsNameAndLimitsInOrder)
{
    CDamageCategoryStrains set;
    set.SetName("Site limits");
    // The 1e-17 gives each limit a digit in the fifteenth significant place, for example
    // 0.00200000000000001 for category 1. A text form rounded to fewer digits would lose it.
    for (int c = 0; c < 5; ++c)
        set.SetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c), 0.001 * (c + 1) + 1e-17);
    for (int form : {kBinary, kJson})
    {
        CDamageCategoryStrains read = RoundTrip(set, form, 2);
        EXPECT_EQ(read, set) << "form " << form;
    }
}

TEST(DamageCategoryStrains, OldModuleSkipsLeadingIntAndJsonTakesValueObjects)
{
    // A set of a version-1 module began with a number that is no longer used.
    const Bytes old = WriteModule(
        kBinary, 1, 1,
        WithEnd([](CDataFile& f, int) {
            // Read has to step over this number; taking it as the start of the set would put the
            // name and the five limits out of step.
            f.WriteInt(99);
            f.WriteString(Tarvex::StorageName(0, 1229), "Old");
            for (int c = 0; c < 5; ++c)
                f.WriteDouble(0.1 * c);
        }),
        Tarvex::Data::Key::DamageCategoryStrains);
    CDamageCategoryStrains read;
    ReadModule(old, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetName(), "Old");
    EXPECT_DOUBLE_EQ(read.GetStrainLimit(CDamageCategoryStrains::Severe), 0.4);

    // JSON elements may be objects holding "Value"; more than five are passed over.
    Tarvex::FileIO::JsonValue record;
    // The inner braces hold one string-and-value pair, which nlohmann turns into an object; the
    // outer list becomes an array of seven elements. The record holds no name, so the default name
    // must survive the read.
    record[Tarvex::JsonName(1643)] = {0.5, {{"Value", 0.25}}, 9.0, 9.0, 9.0, 9.0, 9.0};
    CDamageCategoryStrains fromJson;
    ReadModule(JsonModule(Tarvex::FileIO::JsonValue::array({record})), kJson, [&](const CDataFile& f, int) { fromJson.Read(f); });
    EXPECT_EQ(fromJson.GetName(), "Damage Category Strains #");
    EXPECT_DOUBLE_EQ(fromJson.GetStrainLimit(CDamageCategoryStrains::Negligible), 0.5);
    EXPECT_DOUBLE_EQ(fromJson.GetStrainLimit(CDamageCategoryStrains::VerySlight), 0.25);
    EXPECT_DOUBLE_EQ(fromJson.GetStrainLimit(CDamageCategoryStrains::Severe), 9.0);
}

// ------------------------------------------------------------ damage results

CBuildingDamageResult SampleResult()
{
    // Start 1.5 and end 7.25 give the length 5.75 that a later test expects. The category 3 set
    // below is also what the export rows must report.
    CBuildingDamageResult r(1.5, 7.25, 0.0004, -0.012, 0.0011, Tarvex::GeoGlobal::Hogging, 1e-4, -2e-5, true, 0.003,
                            true, -0.004, false);
    r.SetMaxTensileStrain(0.0021);
    r.SetMaxCompressiveStrain(-0.0007);
    r.SetDamageCategory(3);
    return r;
}

TEST(BuildingDamageResult, DefaultsAndCurvatureTexts)
{
    CBuildingDamageResult r;
    EXPECT_EQ(r.GetCurvature(), Tarvex::GeoGlobal::Sagging);
    EXPECT_TRUE(r.GetStartOfCombinedSegment());
    EXPECT_EQ(r.GetDamageCategory(), 0);
    EXPECT_EQ(r.GetMaxTensileStrain(), 0.0);
    EXPECT_FALSE(r.GetMaxGradientOfHDispCurveSet());

    EXPECT_EQ(CBuildingDamageResult::GetCurvatureAsString(Tarvex::GeoGlobal::Hogging), "Hogging");
    EXPECT_EQ(CBuildingDamageResult::GetCurvatureAsString(static_cast<ECurvature>(7)), "None");
    EXPECT_EQ(CBuildingDamageResult::GetCurvatureFromCStr("Sagging"), Tarvex::GeoGlobal::Sagging);
    // The match is case-sensitive, and an unknown text falls back to NoCurvature rather than to
    // the Sagging of a new result.
    EXPECT_EQ(CBuildingDamageResult::GetCurvatureFromCStr("hogging"), Tarvex::GeoGlobal::NoCurvature);

    CBuildingDamageResult s = SampleResult();
    EXPECT_DOUBLE_EQ(s.GetLength(), 5.75);
    s.Empty();
    EXPECT_EQ(s, CBuildingDamageResult());
}

TEST(BuildingDamageResult, RoundTripInBothForms)
{
    const CBuildingDamageResult r = SampleResult();
    for (int form : {kBinary, kJson})
        EXPECT_EQ(RoundTrip(r, form), r) << "form " << form;
}

// Old binary results: what each version holds, in its order.
TEST(BuildingDamageResult, OldBinaryVersionsReadWhatTheyHold)
{
    // version 1: start, end, ratio, strain, category, curvature, combined flag
    const Bytes v1 = WriteModule(kBinary, 7, 1, WithEnd([](CDataFile& f, int) {
        // The result carries its own version number in front, and Read picks the layout by that:
        // the module around it is of version 7 here and in the version-5 case.
        f.WriteInt(1);
        f.WriteDouble(1.0);
        f.WriteDouble(2.0);
        f.WriteDouble(0.3);
        f.WriteDouble(0.4);
        f.WriteInt(2);
        // Curvature 0 is Hogging. It differs from the Sagging of a new result, so a curvature that
        // was not read would show up.
        f.WriteInt(0);
        f.WriteBool(false);
    }));
    CBuildingDamageResult r1;
    ReadModule(v1, kBinary, [&](const CDataFile& f, int) { r1.Read(f); });
    // Built from a new result with only the version-1 fields set, so the comparison also proves
    // that fields this version lacks, such as the settlement, keep their defaults.
    CBuildingDamageResult e1;
    e1.SetStart(1.0);
    e1.SetEnd(2.0);
    e1.SetDeflectionRatio(0.3);
    e1.SetHStrain(0.4);
    e1.SetDamageCategory(2);
    e1.SetCurvature(Tarvex::GeoGlobal::Hogging);
    e1.SetStartOfCombinedSegment(false);
    EXPECT_EQ(r1, e1);

    // version 5: settlement, no curvatures, tensile strain right after the combined flag
    const Bytes v5 = WriteModule(kBinary, 7, 1, WithEnd([](CDataFile& f, int) {
        f.WriteInt(5);
        // Start, end, ratio, settlement, strain. Version 1 has no settlement between ratio and
        // strain, so reading this in the older order would take -0.05 as the strain.
        for (double d : {1.0, 2.0, 0.3, -0.05, 0.4})
            f.WriteDouble(d);
        f.WriteInt(1);
        f.WriteInt(1);
        f.WriteBool(true);
        f.WriteDouble(0.006);  // tensile
        f.WriteDouble(-0.002); // compressive
        f.WriteBool(true);
        f.WriteDouble(0.01);
        // A false flag does not drop the number after it: 0.02 is still stored and must still be
        // read.
        f.WriteBool(false);
        f.WriteDouble(0.02);
    }));
    CBuildingDamageResult r5;
    ReadModule(v5, kBinary, [&](const CDataFile& f, int) { r5.Read(f); });
    EXPECT_DOUBLE_EQ(r5.GetMaxSettlement(), -0.05);
    EXPECT_EQ(r5.GetMaxCurvature(), 0.0);
    EXPECT_DOUBLE_EQ(r5.GetMaxTensileStrain(), 0.006);
    EXPECT_DOUBLE_EQ(r5.GetMaxCompressiveStrain(), -0.002);
    EXPECT_TRUE(r5.GetMaxGradientOfHDispCurveSet());
    EXPECT_DOUBLE_EQ(r5.GetMaxGradientOfHDispCurve(), 0.01);
    EXPECT_DOUBLE_EQ(r5.GetMaxGradientOfVDispCurve(), 0.02);
}

TEST(BuildingDamageResult, ExportRowsSortByLOverH)
{
    std::vector<CExportBDResult> rows;
    for (double lh : {2.0, 0.5, 1.0})
        rows.emplace_back(SampleResult(), 1, "B", 2, "P", 3, lh, 0.0, 1, 0, 0, 0, 1, 1, 1);
    SortExportRowsByLOverH(rows);
    EXPECT_EQ(rows[0].GetLH(), 0.5);
    EXPECT_EQ(rows[1].GetLH(), 1.0);
    EXPECT_EQ(rows[2].GetLH(), 2.0);
    EXPECT_EQ(rows[0].GetPolylineName(), "P");
    EXPECT_EQ(rows[0].GetDamageCategory(), 3);
}

// ------------------------------------------------------------ damage properties

TEST(BuildingDamageProperties, BendingPropertiesFollowTheHeightUnlessOwnOnesAreGiven)
{
    CBuildingDamageProperties p;
    EXPECT_EQ(p.GetName(), "Building Damage Property #");
    EXPECT_EQ(p.GetDamageCategoryStrains(), 1);
    EXPECT_EQ(p.GetPoissonsRatio(), 0.2);
    EXPECT_EQ(p.GetEOverG(), 2.6);
    EXPECT_EQ(p.GetEndVDispSensitivity(), 0.0001);
    EXPECT_DOUBLE_EQ(p.GetI(Tarvex::GeoGlobal::Hogging, 10.0), 1000.0 / 3.0);
    EXPECT_DOUBLE_EQ(p.GetI(Tarvex::GeoGlobal::Sagging, 10.0), 1000.0 / 12.0);
    EXPECT_EQ(p.GetStrainFromNA(Tarvex::GeoGlobal::Sagging, 8.0), 4.0);
    EXPECT_EQ(p.GetNAFromTensionEdge(Tarvex::GeoGlobal::Hogging, 8.0), 8.0);

    // The stored values are those of a building 10 high.
    p.SetDefaultProperties(false);
    // With own properties in force the height argument has no effect: 99 still gives the results
    // for 10.
    EXPECT_DOUBLE_EQ(p.GetI(Tarvex::GeoGlobal::Hogging, 99.0), 1000.0 / 3.0);
    EXPECT_DOUBLE_EQ(p.GetI(Tarvex::GeoGlobal::Sagging, 99.0), 1000.0 / 12.0);
    EXPECT_EQ(p.GetStrainFromNA(Tarvex::GeoGlobal::Sagging, 99.0), 5.0);
    p.SetI(Tarvex::GeoGlobal::Sagging, 7.0);
    p.SetNAFromTensionEdge(Tarvex::GeoGlobal::Hogging, 2.0);
    EXPECT_EQ(p.GetI(Tarvex::GeoGlobal::Sagging, 99.0), 7.0);
    EXPECT_EQ(p.GetNAFromTensionEdge(Tarvex::GeoGlobal::Hogging, 99.0), 2.0);
}

TEST(BuildingDamageProperties, OffsetTextsAndDescriptions)
{
    CBuildingDamageProperties p;
    EXPECT_TRUE(p.AnyVerticalOffset());
    p.SetVerticalOffsets({0.0, 1.25, -2.0});
    p.AddVerticalOffset(3.0);
    // Offsets are numbered from 1 here: number 4 is the 3.0 just added, which becomes 3.5.
    p.SetVerticalOffset(4, 3.5);
    EXPECT_EQ(p.NumberOfVerticalOffsets(), 4);
    EXPECT_EQ(p.GetVerticalOffset(2), 1.25);

    Tarvex::Data::CUnit metres;
    std::string text;
    p.GetVerticalOffsets(text, metres);
    EXPECT_EQ(text, "0.000,1.250,-2.000,3.500");
    // Rounding to whole numbers takes 1.25 to 1 and 3.5 to 4.
    const Tarvex::Util::CNumFormat noDecimals(Tarvex::Util::Decimal, 0, 0.0, true);
    p.GetVerticalOffsets(text, metres, &noDecimals);
    EXPECT_EQ(text, "0,1,-2,4"); // no value ends in a bare "."

    Tarvex::Data::CUnit millimetres;
    // Selection 1 of the length dimension is millimetres. The offsets are kept in metres, so 1.25
    // comes out as 1250.
    millimetres.SetCurSel(Tarvex::dimLength, 1);
    std::vector<double> inUnit;
    p.GetVerticalOffsets(inUnit, millimetres);
    EXPECT_EQ(inUnit, (std::vector<double>{0.0, 1250.0, -2000.0, 3500.0}));
    // The old entry must vanish: the call replaces the list instead of adding to it.
    std::vector<std::string> descriptions{"stale"};
    p.GetVerticalOffsetsDescriptions(descriptions, millimetres, true);
    EXPECT_EQ(descriptions, (std::vector<std::string>{"1: 0.000mm", "2: 1250.000mm", "3: -2000.000mm", "4: 3500.000mm"}));
    p.GetVerticalOffsetsDescriptions(descriptions, metres, false);
    EXPECT_EQ(descriptions.front(), "0.000m");
}

TEST(BuildingDamageProperties, RoundTripKeepsEveryValueAndTheOffsetOrder)
{
    CBuildingDamageProperties p;
    p.SetDamageCategoryStrains(3);
    p.SetDefaultProperties(false);
    p.SetPoissonsRatio(0.3);
    p.SetEOverG(2.5);
    p.SetI(Tarvex::GeoGlobal::Hogging, 11.0);
    p.SetI(Tarvex::GeoGlobal::Sagging, 12.0);
    p.SetStrainFromNA(Tarvex::GeoGlobal::Sagging, 1.5);
    p.SetNAFromTensionEdge(Tarvex::GeoGlobal::Hogging, 2.5);
    p.SetEndVDispSensitivity(0.002);
    // Neither ascending nor descending, so a reader or writer that sorted the offsets would fail
    // the comparison.
    p.SetVerticalOffsets({3.0, -1.0, 2.0});
    for (int form : {kBinary, kJson})
    {
        CBuildingDamageProperties read;
        // A new object already holds an offset. Clearing it here means that the three offsets
        // compared below come from the file alone.
        read.SetVerticalOffsets({});
        RoundTripInto(p, read, form);
        EXPECT_EQ(read, p) << "form " << form;
    }
}

// ------------------------------------------------------------ critical-segment summaries

TEST(BuildingSummary, DefaultsAndCopies)
{
    GroundelBuildingSummary summary;
    for (int i = 0; i < GroundelBuildingSummary::NumParameters; ++i)
    {
        // A slot in which nothing was stored holds markers, not zeros: "-" for the curvature and
        // -1 for the start, the segment and the maximum curvature. That keeps it apart from a real
        // result of 0.
        const CCriticalSegmentInformation info = summary.GetCriticalSegInfo(i);
        EXPECT_EQ(info.GetCriticalSubBuilding(), "");
        EXPECT_EQ(info.GetCriticalCurvature(), "-");
        EXPECT_EQ(info.GetStart(), -1.0);
        EXPECT_EQ(info.GetCriticalSegment(), -1);
        EXPECT_EQ(info.GetMaxCurvature(), -1.0);
    }

    CCriticalSegmentInformation info;
    info.SetCriticalSubBuilding("East wing");
    info.SetMaxTensileStrain(0.002);
    // Stored by enum name and read back by the plain index 2, so this pins the numeric value of
    // MaxTensileStrain as well.
    summary.SetCriticalSegInfo(info, GroundelBuildingSummary::MaxTensileStrain);
    EXPECT_EQ(summary.GetCriticalSegInfo(2).GetCriticalSubBuilding(), "East wing");
    EXPECT_EQ(summary.GetCriticalSegInfo(1), CCriticalSegmentInformation());

    CCriticalSegmentInformation copy = summary.GetCriticalSegInfo(2);
    copy.SetMaxTensileStrain(1.0);
    EXPECT_EQ(summary.GetCriticalSegInfo(2).GetMaxTensileStrain(), 0.002);

    summary.SetBuildingName("Hall");
    summary.SetLog("no results");
    GroundelBuildingSummary other;
    other = summary;
    EXPECT_EQ(other, summary);
    EXPECT_EQ(other.GetLog(), "no results");
    EXPECT_EQ(GroundelBuildingSummary::PARAMETERS_STRING_IDS[GroundelBuildingSummary::MinRadiusOfCurvatureSagging],
              3703u);
}

} // namespace
