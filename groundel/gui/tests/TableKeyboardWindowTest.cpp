// Typing into a table as a user does: the pointer clicks a cell and the keys go through the
// display (wxUIActionSimulator), so the grid's own editor, cursor and key handling take part.
// A new model's tunnels table, and a table of an analysed model.

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/core/tables/TableTunnels.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/textctrl.h>

#include <wx/docview.h>
#include <wx/uiaction.h>

namespace
{

using GroundelGuiTest::PumpEvents;
using F = Groundel::Tables::CTableTunnels;
namespace Tv = Tarvex::TvWin;

constexpr const char* kInvalidate =
    "This change will invalidate your results so they will be deleted.\n\nWindows which rely on results will be closed.";

// The tunnels table of the session's document, driven through the display.
class CTunnelsTableAtTheKeyboard
{
public:
    explicit CTunnelsTableAtTheKeyboard(const GroundelGuiTest::CProgramSession& session)
        : m_view(GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels"))
    {
    }
    bool Open() const { return m_view && m_view->Grid(); }
    F& Table() const { return static_cast<F&>(*m_view->Table()); }
    Groundel::Tables::CTableGrid& Grid() const { return *m_view->Grid(); }
    int Row(int record) const { return Table().HeaderRows() + record - 1; }
    // What the grid shows in a record's cell.
    std::string Shown(int record, int field) const
    {
        return std::string(Grid().GetCellValue(Row(record), field).utf8_str());
    }

    // A click on the cell; a click on the current cell would open its editor, so the click
    // lands on a neighbour first then.
    void Click(int record, int field)
    {
        if (Table().GetCurrentRec() == record && Table().GetCurrentField() == field)
        {
            ClickAt(record, field == 1 ? 2 : field - 1);
        }
        ClickAt(record, field);
    }
    void Type(const char* text)
    {
        m_keys.Text(text);
        PumpEvents({}, 250);
    }
    // Keys sent at once, with no pause for the program to take them one by one.
    void Text(const char* text) { m_keys.Text(text); }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        m_keys.Char(key, modifiers);
        PumpEvents({}, 250);
    }
    void Picture(const std::string& name) const { GroundelGuiTest::RenderGrid(&Grid(), name); }

    // A click on the cell, the current one too.
    void ClickWhereItIs(int record, int field) { ClickAt(record, field); }
    // A double click on the cell, whether it is the current one or not.
    void DoubleClick(int record, int field)
    {
        MoveTo(record, field);
        m_keys.MouseDblClick();
        PumpEvents({}, 300);
    }

private:
    void MoveTo(int record, int field)
    {
        wxGrid& grid = Grid();
        const int row = Row(record);
        grid.MakeCellVisible(row, field);
        PumpEvents({}, 100);
        const wxRect cell = grid.CellToRect(row, field);
        int x = 0;
        int y = 0;
        grid.CalcScrolledPosition(cell.x + cell.width / 2, cell.y + cell.height / 2, &x, &y);
        // The main grid window starts after the frozen header rows and "Ref." column.
        const int frozenWidth = grid.GetFrozenColGridWindow() ? grid.GetFrozenColGridWindow()->GetSize().x : 0;
        const int frozenHeight = grid.GetFrozenRowGridWindow() ? grid.GetFrozenRowGridWindow()->GetSize().y : 0;
        m_keys.MouseMove(grid.GetGridWindow()->ClientToScreen(wxPoint(x - frozenWidth, y - frozenHeight)));
        PumpEvents({}, 100);
    }
    void ClickAt(int record, int field)
    {
        MoveTo(record, field);
        m_keys.MouseClick();
        PumpEvents({}, 300);
    }

    Groundel::Tables::CTableGridView* m_view;
    wxUIActionSimulator m_keys;
};

// The session's sample model closed and a new one made in its place, as File > New does when no
// other model is open.
CGroundelDoc* NewModel(GroundelGuiTest::CProgramSession& session)
{
    if (CGroundelDoc* sample = session.Doc())
    {
        sample->Modify(false);
        session.App()->DocManager()->CloseDocument(sample, true);
        PumpEvents({}, 300);
    }
    session.App()->OnFileNew();
    PumpEvents({}, 600);
    return session.Doc();
}

} // namespace

