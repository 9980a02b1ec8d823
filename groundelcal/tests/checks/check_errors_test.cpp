// The error checks of the general options, tunnels, displacement items and stages: the texts
// each finds, in order, and the codes each sends.
#include "check_fixtures.h"

using namespace checks_test;
using Tarvex::Data::CBasicList;

namespace
{

// Feeds small models to the general, tunnel and stage error checks and compares the texts found,
// in order, along with the code sent. The builders below turn list strings such as "1-2", "3, 1"
// or "all" into stages and stage properties, and the three tables pair a model builder with its
// expected texts. Three parameterised tests hand the rows to ExpectFindings. The displacement
// checks are tested by direct calls instead, which pins how they treat the message list, heading,
// codes and null arguments.
CStage Stage(const std::string& name, const std::string& tunnels, const std::string& polygonal = "",
             const std::string& circular = "")
{
    CStage s;
    s.SetName(name);
    s.SetTunnels(CBasicList(tunnels));
    s.SetPolygonalExcavations(CBasicList(polygonal));
    s.SetCircularExcavations(CBasicList(circular));
    return s;
}

// Neither the stage number nor the references are validated here, so rows can build properties
// that point at nothing.
CStageProperty Property(int stage, CStageProperty::EElementType type, const std::string& refs,
                        std::vector<double> values)
{
    CStageProperty p;
    p.SetStage(stage);
    p.SetElementType(type);
    p.SetRefs(CBasicList(refs));
    p.SetValues(std::move(values));
    return p;
}

// Fills positions 1 to count, so it expects a model without stages. Each stage takes "all"
// tunnels, which stays valid even when the model has none and so adds no texts of its own.
void WithStages(GroundelData& m, int count)
{
    for (int i = 1; i <= count; ++i)
    {
        m.InsertStage(i, Stage("S" + std::to_string(i), "all"));
    }
}

// Replaces the model's corner options with defaults plus this one switch, so options set earlier
// are lost.
void Smoothing(GroundelData& m)
{
    CReEntrantCornerOptions options;
    options.SetReEntrantCornerSmoothing(true);
    m.SetReEntrantCornerOptions(options);
}

const char* kNoTunnelSource =
    "There should be at least a tunnel or an excavation or a set of imported displacements for the analysis "
    "to proceed.";
// Unlike the tunnel text above, this one names no excavations: a mine model needs a mine or an
// imported set.
const char* kNoMineSource =
    "There should be at least a mine or a set of imported displacements for the analysis to "
    "proceed.";

// An empty list of texts means that the check must find nothing. Rows that leave the problem type
// alone rely on a new model being a tunnel model.
const SModelCase kGeneralCases[] = {
    {"EmptyTunnelModel", [](GroundelData&) {}, {kNoTunnelSource}},
    {"TunnelModelWithOnlyAnImportedSet",
     [](GroundelData& m) { m.InsertImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet()); },
     {}},
    {"TunnelModelWithOnlyAShaft",
     [](GroundelData& m) {
         m.InsertCircularExcavation(1, Shaft("C", {0, 0}, 4));
     },
     {}},
    {"MineModelWithTunnelsButNoMine",
     [](GroundelData& m)
     {
         m.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
         // A tunnel would satisfy a tunnel model but does not count as a source once the problem
         // type is MINE.
         m.InsertTunnel(1, Tunnel("T"));
     },
     {kNoMineSource}},
    {"MineModelWithAMine",
     [](GroundelData& m)
     {
         m.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
         m.InsertMine(1, GeoMine());
     },
     {}},
};

const SModelCase kTunnelCases[] = {
    {"TunnelEndsCloserThanAMillimetreInPlan",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("Fine"));
         // The ends are 0.0009 apart in plan, under a millimetre. Moving the second end to a level
         // of -30 gives the tunnel length, but just the plan distance decides.
         GeoTunnel t = Tunnel("Shaft", {5, 5}, {5.0009, 5});
         t.SetZCentreLine2(-30);
         m.InsertTunnel(2, t);
         // Ends 0.001 apart in plan are accepted, which places the boundary between this tunnel
         // and the one before.
         m.InsertTunnel(3, Tunnel("Just long enough", {5, 5}, {5.001, 5}));
     },
     {"Tunnel 2 is vertical.  Vertical tunnels cannot be analysed."}},
};

