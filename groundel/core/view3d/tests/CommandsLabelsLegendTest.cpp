// The display commands' rules, the label texts and anchors, and the legend rows, on the sample
// models.

#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/Labels3D.h"
#include "groundel/core/view3d/Legend3D.h"

#include "examples/ExampleModels.h"
#include "SolveModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

using namespace Groundel::View3D;

namespace
{

std::vector<std::string> Texts(const std::vector<SLegendRowData>& rows)
{
    std::vector<std::string> texts;
    for (const auto& r : rows)
    {
        if (r.kind != ELegendRow::Gap)
        {
            texts.push_back(r.text);
        }
    }
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST(Commands3D, SixtyOneIdsWithTheirTexts)
{
    const auto& commands = Commands3D();
    EXPECT_EQ(commands.size(), 61u);
    std::set<int> ids;
    for (const auto& c : commands)
    {
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    }
    EXPECT_STREQ(FindCommand3D(33173)->prompt, "Toggle display of all utlities");
    EXPECT_STREQ(FindCommand3D(33180)->tooltip, "Utility Results (default tension strain)");
    EXPECT_STREQ(FindCommand3D(33316)->text, "Twist(Short Base)");
    // Reachable by id only: no ribbon text.
    EXPECT_STREQ(FindCommand3D(33192)->text, "");
    EXPECT_STREQ(FindCommand3D(33360)->text, "");
    EXPECT_EQ(FindCommand3D(31615), nullptr);
}

TEST(Commands3D, ShowToggles)
{
    auto example = Groundel::Examples::TwinTunnels();
    GroundelData& m = example.data;
    C3DCommandState state(m, 0);
    // One tunnel shown and one hidden: checked; pressing hides both, pressing again shows both.
    m.GetTunnel(2).SetShow(false);
    EXPECT_TRUE(state.Checked(33170));
    state.Execute(33170);
    EXPECT_FALSE(m.GetTunnelVisibility(0) || m.GetTunnelVisibility(1));
    EXPECT_FALSE(state.Checked(33170));
    state.Execute(33170);
    EXPECT_TRUE(m.GetTunnelVisibility(0) && m.GetTunnelVisibility(1));
    EXPECT_FALSE(state.Enabled(33171)); // no excavations

    // "Grids" turns the undeflected shape on with the grids; "Displacement Data" does not.
    auto& s = m.GetGraphicSettings();
    state.Execute(33174);
    ASSERT_FALSE(state.Checked(33223));
    s.SetUndeflected(0);
    state.Execute(33174);
    EXPECT_TRUE(state.Checked(33223));
    EXPECT_EQ(s.GetUndeflected(), 0);
    state.Execute(33223);
    state.Execute(33223);
    EXPECT_EQ(s.GetUndeflected(), 1);
}

TEST(Commands3D, LabelsAndNothingShown)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    C3DCommandState state(m, 0);
    for (const int id : {33178, 33229, 33230, 33231, 33232, 33233, 33320, 33234})
    {
        if (state.Checked(id))
        {
            state.Execute(id);
        }
    }
    // Only polyline labels on: "Labels" is checked and turns every label group off.
    m.SetPolylinesLabelled(true);
    EXPECT_TRUE(state.Checked(33178));
    state.Execute(33178);
    EXPECT_FALSE(m.GetPolylinesLabelled(false));
    // Only circular excavations labelled: not part of the test, so "Labels" turns all on.
    m.SetCircularExcavationsLabelled(true);
    EXPECT_FALSE(state.Checked(33178));
    state.Execute(33178);
    EXPECT_TRUE(m.GetTunnelsLabelled(false) || m.NumTunnels() == 0);
    EXPECT_TRUE(m.GetSpecificBuildingsLabelled(false));

    GroundelData empty;
    C3DCommandState none(empty, 0);
    for (const int id : {33178, 33191, 33193, 33194})
    {
        EXPECT_FALSE(none.Enabled(id)) << id;
    }
}

TEST(Commands3D, ResultDisplaysFollowTheirRules)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    auto& s = m.GetGraphicSettings();
    C3DCommandState before(m, 1);
    EXPECT_FALSE(before.Enabled(33179)); // no results anywhere
    Solve(m);
    const int last = m.NumActualStages(true, false) - 1;
    C3DCommandState state(m, last);

