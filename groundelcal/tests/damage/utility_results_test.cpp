// Acceptance criteria, dimensions, calculation options and the joint and strain results: their
// defaults, factored values and stored forms, old binary versions included.

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"
#include "groundelcal/damage/utilities/UtilityDimension.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "../support/record_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace record_file;
using Tarvex::StorageName;

namespace
{
// The value returned for a level that a criteria type does not have. It is the most negative
// double, not min(), which is the smallest positive normal one.
constexpr double kLowestResult = std::numeric_limits<double>::lowest();

// The edited levels differ from their defaults and the seven factors differ from one another, so a
// field that is lost or swapped in storage shows up in the comparison.
CAcceptanceCriteria EditedCriteria()
{
    CAcceptanceCriteria c(true, "Cast iron");
    c.SetAllowableStrain_Tension(150);
    c.SetAllowableStrain_Compression_Used(false);
    c.SetRotation_Threshold(0.05);
    c.SetRotation_Limit_Used(false);
    c.SetPullout_Threshold(0.02);
    c.SetPullout_Limit(0.3);
    c.SetRAD_Threshold(30000);
    c.SetRAD_Limit_Used(false);
    c.SetAxialStrainRF_Tension(0.5);
    c.SetAxialStrainRF_Compression(0.75);
    c.SetPulloutRF_Axial(2);
    c.SetPulloutRF_Flexural(3);
    c.SetRotationFactor(4);
    c.SetBendingFactorTension(1.5);
    c.SetBendingFactorCompression(0.25);
    return c;
}

// Compares through the generic accessors, so it also checks that each type leads to the right
// field.
void ExpectSameCriteria(const CAcceptanceCriteria& a, const CAcceptanceCriteria& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    // Relies on the criteria types being consecutive numbers. Strain types have no threshold, so
    // both sides return the same marker value there. The radius levels are covered again through
    // curvature, their reciprocal.
    for (int t = CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION; t <= CAcceptanceCriteria::CURVATURE; ++t)
    {
        const auto type = static_cast<CAcceptanceCriteria::ECriteriaType>(t);
        EXPECT_EQ(a.GetLimitValue(type), b.GetLimitValue(type)) << t;
        EXPECT_EQ(a.GetThresholdValue(type), b.GetThresholdValue(type)) << t;
        EXPECT_EQ(a.IsLimitUsed(type), b.IsLimitUsed(type)) << t;
        EXPECT_EQ(a.IsThresholdUsed(type), b.IsThresholdUsed(type)) << t;
    }
    EXPECT_EQ(a.GetAxialStrainRF_Tension(), b.GetAxialStrainRF_Tension());
    EXPECT_EQ(a.GetAxialStrainRF_Compression(), b.GetAxialStrainRF_Compression());
    EXPECT_EQ(a.GetPulloutRF_Axial(), b.GetPulloutRF_Axial());
    EXPECT_EQ(a.GetPulloutRF_Flexural(), b.GetPulloutRF_Flexural());
    EXPECT_EQ(a.GetRotationFactor(), b.GetRotationFactor());
    EXPECT_EQ(a.GetBendingFactorTension(), b.GetBendingFactorTension());
    EXPECT_EQ(a.GetBendingFactorCompression(), b.GetBendingFactorCompression());
}

// A stored criteria record of an old version, values in the stored order.
void WriteOldCriteria(CDataFile& f, int version)
{
    f.WriteInt(version);
    f.WriteString("Old");
    const double levels[] = {11, 12, 13, 14, 15, 16};
    // Each level is a switch followed by its value. All switches are false, so a reader that skips
    // them leaves a default of true behind, and the rising numbers reveal a shift: 16, the last,
    // must arrive as the pullout limit.
    for (double level : levels)
    {
        f.WriteBool(false);
        f.WriteDouble(level);
    }
    // Two extra values that only the oldest layouts hold. The reader has to step over them, or the
    // -1 would be taken for the tension factor that follows.
    if (version < 3)
    {
        f.WriteDouble(-1);
        f.WriteDouble(-2);
    }
    // Factors for axial strain in tension and compression, then for axial pullout. The flexural
    // pullout factor joins them from version 4 on.
    f.WriteDouble(0.9);
    f.WriteDouble(0.8);
    f.WriteDouble(0.7);
    if (version > 3)
        f.WriteDouble(0.6);
    // Radius threshold and limit, each with its switch. The two switches differ so that a mix-up
    // between them would show.
    if (version > 1)
    {
        f.WriteBool(false);
        f.WriteDouble(21);
        f.WriteBool(true);
        f.WriteDouble(22);
    }
    // Rotation factor, then the bending factors for tension and compression.
    if (version > 4)
    {
        f.WriteDouble(2);
        f.WriteDouble(3);
        f.WriteDouble(4);
    }
    f.WriteEnd();
}

// Runs each of its tests once in binary and once in JSON, because both forms must give back the
// same record.
class UtilityForms : public ::testing::TestWithParam<int>
{
};
INSTANTIATE_TEST_SUITE_P(Both, UtilityForms, ::testing::Values(kBinary, kJson), FormName);
} // namespace

