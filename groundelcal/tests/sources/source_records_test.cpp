/*
 * Checks how tunnel, mine, problem-type and corner-smoothing records are written and read back, in
 * the binary form and in the JSON form. A test fills an object or writes raw values through a
 * CDataFile, reads the result into another object and compares the getters with what was stored.
 * The round-trip tests share one parameterised fixture and so run once per form. The others pin
 * what a reader must do with older binary layouts, missing JSON groups, and texts or numbers it
 * does not know: keep the default of the object or take a fixed fall-back. A few tests leave files
 * aside and check the plan geometry and the text conversions.
 */
#include "groundelcal/sources/GroundelGeneral.h"
#include "groundelcal/sources/Mine.h"
#include "groundelcal/sources/ReEntrantCornerOptions.h"
#include "groundelcal/sources/Tunnel.h"
#include "../support/record_file.h"
#include "tvdata/fileio/JsonNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace record_file;
using Tarvex::StorageName;

namespace
{

// The values differ from the defaults that the first tunnel test lists, so a field that is lost on
// the way shows up as a default. One third has no finite decimal or binary form: a text form with
// too few digits would give back another double. When a field is added to the tunnel, give it a
// non-default value here, or the round trip cannot notice its loss.
GeoTunnel SampleTunnel()
{
    GeoTunnel t;
    t.SetName("Northbound running tunnel");
    t.SetXCentreLine1(1.25);
    t.SetXCentreLine2(-300.5);
    t.SetYCentreLine1(2.5);
    t.SetYCentreLine2(410.125);
    t.SetZCentreLine1(-20.1);
    t.SetZCentreLine2(-25.3);
    t.SetSoilInterfaceLevel1(12.0);
    t.SetSoilInterfaceLevel2(11.0);
    t.SetGroundLevel1(31.5);
    t.SetGroundLevel2(30.25);
    t.SetDiameter(6.2);
    t.SetPercentLoss(1.0 / 3.0);
    t.Setk(0, 0.45);
    t.Setk(1, 0.55);
    t.Setm(0.65);
    t.SetSoilType(GeoTunnel::GRANULAR);
    t.SetNumLayers(2);
    t.SetkDerivation(0, GeoTunnel::K_SELBY);
    t.SetkDerivation(1, GeoTunnel::K_BOSCARDIN);
    t.SetSubSurfaceMethod(GeoTunnel::SSM_HARRIS_AND_ALVARADO);
    t.SetShow(false);
    t.SetLabel(true);
    return t;
}

// The int parameter is the file form, passed on to RoundTrip through GetParam().
class SourceRecordForms : public ::testing::TestWithParam<int>
{
};

// A TEST_P of this fixture runs twice, for kBinary and for kJson; FormName supplies the suffix
// that tells the two apart in the test report.
INSTANTIATE_TEST_SUITE_P(SourceRecords, SourceRecordForms, ::testing::Values(kBinary, kJson), FormName);

} // namespace

// ---- tunnel

TEST(TunnelRecord, NewTunnelHoldsTheDefaultsAndEmptyKeepsTheDisplayFlags)
{
    // These defaults are also what the reader tests below expect for values that a file does not
    // hold, so changing one here changes what old files mean.
    GeoTunnel t;
    EXPECT_EQ(t.GetName(), "Tunnel #");
    EXPECT_EQ(t.GetXCentreLine2(), 10.0);
    EXPECT_EQ(t.GetYCentreLine2(), 10.0);
    EXPECT_EQ(t.GetSoilInterfaceLevel1(), 50.0);
    EXPECT_EQ(t.GetGroundLevel2(), 100.0);
    EXPECT_EQ(t.GetDiameter(), 5.0);
    EXPECT_EQ(t.GetPercentLoss(), 1.0);
    EXPECT_EQ(t.Getk(0), 0.4);
    EXPECT_EQ(t.Getk(1), 0.4);
    EXPECT_EQ(t.Getm(), 0.5);
    EXPECT_EQ(t.GetSoilType(), GeoTunnel::COHESIVE);
    EXPECT_EQ(t.GetNumLayers(), 1);
    EXPECT_EQ(t.GetkDerivation(0), GeoTunnel::K_OREILLY_AND_NEW);
    EXPECT_EQ(t.GetkDerivation(1), GeoTunnel::K_USER_SPECIFIED);
    EXPECT_EQ(t.GetSubSurfaceMethod(), GeoTunnel::SSM_NEW_AND_BOWERS);
    EXPECT_TRUE(t.GetShow());
    EXPECT_FALSE(t.GetLabel());

    // Empty() resets the data but not the two display flags. The sample has show off and label on,
    // both the reverse of a new tunnel, so a flag that was reset as well would break the
    // comparison.
    GeoTunnel edited = SampleTunnel();
    edited.Empty();
    GeoTunnel expected;
    expected.SetShow(false);
    expected.SetLabel(true);
    EXPECT_EQ(edited, expected);
}