    // Utility results: from 0 the main button picks tension strain; from any other kind it
    // turns them off; a sub-button pressed twice turns them off too.
    s.SetUtilityDamageResultType(0);
    state.Execute(33180);
    EXPECT_EQ(s.GetUtilityDamageResultType(), 3);
    state.Execute(33250);
    EXPECT_EQ(s.GetUtilityDamageResultType(), 1);
    state.Execute(33250);
    EXPECT_EQ(s.GetUtilityDamageResultType(), 0);
    s.SetUtilityDamageResultType(5);
    state.Execute(33180);
    EXPECT_EQ(s.GetUtilityDamageResultType(), 0);

    // Line contours while filled ones are shown: Z lines, deflected off, undeflected on.
    s.SetContourStyle(1);
    s.SetResultType(3);
    s.SetDeflected(1);
    s.SetUndeflected(0);
    state.Execute(33181);
    EXPECT_EQ(s.GetContourStyle(), 2);
    EXPECT_EQ(s.GetResultType(), 5);
    EXPECT_EQ(s.GetDeflected(), 0);
    EXPECT_EQ(s.GetUndeflected(), 1);
    EXPECT_TRUE(state.Checked(33264));
    // The same component again: contours off, no result type.
    state.Execute(33264);
    EXPECT_EQ(s.GetContourStyle(), 0);
    EXPECT_EQ(s.GetResultType(), 0);
    // Another component switches to it.
    state.Execute(33262);
    state.Execute(33263);
    EXPECT_EQ(s.GetResultType(), 4);
    EXPECT_EQ(s.GetContourStyle(), 2);

    // Filled horizontal keeps the undeflected shape; the others turn it off.
    s.SetUndeflected(1);
    state.Execute(33270);
    EXPECT_EQ(s.GetUndeflected(), 1);
    EXPECT_EQ(s.GetContourStyle(), 1);
    state.Execute(33274);
    EXPECT_EQ(s.GetUndeflected(), 0);

    // The deflected shape drops the contours.
    state.Execute(33183);
    EXPECT_EQ(s.GetDeflected(), 1);
    EXPECT_EQ(s.GetContourStyle(), 0);
    // It stays checked while any displacement group is shown, also one that has no results of
    // its own; with none shown it is not.
    {
        auto shapeModel = example.data;
        C3DCommandState shape(shapeModel, last);
        Tarvex::Data::CDisplacementPolyline added;
        added.SetPolyline(1);
        shapeModel.InsertDisplacementPolyline(shapeModel.NumDisplacementPolylines(false) + 1, added);
        const struct
        {
            bool points, lines, polylines, grids, checked;
        } shown[] = {
            {true, false, false, false, true},
            {false, false, true, false, true}, // only the new polyline, without results
            {false, false, false, false, false},
        };
        for (const auto& c : shown)
        {
            SetGroupShown(shapeModel, EDisplacementGroup::Points, c.points);
            SetGroupShown(shapeModel, EDisplacementGroup::Lines, c.lines);
            SetGroupShown(shapeModel, EDisplacementGroup::Polylines, c.polylines);
            SetGroupShown(shapeModel, EDisplacementGroup::Grids, c.grids);
            EXPECT_EQ(shape.Checked(33183), c.checked) << c.points << c.polylines;
        }
    }

    // Building results follow the stage the view shows.
    EXPECT_TRUE(state.Enabled(33179));
    EXPECT_FALSE(C3DCommandState(m, 0).Enabled(33179) && !m.ResultsExist(0));
    s.SetBuildingDamageResultsFill(1);
    s.SetBuildingDamageResultsBauble(0);
    state.Execute(33179);
    EXPECT_EQ(s.GetBuildingDamageResultsFill(), 0);
    state.Execute(33179);
    EXPECT_EQ(s.GetBuildingDamageResultsFill(), 1);
}

