// The tunnel warnings (volume loss, names, sub-surface methods) and the depth range of the
// Mair et al. method.
#include "check_fixtures.h"
#include "groundelcal/checks/MessageUnits.h"
#include "tvutil/units/Unit.h"

using namespace checks_test;
using Tarvex::Data::CBasicList;
using Tarvex::Data::CDisplacementData;

namespace
{

// Takes the tunnel by value and returns the changed copy, so a call can be nested inside
// InsertTunnel.
GeoTunnel Method(GeoTunnel t, GeoTunnel::ESubSurfaceMethod method, GeoTunnel::ESoilType soil)
{
    t.SetSubSurfaceMethod(method);
    t.SetSoilType(soil);
    return t;
}

// A point, a line and a grid at level z, each sub-surface or not.
Tarvex::Data::CDisplacementPoint PointAt(double z, bool subSurface, bool calculate = true)
{
    // At x = 50 the point lies beyond the default tunnel, which ends at (10, 10), but over the
    // middle of a Bore.
    Tarvex::Data::CDisplacementPoint p = Point({50, 0, z});
    p.SetSurfaceType(subSurface ? CDisplacementData::SubSurface : CDisplacementData::Surface);
    p.SetCalculate(calculate);
    return p;
}

// Level from end to end, so the depth ratio is the same at whichever point of the line a check
// looks.
Tarvex::Data::CDisplacementLine LineAt(double z, bool subSurface)
{
    Tarvex::Data::CDisplacementLine l;
    l.SetStart({50, 0, z});
    l.SetEnd({60, 0, z});
    l.SetSurfaceType(subSurface ? CDisplacementData::SubSurface : CDisplacementData::Surface);
    return l;
}

Tarvex::Data::CDisplacementGrid GridAt(double z, bool subSurface)
{
    Tarvex::Data::CDisplacementGrid g;
    g.SetStart({50, 0, z});
    g.SetEnd({60, 0, z});
    g.SetSurfaceType(subSurface ? CDisplacementData::SubSurface : CDisplacementData::Surface);
    return g;
}

// Builds the expected list in the order of the check: lower number first, then the partner. Eight
// equal names make 7+6+5+4+3+2+1 = 28 pairs. The first five rows give 25, ending with tunnels 5
// and 8, and the pair 6 and 7 brings the closing line instead of its own.
Messages SameNamePairs(int tunnels)
{
    Messages texts;
    for (int j = 1; j <= tunnels; ++j)
    {
        for (int l = j + 1; l <= tunnels; ++l)
        {
            // Tested before a pair is added, so the closing line needs a 26th pair; exactly 25
            // pairs would end without it.
            if (texts.size() == 25)
            {
                texts.push_back(
                    "There may be other pairs of tunnels with identical names. Only 25 are listed here.");
                return texts;
            }
            texts.push_back("Tunnel " + std::to_string(j) + " and " + std::to_string(l) +
                            " have the same name.");
        }
    }
    return texts;
}

// The check joins these sentences into one text: the data type, then the method, the soil and the
// caution. Each piece keeps its trailing space, and so does the finished text.
const std::string kSubSurfaceWarning = "At least one set of displacement data is of type 'Sub-surface'. ";
const std::string kUsesMair = "At least one tunnel uses the 'Mair et al' sub-surface displacement method. ";
const std::string kGranularToo = "In addition, at least one tunnel lies in granular soil. ";
const std::string kMairForClay =
    "The 'Mair et al' method has been derived for calculating sub-surface settlements in cohesive soil. ";
const std::string kNewBowersGranular = "At least one tunnel uses the 'New and Bowers' sub-surface "
                                       "displacement method and lies in granular soil. ";
const std::string kCaution = "Results should be treated with caution. ";
// Used for the Mair et al. method in cohesive soil, where the caution is limited to horizontal
// results. Granular soil takes the wider kCaution.
const std::string kHorizontalCaution = "Horizontal displacement results should be treated with caution. ";

std::string MairExample(int tunnel, int data)
{
    return "The appropriateness of results should be checked where the 'Mair et al' sub-surface displacement "
           "method has been used and displacement data are below the crown of the tunnel or give z/zo ratios "
           "that "
           "are greater than 0.8.  An example is Tunnel " +
           std::to_string(tunnel) + " and Displacement Data " + std::to_string(data) +
           ".  There may be others.";
}

// A tunnel along the x axis from 0 to 100 with its axis 25 m under ground at 100.
GeoTunnel Bore(double diameter, GeoTunnel::ESubSurfaceMethod method = GeoTunnel::SSM_NEW_AND_BOWERS)
{
    // The crown stands at 75 plus half the diameter. A diameter of 50 brings it exactly to the
    // ground at 100, and 80 brings it to 115.
    GeoTunnel t = Method(Tunnel("Bore", {0, 0}, {100, 0}), method, GeoTunnel::COHESIVE);
    t.SetZCentreLine1(75);
    t.SetZCentreLine2(75);
    t.SetDiameter(diameter);
    return t;
}

// The diameter comes in as text because its formatting is part of what is tested: "80" without
// decimals, "1E+15" for a huge value.
std::string CrownAboveData(const std::string& diameter, int data, const std::string& unit = "m")
{
    return "Tunnel 1's crown, for a diameter of " + diameter + " " + unit + ", lies above Displacement Data " +
           std::to_string(data) +
           ", which is of type 'Surface' and lies over the tunnel. A tunnel must lie below the ground: results "
           "should be treated with caution and verified.";
}

// The default tunnel runs from (0, 0) to (10, 10) with its axis at 0 under ground at 100 and a
// diameter of 5: points between levels 20 and 100 lie within the Mair et al. range.
const SModelCase kCases[] = {
    {"NoFinding",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         // Names that differ in case count as different.
         m.InsertTunnel(2, Tunnel("a"));
     },
     {}},
    {"NegativeVolumeLossAndTwins",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("Twin"));
         GeoTunnel t = Tunnel("Twin");
         // The volume loss text comes before the one on equal names, although both concern tunnel
         // 2.
         t.SetPercentLoss(-0.5);
         m.InsertTunnel(2, t);
     },
     {"Tunnel 2's volume loss is negative. Volume loss to generate ground movement towards a tunnel should "
      "be "
      "modelled using a positive value. Results should be treated with caution and verified.",
      "Tunnel 1 and 2 have the same name."}},
    {"TwentyFivePairsAtMost",
     [](GroundelData& m)
     {
         for (int i = 1; i <= 8; ++i)
         {
             m.InsertTunnel(i, Tunnel("Same"));
         }
     },
     SameNamePairs(8)},
    {"MairInClayWithASubSurfaceLine",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Method(Tunnel("T"), GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::COHESIVE));
         // z/z0 is (100 - 90) / 100 = 0.1 and the line lies above the crown at 2.5, so the general
         // warning comes without an example.
         m.InsertDisplacementLine(1, LineAt(90, true));
     },
     {kSubSurfaceWarning + kUsesMair + kMairForClay + kHorizontalCaution}},
    {"MairInSandWithASubSurfacePoint",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Method(Tunnel("T"), GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::GRANULAR));
         m.InsertDisplacementPoint(1, PointAt(95, true));
     },
     {kSubSurfaceWarning + kUsesMair + kGranularToo + kMairForClay + kCaution}},
    {"NewAndBowersInSandWithASubSurfaceGrid",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Method(Tunnel("T"), GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::GRANULAR));
         // At level 10 the ratio is 0.9, past the 0.8 limit, but that limit belongs to the Mair et
         // al. method and this tunnel uses another.
         m.InsertDisplacementGrid(1, GridAt(10, true));
     },
     {kSubSurfaceWarning + kNewBowersGranular + kCaution}},
    {"SubSurfaceItemsNotCalculatedDoNotCount",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Method(Tunnel("T"), GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::GRANULAR));
         // The last argument switches the calculation off. The same point, if calculated, would
         // bring the sub-surface warning for granular soil.
         m.InsertDisplacementPoint(1, PointAt(95, true, false));
     },
     {}},
    {"MairExampleWithoutSubSurfaceData",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("Other method"));
         m.InsertTunnel(2, Method(Tunnel("T"), GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::COHESIVE));
         m.InsertDisplacementPoint(1, PointAt(90, false));
         m.InsertDisplacementLine(1, LineAt(10, false)); // z/z0 = 0.9
         m.InsertDisplacementLine(2, LineAt(0, false));
     },
     {MairExample(2, 2)}},
    {"CrownAboveTheSurfaceDataOverTheBore",
     [](GroundelData& m)
     {
         // The crown is at 115 and the radius is 40. Point 1 lies 60 to the side and point 2 lies
         // 50 past the end, so neither is over the tunnel. Point 3, 10 from the axis, is the one
         // named.
         m.InsertTunnel(1, Bore(80));
         m.InsertDisplacementPoint(1, Point({50, 60, 100})); // beside the bore
         m.InsertDisplacementPoint(2, Point({150, 0, 100})); // beyond its end
         m.InsertDisplacementPoint(3, Point({50, 10, 100}));
     },
     {CrownAboveData("80", 3)}},
    {"DiameterBeyondAnySite",
     [](GroundelData& m)
     {
         // A diameter this large must still give a finding and a short number in the text.
         m.InsertTunnel(1, Bore(1e15));
         m.InsertDisplacementGrid(1, GridAt(100, false));
     },
     {CrownAboveData("1E+15", 1)}},
    {"CrownBelowTheSurfaceDataOrLevels",
     [](GroundelData& m)
     {
         // The crown is at 75 + 25 = 100, level with the point. Touching is not above, so nothing
         // is reported.
         m.InsertTunnel(1, Bore(50));
         m.InsertDisplacementPoint(1, Point({50, 0, 100}));
         // The tunnel's own ground levels count only where its method reads them.
         GeoTunnel t = Bore(6);
         // Renamed because two tunnels called "Bore" would bring the same-name warning.
         t.SetName("Shallow ground level");
         // The crown at 78 is above this level of 70, but the New and Bowers method does not read
         // it, and the surface point at 100 is still higher.
         t.SetGroundLevel1(70);
         m.InsertTunnel(2, t);
     },
     {}},
    {"MairCrownAboveItsGroundLevel",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Bore(80, GeoTunnel::SSM_MAIR_ET_AL));
         // The ratio is 10 / 25 = 0.4, well within range, so the example comes from the other
         // condition: level 90 is below the crown at 115. Being sub-surface, the point does not
         // bring the text on surface data.
         m.InsertDisplacementPoint(1, PointAt(90, true));
     },
     {kSubSurfaceWarning + kUsesMair + kMairForClay + kHorizontalCaution, MairExample(1, 1),
      "Tunnel 1's crown at End Point 1, at level 115 m for a diameter of 80 m, lies above its Ground Level of 100 m. "
      "A tunnel must lie below the ground: results should be treated with caution and verified."}},
};

