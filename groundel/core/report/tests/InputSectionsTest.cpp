// The input sections of the text report: each section's text against a reviewed golden file
// from a small model built here, the cases a model from a file can bring (references outside
// their lists, hostile names), and one rule over every model: each row fits its table.

#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/core/report/tests/ReportTestSupport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/format/TvtExport.h"
#include "tvutil/format/TvtFormat.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Groundel::Report;
using namespace Groundel::Report::Testing;
using Tarvex::CTvtFormat;
using Tarvex::STvtBlock;
using Tarvex::STvtDocument;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
namespace fs = std::filesystem;

namespace
{
using Tarvex::Data::CBasicList;

// Sets just the span, the curvature and the flag, and leaves the other fields of the result at
// their defaults. The second argument is a length, not an end: start 3 and length 2 give a segment
// from 3 to 5. With starts false the segment continues the one before it, so flags of true, false,
// true describe two combined segments made from three.
CBuildingDamageResult Segment(double start, double length, Tarvex::GeoGlobal::ECurvature curvature, bool starts)
{
    CBuildingDamageResult r;
    r.SetStart(start);
    r.SetEnd(start + length);
    r.SetCurvature(curvature);
    r.SetStartOfCombinedSegment(starts);
    return r;
}

// One model that reaches every input section, with a few references that point nowhere, as a
// file edited by hand can hold them.
struct SModel
{
    // Source() hands out the addresses of these two members, so a model has to outlive every
    // source and every Section call made from it.
    GroundelData data;
    Tarvex::Data::CUnit units;

