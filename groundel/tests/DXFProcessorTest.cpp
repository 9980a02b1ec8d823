/*
 * Imports DXF drawings into a model, converts their entities to model records by layer, and checks
 * the records, counters, leftover background, summary text and a full analysis of the outcome. The
 * fixture does the whole import and conversion in its constructor, so a test starts from a
 * finished run and reads its model, processor and background counts. The background counts are
 * taken between the import and the conversion, because the conversion takes entities out of the
 * drawing. A test can hand in a starting model to see how older records and background behave.
 */
#include "groundel/app/core/DXFProcessor.h"
#include "groundel/app/core/AnalysisRun.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/model/PrefData.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

namespace
{

// layers.dxf: a LINE on each of the five layers (as "BUILDINGS", "rail_tracks" ...) and on
// "Building"; a 4-point POLYLINE on Buildings, a closed 5-point outline on Excavations, one on
// "Rail Tracks"; LWPOLYLINEs on Utilities (3 points), Tunnels (2), Excavations (2, too few),
// RAIL_TRACKS (3); CIRCLEs on Excavations and Tunnels.
struct Imported
{
    GroundelData model;
    // Works on the model above and sees what is imported into it later, so the model has to be
    // declared first.
    CDXFProcessor processor{model};
    std::array<int, 4> background{};

    explicit Imported(const char* file = "data/layers.dxf", const GroundelData& start = GroundelData())
        : model(start)
    {
        auto& dxf = model.GetDXFData();
        // One past the present counts is where this file's entities will begin. With one older
        // line in the drawing, the first entry is 2.
        const std::array<int, 4> first{dxf.NumLines() + 1, dxf.NumPolylines() + 1, dxf.NumLWPolylines() + 1,
                                       dxf.NumCircles() + 1};
        std::string error;
        EXPECT_TRUE(dxf.Import(file, Tarvex::Data::CUnit(), {}, &error)) << error;
        // Has to come before the four steps below: they remove converted entities, after which the
        // numbers in `first` would no longer point at this file's entities.
        background = CDXFProcessor::StayingBackground(dxf, first);
        // The order of these steps sets the record numbers: records from LINEs come first, then
        // those from POLYLINEs and LWPOLYLINEs.
        processor.ProcessLines();
        processor.ProcessPolylines();
        processor.ProcessLWPolylines();
        processor.ProcessCircles();
    }
};

} // namespace

TEST(DXFProcessor, CountersOfEveryRecordKind)
{
    const Imported run;
    using C = CDXFProcessor;
    // Entity counters and record counters differ. Buildings come from 2 entities but give 4
    // sub-buildings, 1 from the LINE and 3 from the 4-point POLYLINE; utilities give 1 + 2 = 3.
    // Together they make the 7 displacement lines.
    const struct
    {
        int counter;
        int expected;
    } cases[] = {
        {C::LinesBuildings, 1},       {C::LinesUtilities, 1},       {C::LinesTunnels, 1},
        {C::LinesRailTracks, 1},      {C::PolylinesBuildings, 1},   {C::PolylinesExcavations, 1},
        {C::LWPolylinesUtilities, 1}, {C::LWPolylinesTunnels, 1},   {C::LWPolylinesExcavations, 1},
        {C::LWPolylinesRailTracks, 1}, {C::CirclesExcavations, 1},  {C::Tunnels, 2},
        {C::SpecificBuildings, 2},    {C::SubBuildings, 4},         {C::SpecificUtilities, 2},
        {C::SubUtilities, 3},         {C::PolygonalExcavations, 1}, {C::CircularExcavations, 1},
        {C::DisplacementLines, 7},    {C::Polylines, 2},            {C::RailTracks, 2},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(run.processor.Counter(c.counter), c.expected) << "counter " << c.counter;
    }
    EXPECT_EQ(run.model.NumTunnels(), 2);
    // The model holds one building per segment, so this matches the sub-building counter of 4 and
    // not the 2 source entities.
    EXPECT_EQ(run.model.NumSpecificBuildings(), 4);
    EXPECT_EQ(run.model.NumSpecificUtilities(), 3);
    EXPECT_EQ(run.model.NumDisplacementLines(false), 7);
    EXPECT_EQ(run.model.NumPolylines(), 2);
    EXPECT_EQ(run.model.NumRailTracks(), 2);
    EXPECT_EQ(run.model.NumPolygonalExcavations(), 1) << "the 2-point outline gives none";
    EXPECT_EQ(run.model.NumCircularExcavations(), 1);
}