TEST(AcceptanceCriteria, DefaultsAndGenericLevels)
{
    const CAcceptanceCriteria c;
    EXPECT_EQ(c.GetName(), "Acceptance Criteria #");
    EXPECT_TRUE(c.GetEditable());
    EXPECT_EQ(c.GetReadVersion(), 6);
    EXPECT_EQ(c.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION), 98);
    EXPECT_EQ(c.GetLimitValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION), 1200);
    EXPECT_EQ(c.GetThresholdValue(CAcceptanceCriteria::ROTATION), 0.025);
    EXPECT_EQ(c.GetLimitValue(CAcceptanceCriteria::ROTATION), 0.15);
    EXPECT_EQ(c.GetThresholdValue(CAcceptanceCriteria::PULLOUT), 0.1);
    EXPECT_EQ(c.GetLimitValue(CAcceptanceCriteria::PULLOUT), 0.4);
    EXPECT_EQ(c.GetRAD_Threshold(), 25000);
    // Curvature is not a setting of its own but the reciprocal of the radius: 1 / 25000 = 0.00004.
    EXPECT_DOUBLE_EQ(c.GetCurvature_Limit(), 0.00004);
    EXPECT_EQ(c.GetLimitValue(CAcceptanceCriteria::CURVATURE), 1 / c.GetRAD_Limit());
    EXPECT_EQ(c.GetRotationFactor(), 1);
    EXPECT_EQ(c.GetBendingFactorCompression(), 1);

    // Strains have a limit only; a type outside the list has neither level.
    EXPECT_EQ(c.GetThresholdValue(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION), kLowestResult);
    EXPECT_FALSE(c.IsThresholdUsed(CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION));
    EXPECT_EQ(c.GetLimitValue(static_cast<CAcceptanceCriteria::ECriteriaType>(6)), kLowestResult);
    EXPECT_FALSE(c.IsLimitUsed(static_cast<CAcceptanceCriteria::ECriteriaType>(6)));

    CAcceptanceCriteria zero;
    zero.SetRAD_Threshold(0);
    // A radius of zero gives an infinite curvature by floating-point division, so callers must be
    // ready for infinity.
    EXPECT_TRUE(std::isinf(zero.GetCurvature_Threshold()));
}

TEST_P(UtilityForms, CriteriaRoundTripKeepsLevelsSwitchesAndFactors)
{
    const CAcceptanceCriteria written = EditedCriteria();
    const CAcceptanceCriteria read = RoundTrip(written, GetParam(), 6);
    // Compared exactly, without tolerance: neither form may round a value.
    ExpectSameCriteria(read, written);
    EXPECT_EQ(read.GetReadVersion(), 6);
    EXPECT_TRUE(read.GetEditable());
}

TEST(AcceptanceCriteria, OldBinaryVersionsKeepTheDefaultsOfWhatTheyLack)
{
    const CAcceptanceCriteria defaults;
    // Together these versions cover the layout changes: version 1 has the two extra values and no
    // radius levels, 3 has the radius levels, 4 adds the flexural pullout factor and 5 the last
    // three factors.
    for (int version : {1, 3, 4, 5})
    {
        SCOPED_TRACE(version);
        CAcceptanceCriteria read;
        // The same number goes into the module header and into the record, so the two never
        // disagree in this test.
        const Bytes bytes = WriteModule(
            kBinary, version, 1, [&](CDataFile& f, int) { WriteOldCriteria(f, version); },
            Tarvex::Data::Key::AcceptanceCriteria);
        // Reads into a new record, so whatever the old layout lacks must still hold its default
        // afterwards.
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
        EXPECT_EQ(read.GetReadVersion(), version);
        EXPECT_EQ(read.GetName(), "Old");
        EXPECT_EQ(read.GetPullout_Limit(), 16);
        EXPECT_FALSE(read.IsPullout_Limit_Used());
        EXPECT_EQ(read.GetAxialStrainRF_Tension(), 0.9);
        EXPECT_EQ(read.GetPulloutRF_Axial(), 0.7);
        // Version 3 ends its factors at 0.7, so the flexural factor stays 1. From version 4 on,
        // 0.6 is read.
        EXPECT_EQ(read.GetPulloutRF_Flexural(), version > 3 ? 0.6 : 1.0);
        EXPECT_EQ(read.GetRAD_Threshold(), version > 1 ? 21 : 25000);
        // The default switch is true and the stored one false, so true survives only in version 1,
        // which stores no radius levels.
        EXPECT_EQ(read.IsRAD_Threshold_Used(), version == 1);
        EXPECT_EQ(read.GetRAD_Limit(), version > 1 ? 22 : 25000);
        EXPECT_EQ(read.GetRotationFactor(), version > 4 ? 2 : defaults.GetRotationFactor());
        // The third value of the last group. The defaults come from an untouched record, so the
        // check follows them if they change.
        EXPECT_EQ(read.GetBendingFactorCompression(),
                  version > 4 ? 4 : defaults.GetBendingFactorCompression());
    }
}