    // The flag changes one option, the smoothing of re-entrant corners. The rest of the model is
    // the same either way, so a test that passes true sees what smoothing alone does to the
    // tables.
    explicit SModel(bool smoothing = false)
    {
        Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
        GroundelData& d = data;

        // Polyline numbers start at 1. The displacement polyline, the generic building, the
        // generic utility and the rail track below all follow number 1, so a change to its points
        // changes several golden files at once.
        Tarvex::Data::CPolylinePlus street;
        street.SetName("Street");
        street.SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 5, 1}});
        d.SetPolyline(1, street);
        // A polyline with a name but no points still gets a row of its own, with dashes where the
        // coordinates would be.
        Tarvex::Data::CPolylinePlus empty;
        empty.SetName("Empty");
        d.SetPolyline(2, empty);

        // One item of each displacement kind, so that each kind's table in section 42 has a row.
        // The edge case test finds the grid's table by its position, index 3.
        Tarvex::Data::CDisplacementPoint point("Well");
        point.SetPoint({1, 2, -3});
        d.SetDisplacementPoint(1, point);
        Tarvex::Data::CDisplacementLine line("Frontage");
        line.SetStart({0, -5, 0});
        line.SetEnd({20, -5, 0});
        line.SetIntervalsAlongLine(8);
        line.SetInterpolate_Imported_Displacement(true);
        d.SetDisplacementLine(1, line);
        Tarvex::Data::CDisplacementPolyline follow("Along street");
        follow.SetPolyline(1);
        follow.SetIntervalsAlongLine(4);
        follow.SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
        d.SetDisplacementPolyline(1, follow);
        Tarvex::Data::CDisplacementGrid grid("Section");
        grid.SetStart({0, 0, 0});
        grid.SetEnd({10, 0, 0});
        // Direction 2 is the one the report prints as "Global Z". In that case the end Z cell of
        // the base line shows a dash, while the end Y cell keeps its value.
        grid.SetExtrusionDirection(2);
        grid.SetExtrusionDistance(-8);
        grid.SetIntervalsAlongExtrusion(4);
        grid.SetCalculate(false);
        d.SetDisplacementGrid(1, grid);

        Tarvex::Data::CImportedDisplacementsSet survey;
        survey.SetName("Survey");
        survey.SetFileName("C:\\data\\survey.csv");
        Tarvex::Data::CImportedDisplacement a({1, 1, 0}, {0.001, 0.002, -0.004});
        // Bit n of the match value is printed as note n + 1: bits 1 and 4 give the cell "2,5" and
        // the two notes listed under the table.
        a.SetImportMatch((1 << 1) | (1 << 4)); // a specific building's and a generic utility's point
        survey.AddDisplacement(a);
        // No match is set here, so the notes cell of this row has to come out empty. The pair of
        // points shows both forms of the cell.
        survey.AddDisplacement(Tarvex::Data::CImportedDisplacement({2, 1, 0}, {0, 0, -0.003}));
        d.SetImportedDisplacementsSet(1, survey);
        Tarvex::Data::CImportedDisplacementsSet none;
        none.SetName("No points");
        d.SetImportedDisplacementsSet(2, none);

        GeoMine mine;
        mine.SetName("Panel 1");
        mine.SetClosure(1.5);
        mine.SetPanelWidth(120);
        mine.SetLowerStratumThickness(40);
        mine.SetUpperStratumThickness(60);
        mine.SetLowerAngleOfDraw(25);
        mine.SetUpperAngleOfDraw(35);
        mine.SetXCentreLine2(200);
        mine.SetYCentreLine2(80);
        d.SetMine(1, mine);

        // Tunnel 1 has a k value typed in at index 0. Tunnel 2 below starts as a copy of it, so
        // whatever is set on this one before the copy reaches both rows of the tunnel tables.
        GeoTunnel single;
        single.SetName("Up line");
        single.SetDiameter(6.2);
        single.SetZCentreLine1(-20);
        single.SetXCentreLine2(100);
        single.SetZCentreLine2(-22);
        single.SetPercentLoss(1.5);
        single.SetkDerivation(0, GeoTunnel::K_USER_SPECIFIED);
        single.Setk(0, 0.5);
        single.SetSubSurfaceMethod(static_cast<GeoTunnel::ESubSurfaceMethod>(0));
        single.SetGroundLevel1(1);
        single.SetGroundLevel2(2);
        d.SetTunnel(1, single);
        GeoTunnel dual = single;
        dual.SetName("Down line");
        dual.SetNumLayers(2);
        dual.SetSoilInterfaceLevel1(-5);
        dual.SetSoilInterfaceLevel2(-6);
        // Index 0 changes from a typed k to a derived one, although 0.5 was stored there before
        // the copy, while index 1 gets a typed k of 0.4. The two layers thus show one k of each
        // sort.
        dual.SetkDerivation(0, GeoTunnel::K_SELBY);
        dual.SetSubSurfaceMethod(static_cast<GeoTunnel::ESubSurfaceMethod>(1));
        dual.SetkDerivation(1, GeoTunnel::K_USER_SPECIFIED);
        dual.Setk(1, 0.4);
        dual.SetSoilType(static_cast<GeoTunnel::ESoilType>(2));
        d.SetTunnel(2, dual);

        // The options are read, changed and written back, so that the ones not named here keep the
        // values the model gave them.
        CReEntrantCornerOptions options = d.GetReEntrantCornerOptions();
        options.SetReEntrantCornerSmoothing(smoothing);
        d.SetReEntrantCornerOptions(options);

        CGMCurve vertical;
        vertical.SetName("Stiff clay settlement");
        vertical.SetDirection(VERTICAL);
        std::vector<Vec3<double>> points;
        // Nine points are one more than two full rows of four, so the curve's table must end in a
        // row with a single point. A count that is a multiple of four would no longer test the
        // short last row.
        for (int i = 0; i < 9; ++i)
        {
            // The first value is chosen apart because -0.1 * 0 is negative zero in floating point,
            // which can print with a minus sign.
            points.push_back({0.25 * i, 0, i == 0 ? 0.0 : -0.1 * i});
        }
        vertical.SetDataCoords(points);
        vertical.SetInterpolationMethod(CGMCurve::LINEAR);
        CGMCurve horizontal;
        horizontal.SetName("Stiff clay horizontal");
        horizontal.SetDirection(HORIZONTAL);
        horizontal.SetDataCoords({{0, 0, 0.1}, {1, 0, 0.05}, {2, 0, 0}, {3, 0, 0}});
        horizontal.SetInterpolationMethod(CGMCurve::POLYNOMIAL);
        // Orders 2 in x and 0 in y call for (2 + 1) * (0 + 1) = 3 coefficients, which is the
        // number set below. Change the orders and the list together.
        horizontal.SetXOrder(2);
        horizontal.SetYOrder(0);
        horizontal.SetSigFigs(3);
        horizontal.SetCoeffs({0.1, -0.05, 0.002});
        CGMCurve unused = horizontal;
        unused.SetName("Never used");
        d.SetGMCurves(VERTICAL, {vertical});
        // Curve references count from 0, so the 1 held by the corners and the shaft means the
        // second curve here. With the unused curve in front, a report that took the first curve,
        // or listed them all, would print "Never used" and fail.
        d.SetGMCurves(HORIZONTAL, {unused, horizontal});

        CPolygonalExcavation box;
        box.SetName("Box");
        box.SetSurfaceLevel(0);
        box.SetAllowGMCalcnToLevel(true);
        box.SetAllowGMCalcnToLevelValue(-12);
        for (const Vec2<double>& p : {Vec2<double>{0, 0}, Vec2<double>{30, 0}, Vec2<double>{30, 20}})
        {
            // The count is read again after the insertion. In the first pass a place is inserted
            // at 1 and corner 1 is then set; in the second both are 2. Setting a corner before its
            // place exists would address one past the end.
            box.InsertCoord(box.NumCoords() + 1, 1);
            box.SetCoord(box.NumCoords(), p);
        }
        // Base levels and corners match the three points by position. The second row of the corner
        // table therefore joins the point (30, 0), the level -15 and the unstiffened corner, which
        // the edge case test checks cell by cell.
        box.SetBaseLevels({-15, -15, -16});
        const CExcavationCorner stiff(true, false, 5, 0.1, 0.25, 0.5, 6, 0.15, 0.3, 0.4, true, 0, 1);
        const CExcavationCorner loose(false, false, 5, 0.1, 0.25, 0.5, 6, 0.15, 0.3, 0.4, false, 0, 1);
        CExcavationCorner dangling = stiff;
        dangling.SetGMCurve(VERTICAL, 6); // beyond the one vertical curve: shown as curve 7
        box.SetExcavationCorners({stiff, loose, dangling});
        d.SetPolygonalExcavation(1, box);
        // A circle has no corners to hold curve references, so they are set on the excavation
        // itself, again counted from 0.
        CCircularExcavation shaft;
        shaft.SetName("Shaft");
        shaft.SetCentre({12.3456, -7.5});
        shaft.SetDiameter(8);
        shaft.SetBaseLevel(-30);
        shaft.SetContribution(CExcavation::NEGATIVE);
        shaft.SetGMCurve(VERTICAL, 0);
        shaft.SetGMCurve(HORIZONTAL, 1);
        d.SetCircularExcavation(1, shaft);

        CDamageCategoryStrains strains;
        strains.SetName("Burland");
        // Buildings refer to strain sets by number from 1, unlike the curve references, which
        // count from 0. The one set in this list is number 1.
        d.SetDamageCategoryStrains(std::vector<CDamageCategoryStrains>{strains});

        CSpecificBuilding terrace;
        terrace.SetName("Terrace");
        terrace.SetSubBuildingName("No. 1");
        terrace.SetLine(1);
        terrace.SetLineStart(2);
        terrace.SetLineEnd(12);
        terrace.SetHeight(10);
        CBuildingDamageProperties defaults;
        defaults.SetDamageCategoryStrains(1);
        // Two offsets give the terrace two places in the combinations table for each stage, which
        // the row counts in the edge case test depend on.
        defaults.SetVerticalOffsets({0.0, 1.5});
        terrace.SetBuildingDamageProperties(defaults);
        // The copy keeps the position and height of the terrace but points at a line and a strain
        // set that do not exist. The report must then print the bare numbers, 5 and 3, where a
        // name would otherwise stand.
        CSpecificBuilding stray = terrace;
        stray.SetName("Stray");
        stray.SetSubBuildingName("");
        stray.SetLine(5); // the model has one line
        CBuildingDamageProperties stored = defaults;
        stored.SetDamageCategoryStrains(3); // and one strain set
        stored.SetDefaultProperties(false);
        stored.SetI(Tarvex::GeoGlobal::Hogging, 2);
        // Replaces the two offsets copied from the defaults, which leaves the stray one row per
        // stage against the terrace's two.
        stored.SetVerticalOffsets({0.0});
        stray.SetBuildingDamageProperties(stored);
        // The order fixes the numbers: the terrace is building 1, the one AddCombinations fetches,
        // and the tests read the stray from the second data row.
        d.SetSpecificBuildings({terrace, stray});

        CGenericBuilding estate;
        estate.SetName("Estate");
        estate.SetPolyline(1);
        estate.SetInterval(2.5);
        estate.SetLength(4);
        estate.SetDispPoints(5);
        // The two ratios are printed in one cell as "0.1,0.2". They also give the transect results
        // two positions, 0 and 1, which AddCombinations fills separately.
        estate.SetLOverH({0.1, 0.2});
        CBuildingDamageProperties generic;
        generic.SetDamageCategoryStrains(1);
        generic.SetVerticalOffsets({0.0});
        estate.SetBuildingDamageProperties(generic);
        // Polyline 9 is beyond the two in the model, so its number is shown and its name becomes a
        // dash. This building also carries its own bending properties, where the estate uses the
        // defaults.
        CGenericBuilding lost = estate;
        lost.SetName("Lost");
        lost.SetPolyline(9);
        CBuildingDamageProperties own = generic;
        own.SetDefaultProperties(false);
        own.SetI(Tarvex::GeoGlobal::Sagging, 3);
        lost.SetBuildingDamageProperties(own);
        d.SetGenericBuildings({estate, lost});

        CUtilityDimension dn300;
        dn300.SetName("DN300");
        d.SetUtilityDimension(1, dn300);
        CAcceptanceCriteria criteria;
        criteria.SetName("Cast iron");
        criteria.SetRotation_Threshold_Used(true);
        criteria.SetRotation_Threshold(0.5);
        d.SetAcceptanceCriteria(1, criteria);
        // The dimension exists but criteria number 4 does not. The sewer below is the other way
        // round, with dimension 2 missing and criteria 1 present, so both references are tested
        // with and without a target.
        CSpecificUtility main;
        main.SetName("Water main");
        main.SetSubUtilityName("West");
        main.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_LINE);
        main.SetLine(1);
        main.SetLineEnd(10);
        main.SetDimension(1);
        main.SetCriteria(4);
        main.SetUtilityType(CUtility::JOINTED);
        main.SetPipeLength(3);
        CSpecificUtility gas = main;
        gas.SetName("Gas main");
        gas.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_POLYLINE);
        gas.SetDisplacementPolyline(1);
        gas.SetPolySegContinuousStrains(true);
        gas.SetUtilityType(CUtility::CONTINUOUS);
        CSpecificUtility broken = main;
        broken.SetName("Old drain");
        broken.SetLine(3);
        d.SetSpecificUtility(1, main);
        d.SetSpecificUtility(2, gas);
        d.SetSpecificUtility(3, broken);
        CGenericUtility sewer;
        sewer.SetName("Sewer");
        sewer.SetPolyline(1);
        sewer.SetDimension(2);
        sewer.SetCriteria(1);
        sewer.SetInterval(2.5);
        sewer.SetLength(4);
        sewer.SetDispPoints(5);
        d.SetGenericUtility(1, sewer);

        CRailAcceptanceCriteria rail;
        rail.SetName("Network Rail");
        rail.SetThresholdUsed(0, true);
        rail.SetThresholdValue(0, 0.01);
        rail.SetBase(1, 3);
        d.SetRailAcceptanceCriteria(1, rail);
        CRailTrack up;
        up.SetName("Up fast");
        up.SetSubRailTrackName("North rail");
        up.SetPolyline(1);
        up.SetPolylineEnd(10);
        up.SetWidth(1.435);
        up.SetCriteria(1);
        up.SetAssessmentInterval(1);
        CRailTrack gone = up;
        gone.SetName("Siding");
        gone.SetPolyline(7);
        d.SetRailTracks({up, gone});

        // Stage 1 and stage 2 between them use each excavation kind and a tunnel. The name of
        // stage 2 has 26 characters, and the smoothing test expects a column width of 27 from it,
        // so a longer name means a new number there.
        CStage dig;
        dig.SetName("Dig to formation");
        dig.SetTunnels(CBasicList("1"));
        dig.SetPolygonalExcavations(CBasicList("1"));
        d.SetStage(1, dig);
        CStage shaftStage;
        shaftStage.SetName("Sink the ventilation shaft");
        shaftStage.SetCircularExcavations(CBasicList("1"));
        d.SetStage(2, shaftStage);
        // Three values, one for each corner of the box. The two copies differ only in the stage
        // number: 0 and 99 lie on either side of the valid 1 to 2 and must show a dash in place of
        // a stage name.
        CStageProperty deeper;
        deeper.SetStage(2);
        deeper.SetElementType(CStageProperty::POLYGONAL_EXCAVATION);
        deeper.SetRefs(CBasicList("1"));
        deeper.SetValues({-18, -18, -19});
        CStageProperty early = deeper;
        early.SetStage(0);
        CStageProperty late = deeper;
        late.SetStage(99);
        d.SetStageProperties({deeper, early, late});
    }

    // The source points into this model and copies none of it. A change made to the model after
    // this call is therefore seen by the next Section, and a source taken from a temporary model
    // would be left dangling.
    SReportSource Source() const { return {&data, &units, nullptr, nullptr, "/models/fixture.gnd"}; }
};

