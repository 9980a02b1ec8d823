// The results sections of the text report: each section's text against a reviewed golden file
// from a small model whose results are set by hand, the cases of the edge lists that a golden
// file does not show plainly, results a file can bring that point nowhere, and the rule that
// every row fits its table, over the analysed sample models too.

#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/core/report/tests/ReportTestSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Groundel::Report;
using namespace Groundel::Report::Testing;
using Tarvex::Data::CBasicList;
using Tarvex::Data::GeoDispResult;
namespace fs = std::filesystem;

namespace
{
GeoDispResult Result(const Vec3<double>& at, const Vec3<double>& movement, int importMatch = 0)
{
    GeoDispResult r(at.x, at.y, at.z);
    r.SetDisplacement(movement);
    r.SetImportMatch(importMatch);
    return r;
}

CRailTrack::SRailResult RailPoint(double chainage, double left, double right, bool twistValid)
{
    CRailTrack::SRailResult r;
    r.m_dChainage = chainage;
    r.m_bCantValid = true;
    r.m_CantPoints[0] = Result({chainage, 0.7, 0}, {0, 0, left});
    r.m_CantPoints[1] = Result({chainage, -0.7, 0}, {0, 0, right});
    r.m_dCant = left - right;
    for (int base = 0; base < 2; ++base)
    {
        r.m_bTwistValid[base] = twistValid;
        for (int end = 0; end < 2; ++end)
        {
            r.m_TwistPoints[base][end][0] = Result({chainage - 1.5 + 3 * end, 0.7, 0}, {0, 0, left});
            r.m_TwistPoints[base][end][1] = Result({chainage - 1.5 + 3 * end, -0.7, 0}, {0, 0, right});
            r.m_dTwistCant[base][end] = left - right;
        }
        r.m_dTwist[base] = 0.001 * (base + 1);
    }
    return r;
}

// A street with one stage, which digs a box around the middle of the kerb line: a point,
// the kerb line (0,0,0)-(10,0,0) in two intervals, a polyline along it, a small grid and a
// railway, all with results set by hand, and one imported survey point.
struct SResultsModel
{
    GroundelData data;
    Tarvex::Data::CUnit units;

    SResultsModel()
    {
        Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
        GroundelData& d = data;

        CPolygonalExcavation box;
        box.SetName("Box");
        for (const Vec2<double>& p : {Vec2<double>{4, -1}, Vec2<double>{6, -1}, Vec2<double>{6, 1}, Vec2<double>{4, 1}})
        {
            box.InsertCoord(box.NumCoords() + 1, 1);
            box.SetCoord(box.NumCoords(), p);
        }
        box.SetBaseLevels({-5, -5, -5, -5});
        d.SetPolygonalExcavation(1, box);
        CStage dig;
        dig.SetName("Dig");
        dig.SetPolygonalExcavations(CBasicList("1"));
        d.SetStage(1, dig);

        Tarvex::Data::CImportedDisplacementsSet survey;
        survey.SetName("Survey");
        survey.AddDisplacement(Tarvex::Data::CImportedDisplacement({10, 0, 0}, {0, 0, -0.002}));
        d.SetImportedDisplacementsSet(1, survey);

        Tarvex::Data::CDisplacementPoint well("Well");
        well.SetPoint({20, 5, 0});
        d.SetDisplacementPoint(1, well);
        Tarvex::Data::CDisplacementLine kerb("Kerb");
        kerb.SetStart({0, 0, 0});
        kerb.SetEnd({10, 0, 0});
        kerb.SetIntervalsAlongLine(2);
        d.SetDisplacementLine(1, kerb);
        Tarvex::Data::CPolylinePlus street;
        street.SetName("Street");
        street.SetPoints({{0, 3, 0}, {10, 3, 0}});
        d.SetPolyline(1, street);
        Tarvex::Data::CDisplacementPolyline along("Along street");
        along.SetIntervalsAlongLine(1);
        along.SetInterpolate_Imported_Displacement(false);
        d.SetDisplacementPolyline(1, along);
        Tarvex::Data::CDisplacementGrid grid("Yard");
        grid.SetStart({20, 0, 0});
        grid.SetEnd({22, 0, 0});
        grid.SetIntervalsAlongLine(1);
        grid.SetIntervalsAlongExtrusion(1);
        grid.SetExtrusionDistance(2);
        d.SetDisplacementGrid(1, grid);

        for (int stage = 0; stage < 2; ++stage)
        {
            const double s = 0.001 * (stage + 1);
            d.GetDisplacementPoint(1).SetResult(stage, 0, 0, Result({20, 5, 0}, {s, -s, -2 * s}));
            for (int i = 0; i < 3; ++i)
            {
                // The survey point at the line's end is added to its result.
                d.GetDisplacementLine(1).SetResult(stage, i, 0,
                                                   Result({5.0 * i, 0, 0}, {s * i, s, -3 * s}, i == 2 ? 1 : 0));
            }
            for (int i = 0; i < 2; ++i)
            {
                d.GetDisplacementPolyline(1).SetResult(stage, i, 0, Result({10.0 * i, 3, 0}, {0, s, -s}));
                for (int j = 0; j < 2; ++j)
                {
                    d.GetDisplacementGrid(1).SetResult(stage, i, j,
                                                       Result({20.0 + 2 * i, 2.0 * j, 0}, {s, 0, -s}, i == 1 && j == 1));
                }
            }
        }

        CRailAcceptanceCriteria rail;
        rail.SetName("Plain line");
        rail.SetThresholdUsed(0, true);
        rail.SetThresholdValue(0, 0.010);
        rail.SetLimitUsed(0, true);
        rail.SetLimitValue(0, 0.015);
        for (int type = 1; type <= 2; ++type)
        {
            rail.SetBase(type, 3.0 * type);
            rail.SetThresholdUsed(type, true);
            rail.SetThresholdValue(type, 0.003);
            rail.SetLimitUsed(type, false);
        }
        d.SetRailAcceptanceCriteria(1, rail);
        CRailTrack down;
        down.SetName("Down main");
        down.SetCriteria(1);
        d.SetRailTracks({down});
        for (int stage = 0; stage < 2; ++stage)
        {
            CRailTrack::SRailResult marked = RailPoint(6, -0.012, 0, true);
            marked.m_CantPoints[0].SetImportMatch(1);
            marked.m_CantPoints[1].SetImportMatch(1);
            marked.m_TwistPoints[0][1][1].SetImportMatch(1);
            d.GetRailTrack(1).SetResults(stage, {RailPoint(3, 0.010, 0, false), marked, RailPoint(9, 0, 0, true)});
        }
    }