TEST_P(UtilityForms, DimensionRoundTripAndOutsideDiameter)
{
    CUtilityDimension d(false, "DN50");
    EXPECT_DOUBLE_EQ(CUtilityDimension().GetDiameter(), 1.01);
    d.SetInternalDiameter(0.044);
    d.SetWallThickness(0.006);
    // The wall counts on both sides: 0.044 + 2 x 0.006 = 0.056.
    EXPECT_DOUBLE_EQ(d.GetDiameter(), 0.056);
    const CUtilityDimension read = RoundTrip(d, GetParam(), 2);
    EXPECT_EQ(read.GetName(), "DN50");
    EXPECT_EQ(read.GetInternalDiameter(), 0.044);
    EXPECT_EQ(read.GetWallThickness(), 0.006);
    // A dimension read from storage is editable, although the one written was constructed with
    // false.
    EXPECT_TRUE(read.GetEditable());
}

// The layout is chosen by the module version, since the leading number of the record is no version
// here.
TEST(UtilityDimension, VersionOneRecordsStartWithAnUnusedInt)
{
    CUtilityDimension read;
    const Bytes bytes = WriteModule(kBinary, 1, 1,
                                    WithEnd(
                                        [](CDataFile& f, int)
                                        {
                                            // Read and dropped. Taking it for part of the name
                                            // would shift everything after it.
                                            f.WriteInt(7);
                                            f.WriteString("Old");
                                            f.WriteDouble(0.3);
                                            f.WriteDouble(0.01);
                                        }),
                                    Tarvex::Data::Key::UtilityDimensions);
    ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetName(), "Old");
    EXPECT_EQ(read.GetInternalDiameter(), 0.3);
    EXPECT_EQ(read.GetWallThickness(), 0.01);
}

TEST(UtilityCalculationOptions, ModuleVersionDecidesWhatIsRead)
{
    const CUtilityCalculationOptions fresh;
    EXPECT_FALSE(fresh.GetNeglectBenificialContribution());
    EXPECT_EQ(fresh.GetReadVersion(), 0);
    EXPECT_FALSE(fresh.GetPolylineSegmentsContinuous().has_value());

    struct Case
    {
        int moduleVersion;
        bool leadingInt;
        bool continuity;
    };
    // Module version 1 puts an int before the flag, version 3 adds a second flag for continuity,
    // and version 4 has neither. Each record holds exactly what its version promises, so reading
    // too much or too little fails.
    for (const Case c : {Case{1, true, false}, Case{3, false, true}, Case{4, false, false}})
    {
        SCOPED_TRACE(c.moduleVersion);
        CUtilityCalculationOptions read;
        const Bytes bytes = WriteModule(kBinary, c.moduleVersion, 1,
                                        WithEnd(
                                            [&](CDataFile& f, int)
                                            {
                                                if (c.leadingInt)
                                                    f.WriteInt(2);
                                                f.WriteBool(true);
                                                if (c.continuity)
                                                    f.WriteBool(false);
                                            }),
                                        Tarvex::Data::Key::UtilityCalculationOptions);
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
        EXPECT_TRUE(read.GetNeglectBenificialContribution());
        // With the leading int, the reported version is the stored 2 and not the module's 1;
        // without it, the module version is used.
        EXPECT_EQ(read.GetReadVersion(), c.leadingInt ? 2 : c.moduleVersion);
        // The optional separates a continuity flag stored as false from one that was not stored,
        // which a plain bool could not do.
        EXPECT_EQ(read.GetPolylineSegmentsContinuous(),
                  c.continuity ? std::optional<bool>(false) : std::nullopt);
    }
}