TEST_P(SourceRecordForms, TunnelRoundTripsEveryValue)
{
    // The record is written at the current version; older layouts have their own test, since they
    // cannot hold all of these values.
    const GeoTunnel t = SampleTunnel();
    EXPECT_EQ(RoundTrip(t, GetParam(), GeoTunnel::GetVersion()), t);
}

TEST(TunnelRecord, JsonFormUsesTheDisplayTextsAndUnknownTextsFallBack)
{
    GeoTunnel t;
    // The two NOT_USED values can be written but not read back: their text is "Not used", which
    // the reader treats like an unknown text.
    t.SetSoilType(GeoTunnel::SOIL_NOT_USED);
    t.SetkDerivation(0, GeoTunnel::K_NOT_USED);
    const OneRecordFile file(kJson, 10, [&t](CDataFile& w) { t.Write(w); });
    // An ordered parse keeps the members as they stand in the file, so begin() is the first one
    // written. Its value is the array of records, and at(0) takes the single record in it.
    const auto json = nlohmann::ordered_json::parse(file.Text());
    const auto& record = json.begin().value().at(0);
    EXPECT_EQ(record.at(Tarvex::JsonName(1603)), "Not used");
    EXPECT_EQ(record.at(Tarvex::JsonName(1676)), "Not used");
    EXPECT_EQ(record.at(Tarvex::JsonName(1667)), "New and Bowers");

    GeoTunnel read;
    file.ReadInto(read);
    // Both results differ from a new tunnel, which has COHESIVE and K_OREILLY_AND_NEW, so the
    // reader assigned the fall-back and did not just skip the text.
    EXPECT_EQ(read.GetSoilType(), GeoTunnel::GRANULAR);
    EXPECT_EQ(read.GetkDerivation(0), GeoTunnel::K_USER_SPECIFIED);

    // A record with unknown texts and without its groups: fall-backs and defaults.
    const OneRecordFile sparse(kJson, 10,
                               [](CDataFile& w)
                               {
                                   // The record is built by hand with three texts and one number.
                                   // Centre line, levels, name and the rest are left out on
                                   // purpose.
                                   w.WriteObjectStart(1719);
                                   w.WriteString(StorageName(0, 1603), "Sandy");
                                   w.WriteString(StorageName(0, 1666), "Attewell");
                                   // Differs from the known text "New and Bowers" in case alone.
                                   // The match is exact, so it ends at SSM_HARRIS_AND_ALVARADO and
                                   // not at the default SSM_NEW_AND_BOWERS.
                                   w.WriteString(StorageName(0, 1667), "new and bowers");
                                   w.WriteDouble(StorageName(2, 235), 7.5);
                                   w.WriteObjectEnd();
                               });
    GeoTunnel partial;
    sparse.ReadInto(partial);
    // Starting from a new tunnel makes the comparison cover the absent values too: they must still
    // be the defaults.
    GeoTunnel expected;
    expected.SetSoilType(GeoTunnel::GRANULAR);
    expected.SetkDerivation(1, GeoTunnel::K_USER_SPECIFIED);
    expected.SetSubSurfaceMethod(GeoTunnel::SSM_HARRIS_AND_ALVARADO);
    expected.SetDiameter(7.5);
    EXPECT_EQ(partial, expected);
}

TEST(TunnelRecord, JsonLevelsMayBeWrappedValuesAndOnlyTwoAreRead)
{
    const OneRecordFile file(kJson, 10,
                             [](CDataFile& w)
                             {
                                 // The array has three elements, a wrapped one and two plain ones.
                                 // The reader unwraps 20.0, takes 21.0 as it is and leaves 99.0
                                 // alone, as a tunnel has just two ground levels.
                                 w.WriteObjectStart(1719);
                                 w.WriteArrayStart(909);
                                 w.WriteDouble(StorageName(2, 1),
                                               20.0); // an element written with a dimension
                                 w.WriteDouble(21.0);
                                 w.WriteDouble(99.0);
                                 w.WriteArrayEnd();
                                 w.WriteObjectEnd();
                             });
    GeoTunnel t;
    file.ReadInto(t);
    EXPECT_EQ(t.GetGroundLevel1(), 20.0);
    EXPECT_EQ(t.GetGroundLevel2(), 21.0);
}

