/*
 * Runs the conversion of a DXF drawing into model records on test drawings and compares the
 * records, names, counters and summary texts with known results. Imported does the whole sequence
 * once per test: read the file into the model's drawing, predict what will stay background, then
 * run the four passes, which take the entities they recognise out of that drawing. Later tests
 * build one drawing in memory as group pairs, write it in two layouts and compare text dumps of
 * the results. The order inside Imported matters because the passes both number the new records
 * and shrink the drawing.
 */
#include "groundel/core/exchange/DXFProcessor.h"
#include "TestPaths.h"
#include "groundel/core/analysis/AnalysisRun.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/model/PrefData.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/DXF3DFace.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

// layers.dxf: a LINE on each of the five layers (as "BUILDINGS", "rail_tracks" ...) and on
// "Building"; a 4-point POLYLINE on Buildings, a closed 5-point outline on Excavations, one on
// "Rail Tracks"; LWPOLYLINEs on Utilities (3 points), Tunnels (2), Excavations (2, too few),
// RAIL_TRACKS (3); CIRCLEs on Excavations and Tunnels.
struct Imported
{
    // Declared before processor because members are initialised in declaration order and processor
    // is constructed from this model.
    GroundelData model;
    CDXFProcessor processor{model};
    // Counts in the order lines, polylines, lightweight polylines, circles; the same order is used
    // for first below and for Summary.
    std::array<int, 4> background{};

    // The starting model is copied, so a test can prepare records or background beforehand and
    // keep its own object unchanged.
    explicit Imported(const char* name = "layers.dxf", const GroundelData& start = GroundelData())
        : model(start)
    {
        auto& dxf = model.GetDXFData();
        // One-based numbers of the first entity of each kind this file will add. They must be
        // taken before Import, which appends to what the drawing already holds: with one older
        // line and nothing else this is {2, 1, 1, 1}.
        const std::array<int, 4> first{dxf.NumLines() + 1, dxf.NumPolylines() + 1, dxf.NumLWPolylines() + 1,
                                       dxf.NumCircles() + 1};
        std::string error;
        const std::string file = (std::filesystem::path(GROUNDEL_APP_TEST_DATA_DIR) / name).string();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // read is recorded with its error text and the passes still run on whatever is there.
        EXPECT_TRUE(dxf.Import(file, Tarvex::Data::CUnit(), {}, &error)) << error;
        // Has to come before the passes: they remove converted entities, after which the numbers
        // in first would no longer point at this file's entities.
        background = CDXFProcessor::StayingBackground(dxf, first);
        // The order of the passes fixes the record numbers. A tunnel from a LINE becomes number 1
        // and one from an LWPOLYLINE number 2, which the name tests rely on.
        processor.ProcessLines();
        processor.ProcessPolylines();
        processor.ProcessLWPolylines();
        processor.ProcessCircles();
    }
};

} // namespace