const SModelCase kStageCases[] = {
    {"StageListsObjectsThatDoNotExist",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         m.InsertTunnel(2, Tunnel("B"));
         m.InsertPolygonalExcavation(1, Square("P", {0, 0}, 4));
         m.InsertStage(1, Stage("Dig", "1-2", "all", ""));
         // Tunnel 3 is missing while 1 exists, so one entry of the list is told. Texts run by
         // kind: tunnels, polygonal, then circular excavations.
         m.InsertStage(2, Stage("Bore", "3, 1", "2", "1"));
     },
     {"Stage: Bore refers to Tunnel  3 which does not exist.",
      "Stage: Bore refers to Polygonal Excavation 2 which does not exist.",
      "Stage: Bore refers to Circular Excavation 1 which does not exist."}},
    {"StagePropertyStageNumbers",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         WithStages(m, 2);
         // With two stages, numbers 1 and 2 are valid, so 0 fails at the lower end and 3 at the
         // upper.
         m.InsertStageProperty(1, Property(0, CStageProperty::TUNNEL, "1", {6}));
         m.InsertStageProperty(2, Property(2, CStageProperty::TUNNEL, "1", {6}));
         m.InsertStageProperty(3, Property(3, CStageProperty::TUNNEL, "1", {6}));
     },
     {"Stage Property 1 refers to Stage 0 which is non-existent.",
      "Stage Property 3 refers to Stage 3 which is non-existent."}},
    {"SmoothingAdmitsStageNumbersUpToTwiceTheStages",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         WithStages(m, 2);
         Smoothing(m);
         // Smoothing doubles the permitted range: two stages admit numbers up to 2 x 2 = 4, so 3
         // and 4 pass and 5 is reported.
         m.InsertStageProperty(1, Property(3, CStageProperty::TUNNEL, "1", {6}));
         m.InsertStageProperty(2, Property(4, CStageProperty::TUNNEL, "1", {6}));
         m.InsertStageProperty(3, Property(5, CStageProperty::TUNNEL, "1", {6}));
     },
     {"Stage Property 3 refers to Stage 5 which is non-existent."}},
    {"StagePropertyWithoutValuesAndStage",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         WithStages(m, 1);
         // Two faults in one record: a bad stage does not stop the check from looking at the
         // values, and the stage text comes first.
         m.InsertStageProperty(1, Property(7, CStageProperty::TUNNEL, "1", {}));
     },
     {"Stage Property 1 refers to Stage 7 which is non-existent.", "Stage Properties 1 has no value(s)."}},
    {"StagePropertyElementsBeyondTheCount",
     [](GroundelData& m)
     {
         m.InsertCircularExcavation(1, Shaft("C1", {0, 0}, 4));
         m.InsertCircularExcavation(2, Shaft("C2", {20, 0}, 4));
         WithStages(m, 1);
         m.InsertStageProperty(1, Property(1, CStageProperty::CIRCULAR_EXCAVATION, "4, 1", {80}));
         m.InsertStageProperty(2, Property(1, CStageProperty::TUNNEL, "all", {6}));
         m.InsertStageProperty(3, Property(1, CStageProperty::POLYGONAL_EXCAVATION, "", {80}));
         // Both 2 and 3 are beyond a count of zero, yet one text is expected, naming 3. "all" in
         // property 2 raises nothing with the same count.
         m.InsertStageProperty(4, Property(1, CStageProperty::TUNNEL, "2-3", {6}));
     },
     {"Stage Property 1 refers to Circular Excavation 4, but only 2 Circular Excavations have been "
      "specified.",
      "Stage Property 4 refers to Tunnel 3, but only 0 Tunnels have been specified."}},
    {"SoundStages",
     [](GroundelData& m)
     {
         m.InsertTunnel(1, Tunnel("A"));
         WithStages(m, 2);
         m.InsertStageProperty(1, Property(2, CStageProperty::TUNNEL, "1", {6}));
     },
     {}},
};

// The fixtures are empty; a separate class per check lets each suite have its own table.
class GeneralErrorCheck : public ::testing::TestWithParam<SModelCase>
{
};
class TunnelErrorCheck : public ::testing::TestWithParam<SModelCase>
{
};
class StageErrorCheck : public ::testing::TestWithParam<SModelCase>
{
};

TEST_P(GeneralErrorCheck, FindsTheTextsInOrder)
{
    ExpectFindings(GetParam(), &GroundelData::GeneralErrors, CHECK_GENERAL_ERRORS);
}

TEST_P(TunnelErrorCheck, FindsTheTextsInOrder)
{
    ExpectFindings(GetParam(), &GroundelData::TunnelErrors, CHECK_TUNNEL_ERRORS);
}

TEST_P(StageErrorCheck, FindsTheTextsInOrder)
{
    ExpectFindings(GetParam(), &GroundelData::StageErrors, CHECK_STAGE_ERRORS);
}

INSTANTIATE_TEST_SUITE_P(Checks, GeneralErrorCheck, ::testing::ValuesIn(kGeneralCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Checks, TunnelErrorCheck, ::testing::ValuesIn(kTunnelCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Checks, StageErrorCheck, ::testing::ValuesIn(kStageCases), CaseName);

// The displacement error checks are the base model's, under the protocol's heading and codes.
TEST(DisplacementErrorChecks, FullFormEmptiesTheListWritesTheHeadingAndSendsTheCode)
{
    GroundelData model;
    Tarvex::Data::CDisplacementLine line;
    // A line without intervals is the single fault in this model.
    line.SetIntervalsAlongLine(0);
    model.InsertDisplacementLine(1, line);

    // The old entry must be gone afterwards, which proves that the check empties the list rather
    // than appending to it.
    Messages messages = {"stale"};
    bool cancelled = false;
    RecordingWindow window;
    RecordingSink sink;
    CheckCancelFlag abort{true}; // never read by these checks
    EXPECT_TRUE(model.DisplacementLineErrors(messages, cancelled, &sink, &window, kAnalysisMessage, &abort));
    EXPECT_EQ(messages, Messages{"Displacement Line 1 must have at least one interval."});
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Checking data for errors..."});
    // The tick is sent before the check's own code. The extra parentheses keep the macro from
    // splitting the braced list at its comma.
    EXPECT_EQ(window.codes, (std::vector<std::int64_t>{CHECK_TICK, CHECK_DISPLACEMENT_LINE_ERRORS}));

    Messages again = {"stale"};
    // Nothing is wrong with the points, so the result is false, but the list is still emptied.
    // Null is passed for the sink and the flag.
    EXPECT_FALSE(
        model.DisplacementPointErrors(again, cancelled, nullptr, &window, kAnalysisMessage, nullptr));
    EXPECT_TRUE(again.empty());

    Messages shortForm = {"stale"};
    // The form without sink, window or flag must also clear the list and find the same texts.
    EXPECT_TRUE(model.DisplacementLineErrors(shortForm));
    EXPECT_EQ(shortForm, messages);
}

} // namespace