class TunnelWarningCheck : public ::testing::TestWithParam<SModelCase>
{
};

TEST_P(TunnelWarningCheck, FindsTheTextsInOrder)
{
    // The parameter type of ExpectFindings picks the full overload. Besides the texts it checks
    // that a stale list is emptied and that the code follows the tick just when something was
    // found.
    ExpectFindings(GetParam(), &GroundelData::TunnelWarnings, CHECK_TUNNEL_WARNINGS);
}

INSTANTIATE_TEST_SUITE_P(Checks, TunnelWarningCheck, ::testing::ValuesIn(kCases), CaseName);

// Tunnel 1 (Mair et al.) has its axis at -20 under ground at 0 and a diameter of 6; stage 1
// holds no tunnel, stage 2 holds it; a stage property gives it a diameter of 12 in stage 3.
TEST(MairRange, DepthRatioAndCrownAtEachStage)
{
    GroundelData model;
    GeoTunnel t = Method(Tunnel("T", {0, 0}, {100, 0}), GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::COHESIVE);
    t.SetGroundLevel1(0);
    t.SetGroundLevel2(0);
    t.SetZCentreLine1(-20);
    t.SetZCentreLine2(-20);
    // Radius 3 puts the crown at -17, and z0 is 20, so the ratio of 0.8 is reached at level -16.
    t.SetDiameter(6);
    model.InsertTunnel(1, t);
    model.InsertTunnel(2, Tunnel("New and Bowers"));
    CStage empty;
    empty.SetTunnels(CBasicList(""));
    model.InsertStage(1, empty);
    CStage bore;
    bore.SetTunnels(CBasicList("1"));
    model.InsertStage(2, bore);
    model.InsertStage(3, empty);
    CStageProperty wide;
    wide.SetStage(3);
    wide.SetElementType(CStageProperty::TUNNEL);
    wide.SetRefs(CBasicList("1"));
    // A diameter of 12 means a radius of 6 and a crown at -14, instead of -17 with the tunnel's
    // own diameter. The reference is to tunnel 1.
    wide.SetValues({12});
    model.InsertStageProperty(1, wide);

    struct SPoint
    {
        int stage;
        double z;
        bool outside;
    };
    // Levels on either side of -16 separate the two conditions: at -16.5 the ratio alone decides,
    // while at -15 the ratio is 0.75 and the answer depends on where the crown is in that stage.
    const SPoint cases[] = {
        {0, -17, true},   // z/z0 = 0.85
        {0, -15, false},  // 0.75, above the crown at -17
        {2, -16.5, true}, // 0.825
        {1, -16.5, true}, // the ratio holds without the tunnel in the stage
        {1, -15, false},  // no diameter outside its stages
        {3, -15, true},   // the property's diameter puts the crown at -14
        {0, -30, true},   // below the axis
    };
    for (const SPoint& p : cases)
    {
        // The point is 3 to the side of the axis, halfway along the tunnel. Stage and level are
        // printed on failure because all rows share this line.
        EXPECT_EQ(model.WarningMairZOverZ0(p.stage, 1, {50, 3, p.z}), p.outside) << p.stage << " " << p.z;
    }
    // Far below the axis of the default tunnel, and still false, since tunnel 2 does not use the
    // Mair et al. method.
    EXPECT_FALSE(model.WarningMairZOverZ0(0, 2, {5, 5, -90}));
    EXPECT_FALSE(model.WarningMairZOverZ0(0, 3, {5, 5, -90})); // no such tunnel
}

} // namespace