// The model with combined segments at stage 1: the terrace's first offset and the estate's
// transect for its second L/H value.
void AddCombinations(GroundelData& d)
{
    using Tarvex::GeoGlobal::Hogging;
    using Tarvex::GeoGlobal::Sagging;
    // Needs the terrace to be building 1 and edits it in place through the reference. The flag in
    // each call separates the segments as marked by the user (false) from the joined results
    // (true): 0 to 3 and 3 to 5 become 0 to 5, and 5 to 10 stays alone.
    CSpecificBuilding& terrace = d.GetSpecificBuilding(1);
    terrace.SetBuildingDamageResults(1, false, 0,
                                     {Segment(0, 3, Hogging, true), Segment(3, 2, Hogging, false),
                                      Segment(5, 5, Sagging, true)});
    // What the analysis made of that combination: segments 1 and 2 as one.
    terrace.SetBuildingDamageResults(1, true, 0, {Segment(0, 5, Hogging, true), Segment(5, 5, Sagging, true)});
    CGenericBuilding& estate = d.GetGenericBuilding(1);
    CBuildingTransect transect;
    estate.AddTransect(transect);
    // The results go to the transect held by the building, fetched again by its number 1, and not
    // to the local one. The last index picks the L/H value: one segment for the first value, three
    // for the second, of which the first two are joined.
    estate.GetTransect(1).SetBuildingDamageResults(1, false, 0, 0, {Segment(0, 4, Hogging, true)});
    estate.GetTransect(1).SetBuildingDamageResults(
        1, false, 0, 1, {Segment(0, 1, Hogging, true), Segment(1, 1, Hogging, false), Segment(2, 2, Sagging, true)});
}

