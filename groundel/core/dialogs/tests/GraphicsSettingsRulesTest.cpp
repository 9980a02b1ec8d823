// The Graphics Settings pages' rules: loading, enabling, comparing, checking and applying, the
// element tree's groups and the numbered show flags.

#include "groundel/core/dialogs/GraphicsSettingsRules.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace GraphicsSettings;
using Tarvex::Data::CGraphicSettings;

namespace
{
// A model with one displacement grid of three nodes holding settlements at stage 0.
template <class Model = GroundelData> struct GridModel
{
    Model model;
    CGraphicSettings settings;
    Tarvex::Data::CUnit units;
    GridModel()
    {
        units.SetCurSel(Tarvex::dimDisplacement, 1); // mm
        // Three nodes along the line, none across: the results below are the grid's nodes.
        Tarvex::Data::CDisplacementGrid grid("G");
        // Two intervals along the line make three nodes, 0 to 2, and no interval across still
        // leaves one node, 0. The loop below fills exactly these.
        grid.SetIntervalsAlongLine(2);
        grid.SetIntervalsAlongExtrusion(0);
        model.SetDisplacementGrid(1, grid);
        // Metres, as the model stores them. In millimetres they are -10, -4 and 0, which is where
        // the limits expected by the enabling test come from.
        const double z[] = {-0.010, -0.004, 0.0};
        for (int i = 0; i < 3; ++i)
        {
            Tarvex::Data::GeoDispResult r(i, 0, 0);
            r.SetDisplacement({0.0, 0.0, z[i]});
            model.GetDisplacementGrid(1).SetResult(0, i, 0, r);
        }
    }
};

// A tree with every group checked and grid 1 shown with results, which enables the most. Tests
// take this and switch off what they want to see disabled.
STreeGroups AllGroups()
{
    STreeGroups tree;
    tree.points = tree.lines = tree.grids = tree.imported = true;
    tree.checkedGridWithResults = true;
    tree.shownGrids = {{1, true}};
    return tree;
}
} // namespace

TEST(DisplacementsPageRules, EnablingTableFollowsTypeGroupsAndResults)
{
    // The settings number result types as the views draw them: 5 is the settlement (Z), a
    // displacement in millimetres, contoured over the grid's settlements.
    GridModel<> m;
    m.settings.SetResultType(5);
    m.settings.SetDeflected(1);
    m.settings.SetFilledPolygons(1);
    CDisplacementsPage page(m.model, m.settings, m.units, {0, 1, 2, 3, 4, 5});
    // The stage must be set before loading, because loading drops the stored result type when the
    // stage has no results.
    page.SetStage(0);
    page.GetDocumentData();
    EXPECT_EQ(page.Values().resultType, 5);

    // The call does more than report what is enabled: it also changes the page's values, filling
    // in contour defaults here and clearing flags further down. Values must therefore be read
    // after it.
    SDisplacementsEnabling e = page.SetStatusOfControls(false, AllGroups());
    EXPECT_TRUE(e.result && e.undeflected && e.deflected && e.nodes && e.values && e.fill && e.styles);
    EXPECT_FALSE(e.contourLabels) << "no contour style chosen";
    EXPECT_EQ(e.unitLabel, "mm");
    // Defaults computed for the checked grid, in the user's unit.
    EXPECT_NEAR(page.Values().minimum, -10.0, 1e-9);
    EXPECT_NEAR(page.Values().maximum, 0.0, 1e-9);
    // The limits span 10 mm, so an interval of 1 divides them into ten steps.
    EXPECT_NEAR(page.Values().interval, 1.0, 1e-9);

    // Only polylines checked: every shape flag cleared and disabled.
    e = page.SetStatusOfControls(false, STreeGroups{});
    EXPECT_FALSE(e.undeflected || e.deflected || e.nodes || e.values || e.fill);
    // The flags are 0 or 1, so a sum of zero proves that each of the five was cleared.
    EXPECT_EQ(page.Values().undeflected + page.Values().deflected + page.Values().displayNodes +
                  page.Values().displayValues + page.Values().fillPolygons,
              0);

    // A strain result (vertical strain) is not a displacement: no deflected shape.
    page.Values().resultType = 12;
    // Set again because the call above cleared it; otherwise the 0 expected below would prove
    // nothing.
    page.Values().deflected = 1;
    e = page.SetStatusOfControls(false, AllGroups());
    EXPECT_EQ(page.Values().deflected, 0);
    EXPECT_FALSE(e.deflected);
}