// Separates three kinds of counter: entities recognised per layer, records made from them, and the
// segments those records are split into.
TEST(DXFProcessor, CountersOfEveryRecordKind)
{
    const Imported run;
    using C = CDXFProcessor;
    // The record counts follow from the drawing. Buildings are one LINE and one 4-point POLYLINE,
    // so 2 buildings but 1 + 3 = 4 sub-buildings; utilities are one LINE and a 3-point LWPOLYLINE,
    // so 2 and 1 + 2 = 3. Each of those segments has its own displacement line, giving 4 + 3 = 7.
    // The 2-point excavation outline still counts as a recognised LWPOLYLINE although no
    // excavation comes of it.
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
    // The model keeps one specific building per segment, so its size matches the sub-building
    // counter 4 and not the building counter 2; utilities behave alike with 3.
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
    // A name is the entity kind, a letter for the layer with a running number, and for polylines a
    // segment number after the dot. The sequence also shows the pass order: both LINEs come first,
    // then the three POLYLINE segments, then the two LWPOLYLINE segments.
    const char* lines[] = {"LINE B1",       "LINE U1",       "POLYLINE B1.1",   "POLYLINE B1.2",
                           "POLYLINE B1.3", "LWPOLYLINE U1.1", "LWPOLYLINE U1.2"};
    for (int i = 1; i <= 7; ++i)
    {
        EXPECT_EQ(m.GetDisplacementLine(i).GetName(), lines[i - 1]);
    }
    // A segment of length 12.3456789: cut for the building and the rail track, not the utility.
    EXPECT_EQ(m.GetSpecificBuilding(1).GetName(), "LINE B1");
    EXPECT_EQ(m.GetSpecificBuilding(1).GetLine(), 1);
    // The end is cut down to three decimals, not rounded: rounding 12.3456789 would give 12.346,
    // which lies past the end of the line.
    EXPECT_DOUBLE_EQ(m.GetSpecificBuilding(1).GetLineEnd(), 12.345);
    EXPECT_EQ(m.GetSpecificUtility(1).GetName(), "LINE U1");
    EXPECT_DOUBLE_EQ(m.GetSpecificUtility(1).GetLineEnd(), 12.3456789);
    EXPECT_EQ(m.GetRailTrack(1).GetName(), "LINE R1");
    EXPECT_DOUBLE_EQ(m.GetRailTrack(1).GetPolylineEnd(), 12.345);
    EXPECT_EQ(m.GetRailTrack(2).GetName(), "LWPOLYLINE R1");
    // A rail track is not split into segments. Its whole path becomes one polyline with the
    // track's name, so all 3 points stay together.
    EXPECT_EQ(m.GetPolyline(2).GetName(), "LWPOLYLINE R1");
    EXPECT_EQ(m.GetPolyline(2).NumPoint(), 3);
    EXPECT_EQ(m.GetTunnel(1).GetName(), "LINE T1");
    // A 2-point polyline has just one segment, yet still gets the segment suffix that a LINE does
    // not.
    EXPECT_EQ(m.GetTunnel(2).GetName(), "LWPOLYLINE T1.1");
    EXPECT_DOUBLE_EQ(m.GetTunnel(2).GetZCentreLine1(), -15.0);

    // The closed outline loses its repeated point; surface at the highest point + 10.
    const auto& e = m.GetPolygonalExcavation(1);
    EXPECT_EQ(e.GetName(), "POLYLINE E1");
    // Five points with the last equal to the first leave 4 corners, and the base levels and
    // excavation corners are kept one per coordinate. A repeated point left in would make all
    // three counts 5.
    EXPECT_EQ(e.NumCoords(), 4);
    EXPECT_EQ(e.NumBaseLevels(), 4);
    EXPECT_EQ(e.NumExcavationCorners(), 4);
    // The 5.0 corresponds to a highest outline point at -5, since the surface is placed 10 above
    // it.
    EXPECT_DOUBLE_EQ(e.GetSurfaceLevel(), 5.0);
    const auto& c = m.GetCircularExcavation(1);
    EXPECT_EQ(c.GetName(), "CIRCLE E1");
    EXPECT_NEAR(c.GetDiameter(), 12.0, 1e-9);
    EXPECT_NEAR(c.GetSurfaceLevel(), 2.0, 1e-9);
}