TEST(PulloutAndRotation, TotalsFactorsAndResultTypes)
{
    const CPulloutAndRotation empty;
    // 2 is the curvature a joint has until one is set or read; records of version 1 below keep it.
    EXPECT_EQ(empty.GetVerticalCurvature(), 2);
    EXPECT_EQ(empty.GetReadVersion(), 5);
    EXPECT_TRUE(std::isnan(empty.GetLocationInfo().GetPosition(2).z));

    CAcceptanceCriteria c;
    c.SetPulloutRF_Axial(0.5);
    c.SetPulloutRF_Flexural(2);
    c.SetRotationFactor(2);
    // The arguments are axial pullout left and right, flexural pullout, rotation in radians and
    // curvature. The axial part is right minus left, 0.005 - 0.002 = 0.003, and the flexural part
    // counts twice, 2 x 0.001 = 0.002, giving 0.005. Factored, this becomes 0.003 x 0.5 + 0.002 x
    // 2 = 0.0055.
    const CPulloutAndRotation opening(CUtilityLocationInfo(), 0.002, 0.005, 0.001, 0.01, 0);
    EXPECT_DOUBLE_EQ(opening.GetPulloutTotal(), 0.005);
    EXPECT_DOUBLE_EQ(opening.GetPulloutTotal_Factored(c), 0.0055);
    // A closing joint contributes its flexural part only.
    const CPulloutAndRotation closing(CUtilityLocationInfo(), 0.002, 0.001, 0.001, 0.01, 0);
    // Right minus left is -0.001 here and is left out instead of reducing the total. What remains
    // is 0.002, or 0.004 with the flexural factor of 2.
    EXPECT_DOUBLE_EQ(closing.GetPulloutTotal(), 0.002);
    EXPECT_DOUBLE_EQ(closing.GetPulloutTotal_Factored(c), 0.004);

    // 0.01 radians times 180 / pi; the factored result below doubles it through the rotation
    // factor.
    EXPECT_EQ(opening.GetResult(CPulloutAndRotation::ROTATION_DEGREES, c), 0.5729577951308232);
    EXPECT_EQ(opening.GetResult(CPulloutAndRotation::ROTATION_DEGREES_FACTORED, c), 1.1459155902616465);
    EXPECT_EQ(opening.GetResult(CPulloutAndRotation::PULLOUT_AXIAL_LEFT_2, c), 0.002);
    EXPECT_DOUBLE_EQ(opening.GetResult(CPulloutAndRotation::PULLOUT_AXIAL_TOTAL, c), 0.003);
    EXPECT_EQ(opening.GetResult(CPulloutAndRotation::PULLOUT_FLEXURAL_TOTAL, c), 0.002);
    // An unknown result type gives zero, unlike the criteria, which answer an unknown type with
    // the lowest double.
    EXPECT_EQ(opening.GetResult(42, c), 0.0);
}

TEST_P(UtilityForms, DetailedJointReadsBackUnfactored)
{
    // Only position 1 is set. Position 0 stays NaN and has to survive storage as NaN, also in
    // JSON, which has no number for it.
    CUtilityLocationInfo where;
    where.SetLocation(12.5);
    where.SetPosition(1, {1, 2, 3});
    where.SetValue(5, -0.25);
    const CPulloutAndRotation joint(where, 0.002, 0.005, 0.001, 0.01, 1);
    CAcceptanceCriteria c;
    // Factors far from 1, so that reading a factored value by mistake would be obvious: 0.002
    // would come back as 0.014, and the rotation as 0.09.
    c.SetPulloutRF_Axial(7);
    c.SetRotationFactor(9);
    for (bool detailed : {false, true})
    {
        SCOPED_TRACE(detailed);
        // The writer takes the criteria and the detail switch, but the reader gets neither: it has
        // to find the unfactored fields in both layouts by itself.
        const CPulloutAndRotation read = RoundTrip(
            joint, GetParam(), 20,
            [&](const CPulloutAndRotation& j, CDataFile& f)
            {
                j.WriteSpecificUtility(f, c, detailed);
                f.WriteEnd();
            },
            [](CPulloutAndRotation& j, const CDataFile& f) { j.Read(f); });
        EXPECT_EQ(read.GetPullout_Axial_Left(), 0.002);
        EXPECT_EQ(read.GetPullout_Axial_Right(), 0.005);
        EXPECT_EQ(read.GetPullout_Flexural(), 0.001);
        EXPECT_EQ(read.GetRotation(), 0.01);
        EXPECT_EQ(read.GetVerticalCurvature(), 1);
        EXPECT_EQ(read.GetLocation(), 12.5);
        EXPECT_EQ(read.GetLocationInfo().GetPosition(1).y, 2);
        EXPECT_TRUE(std::isnan(read.GetLocationInfo().GetPosition(0).x));
        EXPECT_EQ(read.GetLocationInfo().GetValue(5), -0.25);
    }
}