TEST(Labels3D, TextsByModeAndAnchors)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    m.GetSpecificBuilding(1).SetName("Block");
    m.GetSpecificBuilding(1).SetSubBuildingName("North");
    m.SetSpecificBuildingsLabelled(true);
    m.SetPolygonalExcavationsLabelled(true);
    m.SetCircularExcavationsLabelled(true);
    m.SetSpecificUtilitiesLabelled(true);
    m.SetRailTracksLabelled(true);
    m.SetPolylinesLabelled(true);

    const auto first = [&](ELabelGroup g, int stage, int mode)
    {
        const auto labels = LabelsOf(m, g, stage, mode);
        return labels.empty() ? std::string("(none)") : labels.front().text;
    };
    EXPECT_EQ(first(ELabelGroup::PolygonalExcavations, 1, 1), "PE1");
    EXPECT_EQ(first(ELabelGroup::CircularExcavations, 4, 1), "CE1");
    EXPECT_EQ(first(ELabelGroup::CircularExcavations, 4, 0), "Ventilation shaft");
    EXPECT_EQ(first(ELabelGroup::SpecificBuildings, 0, 1), "B1");
    EXPECT_EQ(first(ELabelGroup::SpecificBuildings, 0, 2), "B1 : Block/North");
    EXPECT_EQ(first(ELabelGroup::SpecificBuildings, 0, 0), "Block/North");
    EXPECT_EQ(first(ELabelGroup::SpecificUtilities, 0, 1), "1");
    EXPECT_EQ(first(ELabelGroup::RailTracks, 0, 1), "1");
    EXPECT_EQ(first(ELabelGroup::Polylines, 0, 1), "1");
    // An excavation that takes no part in the stage gets no label: the shaft is sunk last.
    EXPECT_EQ(first(ELabelGroup::CircularExcavations, 1, 1), "(none)");
    // Names are literal.
    m.GetPolyline(1).SetName("100% %s %n");
    EXPECT_EQ(first(ELabelGroup::Polylines, 0, 2), "1 : 100% %s %n");
    // Hidden or unlabelled records, and a track on a missing polyline, get none.
    m.GetPolyline(1).SetLabel(false);
    EXPECT_EQ(LabelsOf(m, ELabelGroup::Polylines, 0, 1).size(), static_cast<std::size_t>(m.NumPolylines() - 1));
    m.GetRailTrack(1).SetPolyline(99);
    EXPECT_TRUE(LabelsOf(m, ELabelGroup::RailTracks, 0, 1).empty());

    // The building's label sits over its ridge: height 11, length 45, so 11 x 1.25 above its base.
    const auto building = LabelsOf(m, ELabelGroup::SpecificBuildings, 0, 1);
    ASSERT_EQ(building.size(), 1u);
    EXPECT_NEAR(building[0].anchor.z - m.GetDisplacementLine(2).GetStart().z, 11.0 * 1.25, 1e-9);

    auto twin = Groundel::Examples::TwinTunnels();
    twin.data.SetTunnelsLabelled(true);
    const auto tunnels = LabelsOf(twin.data, ELabelGroup::Tunnels, 2, 1);
    ASSERT_EQ(tunnels.size(), 2u);
    EXPECT_EQ(tunnels[0].text, "T1");
    EXPECT_NEAR(tunnels[0].anchor.x, 100.0, 1e-4);
    EXPECT_NEAR(tunnels[0].anchor.z, twin.data.GetTunnel(1).GetZCentreLine1() - 0.5 + 3.1, 1e-4);
    EXPECT_EQ(LabelsOf(twin.data, ELabelGroup::Tunnels, 1, 1).size(), 1u); // stage 1: eastbound only

    GeoMine mine;
    mine.SetName("Seam 4");
    mine.SetLabel(true);
    twin.data.SetMine(1, mine);
    EXPECT_EQ(LabelsOf(twin.data, ELabelGroup::Mines, 0, 1).front().text, "M1");
    EXPECT_EQ(LabelsOf(twin.data, ELabelGroup::Mines, 2, 0).front().text, "Seam 4");
}

