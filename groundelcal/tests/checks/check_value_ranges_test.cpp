// Numbers the formulas cannot evaluate are refused by the data checks, whatever path put them
// in the model: the record, the value and what is wrong are named, and the model is left as
// it was.
#include "check_fixtures.h"

#include "examples/ExampleModels.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace checks_test;

namespace
{

// Crosses a table of model fields with a table of numbers and expects the general data checks to
// name the field exactly when the number is unusable for it. Each table row carries its own setter
// and the opening words of its message, so a new field or value needs only a new row. A second
// test then fixes the full wording, the order of the texts and the code sent to the window.
struct SField
{
    const char* name;
    bool station; // on the station box (else the twin tunnels)
    std::function<void(GroundelData&, double)> set;
    // Compared with the start of a message, so it must match the record number that the setter
    // writes to.
    const char* owner; // how the texts name it
    bool size;         // a size: negative values are refused too
};

const SField kFields[] = {
    {"TunnelDiameter", false, [](GroundelData& m, double v) { m.GetTunnel(1).SetDiameter(v); }, "Tunnel 1's Diameter",
     true},
    {"TunnelX1", false, [](GroundelData& m, double v) { m.GetTunnel(2).SetXCentreLine1(v); },
     "Tunnel 2's End Point 1 X", false},
    {"TunnelGroundLoss", false, [](GroundelData& m, double v) { m.GetTunnel(1).SetPercentLoss(v); },
     "Tunnel 1's Ground Loss", false},
    {"ShaftDiameter", true, [](GroundelData& m, double v) { m.GetCircularExcavation(1).SetDiameter(v); },
     "Circular Excavation 1's Diameter", true},
    {"BuildingHeight", false, [](GroundelData& m, double v) { m.GetSpecificBuilding(1).SetHeight(v); },
     "Specific Building 1's Height", true},
    {"BuildingEnd", false, [](GroundelData& m, double v) { m.GetSpecificBuilding(1).SetLineEnd(v); },
     "Specific Building 1's End Distance Along Line", false},
    {"RailWidth", false, [](GroundelData& m, double v) { m.GetRailTrack(1).SetWidth(v); }, "Rail Track 1's Track Width",
     true},
    {"PointLocation", false,
     [](GroundelData& m, double v)
     {
         Tarvex::Data::CDisplacementPoint p;
         // The value goes into Y alone, which is why the expected text ends in "Location Y".
         p.SetPoint({0, v, 0});
         m.InsertDisplacementPoint(1, p);
     },
     "Displacement Point 1's Location Y", false},
};

// The two flags differ only for -2.5: a coordinate or ground loss may be negative, a size may not.
// Zero passes for both, and 1e15 passes because the limit itself is still allowed.
struct SValue
{
    const char* name;
    double value;
    bool refused;       // for every field
    bool refusedAsSize; // for a size
};

const SValue kValues[] = {
    {"Zero", 0.0, false, false},
    {"Negative", -2.5, false, true},
    {"Huge", 1e308, true, true},
    {"NegativeHuge", -1e308, true, true},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), true, true},
    {"Infinity", std::numeric_limits<double>::infinity(), true, true},
    {"LargestUsable", 1e15, false, false},
};

Messages GeneralTexts(const GroundelData& m)
{
    Messages texts;
    m.GeneralErrors(texts);
    return texts;
}

bool Names(const Messages& texts, const std::string& owner)
{
    // Searching backwards from position 0 can match only at the start, so an owner mentioned later
    // in a text does not count.
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(owner, 0) == 0; });
}

} // namespace

TEST(ValueRangeChecks, EachFieldAgainstEachValue)
{
    auto twin = Groundel::Examples::TwinTunnels();
    auto station = Groundel::Examples::StationBox();
    // The short prefix covers both tunnels. An error already in the sample would make a refusal
    // below pass for the wrong reason.
    ASSERT_FALSE(Names(GeneralTexts(twin.data), "Tunnel")) << "the sample models are clean";
    ASSERT_FALSE(Names(GeneralTexts(station.data), "Circular"));
    for (const SField& f : kFields)
    {
        for (const SValue& v : kValues)
        {
            // A fresh copy for each pair keeps an earlier bad value from holding ErrorsExist true,
            // and keeps inserted points from piling up.
            GroundelData m = f.station ? station.data : twin.data;
            f.set(m, v.value);
            const Messages texts = GeneralTexts(m);
            const bool refused = f.size ? v.refusedAsSize : v.refused;
            // Equality fails both on a missed refusal and on a refusal of a usable number.
            EXPECT_EQ(Names(texts, f.owner), refused) << f.name << " = " << v.name;
            if (refused)
            {
                EXPECT_TRUE(m.ErrorsExist()) << f.name << " = " << v.name << ": every caller of the checks sees it";
            }
        }
    }
}

TEST(ValueRangeChecks, TheTextsSayWhatIsWrongAndWhere)
{
    auto twin = Groundel::Examples::TwinTunnels();
    GroundelData& m = twin.data;
    m.GetTunnel(1).SetDiameter(1e308);
    m.GetTunnel(2).SetPercentLoss(std::numeric_limits<double>::quiet_NaN());
    m.GetRailTrack(1).SetWidth(-1.5);
    // Copied after the bad values are set, so the last comparison expects 1e308 to survive
    // unclamped.
    const GroundelData before = m;
    Messages texts;
    bool cancelled = false;
    RecordingWindow window;
    EXPECT_TRUE(m.GeneralErrors(texts, cancelled, nullptr, &window, kAnalysisMessage, nullptr));
    EXPECT_EQ(texts, (Messages{
                         "Tunnel 1's Diameter of 1E+308 is out of range: the analysis takes only finite numbers no "
                         "larger than 1E+15 in size.",
                         "Tunnel 2's Ground Loss of NaN is out of range: the analysis takes only finite numbers no "
                         "larger than 1E+15 in size.",
                         "Rail Track 1's Track Width must not be negative.",
                     }));
    // Three texts still give a single code.
    EXPECT_EQ(window.Codes(), std::vector<std::int64_t>{CHECK_GENERAL_ERRORS});
    // The diameter is compared because the NaN ground loss would not equal even itself.
    EXPECT_EQ(m.GetTunnel(1).GetDiameter(), before.GetTunnel(1).GetDiameter()) << "the checks change nothing";
}
