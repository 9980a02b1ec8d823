#pragma once

// A wxGrid over a headless table: the header rows are frozen rows on top (captions spanning
// their cells), column 0 is the frozen "Ref." column, and every gesture (starting an edit,
// leaving a cell or a row, insert, delete, paste, the wizard, F1) goes to the table engine,
// which decides.

#include "tvwin/core/table/TableView.h"

#include <wx/grid.h>
#include <wx/timer.h>

#include <functional>

namespace Groundel::Tables
{

class CTableGridAdapter : public wxGridTableBase
{
public:
    explicit CTableGridAdapter(Tarvex::CTableCore& core) : m_core(core) {}
    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }

    int HeaderRows() const { return m_detached ? m_headerRows : m_core.HeaderRows(); }
    // Grid row of record n, and back (0 for a header row).
    int RowOfRecord(int n) const { return HeaderRows() + n - 1; }
    int RecordOfRow(int row) const { return row - HeaderRows() + 1; }
    // The table is about to go while the window may still paint: from now on the shape is the
    // last one seen and the cells are blank.
    void Detach();

private:
    Tarvex::CTableCore& m_core;
    bool m_detached = false;
    int m_headerRows = 0;
    int m_rows = 0;
    int m_cols = 0;
};

class CTableGrid : public wxGrid
{
public:
    // The table commands of the grid's menu.
    static constexpr int kInsertCommand = 49014;
    static constexpr int kDeleteCommand = 49011;
    static constexpr int kPasteCommand = 57637;
    static constexpr int kWizardCommand = 49031;

    // `wizard` runs on Ctrl+W and on a double click on a record cell; `help` on F1.
    CTableGrid(wxWindow* parent, Tarvex::CTableCore& core, std::function<void()> wizard = {},
               std::function<void()> help = {});
    ~CTableGrid() override;

    // Whether the wizard can run now (the context menu greys its item otherwise); without a
    // rule it can whenever the grid has a wizard.
    void SetWizardEnabledRule(std::function<bool()> rule) { m_wizardEnabled = std::move(rule); }
    // The status-bar line of the Wizard command, shown while its menu item is highlighted.
    static wxString WizardStatusText();
    // A context menu of `owner` shows its items' help in the frame's status bar while they are
    // highlighted (the frame itself looks only in its menu bar).
    static void ShowHelpInStatusBar(wxMenu& menu, wxWindow* owner);
    // Brings the window in line with the engine (row count, header, spans, read-only cells).
    void Sync();
    // Hands the open editor's text to the engine: false while the field check keeps it open.
    bool FinishEdit();
    // FinishEdit, then commits the current row (before the table closes, saves or asks): false
    // when the field or the row check refused.
    bool CommitEdits();
    void PasteFromClipboard();
    // The selected cells the table shows (the current one without a selection), a tab between
    // columns and a line a row: a hidden column gives no cell, so the block pastes back into
    // the same columns of the page it came from.
    std::string ShownSelectionText() const;
    void CopyToClipboard() const;
    // The clipboard holds more than one cell (a tab or a line break inside its text).
    static bool ClipboardHoldsCells();
    Tarvex::CTableCore& Core() { return m_core; }
    // After a question asked from the table: the keys go on to the grid (or its open editor)
    // when the box closed without handing the focus back.
    void TakeFocusBack();
    // The table is about to go while the window stays a moment longer (a frame deletes its view
    // before its child windows): from here on the grid does not reach the table.
    void Detach();

private:
    void OnSelectCell(wxGridEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnEditorHidden(wxGridEvent& event);
    wxGridCellEditor* HiddenEditor(int row, int col) const;
    void ParkHiddenEditor(int row, int col);
    void DropHiddenEditor(int row, int col);
    void OnCellChanging(wxGridEvent& event);
    void OnDoubleClick(wxGridEvent& event);
    // A click on the current cell opens its editor only once no second click follows.
    void OnLeftClick(wxGridEvent& event);
    void OnSlowClick(wxTimerEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnRightClick(wxGridEvent& event);
    void ApplyLayout();
    // Opens the editor again on the engine's current cell (its field check refused the text),
    // holding `typed` when given, else the cell's text.
    void ReopenEditor(const wxString& typed = wxString());
    // Escape: the editor closes and the cell shows what it held before.
    void CancelEditor();
    // Enter: the row is committed and the cursor goes down a row.
    void CommitAndMoveDown();
    // Tab and Shift+Tab: the next shown column, over the row's end to the next row.
    void MoveByTab(bool forward);
    // The open editor's control, or null.
    wxWindow* EditorWindow() const;
    // Opens the editor on the current cell holding the typed character.
    void StartEditorWith(wxChar c);
    static wxChar TypedCharacter(const wxKeyEvent& event);
    // Sets the grid cursor without the engine seeing it as a move of the user.
    void PlaceCursor(int row, int col);

    Tarvex::CTableCore& m_core;
    bool m_detached = false;
    CTableGridAdapter* m_adapter;
    std::function<void()> m_wizard;
    std::function<bool()> m_wizardEnabled;
    std::function<void()> m_help;
    int m_rows = 0;
    int m_cols = 0;
    bool m_syncing = false;
    // A field check refused the text: the editor opens again on the same cell.
    bool m_refused = false;
    wxTimer m_slowClick{this};
    wxGridCellCoords m_slowClickCell;
    // The editor is closing on Escape: its text is not the user's entry.
    bool m_cancelling = false;
};

} // namespace Groundel::Tables