TEST(PulloutAndRotation, OldBinaryVersions)
{
    struct Case
    {
        int version;
        bool curvature;
        bool pullouts;
    };
    // Fields by version: 1 has location, two dropped values, rotation and another dropped one; 2
    // adds the curvature at the end; 3 drops one value after the location, one after the rotation
    // and one after the curvature, then has the three pullouts; 4 has no dropped values left.
    for (const Case c :
         {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}, Case{4, true, true}})
    {
        SCOPED_TRACE(c.version);
        CPulloutAndRotation read;
        const Bytes bytes = WriteModule(kBinary, 1, 1,
                                        WithEnd(
                                            [&](CDataFile& f, int)
                                            {
                                                // The joint carries its own version, so the module
                                                // version stays 1 throughout.
                                                f.WriteInt(c.version);
                                                f.WriteDouble(4.5); // location
                                                if (c.version < 4)
                                                {
                                                    // Each -1 in this record fills a place the reader
                                                    // must pass over. Reading one too few or too many
                                                    // would put -1 or a neighbouring value into a
                                                    // checked field.
                                                    f.WriteDouble(-1);
                                                    if (c.version < 3)
                                                        f.WriteDouble(-1);
                                                }
                                                f.WriteDouble(0.02); // rotation
                                                if (c.version < 4)
                                                    f.WriteDouble(-1);
                                                if (c.curvature)
                                                    f.WriteInt(0);
                                                if (c.version == 3)
                                                    f.WriteDouble(-1);
                                                if (c.pullouts)
                                                {
                                                    // Left, right and flexural pullout. Only the last is
                                                    // checked, which also proves that the two before it
                                                    // were consumed.
                                                    f.WriteDouble(0.1);
                                                    f.WriteDouble(0.2);
                                                    f.WriteDouble(0.3);
                                                }
                                            }));
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
        EXPECT_EQ(read.GetReadVersion(), c.version);
        EXPECT_EQ(read.GetLocation(), 4.5);
        EXPECT_EQ(read.GetRotation(), 0.02);
        // The stored curvature is 0 so that it can be told apart from the default of 2.
        EXPECT_EQ(read.GetVerticalCurvature(), c.curvature ? 0 : 2);
        EXPECT_EQ(read.GetPullout_Flexural(), c.pullouts ? 0.3 : 0.0);
    }
}