TEST(Legend3D, RowsFromModelSettingsAndStage)
{
    auto example = Groundel::Examples::StationBox();
    GroundelData& m = example.data;
    auto& s = m.GetGraphicSettings();
    s.SetResultType(0);
    std::vector<std::string> texts = Texts(LegendRows(m, 0));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "NO RESULTS");
    EXPECT_EQ(texts[1], "Legend");
    for (const char* t : {"Building", "Utility", "Rail Track", "Displacement Grids", "Displacement Lines",
                          "Displacement Points", "Excavation", "Polyline"})
    {
        EXPECT_TRUE(Has(texts, t)) << t;
    }
    // With a result type chosen and no results, the displacement entries are left out.
    s.SetResultType(5);
    texts = Texts(LegendRows(m, 0));
    EXPECT_FALSE(Has(texts, "Displacement Grids"));
    EXPECT_FALSE(Has(texts, "Displacement Lines"));

    Solve(m);
    const int last = m.NumActualStages(true, false) - 1;
    s.SetBuildingDamageResultsFill(1);
    s.SetUtilityDamageResultType(0);
    texts = Texts(LegendRows(m, last));
    EXPECT_EQ(texts[0], m.GetUISmoothed() ? "SMOOTHED RESULTS" : "RAW RESULTS");
    for (const char* t : {"Building Results", "< Sensitivity", "Cat. 0 (Negligible)", "Cat. 1 (Very Slight)",
                          "Cat. 2 (Slight)", "Cat. 3 (Moderate)", "Cat. 4 (Severe)", "Utility"})
    {
        EXPECT_TRUE(Has(texts, t)) << t;
    }
    s.SetUtilityDamageResultType(3);
    s.SetRailDamageResultType(1);
    texts = Texts(LegendRows(m, last));
    EXPECT_TRUE(Has(texts, "Utility Result (Strain: tension)"));
    EXPECT_TRUE(Has(texts, "Pass"));
    EXPECT_TRUE(Has(texts, "Threshold failed"));
    EXPECT_TRUE(Has(texts, "Limit failed"));
    // The contour key is titled with the result type's own title, vertical or horizontal.
    s.SetContourStyle(2);
    for (const auto& [type, title] : {std::pair{5, "Z Displacement"}, {3, "X Displacement"}})
    {
        s.SetResultType(type);
        const auto texts = Texts(LegendRows(m, last));
        EXPECT_TRUE(Has(texts, title)) << type;
        EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t)
                                 { return t.find("settlement") != std::string::npos; })) << type;
    }
    s.SetResultType(5);
    s.SetContourStyle(0);
    // The building rows take the category colours.
    const auto rows = LegendRows(m, last);
    const auto severe = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.text == "Cat. 4 (Severe)"; });
    ASSERT_NE(severe, rows.end());
    EXPECT_EQ(severe->colour, Vistane::Rgb(238, 0, 0));

    // The soil-interface row shows once for any number of Selby tunnels in the stage.
    auto twin = Groundel::Examples::TwinTunnels();
    for (int i = 1; i <= 2; ++i)
    {
        twin.data.GetTunnel(i).SetkDerivation(0, GeoTunnel::K_SELBY);
    }
    texts = Texts(LegendRows(twin.data, 2));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Soil Interface"), 1);
    twin.data.GetTunnel(1).SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    EXPECT_FALSE(Has(Texts(LegendRows(twin.data, 1)), "Soil Interface")); // stage 1: the eastbound only
}

TEST(Legend3D, WidthIsTheWidestTextFromItsColumn)
{
    // Ten pixels a character: the widths are easy to read.
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
    const SLegendSize size;
    const struct
    {
        std::vector<SLegendRowData> rows;
        std::vector<std::string> contours;
        int expected;
    } cases[] = {
        // "RAW RESULTS" from the pen's x; "Rail Track" after its 25-pixel symbol and the gap.
        {{{ELegendRow::Status, "RAW RESULTS"}, {ELegendRow::RailTrack, "Rail Track"}}, {}, 130 + 10},
        // A long utility result text after the circle and the side view.
        {{{ELegendRow::Heading, "Legend"}, {ELegendRow::UtilityResult, "Threshold failed"}}, {}, 30 + 160 + 10},
        // The contour key: its entries beside their boxes are wider than its title.
        {{{ELegendRow::Contours, "Z Displacement"}}, {"-12.5 to -10.0 [mm] "}, 25 + 200 + 10},
        // A gap takes no width; an empty legend has only the margin.
        {{{ELegendRow::Gap, "ignored text"}}, {}, 10},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LegendRowsWidth(c.rows, width, c.contours, size), c.expected) << c.expected;
    }
    // Every text of a real legend starts in a column the view draws it in.
    auto example = Groundel::Examples::StationBox();
    const auto rows = LegendRows(example.data, 0);
    EXPECT_GE(LegendRowsWidth(rows, width, {}, size),
              static_cast<int>(LegendTextOffset(ELegendRow::Building, size)) + 10 * 8 + 10); // "Building"
}