// Checks what is left in the drawing after the passes. Layer names match without regard to case,
// and "rail_tracks" is recognised, but the singular "Building" and the spaced "Rail Tracks" are
// not. A recognised layer is also not enough by itself: a LINE on Excavations and a CIRCLE on
// Tunnels have no conversion.
TEST(DXFProcessor, UnrecognisedLayersStayBackground)
{
    const Imported run;
    const auto& dxf = run.model.GetDXFData();
    // The counts are asserted, not just expected, before the entities are fetched by number, so a
    // short list ends the test instead of being read past its end.
    ASSERT_EQ(dxf.NumLines(), 2);
    EXPECT_EQ(dxf.GetLine(1).GetLayer(), "Excavations");
    EXPECT_EQ(dxf.GetLine(2).GetLayer(), "Building");
    ASSERT_EQ(dxf.NumPolylines(), 1);
    EXPECT_EQ(dxf.GetPolyline(1).GetLayer(), "Rail Tracks");
    // Even the 2-point outline on Excavations is gone: a recognised entity leaves the drawing
    // although it was too short to give a record.
    EXPECT_EQ(dxf.NumLWPolylines(), 0);
    ASSERT_EQ(dxf.NumCircles(), 1);
    EXPECT_EQ(dxf.GetCircle(1).GetLayer(), "Tunnels");
    // The prediction made before the passes has to equal what the drawing really holds after them,
    // which the counts above give as 2, 1, 0 and 1.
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
    const Imported run("background-only.dxf", start);
    EXPECT_EQ(run.model.NumTunnels(), 1);
    EXPECT_EQ(run.model.GetTunnel(1).GetName(), "LINE T1");
    const std::string text = run.processor.Summary("/x/background-only.dxf", run.background);
    // The first 37 characters are the heading, the path exactly as passed in and the start of the
    // next sentence.
    EXPECT_EQ(text.substr(0, 37), "File:\n\n/x/background-only.dxf\n\ncontai");
    // This block counts recognised entities: the one LINE here is the older line that became the
    // tunnel. The background block further down also shows one LINE, but that is the file's own,
    // together with its circle.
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
    // The same lists object is handed to the run context below, after the checks have filled it.
    const ECheckRunResult result = RunDataChecks(run.model, lists, nullptr, nullptr, 0, nullptr);
    // All messages are gathered under their codes so that a failing assertion prints why the model
    // was refused.
    std::string errors;
    for (const auto& [code, texts] : lists)
    {
        for (const auto& t : texts)
        {
            errors += std::to_string(code) + ": " + t + "\n";
        }
    }
    ASSERT_EQ(result, ECheckRunResult::PASSED) << errors;

    // And the solver runs on it to its end.
    GroundelData model = run.model;
    // Old results are deleted before storage is set up for the records now in the model; both
    // steps precede the solver, which works on this model.
    model.DeleteResults();
    model.ResizeResultsAndSetupTransects();
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    std::mutex mutex;
    std::atomic<bool> abort{false};
    Groundel::CRunChannel channel;
    Groundel::SRunTimes times;
    // The mutex and the atomic flag cannot be copied, so the context can only refer to them. They
    // are declared before it and must outlive the run.
    Groundel::SRunContext context{model, mutex, abort, channel, times, lists};
    EXPECT_TRUE(Groundel::RunAnalysis(context, Groundel::RealSolver(model, preferences)));
    EXPECT_TRUE(model.ResultsExist(-1));

    // One default of each kind is enough for three utilities and two rail tracks: the records are
    // shared, not added per utility or track.
    ASSERT_EQ(run.model.NumUtilityDimensions(), 1);
    ASSERT_EQ(run.model.NumAcceptanceCriteria(), 1);
    ASSERT_EQ(run.model.NumRailAcceptanceCriteria(), 1);
    EXPECT_EQ(run.model.GetUtilityDimension(1).GetName(), "Utility Dimension #");
    EXPECT_TRUE(run.model.GetUtilityDimension(1).GetEditable());
    EXPECT_EQ(run.model.GetAcceptanceCriteria(1).GetName(), "Acceptance Criteria #");
    EXPECT_EQ(run.model.GetRailAcceptanceCriteria(1).GetName(), "Rail Acceptance Criteria #");
}

// A building or utility drawn on a sloping line (beside a level tunnel) ends where the data checks measure the line:
// in plan. Its length in space is longer, so an end taken from it lies beyond the line and the
// model could not be analysed.
TEST(DXFProcessor, SlopingLinesEndAtTheirPlanLength)
{
    const Imported run("sloping.dxf");
    const auto& m = run.model;
    ASSERT_EQ(m.NumSpecificBuildings(), 1);
    ASSERT_EQ(m.NumSpecificUtilities(), 1);
    // The plan length is the square root of 1.234² + 2², about 2.35005, and the building's end is
    // this cut down to 2.350. Height difference plays no part.
    const double buildingPlan = std::hypot(1.234, 2.0);
    EXPECT_DOUBLE_EQ(m.GetSpecificBuilding(1).GetLineEnd(), std::floor(buildingPlan * 1000.0) / 1000.0);
    // A plan run of 6 by 8 gives exactly 10, and a utility's end is not cut to three decimals.
    EXPECT_DOUBLE_EQ(m.GetSpecificUtility(1).GetLineEnd(), std::hypot(6.0, 8.0));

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
    // Looks for the message about an end beyond the line first, so that a failure of this rule can
    // be told from any other failed check.
    EXPECT_EQ(errors.find("beyond the extent"), std::string::npos) << errors;
    EXPECT_EQ(result, ECheckRunResult::PASSED) << errors;
}

TEST(DXFProcessor, ExistingRecordsAreNotDuplicated)
{
    GroundelData start;
    // One record of each kind is present before the import, so the defaults must be neither
    // appended, which would make the counts 2, nor written over the record named "Mine".
    start.SetUtilityDimension(1, CUtilityDimension(true, "Mine"));
    start.SetAcceptanceCriteria(1, CAcceptanceCriteria(true, "Mine"));
    start.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria("Mine"));
    const Imported run("layers.dxf", start);
    EXPECT_EQ(run.model.NumUtilityDimensions(), 1);
    EXPECT_EQ(run.model.NumAcceptanceCriteria(), 1);
    EXPECT_EQ(run.model.NumRailAcceptanceCriteria(), 1);
    EXPECT_EQ(run.model.GetUtilityDimension(1).GetName(), "Mine");
}

