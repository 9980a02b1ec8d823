/*
 * Tests the tunnel and mine dialogs through their logic classes, with no window shown. A dialog
 * copies a stored object into editable fields in display units, enables controls according to the
 * choices made, checks the fields in a fixed order on OK, and builds an object from them again.
 * The tunnel checks talk to the user through scripted prompts and return the control to focus,
 * whereas the mine check returns its failure to the caller.
 */
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace Groundel::Dialogs;
using T = GeoTunnel;
namespace Tv = Tarvex::TvWin;

// Derivation index 0 is the surface one and index 1 the sub-surface one. Selby gets two layers and
// the others one, so that the tunnel handed to the dialog is consistent.
GeoTunnel Tunnel(T::EkDerivation s, T::ESubSurfaceMethod m, T::EkDerivation u)
{
    GeoTunnel t;
    t.SetkDerivation(0, s);
    t.SetSubSurfaceMethod(m);
    t.SetkDerivation(1, u);
    t.SetNumLayers(s == T::K_SELBY ? 2 : 1);
    return t;
}

class TunnelMineDialogs : public ::testing::Test
{
protected:
    Tarvex::Data::CUnit units;
    Tv::CScriptedPrompts prompts;
    // The scope takes the scripted prompts by reference, so prompts must be declared first and so
    // be destroyed last.
    Tv::CPromptScope scope{prompts};
};

TEST_F(TunnelMineDialogs, OldChoicesOpenOnTheirFallbacks)
{
    GeoTunnel t = Tunnel(T::K_MAIR_ET_AL, T::SSM_NEW_AND_BOWERS, T::K_SELBY);
    t.SetSoilType(T::SOIL_NOT_USED);
    CTunnelDialogLogic d(4, t, units, false);
    EXPECT_EQ(d.ref, "4");
    // Neither stored choice is offered by the dialog in these places, so both lists open on
    // position 1 instead.
    EXPECT_EQ(d.surfaceDerivation, 1);
    EXPECT_EQ(d.subSurfaceDerivation, 1);
    // No soil button matches SOIL_NOT_USED, hence -1, and reading the tunnel back has to keep that
    // value.
    EXPECT_EQ(d.soil, -1);
    EXPECT_EQ(d.GeometryCaption(), "Geometry [m]");
    EXPECT_EQ(d.GetTunnel().GetSoilType(), T::SOIL_NOT_USED) << "no button set stores nothing";
}

TEST_F(TunnelMineDialogs, EnablingDiffersFromTheTableAsIntended)
{
    struct Case
    {
        GeoTunnel tunnel;
        bool sub;
        // soil, interface levels, surface k, method, sub derivation, sub k, m, ground levels
        std::vector<bool> enabled;
    };
    // The first two cases differ only in the method, which alone turns the soil choice on, even
    // with sub-surface off. The third repeats the first with sub-surface on, which opens the
    // method, the derivation and its k. Selby brings in the interface levels and closes the
    // surface k, while Harris and Alvarado opens m.
    const Case cases[] = {
        {Tunnel(T::K_USER_SPECIFIED, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), false,
         {false, false, true, false, false, false, false, false}},
        {Tunnel(T::K_USER_SPECIFIED, T::SSM_MAIR_ET_AL, T::K_USER_SPECIFIED), false,
         {true, false, true, false, false, false, false, false}},
        {Tunnel(T::K_USER_SPECIFIED, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), true,
         {false, false, true, true, true, true, false, false}},
        {Tunnel(T::K_SELBY, T::SSM_MAIR_ET_AL, T::K_BOSCARDIN), true,
         {true, true, false, true, false, false, false, true}},
        {Tunnel(T::K_BOSCARDIN, T::SSM_HARRIS_AND_ALVARADO, T::K_USER_SPECIFIED), true,
         {true, false, false, true, false, false, true, false}},
    };
    // The cases carry no name, so a failure prints &c - cases, the index in the array.
    for (const Case& c : cases)
    {
        const STunnelEnabling e = CTunnelDialogLogic(1, c.tunnel, units, c.sub).Enabling();
        EXPECT_EQ((std::vector<bool>{e.soil, e.interfaceLevels, e.surfaceK, e.method, e.subDerivation, e.subK, e.m,
                                     e.groundLevels}),
                  c.enabled)
            << &c - cases;
        EXPECT_FALSE(e.layers);
    }
}