    SReportSource Source() const { return {&data, &units, nullptr, nullptr, "/models/street.gnd"}; }
};

fs::path GoldenFile(const std::string& name)
{
    return fs::path(GROUNDEL_REPORT_GOLDEN_DIR) / name;
}

void ExpectGolden(const std::string& name, const std::string& text)
{
    const fs::path file = GoldenFile(name);
    if (std::getenv("GROUNDEL_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream(file, std::ios::binary) << text;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

CResultsReport Report(const SReportSource& source, int code, int stage, int element)
{
    CResultsReport report(source);
    report.m_iItemCode = code;
    report.m_iStage = stage;
    report.m_iElement = element;
    return report;
}

std::string Build(const SReportSource& source, int code, int stage = -1, int element = -1, bool stripes = false)
{
    CResultsReport report = Report(source, code, stage, element);
    report.m_bUseAltBackColour = stripes;
    report.BuildOutput();
    return report.Output();
}

std::vector<std::string> ListItems(const STvtDocument& doc)
{
    std::vector<std::string> items;
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::ListItem)
        {
            items.push_back(block.Text());
        }
    }
    return items;
}

// The data rows of the first table: past its two header rows, without the blank row some
// tables keep between the headers and the data.
std::vector<std::vector<std::string>> BodyRows(const std::string& markup)
{
    const auto all = Rows(*Tables(CTvtFormat::Parse(markup)).at(0));
    std::vector<std::vector<std::string>> body;
    for (std::size_t i = 2; i < all.size(); ++i)
    {
        if (!all[i].empty())
        {
            body.push_back(all[i]);
        }
    }
    return body;
}

// The shading of each data row of the first table.
std::vector<bool> Shading(const std::string& markup)
{
    const STvtDocument doc = CTvtFormat::Parse(markup);
    std::vector<bool> shaded;
    bool past = false;
    for (const auto& row : Tables(doc).at(0)->rows)
    {
        if (past)
        {
            shaded.push_back(row.shaded);
        }
        past = past || row.cells.empty();
    }
    return shaded;
}
} // namespace

// Each section's text against its reviewed golden file; GROUNDEL_UPDATE_GOLDEN=1 rewrites them.
TEST(ResultsSections, EachSectionMatchesItsReviewedText)
{
    SResultsModel model;
    for (const int code : {55, 56, 57, 58, 89, 90, 92, 93, 95, 96})
    {
        ExpectGolden("results-" + std::to_string(code) + ".txt", PlainText(Section(model.Source(), code)));
    }
    // The kerb line fully populated, as a spreadsheet reads it.
    ExpectGolden("results-56-full.csv",
                 Tarvex::ExportTvtCsv(CTvtFormat::Parse(Section(model.Source(), 56, false, true))));
}

TEST(ResultsSections, DisplacementLineRowsFollowTheExcavationsAndTheImports)
{
    SResultsModel model;
    const STvtDocument doc = CTvtFormat::Parse(Build(model.Source(), 56));
    const auto rows = DataRows(doc, 0);
    ASSERT_EQ(rows.size(), 6u); // three points in each of two stages
    // The box around (5,0,0) (the base model holds every excavation): the point keeps its
    // coordinates, one cell stands for the six movement columns (strains are not valid with an
    // excavation in the model); the other points show their movements.
    EXPECT_EQ(rows[4].size(), 9u);
    EXPECT_EQ(rows[4][8], "Point lies within an excavation.");
    EXPECT_EQ(rows[1].size(), 9u);
    EXPECT_EQ(rows[0].size(), 14u);
    // The survey point at the line's end: marked on its rows, one note, and the line
    // interpolates, so the interpolation note names every line.
    EXPECT_EQ(rows[2].back(), "*");
    const auto notes = ListItems(doc);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], "* Result includes imported displacement(s).");
    EXPECT_EQ(notes[1], "Note: ");
    EXPECT_EQ(notes[2], fmt::format(fmt::runtime(Tarvex::Data::SinkelGroundelData::GetDisplacementMessageTemplate(true)),
                                    "line"));

    // One line chosen: the note names it by number.
    const auto one = ListItems(CTvtFormat::Parse(Build(model.Source(), 56, -1, 0)));
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[2], fmt::format(fmt::runtime(Tarvex::Data::SinkelGroundelData::GetDisplacementMessageTemplate(false)),
                                  "line", 1));

    // A polyline that does not interpolate gives the marker's note alone; without marked rows
    // there is no note at all.
    model.data.GetDisplacementPolyline(1).SetResult(0, 0, 0, Result({0, 3, 0}, {0, 0, 0}, 1));
    EXPECT_EQ(ListItems(CTvtFormat::Parse(Build(model.Source(), 57))).size(), 1u);
    model.data.GetDisplacementPolyline(1).SetInterpolate_Imported_Displacement(true);
    EXPECT_EQ(ListItems(CTvtFormat::Parse(Build(model.Source(), 57))).size(), 3u);
    EXPECT_TRUE(ListItems(CTvtFormat::Parse(Build(model.Source(), 55))).empty());
}