TEST(TableKeyboardWindow, ANewModelsTunnelRowTypedWithTabEnterAndDownIsStored)
{
    GroundelGuiTest::CProgramSession session("table-keys");
    ASSERT_TRUE(session.Started());
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    CGroundelDoc* doc = NewModel(session);
    ASSERT_NE(doc, nullptr);
    GroundelData& model = doc->Data();
    ASSERT_EQ(model.NumTunnels(), 0);
    const double f = doc->Files().Units().Conversion(Tarvex::dimLength);
    const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();

    CTunnelsTableAtTheKeyboard table(session);
    ASSERT_TRUE(table.Open());
    table.Picture("keys-tunnels-new.png");

    // Name, Tab, diameter, Tab, x of end 1, Enter: each value in its own column, the row stored.
    table.Click(1, F::kName);
    ASSERT_EQ(table.Table().GetCurrentField(), F::kName) << "the click reached the cell";
    table.Type("Bore A");
    table.Key(WXK_TAB);
    table.Type("6.5");
    table.Key(WXK_TAB);
    table.Type("12");
    table.Picture("keys-tunnels-typing.png");
    table.Key(WXK_RETURN);
    ASSERT_EQ(model.NumTunnels(), 1);
    EXPECT_EQ(model.GetTunnel(1).GetName(), "Bore A");
    EXPECT_NEAR(model.GetTunnel(1).GetDiameter(), 6.5 / f, 1e-12);
    EXPECT_NEAR(model.GetTunnel(1).GetXCentreLine1(), 12 / f, 1e-12);
    EXPECT_EQ(table.Shown(1, F::kDiameter), "6.5000") << "a stored row shows the table's format";
    EXPECT_EQ(table.Table().GetCurrentRec(), 2) << "Enter goes down to the new append row";
    EXPECT_TRUE(doc->IsModified());

    // A changed cell, then Down: leaving the row stores it.
    table.Click(1, F::kDiameter);
    table.Type("8");
    table.Key(WXK_DOWN);
    EXPECT_NEAR(model.GetTunnel(1).GetDiameter(), 8 / f, 1e-12);
    EXPECT_EQ(table.Table().GetCurrentRec(), 2);

    // Tab past the last column of the append row stores it and goes on to the next row.
    table.Click(2, F::kSoil);
    table.Type("Granular");
    table.Key(WXK_TAB);
    ASSERT_EQ(model.NumTunnels(), 2);
    EXPECT_EQ(model.GetTunnel(2).GetSoilType(), GeoTunnel::GRANULAR);
    EXPECT_EQ(model.GetTunnel(2).GetName(), "Tunnel #") << "the other cells keep the defaults";
    EXPECT_EQ(table.Table().GetCurrentRec(), 3);

    // A blank name: Cancel accepts it, the row is stored, and Ctrl+W still opens the wizard.
    table.Click(1, F::kName);
    table.Key(WXK_F2);
    table.Key('A', wxMOD_CONTROL);
    table.Key(WXK_BACK);
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerCancel);
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"A blank entry is not acceptable"});
    EXPECT_EQ(model.GetTunnel(1).GetName(), "");
    bool wizard = false;
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgTunnelData>([&](Groundel::Dialogs::CDlgTunnelData& d) {
        wizard = true;
        GroundelGuiTest::PressButton(d, wxID_CANCEL);
    });
    table.Key('W', wxMOD_CONTROL);
    PumpEvents([&] { return wizard; }, 3000);
    EXPECT_TRUE(wizard) << "Ctrl+W after Cancel on the blank entry";

    // A refused value, then Escape: the cell shows the stored value again, nothing changed.
    table.Click(1, F::kDiameter);
    prompts.Clear();
    table.Type("-3");
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"The tunnel diameter must not be negative."});
    PumpEvents([&] { return table.Grid().IsCellEditControlShown(); }, 1000);
    EXPECT_TRUE(table.Grid().IsCellEditControlShown()) << "the refused value stays in its editor";
    table.Key(WXK_ESCAPE);
    EXPECT_FALSE(table.Table().IsEditingCell());
    EXPECT_EQ(table.Shown(1, F::kDiameter), "8.0000");
    EXPECT_NEAR(model.GetTunnel(1).GetDiameter(), 8 / f, 1e-12);

    // Text that is no number is called so, not blank, and stays in the editor to be mended.
    const double y1 = model.GetTunnel(1).GetYCentreLine1();
    table.Click(1, F::kY1);
    prompts.Clear();
    table.Type("abc");
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"\"abc\" is not a number."});
    PumpEvents([&] { return table.Grid().IsCellEditControlShown(); }, 1000);
    ASSERT_TRUE(table.Grid().IsCellEditControlShown());
    {
        // The reference to the editor goes before the grid does.
        const wxGridCellEditorPtr cellEditor(table.Grid().GetCellEditor(table.Row(1), F::kY1));
        auto* editor = dynamic_cast<wxTextCtrl*>(cellEditor->GetWindow());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue(), "abc") << "the typed text is given back";
    }
    table.Key(WXK_ESCAPE);
    EXPECT_FALSE(table.Table().IsEditingCell());
    EXPECT_EQ(model.GetTunnel(1).GetYCentreLine1(), y1);

    // A row being typed when the table closes is stored first.
    table.Click(3, F::kName);
    table.Type("Bore C");
    table.Key(WXK_TAB);
    table.Picture("keys-tunnels-before-close.png");
    ASSERT_TRUE(table.Grid().GetParent()->Close());
    PumpEvents({}, 500);
    ASSERT_EQ(model.NumTunnels(), 3);
    EXPECT_EQ(model.GetTunnel(3).GetName(), "Bore C");

    // Opening the tab, and typing with clicks, Tab and Enter while the grid scrolls, left GTK
    // nothing to complain of.
    EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSince(faultsBefore), std::vector<std::string>{});
}