TEST_F(TunnelMineDialogs, SwitchingDerivationsResetsLayersAndStartsSelbyAtTheCrowns)
{
    GeoTunnel t = Tunnel(T::K_SELBY, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED);
    t.SetZCentreLine1(-10);
    t.SetZCentreLine2(-12);
    t.SetDiameter(6);
    CTunnelDialogLogic d(1, t, units, false);
    // The layers field is a zero-based position, so two stored layers show as 1.
    EXPECT_EQ(d.layers, 1);
    EXPECT_TRUE(d.Enabling().interfaceLevels);
    // Leaving Selby forces a single layer and returning to it forces two, with one message for
    // each switch.
    d.ChooseSurfaceDerivation(2); // Boscardin
    EXPECT_EQ(d.layers, 0);
    d.ChooseSurfaceDerivation(3); // Selby
    EXPECT_EQ(d.layers, 1);
    // The crown lies half a diameter above the centre line: -10 + 6 / 2 = -7, and -12 + 3 = -9.
    EXPECT_DOUBLE_EQ(d.interface1, -7);
    EXPECT_DOUBLE_EQ(d.interface2, -9);
    EXPECT_EQ(prompts.MessageTexts(), (std::vector<std::string>{kTunnelSingleLayerOnly, kTunnelSelbyDualOnly}));
}

TEST_F(TunnelMineDialogs, TunnelChecksRunInOrderAndFocusTheirBox)
{
    struct Case
    {
        std::function<void(CTunnelDialogLogic&)> edit;
        bool sub;
        std::vector<int> answers;
        std::vector<std::string> messages;
        int focus; // 0: closes
    };
    // User-specified k on both sides keeps the k checks in play, so a case only has to edit the
    // values it is about.
    const auto user = Tunnel(T::K_USER_SPECIFIED, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED);
    // The first failing check ends the run: a diameter of -1 is reported and a ground loss of 20
    // beside it is not. A loss of 12 asks a question; No stops there with the focus on that box,
    // while Yes carries on to the k of 100, which is refused outright. A bad sub-surface k counts
    // only when sub-surface is on, and the ground level check applies to method 0 but not to
    // method 2.
    const Case cases[] = {
        {[](auto& d) { d.diameter = -1; d.groundLoss = 20; }, false, {}, {kTunnelDiameterNegative}, kIdTunnelDiameter},
        {[](auto& d) { d.groundLoss = 12; d.surfaceK = 100; }, false, {Tv::kAnswerNo},
         {"Ground loss of 12% is more than the recommended value of 10%.  Is this intended?"}, kIdTunnelGroundLoss},
        {[](auto& d) { d.groundLoss = 12; d.surfaceK = 100; }, false, {Tv::kAnswerYes},
         {"Ground loss of 12% is more than the recommended value of 10%.  Is this intended?", kTunnelKRange},
         kIdTunnelSurfaceK},
        {[](auto& d) { d.surfaceK = 20; }, false, {Tv::kAnswerNo},
         {"The k value of 20 is outside the recommended range of 0.01 and 99.  Is this intended?"}, kIdTunnelSurfaceK},
        {[](auto& d) { d.subSurfaceK = 20; }, true, {}, {}, 0},
        {[](auto& d) { d.subSurfaceK = -1; }, true, {}, {kTunnelKRange}, kIdTunnelSubK},
        {[](auto& d) { d.subSurfaceK = -1; }, false, {}, {}, 0},
        {[](auto& d) { d.method = 2; d.m = 100; }, true, {}, {kTunnelMRange}, kIdTunnelM},
        {[](auto& d) { d.method = 0; d.z1 = 0; d.ground1 = 2; }, true, {},
         {"The soffit of the tunnel at End Point 1 must lie at or below the Ground Level."}, kIdTunnelGround1},
        {[](auto& d) { d.method = 0; d.z2 = 0; d.ground2 = 2; }, true, {},
         {"The soffit of the tunnel at End Point 2 must lie at or below the Ground Level."}, kIdTunnelGround2},
        {[](auto& d) { d.method = 2; d.z1 = 0; d.ground1 = 2; }, true, {}, {}, 0},
        {[](auto& d) { d.surfaceDerivation = 3; d.interface1 = 10; d.interface2 = 2; }, false, {},
         {"Interface Level at End Point 2 must not be below soffit of the tunnel."}, kIdTunnelInterface2},
        {[](auto& d) { d.groundLoss = -3; d.x1 = -100; }, false, {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        // A new dialog for each case keeps edits from adding up, and clearing the prompts keeps
        // earlier messages out of the comparison.
        CTunnelDialogLogic d(1, user, units, c.sub);
        c.edit(d);
        prompts.Clear();
        for (int a : c.answers)
        {
            prompts.QueueAnswer(a);
        }
        // An empty result means that the dialog may close; it is mapped to 0 to match the table.
        EXPECT_EQ(d.CheckOnOk().value_or(0), c.focus) << &c - cases;
        EXPECT_EQ(prompts.MessageTexts(), c.messages) << &c - cases;
    }
}

// The dialog's tunnel is a new one given what the dialog holds: a hidden, labelled tunnel comes
// back shown and not labelled, and a k or m its choices do not use takes the default.
TEST_F(TunnelMineDialogs, GetTunnelBuildsANewTunnel)
{
    GeoTunnel t = Tunnel(T::K_OREILLY_AND_NEW, T::SSM_MAIR_ET_AL, T::K_BOSCARDIN);
    t.SetShow(false);
    t.SetLabel(true);
    // The stored k and m differ both from the defaults and from the 5 typed below, so the expected
    // 0.4 and 0.5 can only be the defaults.
    t.Setk(0, 0.61);
    t.Setk(1, 0.62);
    t.Setm(0.63);
    // One third does not survive rounding to a few decimals, so this shows whether an untouched
    // field is read back from its displayed value or from the stored one.
    t.SetXCentreLine1(1.0 / 3.0);
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "ft")));
    CTunnelDialogLogic d(1, t, units, true);
    d.surfaceK = 5;     // not used by O'Reilly and New
    d.subSurfaceK = 5;  // not used by Boscardin
    d.m = 5;            // not used by Mair et al.
    d.diameter = 10;    // in feet
    const GeoTunnel out = d.GetTunnel();
    EXPECT_TRUE(out.GetShow());
    EXPECT_FALSE(out.GetLabel());
    EXPECT_DOUBLE_EQ(out.Getk(0), 0.4);
    EXPECT_DOUBLE_EQ(out.Getk(1), 0.4);
    EXPECT_DOUBLE_EQ(out.Getm(), 0.5);
    EXPECT_EQ(out.GetSoilType(), t.GetSoilType());
    EXPECT_DOUBLE_EQ(out.GetXCentreLine1(), 1.0 / 3.0) << "an untouched box keeps the stored value exactly";
    // The field was typed in feet and the tunnel holds metres: 10 x 0.3048 = 3.048.
    EXPECT_NEAR(out.GetDiameter(), 3.048, 1e-9);
}

