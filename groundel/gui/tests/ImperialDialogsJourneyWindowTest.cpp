// A record dialog in feet: converted values show rounded to the preferences' decimal places,
// OK on a box left alone keeps the stored value to the last bit, and a retyped box is taken.

#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "tvutil/units/Unit.h"

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

namespace
{

using namespace Groundel::Dialogs;

Tarvex::Data::CUnit FeetUnits()
{
    Tarvex::Data::CUnit units;
    EXPECT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "ft")));
    return units;
}

wxTextCtrl* ImperialBox(wxWindow& dialog, int id)
{
    auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    EXPECT_NE(box, nullptr) << id;
    return box;
}

// The program runs, so the dialogs take their decimal places from its preferences.
class ImperialDialogsJourney : public ::testing::Test
{
protected:
    GroundelGuiTest::CProgramSession m_program{"imperial-dialogs"};
    wxWindow* Parent() const { return m_program.Frame(); }
    static void SetPlaces(int places) { wxGetApp().Preferences().SetDecDecPla(places); }
};

TEST_F(ImperialDialogsJourney, RoundedInTheBoxesExactInTheModel)
{
    ASSERT_TRUE(m_program.Started());
    SetPlaces(5);
    GeoTunnel tunnel;
    tunnel.SetDiameter(6.0);
    tunnel.SetXCentreLine1(10.0);
    tunnel.SetYCentreLine1(-0.1234567891);
    tunnel.SetZCentreLine1(-20.0);
    CTunnelDialogLogic logic(1, tunnel, FeetUnits(), false);

    auto* dialog = new CDlgTunnelData(Parent(), logic);
    dialog->Show();
    GroundelGuiTest::PumpEvents([] { return false; }, 200);
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelX1)->GetValue(), "32.8084");
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelY1)->GetValue(), "-0.40504");
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelZ1)->GetValue(), "-65.6168");
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelDiameter)->GetValue(), "19.68504");
    GroundelJourney::Snap(dialog, "imperial-tunnel-dialog");

    ImperialBox(*dialog, kIdTunnelDiameter)->SetValue("20"); // the user's edit: 20 ft
    GroundelGuiTest::PressButton(*dialog, wxID_OK);
    EXPECT_FALSE(dialog->IsShown()) << "OK did not close the dialog";

    const GeoTunnel after = dialog->GetTunnel();
    EXPECT_EQ(after.GetXCentreLine1(), 10.0);
    EXPECT_EQ(after.GetYCentreLine1(), -0.1234567891);
    EXPECT_EQ(after.GetZCentreLine1(), -20.0);
    EXPECT_DOUBLE_EQ(after.GetDiameter(), 20.0 * 0.3048);
    dialog->Destroy();

    // A change of the preferences' decimal places reaches the next dialog.
    SetPlaces(2);
    CTunnelDialogLogic second(1, tunnel, FeetUnits(), false);
    dialog = new CDlgTunnelData(Parent(), second);
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelX1)->GetValue(), "32.81");
    dialog->Destroy();

    SetPlaces(0);
    CTunnelDialogLogic again(1, tunnel, FeetUnits(), false);
    dialog = new CDlgTunnelData(Parent(), again);
    EXPECT_EQ(ImperialBox(*dialog, kIdTunnelX1)->GetValue(), "33");
    dialog->Destroy();
}

} // namespace
