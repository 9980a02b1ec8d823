// The displacement tables as a user reaches them: each opened by its Data command on a sample
// model, a row typed and the model checked; the grid wizard's dialog filled in and accepted;
// the point dialog of a mining model and the grid selection.

#include "groundel/core/tables/TableDispGrids.h"
#include "groundel/core/tables/TableDispLines.h"
#include "groundel/core/tables/TableDispPoints.h"
#include "groundel/core/tables/TableDispPolylines.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "pellar/gui/dialogs/DisplacementDialogs.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

using GroundelGuiTest::PumpEvents;
using namespace Groundel::Tables;

namespace
{

// Finds the displacement dialog that is on screen among the top-level windows, or gives nullptr
// while there is none, which the wizard's timer below takes as a sign to try again.
Pellar::CDlgDisplacementBase* OpenDisplacementDialog()
{
    for (wxWindow* w : wxTopLevelWindows)
    {
        if (auto* dialog = dynamic_cast<Pellar::CDlgDisplacementBase*>(w); dialog && dialog->IsShown())
        {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

// The point dialog of a mining model, the line dialog and the grid selection over `frame`.
static void CheckDialogs(wxWindow* frame)
{
    // The dialogs get the address of these units, so they must outlive them.
    Tarvex::Data::CUnit units;
    Tarvex::Data::CDisplacementPoint point("Monitor");
    point.SetPoint({12, 34, 5});
    {
        // Shown with Show instead of ShowModal, so the test keeps control and can look at the
        // controls itself. The second true goes with the disabled Z box and hidden surface choice
        // checked below; the line dialog passes false there and shows its surface choice.
        auto* dialog = new Pellar::CDlgDisplacementPoint(point, &units, true, true, frame);
        dialog->Show();
        PumpEvents({}, 500);
        EXPECT_FALSE(dialog->Control(Pellar::kIdDispZ1)->IsEnabled());
        EXPECT_FALSE(dialog->Control(Pellar::kIdDispSurface)->IsShown());
        EXPECT_FALSE(dialog->FindWindow(Pellar::kIdDispSurfaceLabel)->IsShown());
        GroundelGuiTest::SaveScreenshot(dialog, "displacement-point-dialog-mining.png");
        // Reading the dialog back without an edit must return 12, 34, 5 unchanged, including the Z
        // whose box is disabled.
        EXPECT_EQ(dialog->GetDisplacementPoint().GetPoint(), point.GetPoint());
        dialog->Destroy();
    }
    {
        Tarvex::Data::CDisplacementLine line("Section");
        auto* dialog = new Pellar::CDlgDisplacementLine(line, &units, true, false, frame);
        dialog->Show();
        PumpEvents({}, 500);
        EXPECT_TRUE(dialog->Control(Pellar::kIdDispSurface)->IsShown());
        GroundelGuiTest::SaveScreenshot(dialog, "displacement-line-dialog.png");
        dialog->Destroy();
    }
    {
        Tarvex::Data::SinkelGroundelData model;
        Tarvex::Data::CDisplacementGrid one("One"), two("Two"), three("Three");
        // A grid that isn't calculated gets no row, so the list starts at grid 2 and its rows no
        // longer match the grid numbers.
        one.SetCalculate(false);
        model.SetDisplacementGrid(1, one);
        model.SetDisplacementGrid(2, two);
        model.SetDisplacementGrid(3, three);
        auto* dialog = new Tarvex::DlgGridSelection(&model, frame);
        dialog->Show();
        PumpEvents({}, 400);
        // Two calculated grids and a last row that stands for all of them.
        ASSERT_EQ(dialog->List()->GetCount(), 3u);
        EXPECT_EQ(dialog->List()->GetString(0), "Grid 2 : Two");
        dialog->List()->SetSelection(1);
        // Row 1 is grid Three, and the 2 expected is its place in the model counted from zero, not
        // the 3 under which it was stored.
        EXPECT_EQ(dialog->GetGrid(), 2);
        EXPECT_FALSE(dialog->IsAllSelected());
        dialog->List()->SetSelection(2);
        EXPECT_TRUE(dialog->IsAllSelected());
        GroundelGuiTest::SaveScreenshot(dialog, "grid-selection-dialog.png");
        dialog->Destroy();
    }
    // Destroy only queues a top-level window for deletion. Pumping events here lets the queued
    // dialogs go while the units they point to still exist.
    PumpEvents({}, 200);
}

TEST(DisplacementTablesWindow, EachTableTakesATypedRowTheGridWizardStoresItsDialogAndDialogsShowTheirRows)
{
    GroundelGuiTest::CProgramSession session("displacement-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    // The polylines table is filled from the first of its column's choices, so there has to be at
    // least one polyline to choose.
    if (model.NumPolylines() == 0)
    {
        Tarvex::Data::CPolylinePlus kerb("Kerb");
        kerb.AddPoint({0, 0, 0});
        kerb.AddPoint({30, 0, 0});
        model.GetPolylines().push_back(kerb);
    }

    struct SCase
    {
        int command;
        // Finds the view among the document's views and also decides what is typed into column 2.
        int slot;
        const char* title;
        const char* picture;
    };
    // The slots run from 5 to 8 but the commands don't follow them: polylines are 3890 and grids
    // 3889.
    const SCase cases[] = {{3887, 5, "Displacement Points", "displacement-points-table.png"},
                           {3888, 6, "Displacement Lines", "displacement-lines-table.png"},
                           {3890, 7, "Displacement Polylines", "displacement-polylines-table.png"},
                           {3889, 8, "Displacement Grids", "displacement-grids-table.png"}};
    for (const SCase& c : cases)
    {
        session.Command(c.command);
        PumpEvents({}, 600);
        auto* view = dynamic_cast<CTableGridView*>(doc->Views().FindSlot(c.slot));
        ASSERT_NE(view, nullptr) << c.title;
        EXPECT_EQ(view->ViewTitle(), c.title);
        CGroundelTableView& table = *view->Table();
        // Records count from 1, so one past the total is the append row: with three records the
        // typed row is 4.
        const int n = table.GetTotalRecs() + 1;
        ASSERT_TRUE(table.TypeCell(n, 1, std::string("Typed ") + c.title)) << c.title;
        // Column 2 differs by table: polylines take a listed choice, grids a direction by name,
        // and points and lines the number 12.5.
        ASSERT_TRUE(table.TypeCell(n, 2, c.slot == 7 ? table.Field(2).choices.front() : std::string(c.slot == 8 ? "Global X" : "12.5")))
            << c.title;
        // Stores the typed row at once, without having to move off it, so the total can be checked
        // below.
        ASSERT_TRUE(table.ForceSaveRec()) << c.title;
        PumpEvents({}, 300);
        EXPECT_EQ(table.GetTotalRecs(), n) << c.title;
        wxGrid* grid = view->Grid();
        ASSERT_NE(grid, nullptr);
        // Grid rows count from 0 and begin with the headings, hence the minus 1: with two heading
        // rows, record 4 would be on grid row 5.
        EXPECT_EQ(grid->GetCellValue(table.HeaderRows() + n - 1, 1), wxString::FromUTF8(std::string("Typed ") + c.title));
        EXPECT_TRUE(GroundelGuiTest::RenderGrid(grid, c.picture)) << c.title;
    }
    ASSERT_GE(model.NumDisplacementPoints(false), 1);
    // The 12.5 was typed in the document's length unit, while the model holds it divided by the
    // conversion factor; a factor of 1000 would give 0.0125.
    EXPECT_DOUBLE_EQ(model.GetDisplacementPoint(model.NumDisplacementPoints(false)).GetPoint().x,
                     12.5 / doc->Files().Units().Conversion(Tarvex::dimLength));
    const auto& line = model.GetDisplacementLine(model.NumDisplacementLines(false));
    // Neither value was typed, so these are what a new line starts with.
    EXPECT_EQ(line.GetIntervalsAlongLine(), 10);
    EXPECT_TRUE(line.GetInterpolate_Imported_Displacement());
    const auto& grid = model.GetDisplacementGrid(model.NumDisplacementGrids(false));
    // Direction 0 is the "Global X" typed into column 2.
    EXPECT_EQ(grid.GetExtrusionDirection(), 0);
    EXPECT_EQ(grid.GetName(), "Typed Displacement Grids");

    // The grid wizard on the append row: the dialog is filled in and accepted.
    auto* gridView = dynamic_cast<CTableGridView*>(doc->Views().FindSlot(8));
    ASSERT_NE(gridView, nullptr);
    CGroundelTableView& gridTable = *gridView->Table();
    const int append = gridTable.GetTotalRecs() + 1;
    // The wizard works on the current record, so standing on the append row makes it add a grid
    // instead of editing one.
    ASSERT_TRUE(gridTable.GotoRecord(append));
    bool seen = false;
    wxTimer timer;
    // OnWizard doesn't return while its modal dialog is open, so the dialog has to be operated
    // from a timer that fires inside the modal loop. The captured locals stay valid because this
    // function is waiting in OnWizard meanwhile.
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   Pellar::CDlgDisplacementBase* dialog = OpenDisplacementDialog();
                   if (!dialog)
                   {
                       // The dialog isn't up yet, so look again in 200 ms. Single shots keep the
                       // handler from being entered again while it is busy with the dialog.
                       timer.StartOnce(200);
                       return;
                   }
                   seen = true;
                   EXPECT_EQ(dialog->GetTitle(), "Displacement Grid");
                   auto* name = dynamic_cast<wxTextCtrl*>(dialog->Control(Pellar::kIdDispName));
                   ASSERT_NE(name, nullptr);
                   name->SetValue("From the wizard");
                   dynamic_cast<wxTextCtrl*>(dialog->Control(Pellar::kIdDispExtrusionIntervals))->SetValue("0");
                   GroundelGuiTest::SaveScreenshot(dialog, "displacement-grid-dialog.png");
                   // OK with no extrusion intervals is refused, the dialog stays.
                   wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                   dialog->GetEventHandler()->ProcessEvent(ok);
                   EXPECT_TRUE(dialog->IsModal());
                   dynamic_cast<wxTextCtrl*>(dialog->Control(Pellar::kIdDispExtrusionIntervals))->SetValue("6");
                   // With 6 intervals the same OK is accepted, which ends the modal loop and lets
                   // OnWizard return.
                   dialog->GetEventHandler()->ProcessEvent(ok);
               });
    // Must be started before OnWizard, which blocks until the dialog is closed.
    timer.StartOnce(800);
    // Drops any messages left from the four tables, so the exact comparison below sees the
    // wizard's alone.
    prompts.Clear();
    gridTable.OnWizard();
    // Without this, a wizard that opened no dialog would return at once and the timer's checks
    // would be skipped unnoticed.
    EXPECT_TRUE(seen);
    // Exactly one message: the refusal of 0 intervals, and none for the second OK.
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"No. of intervals along extrusion should be at least 1."});
    ASSERT_EQ(model.NumDisplacementGrids(false), append);
    EXPECT_EQ(model.GetDisplacementGrid(append).GetName(), "From the wizard");
    EXPECT_EQ(model.GetDisplacementGrid(append).GetIntervalsAlongExtrusion(), 6);
    EXPECT_EQ(gridTable.GetTotalRecs(), append);

    CheckDialogs(session.Frame());
}