TEST(ResultsSections, DisplacementCasesFromTheEdgeLists)
{
    SResultsModel model;
    GroundelData& d = model.data;
    // A vertical line shows "-" along, across and for its angle.
    Tarvex::Data::CDisplacementLine borehole("Borehole");
    borehole.SetStart({30, 0, 0});
    borehole.SetEnd({30, 0, -10});
    borehole.SetIntervalsAlongLine(1);
    d.SetDisplacementLine(2, borehole);
    d.GetDisplacementLine(2).SetResult(0, 0, 0, Result({30, 0, 0}, {0.001, 0, 0}));
    const auto rows = DataRows(CTvtFormat::Parse(Build(model.Source(), 56, 0, 1)), 0);
    ASSERT_EQ(rows.size(), 1u); // stage 0 only: the second point holds no stored result
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 11, rows[0].begin() + 14),
              (std::vector<std::string>{"-", "-", "-"}));

    // A stage without stored results writes no rows, but the table stands.
    d.GetDisplacementPoint(1).DeleteResults();
    const STvtDocument none = CTvtFormat::Parse(Build(model.Source(), 55));
    ASSERT_EQ(Tables(none).size(), 1u);
    EXPECT_TRUE(DataRows(none, 0).empty());

    // With strains valid (no excavation, no imported set) the principal strains are shown as
    // the analysis stores them, in per cent, under "[%]", whatever units are chosen for ratios
    // or strains; the angle in degrees. A strain of -8.7215e-4 (a trough's centreline) is
    // -0.087215 per cent.
    d.DeletePolygonalExcavation(1);
    d.DeleteImportedDisplacementsSet(1);
    ASSERT_TRUE(d.ValidStrains());
    GeoDispResult strained = Result({20, 0, 0}, {0, 0, 0});
    strained.SetMajorPrincipalStrain(0.15);
    strained.SetMinorPrincipalStrain(-0.087215);
    strained.SetPrincipalStrainAngle(std::atan(1.0));
    d.GetDisplacementGrid(1).SetResult(0, 0, 0, strained);
    const struct
    {
        const char* ratio;
        const char* strain;
    } settings[] = {{"-", "-"}, {"%", "-"}, {"-", "%"}, {"%", "\u00B5\u03B5"}};
    for (const auto& u : settings)
    {
        model.units.SetCurSel(Tarvex::dimFactor, model.units.FindUnit(Tarvex::dimFactor, u.ratio));
        model.units.SetCurSel(Tarvex::dimStrain, model.units.FindUnit(Tarvex::dimStrain, u.strain));
        CResultsReport report = Report(model.Source(), 58, 0, -1);
        report.BuildOutput();
        const STvtDocument doc = CTvtFormat::Parse(report.Output());
        const auto table = Rows(*Tables(doc).at(0));
        EXPECT_EQ(table[0][10], "\u03B51");
        EXPECT_EQ(table[1][10], "[%]") << u.ratio << " " << u.strain;
        EXPECT_EQ(table[1][11], "[%]") << u.ratio << " " << u.strain;
        const auto grid = DataRows(doc, 0);
        EXPECT_EQ(grid[0][10], report.FormatValue(0.15, 0, report.m_engineeringFormat)) << u.ratio << " " << u.strain;
        EXPECT_EQ(grid[0][11], report.FormatValue(-0.087215, 0, report.m_engineeringFormat))
            << u.ratio << " " << u.strain;
        EXPECT_EQ(grid[0][11], "-0.08722") << u.ratio << " " << u.strain;
        EXPECT_EQ(grid[0][12], report.FormatValue(45.0, 0, report.m_engineeringFormat));
    }
}

// Whether the displacement tables carry the principal strains depends on every displacement
// record (a sub-surface one makes it hang on the tunnels' method); the header and every row of
// a table must agree on it, in each kind of table.
TEST(ResultsSections, StrainColumnsAgreeInHeaderAndRowsOverMixedRecords)
{
    SResultsModel model;
    GroundelData& d = model.data;
    d.DeletePolygonalExcavation(1);
    d.DeleteImportedDisplacementsSet(1);
    // One sub-surface record among surface ones, last of the records walked.
    d.GetDisplacementGrid(1).SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
    GeoTunnel tunnel;
    tunnel.SetName("Bore");
    d.SetTunnel(1, tunnel);
    const struct
    {
        GeoTunnel::ESubSurfaceMethod method;
        bool strains;
    } cases[] = {{GeoTunnel::SSM_NEW_AND_BOWERS, true},
                 {GeoTunnel::SSM_MAIR_ET_AL, false},
                 {GeoTunnel::SSM_HARRIS_AND_ALVARADO, false}};
    for (const auto& c : cases)
    {
        d.GetTunnel(1).SetSubSurfaceMethod(c.method);
        ASSERT_EQ(d.ValidStrains(), c.strains);
        // Points, lines (with chainage and the along/across columns), polylines, grids.
        for (const int code : {55, 56, 57, 58})
        {
            const STvtDocument doc = CTvtFormat::Parse(Build(model.Source(), code));
            const auto table = Rows(*Tables(doc).at(0));
            const std::size_t columns = table[0].size();
            EXPECT_EQ(std::count(table[0].begin(), table[0].end(), "\u03B51"), c.strains ? 1 : 0) << code;
            const auto rows = DataRows(doc, 0);
            ASSERT_EQ(rows.size(), code == 56 ? 6u : code == 58 ? 8u : code == 57 ? 4u : 2u) << code;
            for (const auto& row : rows)
            {
                EXPECT_EQ(row.size(), columns) << code << " " << row.at(0);
            }
        }
    }
}

