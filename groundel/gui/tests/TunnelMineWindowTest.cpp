// The tunnels and mines tables, their dialogs through the wizard, and the problem-type form
// as a user reaches them: each opened by its command, edited, the model checked, pictures
// saved.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/ProblemTypeView.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/core/tables/TableMines.h"
#include "groundel/core/tables/TableTunnels.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace
{

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
using namespace Groundel::Dialogs;


// Looks through the program's top-level windows and returns the first one of the wanted type that
// is on screen, or null. The shown check matters because a closed dialog can stay in
// wxTopLevelWindows, hidden, until it is destroyed.
template <class Dialog>
Dialog* OpenDialog()
{
    for (wxWindow* w : wxTopLevelWindows)
    {
        if (auto* dialog = dynamic_cast<Dialog*>(w); dialog && dialog->IsShown())
        {
            return dialog;
        }
    }
    return nullptr;
}

// Runs `act` on the dialog the wizard opens, as soon as it shows; false when none showed.
template <class Dialog>
bool OnWizardDialog(Groundel::Tables::CGroundelTableView& table, const std::function<void(Dialog&)>& act)
{
    // OnWizard does not return while a modal dialog is open, so the test's steps run from a timer
    // that fires inside the dialog's own event loop. The timer and the flag are locals captured by
    // reference, which holds because the timer is destroyed, and so stopped, when this function
    // returns.
    bool seen = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        Dialog* dialog = OpenDialog<Dialog>();
        if (!dialog)
        {
            // Each start fires once, so a dialog that is slow to appear is looked for again 200 ms
            // later. If none ever shows, OnWizard returns and `seen` stays false.
            timer.StartOnce(200);
            return;
        }
        seen = true;
        act(*dialog);
    });
    // Must be started before OnWizard, which blocks. `act` has to leave the dialog closed, or
    // OnWizard never returns and the test hangs.
    timer.StartOnce(600);
    table.OnWizard();
    return seen;
}

void SetBox(wxWindow& dialog, int id, const char* text)
{
    auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    // A fatal assertion leaves only this function, so the caller carries on with its next step
    // after a missing box.
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(text);
}

void ClickOk(wxDialog& dialog)
{
    // The event is handled before ProcessEvent returns, so the caller can check at once whether
    // the dialog closed or refused its values.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.GetEventHandler()->ProcessEvent(ok);
}

} // namespace

TEST(TunnelsTableWindow, OpensOnTwinTunnelsAndTheWizardEditsATunnel)
{
    GroundelGuiTest::CProgramSession session("tunnels-table",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    ASSERT_GE(model.NumTunnels(), 2);

    auto* view = GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewTitle(), "Tunnels");
    auto& table = *view->Table();
    EXPECT_EQ(table.GetTotalRecs(), model.NumTunnels());
    // Records count from 1 and grid rows from 0 with the header rows first, so record 1 is at row
    // HeaderRows().
    EXPECT_EQ(view->Grid()->GetCellValue(table.HeaderRows(), 1), wxString::FromUTF8(model.GetTunnel(1).GetName()));

    // The wizard on tunnel 1: a bad number is refused before the checks, then a new diameter.
    const double factor = doc->Files().Units().Conversion(Tarvex::dimLength);
    // The wizard works on the current record, which is why the dialog's reference label is
    // expected to read "1".
    ASSERT_TRUE(table.GotoRecord(1));
    prompts.Clear();
    const bool seen = OnWizardDialog<CDlgTunnelData>(table, [&](CDlgTunnelData& dialog) {
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_FALSE(dialog.FindWindow(kIdTunnelLayers)->IsEnabled());
        EXPECT_EQ(dialog.FindWindow(kIdTunnelRef)->GetLabel(), "1");
        // Unequal values mean that exactly one of the two soil buttons is set.
        EXPECT_NE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(kIdTunnelCohesive))->GetValue(),
                  dynamic_cast<wxRadioButton*>(dialog.FindWindow(kIdTunnelGranular))->GetValue());
        GroundelGuiTest::SaveScreenshot(&dialog, "tunnel-dialog.png");
        // Starts with a valid number, so it is refused only if the whole text is checked and not
        // just its leading part.
        SetBox(dialog, kIdTunnelDiameter, "6.5x");
        ClickOk(dialog);
        EXPECT_TRUE(dialog.IsModal());
        // Numbers the formulas cannot take are refused with the reason, the dialog kept open.
        for (const char* unusable : {"1e308", "nan", "-inf"})
        {
            SetBox(dialog, kIdTunnelDiameter, unusable);
            ClickOk(dialog);
            EXPECT_TRUE(dialog.IsModal()) << unusable;
        }
        // The last value has to be acceptable, since this press is what closes the dialog and lets
        // the wizard call return.
        SetBox(dialog, kIdTunnelDiameter, "6.5");
        ClickOk(dialog);
    });
    EXPECT_TRUE(seen);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().front(), "Please enter a number.") << "refused before any check";
    const std::vector<std::string> texts = prompts.MessageTexts();
    // One message for each refused press: "6.5x" gives texts[0], then 1e308, nan and -inf give
    // texts[1] to texts[3]. More may follow once the good value is accepted.
    ASSERT_GE(texts.size(), 4u);
    for (std::size_t k = 1; k <= 3; ++k)
    {
        EXPECT_EQ(texts[k], "Please enter a number between -1E+15 and 1E+15.") << k;
    }
    // The dialog takes lengths in the document's display unit and the model holds them divided by
    // the factor: with a factor of 1000, 6.5 would be held as 0.0065.
    EXPECT_NEAR(model.GetTunnel(1).GetDiameter(), 6.5 / factor, 1e-12);
    PumpEvents({}, 300);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(view->Grid(), "tunnels-table.png"));
}

