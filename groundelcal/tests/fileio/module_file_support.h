/*
 * Sets up a round trip for tests: FillFullModel populates a Document, Save turns it into bytes,
 * Open or OpenInto reads the bytes into another Document, and ExpectSameModules compares the two.
 * Bytes are what passes between these steps, so no stream stays open from one helper to the next.
 * BuildFile writes the same file header as Save but leaves the modules to a callback, which lets a
 * test store a version or key that Save would not. The form given when writing must be given again
 * when opening, because the helpers do not detect it from the bytes.
 */
#pragma once

// Test helpers of the model-file modules: a model with a record in every module, whole files
// saved into memory and opened from it, the JSON text of each module as the comparison of two
// models, and hand-built files of older layouts.

#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/fileio/framework/GroundelDataHelpers.h"
#include "groundelcal/model/GroundelData.h"
#include "../support/record_file.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace module_test
{

using record_file::Bytes;
using Tarvex::CVersion;
using Tarvex::Data::CHistory;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::CUnit;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::CFile;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

using record_file::FormName;
using record_file::kBinary;
using record_file::kJson;

// A model, its history and units, as a file holds them.
struct Document
{
    GroundelData data;
    CHistory history;
    CUnit units;

    // Open fills a Document through the temporary returned here, so the SModel stands for these
    // members themselves and must not outlive the Document.
    Groundel::ModelFile::SModel Model() { return {data, history, units}; }
};

struct Opened
{
    Document doc;
    std::vector<std::string> messages;
    // Holds what the last opening returned. It is no sign of a silent reading: an unrecognised
    // binary module leaves it true and adds a message.
    bool complete = false;
};

// The document is taken by value, so WriteModules works on the model of a copy and not on the
// caller's document.
inline Bytes Save(Document doc, int form)
{
    // Declared before the data file, which keeps a pointer to it, so that it is destroyed after
    // it.
    CFile memory;
    CDataFile file(&memory, form);
    Tarvex::WriteTarvexHeader(file, Tarvex::CProgTitles());
    std::vector<std::string> messages;
    EXPECT_TRUE(Groundel::ModelFile::WriteModules(file, doc.Model(), messages));
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Close comes first, so that the bytes are taken from a file whose writing is finished.
    file.Close();
    return memory.Data();
}

// Does not reset the model it reads into, so a second call on the same Opened shows what reading
// on top of existing data does; complete is then overwritten.
inline void OpenInto(const Bytes& bytes, int form, Opened& opened)
{
    CFile memory(bytes);
    CDataFile file(&memory, form);
    opened.complete = Groundel::ModelFile::Open(file, opened.doc.Model(), opened.messages);
}

inline Opened Open(const Bytes& bytes, int form)
{
    // A default model is not empty: it already has the standard curves and the built-in strain
    // set, and the file is read on top of those.
    Opened opened;
    OpenInto(bytes, form, opened);
    return opened;
}

inline std::map<std::string, std::string> ModuleTexts(Document& doc)
{
    return Groundel::ModelFile::ModuleTexts(doc.Model());
}

// Compares in both directions with failures that do not stop the test. With Tunnels and Stages
// expected but Tunnels and Mines found, it reports Stages as missing and Mines as appeared. The
// maps are keyed by description, so the order of modules in a file plays no part here.
inline void ExpectSameModules(Document& expected, Document& actual)
{
    const auto want = ModuleTexts(expected);
    const auto got = ModuleTexts(actual);
    for (const auto& [description, text] : want)
    {
        const auto found = got.find(description);
        if (found == got.end())
        {
            ADD_FAILURE() << "module missing: " << description;
            // Goes on to the next module, since there is no text to compare and found must not be
            // dereferenced.
            continue;
        }
        EXPECT_EQ(found->second, text) << description;
    }
    for (const auto& [description, text] : got)
    {
        EXPECT_TRUE(want.count(description)) << "module appeared: " << description;
    }
}

// The headers of a binary file's modules in file order, each with the file position where
// its module ends.
struct ModuleSpan
{
    CKeyParam header;
    // Position just after the header was read; the bytes from here up to end are the module's
    // records with their end marks.
    std::uint64_t bodyStart = 0;
    std::uint64_t end = 0;
};

// Reads the form kBinary only, so bytes saved as JSON cannot be passed in. The file header has to
// be read first, because the module headers start behind it.
inline std::vector<ModuleSpan> ModuleSpans(const Bytes& bytes)
{
    std::vector<ModuleSpan> spans;
    CFile memory(bytes);
    CDataFile file(&memory, kBinary);
    Tarvex::CProgTitles titles;
    EXPECT_TRUE(Tarvex::ReadTarvexHeader(file, titles));
    ModuleSpan span;
    while (file.ReadHeader(span.header))
    {
        span.bodyStart = memory.GetPosition();
        // Passes over the body without interpreting the records, so spans can be listed whatever a
        // module holds. Without this step the next ReadHeader would start inside the body.
        file.ReadToEnd(2);
        span.end = memory.GetPosition();
        // Stores a copy, which leaves the one span free to be filled again by the next header.
        spans.push_back(span);
    }
    return spans;
}

// ---- hand-built files

// A data file of either form with the file header, whose modules `modules` writes.
inline Bytes BuildFile(int form, const std::function<void(CDataFile&)>& modules)
{
    CFile memory;
    CDataFile file(&memory, form);
    Tarvex::WriteTarvexHeader(file, Tarvex::CProgTitles());
    // The callback must leave each module closed, as WriteModule does, before it starts another or
    // returns.
    modules(file);
    file.Close();
    return memory.Data();
}

// One module of `count` records at a stored version; `records` writes the body.
inline void WriteModule(CDataFile& file, Key key, int version, int count,
                        const std::function<void(CDataFile&)>& records)
{
    // Works on a copy of the registered entry, so the count and version set below do not change
    // the registry.
    CKeyParam header = Tarvex::Data::KeyInfo(key);
    // Neither the count nor the version is checked against what the callback writes; keeping them
    // in step with the body is up to the caller.
    header.SetCount(count);
    header.SetVersion(CVersion(version, 0));
    file.WriteHeader(header);
    // The end of a record is the callback's business too: the tunnel and background line callbacks
    // add a WriteEnd after Write, those of the parameters and the curve do not.
    records(file);
    // Closes from the inside out, first the array of records and then the module, so that a reader
    // finds the next header where it expects it.
    file.WriteArrayEnd(0);
    file.WriteEnd();
}

// The parameters module of today's files: without it a file counts as one of the days of a
// problem-wide k derivation, whose tunnels are converted.
inline void WriteCurrentParameters(CDataFile& file)
{
    // Write takes no version and produces today's layout, so the 6 has to follow when that layout
    // gets a new version, together with the table in the registry test.
    WriteModule(file, Key::Parameters, 6, 1, [](CDataFile& f) { GeoGroundelGeneral().Write(f); });
}

// A tunnels module of today holding one default tunnel: the module after the one a test is
// about, to show that reading goes on.
inline void WriteOneTunnel(CDataFile& file)
{
    // The 10 is tied to the layout that GeoTunnel writes in the same way as the version of the
    // parameters module above.
    WriteModule(file, Key::Tunnels, 10, 1,
                [](CDataFile& f)
                {
                    GeoTunnel().Write(f);
                    f.WriteEnd();
                });
}

// ---- a model with a record in every module

inline CGMCurve UserCurve(Tarvex::GeoGlobal::EDirection direction, const std::string& name, double scale)
{
    CGMCurve curve(true, direction, CGMCurve::LINEAR, name);
    // A grid of x = 0, 1, 2 by y = 0, 1. A scale of 0.7 turns the value at the origin from 0.1
    // into 0.07, while the values at x = 2 stay 0 for any finite scale.
    curve.SetDataCoords({{0, 0, 0.1 * scale},
                         {1, 0, 0.05 * scale},
                         {2, 0, 0.0},
                         {0, 1, 0.08 * scale},
                         {1, 1, 0.04 * scale},
                         {2, 1, 0.0}});
    // Three x values and two y values are just enough to fix order 2 in x and order 1 in y; higher
    // orders would need more points.
    curve.SetXOrder(2);
    curve.SetYOrder(1);
    // Has to follow the data and both orders, which the coefficients are derived from.
    curve.CalculateCoeffs();
    return curve;
}

// Expects a fresh Document, since it sets records by fixed one-based index. Later records refer to
// earlier ones by that index, so the order of the blocks matters, and the number of records of
// each kind is repeated in the table of the registry test.
inline void FillFullModel(Document& doc)
{
    using namespace Tarvex::Data;
    GroundelData& m = doc.data;

    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::TUNNEL);
    m.SetGeneral(general);

    // Titles as a user types them: not every one set, and not only ASCII.
    CTitles& titles = m.GetTitles();
    titles.m_jobNumber = "J4417";
    titles.m_initials = "R\u00d6";
    titles.m_jobTitle = "Station box \u2013 Phase 2";
    titles.m_subtitle = "Ground movements";
    titles.m_notes = "Line one\nLine two";
    titles.m_dateSaved = "03-Mar-2025";
    titles.m_checker = "PK";

    // Polyline 1 is used below by the gas utility and the rail track, polyline 2 by the
    // displacement polyline and the terrace.
    CPolylinePlus route("Route", 0);
    route.SetPoints({{0, -40, 100}, {30, -40, 100}, {60, -35, 100}});
    m.SetPolyline(1, route);
    CPolylinePlus main("Main", 0);
    main.SetPoints({{-20, 20, 99}, {80, 20, 99}});
    main.SetLabel(true);
    m.SetPolyline(2, main);

    CDisplacementPoint point("Monitoring point");
    point.SetPoint({12.5, -3.25, 100});
    m.SetDisplacementPoint(1, point);
    CDisplacementLine line("Section A");
    line.SetStart({-30, 5, 100});
    line.SetEnd({70, 5, 100});
    line.SetIntervalsAlongLine(40);
    line.SetInterpolate_Imported_Displacement(false);
    m.SetDisplacementLine(1, line);
    CDisplacementPolyline along("Along main");
    along.SetPolyline(2);
    along.SetIntervalsAlongLine(25);
    along.SetInterpolate_Imported_Displacement(false);
    m.SetDisplacementPolyline(1, along);
    CDisplacementGrid grid("Surface grid");
    grid.SetStart({-40, -40, 100});
    grid.SetEnd({80, -40, 100});
    grid.SetIntervalsAlongLine(24);
    grid.SetIntervalsAlongExtrusion(16);
    grid.SetExtrusionDistance(80);
    // Results as an analysis of 2 stages leaves them, in part: a few rows of the grid, the
    // point at two stage indices, stage index 2 of the line empty.
    for (int s = 0; s < 2; ++s)
    {
        for (int i = 0; i < 2; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                // Locations are asked from the grid, so its start, end, intervals and extrusion
                // must be set before this loop.
                GeoDispResult r(grid.GetLocation(i, j).x, grid.GetLocation(i, j).y, 100);
                // For s = 1, i = 1, j = 2 this gives 0.0002, -0.0002 and -0.002. For i = 0 the
                // second component is a negative zero.
                r.SetDisplacement({0.0001 * j, -0.0002 * i, -0.001 * (s + 1)});
                r.SetMajorPrincipalStrain(1e-5 * (i + j));
                r.SetName(grid.GetName());
                r.SetPointType(GeoDispResult::GridPointType);
                // Gives the third result of each row a match of 1 and the others 0, so that both
                // values are stored.
                r.SetImportMatch(j == 2 ? 1 : 0);
                grid.SetResult(s, i, j, r);
            }
        }
    }
    m.SetDisplacementGrid(1, grid);
    // The grid got its results before it was put into the model; the point and the line get theirs
    // afterwards, through references to the stored objects.
    CDisplacementPoint& stored = m.GetDisplacementPoint(1);
    GeoDispResult atPoint(12.5, -3.25, 100);
    atPoint.SetDisplacement({0.002, 0.001, -0.0125});
    atPoint.SetName(stored.GetName());
    stored.SetResult(0, 0, 0, atPoint);
    stored.SetResult(1, 0, 0, atPoint);
    CDisplacementLine& section = m.GetDisplacementLine(1);
    // Makes room for stage indices 0 to 2. Only index 1 is given a result here, so the saved file
    // has to keep the position of a stage among emptier ones.
    section.ResizeResults(3);
    section.SetResult(1, 7, 0, atPoint);

    CImportedDisplacementsSet survey("Survey 2021");
    survey.SetFileName("survey.csv");
    survey.AddDisplacement(CImportedDisplacement({1, 2, 100}, {0.001, -0.002, 0.004}));
    survey.AddDisplacement(CImportedDisplacement({3, 4, 100}, {0.0, 0.001, 0.006}));
    m.SetImportedDisplacementsSet(1, survey);

    GeoTunnel up;
    up.SetName("Up line");
    up.SetXCentreLine1(-50);
    up.SetXCentreLine2(90);
    up.SetYCentreLine1(-8);
    up.SetYCentreLine2(-8);
    up.SetZCentreLine1(80);
    up.SetZCentreLine2(78.5);
    up.SetDiameter(6.2);
    up.SetPercentLoss(1.5);
    m.SetTunnel(1, up);
    // Starts as a copy, so the levels, diameter and loss of the first tunnel are kept and only
    // name, y position and soil type differ.
    GeoTunnel down = up;
    down.SetName("Down line");
    down.SetYCentreLine1(8);
    down.SetYCentreLine2(8);
    down.SetSoilType(GeoTunnel::GRANULAR);
    m.SetTunnel(2, down);

    GeoMine mine;
    mine.SetName("Seam 1");
    mine.SetClosure(1.2);
    mine.SetPanelWidth(150);
    m.SetMine(1, mine);

    // One past the current number adds the curve behind the standard ones, whose number is not
    // assumed here.
    m.SetGMCurve(VERTICAL, m.NumGMCurves(VERTICAL) + 1, UserCurve(VERTICAL, "Site settlement", 1.0));
    m.SetGMCurve(HORIZONTAL, m.NumGMCurves(HORIZONTAL) + 1, UserCurve(HORIZONTAL, "Site horizontal", 0.7));

    CPolygonalExcavation box;
    box.SetName("Box");
    const Vec2<double> corners[] = {{0, 0}, {0, 20}, {40, 20}, {40, 0}};
    for (int i = 1; i <= 4; ++i)
    {
        box.SetCoord(i, corners[i - 1]);
        // The array counts from 0 and the corners from 1. The base levels come out as 81, 80, 79
        // and 78, so a mixed-up corner shows in the comparison.
        box.SetBaseLevel(i, 82.0 - i);
        CExcavationCorner corner;
        // The vertical curve just before the user curve added above; the horizontal index instead
        // differs from corner to corner, from 1 to 4.
        corner.SetGMCurve(VERTICAL, m.NumGMCurves(VERTICAL) - 1);
        corner.SetGMCurve(HORIZONTAL, i);
        box.SetExcavationCorner(i, corner);
    }
    box.SetSurfaceLevel(100);
    m.SetPolygonalExcavation(1, box);
    CCircularExcavation shaft;
    shaft.SetName("Shaft");
    shaft.SetCentre({60, 10});
    shaft.SetDiameter(12);
    shaft.SetBaseLevel(70);
    shaft.SetSurfaceLevel(100);
    shaft.SetGMCurve(VERTICAL, 3);
    shaft.SetGMCurve(HORIZONTAL, 3);
    m.SetCircularExcavation(1, shaft);

    CDamageCategoryStrains strict;
    strict.SetName("Strict limits");
    strict.SetStrainLimit(CDamageCategoryStrains::VerySlight, 0.0004);
    // Index 1 is taken by the built-in set. The house below refers to this set as number 2.
    m.SetDamageCategoryStrains(2, strict);

    CSpecificBuilding house;
    house.SetName("House 12");
    house.SetLine(1);
    house.SetLineStart(10);
    house.SetLineEnd(25);
    house.SetHeight(8.5);
    // Changes are made to a local copy, which takes effect only when it is set back on the house.
    CBuildingDamageProperties properties = house.GetBuildingDamageProperties();
    properties.SetDamageCategoryStrains(2);
    properties.SetVerticalOffsets({0.0, 2.5});
    house.SetBuildingDamageProperties(properties);
    m.SetSpecificBuilding(1, house);

    CGraphicSettings graphics;
    graphics.SetSmoothed(true);
    graphics.SetResultType(3);
    m.SetGraphicSettings(graphics);

    Tarvex::CGridPlaneData plane("Platform level");
    plane.SetElevation(92.5f);
    m.GetGrids().SetGridPlane(1, plane);

    CUtilityDimension pipe(true, "DN300");
    pipe.SetInternalDiameter(0.3);
    pipe.SetWallThickness(0.012);
    m.SetUtilityDimension(m.NumUtilityDimensions() + 1, pipe);
    CAcceptanceCriteria cast(true, "Cast iron");
    cast.SetAllowableStrain_Tension(100);
    cast.SetAllowableStrain_Tension_Used(true);
    m.SetAcceptanceCriteria(m.NumAcceptanceCriteria() + 1, cast);

    CUtilityCalculationOptions options;
    options.SetNeglectBenificialContribution(true);
    m.SetUtilityCalcOptions(options);
    CReEntrantCornerOptions smoothing;
    smoothing.SetReEntrantCornerSmoothing(true);
    m.SetReEntrantCornerOptions(smoothing);

    CSpecificUtility water("Water main");
    water.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_LINE);
    water.SetLine(1);
    water.SetLineStart(5);
    water.SetLineEnd(60);
    // The last dimension and criteria are the ones added above, so this block has to stay behind
    // them.
    water.SetDimension(m.NumUtilityDimensions());
    water.SetCriteria(m.NumAcceptanceCriteria());
    m.SetSpecificUtility(1, water);

    CGenericBuilding terrace("Terrace");
    terrace.SetPolyline(2);
    terrace.SetLength(30);
    terrace.SetInterval(5);
    terrace.SetDispPoints(7);
    terrace.SetLOverH({1.0, 2.0});
    m.SetGenericBuilding(1, terrace);
    CGenericUtility gas("Gas");
    gas.SetPolyline(1);
    gas.SetLength(20);
    gas.SetInterval(4);
    gas.SetDispPoints(5);
    m.SetGenericUtility(1, gas);

    CDXFLine kerb;
    kerb.SetLayer("KERB");
    kerb.m_start = {0, 0, 100};
    kerb.m_end = {50, 0, 100};
    m.GetDXFData().m_lines.push_back(kerb);
    CDXFPolyline wall;
    wall.m_points = {{0, 0, 100}, {5, 5, 100}, {10, 0, 100}};
    m.GetDXFData().m_polylines.push_back(wall);
    CDXFLWPolyline plot;
    plot.m_points = {{0, 0}, {10, 0}, {10, 10}};
    plot.m_bClosed = true;
    m.GetDXFData().m_lwPolylines.push_back(plot);
    CDXFCircle manhole;
    manhole.m_centre = {20, 20, 100};
    manhole.m_radius = 0.6;
    m.GetDXFData().m_circles.push_back(manhole);

    CStage first;
    first.SetName("Up line bored");
    first.SetTunnels(CBasicList("1"));
    m.SetStage(1, first);
    CStage second;
    second.SetName("Both lines and box");
    // The list text names tunnels 1 to 2, so this stage has both lines where the first had one.
    second.SetTunnels(CBasicList("1-2"));
    second.SetPolygonalExcavations(CBasicList("1"));
    m.SetStage(2, second);
    CStageProperty bigger;
    bigger.SetStage(2);
    bigger.SetElementType(CStageProperty::TUNNEL);
    bigger.SetRefs(CBasicList("2"));
    bigger.SetValues({6.5});
    m.SetStageProperty(1, bigger);

    CRailAcceptanceCriteria railCriteria("Network limits");
    railCriteria.SetThresholdUsed(0, true);
    railCriteria.SetThresholdValue(0, 0.004);
    m.SetRailAcceptanceCriteria(1, railCriteria);
    CRailTrack track("Up fast");
    track.SetCriteria(1);
    track.SetPolyline(1);
    track.SetPolylineStart(0);
    // Polyline 1 is 30 plus about 30.4 long, so a track from 0 to 60 fits on it.
    track.SetPolylineEnd(60);
    m.SetRailTrack(1, track);

    doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm"));
    // One session is enough for a history module with count 1; a document without sessions writes
    // none.
    doc.history.AddSession({"tester", "2024-01-02T03:04:05", "2024-01-02T04:00:00", "20.2.0.0"});
}

} // namespace module_test