TEST(ResultsSections, RailChecksAndMarks)
{
    SResultsModel model;
    const STvtDocument doc = CTvtFormat::Parse(Build(model.Source(), 90, 0));
    const auto rows = DataRows(doc, 0);
    ASSERT_EQ(rows.size(), 3u);
    struct SCase
    {
        std::size_t row;
        const char* threshold;
        const char* limit;
        const char* marks;
    };
    // Threshold 10 mm, limit 15 mm: a cant of 10 mm passes both (equality passes), one of
    // -12 mm is compared by magnitude.
    for (const SCase& c : {SCase{0, "OK", "OK", ""}, SCase{1, "Fails", "OK", "L R"}, SCase{2, "OK", "OK", ""}})
    {
        EXPECT_EQ(rows[c.row][8], c.threshold) << c.row;
        EXPECT_EQ(rows[c.row][9], c.limit) << c.row;
        EXPECT_EQ(rows[c.row][10], c.marks) << c.row;
    }
    EXPECT_EQ(ListItems(doc), (std::vector<std::string>{
                                  "L and/or R indicate that left or right results include imported displacement(s)."}));

    // A value that is not a number fails a check in use; a check not in use reads "-".
    CRailTrack& track = model.data.GetRailTrack(1);
    track.GetResult(0, 1).m_dCant = std::nan("");
    model.data.GetRailAcceptanceCriteria(1).SetLimitUsed(0, false);
    const auto nan = DataRows(CTvtFormat::Parse(Build(model.Source(), 90, 0)), 0);
    EXPECT_EQ(nan[0][8], "Fails");
    EXPECT_EQ(nan[0][9], "-");

    // Twist: a point without a valid twist has no displacement row and an "Invalid Chainage"
    // row that still spans the 17 columns; the twist over the base is checked.
    const auto twist = DataRows(CTvtFormat::Parse(Build(model.Source(), 93, 0)), 0);
    ASSERT_EQ(twist.size(), 3u);
    EXPECT_EQ(twist[0][5], "Invalid Chainage");
    // Under the table a note says why such rows are there: the base reaching past the track's
    // end, or criteria that do not check the twist. The short-base table (a survey point on a
    // downstream rail) also has the imported-displacement note, the long-base one none.
    const std::string importNote =
        "U, D, L and/or R indicate that upstream or downstream, left or right results include imported displacement(s).";
    const std::string pastEnd =
        "Invalid Chainage: the twist base centred on the chainage reaches past the start or the end of the rail track.";
    const std::string unchecked =
        "Invalid Chainage: the rail track's acceptance criteria check neither the threshold nor the limit of this twist.";
    const struct
    {
        int code;
        bool checked;
        std::vector<std::string> notes;
    } noteCases[] = {{93, true, {importNote, pastEnd}},
                     {96, true, {pastEnd}},
                     {93, false, {importNote, unchecked}},
                     {96, false, {unchecked}}};
    for (const auto& c : noteCases)
    {
        for (const int type : {1, 2})
        {
            model.data.GetRailAcceptanceCriteria(1).SetThresholdUsed(type, c.checked);
        }
        EXPECT_EQ(ListItems(CTvtFormat::Parse(Build(model.Source(), c.code, 0))), c.notes)
            << c.code << " " << c.checked;
    }
    for (const int type : {1, 2})
    {
        model.data.GetRailAcceptanceCriteria(1).SetThresholdUsed(type, true);
    }
    // No such row, no such note: the cant results never have one.
    for (const std::string& n : ListItems(CTvtFormat::Parse(Build(model.Source(), 90, 0))))
        EXPECT_EQ(n.find("Invalid Chainage"), std::string::npos) << n;
    EXPECT_EQ(twist[1][14], "OK"); // 3 m x 0.001 = 3 mm at a threshold of 3 mm
    EXPECT_EQ(twist[1][15], "-");
    EXPECT_EQ(twist[1][16], "DR");
    EXPECT_EQ(DataRows(CTvtFormat::Parse(Build(model.Source(), 96, 0)), 0)[1][14], "Fails"); // 6 m x 0.002
    EXPECT_EQ(DataRows(CTvtFormat::Parse(Build(model.Source(), 92, 0)), 0).size(), 2u);
}

// The long-base twist results are the last section of both results groups: their checks can
// fail (above), and a group that stopped one code short would leave a failing track out of
// "All Results".
TEST(ResultsSections, TheResultsGroupsEndWithTheLongBaseTwistResults)
{
    SResultsModel model;
    const std::string last = Section(model.Source(), 96);
    ASSERT_NE(last.find("Fails"), std::string::npos);
    for (const int group : {36, 53})
    {
        const std::string text = Section(model.Source(), group);
        ASSERT_GE(text.size(), last.size()) << group;
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << group;
    }
}