TEST(ProblemTypeAndMinesWindow, ApplyingMiningThenEditingPanels)
{
    GroundelGuiTest::CProgramSession session("problem-type-mines");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    ASSERT_EQ(model.GetGeneral().GetProblemType(), GeoGroundelGeneral::TUNNEL);

    // The form through its command: Mining ticked, Apply.
    session.Command(WxId(Groundel::Cmd::kDataSpecification));
    PumpEvents({}, 600);
    auto* form = dynamic_cast<ProblemType*>(doc->Views().FindSlot(Groundel::SlotOfView("ProblemType")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetFrame()->GetLabel(), doc->GetUserReadableName() + " : Specification");
    auto* apply = dynamic_cast<wxButton*>(form->Panel()->FindWindow(CProblemTypeForm::kIdApply));
    auto* mining = dynamic_cast<wxRadioButton*>(form->Panel()->FindWindow(CProblemTypeForm::kIdMining));
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(mining, nullptr);
    EXPECT_FALSE(apply->IsEnabled());
    // SetValue on a radio button sends no event, so the click is sent by hand below; without it
    // the form would not hear of the change and Apply would stay disabled.
    mining->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, mining->GetId());
    click.SetEventObject(mining);
    mining->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(apply->IsEnabled());
    PumpEvents({}, 300);
    GroundelGuiTest::SaveScreenshot(form->Panel(), "problem-type-form.png");
    wxCommandEvent press(wxEVT_BUTTON, apply->GetId());
    press.SetEventObject(apply);
    apply->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(model.GetGeneral().GetProblemType(), GeoGroundelGeneral::MINE);
    EXPECT_FALSE(apply->IsEnabled());
    EXPECT_TRUE(doc->IsModified());

    // The mines table of the now mining model: a panel typed, one through the wizard.
    auto* view = GroundelGuiTest::OpenTableByCommand(session, 31659, "CTableMines");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewTitle(), "Mine Data");
    auto& table = *view->Table();
    // One past the last mine is the append row. With no mines yet, n is 1: the typed panel becomes
    // mine 1 and the wizard's becomes mine 2.
    const int n = model.NumMines() + 1;
    ASSERT_TRUE(table.TypeCell(n, Groundel::Tables::CTableMines::kName, "Panel 1"));
    ASSERT_TRUE(table.TypeCell(n, Groundel::Tables::CTableMines::kLowerAngle, "35"));
    ASSERT_TRUE(table.ForceSaveRec());
    ASSERT_EQ(model.NumMines(), n);
    // Moves on to the new append row, so that the wizard adds a panel and does not edit the one
    // just stored.
    ASSERT_TRUE(table.GotoRecord(n + 1));
    EXPECT_DOUBLE_EQ(model.GetMine(n).GetLowerAngleOfDraw(), 35);

    prompts.Clear();
    const bool seen = OnWizardDialog<CDlgMineData>(table, [&](CDlgMineData& dialog) {
        SetBox(dialog, kIdMineName, "Panel 2");
        // A negative width is refused on the first OK. Only the width is then retyped, so the name
        // and angle checked at the end also show that the refusal kept the other boxes.
        SetBox(dialog, kIdMineWidth, "-5");
        SetBox(dialog, kIdMineUpperAngle, "30");
        GroundelGuiTest::SaveScreenshot(&dialog, "mine-dialog.png");
        ClickOk(dialog);
        EXPECT_TRUE(dialog.IsModal());
        SetBox(dialog, kIdMineWidth, "150");
        ClickOk(dialog);
    });
    EXPECT_TRUE(seen);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().front(), "Seam width must not be negative.");
    // Two presses of OK but one new mine: the refused press stored nothing.
    ASSERT_EQ(model.NumMines(), n + 1);
    EXPECT_EQ(model.GetMine(n + 1).GetName(), "Panel 2");
    EXPECT_DOUBLE_EQ(model.GetMine(n + 1).GetUpperAngleOfDraw(), 30);
    PumpEvents({}, 300);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(view->Grid(), "mines-table.png"));
}