namespace
{

// The binary values of a tunnel record of an old version, in the stored order.
void WriteOldTunnel(CDataFile& w, int v)
{
    // Versions below 10 store reals as 4-byte floats, version 10 as doubles. A reader that picks
    // the wrong width would misread everything after the first value.
    const auto real = [&w, v](double x)
    {
        if (v < 10)
            w.WriteFloat(static_cast<float>(x));
        else
            w.WriteDouble(x);
    };
    // Twelve reals open the record in every version. The test picks out the fourth as Y of end 2,
    // the sixth as Z of end 2 and the eleventh as the diameter. All twelve are exact as floats, so
    // those can be compared without tolerance.
    for (double x : {1.0, 2.0, 3.0, 4.0, -5.0, -6.0, 7.0, 8.0, 9.0, 10.0, 4.5, 2.0})
        real(x);
    w.WriteInt(GeoTunnel::GRANULAR);
    // The file has the sub-surface k before the surface k, the reverse of the indices in memory:
    // 0.3 must arrive in Getk(1) and 0.6 in Getk(0).
    real(0.3); // k sub-surface
    real(0.6); // k surface
    // Version 1 has no derivation at all; from version 2 on the one for the surface k is stored.
    if (v >= 2)
        w.WriteInt(GeoTunnel::K_BOSCARDIN);
    // From version 7 on the sub-surface derivation and the method are stored as ints. Versions 3,
    // 5 and 6 hold a single char in their place, and a 0 there is read as SSM_MAIR_ET_AL. Version
    // 4 holds neither, so the test is not a plain "from version 3 on".
    if (v >= 7)
    {
        w.WriteInt(GeoTunnel::K_OREILLY_AND_NEW);
        w.WriteInt(GeoTunnel::SSM_HARRIS_AND_ALVARADO);
    }
    else if (v == 3 || v == 5 || v == 6)
        w.WriteChar(0);
    if (v == 3)
        return;
    // The number of layers and the name come in with version 5; versions 3 and 4 end before them.
    if (v >= 5)
    {
        w.WriteInt(2);
        w.WriteString("Old tunnel");
    }
    // The value of m, stored from version 8 on.
    if (v >= 8)
        real(0.8);
    // Show, then label, one char each. The values 0 and 1 are the reverse of the defaults, so
    // version 9 must end up with show off and label on.
    if (v >= 9)
    {
        w.WriteChar(0);
        w.WriteChar(1);
    }
}

} // namespace