TEST(ResultsSections, RailShadingRestartsPerStageButRunsOnInTwistResults)
{
    SResultsModel model;
    EXPECT_EQ(Shading(Build(model.Source(), 90, -1, -1, true)),
              (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(Shading(Build(model.Source(), 93, -1, -1, true)),
              (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(ResultsSections, RailTrackWithoutItsCriteriaShowsDashes)
{
    SResultsModel model;
    model.data.GetRailTrack(1).SetCriteria(4); // a file can hold a number beyond the list
    const auto cant = DataRows(CTvtFormat::Parse(Build(model.Source(), 90, 0)), 0);
    EXPECT_EQ(cant[1][8], "-");
    EXPECT_EQ(cant[1][9], "-");
    const auto twist = DataRows(CTvtFormat::Parse(Build(model.Source(), 93, 0)), 0);
    EXPECT_EQ(twist[1][5], "-");
    EXPECT_EQ(twist[1][13], "-");
    EXPECT_EQ(twist[1][14], "-");
    const auto displacements = DataRows(CTvtFormat::Parse(Build(model.Source(), 95, 0)), 0);
    EXPECT_EQ(displacements[0][5], "-");
}

// The stage-name width counts characters: "Süd" is three wide, though four bytes long.
TEST(ResultsSections, StageNameWidthCountsCharactersOfTheShownNames)
{
    const struct
    {
        std::vector<std::string> stages;
        int shown;
        int width;
    } cases[] = {
        {{"Aushub Süd"}, 1, 10},                 // one stage: the base model's name, whatever is shown
        {{"Aushub Süd", "Verfüllung"}, 1, 10},   // one stage shown: its name
        {{"Aushub Süd", "Verfüllung"}, 2, 10},
        {{"Dig", "Süd"}, 2, 3},                  // no lower bound for one shown stage
        {{"A", "B"}, -1, 11},                    // all stages: the longest name and ten more
        {{"Grube Süd", "B"}, -1, 19},
        {{std::string(60, 'x'), "B"}, -1, 39},
    };
    for (const auto& c : cases)
    {
        GroundelData d;
        for (std::size_t i = 0; i < c.stages.size(); ++i)
        {
            CStage stage;
            stage.SetName(c.stages[i]);
            d.SetStage(static_cast<int>(i) + 1, stage);
        }
        Tarvex::Data::CUnit units;
        Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
        CResultsReport report = Report(SReportSource{&d, &units, nullptr, nullptr, {}}, 53, c.shown, -1);
        EXPECT_EQ(report.StageNameWidth(), c.width) << c.stages.back() << " " << c.shown;
    }
}

TEST(ResultsSections, EveryRowFitsItsTableInEveryModel)
{
    std::vector<std::pair<std::string, SReportSource>> sources;
    std::vector<Groundel::Examples::SExample> examples = Groundel::Examples::All();
    for (auto& e : examples)
    {
        e.data.ResizeResultsAndSetupTransects();
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&e.data, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve()) << e.name;
        sources.emplace_back(e.name, SReportSource{&e.data, &e.units, &e.history, nullptr, {}});
    }
    SResultsModel model;
    sources.emplace_back("fixture", model.Source());
    for (const auto& [name, source] : sources)
    {
        for (const bool full : {false, true})
        {
            const std::string markup = Section(source, kAllResults, true, full);
            EXPECT_TRUE(Contains(markup, "<table")) << name;
            ExpectRowsFitTheirTables(markup, name);
        }
    }
}

namespace
{
// A generic water main with three transects at stage 0: a joint on the first pulls out by
// exactly the threshold, the second has no iterations, the third pulls out a little.
void AddWaterMain(GroundelData& d)
{
    CAcceptanceCriteria criteria;
    criteria.SetName("Cast iron");
    criteria.SetPulloutRF_Axial(1);
    criteria.SetPulloutRF_Flexural(1);
    criteria.SetPullout_Threshold_Used(true);
    criteria.SetPullout_Threshold(0.125);
    criteria.SetPullout_Limit_Used(true);
    criteria.SetPullout_Limit(0.4);
    d.SetAcceptanceCriteria(1, criteria);
    CGenericUtility main;
    main.SetName("Water main");
    main.SetCriteria(1);
    main.SetUtilityType(CUtility::JOINTED);
    for (int t = 0; t < 3; ++t)
    {
        main.AddTransect(CUtilityTransect());
    }
    d.SetGenericUtility(1, main);
    CGenericUtility& u = d.GetGenericUtility(1);
    auto joint = [](double at, double right)
    {
        CUtilityLocationInfo location;
        location.SetLocation(at);
        return CPulloutAndRotation(location, 0.0, right, 0.0, 0.0, 0);
    };
    u.GetTransect(1).SetHorizontalMovementResult(0, 1, Result({0, 0, 0}, {0, 0, 0}));
    u.GetTransect(1).SetHorizontalMovementResult(0, 2, Result({0, 4, 0}, {0, 0, 0}));
    u.GetTransect(1).SetPulloutAndRotationIteration(0, 1, {joint(2.0, 0.125)});
    u.GetTransect(3).SetPulloutAndRotationIteration(0, 1, {joint(1.0, 0.05)});
}
} // namespace

TEST(ResultsSections, UtilityPulloutChecksFailAtTheThresholdAndGoOnPastEmptyTransects)
{
    SResultsModel model;
    AddWaterMain(model.data);
    const std::string markup = Build(model.Source(), 84, 0);
    const auto rows = BodyRows(markup);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][24], "Fails"); // 0.125 at a threshold of 0.125
    EXPECT_EQ(rows[0][25], "OK");    // and a limit of 0.4
    EXPECT_EQ(rows[1][5], "No Results");
    EXPECT_EQ(rows[2][4], "3"); // the transect after the empty one still has its rows
    EXPECT_EQ(rows[2][24], "OK");
    EXPECT_TRUE(Contains(PlainText(markup),
                         "There is failure at one (or many) location(s). e.g. (0.000000|2.000000|0.000000)"));

    // A water main whose criteria record is gone gets one row saying so in 84 to 86.
    model.data.GetGenericUtility(1).SetCriteria(7);
    for (const int code : {84, 85, 86})
    {
        const auto invalid = BodyRows(Build(model.Source(), code, 0));
        ASSERT_EQ(invalid.size(), 1u) << code;
        EXPECT_EQ(invalid[0][4], "Invalid Utility - see list of warnings above") << code;
    }
}

// The criteria hold rotations in degrees. A rotation of 0.002 rad (0.115 degrees) converted with
// an angle unit of radians would read 0.002 and pass a 0.025-degree threshold it exceeds.
TEST(ResultsSections, UtilityRotationsAreShownAndCheckedInDegreesWhateverTheAngleUnit)
{
    SResultsModel model;
    AddWaterMain(model.data);
    ASSERT_TRUE(model.units.SetCurSel(Tarvex::dimAngle, model.units.FindUnit(Tarvex::dimAngle, "rad")));
    CAcceptanceCriteria& criteria = model.data.GetAcceptanceCriteria(1);
    criteria.SetRotationFactor(1);
    criteria.SetRotation_Threshold_Used(true);
    criteria.SetRotation_Threshold(0.025);
    criteria.SetRotation_Limit_Used(true);
    criteria.SetRotation_Limit(0.15);
    CUtilityLocationInfo location;
    location.SetLocation(2.0);
    model.data.GetGenericUtility(1).GetTransect(1).SetPulloutAndRotationIteration(
        0, 1, {CPulloutAndRotation(location, 0.0, 0.0, 0.0, 0.002, 0)});
    const auto rows = BodyRows(Build(model.Source(), 84, 0));
    ASSERT_FALSE(rows.empty());
    ASSERT_GE(rows[0].size(), 30u);
    EXPECT_EQ(rows[0][27], "0.115"); // factored, in degrees (3 decimal places)
    EXPECT_EQ(rows[0][28], "Fails"); // above 0.025 degrees
    EXPECT_EQ(rows[0][29], "OK");    // below 0.15 degrees
}

// The widths each utility results table declares past its stage and utility name columns:
// the sub-utility name (specific tables) or transect column, then the table's own columns,
// 0 where the text sets the width. The strain tables keep 15 for the orientation angle.
TEST(ResultsSections, UtilityTablesDeclareTheirColumnWidths)
{
    SResultsModel model;
    AddWaterMain(model.data);
    auto widths = [](std::vector<int> head, int count, int width, std::vector<int> tail = {})
    {
        head.insert(head.end(), static_cast<std::size_t>(count), width);
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const struct
    {
        int code;
        std::vector<int> widths;
    } cases[] = {
        {77, widths({8, 8, 12, 8, 8, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 12}, 5, 0)},
        {78, widths({8, 8}, 25, 0)},
        {79, widths({8}, 19, 8, {15})},
        {80, widths({8}, 16, 0)},
        {83, widths({8}, 20, 0)},
        {84, widths({8}, 26, 0)},
        {85, widths({}, 20, 8, {15})},
        {86, widths({8}, 17, 0)},
    };
    for (const auto& c : cases)
    {
        const STvtDocument doc = CTvtFormat::Parse(Build(model.Source(), c.code, 0));
        const std::vector<int>& declared = Tables(doc).at(0)->widths;
        ASSERT_GE(declared.size(), 4u) << c.code;
        EXPECT_EQ(std::vector<int>(declared.begin() + 4, declared.end()), c.widths) << c.code;
    }
}

// Strain checks fail at equality and the maxima are marked only strictly beyond a criterion:
// three strain points on the water main's first transect, a tension of 200, a compression of
// 300 with a radius of 50, and a tension of 100 with no radius, against criteria set at those
// values and then just inside them.
TEST(ResultsSections, UtilityStrainChecksFailAtEqualityWhereTheMaximaAreNotYetMarked)
{
    const struct
    {
        double tension;
        double compression;
        double radius;
        std::vector<std::vector<std::string>> checks; // tension, compression, radius threshold, limit
        bool marked;
    } cases[] = {
        {200, 300, 50, {{"Fails", "OK", "OK", "-"}, {"-", "Fails", "Fails", "-"}, {"OK", "-", "-", "-"}}, false},
        {199, 299, 51, {{"Fails", "OK", "OK", "-"}, {"-", "Fails", "Fails", "-"}, {"OK", "-", "-", "-"}}, true},
        {250, 350, 40, {{"OK", "OK", "OK", "-"}, {"-", "OK", "OK", "-"}, {"OK", "-", "-", "-"}}, false},
    };
    for (const auto& c : cases)
    {
        SResultsModel model;
        AddWaterMain(model.data);
        CAcceptanceCriteria& criteria = model.data.GetAcceptanceCriteria(1);
        criteria.SetAllowableStrain_Tension_Used(true);
        criteria.SetAllowableStrain_Tension(c.tension);
        criteria.SetAllowableStrain_Compression_Used(true);
        criteria.SetAllowableStrain_Compression(c.compression);
        criteria.SetRAD_Threshold_Used(true);
        criteria.SetRAD_Threshold(c.radius);
        criteria.SetRAD_Limit_Used(false);
        CUtilityTransect& transect = model.data.GetGenericUtility(1).GetTransect(1);
        transect.SetUtilityStrain(0, 1, CUtilityStrain(1.0, 0.0, 200e-6, true, 0.5, true, 100.0));
        transect.SetUtilityStrain(0, 2, CUtilityStrain(2.0, -300e-6, 0.0, false, 0.0, true, 50.0));
        transect.SetUtilityStrain(0, 3, CUtilityStrain(3.0, 100e-6, 0.0, false, 0.0, false, 0.0));

        const auto rows = BodyRows(Build(model.Source(), 85, 0));
        ASSERT_GE(rows.size(), 3u);
        for (std::size_t p = 0; p < 3; ++p)
        {
            ASSERT_EQ(rows[p].size(), 25u) << p;
            const std::vector<std::string> checks = {rows[p][17], rows[p][20], rows[p][22], rows[p][23]};
            EXPECT_EQ(checks, c.checks[p]) << c.tension << " point " << p + 1;
        }
        // Totals of the wrong sign and a missing radius show dashes.
        EXPECT_EQ(std::vector<std::string>(rows[1].begin() + 15, rows[1].begin() + 18),
                  (std::vector<std::string>{"-", "-", "-"}));
        EXPECT_EQ(std::vector<std::string>(rows[2].begin() + 18, rows[2].begin() + 24),
                  (std::vector<std::string>{"-", "-", "-", "-", "-", "-"}));

        // The maxima: tension 200 at 1, compression -300 at 2, radius 50 at 2.
        const auto maxima = BodyRows(Build(model.Source(), 86, 0));
        ASSERT_FALSE(maxima.empty());
        ASSERT_EQ(maxima[0].size(), 22u);
        for (const std::size_t column : {11u, 13u, 15u})
        {
            const std::string& value = maxima[0][column];
            ASSERT_FALSE(value.empty()) << column;
            EXPECT_EQ(value.back() == '*', c.marked) << c.tension << " column " << column << ": " << value;
        }
    }
}

TEST(ResultsSections, TransectsWithoutPointsHaveNoExtent)
{
    SResultsModel model;
    AddWaterMain(model.data);
    const auto rows = DataRows(CTvtFormat::Parse(Build(model.Source(), 82)), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][4], "(0.00|0.00|0.00) to (0.00|4.00|0.00)");
    EXPECT_EQ(rows[1][4], "-");
}

// A terrace of two sub-buildings on the kerb line, "A" hogging and "B" sagging at stage 0, with
// movements along "A", one of them with a survey point added.
static void AddTerrace(GroundelData& d)
{
    auto segment = [](Tarvex::GeoGlobal::ECurvature curvature, double settlement, double curvatureValue)
    {
        CBuildingDamageResult r;
        r.SetStart(0);
        r.SetEnd(1.5);
        r.SetCurvature(curvature);
        r.SetMaxSettlement(settlement);
        r.SetMaxCurvature(curvatureValue);
        r.SetDamageCategory(1);
        return r;
    };
    std::vector<CSpecificBuilding> buildings(2);
    for (int i = 0; i < 2; ++i)
    {
        buildings[static_cast<std::size_t>(i)].SetName("Terrace, North"); // a name the file-name form changes
        buildings[static_cast<std::size_t>(i)].SetSubBuildingName(i == 0 ? "A" : "B");
        buildings[static_cast<std::size_t>(i)].SetLine(1);
        buildings[static_cast<std::size_t>(i)].SetLineStart(i * 1.5);
        buildings[static_cast<std::size_t>(i)].SetLineEnd(i * 1.5 + 1.5);
    }
    d.SetSpecificBuildings(buildings);
    d.GetSpecificBuilding(1).SetBuildingDamageResults(0, false, 0, {segment(Tarvex::GeoGlobal::Hogging, 0.01, 0.002)});
    d.GetSpecificBuilding(2).SetBuildingDamageResults(0, false, 0, {segment(Tarvex::GeoGlobal::Sagging, 0.02, -0.004)});
    for (int p = 1; p <= 3; ++p)
    {
        d.GetSpecificBuilding(1).SetHorizontalMovementResult(
            0, p, Result({0.75 * (p - 1), 0, 0}, {0.001, 0.0005, -0.002}, p == 2 ? 2 : 0));
        d.GetSpecificBuilding(1).SetVerticalMovementResult(
            0, 0, p, Result({0.75 * (p - 1), 0, 0}, {0, 0, -0.002 * p}, p == 3 ? 32 : 0));
    }
}

TEST(ResultsSections, CriticalSegmentsOfABuildingOfTwoSubBuildings)
{
    SResultsModel model;
    GroundelData& d = model.data;
    AddTerrace(d);
    ASSERT_TRUE(d.ValidSpecificBuilding(1));

    // The second sub-building chosen: its building is found by the summaries' form of the name.
    const auto rows = DataRows(CTvtFormat::Parse(Build(model.Source(), 65, 0, 1)), 0);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][2], "1"); // the group's first specific building
    EXPECT_EQ(rows[0][3], "Terrace_ North");
    EXPECT_EQ(rows[1][4], "Max Settlement");
    EXPECT_EQ(rows[1][5], "B");
    EXPECT_EQ(rows[3][5], "A"); // hogging
    EXPECT_EQ(rows[3][14], "-");
    EXPECT_EQ(rows[4][13], "-"); // sagging
    EXPECT_EQ(rows[0][4], "Max Slope");
    EXPECT_EQ(rows[0][6], "-"); // no slope anywhere: an empty record

    // A sub-building that no longer passes the checks: one text in all five rows.
    d.GetSpecificBuilding(2).SetLine(9);
    const auto invalid = DataRows(CTvtFormat::Parse(Build(model.Source(), 65, 0)), 0);
    ASSERT_EQ(invalid.size(), 5u);
    EXPECT_EQ(invalid[2][4], "Invalid Building - see list of warnings in Text Output.");
}