TEST(TableKeyboardFastWindow, KeysTypedFasterThanTheTableTakesThemAllReachTheirCells)
{
    // Typed as fast as a user types a known row: each minus sign is the start of its number,
    // never a value checked alone, and no key is lost.
    GroundelGuiTest::CProgramSession session("table-keys-fast");
    ASSERT_TRUE(session.Started());
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    CGroundelDoc* doc = NewModel(session);
    ASSERT_NE(doc, nullptr);
    GroundelData& model = doc->Data();
    const double f = doc->Files().Units().Conversion(Tarvex::dimLength);
    CTunnelsTableAtTheKeyboard table(session);
    ASSERT_TRUE(table.Open());
    table.Click(1, F::kName);
    for (const char* key : {"T", "1", "\t", "8", "\t", "-", "1", "0", "0"})
    {
        table.Text(key);
        PumpEvents({}, 40);
    }
    PumpEvents({}, 300);
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{});
    ASSERT_EQ(model.NumTunnels(), 1);
    EXPECT_EQ(model.GetTunnel(1).GetName(), "T1");
    EXPECT_NEAR(model.GetTunnel(1).GetDiameter(), 8 / f, 1e-12);
    EXPECT_NEAR(model.GetTunnel(1).GetXCentreLine1(), -100 / f, 1e-12);
}