// The row glyphs: the end circle is a ring of 36 segments (not a disc), the rail track has its
// ticks every 5 pixels, 8 high, and a side view is lit from its own edge colours.
TEST(LegendGlyphs, CircleRailTrackAndLitSideView)
{
    const std::vector<Vec2<double>> ring = LegendCircleSegments(100, 200);
    ASSERT_EQ(ring.size(), 72u);
    for (std::size_t k = 0; k < ring.size(); ++k)
    {
        EXPECT_NEAR(std::hypot(ring[k].x - 105.5, ring[k].y - 205.5), 5.5, 1e-12) << k;
    }
    for (std::size_t k = 1; k + 1 < ring.size(); k += 2)
    {
        EXPECT_NEAR(ring[k].x, ring[k + 1].x, 1e-12);
        EXPECT_NEAR(ring[k].y, ring[k + 1].y, 1e-12);
    }
    EXPECT_NEAR(ring.front().x, 111.0, 1e-12);
    EXPECT_NEAR(ring.back().x, ring.front().x, 1e-12);
    EXPECT_NEAR(ring.back().y, ring.front().y, 1e-12);

    EXPECT_EQ(LegendRailTrackSegments(10, 20, 16),
              (std::vector<Vec2<double>>{{10, 24}, {35, 24}, {15, 20}, {15, 28}, {20, 20}, {20, 28}, {25, 20}, {25, 28},
                                         {30, 20}, {30, 28}}));

    using Vistane::Colour;
    using Vistane::Rgb;
    struct SCase
    {
        ELegendRow kind;
        int category;
        bool lit;
        std::array<Colour, 4> corners;
    };
    const Colour pipe = Rgb(180, 188, 192);
    const std::vector<SCase> cases = {
        {ELegendRow::Tunnel, 0, false, {pipe, pipe, pipe, pipe}},
        {ELegendRow::Tunnel, 0, true, {Rgb(82, 69, 57), Rgb(82, 69, 57), Rgb(165, 142, 123), Rgb(165, 142, 123)}},
        {ELegendRow::Utility, 0, true, {Rgb(90, 93, 99), Rgb(90, 93, 99), Rgb(156, 162, 165), Rgb(156, 162, 165)}},
        {ELegendRow::UtilityResult, 0, false, {Rgb(0, 128, 0), Rgb(0, 128, 0), Rgb(0, 128, 0), Rgb(0, 128, 0)}},
        {ELegendRow::UtilityResult, 1, true, {Rgb(140, 93, 0), Rgb(140, 93, 0), Rgb(255, 170, 0), Rgb(255, 170, 0)}},
        {ELegendRow::UtilityResult, 2, true, {Rgb(123, 0, 0), Rgb(123, 0, 0), Rgb(255, 0, 0), Rgb(255, 0, 0)}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.category + (c.lit ? 100 : 0));
        EXPECT_EQ(LegendBoxCorners(LegendBoxColours(c.kind, c.category), c.lit), c.corners);
    }
}

// Every command of the table does something: pressed once on one of the analysed samples,
// showing vertical movements, it changes the check marks of the commands (what the ribbon
// shows of the settings). A command lost from the rules would change none.
TEST(Commands3D, EveryCommandChangesWhatTheRibbonShows)
{
    auto box = Groundel::Examples::StationBox();
    auto tunnels = Groundel::Examples::TwinTunnels();
    for (GroundelData* m : {&box.data, &tunnels.data})
    {
        Solve(*m);
        m->GetGraphicSettings().SetResultType(5);
    }
    const auto marks = [](GroundelData& m)
    {
        C3DCommandState state(m, m.NumActualStages(true, false) - 1);
        std::vector<bool> checked;
        for (const auto& c : Commands3D())
        {
            checked.push_back(state.Checked(c.id));
        }
        return checked;
    };
    for (const auto& c : Commands3D())
    {
        if (c.id == 33360)
        {
            continue; // labels of imported displacements: neither sample has any
        }
        bool changed = false;
        for (const GroundelData* sample : {&box.data, &tunnels.data})
        {
            GroundelData m = *sample;
            const std::vector<bool> before = marks(m);
            C3DCommandState(m, m.NumActualStages(true, false) - 1).Execute(c.id);
            changed = changed || marks(m) != before;
        }
        EXPECT_TRUE(changed) << c.id;
    }
}