// A generic row of houses with offsets 0 and 0.5 m and L/H values 0.5 and 1 on two transects
// 2 m apart, results at stage 0 only: transect 1 has a segment for L/H 0.5 at offset 0 and one
// for L/H 1 alone at offset 0.5, and a survey point added at its second horizontal and vertical
// points; transect 2 has movements but no damage results.
static void AddGenericRow(GroundelData& d)
{
    CGenericBuilding row;
    row.SetName("Row houses");
    row.SetInterval(2.0);
    row.SetLOverH({0.5, 1.0});
    CBuildingDamageProperties properties = row.GetBuildingDamageProperties();
    properties.SetVerticalOffsets({0.0, 0.5});
    row.SetBuildingDamageProperties(properties);
    auto segment = [](double start, double strain)
    {
        CBuildingDamageResult r;
        r.SetStart(start);
        r.SetEnd(start + 1.5);
        r.SetCurvature(Tarvex::GeoGlobal::Hogging);
        r.SetMaxTensileStrain(strain);
        r.SetMaxCurvature(0.002);
        r.SetDamageCategory(2);
        return r;
    };
    for (int t = 0; t < 2; ++t)
    {
        CBuildingTransect transect;
        transect.ResizeHorizontalMovementResults(1, 2);
        transect.ResizeVerticalMovementResults(1, 1, 2);
        for (int p = 1; p <= 2; ++p)
        {
            const Vec3<double> at{2.0 * t, 3.0 * (p - 1), 0};
            const bool surveyed = t == 0 && p == 2;
            transect.SetHorizontalMovementResult(0, p, Result(at, {0.001, 0.002, -0.003}, surveyed ? 4 : 0));
            transect.SetVerticalMovementResult(0, 0, p, Result(at, {0, 0, -0.004}, surveyed ? 64 : 0));
        }
        if (t == 0)
        {
            transect.SetBuildingDamageResults(0, false, 0, 0, {segment(0, 0.001)});
            transect.SetBuildingDamageResults(0, false, 1, 1, {segment(1.5, 0.003)});
        }
        row.AddTransect(transect);
    }
    d.SetGenericBuilding(1, row);
}