TEST(DXFProcessor, NamesOrderAndLineEnds)
{
    const Imported run;
    const auto& m = run.model;
    // Segments of a polyline get a suffix, one fewer than its points. The number after the letter
    // starts again for each entity kind, so "POLYLINE B1.1" follows "LINE B1".
    const char* lines[] = {"LINE B1",       "LINE U1",       "POLYLINE B1.1",   "POLYLINE B1.2",
                           "POLYLINE B1.3", "LWPOLYLINE U1.1", "LWPOLYLINE U1.2"};
    for (int i = 1; i <= 7; ++i)
    {
        EXPECT_EQ(m.GetDisplacementLine(i).GetName(), lines[i - 1]);
    }
    // A segment of length 12.3456789: cut for the building and the rail track, not the utility.
    EXPECT_EQ(m.GetSpecificBuilding(1).GetName(), "LINE B1");
    EXPECT_EQ(m.GetSpecificBuilding(1).GetLine(), 1);
    // Cut to three decimals, not rounded: rounding 12.3456789 would give 12.346.
    EXPECT_DOUBLE_EQ(m.GetSpecificBuilding(1).GetLineEnd(), 12.345);
    EXPECT_EQ(m.GetSpecificUtility(1).GetName(), "LINE U1");
    EXPECT_DOUBLE_EQ(m.GetSpecificUtility(1).GetLineEnd(), 12.3456789);
    EXPECT_EQ(m.GetRailTrack(1).GetName(), "LINE R1");
    EXPECT_DOUBLE_EQ(m.GetRailTrack(1).GetPolylineEnd(), 12.345);
    EXPECT_EQ(m.GetRailTrack(2).GetName(), "LWPOLYLINE R1");
    EXPECT_EQ(m.GetPolyline(2).GetName(), "LWPOLYLINE R1");
    EXPECT_EQ(m.GetPolyline(2).NumPoint(), 3);
    EXPECT_EQ(m.GetTunnel(1).GetName(), "LINE T1");
    // Two points make a single segment, which still gets the ".1" suffix.
    EXPECT_EQ(m.GetTunnel(2).GetName(), "LWPOLYLINE T1.1");
    EXPECT_DOUBLE_EQ(m.GetTunnel(2).GetZCentreLine1(), -15.0);

    // The closed outline loses its repeated point; surface at the highest point + 10.
    const auto& e = m.GetPolygonalExcavation(1);
    EXPECT_EQ(e.GetName(), "POLYLINE E1");
    EXPECT_EQ(e.NumCoords(), 4);
    // Base levels and excavation corners are kept one for each remaining outline point, so the
    // three counts agree.
    EXPECT_EQ(e.NumBaseLevels(), 4);
    EXPECT_EQ(e.NumExcavationCorners(), 4);
    EXPECT_DOUBLE_EQ(e.GetSurfaceLevel(), 5.0);
    const auto& c = m.GetCircularExcavation(1);
    EXPECT_EQ(c.GetName(), "CIRCLE E1");
    EXPECT_NEAR(c.GetDiameter(), 12.0, 1e-9);
    EXPECT_NEAR(c.GetSurfaceLevel(), 2.0, 1e-9);
}

TEST(DXFProcessor, UnrecognisedLayersStayBackground)
{
    const Imported run;
    const auto& dxf = run.model.GetDXFData();
    ASSERT_EQ(dxf.NumLines(), 2);
    // The layer name is recognised, but a LINE cannot outline an excavation, so it stays in the
    // drawing.
    EXPECT_EQ(dxf.GetLine(1).GetLayer(), "Excavations");
    // The singular "Building" does not match the Buildings layer, though differences of case and
    // underscores are accepted.
    EXPECT_EQ(dxf.GetLine(2).GetLayer(), "Building");
    ASSERT_EQ(dxf.NumPolylines(), 1);
    // LINEs and LWPOLYLINEs on this layer become rail tracks, but a POLYLINE does not.
    EXPECT_EQ(dxf.GetPolyline(1).GetLayer(), "Rail Tracks");
    // The 2-point excavation outline is gone too: it counts as recognised and leaves the drawing
    // although it gives no record.
    EXPECT_EQ(dxf.NumLWPolylines(), 0);
    ASSERT_EQ(dxf.NumCircles(), 1);
    EXPECT_EQ(dxf.GetCircle(1).GetLayer(), "Tunnels");
    // Worked out before the conversion, yet equal to what the conversion really left behind, as
    // counted above.
    EXPECT_EQ(run.background, (std::array<int, 4>{2, 1, 0, 1}));
}

