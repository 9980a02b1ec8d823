// What every check shares: heading lines, cancellation, the short forms, and the checks
// that only walk the model or hand over to the base model.
#include "check_fixtures.h"

using namespace checks_test;

namespace
{

// One row pairs the two overloads of a check that share a name. The member pointer types do the
// choosing: FullCheck takes the bool& that reports cancellation, ShortCheck does not, so the same
// address expression can fill both fields.
struct SForms
{
    const char* name;
    FullCheck full;
    ShortCheck shortForm;
    const char* heading; // the word of the heading line, or null for none
};

// Both parameterised tests and the cancellation loop run over this table, so a check gets the
// shared rules tested by gaining a row. The first field becomes part of the test name and must be
// unique and made of letters, digits or underscores. A null heading does double duty: no progress
// line is expected, and the cancellation test skips the row.
const SForms kForms[] = {
    {"GeneralErrors", &GroundelData::GeneralErrors, &GroundelData::GeneralErrors, "errors"},
    {"TunnelErrors", &GroundelData::TunnelErrors, &GroundelData::TunnelErrors, "errors"},
    {"ExcavationErrors", &GroundelData::ExcavationErrors, &GroundelData::ExcavationErrors, "errors"},
    {"BuildingErrors", &GroundelData::BuildingErrors, &GroundelData::BuildingErrors, "errors"},
    {"GenericBuildingErrors", &GroundelData::GenericBuildingErrors, &GroundelData::GenericBuildingErrors,
     "errors"},
    {"UtilityErrors", &GroundelData::UtilityErrors, &GroundelData::UtilityErrors, "errors"},
    {"GenericUtilityErrors", &GroundelData::GenericUtilityErrors, &GroundelData::GenericUtilityErrors,
     "errors"},
    {"RailTrackErrors", &GroundelData::RailTrackErrors, &GroundelData::RailTrackErrors, "errors"},
    {"StageErrors", &GroundelData::StageErrors, &GroundelData::StageErrors, "errors"},
    {"TunnelWarnings", &GroundelData::TunnelWarnings, &GroundelData::TunnelWarnings, "warnings"},
    {"ExcavationWarnings", &GroundelData::ExcavationWarnings, &GroundelData::ExcavationWarnings, "warnings"},
    {"BuildingWarnings", &GroundelData::BuildingWarnings, &GroundelData::BuildingWarnings, "warnings"},
    {"GenericBuildingWarnings", &GroundelData::GenericBuildingWarnings,
     &GroundelData::GenericBuildingWarnings, "warnings"},
    {"UtilityWarnings", &GroundelData::UtilityWarnings, &GroundelData::UtilityWarnings, "warnings"},
    {"RailTrackWarnings", &GroundelData::RailTrackWarnings, &GroundelData::RailTrackWarnings, "warnings"},
    {"GenericUtilityWarnings", &GroundelData::GenericUtilityWarnings, &GroundelData::GenericUtilityWarnings,
     "warnings"},
    {"StageWarnings", &GroundelData::StageWarnings, &GroundelData::StageWarnings, "warnings"},
    {"DisplacementPointWarnings", &GroundelData::DisplacementPointWarnings,
     &GroundelData::DisplacementPointWarnings, nullptr},
    {"DisplacementGridWarnings", &GroundelData::DisplacementGridWarnings,
     &GroundelData::DisplacementGridWarnings, nullptr},
};

// GoogleTest finds this by argument-dependent lookup and prints the check's name for a failing
// row, where it would otherwise dump the bytes of the struct.
void PrintTo(const SForms& f, std::ostream* os)
{
    *os << f.name;
}

// Something for most checks to find.
GroundelData ModelWithFindings()
{
    GroundelData model;
    // Both ends lie at one plan point, which makes tunnel 1 vertical and an error. The name shared
    // with tunnel 2 adds a warning, so both kinds of tunnel check have something to report.
    model.InsertTunnel(1, Tunnel("Twin", {0, 0}, {0, 0}));
    model.InsertTunnel(2, Tunnel("Twin"));
    CPolygonalExcavation deep = Square("Deep", {0, 0}, 10);
    // Vertex 1 gets a base at 120, above the surface level of 100, while the other three stay at
    // 90.
    deep.SetBaseLevel(1, 120);
    model.InsertPolygonalExcavation(1, deep);
    // The diameter is negative, and the centre lies inside the square that runs from 0 to 10.
    model.InsertCircularExcavation(1, Shaft("Shaft", {5, 5}, -1));
    Tarvex::Data::CDisplacementPoint high = Point({20, 20, 150});
    model.InsertDisplacementPoint(1, high);
    // Switched off after point 1 went in: BaseModelWarnings expects a text for point 2 alone, so
    // point 1 has to stay calculated.
    high.SetCalculate(false);
    model.InsertDisplacementPoint(2, high);
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetCalculate(false);
    model.InsertDisplacementGrid(1, grid);
    CStage stage;
    // Refers to tunnel 4, while the model holds tunnels 1 and 2.
    stage.SetTunnels(Tarvex::Data::CBasicList("4"));
    model.InsertStage(1, stage);
    model.InsertGenericUtility(1, CGenericUtility());
    model.InsertSpecificUtility(1, CSpecificUtility());
    model.InsertGenericBuilding(1, CGenericBuilding());
    CSpecificBuilding building;
    CBuildingDamageProperties properties;
    properties.SetEOverG(-1);
    building.SetBuildingDamageProperties(properties);
    model.InsertSpecificBuilding(1, building);
    model.InsertRailTrack(1, CRailTrack());
    return model;
}

class CheckForms : public ::testing::TestWithParam<SForms>
{
};

// The short form gets no sink, no window, message number 0 and no flag, and must still return the
// same result and the same texts in the same order. The model is const, so the first call cannot
// prepare anything for the second.
TEST_P(CheckForms, ShortFormFindsWhatTheFullFormFinds)
{
    const SForms& f = GetParam();
    const GroundelData model = ModelWithFindings();
    Messages full;
    bool cancelled = false;
    RecordingWindow window;
    const bool fullFound = (model.*f.full)(full, cancelled, nullptr, &window, kAnalysisMessage, nullptr);
    Messages shortTexts;
    EXPECT_EQ((model.*f.shortForm)(shortTexts, nullptr, nullptr, 0, nullptr), fullFound);
    EXPECT_EQ(shortTexts, full);
    // One tick per call, whether or not the check found anything.
    EXPECT_EQ(window.Ticks(), 1);
}

// Runs without a window, so the sink is the sole receiver. The whole list of lines is compared: a
// second heading, or a heading from a row whose word is null, fails the test.
TEST_P(CheckForms, HeadingGoesToTheProgressSink)
{
    const SForms& f = GetParam();
    const GroundelData model = ModelWithFindings();
    Messages messages;
    bool cancelled = false;
    RecordingSink sink;
    (model.*f.full)(messages, cancelled, &sink, nullptr, 0, nullptr);
    std::vector<std::string> expected;
    if (f.heading != nullptr)
    {
        expected.push_back(std::string("Checking data for ") + f.heading + "...");
    }
    EXPECT_EQ(sink.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCancellation, CancelledCheckSendsNothingAndReturnsFalse)
{
    const GroundelData model = ModelWithFindings();
    // Set before the call, so the first poll already sees it. The loop reuses the flag for all
    // rows because the checks receive it as a pointer to const.
    CheckCancelFlag abort{true};
    for (const SForms& f : kForms)
    {
        if (f.heading == nullptr)
        {
            continue; // the base model's checks cannot be cancelled
        }
        // The list is not compared afterwards, since texts found before the first poll may stay in
        // it; TextsFoundBeforeTheAbortStay covers that.
        Messages messages = {"stale"};
        bool cancelled = false;
        RecordingWindow window;
        EXPECT_FALSE((model.*f.full)(messages, cancelled, nullptr, &window, kAnalysisMessage, &abort))
            << f.name;
        EXPECT_TRUE(cancelled) << f.name;
        // Not even the tick goes out, so a receiver counting ticks does not count a cancelled
        // check as done.
        EXPECT_TRUE(window.codes.empty()) << f.name;
    }
}

TEST(CheckCancellation, TextsFoundBeforeTheAbortStay)
{
    // The several-excavations text comes before the first poll of the excavation warnings.
    GroundelData model;
    // The squares cover 0 to 10 and 5 to 15 on both axes and so overlap. Two excavations are
    // enough for the several-excavations text.
    model.InsertPolygonalExcavation(1, Square("A", {0, 0}, 10));
    model.InsertPolygonalExcavation(2, Square("B", {5, 5}, 10));
    CheckCancelFlag abort{false};
    // Raises the flag when the heading arrives. The flag is still clear at the call, so the abort
    // falls inside the check and not before it.
    struct AbortOnHeading : IProgressSink
    {
        CheckCancelFlag& flag;
        explicit AbortOnHeading(CheckCancelFlag& f) : flag(f) {}
        void SetMessage(const std::string&) override { flag = true; }
    } sink(abort);
    Messages messages;
    bool cancelled = false;
    RecordingWindow window;
    EXPECT_FALSE(model.ExcavationWarnings(messages, cancelled, &sink, &window, kAnalysisMessage, &abort));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(messages.size(), 1u);
    // The 43 characters are the first sentence with its two trailing spaces. The rest of the text
    // is left open here.
    EXPECT_EQ(messages[0].substr(0, 43), "Multiple excavations have been specified.  ");
    EXPECT_TRUE(window.codes.empty());
}

// The flag is polled while the check walks its records. With no records there is no poll, so the
// check ends normally, sends its tick and reports no cancellation although the flag is set.
TEST(CheckCancellation, ModelWithNothingToWalkFinishesDespiteTheFlag)
{
    const GroundelData model;
    CheckCancelFlag abort{true};
    Messages messages;
    bool cancelled = false;
    RecordingWindow window;
    EXPECT_FALSE(model.StageWarnings(messages, cancelled, nullptr, &window, kAnalysisMessage, &abort));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(window.codes, std::vector<std::int64_t>{CHECK_TICK});
}

TEST(WalkOnlyChecks, OneTickNoTextNoCode)
{
    GroundelData model = ModelWithFindings();
    // Gives the stage walk a stage property to pass over, besides the stage the model already
    // holds.
    model.InsertStageProperty(1, CStageProperty());
    // The explicit element type is needed: the names are overloaded, and a plain braced list could
    // not tell which form is meant.
    for (const FullCheck check : std::initializer_list<FullCheck>{&GroundelData::StageWarnings,
                                                                  &GroundelData::GenericUtilityWarnings})
    {
        Messages messages = {"stale"};
        bool cancelled = false;
        RecordingWindow window;
        EXPECT_FALSE((model.*check)(messages, cancelled, nullptr, &window, kAnalysisMessage, nullptr));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(window.codes, std::vector<std::int64_t>{CHECK_TICK});
    }
}

// Unlike the checks that empty their list first, these add to it, so "kept" must survive in front
// of the new text. A caller that reuses a list has to clear it. The tick comes before the code.
TEST(BaseModelWarnings, AppendToTheListAndSendTheirCodes)
{
    const GroundelData model = ModelWithFindings();
    Messages messages = {"kept"};
    bool cancelled = false;
    RecordingWindow window;
    EXPECT_TRUE(
        model.DisplacementPointWarnings(messages, cancelled, nullptr, &window, kAnalysisMessage, nullptr));
    EXPECT_EQ(messages, (Messages{"kept", "Displacements will not be calculated for Displacement Point 2."}));
    EXPECT_EQ(window.codes, (std::vector<std::int64_t>{CHECK_TICK, CHECK_DISPLACEMENT_POINT_WARNINGS}));

    // The recorder accumulates codes over calls. The model holds no displacement line, so the
    // second check sends its tick and nothing else.
    window.codes.clear();
    EXPECT_FALSE(
        model.DisplacementLineWarnings(messages, cancelled, nullptr, &window, kAnalysisMessage, nullptr));
    EXPECT_EQ(window.codes, std::vector<std::int64_t>{CHECK_TICK});
}

// Finding and reporting are separate here: with message number 0 the text and the true result
// still come back, but the window gets neither tick nor code.
TEST(BaseModelWarnings, ImportedSetsReportOnlyToAWindowWithAMessageNumber)
{
    GroundelData model;
    model.InsertImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet());
    const Messages expected = {"Imported displacement set 1 holds no displacements."};

    RecordingWindow window;
    Messages messages;
    EXPECT_TRUE(model.ImportedDisplacementSetWarnings(messages, &window, 0));
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(window.codes.empty());

    // Starting from an empty list keeps the comparison exact whether or not the check empties the
    // list itself.
    messages.clear();
    EXPECT_TRUE(model.ImportedDisplacementSetWarnings(messages, &window, kAnalysisMessage));
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(window.codes,
              (std::vector<std::int64_t>{CHECK_TICK, CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS}));

    messages.clear();
    EXPECT_TRUE(model.ImportedDisplacementSetWarnings(messages)); // the base model's own form
    EXPECT_EQ(messages, expected);
}

} // namespace