TEST(UtilityStrain, FactoredAndTotalStrains)
{
    const CUtilityStrain empty;
    EXPECT_TRUE(empty.IsRadiusofCurvature());
    EXPECT_EQ(empty.GetReadVersion(), 2);
    EXPECT_TRUE(std::isinf(empty.GetCurvature()));

    CAcceptanceCriteria halfCompression;
    halfCompression.SetAxialStrainRF_Compression(0.5);
    halfCompression.SetAxialStrainRF_Tension(2);
    const CUtilityStrain compressed(0, -0.0001, 0, true, 0, true, 0);
    // The sign of the strain selects the factor. The negative strain takes the compression factor,
    // -0.0001 x 0.5 = -0.00005 or -50 micro; the positive one below takes the tension factor,
    // 0.0001 x 2 = 200 micro.
    EXPECT_DOUBLE_EQ(compressed.GetAxialStrain_Factored(halfCompression), -0.00005);
    EXPECT_DOUBLE_EQ(compressed.GetAxialStrainInMicro_Factored(halfCompression), -50);
    EXPECT_DOUBLE_EQ(
        CUtilityStrain(0, 0.0001, 0, true, 0, true, 0).GetAxialStrainInMicro_Factored(halfCompression), 200);

    // Totals with all factors 1: the neglect flag drops an axial part that would relieve the total.
    struct Case
    {
        double axialMicro;
        bool neglect;
        double tensile;
        double compressive;
    };
    const CAcceptanceCriteria unit;
    // The flexural part of 100 acts both ways: added for the tensile total and subtracted for the
    // compressive one. An axial -50 thus gives 50 and -150. With neglect, it no longer lowers the
    // tensile total, which becomes 100, but still counts in the compressive one, which it makes
    // worse.
    for (const Case c : {Case{-50, false, 50, -150}, Case{-50, true, 100, -150}, Case{50, false, 150, -50},
                         Case{50, true, 150, -100}})
    {
        SCOPED_TRACE(testing::Message() << c.axialMicro << " " << c.neglect);
        const CUtilityStrain s(0, c.axialMicro * 1e-6, 100e-6, true, 0, true, 0);
        // A tolerance is needed because the inputs are scaled down to plain strain and the totals
        // come back in micro.
        EXPECT_NEAR(s.GetResult(CUtilityStrain::TOTAL_TENSILE_FACTORED, unit, c.neglect), c.tensile, 1e-9);
        EXPECT_NEAR(s.GetResult(CUtilityStrain::TOTAL_COMPRESSIVE_FACTORED, unit, c.neglect), c.compressive,
                    1e-9);
    }

    CAcceptanceCriteria bending;
    bending.SetBendingFactorCompression(2);
    const CUtilityStrain bent(0, 0, 100e-6, true, 0, true, 0);
    // For this result type the flag acts as a choice of bending factor: true gives the value for
    // tension, factor 1, and false the one for compression, factor 2. The result is plain strain,
    // not micro as for the totals.
    EXPECT_DOUBLE_EQ(bent.GetResult(CUtilityStrain::FLEXURAL_FACTORED, bending, true), 100e-6);
    EXPECT_DOUBLE_EQ(bent.GetResult(CUtilityStrain::FLEXURAL_FACTORED, bending, false), 200e-6);
    // The unfactored total ignores the factors.
    EXPECT_DOUBLE_EQ(bent.GetResult(CUtilityStrain::TOTAL_COMPRESSIVE, bending, false), -100);
}

TEST_P(UtilityForms, StrainRoundTripPlainAndDetailed)
{
    const CUtilityStrain strain(7.25, -3e-4, 2e-4, false, 0.5, true, 1234.5);
    CAcceptanceCriteria c;
    // Would turn the flexural strain of 2e-4 into 4e-4 if the factored value were read back.
    c.SetBendingFactorCompression(2);
    for (bool detailed : {false, true})
    {
        SCOPED_TRACE(detailed);
        const CUtilityStrain read = RoundTrip(
            strain, GetParam(), 20,
            [&](const CUtilityStrain& s, CDataFile& f)
            {
                s.WriteSpecificUtility(f, c, true, detailed);
                f.WriteEnd();
            },
            [](CUtilityStrain& s, const CDataFile& f) { s.Read(f); });
        EXPECT_EQ(read.GetLocation(), 7.25);
        EXPECT_EQ(read.GetAxialStrain(), -3e-4);
        EXPECT_EQ(read.GetFlexuralStrain(), 2e-4);
        // The switch for the angle is off, yet the angle itself must be kept: storage may not drop
        // a value because its switch is false.
        EXPECT_FALSE(read.IsOrientationAngle());
        EXPECT_EQ(read.GetOrientationAngle(), 0.5);
        EXPECT_EQ(read.GetRadiusofCurvature(), 1234.5);
        EXPECT_EQ(read.GetReadVersion(), 2);
    }
}

TEST(UtilityStrain, VersionOneHasNoRadius)
{
    // Starts with a radius of 99 and its switch off, values no record of version 1 can supply, so
    // the checks below can tell whether the reader touched them.
    CUtilityStrain read(0, 0, 0, true, 0, false, 99);
    const Bytes bytes = WriteModule(kBinary, 1, 1,
                                    WithEnd(
                                        [](CDataFile& f, int)
                                        {
                                            // The version stands in the record itself, followed by
                                            // location, axial and flexural strain, then the angle
                                            // switch and the angle. The record ends there, so
                                            // trying to read a radius would run past its content.
                                            f.WriteInt(1);
                                            f.WriteDouble(2.0);
                                            f.WriteDouble(1e-4);
                                            f.WriteDouble(2e-4);
                                            f.WriteBool(true);
                                            f.WriteDouble(0.1);
                                        }));
    ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetReadVersion(), 1);
    EXPECT_EQ(read.GetFlexuralStrain(), 2e-4);
    EXPECT_FALSE(read.IsRadiusofCurvature());
    EXPECT_EQ(read.GetRadiusofCurvature(), 99);
}