// Section 41 maps to input-41.txt. The update run and the comparison both take the path from here,
// so they cannot drift apart.
fs::path GoldenFile(int code)
{
    return fs::path(GROUNDEL_REPORT_GOLDEN_DIR) / ("input-" + std::to_string(code) + ".txt");
}
} // namespace

// Each section's text against its reviewed golden file; GROUNDEL_UPDATE_GOLDEN=1 rewrites them.
TEST(InputSections, EachSectionMatchesItsReviewedText)
{
    SModel model;
    AddCombinations(model.data);
    // The variable counts as soon as it is set, whatever its value, so GROUNDEL_UPDATE_GOLDEN=0
    // rewrites the files too. An update run compares nothing and says nothing about whether the
    // text is right.
    const bool update = std::getenv("GROUNDEL_UPDATE_GOLDEN") != nullptr;
    for (int code = 41; code <= 50; ++code)
    {
        const std::string text = PlainText(Section(model.Source(), code));
        const fs::path file = GoldenFile(code);
        if (update)
        {
            std::ofstream(file, std::ios::binary) << text;
            continue;
        }
        // Read in binary, as it was written, so that line ends are compared byte for byte on every
        // platform.
        std::ifstream in(file, std::ios::binary);
        // A missing golden file ends the test at once, while a difference in the text is only
        // recorded and the remaining sections are still compared.
        ASSERT_TRUE(in) << file;
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << "item " << code;
    }
}