namespace
{

// One drawing holding every kind the import reads, as groups (code, value) with the subclass
// markers of the 2000 layout. The R12 layout is the same drawing without the markers.
using Groups = std::vector<std::pair<int, std::string>>;

// Builds the drawing as an ordered list. A group with code 0 starts a new entity, and the groups
// after it belong to that entity until the next 0, so the order of insertion is part of the
// content.
Groups EveryKind()
{
    // The version value here is the one text that Written swaps for the R12 layout; the other
    // difference is the code 100 markers, which it drops.
    Groups g{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
             {0, "SECTION"}, {2, "BLOCKS"},
             // A block of two faces based at (1, 1, 0).
             {0, "BLOCK"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"}, {2, "PAD"}, {70, "0"},
             {10, "1"}, {20, "1"}, {30, "0"}, {3, "PAD"},
             {0, "3DFACE"}, {100, "AcDbEntity"}, {8, "Ground"}, {100, "AcDbFace"},
             {10, "1"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "1"}, {31, "0"},
             {12, "2"}, {22, "2"}, {32, "1"}, {13, "2"}, {23, "2"}, {33, "1"},
             {0, "3DFACE"}, {100, "AcDbEntity"}, {8, "Ground"}, {100, "AcDbFace"},
             {10, "1"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "2"}, {31, "1"},
             {12, "1"}, {22, "2"}, {32, "0"}, {13, "1"}, {23, "2"}, {33, "0"},
             {0, "ENDBLK"}, {100, "AcDbEntity"}, {100, "AcDbBlockEnd"},
             {0, "ENDSEC"},
             {0, "SECTION"}, {2, "ENTITIES"},
             {0, "LINE"}, {100, "AcDbEntity"}, {8, "Buildings"}, {100, "AcDbLine"},
             {10, "0"}, {20, "0"}, {30, "0"}, {11, "12.5"}, {21, "0"}, {31, "0"},
             {0, "LINE"}, {100, "AcDbEntity"}, {8, "Kerbs"}, {100, "AcDbLine"},
             {10, "0"}, {20, "-1"}, {30, "0"}, {11, "30"}, {21, "-1"}, {31, "0"},
             // A flat polyline at elevation -6: an excavation outline.
             {0, "POLYLINE"}, {100, "AcDbEntity"}, {8, "Excavations"}, {100, "AcDb2dPolyline"}, {66, "1"},
             {10, "0"}, {20, "0"}, {30, "-6"}, {70, "0"}};
    for (const auto& [x, y] : {std::pair{20, 0}, {30, 0}, {30, 10}, {20, 10}})
    {
        // The vertices themselves have z 0, so the outline can only reach -6 by taking the
        // elevation from the POLYLINE's own group 30. The four corners are given once, without a
        // closing repeat.
        g.insert(g.end(), {{0, "VERTEX"}, {100, "AcDbEntity"}, {8, "Excavations"}, {100, "AcDbVertex"},
                           {100, "AcDb2dVertex"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}});
    }
    // SEQEND ends the vertex list, so it has to be added after the loop and before the next entity
    // starts.
    g.insert(g.end(), {{0, "SEQEND"}, {100, "AcDbEntity"}, {8, "Excavations"},
                       // A 3D polyline: a rail track.
                       {0, "POLYLINE"}, {100, "AcDbEntity"}, {8, "Rail_Tracks"}, {100, "AcDb3dPolyline"}, {66, "1"},
                       {10, "0"}, {20, "0"}, {30, "0"}, {70, "8"}});
    for (const auto& [x, z] : {std::pair{0, 1}, {50, 2}, {100, 3}})
    {
        // Here the heights 1, 2 and 3 come from the vertices, unlike the flat outline above, so
        // both ways of placing a polyline are covered.
        g.insert(g.end(), {{0, "VERTEX"}, {100, "AcDbEntity"}, {8, "Rail_Tracks"}, {100, "AcDbVertex"},
                           {100, "AcDb3dPolylineVertex"}, {10, std::to_string(x)}, {20, "40"},
                           {30, std::to_string(z)}, {70, "32"}});
    }
    // The count in group 90 agrees with the number of 10/20 pairs that follow, 3 and then 2, and
    // group 38 gives the height shared by those points. In the 3DFACE the fourth corner repeats
    // the third, which makes it a triangle. The INSERT refers to the block by its name PAD, so
    // that name must match the BLOCK section.
    g.insert(g.end(),
             {{0, "SEQEND"}, {100, "AcDbEntity"}, {8, "Rail_Tracks"},
              {0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "Utilities"}, {100, "AcDbPolyline"}, {90, "3"},
              {70, "0"}, {38, "-1.5"}, {10, "0"}, {20, "30"}, {10, "5"}, {20, "30"}, {10, "5"}, {20, "35"},
              {0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "Tunnels"}, {100, "AcDbPolyline"}, {90, "2"},
              {70, "0"}, {38, "-15"}, {10, "0"}, {20, "50"}, {10, "100"}, {20, "50"},
              {0, "CIRCLE"}, {100, "AcDbEntity"}, {8, "Excavations"}, {100, "AcDbCircle"},
              {10, "70"}, {20, "70"}, {30, "-8"}, {40, "6"},
              // Stays background: before, this one became ninety tunnels in R12 files.
              {0, "CIRCLE"}, {100, "AcDbEntity"}, {8, "Tunnels"}, {100, "AcDbCircle"},
              {10, "80"}, {20, "80"}, {30, "0"}, {40, "1"},
              {0, "3DFACE"}, {100, "AcDbEntity"}, {8, "Ground"}, {100, "AcDbFace"},
              {10, "0"}, {20, "0"}, {30, "5"}, {11, "9"}, {21, "0"}, {31, "5"},
              {12, "0"}, {22, "9"}, {32, "5"}, {13, "0"}, {23, "9"}, {33, "5"},
              {0, "INSERT"}, {100, "AcDbEntity"}, {8, "Ground"}, {100, "AcDbBlockReference"}, {2, "PAD"},
              {10, "100"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "2"}, {43, "2"}, {50, "90"},
              {0, "ENDSEC"}, {0, "EOF"}});
    return g;
}

// Writes each group as two lines, the code padded to three characters and then the value, so code
// 0 becomes two spaces and a 0.
std::string Written(const Groups& groups, bool r12)
{
    std::string text;
    for (const auto& [code, value] : groups)
    {
        // The subclass markers are left out entirely, both code and value; dropping just one of
        // them would shift every pair after it.
        if (r12 && code == 100)
        {
            continue;
        }
        text += fmt::format("{:>3}\n{}\n", code, r12 && value == "AC1015" ? "AC1009" : value);
    }
    return text;
}

// Turns a drawing into text with one line per entity, grouped by kind, so two drawings can be
// compared as strings and counted by their newlines. Faces are not part of it and are compared
// separately.
std::string Dump(const Tarvex::Data::CDXFData& d)
{
    std::string s;
    const auto point = [&](const Vec3<double>& p) { s += fmt::format(" ({}, {}, {})", p.x, p.y, p.z); };
    for (const auto& l : d.m_lines)
    {
        s += "LINE " + l.GetLayer();
        point(l.GetStartPoint());
        point(l.GetEndPoint());
        s += "\n";
    }
    for (const auto& p : d.m_polylines)
    {
        s += "POLYLINE " + p.GetLayer();
        for (const auto& v : p.GetPoints())
        {
            point(v);
        }
        s += "\n";
    }
    for (const auto& w : d.m_lwPolylines)
    {
        // The elevation is printed once for the whole polyline because its points carry only x and
        // y; the zero passed as z below merely fills the third place.
        s += fmt::format("LWPOLYLINE {} at {}", w.GetLayer(), w.GetElevation());
        for (const auto& v : w.GetPoints())
        {
            point({v.x, v.y, 0});
        }
        s += "\n";
    }
    for (const auto& c : d.m_circles)
    {
        s += fmt::format("CIRCLE {} d {}", c.GetLayer(), c.GetDiameter());
        point(c.GetCentre());
        s += "\n";
    }
    return s;
}

} // namespace

TEST(DXFProcessor, R12AndLaterLayoutsImportAlike)
{
    // The process id in the name keeps test processes running at the same time from writing each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("groundel_dxf_layouts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // In each of these arrays index 0 is the layout with markers and index 1 is R12.
    std::array<std::string, 2> read, drawings, summaries, records;
    std::array<std::vector<Tarvex::Data::CDXF3DFace>, 2> faces;
    for (int r12 = 0; r12 < 2; ++r12)
    {
        const std::string bytes = Written(EveryKind(), r12 != 0);
        const auto path = dir / (r12 ? "r12.dxf" : "r2000.dxf");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << bytes;
        Tarvex::Data::CDXFData whole;
        std::string error;
        ASSERT_TRUE(whole.Import(path, Tarvex::Data::CUnit(), {}, &error)) << error;
        // Taken from a plain read without any pass, so it shows every entity; the dump below is
        // made after the passes and shows only what they left.
        read[r12] = Dump(whole);
        // Imported joins this to the test data directory, but joining an absolute path replaces
        // the left side, so the temporary file is what gets read.
        const Imported run(path.string().c_str());
        drawings[r12] = Dump(run.model.GetDXFData());
        // A fixed name is given instead of the real path, since the two file names would otherwise
        // make the summaries differ.
        summaries[r12] = run.processor.Summary("drawing.dxf", run.background);
        const GroundelData& m = run.model;
        records[r12] = fmt::format("{} tunnels, {} buildings, {} utilities, {} polygonal, {} circular, {} rail",
                                   m.NumTunnels(), m.NumSpecificBuildings(), m.NumSpecificUtilities(),
                                   m.NumPolygonalExcavations(), m.NumCircularExcavations(), m.NumRailTracks());
        // The faces are read from the bytes in memory, separately from the import above.
        ASSERT_TRUE(Tarvex::Data::CDXF3DFace::ReadBuffer(bytes.data(), bytes.size(), faces[r12], &error)) << error;
    }
    std::filesystem::remove_all(dir);

    EXPECT_EQ(read[0], read[1]);
    // Two each of LINE, POLYLINE, LWPOLYLINE and CIRCLE make 8 entities.
    EXPECT_EQ(std::count(read[0].begin(), read[0].end(), '\n'), 8) << read[0];
    EXPECT_NE(read[0].find("POLYLINE Excavations (20, 0, -6) (30, 0, -6)"), std::string::npos)
        << "a flat polyline lies at its elevation";
    EXPECT_EQ(drawings[0], drawings[1]);
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(records[0], "1 tunnels, 1 buildings, 2 utilities, 1 polygonal, 1 circular, 1 rail");
    EXPECT_EQ(drawings[0], "LINE Kerbs (0, -1, 0) (30, -1, 0)\nCIRCLE Tunnels d 2 (80, 80, 0)\n")
        << "the background left: the line on no recognised layer and the circle on Tunnels";

    ASSERT_EQ(faces[0].size(), 3u) << "the drawing's face and the block's two";
    for (std::size_t i = 0; i < faces[0].size(); ++i)
    {
        EXPECT_EQ(faces[0][i].GetPoints(), faces[1][i].GetPoints()) << "face " << i;
    }
    // The block's corner (2, 1, 0): 1 along x from its base, doubled, turned a quarter to +y.
    EXPECT_EQ(faces[0][1].GetPoints().size(), 3u) << "a triangle repeats its third corner";
    // Worked through: (2, 1) less the base (1, 1) is (1, 0), doubled it is (2, 0), turned by 90
    // degrees it is (0, 2), and moved to the insertion point (100, 0) it is (100, 2). The
    // tolerance allows for the turn, whose cosine is not exactly zero in floating point.
    const Vec3<double> placed = faces[0][1].GetPoints().at(1);
    EXPECT_NEAR(placed.x, 100.0, 1e-12);
    EXPECT_NEAR(placed.y, 2.0, 1e-12);
    EXPECT_NEAR(placed.z, 0.0, 1e-12);
}

// A drawing whose entities all stay background changes no result; one with any entity a pass
// takes does.
TEST(DXFProcessor, BackgroundOnlyDrawings)
{
    for (const auto& [name, backgroundOnly] : {std::pair{"background-only.dxf", true}, std::pair{"layers.dxf", false}})
    {
        Tarvex::Data::CDXFData drawing;
        std::string error;
        ASSERT_TRUE(drawing.Import((std::filesystem::path(GROUNDEL_APP_TEST_DATA_DIR) / name).string(),
                                   Tarvex::Data::CUnit(), {}, &error))
            << error;
        // The question is answered from the drawing alone, before any pass and without a model.
        EXPECT_EQ(CDXFProcessor::BackgroundOnly(drawing), backgroundOnly) << name;
    }
    EXPECT_TRUE(CDXFProcessor::BackgroundOnly(Tarvex::Data::CDXFData())) << "an empty drawing adds nothing";
}