TEST(ResultsSections, GenericBuildingCasesFromTheEdgeList)
{
    SResultsModel model;
    AddGenericRow(model.data);
    const SReportSource source = model.Source();

    // The transects: the building's number and name on its first row only, chainages one
    // interval apart, extents with two decimals.
    const auto transects = BodyRows(Build(source, 68));
    ASSERT_EQ(transects.size(), 2u);
    EXPECT_EQ(transects[0], (std::vector<std::string>{"1", "Row houses", "1", "0",
                                                      "(0.00|0.00|0.00) to (0.00|3.00|0.00)"}));
    EXPECT_EQ(transects[1], (std::vector<std::string>{" ", " ", "2", "2.000", "(2.00|0.00|0.00) to (2.00|3.00|0.00)"}));

    // The detail at stage 0: transect 1 has its segment for the first L/H value and "No Results"
    // for the second at offset 0, the offset's value on the first of them only.
    const auto detail = BodyRows(Build(source, 71, 0));
    ASSERT_EQ(detail.size(), 8u); // two transects, two offsets, two L/H values
    EXPECT_EQ(detail[0][4], "1");
    EXPECT_EQ(detail[0][5], "0");
    EXPECT_EQ(detail[0][6], "0.5");
    EXPECT_EQ(detail[0][7], "1");
    EXPECT_EQ(detail[1][4], " ");
    EXPECT_EQ(detail[1][5], "");
    EXPECT_EQ(detail[1][6], "1");
    EXPECT_EQ(detail[1][7], "No Results");
    EXPECT_EQ(detail[2][5], "0.5000");

    // The strain maxima per offset: each row's value and dashes where a list is empty, for each
    // L/H value, and the largest over both values per offset, which offset 0.5 m has in its
    // second list only.
    const struct
    {
        int code;
        std::size_t column;
        std::vector<std::string> values;
    } maxima[] = {
        {72, 7, {"0.001000", "-", "-", "0.003000", "-", "-", "-", "-"}},
        {73, 6, {"0.001000", "0.003000", "-", "-"}},
    };
    for (const auto& c : maxima)
    {
        const auto rows = BodyRows(Build(source, c.code, 0));
        std::vector<std::string> values;
        for (const auto& r : rows)
        {
            values.push_back(r.at(c.column));
        }
        EXPECT_EQ(values, c.values) << c.code;
    }

    // The survey point: "d" after the last column and the legend, no interpolation note.
    for (const int code : {69, 70})
    {
        const std::string markup = Build(source, code, 0);
        const STvtDocument doc = CTvtFormat::Parse(markup);
        const auto rows = BodyRows(markup);
        ASSERT_EQ(rows.size(), 4u) << code;
        EXPECT_EQ(rows[1].back(), "d") << code;
        EXPECT_NE(rows[0].back(), "d") << code;
        EXPECT_EQ(ListItems(doc), (std::vector<std::string>{"d - Displacements include imported displacements."}))
            << code;
    }
}