TEST(InputSections, ImportedDisplacementsListOnceWithTheNotesOfTheirCoincidences)
{
    SModel model;
    const std::string markup = Section(model.Source(), 43);
    const STvtDocument doc = CTvtFormat::Parse(markup);
    ASSERT_EQ(Tables(doc).size(), 1u); // two sets, one table
    const auto rows = DataRows(doc, 0);
    ASSERT_EQ(rows.size(), 2u); // the set without points adds no rows
    EXPECT_EQ(rows[0].back(), "2,5");
    EXPECT_EQ(rows[1].back(), "");
    EXPECT_EQ(rows[1][0], " "); // the set is named on its first row only
    std::vector<std::string> notes;
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::ListItem)
        {
            // Takes the first character as the note's number, which works for numbers of one
            // digit; a note 10 would be read as 1.
            notes.push_back(block.Text().substr(0, 1));
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"2", "5"}));
}

TEST(InputSections, CasesFromTheEdgeLists)
{
    SModel model;
    AddCombinations(model.data);
    // The source refers to the model, so one serves all the sections below. The case with deleted
    // results uses a model of its own and leaves the combined results here as they are.
    const SReportSource source = model.Source();

    // Polylines: three points name the polyline once; an empty one shows dashes.
    const auto polylines = DataRows(CTvtFormat::Parse(Section(source, 41)), 0);
    // Three points of the street and one row for the empty polyline make four.
    ASSERT_EQ(polylines.size(), 4u);
    EXPECT_EQ(polylines[0][1], "Street");
    EXPECT_EQ(polylines[1][1], " ");
    EXPECT_EQ(polylines[3], (std::vector<std::string>{"2", "Empty", "-", "-", "-"}));
    // The last argument asks for the full form, in which the name is repeated on every row instead
    // of giving way to a single space.
    const auto full = DataRows(CTvtFormat::Parse(Section(source, 41, false, true)), 0);
    EXPECT_EQ(full[2][1], "Street");

    // A grid extruded along Z shows no base line end Z.
    const STvtDocument data = CTvtFormat::Parse(Section(source, 42));
    const auto grid = DataRows(data, 3).at(0);
    EXPECT_EQ(grid[2], "Global Z");
    EXPECT_EQ(grid[8], "-");
    EXPECT_NE(grid[7], "-");

    // Curves: nine points make rows of 4, 4 and 1; the unused curve has no table.
    const std::string excavations = Section(source, 46);
    const STvtDocument curves = CTvtFormat::Parse(excavations);
    EXPECT_FALSE(Contains(excavations, "Never used"));
    std::vector<int> perRow;
    for (const STvtBlock* table : Tables(curves))
    {
        for (const auto& row : Rows(*table))
        {
            // A row of points is recognised by its shape, two cells with a single space in the
            // first, and each point opens one bracket. The vertical curve gives 4, 4 and 1, then
            // the four points of the horizontal curve fill one more row.
            if (row.size() == 2 && row[0] == " ")
            {
                perRow.push_back(static_cast<int>(std::count(row[1].begin(), row[1].end(), '[')));
            }
        }
    }
    EXPECT_EQ(perRow, (std::vector<int>{4, 4, 1, 4}));
    // The corner whose vertical curve is not in the list names its number.
    const auto sides = DataRows(curves, 2);
    ASSERT_EQ(sides.size(), 3u);
    // The stored index 6 is printed as 6 + 1, since the report counts curves from 1.
    EXPECT_EQ(sides[2][5], "7");
    EXPECT_EQ(sides[0][5], "Stiff clay settlement");
    EXPECT_EQ(sides[0][6], "Stiff clay horizontal");
    // An unstiffened corner: "No" and dashes to the end of the row.
    const auto corners = DataRows(curves, 1);
    EXPECT_EQ(corners[1], (std::vector<std::string>{"2", "30.00", "0", "-15.00", "No", "No", "-", "-", "-", "-", "-", "-"}));

    // Buildings: a 10 m default building; a line and a strain set beyond their lists.
    const STvtDocument buildings = CTvtFormat::Parse(Section(source, 47));
    const auto geometry = DataRows(buildings, 1);
    EXPECT_EQ(geometry[1][3], "5");
    EXPECT_EQ(geometry[1][8], "3");
    const auto bending = DataRows(buildings, 2);
    EXPECT_EQ(bending[0][4], "Yes");
    // With a height of 10 the cube is 1000. Divided by 3 it is the second moment of a unit width
    // about an edge, divided by 12 that about mid-height, and the 10 and 5 checked below are the
    // matching distances. The tolerance of 0.05 allows for rounding in the printed text.
    EXPECT_NEAR(std::stod(bending[0][5]), 1000.0 / 3, 0.05);
    EXPECT_NEAR(std::stod(bending[0][8]), 1000.0 / 12, 0.05);
    EXPECT_NEAR(std::stod(bending[0][6]), 10.0, 1e-9);
    EXPECT_NEAR(std::stod(bending[0][10]), 5.0, 1e-9);
    // Specific combinations: every stage, building and offset; the combined results, counted
    // per offset (segments 1 and 2 joined are one row of 5 m).
    const auto specific = DataRows(buildings, 3);
    std::vector<std::vector<std::string>> combinedRows;
    for (const auto& row : specific)
    {
        // The length of a row tells the two kinds apart: those with combined results have 11
        // cells. Their last five are compared, as these hold the extent, the curvature and the
        // counter.
        if (row.size() == 11)
        {
            combinedRows.push_back(std::vector<std::string>(row.end() - 5, row.end()));
        }
    }
    EXPECT_EQ(combinedRows, (std::vector<std::vector<std::string>>{{"1", "0", "5.000", "Hogging", "1"},
                                                                   {"2", "5.000", "5.000", "Sagging", "2"}}));
    // 3 stages x (2 offsets of the terrace, 1 of the stray), one offset combined in 2 rows.
    EXPECT_EQ(specific.size(), 3u * 3u - 1u + 2u);
    // Combined since the last analysis, so without combined results yet: the offset has no row,
    // and with no row at all the table says no building has segments combined.
    SModel pending;
    AddCombinations(pending.data);
    pending.data.GetSpecificBuilding(1).DeleteBuildingDamageResults(1, true);
    const auto pendingRows = DataRows(CTvtFormat::Parse(Section(pending.Source(), 47)), 3);
    EXPECT_EQ(pendingRows.size(), 3u * 3u - 1u);
    EXPECT_TRUE(std::none_of(pendingRows.begin(), pendingRows.end(), [](const auto& row) { return row.size() == 11; }));
    // Generic: the L/H list, a polyline beyond the list, default properties as dashes.
    const auto generic = DataRows(buildings, 4);
    EXPECT_EQ(generic[0][8], "0.1,0.2");
    EXPECT_EQ(generic[1][3], "9");
    EXPECT_EQ(generic[1][4], "-");
    const auto genericBending = DataRows(buildings, 5);
    EXPECT_EQ(genericBending[0][5], "Yes");
    EXPECT_EQ(genericBending[0][11], "-");
    EXPECT_EQ(genericBending[1][5], "No");
    // Generic combinations restart the counter for every L/H value.
    std::vector<std::string> counters;
    for (const auto& row : DataRows(buildings, 6))
    {
        if (row.size() == 12)
        {
            counters.push_back(row.back());
        }
    }
    // The first value has one segment and gives "1". The second has three, of which two are joined
    // and share a number, so it gives "1", "1", "2". A counter that ran on would give "2" in the
    // second place.
    EXPECT_EQ(counters, (std::vector<std::string>{"1", "1", "1", "2"}));

    // Utilities: a criteria number beyond the list, a missing line, a continuous pipe.
    const STvtDocument utilities = CTvtFormat::Parse(Section(source, 48));
    // Unlike DataRows, Rows keeps the heading rows. Here two come first, so index 2 is the water
    // main, 3 the gas main and 4 the old drain.
    const auto specificUtilities = Rows(*Tables(utilities).at(2));
    EXPECT_EQ(specificUtilities[2][5], "4");
    EXPECT_EQ(specificUtilities[4][7], "3");
    EXPECT_EQ(specificUtilities[4][9], "-");
    EXPECT_EQ(specificUtilities[3][3], "No");
    EXPECT_EQ(specificUtilities[3][14], "-");
    EXPECT_EQ(specificUtilities[3][11], "Yes");

    // Rail: a polyline beyond the list; stages: a property's stage outside 1 .. n.
    const auto tracks = Rows(*Tables(CTvtFormat::Parse(Section(source, 49))).at(1));
    EXPECT_EQ(tracks[3][3], "7");
    EXPECT_EQ(tracks[3][4], "-");
    // This table has one heading row, so indices 1 to 3 are the property for stage 2, then those
    // for stages 0 and 99.
    const auto properties = Rows(*Tables(CTvtFormat::Parse(Section(source, 50))).at(1));
    EXPECT_EQ(properties[1][2], "Sink the ventilation shaft");
    EXPECT_EQ(properties[2][2], "-");
    EXPECT_EQ(properties[3][2], "-");
    EXPECT_EQ(properties[1][3], "Polygonal Excavation");
    EXPECT_EQ(properties[1][5], "Diameter");
    EXPECT_EQ(properties[1][6], "Base Level(s)");
}