TEST(TunnelRecord, OldBinaryVersionsReadWhatTheyHoldAndKeepDefaultsForTheRest)
{
    // Holds what differs between versions. Values that come out the same in each case are checked
    // directly in the loop.
    struct Case
    {
        int version;
        GeoTunnel::ESubSurfaceMethod method;
        int layers;
        const char* name;
        GeoTunnel::EkDerivation subSurfaceK;
        double m;
        bool show;
    };
    // Version 6 as an example: the char 0 gives SSM_MAIR_ET_AL, layers and name are read as 2 and
    // "Old tunnel", while the sub-surface derivation, m and the show flag are not stored and stay
    // at K_USER_SPECIFIED, 0.5 and true.
    const Case cases[] = {
        {1, GeoTunnel::SSM_NEW_AND_BOWERS, 1, "Tunnel #", GeoTunnel::K_USER_SPECIFIED, 0.5, true},
        {3, GeoTunnel::SSM_MAIR_ET_AL, 1, "Tunnel #", GeoTunnel::K_USER_SPECIFIED, 0.5, true},
        {4, GeoTunnel::SSM_NEW_AND_BOWERS, 1, "Tunnel #", GeoTunnel::K_USER_SPECIFIED, 0.5, true},
        {6, GeoTunnel::SSM_MAIR_ET_AL, 2, "Old tunnel", GeoTunnel::K_USER_SPECIFIED, 0.5, true},
        {8, GeoTunnel::SSM_HARRIS_AND_ALVARADO, 2, "Old tunnel", GeoTunnel::K_OREILLY_AND_NEW, 0.8, true},
        {9, GeoTunnel::SSM_HARRIS_AND_ALVARADO, 2, "Old tunnel", GeoTunnel::K_OREILLY_AND_NEW, 0.8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // The same version number goes to the file and to WriteOldTunnel; if they differed, the
        // reader would expect another layout than the one written.
        const OneRecordFile file(kBinary, c.version, [&c](CDataFile& w) { WriteOldTunnel(w, c.version); });
        GeoTunnel t;
        file.ReadInto(t);
        EXPECT_EQ(t.GetYCentreLine2(), 4.0);
        EXPECT_EQ(t.GetZCentreLine2(), -6.0);
        EXPECT_EQ(t.GetDiameter(), 4.5);
        // 0.3 and 0.6 are not exact in binary and were stored as floats, so they are compared at
        // float precision.
        EXPECT_FLOAT_EQ(t.Getk(1), 0.3f);
        EXPECT_FLOAT_EQ(t.Getk(0), 0.6f);
        EXPECT_EQ(t.GetSoilType(), GeoTunnel::GRANULAR);
        // Version 1 does not store this derivation, so the default of a new tunnel stays.
        EXPECT_EQ(t.GetkDerivation(0),
                  c.version >= 2 ? GeoTunnel::K_BOSCARDIN : GeoTunnel::K_OREILLY_AND_NEW);
        EXPECT_EQ(t.GetkDerivation(1), c.subSurfaceK);
        EXPECT_EQ(t.GetSubSurfaceMethod(), c.method);
        EXPECT_EQ(t.GetNumLayers(), c.layers);
        EXPECT_EQ(t.GetName(), c.name);
        // 0.8 went through a float for versions 8 and 9; below version 8 the value is the default
        // 0.5.
        EXPECT_FLOAT_EQ(t.Getm(), static_cast<float>(c.m));
        EXPECT_EQ(t.GetShow(), c.show);
        EXPECT_EQ(t.GetLabel(), c.version >= 9);
    }
}

TEST(TunnelRecord, BinaryEnumerationOutsideItsTableTakesTheFallBack)
{
    // Writes the full version 10 layout by hand, with four enumeration numbers out of range. The
    // order must match the reader exactly, because the binary form has no names to find a value
    // by.
    const OneRecordFile file(kBinary, 10,
                             [](CDataFile& w)
                             {
                                 for (int i = 0; i < 12; ++i)
                                     w.WriteDouble(1.0);
                                 w.WriteInt(7); // soil type
                                 w.WriteDouble(0.4);
                                 w.WriteDouble(0.4);
                                 // A negative number, so that the lower bound of the table is
                                 // tested as well as the upper one.
                                 w.WriteInt(-3);  // surface k derivation
                                 w.WriteInt(40);  // sub-surface k derivation
                                 w.WriteInt(100); // sub-surface method
                                 w.WriteInt(1);
                                 w.WriteString("t");
                                 w.WriteDouble(0.5);
                                 w.WriteChar(1);
                                 w.WriteChar(0);
                             });
    GeoTunnel t;
    file.ReadInto(t);
    // The fall-back is not the default: a new tunnel is COHESIVE, but an invalid number gives
    // GRANULAR. The same holds for the surface derivation and the method below.
    EXPECT_EQ(t.GetSoilType(), GeoTunnel::GRANULAR);
    EXPECT_EQ(t.GetkDerivation(0), GeoTunnel::K_USER_SPECIFIED);
    EXPECT_EQ(t.GetkDerivation(1), GeoTunnel::K_USER_SPECIFIED);
    EXPECT_EQ(t.GetSubSurfaceMethod(), GeoTunnel::SSM_HARRIS_AND_ALVARADO);
}

TEST(TunnelRecord, TextConversionsAreExactAndFallBack)
{
    // Upper and lower case matter: "Cohesive" is known, while "cohesive" counts as unknown and
    // gives GRANULAR.
    EXPECT_EQ(GeoTunnel::GetSoilTypeFromCStr("Cohesive"), GeoTunnel::COHESIVE);
    EXPECT_EQ(GeoTunnel::GetSoilTypeFromCStr("cohesive"), GeoTunnel::GRANULAR);
    EXPECT_EQ(GeoTunnel::GetSoilTypeFromCStr("Not used"), GeoTunnel::GRANULAR);
    // The last two rows are the fall-back: the display text of K_NOT_USED does not map back to it,
    // and a lower-case "selby" is not recognised.
    const std::pair<const char*, GeoTunnel::EkDerivation> k[] = {
        {"Selby", GeoTunnel::K_SELBY},
        {"Boscardin", GeoTunnel::K_BOSCARDIN},
        {"Mair et al.", GeoTunnel::K_MAIR_ET_AL},
        {"O'Reilly and New", GeoTunnel::K_OREILLY_AND_NEW},
        {"Not used", GeoTunnel::K_USER_SPECIFIED},
        {"selby", GeoTunnel::K_USER_SPECIFIED},
    };
    for (const auto& [text, value] : k)
        EXPECT_EQ(GeoTunnel::GetKDerivationFromCStr(text), value) << text;
    EXPECT_EQ(GeoTunnel::GetSubSurfaceMethodFromCStr("Mair et al."), GeoTunnel::SSM_MAIR_ET_AL);
    EXPECT_EQ(GeoTunnel::GetSubSurfaceMethodFromCStr("New and Bowers"), GeoTunnel::SSM_NEW_AND_BOWERS);
    // An empty text is handled like an unknown one and does not give the default of a new tunnel.
    EXPECT_EQ(GeoTunnel::GetSubSurfaceMethodFromCStr(""), GeoTunnel::SSM_HARRIS_AND_ALVARADO);
}

TEST(TunnelRecord, PlanExtentsWidenTheCentreLineByHalfTheDiameter)
{
    GeoTunnel t;
    t.SetXCentreLine1(0.0);
    t.SetYCentreLine1(0.0);
    t.SetXCentreLine2(10.0);
    t.SetYCentreLine2(0.0);
    t.SetZCentreLine1(-12.0);
    t.SetZCentreLine2(-10.0);
    t.SetDiameter(5.0);
    // The line runs along X, so half the diameter, 2.5, is added across it: Y goes from -2.5 to
    // 2.5, while X stays within the ends, 0 to 10.
    EXPECT_DOUBLE_EQ(t.GetXMin(), 0.0);
    EXPECT_DOUBLE_EQ(t.GetXMax(), 10.0);
    EXPECT_DOUBLE_EQ(t.GetYMin(), -2.5);
    EXPECT_DOUBLE_EQ(t.GetYMax(), 2.5);
    // The Z limits are those of the centre line itself. With the radius they would be -14.5 and
    // -7.5.
    EXPECT_DOUBLE_EQ(t.GetZMin(), -12.0);
    EXPECT_DOUBLE_EQ(t.GetZMax(), -10.0);
    EXPECT_DOUBLE_EQ(t.GetPlanLength(), 10.0);
    // The true length includes the slope: 10 in plan and 2 in height give the root of 100 + 4.
    EXPECT_DOUBLE_EQ(t.GetLength(), std::sqrt(104.0));

    // Ends that coincide in plan give no widening.
    t.SetXCentreLine2(0.0);
    // With no direction in plan there is no "across" to widen in, so the extents shrink to the one
    // point. The ends still differ in Z, which must not matter here.
    EXPECT_EQ(t.GetXMin(), 0.0);
    EXPECT_EQ(t.GetXMax(), 0.0);
    EXPECT_EQ(t.GetYMin(), 0.0);
    EXPECT_EQ(t.GetYMax(), 0.0);
}

// ---- mine

TEST(MineRecord, CornersOfAPanelAtEveryLevel)
{
    // The panel runs along X from 0 to 100 and is 20 wide. Its other end values stay at the
    // defaults of a new mine.
    GeoMine m;
    EXPECT_EQ(m.GetName(), "Mine #");
    m.SetXCentreLine2(100.0);
    m.SetPanelWidth(20.0);
    m.SetClosure(2.0);
    m.SetLowerStratumThickness(30.0);
    m.SetUpperStratumThickness(50.0);

    // The seam mid-plane lies below both strata and half the closure: 50 + 30 + 2 / 2 = 81. The
    // corners go around the panel, from the +Y side at the start to the -Y side at the start.
    const Vec3<double> level0[] = {{0, 10, -81}, {100, 10, -81}, {100, -10, -81}, {0, -10, -81}};
    for (int c = 1; c <= 4; ++c)
    {
        // Corner numbers start at 1, hence the c - 1 for the table.
        const Vec3<double> p = m.GetCornerCoords(GeoMine::SEAM_MID_PLANE, c);
        EXPECT_NEAR(p.x, level0[c - 1].x, 1e-12) << c;
        EXPECT_NEAR(p.y, level0[c - 1].y, 1e-12) << c;
        EXPECT_NEAR(p.z, level0[c - 1].z, 1e-12) << c;
    }
    EXPECT_EQ(m.GetCornerCoords(GeoMine::SEAM_MID_PLANE, 9).y, -10.0) << "other numbers give corner 4";
    // Z is measured from the ground surface at 0: the lower stratum ends 50 below it and the seam
    // roof 50 + 30 = 80 below it.
    EXPECT_DOUBLE_EQ(m.GetZMax(GeoMine::SEAM_ROOF), -80.0);
    EXPECT_DOUBLE_EQ(m.GetZMax(GeoMine::LOWER_STRATUM_TOP), -50.0);
    EXPECT_DOUBLE_EQ(m.GetZMin(GeoMine::GROUND_SURFACE), 0.0);

    // No draw: one plan outline at every level.
    for (auto level : {GeoMine::SEAM_ROOF, GeoMine::LOWER_STRATUM_TOP, GeoMine::GROUND_SURFACE})
    {
        EXPECT_NEAR(m.GetXMin(level), 0.0, 1e-12);
        EXPECT_NEAR(m.GetXMax(level), 100.0, 1e-12);
        EXPECT_NEAR(m.GetYMax(level), 10.0, 1e-12);
    }

    // 45 degrees: each stratum widens every side by its thickness.
    m.SetLowerAngleOfDraw(45.0);
    m.SetUpperAngleOfDraw(45.0);
    // The tangent of 45 degrees is 1. At the top of the lower stratum X starts at 0 - 30 = -30 and
    // Y ends at 10 + 30 = 40. At the surface both strata count, 80 in all: X ends at 100 + 80 =
    // 180 and Y starts at -10 - 80 = -90.
    EXPECT_NEAR(m.GetXMin(GeoMine::LOWER_STRATUM_TOP), -30.0, 1e-9);
    EXPECT_NEAR(m.GetYMax(GeoMine::LOWER_STRATUM_TOP), 40.0, 1e-9);
    EXPECT_NEAR(m.GetXMax(GeoMine::GROUND_SURFACE), 180.0, 1e-9);
    EXPECT_NEAR(m.GetYMin(GeoMine::GROUND_SURFACE), -90.0, 1e-9);
}

TEST(MineRecord, PanelWithCoincidentEndsHasOnePlanPoint)
{
    // Width and angle of draw are set so that either would move the corners if it were applied.
    // Without a direction in plan neither is, and all four corners fall on (5, 7) exactly, also at
    // the surface.
    GeoMine m;
    m.SetXCentreLine1(5.0);
    m.SetXCentreLine2(5.0);
    m.SetYCentreLine1(7.0);
    m.SetYCentreLine2(7.0);
    m.SetPanelWidth(20.0);
    m.SetLowerStratumThickness(10.0);
    m.SetLowerAngleOfDraw(30.0);
    for (auto level : {GeoMine::SEAM_MID_PLANE, GeoMine::GROUND_SURFACE})
        for (int c = 1; c <= 4; ++c)
        {
            const Vec3<double> p = m.GetCornerCoords(level, c);
            EXPECT_EQ(p.x, 5.0);
            EXPECT_EQ(p.y, 7.0);
        }
}

TEST_P(SourceRecordForms, MineRoundTripsEveryValue)
{
    // Show and label are set against their defaults, like the dimensions, so that a value not
    // stored would come back different.
    GeoMine m;
    m.SetName("Panel 12");
    m.SetClosure(1.75);
    m.SetPanelWidth(150.5);
    m.SetLowerStratumThickness(60.1);
    m.SetUpperStratumThickness(80.2);
    m.SetLowerAngleOfDraw(25.0);
    m.SetUpperAngleOfDraw(35.5);
    m.SetXCentreLine1(-1.0);
    m.SetXCentreLine2(2.0);
    m.SetYCentreLine1(-3.0);
    m.SetYCentreLine2(4.0);
    m.SetShow(false);
    m.SetLabel(true);
    EXPECT_EQ(RoundTrip(m, GetParam(), GeoMine::GetVersion()), m);
}

namespace
{

// The JSON record of `record`, edited by `edit`, read into a new record: what a hand-edited or
// foreign file gives.
template <class R> R ReadEditedJson(const R& record, int moduleVersion,
                                    const std::function<void(Tarvex::FileIO::JsonValue&)>& edit, Key key)
{
    // Writes one record as a complete JSON module under the given key, so the edit starts from
    // what the writer really produces.
    const Bytes written = WriteModule(
        kJson, moduleVersion, 1, WithEnd([&](CDataFile& file, int) { record.Write(file); }), key);
    Tarvex::FileIO::JsonValue top = Tarvex::FileIO::JsonValue::parse(written.begin(), written.end());
    // The first member of the top object is the array of records. It is copied out, edited and
    // wrapped into a module again by JsonModule.
    Tarvex::FileIO::JsonValue records = top.begin().value();
    edit(records.at(0));
    R into;
    ReadOneRecord(JsonModule(records), kJson, into);
    return into;
}

} // namespace

TEST(SourceRecordJson, AbsentGroupsLeaveTheDefaultsOfANewRecord)
{
    using Tarvex::JsonName;
    // Each checked value must come either from the written sample or from a new tunnel, so the two
    // objects serve as the expected results.
    const GeoTunnel tunnel = SampleTunnel();
    const GeoTunnel fresh;
    // The flags say which groups are still in the file after the edit; erased is just the label
    // for a failure message.
    struct TunnelCase
    {
        const char* erased;
        std::function<void(Tarvex::FileIO::JsonValue&)> edit;
        bool end1Read, end2Read, interfaceRead, groundRead;
    };
    // Ends 1 and 2 are nested in the centre line group, so erasing that group loses both, while
    // erasing one end must leave the other readable.
    const TunnelCase tunnelCases[] = {
        {"centre line", [](auto& r) { r.erase(JsonName(124)); }, false, false, true, true},
        {"end 1", [](auto& r) { r[JsonName(124)].erase(JsonName(1627)); }, false, true, true, true},
        {"end 2", [](auto& r) { r[JsonName(124)].erase(JsonName(313)); }, true, false, true, true},
        {"soil-interface levels", [](auto& r) { r.erase(JsonName(1600)); }, true, true, false, true},
        {"ground levels", [](auto& r) { r.erase(JsonName(909)); }, true, true, true, false},
    };
    for (const TunnelCase& c : tunnelCases)
    {
        SCOPED_TRACE(c.erased);
        const GeoTunnel t = ReadEditedJson(tunnel, GeoTunnel::GetVersion(), c.edit, Key::Tunnels);
        // Picks the object that end 1 is compared with: the sample if its group was read, a new
        // tunnel if it was erased.
        const GeoTunnel& end1 = c.end1Read ? tunnel : fresh;
        const GeoTunnel& end2 = c.end2Read ? tunnel : fresh;
        EXPECT_EQ(t.GetXCentreLine1(), end1.GetXCentreLine1());
        EXPECT_EQ(t.GetYCentreLine1(), end1.GetYCentreLine1());
        EXPECT_EQ(t.GetZCentreLine1(), end1.GetZCentreLine1());
        EXPECT_EQ(t.GetXCentreLine2(), end2.GetXCentreLine2());
        EXPECT_EQ(t.GetYCentreLine2(), end2.GetYCentreLine2());
        EXPECT_EQ(t.GetZCentreLine2(), end2.GetZCentreLine2());
        const GeoTunnel& interface = c.interfaceRead ? tunnel : fresh;
        EXPECT_EQ(t.GetSoilInterfaceLevel1(), interface.GetSoilInterfaceLevel1());
        EXPECT_EQ(t.GetSoilInterfaceLevel2(), interface.GetSoilInterfaceLevel2());
        const GeoTunnel& ground = c.groundRead ? tunnel : fresh;
        EXPECT_EQ(t.GetGroundLevel1(), ground.GetGroundLevel1());
        EXPECT_EQ(t.GetGroundLevel2(), ground.GetGroundLevel2());
        // What follows the missing group is read all the same.
        EXPECT_EQ(t.GetDiameter(), tunnel.GetDiameter());
        EXPECT_EQ(t.GetName(), tunnel.GetName());
        EXPECT_EQ(t.GetLabel(), tunnel.GetLabel());
    }

    GeoMine mine;
    mine.SetName("Panel 12");
    mine.SetClosure(1.75);
    mine.SetLowerAngleOfDraw(25.0);
    mine.SetUpperAngleOfDraw(35.5);
    mine.SetXCentreLine1(-1.0);
    mine.SetXCentreLine2(2.0);
    mine.SetYCentreLine1(-3.0);
    mine.SetYCentreLine2(4.0);
    mine.SetLabel(true);
    struct MineCase
    {
        const char* erased;
        std::function<void(Tarvex::FileIO::JsonValue&)> edit;
        bool anglesRead, startRead, endRead;
    };
    // The ends of a mine are stored under other names than those of a tunnel, 1625 and 312 here
    // against 1627 and 313 above.
    const MineCase mineCases[] = {
        {"angles of draw", [](auto& r) { r.erase(JsonName(272)); }, false, true, true},
        {"centre line", [](auto& r) { r.erase(JsonName(124)); }, true, false, false},
        {"start", [](auto& r) { r[JsonName(124)].erase(JsonName(1625)); }, true, false, true},
        {"end", [](auto& r) { r[JsonName(124)].erase(JsonName(312)); }, true, true, false},
    };
    for (const MineCase& c : mineCases)
    {
        SCOPED_TRACE(c.erased);
        const GeoMine m = ReadEditedJson(mine, GeoMine::GetVersion(), c.edit, Key::Mines);
        // The defaults of the angles and of the end coordinates are all 0, and the sample values
        // are not, so a missing group is visible.
        EXPECT_EQ(m.GetLowerAngleOfDraw(), c.anglesRead ? 25.0 : 0.0);
        EXPECT_EQ(m.GetUpperAngleOfDraw(), c.anglesRead ? 35.5 : 0.0);
        EXPECT_EQ(m.GetXCentreLine1(), c.startRead ? -1.0 : 0.0);
        EXPECT_EQ(m.GetYCentreLine1(), c.startRead ? -3.0 : 0.0);
        EXPECT_EQ(m.GetXCentreLine2(), c.endRead ? 2.0 : 0.0);
        EXPECT_EQ(m.GetYCentreLine2(), c.endRead ? 4.0 : 0.0);
        EXPECT_EQ(m.GetClosure(), 1.75);
        EXPECT_EQ(m.GetName(), "Panel 12");
        EXPECT_TRUE(m.GetLabel());
    }
}

TEST(MineRecord, OldBinaryVersionsKeepTheDefaultsOfWhatTheyLack)
{
    for (int v : {1, 2, 3})
    {
        SCOPED_TRACE(v);
        const OneRecordFile file(kBinary, v,
                                 [v](CDataFile& w)
                                 {
                                     // The ten reals are simply 1 to 10, which makes the order
                                     // readable from the result: closure is the first and Y of end
                                     // 2 the last. Small whole numbers are exact as floats.
                                     for (int i = 1; i <= 10; ++i)
                                         w.WriteFloat(static_cast<float>(i));
                                     if (v >= 2)
                                         w.WriteString("Panel");
                                     if (v >= 3)
                                     {
                                         w.WriteChar(0);
                                         w.WriteChar(1);
                                     }
                                 });
        GeoMine m;
        file.ReadInto(m);
        EXPECT_EQ(m.GetClosure(), 1.0);
        EXPECT_EQ(m.GetYCentreLine2(), 10.0);
        EXPECT_EQ(m.GetName(), v >= 2 ? "Panel" : "Mine #");
        // Versions 1 and 2 have no flags and keep show on and label off; version 3 stores the
        // reverse of both.
        EXPECT_EQ(m.GetShow(), v < 3);
        EXPECT_EQ(m.GetLabel(), v >= 3);
    }
}

// ---- problem-wide options

TEST(ProblemOptions, TextsOfTheProblemType)
{
    EXPECT_EQ(GeoGroundelGeneral::GetProblemTypeStr(1), "TUNNEL");
    EXPECT_EQ(GeoGroundelGeneral::GetProblemTypeStr(2), "MINE");
    // A number outside the enumeration gives a text that does not map back to it: further down
    // "Unknown Type" is read as TUNNEL.
    EXPECT_EQ(GeoGroundelGeneral::GetProblemTypeStr(0), "Unknown Type");
    EXPECT_EQ(GeoGroundelGeneral::MapCStrToProblemTypeEnum("MINE"), GeoGroundelGeneral::MINE);
    EXPECT_EQ(GeoGroundelGeneral::MapCStrToProblemTypeEnum("mine"), GeoGroundelGeneral::TUNNEL);
    EXPECT_EQ(GeoGroundelGeneral::MapCStrToProblemTypeEnum("Unknown Type"), GeoGroundelGeneral::TUNNEL);
}

TEST_P(SourceRecordForms, MineProblemRoundTrips)
{
    GeoGroundelGeneral g;
    // TUNNEL is the default, so the round trip uses MINE; a type that was not stored would come
    // back as TUNNEL.
    EXPECT_EQ(g.GetProblemType(), GeoGroundelGeneral::TUNNEL);
    g.SetProblemType(GeoGroundelGeneral::MINE);
    EXPECT_EQ(RoundTrip(g, GetParam(), GeoGroundelGeneral::GetVersion()).GetProblemType(),
              GeoGroundelGeneral::MINE);
}

TEST(ProblemOptions, JsonTextInAnyOtherCaseReadsAsTunnel)
{
    const OneRecordFile file(kJson, 1,
                             [](CDataFile& w)
                             {
                                 w.WriteObjectStart(885);
                                 w.WriteString(StorageName(0, 1423), "mine");
                                 w.WriteObjectEnd();
                             });
    GeoGroundelGeneral g;
    // Set to MINE first, so that TUNNEL can only come from the reader assigning its fall-back and
    // not from the initial value.
    g.SetProblemType(GeoGroundelGeneral::MINE);
    file.ReadInto(g);
    EXPECT_EQ(g.GetProblemType(), GeoGroundelGeneral::TUNNEL);
}

TEST(ProblemOptions, OldBinaryVersionsHoldTheKDerivationAndTheNewAndBowersFlag)
{
    struct Case
    {
        int version;
        bool k;
        const char* flag; // null: not stored
    };
    // What is stored does not simply grow with the version: 1, 2 and 4 hold the k derivation, 2
    // and 4 also the flag, 3 and 5 just the type. A reader must ask for the exact versions, not
    // for "from version n on".
    const Case cases[] = {
        {1, true, nullptr}, {2, true, "Y"}, {3, false, nullptr}, {4, true, "YES"}, {5, false, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        const OneRecordFile file(kBinary, c.version,
                                 [&c](CDataFile& w)
                                 {
                                     w.WriteInt(GeoGroundelGeneral::MINE);
                                     if (c.k)
                                         w.WriteInt(GeoTunnel::K_MAIR_ET_AL);
                                     if (c.flag)
                                         w.WriteString(c.flag);
                                 });
        GeoGroundelGeneral g;
        file.ReadInto(g);
        EXPECT_EQ(g.GetProblemType(), GeoGroundelGeneral::MINE);
        EXPECT_EQ(g.GetkDerivation(), c.k ? GeoTunnel::K_MAIR_ET_AL : GeoTunnel::K_OREILLY_AND_NEW);
        // "Y" and "YES" both count as set. A version without the flag leaves it at 0.
        EXPECT_EQ(g.GetNewAndBowers(), c.flag ? 1 : 0);
    }
}

// ---- re-entrant corner options

TEST_P(SourceRecordForms, ReEntrantCornerSmoothingRoundTrips)
{
    CReEntrantCornerOptions o;
    EXPECT_FALSE(o.GetReEntrantCornerSmoothing());
    o.SetReEntrantCornerSmoothing(true);
    EXPECT_TRUE(RoundTrip(o, GetParam(), 1).GetReEntrantCornerSmoothing());
}

TEST(ReEntrantCornerOptions, ShortStoredTextsReadAsOnAndOff)
{
    for (const auto& [text, on] : {std::pair{"Y", true}, std::pair{"N", false}, std::pair{"YES", true}})
    {
        // The init capture makes a copy of the pointer under the same name, since capturing a
        // structured binding directly is not allowed before C++20.
        const OneRecordFile file(kBinary, 1, [text = text](CDataFile& w) { w.WriteString(text); });
        CReEntrantCornerOptions o;
        // Starts from the opposite state, so the text must switch the option both on and off; an
        // ignored text would fail in each case.
        o.SetReEntrantCornerSmoothing(!on);
        file.ReadInto(o);
        EXPECT_EQ(o.GetReEntrantCornerSmoothing(), on) << text;
    }
}