TEST(DisplacementsPageRules, NoResultsLoadTypeNoneAndContouringWithoutGridsIsSwitchedOff)
{
    // The base model answers for the stage asked (the program's model for any stage).
    GridModel<Tarvex::Data::SinkelGroundelData> m;
    m.settings.SetResultType(3);
    m.settings.SetContourStyle(1);
    CDisplacementsPage page(m.model, m.settings, m.units, {0, 1, 2, 3, 4, 5});
    page.SetStage(2); // no results there
    page.GetDocumentData();
    // The settings ask for type 3, but stage 2 holds no results, so the page loads 0 instead.
    EXPECT_EQ(page.Values().resultType, 0);
    STreeGroups tree = AllGroups();
    // The groups stay checked, but no checked grid has results, so there is nothing to contour.
    // Contour style 1 is then set back to 0 and the message says why.
    tree.checkedGridWithResults = false;
    std::optional<std::string> message;
    // The last argument is optional and receives the message; the calls in the other tests leave
    // it out.
    SDisplacementsEnabling e = page.SetStatusOfControls(false, tree, &message);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, CDisplacementsPage::kNoGridsMessage);
    EXPECT_EQ(page.Values().contourStyle, 0);
    EXPECT_FALSE(e.deflected || e.values || e.styles || e.edits);
    EXPECT_EQ(e.unitLabel, "");
}