TEST_F(TunnelMineDialogs, MineShowsUnitsAndChecksInOrder)
{
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "mm")));
    GeoMine mine;
    mine.SetPanelWidth(2);
    mine.SetUpperAngleOfDraw(35);
    mine.SetShow(false);
    CMineDialogLogic d(2, mine, units);
    // Lengths are converted for display, 2 m to 2000 mm, while angles are passed through
    // unchanged.
    EXPECT_DOUBLE_EQ(d.width, 2000);
    EXPECT_DOUBLE_EQ(d.upperAngle, 35);
    EXPECT_EQ(d.lengthLabel, "mm");
    EXPECT_FALSE(d.Check());

    struct Case
    {
        std::function<void(CMineDialogLogic&)> edit;
        const char* message; // null: closes
        int focus;
    };
    // Thickness is checked before width, and the upper stratum before the lower angle, so only the
    // first of two errors is reported. An angle must be below 90: 90 itself fails and 89.9 passes,
    // and a negative angle is accepted.
    const Case cases[] = {
        {[](auto& m) { m.thickness = -1; m.width = -1; }, kMineSeamThicknessNegative, kIdMineThickness},
        {[](auto& m) { m.width = -5; }, kMineSeamWidthNegative, kIdMineWidth},
        {[](auto& m) { m.lowerStratum = -1; }, kMineLowerStratumNegative, kIdMineLowerStratum},
        {[](auto& m) { m.upperStratum = -1; m.lowerAngle = 95; }, kMineUpperStratumNegative, kIdMineUpperStratum},
        {[](auto& m) { m.lowerAngle = 90; }, kMineLowerAngleAcute, kIdMineLowerAngle},
        {[](auto& m) { m.upperAngle = 90; }, kMineUpperAngleAcute, kIdMineUpperAngle},
        {[](auto& m) { m.upperAngle = 89.9; m.lowerAngle = -10; m.x1 = -1e6; }, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        CMineDialogLogic m(1, mine, units);
        c.edit(m);
        const auto failure = m.Check();
        EXPECT_EQ(failure ? failure->text : std::string(), c.message ? c.message : "") << &c - cases;
        EXPECT_EQ(failure ? failure->focusId : 0, c.focus) << &c - cases;
    }

    d.width = 3000;
    const GeoMine out = d.GetMine();
    EXPECT_DOUBLE_EQ(out.GetPanelWidth(), 3);
    EXPECT_DOUBLE_EQ(out.GetUpperAngleOfDraw(), 35);
    // Unlike the tunnel dialog, this one keeps the hidden state of the object it was opened on.
    EXPECT_FALSE(out.GetShow());
}

} // namespace