TEST(TableDoubleClickWindow, ADoubleClickOnTheCurrentCellOpensTheRecordDialog)
{
    GroundelGuiTest::CProgramSession session("table-dclick");
    ASSERT_TRUE(session.Started());
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    ASSERT_NE(NewModel(session), nullptr);
    CTunnelsTableAtTheKeyboard table(session);
    ASSERT_TRUE(table.Open());
    int opened = 0;
    const auto cancelDialog = [&](Groundel::Dialogs::CDlgTunnelData& d) {
        ++opened;
        GroundelGuiTest::PressButton(d, wxID_CANCEL);
    };
    table.Click(1, F::kDiameter);
    ASSERT_EQ(table.Table().GetCurrentField(), F::kDiameter);
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgTunnelData>(cancelDialog);
    table.DoubleClick(1, F::kDiameter);
    PumpEvents([&] { return opened == 1; }, 3000);
    EXPECT_EQ(opened, 1) << "the current cell";
    PumpEvents({}, 800);
    EXPECT_FALSE(table.Grid().IsCellEditControlEnabled()) << "no editor opened behind the dialog";
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgTunnelData>(cancelDialog);
    table.DoubleClick(1, F::kName);
    PumpEvents([&] { return opened == 2; }, 3000);
    EXPECT_EQ(opened, 2) << "another cell";

    // A single click on the current cell still opens its editor, once no second click came.
    PumpEvents({}, 500);
    ASSERT_EQ(table.Table().GetCurrentField(), F::kName);
    table.ClickWhereItIs(1, F::kName);
    PumpEvents([&] { return table.Grid().IsCellEditControlEnabled(); }, 2000);
    EXPECT_TRUE(table.Grid().IsCellEditControlEnabled());
    table.Key(WXK_ESCAPE);
    EXPECT_EQ(opened, 2);
}

TEST(TableKeyboardResultsWindow, AnAnalysedModelAsksAsTheRowIsStoredAndKeepsTheKeys)
{
    GroundelGuiTest::CProgramSession session("table-keys-results");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    PumpEvents([&] { return !doc->WorkerRunning() && doc->Data().ResultsExist(-1); }, 60000);
    PumpEvents({}, 300);
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    prompts.Clear();

    CTunnelsTableAtTheKeyboard table(session);
    ASSERT_TRUE(table.Open());
    const int n = doc->Data().NumTunnels() + 1;
    table.Click(n, F::kDiameter);
    table.Key(WXK_LEFT);
    ASSERT_EQ(table.Table().GetCurrentField(), F::kName);

    // Ctrl+Z with nothing to undo asks nothing.
    table.Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc->Data().ResultsExist(-1));

    // Keys typed fast, Enter among them: nothing is asked until the row is stored, so every key
    // reaches the cell. Cancel at the store puts the row back and keeps the results.
    const double f = doc->Files().Units().Conversion(Tarvex::dimLength);
    const int steps = doc->UndoManager().NumEntries();
    table.Click(n, F::kX1);
    table.Text("-2.5");
    EXPECT_TRUE(prompts.MessageTexts().empty()) << "nothing asked while typing";
    prompts.QueueAnswer(Tv::kAnswerCancel);
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kInvalidate});
    EXPECT_TRUE(doc->Data().ResultsExist(-1));
    EXPECT_EQ(doc->Data().NumTunnels(), n - 1);
    EXPECT_EQ(table.Shown(n, F::kX1), "");
    EXPECT_EQ(doc->UndoManager().NumEntries(), steps);

    // Delete on an empty cell of the new row changes nothing: nothing asked, nothing lost.
    prompts.Clear();
    table.Click(n, F::kName);
    table.Key(WXK_DELETE);
    table.Key(WXK_RETURN);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc->Data().ResultsExist(-1));
    EXPECT_EQ(doc->Data().NumTunnels(), n - 1);
    EXPECT_EQ(doc->UndoManager().NumEntries(), steps);

    // OK stores the row whole, and the results go then.
    prompts.Clear();
    table.Click(n, F::kX1);
    table.Text("-1.5");
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc->Data().ResultsExist(-1));
    prompts.QueueAnswer(Tv::kAnswerOk);
    table.Key(WXK_RETURN);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kInvalidate});
    EXPECT_FALSE(doc->Data().ResultsExist(-1));
    ASSERT_EQ(doc->Data().NumTunnels(), n);
    EXPECT_NEAR(doc->Data().GetTunnel(n).GetXCentreLine1(), -1.5 / f, 1e-12);
    EXPECT_DOUBLE_EQ(std::stod(table.Shown(n, F::kX1)), -1.5);
    table.Picture("keys-tunnels-analysed.png");
}