// The generic building sections of the row of houses against their reviewed text, which shows
// the blank line under the headers of the transects and horizontal movements only;
// GROUNDEL_UPDATE_GOLDEN=1 rewrites them.
TEST(ResultsSections, GenericBuildingSectionsMatchTheirReviewedText)
{
    SResultsModel model;
    AddGenericRow(model.data);
    for (const int code : {68, 69, 70, 71, 72, 73, 74})
    {
        ExpectGolden("results-" + std::to_string(code) + ".txt", PlainText(Section(model.Source(), code)));
    }
}

// The building and utility sections of the terrace and the water main against their reviewed
// text; GROUNDEL_UPDATE_GOLDEN=1 rewrites them.
TEST(ResultsSections, BuildingAndUtilitySectionsMatchTheirReviewedText)
{
    SResultsModel model;
    AddTerrace(model.data);
    AddWaterMain(model.data);
    for (const int code : {61, 62, 63, 64, 65, 66, 82, 83, 84, 85, 86})
    {
        ExpectGolden("results-" + std::to_string(code) + ".txt", PlainText(Section(model.Source(), code)));
    }
}

// The imported-displacement marker is one cell after the last column of its table, on the
// marked rows only: the movements of the terrace and of the row of houses.
TEST(ResultsSections, ImportMarkerFollowsTheLastColumnOfTheBuildingMovements)
{
    SResultsModel model;
    AddTerrace(model.data);
    AddGenericRow(model.data);
    const struct
    {
        int code;
        std::size_t columns;
        std::size_t markedRow;
    } cases[] = {{61, 13, 1}, {62, 11, 2}, {69, 13, 1}, {70, 11, 1}};
    for (const auto& c : cases)
    {
        const std::string markup = Build(model.Source(), c.code, 0, 0); // the first building
        const auto header = Rows(*Tables(CTvtFormat::Parse(markup)).at(0)).at(0);
        EXPECT_EQ(header.size(), c.columns) << c.code;
        const auto rows = BodyRows(markup);
        ASSERT_GT(rows.size(), c.markedRow) << c.code;
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            const bool marked = r == c.markedRow;
            ASSERT_EQ(rows[r].size(), marked ? c.columns + 1 : c.columns) << c.code << " row " << r;
            EXPECT_EQ(rows[r].back() == "d", marked) << c.code << " row " << r;
        }
        // The exported files keep the mark: the spreadsheet row ends with it.
        EXPECT_NE(Tarvex::ExportTvtMarkup(markup, Tarvex::TvtExportFormatOf("x.csv")).find(",d\r\n"), std::string::npos)
            << c.code;
    }
}

// A specific utility with nothing to show says why in one row that spans its table to the last
// column: unjointed, or jointed but not analysed, in each of its four tables.
TEST(ResultsSections, SpecificUtilityRowsWithoutValuesSpanTheirTables)
{
    struct SCase
    {
        CUtility::EUtilityType type;
        int code;
        const char* message;
    };
    const SCase cases[] = {
        {CUtility::CONTINUOUS, 77, "Unjointed"},   {CUtility::CONTINUOUS, 78, "Unjointed"},
        {CUtility::CONTINUOUS, 79, "No Results"},  {CUtility::CONTINUOUS, 80, " No Results"},
        {CUtility::JOINTED, 77, "No iterations"},  {CUtility::JOINTED, 78, "No iterations"},
        {CUtility::JOINTED, 79, "No Results"},     {CUtility::JOINTED, 80, " No Results"},
    };
    for (const SCase& c : cases)
    {
        SResultsModel model;
        AddWaterMain(model.data);
        CUtilityDimension size;
        size.SetName("150 mm");
        size.SetInternalDiameter(0.15);
        size.SetWallThickness(0.01);
        model.data.SetUtilityDimension(1, size);
        CSpecificUtility pipe("Gas main");
        pipe.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_LINE);
        pipe.SetLine(1);
        pipe.SetLineStart(0);
        pipe.SetLineEnd(10);
        pipe.SetDimension(1);
        pipe.SetCriteria(1);
        pipe.SetPipeLength(2);
        pipe.SetUtilityType(c.type);
        model.data.SetSpecificUtility(1, pipe);
        const STvtDocument doc = CTvtFormat::Parse(Build(model.Source(), c.code, 0));
        const auto& table = *Tables(doc).at(0);
        ASSERT_FALSE(table.rows.empty()) << c.code;
        const auto& row = table.rows.back();
        EXPECT_EQ(row.Columns(), table.Columns()) << c.type << " " << c.code;
        const auto cells = Rows(table).back();
        EXPECT_NE(std::find(cells.begin(), cells.end(), c.message), cells.end()) << c.type << " " << c.code;
    }
}
