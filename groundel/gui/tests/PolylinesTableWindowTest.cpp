// The polylines table as a user reaches it: opened by its command on a sample model, a row
// typed, the model checked; pictures of the table and of the polyline dialog.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/dialogs/PolylineDialogs.h"
#include "groundel/core/tables/Table3DPolylines.h"
#include "groundel/core/tableseam/TableDlgCoords.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;

// Starts the whole application on a private copy of the sample model and drives one window and one
// document through a chain of blocks, then shuts the program down by hand. The row typed into the
// table becomes polyline n, and the dialog blocks after it reuse that number, so the table part
// has to succeed first. One prompt recorder serves the entire test and collects the messages of
// all blocks. No main loop runs here; pumping events stands in for it, which is why nearly every
// action is followed by a pump before its result is read.
TEST(PolylinesTableWindow, OpensByItsCommandTakesATypedRowAndShowsTheDialog)
{
    // The process id keeps parallel runs out of each other's folders, and the removal clears what
    // an earlier run with the same id may have left behind.
    const fs::path home = fs::temp_directory_path() / ("groundel-tables-" + std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 0);

    // The instance is set before wxEntryStart so that wxWidgets uses this object instead of
    // creating an application of its own.
    auto* app = new CGroundelApp;
    wxApp::SetInstance(app);
    int argc = 2;
    char program[] = "groundel";
    // A copy: a run that ends badly must not save over the example.
    fs::create_directories(home);
    // This string has to outlive the start-up, because argv points straight into its buffer.
    std::string file = (home / "station-box.gnd").string();
    fs::copy_file(std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd", file,
                  fs::copy_options::overwrite_existing);
    char* argv[] = {program, file.data(), nullptr};
    // These two calls are the opening half of wxEntry. Calling wxEntry itself would enter the main
    // loop and not return to the test until the program ended.
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(app->CallOnInit());
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    PumpEvents({}, 1000);
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    // Declared after the recorder, so it is destroyed first and the recorder is still alive when
    // the scope ends.
    Tarvex::TvWin::CPromptScope scope(prompts);

    // The command goes to the frame as a menu event and is handled before ProcessWindowEvent
    // returns; the pump afterwards lets the new view be laid out and painted.
    wxCommandEvent command(wxEVT_MENU, Groundel::Cmd::WxId(Groundel::Cmd::kDataPolylines));
    frame->ProcessWindowEvent(command);
    PumpEvents({}, 800);
    auto* view = dynamic_cast<Groundel::Tables::CTable3DPolylinesView*>(doc->Views().FindSlot(4));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewTitle(), "Polylines");
    Groundel::Tables::CGroundelTableView& table = *view->Table();
    const int before = doc->Data().NumPolylines();
    EXPECT_EQ(table.GetTotalRecs(), before);

    // A new row typed on the append row, then the cursor leaves the row.
    const int n = before + 1;
    // Records count from 1, so with 4 polylines the append row is record 5, and the same n later
    // names the polyline in the document.
    ASSERT_TRUE(table.TypeCell(n, 1, "Kerb line"));
    ASSERT_TRUE(table.TypeCell(n, 2, "(0, 0, 0) (12.5, 4, 0) (20, 10, 0)"));
    // Moving to another record is what commits the typed row; the model is therefore checked only
    // after this step.
    ASSERT_TRUE(table.GotoRecord(1));
    PumpEvents({}, 500);
    ASSERT_EQ(doc->Data().NumPolylines(), before + 1);
    EXPECT_EQ(doc->Data().GetPolyline(n).GetName(), "Kerb line");
    EXPECT_EQ(doc->Data().GetPolyline(n).NumPoint(), 3);
    EXPECT_GT(doc->UndoManager().NumEntries(), 0);
    wxGrid* grid = view->Grid();
    ASSERT_NE(grid, nullptr);
    // Grid rows are the header rows, n records and one append row. With 2 header rows and n = 5
    // that makes 8 rows, and record 5 sits in zero-based row 2 + 5 - 1 = 6.
    EXPECT_EQ(grid->GetNumberRows(), table.HeaderRows() + n + 1);
    EXPECT_EQ(grid->GetCellValue(table.HeaderRows() + n - 1, 1), "Kerb line");
    EXPECT_EQ(grid->GetCellValue(0, 0), "Ref.");

    const fs::path shots = GROUNDEL_SCREENSHOT_DIR;
    fs::create_directories(shots);
    // wxImage can write a PNG only once a handler for that format is registered, so this precedes
    // the first picture.
    wxInitAllImageHandlers();
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(grid, "polylines-table.png"));

    {
        auto* dialog = new Groundel::Dialogs::CDlgPolyline(frame, n, doc->Data().GetPolyline(n),
                                                           doc->Files().Units());
        dialog->Show();
        dialog->SetCurrentPoint(2);
        PumpEvents({}, 800);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "polyline-dialog.png").IsOk());
        const Tarvex::Data::CPolylinePlus back = dialog->GetPolyline();
        EXPECT_EQ(back.GetName(), "Kerb line");
        ASSERT_EQ(back.NumPoint(), 3);
        // Points count from 0, unlike polylines, so this is the second point typed, (12.5, 4, 0).
        EXPECT_NEAR(back.Point(1).x, 12.5, 1e-9);
        dialog->Destroy();
    }
    {
        // Shown in feet and left as shown, every coordinate comes back bit for bit (0.1 m through
        // feet and back would not).
        Tarvex::Data::CUnit feet;
        ASSERT_TRUE(feet.SetCurSel(Tarvex::dimLength, feet.FindUnit(Tarvex::dimLength, "ft")));
        Tarvex::Data::CPolylinePlus stored("Kerb line");
        // 0.0007 m is about 0.0023 ft, so a value read back from text rounded to a few decimals
        // would differ visibly. The comparison below is exact for the same reason; a tolerance
        // would hide the loss.
        stored.AddPoint({0.1, 0.7, 0.0007});
        stored.AddPoint({12.5, 0.1, -0.1});
        auto* dialog = new Groundel::Dialogs::CDlgPolyline(frame, n, stored, feet);
        dialog->Show();
        PumpEvents({}, 200);
        const Tarvex::Data::CPolylinePlus back = dialog->GetPolyline();
        ASSERT_EQ(back.NumPoint(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(back.Point(i).x, stored.Point(i).x) << i;
            EXPECT_EQ(back.Point(i).y, stored.Point(i).y) << i;
            EXPECT_EQ(back.Point(i).z, stored.Point(i).z) << i;
        }
        dialog->Destroy();
    }
    {
        // Points typed at the keyboard, Tab between the cells: Tab from z goes on to the next
        // point's x (the new point's row after the last), and what is no number is said and
        // given back in its cell; nothing typed is dropped. Shift+Tab from x goes back to z.
        Tarvex::Data::CPolylinePlus empty("Typed");
        auto* dialog = new Groundel::Dialogs::CDlgPolyline(frame, n, empty, doc->Files().Units());
        dialog->Show();
        PumpEvents({}, 400);
        wxGrid* points = dialog->PointGrid();
        points->SetFocus();
        points->SetGridCursor(0, 0);
        PumpEvents({}, 200);
        // The simulator sends keys to whichever window holds the keyboard focus, so the dialog is
        // shown, focused and pumped before the first key.
        wxUIActionSimulator keys;
        // The first pump lets the cell editor open and take the characters, the second lets the
        // Tab move finish; without them the next text could land in the wrong cell.
        const auto type = [&](const char* text) {
            keys.Text(text);
            PumpEvents({}, 150);
            keys.Char(WXK_TAB);
            PumpEvents({}, 250);
        };
        // Three columns per point: 1, 2, 3 fill row 0 and 4, 5, 6 fill row 1, so the last Tab
        // leaves the cursor at row 2, column 0.
        for (const char* text : {"1", "2", "3", "4", "5", "6"})
        {
            type(text);
        }
        EXPECT_EQ(points->GetGridCursorRow(), 2);
        EXPECT_EQ(points->GetGridCursorCol(), 0);
        // The recorder may already hold messages from earlier blocks, so the refusal is measured
        // as one more than this count.
        const std::size_t messages = prompts.MessageTexts().size();
        type("7");
        type("abc");
        EXPECT_EQ(prompts.MessageTexts().size(), messages + 1);
        EXPECT_EQ(prompts.MessageTexts().back(), "\"abc\" is not a number.");
        EXPECT_TRUE(points->IsCellEditControlShown()) << "the refused text is given back in its cell";
        EXPECT_EQ(points->GetGridCursorCol(), 1);
        // The cursor is still in y of row 2, so 8 takes the place of the refused text and 9 goes
        // into z. The Tab after 9 moves on to x of row 3, from which Shift+Tab returns to row 2,
        // column 2.
        type("8");
        type("9");
        keys.Char(WXK_TAB, wxMOD_SHIFT);
        PumpEvents({}, 250);
        EXPECT_EQ(points->GetGridCursorRow(), 2);
        EXPECT_EQ(points->GetGridCursorCol(), 2);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "polyline-dialog-typed.png").IsOk());
        // TransferDataFromWindow is virtual and public in wxWindow, so the call through the base
        // pointer still reaches an override in the dialog, whatever its access there.
        ASSERT_TRUE(static_cast<wxWindow*>(dialog)->TransferDataFromWindow());
        const Tarvex::Data::CPolylinePlus back = dialog->GetPolyline();
        ASSERT_EQ(back.NumPoint(), 3);
        // Multiplying by f turns stored lengths into the shown unit, the one the digits were typed
        // in. Row 2 should then give 3 * 2 + 1 = 7, 8 and 9.
        const double f = doc->Files().Units().Conversion(Tarvex::dimLength);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(back.Point(i).x * f, 3 * i + 1, 1e-9) << i;
            EXPECT_NEAR(back.Point(i).y * f, 3 * i + 2, 1e-9) << i;
            EXPECT_NEAR(back.Point(i).z * f, 3 * i + 3, 1e-9) << i;
        }
        dialog->Destroy();
        PumpEvents({}, 200);
    }
    {
        auto* editor = new Groundel::Dialogs::CDlgStringEditor(frame, "New Excavation", "Excavation Name", "Pit A");
        editor->Show();
        PumpEvents({}, 400);
        auto* prompt = wxDynamicCast(editor->FindWindow(Groundel::Dialogs::kIdStringPrompt), wxStaticText);
        ASSERT_NE(prompt, nullptr);
        // The caption was passed without a colon; the dialog adds it.
        EXPECT_EQ(prompt->GetLabel(), "Excavation Name:");
        EXPECT_EQ(editor->GetTitle(), "New Excavation");
        editor->Destroy();
    }

    {
        // The coordinates grid hosted in a dialog, with wrapped captions and a unit row.
        Groundel::Tables::CTableDlgCoords coords(nullptr, &doc->Files().Units(), Tarvex::dimLength,
                                                 "Ground Movement Curves (Excavations)",
                                                 {"Distance from the excavation wall", "Settlement", "z"});
        // The rows are set before the table view is regenerated, and both come before the grid is
        // built on it.
        coords.Rows() = {{0, 0.01, 0}, {5, 0.006, 0}, {std::nan(""), std::nan(""), std::nan("")}};
        coords.RegenerateTableView();
        auto* dialog = new wxDialog(frame, wxID_ANY, "Coordinates", wxDefaultPosition, wxSize(420, 300),
                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        auto* grid = new Groundel::Tables::CTableGrid(dialog, coords);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
        dialog->SetSizer(sizer);
        dialog->Show();
        PumpEvents({}, 600);
        EXPECT_EQ(grid->GetNumberRows(), 5 + 3 + 1) << "four caption rows, the unit row, three rows, append row";
        // Rows 0 to 4 are the captions and units, so row 5 is the first record and row 7 the
        // third, the NaN one.
        EXPECT_EQ(grid->GetCellValue(5, 1), "0.000");
        EXPECT_EQ(grid->GetCellValue(7, 1), "") << "a NaN row shows blank";
        EXPECT_TRUE(GroundelGuiTest::RenderGrid(grid, "coordinates-grid.png"));
        dialog->Destroy();
        // Destroy only schedules a top-level window for deletion. Pumping here lets the grid go
        // while coords, a local it was built on, still exists.
        PumpEvents({}, 200);
    }

    // With the modified flag cleared, closing has no unsaved changes to ask about.
    doc->Modify(false);
    frame->Close(true);
    // Ends as soon as the top window is gone, or after 3000 at the latest; only then are OnExit
    // and the toolkit clean-up run, in the order wxEntry would use.
    PumpEvents([&] { return wxTheApp->GetTopWindow() == nullptr; }, 3000);
    EXPECT_EQ(app->OnExit(), 0);
    wxEntryCleanup();
    fs::remove_all(home);
}