TEST(DisplacementsPageRules, CompareCheckAndApply)
{
    GridModel<> m;
    m.settings.SetResultType(3);
    m.settings.SetContourStyle(1);
    m.settings.SetEditContouringValues(1);
    // Stored in metres: 0.002 is the 2.0 mm that the page shows below.
    m.settings.SetContourInterval(0.002);
    m.settings.SetMinValueToContour(-0.01);
    m.settings.SetMaxValueToContour(0.0);
    CDisplacementsPage page(m.model, m.settings, m.units, {0, 1, 2, 3});
    page.SetStage(0);
    page.GetDocumentData();
    EXPECT_NEAR(page.Values().interval, 2.0, 1e-12);
    EXPECT_EQ(page.CompareData(), 0);
    page.Values().interval += 1e-4; // 1e-7 m: under the tolerance
    EXPECT_EQ(page.CompareData(), 0);
    page.Values().interval = 3.0;
    EXPECT_EQ(page.CompareData(), 1);

    EXPECT_FALSE(page.CheckData().has_value()) << "a page never shown is accepted";
    EXPECT_FALSE(page.ApplySettings()) << "a page never shown applies nothing";
    EXPECT_DOUBLE_EQ(m.settings.GetContourInterval(), 0.002);
    // From here on the page counts as visited, so its values are checked and can be applied.
    page.shown = true;
    struct Case
    {
        double interval, minimum, maximum;
        bool ok;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Refused in turn: an interval of zero, a minimum above the maximum, an interval of 20 over a
    // range of 10, an empty range from 1 to 1, and NaN as a limit or as the interval. A comparison
    // with NaN is false, so a check written only as "refuse if less than" would let the last two
    // pass.
    for (const Case& c : {Case{2.0, -10.0, 0.0, true}, Case{0.0, -10.0, 0.0, false}, Case{2.0, 0.0, -10.0, false},
                          Case{20.0, -10.0, 0.0, false}, Case{2.0, 1.0, 1.0, false}, Case{2.0, nan, 0.0, false},
                          Case{nan, -10.0, 0.0, false}})
    {
        page.Values().interval = c.interval;
        page.Values().minimum = c.minimum;
        page.Values().maximum = c.maximum;
        EXPECT_EQ(!page.CheckData().has_value(), c.ok) << c.interval << " " << c.minimum << " " << c.maximum;
    }
    page.Values().interval = 5.0;
    page.Values().minimum = -10.0;
    page.Values().maximum = 0.0;
    EXPECT_TRUE(page.ApplySettings());
    // The 5 mm on the page are stored as 0.005 m. Page and settings then agree, so CompareData
    // goes back to 0.
    EXPECT_DOUBLE_EQ(m.settings.GetContourInterval(), 0.005);
    EXPECT_EQ(page.CompareData(), 0);
}

TEST(GeneralPageRules, CentreFollowsModeAndLengthUnit)
{
    CGraphicSettings settings;
    Tarvex::Data::CUnit units;
    units.SetCurSel(Tarvex::dimLength, 1); // mm
    settings.SetRotationCentre(1);
    settings.SetXCentre(2.5);
    // The mask has every bit set except bit 0, the one that allows transparency.
    CGeneralPage page(settings, units, ~1u);
    page.GetDocumentData();
    EXPECT_FLOAT_EQ(page.Values().xCentre, 2500.0f);
    SGeneralEnabling e = page.SetButtonStatus();
    EXPECT_TRUE(e.centreEdits);
    EXPECT_FALSE(e.transparent) << "bit 0 off";
    EXPECT_FALSE(e.backgroundData);
    EXPECT_EQ(page.CompareData(), 0);
    page.Values().rotationCentre = 0;
    // With mode 0 this call also replaces the centre on the page, so the 2500 loaded before is
    // gone.
    e = page.SetButtonStatus();
    EXPECT_FALSE(e.centreEdits);
    EXPECT_EQ(page.Values().xCentre, 0.0f) << "no extents: the drawing centre is the origin";
    // The mode alone already differs from the stored 1.
    EXPECT_EQ(page.CompareData(), 1);
    EXPECT_FALSE(page.ApplySettings());
    page.shown = true;
    // Mode 1 has to be chosen again for a typed centre to count. The 1000 mm entered next are
    // stored as 1.0 m.
    page.Values().rotationCentre = 1;
    page.Values().xCentre = 1000.0f;
    EXPECT_TRUE(page.ApplySettings());
    EXPECT_DOUBLE_EQ(settings.GetXCentre(), 1.0);
}

TEST(ElementsPageRules, BaubleDiameterIsShownInTheLengthUnitAndStoredInMetres)
{
    CGraphicSettings settings;
    settings.SetBuildingDamageResultsBaubleDiameter(2.0);
    Tarvex::Data::CUnit units;
    units.SetCurSel(Tarvex::dimLength, 3); // ft
    CElementsPage page(settings, units);
    page.Load();
    // A foot is 0.3048 m, so 2 m show as about 6.56 ft, and the 10 ft entered next are stored as
    // 3.048 m.
    EXPECT_NEAR(page.Values().baubleDiameter, 2.0 / 0.3048, 1e-9);
    page.Values().baubleDiameter = 10.0;
    page.Apply();
    EXPECT_NEAR(settings.GetBuildingDamageResultsBaubleDiameter(), 3.048, 1e-12);

    page.Values().bauble = 1;
    // Only these two groups count as checked, which is why rail is enabled below and utility is
    // not.
    auto checked = [](const std::string& group) { return group == "Generic Buildings" || group == "Rail Tracks"; };
    // The second argument says whether there are results, the third whether combined segments are
    // shown. Without results nothing is enabled, even when the third is true.
    SElementsEnabling e = page.Enabling(checked, true, false);
    EXPECT_TRUE(e.fill && e.bauble && e.diameter && e.rail);
    EXPECT_FALSE(e.utility);
    EXPECT_FALSE(e.combined) << "no combined segments shown";
    e = page.Enabling(checked, false, true);
    EXPECT_FALSE(e.fill || e.bauble || e.diameter || e.rail || e.combined) << "no results";
}

TEST(ElementTree, GroupsFollowTheProblemType)
{
    GroundelData model;
    GeoTunnel tunnel;
    tunnel.SetName("Up line");
    model.SetTunnel(1, tunnel);
    GeoMine mine;
    mine.SetName("Seam");
    model.SetMine(1, mine);
    CRailTrack track("Main");
    track.SetSubRailTrackName("East");
    model.SetRailTrack(1, track);

    std::vector<SElementGroup> groups = ElementGroups(model);
    // The model also holds a mine, but it gets no group until the problem type is changed to MINE
    // below; the tunnel and the track then drop out in turn.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].title, "Tunnels");
    EXPECT_EQ(groups[0].items, std::vector<std::string>{"T1 : Up line"});
    EXPECT_EQ(groups[1].title, "Rail Tracks");
    EXPECT_EQ(groups[1].items, std::vector<std::string>{"R1 : Main/East"});
    // A group acts on the model itself, so the change can be read back both from the model and
    // from the group. Index 0 is the item labelled R1.
    groups[1].setShown(0, false);
    EXPECT_FALSE(model.GetRailTrackVisibility(0));
    EXPECT_FALSE(groups[1].shown(0));

    GeoGroundelGeneral general = model.GetGeneral();
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    // The list is built for the problem type at the time of the call, so it has to be fetched
    // again after the change.
    groups = ElementGroups(model);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].title, "Mines");
    EXPECT_EQ(groups[0].items, std::vector<std::string>{"M1 : Seam"});
}

TEST(ElementTree, NumberedFlagsStopCountingAtAGap)
{
    std::map<int, bool> set;
    // Numbers are taken from 1 upwards until one is missing: 1 and 2 are passed on, 3 has no
    // entry, so 4 is not reached. A false is passed on like a true and does not end the run.
    ApplyNumberedFlags({{1, true}, {2, false}, {4, true}}, [&](int n, bool b) { set[n] = b; });
    EXPECT_EQ(set, (std::map<int, bool>{{1, true}, {2, false}}));
}