// Stage and property lists read as the user types them in the stages table and dialogs.
TEST(InputSections, StageListsReadAsTheUserTypesThem)
{
    // Commas turn into spaces, a dash into "to", and an empty list into "none". The numbers are
    // not checked against the model: "2 4" is expected for the polygonal excavations too, though
    // there is just one.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"1 to 2", "1 to 2"}, {"2 4", "2 4"}, {"1,3-4", "1 3 to 4"}, {"", "none"}, {"all", "all"}};
    for (const auto& c : cases)
    {
        SModel model;
        // The lists are changed through references into the model, so the changes must be made
        // before Source() is read. The same text goes into all three element lists and the first
        // property, and each has its own cell to check.
        CStage& stage = model.data.GetStage(1, true);
        stage.SetTunnels(CBasicList(c.typed, 0));
        stage.SetPolygonalExcavations(CBasicList(c.typed, 0));
        stage.SetCircularExcavations(CBasicList(c.typed, 0));
        model.data.GetStageProperty(1).SetRefs(CBasicList(c.typed, 0));
        const STvtDocument doc = CTvtFormat::Parse(Section(model.Source(), 50));
        const auto stages = Rows(*Tables(doc).at(0));
        ASSERT_GE(stages.size(), 2u);
        EXPECT_EQ(stages[1][2], c.shown) << c.typed;
        EXPECT_EQ(stages[1][3], c.shown) << c.typed;
        EXPECT_EQ(stages[1][4], c.shown) << c.typed;
        const auto properties = Rows(*Tables(doc).at(1));
        ASSERT_GE(properties.size(), 2u);
        EXPECT_EQ(properties[1][4], c.shown) << c.typed;
    }
}