// The messages give their lengths in the unit the user reads them in (feet here), as every
// table shows them, when the caller names it; the words stay the same.
TEST(TunnelWarningCheck, GivesLengthsInTheUnitTheCallerNames)
{
    Tarvex::Data::CUnit feet;
    // Asserted, because without the foot selected the expectations below would compare the wrong
    // unit.
    ASSERT_TRUE(feet.SetCurSel(Tarvex::dimLength, feet.FindUnit(Tarvex::dimLength, "ft")));
    GroundelData data;
    // The crown is at 75 + 30.48 = 105.48 m, above the surface point at 100 m.
    data.InsertTunnel(1, Bore(60.96)); // 200 ft
    data.InsertDisplacementPoint(1, Point({50, 10, 100}));
    GroundelData mair;
    GeoTunnel deep = Bore(24.384, GeoTunnel::SSM_MAIR_ET_AL); // 80 ft
    // In metres the crown is at 91.44 + 12.192 = 103.632, above the ground level of 100, which
    // reads 328.084 in feet.
    deep.SetZCentreLine1(91.44);                              // 300 ft: the crown at 340 ft
    deep.SetZCentreLine2(91.44);
    mair.InsertTunnel(1, deep);
    mair.InsertDisplacementPoint(1, PointAt(90, true));
    {
        // The unit holds for as long as this object lives, so the inner block is what ends it. The
        // checks take no unit argument; they pick it up from the scope, while the model itself
        // stays in metres.
        const CMessageLengthScope scope({feet.Conversion(Tarvex::dimLength), feet.UnitString(Tarvex::dimLength)});
        std::vector<std::string> messages;
        EXPECT_TRUE(data.TunnelWarnings(messages));
        EXPECT_EQ(messages, std::vector<std::string>{CrownAboveData("200", 1, "ft")});
        messages.clear();
        EXPECT_TRUE(mair.TunnelWarnings(messages));
        ASSERT_FALSE(messages.empty());
        // The sub-surface and example texts come first for this model, so the crown text is looked
        // for at the end of the list.
        EXPECT_EQ(messages.back(), "Tunnel 1's crown at End Point 1, at level 340 ft for a diameter of 80 ft, lies above "
                                   "its Ground Level of 328.084 ft. A tunnel must lie below the ground: results should be "
                                   "treated with caution and verified.");
    }
    std::vector<std::string> messages;
    EXPECT_TRUE(data.TunnelWarnings(messages));
    EXPECT_EQ(messages, std::vector<std::string>{CrownAboveData("60.96", 1)}) << "metres again outside the scope";
}