// The whole legend of both analysed samples with every key shown: each row's kind, text,
// colour, category, symbol, line width and the pen's advance, in order, gaps included.
TEST(Legend3D, EveryRowInOrderWithItsLookAndAdvance)
{
    auto box = Groundel::Examples::StationBox();
    auto twin = Groundel::Examples::TwinTunnels();
    const auto summary = [](GroundelData& m)
    {
        Solve(m);
        auto& s = m.GetGraphicSettings();
        s.SetBuildingDamageResultsFill(1);
        s.SetUtilityDamageResultType(3);
        s.SetRailDamageResultType(1);
        s.SetResultType(5);
        s.SetContourStyle(1);
        s.SetUndeflected(1);
        std::string out;
        for (const SLegendRowData& r : LegendRows(m, m.NumActualStages(true, false) - 1))
        {
            char line[160];
            std::snprintf(line, sizeof line, "%d %s c%u k%d s%d w%g a%g\n", static_cast<int>(r.kind), r.text.c_str(),
                          static_cast<unsigned>(r.colour), r.category, r.symbol, r.lineWidth, r.advance);
            out += line;
        }
        return out;
    };
    // Kinds: 0 status, 1 heading, 2 tunnel, 4 excavation, 7 polyline, 8 building, 9 utility
    // result, 11 rail track, 12 contours, 13 symbol, 14 gap.
    EXPECT_EQ(summary(box.data), R"(0 RAW RESULTS c0 k0 s0 w1 a36
1 Legend c0 k0 s0 w1 a36
4 Excavation c11910834 k0 s0 w1 a32
7 Polyline c16711935 k0 s4 w1 a30
1 Building Results c0 k0 s0 w1 a18
8 < Sensitivity c13882323 k0 s0 w1 a16
8 Cat. 0 (Negligible) c32768 k1 s0 w1 a16
8 Cat. 1 (Very Slight) c3145645 k2 s0 w1 a16
8 Cat. 2 (Slight) c65535 k3 s0 w1 a16
8 Cat. 3 (Moderate) c42495 k4 s0 w1 a16
8 Cat. 4 (Severe) c238 k5 s0 w1 a16
14  c0 k0 s0 w1 a16
1 Utility Result (Strain: tension) c0 k0 s0 w1 a18
9 Pass c32768 k0 s0 w1 a16
9 Threshold failed c42495 k1 s0 w1 a16
9 Limit failed c238 k2 s0 w1 a16
14  c0 k0 s0 w1 a16
1 Rail Track Result (Cant) c0 k0 s0 w1 a18
11 Pass c32768 k0 s0 w2 a16
11 Threshold failed c42495 k1 s0 w2 a16
11 Limit failed c238 k2 s0 w2 a16
14  c0 k0 s0 w1 a16
12 Z Displacement c0 k0 s0 w1 a16
13 Displacement Grids c12829635 k0 s0 w1 a14
13 Displacement Lines c16711680 k0 s2 w1 a14
13 Displacement Points c16711680 k0 s3 w1 a14
)");
    // The tunnels' row, and the polylines' shape (the station box has no displacement polylines).
    EXPECT_EQ(summary(twin.data), R"(0 RAW RESULTS c0 k0 s0 w1 a36
1 Legend c0 k0 s0 w1 a36
2 Tunnel c7372949 k0 s0 w1 a16
14  c0 k0 s0 w1 a16
7 Polyline c16711935 k0 s4 w1 a30
1 Building Results c0 k0 s0 w1 a18
8 < Sensitivity c13882323 k0 s0 w1 a16
8 Cat. 0 (Negligible) c32768 k1 s0 w1 a16
8 Cat. 1 (Very Slight) c3145645 k2 s0 w1 a16
8 Cat. 2 (Slight) c65535 k3 s0 w1 a16
8 Cat. 3 (Moderate) c42495 k4 s0 w1 a16
8 Cat. 4 (Severe) c238 k5 s0 w1 a16
14  c0 k0 s0 w1 a16
1 Utility Result (Strain: tension) c0 k0 s0 w1 a18
9 Pass c32768 k0 s0 w1 a16
9 Threshold failed c42495 k1 s0 w1 a16
9 Limit failed c238 k2 s0 w1 a16
14  c0 k0 s0 w1 a16
1 Rail Track Result (Cant) c0 k0 s0 w1 a18
11 Pass c32768 k0 s0 w2 a16
11 Threshold failed c42495 k1 s0 w2 a16
11 Limit failed c238 k2 s0 w2 a16
14  c0 k0 s0 w1 a16
12 Z Displacement c0 k0 s0 w1 a16
13 Displacement Grids c12829635 k0 s0 w1 a14
13 Displacement Polylines c16711680 k0 s1 w1 a14
13 Displacement Lines c16711680 k0 s2 w1 a14
13 Displacement Points c16711680 k0 s3 w1 a14
)");
}