// A changed number in a row of an analysed model, then Return and Tab: the store asks the
// results question, and what the cell shows is what the model holds. Then a value typed and
// left in its editor while Analyse, Save and Close are used: each takes the typed value.
TEST(TableKeyboardShownWindow, WhatTheCellShowsIsWhatIsAnalysedAndSaved)
{
    GroundelGuiTest::CProgramSession session("table-keys-shown", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    const auto analyse = [&] {
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
        PumpEvents([&] { return !doc->WorkerRunning() && doc->Data().ResultsExist(-1); }, 60000);
        PumpEvents({}, 300);
    };
    analyse();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    ASSERT_GE(doc->Data().NumTunnels(), 1);
    prompts.Clear();

    CTunnelsTableAtTheKeyboard table(session);
    ASSERT_TRUE(table.Open());
    const auto shownLoss = [&] { return std::stod(table.Shown(1, F::kGroundLoss)); };
    const auto heldLoss = [&] { return doc->Data().GetTunnel(1).GetPercentLoss(); };
    ASSERT_DOUBLE_EQ(shownLoss(), heldLoss());

    table.Click(1, F::kGroundLoss);
    table.Type("2");
    prompts.QueueAnswer(Tv::kAnswerOk);
    table.Key(WXK_RETURN);
    table.Key(WXK_TAB);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kInvalidate});
    EXPECT_FALSE(table.Grid().IsCellEditControlShown()) << "Return closed the editor";
    EXPECT_DOUBLE_EQ(heldLoss(), 2.0);
    EXPECT_DOUBLE_EQ(shownLoss(), heldLoss());

    // Typed and left open, then Analyse: the analysis runs on the typed value.
    analyse();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    // The analysis window took the front: the user goes back to the table's tab.
    const auto backToTable = [&] {
        for (wxWindow* w = &table.Grid(); w; w = w->GetParent())
        {
            if (auto* child = wxDynamicCast(w, wxAuiMDIChildFrame))
            {
                child->Activate();
                break;
            }
        }
        PumpEvents({}, 400);
    };
    backToTable();
    prompts.Clear();
    table.Click(1, F::kGroundLoss);
    table.Type("2.5");
    prompts.QueueAnswer(Tv::kAnswerOk);
    analyse();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kInvalidate});
    EXPECT_DOUBLE_EQ(heldLoss(), 2.5);
    EXPECT_DOUBLE_EQ(shownLoss(), heldLoss());
    EXPECT_TRUE(doc->Data().ResultsExist(-1)) << "the analysis ran on the stored row";

    // Typed and left open, then Ctrl+S: the file holds the typed value.
    backToTable();
    prompts.Clear();
    table.Click(1, F::kGroundLoss);
    table.Type("1.75");
    prompts.QueueAnswer(Tv::kAnswerOk);
    table.Key('S', wxMOD_CONTROL);
    PumpEvents({}, 800);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kInvalidate});
    EXPECT_DOUBLE_EQ(heldLoss(), 1.75);
    EXPECT_DOUBLE_EQ(shownLoss(), heldLoss());
    EXPECT_FALSE(doc->IsModified()) << "saved";

    // Typed and left open, then Close: the typed value is a change to save, so it is asked for.
    prompts.Clear();
    table.Click(1, F::kGroundLoss);
    table.Type("1.25");
    prompts.QueueAnswer(Tv::kAnswerCancel);
    EXPECT_FALSE(doc->Close());
    PumpEvents({}, 300);
    ASSERT_FALSE(prompts.MessageTexts().empty()) << "closing asks about the typed value";
    EXPECT_EQ(prompts.MessageTexts().back().rfind("Save changes to ", 0), 0u);
    EXPECT_DOUBLE_EQ(heldLoss(), 1.25);
    EXPECT_DOUBLE_EQ(shownLoss(), heldLoss());
    table.Picture("keys-tunnels-shown-held.png");
}