TEST(InputSections, SmoothingRepeatsTheStagesAndWidensTheCornerTable)
{
    SModel model(true);
    const STvtDocument stages = CTvtFormat::Parse(Section(model.Source(), 50));
    const auto rows = Rows(*Tables(stages).at(0));
    // One heading row and the two stages listed twice make five, so index 3 is the first stage
    // again.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3][1], "Dig to formation");
    EXPECT_EQ(Tables(stages).at(0)->widths.at(1), 27); // the longest listed name, and one more
    const STvtDocument excavations = CTvtFormat::Parse(Section(model.Source(), 46));
    const auto corners = Rows(*Tables(excavations).at(1));
    // Without smoothing a row of this table has 12 cells, as the edge case test shows; smoothing
    // adds three. The heading is checked too, since it has to widen along with the data.
    EXPECT_EQ(corners[0].size(), 15u);
    EXPECT_EQ(corners[1].size(), 15u);
    EXPECT_EQ(corners[4].size(), 15u); // the unstiffened corner's dashes run on
}

TEST(InputSections, HostileNamesPrintAsText)
{
    SModel model;
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, "bac" would become part of the character code. The control character is expected to
    // print as a space, hence the two spaces before "back" below.
    model.data.GetPolyline(1).SetName("<b>Bold</b> & \x01" "back");
    model.data.GetMine(1).SetName("</table><tr>");
    const struct
    {
        int code;
        const char* shown;
    } cases[] = {{41, "<b>Bold</b> &  back"}, {44, "</table><tr>"}};
    for (const auto& c : cases)
    {
        const std::string markup = Section(model.Source(), c.code);
        // The two checks cover different failures: a name taken as markup would upset the table's
        // rows, and a name stripped or altered would not read back as it was given.
        ExpectRowsFitTheirTables(markup, "hostile");
        EXPECT_TRUE(Contains(PlainText(markup), c.shown)) << c.code;
    }
}