TEST(DXFProcessor, SummaryCountsOnlyThisFilesBackground)
{
    // An older background line on "Tunnels" is converted too and counts as recognised, but
    // the background block counts what this file left in the drawing.
    GroundelData start;
    Tarvex::Data::CDXFLine old;
    old.SetLayer("tunnels");
    old.m_end = {1, 0, 0};
    start.GetDXFData().m_lines.push_back(old);
    const Imported run("data/background-only.dxf", start);
    EXPECT_EQ(run.model.NumTunnels(), 1);
    EXPECT_EQ(run.model.GetTunnel(1).GetName(), "LINE T1");
    const std::string text = run.processor.Summary("/x/background-only.dxf", run.background);
    // The 37 characters are 7 for the heading, 22 for the path, 2 line breaks and the first 6
    // letters of the next word.
    EXPECT_EQ(text.substr(0, 37), "File:\n\n/x/background-only.dxf\n\ncontai");
    // The one LINE here is the older, converted one. The LINE in the background block further down
    // is a different one, left by this file.
    EXPECT_NE(text.find("\tLINEs:\t\t1\n\tPOLYLINEs:\t0\n\tLWPOLYLINEs:\t0\n\tCIRCLEs:\t\t0\n\nThese"), std::string::npos);
    EXPECT_NE(text.find("\tTunnels:\t\t\t1\n\tPolygonal Excavations:\t0\n"), std::string::npos);
    EXPECT_NE(text.find("background image data:\n\n\tLINEs:\t\t1\n\tPOLYLINEs:\t0\n\tLWPOLYLINEs:\t0\n\tCIRCLEs:\t\t1\n\n"),
              std::string::npos);
}

TEST(DXFProcessor, ImportedModelPassesItsChecksAndAnalyses)
{
    // Utilities and rail tracks refer to the first dimension and criteria records; a new model
    // has none, so the import supplies the defaults its summary promises.
    const Imported run;
    CheckLists lists;
    const ECheckRunResult result = RunDataChecks(run.model, lists, nullptr, nullptr, 0, nullptr);
    std::string errors;
    for (const auto& [code, texts] : lists)
    {
        for (const auto& t : texts)
        {
            errors += std::to_string(code) + ": " + t + "\n";
        }
    }
    // Stops the test here, with the collected check texts as its message, since the analysis below
    // needs a model that passed.
    ASSERT_EQ(result, ECheckRunResult::PASSED) << errors;

    // And the solver runs on it to its end.
    GroundelData model = run.model;
    model.DeleteResults();
    model.ResizeResultsAndSetupTransects();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    std::mutex mutex;
    std::atomic<bool> abort{false};
    Groundel::CRunChannel channel;
    Groundel::SRunTimes times;
    // A mutex and an atomic cannot be copied, so the context refers to these locals, and they must
    // outlive the run. The abort flag stays false so that the run can reach its end.
    Groundel::SRunContext context{model, mutex, abort, channel, times, lists};
    EXPECT_TRUE(Groundel::RunAnalysis(context, Groundel::RealSolver(model, preferences)));
    EXPECT_TRUE(model.ResultsExist(-1));

    // The drawing holds none of these three record kinds; one default of each is added so that the
    // references to record 1 are valid.
    ASSERT_EQ(run.model.NumUtilityDimensions(), 1);
    ASSERT_EQ(run.model.NumAcceptanceCriteria(), 1);
    ASSERT_EQ(run.model.NumRailAcceptanceCriteria(), 1);
    EXPECT_EQ(run.model.GetUtilityDimension(1).GetName(), "Utility Dimension #");
    EXPECT_TRUE(run.model.GetUtilityDimension(1).GetEditable());
    EXPECT_EQ(run.model.GetAcceptanceCriteria(1).GetName(), "Acceptance Criteria #");
    EXPECT_EQ(run.model.GetRailAcceptanceCriteria(1).GetName(), "Rail Acceptance Criteria #");
}

TEST(DXFProcessor, ExistingRecordsAreNotDuplicated)
{
    GroundelData start;
    start.SetUtilityDimension(1, CUtilityDimension(true, "Mine"));
    start.SetAcceptanceCriteria(1, CAcceptanceCriteria(true, "Mine"));
    start.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria("Mine"));
    const Imported run("data/layers.dxf", start);
    EXPECT_EQ(run.model.NumUtilityDimensions(), 1);
    EXPECT_EQ(run.model.NumAcceptanceCriteria(), 1);
    EXPECT_EQ(run.model.NumRailAcceptanceCriteria(), 1);
    // The counts alone would not show a default written over record 1; the kept name does.
    EXPECT_EQ(run.model.GetUtilityDimension(1).GetName(), "Mine");
}