TEST(InputSections, StripesShadeEverySecondDataRow)
{
    SModel model;
    for (const auto& [code, index] : {std::pair{41, 0}, std::pair{45, 0}, std::pair{47, 1}})
    {
        const STvtDocument doc = CTvtFormat::Parse(Section(model.Source(), code, true));
        const STvtBlock& table = *Tables(doc).at(static_cast<std::size_t>(index));
        std::vector<bool> shaded;
        bool past = false;
        for (const auto& row : table.rows)
        {
            // A row without cells divides the headings from the data. The flag is tested before it
            // is updated, so the dividing row itself is not collected and index 0 is the first
            // data row, which must be unshaded.
            if (past)
            {
                shaded.push_back(row.shaded);
            }
            past = past || row.cells.empty();
        }
        // With fewer than two data rows no shaded row would be due, and the loop below would prove
        // little.
        ASSERT_GE(shaded.size(), 2u) << code;
        for (std::size_t i = 0; i < shaded.size(); ++i)
        {
            EXPECT_EQ(shaded[i], i % 2 == 1) << code << " row " << i;
        }
    }
}

TEST(InputSections, EveryRowFitsItsTableInEveryModel)
{
    std::vector<std::pair<std::string, SReportSource>> sources;
    std::vector<Groundel::Examples::SExample> examples = Groundel::Examples::All();
    // Taken by reference because the sources keep pointers to the example's data, units and
    // history; a copy would be gone after its turn of the loop. For the same reason the list must
    // not grow once the pointers are taken.
    for (auto& e : examples)
    {
        sources.emplace_back(e.name, SReportSource{&e.data, &e.units, &e.history, nullptr, {}});
    }
    // Named locals, declared before the sources are used, since each source points into its model
    // until the last loop ends.
    SModel plain;
    SModel smoothed(true);
    SModel combined;
    AddCombinations(combined.data);
    sources.emplace_back("fixture", plain.Source());
    sources.emplace_back("smoothed", smoothed.Source());
    sources.emplace_back("combined", combined.Source());
    for (const auto& [name, source] : sources)
    {
        // Both forms are tried because the full one fills name cells that the short one leaves as
        // a space. Shading is on in both.
        for (const bool full : {false, true})
        {
            const std::string markup = Section(source, 38, true, full);
            // Without a table there would be no rows to measure, and the check that follows could
            // pass on an empty report.
            EXPECT_TRUE(Contains(markup, "<table")) << name;
            ExpectRowsFitTheirTables(markup, name);
        }
    }
}
